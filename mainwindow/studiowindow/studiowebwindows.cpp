// The main window's web-page windows: its own (the HTML watch window, the
// dashboard) and the GUI definition's dock windows and dialogs, made with
// the web library's classes. Whether a page is trusted is the web view's
// decision from the address (pageMayUseStudioObject), never the definition's.

#include "mainwindow/studiowindow/studiowebwindows.h"

#include "mainwindow/studiowindow/studioguihost.h"

#include "help/studiowebviewwatchwindow.h"
#include "help/webpages.h"
#include "framework/docking/studiodockwindow.h"
#include "mainwindow/studiowindow/dockplacement.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiowindow.h"

#include <QIcon>
#include <QUrl>

namespace {

// A definition's address: a web address or file URL as written, a path as
// a local file.
QUrl pageUrl(const QString &address)
{
    return QUrl::fromUserInput(address, QString(), QUrl::AssumeLocalFile);
}

} // namespace

StudioWebWindows::StudioWebWindows(StudioWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("StudioWebWindows"));
    m_watch = new StudioWebViewWatchWindow(tr("HTML Watch"), QIcon(), "HtmlWatchWindow", window, "HtmlWatchWindow");
    placeDockWindowClosed(window, m_watch);
}

StudioWebWindows *StudioWebWindows::of(const QObject *window)
{
    return window ? window->findChild<StudioWebWindows *>(QStringLiteral("StudioWebWindows"),
                                                          Qt::FindDirectChildrenOnly)
                  : nullptr;
}

StudioDockWindow *StudioWebWindows::watchWindow() const
{
    return m_watch.data();
}

StudioDockWindow *StudioWebWindows::dashboard()
{
    if (!m_dashboard) {
        m_dashboard = webPages().createDashboard(tr("Dashboard"), "DashboardWindow", m_window, "DashboardWindow");
        placeDockWindowClosed(m_window, m_dashboard);
    }
    return m_dashboard;
}

QWidget *StudioGuiHost::createWebDockWindow(const StyleMap &style, const QString &name, const QString &objectName,
                                            const QString &url)
{
    // A definition read again keeps the window it made.
    for (QObject *child : m_window->children())
        if (child->objectName() == objectName && child->inherits("StudioWebViewDockWindow"))
            return static_cast<QWidget *>(child);
    StudioDockWindow *dock = webPages().createPageWindow(style, name.toUtf8().constData(), m_window,
                                                         objectName.toUtf8().constData(), pageUrl(url));
    placeDockWindowClosed(m_window, dock);
    return dock;
}

int StudioGuiHost::openWebDialog(const QString &name, const QString &url, const StyleMap &style)
{
    return webPages().runPageDialog(name, pageUrl(url), style, m_window);
}
