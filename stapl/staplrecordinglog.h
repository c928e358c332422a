#pragma once

// A log that records what the player reports, as lines of a transcript:
//   "begin <text>", "end", "message <text>", "error <text>" (added errors,
//   counted), "<file>(<line>): error: <message>" (recognised diagnostics,
//   counted) and
//   "output <text>" (other tool output).
// Used by the tests, the fuzz target and the benchmark.

#include "stapl/stapllog.h"

#include <QStringList>

class STAPLRecordingLog : public STAPLLog
{
public:
    void processOutput(const QString &text, bool error) override;
    void addMessage(const QString &text) override;
    void addError(const QString &text) override;
    void beginGroup(const QString &text, int flags) override;
    void endGroup() override;
    void clear() override;
    int errorCount() const override { return m_errors; }

    const QStringList &transcript() const { return m_lines; }
    // The texts of the "message" lines, in order (PRINT output among them).
    QStringList messages() const;
    // Lines recorded beyond this limit are counted but dropped (a runaway
    // script must not exhaust memory); 0 keeps everything.
    void setLineLimit(int limit) { m_lineLimit = limit; }

private:
    void record(const QString &line);

    QStringList m_lines;
    int m_errors = 0;
    int m_lineLimit = 0;
};
