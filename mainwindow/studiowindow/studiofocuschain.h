#pragma once

class QAction;
class QObject;

// The command refresh's questions to the focus chain: the focus widget and
// its ancestors, nearest first. The main window inherits them, so they read
// as its own; the bodies sit with the refresh (studiowindowrefresh.cpp).
class StudioFocusChain
{
public:
    static QObject *focusObjectWithSlot(const char *signature);
    static QObject *focusObjectWithProperty(const char *name);
    // Enables `action` when an object of the chain (or `target`, when given)
    // has the slot; its Boolean `property`, when it has one, has the last word.
    static bool enableByFocusSlot(QAction *action, const char *slot, const char *property);
    static bool enableByFocusSlot(QObject *target, QAction *action, const char *slot, const char *property);
};
