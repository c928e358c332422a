/*
 * Holds the styled text of up to two long lines in slots, each with rising marks from which a
 * measuring walk can resume. `keep` has to come first: it fills a slot and stamps the line, and
 * the lookups by column or by x find only a slot whose stamp still matches. A lookup extends the
 * marks as far as it needs and then searches them by halving. When the styled text changes, marks
 * before the change stay and those in the unchanged end wait as pending; the next walk takes them
 * over, shifted, if it meets one in the same state.
 */
#include "editor/core/codeeditkeptlines.h"

#include "editor/parsers/codeeditline.h"
#include "editor/parsers/codeeditstyledtext.h"

#include <QStringView>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The first mark past a value of one of its fields (the marks rise in each).
template <typename Value>
std::vector<CodeEditMeasurePoint>::const_iterator firstPast(const std::vector<CodeEditMeasurePoint> &marks,
                                                            Value value, Value CodeEditMeasurePoint::*field)
{
    // Marks equal to the value are passed over, so stepping back once gives the last mark at or
    // before it. Among columns 0, 1030 and 2060, the value 1030 finds 2060, and the one before is
    // 1030.
    return std::upper_bound(marks.begin(), marks.end(), value,
                            [field](Value bound, const CodeEditMeasurePoint &mark) { return bound < mark.*field; });
}

} // namespace

QString CodeEditKeptLines::styled(CodeEditLine *line, CodeEditParser *parser, int tabSize, bool viewWhitespace,
                                  int foldOptions, const std::function<QString()> &displayText,
                                  const std::function<QString()> &style)
{
    if (!line || line->text.size() < keptLineLength)
        return style();
    // `keep` returns null only under the condition tested just above, so the result can be used
    // unchecked.
    return keep(line, parser, tabSize, viewWhitespace, foldOptions, displayText)->styled();
}

// A call with the same stamp, parser and settings returns the slot untouched, without even asking
// for the display text. Otherwise the line is styled into its slot and the marks are adjusted to
// the outcome.
const CodeEditStyledLine *CodeEditKeptLines::keep(CodeEditLine *line, CodeEditParser *parser, int tabSize,
                                                  bool viewWhitespace, int foldOptions,
                                                  const std::function<QString()> &displayText)
{
    if (!line || line->text.size() < keptLineLength)
        return nullptr;
    auto sameStyling = [&](const Kept &kept) {
        return kept.parser == parser && kept.tabSize == tabSize && kept.viewWhitespace == viewWhitespace
            && kept.foldOptions == foldOptions;
    };
    if (Kept *kept = current(line); kept && sameStyling(*kept))
        return &kept->styling;
    // Zero means that the line has no current styling, so the counter skips it when it wraps:
    // after 4294967295 the first increment gives 0 and the second gives 1, which is used.
    if (line->cacheStamp == 0)
        line->cacheStamp = ++s_lastStamp == 0 ? ++s_lastStamp : s_lastStamp;
    // The line's own slot when it had one (its styling and marks may
    // partly hold), else the one kept longest.
    auto own = std::find_if(m_kept.begin(), m_kept.end(), [line](const Kept &kept) { return kept.line == line; });
    // Only a line without a slot moves `m_next`, which alternates between the two. Two lines shown
    // in turn thus keep their slots, and a third replaces the one taken earlier.
    if (own == m_kept.end()) {
        own = m_kept.begin() + std::ptrdiff_t(m_next);
        m_next = (m_next + 1) % m_kept.size();
    }
    Kept &kept = *own;
    // Nothing of another line or of other settings may be reused. The measure key can stay, since
    // `extend` compares it before it trusts any mark.
    if (kept.line != line || !sameStyling(kept)) {
        kept.styling.clear();
        kept.marks.clear();
        kept.pending.clear();
        kept.complete = false;
    }
    // A styling of the whole text replaces the old one, which the marks
    // are compared with; a restyled one changes in place.
    const QString before = parser && parser->resumesLines() ? QString() : kept.styling.styled();
    kept.styling.style(parser, displayText(), std::max(0, line->parserState), line->parserText, foldOptions);
    takeChange(kept, before);
    kept.line = line;
    kept.stamp = line->cacheStamp;
    kept.parser = parser;
    kept.tabSize = tabSize;
    kept.viewWhitespace = viewWhitespace;
    kept.foldOptions = foldOptions;
    return &kept.styling;
}

// Only the line and its stamp are checked, not the parser or settings it was styled with. The
// pointer leads into a slot that a later `keep` may fill with another line.
CodeEditStyledLine *CodeEditKeptLines::keptStyling(const CodeEditLine *line)
{
    Kept *kept = current(line);
    return kept ? &kept->styling : nullptr;
}

void CodeEditKeptLines::spell(const CodeEditLine *line, int first, int last)
{
    // Spelling can alter the styled text after it was measured, so the marks must take in that
    // change too. The old text is not known here, hence the null string.
    if (Kept *kept = current(line); kept && kept->styling.spell(first, last))
        takeChange(*kept, QString());
}

void CodeEditKeptLines::takeChange(Kept &kept, const QString &before)
{
    const CodeEditStyledLine::Change change = kept.styling.takeChange();
    if (!change.any)
        return;
    // Without marks there is nothing to save, and pending ones would belong to an older text.
    if (kept.marks.empty()) {
        kept.pending.clear();
        kept.complete = false;
        return;
    }
    const QString &styled = kept.styled();
    if (!change.whole) {
        keepValidMarks(kept, change.from, change.suffix, change.grown);
    } else if (!before.isNull()) {
        // The change is what lies between the shared start and the shared end. From "abcXdef" to
        // "abcYYdef" the start is 3 units, the end is 3 and the growth 1. The end may take at most
        // the shorter text less the start, so the two cannot overlap.
        const qsizetype changed = sharedStartLength(before, styled);
        keepValidMarks(kept, changed, sharedEndLength(before, styled, std::min(before.size(), styled.size()) - changed),
                       styled.size() - before.size());
    } else {
        kept.marks.clear();
        kept.pending.clear();
        kept.complete = false;
    }
}

CodeEditKeptLines::Kept *CodeEditKeptLines::current(const CodeEditLine *line)
{
    if (!line || line->cacheStamp == 0)
        return nullptr;
    for (Kept &kept : m_kept) {
        // The pointer alone would not do: the line may have been stamped anew since the slot was
        // filled.
        if (kept.line == line && kept.stamp == line->cacheStamp)
            return &kept;
    }
    return nullptr;
}

void CodeEditKeptLines::keepValidMarks(Kept &kept, qsizetype changed, qsizetype unchangedEnd, qsizetype grown)
{
    const QString &styled = kept.styled();
    // The marks still hold offsets of the old text, so its size is worked out to place the
    // unchanged end among them.
    const qsizetype oldSize = styled.size() - grown;
    // A piece of a long run depends on the text up to a piece's reach past
    // its start, and the run on being longer than a long run.
    auto before = [&](const CodeEditMeasurePoint &mark) {
        if (mark.offset >= changed)
            return false;
        // Outside a run, or in one that ended before the change, a mark depends only on text that
        // stayed the same.
        if (!mark.insideRun() || mark.runEnd < changed)
            return true;
        return mark.offset + CodeEditMeasureUnits::pieceReach + 1 < changed
            && changed - mark.runStart > CodeEditMeasureUnits::longRun;
    };
    const auto end = std::find_if_not(kept.marks.begin(), kept.marks.end(), before);
    // The marks after the change are taken again, moved, once a walk of
    // the new text reaches one of them in the same state.
    const qsizetype suffixStart = oldSize - unchangedEnd;
    kept.pending.clear();
    kept.pendingNext = 0;
    kept.pendingShift = int(grown);
    // Remembers whether the old marks reached the end of the line, so that `takePending` can
    // restore this without a walk to the end.
    kept.pendingComplete = kept.complete;
    for (auto mark = end; mark != kept.marks.end(); ++mark) {
        if (mark->offset >= suffixStart)
            kept.pending.push_back(*mark);
    }
    kept.marks.erase(end, kept.marks.end());
    kept.complete = false;
    if (kept.marks.empty())
        return;
    // The run the change is in now ends where the new text says.
    CodeEditMeasurePoint &last = kept.marks.back();
    if (last.insideRun() && last.runEnd >= changed) {
        const qsizetype marker = QStringView(styled).indexOf(QChar(CodeEditStyledText::Marker), last.offset);
        const int runEnd = marker < 0 ? int(styled.size()) : int(marker);
        // Marks of one run share its start and lie side by side, so going back stops at the first
        // that differs.
        for (auto mark = kept.marks.rbegin(); mark != kept.marks.rend() && mark->runStart == last.runStart; ++mark) {
            if (mark->insideRun())
                mark->runEnd = runEnd;
        }
    }
}

bool CodeEditKeptLines::resumePending(Kept &kept, const CodeEditMeasurePoint &point)
{
    std::vector<CodeEditMeasurePoint> &pending = kept.pending;
    const int shift = kept.pendingShift;
    std::size_t &next = kept.pendingNext;
    // Marks the walk passed without meeting: after a few the walk is taken
    // not to meet the old one again (a run without spaces, say).
    constexpr std::size_t tries = 3;
    // Pending offsets are those of the old text; the shift, negative when the text shrank, brings
    // them to the new one.
    while (next < pending.size() && pending[next].offset + shift < point.offset)
        ++next;
    // The walk goes on from a mark met as it went from there before: the
    // same text follows, walked in the same state.
    const bool met = next < pending.size() && pending[next].offset + shift == point.offset;
    if (met) {
        const CodeEditMeasurePoint &old = pending[next];
        // All of the state must agree, or the widths after this point could differ. Within a run
        // its end must have moved by the shift as well: an old end of 500 with a shift of 3 has to
        // be 503 now.
        if (old.style == point.style && old.attributes == point.attributes && old.insideRun() == point.insideRun()
            && (!point.insideRun() || point.runEnd == old.runEnd + shift))
            return takePending(kept, point);
        ++next;
    }
    // Giving up empties the list, which also lets `extend` stop as soon as its target is reached.
    if (next >= tries || next == pending.size())
        pending.clear();
    return false;
}

bool CodeEditKeptLines::takePending(Kept &kept, const CodeEditMeasurePoint &point)
{
    const std::vector<CodeEditMeasurePoint> &pending = kept.pending;
    const int shift = kept.pendingShift;
    const std::size_t next = kept.pendingNext;
    const CodeEditMeasurePoint &old = pending[next];
    // Offsets move by the shift, but columns and x by what the two walks differ at the meeting
    // point. If the old mark had column 4000 and x 32000 and the new point has 4001 and 32008, an
    // old mark at 5030 and 40240 becomes 5031 and 40248.
    const int columns = point.column - old.column;
    const double x = point.x - old.x;
    const bool oldInRun = old.insideRun();
    const int oldRun = old.runStart;
    for (auto at = pending.begin() + std::ptrdiff_t(next); at != pending.end(); ++at) {
        CodeEditMeasurePoint mark = *at;
        if (mark.insideRun() && oldInRun && mark.runStart == oldRun) {
            // In the run the walk is in, which may have begun before it.
            mark.runStart = point.runStart;
            mark.runColumn = point.runColumn;
            mark.runX = point.runX;
        } else {
            mark.runStart += shift;
            mark.runColumn += columns;
            mark.runX += x;
        }
        mark.runEnd += shift;
        mark.offset += shift;
        mark.column += columns;
        mark.x += x;
        // A mark not past the last kept one is left out, so the offsets keep rising. `kept.marks`
        // must not be empty here; `extend` sees to that.
        if (mark.offset > kept.marks.back().offset)
            kept.marks.push_back(mark);
    }
    // Cleared only now, as `old` and the iterators refer to this list.
    kept.pending.clear();
    kept.complete = kept.pendingComplete;
    return true;
}

void CodeEditKeptLines::extend(Kept &kept, const CodeEditMeasureKey &key, const Measure &measure,
                               const std::function<bool(const CodeEditMeasurePoint &)> &far)
{
    // Other fonts or colours may change any width, so every x is void although the styled text is
    // the same.
    if (kept.key != key) {
        kept.key = key;
        kept.marks.clear();
        kept.pending.clear();
        kept.complete = false;
    }
    // A default point is the line's start, so from here on there is always a last mark to walk
    // from.
    if (kept.marks.empty())
        kept.marks.emplace_back();
    // Marks waiting since a change are met first, before the walk ends: a
    // later change would leave them.
    auto done = [&](const CodeEditMeasurePoint &point) { return kept.pending.empty() && far(point); };
    if (kept.complete || done(kept.marks.back()))
        return;
    CodeEditMeasureUnits units(kept.styled(), kept.marks.back());
    while (units.next()) {
        units.passed(measure(units));
        const CodeEditMeasurePoint &point = units.point();
        if (!kept.pending.empty() && resumePending(kept, point)) {
            if (kept.complete || far(kept.marks.back()))
                return;
            // The marks taken over may reach far beyond the walk, so it starts again from the last
            // of them and skips the text between.
            units = CodeEditMeasureUnits(kept.styled(), kept.marks.back());
            continue;
        }
        // After a mark at column 0, a point at column 1023 adds none and one at 1024 does. `far`
        // is asked only about marks, so a walk may go on for about one spacing past its target.
        if (point.column - kept.marks.back().column >= markSpacing) {
            kept.marks.push_back(point);
            if (done(point))
                return;
        }
    }
    // The end of the text becomes the last mark unless one is there already; with `complete` set,
    // later lookups never walk again.
    if (units.point().offset > kept.marks.back().offset)
        kept.marks.push_back(units.point());
    kept.complete = true;
}

CodeEditMeasurePoint CodeEditKeptLines::pointAtColumn(const CodeEditLine *line, int column,
                                                      const CodeEditMeasureKey &key, const Measure &measure)
{
    Kept *kept = current(line);
    if (!kept)
        return {};
    // Strictly past the column, so the mark wanted is certain to have been found. For column 1500
    // the walk goes on to a mark at about 2048, and the one at about 1024 is returned.
    extend(*kept, key, measure, [column](const CodeEditMeasurePoint &point) { return point.column > column; });
    const auto after = firstPast(kept->marks, column, &CodeEditMeasurePoint::column);
    return after == kept->marks.begin() ? CodeEditMeasurePoint() : *(after - 1);
}

CodeEditMeasurePoint CodeEditKeptLines::pointAtX(const CodeEditLine *line, double x, const CodeEditMeasureKey &key,
                                                 const Measure &measure)
{
    const std::vector<CodeEditMeasurePoint> *marks = marksPast(line, x, key, measure);
    if (!marks)
        return {};
    const auto after = firstPast(*marks, x, &CodeEditMeasurePoint::x);
    return after == marks->begin() ? CodeEditMeasurePoint() : *(after - 1);
}

CodeEditMeasurePoint CodeEditKeptLines::pointAfterX(const CodeEditLine *line, double x, const CodeEditMeasureKey &key,
                                                    const Measure &measure)
{
    const std::vector<CodeEditMeasurePoint> *marks = marksPast(line, x, key, measure);
    if (!marks) {
        // The largest values put no limit on a search, so a caller has to hold them to the line's
        // length itself.
        CodeEditMeasurePoint end;
        end.offset = end.column = std::numeric_limits<int>::max();
        end.x = std::numeric_limits<double>::max();
        return end;
    }
    const auto after = firstPast(*marks, x, &CodeEditMeasurePoint::x);
    // No mark past x means that the whole line has been walked, and the last mark is then its end.
    return after == marks->end() ? marks->back() : *after;
}

// The pointer is to the slot's own marks and holds only until they are next changed.
const std::vector<CodeEditMeasurePoint> *CodeEditKeptLines::marksPast(const CodeEditLine *line, double x,
                                                                      const CodeEditMeasureKey &key,
                                                                      const Measure &measure)
{
    Kept *kept = current(line);
    if (!kept)
        return nullptr;
    extend(*kept, key, measure, [x](const CodeEditMeasurePoint &point) { return point.x > x; });
    return &kept->marks;
}
