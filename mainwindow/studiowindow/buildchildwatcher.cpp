#include "mainwindow/studiowindow/buildchildwatcher.h"

#include <QSocketNotifier>

namespace {

// How long a pass may wait with every child's end watched; a safety net
// only, a reporting child is seen at once.
constexpr int watchedInterval = 250;
// With a child whose end cannot be watched, it is looked at this often.
constexpr int unwatchedInterval = 5;

} // namespace

BuildChildWatcher::BuildChildWatcher(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &BuildChildWatcher::report);
}

BuildChildWatcher::~BuildChildWatcher() = default;

void BuildChildWatcher::arm(const std::vector<const Process *> &processes)
{
    disarm();
    for (int descriptor : m_readiness.descriptors(processes)) {
        auto *notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &BuildChildWatcher::report);
        m_notifiers.push_back(notifier);
    }
    m_timer.start(m_readiness.isComplete() ? watchedInterval : unwatchedInterval);
    m_armed = true;
}

void BuildChildWatcher::disarm()
{
    m_timer.stop();
    // A notifier may be the one whose signal is being delivered: it is
    // switched off now and deleted once control is back in the event loop.
    for (QSocketNotifier *notifier : m_notifiers) {
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    m_notifiers.clear();
    m_armed = false;
}

void BuildChildWatcher::report()
{
    if (!m_armed)
        return;
    disarm();
    Q_EMIT reported();
}
