// The product window's load operations on a recording target: download and
// verification of load-file lists, execute and verify of the debug
// projects, the restart, the Download File and Verify File menus, the
// address rules of a file opened alone, programming a project into a
// region, targets without a memory interface, and the entries of the Debug
// menu of the window `studio` starts.

#include "debugger/host/gdbhosttargetinterface.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/product/lumoragdbwindow.h"
#include "mainwindow/product/lumoraloadoperations.h"
#include "support/hexception.h"
#include "target/loadfilewriters.h"
#include "tests/guitest.h"
#include "tests/mainwindow/producttest.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "tests/product/hostide.h"
#include "tests/product/loadtarget.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/menus/studiopopupmenu.h"
#include "console/simpletextdiffwidget.h"
#include "console/verifydiffdialog.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QMenuBar>

using namespace loadtest;

namespace {

// Runs the work and answers the text of the HException it throws (empty
// when it throws none).
template<class Work>
QString failureOf(Work work)
{
    try {
        work();
    } catch (const HException &error) {
        // Only an HException becomes text; other exception types pass on to the caller. An
        // exception with an empty text would read as success, because callers take the empty
        // string to mean that nothing was thrown.
        return error.text();
    }
    return QString();
}

// A list of section files, "parts" separated by '|', entries named a, b, ...;
// a name listed in `disabled` is not enabled.
struct FileList
{
    // Owns the section files while the list below is given plain pointers to them, so a FileList
    // must outlive each use of its list. Holding them by unique_ptr keeps their addresses the same
    // when the vector grows.
    std::vector<std::unique_ptr<SectionFile>> files;
    LoadFileList list;

    // With the layout "0x100+4|0x200+4|0x300+4" and "b" as the disabled names, this makes entries
    // a, b and c at 0x100, 0x200 and 0x300, and b is in the list but not enabled.
    explicit FileList(const QString &layout, const QString &disabled = QString())
    {
        char name = 'a';
        for (const QString &parts : layout.split(QLatin1Char('|'))) {
            files.push_back(std::make_unique<SectionFile>(parts));
            // The letter advances for disabled entries too, so c stays c when b is off. The tests
            // rely on that when they look for "download c 0" in the record.
            const QByteArray entry(1, name++);
            appendLoadFile(list, files.back().get(), entry, !disabled.contains(QLatin1Char(entry.at(0))));
        }
    }
};

// An Intel Hex file of `size` bytes i + seed at the address.
QString hexFile(LoadFixture &f, const QString &name, uint32_t address, uint32_t size, int seed)
{
    const QString path = f.path(QStringLiteral("App/") + name);
    IntelHexBuffer writer(path);
    writer.setAddress(address);
    // The sum is cut to a byte, so the values wrap after 255. Size 16 with seed 1 gives the bytes
    // 1 to 16. The programming test passes the same sizes and seeds to seededBytes to make a
    // memory that already holds the file, so the two patterns have to stay alike.
    for (uint32_t i = 0; i < size; ++i)
        writer.putByte(uint8_t(i + uint32_t(seed)));
    writer.finish(0);
    return path;
}

// The project App with a main load file at 0x100 and one more at 0x200.
void twoProjectFiles(LoadFixture &f)
{
    // Sixteen bytes each put the files at 0x100 to 0x10F and 0x200 to 0x20F. They share no
    // address, so the overlap refusal stays out of the tests that use them.
    f.set(QStringLiteral("external_build_file_name"), hexFile(f, QStringLiteral("main.hex"), 0x100, 16, 1));
    f.set(QStringLiteral("debug_additional_load_file"), hexFile(f, QStringLiteral("more.hex"), 0x200, 16, 2));
}

QStringList answered()
{
    return MessageBoxAnswerQueue::log();
}

QMenu *debugMenuOf(QMainWindow *window)
{
    // The title is compared with its mnemonic sign, so a menu called "Debug" without the ampersand
    // is not found. The result is null when no entry matches, and the caller has to check that
    // before using it.
    for (QAction *entry : studioMenuBar(window)->actions()) {
        if (entry->menu() && entry->menu()->title() == QLatin1String("&Debug"))
            return entry->menu();
    }
    return nullptr;
}

QStringList menuTexts(QMenu *menu)
{
    // The menus are filled when they are about to show. Emitting the signal by hand runs that
    // filling without opening a popup, and it must come before the actions are read or the texts
    // would be those of the previous filling.
    Q_EMIT menu->aboutToShow();
    QStringList texts;
    // A disabled entry gets the suffix " [off]", so one string comparison covers both text and
    // state, as in "(Not connected) [off]".
    for (QAction *entry : menu->actions())
        texts << entry->text() + (entry->isEnabled() ? QString() : QStringLiteral(" [off]"));
    return texts;
}

} // namespace

// Each test makes its own LoadFixture, runs one operation of its window and then compares what the
// recording target, the host and the debuggers noted. The order of the notes is part of what is
// tested. The message box queue is static and therefore shared by all tests, unlike the fixture.
class TestLoadFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Several tests push more answers than they use and compare the whole log, so leftovers of one
    // test would answer or falsify the next one.
    void cleanup() { MessageBoxAnswerQueue::clear(); }

    // ---- Download of a list

    void overlapRefusal_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("downloads");
        const QString refusal = QStringLiteral("cannot download multiple load files because they overlap");
        // The first file covers 0x100 to 0x10F and the second 0x108 to 0x117, so 0x108 to 0x10F
        // belong to both and the list is refused as a whole: not even the first file is
        // downloaded.
        QTest::newRow("two files share bytes") << "0x100+0x10|0x108+0x10" << refusal << QStringList();
        QTest::newRow("two files apart") << "0x100+0x10|0x200+0x10" << QString()
                                         << QStringList{"download a 0", "download b 0"};
        // The sections 0x100 to 0x10F and 0x104 to 0x113 overlap too, but within one file. The
        // rule compares files with each other, so this list is downloaded.
        QTest::newRow("one file overlapping itself")
            << "0x100+0x10,0x104+0x10" << QString() << QStringList{"download a 0"};
    }

    void overlapRefusal()
    {
        QFETCH(QString, layout);
        QFETCH(QString, error);
        QFETCH(QStringList, downloads);
        LoadFixture f;
        FileList files(layout);
        QCOMPARE(failureOf([&] { f.window->downloadLoadFiles(files.list, false); }), error);
        QCOMPARE(f.target.callsMatching(QStringLiteral("download ")), downloads);
        // The overlap must be found before anything is erased; otherwise a refused download would
        // already have cost the target its old contents.
        if (!error.isEmpty())
            QVERIFY(f.target.callsMatching(QStringLiteral("erase")).isEmpty());
        // Both the refused and the completed download have to leave the window as before, with
        // every access that was begun ended and no download marked as running.
        QCOMPARE(f.target.accessDepth(), 0);
        QVERIFY(!f.window->downloadInProgress());
    }

    void eraseBeforeDownload_data()
    {
        QTest::addColumn<bool>("eraseAllFirst");
        QTest::addColumn<QStringList>("erases");
        QTest::newRow("erase all once") << true << QStringList{"eraseAll"};
        // File b is disabled, so its range is neither erased nor downloaded. With the erase of
        // everything, one call takes the place of the calls for the single files.
        QTest::newRow("each enabled file") << false << QStringList{"erase a 0", "erase c 0"};
    }

    void eraseBeforeDownload()
    {
        QFETCH(bool, eraseAllFirst);
        QFETCH(QStringList, erases);
        LoadFixture f;
        f.target.eraseFirst = eraseAllFirst;
        FileList files(QStringLiteral("0x100+4|0x200+4|0x300+4"), QStringLiteral("b"));
        f.window->downloadLoadFiles(files.list, false);
        QCOMPARE(f.target.callsMatching(QStringLiteral("erase")), erases);
        QCOMPARE(f.target.callsMatching(QStringLiteral("download ")), (QStringList{"download a 0", "download c 0"}));
        // One load session around it all.
        QCOMPARE(f.target.callsMatching(QStringLiteral("load ")), (QStringList{"load begin", "load end"}));
    }

    void verificationAfterDownload_data()
    {
        QTest::addColumn<uint>("capabilities");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("verifies");
        // The masks differ in one bit: 0x2F without 0x08 is 0x27, and that bit is the verify
        // capability. Verification needs both the bit and the setting, so each of the two other
        // rows takes away one of them.
        QTest::newRow("verify capability and setting") << 0x2Fu << "Yes" << QStringList{"verify a 1"};
        QTest::newRow("setting off") << 0x2Fu << "No" << QStringList();
        QTest::newRow("no verify capability") << 0x27u << "Yes" << QStringList();
    }

    void verificationAfterDownload()
    {
        QFETCH(uint, capabilities);
        QFETCH(QString, setting);
        QFETCH(QStringList, verifies);
        LoadFixture f;
        QVERIFY(f.settings.set(QStringLiteral("Target/Enable Load Verification"), setting));
        // All bits are cleared first, because setting a mask only adds to what the fixture's
        // target already has. Without this the row "no verify capability" could still find the bit
        // set.
        f.target.setCapability(0xFFFFFFFF, false);
        f.target.setCapability(capabilities, true);
        FileList files(QStringLiteral("0x100+4"));
        // No box is expected here. The answer is there so that an unwanted one would be answered
        // and land in the log, where the last check of this test finds it.
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        f.window->downloadLoadFiles(files.list, false);
        QCOMPARE(f.target.callsMatching(QStringLiteral("verify")), verifies);
        // A verification that follows a download reports only errors. The "Verify complete" box
        // belongs to a verification asked for by itself.
        QVERIFY(!answered().contains(QStringLiteral("Verify complete")));
    }

    // A failing step still ends the load session and the download.
    void failedDownloadEndsTheSession()
    {
        LoadFixture f;
        // The target reports a mismatch for entries with a name in this set, whatever their bytes
        // are, which makes the verification after the download fail.
        f.target.mismatching.insert(QStringLiteral("a"));
        QVERIFY(f.settings.set(QStringLiteral("Target/Enable Load Verification"), QStringLiteral("Yes")));
        FileList files(QStringLiteral("0x100+4"));
        // No declines the comparison of file and target. The answer Yes opens the comparison
        // dialog, which mismatchComparison covers.
        MessageBoxAnswerQueue::push({StudioDialog::No});
        // The call is not wrapped in failureOf: a mismatch is reported by the message box and the
        // function returns normally, so an exception here would fail the test.
        f.window->downloadLoadFiles(files.list, false);
        QCOMPARE(answered(), QStringList{"Verifier has found errors"});
        QCOMPARE(f.target.accessDepth(), 0);
        QVERIFY(!f.window->isTargetBusy());
    }

    // A mismatch answered Yes compares what the file holds with what the
    // target read back, under the file's name and the target's.
    void mismatchComparison_data()
    {
        QTest::addColumn<bool>("programming");
        QTest::addColumn<QString>("fileTitle");
        QTest::newRow("verify a list") << false << "main.hex";
        QTest::newRow("programming") << true << "main.hex";
    }

    void mismatchComparison()
    {
        QFETCH(bool, programming);
        QFETCH(QString, fileTitle);
        LoadFixture f;
        twoProjectFiles(f);
        // Takes the second file out again, so that one file is verified and exactly one box is
        // asked.
        f.set(QStringLiteral("debug_additional_load_file"), QString());
        QStringList titles;
        // Stays -1 when the comparison dialog never shows, so the final check for more than 0
        // fails for a missing dialog as well as for one without differences.
        int differences = -1;
        QTimer closer;
        // The dialog is modal and blocks the call that opens it, so it can only be read from
        // inside its own event loop. The timer looks every 20 ms, does nothing until the dialog is
        // the active modal widget, then copies what is needed and rejects it, which lets the
        // blocked operation return.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<VerifyDiffDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            for (QLabel *label : dialog->findChildren<QLabel *>())
                titles << label->text();
            differences = dialog->diffWidget()->differentLineCount();
            dialog->reject();
        });
        closer.start(20);
        MessageBoxAnswerQueue::push({StudioDialog::Yes});
        // The two paths get their mismatch differently. Programming with 0x200 only verifies, and
        // the fixture's memory was not filled with the file's bytes, so the contents really
        // differ. The list verification is made to fail by name.
        if (programming) {
            f.window->loadOperations().setProgrammingOptions(0x200);
            f.window->programProject(f.project, QStringLiteral("Debug"));
        } else {
            f.target.mismatching.insert(QStringLiteral("main.hex"));
            LoadFileList list;
            f.window->list.loadProjectLoadFiles(f.project, QStringLiteral("Debug"), list);
            f.window->verifyLoadFiles(list, false, true, false);
            // The list was filled by loadProjectLoadFiles, which opens the project's files, so
            // this caller has to give them back. The programming path above opens and closes its
            // own.
            f.window->list.closeLoadFiles(list);
        }
        QCOMPARE(answered(), QStringList{"Verifier has found errors"});
        QVERIFY2(titles.contains(fileTitle), qPrintable(titles.join(QLatin1Char('|'))));
        QVERIFY2(titles.contains(QStringLiteral(" - Board")), qPrintable(titles.join(QLatin1Char('|'))));
        QVERIFY(differences > 0);
        QCOMPARE(f.target.accessDepth(), 0);
    }

    // ---- Execute and verify of the debug projects

    void verifyCompletePerRegion()
    {
        LoadFixture f;
        f.target.regions = {QStringLiteral("Flash"), QStringLiteral("RAM")};
        f.set(QStringLiteral("external_build_file_name"), hexFile(f, QStringLiteral("main.hex"), 0x100, 8, 1));
        ProjectElement *other = f.tree.project(QStringLiteral("Lib"), QStringLiteral("Executable"));
        QDir(f.settings.directory.path()).mkpath(QStringLiteral("Lib"));
        f.tree.set(other, QStringLiteral("external_build_file_name"),
                   hexFile(f, QStringLiteral("lib.hex"), 0x400, 8, 3));
        f.window->addProject(f.project, QStringLiteral("Debug"));
        f.window->addProject(other, QStringLiteral("Debug"));
        // Two projects times two regions make four boxes. The fifth answer is a spare, so that a
        // box too many shows as a wrong count.
        MessageBoxAnswerQueue::push({StudioDialog::Ok, StudioDialog::Ok, StudioDialog::Ok, StudioDialog::Ok,
                                     StudioDialog::Ok});
        f.window->debugExecuteVerify(f.project, QStringLiteral("Debug"), false);
        QCOMPARE(answered().count(QStringLiteral("Verify complete")), 4);
        // The regions are gone through inside the loop over the projects: main.hex is verified in
        // Flash and RAM before lib.hex is. Swapping the loops would give Flash, Flash, RAM, RAM.
        QCOMPARE(f.target.callsMatching(QStringLiteral("select ")),
                 (QStringList{"select Flash", "select RAM", "select Flash", "select RAM"}));
        QCOMPARE(f.target.callsMatching(QStringLiteral("verify ")),
                 (QStringList{"verify main.hex 0", "verify main.hex 0", "verify lib.hex 0", "verify lib.hex 0"}));
        // Completed: the files went back and the entries hold none.
        for (DebugProject *entry : f.window->debugProjects())
            QVERIFY(entry->loadFiles.empty());
        // The access is finished once for the whole run, not once per file or region.
        QCOMPARE(f.target.callsMatching(QStringLiteral("finishAccess")), QStringList{"finishAccess 1"});
    }

    void additionalConfigurationNotDownloaded()
    {
        LoadFixture f;
        f.set(QStringLiteral("external_build_file_name"), hexFile(f, QStringLiteral("main.hex"), 0x100, 8, 1));
        f.set(QStringLiteral("external_start_address"), QStringLiteral("0x1C1"));
        // The list is separated by semicolons and here has a piece that is only a line break
        // between its two names. Release must still be recognised as an additional configuration.
        // Test is named without having a debug project.
        f.set(QStringLiteral("debug_additional_configurations"), QStringLiteral("Release;\r\n;Test"));
        DebugProject *first = f.window->addProject(f.project, QStringLiteral("Debug"));
        DebugProject *second = f.window->addProject(f.project, QStringLiteral("Release"));
        // The last argument chooses the operation: true downloads and starts the programs, false
        // verifies them, as in verifyCompletePerRegion.
        f.window->debugExecuteVerify(f.project, QStringLiteral("Debug"), true);
        // Both debug projects belong to App, but Release is an additional configuration of Debug,
        // so main.hex goes to the target once and not a second time for Release.
        QCOMPARE(f.target.callsMatching(QStringLiteral("download ")), QStringList{"download main.hex 0"});
        // The address is kept as a number written anew, hence the lower case: "0x1C1" in the
        // property becomes "0x1c1" here and in the debugger's start command.
        QCOMPARE(first->startLocation, QStringLiteral("0x1c1"));
        // Both programs run, the first from its entry point.
        QCOMPARE(static_cast<LoadDebugger *>(first->debugger)->log.filter(QStringLiteral("start")),
                 QStringList{"start 0x1c1"});
        QCOMPARE(static_cast<LoadDebugger *>(second->debugger)->log.filter(QStringLiteral("start")).size(), 1);
        QCOMPARE(f.window->activeDebugProject(), first);
    }

    void autoDisconnect_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("connected");
        QTest::newRow("on") << "Yes" << false;
        QTest::newRow("off") << "No" << true;
    }

    void autoDisconnect()
    {
        QFETCH(QString, setting);
        QFETCH(bool, connected);
        LoadFixture f;
        QVERIFY(f.settings.set(QStringLiteral("Target/Auto Disconnect"), setting));
        f.set(QStringLiteral("external_build_file_name"), hexFile(f, QStringLiteral("main.hex"), 0x100, 8, 1));
        f.window->addProject(f.project, QStringLiteral("Debug"));
        f.window->debugExecuteVerify(f.project, QStringLiteral("Debug"), true);
        // The download is there in both rows, which shows that the automatic disconnect comes
        // after the work and does not replace it.
        QCOMPARE(f.target.callsMatching(QStringLiteral("download ")).size(), 1);
        QCOMPARE(f.window->targetInterface() != nullptr, connected);
    }

    void restartDownloadsAgain_data()
    {
        QTest::addColumn<bool>("keepsProgram");
        QTest::addColumn<QStringList>("downloads");
        QTest::newRow("target keeps the program") << true << QStringList();
        QTest::newRow("target loses the program") << false << QStringList{"download a 1"};
    }

    void restartDownloadsAgain()
    {
        QFETCH(bool, keepsProgram);
        QFETCH(QStringList, downloads);
        LoadFixture f;
        f.target.keepOnRestart = keepsProgram;
        DebugProject *entry = f.window->addProject(f.project, QStringLiteral("Debug"));
        FileList files(QStringLiteral("0x100+4"));
        // The entry gets a plain pointer to a file that the local FileList owns, as if an earlier
        // start had left its load files with the project.
        appendLoadFile(entry->loadFiles, files.files.front().get(), "a", true);
        entry->startLocation = QStringLiteral("0x100");
        f.window->debugRestartClicked();
        QCOMPARE(f.target.callsMatching(QStringLiteral("download ")), downloads);
        // The target is released only when the program has to be downloaded again. A target that
        // keeps its program is just stopped and started at the stored location.
        QCOMPARE(f.target.callsMatching(QStringLiteral("release")).size(), keepsProgram ? 0 : 1);
        QCOMPARE(f.target.callsMatching(QStringLiteral("stop")), QStringList{"stop"});
        QCOMPARE(static_cast<LoadDebugger *>(entry->debugger)->log.filter(QStringLiteral("start")),
                 QStringList{"start 0x100"});
        QCOMPARE(f.window->state(), int(StudioWindow::DebugRunning));
        QVERIFY(f.window->debugTimer()->isActive());
        // The restart leaves the timer running, and it is stopped here so that it cannot fire
        // while the fixture is taken down.
        f.window->debugTimer()->stop();
        // The FileList was made after the fixture and is destroyed before it. Without this line
        // the window's entry would be left with a pointer to a file that is already gone.
        entry->loadFiles.clear();
    }

    // The restart command reports a failed download again; the session
    // stays.
    void restartReportsFailure()
    {
        LoadFixture f;
        f.target.keepOnRestart = false;
        // Without a memory interface the download would have to go through the debugger, and the
        // fixture's debuggers do not download unless told to. As the target also loses its
        // program, the restart must download and fails.
        f.target.noMemory = true;
        DebugProject *entry = f.window->addProject(f.project, QStringLiteral("Debug"));
        FileList files(QStringLiteral("0x100+4"));
        appendLoadFile(entry->loadFiles, files.files.front().get(), "a", true);
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        // Called without failureOf, because the command catches the error itself and shows it in
        // the "Error reported" box.
        f.window->debugRestartClicked();
        QCOMPARE(answered(), QStringList{"Error reported"});
        QCOMPARE(f.window->debugProjects().size(), 1);
        QCOMPARE(f.target.accessDepth(), 0);
        entry->loadFiles.clear();
    }

    // ---- Download File and Verify File

    void menus_data()
    {
        QTest::addColumn<bool>("verify");
        QTest::addColumn<int>("connection"); // 0 none, else the capability bits + 1
        QTest::addColumn<QStringList>("texts");
        const QStringList downloads{"Download Binary File...", "Download Intel Hex File...", "Download Hex File...",
                                    "Download TI Hex File...", "Download Motorola S-Record File..."};
        const QStringList verifies{"Verify Binary File...", "Verify Intel Hex File...", "Verify Hex File...",
                                   "Verify TI Hex File...", "Verify Motorola S-Record File..."};
        QTest::newRow("download, not connected") << false << 0 << QStringList{"(Not connected) [off]"};
        // 0x28 has the verify bit 0x8 but not the download bit 0x4. The row "verify, no
        // capability" below is the reverse case.
        QTest::newRow("download, no capability") << false << 0x28 + 1 << QStringList{"(Target can't download) [off]"};
        QTest::newRow("download") << false << 0x4 + 1 << downloads;
        QTest::newRow("verify, not connected") << true << 0 << QStringList{"(Not connected) [off]"};
        QTest::newRow("verify, no capability") << true << 0x4 + 1 << QStringList{"(Target can't verify) [off]"};
        // 0x20008 is 0x8 with 0x20000 added. The verify bit is present, yet the second bit
        // overrules it, so the menu must test both.
        QTest::newRow("verify, verification refused") << true << 0x20008 + 1
                                                      << QStringList{"(Target can't verify) [off]"};
        QTest::newRow("verify") << true << 0x8 + 1 << verifies;
    }

    void menus()
    {
        QFETCH(bool, verify);
        QFETCH(int, connection);
        QFETCH(QStringList, texts);
        LoadFixture f;
        if (connection) {
            f.target.setCapability(0xFFFFFFFF, false);
            f.target.setCapability(uint32_t(connection - 1), true);
        } else {
            // The fixture begins with a target connected, so the unconnected rows have to take it
            // away.
            f.window->connectTarget(nullptr);
        }
        QMenu *menu = verify ? f.window->targetVerifyMenu() : f.window->targetDownloadMenu();
        QCOMPARE(menuTexts(menu), texts);
        QCOMPARE(menuTexts(menu), texts); // filled anew, not appended
        // Five entries mean the full menu, one per file format. The other rows hold a single
        // disabled line that cannot be triggered.
        if (texts.size() == 5) {
            // An entry asks for a file of its format.
            QString asked;
            f.window->loadOperations().setFileQuestion([&](const QString &caption, const QString &) {
                asked = caption;
                return QString();
            });
            // The entries are in the order of the format numbers, so index 1 is Intel Hex. The
            // question answers with an empty path, which counts as a cancel and ends the command
            // quietly.
            menu->actions().at(1)->trigger();
            QCOMPARE(asked, verify ? QStringLiteral("Select ihex file to verify")
                                   : QStringLiteral("Select ihex file to download"));
            // A binary file without a load address: the entry reports it.
            const QString rom = f.write(QStringLiteral("App/image.rom"), "ROM!");
            f.window->loadOperations().setFileQuestion([&](const QString &, const QString &) { return rom; });
            MessageBoxAnswerQueue::push({StudioDialog::Ok});
            // The menu entry turns the exception into a message box. Calling downloadLoadFile
            // directly lets the same error through, as downloadMenuEntry checks.
            menu->actions().at(0)->trigger();
            QCOMPARE(answered(), QStringList{"Error reported"});
        }
    }

    void downloadMenuEntry_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("verify");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("calls");
        // A binary file carries no addresses, so the load address must come from the project or
        // from a question. The fixture's window leaves the question unanswered, and the operation
        // fails before the target is touched.
        QTest::newRow("binary without a load address")
            << 0 << "image.rom" << false << "Select bin file to download" << "bin (*.bin *.rom);;All Files (*)"
            << "No load address specified" << QStringList();
        QTest::newRow("intel hex") << 1 << "main.hex" << false << "Select ihex file to download"
                                   << "ihex (*.hex);;All Files (*)" << QString()
                                   << QStringList{"reset 1 1", "download main.hex 0", "finishAccess 1"};
        QTest::newRow("verify intel hex")
            << 1 << "main.hex" << true << "Select ihex file to verify" << "ihex (*.hex);;All Files (*)" << QString()
            << QStringList{"reset 1 1", "verify main.hex 0", "finishAccess 1"};
        // Cancelling the file question is no error: nothing is thrown, and the target is not even
        // reset.
        QTest::newRow("cancelled") << 1 << "" << false << "Select ihex file to download"
                                   << "ihex (*.hex);;All Files (*)" << QString() << QStringList();
    }

    void downloadMenuEntry()
    {
        QFETCH(int, format);
        QFETCH(QString, file);
        QFETCH(bool, verify);
        QFETCH(QString, caption);
        QFETCH(QString, filter);
        QFETCH(QString, error);
        QFETCH(QStringList, calls);
        LoadFixture f;
        const QString hex = hexFile(f, QStringLiteral("main.hex"), 0x100, 8, 1);
        const QString rom = f.write(QStringLiteral("App/image.rom"), "ROM!");
        QStringList asked;
        f.window->loadOperations().setFileQuestion([&](const QString &shownCaption, const QString &shownFilter) {
            asked << shownCaption << shownFilter;
            return file.isEmpty() ? QString() : (file == QLatin1String("main.hex") ? hex : rom);
        });
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        QCOMPARE(failureOf([&] {
                     if (verify)
                         f.window->loadOperations().verifyLoadFile(format);
                     else
                         f.window->loadOperations().downloadLoadFile(format);
                 }),
                 error);
        QCOMPARE(asked, (QStringList{caption, filter}));
        // The load address is asked for once and only for the binary format, since the hex file
        // states its own addresses.
        QCOMPARE(f.window->loadQuestions, format == 0 ? 1 : 0);
        // Keeps these four kinds of calls in the order they came, so the comparison also proves
        // that the reset comes before the transfer and finishAccess after it.
        QStringList seen = f.target.calls.filter(QRegularExpression(QStringLiteral("^(reset|download|verify|finishAccess)")));
        QCOMPARE(seen, calls);
        if (verify)
            QCOMPARE(answered(), QStringList{"Verify complete"});
    }

    // A failed download from the menu still gives the file back and ends the access.
    void menuFailureGivesTheFileBack()
    {
        LoadFixture f;
        f.target.noMemory = true; // and no debugger to write it
        const QString hex = hexFile(f, QStringLiteral("main.hex"), 0x100, 8, 1);
        f.window->loadOperations().setFileQuestion([&](const QString &, const QString &) { return hex; });
        QCOMPARE(failureOf([&] { f.window->loadOperations().downloadLoadFile(1); }), QStringLiteral("Target has no memory interface"));
        // The file was opened by the operation itself, so the operation must close it on the
        // failing path too.
        QCOMPARE(f.window->factory.closed, 1);
        // The argument tells how the access ended: 0 after a failure here, 1 in the rows of
        // downloadMenuEntry that succeed.
        QCOMPARE(f.target.callsMatching(QStringLiteral("finishAccess")), QStringList{"finishAccess 0"});
        QCOMPARE(f.target.accessDepth(), 0);
    }

    // A failed download of one file still ends the access (finishAccess).
    void oneFileFailureFinishesAccess()
    {
        LoadFixture f;
        f.target.noMemory = true; // and no debugger to write it
        FileList files(QStringLiteral("0x100+4"));
        // The file is handed in by the caller and stays the caller's, so only the end of the
        // access is checked, not a closing as in the menu test.
        QCOMPARE(failureOf([&] { f.window->loadOperations().downloadFile(files.files.front().get(), QStringLiteral("a")); }),
                 QStringLiteral("Target has no memory interface"));
        QCOMPARE(f.target.callsMatching(QStringLiteral("finishAccess")), QStringList{"finishAccess 0"});
        QCOMPARE(f.target.accessDepth(), 0);
    }

    void openLoadFileAddresses_data()
    {
        QTest::addColumn<QString>("loadAddress");
        QTest::addColumn<QString>("error");
        QTest::addColumn<qulonglong>("address");
        // The prefix decides the base: "0x2000" is 8192, "010" with its leading zero is octal and
        // gives 8, and "4096" is read as decimal.
        QTest::newRow("hexadecimal") << "0x2000" << QString() << 8192ull;
        QTest::newRow("octal") << "010" << QString() << 8ull;
        QTest::newRow("decimal") << "4096" << QString() << 4096ull;
        QTest::newRow("none, the question cancelled") << "" << "No load address specified" << 0ull;
    }

    void openLoadFileAddresses()
    {
        QFETCH(QString, loadAddress);
        QFETCH(QString, error);
        QFETCH(qulonglong, address);
        LoadFixture f;
        f.set(QStringLiteral("external_load_address"), loadAddress);
        const QString rom = f.write(QStringLiteral("App/image.rom"), "ROM!");
        std::unique_ptr<LoadFileInterface> file;
        QCOMPARE(failureOf([&] {
                     file = openProjectLoadFile(f.window->list, Path(rom), "bin", f.project, QStringLiteral("Debug"));
                 }),
                 error);
        QCOMPARE(f.window->loadQuestions, loadAddress.isEmpty() ? 1 : 0);
        // In the failing row the call throws before the assignment, so the pointer stays null and
        // the address column is not compared.
        if (file)
            QCOMPARE(qulonglong(file->sections().firstAddress()), address);
    }

    // ---- Programming a project

    void programming_data()
    {
        // The rows show how the options combine: 0x100 erases, 0x200 verifies, 0x400 programs,
        // 0x800 locks and 0x1000 unlocks. So 0x700 is erase, verify and program, and 0x1800 is
        // unlock and lock. The low bits hold the index of the memory region.
        QTest::addColumn<uint>("options");
        QTest::addColumn<bool>("memoryHoldsFiles"); // else the first file's bytes differ
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("steps");
        // Success is shown in a box only when verifying is the whole job. With another step added,
        // as in 0x700 or 0xA00, a matching file passes without one.
        QTest::newRow("verify only: a box per file")
            << 0x200u << true << QStringList{"Verify complete", "Verify complete"} << QStringList();
        QTest::newRow("program: no box") << 0x700u << false << QStringList()
                                         << QStringList{"eraseRange 0x100", "finished", "eraseRange 0x200", "finished"};
        QTest::newRow("erase alone: every area") << 0x100u << true << QStringList()
                                                 << QStringList{"eraseRange 0x100", "eraseRange 0x200"};
        // The memory says it is erased already, so no eraseRange is recorded although the erase
        // option is set. The erase alone, in the row above, clears each area without asking.
        QTest::newRow("erase and program: only where needed")
            << 0x500u << true << QStringList() << QStringList{"finished", "finished"};
        QTest::newRow("unlock and lock") << 0x1800u << true << QStringList()
                                         << QStringList{"unlock 0x100", "lock 0x100", "unlock 0x200", "lock 0x200"};
        // 0xA00 is 0x200 and 0x800, verify and lock. The first file does not match, so its lock is
        // skipped, but the loop goes on and locks the second file's area at 0x200.
        QTest::newRow("mismatch answered No: no lock for it, the next locked")
            << 0xA00u << false << QStringList{"Verifier has found errors"} << QStringList{"lock 0x200"};
    }

    void programming()
    {
        QFETCH(uint, options);
        QFETCH(bool, memoryHoldsFiles);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, steps);
        LoadFixture f;
        twoProjectFiles(f);
        f.target.memories = {QStringLiteral("Flash"), QStringLiteral("Boot")};
        // The erase of "erase and program" is left to the memory's needs.
        f.target.memory_.erasedAlready = options == 0x500u;
        // Only the first file depends on the row. The second file's bytes are always in the
        // memory, so in the mismatch row exactly one of the two files fails.
        if (memoryHoldsFiles)
            f.target.memory_.bytes.replace(0x100, 16, seededBytes(16, 1));
        f.target.memory_.bytes.replace(0x200, 16, seededBytes(16, 2));
        f.window->loadOperations().setProgrammingOptions(options | 1); // the region "Boot"
        MessageBoxAnswerQueue::push({StudioDialog::Ok, StudioDialog::Ok, StudioDialog::No});
        f.window->programProject(f.project, QStringLiteral("Debug"));
        QCOMPARE(answered(), boxes);
        QCOMPARE(f.target.calls.filter(QRegularExpression(QStringLiteral("^(eraseRange|lock|unlock|finished)"))), steps);
        // The region is selected once for both files and reset with an empty name at the end, also
        // after a mismatch. A region left selected would apply to whatever uses the target next.
        QCOMPARE(f.target.callsMatching(QStringLiteral("select ")), (QStringList{"select Boot", "select "}));
        const bool skipped = f.host.calls.filter(QStringLiteral("Lock skipped: verification failed")).size() == 1;
        QCOMPARE(skipped, !boxes.isEmpty() && boxes.first() == QLatin1String("Verifier has found errors"));
        // Each file has a group of its own in the host's output, and the group is closed in each
        // row, also when the verification failed.
        QCOMPARE(f.host.calls.filter(QStringLiteral("Group")),
                 (QStringList{"beginGroup Programming 'main.hex' on Board 1 1 1", "endGroup ",
                              "beginGroup Programming 'more.hex' on Board 1 1 1", "endGroup "}));
        QCOMPARE(f.target.accessDepth(), 0);
    }

    void programmingRefusals_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<uint>("options");
        QTest::addColumn<QString>("error");
        QTest::newRow("no target") << false << 0x700u << "No target connected";
        // The low bits of 0x702 give index 2, while the two names Flash and Boot have the indexes
        // 0 and 1.
        QTest::newRow("region beyond the names") << true << 0x702u << "invalid memory region";
    }

    void programmingRefusals()
    {
        QFETCH(bool, connected);
        QFETCH(uint, options);
        QFETCH(QString, error);
        LoadFixture f;
        twoProjectFiles(f);
        f.target.memories = {QStringLiteral("Flash"), QStringLiteral("Boot")};
        if (!connected)
            f.window->connectTarget(nullptr);
        f.window->loadOperations().setProgrammingOptions(options);
        QCOMPARE(failureOf([&] { f.window->programProject(f.project, QStringLiteral("Debug")); }), error);
        // Both refusals come before the first call to the target, so a wrong option cannot leave a
        // half programmed memory.
        QVERIFY(f.target.calls.isEmpty());
    }

    // ---- A target without a memory interface

    void noMemoryInterface_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("downloadingDebugger");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("written");
        const QString refusal = QStringLiteral("Target has no memory interface");
        // The debugger can stand in for the missing memory interface when downloading, but not
        // when verifying or programming: those rows are refused although the debugger could
        // download.
        QTest::newRow("download through the debugger")
            << "download" << true << QString() << QStringList{"downloadProgram b", "downloadProgram a"};
        QTest::newRow("download, debugger cannot") << "download" << false << refusal << QStringList();
        QTest::newRow("verify") << "verify" << true << refusal << QStringList();
        QTest::newRow("program") << "program" << true << refusal << QStringList();
    }

    void noMemoryInterface()
    {
        QFETCH(QString, operation);
        QFETCH(bool, downloadingDebugger);
        QFETCH(QString, error);
        QFETCH(QStringList, written);
        LoadFixture f;
        twoProjectFiles(f);
        f.target.noMemory = true;
        f.window->downloadingDebuggers = downloadingDebugger;
        // The debugger that takes the download belongs to a debug project, so one has to be added
        // before the operation runs.
        DebugProject *entry = f.window->addProject(f.project, QStringLiteral("Debug"));
        // Entry a is at 0x300, b at 0x100 and c, disabled, at 0x200. Sorted by address, b comes
        // before a, which is the reverse of the list's own order.
        FileList files(QStringLiteral("0x300+4|0x100+4|0x200+4"), QStringLiteral("c"));
        f.window->loadOperations().setProgrammingOptions(0x700);
        QCOMPARE(failureOf([&] {
                     if (operation == QLatin1String("download"))
                         f.window->downloadLoadFiles(files.list, false);
                     else if (operation == QLatin1String("verify"))
                         f.window->verifyLoadFiles(files.list, false, true, false);
                     else
                         f.window->programProject(f.project, QStringLiteral("Debug"));
                 }),
                 error);
        // Once each, in address order; the disabled one not at all.
        QCOMPARE(static_cast<LoadDebugger *>(entry->debugger)->log.filter(QStringLiteral("downloadProgram")),
                 written);
        QCOMPARE(f.target.accessDepth(), 0);
        QVERIFY(!f.window->downloadInProgress());
    }

    // The shipped window's "GDB" target has no memory: its menus offer a
    // download but no verification, and a download goes to the debugger.
    void gdbTargetDownloadsThroughTheDebugger()
    {
        LoadFixture f;
        GDBHostTargetInterface gdb(&f.host);
        gdb.connect(QString(), false);
        f.window->connectTarget(&gdb);
        // 0x424 contains the download bit 0x4 but not the verify bit 0x8, which explains the two
        // menus checked next.
        QCOMPARE(gdb.capabilities(), 0x424u);
        QCOMPARE(menuTexts(f.window->targetVerifyMenu()), QStringList{"(Target can't verify) [off]"});
        QCOMPARE(menuTexts(f.window->targetDownloadMenu()).size(), 5);
        f.window->downloadingDebuggers = true;
        DebugProject *entry = f.window->addProject(f.project, QStringLiteral("Debug"));
        const QString hex = hexFile(f, QStringLiteral("main.hex"), 0x100, 8, 1);
        f.window->loadOperations().setFileQuestion([&](const QString &, const QString &) { return hex; });
        f.window->targetDownloadMenu()->actions().at(1)->trigger();
        QCOMPARE(static_cast<LoadDebugger *>(entry->debugger)->log, QStringList{"downloadProgram main.hex"});
        QCOMPARE(gdb.accessDepth(), 0);
        QVERIFY(answered().isEmpty());
        // The local target was made after the fixture and is destroyed first. Connecting the
        // fixture's own target again keeps the window from holding a pointer to a destroyed one
        // while it closes.
        f.window->connectTarget(&f.target);
    }

    // ---- Reached from the window `studio` starts

    void studioDebugMenu()
    {
        producttest::Product product;
        QVERIFY2(product.started, qPrintable(product.error));
        // The cast gives null when the product opened a window of another class, and the check
        // after it stops the test before the menus are used.
        auto *window = dynamic_cast<LumoraGDBWindow *>(product.window());
        QVERIFY(window);
        QMenu *debug = debugMenuOf(window);
        QVERIFY(debug);
        // A submenu is identified by the object name of its menu and a plain command by that of
        // its action, so both kinds can be looked up in one list.
        QStringList placed;
        for (QAction *entry : debug->actions())
            placed << (entry->menu() ? entry->menu()->objectName() : entry->objectName());
        for (const char *name : {"TargetDownloadMenu", "TargetVerifyMenu", "TargetUploadConnected"})
            QVERIFY2(placed.contains(QLatin1String(name)), name);
        // States the condition for the checks that follow: the "(Not connected)" texts and the
        // disabled upload command hold only while no target is connected.
        QVERIFY(!window->isTargetConnected());
        QCOMPARE(menuTexts(window->targetDownloadMenu()), QStringList{"(Not connected) [off]"});
        QCOMPARE(menuTexts(window->targetVerifyMenu()), QStringList{"(Not connected) [off]"});
        QAction *upload = commandTable->findCommand(QStringLiteral("TargetUploadConnected"));
        QVERIFY(upload);
        QVERIFY(!upload->isEnabled());
    }
};

// The class above uses Q_OBJECT inside a source file, so the moc include has to follow it here for
// its slots to be found and run.
TESSARY_GUI_TEST_MAIN(TestLoadFiles)
#include "tst_loadfiles.moc"
