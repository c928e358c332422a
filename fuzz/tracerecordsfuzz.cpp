/*
 * Checks the window arithmetic with numbers from the first line, then reads every line as a record
 * and passes the readable ones through a single TraceMeasurer. The statistics gathered there are
 * compared at the end with counts kept here. The first line takes part in both.
 */
#include "fuzz/tracerecordsfuzz.h"

#include "debugwindows/model/tracemodel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdlib>

namespace {

void checkArithmetic(const QStringList &numbers)
{
    // Missing or unreadable numbers become 0. "10 3 5 40" gives total 10, start 3, count 5 and
    // position 40.
    const quint32 total = numbers.value(0).toUInt();
    const qint64 start = numbers.value(1).toLongLong();
    const quint32 count = numbers.value(2).toUInt();
    const int position = numbers.value(3).toInt();
    for (bool atEnd : {false, true}) {
        const TraceWindowRange range = traceWindowRange(total, start, count, atEnd);
        // A start equal to the total is allowed, and so is a slider value of -1, which
        // traceSliderForStart below may not return.
        if (range.start > total || range.sliderValue < -1 || range.sliderValue > 100)
            std::abort();
    }
    const int slider = traceSliderForStart(start, total);
    if (slider < 0 || slider > 100)
        std::abort();
    if (traceStartForSlider(position, total) > total)
        std::abort();
}

} // namespace

int fuzzTraceRecords(const std::uint8_t *data, std::size_t size)
{
    const QList<QByteArray> lines = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\n');
    if (!lines.isEmpty())
        checkArithmetic(QString::fromUtf8(lines.first()).split(QLatin1Char(' ')));
    TraceMeasurer measurer;
    int rows = 0;
    quint64 measuredExits = 0;
    for (const QByteArray &line : lines) {
        TraceRecord record;
        if (!readTraceRecord(QString::fromUtf8(line).split(QLatin1Char('\t')), record))
            continue;
        const quint32 ticks = measurer.measure(record, rows);
        if (ticks && record.kind != TraceKind::ExceptionExit && record.kind != TraceKind::Interval)
            std::abort();
        if (record.kind == TraceKind::ExceptionExit && record.timestamp)
            ++measuredExits;
        // Unreadable lines take no row number, so the rows in the statistics must lie below this
        // count.
        ++rows;
    }
    quint64 counted = 0;
    for (const auto &[name, stats] : measurer.statistics()) {
        if (!stats.count || stats.minimum > stats.maximum)
            std::abort();
        if (stats.minimumRow < 0 || stats.minimumRow >= rows || stats.maximumRow < 0 || stats.maximumRow >= rows)
            std::abort();
        // With a single measurement the minimum, the average and the maximum are the same number.
        if (stats.average() > stats.maximum || (stats.count == 1 && stats.average() != stats.minimum))
            std::abort();
        counted += stats.count;
        (void)stats.deviation();
    }
    // An exit may go unmeasured, so the sum can fall short of the timed exits but never exceed
    // them.
    if (counted > measuredExits)
        std::abort();
    return 0;
}
