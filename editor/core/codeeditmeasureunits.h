#pragma once

// The units a styled line's widths are measured in where its characters are
// not all a space wide: a style run of at most `longRun` characters whole,
// a longer run in pieces of about `pieceLength`. Measuring, hit-testing and
// painting walk the same units, so that the x of a column is the same sum
// of advances whichever of them asks; a walk may resume at a point one of
// them passed before (a long line keeps such points: CodeEditKeptLines).

#include <QString>

// A place between two units of a styled line, with what a walk knows there.
struct CodeEditMeasurePoint
{
    int offset = 0;      // in the styled text
    int column = 0;      // display column
    double x = 0;        // advance from the line's start
    int style = 0;       // of the text before the markers at `offset`
    int attributes = 0;
    // The long run the point lies inside (`runStart` < `offset` < `runEnd`),
    // its column and x; `runEnd` <= `offset` between runs.
    int runStart = 0;
    int runEnd = 0;
    int runColumn = 0;
    double runX = 0;

    bool insideRun() const { return offset < runEnd; }
};

class CodeEditMeasureUnits
{
public:
    static constexpr int longRun = 4096;
    static constexpr int pieceLength = 1024;
    // How far past its start the text decides where a piece ends.
    static constexpr int pieceReach = 2 * pieceLength;

    // Walks `styled` (which must outlive the walk) from `from`.
    CodeEditMeasureUnits(const QString &styled, const CodeEditMeasurePoint &from);

    // Moves to the next unit: `point()` is then its start, with its style.
    // False at the end of the text.
    bool next();
    // The current unit measured `width` wide: the point moves past it.
    void passed(double width);
    // A style for the text after the point (a semantic token's); markers
    // that follow still apply.
    void setStyle(int style) { m_point.style = style; }
    // Applies the markers at the point; the character after them, 0 at the
    // end of the text.
    ushort following();

    const CodeEditMeasurePoint &point() const { return m_point; }
    const ushort *text() const { return m_units + m_point.offset; }
    int length() const { return m_length; }
    // Whether the unit begins its run, or ends it; a run of one unit does both.
    bool startsRun() const { return m_point.offset == m_runStart; }
    bool endsRun() const { return m_point.offset + m_length == m_runEnd; }
    // Where the current unit's run starts.
    int runColumn() const { return m_point.insideRun() ? m_point.runColumn : m_point.column; }
    double runX() const { return m_point.insideRun() ? m_point.runX : m_point.x; }

    // The end of the piece of a long run (`units`, `length`) that starts at
    // `start`: the first cut the text chooses (after some spaces) from half
    // `pieceLength` characters on up to `pieceReach`, else `pieceLength` on;
    // never inside a surrogate pair nor before a combining mark (those are
    // shaped with the character before them).
    static int pieceEnd(const ushort *units, int length, int start);
    // Moves a cut in a text back to a character that is shaped on its own.
    static int shapingBoundary(const ushort *units, int length, int cut);

private:
    const ushort *m_units;
    int m_size;
    CodeEditMeasurePoint m_point;
    int m_length = 0;
    // The current unit's run.
    int m_runStart = 0;
    int m_runEnd = 0;
};
