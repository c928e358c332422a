#pragma once

#include <sys/types.h>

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
};
