/*
 * Draws the rows of one editor view in layers, where later layers cover earlier ones. paintRows
 * walks the lines from the top row, steps over collapsed folds and hands each line to paintRow,
 * which paints margin, line fills, fold mark, highlights, text with selection, squiggles, caret
 * and inline message in that order. paintGuides and paintConnector draw across rows and stand
 * apart from that walk. Painting also writes to the lines: addresses, breakpoint state and link
 * annotations are looked up on first need and kept there. paintLineFills sets m_hasCode and
 * m_executionRow, which paintGutterIcons reads for the same row.
 */
#include "editor/core/codeeditrowpainter.h"

#include "editor/companions/codeeditpixmaps.h"
#include "editor/companions/colorschemes.h"
#include "editor/core/codeeditcaret.h"
#include "editor/core/codeeditcoordinates.h"
#include "editor/core/codeeditfolding.h"
#include "editor/core/codeeditpaintstate.h"
#include "editor/core/codeeditrunpainter.h"
#include "editor/core/codeeditsearch.h"
#include "editor/core/codeeditselectionqueries.h"
#include "editor/core/codeeditstate.h"
#include "editor/core/codeedittextmetrics.h"
#include "editor/document/codedocument.h"
#include "editor/core/codeeditkeptlines.h"
#include "editor/core/codeeditlinecode.h"
#include "editor/core/codeeditshared.h"
#include "editor/parsers/codeeditline.h"
#include "editor/parsers/codeeditstyledtext.h"
#include "support/findparameters.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace {

// Colour-scheme entries.
enum Entry {
    // The values are the indices passed to ColorSchemes::color, so they have to match the scheme's
    // own numbering and cannot be renumbered to close the gaps.
    EditorText = 0,
    EditorBackground = 17,
    EditorSelection = 18,
    FindHighlight = 19,
    FocusedExecution = 20,
    UnfocusedExecution = 21,
    BraceMatchFill = 22,
    CursorLineHighlight = 25,
    InsertCursor = 26,
    OverwriteCursor = 27,
    SpellingError = 33,
    LineNumber = 34,
    LineNumberHighlight = 35,
    ErrorEntry = 37,
    FoldRule = 40,
    Guide = 28,
    FoldRuleHighlight = 41,
    Address = 61,
    WarningHighlight = 62,
    SuggestionHighlight = 63,
    SnippetHighlight = 64,
    ReferenceHighlight = 65,
    LinkStyle = 73,
};

// A scheme may leave an entry without a valid colour; callers then pass a palette colour, or
// another entry, to stand in for it.
QColor orElse(const QColor &color, const QColor &fallback)
{
    return color.isValid() ? color : fallback;
}

} // namespace

CodeEditRowPainter::CodeEditRowPainter(const CodeEditRowPainterParts &parts, QPainter &painter,
                                       const CodeEditViewPaint &view)
    : m_parts(parts), m_painter(painter), m_view(view)
{
}

QColor CodeEditRowPainter::colour(int entry) const
{
    return ColorSchemes::instance().color(entry);
}

// Expects a display column, with tabs already expanded. A buffer column has to go through
// expandedColumn first, as paintHighlights does, or everything after a tab lands too far left.
double CodeEditRowPainter::columnX(CodeEditLine *line, int displayColumn) const
{
    return m_view.textStart + m_parts.metrics.textWidth(line, displayColumn, nullptr, m_view.leftColumn);
}

void CodeEditRowPainter::fillTextArea(int y, const QColor &color)
{
    // QRect::right() is the last pixel inside the rectangle, hence the + 1: with the text starting
    // at 40 and right() at 639 the width is 600, which covers 40 to 639.
    m_painter.fillRect(QRect(m_view.textStart, y, m_view.rect.right() - m_view.textStart + 1, m_parts.fonts.lineHeight),
                       color);
}

bool CodeEditRowPainter::isSelectedRow(int lineIndex) const
{
    if (!m_view.hasSelection)
        return false;
    // The anchor lies after the end when the selection was made upwards, so the two are put in
    // order first. A selection that ends at column 0 still counts its last line as selected.
    const auto [first, last] = std::minmax(m_parts.caret.selectionAnchor(), m_parts.caret.selectionEnd());
    return lineIndex >= first.line && lineIndex <= last.line;
}

// Besides the caret's line, the line at the selection's other end counts too, so both ends get the
// highlighted line number.
bool CodeEditRowPainter::isCaretRow(int lineIndex) const
{
    if (!m_view.isCurrentView)
        return false;
    if (lineIndex == m_parts.caret.position().line)
        return true;
    if (!m_view.hasSelection)
        return false;
    const CodeEditBufferPosition anchor = m_parts.caret.selectionAnchor();
    const int anchorLine = anchor.column == 0 && anchor.line > m_parts.caret.position().line ? anchor.line - 1 : anchor.line;
    return lineIndex == anchorLine;
}

void CodeEditRowPainter::paintRow(int lineIndex, int y, CodeEditLine *line)
{
    const int height = m_parts.fonts.lineHeight;
    // A row covers y to y + height - 1, while bottom() is itself inside the event rectangle, hence
    // <= on one side and > on the other. A 16 pixel row at y 32 ends at 47 and is skipped when the
    // event starts at 48.
    if (y + height <= m_view.eventRect.top() || y > m_view.eventRect.bottom())
        return;
    const bool dimmed = CodeEditPaintState::globalDimming && m_parts.paintState.editorDimming && line
                     && (line->flags & CodeEditLine::InactiveCode);
    paintMargin(lineIndex, y, line);
    const CodeEditOptions &options = m_parts.settings.options;
    // A long line's words are checked where it is shown, before its styled
    // text is taken.
    if (line && line->text.size() >= CodeEditKeptLines::keptLineLength) {
        const auto [first, last] = visibleDisplayColumns(line);
        m_parts.metrics.spellColumns(line, first, last);
    }
    const QString styled = m_parts.metrics.styledText(m_parts.parser, line, options.tabSize, options.viewWhiteSpace);
    // The scan reads the styled text, so it comes after styledText, and it adds annotations to the
    // line, so it comes before the layers that read them. The flag keeps it from running on every
    // paint.
    if (line && !(line->flags & CodeEditLine::LinksScanned))
        scanLinks(line, styled);
    paintLineFills(lineIndex, y, line, styled);
    if (m_parts.displayFlags.foldGutterWidth > 0 && line)
        paintFoldMark(lineIndex, y, line);

    m_painter.save();
    // With the view scrolled to the right, text and highlights can start left of textStart; the
    // clip keeps them off the margin. The fold mark lies left of textStart and is therefore
    // painted before the clip is set.
    m_painter.setClipRect(QRect(m_view.textStart, y, m_view.rect.width(), height));
    paintHighlights(y, line);
    paintTextAndSelection(lineIndex, y, line, styled, dimmed);
    paintSquiggles(y, line);
    paintCaret(lineIndex, y);
    paintInlineDiagnostic(lineIndex, y, line);
    m_painter.restore();
}

// Also runs for rows past the last line, where line is null: they get their backgrounds but no
// number.
void CodeEditRowPainter::paintMargin(int lineIndex, int y, CodeEditLine *line)
{
    const int numbersEnd = m_parts.displayFlags.iconGutterWidth + m_parts.metrics.lineNumberWidth();
    const QPalette &palette = m_parts.host.palette();
    // The background starts where the numbers end, not at textStart, so the space between the two
    // is cleared as well.
    m_painter.fillRect(QRect(numbersEnd, y, m_view.rect.width(), m_parts.fonts.lineHeight),
                       orElse(colour(EditorBackground), palette.color(QPalette::Base)));
    if (numbersEnd > 0)
        m_painter.fillRect(QRect(0, y, numbersEnd, m_parts.fonts.lineHeight), palette.color(QPalette::Button));
    if (line && m_parts.displayFlags.paintedLineNumberMode != 0)
        paintLineNumber(lineIndex, y, line);
}

void CodeEditRowPainter::paintLineNumber(int lineIndex, int y, CodeEditLine *line)
{
    const QPalette &palette = m_parts.host.palette();
    const int numbersEnd = m_parts.displayFlags.iconGutterWidth + m_parts.metrics.lineNumberWidth();
    const double digit = m_parts.fonts.digitWidth;
    m_painter.setFont(m_parts.fonts.marginFont);
    const int mode = m_parts.displayFlags.paintedLineNumberMode;
    if (mode == 5) {
        // -1 stands for an address not known yet. A found address is kept in the line; if the host
        // has none, nothing is drawn and it is asked again at the next paint.
        if (line->address == -1)
            line->address = m_parts.host.lineAddress(lineIndex);
        if (line->address == -1)
            return;
        const int digits = m_parts.host.addressDigits();
        m_painter.setPen(orElse(colour(Address), orElse(colour(4), palette.color(QPalette::Text))));
        // Hexadecimal, padded with zeros to the host's digit count, with one digit's width left
        // free on the right: 0x401000 with 8 digits shows as 00401000 and starts 9 digit widths
        // before the numbers' end.
        m_painter.drawText(QPointF(numbersEnd - (digits + 1) * digit, y + m_parts.fonts.ascent),
                           QStringLiteral("%1").arg(quint64(line->address), digits, 16, QLatin1Char('0')));
        return;
    }
    const bool caretRow = isCaretRow(lineIndex);
    // Mode 3 numbers every fifth line, mode 4 every tenth, and mode 1 only the caret rows; the
    // caret rows are numbered in all of these modes. Line index 4 is number 5 and shows in mode 3
    // but not in mode 4, index 9 is number 10 and shows in both.
    const int every = mode == 3 ? 5 : mode == 4 ? 10 : 1;
    if (!caretRow && (mode == 1 || (lineIndex + 1) % every != 0))
        return;
    const QString number = QString::number(lineIndex + 1);
    m_painter.setPen(caretRow ? orElse(colour(LineNumberHighlight), palette.color(QPalette::Shadow))
                              : orElse(colour(LineNumber), palette.color(QPalette::Dark)));
    // Aligned to the right by counting digits of equal width, 7 pixels short of the numbers' end.
    m_painter.drawText(QPointF(numbersEnd - digit * number.size() - 7, y + m_parts.fonts.ascent), number);
}

void CodeEditRowPainter::scanLinks(CodeEditLine *line, const QString &styled)
{
    // Only the stretches styled again since the last scan (a long line's
    // changes), each from the point before it; the links elsewhere moved
    // with the edits.
    for (const auto &[fromColumn, toColumn] : m_parts.metrics.takeRestyledColumns(line))
        scanLinkStretch(line, styled, fromColumn, toColumn);
    // Set even when no link was found, otherwise a line without links would be scanned at each
    // paint.
    line->flags |= CodeEditLine::LinksScanned;
}

// Replaces the links of one stretch of display columns: the styled runs are read from a known
// point at or before it, the link runs are collected, and the old links that start within the
// stretch make way for them.
void CodeEditRowPainter::scanLinkStretch(CodeEditLine *line, const QString &styled, int fromColumn, int toColumn)
{
    const CodeEditParsePoint from = m_parts.metrics.runPointAtColumn(line, fromColumn);
    // The range of links to drop begins at the point where reading starts, not at fromColumn,
    // since the runs between the two are read again and would otherwise leave their links twice.
    const int firstLink = fromColumn <= 0 ? 0 : m_parts.coordinates.unexpandedColumn(line, from.input, false);
    // The largest int means up to the line's end and is kept as it is, not converted as a column.
    const int lastLink = toColumn == std::numeric_limits<int>::max()
                           ? toColumn
                           : m_parts.coordinates.unexpandedColumn(line, toColumn, false);
    std::vector<std::unique_ptr<CodeEditLineAnnotation>> links;
    int displayColumn = from.input;
    CodeEditStyledRuns runs(styled);
    // The markers before from.output are not read, so the style and attributes in force there have
    // to be handed over. displayColumn starts at the matching input column and then grows by each
    // run's length.
    runs.startAt(from.output, from.style, from.attributes);
    while (displayColumn < toColumn && runs.next()) {
        if (runs.style == LinkStyle) {
            auto link = std::make_unique<CodeEditLineParserLinkAnnotation>();
            link->start = m_parts.coordinates.unexpandedColumn(line, displayColumn, false);
            link->length = runs.runLength;
            link->url = QUrl(runs.runText());
            links.push_back(std::move(link));
        }
        displayColumn += runs.runLength;
    }
    // The container is made only when there is a link to store. A line without annotations keeps a
    // null pointer, which the highlight, squiggle and message layers use to leave early.
    if (!line->annotations && !links.empty())
        line->annotations = std::make_unique<CodeEditLineAnnotations>();
    if (line->annotations) {
        auto &items = line->annotations->items;
        std::erase_if(items, [&](const auto &annotation) {
            return annotation->kind == 4 && annotation->start >= firstLink && annotation->start < lastLink;
        });
        for (auto &link : links)
            items.push_back(std::move(link));
        // Annotations stay ordered by start. The stable sort keeps those with the same start in
        // the order they had, with new links after the older annotations.
        std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) { return a->start < b->start; });
    }
}

// All fills cover the same area, so their order is their priority: caret line, heading, bookmark,
// breakpoint, and the execution line on top.
void CodeEditRowPainter::paintLineFills(int lineIndex, int y, CodeEditLine *line, const QString &styled)
{
    if (line && lineIndex == m_parts.caret.position().line && !m_view.hasSelection
        && m_parts.displayFlags.highlightCursorLine)
        fillTextArea(y, colour(CursorLineHighlight));
    // A heading is recognised by the marker pair that opens its styled text; the size test has to
    // come first because both characters are read.
    if (styled.size() >= 2 && styled.at(0).unicode() == CodeEditStyledText::Marker
        && styled.at(1).unicode() == (CodeEditStyledText::HeadingLine | CodeEditStyledText::AttributesOn))
        fillTextArea(y, QColor(224, 224, 255));
    bool disabled = false;
    const int breakpoint = line ? breakpointState(lineIndex, line, disabled) : 0;
    // These members outlive the row, so they are cleared first. Otherwise a row painted without
    // debug markers could show the state of the row before it.
    m_hasCode = false;
    m_executionRow = false;
    if (m_view.showDebugMarkers && line) {
        m_hasCode = lineHasCode(lineIndex, line);
        m_executionRow = lineIndex == m_parts.paintState.currentStatementLine;
    }
    const QColor execution = colour(m_view.editorHasFocus ? FocusedExecution : UnfocusedExecution);
    if (line) {
        const bool gutter = m_parts.displayFlags.iconGutterWidth > 0;
        const bool bookmarked = line->flags & CodeEditLine::Bookmarked;
        // With no icon gutter there is no icon to show the bookmark or the breakpoint, so the line
        // is filled whatever the highlight settings say. For breakpoints only kind 1 fills the
        // line.
        if (bookmarked && (!gutter || m_parts.paintState.bookmarkLineHighlight))
            fillTextArea(y, codeEditShared().fillColor(0));
        if (breakpoint == 1 && (!gutter || m_parts.paintState.breakpointLineHighlight))
            fillTextArea(y, codeEditShared().fillColor(1));
    }
    if (m_executionRow && execution.isValid())
        fillTextArea(y, execution);
    if (m_parts.displayFlags.iconGutterWidth > 0 && line)
        paintGutterIcons(y, line, breakpoint, disabled);
}

// Up to two icons share the same centred place, with the execution mark over them, so the order of
// drawing decides which one stays visible.
void CodeEditRowPainter::paintGutterIcons(int y, CodeEditLine *line, int breakpoint, bool disabled)
{
    const int height = m_parts.fonts.lineHeight;
    const int gutter = m_parts.displayFlags.iconGutterWidth;
    if (line->flags & CodeEditLine::Bookmarked) {
        const int fill = CodeEditLine::bookmarkFill(line->flags) | 0xF00;
        StudioLinearGradient(fill).paint(&m_painter, QRectF((gutter - height) / 2, y, height, height), true, 5);
    }
    int first = -1;
    if (breakpoint >= 1 && breakpoint <= 3)
        first = (disabled ? 3 : 0) + breakpoint - 1;
    else if (m_hasCode && !m_executionRow && m_parts.displayFlags.paintedLineNumberMode != 5)
        first = 6;
    int second = -1;
    if (m_parts.displayFlags.diagnosticIconsShown) {
        // One diagnostic icon at most: when several of these flags are set, the first one tested
        // wins.
        if (line->flags & 0x2)
            second = 8;
        else if (line->flags & 0x4)
            second = 9;
        else if (line->flags & 0x8)
            second = 10;
    }
    CodeEditPixmaps &pixmaps = m_parts.host.pixmaps();
    auto draw = [&](int kind) {
        if (kind >= 0)
            drawGutterPixmap(y, pixmaps.pixmap(kind));
    };
    // The one drawn last is on top: the breakpoint or code mark while debug markers are shown, the
    // diagnostic icon otherwise.
    if (m_view.showDebugMarkers) {
        draw(second);
        draw(first);
    } else {
        draw(first);
        draw(second);
    }
    if (m_executionRow)
        draw(7);
}

// Kind 3 is a row inside a fold, with a plain vertical rule; kind 2 ends a fold, with a foot to
// the right; the remaining kind is a fold's head, with a box. The rules run the row's full height
// so that they join from row to row.
void CodeEditRowPainter::paintFoldMark(int lineIndex, int y, CodeEditLine *line)
{
    const int kind = int((line->flags & CodeEditLine::FoldMarkMask) >> 10);
    if (kind == 0)
        return;
    const int height = m_parts.fonts.lineHeight;
    const int gutter = m_parts.displayFlags.foldGutterWidth;
    const int size = std::min(2 * gutter / 3, height);
    const int x = m_view.textStart - gutter / 2 - 1;
    const CodeEditPaintState &state = m_parts.paintState;
    // The highlighted fold belongs to one view only; without the view test the same lines would
    // light up in the other view too.
    const bool inHighlight = state.highlightedFoldView == m_view.viewIndex && lineIndex >= state.highlightedFoldFirst
                          && lineIndex <= state.highlightedFoldLast;
    const QPalette &palette = m_parts.host.palette();
    const QColor rule = orElse(colour(FoldRule), palette.color(QPalette::Dark));
    m_painter.setPen(inHighlight ? orElse(colour(FoldRuleHighlight), palette.color(QPalette::Highlight)) : rule);
    const int bottom = y + height;
    if (kind == 3) {
        m_painter.drawLine(x, y, x, bottom);
        return;
    }
    if (kind == 2) {
        m_painter.drawLine(x, y, x, bottom);
        m_painter.drawLine(x, bottom - 1, x + size / 2, bottom - 1);
        return;
    }
    const int h = size / 2;
    // The side is made even so that the box has the same half on both sides of x. A gutter of 18
    // in a tall enough row gives size 12, h 6 and side 12; side / 4 is 3, so k is (12 - 6) / 2 = 3
    // and the sign's bar runs from x - 3 to x + 3.
    const int side = size & ~1;
    const int c = y + height / 2;
    const int k = (side - (side / 4 < 2 ? 4 : 2 * (side / 4))) / 2;
    const bool collapsed = m_parts.document.buffer().isCollapsed(lineIndex, m_view.viewIndex);
    m_painter.drawRect(x - h, c - h, side - 1, side - 1);
    m_painter.drawLine(x - k, c, x + k, c);
    // The vertical bar turns the minus into a plus. An expanded fold gets a rule from the box down
    // instead, which meets the rules of the rows inside it.
    if (collapsed)
        m_painter.drawLine(x, c - k, x, c + k);
    else
        m_painter.drawLine(x, c + h, x, bottom);
    // A head inside another fold also carries the outer fold's rule: above the box, and below it
    // when collapsed, as no inner rule is drawn there then.
    if (line->foldLevel != 0) {
        // On the first row of the highlighted fold the piece above the box belongs to the outer
        // fold, so it goes back to the plain colour.
        if (state.highlightedFoldView == m_view.viewIndex && lineIndex == state.highlightedFoldFirst)
            m_painter.setPen(rule);
        m_painter.drawLine(x, y, x, c - h - 1);
        if (collapsed)
            m_painter.drawLine(x, c + h + 1, x, bottom);
    }
}

void CodeEditRowPainter::paintHighlights(int y, CodeEditLine *line)
{
    if (!line)
        return;
    const int height = m_parts.fonts.lineHeight;
    // Takes buffer columns and expands them, so tabs inside the range are filled at their full
    // width.
    auto fillColumns = [&](int from, int to, const QColor &color) {
        const double left = columnX(line, m_parts.coordinates.expandedColumn(line, from));
        const double right = columnX(line, m_parts.coordinates.expandedColumn(line, to));
        m_painter.fillRect(QRectF(left, y, right - left, height), color);
    };
    const QColor find = colour(FindHighlight);
    const QRegularExpression &pattern = m_parts.search.highlightPattern();
    // An empty pattern would match at every position, so it counts as no search.
    if (find.isValid() && pattern.isValid() && !pattern.pattern().isEmpty()) {
        // The matches that can show: from a match's length before the view
        // (a longer one starting further left is left out) to its right edge.
        const auto [firstVisible, lastVisible] = visibleBufferColumns(line);
        QString matched;
        for (int from = std::max(0, firstVisible - longestHighlight); from <= line->text.size();) {
            const bool wholeWords = m_parts.search.highlightWholeWords();
            const int start = searchText(pattern, line->text, from, true, wholeWords, matched);
            if (start < 0 || start > lastVisible)
                break;
            fillColumns(start, start + int(matched.size()), find);
            // Going on one character after the match's start, not after its end, finds overlapping
            // matches too, and a match of length 0 cannot hold the loop in place: searching aa in
            // aaa fills at 0 and at 1.
            from = start + 1;
        }
    }
    if (!line->annotations)
        return;
    QColor snippet = colour(SnippetHighlight);
    if (!snippet.isValid()) {
        snippet = orElse(colour(EditorSelection), m_parts.host.palette().color(QPalette::Highlight));
        // Half transparent only when borrowed from the selection colour, so that a snippet field
        // does not look like selected text; the scheme's own snippet colour is used as it is.
        snippet.setAlpha(128);
    }
    const QColor reference = colour(ReferenceHighlight);
    for (const auto &annotation : line->annotations->items) {
        if (annotation->kind == 1 && annotation->value != 2147483647 && snippet.isValid())
            fillColumns(annotation->start, annotation->start + annotation->length, snippet);
        else if (annotation->kind == 2 && !m_view.hasSelection && reference.isValid())
            fillColumns(annotation->start, annotation->start + annotation->length, reference);
    }
}

// Chooses the order of text, selection and delimiter match. A row outside the selection, or in a
// view that is not current, gets no selection at all, and the match is shown in the current view
// only.
void CodeEditRowPainter::paintTextAndSelection(int lineIndex, int y, CodeEditLine *line, const QString &styled,
                                               bool dimmed)
{
    // The x of column 0, which lies left of the text area when scrolled: a text start of 50, left
    // column 10 and spaces 8 wide give -30.
    const double startX = m_view.textStart - m_view.leftColumn * m_parts.fonts.spaceWidth;
    if (!isSelectedRow(lineIndex) || !m_view.isCurrentView) {
        if (m_view.isCurrentView)
            paintDelimiterMatch(lineIndex, line, true, true, y);
        paintTextRuns(y, line, styled, startX, dimmed, true, true);
        return;
    }
    const QColor selection = orElse(colour(EditorSelection), m_parts.host.palette().color(QPalette::Highlight));
    if (!selection.isValid()) {
        // With no valid selection colour the span is inverted by XOR with white. That works on
        // pixels already there, so the text has to be painted first, and the match's outline
        // follows so that it is not inverted.
        paintTextRuns(y, line, styled, startX, dimmed, true, true);
        m_painter.save();
        m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        paintSelectionSpan(lineIndex, line, Qt::white, y);
        m_painter.restore();
        paintDelimiterMatch(lineIndex, line, false, true, y);
    } else if (m_parts.displayFlags.selectionOpacity >= 1) {
        // An opaque selection would hide the text, so the runs are painted in two passes: their
        // backgrounds below the selection, their characters above it. The match is split the same
        // way, fill below and outline above.
        paintDelimiterMatch(lineIndex, line, true, false, y);
        paintTextRuns(y, line, styled, startX, dimmed, false, true);
        paintSelectionSpan(lineIndex, line, selection, y);
        paintDelimiterMatch(lineIndex, line, false, true, y);
        paintTextRuns(y, line, styled, startX, dimmed, true, false);
    } else {
        // A translucent selection goes over the finished text in one pass. The save and restore
        // around it keep the opacity from reaching the squiggles and the caret.
        paintDelimiterMatch(lineIndex, line, true, true, y);
        paintTextRuns(y, line, styled, startX, dimmed, true, true);
        m_painter.save();
        m_painter.setOpacity(m_parts.displayFlags.selectionOpacity);
        paintSelectionSpan(lineIndex, line, selection, y);
        m_painter.restore();
    }
}

void CodeEditRowPainter::paintTextRuns(int y, CodeEditLine *line, const QString &styled, double startX, bool dimmed,
                                       bool drawText, bool drawBackgrounds)
{
    CodeEditRunPainter(m_parts, m_painter, m_view).paint(y, line, styled, startX, dimmed, drawText, drawBackgrounds);
}

void CodeEditRowPainter::paintSelectionSpan(int lineIndex, CodeEditLine *line, const QColor &color, int y)
{
    double left = 0;
    double right = 0;
    if (m_parts.caret.selectionMode() == 1) {
        // A block covers the same display columns on each of its rows, whichever way it was drawn,
        // so the line's own length and tabs play no part in choosing them.
        const auto [from, to] = std::minmax(m_parts.caret.anchorDisplay().column, m_parts.caret.endDisplay().column);
        left = columnX(line, from);
        right = columnX(line, to);
    } else {
        const auto [first, last] = std::minmax(m_parts.caret.selectionAnchor(), m_parts.caret.selectionEnd());
        left = lineIndex == first.line ? columnX(line, m_parts.coordinates.expandedColumn(line, first.column))
                                       : m_view.textStart;
        right = lineIndex == last.line ? columnX(line, m_parts.coordinates.expandedColumn(line, last.column))
                                       : m_view.rect.right() + 1;
    }
    // An end scrolled out to the left counts as 0; when both ends are out, the width is 0 and
    // nothing is filled.
    left = std::max(0.0, left);
    right = std::max(0.0, right);
    m_painter.fillRect(QRectF(left, y, right - left, m_parts.fonts.lineHeight), color);
}

// Draws a box around each delimiter of the match, or a short tick where the connector meets one at
// the caret. Fill and outline can be asked for separately so that the selection can go between
// them.
void CodeEditRowPainter::paintDelimiterMatch(int lineIndex, CodeEditLine *line, bool fill, bool outline, int y)
{
    const CodeEditDelimiterMatch &match = m_parts.paintState.match;
    if (!m_parts.displayFlags.delimiterMatchShown || !line)
        return;
    m_painter.save();
    if (match.connectorColor.isValid())
        m_painter.setPen(QPen(match.connectorColor, 1));
    else
        m_painter.setPen(Qt::NoPen);
    const QColor fillColor = colour(BraceMatchFill);
    const int height = m_parts.fonts.lineHeight;
    auto box = [&](const CodeEditBufferPosition &start, const CodeEditBufferPosition &end) {
        const QRectF rect(QPointF(columnX(line, start.column), y + 2), QPointF(columnX(line, end.column), y + height - 2));
        if (fill && fillColor.isValid())
            m_painter.fillRect(rect, fillColor);
        if (outline)
            m_painter.drawRect(rect);
        return (rect.left() + rect.right()) / 2;
    };
    const CodeEditBufferPosition caret = m_parts.caret.position();
    if (lineIndex == match.first.line) {
        // A negative line or column in second means that no partner was found; the first delimiter
        // is then boxed wherever the caret is.
        if (match.second.line < 0 || match.second.column < 0) {
            box(match.firstStart, match.firstEnd);
        } else if (caret != match.first && match.second != match.first) {
            box(match.firstStart, match.firstEnd);
        } else if (outline) {
            // The tick is on the side where paintConnector starts: at the row's top when both
            // delimiters share a line, at its bottom when the partner is on another line.
            const double middle = (columnX(line, match.firstStart.column) + columnX(line, match.firstEnd.column)) / 2;
            if (match.second.line == match.first.line)
                m_painter.drawLine(QPointF(middle, y), QPointF(middle, y + 3));
            else
                m_painter.drawLine(QPointF(middle, y + height - 3), QPointF(middle, y + height));
        }
    }
    if (lineIndex == match.second.line && match.second.column >= 0) {
        // For a pair with nothing between, such as (), the second delimiter gets the tick in place
        // of a box even when the caret is elsewhere.
        const bool adjacent = match.second.line == match.first.line && match.second.column == match.first.column + 1;
        if (caret != match.second && !adjacent) {
            box(match.secondStart, match.secondEnd);
        } else if (outline && match.connectorColor.isValid()) {
            const double middle = (columnX(line, match.secondStart.column) + columnX(line, match.secondEnd.column)) / 2;
            m_painter.drawLine(QPointF(middle, y), QPointF(middle, y + 3));
        }
    }
    m_painter.restore();
}

void CodeEditRowPainter::paintSquiggles(int y, CodeEditLine *line)
{
    // The flag test spares the cast of each annotation on lines that have no diagnostics.
    if (!line || !line->annotations || !(line->flags & CodeEditLine::DiagnosticLevels))
        return;
    // Half the space below the baseline, so the wave's middle is centred in it: a line height of
    // 20 and an ascent of 16 give 2, with the middle 18 pixels below the row's top.
    const double amplitude = (m_parts.fonts.lineHeight - m_parts.fonts.ascent) * 0.5;
    for (const auto &annotation : line->annotations->items) {
        const auto *diagnostic = dynamic_cast<const CodeEditLineDiagnosticAnnotation *>(annotation.get());
        if (!diagnostic)
            continue;
        const int level = diagnostic->severity;
        const QColor color = colour(level == 0 ? ErrorEntry : level == 1 ? WarningHighlight : SuggestionHighlight);
        if (!color.isValid() || amplitude <= 0)
            continue;
        const double start = columnX(line, m_parts.coordinates.expandedColumn(line, diagnostic->start));
        const int endColumn = m_parts.coordinates.expandedColumn(line, diagnostic->start + diagnostic->length);
        const double end = columnX(line, endColumn);
        // A diagnostic that starts left of the view is drawn from 0 on, but still ends at its true
        // end; one that ends before 0, or has no width, is left out.
        const double x = std::max(0.0, start);
        const double width = end - x;
        if (width <= 0)
            continue;
        const QPainterPath path = squigglePath(x, width, amplitude);
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setPen(QPen(color, std::max(amplitude * 0.5, 1.0), Qt::SolidLine, Qt::SquareCap));
        const int ascent = m_parts.fonts.ascent;
        // Set before the translation, as the rectangle is in view coordinates. Intersecting keeps
        // the row's own clip, without which the wave could run into the margin, and cuts the last
        // segment at the diagnostic's end.
        m_painter.setClipRect(QRectF(x, y + ascent, width, m_parts.fonts.lineHeight - ascent), Qt::IntersectClip);
        m_painter.translate(x, y + ascent + amplitude);
        m_painter.drawPath(path);
        m_painter.restore();
    }
}

// The path is relative to x and to the wave's middle line; the caller translates the painter there
// before drawing it.
QPainterPath CodeEditRowPainter::squigglePath(double x, double width, double amplitude) const
{
    // Segments of alternating bow from x on; only those that can reach the
    // view are built, starting on an even segment so the bows keep their
    // sides, with two more on each side for the pen's width and cap.
    const double step = 1.618 * amplitude;
    const double left = m_view.eventRect.left() - x;
    const double right = m_view.eventRect.right() + 1 - x;
    // With amplitude 2 a step is 3.236. If the event starts 497 pixels right of x, that is segment
    // 153; less two is 151, made even 150. Clearing the lowest bit keeps even segments bowing up,
    // so partial repaints join without a break.
    const qint64 first = std::max<qint64>(0, (qint64(std::floor(left / step)) - 2) & ~qint64(1));
    const qint64 last = std::max<qint64>(first, qint64(std::ceil(right / step)) + 2);
    QPainterPath path(QPointF(first * step, 0));
    // Stops at the view's right side or at the diagnostic's width, whichever comes first, so a
    // very long diagnostic costs no more than what is on screen.
    for (qint64 segment = first; segment <= last && segment * step < width; ++segment) {
        const double at = segment * step;
        const double sign = segment % 2 == 0 ? -1 : 1;
        path.quadTo(QPointF(at + step / 2, sign * amplitude), QPointF(at + step, 0));
    }
    return path;
}

// The visible display columns, widened by the run painter's clip margin on both sides and turned
// into buffer columns. Without a line or a usable space width the whole line counts as visible.
std::pair<int, int> CodeEditRowPainter::visibleBufferColumns(CodeEditLine *line) const
{
    constexpr int all = std::numeric_limits<int>::max();
    constexpr int margin = CodeEditRunPainter::clipMargin;
    if (!line || m_parts.fonts.spaceWidth <= 0)
        return {0, all};
    const auto [left, right] = visibleDisplayColumns(line);
    const CodeEditCoordinates &coordinates = m_parts.coordinates;
    const int first = coordinates.unexpandedColumn(line, std::max(0, left - margin), false);
    // Tested against all - margin because right may be the largest int, and adding the margin to
    // it would overflow.
    const int last = right >= all - margin ? all : coordinates.unexpandedColumn(line, std::max(0, right + margin), false);
    return {first, last};
}

std::pair<int, int> CodeEditRowPainter::visibleDisplayColumns(CodeEditLine *line) const
{
    constexpr int all = std::numeric_limits<int>::max();
    if (!line || m_parts.fonts.spaceWidth <= 0)
        return {0, all};
    const double spaceWidth = m_parts.fonts.spaceWidth;
    int left = 0;
    int right = all;
    if (m_parts.metrics.isUniformWidthLine(line)) {
        // Rounded outwards, so columns that are partly visible count. With left column 10, text
        // start 50, spaces 8 wide and an event from 0 to 449, this gives 10 - 7 = 3 and 10 + 50 =
        // 60. The left value can be negative when the event begins in the margin;
        // visibleBufferColumns limits it to 0.
        left = m_view.leftColumn + int(std::floor((m_view.eventRect.left() - m_view.textStart) / spaceWidth));
        right = m_view.leftColumn + int(std::ceil((m_view.eventRect.right() + 1 - m_view.textStart) / spaceWidth));
    } else {
        // Measured from the line's start: known near the view on a long line.
        const double startX = m_view.textStart - m_view.leftColumn * spaceWidth;
        // Both offsets are measured from the x of column 0, not from the view's edge, as the
        // widths before the view vary from character to character.
        std::tie(left, right) = m_parts.metrics.columnsAcross(line, m_view.eventRect.left() - startX,
                                                              m_view.eventRect.right() + 1 - startX);
    }
    return {left, right};
}

// Draws the caret on its own row and, for a block selection over several lines, a copy at the same
// display column on each selected row. A caretY of -1 means that there is no caret to show.
void CodeEditRowPainter::paintCaret(int lineIndex, int y)
{
    if (m_view.caretY == -1)
        return;
    const bool caretRow = y == m_view.caretY + m_view.rect.top() || lineIndex == m_parts.caret.position().line;
    const bool blockRow = m_parts.caret.selectionMode() == 1 && m_parts.selection.hasMultiLineBlockSelection() && isSelectedRow(lineIndex);
    if (!caretRow && !blockRow)
        return;
    CodeEditLine *line = m_parts.document.buffer().lineAt(lineIndex);
    // Starts as a space's width; textWidth is given its address to fill in the width of the
    // character at the caret, which the block and underline shapes need.
    double characterWidth = m_parts.fonts.spaceWidth;
    const double x = m_view.textStart
                   + m_parts.metrics.textWidth(line, m_view.caretDisplay.column, &characterWidth, m_view.leftColumn);
    // Only the two lowest bits choose the shape: 1 is a block over the character, 2 a bar 2 pixels
    // wide, and 0 or 3 an underline.
    const int style = caretStyle() & 3;
    const QColor color = orElse(colour(style == 1 ? OverwriteCursor : InsertCursor), m_parts.host.palette().color(QPalette::Text));
    const int height = m_parts.fonts.lineHeight;
    // The dotted brush sets the caret of a drop target and the copies on the other block rows
    // apart from the real caret. The drop caret is a bar whatever the style.
    const bool dense = m_parts.paintState.dropCaret || !caretRow;
    const QBrush brush = dense ? QBrush(color, Qt::Dense4Pattern) : QBrush(color);
    if (m_parts.paintState.dropCaret)
        m_painter.fillRect(QRectF(x, y, 2, height), brush);
    else if (style == 1)
        m_painter.fillRect(QRectF(x, y, characterWidth, height), brush);
    else if (style == 2)
        m_painter.fillRect(QRectF(x, y, 2, height), brush);
    else
        m_painter.fillRect(QRectF(x, y + height - 2, characterWidth, 2), brush);
}

void CodeEditRowPainter::paintInlineDiagnostic(int lineIndex, int y, CodeEditLine *line)
{
    if (!line || lineIndex != m_parts.caret.position().line || m_view.hasSelection || !line->annotations
        || !(line->flags & CodeEditLine::DiagnosticLevels) || !m_parts.paintState.showInlineDiagnostics)
        return;
    const CodeEditLineDiagnosticAnnotation *diagnostic = nullptr;
    for (const auto &annotation : line->annotations->items) {
        const auto *candidate = dynamic_cast<const CodeEditLineDiagnosticAnnotation *>(annotation.get());
        // Both ends are included, so the caret right after the last marked character still shows
        // the message: start 4 and length 3 match columns 4 to 7. The first match in the list
        // wins.
        if (candidate && candidate->start <= m_parts.caret.position().column
            && m_parts.caret.position().column <= candidate->start + candidate->length) {
            diagnostic = candidate;
            break;
        }
    }
    // Shown after the line's end: not when that is right of the view.
    if (!diagnostic || visibleBufferColumns(line).second < line->text.size())
        return;
    const QString text = QChar(0x25A0) + QStringLiteral(" ") + diagnostic->message;
    QColor color = colour(diagnostic->severity == 0 ? ErrorEntry : WarningHighlight);
    if (!color.isValid())
        return;
    // Leaves a gap of two columns after the line's end.
    const double x = columnX(line, m_parts.coordinates.expandedColumn(line, int(line->text.size())) + 2);
    m_painter.setFont(m_parts.fonts.textFont);
    const double width = QFontMetricsF(m_parts.fonts.textFont).horizontalAdvance(text);
    QColor faint = color;
    faint.setAlpha(16);
    // The 8 extra pixels are the 4 before the text and 4 after it.
    m_painter.fillRect(QRectF(x, y, width + 8, m_parts.fonts.lineHeight), faint);
    m_painter.setPen(color);
    m_painter.drawText(QPointF(x + 4, y + m_parts.fonts.ascent), text);
}

void CodeEditRowPainter::paintRows(int visibleRows)
{
    CodeEditBuffer &buffer = m_parts.document.buffer();
    const int lineHeight = m_parts.fonts.lineHeight;
    int lineIndex = buffer.visibleLineToLine(m_view.topRow, m_view.viewIndex);
    // The list has to be sorted, as it is searched by halves below. Each of the two views has its
    // own, so a fold can be closed in one and open in the other.
    const std::vector<int> &collapsed = buffer.collapsed[std::size_t(m_view.viewIndex & 1)];
    auto node = buffer.lines.iteratorAt(lineIndex);
    int y = 0;
    // One row more than visibleRows, which covers a row cut off at the bottom. Rows after the last
    // line are painted with a null line, so old content there is cleared.
    for (int row = 0; row <= visibleRows; ++row, y += lineHeight) {
        CodeEditLine *line = node != buffer.lines.end() ? node->get() : nullptr;
        paintRow(lineIndex, y, line);
        ++lineIndex;
        if (!line)
            continue;
        ++node;
        // lineIndex has already moved on to the next line, hence the - 1 for the line just
        // painted.
        if (!line->startsFold() || !std::binary_search(collapsed.begin(), collapsed.end(), lineIndex - 1))
            continue;
        while (node != buffer.lines.end() && (*node)->foldLevel > line->foldLevel) {
            ++node;
            ++lineIndex;
        }
    }
}

void CodeEditRowPainter::paintGuides()
{
    const QList<int> &guides = m_parts.paintState.columnGuides;
    if (guides.isEmpty())
        return;
    m_painter.setPen(colour(Guide));
    for (const int column : guides) {
        // Counted in widths of a space, not measured on any line, so a guide is one straight line
        // down the view: column 80 with left column 10, spaces 7.5 wide and text start 50 gives x
        // 575.
        const int x = m_view.textStart + int((column - m_view.leftColumn) * m_parts.fonts.spaceWidth);
        m_painter.drawLine(x, 0, x, m_view.rect.bottom());
    }
}

// Joins the two delimiters with an angled line that meets the ticks of paintDelimiterMatch.
// Nothing is drawn when there is no partner, or when it is hidden in a collapsed fold and has no
// row to lead to.
void CodeEditRowPainter::paintConnector()
{
    const CodeEditDelimiterMatch &match = m_parts.paintState.match;
    const int lineHeight = m_parts.fonts.lineHeight;
    QPainter &painter = m_painter;
    const int viewIndex = m_view.viewIndex;
    if (!m_parts.displayFlags.delimiterMatchShown || !match.connectorColor.isValid() || match.second.line < 0
        || match.second.column < 0 || m_parts.folding.isHiddenInCollapsedFold(match.second.line, viewIndex))
        return;
    CodeEditLine *firstLine = m_parts.document.buffer().lineAt(match.first.line);
    CodeEditLine *secondLine = m_parts.document.buffer().lineAt(match.second.line);
    const double x1 = (columnX(firstLine, match.firstStart.column) + columnX(firstLine, match.firstEnd.column)) / 2;
    const double x2 =
        (columnX(secondLine, match.secondStart.column) + columnX(secondLine, match.secondEnd.column)) / 2;
    const int firstTop = m_parts.metrics.rowY(match.firstStart.line, m_view.topRow);
    const int secondTop = m_parts.metrics.rowY(match.secondStart.line, m_view.topRow);
    // The line leaves from the bottom of the first row and arrives at the top of the second: rows
    // at 32 and 80 with a height of 16 give 48 and 80. On a shared row both are its top, which
    // leaves a level line above the text.
    const double ya = firstTop + (firstTop != secondTop ? lineHeight : 0);
    const double yb = secondTop;
    painter.save();
    painter.setClipRect(QRect(m_view.textStart, m_view.rect.top(), m_view.rect.width(), m_view.rect.height()));
    painter.setPen(QPen(match.connectorColor, 1));
    // The vertical part runs at the smaller x of the two, going down before the turn or after it
    // as needed.
    if (x1 < x2) {
        painter.drawLine(QPointF(x1, ya), QPointF(x1, yb));
        painter.drawLine(QPointF(x1, yb), QPointF(x2, yb));
    } else {
        painter.drawLine(QPointF(x1, ya), QPointF(x2, ya));
        painter.drawLine(QPointF(x2, ya), QPointF(x2, yb));
    }
    painter.restore();
}

// --- What the margin shows of a line, cached in the line

int CodeEditRowPainter::breakpointState(int lineIndex, CodeEditLine *line, bool &disabled)
{
    // The host is asked only while BreakpointKnown is unset; the answer then stays in the line's
    // flags. A change of breakpoints shows only after that flag is cleared on the line.
    if (!(line->flags & CodeEditLine::BreakpointKnown)) {
        bool off = false;
        // The limit keeps the kind within the values its flag bits and the gutter's pixmap numbers
        // are made for.
        const int kind = std::clamp(m_parts.host.breakpointKind(lineIndex, line, off), 0, 3);
        // The old bits are cleared first, because or-ing a new kind over an old one would mix
        // them: 1 and 2 would read as 3.
        line->flags &= ~quint32(CodeEditLine::BreakpointKindMask | CodeEditLine::BreakpointDisabled);
        line->flags |= CodeEditLine::BreakpointKnown | (quint32(kind) << 15) | (off ? quint32(CodeEditLine::BreakpointDisabled) : 0u);
    }
    disabled = line->flags & CodeEditLine::BreakpointDisabled;
    return int((line->flags & CodeEditLine::BreakpointKindMask) >> 15);
}

bool CodeEditRowPainter::lineHasCode(int lineIndex, CodeEditLine *line)
{
    const bool hasCode = codeEditLineHoldsCode(m_parts.document.path(), lineIndex, *line);
    codeEditStopDimmingForCode(m_parts.document.path(), m_parts.paintState, lineIndex, *line);
    return hasCode;
}

// Centred in the gutter and in the row; a pixmap larger than either reaches past it equally on
// both sides.
void CodeEditRowPainter::drawGutterPixmap(int y, const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return;
    const int x = (m_parts.displayFlags.iconGutterWidth - pixmap.width()) / 2;
    m_painter.drawPixmap(x, y + (m_parts.fonts.lineHeight - pixmap.height()) / 2, pixmap);
}

int CodeEditRowPainter::caretStyle() const
{
    const CodeEditOptions &options = m_parts.settings.options;
    return m_parts.host.overwriteMode() ? options.overwriteCaretStyle : options.insertCaretStyle;
}
