#pragma once

// Work that must not run inside another's wait. While the window waits on
// something (a modal box or question is open, a nested event loop runs: a
// question's, a menu's, a dialog's; or an event handler delivers events
// itself, as processEvents does) the code that waits still holds what it
// asked about: work that may close editors or load another solution would
// leave it with freed objects. Such work is held here, and carried out in
// the order it came once the window waits on nothing; a held piece that
// waits on something itself (asks a question) holds the rest again.

#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>

class OutsideWaits : public QObject
{
public:
    explicit OutsideWaits(QObject *parent);

    // How many waits the application is inside now (0: none); an editor
    // is never deleted while above 0 (the editor host reports it).
    static int waitDepth();
    static bool insideAWait() { return waitDepth() > 0; }

    // Runs `work` now when nothing waits and nothing is held, else holds it.
    void run(std::function<void()> work);
    bool isHolding() const { return !m_held.empty(); }

private:
    void runHeld();

    std::deque<std::function<void()>> m_held;
    // Looks again while work is held.
    QTimer m_retry;
};
