#pragma once

class QObject;

// The Targets window as the headless target code sees it: an object with a
// "refresh" slot, registered by the window itself (none until then), and
// the flag it raises while it loads its target list. The target library
// links no window; it only queues calls of the slot.
class TargetsWindowLink
{
public:
    // The window, or null; the link forgets a window that is destroyed.
    static void setWindow(QObject *window);
    static QObject *window();
    static void setLoading(bool loading);
    static bool isLoading();
    // Queues a call of the window's "refresh" slot, so that it runs after
    // the current event; nothing without a window or while it loads.
    static void requestRefresh();
};
