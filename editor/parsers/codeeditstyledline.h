#pragma once

// A long line's styled text, kept with the points where its parse can be
// taken up again (codeeditparsepoints.h), one about every `pointSpacing`
// columns. A change of the line restyles from the last point at least the
// parser's lookahead before the first changed column, on past the change,
// until the parse reaches an old point (moved by the change) in the same
// state: what follows is the old styled text, moved. Only when the state
// never comes back (a comment opened or closed) does the rest of the line
// go again. Words are spell-checked lazily, where the line is shown: a
// stretch between two points holds the marks of a full check once
// `spell` covered it under the dictionary and setting in force.
//
// A parser that does not resume lines styles the line whole at each change,
// with every word checked, as a short line is; without a parser the styled
// text is the text. QtCore only; user-interface thread only.

#include "editor/parsers/codeeditparsepoints.h"

#include <QString>

#include <utility>
#include <vector>

class CodeEditParser;

class CodeEditStyledLine
{
public:
    static constexpr int pointSpacing = 1024;

    // How the styled text changed since the last `takeChange`: all but its
    // first `from` units and its last `suffix` units may differ, and it
    // grew by `grown` units; `whole` when it was styled anew.
    struct Change
    {
        bool any = false;
        bool whole = false;
        int from = 0;
        int suffix = 0;
        int grown = 0;
    };

    // Styles the display text `text` of a line entered in `state` with
    // `carriedText`, with the fold options `foldOptions`: only what the
    // change from the text held touches when the same parser styled it.
    void style(CodeEditParser *parser, const QString &text, int state, const QString &carriedText, int foldOptions);
    // Spell-checks, between the points around the display columns
    // [first, last), the stretches not checked under the dictionary and
    // setting in force; false when the styled text stayed.
    bool spell(int first, int last);
    void clear();

    const QString &styled() const { return m_styled; }
    const QString &text() const { return m_text; }
    int exitState() const { return m_exitState; }
    const QString &exitText() const { return m_exitText; }
    int foldDelta() const { return m_foldDelta; }
    int braceDelta() const { return m_braceDelta; }
    Change takeChange() { return std::exchange(m_change, Change()); }
    // Whether the parser resumes lines: there are points, and spelling waits
    // for `spell`.
    bool resumable() const { return m_resumable; }
    // The stretches of display columns styled again by changes of the text
    // since the last call, (from, to) in rising order; none when none were.
    // Spell checks style no stretch again.
    std::vector<std::pair<int, int>> takeRestyled();
    // The kept point at or before a display column: the line's start when
    // there is none (or the parser does not resume lines, unless there is no
    // parser: then every column is a point).
    // With `atStyleMarker`, the last such point whose styled text goes on
    // with a style marker (a walk that changes a run's style where a
    // semantic token starts has the style of the marker there too), among
    // the few before the column.
    CodeEditParsePoint pointAtColumn(int column, bool atStyleMarker = false) const;
    std::size_t pointCount() const { return m_points.size(); }

    // Characters parsed by every style and spell so far: a test reads it to
    // know that an edit restyled what it touched.
    static qint64 parsedCharacters() { return s_parsed; }

private:
    struct Kept
    {
        CodeEditParsePoint point;
        // The stretch to the next point holds the marks of a full check.
        bool spelled = false;
    };
    struct Window
    {
        int from = 0;
        int to = 0;
    };
    struct SpellingKey
    {
        const void *dictionary = nullptr;
        bool active = false;
        bool operator==(const SpellingKey &) const = default;
    };
    class Run;

    void styleWhole(CodeEditParser *parser, const QString &text, int state, const QString &carriedText,
                    int foldOptions);
    // Parses from the point at `startIndex` over the text (its columns at
    // and past `mustReach` are old ones moved by `shift`) until an old
    // point is met again or the line ends, checking the words in `window`.
    void restyle(std::size_t startIndex, int mustReach, int shift, const Window &window);
    CodeEditParsePoint startPoint(int state, const QString &carriedText) const;
    std::size_t pointIndexAt(int column) const;
    void noteRestyled(int from, int to, int shift);
    void noteChange(int from, int suffix, int grown, bool whole);

    CodeEditParser *m_parser = nullptr;
    bool m_resumable = false;
    int m_foldOptions = 0;
    int m_entryState = 0;
    QString m_entryText;
    QString m_text;
    QString m_styled;
    std::vector<Kept> m_points;
    int m_exitState = 0;
    QString m_exitText;
    int m_foldDelta = 0;
    int m_braceDelta = 0;
    Change m_change;
    SpellingKey m_spellingKey;
    static constexpr std::size_t maxRestyledStretches = 16;
    std::vector<std::pair<int, int>> m_restyled;
    static inline qint64 s_parsed = 0;
};

// The length of the start two texts share, and of the end they share up to
// `limit`, compared a block at a time (lines may be megabytes long).
qsizetype sharedStartLength(const QString &a, const QString &b);
qsizetype sharedEndLength(const QString &a, const QString &b, qsizetype limit);
