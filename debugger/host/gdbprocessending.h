#pragma once

#include "debugger/host/processdescendants.h"

#include <QTimer>

#include <memory>

class QProcess;

// gdb on its way out, asked to exit and its input closed: it is killed
// once its grace has passed, however it answers, and what it started (the
// program, a board) is ended after it, SIGTERM and then SIGKILL once the
// same grace (at most 400 ms) has passed again. Nothing here waits: the
// window runs on meanwhile. Destroyed early (the IDE exits), it kills
// what still runs.
class GDBProcessEnding
{
public:
    GDBProcessEnding(std::unique_ptr<QProcess> gdb, DescendantsRecord children, int graceMilliseconds);
    ~GDBProcessEnding();
    GDBProcessEnding(const GDBProcessEnding &) = delete;
    GDBProcessEnding &operator=(const GDBProcessEnding &) = delete;

    // gdb and what it started are gone, or were killed.
    bool isDone() const { return m_done; }

private:
    void gdbEnded();
    void childrenOverdue();

    std::unique_ptr<QProcess> m_gdb;
    DescendantsRecord m_children;
    int m_grace;
    QTimer m_gdbGrace;
    QTimer m_childrenGrace;
    bool m_gdbEnded = false;
    bool m_done = false;
};
