// Painting of a code editor's views: the view as a whole (margin fills, the
// rows, column guides and the delimiter connector) and the per-line answers
// painting shares with hit-testing and printing (margin widths, breakpoint
// and has-code caches, the margin icons).

#include "editor/core/codeedit.h"

#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "editor/commands/codeeditview.h"
#include "editor/companions/codeeditpixmaps.h"
#include "editor/companions/colorschemes.h"
#include "editor/core/codeeditrowpainter.h"
#include "editor/core/codeeditshared.h"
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
    SymbolicDebuggerInterface *debugger = host->debugger();
    return (host->isDebugging() || state == 2 || state == 3) && debugger && !debugger->loadedFiles().isEmpty()
        && !editor.isModified();
}

} // namespace

bool CodeEditPaintState::globalDimming = true;

CodeEditPaintState::CodeEditPaintState() = default;
CodeEditPaintState::~CodeEditPaintState() = default;

// --- Widths

int CodeEdit::lineNumberWidth() const
{
    const int mode = paintedLineNumberMode;
    if (mode <= 0)
        return 0;
    if (mode == 5)
        return std::max(0, int(digitWidth * addressDigits() + 5));
    const int lines = buffer.lineCount();
    const int digits = lines < 100 ? 4 : lines < 1000 ? 5 : lines < 10000 ? 6 : 7;
    return std::max(0, int(digitWidth * digits));
}

QFont CodeEdit::styleFont(int style, int attributes) const
{
    const quint32 effects = ColorSchemes::instance().entry(style).effects;
    return styleFonts[std::size_t((effects | ((attributes >> 9) & 3)) & 7)];
}

int CodeEdit::caretStyle() const
{
    return overwriteMode() ? options.overwriteCaretStyle : options.insertCaretStyle;
}

// --- Per-line answers with their caches

int CodeEdit::breakpointKind(int, CodeEditLine *, bool &disabled)
{
    disabled = false;
    return 0;
}

qint64 CodeEdit::lineAddress(int)
{
    return -1;
}

int CodeEdit::breakpointState(int lineIndex, CodeEditLine *line, bool &disabled)
{
    if (!(line->flags & CodeEditLine::BreakpointKnown)) {
        bool off = false;
        const int kind = std::clamp(breakpointKind(lineIndex, line, off), 0, 3);
        line->flags &= ~quint32(CodeEditLine::BreakpointKindMask | CodeEditLine::BreakpointDisabled);
        line->flags |= CodeEditLine::BreakpointKnown | (quint32(kind) << 15) | (off ? quint32(CodeEditLine::BreakpointDisabled) : 0u);
    }
    disabled = line->flags & CodeEditLine::BreakpointDisabled;
    return int((line->flags & CodeEditLine::BreakpointKindMask) >> 15);
}

bool CodeEdit::lineHasCode(int lineIndex, CodeEditLine *line)
{
    if (!(line->flags & CodeEditLine::CodeQueried)) {
        bool hasCode = false;
        QString sourceName;
        const Path debugPath = guiHost()->debugSourcePath(filePath, sourceName);
        SymbolicDebuggerInterface *debugger = guiHost()->debugger();
        if (!debugPath.isEmpty() && debugger)
            hasCode = debugger->addressOfLine(sourceName, debugPath, lineIndex + 1) != ~quint64(0);
        line->flags |= CodeEditLine::CodeQueried;
        line->flags = hasCode ? line->flags | CodeEditLine::HasCode : line->flags & ~quint32(CodeEditLine::HasCode);
    }
    const bool hasCode = line->flags & CodeEditLine::HasCode;
    // Code the debugger knows of is not inactive: stop dimming.
    if (hasCode && CodeEditPaintState::globalDimming && (line->flags & CodeEditLine::InactiveCode)
        && paintState.editorDimming)
        paintState.editorDimming = false;
    return hasCode;
}

// --- Margin icons

CodeEditPixmaps &CodeEdit::pixmaps()
{
    const quint64 scheme = ColorSchemes::instance().generation();
    std::unique_ptr<CodeEditPixmaps> &cache = ownTextSize ? paintState.ownPixmaps : sharedPixmaps();
    if (cache && (cache->size() != std::max(1, lineHeight) || (!ownTextSize && sharedPixmapsScheme != scheme)))
        cache.reset();
    if (ownTextSize && cache && paintState.ownPixmapsScheme != scheme)
        cache.reset();
    if (!cache) {
        cache = std::make_unique<CodeEditPixmaps>(lineHeight);
        (ownTextSize ? paintState.ownPixmapsScheme : sharedPixmapsScheme) = scheme;
    }
    return *cache;
}

void CodeEdit::dropPixmaps()
{
    if (!ownTextSize)
        sharedPixmaps().reset();
    paintState.ownPixmaps.reset();
}

void CodeEdit::drawGutterPixmap(QPainter &painter, int y, const QPixmap &pixmap) const
{
    if (pixmap.isNull())
        return;
    painter.drawPixmap((iconGutterWidth - pixmap.width()) / 2, y + (lineHeight - pixmap.height()) / 2, pixmap);
}

// --- The view

void CodeEdit::paintView(QPainter &painter, const QRect &rect, QPaintEvent *event, int viewIndex, bool isActive,
                         int leftColumn, int topLine, int visibleRows)
{
    if (buffer.visibleLineCount(viewIndex) < topLine + visibleRows)
        visibleRowsBeyondEnd();
    refreshFoldsBeforePaint();
    const int margin = marginWidth();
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
    view.caretDisplay = bufferToDisplayPosition(caret);
    view.caretY = caretBlinking && caretShown && isActive ? (view.caretDisplay.line - topLine) * lineHeight : -1;
    CodeEditRowPainter rows(*this, painter, view);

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
    rows.paintGuides();
    if (isActive)
        rows.paintConnector();
}
