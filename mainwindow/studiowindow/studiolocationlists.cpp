/*
 * Links the window to history lists and services that are looked up when needed; where one is
 * absent, the step that needs it is skipped. A feed update is handed to the downloads object,
 * which reports back to feedDownloadFinished; that slot reads and parses the file and passes the
 * document on to the news list. Package and favourite commands edit the history lists directly.
 * cancelOperation only raises a flag, and tells the project system as well when a build is
 * running.
 */
#include "mainwindow/studiowindow/dockplacement.h"
#include "mainwindow/studiowindow/studiolocationlists.h"

#include "framework/docking/windowgroup.h"
#include "framework/documents/locateinterface.h"
#include "framework/documents/urlinterface.h"
#include "help/historymanager.h"
#include "help/rsswindow.h"
#include "icons/images.h"
#include "mainwindow/studiowindow/commandtarget.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiocompanions.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiolinks.h"
#include "mainwindow/studiowindow/studiomenus.h"
#include "mainwindow/studiowindow/studiopackagerecords.h"
#include "mainwindow/studiowindow/studioservices.h"
#include "mainwindow/studiowindow/studiosettingreactions.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "project/projectsystem.h"
#include "settings/macros/studiomacros.h"
#include "support/bookmark.h"
#include "support/diagnosticlog.h"
#include "support/inputfile.h"
#include "widgets/inputs/projectselector.h"

#include <QApplication>
#include <QDomDocument>
#include <QFile>

StudioLocationLists::StudioLocationLists(StudioWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("StudioLocationLists"));
    // The first object registered as "Feeds" is kept, so one that is already there is not
    // replaced.
    if (!LaterObjects::instance().object(QStringLiteral("Feeds")))
        LaterObjects::instance().registerObject(QStringLiteral("Feeds"), this);
    // The Latest News window over the news list, closed at its site until
    // shown. Its records come from downloaded feeds: their links open as
    // links from outside the IDE, which may never run an IDE link.
    if (rssHistory && !LaterObjects::instance().object(QStringLiteral("LatestNewsWindow"))) {
        auto *news = new RSSWindow(rssHistory, tr("Latest News"), QIcon(*newsItemPixmap()), "LatestNewsWindow", window);
        placeDockWindowClosed(window, news);
        // The links, and the reactions below, are looked up at each signal, so they need not exist
        // yet when this constructor runs.
        connect(news, &RSSWindow::linkClicked, this, [window](const QString &url) {
            if (StudioLinks *links = studioLinks(window))
                links->focusURL(url, LinkOrigin::Untrusted);
        });
        connect(news, &RSSWindow::refreshRequested, this, [window] {
            if (StudioSettingReactions *reactions = StudioSettingReactions::of(window))
                reactions->updateFeeds();
        });
    }
}

StudioLocationLists *StudioLocationLists::of(const QObject *window)
{
    // The name must be the one set in the constructor. Only direct children are searched, so an
    // object deeper in the tree is not found.
    return window ? window->findChild<StudioLocationLists *>(QStringLiteral("StudioLocationLists"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void endCancellableOperations(const QObject *window)
{
    if (StudioLocationLists *feeds = StudioLocationLists::of(window))
        feeds->operationsEnded();
}

// ---- feeds

void StudioLocationLists::updateFeed(const QString &url, const QString &title)
{
    Q_UNUSED(title);
    auto *downloads =
        dynamic_cast<FeedDownloadService *>(LaterObjects::instance().object(QStringLiteral("DownloadsWindow")));
    // The finishing slot is passed as text: renaming feedDownloadFinished still compiles, but the
    // download would no longer find it.
    if (downloads)
        downloads->download(url, feedDownloadDirectory(), 13, this, "feedDownloadFinished");
}

bool StudioLocationLists::isFeed(const Bookmark &favourite) const
{
    return favourite.pinned();
}

QString StudioLocationLists::feedDownloadDirectory()
{
    return userDataDirectory() + QStringLiteral("/downloads");
}

void StudioLocationLists::feedDownloadFinished(const DownloadInfo &info)
{
    QFile file(info.file.toString());
    // A non-empty result means the file could not be opened, and the feed is dropped without a log
    // entry. No size limit is set here because the read below takes at most 16 * 1024 * 1024 + 1 =
    // 16777217 bytes.
    if (!openRegularFile(file, unboundedInputFileSize).isEmpty())
        return;
    // One byte over the limit is enough for the parser to refuse the file.
    const QByteArray data = file.read(16 * 1024 * 1024 + 1);
    QDomDocument document;
    QString error;
    if (!HistoryManager::parseFeed(data, document, &error)) {
        // The feed is left out; the diagnostic log says which and why.
        if (logMask & LogErrors)
            logMessage("error", LogNewline, "feed %s not read: %s", qPrintable(info.file.toString()), qPrintable(error));
        return;
    }
    parseRSSFeed(document);
}

void StudioLocationLists::parseRSSFeed(QDomDocument &document)
{
    if (rssHistory)
        rssHistory->readFeed(document);
}

// ---- packages

void StudioLocationLists::packageFileInstalled(PackageSystemPackageInfo *package, const QString &file, const QString &title,
                                       const QString &group)
{
    // The package is recorded as its name, a semicolon and its title: name "abc" and title "Abc
    // Help" give "abc;Abc Help". packageRemoved later passes the name alone.
    if (package && packageDocuments)
        packageDocuments->addPackageFile(title, file, group, 0, true,
                                         package->name + QLatin1Char(';') + package->title);
}

void StudioLocationLists::packageRemoved(PackageSystemPackageInfo *package)
{
    if (!package)
        return;
    // The news list is not among these, so removing a package does not touch it.
    for (HistoryManager *list : {projectHistory, browserHistory, fileHistory, packageDocuments, browserFavorites}) {
        if (list)
            list->removePackage(package->name);
    }
}

// ---- favourites, projects, locations

URLInterface *StudioLocationLists::favoriteCandidate(const StudioWindow &window)
{
    const WindowGroup *group = commandWindowGroup(window);
    // A null active widget and one without a location both end as null here.
    return group ? dynamic_cast<URLInterface *>(group->activeWidget()) : nullptr;
}

void StudioLocationLists::addToFavorites()
{
    URLInterface *location = favoriteCandidate(*m_window);
    if (!location || !browserFavorites)
        return;
    Bookmark bookmark = location->currentBookmark();
    browserFavorites->add(bookmark);
    // The Favorites window may be hidden: the status bar says it was done.
    m_window->showMessage(QStringLiteral("Added to Favorites: ") + bookmark.title());
}

void StudioLocationLists::findProject()
{
    // Nothing keeps a pointer to the selector: as a popup it closes on a click outside it, and
    // closing deletes it.
    auto *selector = new ProjectSelector(m_window, "ProjectSelector", Qt::Popup | Qt::FramelessWindowHint);
    selector->setAttribute(Qt::WA_DeleteOnClose);
    if (StudioMenus *menus = StudioMenus::of(m_window))
        connect(selector, &ProjectSelector::projectSelected, menus,
                qOverload<const QString &>(&StudioMenus::setActiveProject));
    selector->setFixedWidth(370);
    WindowGroup *group = m_window->editLeftGroup();
    QWidget *shown = group ? group->activeWidget() : nullptr;
    // The shown page is preferred as the anchor, then the group itself. Without a group both are
    // null and the popup is not moved.
    QWidget *anchor = shown ? shown : static_cast<QWidget *>(group);
    // The left edge goes 400 pixels left of the anchor's top right corner. With the fixed width of
    // 370, a corner at x = 1000 puts the popup at 600 to 969, which leaves a gap of 30 pixels.
    if (anchor)
        selector->move(anchor->mapToGlobal(anchor->rect().topRight()) - QPoint(400, 0));
    selector->show();
    // Activation follows show() because a hidden window cannot be activated, and precedes
    // setFocus() because keyboard focus takes effect only in the active window.
    selector->activateWindow();
    selector->setFocus(Qt::PopupFocusReason);
}

void StudioLocationLists::locateNext()
{
    if (LocateInterface *target = m_window->locateTarget())
        target->locateNext();
}

void StudioLocationLists::locatePrevious()
{
    if (LocateInterface *target = m_window->locateTarget())
        target->locatePrevious();
}

void StudioLocationLists::refreshPackageUpdateAvailableIcon()
{
    if (auto *icon = dynamic_cast<StudioPackageUpdateIcon *>(
            LaterObjects::instance().object(QStringLiteral("PackageUpdateIcon"))))
        icon->refresh();
}

// ---- cancellation

void StudioLocationLists::cancelOperation()
{
    // The flag is raised in every state, for operations that poll operationCancelled(). A build is
    // also cancelled through the project system.
    m_cancelRequested = true;
    if (m_window->state() == StudioWindow::Building) {
        if (ProjectSystem *system = m_window->projectSystem())
            system->cancelBuild();
    }
}
