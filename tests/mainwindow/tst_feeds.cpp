// The window's location lists and cancellation: news feeds read into the
// news list, favourites, the entries of installed and removed packages, the
// quick project chooser, stepping through the locate target, and the cancel
// request of long operations.

#include "help/historymanager.h"
#include "framework/docking/windowgroup.h"
#include "framework/documents/locateinterface.h"
#include "framework/documents/urlinterface.h"
#include "mainwindow/studiowindow/offeredslot.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiolocationlists.h"
#include "mainwindow/studiowindow/studiopackagerecords.h"
#include "mainwindow/studiowindow/studioservices.h"
#include "settings/macros/studiomacros.h"
#include "support/bookmark.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/project/solutiontreefixture.h"
#include "widgets/inputs/projectselector.h"

#include <QDomDocument>
#include <QTest>

namespace {

// The three items cover the cases feedsIntoNews checks: a title with surplus blanks and no
// category, an item with a category but no description, and a title of blanks only, which must
// yield no record.
const QByteArray rssFeed = R"(<?xml version="1.0"?>
<rss version="2.0"><channel><title>Board News</title>
<item><title>  First   item </title><link>https://example.org/1</link>
<description>Hello</description><pubDate>Tue, 05 Mar 2024 14:07:00 GMT</pubDate></item>
<item><title>Second</title><link>https://example.org/2</link><category>Releases</category></item>
<item><title>   </title><link>https://example.org/3</link></item>
</channel></rss>
)";

// The title is escaped twice: the XML parser turns it into "Fish &amp; chips", and a second
// decoding is needed to reach the expected "Fish & chips". The content likewise becomes two
// paragraphs, of which the one holding just a non-breaking space must be dropped.
const QByteArray atomFeed = R"(<?xml version="1.0"?>
<feed xmlns="http://www.w3.org/2005/Atom"><title>Tool Blog</title>
<entry><title>Fish &amp;amp; chips</title><link href="https://example.org/a"/>
<published>2024-03-05T14:07:00</published><content type="html">&lt;p&gt;x&lt;/p&gt;&lt;p&gt;&amp;nbsp;&lt;/p&gt;</content></entry>
</feed>
)";

// The tests pick records out by position, so the order in which items() returns them is part of
// what they rely on.
QList<Bookmark> records(HistoryManager *list)
{
    return list->items({0, 1, 0}, 9999);
}

QStringList titles(HistoryManager *list)
{
    QStringList found;
    for (const Bookmark &record : records(list))
        found.append(record.title());
    return found;
}

// A page with a location, shown in the main area.
class TestPage : public QWidget, public URLInterface
{
public:
    // A plain QWidget has the policy NoFocus. favouriteTwice needs this page to hold the keyboard
    // focus before it adds a favourite.
    TestPage() { setFocusPolicy(Qt::StrongFocus); }
    Bookmark currentBookmark() override
    {
        // The same address and title on each call, so adding the page twice must meet the same
        // entry.
        return Bookmark(QStringLiteral("https://example.org/page"), -1, -1, QStringLiteral("Page"), 0, 0, 0,
                        QString(), 0);
    }
};

// Forward steps are kept as 1 and backward steps as -1 in one list, so a single comparison checks
// the number, the direction and the order of the calls.
class TestLocate : public LocateInterface
{
public:
    void locateNext() override { steps.append(1); }
    void locatePrevious() override { steps.append(-1); }
    QList<int> steps;
};

// Marked as finished whether or not the file exists; badFeedsChangeNothing uses this to report a
// download whose file is missing.
DownloadInfo downloadInfo(const QString &url, const QString &file)
{
    DownloadInfo info;
    info.url = QUrl(url);
    info.file = Path(file);
    info.finished = true;
    return info;
}

// Downloads by writing the feed's file at once and calling back.
class TestDownloads : public QObject, public FeedDownloadService
{
public:
    // Registering under this name is what lets updateFeed find the service, so the moment a test
    // creates the object decides from when downloads are possible.
    TestDownloads() { LaterObjects::instance().registerObject(QStringLiteral("DownloadsWindow"), this); }
    void download(const QString &url, const QString &directory, int flags, QObject *receiver,
                  const char *slot) override
    {
        // Address, directory and flags are joined by bars, so that one string comparison covers
        // the whole request.
        requests.append(url + QLatin1Char('|') + directory + QLatin1Char('|') + QString::number(flags));
        const DownloadInfo info = downloadInfo(url, file);
        // The direct connection runs the slot before download() returns, so the caller can look at
        // the news list at once. The slot must be given as a bare method name that takes a
        // DownloadInfo; otherwise invokeMethod returns false, which the test sees in this flag.
        invoked = (QMetaObject::invokeMethod(receiver, slot, Qt::DirectConnection, Q_ARG(DownloadInfo, info)));
    }
    QStringList requests;
    // Must be set before the download is requested, since the answer is sent from within
    // download().
    QString file;
    bool invoked = false;
};

class TestUpdateIcon : public QObject, public StudioPackageUpdateIcon
{
public:
    TestUpdateIcon() { LaterObjects::instance().registerObject(QStringLiteral("PackageUpdateIcon"), this); }
    void refresh() override { ++refreshes; }
    int refreshes = 0;
};

// The order of the members matters: the settings are made before the window and outlive it, and
// the lists are looked up from the window, which must exist by then. The fixture does not delete
// the lists.
struct Fixture
{
    StudioSettings settings;
    TestStudioWindow window;
    StudioLocationLists *lists = StudioLocationLists::of(&window);
    QTemporaryDir directory;

    // The address is the same for each file, so feeds read through this helper differ in name and
    // content but not in their source address.
    DownloadInfo download(const QString &name, const QByteArray &bytes)
    {
        return downloadInfo(QStringLiteral("https://example.org/feed"), writeTestFile(directory, name, bytes).toString());
    }
};

} // namespace

// Each test builds its own fixture, but the history lists are globals shared by them all. A test
// that counts records therefore clears the lists it uses first.
class TestFeeds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void feedsIntoNews()
    {
        Fixture fixture;
        QVERIFY(fixture.lists && rssHistory);
        rssHistory->clear();
        fixture.lists->feedDownloadFinished(fixture.download(QStringLiteral("news.rss"), rssFeed));
        QCOMPARE(titles(rssHistory), (QStringList{"First item", "Second"}));
        const QList<Bookmark> rss = records(rssHistory);
        QCOMPARE(rss.at(0).channel(), QStringLiteral("Board News"));
        // Without a category of its own, an item takes the channel's title; the second item keeps
        // "Releases".
        QCOMPARE(rss.at(0).category(), QStringLiteral("Board News"));
        QCOMPARE(rss.at(1).category(), QStringLiteral("Releases"));
        // Plain text is wrapped in a paragraph, and a missing description gives an empty paragraph
        // rather than an empty string.
        QCOMPARE(rss.at(0).content(), QStringLiteral("<p>Hello</p>"));
        QCOMPARE(rss.at(1).content(), QStringLiteral("<p></p>"));
        QCOMPARE(rss.at(0).published(), QDateTime(QDate(2024, 3, 5), QTime(14, 7)));

        fixture.lists->feedDownloadFinished(fixture.download(QStringLiteral("blog.atom"), atomFeed));
        // The Atom entry lands between the two RSS items, as it would by title: "Fir" comes before
        // "Fis", and both before "S". That is why it is read at index 1 below.
        QCOMPARE(titles(rssHistory), (QStringList{"First item", "Fish & chips", "Second"}));
        const Bookmark atom = records(rssHistory).at(1);
        QCOMPARE(atom.url(), QStringLiteral("https://example.org/a"));
        QCOMPARE(atom.channel(), QStringLiteral("Tool Blog"));
        QCOMPARE(atom.contentType(), QStringLiteral("html"));
        QCOMPARE(atom.content(), QStringLiteral("<p>x</p>"));
        QCOMPARE(atom.published(), QDateTime(QDate(2024, 3, 5), QTime(14, 7)));

        // Reading a feed again replaces its records: one per link and title.
        fixture.lists->feedDownloadFinished(fixture.download(QStringLiteral("again.rss"), rssFeed));
        // Three records and not five: the two RSS items are matched with those already there, and
        // the Atom entry stays.
        QCOMPARE(records(rssHistory).size(), 3);
    }

    void updateFeedDownloads()
    {
        Fixture fixture;
        rssHistory->clear();
        // No TestDownloads exists yet, so this call must pass without harm. The comparison with
        // exactly one request below also shows that it is not kept and sent later.
        fixture.lists->updateFeed(QStringLiteral("https://example.org/n.rss"), QStringLiteral("News"));
        TestDownloads downloads;
        downloads.file = writeTestFile(fixture.directory, QStringLiteral("n.rss"), rssFeed).toString();
        fixture.lists->updateFeed(QStringLiteral("https://example.org/n.rss"), QStringLiteral("News"));
        QCOMPARE(downloads.requests, QStringList{QStringLiteral("https://example.org/n.rss|") + userDataDirectory()
                                                 + QStringLiteral("/downloads|13")});
        QVERIFY(downloads.invoked);
        QCOMPARE(records(rssHistory).size(), 2);
    }

    void badFeedsChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("written");
        // The text breaks off after a complete title, so a reader that kept what it had parsed
        // before the error would add a record and fail the test.
        QTest::newRow("not XML") << QByteArray("<rss><channel><item><title>x</title>") << true;
        QTest::newRow("plain text") << QByteArray("no feed here") << true;
        QTest::newRow("no file") << QByteArray() << false;
    }

    void badFeedsChangeNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, written);
        Fixture fixture;
        rssHistory->clear();
        fixture.lists->feedDownloadFinished(fixture.download(QStringLiteral("news.rss"), rssFeed));
        // Created after the good feed has been read, so it counts just the signals the bad one
        // causes. Zero signals also rules out a list that is emptied and filled again with the
        // same two records.
        QSignalSpy changes(rssHistory, &HistoryManager::changed);
        const DownloadInfo info =
            written ? fixture.download(QStringLiteral("bad.rss"), bytes)
                    : downloadInfo(QString(), fixture.directory.filePath(QStringLiteral("missing.rss")));
        fixture.lists->feedDownloadFinished(info);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(records(rssHistory).size(), 2);
    }

    void favouriteTwice()
    {
        Fixture fixture;
        browserFavorites->clear();
        auto *page = new TestPage;
        fixture.window.addEditor(page, nullptr);
        fixture.window.show();
        fixture.window.activateWindow();
        // A widget has the focus only while its window is the active one, so the wait for
        // hasFocus() below could not succeed without this.
        QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
        page->setFocus();
        QTRY_VERIFY(page->hasFocus());
        fixture.lists->addToFavorites();
        fixture.lists->addToFavorites();
        const QList<Bookmark> favourites = records(browserFavorites);
        QCOMPARE(favourites.size(), 1);
        QCOMPARE(favourites.first().url(), QStringLiteral("https://example.org/page"));
        QCOMPARE(favourites.first().hits(), 2);
        // A window without a location adds nothing.
        auto *plain = new QLineEdit;
        // A QLineEdit is no URLInterface, so with the focus here there is no location to add, and
        // the earlier page must not be used in its place.
        fixture.window.addEditor(plain, nullptr);
        plain->setFocus();
        QTRY_VERIFY(plain->hasFocus());
        fixture.lists->addToFavorites();
        QCOMPARE(records(browserFavorites).size(), 1);
    }

    void packageEntries()
    {
        Fixture fixture;
        PackageSystemPackageInfo alpha;
        alpha.name = QStringLiteral("Alpha");
        alpha.title = QStringLiteral("Alpha Board");
        PackageSystemPackageInfo beta;
        beta.name = QStringLiteral("Beta");
        beta.title = QStringLiteral("Beta Library");
        // The lists that packageRemoved must go through. Each ends up with one entry of either
        // package, so that after the removal exactly one is left in each.
        const QList<HistoryManager *> lists{projectHistory, browserHistory, fileHistory, packageDocuments,
                                            browserFavorites};
        for (HistoryManager *list : lists) {
            QVERIFY(list);
            list->clear();
        }
        fixture.lists->packageFileInstalled(&alpha, QStringLiteral("/p/alpha.html"), QStringLiteral("Alpha Manual"),
                                            QStringLiteral("Boards"));
        fixture.lists->packageFileInstalled(&beta, QStringLiteral("/p/beta.html"), QStringLiteral("Beta Manual"),
                                            QStringLiteral("Libraries"));
        const Bookmark entry = records(packageDocuments).first();
        QCOMPARE(entry.title(), QStringLiteral("Alpha Manual"));
        QCOMPARE(entry.category(), QStringLiteral("Boards"));
        // The origin is the package's name and title joined by a semicolon. The entries added by
        // hand below use the same form, so that packageRemoved can tell whose they are.
        QCOMPARE(entry.origin(), QStringLiteral("Alpha;Alpha Board"));
        QVERIFY(entry.pinned());
        // Installed again: one entry, its visit counted.
        fixture.lists->packageFileInstalled(&alpha, QStringLiteral("/p/alpha.html"), QStringLiteral("Alpha Manual"),
                                            QStringLiteral("Boards"));
        QCOMPARE(records(packageDocuments).size(), 2);
        QCOMPARE(records(packageDocuments).first().hits(), 2);
        // packageDocuments is left out because packageFileInstalled has already put one entry of
        // each package there.
        for (HistoryManager *list : {projectHistory, browserHistory, fileHistory, browserFavorites}) {
            list->addPackageFile(QStringLiteral("A page"), QStringLiteral("/p/a"), QString(), 0, false,
                                 QStringLiteral("Alpha;Alpha Board"));
            list->addPackageFile(QStringLiteral("B page"), QStringLiteral("/p/b"), QString(), 0, false,
                                 QStringLiteral("Beta;Beta Library"));
        }
        fixture.lists->packageRemoved(&alpha);
        for (HistoryManager *list : lists) {
            const QStringList left = titles(list);
            QCOMPARE(left.size(), 1);
            // Both "Beta Manual" and "B page" begin with B, so one check serves all five lists.
            QVERIFY(left.first().startsWith(QLatin1Char('B')));
        }
    }

    void locateSteps()
    {
        Fixture fixture;
        fixture.window.setLocateTarget(nullptr);
        // Without a target both steps must do nothing; the comparison below also shows that they
        // are not delivered once a target is set.
        fixture.lists->locateNext();
        fixture.lists->locatePrevious();
        TestLocate target;
        fixture.window.setLocateTarget(&target);
        fixture.lists->locateNext();
        fixture.lists->locateNext();
        fixture.lists->locatePrevious();
        QCOMPARE(target.steps, (QList<int>{1, 1, -1}));
        // The target is a local declared after the fixture, so it is destroyed before the window,
        // which must not be left pointing at it.
        fixture.window.setLocateTarget(nullptr);
    }

    void projectChooserPlace()
    {
        Fixture fixture;
        auto *page = new QLineEdit;
        fixture.window.addEditor(page, nullptr);
        fixture.window.resize(700, 500);
        fixture.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
        fixture.lists->findProject();
        auto *chooser = fixture.window.findChild<ProjectSelector *>();
        QVERIFY(chooser);
        QWidget *shown = fixture.window.editLeftGroup()->activeWidget();
        QVERIFY(shown);
        QCOMPARE(chooser->width(), 370);
        // The chooser is placed in global coordinates, 400 pixels left of the page's top right
        // corner. With its width of 370 it ends 30 pixels short of that edge: a corner at x = 690
        // gives a chooser from 290 to 660.
        QCOMPARE(chooser->pos(), shown->mapToGlobal(shown->rect().topRight()) - QPoint(400, 0));
        QVERIFY(chooser->windowFlags() & Qt::FramelessWindowHint);
        chooser->close();
    }

    void packageUpdateIcon()
    {
        Fixture fixture;
        // Created after the window, so the icon has to be found when the refresh is asked for, not
        // when the window is built.
        TestUpdateIcon icon;
        fixture.lists->refreshPackageUpdateAvailableIcon();
        QCOMPARE(icon.refreshes, 1);
    }

    void cancelRequest()
    {
        Fixture fixture;
        QVERIFY(!fixture.lists->operationCancelled());
        // Escape reaches it by name, as the application object sends it.
        QVERIFY(callOfferedSlot(&fixture.window, "cancelOperation"));
        QVERIFY(fixture.lists->operationCancelled());
        // A new operation starts without the old request.
        fixture.lists->beginCancellableOperation();
        QVERIFY(!fixture.lists->operationCancelled());
        // So does the return to idle.
        fixture.lists->cancelOperation();
        fixture.window.setState(StudioWindow::Idle);
        QVERIFY(!fixture.lists->operationCancelled());
    }

    void cancelWhileBuilding()
    {
        Fixture fixture;
        BasicSolutionTree<TestProjectSystem> tree;
        fixture.window.useProjectSystem(&tree.system);
        fixture.window.setState(StudioWindow::Building);
        fixture.lists->cancelOperation();
        // During a build the request must reach the project system as well as set the window's own
        // flag, which the next line checks.
        QVERIFY(tree.system.isBuildCancelled());
        QVERIFY(fixture.lists->operationCancelled());
        fixture.window.setState(StudioWindow::Idle);
        // The tree is destroyed before the fixture, so the window has to let go of its project
        // system first.
        fixture.window.useProjectSystem(nullptr);
    }
};

// The test class is declared in this source file, so the moc output has to be included after it
// for its slots and meta-object to be defined.
TESSARY_GUI_TEST_MAIN(TestFeeds)
#include "tst_feeds.moc"
