#pragma once

#include <QDateTime>
#include <QString>

class BuildLogEntry;

// The time, estimate, rate and step texts of a timed build-log entry, as
// pure functions of the entry and a clock: the view passes the moment the
// entry last brought its timing up to date (BuildLogEntry::timingUpdated),
// tests pass any moment they like.
namespace buildlogtiming {

// Milliseconds from `start` to `now` (whole days and the time of day apart,
// so a change of the clock's zone does not count); 0 becomes 1.
qint64 elapsedMilliseconds(const QDateTime &start, const QDateTime &now);

// A duration: "3.4s" below 10 s (tenths truncated), "42s" below a minute,
// "1:05s" from a minute on.
QString durationText(qint64 milliseconds);

// The time shown for the entry after `elapsed` milliseconds: the elapsed
// time once finished, else the estimate of the time still needed from the
// steps done so far.
qint64 shownMilliseconds(const BuildLogEntry &entry, qint64 elapsed);

// The timing text at `now`: empty for an entry that is not timed or whose
// start time is not set.
QString timingText(const BuildLogEntry &entry, const QDateTime &now);

// The throughput of a finished entry of more than one step, by the entry's
// rate bit ("50 files/s", "1.2 kB/s"); empty otherwise.
QString rateText(const BuildLogEntry &entry, const QDateTime &now, int sizeStyle);

// The step count of the Status column: "4 of 10, ETA 6.0s" while running,
// "100 files in 2.0s" once finished; empty unless the entry is timed and has
// two steps or more.
QString stepText(const BuildLogEntry &entry, const QString &timing, int sizeStyle);

} // namespace buildlogtiming
