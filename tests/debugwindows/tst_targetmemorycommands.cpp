// The Targets window's commands on the connected target's memory, its
// programming dialog and its JTAG chain explorer, fired through the
// window's commands with real keys typed into the dialogs: typed ranges,
// the blank check boxes, the actions the programming dialog offers, the
// remembered choices, the comparison after a failed verify, and the
// explorer's connection, kept or closed on every way out.

#include "testdebugwindowhost.h"
#include "tests/guitest.h"
#include "tests/target/objcopyimage.h"
#include "tests/target/programmingtarget.h"
#include "tests/target/projectfixture.h"
#include "tests/target/recordinghost.h"
#include "tests/target/simulatedprobe.h"
#include "tests/testrequire.h"

#include "console/simpletextdiffwidget.h"
#include "console/verifydiffdialog.h"
#include "debugwindows/exploretargetdialog.h"
#include "debugwindows/programtargetdialog.h"
#include "debugwindows/rangedialog.h"
#include "debugwindows/targetwindow.h"
#include "debugwindows/targetwindowitems.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/lumoraenvironmentsettings.h"
#include "support/installation.h"
#include "target/loadfile.h"
#include "target/loadfilefactory.h"
#include "target/targetdefinitionlist.h"
#include "target/targetinterfacefactories.h"
#include "target/targetinterfacefactory.h"
#include "widgets/actions/studioaction.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistview.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A board with two memory regions and a JTAG side over a simulated chain
// of three devices (IR lengths 4, 5, 4); its scan can be made to fail.
class JTAGBoard : public ProgrammingTarget, public SimulatedProbe
{
public:
    // Bases are constructed in the order they are listed, so the ProgrammingTarget part is
    // complete when "this" is handed to the probe. Swapping the two bases would pass on an object
    // not yet constructed.
    explicit JTAGBoard(TargetInterfaceHelperFunctions *host)
        : ProgrammingTarget(host), SimulatedProbe(this, chainOf(QStringLiteral("4:1:4ba00477 5:1:3f0f0f0f 4:1:0")))
    {
    }
    // Read at each scan, so a test can set it after the board was made.
    bool failScan = false;
    bool supported = true;

    // Gives the same answer for every device on the chain. The explorer's Connect button depends
    // on it.
    bool isSupportedDevice(int) override { return supported; }
    // Throws before the simulated chain sees the scan. The text has to match the explorer test's
    // expected box, "Target System|scan failed".
    void scanIR(uint32_t length, uint32_t count) override
    {
        if (failScan)
            throw HException("scan failed");
        SimulatedProbe::scanIR(length, count);
    }
};

using BoardFactory = ProgrammingTargetFactory<JTAGBoard>;

// The host of these tests: the standard load-file formats, the current
// target, the chosen chain position and the invalidations.
class MemoryHost : public TestDebugWindowHost
{
public:
    // Mutable because the const loadFileFactory() hands out a non-const pointer to it.
    mutable LoadFileFactory formats;
    // The target last handed to setTargetInterface; null again once an explorer is left without
    // connecting.
    TargetInterface *current = nullptr;
    // Null unless a test sets it, which is the "no active project" case.
    ProjectElement *project = nullptr;
    QStringList applied;
    int invalidations = 0;

    MemoryHost()
    {
        // Counts the signal instead of overriding a method, so a test can tell one invalidation
        // from several.
        QObject::connect(this, &DebugWindowHost::invalidateMemoryWindows, this, [this] { ++invalidations; });
    }
    LoadFileFactory *loadFileFactory() const override { return &formats; }
    // The caller takes over the released object. A file that can't be opened, reported by an
    // HException, becomes a null result here; other exceptions pass through.
    LoadFileInterface *loadFileOpener(const QString &path, const QString &format) override
    {
        try {
            // The Latin-1 copy of the format name lives until the end of the full expression, so
            // the pointer stays valid while open runs.
            return formats.open(path, format.toLatin1().constData()).release();
        } catch (const HException &) {
            return nullptr;
        }
    }
    void setTargetInterface(TargetInterface *target) override { current = target; }
    ProjectElement *activeProject() const override { return project; }
    ProjectSystem *system = nullptr;
    QString configuration;
    ProjectSystem *projectSystem() const override { return system; }
    QString buildConfiguration() const override { return configuration; }
    // Records the call as one line in parameter order: "10 4 4 1 1" is kind 10, then 4 instruction
    // bits before and after, then 1 data bit before and after.
    void applyJTAGChainPosition(int kind, int irBefore, int irAfter, int drBefore, int drAfter) override
    {
        applied << QStringLiteral("%1 %2 %3 %4 %5").arg(kind).arg(irBefore).arg(irAfter).arg(drBefore).arg(drAfter);
    }
};

// Answers the message boxes that show: records "title|text" and clicks the
// queued answer (OK when none is queued).
class BoxWatcher : public QObject
{
public:
    // A message box blocks the command that opened it in its own event loop. The timer still fires
    // in that loop, so the box is answered while fire() has not yet returned.
    BoxWatcher()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }
    QStringList boxes;
    // Used up from the front, one for each box.
    QList<int> answers;

private:
    void poll()
    {
        auto *box = qobject_cast<StudioMessageBox *>(QApplication::activeModalWidget());
        // A box that was already answered is hidden, so a later tick doesn't record it twice.
        // Other modal dialogs fail the cast above and are left alone.
        if (!box || !box->isVisible())
            return;
        const QString title = box->titleLabel() ? box->titleLabel()->text() : QString();
        // Recorded before the box is closed, so a wrong answer still leaves its text in the list
        // for the comparison.
        boxes << title + QLatin1Char('|') + box->text();
        box->done(answers.isEmpty() ? int(StudioDialog::Ok) : answers.takeFirst());
    }
    QTimer m_timer;
};

// The order of the members matters: the settings take their paths from the directory, the target
// host points to the macros, and the board factory points to the target host. Members are
// destroyed in reverse, so what others point to goes last.
struct MemoryFixture
{
    QTemporaryDir directory;
    LumoraEnvironmentSettings settings{false, directory.filePath(QStringLiteral("shared")),
                                       directory.filePath(QStringLiteral("version")), {QStringLiteral("UTF-8")}};
    MacroTable macros;
    RecordingHost targetHost{&macros};
    BoardFactory boards{&targetHost};
    TargetInterfaceFactories factories;
    MemoryHost host;
    BoxWatcher watcher;
    // Held by pointer so that it can be created after the hooks are installed and destroyed before
    // they are removed.
    std::unique_ptr<TargetWindow> window;
    // Set from the factory's list once the window has loaded.
    JTAGBoard *board = nullptr;
    // What each dialog shown through the window does; it is shown first.
    std::function<void(QDialog *)> script;
    // Class names in the order the dialogs were run, which shows whether a second dialog followed
    // the first.
    QStringList dialogs;

    // The factories, the host and the stored definitions must be in place before the window is
    // created and loaded, because loading is what makes the board.
    MemoryFixture()
    {
        factories.add(&boards);
        host.factories = &factories;
        setDebugWindowHost(&host);
        // Only the directory is created. The path passed on names a file in it that doesn't exist.
        QDir().mkpath(directory.filePath(QStringLiteral("install/bin")));
        setInstallDirectory(directory.filePath(QStringLiteral("install/bin/studio")), 1);
        // The lookup can give null, so the setting is changed only when it is there.
        if (EnvironmentPropertyValue *scan =
                environmentSetting(QStringLiteral("Environment/Targets Window/Background Target Scan")))
            scan->setPropertyValue(QStringLiteral("No"));
        // Drops answers that an earlier test left behind.
        MessageBoxAnswerQueue::clear();
        // The single Board element is what load() turns into the window's one target.
        TargetDefinitionList::setStoredList(QStringLiteral("<objects><Board name=\"Board\"/></objects>"));
        window = std::make_unique<TargetWindow>(QStringLiteral("Targets"), QIcon(), "TargetWindow", nullptr,
                                                "TargetWindow");
        TargetWindow::setInstance(window.get());
        window->load();
        // Valid only after load(): taking the last entry of an empty list is not allowed.
        board = boards.made.last();
        // The commands act on the selected target, so the board's row is made current.
        window->list()->setCurrentItem(window->rows().first());
        // Replaces the blocking way of running a dialog. It shows the dialog, lets the script
        // press its keys at once and returns the result, so the command goes on as if a user had
        // closed it.
        TargetWindow::setDialogRunner([this](QDialog *dialog) {
            dialogs << QString::fromLatin1(dialog->metaObject()->className());
            dialog->show();
            if (script)
                script(dialog);
            // A script may leave the dialog open, or a failed check may end it early. Rejecting
            // the dialog here makes that count as Cancel.
            if (dialog->isVisible()) {
                dialog->reject();
                return int(QDialog::Rejected);
            }
            return dialog->result();
        });
    }
    // The window goes first, while its host is still installed. The runner captures this fixture,
    // so it must be removed before the fixture's memory is gone.
    ~MemoryFixture()
    {
        window.reset();
        TargetWindow::setDialogRunner({});
        ProgramTargetDialog::setFileQuestion({});
        setDebugWindowHost(nullptr);
    }

    // Connects through the host as the main window would, then has the window update itself for
    // the new state. Clearing the log last leaves only the calls of the command under test for the
    // comparisons.
    void connectBoard()
    {
        host.connectTargetInterface(board, true, nullptr, QString());
        window->targetSelectionChanged();
        board->log.clear();
    }
    // Returns only after the command and its dialogs and boxes are finished, so a test can check
    // the results right after it. A failed check leaves this helper alone, not the calling test;
    // the failure is still recorded.
    void fire(const char *name)
    {
        // The command must be enabled too: activating a disabled action would do nothing, and the
        // test would then fail in a less obvious place.
        StudioAction *command = window->action(name);
        QVERIFY2(command && command->isEnabled(), name);
        static_cast<QAction *>(command)->activate(QAction::Trigger);
    }
};

// Types into a field, then presses the key there.
void typeInto(QWidget *field, const QString &text)
{
    // Keys go in at the cursor and the old text isn't cleared, so this suits fields that are still
    // empty. The caller sends the Return or Escape that closes the dialog.
    field->setFocus();
    QTest::keyClicks(field, text);
}

} // namespace

class TestTargetMemoryCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;

private Q_SLOTS:
    // Runs before each row, so an unused answer can't reach the next one.
    void init() { MessageBoxAnswerQueue::clear(); }

    // The three range commands with typed expressions: the dialog's caption
    // and header, the target reset first, the access around the operation
    // and the memory windows told; refused texts and Escape send nothing.
    void rangeCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("length");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QStringList>("boxes");
        const QStringList none;
        // Both fields take expressions: 0x8000000+0x100 reaches the target as 0x8000100, and
        // 4*1024 as 4096.
        QTest::newRow("erase typed expressions")
            << "EraseMemoryRangeConnected" << "Erase" << "0x8000000+0x100" << "4*1024" << int(Qt::Key_Return)
            << QStringList{"reset 1 1", "begin access", "eraseRange Flash 0x8000100 4096", "erase", "end access"}
            << none;
        QTest::newRow("lock") << "LockMemoryRangeConnected" << "Lock" << "0x2000" << "16" << int(Qt::Key_Return)
                              << QStringList{"reset 1 1", "begin access", "lockRange Flash 0x2000 16", "lock",
                                             "end access"}
                              << none;
        QTest::newRow("unlock") << "UnlockMemoryRangeConnected" << "UnLock" << "0x2000" << "16"
                                << int(Qt::Key_Return)
                                << QStringList{"reset 1 1", "begin access", "unlockRange Flash 0x2000 16", "unlock",
                                               "end access"}
                                << none;
        // The length is valid here, so the box can only be about the start.
        QTest::newRow("empty start") << "EraseMemoryRangeConnected" << "Erase" << "" << "16" << int(Qt::Key_Return)
                                     << none << QStringList{"Target System|invalid start address"};
        QTest::newRow("empty length") << "EraseMemoryRangeConnected" << "Erase" << "0x2000" << ""
                                      << int(Qt::Key_Return) << none << QStringList{"Target System|invalid length"};
        // 0x100001000 is above 0xFFFFFFFF. Cut to 32 bits it would be 0x1000, a believable length,
        // so it has to be refused and not shortened.
        QTest::newRow("length above 32 bits")
            << "LockMemoryRangeConnected" << "Lock" << "0x2000" << "0x100001000" << int(Qt::Key_Return) << none
            << QStringList{"Target System|invalid length"};
        // Both texts are valid, so the empty log comes from the key alone.
        QTest::newRow("escape") << "EraseMemoryRangeConnected" << "Erase" << "0x2000" << "16" << int(Qt::Key_Escape)
                                << none << none;
    }
    void rangeCommands()
    {
        QFETCH(QString, command);
        QFETCH(QString, name);
        QFETCH(QString, start);
        QFETCH(QString, length);
        QFETCH(int, key);
        QFETCH(QStringList, log);
        QFETCH(QStringList, boxes);
        MemoryFixture fixture;
        fixture.connectBoard();
        QStringList seen;
        fixture.script = [&](QDialog *dialog) {
            auto *range = qobject_cast<RangeDialog *>(dialog);
            // A failed check here returns from the lambda only. The runner then rejects the
            // dialog, and the comparison of "seen" below fails as well.
            QVERIFY(range);
            seen << range->windowTitle() << range->headerText() << range->startField()->objectName()
                 << range->lengthField()->objectName();
            // The start field must have the focus as soon as the dialog shows, so typing can begin
            // without a click.
            QCOMPARE(range->focusWidget(), static_cast<QWidget *>(range->startField()));
            typeInto(range->startField(), start);
            typeInto(range->lengthField(), length);
            // Pressed in the last field, not on a button: Return there has to accept the whole
            // dialog.
            QTest::keyClick(range->lengthField(), Qt::Key(key));
        };
        fixture.fire(command.toLatin1().constData());
        // Both fields are expected to carry the same object name.
        QCOMPARE(seen, (QStringList{name, name + " Target Memory", "start-address:flat", "start-address:flat"}));
        // Compared whole, so the order counts too: reset, open the access, operate, close it. For
        // refused texts the log is empty, which means that not even the reset was sent.
        QCOMPARE(fixture.board->log, log);
        QCOMPARE(fixture.watcher.boxes, boxes);
        // One invalidation for a command that ran, none for one that was refused or cancelled.
        QCOMPARE(fixture.host.invalidations, log.isEmpty() ? 0 : 1);
        // Back at 0 means that each access begun was also ended.
        QCOMPARE(fixture.board->accessDepth(), 0);
    }

    // The whole-memory commands reset first; the blank check answers in a
    // box and leaves the memory windows alone.
    void wholeMemoryCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<QString>("done"); // the target's call after the reset
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<int>("invalidations");
        // The blank check only reads, so it expects no invalidation; the erase, lock and unlock
        // rows expect one.
        QTest::newRow("blank device") << "BlankCheckAllConnected" << true << "blankCheck"
                                      << QStringList{"Device is blank|The target device is blank."} << 0;
        QTest::newRow("programmed device") << "BlankCheckAllConnected" << false << "blankCheck"
                                           << QStringList{"Device is not blank|The target device is not blank!"} << 0;
        QTest::newRow("erase all") << "EraseAllConnected" << true << "eraseAll target" << QStringList() << 1;
        QTest::newRow("lock all") << "LockAllConnected" << true << "lockAll target" << QStringList() << 1;
        QTest::newRow("unlock all") << "UnlockAllConnected" << true << "unlockAll target" << QStringList() << 1;
    }
    void wholeMemoryCommands()
    {
        QFETCH(QString, command);
        QFETCH(bool, blank);
        QFETCH(QString, done);
        QFETCH(QStringList, boxes);
        QFETCH(int, invalidations);
        MemoryFixture fixture;
        fixture.connectBoard();
        fixture.board->blank = blank;
        fixture.fire(command.toLatin1().constData());
        // Only the first two calls are compared: the reset must come before the operation, and
        // what follows is left open.
        QCOMPARE(fixture.board->log.mid(0, 2), (QStringList{"reset 1 1", done}));
        QCOMPARE(fixture.watcher.boxes, boxes);
        QCOMPARE(fixture.host.invalidations, invalidations);
    }

    // The dialog's fields, and the action kept when the newly chosen region
    // offers it, else the first offered one.
    void programmingDialogKeepsTheAction_data()
    {
        QTest::addColumn<QString>("dataRegion"); // capabilities of "Data"
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("actions");
        // The second region offers the remembered action, so the action survives the change of
        // region.
        QTest::newRow("offered") << "EeLlUu" << "Erase Range" << 13;
        // With no capability offered, just two actions remain. "Erase Range" isn't among them, so
        // the choice falls back to the first.
        QTest::newRow("not offered") << "------" << "Program Only" << 2;
    }
    void programmingDialogKeepsTheAction()
    {
        QFETCH(QString, dataRegion);
        QFETCH(QString, selected);
        QFETCH(int, actions);
        MemoryFixture fixture;
        fixture.connectBoard();
        // Set before the command is fired, because the dialog reads the regions' capabilities to
        // fill its action list.
        fixture.board->dataRegion.offer(dataRegion);
        // The choices are, in order, region, file, file type, address, size and action. The later
        // tests rely on the same order.
        fixture.window->setProgrammingChoices({"Flash", "", "", "", "", "Erase Range"});
        QStringList seen;
        fixture.script = [&](QDialog *dialog) {
            auto *program = qobject_cast<ProgramTargetDialog *>(dialog);
            QVERIFY(program);
            seen << program->windowTitle() << program->headerText() << program->actionCombo()->currentText();
            // One entry for each format the host's factory knows, so a new format needs no change
            // here, unlike the filter text below.
            QCOMPARE(program->fileTypeCombo()->count(), int(fixture.host.formats.formats.size()));
            QCOMPARE(program->fileTypeCombo()->itemText(1), QStringLiteral("Intel Hex"));
            QCOMPARE(program->fileNameEdit()->whatsThis(), QStringLiteral("The filename to program, verify."));
            QCOMPARE(program->fileFilter(),
                     QStringLiteral("bin (*.bin *.rom);;ihex (*.hex);;hex (*.lst);;tihex (*.txt);;"
                                    "srec (*.s19 *.srec);;All Files (*)"));
            // Down in the region combo activates "Data".
            program->memoryCombo()->setFocus();
            // Moves from "Flash" to "Data" as a user would, which also makes the dialog refill its
            // action list.
            QTest::keyClick(program->memoryCombo(), Qt::Key_Down);
            seen << program->memoryCombo()->currentText() << program->actionCombo()->currentText();
            QCOMPARE(program->actionCombo()->count(), actions);
            // Cancels the dialog after the region was changed, so that the checks below can prove
            // the change is dropped.
            QTest::keyClick(program->actionCombo(), Qt::Key_Escape);
        };
        fixture.fire("ProgramConnectedTarget");
        QCOMPARE(seen, (QStringList{"Program", "Program Target Memory", "Erase Range", "Data", selected}));
        // Cancelled: the choices stay and nothing reached the memory.
        QCOMPARE(fixture.window->programmingChoices(), (QStringList{"Flash", "", "", "", "", "Erase Range"}));
        // Without a "begin access" no memory operation was started, whatever else the board has
        // logged.
        QVERIFY(!fixture.board->log.contains(QStringLiteral("begin access")));
    }

    // Accepted choices are remembered, run, saved in the session and shown
    // again by the next dialog of a window restored from it; Browse puts
    // the chosen file's folded path into the field.
    void choicesRoundTripThroughTheSession()
    {
        MemoryFixture fixture;
        fixture.connectBoard();
        // Stands in for the file chooser. It answers only for the caption "Select File"; any other
        // caption gives an empty path, and the check on the field then fails.
        ProgramTargetDialog::setFileQuestion([](QWidget *, const QString &caption, const QString &, const QString &) {
            return caption == QLatin1String("Select File") ? QStringLiteral("/work/./build/../image.hex") : QString();
        });
        fixture.script = [&](QDialog *dialog) {
            auto *program = qobject_cast<ProgramTargetDialog *>(dialog);
            QVERIFY(program);
            QTest::mouseClick(program->browseButton(), Qt::LeftButton);
            // The "." is dropped and "build/.." cancels out, which leaves /work/image.hex. The
            // file need not exist, because the action chosen below erases and reads no file.
            QCOMPARE(program->fileNameEdit()->text(), QStringLiteral("/work/image.hex"));
            ProgramTargetDialog::selectText(program->actionCombo(), QStringLiteral("Erase Range"));
            typeInto(program->addressEdit(), QStringLiteral("0x2000"));
            typeInto(program->sizeEdit(), QStringLiteral("0x1000"));
            // Return in the size field accepts the dialog and runs the chosen action before fire()
            // returns.
            QTest::keyClick(program->sizeEdit(), Qt::Key_Return);
        };
        fixture.fire("ProgramConnectedTarget");
        // No script step touches the region or the file type: "Flash" and "Binary" are what the
        // dialog started with, and they are remembered too.
        const QStringList chosen{"Flash", "/work/image.hex", "Binary", "0x2000", "0x1000", "Erase Range"};
        QCOMPARE(fixture.window->programmingChoices(), chosen);
        // The typed 0x1000 arrives as 4096 bytes.
        QVERIFY(fixture.board->log.contains(QStringLiteral("eraseRange Flash 0x2000 4096")));
        QCOMPARE(fixture.host.invalidations, 1);

        QDomDocument document;
        QDomElement element = document.createElement(QStringLiteral("TargetWindow"));
        fixture.window->saveSessionState(document, element, QString());
        QCOMPARE(element.attribute(QStringLiteral("programAction")), QStringLiteral("Erase Range"));
        // Emptied first, so that the choices compared below can only come from the saved element.
        fixture.window->setProgrammingChoices({});
        fixture.window->restoreSessionState(document, element, QString());
        QCOMPARE(fixture.window->programmingChoices(), chosen);
        QStringList shown;
        // Reads the fields in the order of the choices, so the two lists can be compared directly,
        // then leaves with Escape so that nothing is run again.
        fixture.script = [&](QDialog *dialog) {
            auto *program = qobject_cast<ProgramTargetDialog *>(dialog);
            shown << program->memoryCombo()->currentText() << program->fileNameEdit()->text()
                  << program->fileTypeCombo()->currentText() << program->addressEdit()->text()
                  << program->sizeEdit()->text() << program->actionCombo()->currentText();
            QTest::keyClick(program->sizeEdit(), Qt::Key_Escape);
        };
        fixture.fire("ProgramConnectedTarget");
        QCOMPARE(shown, chosen);
    }

    // Without a remembered file the field starts with the active project's
    // output file in the build configuration; without a configuration it
    // stays empty.
    void fileNameFromTheActiveProject_data()
    {
        QTest::addColumn<QString>("configuration");
        QTest::newRow("configuration") << "Debug";
        QTest::newRow("none") << "";
    }
    void fileNameFromTheActiveProject()
    {
        QFETCH(QString, configuration);
        // Declared before the fixture and so destroyed after it: the host keeps plain pointers to
        // this project and its system.
        StandardProjectFixture projects;
        MemoryFixture fixture;
        fixture.connectBoard();
        fixture.host.project = projects.app;
        fixture.host.system = &projects.system;
        fixture.host.configuration = configuration;
        // Worked out by the same project system that the host hands to the window, so the test
        // doesn't repeat the path rules.
        const QString expected =
            configuration.isEmpty() ? QString() : projects.system.outputFilePath(projects.app, configuration, 1);
        // Guards the test itself: if the project had no output path, an empty field would match
        // and prove nothing.
        QVERIFY(configuration.isEmpty() || !expected.isEmpty());
        // Differs from an empty field, so a dialog that never appeared can't pass the row without
        // a configuration.
        QString shown = QStringLiteral("(not shown)");
        // Leaves the dialog open; the runner then rejects it.
        fixture.script = [&](QDialog *dialog) {
            shown = qobject_cast<ProgramTargetDialog *>(dialog)->fileNameEdit()->text();
        };
        fixture.fire("ProgramConnectedTarget");
        QCOMPARE(shown, expected);
    }

    // Verify Only of a program file with one byte changed on the target:
    // the question, then the comparison with exactly one differing row.
    void verifyOffersTheComparison()
    {
        // Without objcopy there is no program file to verify, so the test ends here.
        if (testrequire::requireProgram(QStringLiteral("objcopy"), QStringLiteral("binutils")).isEmpty())
            return;
        const QByteArray image = randomBytes(64, 3);
        QString error;
        const QString file = objcopyImage(m_files.path(), QStringLiteral("board.hex"), image, 0x1000,
                                          QStringLiteral("ihex"), &error);
        QVERIFY2(!file.isEmpty(), qPrintable(error));
        MemoryFixture fixture;
        fixture.connectBoard();
        fixture.board->setDeviceType(QStringLiteral("STM32F4"));
        QByteArray programmed = image;
        // Flipping one bit changes the byte whatever its value is, so exactly one of the 64 bytes
        // differs.
        programmed[20] = char(programmed.at(20) ^ 0x01);
        // Stored at 0x1000, the address given to the program file. Another address would make more
        // than this one byte differ.
        fixture.board->flashRegion.store(0x1000, programmed);
        // The remembered choices fill the dialog beforehand, with address and size left empty, so
        // the script only has to press Return.
        fixture.window->setProgrammingChoices({"Flash", file, "Intel Hex", "", "", "Verify Only"});
        // Queued before the command runs. Without it the watcher would answer OK and not Yes.
        fixture.watcher.answers << StudioDialog::Yes;
        // No count can be -1, so a comparison that never opened fails the check below.
        int differing = -1;
        QString title;
        // Runs twice, first for the programming dialog and then for the comparison, and tells them
        // apart by type.
        fixture.script = [&](QDialog *dialog) {
            if (auto *compare = qobject_cast<VerifyDiffDialog *>(dialog)) {
                differing = compare->diffWidget()->differentLineCount();
                title = compare->windowTitle();
                // The comparison is only read, then closed, so that the command can finish.
                compare->reject();
                return;
            }
            auto *program = qobject_cast<ProgramTargetDialog *>(dialog);
            QVERIFY(program);
            QTest::keyClick(program->fileNameEdit(), Qt::Key_Return);
        };
        fixture.fire("ProgramConnectedTarget");
        QCOMPARE(fixture.watcher.boxes,
                 QStringList{"Verifier has found errors|Do you want to compare the differences?"});
        QCOMPARE(fixture.dialogs, (QStringList{"ProgramTargetDialog", "VerifyDiffDialog"}));
        QCOMPARE(differing, 1);
        // Exactly one for the whole command, with the failed verify and the comparison included.
        QCOMPARE(fixture.host.invalidations, 1);
    }

    // The explorer: Cancel leaves the target disconnected and none current;
    // Connect (only for a supported device while a project is active) hands
    // the device's place to the main window and connects; a scan that
    // throws leaves the target disconnected too.
    void explorer_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QStringList>("applied");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("cancel") << "cancel" << false << QStringList() << QStringList();
        QTest::newRow("no project") << "no project" << false << QStringList() << QStringList();
        QTest::newRow("unsupported device") << "unsupported" << false << QStringList() << QStringList();
        // Device 1 is the middle one of the lengths 4, 5 and 4: 4 instruction bits lie before it
        // and 4 after it, with one device on each side. That gives the "4 4 1 1" behind the kind
        // 10.
        QTest::newRow("connect device 1") << "connect" << true << QStringList{"10 4 4 1 1"} << QStringList();
        // No dialog opens on this way; the exception's text is shown in a box instead.
        QTest::newRow("scan throws") << "throw" << false << QStringList()
                                     << QStringList{"Target System|scan failed"};
    }
    void explorer()
    {
        QFETCH(QString, way);
        QFETCH(bool, connected);
        QFETCH(QStringList, applied);
        QFETCH(QStringList, boxes);
        StandardProjectFixture projects;
        MemoryFixture fixture;
        // The board is left unconnected on purpose, in contrast to connectBoard(): the explorer
        // has to make the connection itself. This call only brings the window up to date with the
        // selection.
        fixture.window->targetSelectionChanged();
        // Only this way goes without an active project; the others have one, so their results rest
        // on the device, the scan or the key.
        if (way != QLatin1String("no project"))
            fixture.host.project = projects.app;
        fixture.board->failScan = way == QLatin1String("throw");
        fixture.board->supported = way != QLatin1String("unsupported");
        QStringList seen;
        bool connectedDuringScan = false;
        fixture.script = [&](QDialog *dialog) {
            auto *explore = qobject_cast<ExploreTargetDialog *>(dialog);
            QVERIFY(explore);
            // Recorded while the dialog is open: the board must be both connected and the host's
            // current target at that time.
            connectedDuringScan = fixture.board->isConnected() && fixture.host.current == fixture.board;
            // Column 6 of the middle device holds its place on the chain, and the total length of
            // 13 expected below is 4 + 5 + 4.
            seen << explore->objectName() << explore->windowTitle() << explore->headerTexts()
                 << QString::number(explore->list()->columnCount())
                 << explore->list()->topLevelItem(1)->text(6);
            // No device is chosen yet, so there is nothing to connect to.
            QVERIFY(!explore->connectButton()->isEnabled());
            explore->list()->setFocus();
            explore->list()->setCurrentItem(explore->list()->topLevelItem(1));
            // The "cancel" way also has a supported device and a project, so its button is
            // enabled; it differs from "connect" only in leaving with Escape.
            QCOMPARE(explore->connectButton()->isEnabled(),
                     way == QLatin1String("connect") || way == QLatin1String("cancel"));
            QCOMPARE(explore->connectButton()->text(), QStringLiteral("Connect"));
            if (way == QLatin1String("connect"))
                QTest::mouseClick(explore->connectButton(), Qt::LeftButton);
            else
                QTest::keyClick(explore->list(), Qt::Key_Escape);
        };
        fixture.fire("ExploreSelectedTarget");
        QCOMPARE(fixture.watcher.boxes, boxes);
        QCOMPARE(fixture.host.applied, applied);
        // The explorer opened the connection, so it must close it on each way out except Connect.
        QCOMPARE(fixture.board->isConnected(), connected);
        QCOMPARE(fixture.host.connected, connected ? static_cast<TargetInterface *>(fixture.board) : nullptr);
        // The scan fails before the dialog is shown, so the script never ran and "seen" is empty.
        // The checks that need the dialog are skipped by returning here.
        if (way == QLatin1String("throw")) {
            QVERIFY(seen.isEmpty());
            QCOMPARE(fixture.host.current, static_cast<TargetInterface *>(nullptr));
            return;
        }
        QVERIFY(connectedDuringScan);
        QCOMPARE(seen, (QStringList{"ExploreTargetDialog", "Devices", "Number Of Devices Found: 3",
                                    "Total Instruction Register Length: 13", "9", "DR=1/1   IR=4/4"}));
        // A target that is no longer connected must not stay current. The connect way is left out,
        // as its board remains in use.
        if (!connected)
            QCOMPARE(fixture.host.current, static_cast<TargetInterface *>(nullptr));
    }
};

// Unlike the other two tests this one needs a GUI application, because it shows real dialogs and
// sends keys to them.
TESSARY_GUI_TEST_MAIN(TestTargetMemoryCommands)
#include "tst_targetmemorycommands.moc"
