#pragma once

// The long lines painted last (two views may show two): each one's styled
// text, kept until the line's text or colouring changes, so that a paint or
// a measure does not style all of it again, and restyled where a change
// touches it (CodeEditStyledLine); and, where its characters are
// not all a space wide, points along it where a walk of its measuring units
// may resume (one about every `markSpacing` columns, found as far as a
// caller asked), so that finding the x of a column far into the line costs
// what the columns near it cost. Text metrics own one.

#include "editor/core/codeeditmeasureunits.h"
#include "editor/parsers/codeeditstyledline.h"

#include <QFont>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class CodeEditLine;
class CodeEditParser;

// What the measured widths of a line depend on beyond its styled text.
struct CodeEditMeasureKey
{
    QFont font;
    quint64 scheme = 0;

    bool operator==(const CodeEditMeasureKey &) const = default;
};

class CodeEditKeptLines
{
public:
    static constexpr int keptLineLength = 10000;
    static constexpr int markSpacing = 1024;
    // The advance of the walk's current unit in its font.
    using Measure = std::function<double(const CodeEditMeasureUnits &)>;

    // The styled text of a line as `style` makes it; a long line's is kept
    // (`keep`).
    QString styled(CodeEditLine *line, CodeEditParser *parser, int tabSize, bool viewWhitespace, int foldOptions,
                   const std::function<QString()> &displayText, const std::function<QString()> &style);
    // The kept styling of a long line, entered in its parser state, from
    // its display text: styled again where its text changed since; null
    // for a line shorter than `keptLineLength`.
    const CodeEditStyledLine *keep(CodeEditLine *line, CodeEditParser *parser, int tabSize, bool viewWhitespace,
                                   int foldOptions, const std::function<QString()> &displayText);
    // The kept styling of a line whose text is current, or null.
    CodeEditStyledLine *keptStyling(const CodeEditLine *line);
    // Spell-checks the display columns [first, last) of a kept line.
    void spell(const CodeEditLine *line, int first, int last);

    // Points of the line last styled through `styled` where a walk may
    // resume: the last one at or before a column, or at or before an x;
    // the line's start for a line not kept. The points are found with
    // `measure` as far as needed and kept while `key` stays.
    CodeEditMeasurePoint pointAtColumn(const CodeEditLine *line, int column, const CodeEditMeasureKey &key,
                                       const Measure &measure);
    CodeEditMeasurePoint pointAtX(const CodeEditLine *line, double x, const CodeEditMeasureKey &key,
                                  const Measure &measure);
    // The first point past an x, or the line's end; for a line not kept a
    // point past every column.
    CodeEditMeasurePoint pointAfterX(const CodeEditLine *line, double x, const CodeEditMeasureKey &key,
                                     const Measure &measure);

private:
    struct Kept
    {
        const CodeEditLine *line = nullptr;
        quint32 stamp = 0;
        const CodeEditParser *parser = nullptr;
        int tabSize = 0;
        bool viewWhitespace = false;
        int foldOptions = 0;
        CodeEditStyledLine styling;
        const QString &styled() const { return styling.styled(); }
        CodeEditMeasureKey key;
        // Rising; the first is the line's start, the last its end once
        // `complete`.
        std::vector<CodeEditMeasurePoint> marks;
        bool complete = false;
        // The marks after the text's last change, where they were before
        // it; the styled text grew by `pendingShift` units.
        std::vector<CodeEditMeasurePoint> pending;
        std::size_t pendingNext = 0;
        int pendingShift = 0;
        bool pendingComplete = false;
    };

    // The slot of a kept line whose styled text is current, or null.
    Kept *current(const CodeEditLine *line);
    // The marks of a kept line, found to past an x; null for another line.
    const std::vector<CodeEditMeasurePoint> *marksPast(const CodeEditLine *line, double x,
                                                       const CodeEditMeasureKey &key, const Measure &measure);
    // Walks on from the last mark until `far` holds for it or the text ends.
    void extend(Kept &kept, const CodeEditMeasureKey &key, const Measure &measure,
                const std::function<bool(const CodeEditMeasurePoint &)> &far);
    // Takes in the styling's change since the last: its marks before the
    // change stay, those after it wait to be reached again; `before` is
    // the styled text before a change of the whole text (null: unknown).
    static void takeChange(Kept &kept, const QString &before);
    // Keeps of the marks those the new styled text leaves valid: those
    // before the first unit it changed (`changed`); those in the last
    // `unchangedEnd` units wait to be reached again; the text grew by
    // `grown` units.
    static void keepValidMarks(Kept &kept, qsizetype changed, qsizetype unchangedEnd, qsizetype grown);
    // Takes the waiting marks again, moved, when a walk of the new text at
    // `point` has reached one of them in the same state.
    static bool resumePending(Kept &kept, const CodeEditMeasurePoint &point);
    // Moves the waiting marks from the one met at `point` on to the new text.
    static bool takePending(Kept &kept, const CodeEditMeasurePoint &point);

    std::array<Kept, 2> m_kept;
    std::size_t m_next = 0;
    static inline quint32 s_lastStamp = 0;
};
