/*
 * Plays the trace side of a debugger from lists a test fills. A reader asks for the record count,
 * seeks to a position and then fetches records one after another, passing the same mask each time,
 * since positions count only matching records. The cursor is kept between calls and moves back
 * only by a seek. Once rawRecords has an entry it replaces the typed records for counting and
 * fetching.
 */
#pragma once

// A debugger with a trace held as a vector of records, for the Trace
// window's tests and screenshots: reads keep the entries of the kinds of
// the mask, seeks count in them, and source lines are spans of addresses.

#include "debugwindows/model/tracemodel.h"
#include "tests/symbolic/testdebugger.h"

#include <QList>
#include <QMap>

class TraceTestDebugger : public TestDebugger
{
public:
    TraceTestDebugger() : TestDebugger(nullptr) {}

    // The end is exclusive: a span from 0x1000 to 0x1004 holds 0x1003 but not 0x1004.
    struct Span
    {
        quint64 start;
        quint64 end;
        int line;
    };

    QList<TraceRecord> records;
    // Fields handed over as they are (for records that do not read).
    QList<QStringList> rawRecords;
    QList<Span> lines;
    QMap<quint64, QString> dataSymbols;
    QMap<quint64, QString> functions;
    bool traceOn = true;
    int resets = 0;
    QStringList sources;
    QString selectedSource;
    // Counts function and data symbol queries, found or not, so a test can tell whether results
    // are reused. Line queries are not counted.
    int symbolLookups = 0;

    // Records 0 .. count-1 of one kind at addresses 0x1000 + 2 n.
    void fill(int count, int kind = TraceKind::Instruction)
    {
        records.clear();
        for (int n = 0; n < count; ++n)
            records.append({0x1000 + quint64(n) * 2, quint64(n + 1), QStringLiteral("entry %1").arg(n), kind,
                            quint32(n)});
    }
    void add(int kind, quint64 timestamp, const QString &description, quint64 address = TraceRecord::noAddress)
    {
        // The entry number is the record's index, taken before it is appended. Without an address
        // the record is later handed over with an empty address field.
        records.append({address, timestamp, description, kind, quint32(records.size())});
    }

    bool isTraceEnabled() override { return traceOn; }
    void setTraceEnabled(bool enabled) override { traceOn = enabled; }
    void resetTrace() override { ++resets; }
    QStringList traceSources() override { return sources; }
    void selectTraceSource(const QString &source) override { selectedSource = source; }
    int traceRecordCount(int mask) override
    {
        // Raw entries have no kind to test, so the mask is ignored.
        if (!rawRecords.isEmpty())
            return int(rawRecords.size());
        int count = 0;
        // A record counts if its kind shares at least one bit with the mask.
        for (const TraceRecord &record : std::as_const(records))
            count += (quint32(record.kind) & quint32(mask)) ? 1 : 0;
        return count;
    }
    void seekTrace(int mask, int position) override
    {
        m_cursor = 0;
        // Raw reading starts over at the first entry, whatever position was asked for.
        m_raw = 0;
        // If records 1, 3 and 4 match, position 1 stops the cursor at record 3. A position past
        // the last match leaves it at the end, and the next fetch returns false.
        for (int seen = 0; m_cursor < records.size(); ++m_cursor) {
            if (!(quint32(records[m_cursor].kind) & quint32(mask)))
                continue;
            if (seen++ == position)
                break;
        }
    }
    bool nextTraceRecord(int mask, QStringList &fields) override
    {
        if (!rawRecords.isEmpty()) {
            if (m_raw >= rawRecords.size())
                return false;
            fields = rawRecords[m_raw++];
            return true;
        }
        // Needed because the records after the cursor may be of other kinds. The cursor then
        // passes the record returned, so repeated calls walk forward.
        while (m_cursor < records.size() && !(quint32(records[m_cursor].kind) & quint32(mask)))
            ++m_cursor;
        if (m_cursor >= records.size())
            return false;
        const TraceRecord &record = records[m_cursor++];
        // Everything is handed over as text in the order address, timestamp, description, kind,
        // entry number; the address is hexadecimal, the numbers are decimal.
        fields = {record.address == TraceRecord::noAddress ? QString()
                                                           : QStringLiteral("0x%1").arg(record.address, 0, 16),
                  QString::number(record.timestamp), record.description, QString::number(record.kind),
                  QString::number(record.entryNumber)};
        return true;
    }
    bool lineAt(quint64 address, QString &, Path &file, int &line, quint64 &spanStart, quint64 &spanEnd) override
    {
        for (const Span &span : std::as_const(lines))
            if (address >= span.start && address < span.end) {
                // The same file for all spans; only the line and the bounds differ.
                file = Path(QStringLiteral("/src/main.c"));
                line = span.line;
                spanStart = span.start;
                spanEnd = span.end;
                return true;
            }
        return false;
    }
    void functionAt(quint64 address, QString &name, quint64 &start) override
    {
        ++symbolLookups;
        // Only an exact key matches: an address inside a function but past its start is not found,
        // and name and start stay as they were.
        if (functions.contains(address)) {
            name = functions.value(address);
            start = address;
        }
    }
    void dataSymbolAt(quint64 address, QString &name, quint64 &value) override
    {
        ++symbolLookups;
        // Exact matches only, as for functions; on a miss the outputs are not touched.
        if (dataSymbols.contains(address)) {
            name = dataSymbols.value(address);
            value = address;
        }
    }

private:
    int m_cursor = 0;
    int m_raw = 0;
};
