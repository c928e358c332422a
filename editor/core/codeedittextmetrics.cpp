// The measures of a code editor's text: display text, styling, widths and
// x positions, style fonts and the margin's widths.

#include "editor/core/codeedittextmetrics.h"

#include "editor/commands/codeeditview.h"
#include "editor/companions/colorschemes.h"
#include "editor/core/codeeditcoordinates.h"
#include "editor/core/codeeditstate.h"
#include "editor/document/codeeditbuffer.h"
#include "editor/parsers/codeeditline.h"
#include "editor/parsers/codeeditparser.h"
#include "editor/parsers/codeeditstyledtext.h"

#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr ushort TabMark = 0x00BB;
constexpr ushort SpaceMark = 0x00B7;

// Whether every character of a text below U+0300 (no combining marks, no
// script that is shaped) is as wide as a space in the font: then the text
// is as wide as its length in spaces, measured character by character
// instead of shaping the whole text (a line may be megabytes long). A
// character from U+0300 on that is not as wide as a space makes the text
// not uniform; one that is gets no answer: the caller measures the text.
std::optional<bool> metricsUniformByCharacters(const QString &text, const QFont &font, double spaceWidth)
{
    std::array<signed char, 0x300> known{};   // 0 unknown, 1 space-wide, -1 not
    const QFontMetricsF metrics(font);
    for (const QChar character : text) {
        const ushort code = character.unicode();
        if (code >= known.size()) {
            // A character of its own width (a wide one) settles it; one as
            // wide as a space may still be shaped with its neighbours.
            if (!character.isSurrogate() && std::abs(metrics.horizontalAdvance(character) - spaceWidth) >= 0.01)
                return false;
            return std::nullopt;
        }
        if (known[code] == 0)
            known[code] = std::abs(metrics.horizontalAdvance(character) - spaceWidth) < 0.01 ? 1 : -1;
        if (known[code] < 0)
            return false;
    }
    return true;
}

} // namespace

QString CodeEditTextMetrics::displayText(const CodeEditLine *line, int tabSize, bool viewWhitespace) const
{
    if (!line)
        return QString();
    // Most lines have no tab: then only the shown characters change.
    if (!viewWhitespace && !line->text.contains(QLatin1Char('\t')))
        return shownText(line->text);
    tabSize = std::max(1, tabSize);
    QString text;
    text.reserve(line->text.size());
    for (const QChar character : line->text) {
        if (character == QLatin1Char('\t')) {
            const int cells = tabSize - int(text.size()) % tabSize;
            text.append(viewWhitespace ? QChar(TabMark) : QChar(QLatin1Char(' ')));
            text.append(QString(cells - 1, QLatin1Char(' ')));
        } else if (viewWhitespace && character == QLatin1Char(' ')) {
            text.append(QChar(SpaceMark));
        } else {
            text.append(character);
        }
    }
    // Shown, never taken for the styled text's marker.
    return shownText(text);
}

const CodeEditStyledText &CodeEditTextMetrics::styleLine(CodeEditParser *lineParser, CodeEditLine *line,
                                                         int tabSize, bool viewWhitespace,
                                                         CodeEditFoldCounts *counts) const
{
    CodeEditStyledText &out = CodeEditStyledText::shared();
    const QString text = displayText(line, tabSize, viewWhitespace);
    out.begin(int(text.size()));
    // A caller's record keeps its fold options; the editor's own apply else.
    CodeEditFoldCounts ownCounts{0, 0, m_settings.options.foldOptions};
    CodeEditFoldCounts &lineCounts = counts ? *counts : ownCounts;
    lineCounts.foldDelta = 0;
    lineCounts.braceDelta = 0;
    if (lineParser && line) {
        lineParser->state = std::max(0, line->parserState);
        lineParser->carriedText = line->parserText;
        lineParser->currentStyle = 0;
        lineParser->parseLine(text.utf16(), out, lineCounts);
    } else {
        out.append(text.utf16());
    }
    out.terminate();
    return out;
}

QString CodeEditTextMetrics::styledText(CodeEditParser *lineParser, CodeEditLine *line, int tabSize,
                                        bool viewWhitespace) const
{
    return m_kept.styled(
        line, lineParser, tabSize, viewWhitespace, m_settings.options.foldOptions,
        [&]() { return displayText(line, tabSize, viewWhitespace); },
        [&]() { return styleLine(lineParser, line, tabSize, viewWhitespace).toString(); });
}

void CodeEditTextMetrics::colourLine(CodeEditParser *lineParser, CodeEditLine *line, CodeEditFoldCounts *counts) const
{
    const CodeEditOptions &options = m_settings.options;
    // A long line that the parser takes up at points is restyled where it
    // changed, and its styling is kept for the paint.
    if (lineParser && lineParser->resumesLines() && counts) {
        const CodeEditStyledLine *styling =
            m_kept.keep(line, lineParser, options.tabSize, options.viewWhiteSpace, counts->flags,
                        [&]() { return displayText(line, options.tabSize, options.viewWhiteSpace); });
        if (styling) {
            lineParser->state = styling->exitState();
            lineParser->carriedText = styling->exitText();
            counts->foldDelta = styling->foldDelta();
            counts->braceDelta = styling->braceDelta();
            return;
        }
    }
    styleLine(lineParser, line, options.tabSize, options.viewWhiteSpace, counts);
}

void CodeEditTextMetrics::spellColumns(CodeEditLine *line, int first, int last) const
{
    keepStyled(line);
    m_kept.spell(line, first, last);
}

CodeEditParsePoint CodeEditTextMetrics::runPointAtColumn(CodeEditLine *line, int column, bool atStyleMarker) const
{
    keepStyled(line);
    const CodeEditStyledLine *styling = m_kept.keptStyling(line);
    return styling ? styling->pointAtColumn(column, atStyleMarker) : CodeEditParsePoint();
}

std::vector<std::pair<int, int>> CodeEditTextMetrics::takeRestyledColumns(CodeEditLine *line) const
{
    CodeEditStyledLine *styling = m_kept.keptStyling(line);
    if (!styling)
        return {{0, std::numeric_limits<int>::max()}};
    return styling->takeRestyled();
}

bool CodeEditTextMetrics::isUniformWidthLine(CodeEditLine *line) const
{
    if (m_settings.options.fontRendering == 1 || !line)
        return true;
    if (m_settings.options.fontRendering == 2)
        return false;
    if (!(line->flags & CodeEditLine::WidthChecked)) {
        const QString text = displayText(line, m_settings.options.tabSize, m_settings.options.viewWhiteSpace);
        std::optional<bool> uniform = metricsUniformByCharacters(text, m_fonts.textFont, m_fonts.spaceWidth);
        if (!uniform) {
            const double width = runAdvance(m_fonts.textFont, text.utf16(), int(text.size()));
            uniform = std::abs(width - text.size() * m_fonts.spaceWidth) < 0.5;
        }
        line->flags |= CodeEditLine::WidthChecked;
        line->flags = *uniform ? line->flags | CodeEditLine::UniformWidth : line->flags & ~quint32(CodeEditLine::UniformWidth);
    }
    return line->flags & CodeEditLine::UniformWidth;
}

double CodeEditTextMetrics::textWidth(CodeEditLine *line, int column, double *characterWidth, int startColumn) const
{
    if (isUniformWidthLine(line)) {
        if (characterWidth)
            *characterWidth = m_fonts.spaceWidth;
        return (column - startColumn) * m_fonts.spaceWidth;
    }
    const CodeEditOptions &options = m_settings.options;
    m_buffer.updateColouring(options.foldOptions);
    const QString styled = styledText(m_buffer.parser, line, options.tabSize, options.viewWhiteSpace);
    CodeEditMeasureUnits units(styled, m_kept.pointAtColumn(line, column, measureKey(), measure()));
    int remaining = column - units.point().column;
    double width = units.point().x;
    while (remaining > 0 && units.next()) {
        const int length = units.length();
        if (length > remaining) {
            // The column is inside the unit: its characters up to the column.
            countShaped(remaining);
            const QFont font = unitFont(units);
            width += QFontMetricsF(font).horizontalAdvance(
                QString(reinterpret_cast<const QChar *>(units.text()), remaining));
            if (characterWidth)
                *characterWidth = QFontMetricsF(font).horizontalAdvance(QChar(units.text()[remaining]));
            return width - startColumn * m_fonts.spaceWidth;
        }
        const double advance = unitAdvance(units);
        units.passed(advance);
        width += advance;
        remaining -= length;
    }
    // Markers right at the column choose the font of the next character;
    // past the line's end each column is a space of it.
    const ushort following = units.following();
    const QFontMetricsF metrics(unitFont(units));
    const double space = metrics.horizontalAdvance(QLatin1Char(' '));
    width += std::max(0, remaining) * space;
    if (characterWidth)
        *characterWidth = following ? metrics.horizontalAdvance(QChar(following)) : space;
    return width - startColumn * m_fonts.spaceWidth;
}

QFont CodeEditTextMetrics::unitFont(const CodeEditMeasureUnits &units) const
{
    return styleFont(units.point().style, units.point().attributes);
}

double CodeEditTextMetrics::unitAdvance(const CodeEditMeasureUnits &units) const
{
    const int length = units.length();
    const std::size_t font = styleFontIndex(units.point().style, units.point().attributes);
    // A unit of up to three characters (a token of a coloured line, which
    // may hold millions of them) is measured once per font.
    quint64 shortKey = 0;
    if (length <= 3) {
        if (m_shortAdvancesKey != measureKey()) {
            m_shortAdvances.clear();
            m_shortAdvancesKey = measureKey();
        }
        shortKey = font | quint64(length) << 3;
        for (int index = 0; index < length; ++index)
            shortKey |= quint64(units.text()[index]) << (5 + 16 * index);
        if (const auto known = m_shortAdvances.constFind(shortKey); known != m_shortAdvances.cend())
            return *known;
    }
    countShaped(length);
    const double advance = QFontMetricsF(m_fonts.styleFonts[font])
                               .horizontalAdvance(QString(reinterpret_cast<const QChar *>(units.text()), length));
    if (length <= 3)
        m_shortAdvances.insert(shortKey, advance);
    return advance;
}

CodeEditMeasureKey CodeEditTextMetrics::measureKey() const
{
    return {m_fonts.textFont, ColorSchemes::instance().generation()};
}

CodeEditKeptLines::Measure CodeEditTextMetrics::measure() const
{
    return [this](const CodeEditMeasureUnits &units) { return unitAdvance(units); };
}

CodeEditMeasurePoint CodeEditTextMetrics::measurePointAtX(CodeEditLine *line, double x) const
{
    keepStyled(line);
    return m_kept.pointAtX(line, x, measureKey(), measure());
}

std::pair<int, int> CodeEditTextMetrics::columnsAcross(CodeEditLine *line, double left, double right) const
{
    keepStyled(line);
    return {m_kept.pointAtX(line, left, measureKey(), measure()).column,
            m_kept.pointAfterX(line, right, measureKey(), measure()).column};
}

void CodeEditTextMetrics::keepStyled(CodeEditLine *line) const
{
    // A long line's styled text is kept, its points with it; another's is
    // not asked for.
    if (!line || line->text.size() < CodeEditKeptLines::keptLineLength)
        return;
    const CodeEditOptions &options = m_settings.options;
    m_buffer.updateColouring(options.foldOptions);
    styledText(m_buffer.parser, line, options.tabSize, options.viewWhiteSpace);
}

double CodeEditTextMetrics::runAdvance(const QFont &font, const ushort *units, int length) const
{
    const QFontMetricsF metrics(font);
    auto measure = [&](int from, int to) {
        countShaped(to - from);
        return metrics.horizontalAdvance(QString(reinterpret_cast<const QChar *>(units + from), to - from));
    };
    if (length <= CodeEditMeasureUnits::longRun)
        return measure(0, length);
    double width = 0;
    for (int start = 0; start < length;) {
        const int end = CodeEditMeasureUnits::pieceEnd(units, length, start);
        width += measure(start, end);
        start = end;
    }
    return width;
}

double CodeEditTextMetrics::displayPositionToX(const CodeEditBufferPosition &position) const
{
    const int left = m_viewState.currentView ? m_viewState.currentView->leftColumn() : 0;
    const int line = m_coordinates.visibleLineToLine(position.line);
    return textWidth(m_buffer.lineAt(line), position.column, nullptr, left);
}

std::pair<double, double> CodeEditTextMetrics::columnToX(CodeEditLine *line, int column) const
{
    const int left = m_viewState.currentView ? m_viewState.currentView->leftColumn() : 0;
    return {0.0, textWidth(line, column, nullptr, left)};
}

int CodeEditTextMetrics::lineNumberWidth() const
{
    const int mode = m_displayFlags.paintedLineNumberMode;
    if (mode <= 0)
        return 0;
    if (mode == 5)
        return std::max(0, int(m_fonts.digitWidth * (m_addressDigits ? m_addressDigits() : 8) + 5));
    const int lines = m_buffer.lineCount();
    const int digits = lines < 100 ? 4 : lines < 1000 ? 5 : lines < 10000 ? 6 : 7;
    return std::max(0, int(m_fonts.digitWidth * digits));
}

QFont CodeEditTextMetrics::styleFont(int style, int attributes) const
{
    return m_fonts.styleFonts[styleFontIndex(style, attributes)];
}

std::size_t CodeEditTextMetrics::styleFontIndex(int style, int attributes) const
{
    const quint32 effects = ColorSchemes::instance().entry(style).effects;
    return std::size_t((effects | ((attributes >> 9) & 3)) & 7);
}

int CodeEditTextMetrics::rowY(int row, int topRow) const
{
    return (row - topRow) * m_fonts.lineHeight;
}

int CodeEditTextMetrics::marginWidth() const
{
    return m_displayFlags.iconGutterWidth + lineNumberWidth() + m_displayFlags.foldGutterWidth;
}
