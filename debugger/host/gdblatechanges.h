#pragma once

#include "debugger/host/gdbbreakpoint.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class GDBMIResult;

// What a command does with gdb's answer when it comes after the command
// returned ("deferred", or after a time-out). A change of gdb's state (a
// breakpoint set or deleted, a value, memory or a register written): what
// it applies, whether the window then shows the stop again (the change is
// of values it shows), and what its refusal is told as, once, late or in
// time ("cannot write memory at 0x1000", with gdb's message). A read
// (`keeping`, a file's line table) is no change: it is sent as any read,
// and its late answer is kept when it comes. Made empty, it is neither.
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
    // A read whose late answer is kept when it comes.
    static GDBLateAnswer keeping(Apply apply)
    {
        GDBLateAnswer read;
        read.m_apply = std::move(apply);
        return read;
    }
    // The change's refusal ("error") is told with this text and gdb's message.
    GDBLateAnswer &failing(const QString &failure)
    {
        m_failure = failure;
        return *this;
    }

    // A change of gdb's state.
    explicit operator bool() const { return m_change; }
    bool keeps() const { return !m_change && m_apply; }
    bool showsStop() const { return m_showsStop; }
    const QString &failure() const { return m_failure; }
    void operator()(const QString &resultClass, const GDBMIResult &results) const
    {
        if (m_apply)
            m_apply(resultClass, results);
    }

private:
    Apply m_apply;
    QString m_failure;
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
