/*
 * Builds a thread's row from one gdb tuple: fromTuple() passes the fields through the setters,
 * which trim the target id and reduce the state to an enum, and text() gives them back by column.
 */
#include "debugger/host/gdbthread.h"

#include "debugger/host/gdbmiresult.h"

GDBThread::GDBThread(const QString &id) : m_id(id) {}

std::unique_ptr<GDBThread> GDBThread::fromTuple(const GDBMIResult &tuple)
{
    auto thread = std::make_unique<GDBThread>(tuple.stringValue(u"id"));
    thread->setTargetId(tuple.stringValue(u"target-id"));
    thread->setFunction(tuple.stringValue(u"frame.func"));
    thread->setAddress(tuple.stringValue(u"frame.addr"));
    thread->setState(tuple.stringValue(u"state"));
    return thread;
}

void GDBThread::setTargetId(const QString &targetId)
{
    static const QString prefix = QStringLiteral("Thread ");
    // Only a leading match is cut: "Thread 0x7f (LWP 12)" becomes "0x7f (LWP 12)", while "LWP 12"
    // stays whole.
    m_targetId = targetId.startsWith(prefix) ? targetId.mid(prefix.size()) : targetId;
}

void GDBThread::setState(const QString &state)
{
    if (state == u"stopped")
        m_state = Stopped;
    else if (state == u"running")
        m_state = Running;
    else
        m_state = Unknown;
}

QString GDBThread::text(int column) const
{
    switch (column) {
    case 0: return m_targetId;
    case 1: return m_function;
    case 2: return m_address;
    case 3:
        if (m_state == Stopped)
            return QStringLiteral("stopped");
        if (m_state == Running)
            return QStringLiteral("running");
        // gdb's own word for an unknown state is not kept, so the cell stays empty.
        return QString();
    default: return QString();
    }
}
