#pragma once

#include "debugger/symbolic/debuggerthread.h"

#include <QString>

#include <memory>

class GDBMIResult;

// One thread of the program as gdb names it. Columns of the Threads window:
// 0 the target id (without a leading "Thread "), 1 the function, 2 the
// address as gdb wrote it, 3 the state ("stopped", "running" or empty).
class GDBThread : public DebuggerThread
{
public:
    enum State { Unknown = 0, Stopped = 1, Running = 2 };

    explicit GDBThread(const QString &id);

    // From a tuple of "-thread-info": "id", "target-id", "state" and the
    // "func" and "addr" of its "frame".
    static std::unique_ptr<GDBThread> fromTuple(const GDBMIResult &tuple);

    const QString &id() const { return m_id; }
    const QString &targetId() const { return m_targetId; }
    const QString &function() const { return m_function; }
    const QString &address() const { return m_address; }
    // A leading "Thread " is dropped.
    void setTargetId(const QString &targetId);
    void setFunction(const QString &function) { m_function = function; }
    void setAddress(const QString &address) { m_address = address; }
    // "stopped", "running"; anything else is unknown.
    void setState(const QString &state);

    QString text(int column) const override;
    int state() const override { return m_state; }

private:
    QString m_id;
    QString m_targetId;
    QString m_function;
    QString m_address;
    int m_state = Unknown;
};
