#pragma once

// Tells the focus a user gives an editor from the focus that only comes back
// to it: when the editor's window is left (a dialog opens, another program
// is chosen) or a popup menu opens, the editor loses the focus, and gets it
// back, with the window or the popup's reason. What follows the editor (the
// Project Explorer's chosen row) moves on the first only: a dialog that chose
// a row of its own, as adding a file does, keeps it.

#include <QFocusEvent>

#include <utility>

class EditFocusReturn
{
public:
    void focusLeft(const QFocusEvent &event) { m_leftWithWindow = withWindow(event.reason()); }
    // Whether this focus-in gives the focus back after such a loss.
    bool returns(const QFocusEvent &event)
    {
        return std::exchange(m_leftWithWindow, false) && withWindow(event.reason());
    }

private:
    static bool withWindow(Qt::FocusReason reason)
    {
        return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    }

    bool m_leftWithWindow = false;
};
