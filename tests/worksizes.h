#pragma once

// Linear-cost claims checked without a bound on the machine's speed: the
// same work at two sizes, each costed as the least processor time of a few
// runs (the thread's own time: other processes on a loaded machine do not
// count), and the larger size may cost no more than its share with room to
// spare, while a cost growing with the square of the size would need far
// more.

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <limits>

#include <time.h>

namespace worksizes {

// The processor time this thread has used, in nanoseconds.
inline qint64 threadTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The least processor time of `runs` runs of `work`, in nanoseconds.
template<typename Work>
qint64 fastestRun(Work &&work, int runs = 3)
{
    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int run = 0; run < runs; ++run) {
        const qint64 start = threadTime();
        work();
        fastest = std::min(fastest, threadTime() - start);
    }
    return fastest;
}

// How many repetitions of `work` make a run that costs at least `leastNs` of
// processor time (the least of three runs after a first that warms the
// caches), so that a short piece of work is costed over a run long enough
// for the clock's grain and the caches of a loaded machine not to decide
// the figure.
template<typename Work>
int repetitionsFor(Work &&work, qint64 leastNs = 50'000'000)
{
    work();
    const qint64 once = std::max<qint64>(fastestRun(work, 3), 1);
    return int(std::clamp<qint64>((leastNs + once - 1) / once, 1, 1'000'000));
}

// Whether `large` costs at most `ratio` times `small`; `floorNs` absorbs the
// clock's and the event loop's fixed costs when `small` is tiny.
inline bool withinRatio(qint64 small, qint64 large, int ratio, qint64 floorNs = 5'000'000)
{
    return large <= ratio * small + floorNs;
}

// Whether `large` (the work at `factor` times the size of `small`) stays
// within twice the factor of `small`: linear with room to spare.
inline bool withinLinearShare(qint64 small, qint64 large, int factor)
{
    return withinRatio(small, large, 2 * factor);
}

inline QString describe(qint64 small, qint64 large)
{
    return QStringLiteral("small %1 ms, large %2 ms").arg(small / 1e6, 0, 'f', 2).arg(large / 1e6, 0, 'f', 2);
}

} // namespace worksizes
