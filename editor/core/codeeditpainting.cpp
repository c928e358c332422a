// Painting of a code editor's views: the view as a whole (margin fills, the
// rows, column guides and the delimiter connector), the virtual per-line
// hooks of subclasses and the margin icons. The rows are painted by
// CodeEditRowPainter, the widths measured by CodeEditTextMetrics.

#include "editor/core/codeedit.h"
#include "editor/core/codeeditprivate.h"

#include "editor/commands/codeeditview.h"
#include "editor/companions/codeeditpixmaps.h"
#include "editor/companions/colorschemes.h"
#include "editor/core/codeeditrowpainter.h"
#include "editor/core/codeeditshared.h"
#include "editor/core/editordebugger.h"
#include "editor/core/editorhost.h"
#include "editor/parsers/codeeditline.h"
#include "support/gui/guihost.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

namespace {

// The margin icons all editors share while they keep the common text size.
std::unique_ptr<CodeEditPixmaps> &sharedPixmaps()
{
    static std::unique_ptr<CodeEditPixmaps> pixmaps;
    return pixmaps;
}
quint64 sharedPixmapsScheme = 0;


// Whether the rows show the debugger's marks: in a debug session with
// loaded program files, on an unmodified document.
bool showsDebugMarkers(const CodeEdit &editor)
{
    GuiHost *host = guiHost();
    const int state = host->debuggerState();
    EditorDebugger *debugger = editorHost()->editorDebugger();
    return (host->isDebugging() || state == 2 || state == 3) && debugger && !debugger->loadedFiles().isEmpty()
        && !editor.isModified();
}

} // namespace

bool CodeEditPaintState::globalDimming = true;

CodeEditPaintState::CodeEditPaintState() = default;
CodeEditPaintState::~CodeEditPaintState() = default;

// --- Per-line answers with their caches

// The margin's breakpoint image: the state, with `disabled` telling a trace
// point (the green images).
int CodeEdit::breakpointKind(int lineIndex, CodeEditLine *line, bool &disabled)
{
    disabled = false;
    return breakpointStateAt(lineIndex, line, &disabled);
}

qint64 CodeEdit::lineAddress(int)
{
    return -1;
}

// --- Margin icons

CodeEditPixmaps &CodeEdit::pixmaps()
{
    const quint64 scheme = ColorSchemes::instance().generation();
    std::unique_ptr<CodeEditPixmaps> &cache = fields.ownTextSize ? paintState.ownPixmaps : sharedPixmaps();
    if (cache && (cache->size() != std::max(1, fields.lineHeight) || (!fields.ownTextSize && sharedPixmapsScheme != scheme)))
        cache.reset();
    if (fields.ownTextSize && cache && paintState.ownPixmapsScheme != scheme)
        cache.reset();
    if (!cache) {
        cache = std::make_unique<CodeEditPixmaps>(fields.lineHeight);
        (fields.ownTextSize ? paintState.ownPixmapsScheme : sharedPixmapsScheme) = scheme;
    }
    return *cache;
}

void CodeEdit::dropPixmaps()
{
    if (!fields.ownTextSize)
        sharedPixmaps().reset();
    paintState.ownPixmaps.reset();
}

// --- The view

void CodeEdit::paintView(QPainter &painter, const QRect &rect, QPaintEvent *event, int viewIndex, bool isActive,
                         int leftColumn, int topLine, int visibleRows)
{
    if (buffer.visibleLineCount(viewIndex) < topLine + visibleRows)
        visibleRowsBeyondEnd();
    folding.refreshFoldsBeforePaint();
    const int margin = metrics.marginWidth();
    const QRect eventRect = event ? event->rect() : rect;
    painter.fillRect(QRect(0, rect.top(), margin - 2, rect.height()).intersected(eventRect),
                     palette().color(QPalette::Button));
    painter.fillRect(QRect(margin - 2, rect.top(), 2, rect.height()).intersected(eventRect),
                     palette().color(QPalette::Base));

    CodeEditViewPaint view;
    view.rect = rect;
    view.eventRect = eventRect;
    view.viewIndex = viewIndex;
    view.isCurrentView = isActive;
    view.leftColumn = leftColumn;
    view.topRow = topLine;
    view.textStart = margin;
    view.hasSelection = hasSelection();
    view.showDebugMarkers = showsDebugMarkers(*this);
    view.editorHasFocus = hasFocus();
    view.caretDisplay = coordinates.bufferToDisplayPosition(caret.position());
    view.caretY = fields.caretBlinking && fields.caretShown && isActive ? (view.caretDisplay.line - topLine) * fields.lineHeight : -1;
    CodeEditRowPainter rows({document, fields.settings(), fields.fonts(), fields.displayFlags(), caret, coordinates,
                             metrics, selectionQueries, search, folding, paintState, parser, d->rowPaintHost},
                            painter, view);

    // A debugger answer that turns the dimming off paints the rows once
    // more, undimmed; never more than once, whatever the debugger answers.
    paintState.rowPasses = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const bool dimming = paintState.editorDimming;
        ++paintState.rowPasses;
        rows.paintRows(visibleRows);
        if (dimming == paintState.editorDimming)
            break;
    }
    // The dimming went off on the way: rows outside a partial paint show it too.
    if (paintState.rowPasses > 1 && !eventRect.contains(rect) && fields.views[std::size_t(viewIndex & 1)])
        fields.views[std::size_t(viewIndex & 1)]->update();
    rows.paintGuides();
    if (isActive)
        rows.paintConnector();
}
