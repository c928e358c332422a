#pragma once

// The main window's own web-page windows: the debugger's HTML watch window
// ("HtmlWatchWindow"), made with the window and placed closed at its dock
// site, and the dashboard ("DashboardWindow"), made, placed and registered
// among the later objects the first time it is asked for (the Welcome
// perspective, a package install), so that no page is at the front of the
// editor area before the user asks for it. Neither starts the web engine
// before it shows a page. A child of the window.

#include <QObject>
#include <QPointer>

class StudioDockWindow;
class StudioWindow;

class StudioWebWindows : public QObject
{
    Q_OBJECT

public:
    explicit StudioWebWindows(StudioWindow *window);

    static StudioWebWindows *of(const QObject *window);

    StudioDockWindow *watchWindow() const;
    // The dashboard, made on the first call.
    StudioDockWindow *dashboard();

private:
    StudioWindow *m_window;
    QPointer<StudioDockWindow> m_watch;
    QPointer<StudioDockWindow> m_dashboard;
};
