// The package manager wizard driven through its buttons: the summary, the
// sequential and parallel runs, verification of the archives, failed
// downloads, the modified-files page, cancelling, and that a failed update
// leaves the installed package installed; the archives come from a local
// HTTP server through a download queue.

#include "net/downloadtask.h"
#include "packages/download/window/downloadslistview.h"
#include "packages/download/window/downloadswindow.h"
#include "packages/manager/packagemanagerdialog.h"
#include "packages/manager/packagemanagerdialogrun.h"
#include "packages/manager/packagemanagerpackageswidget.h"
#include "packages/manager/packagemanagerprogresswidget.h"
#include "packages/manager/packagemanagersummarywidget.h"
#include "help/web/studiowebwidget.h"
#include "tests/packages/kwqtest.h"
#include "tests/packagesui/packagesuitest.h"
#include "tests/webtest.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace packagesuitest;

namespace {

// Builds one package entry whose archive path is always name-version.kwq, so a served file must
// carry that same name. The md5 attribute is left out for a null string only; an empty but
// non-null one would still be written as md5="". pkg("Alpha", "1.0", QString()) gives
// path="Alpha-1.0.kwq" and no sum.
QString pkg(const QString &name, const QString &version, const QString &md5)
{
    return QStringLiteral("<pkg name=\"%1\" title=\"%1 Pack\"><vers><ver name=\"%2\" path=\"%1-%2.kwq\"%3/></vers></pkg>")
        .arg(name, version, md5.isNull() ? QString() : QStringLiteral(" md5=\"%1\"").arg(md5));
}

// A sandbox with packages offered by a local HTTP server, the archives
// ready to serve.
struct Wizard {
    // Declared before the dialog on purpose: members are destroyed in reverse order, so the dialog
    // goes first, while the package system and the download queue it was given still exist.
    Fixture fixture;
    ServedDownloads downloads;
    // Null until open() has run, so rows can be marked only after that call.
    FakePackageList *list = nullptr;
    std::unique_ptr<PackageManagerDialog> dialog;
    QStringList installOrder;

    // Each name "Name" offered at 1.0 with a right sum unless `sums` says.
    void offer(const QStringList &names, const QMap<QString, QString> &sums = {}, const QString &version = "1.0")
    {
        // Hides the member of the same name: this is the XML text of the entries, gathered so that
        // all names end up in one package list.
        QString list;
        for (const QString &name : names) {
            const QString file = name + "-" + version + ".kwq";
            const QByteArray bytes =
                archiveBytes(fixture.root.path(), file, {QStringLiteral("files/%1/%2.txt").arg(name, version)});
            // A QVERIFY in a helper returns from the helper alone. The failure is recorded, but
            // the calling test goes on with its next line.
            QVERIFY(downloads.server.putFile(file, bytes));
            // An entry in sums replaces the computed sum even when its value is null, in which
            // case pkg() writes no md5 attribute at all.
            list += pkg(name, version, sums.contains(name) ? sums.value(name) : md5Of(bytes));
        }
        fixture.addList(downloads.url(), list);
    }

    // Installs the package's 0.9 archive from a local file.
    void preinstall(const QString &name)
    {
        const QString file = fixture.root.filePath(name + "-0.9.kwq");
        // Called for the file it leaves in the sandbox root, which is the one named above; the
        // returned bytes are not needed here. Version 0.9 keeps its name apart from the 1.0
        // archives that offer() makes by default.
        archiveBytes(fixture.root.path(), name + "-0.9.kwq", {QStringLiteral("files/%1/old.txt").arg(name)});
        PackageInstallOptions options;
        options.fileName = file;
        options.packageName = name;
        // On failure the messages collected by the fixture's user interface become the test's
        // failure text.
        QVERIFY2(fixture.system.install(options), qPrintable(fixture.ui.shown.join('|')));
    }

    // Comes after offer() and preinstall() in the tests, so the dialog starts with the lists and
    // installed packages in place. Held files and onRequest hooks are also set up before the run
    // starts, because the click that starts it does not return until the run stops.
    void open()
    {
        QVERIFY(downloads.started());
        list = new FakePackageList(fixture.system);
        dialog = std::make_unique<PackageManagerDialog>(nullptr, fixture.system, list, &downloads);
        // The dialog is the context object, so the connection ends with it. The names arrive in
        // the order of installation, which parallelOrder() compares with the order of the rows.
        QObject::connect(&fixture.system, &PackageSystem::packageInstalled, dialog.get(),
                         [this](PackageSystemPackageInfo *package) { installOrder.append(package->name); });
        dialog->show();
        // Waits for the window to be on screen before the tests send mouse clicks to its buttons.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // A click is handled before this returns. On the page that starts the run, that covers the
    // whole run, with events still being processed inside it. Tests can therefore check the
    // outcome on the next line, and whatever must happen during the run has to come from timers or
    // signals prepared earlier.
    void next() { QTest::mouseClick(dialog->nextButton(), Qt::LeftButton); }
    void back() { QTest::mouseClick(dialog->backButton(), Qt::LeftButton); }
    QString title() const { return dialog->titleLabel()->text(); }
    QString finished() const { return dialog->finishedPage()->html(); }
    // An empty text means the package's step succeeded. A package without a record gives "(none)"
    // instead, so a step that was never recorded can't pass for a success.
    QString result(const QString &name) const
    {
        for (const PackageManagerRun::Record &record : dialog->runState().records())
            if (record.name == name)
                return record.resultText;
        return QStringLiteral("(none)");
    }
    bool installed(const QString &name) const
    {
        const PackageSystemPackageInfo *record = fixture.system.packageByName(name);
        // A package the system doesn't know gives a null record and counts as not installed.
        return record && record->installed;
    }
    QString packagesFile(const QString &relative) const
    {
        return fixture.root.filePath("packages/" + relative);
    }
};

// Runs before each test function and each data row, so a setting changed by one test doesn't reach
// the next. The answer queue is shared through static calls and would otherwise carry leftover
// answers over. Runs are sequential and archives are kept unless a test says otherwise.
void resetSettings()
{
    setSetting("Environment/Package/Parallel Download And Install", "No");
    setSetting("Environment/Package/Delete Downloads", "No");
    setSetting("Environment/Package/Verify Downloads", "Yes");
    MessageBoxAnswerQueue::clear();
}

} // namespace

class TestPackageWizard : public QObject
{
    Q_OBJECT

private:
    // Kept for the life of the test object, so every setSetting() call of the tests happens while
    // the temporary settings are in place.
    std::unique_ptr<TemporarySettings> m_settings;

private Q_SLOTS:
    void initTestCase() { m_settings = std::make_unique<TemporarySettings>(); }
    void init() { resetSettings(); }

    void noAction()
    {
        Wizard wizard;
        wizard.offer({"Alpha"});
        wizard.open();
        QCOMPARE(wizard.title(), QStringLiteral("Select Packages"));
        QVERIFY(!wizard.dialog->nextButton()->isEnabled());
        // The second argument of mark() is the row's action: 0 for none, 1 to install, 2 to
        // remove, 3 to update and 4 to download only. Next follows it at once, in both directions.
        wizard.list->mark("Alpha", 1);
        QVERIFY(wizard.dialog->nextButton()->isEnabled());
        wizard.list->mark("Alpha", 0);
        QVERIFY(!wizard.dialog->nextButton()->isEnabled());
        // Next is disabled without an action, so the summary can't be reached by clicking and is
        // shown directly.
        wizard.dialog->showPage(wizard.dialog->summaryPage());
        QCOMPARE(wizard.dialog->summaryPage()->heading(), QStringLiteral("<p>No actions have been selected.</p>"));
        // isHidden() is true only if the widget itself was hidden, not merely because a parent
        // isn't visible, so this checks the page's own decision.
        QVERIFY(wizard.dialog->summaryPage()->webWidget()->widget()->isHidden());
        QVERIFY(!wizard.dialog->nextButton()->isEnabled());
    }

    // One remote install and one removal: one after the other.
    void installAndRemove()
    {
        Wizard wizard;
        wizard.offer({"Alpha", "Beta"});
        wizard.preinstall("Beta");
        // Makes sure the file is there beforehand; otherwise its absence after the run would prove
        // nothing about the removal.
        QVERIFY(QFileInfo::exists(wizard.packagesFile("files/Beta/old.txt")));
        wizard.open();
        wizard.list->mark("Alpha", 1);
        wizard.list->mark("Beta", 2);
        wizard.next();
        QCOMPARE(wizard.title(), QStringLiteral("Summary"));
        QCOMPARE(wizard.dialog->summaryPage()->html(),
                 QStringLiteral("<p>Download and install:<ul><li>Alpha Pack 1.0</li></ul></p>"
                                "<p>Remove:<ul><li>Beta Pack 0.9</li></ul></p>"));
        wizard.next();
        QCOMPARE(wizard.title(), QStringLiteral("Finished"));
        QVERIFY(!wizard.dialog->runState().parallelMode());
        QCOMPARE(wizard.finished(), QStringLiteral("<p>Download and install:<ul><li>Alpha Pack 1.0 : <b>OK</b></li>"
                                                   "</ul></p><p>Remove:<ul><li>Beta Pack 0.9 : <b>OK</b></li></ul></p>"));
        QVERIFY(wizard.installed("Alpha"));
        QVERIFY(QFileInfo::exists(wizard.packagesFile("files/Alpha/1.0.txt")));
        QVERIFY(!QFileInfo::exists(wizard.packagesFile("files/Beta/old.txt")));
        // A single request for two actions: the removal of Beta asks nothing of the queue,
        // although Beta 1.0 is on offer.
        QCOMPARE(wizard.downloads.requests.size(), 1);
        QCOMPARE(wizard.downloads.requests.first().flags, 5);
        QCOMPARE(wizard.downloads.server.fileRequests(), QStringList{"Alpha-1.0.kwq"});
        QCOMPARE(wizard.dialog->progressPage()->firstBar()->title(), QStringLiteral("Installing Alpha Pack"));
    }

    // Two remote installs side by side: the archive that arrives first is
    // installed first; bar 2 waits meanwhile.
    void parallelOrder()
    {
        setSetting("Environment/Package/Parallel Download And Install", "Yes");
        Wizard wizard;
        wizard.offer({"Alpha", "Beta"});
        // Beta's archive arrives first; Alpha's only once Beta is installed.
        QVERIFY(wizard.downloads.server.hold("Alpha-1.0.kwq"));
        // With both archives held, nothing can arrive until the test lets it, so the order of
        // arrival doesn't depend on timing.
        QVERIFY(wizard.downloads.server.hold("Beta-1.0.kwq"));
        QStringList waiting;
        wizard.downloads.onRequest = [&wizard, &waiting](int index) {
            // Waits for the second request, counted from 0, so that both downloads have been asked
            // for before anything is released.
            if (index != 1)
                return;
            // The hook is called while the request is still being made. The delay lets the run get
            // back to its event loop and set up its waiting state before the title is read; Beta
            // is released only afterwards, so no archive has arrived at that moment.
            QTimer::singleShot(50, [&wizard, &waiting] {
                waiting.append(wizard.dialog->progressPage()->secondBar()->title());
                wizard.downloads.server.release("Beta-1.0.kwq");
            });
        };
        wizard.open();
        // Alpha is released only when Beta has been installed. A run that handled the archives in
        // row order would wait for Alpha and never get to Beta, so reaching Finished already shows
        // that arrival decides.
        QObject::connect(&wizard.fixture.system, &PackageSystem::packageInstalled, wizard.dialog.get(),
                         [&wizard](PackageSystemPackageInfo *package) {
                             if (package->name == "Beta")
                                 wizard.downloads.server.release("Alpha-1.0.kwq");
                         });
        wizard.list->mark("Alpha", 1);
        wizard.list->mark("Beta", 1);
        wizard.next();
        wizard.next();
        QCOMPARE(wizard.title(), QStringLiteral("Finished"));
        QCOMPARE(waiting, QStringList{"Waiting For Download"});
        QCOMPARE(wizard.installOrder, (QStringList{"Beta", "Alpha"}));
        // In parallel mode the first bar belongs to the downloads and ends on its completed state
        // with no status text left, while the second one follows the installations.
        QCOMPARE(wizard.dialog->progressPage()->firstBar()->title(), QStringLiteral("Download Complete"));
        QCOMPARE(wizard.dialog->progressPage()->firstBar()->status(), QString());
    }

    void verification_data()
    {
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("verify");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("installed");
        // The titles of the message boxes expected during the run. An empty list also demands that
        // no question was asked.
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("right") << "right" << "Yes" << QList<int>{} << QString() << true << QStringList{};
        QTest::newRow("capitals") << "RIGHT" << "Yes" << QList<int>{} << QString() << true << QStringList{};
        // An unset setting counts as "Yes": the bad sum is refused without a question, exactly as
        // in the next row.
        QTest::newRow("unset verifies") << "wrong" << "" << QList<int>{} << "MD5 verification failed" << false
                                        << QStringList{};
        QTest::newRow("wrong") << "wrong" << "Yes" << QList<int>{} << "MD5 verification failed" << false
                               << QStringList{};
        QTest::newRow("no sum, No") << "" << "Yes" << QList<int>{StudioDialog::No} << "Not verified" << false
                                    << QStringList{"Unverified packages"};
        QTest::newRow("no sum, Yes") << "" << "Yes" << QList<int>{StudioDialog::Yes} << QString() << true
                                     << QStringList{"Unverified packages"};
        // With verification off the sum isn't compared, so even a bad one leads to the question
        // about unverified packages. Answering No gives "Not verified", not the MD5 error.
        QTest::newRow("off asks") << "wrong" << "No" << QList<int>{StudioDialog::No} << "Not verified" << false
                                  << QStringList{"Unverified packages"};
    }

    void verification()
    {
        QFETCH(QString, sum);
        QFETCH(QString, verify);
        QFETCH(QList<int>, answers);
        QFETCH(QString, result);
        QFETCH(bool, installed);
        QFETCH(QStringList, asked);
        setSetting("Environment/Package/Verify Downloads", verify);
        Wizard wizard;
        const QByteArray bytes = archiveBytes(wizard.fixture.root.path(), "Alpha-1.0.kwq", {"files/Alpha/1.0.txt"});
        QVERIFY(wizard.downloads.server.putFile("Alpha-1.0.kwq", bytes));
        QString md5 = sum;
        if (sum == "right")
            md5 = md5Of(bytes);
        else if (sum == "RIGHT")
            md5 = md5Of(bytes).toUpper();
        // pkg() drops the attribute only for a null string, and the empty text fetched from the
        // data row isn't null, so it is turned into one here.
        wizard.fixture.addList(wizard.downloads.url(), pkg("Alpha", "1.0", md5.isEmpty() ? QString() : md5));
        // Has to be queued before the run starts, because the question comes up inside the second
        // next() below.
        MessageBoxAnswerQueue::push(answers);
        wizard.open();
        wizard.list->mark("Alpha", 1);
        wizard.next();
        wizard.next();
        QCOMPARE(wizard.title(), QStringLiteral("Finished"));
        QCOMPARE(wizard.result("Alpha"), result);
        QCOMPARE(wizard.installed("Alpha"), installed);
        QCOMPARE(MessageBoxAnswerQueue::log(), asked);
        // Works for both outcomes. With "Not verified" the page must contain "<b>ERROR</b> - Not
        // verified"; with an empty result the searched text shrinks to "<b>ERROR</b> - ", which
        // must not appear at all.
        QCOMPARE(wizard.finished().contains("<b>ERROR</b> - " + result), !result.isEmpty());
    }

    // A 404: the download's error as the result; an update whose download
    // fails leaves the installed package installed.
    void failedDownload_data()
    {
        QTest::addColumn<int>("action");
        QTest::newRow("install") << 1;
        QTest::newRow("update") << 3;
    }

    void failedDownload()
    {
        QFETCH(int, action);
        Wizard wizard;
        wizard.offer({"Alpha"});
        // An update needs something to update: 0.9 with its old.txt is installed first, and both
        // must survive the failed download.
        if (action == 3)
            wizard.preinstall("Alpha");
        // The list still offers the archive with its right sum; only the file behind it is gone,
        // so the failure comes from the server and not from the verification.
        wizard.downloads.server.removeFile("Alpha-1.0.kwq");
        wizard.open();
        wizard.list->mark("Alpha", action);
        wizard.next();
        wizard.next();
        QCOMPARE(wizard.title(), QStringLiteral("Finished"));
        QCOMPARE(wizard.result("Alpha"), QStringLiteral("Cannot download package (HTTP status 404)"));
        QVERIFY(wizard.finished().contains("<b>ERROR</b>"));
        QCOMPARE(wizard.installed("Alpha"), action == 3);
        // Checks the files as well as the record: had the old version been removed before the
        // download was known to be good, old.txt would be gone.
        QCOMPARE(QFileInfo::exists(wizard.packagesFile("files/Alpha/old.txt")), action == 3);
    }

    // "Delete Downloads": in sequential mode also the archives of
    // "Download Only" rows.
    void deleteDownloads()
    {
        setSetting("Environment/Package/Delete Downloads", "Yes");
        Wizard wizard;
        wizard.offer({"Alpha", "Beta"});
        wizard.open();
        wizard.list->mark("Alpha", 1);
        wizard.list->mark("Beta", 4);
        wizard.next();
        wizard.next();
        QCOMPARE(wizard.title(), QStringLiteral("Finished"));
        const QString directory = wizard.fixture.system.downloadsDirectory(QString());
        // Alpha must be gone although it was installed from this very archive: deletion follows
        // installation, as the installed check below confirms.
        QVERIFY(!QFileInfo::exists(directory + "/Alpha-1.0.kwq"));
        QVERIFY(!QFileInfo::exists(directory + "/Beta-1.0.kwq"));
        QVERIFY(wizard.installed("Alpha"));
        QVERIFY(!wizard.installed("Beta"));
    }

    // "Download Only" of a package from a local folder: the archive is
    // copied into the downloads directory, byte for byte, and nothing is
    // asked of the server.
    void localDownloadOnlyCopies()
    {
        Wizard wizard;
        const QString folder = wizard.fixture.root.filePath("local");
        QVERIFY(QDir().mkpath(folder));
        // The archive is written into the folder as well as returned. The file is what the package
        // list points to, and the bytes are what the copy is compared with.
        const QByteArray bytes = archiveBytes(folder, "Alpha-1.0.kwq", {"files/Alpha/1.0.txt"});
        wizard.fixture.addList(QUrl::fromLocalFile(folder), pkg("Alpha", "1.0", md5Of(bytes)));
        wizard.open();
        wizard.list->mark("Alpha", 4);
        wizard.next();
        wizard.next();
        QCOMPARE(wizard.title(), QStringLiteral("Finished"));
        QCOMPARE(wizard.result("Alpha"), QString());
        const QString copy = wizard.fixture.system.downloadsDirectory(QString()) + "/Alpha-1.0.kwq";
        QCOMPARE(kwqtest::readFile(copy), bytes);
        QVERIFY(!wizard.installed("Alpha"));
        QCOMPARE(wizard.downloads.server.fileRequests(), QStringList());
    }

    // An edited installed file: the retitled page lists it; Back returns
    // to page 1 and the page is "Summary" again.
    void modifiedFiles()
    {
        Wizard wizard;
        wizard.offer({"Beta"});
        wizard.preinstall("Beta");
        // Done after the installation and before the removal, so the content on disk no longer
        // matches what was installed.
        QVERIFY(kwqtest::writeFile(wizard.packagesFile("files/Beta/old.txt"), "edited"));
        wizard.open();
        wizard.list->mark("Beta", 2);
        wizard.next();
        // This click would normally carry out the run. The edited file makes it stop at a page
        // that needs another Next, and that page is the summary page under a new title and
        // heading.
        wizard.next();
        QCOMPARE(wizard.title(), QStringLiteral("Modified Files"));
        QCOMPARE(wizard.dialog->summaryPage()->heading(),
                 QStringLiteral("The following modified files will be removed:"));
        QVERIFY2(wizard.dialog->summaryPage()->html().contains("old.txt"),
                 qPrintable(wizard.dialog->summaryPage()->html()));
        wizard.back();
        QCOMPARE(wizard.title(), QStringLiteral("Select Packages"));
        wizard.next();
        QCOMPARE(wizard.title(), QStringLiteral("Summary"));
        // Nothing has been confirmed yet and the file is still edited, so the second pass stops at
        // the same page again. Only the next click lets the removal go ahead.
        wizard.next();
        QCOMPARE(wizard.title(), QStringLiteral("Modified Files"));
        wizard.next();
        QCOMPARE(wizard.title(), QStringLiteral("Finished"));
        QVERIFY(!wizard.installed("Beta"));
    }

    // Cancel on page 1 closes at once; on Progress it asks first, and No
    // lets the run go on.
    void cancel()
    {
        Wizard wizard;
        wizard.offer({"Alpha"});
        wizard.open();
        QTest::mouseClick(wizard.dialog->cancelButton(), Qt::LeftButton);
        QVERIFY(!wizard.dialog->isVisible());
        QVERIFY(MessageBoxAnswerQueue::log().isEmpty());

        // A second, independent sandbox. The first cancel asked nothing, so the log checked at the
        // end can hold only the question of this run.
        Wizard running;
        running.offer({"Alpha"});
        QVERIFY(running.downloads.server.hold("Alpha-1.0.kwq"));
        running.downloads.onRequest = [&running](int) {
            QTimer::singleShot(10, [&running] {
                // The answer must be waiting before the click, since the click opens the question
                // and returns only once it has been answered.
                MessageBoxAnswerQueue::push({StudioDialog::No});
                QTest::mouseClick(running.dialog->cancelButton(), Qt::LeftButton);
                QVERIFY(running.dialog->isVisible());
                // Released after the question, so the run can't finish before Cancel has been
                // clicked.
                running.downloads.server.release("Alpha-1.0.kwq");
            });
        };
        running.open();
        running.list->mark("Alpha", 1);
        running.next();
        running.next();
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"Cancel Installation?"});
        QCOMPARE(running.title(), QStringLiteral("Finished"));
        QVERIFY(running.installed("Alpha"));
    }

    void cancelDuringRun()
    {
        Wizard wizard;
        wizard.offer({"Alpha"});
        QVERIFY(wizard.downloads.server.hold("Alpha-1.0.kwq"));
        wizard.downloads.onRequest = [&wizard](int) {
            // Clicking from a timer rather than from the hook itself lets the request finish being
            // made and puts the click into the event loop of the running installation.
            QTimer::singleShot(10, [&wizard] {
                MessageBoxAnswerQueue::push({StudioDialog::Yes});
                QTest::mouseClick(wizard.dialog->cancelButton(), Qt::LeftButton);
            });
        };
        wizard.open();
        wizard.list->mark("Alpha", 1);
        wizard.next();
        wizard.next();
        // The archive is still held here, so the second next() returned because of the cancelling
        // and not because the download ended.
        QVERIFY(!wizard.dialog->isVisible());
        QVERIFY(wizard.dialog->runState().cancelled());
        QVERIFY(!wizard.installed("Alpha"));
        // The download goes on and ends later; nothing is installed.
        wizard.downloads.server.release("Alpha-1.0.kwq");
        // Processes events until the queue has no active download. The empty error text below
        // shows that the download ended normally and wasn't broken off.
        QTRY_VERIFY(wizard.downloads.queue.activeCount() == 0);
        QCOMPARE(wizard.downloads.queue.tasks().front()->info().errorText, QString());
        QVERIFY(QFileInfo::exists(wizard.fixture.system.downloadsDirectory(QString()) + "/Alpha-1.0.kwq"));
        // Gives a late installation time to happen before checking that there was none.
        QTest::qWait(50);
        QVERIFY(!wizard.installed("Alpha"));
    }

    // The package list rebuilt by the system during the run: the results
    // stay and the page is refreshed once afterwards.
    void listChangedDuringRun()
    {
        Wizard wizard;
        wizard.offer({"Alpha", "Beta"});
        QVERIFY(wizard.downloads.server.hold("Alpha-1.0.kwq"));
        QVERIFY(wizard.downloads.server.hold("Beta-1.0.kwq"));
        wizard.downloads.onRequest = [&wizard](int index) {
            if (index == 1)
                QTimer::singleShot(10, [&wizard] {
                    Q_EMIT wizard.fixture.system.packageListChanged();
                    // Empties the rows behind the run, so the results on the Finished page have to
                    // come from what the run recorded itself.
                    wizard.list->view()->clear();
                    wizard.downloads.server.release("Alpha-1.0.kwq");
                    wizard.downloads.server.release("Beta-1.0.kwq");
                });
        };
        wizard.open();
        wizard.list->mark("Alpha", 1);
        wizard.list->mark("Beta", 1);
        wizard.next();
        // Taken after the Summary page is up, so that only refreshes from the run onwards are
        // counted.
        const int refreshes = wizard.list->refreshes;
        wizard.next();
        QCOMPARE(wizard.title(), QStringLiteral("Finished"));
        QVERIFY(wizard.installed("Alpha"));
        QVERIFY(wizard.installed("Beta"));
        QVERIFY(wizard.finished().contains("Alpha Pack 1.0 : <b>OK</b>"));
        QVERIFY(wizard.finished().contains("Beta Pack 1.0 : <b>OK</b>"));
        // The refresh held during the run, then the Finished page's.
        QCOMPARE(wizard.list->refreshes, refreshes + 2);
    }

    // "&Clear History" in the Downloads window while the run waits for its
    // second archive: the first one's row goes, its result stays, and the
    // run goes on.
    void clearHistoryDuringRun()
    {
        Wizard wizard;
        wizard.offer({"Alpha", "Beta"});
        QVERIFY(wizard.downloads.server.hold("Alpha-1.0.kwq"));
        QVERIFY(wizard.downloads.server.hold("Beta-1.0.kwq"));
        // Shares the wizard's queue, so clearing its history affects the tasks the run is using.
        // Being declared after the wizard, it is destroyed before that queue.
        DownloadsWindow window(nullptr, &wizard.downloads.queue);
        auto *rows = window.findChild<DownloadsListView *>();
        QVERIFY(rows);
        // Stays at -1 if the history was never cleared, which the comparison at the end would then
        // show.
        int cleared = -1;
        wizard.downloads.onRequest = [&](int index) {
            if (index != 1)
                return;
            DownloadTask *first = wizard.downloads.queue.tasks().front();
            // Connected before Alpha is released further down, so the signal can't be missed.
            QObject::connect(first, &DownloadTask::finished, rows, [&] {
                // Put off to the event loop so that the other receivers of finished are done with
                // the task before its row is cleared.
                QTimer::singleShot(0, rows, [&] {
                    rows->clearHistory();
                    // Of the two tasks only the finished one goes, which leaves 1: Beta's, still
                    // held by the server.
                    cleared = int(wizard.downloads.queue.tasks().size());
                    wizard.downloads.server.release("Beta-1.0.kwq");
                });
            });
            wizard.downloads.server.release("Alpha-1.0.kwq");
        };
        wizard.open();
        wizard.list->mark("Alpha", 1);
        wizard.list->mark("Beta", 1);
        wizard.next();
        wizard.next();
        QCOMPARE(wizard.title(), QStringLiteral("Finished"));
        QCOMPARE(cleared, 1);
        QVERIFY(wizard.installed("Alpha"));
        QVERIFY(wizard.installed("Beta"));
        QCOMPARE(wizard.finished(), QStringLiteral("<p>Download and install:<ul><li>Alpha Pack 1.0 : <b>OK</b></li>"
                                                   "<li>Beta Pack 1.0 : <b>OK</b></li></ul></p>"));
        QStringList requested = wizard.downloads.server.fileRequests();
        // The order in which the server sees the two requests isn't part of the test. Comparing
        // the whole list still shows that each archive was fetched exactly once, so the clearing
        // caused no second download.
        requested.sort();
        QCOMPARE(requested, (QStringList{"Alpha-1.0.kwq", "Beta-1.0.kwq"}));
    }
};

TESSARY_WEB_TEST_MAIN(TestPackageWizard)
#include "tst_packagewizard.moc"
