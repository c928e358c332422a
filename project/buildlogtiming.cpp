/*
 * Turns an entry's start time, step counts and flag bits into the texts for its duration, rate and
 * progress. Callers pass the current time in, and nothing is stored between calls. A finished
 * entry shows elapsed time and totals, while a running one shows an estimate of the time left. An
 * entry without the Timed bit gets empty texts.
 */
#include "project/buildlogtiming.h"

#include "project/buildlogentry.h"
#include "project/buildlogsink.h"
#include "support/numberformat.h"

namespace buildlogtiming {

namespace {

constexpr qint64 millisecondsPerDay = 86400000;

// The texts of the counted rate bits, in the order the bits are tried.
struct RateWords
{
    unsigned bit;
    const char *finished; // "%1 files"
    const char *rate;     // "%1 files/s"
};
constexpr RateWords rateWords[] = {
    {BuildLogFlag::FilesRate, "%1 files", "%1 files/s"},
    {BuildLogFlag::TargetsRate, "%1 targets", "%1 targets/s"},
    {BuildLogFlag::ProjectsRate, "%1 projects", "%1 projects/s"},
    {BuildLogFlag::FoldersRate, "%1 folders", "%1 folders/s"},
};

// The first match in table order wins, so an entry with both FilesRate and TargetsRate counts
// files.
const RateWords *countedRate(unsigned flags)
{
    for (const RateWords &words : rateWords) {
        if (flags & words.bit)
            return &words;
    }
    return nullptr;
}

QString bytes(int value, int sizeStyle)
{
    return formatSize(uint32_t(value), sizeStyle, 0, QStringLiteral("B"), true, false, true);
}

} // namespace

qint64 elapsedMilliseconds(const QDateTime &start, const QDateTime &now)
{
    // Days and time of day are taken separately, so a run past midnight stays right: 23:59:59 to
    // 00:00:01 is 86400000 - 86398000 = 2000 ms.
    const qint64 days = start.date().daysTo(now.date());
    const qint64 d = days * millisecondsPerDay + start.time().msecsTo(now.time());
    // Never zero, because rateText() divides by the result.
    return d == 0 ? 1 : d;
}

QString durationText(qint64 t)
{
    // Tenths are cut, not rounded: 9950 gives "9.9s".
    if (t < 10000)
        return formatNumber(t / 1000) + QLatin1Char('.') + formatNumber((t / 100) % 10) + QLatin1Char('s');
    if (t < 60000)
        return formatNumber(t / 1000) + QLatin1Char('s');
    // Minutes do not roll over into hours: 75400 gives "1:15s", 3600000 gives "60:00s".
    return QString::asprintf("%d:%02ds", int(t / 60000), int((t / 1000) % 60));
}

qint64 shownMilliseconds(const BuildLogEntry &entry, qint64 elapsed)
{
    if (entry.isFinished())
        return elapsed;
    // The step in progress counts as done, which also avoids dividing by zero before the first
    // step ends. With 4 of 10 steps done after 10000 ms, a step takes 2000 ms and 12000 ms remain.
    const double perStep = double(elapsed) / double(entry.doneSteps() + 1);
    return qint64(double(entry.totalSteps() - entry.doneSteps()) * perStep);
}

QString timingText(const BuildLogEntry &entry, const QDateTime &now)
{
    if (!(entry.flags() & BuildLogFlag::Timed) || !entry.startTime().isValid() || !now.isValid())
        return QString();
    return durationText(shownMilliseconds(entry, elapsedMilliseconds(entry.startTime(), now)));
}

QString rateText(const BuildLogEntry &entry, const QDateTime &now, int sizeStyle)
{
    if (!(entry.flags() & BuildLogFlag::Timed) || !entry.isFinished() || entry.totalSteps() <= 1
        || !entry.startTime().isValid() || !now.isValid())
        return QString();
    const qint64 d = elapsedMilliseconds(entry.startTime(), now);
    // Adding 0.5 rounds to the nearest whole number: 50 files in 4000 ms is 12.5 per second, shown
    // as "13 files/s".
    const int r = int(float(entry.totalSteps()) * 1000.0f / float(d) + 0.5f);
    if (const RateWords *words = countedRate(entry.flags()))
        return QString::fromLatin1(words->rate).arg(r);
    if (entry.flags() & BuildLogFlag::BytesRate)
        return QStringLiteral("%1/s").arg(bytes(r, sizeStyle));
    return QString();
}

QString stepText(const BuildLogEntry &entry, const QString &timing, int sizeStyle)
{
    const unsigned flags = entry.flags();
    const int total = entry.totalSteps();
    const int done = entry.doneSteps();
    // A single step has no progress worth counting.
    if (!(flags & BuildLogFlag::Timed) || total < 2)
        return QString();
    const bool finished = entry.isFinished();
    QString count;
    // Counted units are tried before bytes, the same precedence as in rateText().
    if (const RateWords *words = countedRate(flags)) {
        count = finished ? QString::fromLatin1(words->finished).arg(total)
                         : QStringLiteral("%1 of %2").arg(done).arg(total);
    } else if (flags & BuildLogFlag::BytesRate) {
        count = finished ? bytes(total, sizeStyle)
                         : QStringLiteral("%1 of %2").arg(bytes(done, sizeStyle), bytes(total, sizeStyle));
    } else {
        count = finished ? QStringLiteral("%1 steps").arg(formatNumber(total))
                         : QStringLiteral("%1 of %2").arg(done).arg(total);
    }
    // The timing must come from the same state of the entry, since the wording here decides
    // whether it reads as time spent or time left: "10 files in 12s" or "4 of 10, ETA 12s".
    return count + (finished ? QStringLiteral(" in ") : QStringLiteral(", ETA ")) + timing;
}

} // namespace buildlogtiming
