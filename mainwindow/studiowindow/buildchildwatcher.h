#pragma once

#include "support/childreadiness.h"

#include <QObject>
#include <QTimer>

#include <vector>

class Process;
class QSocketNotifier;

// Waits in the event loop for one of a build's children to report (output
// on a pipe, or its end) and then says so once: the build's next pass runs
// then, or when a timer is due, instead of polling the children in a loop.
// While disarmed nothing it watches can call back, so the pass itself, and
// the events handled during it, never start another pass.
class BuildChildWatcher : public QObject
{
    Q_OBJECT

public:
    explicit BuildChildWatcher(QObject *parent = nullptr);
    ~BuildChildWatcher() override;

    // Watches the running processes; reported follows once.
    void arm(const std::vector<const Process *> &processes);
    void disarm();
    bool isArmed() const { return m_armed; }

Q_SIGNALS:
    void reported();

private:
    void report();

    ChildReadiness m_readiness;
    std::vector<QSocketNotifier *> m_notifiers; // children of the watcher
    QTimer m_timer; // when no child reports for a while, or its end cannot be watched
    bool m_armed = false;
};
