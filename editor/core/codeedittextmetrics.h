#pragma once

// The measures of a code editor's text: a line's display text (tabs
// expanded) and its styling into the shared styled buffer, text widths and
// x positions per style run (or columns times the space width on lines of
// uniform width), the style fonts, and the widths of the margin. Painting,
// hit-testing and scrolling share them. Part of CodeEdit (`metrics`): it
// reads the document's lines and parser, the fonts, options and margins of
// the editor's state and the current view's left column.

#include "editor/core/codeeditkeptlines.h"
#include "editor/document/codeeditposition.h"

#include <QFont>
#include <QHash>
#include <QString>

#include <functional>
#include <utility>

class CodeEditBuffer;
class CodeEditCoordinates;
class CodeEditLine;
class CodeEditParser;
class CodeEditStyledText;
struct CodeEditFoldCounts;
struct CodeEditSettingsState;
struct CodeEditFontState;
struct CodeEditViewState;
struct CodeEditDisplayFlags;

class CodeEditTextMetrics
{
public:
    // The digits of the address column (line-number mode 5) come from
    // `addressDigits`: a disassembly view has its own.
    CodeEditTextMetrics(CodeEditBuffer &buffer, const CodeEditSettingsState &settings, const CodeEditFontState &fonts,
                        const CodeEditViewState &viewState, const CodeEditDisplayFlags &displayFlags,
                        const CodeEditCoordinates &coordinates,
                        std::function<int()> addressDigits)
        : m_buffer(buffer), m_settings(settings), m_fonts(fonts), m_viewState(viewState), m_displayFlags(displayFlags),
          m_coordinates(coordinates), m_addressDigits(std::move(addressDigits))
    {
    }
    CodeEditTextMetrics(const CodeEditTextMetrics &) = delete;
    CodeEditTextMetrics &operator=(const CodeEditTextMetrics &) = delete;

    // Styles one line into the shared styled buffer with the parser (null:
    // plain text); `counts` receives the fold and brace deltas.
    const CodeEditStyledText &styleLine(CodeEditParser *lineParser, CodeEditLine *line, int tabSize,
                                        bool viewWhitespace, CodeEditFoldCounts *counts = nullptr) const;
    // The styled text of a line as a copy of what styleLine gives; a long
    // line's is kept until its text or colouring changes, so that a paint
    // does not style all of it again.
    QString styledText(CodeEditParser *lineParser, CodeEditLine *line, int tabSize, bool viewWhitespace) const;
    // Styles a line for the colouring pass: the parser then holds the state
    // after it and `counts` its changes. A long line whose parser takes it
    // up at points is restyled where it changed and kept for the paint.
    void colourLine(CodeEditParser *lineParser, CodeEditLine *line, CodeEditFoldCounts *counts) const;
    // Spell-checks the display columns [first, last) of a long line whose
    // words are checked where it is shown (the others are checked whole).
    void spellColumns(CodeEditLine *line, int first, int last) const;
    // The point of a long line's styled text at or before a display column
    // where a walk of its runs may start (the line's start for another).
    // `atStyleMarker` as CodeEditStyledLine::pointAtColumn.
    CodeEditParsePoint runPointAtColumn(CodeEditLine *line, int column, bool atStyleMarker = false) const;
    // The stretches of display columns of a long line styled again since the
    // last call: its links are found again there (all columns for another
    // line).
    std::vector<std::pair<int, int>> takeRestyledColumns(CodeEditLine *line) const;
    // Tabs expanded; U+00BB and U+00B7 mark white space when it is shown.
    QString displayText(const CodeEditLine *line, int tabSize, bool viewWhitespace) const;
    // The width from `startColumn` to `column` (display columns); the width
    // of the character at `column` goes to `characterWidth`.
    double textWidth(CodeEditLine *line, int column, double *characterWidth, int startColumn) const;
    // The advance of `length` characters of text in a font, measured in the
    // pieces a long run is measured in (CodeEditMeasureUnits).
    double runAdvance(const QFont &font, const ushort *units, int length) const;
    // Where a line's characters are not all a space wide, its widths are
    // sums of the advances of its measuring units, each in its font.
    double unitAdvance(const CodeEditMeasureUnits &units) const;
    // The last point of a line's measuring units at or before an x from
    // the line's start where a walk may resume, and the display columns
    // from that point at a left x to one past a right x. Points are kept
    // for a long line; on another the first is its start and the columns
    // are all of them.
    CodeEditMeasurePoint measurePointAtX(CodeEditLine *line, double x) const;
    std::pair<int, int> columnsAcross(CodeEditLine *line, double left, double right) const;
    // Characters handed to the text shaper (measured or drawn) so far: a
    // test reads it to know that a paint did work bounded by the view.
    static qint64 shapedCharacters() { return s_shapedCharacters; }
    static void countShaped(qsizetype characters) { s_shapedCharacters += characters; }
    // x of a display position, from the view's left column, text-area relative.
    double displayPositionToX(const CodeEditBufferPosition &position) const;
    std::pair<double, double> columnToX(CodeEditLine *line, int column) const;
    // Cached in the line.
    bool isUniformWidthLine(CodeEditLine *line) const;
    QFont styleFont(int style, int attributes) const;

    int rowY(int row, int topRow) const;
    int lineNumberWidth() const;
    // Icon gutter, line numbers or addresses, fold gutter.
    int marginWidth() const;

private:
    // The colouring state of the lines is a cache of their text: measuring
    // brings it up to date, which changes nothing a caller can see.
    CodeEditBuffer &m_buffer;
    const CodeEditSettingsState &m_settings;
    const CodeEditFontState &m_fonts;
    const CodeEditViewState &m_viewState;
    const CodeEditDisplayFlags &m_displayFlags;
    const CodeEditCoordinates &m_coordinates;
    std::function<int()> m_addressDigits;
    QFont unitFont(const CodeEditMeasureUnits &units) const;
    // Styles a long line unless its styled text is kept.
    void keepStyled(CodeEditLine *line) const;
    std::size_t styleFontIndex(int style, int attributes) const;
    CodeEditMeasureKey measureKey() const;
    CodeEditKeptLines::Measure measure() const;
    mutable CodeEditKeptLines m_kept;
    // The advances of units of up to three characters by font and text,
    // while `m_shortAdvancesKey` stays.
    mutable QHash<quint64, double> m_shortAdvances;
    mutable CodeEditMeasureKey m_shortAdvancesKey;
    static inline qint64 s_shapedCharacters = 0;
};
