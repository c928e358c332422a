#include "editor/core/codeeditdisplayoptions.h"

#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditshared.h"

#include <algorithm>

// --- Margins

void CodeEditDisplayOptions::setIconGutterWidth(int width)
{
    const bool changed = width != m_editor.fields.iconGutterWidth;
    m_editor.fields.iconGutterWidth = width;
    repaintWhen(changed);
}

int CodeEditDisplayOptions::iconGutterWidth() const
{
    return m_editor.fields.iconGutterWidth;
}

int CodeEditDisplayOptions::foldMarginWidth() const
{
    return m_editor.fields.foldGutterWidth;
}

void CodeEditDisplayOptions::updateFoldMarginWidth()
{
    m_editor.setFoldMarginWidth(m_editor.foldingAvailable() ? int(2 * m_editor.fields.spaceWidth + 1) : 0);
}

void CodeEditDisplayOptions::setLineNumberMode(int mode)
{
    if (mode == m_editor.fields.paintedLineNumberMode || m_editor.fields.paintedLineNumberMode == 5)
        return;
    m_editor.fields.paintedLineNumberMode = mode;
    repaintWhen(true);
}

int CodeEditDisplayOptions::lineNumberMode() const
{
    return m_editor.fields.paintedLineNumberMode;
}

// --- Line fills and marks

void CodeEditDisplayOptions::setHighlightCursorLine(int on)
{
    const bool highlight = on != 0;
    const bool changed = highlight != m_editor.fields.highlightCursorLine;
    m_editor.fields.highlightCursorLine = highlight;
    repaintWhen(changed);
}

int CodeEditDisplayOptions::highlightCursorLine() const
{
    return m_editor.fields.highlightCursorLine ? 1 : 0;
}

void CodeEditDisplayOptions::setHighlightBookmarkedLines(int on)
{
    const bool changed = on != m_editor.paintState.bookmarkLineHighlight;
    m_editor.paintState.bookmarkLineHighlight = on;
    repaintWhen(changed);
}

int CodeEditDisplayOptions::highlightBookmarkedLines() const
{
    return m_editor.paintState.bookmarkLineHighlight;
}

void CodeEditDisplayOptions::setHighlightBreakpointLines(int on)
{
    const bool changed = on != m_editor.paintState.breakpointLineHighlight;
    m_editor.paintState.breakpointLineHighlight = on;
    repaintWhen(changed);
}

int CodeEditDisplayOptions::highlightBreakpointLines() const
{
    return m_editor.paintState.breakpointLineHighlight;
}

bool CodeEditDisplayOptions::highlightAllSelectedText() const
{
    return m_editor.fields.highlightAllSelectedText;
}

void CodeEditDisplayOptions::setDiagnosticIcons(bool on)
{
    const bool changed = on != m_editor.fields.diagnosticIconsShown;
    m_editor.fields.diagnosticIconsShown = on;
    repaintWhen(changed);
}

bool CodeEditDisplayOptions::diagnosticIcons() const
{
    return m_editor.fields.diagnosticIconsShown;
}

// --- Inactive code and the selection

void CodeEditDisplayOptions::setInactiveCodeDimmingEnabled(bool on)
{
    if (CodeEditPaintState::globalDimming == on)
        return;
    CodeEditPaintState::globalDimming = on;
    for (CodeEdit *editor : std::as_const(codeEditShared().editors))
        editor->displayOptions.repaintWhen(true);
}

bool CodeEditDisplayOptions::inactiveCodeDimmingEnabled()
{
    return CodeEditPaintState::globalDimming;
}

void CodeEditDisplayOptions::setInactiveCodeDimming(bool on)
{
    const bool changed = on != m_editor.paintState.editorDimming;
    m_editor.paintState.editorDimming = on;
    repaintWhen(changed);
}

bool CodeEditDisplayOptions::inactiveCodeDimming() const
{
    return m_editor.paintState.editorDimming;
}

void CodeEditDisplayOptions::setInactiveCodeAlpha(int alpha)
{
    alpha = std::clamp(alpha, 0, 255);
    const bool changed = alpha != m_editor.fields.inactiveCodeAlpha;
    m_editor.fields.inactiveCodeAlpha = alpha;
    repaintWhen(changed);
}

int CodeEditDisplayOptions::inactiveCodeAlpha() const
{
    return m_editor.fields.inactiveCodeAlpha;
}

void CodeEditDisplayOptions::setSelectionOpacity(double opacity)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    const bool changed = opacity != m_editor.fields.selectionOpacity;
    m_editor.fields.selectionOpacity = opacity;
    repaintWhen(changed);
}

double CodeEditDisplayOptions::selectionOpacity() const
{
    return m_editor.fields.selectionOpacity;
}

// --- Editing

void CodeEditDisplayOptions::setDragDropEditing(bool on)
{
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
    return m_editor.fields.currentView ? m_editor.fields.currentView->textAreaWidth() : 0;
}

int CodeEditDisplayOptions::textAreaHeight() const
{
    return m_editor.fields.currentView ? m_editor.fields.currentView->textAreaHeight() : 0;
}

QChar CodeEditDisplayOptions::characterAtCaret() const
{
    return m_editor.characterAt(m_editor.fields.caret);
}

void CodeEditDisplayOptions::repaintWhen(bool changed)
{
    if (changed)
        m_editor.requestRepaint();
}
