/*
 * Makes the web windows and panes behind the general types its callers use, so they need not
 * include the web classes. Most methods only construct an object; the page window also starts its
 * load, and the page dialog runs to its end.
 */
#include "help/web/webmodulefactory.h"

#include "help/web/helpbrowser.h"
#include "help/web/helpview.h"
#include "help/web/studiowebviewdialog.h"
#include "help/web/studiowebviewdockwindow.h"
#include "help/web/studiowebwidget.h"

#include <QIcon>

HelpPane *WebModuleFactory::createHelpView(QWidget *parent, const char *name)
{
    return new HelpView(parent, name);
}

StyledHtmlPane *WebModuleFactory::createStyledHtmlPane(QWidget *parent)
{
    return new StudioWebWidget(parent);
}

StudioDockWindow *WebModuleFactory::createHelpBrowser(QWidget *parent, const char *name, HelpPane **pane)
{
    auto *browser = new HelpBrowser(parent, name);
    // The pane belongs to the browser window; callers that do not need it pass null.
    if (pane)
        *pane = browser->helpView();
    return browser;
}

WatchPane *WebModuleFactory::createWatchPane(QWidget *parent)
{
    return new StudioWatchPane(parent);
}

StudioDockWindow *WebModuleFactory::createDashboard(const QString &title, const char *windowName, QWidget *parent,
                                                    const char *objectName)
{
    return new DashboardWindow(title, QIcon(), windowName, parent, objectName);
}

// The answer tells whether the window is a dashboard, not whether a load began: it is true for one
// already loaded, and false for null or another kind of window.
bool WebModuleFactory::ensureDashboardLoaded(QWidget *window)
{
    auto *dashboard = qobject_cast<DashboardWindow *>(window);
    if (dashboard)
        dashboard->ensureLoaded();
    return dashboard != nullptr;
}

StudioDockWindow *WebModuleFactory::createPageWindow(const StyleMap &style, const char *windowName, QWidget *parent,
                                                     const char *objectName, const QUrl &url)
{
    auto *dock = new StudioWebViewDockWindow(style, windowName, parent, objectName);
    dock->view()->load(url);
    return dock;
}

// Blocks until the dialog ends, then returns its result.
int WebModuleFactory::runPageDialog(const QString &name, const QUrl &url, const StyleMap &style, QWidget *parent)
{
    return StudioWebViewDialog::run(name, url, style, parent);
}
