// The package manager reached from the real main window: the package
// commands fired through the command table open the wizard over the
// window's package system, a click in a row's action cell marks it, an
// install run to the end announces the installed packages (a remote archive
// downloaded through the download queue), and the status
// bar's two badges are the update badges.

#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiopackagemanager.h"
#include "mainwindow/studiowindow/studiopackagesystem.h"
#include "packages/archive/packagearchive.h"
#include "packages/manager/packagemanagerdialogrun.h"
#include "packages/manager/packagemanagerpackageswidget.h"
#include "packages/manager/packagemanagergroupedlist.h"
#include "packages/manager/packagemanagertreewidget.h"
#include "packages/manager/packagemanagertreewidgetitem.h"
#include "packages/manager/packagemanagersummarywidget.h"
#include "packages/model/packagesystem.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/version.h"
#include "net/downloadqueue.h"
#include "tests/mainwindow/buildtestfixture.h"
#include "tests/net/scriptedserver.h"
#include "tests/packages/kwqtest.h"
#include "tests/webtest.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "framework/guibuilder/actions.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QHeaderView>
#include <QTreeWidget>

#include <functional>

namespace {

// A window over a temporary user directory: "Installed" 1.2.3 installed
// (2.0 offered), "Kit" offered as a local archive.
struct Packages {
    // Members are destroyed in reverse order, so the window goes before the solution whose macros
    // it holds a pointer to, and before the temporary user directory and the settings. Keep the
    // window below them.
    StudioSettings settings;
    HostSolution solution;
    QTemporaryDir user;
    // Null until setUp() gets as far as making it, so system() may be called only after setUp()
    // has returned true.
    std::unique_ptr<BuildTestWindow> window;
    // This initializer calls into the user directory member, which therefore has to be declared
    // above it.
    QString packagesDirectory = user.filePath(QStringLiteral("packages"));

    // `settingsLater`: the settings are made only after the window, as the
    // program makes them.
    bool setUp(bool withPackages = true, bool settingsLater = false)
    {
        if (!solution.setUp(QStringLiteral("Packages")) || !user.isValid())
            return false;
        // The registry is one instance shared by all tests of the process. Clearing the entry
        // before the new window is made keeps a package system registered for an earlier window
        // from being found.
        LaterObjects::instance().registerObject(QStringLiteral("PackageSystem"), nullptr);
        // Set before the window is made, so that the window's packages directory is the one under
        // the temporary directory, where the files below are written and the tests look for
        // installed ones.
        solution.macros.setSystemMacro(QStringLiteral("StudioUserDir"), user.path());
        if (settingsLater)
            settings.settings.reset();
        const QString repository = user.filePath(QStringLiteral("repository"));
        if (withPackages) {
            // The smallest package that can be checked after an install: its XML description and
            // one file, "kit/kit.h", whose presence shows that the archive was really unpacked.
            PackageArchive archive;
            archive.addData("<package name=\"Kit\" version=\"1.0\"/>", QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC),
                            0100644, QStringLiteral("kit_package.xml"));
            archive.addData("int kit;\n", QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC), 0100644,
                            QStringLiteral("kit/kit.h"));
            // The archive is written straight into this directory, so it has to exist first.
            QDir().mkpath(repository);
            archive.write(repository + "/kit-1.0.kwq");
            // The record says 1.2.3 and the list offers 2.0, which makes "Installed" a package
            // with an update. No archive is written for that 2.0, so tests can mark this update
            // but not run it; actionCellUpdatesToTheNewest() builds its own archives for that.
            if (!kwqtest::writeFile(packagesDirectory + "/packages/installed_package.xml",
                            "<package name=\"Installed\" title=\"Installed Pack\" version=\"1.2.3\"/>")
                || !kwqtest::writeFile(repository + "/package.lst",
                               "<packages><pkg name=\"Kit\" title=\"Kit Pack\"><vers><ver name=\"1.0\" "
                               "path=\"kit-1.0.kwq\"/></vers></pkg>"
                               "<pkg name=\"Installed\" title=\"Installed Pack\"><vers><ver name=\"2.0\" "
                               "path=\"installed-2.0.kwq\"/></vers></pkg></packages>"))
                return false;
        }
        window = std::make_unique<BuildTestWindow>(&solution.macros);
        window->createGUI(); // the menus and their command connections, as the program builds them
        StudioPackageSystem *adapter = studioPackageSystem(window.get());
        if (!adapter)
            return false;
        // The repository is added before the refresh below, so that one refresh takes in both the
        // installed records and the offered packages.
        if (withPackages)
            adapter->system().addRepositories({QUrl::fromLocalFile(repository).toString()});
        // No refresh is asked for on this path: the window was made without settings, and the
        // package system has to take them up by itself once they exist.
        if (settingsLater)
            settings.settings = std::make_unique<EnvironmentSettings>(
                false, settings.directory.filePath(QStringLiteral("shared")),
                settings.directory.filePath(QStringLiteral("version")), QStringList{QStringLiteral("UTF-8")});
        else
            adapter->system().refreshPackageList();
        window->show();
        return true;
    }
    // The adapter is dereferenced without a check because setUp() returns false when there is
    // none.
    PackageSystem &system() const { return studioPackageSystem(window.get())->system(); }
};

// Runs `inside` on the package manager once it is up, then cancels it.
void whileOpen(const std::function<void(StudioPackageManagerDialog &)> &inside, bool *seen)
{
    // The timer has to be armed before the command is fired, because the command blocks in the
    // dialog's own event loop and only that loop runs this function. The flag and everything
    // `inside` refers to must live until then.
    QTimer::singleShot(0, [inside, seen] {
        auto *dialog = qobject_cast<StudioPackageManagerDialog *>(QApplication::activeModalWidget());
        // Another modal window, or none yet, counts as "not up": the function arms itself again
        // and tries on the next turn of the loop. If the dialog never comes, the flag stays false.
        if (!dialog) {
            whileOpen(inside, seen);
            return;
        }
        *seen = true;
        // A failed QVERIFY in `inside` returns from that function alone, so the code below still
        // closes the dialog and the blocked command can return.
        inside(*dialog);
        // `inside` may have closed the dialog already, as installThroughTheWizard() does with
        // Finish, and then there is nothing to cancel.
        if (dialog->isVisible())
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
}

// Blocks for as long as the dialog is up, so whatever a function given to whileOpen() stored can
// be read as soon as this returns. A failed check here leaves only this function; the calling test
// goes on.
void fire(const char *name)
{
    QAction *command = commandTable->findCommand(QLatin1String(name));
    QVERIFY2(command, name);
    // Triggering a disabled action does nothing, so without this check a disabled command would
    // show up only as a missing dialog.
    QVERIFY2(command->isEnabled(), name);
    // Earlier requests are dropped so that the check after the trigger can be met only by this
    // command.
    LaterObjects::instance().clearRequests();
    command->trigger();
    QVERIFY2(LaterObjects::instance().requests().contains(QStringLiteral("PackageManagerDialog")),
             qPrintable(LaterObjects::instance().requests().join(' ')));
}

PackageManagerGroupedList *listOf(StudioPackageManagerDialog &dialog)
{
    // Null when the page's list is of another class; manageOpensTheWizard() checks for that, the
    // other callers use the result directly.
    return qobject_cast<PackageManagerGroupedList *>(dialog.packagesPage()->packageList());
}

// "ManagePackages", the package marked for installation, Next to the
// summary, Next to run, Finish: the Finished page's text ("" when the
// wizard never came up).
QString installThroughTheWizard(const QString &name)
{
    bool seen = false;
    QString finished;
    whileOpen(
        [&](StudioPackageManagerDialog &dialog) {
            // Marks the package through the list's own method and not with a click; the mouse path
            // is covered by manageOpensTheWizard() and actionCellUpdatesToTheNewest().
            listOf(dialog)->markInstall(name);
            QTest::mouseClick(dialog.nextButton(), Qt::LeftButton);
            QTest::mouseClick(dialog.nextButton(), Qt::LeftButton);
            // The page is read right after the second click, so the whole run, downloads included,
            // has to be over when that click returns.
            finished = dialog.finishedPage()->html();
            // Closing with Finish makes the dialog invisible, which keeps whileOpen() from
            // clicking Cancel afterwards.
            QTest::mouseClick(dialog.finishButton(), Qt::LeftButton);
        },
        &seen);
    fire("ManagePackages");
    return seen ? finished : QString();
}

} // namespace

class TestPackageManagerWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row. The answer queue is
    // shared, and a test may leave an answer in it: installRunAnnounces() pushes an Ok that a
    // successful run never takes.
    void init() { MessageBoxAnswerQueue::clear(); }

    void manageOpensTheWizard()
    {
        Packages packages;
        QVERIFY(packages.setUp());
        bool seen = false;
        QString title, summary;
        QStringList names;
        whileOpen(
            [&](StudioPackageManagerDialog &dialog) {
                title = dialog.titleLabel()->text();
                PackageManagerGroupedList *list = listOf(dialog);
                QVERIFY(list);
                names = list->packageNames();
                // Sorted because the test is about which packages are listed, not in what order.
                names.sort();
                QTreeWidgetItem *row = list->tree()->findPackageItem(QStringLiteral("Kit"));
                QVERIFY(row);
                const QRect cell = list->tree()->visualItemRect(row);
                // The Action column, after Title, Version, Type and Status.
                const int x = list->tree()->header()->sectionViewportPosition(4) + 4;
                // The height comes from the row and the horizontal position from the header, four
                // pixels inside the column's left edge, so the click lands in the action cell of
                // "Kit" whatever the column widths are.
                QTest::mouseClick(list->tree()->viewport(), Qt::LeftButton, {}, QPoint(x, cell.center().y()));
                QTest::mouseClick(dialog.nextButton(), Qt::LeftButton);
                summary = dialog.summaryPage()->html();
            },
            &seen);
        fire("ManagePackages");
        QVERIFY(seen);
        QCOMPARE(title, QStringLiteral("Select Packages"));
        QCOMPARE(names, (QStringList{"Installed", "Kit"}));
        // Only "Kit" is named although "Installed" has an update on offer: opening the manager
        // this way marks nothing by itself. The heading is "Install" because the archive is local;
        // a remote one gives "Download and install".
        QCOMPARE(summary, QStringLiteral("<p>Install:<ul><li>Kit Pack 1.0</li></ul></p>"));
    }

    void installRunAnnounces_data()
    {
        QTest::addColumn<bool>("settingsLater");
        QTest::newRow("settings first") << false;
        // The package manager takes up the packages directory itself: the
        // run installs there instead of failing without one.
        QTest::newRow("settings after the window") << true;
    }
    void installRunAnnounces()
    {
        QFETCH(bool, settingsLater);
        Packages packages;
        QVERIFY(packages.setUp(true, settingsLater));
        // A failure box would take this answer.
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        // The spy is attached after setUp(), so signals sent while the window and the list were
        // being made do not count towards the single one expected.
        QSignalSpy changed(packages.window.get(), &StudioWindow::installedPackagesChanged);
        const QString finished = installThroughTheWizard(QStringLiteral("Kit"));
        QCOMPARE(finished, QStringLiteral("<p>Install:<ul><li>Kit Pack 1.0 : <b>OK</b></li></ul></p>"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(packages.system().packageByName(QStringLiteral("Kit"))->installed);
        QVERIFY(QFileInfo::exists(packages.packagesDirectory + "/kit/kit.h"));
        // An empty log shows that no box came up; the Ok pushed above is then still queued, and
        // init() clears it before the next row.
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList());
    }

    // A remote source: the list and the archive come over HTTP, the archive
    // through the process's download queue as a hidden row.
    void remoteInstallDownloadsThroughTheQueue()
    {
        nettest::ScriptedServer server;
        QVERIFY(server.start());
        QTemporaryDir scratch;
        PackageArchive archive;
        archive.addData("<package name=\"Kit\" version=\"1.0\"/>", QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC),
                        0100644, QStringLiteral("kit_package.xml"));
        archive.addData("int kit;\n", QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC), 0100644,
                        QStringLiteral("kit/kit.h"));
        archive.write(scratch.filePath("kit-1.0.kwq"));
        // The checksum is taken from the written file, so the list served below describes exactly
        // the bytes that the server hands out.
        const QByteArray bytes = nettest::readFile(scratch.filePath("kit-1.0.kwq"));
        const QString md5 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
        QVERIFY(server.putFile("kit-1.0.kwq", bytes));
        QVERIFY(server.putFile("package.lst", "<packages><pkg name=\"Kit\" title=\"Kit Pack\"><vers><ver name=\"1.0\" "
                                              "path=\"kit-1.0.kwq\" md5=\"" + md5.toLatin1() + "\"/></vers></pkg></packages>"));
        Packages packages;
        // Without the local repository, "Kit" can be known only from the server, and the install
        // cannot succeed from a local archive.
        QVERIFY(packages.setUp(false));
        packages.system().addRepositories({server.filesUrl().toString()});
        packages.system().downloadPackageLists(true); // as the wizard's refresh button
        // The list arrives asynchronously. The wizard must not be opened before "Kit" is known,
        // since the package is marked by name as soon as the dialog is up.
        QTRY_VERIFY_WITH_TIMEOUT(packages.system().packageByName(QStringLiteral("Kit")), 20000);
        const QString finished = installThroughTheWizard(QStringLiteral("Kit"));
        QCOMPARE(finished, QStringLiteral("<p>Download and install:<ul><li>Kit Pack 1.0 : <b>OK</b></li></ul></p>"));
        QVERIFY(QFileInfo::exists(packages.packagesDirectory + "/kit/kit.h"));
        const QUrl archiveUrl = server.url(QStringLiteral("/files/kit-1.0.kwq"));
        const auto &tasks = DownloadQueue::instance().tasks();
        // The queue belongs to the whole process and may hold other tasks, so the download is
        // found by its address. A finished task is expected to be still listed.
        const auto task = std::find_if(tasks.begin(), tasks.end(),
                                       [&](DownloadTask *each) { return each->info().url == archiveUrl; });
        QVERIFY(task != tasks.end());
        QVERIFY((*task)->isHidden());
    }

    // "Installed" 2.0 is installed and 2.0 and 2.1 are offered: the click
    // in its Action cell marks Update to 2.1, the newest version, as
    // Update Packages does; the summary and the run name 2.1 and the file
    // 2.1 brings is installed. A package without a newer version offers no
    // Update: its click goes to Remove.
    void actionCellUpdatesToTheNewest()
    {
        Packages packages;
        QVERIFY(packages.setUp(false));
        const QString repository = packages.user.filePath(QStringLiteral("repository"));
        QDir().mkpath(repository);
        // The two archives differ in their version and in the text of "version.txt", so the
        // installed file itself tells which of them was used.
        for (const char *version : {"2.0", "2.1"}) {
            PackageArchive archive;
            const QDateTime time = QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC);
            archive.addData("<package name=\"Installed\" title=\"Installed Pack\" version=\"" + QByteArray(version)
                                + "\"/>",
                            time, 0100644, QStringLiteral("installed_package.xml"));
            archive.addData("version " + QByteArray(version) + "\n", time, 0100644, QStringLiteral("installed/version.txt"));
            archive.write(repository + QStringLiteral("/installed-%1.kwq").arg(QLatin1String(version)));
        }
        QVERIFY(kwqtest::writeFile(packages.packagesDirectory + "/packages/installed_package.xml",
                                   "<package name=\"Installed\" title=\"Installed Pack\" version=\"2.0\"/>"));
        // "Current" is installed at 1.0 and offered at 1.0, the case without a newer version. Its
        // archive is named in the list below but not written.
        QVERIFY(kwqtest::writeFile(packages.packagesDirectory + "/packages/current_package.xml",
                                   "<package name=\"Current\" title=\"Current Pack\" version=\"1.0\"/>"));
        QVERIFY(kwqtest::writeFile(
            repository + "/package.lst",
            "<packages><pkg name=\"Installed\" title=\"Installed Pack\"><vers>"
            "<ver name=\"2.1\" path=\"installed-2.1.kwq\"/><ver name=\"2.0\" path=\"installed-2.0.kwq\"/></vers></pkg>"
            "<pkg name=\"Current\" title=\"Current Pack\"><vers><ver name=\"1.0\" path=\"current-1.0.kwq\"/></vers>"
            "</pkg></packages>"));
        packages.system().addRepositories({QUrl::fromLocalFile(repository).toString()});
        // setUp() refreshed before these records and this repository existed, so a second refresh
        // is needed to see them.
        packages.system().refreshPackageList();
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        bool seen = false;
        QString chosen, currentAction, updateAction, summary, finished;
        whileOpen(
            [&](StudioPackageManagerDialog &dialog) {
                PackageManagerTreeWidget *tree = listOf(dialog)->tree();
                // The Action column, after Title, Version, Type and Status.
                const int x = tree->header()->sectionViewportPosition(4) + 4;
                const auto clickAction = [&](const QString &name) {
                    PackageManagerTreeWidgetItem *row = tree->findPackageItem(name);
                    QVERIFY(row);
                    // Scrolling comes first, because the row's rectangle is given in viewport
                    // coordinates and changes with the scroll position; a row out of view could
                    // not be clicked.
                    tree->scrollToItem(row);
                    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                                      QPoint(x, tree->visualItemRect(row).center().y()));
                };
                clickAction(QStringLiteral("Current"));
                // Read before the further clicks, since each click on the cell moves the action
                // on.
                currentAction = tree->findPackageItem(QStringLiteral("Current"))->text(4);
                clickAction(QStringLiteral("Current"));
                clickAction(QStringLiteral("Current"));
                clickAction(QStringLiteral("Installed"));
                updateAction = tree->findPackageItem(QStringLiteral("Installed"))->text(4);
                chosen = tree->findPackageItem(QStringLiteral("Installed"))->selectedVersionText();
                QTest::mouseClick(dialog.nextButton(), Qt::LeftButton);
                // Read before the next click, which leaves the summary and starts the run.
                summary = dialog.summaryPage()->html();
                QTest::mouseClick(dialog.nextButton(), Qt::LeftButton);
                finished = dialog.finishedPage()->html();
                QTest::mouseClick(dialog.finishButton(), Qt::LeftButton);
            },
            &seen);
        fire("ManagePackages");
        QVERIFY(seen);
        QCOMPARE(currentAction, QStringLiteral("Remove"));
        QCOMPARE(updateAction, QStringLiteral("Update"));
        QCOMPARE(chosen, QStringLiteral("2.1"));
        // Both versions are on offer, so the summary has to name 2.1 and also be free of 2.0; the
        // first half alone would accept a summary that lists both.
        QVERIFY2(summary.contains(QStringLiteral("Installed Pack 2.1")) && !summary.contains(QStringLiteral("2.0")),
                 qPrintable(summary));
        QVERIFY2(finished.contains(QStringLiteral("Installed Pack 2.1 : <b>OK</b>")), qPrintable(finished));
        QCOMPARE(kwqtest::readFile(packages.packagesDirectory + "/installed/version.txt"), QByteArray("version 2.1\n"));
        // Looked up after the run, so that it shows the installed version as the package system
        // knows it now and not the 2.0 from the start.
        const PackageSystemPackageInfo *record = packages.system().packageByName(QStringLiteral("Installed"));
        QVERIFY(record && record->installed);
        QCOMPARE(versionToString(record->installed->version, true, false, false), QStringLiteral("2.1"));
    }

    void updateAndRemoveCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("statusFilter");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("installedAction");
        // This row expects the wizard to open on the summary with the action already set on
        // "Installed"; 3 is also the value badges() expects after a click on the package badge.
        QTest::newRow("update") << "UpdatePackages" << "Summary" << true << 2 << 3;
        QTest::newRow("remove") << "RemovePackages" << "Select Packages" << true << 1 << 0;
    }

    void updateAndRemoveCommands()
    {
        QFETCH(QString, command);
        QFETCH(QString, page);
        QFETCH(bool, statusFilter);
        QFETCH(int, status);
        QFETCH(int, installedAction);
        Packages packages;
        QVERIFY(packages.setUp());
        bool seen = false;
        QString title;
        bool filterOn = false;
        // The start values match no row of the data, so a value that was never read from the
        // dialog cannot pass the comparisons.
        int filter = -1;
        int action = -1;
        whileOpen(
            [&](StudioPackageManagerDialog &dialog) {
                title = dialog.titleLabel()->text();
                filterOn = listOf(dialog)->statusFilterOn();
                filter = listOf(dialog)->statusFilter();
                // Taken while the dialog is still up, because whileOpen() cancels it as soon as
                // this function returns.
                action = packages.system().packageByName(QStringLiteral("Installed"))->action();
            },
            &seen);
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays valid for the whole call, including the time the dialog is up.
        fire(command.toLatin1().constData());
        QVERIFY(seen);
        QCOMPARE(title, page);
        QCOMPARE(filterOn, statusFilter);
        QCOMPARE(filter, status);
        QCOMPARE(action, installedAction);
    }

    void nothingToShow()
    {
        Packages packages;
        QVERIFY(packages.setUp(false));
        // The answer has to be queued before the command, which blocks in the box. whileOpen() is
        // not used, as no wizard comes up and its timer would keep arming itself.
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        fire("RemovePackages");
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"No packages installed"});
    }

    // The user's move of the packages directory asks whether the old one
    // goes along (the window's own dialog); a move that fails is shown, no
    // longer passed over in silence.
    void directoryMoveFailureShown()
    {
        Packages packages;
        QVERIFY(packages.setUp());
        // A file where the new directory's parent should be.
        const QString blocker = packages.user.filePath(QStringLiteral("blocker"));
        // With a plain file at this path, the directory "blocker/packages" cannot be created,
        // which makes the move fail on any platform.
        QVERIFY(kwqtest::writeFile(blocker, "x"));
        // The answers are taken in order: No to the question about the old directory, then Ok for
        // the failure box. The log compared below has to show the two boxes in that same order.
        MessageBoxAnswerQueue::push({StudioDialog::No, StudioDialog::Ok});
        packages.system().setDestinationDirectory(blocker + QStringLiteral("/packages"), false);
        QCOMPARE(MessageBoxAnswerQueue::log(),
                 (QStringList{"Creating new package directory", "Package installation failure"}));
    }

    void badges()
    {
        Packages packages;
        QVERIFY(packages.setUp());
        const QList<QWidget *> &fields = packages.window->statusFields();
        // The badges are expected as the last two status fields. value() gives null for an index
        // out of range, so too short a list fails the checks below instead of reading past the
        // end.
        auto *release = qobject_cast<StudioReleaseUpdateBadge *>(fields.value(fields.size() - 2));
        auto *badge = qobject_cast<StudioPackageUpdateBadge *>(fields.value(fields.size() - 1));
        QVERIFY(release);
        QVERIFY(badge);
        QCOMPARE(release->objectName(), QStringLiteral("ReleaseUpdateIcon"));
        QCOMPARE(badge->objectName(), QStringLiteral("PackageUpdateIcon"));
        // The registered object and the widget in the status bar must be one and the same, or the
        // refresh below would act on a badge that is not shown.
        QCOMPARE(LaterObjects::instance().object(QStringLiteral("PackageUpdateIcon")), badge);
        dynamic_cast<StudioPackageUpdateIcon *>(LaterObjects::instance().object(QStringLiteral("PackageUpdateIcon")))
            ->refresh();
        // isHidden() tells whether the badge itself was hidden, whatever the state of its parents.
        // It has to show here because 2.0 is offered for the installed 1.2.3.
        QVERIFY(!badge->isHidden());
        bool seen = false;
        int action = -1;
        QString title;
        whileOpen(
            [&](StudioPackageManagerDialog &dialog) {
                title = dialog.titleLabel()->text();
                action = packages.system().packageByName(QStringLiteral("Installed"))->action();
            },
            &seen);
        // The click blocks in the wizard just as a fired command does, so whileOpen() is armed
        // before it. The expected page and action are those of the "UpdatePackages" row above.
        QTest::mouseClick(badge, Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(title, QStringLiteral("Summary"));
        QCOMPARE(action, 3);
    }
};

TESSARY_WEB_TEST_MAIN(TestPackageManagerWiring)
#include "tst_packagemanagerwiring.moc"
