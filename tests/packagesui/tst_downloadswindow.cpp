// The Downloads window over a queue of scripted downloads: row heights, the
// order of ended rows, the context menu by a real right click, the folder it
// opens, the painted row, and the network log made once through the host.

#include "build/buildlog.h"
#include "build/contextmenurun.h"
#include "console/diagnostictextlogwidget.h"
#include "icons/images.h"
#include "net/downloadqueue.h"
#include "net/networklog.h"
#include "packages/download/window/downloadslistview.h"
#include "packages/download/window/downloadslistviewitem.h"
#include "packages/download/window/downloadswindow.h"
#include "packages/download/window/networklogview.h"
#include "packages/download/window/packageshost.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "tests/guitest.h"
#include "tests/net/scripteddownloader.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

namespace downloadswindowtest {

using namespace nettest;

// Lets a test open and shut the Output window between messages through output. Each registration
// is appended with its log and name, so a second one for the same log would show in the list's
// size.
class RecordingHost : public PackagesHost
{
public:
    bool outputWindowExists() const override { return output; }
    void registerNetworkLog(BuildLog *log, const QString &name) override { registered.append({log, name}); }
    bool output = false;
    QList<QPair<BuildLog *, QString>> registered;
};

// QDesktopServices::setUrlHandler calls its receiver by method name through the meta-object, so
// this has to be a QObject with Q_OBJECT, and open has to stay a slot under that name.
class UrlRecorder : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }

public:
    QList<QUrl> opened;
};

// Member order matters: members are destroyed from last to first, so the window goes before the
// queue it shows, and the queue before the scripted downloads that its downloaders refer to.
struct Fixture
{
    QTemporaryDir settingsRoot;
    std::unique_ptr<EnvironmentSettings> settings = std::make_unique<EnvironmentSettings>(
        false, settingsRoot.filePath(QStringLiteral("shared")), settingsRoot.filePath(QStringLiteral("version")),
        QStringList{QStringLiteral("UTF-8")});
    QTemporaryDir directory;
    ScriptedDownloads downloads;
    DownloadQueue queue;
    std::unique_ptr<DownloadsWindow> window;

    Fixture()
    {
        // Set before anything is added, so every task gets a scripted downloader. The lambda keeps
        // this, so the fixture has to stay where it was made and must not be copied or moved.
        queue.setDownloaderFactory([this](const DownloadSettings &settings, QObject *parent) -> Downloader * {
            return new ScriptedDownloader(downloads, settings, parent);
        });
        window = std::make_unique<DownloadsWindow>(nullptr, &queue);
        window->resize(420, 300);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // Runs before any member is destroyed, so downloads still held are let go while the queue and
    // the window exist.
    ~Fixture() { downloads.release(); }

    QUrl url(const QString &name) const { return QUrl(QStringLiteral("http://example.org/") + name); }
    // The script is stored under the full URL before the queue is asked, so the downloader finds
    // it however soon it starts. Adding the same name again replaces the earlier script.
    DownloadTask *add(const QString &name, const Attempt &attempt)
    {
        downloads.scripts[url(name).toString()] = {attempt};
        return queue.addDownload(url(name), directory.path(), nullptr, 0);
    }
    DownloadsListViewItem *row(const DownloadTask *task) const { return window->listView()->rowOf(task); }
};

// An attempt that delivers its chunks but then waits for release() before it ends. A total above
// the chunks' size leaves the row partway, such as 100 bytes of 1000.
Attempt running(const QList<QByteArray> &chunks, qint64 total)
{
    Attempt attempt = served(chunks, total);
    attempt.holdEnd = true;
    return attempt;
}

// Records the entries of every context menu and chooses the named one.
class MenuRecorder
{
public:
    // The hook is shared by the whole program and keeps this, so only one recorder can be in use
    // at a time, and it must live as long as menus may open. An entry is matched by its full text
    // including the "&"; without a match null is returned and nothing is chosen.
    MenuRecorder()
    {
        contextmenurun::setHook([this](QMenu *menu) -> QAction * {
            QStringList texts;
            QAction *chosen = nullptr;
            for (QAction *action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                texts.append(action->text());
                if (action->text() == choose)
                    chosen = action;
            }
            menus.append(texts);
            return chosen;
        });
    }
    ~MenuRecorder() { contextmenurun::setHook({}); }

    QList<QStringList> menus;
    QString choose;
};

} // namespace downloadswindowtest

using namespace downloadswindowtest;

class TestDownloadsWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowAndList()
    {
        Fixture fixture;
        QCOMPARE(fixture.window->windowTitle(), QStringLiteral("Downloads"));
        QCOMPARE(fixture.window->dockSite(QString()), QStringLiteral("DockRightBottom"));
        QCOMPARE(fixture.window->listView()->objectName(), QStringLiteral("downloads-list-view"));
        QCOMPARE(fixture.window->listView()->columnCount(), 1);
        QVERIFY(fixture.window->listView()->isHeaderHidden());
    }

    void rowGrowsOnceATotalIsKnown()
    {
        Fixture fixture;
        Attempt attempt = running({QByteArray(100, 'x')}, 1000);
        // Two stops in one attempt: hold keeps back the first chunk, so the row is seen without a
        // total, and the holdEnd set by running() keeps back the end. Each release() below passes
        // one of them.
        attempt.hold = true;
        DownloadTask *task = fixture.add(QStringLiteral("big.bin"), attempt);
        DownloadsListViewItem *row = fixture.row(task);
        QVERIFY(row);
        QTRY_COMPARE(row->height(), 48);
        fixture.downloads.release();
        QTRY_COMPARE(task->info().done, 100);
        QTRY_COMPARE(row->height(), 64);
        fixture.downloads.release();
        QTRY_VERIFY(task->info().finished);
        // The height goes back once the download has ended, although its total is still known.
        QTRY_COMPARE(row->height(), 48);
    }

    void endedRowsSinkBelowRunningOnes()
    {
        Fixture fixture;
        DownloadTask *first = fixture.add(QStringLiteral("first"), served({"1"}, 1, true));
        DownloadTask *second = fixture.add(QStringLiteral("second"), running({"2"}, 10));
        DownloadsListView *list = fixture.window->listView();
        QCOMPARE(list->topLevelItem(0), fixture.row(first));
        fixture.downloads.release(); // the first plays and ends; the second runs on
        QTRY_VERIFY(first->info().finished);
        // Checked without waiting: once the task reads finished, its row must already have moved.
        QCOMPARE(list->topLevelItem(0), fixture.row(second));
        QCOMPARE(list->topLevelItem(1), fixture.row(first));
    }

    void contextMenuByRightClick()
    {
        Fixture fixture;
        DownloadTask *task = fixture.add(QStringLiteral("report.pdf"), served({"pdf"}, 3));
        QTRY_VERIFY(task->info().finished);
        DownloadsListView *list = fixture.window->listView();
        MenuRecorder menus;
        const QRect rect = list->visualItemRect(fixture.row(task));
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, rect.center());
        // Comparing the whole list also proves that the click opened exactly one menu. choose is
        // still empty here, so no entry was triggered.
        QCOMPARE(menus.menus, (QList<QStringList>{{"&View Containing Directory", "&Clear History"}}));

        // The folder of the selected row, as a local-file URL.
        UrlRecorder recorder;
        // Catches file URLs in the recorder, so that no file manager opens on the desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
        fixture.row(task)->setSelected(true);
        menus.choose = QStringLiteral("&View Containing Directory");
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, rect.center());
        // Taken back before the comparison, because a failing QCOMPARE leaves the function and
        // would leave the handler registered for a recorder that is gone.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(recorder.opened, QList<QUrl>{QUrl::fromLocalFile(fixture.directory.path())});

        // Clear History through the menu, on an empty spot of the list.
        menus.choose = QStringLiteral("&Clear History");
        // Five pixels above the bottom edge, well below the single row, so the click hits no item.
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(10, list->viewport()->height() - 5));
        QCOMPARE(menus.menus.size(), 3);
        QTRY_COMPARE(list->topLevelItemCount(), 0);
    }

    void paintedRow()
    {
        Fixture fixture;
        // 300 of 1000 bytes with the end held back, so the row keeps its progress display while it
        // is painted and measured.
        DownloadTask *task = fixture.add(QStringLiteral("part.bin"), running({QByteArray(300, 'p')}, 1000));
        QTRY_COMPARE(task->info().done, 300);
        DownloadsListView *list = fixture.window->listView();
        DownloadsListViewItem *row = fixture.row(task);
        QTRY_COMPARE(row->height(), 64);
        list->viewport()->update();
        QTest::qWait(50);
        const QImage image = list->viewport()->grab().toImage();
        const QRect rect = list->visualItemRect(row);
        QCOMPARE(rect.height(), 64);
        QCOMPARE(image.pixelColor(rect.left() + 20, rect.top()), QColor(204, 204, 204));
        const int iw = downloadPixmap()->width();
        // The bar starts 32 - 8 = 24 pixels below the row's top and 16 to the right of the icon.
        // The first probe is on its left edge at the row's middle, 24 + 8 = 32; the second is on
        // its top edge, 20 pixels further right. Both must have the same grey.
        const int barTop = rect.top() + 64 / 2 - 8;
        QCOMPARE(image.pixelColor(rect.left() + iw + 16, barTop + 8), QColor(163, 163, 163));
        QCOMPARE(image.pixelColor(rect.left() + iw + 16 + 20, barTop), QColor(163, 163, 163));
    }

    void networkLogMadeOnceWithTheOutputWindow()
    {
        Fixture fixture;
        EnvironmentPropertyValue *debugging =
            fixture.settings->setting(QStringLiteral("Environment/Internet/Enable Debugging"));
        QVERIFY(debugging);
        RecordingHost host;
        setPackagesHost(&host);
        NetworkLogView *view = fixture.window->networkLog();

        // Each condition is tested alone: first an Output window with debugging off, then
        // debugging on without an Output window. Neither may create or register a log.
        debugging->setPropertyValue(QStringLiteral("false"));
        host.output = true;
        logNetworkMessage(QStringLiteral("while off"));
        QCOMPARE(host.registered.size(), 0);

        debugging->setPropertyValue(QStringLiteral("true"));
        host.output = false;
        logNetworkMessage(QStringLiteral("no Output window"));
        QCOMPARE(host.registered.size(), 0);
        QVERIFY(!view->log());

        host.output = true;
        logNetworkMessage(QStringLiteral("first line"));
        logNetworkMessage(QStringLiteral("second line"));
        // Two messages but one registration: the second line goes into the log that the first one
        // made.
        QCOMPARE(host.registered.size(), 1);
        QCOMPARE(host.registered.first().second, QStringLiteral("&Network Log"));
        QCOMPARE(host.registered.first().first, view->log());
        QVERIFY(view->log()->textView()->highlightLinks());
        const QString text = view->log()->textView()->text();
        QVERIFY2(text.contains(QStringLiteral("first line")) && text.contains(QStringLiteral("second line")),
                 qPrintable(text));
        // A message logged while there was no Output window is dropped, not kept for the log made
        // later.
        QVERIFY(!text.contains(QStringLiteral("no Output window")));
        // The host is a local of this test, so the global pointer to it is cleared before it goes
        // out of scope.
        setPackagesHost(nullptr);
        debugging->setPropertyValue(QStringLiteral("false"));
    }
};

TESSARY_GUI_TEST_MAIN(TestDownloadsWindow)
#include "tst_downloadswindow.moc"
