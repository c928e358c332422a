#pragma once

#include "support/hexception.h"

#include <QString>
#include <QtGlobal>

// One breakpoint placed in a debugger, created by the debugger's set
// operations and freed by its deleteBreakpoint.
class DebuggerBreakpoint
{
public:
    DebuggerBreakpoint() = default;
    DebuggerBreakpoint(const DebuggerBreakpoint &) = delete;
    DebuggerBreakpoint &operator=(const DebuggerBreakpoint &) = delete;
    virtual ~DebuggerBreakpoint();

    // True for breakpoints the user asked for; cleared on the breakpoints the
    // IDE places itself for the start of a session (start-up completion,
    // initial stop), so that their hits are not reported as the user's.
    bool isUserBreakpoint() const { return m_userBreakpoint; }
    void clearUserBreakpoint() { m_userBreakpoint = false; }

    // What the Breakpoints window shows of a placed breakpoint: the hits
    // still to ignore, a description (its tool tip), the address range it
    // covers, and whether the debugger keeps it whatever the user does.
    virtual quint32 currentIgnoreCount() const { return 0; }
    virtual QString description() const { return QString(); }
    virtual quint64 startAddress() const { return 0; }
    virtual quint32 size() const { return 0; }
    virtual bool isPermanent() const { return false; }

    // Whether the debugger really placed it, and why not when it did not.
    bool isSet = true;
    QString message;

private:
    bool m_userBreakpoint = true;
};

// Thrown when a breakpoint cannot be set or its condition is refused.
class DebuggerBreakpointFailure : public HException
{
public:
    explicit DebuggerBreakpointFailure(const QString &message) : HException(message), m_message(message) {}

    const QString &message() const { return m_message; }

private:
    QString m_message;
};
