#include "support/linediff.h"

#include "support/cancellation.h"

#include <algorithm>
#include <vector>

namespace {

struct LineRecord
{
    int serial = 0;
    int hash = 0;
};

struct Candidate
{
    int left = 0;
    int right = 0;
    int previous = 0;
};

// The working state of one comparison. Arrays are 1-based: index 0 and the
// entries past the end are end markers.
class Comparison
{
public:
    Comparison(const QStringList &left, const QStringList &right, Cancellation *cancellation)
        : m_left(left), m_right(right), m_cancellation(cancellation)
    {
    }

    QList<DiffChange> run();

private:
    void hashLines();
    void trim();
    void makeClasses();
    int searchCandidates();
    int tailIndex(int k, int y, int from) const;
    void setTail(int l, int candidate);
    bool addCandidate(int left, int right, int previous);
    void buildMatches(int k);
    void verifyMatches();
    void extractChanges();
    void record(int a, int b, int c, int d);

    const QStringList &m_left;
    const QStringList &m_right;
    Cancellation *m_cancellation;
    bool m_stopped = false;
    quint64 m_walked = 0; // class members examined, for the clock checks

    int m_length[2] = {0, 0};
    std::vector<LineRecord> m_lines[2];
    int m_prefix = 0;
    int m_suffix = 0;
    // The trimmed views, sorted by (hash, serial) for the class search.
    std::vector<LineRecord> m_sorted[2];
    std::vector<int> m_classOf;
    std::vector<int> m_members;
    std::vector<Candidate> m_candidates;
    std::vector<int> m_kTails;
    std::vector<int> m_tailRight; // the right line of each kTails candidate
    std::vector<int> m_match;
    QList<DiffChange> m_changes;
};

QList<DiffChange> Comparison::run()
{
    // Equal lists (shared data compares equal at once) give no change.
    if (m_left == m_right)
        return {};
    hashLines();
    trim();
    makeClasses();
    const int k = searchCandidates();
    buildMatches(k);
    verifyMatches();
    extractChanges();
    return m_changes;
}

void Comparison::hashLines()
{
    const QStringList *lists[2] = {&m_left, &m_right};
    for (int side = 0; side < 2; ++side) {
        const QStringList &list = *lists[side];
        m_length[side] = int(list.size());
        m_lines[side].assign(std::size_t(m_length[side]) + 3, LineRecord());
        for (int i = 1; i <= m_length[side]; ++i)
            m_lines[side][std::size_t(i)].hash = LineDiff::lineHash(list[i - 1]);
    }
}

void Comparison::trim()
{
    const auto &left = m_lines[0];
    const auto &right = m_lines[1];
    while (m_prefix < m_length[0] && m_prefix < m_length[1]
           && left[std::size_t(m_prefix + 1)].hash == right[std::size_t(m_prefix + 1)].hash)
        ++m_prefix;
    while (m_suffix < m_length[0] - m_prefix && m_suffix < m_length[1] - m_prefix
           && left[std::size_t(m_length[0] - m_suffix)].hash == right[std::size_t(m_length[1] - m_suffix)].hash)
        ++m_suffix;
    for (int side = 0; side < 2; ++side) {
        const int n = m_length[side] - m_prefix - m_suffix;
        auto &view = m_sorted[side];
        view.assign(std::size_t(n) + 2, LineRecord());
        for (int i = 1; i <= n; ++i)
            view[std::size_t(i)] = {i, m_lines[side][std::size_t(m_prefix + i)].hash};
        std::sort(view.begin() + 1, view.begin() + 1 + n, [](const LineRecord &a, const LineRecord &b) {
            return a.hash != b.hash ? a.hash < b.hash : a.serial < b.serial;
        });
    }
}

// Each trimmed left line gets the start of its class in `members`, the right
// lines of equal hash (first one negated), or 0 when no right line has it.
void Comparison::makeClasses()
{
    auto &left = m_sorted[0];
    auto &right = m_sorted[1];
    const int n = int(left.size()) - 2;
    const int m = int(right.size()) - 2;
    int i = 1;
    int j = 1;
    while (i <= n && j <= m) {
        if (left[std::size_t(i)].hash < right[std::size_t(j)].hash)
            left[std::size_t(i++)].hash = 0;
        else if (left[std::size_t(i)].hash == right[std::size_t(j)].hash)
            left[std::size_t(i++)].hash = j;
        else
            ++j;
    }
    while (i <= n)
        left[std::size_t(i++)].hash = 0;
    right[std::size_t(m + 1)].hash = 0;

    m_members.assign(std::size_t(m) + 2, 0);
    for (j = 1; j <= m; ++j) {
        m_members[std::size_t(j)] = -right[std::size_t(j)].serial;
        while (right[std::size_t(j + 1)].hash == right[std::size_t(j)].hash) {
            ++j;
            m_members[std::size_t(j)] = right[std::size_t(j)].serial;
        }
    }
    m_members[std::size_t(m + 1)] = -1;

    m_classOf.assign(std::size_t(n) + 1, 0);
    for (i = 1; i <= n; ++i)
        m_classOf[std::size_t(left[std::size_t(i)].serial)] = left[std::size_t(i)].hash;
}

bool Comparison::addCandidate(int left, int right, int previous)
{
    if (m_cancellation && !m_cancellation->poll()) {
        m_stopped = true;
        return false;
    }
    m_candidates.push_back({left, right, previous});
    return true;
}

// The smallest l with kTails[l].right >= y, or k + 1 (the rights of kTails
// rise strictly with l). Within the walk of one class y only grows, and so
// does l: the search starts at the previous l and gallops from there, which
// keeps a long class walk linear where a fresh binary search for every
// member would not be.
int Comparison::tailIndex(int k, int y, int from) const
{
    if (m_tailRight[std::size_t(k)] < y)
        return k + 1;
    int lo = from - 1; // m_tailRight[lo] < y
    int hi = from;
    for (int step = 1; hi < k && m_tailRight[std::size_t(hi)] < y; step *= 2) {
        lo = hi;
        hi = std::min(k, hi + step);
    }
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (m_tailRight[std::size_t(mid)] >= y)
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

void Comparison::setTail(int l, int candidate)
{
    m_kTails[std::size_t(l)] = candidate;
    m_tailRight[std::size_t(l)] = m_candidates[std::size_t(candidate)].right;
}

// The k-candidate search; answers the length of the longest common
// subsequence of the trimmed views (0 once the token stopped the search).
int Comparison::searchCandidates()
{
    const int n = int(m_classOf.size()) - 1;
    const int m = int(m_members.size()) - 2;
    m_candidates.assign(1, Candidate());
    m_kTails.assign(std::size_t(std::min(n, m)) + 2, 0);
    m_tailRight.assign(m_kTails.size(), 0);
    int k = 0;
    for (int i = 1; i <= n && !m_stopped; ++i) {
        int p = m_classOf[std::size_t(i)];
        if (p == 0)
            continue;
        int y = -m_members[std::size_t(p)];
        int lastLength = 0;
        int lastCandidate = m_kTails[0];
        int from = 1;
        for (;;) {
            if (y > m_candidates[std::size_t(lastCandidate)].right) {
                const int l = tailIndex(k, y, from);
                from = std::max(l, 1);
                if (l != lastLength + 1)
                    lastCandidate = m_kTails[std::size_t(l - 1)];
                if (l > k) {
                    if (addCandidate(i, y, lastCandidate)) {
                        setTail(l, int(m_candidates.size()) - 1);
                        ++k;
                    }
                    break;
                }
                if (m_tailRight[std::size_t(l)] > y) {
                    const int replaced = m_kTails[std::size_t(l)];
                    if (!addCandidate(i, y, lastCandidate))
                        break;
                    setTail(l, int(m_candidates.size()) - 1);
                    lastCandidate = replaced;
                    lastLength = l;
                }
            }
            y = m_members[std::size_t(++p)];
            if (y <= 0)
                break;
            // A long class is walked without new candidates: the deadline
            // and a cancel must still be seen (the budget counts candidates).
            if (m_cancellation && ++m_walked % Cancellation::clockInterval == 0 && !m_cancellation->check()) {
                m_stopped = true;
                break;
            }
        }
    }
    return m_stopped ? 0 : k;
}

void Comparison::buildMatches(int k)
{
    const int len0 = m_length[0];
    const int len1 = m_length[1];
    m_match.assign(std::size_t(len0) + 2, 0);
    for (int i = 0; i <= len0; ++i) {
        if (i <= m_prefix)
            m_match[std::size_t(i)] = i;
        else if (i > len0 - m_suffix)
            m_match[std::size_t(i)] = i + len1 - len0;
    }
    for (int q = m_kTails[std::size_t(k)]; m_candidates[std::size_t(q)].right != 0;
         q = m_candidates[std::size_t(q)].previous)
        m_match[std::size_t(m_candidates[std::size_t(q)].left + m_prefix)]
            = m_candidates[std::size_t(q)].right + m_prefix;
}

// Lines of equal hash need not be equal: a pair that differs is unmatched.
void Comparison::verifyMatches()
{
    for (int i = 1; i <= m_length[0]; ++i) {
        const int j = m_match[std::size_t(i)];
        if (j != 0 && m_left[i - 1] != m_right[j - 1])
            m_match[std::size_t(i)] = 0;
    }
}

void Comparison::extractChanges()
{
    const int m = m_length[0];
    m_match[0] = 0;
    m_match[std::size_t(m + 1)] = m_length[1] + 1;
    if (m == 0) {
        record(1, 0, 1, m_length[1]);
        return;
    }
    int i0 = 1;
    while (i0 <= m) {
        while (i0 <= m && m_match[std::size_t(i0)] == m_match[std::size_t(i0 - 1)] + 1)
            ++i0;
        const int j0 = m_match[std::size_t(i0 - 1)] + 1;
        int i1 = i0 - 1;
        while (i1 < m && m_match[std::size_t(i1 + 1)] == 0)
            ++i1;
        const int j1 = m_match[std::size_t(i1 + 1)] - 1;
        m_match[std::size_t(i1)] = j1;
        record(i0, i1, j0, j1);
        i0 = i1 + 1;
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
    return Comparison(left, right, cancellation).run();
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
    const quint64 steps = 16 * quint64(leftLines + rightLines) + 1000000;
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
