/*
 * Reads and changes how a code editor is drawn, along with a few editing options. The values live
 * in the editor's display flags and paint state, or in state shared by all editors, and not in
 * this class. A typical setter compares the new value with the stored one, stores it and lets
 * repaintWhen ask the brackets object for a repaint only on a change. Size queries go to the
 * current view, and geometry updates go to every view directly.
 */
#include "editor/core/codeeditdisplayoptions.h"

#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditbrackets.h"
#include "editor/core/codeeditpaintstate.h"
#include "editor/core/codeeditstate.h"
#include "editor/document/codeeditbuffer.h"
#include "editor/core/codeeditshared.h"

#include <algorithm>

// --- Margins

void CodeEditDisplayOptions::setIconGutterWidth(int width)
{
    // Compared before the store; afterwards the two would always be equal and no repaint would
    // follow.
    const bool changed = width != m_displayFlags.iconGutterWidth;
    m_displayFlags.iconGutterWidth = width;
    repaintWhen(changed);
}

int CodeEditDisplayOptions::iconGutterWidth() const
{
    return m_displayFlags.iconGutterWidth;
}

int CodeEditDisplayOptions::foldMarginWidth() const
{
    return m_displayFlags.foldGutterWidth;
}

void CodeEditDisplayOptions::updateFoldMarginWidth()
{
    // Two spaces plus one pixel, with the fraction cut off: a space width of 7.5 gives 16. Without
    // folding the margin shrinks to 0.
    m_foldMargin.setFoldMarginWidth(m_foldMargin.foldingAvailable() ? int(2 * m_fonts.spaceWidth + 1) : 0);
}

void CodeEditDisplayOptions::setLineNumberMode(int mode)
{
    // Mode 5 is final: it can be entered from any other mode, but once it is set every later
    // request is ignored.
    if (mode == m_displayFlags.paintedLineNumberMode || m_displayFlags.paintedLineNumberMode == 5)
        return;
    m_displayFlags.paintedLineNumberMode = mode;
    repaintWhen(true);
}

int CodeEditDisplayOptions::lineNumberMode() const
{
    return m_displayFlags.paintedLineNumberMode;
}

// --- Line fills and marks

void CodeEditDisplayOptions::setHighlightCursorLine(int on)
{
    // Reduced to a bool before the comparison, so going from 1 to 2 is no change, and the getter
    // answers 1 for any nonzero value.
    const bool highlight = on != 0;
    const bool changed = highlight != m_displayFlags.highlightCursorLine;
    m_displayFlags.highlightCursorLine = highlight;
    repaintWhen(changed);
}

int CodeEditDisplayOptions::highlightCursorLine() const
{
    return m_displayFlags.highlightCursorLine ? 1 : 0;
}

void CodeEditDisplayOptions::setHighlightBookmarkedLines(int on)
{
    // The number is kept as given, unlike the cursor line's flag: going from 1 to 2 counts as a
    // change, and the getter returns 2.
    const bool changed = on != m_paintState.bookmarkLineHighlight;
    m_paintState.bookmarkLineHighlight = on;
    repaintWhen(changed);
}

int CodeEditDisplayOptions::highlightBookmarkedLines() const
{
    return m_paintState.bookmarkLineHighlight;
}

void CodeEditDisplayOptions::setHighlightBreakpointLines(int on)
{
    const bool changed = on != m_paintState.breakpointLineHighlight;
    m_paintState.breakpointLineHighlight = on;
    repaintWhen(changed);
}

int CodeEditDisplayOptions::highlightBreakpointLines() const
{
    return m_paintState.breakpointLineHighlight;
}

bool CodeEditDisplayOptions::highlightAllSelectedText() const
{
    return m_displayFlags.highlightAllSelectedText;
}

void CodeEditDisplayOptions::setDiagnosticIcons(bool on)
{
    const bool changed = on != m_displayFlags.diagnosticIconsShown;
    m_displayFlags.diagnosticIconsShown = on;
    repaintWhen(changed);
}

bool CodeEditDisplayOptions::diagnosticIcons() const
{
    return m_displayFlags.diagnosticIconsShown;
}

// --- Inactive code and the selection

void CodeEditDisplayOptions::setInactiveCodeDimmingEnabled(bool on)
{
    // This flag is static and serves all editors, so a change has to repaint each of them; leaving
    // early spares that when nothing changes.
    if (CodeEditPaintState::globalDimming == on)
        return;
    CodeEditPaintState::globalDimming = on;
    // Each editor's display options repaint through the editor's own brackets,
    // so asking the editor for the repaint is the same request.
    for (CodeEdit *editor : std::as_const(codeEditShared().editors))
        editor->requestRepaint();
}

bool CodeEditDisplayOptions::inactiveCodeDimmingEnabled()
{
    return CodeEditPaintState::globalDimming;
}

void CodeEditDisplayOptions::setInactiveCodeDimming(bool on)
{
    // The editor's own switch, stored apart from globalDimming; setting one leaves the other as it
    // was.
    const bool changed = on != m_paintState.editorDimming;
    m_paintState.editorDimming = on;
    repaintWhen(changed);
}

bool CodeEditDisplayOptions::inactiveCodeDimming() const
{
    return m_paintState.editorDimming;
}

void CodeEditDisplayOptions::setInactiveCodeAlpha(int alpha)
{
    // Clamped before the comparison, so that a request for 300 on an editor already at 255 causes
    // no repaint.
    alpha = std::clamp(alpha, 0, 255);
    const bool changed = alpha != m_displayFlags.inactiveCodeAlpha;
    m_displayFlags.inactiveCodeAlpha = alpha;
    repaintWhen(changed);
}

int CodeEditDisplayOptions::inactiveCodeAlpha() const
{
    return m_displayFlags.inactiveCodeAlpha;
}

void CodeEditDisplayOptions::setSelectionOpacity(double opacity)
{
    // Limited to the range from 0 to 1 before the comparison, so 1.7 is stored and compared as
    // 1.0.
    opacity = std::clamp(opacity, 0.0, 1.0);
    const bool changed = opacity != m_displayFlags.selectionOpacity;
    m_displayFlags.selectionOpacity = opacity;
    repaintWhen(changed);
}

double CodeEditDisplayOptions::selectionOpacity() const
{
    return m_displayFlags.selectionOpacity;
}

// --- Editing

void CodeEditDisplayOptions::setDragDropEditing(bool on)
{
    // A reference, so that the assignment below reaches the shared state; a copy would lose the
    // new value. Every editor's getter then reports it.
    bool &shared = codeEditShared().dragDropEditing;
    const bool changed = on != shared;
    shared = on;
    repaintWhen(changed);
}

bool CodeEditDisplayOptions::dragDropEditing() const
{
    return codeEditShared().dragDropEditing;
}

void CodeEditDisplayOptions::setCutAction(int action)
{
    // Shared by all editors and stored without a range check. It changes nothing on screen, so no
    // repaint is asked for.
    codeEditShared().cutAction = action;
}

int CodeEditDisplayOptions::cutAction()
{
    return codeEditShared().cutAction;
}

void CodeEditDisplayOptions::setCopyAction(int action)
{
    codeEditShared().copyAction = action;
}

int CodeEditDisplayOptions::copyAction()
{
    return codeEditShared().copyAction;
}

// --- The current view and the caret

int CodeEditDisplayOptions::textAreaWidth() const
{
    // Without a current view the size is 0, so a caller that divides by it has to check first.
    return m_viewState.currentView ? m_viewState.currentView->textAreaWidth() : 0;
}

int CodeEditDisplayOptions::textAreaHeight() const
{
    return m_viewState.currentView ? m_viewState.currentView->textAreaHeight() : 0;
}

QChar CodeEditDisplayOptions::characterAtCaret() const
{
    return m_buffer.characterAt(m_caret.position());
}

void CodeEditDisplayOptions::repaintWhen(bool changed)
{
    // The setters that act on one editor send their repaints through here, so storing an unchanged
    // value costs no paint.
    if (changed)
        m_brackets.requestRepaint();
}

void CodeEditDisplayOptions::updateViewGeometry()
{
    for (CodeEditView *view : m_viewState.views) {
        if (view) {
            // The visible area is recomputed before the repaint is requested, so that the paint
            // works with the new geometry. Entries in the view list can be null, hence the test.
            view->updateVisibleArea();
            view->update();
        }
    }
}
