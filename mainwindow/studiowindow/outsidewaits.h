#pragma once

// Work that must not run inside another's wait. While the window waits on
// something (a modal box or question is open, a nested event loop runs: a
// question's, a menu's, a dialog's; or an event handler delivers events
// itself, as processEvents does) the code that waits still holds what it
// asked about: work that may close editors or load another solution would
// leave it with freed objects. Such work is held here, and carried out in
// the order it came once the window waits on nothing; a held piece that
// waits on something itself (asks a question) holds the rest again.
//
// Held work is carried out as the user would have had it at once: each
// piece in a turn of the event loop of its own, as each would have come in
// an event of its own (what one piece left to the loop, such as the
// deletion of the editors a load closed, is done before the next starts),
// and pieces that name the same thing (two starts of one solution) merged
// into the first.

#include <QObject>
#include <QString>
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

    // Runs `work` now when nothing waits and nothing is held, else holds
    // it. Work given a `key` (not empty) while work of that key is held is
    // dropped: the held piece does it.
    void run(std::function<void()> work, const QString &key = QString());
    bool isHolding() const { return !m_held.empty(); }

private:
    struct Piece
    {
        QString key;
        std::function<void()> work;
    };

    void runHeld();

    std::deque<Piece> m_held;
    bool m_running = false;
    // The next turn of the loop (or, while a wait runs, a look again
    // later) for the pieces still held.
    QTimer m_retry;
};
