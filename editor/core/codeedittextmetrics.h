#pragma once

// The measures of a code editor's text: a line's display text (tabs
// expanded) and its styling into the shared styled buffer, text widths and
// x positions per style run (or columns times the space width on lines of
// uniform width), the style fonts, and the widths of the margin. Painting,
// hit-testing and scrolling share them. Part of CodeEdit (`metrics`): it
// reads the document's lines and parser, the fonts, options and margins of
// the editor's state and the current view's left column.

#include "editor/document/codeeditposition.h"

#include <QFont>
#include <QString>

#include <array>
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
    static constexpr int keptLineLength = 10000;
    // Tabs expanded; U+00BB and U+00B7 mark white space when it is shown.
    QString displayText(const CodeEditLine *line, int tabSize, bool viewWhitespace) const;
    // The width from `startColumn` to `column` (display columns); the width
    // of the character at `column` goes to `characterWidth`.
    double textWidth(CodeEditLine *line, int column, double *characterWidth, int startColumn) const;
    // The advance of `length` characters of styled text in a font. A run
    // longer than `longRun` is measured in pieces (`pieceEnd`), so that
    // painting can draw and measure only the pieces it shows; every measure
    // of a run goes through here and agrees with what painting draws.
    double runAdvance(const QFont &font, const ushort *units, int length) const;
    static constexpr int longRun = 4096;
    static constexpr int pieceLength = 1024;
    // The end of the piece of a long run that starts at `start`: about
    // `pieceLength` characters on, never inside a surrogate pair nor before
    // a combining mark (those are shaped with the character before them).
    static int pieceEnd(const ushort *units, int length, int start);
    // Moves a cut in a text back to a character that is shaped on its own.
    static int shapingBoundary(const ushort *units, int length, int cut);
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
    // The styled texts of the long lines painted last (two views may show
    // two), each with the line's cache stamp and what styled it.
    struct KeptStyledLine
    {
        const CodeEditLine *line = nullptr;
        quint32 stamp = 0;
        const CodeEditParser *parser = nullptr;
        int tabSize = 0;
        bool viewWhitespace = false;
        QString styled;
    };
    mutable std::array<KeptStyledLine, 2> m_keptLines;
    mutable std::size_t m_nextKept = 0;
    static inline quint32 s_lastStamp = 0;
    static inline qint64 s_shapedCharacters = 0;
};
