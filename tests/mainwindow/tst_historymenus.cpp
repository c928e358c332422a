// The history lists reached from the real main window's menus and windows:
// File > Recent Files and File > Recent Solutions list the file and
// solution histories newest first and open a chosen record; a history
// window's context menu offers the window's "Open With" tools for the
// record's file; the Latest News window's refresh button reads the
// subscribed (pinned) feeds among the favourites again.

#include "editor/core/codeedit.h"
#include "framework/guibuilder/guibuilder.h"
#include "help/historylistview.h"
#include "help/historymanager.h"
#include "help/historymenu.h"
#include "help/historywindow.h"
#include "help/rsswindow.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiorecentmenus.h"
#include "mainwindow/studiowindow/studioservices.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "support/bookmark.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

namespace {

// Downloads nothing: records what was asked for.
class RecordingDownloads : public QObject, public FeedDownloadService
{
public:
    // Registered by name, so code that looks up "DownloadsWindow" in LaterObjects finds this
    // recorder. It has to exist before the refresh button is clicked.
    RecordingDownloads() { LaterObjects::instance().registerObject(QStringLiteral("DownloadsWindow"), this); }
    // Keeps the address alone; the receiver and its slot are ignored, so no finished download is
    // ever reported back.
    void download(const QString &url, const QString &, int, QObject *, const char *) override { requests.append(url); }
    QStringList requests;
};

// The members are built in the order they are declared, so settings and builder exist before the
// window and are destroyed after it. Moving the window up would break that order.
struct Fixture
{
    StudioSettings settings;
    // The GUI definition, loaded before the window builds its menus.
    GUIBuilder builder;
    // Runs as a member initialiser, where a check macro cannot stand, so the result is kept for
    // the constructor body to check.
    bool loaded = builder.loadDefinition(QStringLiteral(TESSARY_SOURCE_DIR "/mainwindow/app/studio.xml"));
    TestStudioWindow window;

    // A failed load is recorded and leaves the constructor at its first line, before any GUI is
    // created.
    Fixture()
    {
        QVERIFY(loaded);
        window.createGUI();
        // The menu bar is built after createGUI(); fileSubMenu() later searches it.
        if (StudioToolsMenu *tools = StudioToolsMenu::of(&window))
            tools->buildMainMenuBar();
        window.resize(1000, 700);
        window.show();
    }

    // A file of the settings' directory with a record of it visited
    // `daysAgo` days ago in `list`.
    QString visited(HistoryManager *list, const QString &name, int daysAgo, const QString &title = QString())
    {
        // The file is really written, with three lines, so that a record can be opened in an
        // editor or handed to a tool.
        const QString path = settings.directory.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("int x;\nint y;\nint z;\n");
        Bookmark record(path, -1, -1, title.isEmpty() ? name : title, 0, 0, 0, QString(), 0);
        // The visit date is set before storing, because the menus are checked for order by date.
        record.setLastVisited(QDateTime::currentDateTime().addDays(-daysAgo));
        list->store(record);
        return path;
    }

    // The File menu's sub-menu with this caption.
    QMenu *fileSubMenu(const QString &caption) const
    {
        // Without a menu bar the loop runs over an empty list and the result is null, as it is for
        // an unknown caption; callers check for that. Captions are compared with their mnemonic,
        // so "Recent Files" without its ampersand would not match.
        QMenuBar *bar = window.findChild<QMenuBar *>();
        for (QAction *top : bar ? bar->actions() : QList<QAction *>()) {
            if (top->text() != QLatin1String("&File") || !top->menu())
                continue;
            for (QAction *entry : top->menu()->actions()) {
                if (entry->menu() && entry->text() == caption)
                    return entry->menu();
            }
        }
        return nullptr;
    }
};

// The entries of a menu after it was filled, headings left out.
QList<QAction *> entries(QMenu *menu)
{
    // Keeps the menu's order, so index 0 is the topmost entry. Date headings are separator actions
    // and would otherwise be counted as records.
    QList<QAction *> found;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            found.append(action);
    }
    return found;
}

} // namespace

// The history and favourites lists are globals shared by the tests. Each test clears its list
// before use, since a failed check returns early and skips the clearing at the end.
class TestHistoryMenus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recentMenusListTheirHistoryNewestFirst_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("solutions");
        QTest::newRow("files") << "&Recent Files" << false;
        QTest::newRow("solutions") << "Recent Solut&ions" << true;
    }
    void recentMenusListTheirHistoryNewestFirst()
    {
        QFETCH(QString, caption);
        QFETCH(bool, solutions);
        Fixture fixture;
        HistoryManager *list = solutions ? projectHistory : fileHistory;
        QVERIFY(list);
        list->clear();
        QMenu *menu = fixture.fileSubMenu(caption);
        QVERIFY2(menu, qPrintable(caption));
        QCOMPARE(menu->objectName(), QLatin1String(solutions ? "RecentSolutionsMenu" : "RecentFilesMenu"));
        // The menu is filled on this signal, so emitting it stands in for opening the menu. The
        // entries are read again after each emission.
        Q_EMIT menu->aboutToShow();
        QCOMPARE(entries(menu).size(), 1);
        // An empty history shows one disabled entry in place of records.
        QCOMPARE(entries(menu).first()->text(), QStringLiteral("(No History)"));
        QVERIFY(!entries(menu).first()->isEnabled());

        const QString suffix = solutions ? QStringLiteral(".kwp") : QStringLiteral(".c");
        // Stored out of date order on purpose: 3 days old, then today, then 40 days and more. A
        // menu that listed the last stored record first would fail the checks below.
        fixture.visited(list, QStringLiteral("older") + suffix, 3);
        fixture.visited(list, QStringLiteral("newest") + suffix, 0);
        // With the two records above this makes maximumEntries + 5, so the menu has to drop five,
        // and the two recent ones must survive.
        for (int i = 0; i < StudioRecentMenus::maximumEntries + 3; ++i)
            fixture.visited(list, QStringLiteral("old%1").arg(i) + suffix, 40 + i);
        Q_EMIT menu->aboutToShow();
        const QList<QAction *> shown = entries(menu);
        QCOMPARE(shown.size(), StudioRecentMenus::maximumEntries);
        // The file name first, then its directory.
        QVERIFY2(shown.at(0)->text().startsWith(QStringLiteral("newest") + suffix), qPrintable(shown.at(0)->text()));
        QVERIFY2(shown.at(1)->text().startsWith(QStringLiteral("older") + suffix), qPrintable(shown.at(1)->text()));
        // Date headings above the entries, each once.
        int headings = 0;
        for (QAction *action : menu->actions())
            headings += action->isSeparator() ? 1 : 0;
        // Today's record and those at least 40 days old cannot share a heading, so two is the
        // lower bound; the 3-day-old one may add another.
        QVERIFY(headings >= 2);
        list->clear();
    }

    void recentFileOpensInItsEditor()
    {
        Fixture fixture;
        fileHistory->clear();
        const QString path = fixture.visited(fileHistory, QStringLiteral("recent.c"), 0);
        QMenu *menu = fixture.fileSubMenu(QStringLiteral("&Recent Files"));
        QVERIFY(menu);
        Q_EMIT menu->aboutToShow();
        const QList<QAction *> shown = entries(menu);
        QCOMPARE(shown.size(), 1);
        shown.first()->trigger();
        CodeEdit *opened = nullptr;
        // Paths are compared as Path values, not as raw strings.
        for (CodeEdit *editor : fixture.window.codeEditors()) {
            if (editor->path() == Path(path))
                opened = editor;
        }
        QVERIFY(opened);
        fileHistory->clear();
    }

    // The Waypoints window, a history window of the main window: a record's
    // context menu holds "Open Wit&h", the window's own Open With menu with
    // the record's file made the tools' target.
    void historyWindowOffersTheToolsForTheRecord()
    {
        Fixture fixture;
        auto *waypoints = qobject_cast<HistoryWindow *>(LaterObjects::instance().object(QStringLiteral("WaypointList")));
        QVERIFY(waypoints && waypointHistory);
        waypointHistory->clear();
        const QString path = fixture.visited(waypointHistory, QStringLiteral("tools.c"), 0);
        HistoryListView *list = waypoints->listView();
        // Filled again after the record was stored, so that it has a row to find.
        list->populate();
        QTreeWidgetItem *row = nullptr;
        // linkRow() may give null for a row that holds no record, so the link is tested before its
        // bookmark is read.
        for (QTreeWidgetItemIterator it(list); *it; ++it) {
            if (HyperlinkListViewItem *link = HistoryListView::linkRow(*it); link && link->bookmark().url() == path)
                row = *it;
        }
        QVERIFY(row);
        QMenu *toolsMenu = nullptr;
        QStringList texts;
        // The runner receives the menu in place of a popup that would wait for a user. It captures
        // locals by reference, so it is removed before the test ends.
        waypoints->setMenuRunner([&](QMenu *menu, const QPoint &) {
            for (QAction *action : menu->actions()) {
                texts.append(action->text());
                if (action->text() == QLatin1String("Open Wit&h"))
                    toolsMenu = action->menu();
            }
        });
        waypoints->contextMenuRequested(row, QPoint(), 0);
        // The first four entries are fixed in order; further ones are allowed.
        QCOMPARE(texts.mid(0, 4), (QStringList{QStringLiteral("&Open"), QStringLiteral("&Edit..."),
                                               QStringLiteral("Open Wit&h"), QStringLiteral("&Remove")}));
        QVERIFY(toolsMenu);
        // The very same menu object is expected, not a copy with equal entries.
        QCOMPARE(toolsMenu, qobject_cast<QMenu *>(GUIBuilder::lookupWidget(QStringLiteral("OpenWithMenu"))));
        QCOMPARE(StudioToolsMenu::of(&fixture.window)->toolsFile(), path);
        waypoints->setMenuRunner(nullptr);
        waypointHistory->clear();
    }

    void newsRefreshReadsTheSubscribedFeeds()
    {
        Fixture fixture;
        RecordingDownloads downloads;
        QVERIFY(browserFavorites);
        browserFavorites->clear();
        const auto favourite = [](const char *url, bool pinned) {
            Bookmark record(QLatin1String(url), -1, -1, QStringLiteral("Feed"), 0, 0, 0, QString(), 0);
            record.setPinned(pinned);
            browserFavorites->store(record);
        };
        // One favourite for each case: a pinned feed, a feed that is not pinned, and a pinned page
        // that is no feed. The first alone meets both conditions.
        favourite("https://example.org/board.rss", true);
        favourite("https://example.org/unsubscribed.rss", false);
        favourite("https://example.org/page.html", true);
        auto *news = qobject_cast<RSSWindow *>(LaterObjects::instance().object(QStringLiteral("LatestNewsWindow")));
        QVERIFY(news);
        auto *refresh = news->findChild<QToolButton *>(QStringLiteral("LatestNewsRefresh"));
        QVERIFY(refresh);
        refresh->click();
        // click() runs its slots before returning, so there is nothing to wait for. Comparing the
        // whole list also catches a feed requested twice.
        QCOMPARE(downloads.requests, QStringList{QStringLiteral("https://example.org/board.rss")});
        browserFavorites->clear();
    }
};

TESSARY_GUI_TEST_MAIN(TestHistoryMenus)
#include "tst_historymenus.moc"
