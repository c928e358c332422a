// The Downloads window on the real main window: made once while the window
// is built, registered as "DownloadsWindow" for the requesters and closed at
// its dock site until its commands show it; the window's own feed path
// downloads news feeds through it (hidden, bounded in size) into the news
// list, and with debugging on the network log is a view of the Output
// window.

#include "build/buildlog.h"
#include "console/diagnostictextlogwidget.h"
#include "console/outputwindow.h"
#include "framework/docking/windowgroup.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "help/historymanager.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiobuildlogs.h"
#include "mainwindow/studiowindow/studiolocationlists.h"
#include "mainwindow/studiowindow/studioservices.h"
#include "net/downloadqueue.h"
#include "packages/download/window/downloadslistview.h"
#include "packages/download/window/downloadslistviewitem.h"
#include "packages/download/window/downloadswindow.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/net/scriptedserver.h"

#include <QAction>
#include <QFileInfo>

namespace downloadswiring {

// Climbs the parent chain from the window's parent, so the window itself is not considered, and
// gives the name of the nearest enclosing WindowGroup. The result is empty when no ancestor is
// one, which fails a comparison with a real site name.
QString siteOf(QWidget *window)
{
    for (QWidget *above = window->parentWidget(); above; above = above->parentWidget()) {
        if (auto *site = qobject_cast<WindowGroup *>(above))
            return site->objectName();
    }
    return QString();
}

// Gives -1 when there is no history object, so that a missing history cannot pass for an empty
// one, which counts 0.
int feedItemCount()
{
    return rssHistory ? int(rssHistory->items({0, 1, 0}, 9999).size()) : -1;
}

// The settings are declared before the window, so they are constructed first and destroyed last:
// the window has them for its whole life. Keep this order of the members.
struct Fixture
{
    StudioSettings settings;
    TestStudioWindow window;

    Fixture()
    {
        window.createGUI();
        window.resize(1000, 700);
        window.show();
    }
    // Looks the window up by its registered name, as a requester would, not among the window's
    // children. Null when nothing is registered under that name or the object is of another type.
    DownloadsWindow *downloads() const
    {
        return dynamic_cast<DownloadsWindow *>(LaterObjects::instance().object(QStringLiteral("DownloadsWindow")));
    }
    // The queue's newest download.
    DownloadTask *lastTask() const
    {
        // Call this straight after starting a download: the last entry is the one just requested
        // only while nothing else has been queued. The queue is a single instance that the fixture
        // does not own.
        const auto &tasks = DownloadQueue::instance().tasks();
        return tasks.empty() ? nullptr : tasks.back();
    }
};

} // namespace downloadswiring

using namespace downloadswiring;

// Each test builds its own Fixture and so its own main window; only the scripted server is shared
// between them.
class TestDownloadsWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // When this check fails, Qt Test runs none of the tests, so they can take a running server for
    // granted.
    void initTestCase() { QVERIFY(m_server.start()); }

    void oneWindowClosedAtItsSite()
    {
        Fixture fixture;
        const QList<DownloadsWindow *> windows = fixture.window.findChildren<DownloadsWindow *>();
        QCOMPARE(windows.size(), 1);
        DownloadsWindow *window = windows.first();
        QCOMPARE(fixture.downloads(), window);
        // The same registered object must also be reachable as a FeedDownloadService, the type
        // under which it can serve feed requests.
        QVERIFY(dynamic_cast<FeedDownloadService *>(LaterObjects::instance().object(QStringLiteral("DownloadsWindow"))));
        QCOMPARE(window->objectName(), QStringLiteral("$ide_downloads_window"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Downloads"));
        QCOMPARE(siteOf(window), QStringLiteral("DockRightBottom"));
        // The main window is already shown here, so the window is hidden because it is closed and
        // not because its parent is.
        QVERIFY(!window->isVisible());
    }

    void focusCommandShowsAndFocusesIt()
    {
        Fixture fixture;
        QAction *focus = commandTable ? commandTable->findCommand(QStringLiteral("FocusDownloadsWindow")) : nullptr;
        // Leaves the test when the table or the command is missing, so the next line can use
        // commandTable without a check.
        QVERIFY(focus);
        QVERIFY(commandTable->findCommand(QStringLiteral("ShowDownloadsWindow")));
        // QApplication::focusWidget() reports a widget of the active window only, so the main
        // window has to be active before the command moves the focus.
        QApplication::setActiveWindow(&fixture.window);
        focus->trigger();
        DownloadsWindow *window = fixture.downloads();
        QTRY_VERIFY(window->isVisible());
        // The focus may land on a child or on the window itself; isAncestorOf() is false for the
        // widget itself, hence the second comparison.
        QTRY_VERIFY(window->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == window);
    }

    void feedIsDownloadedHiddenAndRead()
    {
        Fixture fixture;
        StudioLocationLists *lists = StudioLocationLists::of(&fixture.window);
        QVERIFY(lists && rssHistory);
        // Emptied first, so that the two items counted below can only come from this feed.
        rssHistory->clear();
        const QString feed = m_server.url(QStringLiteral("/feed/news")).toString();
        lists->updateFeed(feed, QStringLiteral("News"));
        DownloadTask *task = fixture.lastTask();
        QVERIFY(task);
        QCOMPARE(task->info().url.toString(), feed);
        QVERIFY(task->isHidden());
        QTRY_VERIFY(task->info().finished);
        QCOMPARE(task->info().errorText, QString());
        QCOMPARE(QFileInfo(task->destination()).path(), StudioLocationLists::feedDownloadDirectory());
        // Polled on its own, because a finished download does not by itself mean that its items
        // are in the history yet.
        QTRY_COMPARE(feedItemCount(), 2);
        // No row to see, no history entry.
        DownloadsListViewItem *row = fixture.downloads()->listView()->rowOf(task);
        // A hidden download still has a row in the list; it is the row that is hidden.
        QVERIFY(row && row->isHidden());
        const EnvironmentPropertyValue *history = fixture.settings.settings->setting(
            QStringLiteral("Environment/Internet/Download History"));
        QVERIFY(history);
        // The requested URL contains "feed" in its path, so a recorded entry with that URL would
        // be found by this search.
        QVERIFY(!history->propertyValue().contains(QStringLiteral("feed")));
    }

    void oversizedFeedIsRefused()
    {
        Fixture fixture;
        StudioLocationLists *lists = StudioLocationLists::of(&fixture.window);
        rssHistory->clear();
        lists->updateFeed(m_server.url(QStringLiteral("/bigfeed/17825792")).toString(), QStringLiteral("Big"));
        DownloadTask *task = fixture.lastTask();
        QVERIFY(task);
        // Waits up to 20 seconds instead of the macro's default of five, since far more data may
        // be transferred here.
        QTRY_VERIFY_WITH_TIMEOUT(task->info().finished, 20000);
        QCOMPARE(task->info().errorText, QStringLiteral("download too large"));
        // A refused download leaves neither the final file nor the partial one behind.
        QVERIFY(!QFileInfo::exists(task->destination()));
        QVERIFY(!QFileInfo::exists(task->partPath()));
        // Exactly 0: the history exists (it would be -1 otherwise) and nothing of the refused feed
        // was read into it.
        QCOMPARE(feedItemCount(), 0);
    }

    void networkLogInTheOutputWindow()
    {
        Fixture fixture;
        // Switched on after the window is built and before the download starts, so the setting has
        // to take effect in a running window.
        fixture.settings.set(QStringLiteral("Environment/Internet/Enable Debugging"), QStringLiteral("true"));
        auto *logs = fixture.window.findChild<StudioBuildLogs *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(logs && logs->outputWindow());
        const QUrl url = m_server.url(QStringLiteral("/body/100"));
        fixture.downloads()->download(url, Path(fixture.settings.directory.filePath(QStringLiteral("d"))), nullptr,
                                      DownloadHidden);
        DownloadTask *task = fixture.lastTask();
        QTRY_VERIFY(task->info().finished);
        QVERIFY(logs->outputWindow()->viewNames().contains(QStringLiteral("&Network Log")));
        auto *log = qobject_cast<BuildLog *>(logs->outputWindow()->view(QStringLiteral("&Network Log")));
        QVERIFY(log);
        const QString text = log->textView()->text();
        QVERIFY2(text.contains(QStringLiteral("download: ") + url.toString()), qPrintable(text));
        // The status code line is required only when the settings select Qt's HTTP; with useQtHttp
        // off, this check passes whatever the log holds.
        QVERIFY(text.contains(QStringLiteral("readData: (statusCode = 200)")) || !DownloadSettings::read().useQtHttp);
        QVERIFY(text.contains(QStringLiteral("readFinished: success")));
        fixture.settings.set(QStringLiteral("Environment/Internet/Enable Debugging"), QStringLiteral("false"));
    }

private:
    // A member of the test object, so it outlives each test's Fixture and the downloads started
    // there.
    nettest::ScriptedServer m_server;
};

TESSARY_GUI_TEST_MAIN(TestDownloadsWiring)
#include "tst_downloadswiring.moc"
