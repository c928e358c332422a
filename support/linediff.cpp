#include "support/linediff.h"

#include "support/cancellation.h"

#include <QHashFunctions>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// The edit steps past which a search that need not be minimal splits a
// range where it got furthest: 4,096, or about the square root of the
// lengths beyond 16 million lines.
int expensiveLimit(std::size_t diagonals)
{
    int expensive = 1;
    for (std::size_t d = diagonals; d != 0; d >>= 2)
        expensive <<= 1;
    return std::max(4096, expensive);
}

// Numbers every line of both lists by its text: equal lines get one class,
// so that the search compares integers. An open-addressed table of class
// representatives keeps it at a few words per line.
class LineClasses
{
public:
    LineClasses(const QStringList &left, const QStringList &right) : m_lists{&left, &right}
    {
        std::size_t slotCount = 16;
        while (slotCount < 2 * std::size_t(left.size() + right.size()))
            slotCount *= 2;
        m_slots.assign(slotCount, -1);
        for (int side = 0; side < 2; ++side) {
            const QStringList &list = *m_lists[side];
            m_classes[side].resize(std::size_t(list.size()));
            for (qsizetype i = 0; i < list.size(); ++i)
                m_classes[side][std::size_t(i)] = classOf(side, int(i));
        }
    }

    const std::vector<int> &classes(int side) const { return m_classes[side]; }
    int classCount() const { return int(m_representatives.size()); }

private:
    struct Representative
    {
        int side;
        int line;
        std::size_t hash;
    };

    int classOf(int side, int line)
    {
        const QString &text = m_lists[side]->at(line);
        const std::size_t hash = qHash(QStringView(text), 0);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const int found = m_slots[slot];
            if (found < 0) {
                m_slots[slot] = int(m_representatives.size());
                m_representatives.push_back({side, line, hash});
                return m_slots[slot];
            }
            const Representative &r = m_representatives[std::size_t(found)];
            if (r.hash == hash && m_lists[r.side]->at(r.line) == text)
                return found;
        }
    }

    const QStringList *m_lists[2];
    std::vector<int> m_slots;
    std::vector<Representative> m_representatives;
    std::vector<int> m_classes[2];
};

// Where a search splits its range, and whether each half must be searched
// for a minimal result.
struct Partition
{
    int xmid = 0;
    int ymid = 0;
    bool loMinimal = true;
    bool hiMinimal = true;
};

struct Range
{
    int xoff = 0;
    int xlim = 0;
    int yoff = 0;
    int ylim = 0;
    bool minimal = false;
};

// Myers' O(ND) search for a shortest edit script, bidirectional with the
// middle snake, so that it needs space linear in the lengths: two vectors
// of furthest-reaching points, one per direction. Each range is split at
// the snake where the searches meet and the halves are searched in turn
// (an explicit stack of ranges, no recursion). A range whose search goes
// beyond `tooExpensive` edit steps is split where either search got
// furthest instead, and its halves are then searched without that limit
// for a shortest script no longer: the time stays near N times that limit
// on two unrelated inputs, while near-equal ones get their shortest script.
//
// The lines that take part in no match are marked in `changed`. The token
// is charged one step per diagonal extended and per line compared; once it
// stops, every range not yet searched is marked changed whole.
class MiddleSnakeSearch
{
public:
    MiddleSnakeSearch(const std::vector<int> &x, const std::vector<int> &y, Cancellation *cancellation,
                      const LineDiff::Progress &progress)
        : m_x(x), m_y(y), m_cancellation(cancellation), m_progress(progress)
    {
        const std::size_t diagonals = x.size() + y.size() + 3;
        m_forward.assign(diagonals, 0);
        m_backward.assign(diagonals, 0);
        m_offset = int(y.size()) + 1;
        m_changed[0].assign(x.size(), 0);
        m_changed[1].assign(y.size(), 0);
        m_tooExpensive = expensiveLimit(diagonals);
        m_total = qint64(x.size() + y.size());
    }

    void run(bool minimal)
    {
        std::vector<Range> pending{{0, int(m_x.size()), 0, int(m_y.size()), minimal}};
        while (!pending.empty()) {
            Range range = pending.back();
            pending.pop_back();
            // The common ends cost no search: even once the token has
            // stopped they stay out of the change.
            slide(range);
            if (m_stopped) {
                markChanged(range);
                continue;
            }
            if (range.xoff == range.xlim || range.yoff == range.ylim) {
                markChanged(range);
                continue;
            }
            const Partition part = split(range);
            if (m_stopped) {
                markChanged(range);
                continue;
            }
            pending.push_back({part.xmid, range.xlim, part.ymid, range.ylim, part.hiMinimal});
            pending.push_back({range.xoff, part.xmid, range.yoff, part.ymid, part.loMinimal});
        }
    }

    const std::vector<char> &changed(int side) const { return m_changed[side]; }

private:
    int &forward(int d) { return m_forward[std::size_t(d + m_offset)]; }
    int &backward(int d) { return m_backward[std::size_t(d + m_offset)]; }

    // Takes the matching lines off both ends of the range.
    void slide(Range &r)
    {
        const int start = r.xoff + r.yoff + (r.xlim - r.xoff) + (r.ylim - r.yoff);
        while (r.xoff < r.xlim && r.yoff < r.ylim && m_x[std::size_t(r.xoff)] == m_y[std::size_t(r.yoff)]) {
            ++r.xoff;
            ++r.yoff;
        }
        while (r.xoff < r.xlim && r.yoff < r.ylim && m_x[std::size_t(r.xlim - 1)] == m_y[std::size_t(r.ylim - 1)]) {
            --r.xlim;
            --r.ylim;
        }
        advance(start - (r.xoff + r.yoff + (r.xlim - r.xoff) + (r.ylim - r.yoff)));
    }

    void markChanged(const Range &r)
    {
        for (int i = r.xoff; i < r.xlim; ++i)
            m_changed[0][std::size_t(i)] = 1;
        for (int j = r.yoff; j < r.ylim; ++j)
            m_changed[1][std::size_t(j)] = 1;
        advance((r.xlim - r.xoff) + (r.ylim - r.yoff));
    }

    // Lines whose place in the result is settled, for the progress report.
    void advance(qint64 lines)
    {
        m_done += lines;
        if (m_progress && (m_done - m_reported >= m_total / 100 + 1 || m_done == m_total)) {
            m_reported = m_done;
            m_progress(m_done, m_total);
        }
    }

    bool charge(quint64 steps)
    {
        if (m_cancellation && !m_cancellation->poll(steps))
            m_stopped = true;
        return !m_stopped;
    }

    Partition split(const Range &r);
    Partition bestProgress(const Range &r, int fmin, int fmax, int bmin, int bmax);

    const std::vector<int> &m_x;
    const std::vector<int> &m_y;
    Cancellation *m_cancellation;
    const LineDiff::Progress &m_progress;
    std::vector<int> m_forward;
    std::vector<int> m_backward;
    int m_offset = 0;
    int m_tooExpensive = 4096;
    std::vector<char> m_changed[2];
    bool m_stopped = false;
    qint64 m_total = 0;
    qint64 m_done = 0;
    qint64 m_reported = 0;
};

Partition MiddleSnakeSearch::split(const Range &r)
{
    const int dmin = r.xoff - r.ylim; // the lowest diagonal of the range
    const int dmax = r.xlim - r.yoff; // the highest
    const int fmid = r.xoff - r.yoff; // where the forward search starts
    const int bmid = r.xlim - r.ylim; // where the backward search starts
    int fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
    const bool odd = (fmid - bmid) & 1;
    const int *x = m_x.data();
    const int *y = m_y.data();
    // Local pointers and bounds: stores through the pointers cannot change
    // them, so the loops keep them in registers.
    const int xoff = r.xoff, xlim = r.xlim, yoff = r.yoff, ylim = r.ylim;
    int *const fd = m_forward.data() + m_offset;
    int *const bd = m_backward.data() + m_offset;
    fd[fmid] = xoff;
    bd[bmid] = xlim;

    for (int cost = 1;; ++cost) {
        quint64 work = 0;
        if (fmin > dmin)
            fd[--fmin - 1] = -1;
        else
            ++fmin;
        if (fmax < dmax)
            fd[++fmax + 1] = -1;
        else
            --fmax;
        for (int d = fmax; d >= fmin; d -= 2) {
            const int low = fd[d - 1], high = fd[d + 1];
            const int x0 = low < high ? high : low + 1;
            int i = x0, j = x0 - d;
            while (i < xlim && j < ylim && x[i] == y[j]) {
                ++i;
                ++j;
            }
            work += quint64(i - x0) + 1;
            fd[d] = i;
            if (odd && bmin <= d && d <= bmax && bd[d] <= i)
                return charge(work) ? Partition{i, j, true, true} : Partition{};
        }
        if (bmin > dmin)
            bd[--bmin - 1] = INT_MAX;
        else
            ++bmin;
        if (bmax < dmax)
            bd[++bmax + 1] = INT_MAX;
        else
            --bmax;
        for (int d = bmax; d >= bmin; d -= 2) {
            const int low = bd[d - 1], high = bd[d + 1];
            const int x0 = low < high ? low : high - 1;
            int i = x0, j = x0 - d;
            while (xoff < i && yoff < j && x[i - 1] == y[j - 1]) {
                --i;
                --j;
            }
            work += quint64(x0 - i) + 1;
            bd[d] = i;
            if (!odd && fmin <= d && d <= fmax && i <= fd[d])
                return charge(work) ? Partition{i, j, true, true} : Partition{};
        }
        if (!charge(work))
            return {};
        if (!r.minimal && cost >= m_tooExpensive)
            return bestProgress(r, fmin, fmax, bmin, bmax);
    }
}

// The point either search reached furthest from its corner: the range is
// split there, the side it came from still searched in full.
Partition MiddleSnakeSearch::bestProgress(const Range &r, int fmin, int fmax, int bmin, int bmax)
{
    int fxybest = -1, fxbest = 0;
    for (int d = fmax; d >= fmin; d -= 2) {
        int i = std::min(forward(d), r.xlim);
        int j = i - d;
        if (r.ylim < j) {
            i = r.ylim + d;
            j = r.ylim;
        }
        if (fxybest < i + j) {
            fxybest = i + j;
            fxbest = i;
        }
    }
    int bxybest = INT_MAX, bxbest = 0;
    for (int d = bmax; d >= bmin; d -= 2) {
        int i = std::max(r.xoff, backward(d));
        int j = i - d;
        if (j < r.yoff) {
            i = r.yoff + d;
            j = r.yoff;
        }
        if (i + j < bxybest) {
            bxybest = i + j;
            bxbest = i;
        }
    }
    if ((r.xlim + r.ylim) - bxybest < fxybest - (r.xoff + r.yoff))
        return {fxbest, fxybest - fxbest, true, false};
    return {bxbest, bxybest - bxbest, false, true};
}

// One comparison: the lines numbered by class, the common head and tail
// and the lines without a counterpart on the other side set aside (they
// can take part in no match, so the search over the rest finds the same
// shortest script), the search, and the changes read off the marks.
class Comparison
{
public:
    Comparison(const QStringList &left, const QStringList &right, Cancellation *cancellation,
               const LineDiff::Progress &progress)
        : m_left(left), m_right(right), m_cancellation(cancellation), m_progress(progress)
    {
    }

    QList<DiffChange> run();

private:
    void reduce(const LineClasses &classes);
    void extractChanges();
    void record(int a, int b, int c, int d);

    const QStringList &m_left;
    const QStringList &m_right;
    Cancellation *m_cancellation;
    const LineDiff::Progress &m_progress;
    int m_prefix = 0;
    int m_length[2] = {0, 0}; // of the middle, without head and tail
    // The middle's lines that have a counterpart: their classes and their
    // indices in the middle.
    std::vector<int> m_reduced[2];
    std::vector<int> m_index[2];
    // Per line of the middle: 1 when it takes part in no match.
    std::vector<char> m_changed[2];
    QList<DiffChange> m_changes;
};

QList<DiffChange> Comparison::run()
{
    // Equal lists (shared data compares equal at once) give no change.
    if (m_left == m_right)
        return {};
    {
        const LineClasses classes(m_left, m_right);
        reduce(classes);
    }
    MiddleSnakeSearch search(m_reduced[0], m_reduced[1], m_cancellation, m_progress);
    search.run(false);
    for (int side = 0; side < 2; ++side) {
        for (std::size_t k = 0; k < m_index[side].size(); ++k)
            m_changed[side][std::size_t(m_index[side][k])] = search.changed(side)[k];
        std::vector<int>().swap(m_reduced[side]);
        std::vector<int>().swap(m_index[side]);
    }
    extractChanges();
    return m_changes;
}

void Comparison::reduce(const LineClasses &classes)
{
    const std::vector<int> &left = classes.classes(0);
    const std::vector<int> &right = classes.classes(1);
    const int n = int(left.size()), m = int(right.size());
    while (m_prefix < n && m_prefix < m && left[std::size_t(m_prefix)] == right[std::size_t(m_prefix)])
        ++m_prefix;
    int suffix = 0;
    while (suffix < n - m_prefix && suffix < m - m_prefix
           && left[std::size_t(n - 1 - suffix)] == right[std::size_t(m - 1 - suffix)])
        ++suffix;
    m_length[0] = n - m_prefix - suffix;
    m_length[1] = m - m_prefix - suffix;

    // How often each class stands in the middle of either side.
    std::vector<unsigned char> present(std::size_t(classes.classCount()), 0);
    const std::vector<int> *sides[2] = {&left, &right};
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < m_length[side]; ++i)
            present[std::size_t((*sides[side])[std::size_t(m_prefix + i)])] |= (1 << side);
    for (int side = 0; side < 2; ++side) {
        m_changed[side].assign(std::size_t(m_length[side]), 1);
        for (int i = 0; i < m_length[side]; ++i) {
            const int c = (*sides[side])[std::size_t(m_prefix + i)];
            if (present[std::size_t(c)] == 3) {
                m_reduced[side].push_back(c);
                m_index[side].push_back(i);
            }
        }
    }
}

// The changes from the marks: each run of marked lines on either side
// between two unmarked pairs.
void Comparison::extractChanges()
{
    const std::vector<char> &a = m_changed[0];
    const std::vector<char> &b = m_changed[1];
    int i = 0, j = 0;
    while (i < m_length[0] || j < m_length[1]) {
        if (i < m_length[0] && j < m_length[1] && !a[std::size_t(i)] && !b[std::size_t(j)]) {
            ++i;
            ++j;
            continue;
        }
        const int i0 = i, j0 = j;
        while (i < m_length[0] && a[std::size_t(i)])
            ++i;
        while (j < m_length[1] && b[std::size_t(j)])
            ++j;
        if (i == i0 && j == j0) {
            // Unpaired unmarked lines cannot come from the search; should
            // they, the rest is one change rather than an endless loop.
            i = m_length[0];
            j = m_length[1];
        }
        record(m_prefix + i0 + 1, m_prefix + i, m_prefix + j0 + 1, m_prefix + j);
    }
}

void Comparison::record(int a, int b, int c, int d)
{
    if (a > b && c > d)
        return;
    const DiffChangeKind kind = a > b ? DiffChangeKind::Added : c > d ? DiffChangeKind::Deleted : DiffChangeKind::Changed;
    m_changes.append({std::min(a, b), b, std::min(c, d), d, kind});
}

// Written as bytes: a line may hold NUL characters.
void writeLines(FILE *out, char marker, const QStringList &lines, int first, int last)
{
    for (int i = first; i <= last; ++i) {
        const QByteArray text = lines[i - 1].toUtf8();
        std::fputc(marker, out);
        std::fputc(' ', out);
        std::fwrite(text.constData(), 1, std::size_t(text.size()), out);
        std::fputc('\n', out);
    }
}

} // namespace

QList<DiffChange> LineDiff::compare(const QStringList &left, const QStringList &right, Cancellation *cancellation)
{
    return Comparison(left, right, cancellation, m_progress).run();
}

QList<DiffChange> LineDiff::compareCharacters(const QString &left, const QString &right, Cancellation *cancellation)
{
    const auto split = [](const QString &text) {
        QStringList characters;
        characters.reserve(text.size());
        for (const QChar c : text)
            characters.append(QString(c));
        return characters;
    };
    return compare(split(left), split(right), cancellation);
}

int LineDiff::lineHash(QStringView line)
{
    quint64 sum = 1;
    for (qsizetype k = 0; k < line.size(); ++k)
        sum += quint64(line[k].unicode()) << ((7 * k) % 16);
    const quint32 folded = quint32((sum >> 16) + (sum & 0xFFFF));
    const int hash = int(qint16(quint16(folded & 0xFFFF))) + (qint32(folded) >> 16);
    // 0 ends the class runs of the search: no line may hash to it.
    return hash == 0 ? 1 : hash;
}

Cancellation LineDiff::defaultToken(qsizetype leftLines, qsizetype rightLines)
{
    // Near-equal files take a few steps per line; two large versions of one
    // generated header (70,000 lines, a quarter of them changed) about 700.
    // Unrelated lines make the search split ranges at its limit of edit
    // steps, each split costing about the square of the limit and settling
    // at least the limit's count of lines: 100,000 random lines over 4 to
    // 1,000 values took 0.7 to 1.4 times the limit per line. Twice the
    // limit lets such a search end with the script it was designed to
    // find; a budget below that left most ranges unsearched and marked
    // whole, more than twice the lines of the script.
    const quint64 lines = quint64(leftLines + rightLines);
    const quint64 steps = 2 * quint64(expensiveLimit(std::size_t(lines) + 3)) * lines + 64000000;
    return Cancellation::withBudget(std::chrono::seconds(10), steps, QStringLiteral("The comparison"));
}

void writeNormalDiff(FILE *out, const QStringList &left, const QStringList &right, Cancellation *cancellation)
{
    for (const DiffChange &change : LineDiff().compare(left, right, cancellation)) {
        const int F = change.firstLeft, L = change.lastLeft, f = change.firstRight, l = change.lastRight;
        switch (change.kind) {
        case DiffChangeKind::Added:
            std::fprintf(out, "%da%d,%d\n", F, f, l);
            writeLines(out, '>', right, f, l);
            break;
        case DiffChangeKind::Deleted:
            std::fprintf(out, "%d,%dd%d\n", F, L, f);
            writeLines(out, '<', left, F, L);
            break;
        case DiffChangeKind::Changed:
            if (F == L && f == l)
                std::fprintf(out, "%dc%d\n", F, f);
            else
                std::fprintf(out, "%d,%dc%d,%d\n", F, L, f, l);
            writeLines(out, '<', left, F, L);
            std::fputs("---\n", out);
            writeLines(out, '>', right, f, l);
            break;
        }
    }
}

std::optional<QStringList> applyDiffChanges(const QStringList &left, const QStringList &right,
                                            const QList<DiffChange> &changes)
{
    QStringList result;
    int nextLeft = 1; // the first left line not yet copied
    for (const DiffChange &change : changes) {
        const bool added = change.kind == DiffChangeKind::Added;
        const bool deleted = change.kind == DiffChangeKind::Deleted;
        // The left lines before the change: through lastLeft for an addition.
        const int keepUntil = added ? change.lastLeft : change.firstLeft - 1;
        if (keepUntil < nextLeft - 1 || change.lastLeft > left.size() || change.lastRight > right.size()
            || change.firstLeft < 0 || change.firstRight < 0 || (!added && change.firstLeft < 1)
            || (!deleted && change.firstRight < 1) || change.lastLeft < change.firstLeft
            || change.lastRight < change.firstRight)
            return std::nullopt;
        for (int i = nextLeft; i <= keepUntil; ++i)
            result.append(left[i - 1]);
        if (!deleted) {
            for (int j = change.firstRight; j <= change.lastRight; ++j)
                result.append(right[j - 1]);
        }
        nextLeft = change.lastLeft + 1;
    }
    for (int i = nextLeft; i <= left.size(); ++i)
        result.append(left[i - 1]);
    return result;
}
