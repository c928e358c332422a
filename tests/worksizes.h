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
