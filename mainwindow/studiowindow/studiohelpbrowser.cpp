#include "mainwindow/studiowindow/studiohelpbrowser.h"

#include "help/linkorigin.h"
#include "help/web/helpbrowser.h"
#include "help/web/helpview.h"
#include "help/web/htmlview.h"
#include "mainwindow/studiowindow/dockplacement.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/studiobrowsing.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiolinks.h"
#include "mainwindow/studiowindow/studiowindow.h"

#include <QAction>
#include <QActionGroup>

namespace {

// The page a link was clicked in: where the page is now (it may have
// moved on by itself), else the address it was given.
LinkOrigin originOf(const HelpView *view)
{
    const QUrl shown = view->page()->url();
    return pageLinkOrigin(shown.isEmpty() ? view->url() : shown.toString());
}

// The text-size commands are checkable members of one group: choosing one
// (a menu entry, a key) triggers it, but a checkable command sends no
// activation, so their rows alone would never run. The group's trigger runs
// the browsing slot of the chosen size ("BrowserLargestTextSize" runs
// browseLargestTextSize()).
void connectTextSizes(StudioWindow *window)
{
    QActionGroup *sizes = commandTable ? commandTable->textSizeGroup() : nullptr;
    if (!sizes)
        return;
    QObject::connect(sizes, &QActionGroup::triggered, window, [window](QAction *size) {
        const QString name = size->objectName();
        StudioBrowsing *browsing = studioBrowsing(window);
        if (browsing && name.startsWith(QLatin1String("Browser")))
            QMetaObject::invokeMethod(browsing, ("browse" + name.mid(7)).toLatin1().constData());
    });
}

} // namespace

HelpView *createHelpBrowser(StudioWindow *window, StudioLinks *links)
{
    auto *browser = new HelpBrowser(window, "HelpBrowser");
    placeDockWindowClosed(browser, window->perspective());
    HelpView *view = browser->helpView();
    QObject::connect(view, &HelpView::linkClicked, links,
                     [links, view](const QString &link) { links->focusURL(link, originOf(view)); });
    QObject::connect(view, &HelpView::highlighted, window, [window](const QString &link) {
        if (StudioBrowsing *browsing = studioBrowsing(window))
            browsing->linkHighlighted(link);
    });
    QObject::connect(view, &HelpView::contextMenuRequested, window, [window](const QPoint &point) {
        if (StudioBrowsing *browsing = studioBrowsing(window))
            browsing->webBrowserContextMenuRequested(point);
    });
    QObject::connect(view, &HelpView::message, window, &StudioWindow::message);
    connectTextSizes(window);
    LaterObjects::instance().registerObject(QStringLiteral("HelpView"), view);
    return view;
}
