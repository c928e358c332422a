#pragma once

// Gives the activation back to the window a box was shown over once the box
// closes and leaves no window of the program active. Without a window
// manager (or with one that leaves it so) the X server then gives the input
// focus to the root window: keys still reach the window under the pointer,
// so typing works, but the program has no active window and no window
// shortcut (F5, F7, Ctrl+Z) runs. A box's window that is gone with its
// widget reports no change of the focus, so the box's hiding is what is
// watched; a window hidden while another one is active changes nothing.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class WindowReactivation : public QObject
{
    Q_OBJECT

public:
    // `mainWindow` answers the window that takes the activation back after
    // a box shown over none.
    WindowReactivation(QObject *parent, std::function<QWidget *()> mainWindow);

    // A window of the program is being hidden (its hide event).
    void windowHidden(QWidget *window);

private:
    // Once the hide's own events are handled: activates the window the box
    // was shown over unless a shown window is active or a modal box or a
    // popup is up.
    void reactivate();

    std::function<QWidget *()> m_mainWindow;
    QPointer<QWidget> m_returnTo;
    bool m_pending = false;
};
