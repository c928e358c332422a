/*
 * Keeps a line's styled text in step with its plain text by parsing again the stretch a change
 * affects and splicing the result into the old styled text. style() finds how much of the old text
 * survives at both ends and picks a stored point to start from; restyle() resumes the parser
 * there, while Run collects the points it reports and stops it where the new parse coincides with
 * the old one. spell() sends unchecked stretches down the same path with a spelling window and no
 * shift. Without a parser that resumes lines, styleWhole() replaces everything and keeps no
 * points.
 */
#include "editor/parsers/codeeditstyledline.h"

#include "editor/parsers/codeeditparser.h"
#include "editor/parsers/codeeditstyledtext.h"
#include "editor/parsers/commentscanners.h"
#include "editor/parsers/styledlinewriter.h"

#include <QStringView>

#include <algorithm>
#include <cstring>
#include <limits>

// One parse over a stretch of the line: the points it reports are kept,
// and past the change it looks for the old points (moved) to meet again.
class CodeEditStyledLine::Run : public CodeEditParsePointSink
{
public:
    // Positions in `mustReach` are in the new text, and `shift` is new length minus old, so an old
    // point past the change lies at its input plus `shift`: with three characters inserted, old
    // 120 is compared as 123.
    Run(const std::vector<Kept> &old, int mustReach, int shift, int oldStyledLength, int oldTextLength)
        : m_old(old), m_mustReach(mustReach), m_shift(shift), m_oldStyledLength(oldStyledLength),
          m_oldTextLength(oldTextLength)
    {
    }

    // Has to come before the parse, since it sets the first `nextAt`.
    void startAt(int input) { planAfter(input); }

    // Returning false ends the parse at a meeting. That point is left out of `fresh`, because
    // restyle() carries over the old one, moved, in its place. `m_target` only goes forward, so
    // points must arrive in ascending order of input.
    bool reached(const CodeEditParsePoint &point) override
    {
        if (point.input >= m_mustReach) {
            while (m_target < m_old.size() && m_old[m_target].point.input + m_shift < point.input)
                ++m_target;
            if (m_target < m_old.size() && m_old[m_target].point.input + m_shift == point.input
                && goesOnAlike(m_old[m_target].point, point)) {
                met = std::ptrdiff_t(m_target);
                meeting = point;
                return false;
            }
        }
        fresh.push_back(point);
        planAfter(point.input);
        return true;
    }

    std::vector<CodeEditParsePoint> fresh;
    std::ptrdiff_t met = -1;
    CodeEditParsePoint meeting;

private:
    // The next point a spacing on, or the next old one past the change if
    // that comes first: there the parse may find its old course.
    void planAfter(int input)
    {
        int next = input + pointSpacing;
        // Starting at `input + 1` keeps the point just reported from being planned again, and
        // `mustReach` rules out old points whose following text has changed.
        const int from = std::max(input + 1, m_mustReach);
        while (m_target < m_old.size() && m_old[m_target].point.input + m_shift < from)
            ++m_target;
        if (m_target < m_old.size())
            next = std::min(next, m_old[m_target].point.input + m_shift);
        nextAt = std::max(next, input + 1);
    }

    // The old styled text past the old point is what the parse gives from
    // the new one: the same state, and room enough that the writer drops
    // none of the markers that follow (or the same room).
    bool goesOnAlike(const CodeEditParsePoint &old, const CodeEditParsePoint &now) const
    {
        if (!old.sameScan(now))
            return false;
        if (old.slack == now.slack)
            return true;
        // The styled units left beyond the text units left are what the markers take up. With 30
        // styled units and 20 characters after the old point, that is 10, so differing slacks are
        // accepted only if both are at least 12.
        const int markerUnits = (m_oldStyledLength - old.output) - (m_oldTextLength - old.input);
        return old.slack >= markerUnits + 2 && now.slack >= markerUnits + 2;
    }

    // Refers to the line's own list, so restyle() builds the new list aside and replaces
    // `m_points` only after the last use of the run's indexes.
    const std::vector<Kept> &m_old;
    const int m_mustReach;
    const int m_shift;
    const int m_oldStyledLength;
    const int m_oldTextLength;
    std::size_t m_target = 0;
};

namespace {

constexpr qsizetype compareBlock = 4096;

} // namespace

// Equal blocks are skipped with memcmp, then single units find the exact spot: for a first
// difference at 5000, one block passes and the second loop walks from 4096 to 5000.
qsizetype sharedStartLength(const QString &a, const QString &b)
{
    const qsizetype length = std::min(a.size(), b.size());
    qsizetype at = 0;
    while (at + compareBlock <= length
           && std::memcmp(a.utf16() + at, b.utf16() + at, compareBlock * sizeof(ushort)) == 0)
        at += compareBlock;
    while (at < length && a.at(at) == b.at(at))
        ++at;
    return at;
}

// `limit` may not exceed either length, and the caller also takes the shared start off it so that
// the two never overlap. When "aa" becomes "aaa" the start takes 2 and leaves a limit of 0;
// otherwise the same characters would count twice.
qsizetype sharedEndLength(const QString &a, const QString &b, qsizetype limit)
{
    qsizetype shared = 0;
    while (shared + compareBlock <= limit
           && std::memcmp(a.utf16() + a.size() - shared - compareBlock, b.utf16() + b.size() - shared - compareBlock,
                          compareBlock * sizeof(ushort)) == 0)
        shared += compareBlock;
    while (shared < limit && a.at(a.size() - shared - 1) == b.at(b.size() - shared - 1))
        ++shared;
    return shared;
}

void CodeEditStyledLine::clear()
{
    *this = CodeEditStyledLine();
}

CodeEditParsePoint CodeEditStyledLine::startPoint(int state, const QString &carriedText) const
{
    CodeEditParsePoint point;
    point.state = state;
    point.carriedText = carriedText;
    return point;
}

void CodeEditStyledLine::style(CodeEditParser *parser, const QString &text, int state, const QString &carriedText,
                               int foldOptions)
{
    if (!parser || !parser->resumesLines()) {
        styleWhole(parser, text, state, carriedText, foldOptions);
        return;
    }
    const bool sameEntry = state == m_entryState && carriedText == m_entryText;
    const bool kept = m_resumable && m_parser == parser && m_foldOptions == foldOptions && !m_points.empty();
    // Equal size and the same buffer prove equality without reading the text, which makes repeated
    // calls for an untouched line cheap.
    if (kept && sameEntry && text.size() == m_text.size()
        && (text.constData() == m_text.constData() || text == m_text))
        return;
    const int length = int(text.size());
    const int oldLength = int(m_text.size());
    int prefix = 0;
    int suffix = 0;
    if (kept) {
        // Another entry state can alter the styling from the first character, so no start is kept.
        // The end still counts: with unchanged text the suffix is the whole line, and the parse
        // may stop at the first old point where its state agrees again.
        prefix = sameEntry ? int(sharedStartLength(m_text, text)) : 0;
        suffix = int(sharedEndLength(m_text, text, std::min(length, oldLength) - prefix));
    } else {
        m_points.clear();
        m_styled.clear();
        m_exitState = 0;
        m_exitText.clear();
        m_foldDelta = m_braceDelta = 0;
    }
    m_parser = parser;
    m_resumable = true;
    m_foldOptions = foldOptions;
    m_entryState = state;
    m_entryText = carriedText;
    if (m_points.empty() || !sameEntry)
        m_points.insert(m_points.begin(), Kept{startPoint(state, carriedText), false});
    // The inserted start point carries the new entry state; the old one, now second and also at
    // input 0, has to go.
    if (!sameEntry && m_points.size() > 1 && m_points[1].point.input == 0)
        m_points.erase(m_points.begin() + 1);
    // The last point the change cannot reach back to through the parser's
    // look ahead.
    const int reach = prefix - parser->lineLookahead();
    // With a prefix of 40 and a look ahead of 2, points at 0, 30 and 39 give the one at 30. A
    // negative `reach` leaves index 0, the start of the line.
    std::size_t start = 0;
    while (start + 1 < m_points.size() && m_points[start + 1].point.input <= reach)
        ++start;
    // Set before restyle(), which reads the new text from here and works out the old length from
    // the shift, while `m_styled` still holds the old result.
    m_text = text;
    // Only the old points past the change may be met, moved by it.
    restyle(start, kept ? length - suffix : std::numeric_limits<int>::max(), length - oldLength, Window());
    if (!kept)
        noteChange(0, 0, 0, true);
}

void CodeEditStyledLine::styleWhole(CodeEditParser *parser, const QString &text, int state,
                                    const QString &carriedText, int foldOptions)
{
    m_parser = parser;
    m_resumable = false;
    m_foldOptions = foldOptions;
    m_entryState = state;
    m_entryText = carriedText;
    m_points.clear();
    const int oldStyled = int(m_styled.size());
    m_text = text;
    s_parsed += text.size();
    if (!parser) {
        // Plain text is its own styled text.
        m_styled = text;
        m_exitState = 0;
        m_exitText.clear();
        m_foldDelta = m_braceDelta = 0;
    } else {
        CodeEditStyledText &out = CodeEditStyledText::shared();
        out.begin(int(text.size()));
        CodeEditFoldCounts counts{0, 0, foldOptions};
        // The parser object carries the state in and out: these fields are loaded before
        // parseLine() and the line's exit state is read back from them afterwards.
        parser->state = state;
        parser->carriedText = carriedText;
        parser->currentStyle = 0;
        parser->parseLine(text.utf16(), out, counts);
        out.terminate();
        m_styled = out.toString();
        m_exitState = parser->state;
        m_exitText = parser->carriedText;
        m_foldDelta = counts.foldDelta;
        m_braceDelta = counts.braceDelta;
    }
    noteChange(0, 0, int(m_styled.size()) - oldStyled, true);
    m_restyled = {{0, int(text.size())}};
}

// Parses from the point at `startIndex` until an old point at or past `mustReach` is met, or to
// the end of the line. `window` bounds the spelling check in text positions; an empty one leaves
// every stretch parsed here marked as unchecked.
void CodeEditStyledLine::restyle(std::size_t startIndex, int mustReach, int shift, const Window &window)
{
    // A copy, because `m_points` is replaced below while this is still needed.
    const CodeEditParsePoint from = m_points[startIndex].point;
    const int length = int(m_text.size());
    const int oldTextLength = length - shift;
    Run run(m_points, mustReach, shift, int(m_styled.size()), oldTextLength);
    run.startAt(from.input);
    CodeEditStyledText &out = CodeEditStyledText::shared();
    CodeEditFoldCounts counts{0, 0, m_foldOptions};
    const ushort *units = m_text.utf16();
    {
        // The inner braces limit the spelling window's lifetime to this one parse.
        const SpellingWindow spelling(units + window.from, units + window.to);
        m_parser->resumeLine(units, length, from, out, StyledLineWriter::capacityFor(length) - from.output, counts,
                             &run);
    }
    const int written = out.length();
    s_parsed += (run.met >= 0 ? run.meeting.input : length) - from.input;

    std::vector<Kept> points(m_points.begin(), m_points.begin() + std::ptrdiff_t(startIndex) + 1);
    points.reserve(m_points.size() + run.fresh.size());
    for (const CodeEditParsePoint &point : run.fresh)
        points.push_back({point, false});
    const std::size_t restyledEnd = points.size();
    int oldEnd = int(m_styled.size());
    int endInput = length;
    if (run.met >= 0) {
        const Kept &old = m_points[std::size_t(run.met)];
        oldEnd = old.point.output;
        endInput = run.meeting.input;
        // The old points from there on moved with the change, and the
        // changes of the line before them by what the stretch parsed
        // changed.
        const int moved = from.output + written - oldEnd;
        // Counts run from the line's start, so later points and the line's totals shift by the
        // same difference: an old 1 against a new 0 at the meeting turns a total of 2 into 1. The
        // exit state stays, since both parses go on alike.
        const int folds = run.meeting.foldDelta - old.point.foldDelta;
        const int braces = run.meeting.braceDelta - old.point.braceDelta;
        m_foldDelta += folds;
        m_braceDelta += braces;
        for (auto at = m_points.begin() + run.met; at != m_points.end(); ++at) {
            Kept point = *at;
            point.point.input += shift;
            point.point.output += moved;
            point.point.foldDelta += folds;
            point.point.braceDelta += braces;
            points.push_back(std::move(point));
        }
    } else {
        m_exitState = m_parser->state;
        m_exitText = m_parser->carriedText;
        m_foldDelta = counts.foldDelta;
        m_braceDelta = counts.braceDelta;
    }
    // The stretches parsed again hold the marks of a full check where the
    // window covered them whole.
    for (std::size_t index = startIndex; index < restyledEnd; ++index) {
        const int begin = points[index].point.input;
        const int end = index + 1 < points.size() ? points[index + 1].point.input : length;
        points[index].spelled = window.from <= begin && end <= window.to && window.from < window.to;
    }
    m_points = std::move(points);
    // Measured before the replacement changes the size: the units of the old tail that stay as
    // they are.
    const int suffix = int(m_styled.size()) - oldEnd;
    m_styled.replace(from.output, oldEnd - from.output, reinterpret_cast<const QChar *>(out.data()), written);
    noteChange(from.output, suffix, written - (oldEnd - from.output), false);
    noteRestyled(from.input, endInput, shift);
}

// Merges changes into one span that covers them all, taking the smaller start and the smaller
// untouched end. From 10 with suffix 50 and growth 2, then from 30 with suffix 20 and growth -1,
// gives from 10, suffix 20, growth 1.
void CodeEditStyledLine::noteChange(int from, int suffix, int grown, bool whole)
{
    if (!m_change.any)
        m_change = {true, whole, from, suffix, grown};
    else
        m_change = {true, whole || m_change.whole, std::min(from, m_change.from), std::min(suffix, m_change.suffix),
                    m_change.grown + grown};
}

void CodeEditStyledLine::noteRestyled(int from, int to, int shift)
{
    // The old text's [from, to - shift) is the new [from, to): a stretch
    // before it stays, one after it moves, one it touches joins it.
    const int oldTo = to - shift;
    std::vector<std::pair<int, int>> stretches;
    stretches.reserve(m_restyled.size() + 1);
    int first = from;
    int last = to;
    for (const auto &[begin, end] : m_restyled) {
        if (end < from) {
            stretches.emplace_back(begin, end);
        } else if (begin > oldTo) {
            stretches.emplace_back(begin + shift, end + shift);
        } else {
            // For a new stretch 10 to 20 with shift 3, the old end is 17. A stored 15 to 25
            // reaches past it, so its end moves to 28 and the joined stretch is 10 to 28.
            first = std::min(first, begin);
            last = std::max(last, end > oldTo ? end + shift : to);
        }
    }
    // Inserting in order keeps the list sorted, which the collapse into one stretch relies on when
    // it takes the front's start and the back's end.
    const auto at = std::find_if(stretches.begin(), stretches.end(),
                                 [first](const std::pair<int, int> &stretch) { return stretch.first > first; });
    stretches.emplace(at, first, last);
    // Many edits far apart (a replace all) are scanned as one stretch from
    // the first to the last.
    if (stretches.size() > maxRestyledStretches)
        stretches = {{stretches.front().first, stretches.back().second}};
    m_restyled = std::move(stretches);
}

// Hands the stretches over and leaves the list empty, so the next call reports only what was
// restyled since.
std::vector<std::pair<int, int>> CodeEditStyledLine::takeRestyled()
{
    return std::exchange(m_restyled, {});
}

// Returns whether anything was parsed again. Only stretches not yet marked as spelled are checked,
// so repeating a call over a finished range costs no parse.
bool CodeEditStyledLine::spell(int first, int last)
{
    if (!m_resumable || m_points.empty())
        return false;
    const SpellingKey key{spellingDictionary(), spellingActive()};
    // Another dictionary, or checking switched on or off, makes every earlier mark stale.
    if (key != m_spellingKey) {
        m_spellingKey = key;
        for (Kept &point : m_points)
            point.spelled = false;
    }
    const int length = int(m_text.size());
    first = std::clamp(first, 0, length);
    last = std::clamp(last, first, length);
    bool changed = false;
    // Each pass checks one run of stretches; the points may move with it.
    for (int pass = 0; pass < 64; ++pass) {
        std::size_t begin = pointIndexAt(first);
        // `last` is exclusive: for 10 to 40 the final stretch is the one holding 39. An empty
        // range still checks the stretch around `first`.
        const std::size_t end = std::max(begin, pointIndexAt(std::max(first, last - 1)));
        while (begin <= end && m_points[begin].spelled)
            ++begin;
        if (begin > end)
            return changed;
        std::size_t stop = begin;
        while (stop + 1 <= end && !m_points[stop + 1].spelled)
            ++stop;
        const int to = stop + 1 < m_points.size() ? m_points[stop + 1].point.input : length;
        // Spelling marks change no link: the stretches whose links are due
        // again stay as they were.
        const std::vector<std::pair<int, int>> restyled = m_restyled;
        // The text is unchanged, so the shift is 0 and the parse can meet the old point at `to`.
        // With no shift, the saved stretches also keep their positions and can be put back as they
        // were.
        restyle(begin, to, 0, Window{m_points[begin].point.input, to});
        m_restyled = restyled;
        changed = true;
    }
    return changed;
}

// Gives the last point at or before `column`, relying on ascending inputs: with points at 0, 50
// and 100, column 49 gives index 0 and column 50 gives 1.
std::size_t CodeEditStyledLine::pointIndexAt(int column) const
{
    const auto after = std::upper_bound(m_points.begin(), m_points.end(), column,
                                        [](int value, const Kept &kept) { return value < kept.point.input; });
    return after == m_points.begin() ? 0 : std::size_t(after - m_points.begin() - 1);
}

CodeEditParsePoint CodeEditStyledLine::pointAtColumn(int column, bool atStyleMarker) const
{
    // Without a parser the styled text equals the plain text, so any column serves as a point with
    // equal input and output.
    if (!m_parser && !m_resumable) {
        CodeEditParsePoint point;
        point.input = point.output = std::clamp(column, 0, int(m_styled.size()));
        return point;
    }
    if (m_points.empty())
        return {};
    std::size_t index = pointIndexAt(column);
    if (!atStyleMarker)
        return m_points[index].point;
    auto startsWithStyle = [&](const CodeEditParsePoint &point) {
        return point.output + 1 < m_styled.size() && m_styled.at(point.output).unicode() == CodeEditStyledText::Marker
            && m_styled.at(point.output + 1).unicode() < CodeEditStyledText::StyleCount;
    };
    // Walks back over at most 16 points to one whose output begins with a style marker, and falls
    // back to a default point if none does. The index is unsigned, so the loop must break at 0
    // before the decrement wraps it.
    for (int tries = 0; tries < 16; ++tries, --index) {
        if (startsWithStyle(m_points[index].point))
            return m_points[index].point;
        if (index == 0)
            break;
    }
    return {};
}
