#pragma once

class QAction;
class QObject;

// The command refresh's questions to the focus chain: the focus widget and
// its ancestors, nearest first. They hold no state, so they are functions
// of their own; the bodies sit with the refresh (studiowindowrefresh.cpp).
namespace StudioFocusChain {

QObject *focusObjectWithSlot(const char *signature);
QObject *focusObjectWithProperty(const char *name);
// Enables `action` when an object of the chain (or `target`, when given)
// has the slot; its Boolean `property`, when it has one, has the last word.
bool enableByFocusSlot(QAction *action, const char *slot, const char *property);
bool enableByFocusSlot(QObject *target, QAction *action, const char *slot, const char *property);

} // namespace StudioFocusChain
