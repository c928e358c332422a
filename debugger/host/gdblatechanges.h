#pragma once

#include "debugger/host/gdbbreakpoint.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class GDBMIResult;

// What a command that changes gdb's state does with gdb's answer when it
// comes after the command returned: the class and the results.
using GDBLateAnswer = std::function<void(const QString &resultClass, const GDBMIResult &results)>;

// The commands that change gdb's state (a breakpoint set or deleted, a
// value, memory or a register written) whose answers gdb still owes, by
// token: gdb carries them out however late it answers, so each answer is
// applied as it comes. Also the breakpoints gdb set that way, until the
// window, placing its breakpoints again, takes the one it asked for.
class GDBLateChanges
{
public:
    // A change whose late answer needs nothing of its own (the window
    // shows the stop again, reading gdb's values).
    static GDBLateAnswer nothingMore();

    void await(const QString &token, GDBLateAnswer apply);
    bool awaits(const QString &token) const;
    // An answer is owed that gdb may still give within `ms` of its command.
    bool awaitsWithin(qint64 ms) const;
    // Runs the change's `apply` with gdb's answer and forgets the change;
    // false when no change has that token.
    bool apply(const QString &token, const QString &resultClass, const GDBMIResult &results);

    // A breakpoint gdb set late at the location ("-break-insert"'s words).
    void keepBreakpoint(const QString &location, std::unique_ptr<GDBBreakpoint> breakpoint);
    // The first kept at the location, or null.
    std::unique_ptr<GDBBreakpoint> takeBreakpoint(const QString &location);
    // Those no one took.
    std::vector<std::unique_ptr<GDBBreakpoint>> takeBreakpoints();

    // The session ended: gdb owes nothing more.
    void clear();

private:
    struct Change
    {
        QString token;
        QElapsedTimer since;
        GDBLateAnswer apply;
    };
    std::vector<Change> m_changes;
    std::vector<std::pair<QString, std::unique_ptr<GDBBreakpoint>>> m_breakpoints;
};
