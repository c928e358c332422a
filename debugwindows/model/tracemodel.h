#pragma once

// The Trace window's logic without widgets: the record a debugger hands
// over for one trace entry, the arithmetic that picks which part of the
// trace is shown (Start At, Display and the position slider), and the
// measuring of exception durations with their statistics per exception
// name.

#include <QString>
#include <QStringList>

#include <map>

// The entry kinds, bit values of the kind mask.
namespace TraceKind {
enum : quint32 {
    Instruction = 1,
    Error = 2,
    ExceptionEntry = 8,
    ExceptionExit = 16,
    Call = 32,
    Return = 64,
    Sleep = 128,
    ExceptionOther = 256,
    Instrumentation = 512,
    Interval = 1024,
    DataRead = 2048,
    DataWrite = 4096,
    Frame = 8192,
};
}

// One trace entry as SymbolicDebuggerInterface::nextTraceRecord gives it:
// the fields address ("0x" + hex, empty for none), timestamp (decimal, "0"
// for none), description, kind (decimal) and entry number (decimal).
struct TraceRecord
{
    static constexpr quint64 noAddress = ~quint64(0);

    quint64 address = noAddress;
    quint64 timestamp = 0;
    QString description;
    int kind = 0;
    quint32 entryNumber = 0;
};

// False (and the record unchanged) for fewer than five fields or a number
// field that does not read; extra fields are ignored.
bool readTraceRecord(const QStringList &fields, TraceRecord &record);

// Which part of the trace an update shows, from the total number of
// entries of the shown kinds, the Start At value (negative: counted back
// from the end), the Display count and the slider.
struct TraceWindowRange
{
    quint32 start = 0;
    // Start At is rewritten with `start`.
    bool rewriteStart = false;
    // The slider's new value (-1: left where it is) and whether it is
    // enabled.
    int sliderValue = -1;
    bool sliderEnabled = false;
};

// The start lies in [0, total]: a count above the total starts at 0, a
// start beyond the end shows the last `count` entries. Products are taken
// in 64 bits.
TraceWindowRange traceWindowRange(quint32 total, qint64 startValue, quint32 count, bool sliderAtEnd);
// The slider position of a start typed into Start At: start x 100 / total
// held at 100 (a negative start reads as a large unsigned number); 100 for
// an empty trace.
int traceSliderForStart(qint64 startValue, quint32 total);
// The start entry of a released slider position: position x total / 100.
quint32 traceStartForSlider(int position, quint32 total);

// The statistics of one exception name over one update.
struct TraceDurationStatistics
{
    quint32 minimum = 0xFFFFFFFFu;
    quint32 maximum = 0;
    float mean = 0;
    float spread = 0;
    quint32 sum = 0;
    quint32 count = 0;
    int minimumRow = -1;
    int maximumRow = -1;

    quint32 average() const { return count ? sum / count : 0; }
    // The square root of spread / count, rounded up.
    quint32 deviation() const;
};

// Measures the entries of one update in the order they are read: the
// duration from an exception's entry to its exit (kinds 8 and 16, named
// by the description's first word), forgotten at an error entry, and the
// interval between kind-1024 entries. Rows are the caller's indexes.
class TraceMeasurer
{
public:
    // The ticks the entry's row shows (0 for none).
    quint32 measure(const TraceRecord &record, int row);
    const std::map<QString, TraceDurationStatistics> &statistics() const { return m_statistics; }
    void clear();

private:
    std::map<QString, quint32> m_entryTimes;
    std::map<QString, TraceDurationStatistics> m_statistics;
    quint32 m_previousInterval = 0;
    bool m_hasInterval = false;
};

// The name an exception entry or exit is measured under.
QString traceExceptionName(const QString &description);
