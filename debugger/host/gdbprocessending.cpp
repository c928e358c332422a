#include "debugger/host/gdbprocessending.h"

#include <QProcess>

#include <algorithm>

namespace {

// What gdb left gets at most this long once gdb is gone: all of the
// session is gone soon after the key that ended it.
constexpr int maximumChildrenGrace = 400;

} // namespace

GDBProcessEnding::GDBProcessEnding(std::unique_ptr<QProcess> gdb, DescendantsRecord children,
                                   int graceMilliseconds)
    : m_gdb(std::move(gdb)), m_children(std::move(children)), m_grace(graceMilliseconds)
{
    m_gdbGrace.setSingleShot(true);
    m_childrenGrace.setSingleShot(true);
    QObject::connect(&m_childrenGrace, &QTimer::timeout, [this] { childrenOverdue(); });
    if (!m_gdb || m_gdb->state() == QProcess::NotRunning) {
        gdbEnded();
        return;
    }
    // The end is noticed through the event loop; the kill makes one too.
    QObject::connect(m_gdb.get(), &QProcess::finished, &m_gdbGrace, [this] { gdbEnded(); });
    QObject::connect(&m_gdbGrace, &QTimer::timeout, [this] {
        if (m_gdb->state() != QProcess::NotRunning)
            m_gdb->kill();
    });
    m_gdbGrace.start(m_grace);
}

// The rest of gdb's grace is waited for here (nothing runs afterwards to
// notice its end); what gdb left then is killed at once.
GDBProcessEnding::~GDBProcessEnding()
{
    if (m_gdb && m_gdb->state() != QProcess::NotRunning) {
        QObject::disconnect(m_gdb.get(), nullptr, nullptr, nullptr);
        if (!m_gdb->waitForFinished(int(std::max<qint64>(0, m_gdbGrace.remainingTime())))) {
            m_gdb->kill();
            m_gdb->waitForFinished(1000);
        }
    }
    m_children.killAll();
}

// What gdb left (it ends its program itself when it can) is asked to end.
void GDBProcessEnding::gdbEnded()
{
    if (m_gdbEnded)
        return;
    m_gdbEnded = true;
    m_gdbGrace.stop();
    m_children.terminateAll();
    if (m_children.processes().isEmpty()) {
        m_done = true;
        return;
    }
    m_childrenGrace.start(std::min(m_grace, maximumChildrenGrace));
}

void GDBProcessEnding::childrenOverdue()
{
    m_children.killAll();
    m_done = true;
}
