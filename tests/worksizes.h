#pragma once

// Linear-cost claims checked without a bound on the machine's speed: the
// same work at two sizes, each timed as the fastest of a few runs (the one
// other processes disturbed least), and the larger size may cost no more
// than its share with room to spare, while a cost growing with the square
// of the size would need far more.

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <limits>

namespace worksizes {

// The fastest of `runs` runs of `work`, in nanoseconds.
template<typename Work>
qint64 fastestRun(Work &&work, int runs = 3)
{
    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        fastest = std::min(fastest, timer.nsecsElapsed());
    }
    return fastest;
}

// Whether `large` (the work at `factor` times the size of `small`) stays
// within twice the factor of `small`; `floorNs` absorbs the clock's and the
// event loop's fixed costs when `small` is tiny.
inline bool withinLinearShare(qint64 small, qint64 large, int factor, qint64 floorNs = 5'000'000)
{
    return large <= 2 * factor * small + floorNs;
}

inline QString describe(qint64 small, qint64 large)
{
    return QStringLiteral("small %1 ms, large %2 ms").arg(small / 1e6, 0, 'f', 2).arg(large / 1e6, 0, 'f', 2);
}

} // namespace worksizes
