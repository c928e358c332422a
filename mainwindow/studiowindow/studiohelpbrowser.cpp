#include "mainwindow/studiowindow/studiohelpbrowser.h"

#include "help/linkorigin.h"
#include "help/webpages.h"
#include "framework/docking/studiodockwindow.h"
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
LinkOrigin originOf(const HelpPane *view)
{
    const QString shown = view->shownAddress();
    return pageLinkOrigin(shown.isEmpty() ? view->url() : shown);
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

HelpPane *createHelpBrowser(StudioWindow *window, StudioLinks *links)
{
    HelpPane *view = nullptr;
    StudioDockWindow *browser = webPages().createHelpBrowser(window, "HelpBrowser", &view);
    placeDockWindowClosed(browser, window->perspective());
    QObject::connect(view, &HelpPane::linkClicked, links,
                     [links, view](const QString &link) { links->focusURL(link, originOf(view)); });
    QObject::connect(view, &HelpPane::highlighted, window, [window](const QString &link) {
        if (StudioBrowsing *browsing = studioBrowsing(window))
            browsing->linkHighlighted(link);
    });
    QObject::connect(view, &HelpPane::contextMenuRequested, window, [window](const QPoint &point) {
        if (StudioBrowsing *browsing = studioBrowsing(window))
            browsing->webBrowserContextMenuRequested(point);
    });
    QObject::connect(view, &HelpPane::message, window, &StudioWindow::message);
    connectTextSizes(window);
    LaterObjects::instance().registerObject(QStringLiteral("HelpView"), view);
    return view;
}
