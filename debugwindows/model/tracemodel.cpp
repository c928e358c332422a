/*
 * Turns the text fields of a trace entry into a record, works out which slice of the trace is on
 * show, and measures times between entries. The slice functions keep no state and convert between
 * a start entry and a slider position from 0 to 100. TraceMeasurer does keep state: entry times
 * and the previous interval time carry over from one measure call to the next, so records must
 * arrive in trace order and clear must run before an unrelated pass.
 */
#include "debugwindows/model/tracemodel.h"

#include <algorithm>
#include <cmath>

bool readTraceRecord(const QStringList &fields, TraceRecord &record)
{
    if (fields.size() < 5)
        return false;
    // Fields are parsed into a local and copied out only at the end, so a bad later field cannot
    // leave the caller's record half filled.
    TraceRecord read;
    const QString &address = fields.at(0);
    if (!address.isEmpty()) {
        // A bare "0x" is rejected by the length test; an empty address skips this block and keeps
        // noAddress.
        if (!address.startsWith(QLatin1String("0x")) || address.size() < 3)
            return false;
        bool ok = false;
        read.address = address.mid(2).toULongLong(&ok, 16);
        if (!ok)
            return false;
    }
    bool ok = false;
    read.timestamp = fields.at(1).toULongLong(&ok, 10);
    if (!ok)
        return false;
    read.description = fields.at(2);
    read.kind = fields.at(3).toInt(&ok, 10);
    if (!ok)
        return false;
    read.entryNumber = fields.at(4).toUInt(&ok, 10);
    if (!ok)
        return false;
    record = read;
    return true;
}

TraceWindowRange traceWindowRange(quint32 total, qint64 startValue, quint32 count, bool sliderAtEnd)
{
    TraceWindowRange range;
    if (total == 0) {
        // Nothing to show and nothing to correct: Start At stays as typed.
        range.sliderValue = 100;
        return range;
    }
    // The comparison comes first because total - count is unsigned: 10 entries with a count of 30
    // would wrap to a huge start instead of 0.
    const quint32 lastPart = count > total ? 0 : total - count;
    if (sliderAtEnd) {
        range.start = lastPart;
        range.rewriteStart = true;
    } else if (startValue < 0) {
        // With 1000 entries, -20 starts at 980, and -2000 is held at 0.
        const qint64 fromEnd = qint64(total) + startValue;
        range.start = fromEnd < 0 ? 0 : quint32(fromEnd);
        range.rewriteStart = true;
    } else if (quint64(startValue) >= total) {
        range.start = lastPart;
        range.rewriteStart = true;
    } else {
        range.start = quint32(startValue);
    }
    if (count < total) {
        // At the end the slider value stays -1, so the slider is not moved. Otherwise start 250 of
        // 1000 gives 25.
        if (!sliderAtEnd)
            range.sliderValue = int(quint64(range.start) * 100u / total);
        range.sliderEnabled = true;
    } else {
        range.sliderValue = 100;
        range.sliderEnabled = false;
    }
    return range;
}

int traceSliderForStart(qint64 startValue, quint32 total)
{
    if (total == 0)
        return 100;
    // Read as unsigned, as the field's text is: a negative start is far
    // beyond the end.
    const quint64 start = startValue < 0 ? quint64(0xFFFFFFFFu) : quint64(startValue);
    return int(std::min<quint64>(start * 100u / total, 100u));
}

quint32 traceStartForSlider(int position, quint32 total)
{
    if (position <= 0)
        return 0;
    // Both conversions round down, so a round trip can land earlier: start 3 of 7 gives position
    // 42, which gives start 2.
    return quint32(std::min<quint64>(quint64(position) * total / 100u, total));
}

quint32 TraceDurationStatistics::deviation() const
{
    if (!count || spread <= 0)
        return 0;
    // Durations 2, 4 and 6 have a spread of 8, so the root of 8 / 3, about 1.63, becomes 2.
    return quint32(std::ceil(std::sqrt(double(spread) / double(count))));
}

QString traceExceptionName(const QString &description)
{
    return description.section(QLatin1Char(' '), 0, 0);
}

void TraceMeasurer::clear()
{
    m_entryTimes.clear();
    m_statistics.clear();
    m_hasInterval = false;
    m_previousInterval = 0;
}

quint32 TraceMeasurer::measure(const TraceRecord &record, int row)
{
    const auto low = quint32(record.timestamp);
    switch (record.kind) {
    case TraceKind::Error:
        // An exit after the error must not be paired with an entry from before it. Statistics
        // gathered so far stay.
        m_entryTimes.clear();
        return 0;
    case TraceKind::ExceptionEntry:
        if (record.timestamp)
            m_entryTimes[traceExceptionName(record.description)] = low;
        return 0;
    case TraceKind::ExceptionExit: {
        const QString name = traceExceptionName(record.description);
        const auto entry = m_entryTimes.find(name);
        if (!record.timestamp || entry == m_entryTimes.end())
            return 0;
        // Unsigned subtraction stays right across one wrap of the low 32 bits: entry 0xFFFFFFF0
        // and exit 0x10 give 32.
        const quint32 duration = low - entry->second;
        TraceDurationStatistics &stats = m_statistics[name];
        // The first duration gives both rows, so that the Min and Max
        // buttons always select one (a first duration of 0 is no new
        // maximum by value).
        const bool first = stats.count == 0;
        if (duration < stats.minimum || first) {
            stats.minimum = duration;
            stats.minimumRow = row;
        }
        if (stats.maximum < duration || first) {
            stats.maximum = duration;
            stats.maximumRow = row;
        }
        stats.sum += duration;
        stats.count += 1;
        // Welford's running mean and sum of squared differences, in single
        // precision.
        const float value = float(duration);
        // The order matters: delta uses the old mean, the spread line the new one. Durations 2
        // then 4 move the mean from 2 to 3 and the spread from 0 to 2.
        const float delta = value - stats.mean;
        stats.mean += delta / float(stats.count);
        stats.spread += delta * (value - stats.mean);
        return duration;
    }
    case TraceKind::Interval: {
        if (!record.timestamp)
            return 0;
        // The first timed entry has nothing to measure from: times 100, 150 and 225 give 0, 50 and
        // 75.
        const quint32 ticks = m_hasInterval ? low - m_previousInterval : 0;
        m_previousInterval = low;
        m_hasInterval = true;
        return ticks;
    }
    default:
        return 0;
    }
}
