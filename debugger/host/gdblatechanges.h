#pragma once

#include "debugger/host/gdbbreakpoint.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class GDBMIResult;

// What a command that changes gdb's state (a breakpoint set or deleted, a
// value, memory or a register written) does with gdb's answer when it
// comes after the command returned: what it applies, and whether the
// window then shows the stop again (the change is of values it shows).
// Made empty, it is no change.
class GDBLateAnswer
{
public:
    using Apply = std::function<void(const QString &resultClass, const GDBMIResult &results)>;

    GDBLateAnswer() = default;
    GDBLateAnswer(Apply apply, bool showsStop) : m_apply(std::move(apply)), m_showsStop(showsStop), m_change(true) {}
    // A change whose late answer needs nothing (a deletion).
    static GDBLateAnswer ignored() { return GDBLateAnswer(Apply(), false); }
    // A write: the window shows the stop again, with gdb's values.
    static GDBLateAnswer showingStop() { return GDBLateAnswer(Apply(), true); }

    explicit operator bool() const { return m_change; }
    bool showsStop() const { return m_showsStop; }
    void operator()(const QString &resultClass, const GDBMIResult &results) const
    {
        if (m_apply)
            m_apply(resultClass, results);
    }

private:
    Apply m_apply;
    bool m_showsStop = false;
    bool m_change = false;
};

// The commands that change gdb's state (a breakpoint set or deleted, a
// value, memory or a register written) whose answers gdb still owes, by
// token: gdb carries them out however late it answers, so each answer is
// applied as it comes. Also the breakpoints gdb set that way, until the
// window, placing its breakpoints again, takes the one it asked for.
class GDBLateChanges
{
public:
    void await(const QString &token, GDBLateAnswer answer);
    bool awaits(const QString &token) const;
    // An answer is owed that gdb may still give within `ms` of its command.
    bool awaitsWithin(qint64 ms) const;
    // What the change of that token does with its answer, now forgotten;
    // no change for another token.
    GDBLateAnswer take(const QString &token);

    // A breakpoint gdb set late at the location ("-break-insert"'s words).
    void keepBreakpoint(const QString &location, std::unique_ptr<GDBBreakpoint> breakpoint);
    // The first kept at the location, or null.
    std::unique_ptr<GDBBreakpoint> takeBreakpoint(const QString &location);
    // The one kept with gdb's number, or null (a stop at it may come before
    // the window took it).
    GDBBreakpoint *keptBreakpoint(const QString &number) const;
    // Those no one took.
    std::vector<std::unique_ptr<GDBBreakpoint>> takeBreakpoints();

    // The session ended: gdb owes nothing more.
    void clear();

private:
    struct Change
    {
        QString token;
        QElapsedTimer since;
        GDBLateAnswer answer;
    };
    std::vector<Change> m_changes;
    std::vector<std::pair<QString, std::unique_ptr<GDBBreakpoint>>> m_breakpoints;
};
