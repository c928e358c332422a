#pragma once

// The log the player reports to: compilation errors as tool-output lines
// "<file>(<line>): error: <message>", messages, run-time errors and groups.
// The IDE's build log implements it; STAPLRecordingLog records for tests.

#include <QString>

class STAPLLog
{
public:
    virtual ~STAPLLog() = default;

    // One tool-output line; a line the log's diagnostic parse recognises
    // becomes an error entry and is counted.
    virtual void processOutput(const QString &text, bool error) = 0;
    virtual void addMessage(const QString &text) = 0;
    virtual void addError(const QString &text) = 0;
    virtual void beginGroup(const QString &text, int flags) = 0;
    virtual void endGroup() = 0;
    virtual void clear() = 0;
    // The error entries counted since the log was cleared.
    virtual int errorCount() const = 0;
};
