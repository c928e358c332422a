#pragma once

#include <sys/types.h>

#include <QElapsedTimer>
#include <QList>

// The processes below a process (its children, theirs, ...), read from
// /proc, each with its start time so that a number the system gave again
// to a new process is never taken for it. gdb starts a remote target's
// program (a board emulator behind `target remote | ...`) in a session of
// its own: when gdb ends without ending it, the IDE ends what gdb left.
class ProcessDescendants
{
public:
    struct Process
    {
        pid_t pid = 0;
        unsigned long long startTime = 0;
    };

    // The living descendants of `root` now (at most a few levels deep).
    static QList<Process> of(pid_t root);
    // Ends those of `processes` that still live: SIGTERM, then SIGKILL for
    // any that has not ended within `graceMilliseconds`.
    static void endAll(const QList<Process> &processes, int graceMilliseconds);
    // The two halves of endAll, for an end that does not wait: SIGTERM to
    // those that still live (answered), and SIGKILL to those still living.
    static QList<Process> terminate(const QList<Process> &processes);
    static void kill(const QList<Process> &processes);
};

// The processes below gdb, noted again and again from its start on (they
// come and go: a board gdb starts behind a pipe, the program it runs), so
// that what gdb leaves when it ends, or is killed, is ended with it.
class DescendantsRecord
{
public:
    // Notes the living descendants of `root` not noted yet; at most every
    // `intervalMilliseconds` (0: now).
    void note(pid_t root, int intervalMilliseconds = 0);
    // Ends those that still live (ProcessDescendants::endAll) and forgets all.
    void endAll(int graceMilliseconds);
    // SIGTERM to those that still live, which stay noted (the others are
    // forgotten); SIGKILL to those still living, and all forgotten.
    void terminateAll();
    void killAll();
    const QList<ProcessDescendants::Process> &processes() const { return m_noted; }

private:
    QList<ProcessDescendants::Process> m_noted;
    QElapsedTimer m_lastNote;
};
