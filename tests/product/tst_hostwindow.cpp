// The host IDE's window as a user starts it: the hoststudio start, its
// GCC host project system building with the host's gcc, and debug sessions
// under the real gdb driven through the command table; what the window's
// debug windows show at a stop is what gdb -batch prints at the same line.

#include "console/debugterminalwidget.h"
#include "console/outputwindow.h"
#include "debugger/host/gdbhostdebugger.h"
#include "debugger/host/gdbmiresult.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "tests/codeeditinspector.h"
#include "widgets/dialogs/studiodialog.h"
#include "debugger/host/gui/hostprocessesdialog.h"
#include "debugwindows/breakpointwindow.h"
#include "help/web/webschemes.h"
#include "debugwindows/callswindow.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/disassemblycodeedit.h"
#include "debugwindows/disassemblywindow.h"
#include "debugwindows/registeritems.h"
#include "debugwindows/registerswindow.h"
#include "debugwindows/variableview.h"
#include "debugwindows/variablewindow.h"
#include "debugwindows/variableviewitem.h"
#include "debugwindows/watchwindow.h"
#include "framework/guibuilder/guibuilder.h"
#include "debugger/host/tools/gcchostobjectfileinterface.h"
#include "mainwindow/product/gdboutputviews.h"
#include "debugwindows/filedisassemblycodeedit.h"
#include "mainwindow/studiowindow/studiocommandservices.h"
#include "support/addresslineindex.h"
#include "mainwindow/product/objdumpviewhook.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "mainwindow/product/targetioserverwindow.h"
#include "mainwindow/product/studioscriptsystem.h"
#include "framework/docking/windowgroup.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiobuildlogs.h"
#include "mainwindow/studiowindow/studiolinks.h"
#include "mainwindow/studiowindow/singleinstance.h"
#include "mainwindow/studiowindow/studioapplication.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "navigation/symbols/symbolswindow.h"
#include "objectfile/symbolgrouping.h"
#include "project/buildlogentry.h"
#include "project/buildlogmodel.h"
#include "support/filedialogfilters.h"
#include "support/installation.h"
#include "tests/gdbrows.h"
#include "tests/guitest.h"
#include "tests/mainwindow/buildrows.h"
#include "tests/mainwindow/floatingframes.h"
#include "tests/product/editormarks.h"
#include "tests/product/hostide.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/dialogs/filedialog.h"
#include "widgets/textlog/textlogwidget.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>

#include <functional>

using hostide::HostIde;
using hostide::fire;
using hostide::stoppedLine;
using hostide::waitFor;

namespace {

// The program: "sleep" sleeps (for an attach), "cwd" writes its working
// directory to cwd.txt; it prints one line before and one after the line
// marked "stop".
const QByteArray programSource = R"(#include <stdio.h>
#include <string.h>
#include <unistd.h>

static int twice(int x) { return 2 * x; }

int main(int argc, char **argv)
{
    int count = 21;
    int result = twice(count);
    printf("first %d\n", result);
    fflush(stdout);
    int after = result + 1; /* stop */
    printf("second %d\n", after);
    fflush(stdout);
    if (argc > 1 && strcmp(argv[1], "sleep") == 0)
        sleep(60);
    if (argc > 1 && strcmp(argv[1], "echo") == 0) {
        char line[256];
        if (fgets(line, sizeof line, stdin))
            printf("read %s", line);
        fflush(stdout);
    }
    if (argc > 1 && strcmp(argv[1], "cwd") == 0) {
        char directory[4096];
        FILE *file = fopen("cwd.txt", "w");
        if (file && getcwd(directory, sizeof directory)) {
            fputs(directory, file);
            fclose(file);
        }
    }
    return 0;
}
)";

constexpr int stopLine = 13;
const QString stopLocation = QStringLiteral("main.c:13");

QMap<QString, QString> sessionProperties(const QMap<QString, QString> &more = {})
{
    QMap<QString, QString> properties{{QStringLiteral("build_quietly"), QStringLiteral("Yes")},
                                      {QStringLiteral("gcc_optimization_level"), QStringLiteral("None")},
                                      {QStringLiteral("build_debug_information"), QStringLiteral("Yes")},
                                      {QStringLiteral("debug_run_in_terminal"), QStringLiteral("No")}};
    for (auto it = more.begin(); it != more.end(); ++it)
        properties.insert(it.key(), it.value());
    return properties;
}

// Scenarios of the stand-in gdb (tests/hostdebugger/data/fakegdb.py): one
// that never answers its first command, and one that reports the program
// stopped and then never answers the stop's first question.
// (Ordinary literals: moc misreads a raw string that holds \".)
const char muteFromTheStart[] = "[{\"match\": \"set target-async\", \"delay\": 3600}]";
const char silentAfterTheStop[] =
    "[{\"match\": \"-exec-run\", \"reply\": [\"{token}^running\", \"*running,thread-id=\\\"all\\\"\","
    " \"*stopped,reason=\\\"breakpoint-hit\\\",thread-id=\\\"1\\\",frame={addr=\\\"0x1000\\\",func=\\\"main\\\"}\"]},"
    " {\"match\": \"-stack-list-frames\", \"delay\": 3600}]";

// Stopped at main (`source` line 9, one register), the stand-in then never
// acknowledges a step.
QByteArray stepNeverAcknowledgedRules(const QString &source)
{
    return QStringLiteral(
               "[{\"match\": \"-exec-run\", \"reply\": [\"{token}^running\", \"*running,thread-id=\\\"all\\\"\","
               " \"=thread-created,id=\\\"1\\\"\", \"*stopped,reason=\\\"breakpoint-hit\\\",thread-id=\\\"1\\\"\"]},"
               " {\"match\": \"-stack-list-frames\", \"reply\": [\"{token}^done,stack=[frame={level=\\\"0\\\","
               "addr=\\\"0x1000\\\",func=\\\"main\\\",fullname=\\\"%1\\\",line=\\\"9\\\"}]\"]},"
               " {\"match\": \"-data-list-register-names\", \"reply\": [\"{token}^done,register-names=[\\\"rax\\\"]\"]},"
               " {\"match\": \"-data-list-register-values\", \"reply\": [\"{token}^done,register-values=[{number=\\\"0\\\","
               "value=\\\"0x2a\\\"}]\"]},"
               " {\"match\": \"-exec-next\", \"delay\": 3600}]")
        .arg(source)
        .toUtf8();
}

// The stand-in gdb copied into the IDE's work directory with the scenario
// (its commands logged to commands.txt there); its path, empty when it
// could not be made.
QString fakeGdb(const hostide::HostIde &ide, const QByteArray &rules)
{
    const QString gdb = ide.work.filePath(QStringLiteral("fakegdb"));
    const QString scenario = ide.work.filePath(QStringLiteral("scenario.json"));
    if (!QFile::copy(QStringLiteral(TESSARY_SOURCE_DIR "/tests/hostdebugger/data/fakegdb.py"), gdb)
        || !QFile::setPermissions(gdb, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        || !hostide::writeFile(scenario, rules))
        return QString();
    qputenv("FAKEGDB_SCENARIO", scenario.toUtf8());
    qputenv("FAKEGDB_LOG", ide.work.filePath(QStringLiteral("commands.txt")).toUtf8());
    return gdb;
}

bool fakeGdbRuns()
{
    return !testprocess::descendantsNamed(QCoreApplication::applicationPid(), QStringLiteral("python3")).isEmpty();
}

// gdb -batch stopped at the location: its answers to the commands, one
// text each.
QStringList gdbAnswers(const QString &program, const QString &location, const QStringList &commands)
{
    QProcess gdb;
    QStringList arguments{QStringLiteral("-batch"), QStringLiteral("-nx"), QStringLiteral("-ex"),
                          QStringLiteral("break ") + location, QStringLiteral("-ex"), QStringLiteral("run")};
    for (const QString &command : commands)
        arguments << QStringLiteral("-ex") << QStringLiteral("echo @@\\n") << QStringLiteral("-ex") << command;
    gdb.start(QStringLiteral("gdb"), arguments << program);
    if (!gdb.waitForFinished(60000))
        return {};
    const QStringList parts = QString::fromLocal8Bit(gdb.readAllStandardOutput()).split(QStringLiteral("@@\n"));
    return parts.mid(1);
}

// gdb -batch at the line: its answers to "info locals", "bt",
// "info registers rip" and "info args".
QStringList gdbAtLine(const QString &program, const QString &location)
{
    return gdbAnswers(program, location,
                      {QStringLiteral("info locals"), QStringLiteral("bt"), QStringLiteral("info registers rip"),
                       QStringLiteral("info args")});
}

using gdbrows::gdbLocals;
using gdbrows::windowRows;

template<typename Window>
Window *laterWindow(const char *name)
{
    return qobject_cast<Window *>(LaterObjects::instance().object(QLatin1String(name)));
}

// A debug window of the main window's debug window set, by window name.
template<typename Window>
Window *debugWindow(QWidget *mainWindow, const char *name)
{
    auto *set = mainWindow->findChild<DebugWindowSet *>();
    return set ? qobject_cast<Window *>(set->window(QLatin1String(name))) : nullptr;
}

QString consoleText(const TextLogWidget *view)
{
    QStringList lines;
    for (int i = 0; view && i < view->lineCount(); ++i)
        lines << view->lineText(i);
    return lines.join(u'\n');
}

QString terminalText(GCCHostStudioWindow *window)
{
    return window->debugTerminal()->lineTexts().join(u'\n');
}

// The line of the execution point the debugger reports.
bool gdbGone()
{
    return hostide::childrenNamed(QStringLiteral("gdb")).isEmpty();
}

// Answers the processes dialog when it shows, as a user would.
class ProcessesDialogAnswer
{
public:
    explicit ProcessesDialogAnswer(std::function<void(HostProcessesDialog *)> answer) : m_answer(std::move(answer))
    {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<HostProcessesDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_timer.stop();
            m_offered = true;
            m_answer(dialog);
        });
        m_timer.start();
    }
    bool offered() const { return m_offered; }

private:
    std::function<void(HostProcessesDialog *)> m_answer;
    QTimer m_timer;
    bool m_offered = false;
};

} // namespace

class TestHostWindow : public QObject
{
    Q_OBJECT

private:
    QString m_directory;

    bool toolsPresent()
    {
        static const testrequire::Program programs[] = {{"gcc", "gcc"}, {"gdb", "gdb"}};
        return testrequire::requirePrograms(programs);
    }

private Q_SLOTS:
    void init()
    {
        m_directory = QDir::currentPath();
        MessageBoxAnswerQueue::clear();
    }
    // A debug start changes the process's directory: each test gets its own back.
    void cleanup()
    {
        QDir::setCurrent(m_directory);
        MessageBoxAnswerQueue::clear();
    }

    // The window the start helper makes is the host window, with its debug
    // terminal, poll timer, Project window, gdb's Output views and the
    // file types of host programs.
    void startsAsTheUserStartsIt()
    {
        HostIde ide;
        QVERIFY2(ide.start(sessionProperties(), {{QStringLiteral("main.c"), programSource}}), qPrintable(ide.error));
        GCCHostStudioWindow *window = ide.window;
        TargetIOServerWindow *terminal = nullptr;
        for (TargetIOServerWindow *candidate : window->findChildren<TargetIOServerWindow *>())
            if (candidate->name() == QLatin1String("DebugTerminalWindow"))
                terminal = candidate;
        QVERIFY(terminal);
        QCOMPARE(terminal->windowTitle(), QStringLiteral("Debug Terminal"));
        QCOMPARE(terminal->dockSite(QStringLiteral("Debug")), QStringLiteral("*DockBottom"));
        QCOMPARE(terminal->dockSite(QStringLiteral("Standard")), QStringLiteral("DockBottom"));
        QCOMPARE(terminal->focusCommand()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+D")));
        // Offered in the menu bar's Debug Windows menu.
        QAction *show = commandTable->findCommand(QStringLiteral("ShowDebugTerminalWindow"));
        QVERIFY(show);
        QStringList path;
        const auto offeredIn = [&](const auto &self, const QList<QAction *> &actions) -> bool {
            for (QAction *action : actions) {
                if (action == show)
                    return true;
                if (action->menu() && self(self, action->menu()->actions())) {
                    path.prepend(action->menu()->title());
                    return true;
                }
            }
            return false;
        };
        QVERIFY(offeredIn(offeredIn, studioMenuBar(window)->actions()));
        QCOMPARE(path.last(), QStringLiteral("Debug &Windows"));
        QVERIFY(fire(QStringLiteral("ShowDebugTerminalWindow")));
        QVERIFY(waitFor([&] { return terminal->isVisible(); }));
        // F1 in the terminal shows its own help page (not the contents).
        terminal->terminal()->setFocus();
        QVERIFY(waitFor([&] { return terminal->isAncestorOf(QApplication::focusWidget()); }));
        QVERIFY(fire(QStringLiteral("HelpF1Help")));
        const QString page = installDirectory().toString() + QStringLiteral("/html/ide_debug_terminal_window.htm");
        QVERIFY(QFileInfo(page).isFile());
        QVERIFY2(waitFor([&] { return studioLinks(window)->currentPage() == page; }, 20000),
                 qPrintable(studioLinks(window)->currentPage()));
        QVERIFY(window->findChild<QTimer *>(QStringLiteral("lumora-debug-timer")));
        auto *projects = dynamic_cast<StudioDockWindow *>(window->projectWindow());
        QVERIFY(projects);
        QCOMPARE(projects->name(), QStringLiteral("ProjectExplorerWindow"));
        QCOMPARE(projects->windowTitle(), QStringLiteral("Project Explorer"));
        auto *output = laterWindow<OutputWindow>("OutputWindow");
        QVERIFY(output);
        QVERIFY(output->view(QStringLiteral("GDB Console")));
        QVERIFY(output->view(QStringLiteral("GDB Debug")));
        QVERIFY(window->isTargetConnected());

        const struct
        {
            const char *extension, *type, *filterRow, *pattern;
        } rows[] = {{"o", "Object File", "Object Files|o", "*.o"},
                    {"a", "Library File", "Library Files|a", "*.a"},
                    {"", "Executable File", "Executable Files|", "*."}};
        const QList<QPair<QString, QString>> filters = window->fileDialog()->filters();
        for (const auto &row : rows) {
            const Path file(ide.work.filePath(QStringLiteral("x")) + (*row.extension ? QStringLiteral(".") : QString())
                            + QLatin1String(row.extension));
            FileType *type = window->fileTypes().fileType(file, false);
            QVERIFY2(type, row.type);
            QCOMPARE(type->name(), QLatin1String(row.type));
            QVERIFY2(fileDialogFilters().rows.contains(QLatin1String(row.filterRow)), row.filterRow);
            QVERIFY2(filters.contains({QLatin1String(row.pattern), QLatin1String(row.type) + QLatin1Char('s')}),
                     row.pattern);
        }
    }

    // Ctrl+Alt+D, as the Debug Terminal's help page says, shows the
    // terminal and gives it the focus, from the code editor and from the
    // Project Explorer; the editor types nothing (no U+0004).
    void debugTerminalKey_data()
    {
        QTest::addColumn<bool>("fromEditor");
        QTest::newRow("from the editor") << true;
        QTest::newRow("from the Project Explorer") << false;
    }
    void debugTerminalKey()
    {
        QFETCH(bool, fromEditor);
        HostIde ide;
        QVERIFY2(ide.start(sessionProperties(), {{QStringLiteral("main.c"), programSource}}), qPrintable(ide.error));
        GCCHostStudioWindow *window = ide.window;
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->openFile(ide.projectDirectory() + QStringLiteral("/main.c"), 0);
        CodeEdit *editor = window->activeCodeEdit(0);
        QVERIFY(editor);
        const QString text = inspect(editor).buffer().wholeText();
        TargetIOServerWindow *terminal = nullptr;
        for (TargetIOServerWindow *candidate : window->findChildren<TargetIOServerWindow *>())
            if (candidate->name() == QLatin1String("DebugTerminalWindow"))
                terminal = candidate;
        QVERIFY(terminal);
        QVERIFY(!terminal->isVisible());
        QWidget *from = nullptr;
        if (fromEditor) {
            editor->setFocus();
            QVERIFY(waitFor([&] {
                from = QApplication::focusWidget();
                return from && (from == editor || editor->isAncestorOf(from));
            }));
        } else {
            auto *projects = dynamic_cast<StudioDockWindow *>(window->projectWindow());
            QVERIFY(projects);
            QVERIFY(fire(projects->focusCommand()->objectName()));
            QVERIFY(waitFor([&] {
                from = QApplication::focusWidget();
                return from && projects->isAncestorOf(from);
            }));
        }
        // As X gives the chord: its text is the control character.
        const auto modifiers = Qt::ControlModifier | Qt::AltModifier;
        QTest::sendKeyEvent(QTest::Press, from, Qt::Key_D, QStringLiteral("\x04"), modifiers);
        QTest::sendKeyEvent(QTest::Release, from, Qt::Key_D, QStringLiteral("\x04"), modifiers);
        QVERIFY(waitFor([&] { return terminal->isVisible() && terminal->isAncestorOf(QApplication::focusWidget()); },
                        5000));
        QCOMPARE(inspect(editor).buffer().wholeText(), text);
        QVERIFY(!editor->isModified());
    }

    // After a solution file that does not load none is open: Go and the
    // steps are off saying so, and fired as their keys fire them they start
    // nothing.
    void withNoSolutionGoAndStepsSayWhy()
    {
        HostIde ide;
        QVERIFY2(ide.start(sessionProperties(), {{QStringLiteral("main.c"), programSource}}), qPrintable(ide.error));
        const QString broken = ide.work.filePath(QStringLiteral("broken.kwp"));
        QVERIFY(hostide::writeFile(broken, "<solution Name=\"Broken\"><project"));
        QVERIFY(!ide.window->solution()->openSolution(broken, true));
        QApplication::processEvents();
        QVERIFY(!ide.window->projectSystem()->solution());
        for (const char *name : {"Debug.Go", "Debug.StepInto", "Debug.StepOver", "Debug.IStepInto"}) {
            QAction *command = commandTable->findCommand(QLatin1String(name));
            QVERIFY2(command && !command->isEnabled(), name);
            QVERIFY2(command->statusTip().startsWith(QLatin1String("No solution is open")),
                     qPrintable(command->statusTip()));
            QVERIFY(fire(QLatin1String(name)));
            QApplication::processEvents();
            QCOMPARE(ide.window->state(), int(StudioWindow::Idle));
        }
        QVERIFY(gdbGone());
    }

    // With no solution loaded, after a solution file that did not load or
    // File > Close Solution, every Build row that acts on a solution and
    // its buttons are off saying so, no row names the project "hello", and
    // F7 starts nothing.
    void withNoSolutionBuildRowsSayWhy_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("load failed") << "load failed";
        QTest::newRow("solution closed") << "solution closed";
    }

    void withNoSolutionBuildRowsSayWhy()
    {
        QFETCH(QString, how);
        HostIde ide;
        QVERIFY2(ide.start(sessionProperties(), {{QStringLiteral("main.c"), programSource}}), qPrintable(ide.error));
        QVERIFY(hostide::isEnabled(QStringLiteral("BuildBuildProject")));
        const QString project = ide.window->projectSystem()->elementName(ide.project);
        QCOMPARE(project, QStringLiteral("hello"));
        if (how == QLatin1String("load failed")) {
            const QString broken = ide.work.filePath(QStringLiteral("broken.kwp"));
            QVERIFY(hostide::writeFile(broken, "<solution Name=\"Broken\"><project"));
            QVERIFY(!ide.window->solution()->openSolution(broken, true));
        } else {
            QVERIFY(hostide::isEnabled(QStringLiteral("FileCloseSolution")));
            QVERIFY(fire(QStringLiteral("FileCloseSolution")));
        }
        QApplication::processEvents();
        QVERIFY(!ide.window->projectSystem()->solution());
        ide.window->updateGUI();
        const QStringList faults = buildrows::faultsWithoutSolution(studioMenuBar(ide.window), project);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QTest::keyClick(ide.window, Qt::Key_F7);
        QApplication::processEvents();
        QCOMPARE(ide.window->state(), int(StudioWindow::Idle));
        QVERIFY(!ide.window->builds()->buildRunning());
    }

    // main.c's editor and File > Close Solution, the solution opened
    // again, then a solution file that does not load (which closes it
    // first): each close takes main.c's editor out of the window at once,
    // before the event loop turns (its tab, the Window menu, the window's
    // editors), and it is deleted once the loop turns; main.c never has two
    // editors.
    void closedEditorsLeaveTheWindow()
    {
        HostIde ide;
        QVERIFY2(ide.start(sessionProperties(), {{QStringLiteral("main.c"), programSource}}), qPrintable(ide.error));
        const QString source = ide.projectDirectory() + QStringLiteral("/main.c");
        const QString solution = ide.window->solutionFileName();
        const auto editorsOfMain = [&] {
            int editors = 0;
            for (Edit *editor : ide.window->editors())
                editors += editor->path() == Path(source) ? 1 : 0;
            int tabs = 0;
            for (WindowGroup *area : ide.window->windowGroups()) {
                for (QWidget *page : area->editors())
                    tabs += dynamic_cast<Edit *>(page) && dynamic_cast<Edit *>(page)->path() == Path(source) ? 1 : 0;
            }
            int entries = 0;
            for (StudioAction *entry : showWindowActions)
                entries += entry && entry->isVisible() && entry->text().startsWith(QLatin1String("main.c - ")) ? 1 : 0;
            return QStringLiteral("%1 %2 %3").arg(editors).arg(tabs).arg(entries);
        };
        const QString broken = ide.work.filePath(QStringLiteral("broken.kwp"));
        QVERIFY(hostide::writeFile(broken, "<solution Name=\"Broken\"><project"));
        for (const QString &step : {QStringLiteral("close"), QStringLiteral("load failed")}) {
            const QPointer<QWidget> editor = ide.window->openTextFile(Path(source), 0);
            QVERIFY(editor);
            QTRY_COMPARE(editorsOfMain(), QStringLiteral("1 1 1"));
            if (step == QLatin1String("close")) {
                QVERIFY(fire(QStringLiteral("FileCloseSolution")));
            } else {
                QVERIFY(!ide.window->solution()->openSolution(broken, true));
            }
            QVERIFY2(editorsOfMain() == QLatin1String("0 0 0"), qPrintable(step + QLatin1Char(' ') + editorsOfMain()));
            QTRY_VERIFY2(!editor, qPrintable(step));
            QVERIFY(ide.window->solution()->openSolution(solution, true));
        }
    }

    // main.c's editor dragged out of the window with Control held, a frame
    // of its own made active by a click: Ctrl+S there saves main.c and F7
    // builds the program, each command once, as in the main window.
    void windowKeysFromAFloatingFrame_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("Ctrl+S") << "Ctrl+S";
        QTest::newRow("F7") << "F7";
    }

    void windowKeysFromAFloatingFrame()
    {
        QFETCH(QString, key);
        HostIde ide;
        QVERIFY2(ide.start(sessionProperties(), {{QStringLiteral("main.c"), programSource}}), qPrintable(ide.error));
        ide.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(ide.window));
        const QString source = ide.projectDirectory() + QStringLiteral("/main.c");
        CodeEdit *editor = ide.window->openTextFile(Path(source), 0);
        QVERIFY(editor);
        QApplication::processEvents();
        const QPoint aside = ide.window->mapToGlobal(QPoint(ide.window->width() + 40, 40));
        QVERIFY(floatingframes::dragPage(editor, [aside] { return aside; }, true));
        HUD *frame = floatingframes::frameOf(editor);
        QVERIFY(frame && frame->isVisible());
        QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        frame->activateWindow();
        editor->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::activeWindow(), frame);
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused == editor || editor->isAncestorOf(focused));
        if (key == QLatin1String("Ctrl+S")) {
            QTest::keyClick(focused, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(focused, QStringLiteral("// saved from the frame"));
            QSignalSpy saves(commandTable->findCommand(QStringLiteral("FileSave")), &QAction::triggered);
            QTest::keyClick(focused, Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(saves.size(), 1);
            QVERIFY(hostide::readFile(source).endsWith("// saved from the frame"));
        } else {
            QSignalSpy builds(commandTable->findCommand(QStringLiteral("BuildBuildProject")), &QAction::triggered);
            QTest::keyClick(focused, Qt::Key_F7);
            QCOMPARE(builds.size(), 1);
            QVERIFY2(waitFor([&] {
                         return ide.window->state() == StudioWindow::Idle && !ide.window->builds()->buildRunning()
                                && QFileInfo::exists(ide.programPath());
                     }, 120000),
                     qPrintable(ide.programPath()));
            QCOMPARE(builds.size(), 1);
        }
    }

    // Build and Debug builds the program with the window's own build and
    // stops at the initial breakpoint; the Locals, Call Stack and Registers
    // windows show what gdb shows there; a step, the terminal, and the stop.
    void buildAndDebugStopsWhereGdbStops()
    {
        if (!toolsPresent())
            return;
        HostIde ide;
        QVERIFY2(ide.start(sessionProperties({{QStringLiteral("debug_initial_breakpoint"), stopLocation}}),
                           {{QStringLiteral("main.c"), programSource}}),
                 qPrintable(ide.error));
        GCCHostStudioWindow *window = ide.window;
        QVERIFY(fire(QStringLiteral("BuildAndDebug")));
        QVERIFY2(waitFor([&] { return window->state() == StudioWindow::DebugStopped; }, 120000),
                 qPrintable(window->studioStatusBar()->messageText() + ide.boxes.texts().join(u'|')));
        QCOMPARE(stoppedLine(window), stopLine);
        const QStringList oracle = gdbAtLine(ide.programPath(), stopLocation);
        QCOMPARE(oracle.size(), 4);
        // The editor marks the stop, also once the caret has left it.
        CodeEdit *source = window->findCodeEdit(Path(ide.projectDirectory() + QStringLiteral("/main.c")), 0);
        QVERIFY(source);
        source->gotoLine(1, 0);
        QVERIFY(editormarks::showsExecutionMark(source, stopLine));

        QVERIFY(fire(QStringLiteral("ShowLocalsWindow")));
        auto *locals = debugWindow<LocalsWindow>(window, "LocalsWindow");
        QVERIFY(locals);
        locals->updateDisplay();
        // The parameters with the local variables; a pointer by its name
        // (its stack address is another in gdb's own run of the program).
        const QStringList expectedLocals = gdbLocals(oracle[0] + u'\n' + oracle[3]);
        QStringList pointers;
        for (const QString &row : expectedLocals)
            if (row.section(u'=', 1).startsWith(QLatin1String("0x")))
                pointers << row.section(u'=', 0, 0);
        const auto pointersByName = [&](QStringList rows) {
            for (QString &row : rows)
                if (pointers.contains(row.section(u'=', 0, 0)))
                    row = row.section(u'=', 0, 0) + QStringLiteral("=(pointer)");
            return rows;
        };
        QVERIFY2(expectedLocals.contains(QStringLiteral("result=42")), qPrintable(oracle[0]));
        QVERIFY2(expectedLocals.contains(QStringLiteral("argc=1")), qPrintable(oracle[3]));
        QCOMPARE(pointersByName(windowRows(locals->view())), pointersByName(expectedLocals));

        QVERIFY(fire(QStringLiteral("ShowCallStackWindow")));
        auto *calls = debugWindow<CallsWindow>(window, "CallStackWindow");
        QVERIFY(calls);
        calls->updateDisplay();
        QVERIFY(calls->list()->topLevelItemCount() >= 1);
        QVERIFY2(oracle[1].contains(QLatin1String("main")), qPrintable(oracle[1]));
        QVERIFY(calls->list()->topLevelItem(0)->text(0).contains(QLatin1String("main")));

        QVERIFY(fire(QStringLiteral("ShowRegisters1Window")));
        auto *registers = debugWindow<RegistersWindow>(window, "Registers1Window");
        QVERIFY(registers);
        registers->updateDisplay();
        RegisterGroupListItem *cpu = registers->findGroupItem(QStringLiteral("CPU"));
        QVERIFY(cpu);
        static const QRegularExpression ripLine(QStringLiteral("rip\\s+0x([0-9a-f]+)"));
        const quint64 rip = ripLine.match(oracle[2]).captured(1).toULongLong(nullptr, 16);
        QVERIFY2(rip != 0, qPrintable(oracle[2]));
        bool ripShown = false;
        for (int i = 0; i < cpu->childCount(); ++i) {
            auto *row = dynamic_cast<RegistersWindowListViewItem *>(cpu->child(i));
            if (row && row->text(0) == QLatin1String("rip"))
                ripShown = row->text(1).toULongLong(nullptr, 16) == rip;
        }
        QVERIFY(ripShown);

        // gdb's console text is in its Output view.
        QVERIFY(!consoleText(window->gdbOutputViews()->consoleView()).isEmpty());
        // The program's first line opened the terminal once.
        QVERIFY(waitFor([&] { return terminalText(window).contains(QLatin1String("first 42")); }));
        QVERIFY(window->debugTerminalWindow()->isVisible());
        window->hideWindow(window->debugTerminalWindow());
        QVERIFY(!window->debugTerminalWindow()->isVisible());

        QVERIFY(fire(QStringLiteral("Debug.StepOver")));
        QVERIFY(waitFor([&] {
            return window->state() == StudioWindow::DebugStopped && stoppedLine(window) == stopLine + 1;
        }));
        QVERIFY(editormarks::showsExecutionMark(source, stopLine + 1));
        QVERIFY(!editormarks::showsExecutionMark(source, stopLine));
        QVERIFY(fire(QStringLiteral("Debug.StepOver")));
        QVERIFY(waitFor([&] { return terminalText(window).contains(QLatin1String("second 43")); }));
        QVERIFY(waitFor([&] { return window->state() == StudioWindow::DebugStopped; }));
        // Hidden by the user: the same session does not show it again.
        QVERIFY(!window->debugTerminalWindow()->isVisible());

        QVERIFY(fire(QStringLiteral("Debug.Stop")));
        QCOMPARE(window->state(), int(StudioWindow::Idle));
        QVERIFY(waitFor(gdbGone, 10000));
        QVERIFY(!editormarks::showsExecutionMark(source, stopLine + 1));
    }

    // A value typed into count's Value cell in Locals or Watch: a text that
    // is no number of count's kind, nor an expression gdb evaluates, is
    // refused (no "-var-assign" goes to gdb, one message names it, the row
    // keeps its value); a number and an expression are written. The typed
    // texts are the same in both windows, each clicked into the cell and
    // ended with Return as a user does.
    void typedValuesOfLocalsAndWatch_data()
    {
        QTest::addColumn<QString>("windowName");
        QTest::newRow("Locals") << "LocalsWindow";
        QTest::newRow("Watch") << "Watch1Window";
    }
    void typedValuesOfLocalsAndWatch()
    {
        if (!toolsPresent())
            return;
        QFETCH(QString, windowName);
        HostIde ide;
        QVERIFY2(ide.start(sessionProperties({{QStringLiteral("debug_initial_breakpoint"), stopLocation},
                                              {QStringLiteral("gdb_debug_output"), QStringLiteral("Yes")}}),
                           {{QStringLiteral("main.c"), programSource}}),
                 qPrintable(ide.error));
        GCCHostStudioWindow *window = ide.window;
        // The assignments sent to gdb, as its debug pane lists them ("> " and
        // the line), and the status bar's messages, followed while
        // `listening` lives (the window outlives them).
        qsizetype assignments = 0;
        QStringList messages;
        QObject listening;
        static const QRegularExpression sentAssignment(QStringLiteral(R"(^> \d*-var-assign )"),
                                                       QRegularExpression::MultilineOption);
        connect(window->studioStatusBar(), &QStatusBar::messageChanged, &listening,
                [&](const QString &text) { messages << text; });
        connect(window->gdbOutputViews()->debugView(), &TextLogWidget::textAppended, &listening, [&](const QString &text) {
            for (auto match = sentAssignment.globalMatch(text); match.hasNext(); match.next())
                ++assignments;
        });
        QVERIFY(fire(QStringLiteral("BuildAndDebug")));
        QVERIFY2(waitFor([&] { return window->state() == StudioWindow::DebugStopped; }, 120000),
                 qPrintable(window->studioStatusBar()->messageText() + ide.boxes.texts().join(u'|')));
        VariableView *view = nullptr;
        if (windowName == QLatin1String("LocalsWindow")) {
            QVERIFY(fire(QStringLiteral("ShowLocalsWindow")));
            auto *locals = debugWindow<LocalsWindow>(window, "LocalsWindow");
            QVERIFY(locals);
            locals->updateDisplay();
            view = locals->view();
        } else {
            QVERIFY(fire(QStringLiteral("ShowWatch1Window")));
            auto *watch = debugWindow<WatchWindow>(window, "Watch1Window");
            QVERIFY(watch);
            watch->addWatch(QStringLiteral("count"));
            view = watch->view();
        }
        const auto countRow = [&]() -> QTreeWidgetItem * {
            for (int i = 0; i < view->topLevelItemCount(); ++i)
                if (view->topLevelItem(i)->text(VariableViewItem::NameColumn) == QLatin1String("count"))
                    return view->topLevelItem(i);
            return nullptr;
        };
        const auto countText = [&] { return countRow() ? countRow()->text(VariableViewItem::ValueColumn) : QString(); };
        QVERIFY2(waitFor([&] { return countText() == QLatin1String("21"); }), qPrintable(countText()));
        struct Typed
        {
            const char *text;
            const char *shown; // count's value after it; null: refused
        };
        static const Typed cases[] = {
            {"zzz", nullptr}, {"1O", nullptr}, {"0x1G", nullptr}, {"5", "5"}, {"count+1", "6"}};
        for (const Typed &typed : cases) {
            const QString text = QLatin1String(typed.text);
            const QString before = countText();
            const qsizetype sent = assignments;
            messages.clear();
            QTreeWidgetItem *count = countRow();
            QVERIFY(count);
            view->scrollToItem(count);
            const QPoint cell(view->header()->sectionViewportPosition(VariableViewItem::ValueColumn) + 10,
                              view->visualItemRect(count).center().y());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
            QLineEdit *editor = nullptr;
            QVERIFY2(waitFor([&] { return (editor = view->viewport()->findChild<QLineEdit *>()) != nullptr; }),
                     typed.text);
            editor->selectAll();
            QTest::keyClicks(editor, text);
            QTest::keyClick(editor, Qt::Key_Return);
            if (typed.shown) {
                QVERIFY2(waitFor([&] { return countText() == QLatin1String(typed.shown) && assignments == sent + 1; }),
                         qPrintable(text + u' ' + countText()));
                continue;
            }
            const QString quoted = u'\'' + text + u'\'';
            QVERIFY2(waitFor([&] { return !messages.filter(quoted).isEmpty(); }), qPrintable(messages.join(u'|')));
            QCOMPARE(messages.filter(quoted).size(), 1);
            QCOMPARE(assignments, sent);
            QCOMPARE(countText(), before);
        }
        QVERIFY(ide.boxes.texts().isEmpty());
        QVERIFY(fire(QStringLiteral("Debug.Stop")));
        QVERIFY(waitFor(gdbGone, 10000));
    }

    // The start-up breakpoints of a start through startDebugOperation
    // (mode 3): which stops a user sees, and how many breakpoints gdb holds.
    void startupBreakpoints_data()
    {
        QTest::addColumn<QString>("completion");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("userBreakpoint");
        // The line the program stops at first; 0: it runs to its end.
        QTest::addColumn<int>("firstStop");
        // The breakpoints gdb holds at that stop (before the stop's own
        // start-up breakpoint is deleted, so counted by gdb's numbering).
        QTest::addColumn<int>("breakpointsSet");
        QTest::newRow("initial at the line") << "" << stopLocation << "Always" << false << stopLine << 1;
        QTest::newRow("completion equals initial") << stopLocation << stopLocation << "Always" << false << stopLine
                                                   << 1;
        QTest::newRow("only without breakpoints, one set")
            << "" << "main" << "Only With No Breakpoints Set" << true << stopLine << 1;
        QTest::newRow("only without breakpoints, none set")
            << "" << stopLocation << "Only With No Breakpoints Set" << false << stopLine << 1;
        QTest::newRow("completion alone runs on") << "main" << "" << "Never" << false << 0 << 1;
    }

    void startupBreakpoints()
    {
        QFETCH(QString, completion);
        QFETCH(QString, initial);
        QFETCH(QString, option);
        QFETCH(bool, userBreakpoint);
        QFETCH(int, firstStop);
        QFETCH(int, breakpointsSet);
        if (!toolsPresent())
            return;
        HostIde ide;
        QVERIFY2(ide.start(sessionProperties({{QStringLiteral("debug_startup_completion_point"), completion},
                                              {QStringLiteral("debug_initial_breakpoint"), initial},
                                              {QStringLiteral("debug_initial_breakpoint_set_option"), option}}),
                           {{QStringLiteral("main.c"), programSource}}),
                 qPrintable(ide.error));
        GCCHostStudioWindow *window = ide.window;
        QVERIFY2(ide.build(), qPrintable(ide.error));
        if (userBreakpoint) {
            auto *breakpoints = laterWindow<BreakpointWindow>("BreakpointsWindow");
            QVERIFY(breakpoints);
            breakpoints->setBreakpoint(Path(ide.projectDirectory() + QStringLiteral("/main.c")), stopLine,
                                       BreakpointState(1));
        }
        window->startDebugOperation(ide.project, window->buildConfiguration(), 3);
        if (firstStop == 0) {
            // The completion point's stop is not shown: the program runs to
            // its end and the session ends with it.
            QVERIFY(waitFor([&] { return terminalText(window).contains(QLatin1String("second 43")); }));
            QVERIFY(waitFor([&] { return window->state() == StudioWindow::Idle; }));
        } else {
            QVERIFY2(waitFor([&] { return window->state() == StudioWindow::DebugStopped; }),
                     qPrintable(window->studioStatusBar()->messageText()));
            QCOMPARE(stoppedLine(window), firstStop);
            // gdb numbers breakpoints in order: the next one set gets the
            // number after those the start set.
            auto *gdb = dynamic_cast<GDBHostDebugger *>(window->hostDebugger());
            QVERIFY(gdb);
            GDBMIResult answer;
            QCOMPARE(gdb->executeCommand(QStringLiteral("-break-insert twice"), &answer), QStringLiteral("done"));
            QCOMPARE(answer.stringValue(u"bkpt.number").toInt(), breakpointsSet + 1);
            QVERIFY(fire(QStringLiteral("Debug.Stop")));
        }
        QCOMPARE(window->state(), int(StudioWindow::Idle));
        QVERIFY(waitFor(gdbGone, 10000));
    }

    // The debug terminal: what the user types reaches the program, what the
    // program writes goes to the terminal and to its log file; a log file
    // that cannot be opened is said and the session goes on without it.
    void debugTerminalInputAndLog_data()
    {
        QTest::addColumn<bool>("logOpens");
        QTest::newRow("log file") << true;
        QTest::newRow("log file that cannot be opened") << false;
    }
    void debugTerminalInputAndLog()
    {
        QFETCH(bool, logOpens);
        if (!toolsPresent())
            return;
        HostIde ide;
        const QString log = ide.work.filePath(QStringLiteral("terminal.log"));
        // A directory where the file would be: it cannot be opened, also as root.
        if (!logOpens)
            QVERIFY(QDir().mkpath(log));
        QVERIFY2(ide.start(sessionProperties({{QStringLiteral("debug_initial_breakpoint_set_option"),
                                               QStringLiteral("Never")},
                                              {QStringLiteral("debug_command_arguments"),
                                               QStringLiteral("$(ProjectName) echo")},
                                              {QStringLiteral("debug_terminal_log_file"), log}}),
                           {{QStringLiteral("main.c"), programSource}}),
                 qPrintable(ide.error));
        GCCHostStudioWindow *window = ide.window;
        QVERIFY2(ide.build(), qPrintable(ide.error));
        EnvironmentPropertyValue *mode = environmentSetting(QStringLiteral("Environment/Error Display Mode"));
        QVERIFY(mode);
        mode->setValue(0);
        QSignalSpy ended(window, &StudioWindow::stoppingDebugger);
        QVERIFY(fire(QStringLiteral("Debug.StartActive")));
        QVERIFY(waitFor([&] { return terminalText(window).contains(QLatin1String("second 43")); }));
        DebugTerminalWidget *terminal = window->debugTerminal();
        terminal->setFocus();
        QTest::keyClicks(terminal, QStringLiteral("hello"));
        QTest::keyClick(terminal, Qt::Key_Return);
        QVERIFY2(waitFor([&] { return terminalText(window).contains(QLatin1String("read hello")); }),
                 qPrintable(terminalText(window)));
        QVERIFY(waitFor([&] { return ended.count() == 1 && window->state() == StudioWindow::Idle; }));
        if (logOpens) {
            QVERIFY(ide.boxes.texts().isEmpty());
            QVERIFY2(hostide::readFile(log).contains("read hello"), hostide::readFile(log).constData());
        } else {
            QCOMPARE(ide.boxes.texts().size(), 1);
            const QString text = ide.boxes.texts().first();
            QVERIFY2(text.contains(QStringLiteral("Cannot open debug terminal log file '") + log + QLatin1Char('\'')),
                     qPrintable(text));
        }
    }

    // Sessions that cannot go on end in state 0 with one message, and
    // leave no gdb behind.
    void sessionsThatEnd_data()
    {
        QTest::addColumn<QString>("gdbExecutable");
        QTest::addColumn<bool>("killGdb");
        QTest::addColumn<QString>("message");
        QTest::newRow("gdb missing") << "/nonexistent/gdb" << false << "cannot start gdb";
        QTest::newRow("gdb killed while the program runs") << "" << true << "gdb exited unexpectedly";
        QTest::newRow("program exits at once") << "" << false << "";
    }

    void sessionsThatEnd()
    {
        QFETCH(QString, gdbExecutable);
        QFETCH(bool, killGdb);
        QFETCH(QString, message);
        if (!toolsPresent())
            return;
        QMap<QString, QString> properties{{QStringLiteral("debug_initial_breakpoint_set_option"),
                                           QStringLiteral("Never")}};
        if (!gdbExecutable.isEmpty())
            properties.insert(QStringLiteral("gdb_executable"), gdbExecutable);
        if (killGdb)
            properties.insert(QStringLiteral("debug_command_arguments"), QStringLiteral("hello sleep"));
        HostIde ide;
        QVERIFY2(ide.start(sessionProperties(properties), {{QStringLiteral("main.c"), programSource}}),
                 qPrintable(ide.error));
        GCCHostStudioWindow *window = ide.window;
        QVERIFY2(ide.build(), qPrintable(ide.error));
        // Every error in a box, each closed by the fixture's box watcher.
        EnvironmentPropertyValue *mode = environmentSetting(QStringLiteral("Environment/Error Display Mode"));
        QVERIFY(mode);
        mode->setValue(0);
        QSignalSpy ended(window, &StudioWindow::stoppingDebugger);
        window->startDebugOperation(ide.project, window->buildConfiguration(), 3);
        if (killGdb) {
            QVERIFY(waitFor([&] { return terminalText(window).contains(QLatin1String("second 43")); }));
            const QList<qint64> gdb = hostide::childrenNamed(QStringLiteral("gdb"));
            QCOMPARE(gdb.size(), 1);
            QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-9"), QString::number(gdb.first())});
        }
        // The session ends; without gdb it never began, and the message ends it.
        QVERIFY(waitFor([&] {
            return (ended.count() == 1 || (message.isEmpty() ? false : !ide.boxes.texts().isEmpty()))
                   && window->state() == StudioWindow::Idle && !window->debugTimer()->isActive();
        }));
        QTest::qWait(200);
        QVERIFY(ended.count() <= 1);
        QCOMPARE(window->state(), int(StudioWindow::Idle));
        const QStringList boxes = ide.boxes.texts();
        QCOMPARE(boxes.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY2(boxes.first().contains(message), qPrintable(boxes.first()));
        QVERIFY(waitFor(gdbGone, 10000));
    }

    // A gdb that stops answering (a stand-in replaying a scenario): mute
    // from its first command, the start fails with one message that says
    // so; silent after a stop, the window keeps running its events while
    // the stop's refresh waits, tells once that gdb did not answer, shows
    // the stop, and a step then names the command it could not send.
    void muteGdb_data()
    {
        QTest::addColumn<QByteArray>("rules");
        QTest::addColumn<QString>("message");
        QTest::newRow("mute from its first command")
            << QByteArray(muteFromTheStart)
            << "cannot enable asynchronous execution: gdb did not answer set target-async on within 10 s";
        QTest::newRow("silent after the stop")
            << QByteArray(silentAfterTheStop) << "gdb did not answer -stack-list-frames";
    }

    void muteGdb()
    {
        QFETCH(QByteArray, rules);
        QFETCH(QString, message);
        if (!toolsPresent())
            return;
        HostIde ide;
        const QString gdb = fakeGdb(ide, rules);
        QVERIFY(!gdb.isEmpty());
        QVERIFY2(ide.start(sessionProperties({{QStringLiteral("gdb_executable"), gdb}}),
                           {{QStringLiteral("main.c"), programSource}}),
                 qPrintable(ide.error));
        GCCHostStudioWindow *window = ide.window;
        QVERIFY2(ide.build(), qPrintable(ide.error));
        EnvironmentPropertyValue *mode = environmentSetting(QStringLiteral("Environment/Error Display Mode"));
        QVERIFY(mode);
        mode->setValue(0);
        window->startDebugOperation(ide.project, window->buildConfiguration(), 3);
        // The window's events are not held meanwhile: a timer fires on time
        // all along.
        qint64 longestGap = 0;
        QElapsedTimer gap;
        gap.start();
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] { longestGap = std::max(longestGap, gap.restart()); });
        const bool stopped = message.contains(QLatin1String("-stack-list-frames"));
        if (stopped)
            QVERIFY(waitFor([&] { return window->state() == StudioWindow::DebugRunning; }, 60000));
        ticks.start(20);
        gap.restart();
        QVERIFY2(waitFor([&] { return !ide.boxes.texts().isEmpty(); }, 60000),
                 qPrintable(window->studioStatusBar()->messageText()));
        ticks.stop();
        QTest::qWait(500);
        QCOMPARE(ide.boxes.texts().size(), 1);
        QVERIFY2(ide.boxes.texts().constFirst().contains(message), qPrintable(ide.boxes.texts().constFirst()));
        if (stopped) {
            QVERIFY2(longestGap < 1000, qPrintable(QString::number(longestGap)));
            // The box's default answer kept the session: the stop is shown.
            QVERIFY(waitFor([&] { return window->state() == StudioWindow::DebugStopped; }, 10000));
            // F10 is not silent: it names what it could not send.
            QVERIFY(hostide::isEnabled(QStringLiteral("Debug.StepOver")));
            QVERIFY(fire(QStringLiteral("Debug.StepOver")));
            QVERIFY(waitFor([&] { return ide.boxes.texts().size() == 2; }, 10000));
            QVERIFY2(ide.boxes.texts().constLast().contains(
                         QLatin1String("gdb is not answering: -exec-next was not sent")),
                     qPrintable(ide.boxes.texts().constLast()));
            QVERIFY(fire(QStringLiteral("Debug.Stop")));
        } else {
            // The wait was shown, with its Cancel, while gdb said nothing.
            QCOMPARE(ide.boxes.waits(),
                     QStringList{QStringLiteral("Waiting for gdb to answer set target-async on...")});
        }
        QVERIFY(waitFor([&] { return window->state() == StudioWindow::Idle; }, 10000));
        QVERIFY(waitFor([&] { return !fakeGdbRuns(); }, 10000));
    }

    void stepNeverAcknowledged_data()
    {
        QTest::addColumn<QString>("cancel"); // how the user ends the wait, if at all
        QTest::addColumn<QString>("message");
        QTest::newRow("timed out") << "" << "cannot step over: gdb did not answer -exec-next within 3 s";
        const QString cancelled = QStringLiteral("cannot step over: the wait for gdb to answer -exec-next was cancelled");
        QTest::newRow("cancelled in its box") << "box" << cancelled;
        QTest::newRow("cancelled by Break") << "Debug.Break" << cancelled;
    }

    // F10 with a gdb that never acknowledges the step: the window's events
    // run on (a timer fires on time all along), the wait shows in a box
    // beside the window that holds none of its input, and its end (the
    // time-out, its Cancel or Break) is told once, naming the command, in
    // the offer to end the session. Its default keeps the session, whose
    // stop then shows nothing as known: the title says so, the editor has
    // no execution mark, the Call Stack tells why it is empty, and the
    // register shows no value. Stop Debugging then ends at once.
    void stepNeverAcknowledged()
    {
        QFETCH(QString, cancel);
        QFETCH(QString, message);
        if (!toolsPresent())
            return;
        HostIde ide;
        const QString gdb = fakeGdb(ide, stepNeverAcknowledgedRules(ide.projectDirectory() + QStringLiteral("/main.c")));
        QVERIFY(!gdb.isEmpty());
        QVERIFY2(ide.start(sessionProperties({{QStringLiteral("gdb_executable"), gdb}}),
                           {{QStringLiteral("main.c"), programSource}}),
                 qPrintable(ide.error));
        GCCHostStudioWindow *window = ide.window;
        QVERIFY2(ide.build(), qPrintable(ide.error));
        window->startDebugOperation(ide.project, window->buildConfiguration(), 3);
        QVERIFY(waitFor([&] { return window->state() == StudioWindow::DebugStopped; }, 60000));
        CodeEdit *source = window->findCodeEdit(Path(ide.projectDirectory() + QStringLiteral("/main.c")), 0);
        QVERIFY(source);
        QVERIFY(editormarks::showsExecutionMark(source, 9));
        QVERIFY(fire(QStringLiteral("ShowCallStackWindow")));
        QVERIFY(fire(QStringLiteral("ShowRegisters1Window")));
        auto *calls = debugWindow<CallsWindow>(window, "CallStackWindow");
        auto *registers = debugWindow<RegistersWindow>(window, "Registers1Window");
        QVERIFY(calls && registers);
        registers->updateDisplay();
        RegisterGroupListItem *cpu = registers->findGroupItem(QStringLiteral("CPU"));
        QVERIFY(cpu && cpu->childCount() == 1);
        QVERIFY(!cpu->child(0)->text(1).isEmpty());
        static_cast<GDBHostDebugger *>(window->debugger())->setCommandTimeout(3000);

        qint64 longestGap = 0;
        QElapsedTimer gap;
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] { longestGap = std::max(longestGap, gap.restart()); });
        ticks.start(20);
        gap.start();
        QVERIFY(fire(QStringLiteral("Debug.StepOver")));
        QCOMPARE(window->state(), int(StudioWindow::DebugRunning));
        QPointer<QWidget> wait;
        QVERIFY(waitFor([&] {
            for (QWidget *shown : QApplication::topLevelWidgets())
                if (shown->objectName() == QLatin1String("GDBBackgroundWaitDialog") && shown->isVisible())
                    wait = shown;
            return wait != nullptr;
        }, 10000));
        QVERIFY(!wait->isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(wait->findChild<QLabel *>()->text(), QStringLiteral("Waiting for gdb to answer -exec-next..."));
        if (cancel == QLatin1String("box"))
            QTest::mouseClick(wait->findChild<QPushButton *>(), Qt::LeftButton);
        else if (!cancel.isEmpty())
            QVERIFY(fire(cancel));
        QVERIFY2(waitFor([&] { return !ide.boxes.texts().isEmpty(); }, 30000),
                 qPrintable(window->studioStatusBar()->messageText()));
        ticks.stop();
        QVERIFY2(longestGap < 1000, qPrintable(QString::number(longestGap)));
        QVERIFY(waitFor([&] { return window->state() == StudioWindow::DebugStopped; }, 10000));
        QTest::qWait(500);
        QCOMPARE(ide.boxes.texts().size(), 1);
        QVERIFY2(ide.boxes.texts().constFirst().contains(message), qPrintable(ide.boxes.texts().constFirst()));
        QVERIFY2(window->windowTitle().endsWith(QLatin1String("(Stopped, Debugger Not Answering)")),
                 qPrintable(window->windowTitle()));
        QVERIFY(!editormarks::showsExecutionMark(source, 9));
        calls->updateDisplay();
        QCOMPARE(calls->list()->topLevelItemCount(), 0);
        QCOMPARE(calls->list()->emptyMessage(), QStringLiteral("Debugger not answering"));
        registers->updateDisplay();
        QCOMPARE(cpu->child(0)->text(1), QString());
        // The box is gone with its wait; ending the session waits for no gdb.
        QVERIFY(waitFor([&] { return !wait || !wait->isVisible(); }, 1000));
        QVERIFY(fire(QStringLiteral("Debug.Stop")));
        QVERIFY(waitFor([&] { return window->state() == StudioWindow::Idle; }, 10000));
        QVERIFY(waitFor([&] { return !fakeGdbRuns(); }, 10000));
    }

    // The attach command offers the processes dialog; choosing the sleeping
    // child attaches to it, and the session stops where it sleeps.
    void attachesToASleepingChild()
    {
        if (!toolsPresent())
            return;
        HostIde ide;
        QVERIFY2(ide.start(sessionProperties(), {{QStringLiteral("main.c"), programSource}}), qPrintable(ide.error));
        GCCHostStudioWindow *window = ide.window;
        QVERIFY2(ide.build(), qPrintable(ide.error));
        QProcess child;
        child.start(ide.programPath(), {QStringLiteral("sleep")});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(10000));
        const QString pid = QString::number(child.processId());
        // The row of the child chosen, Attach pressed.
        const ProcessesDialogAnswer chooser([&](HostProcessesDialog *dialog) {
            QTableWidget *table = dialog->processTable();
            for (int row = 0; row < table->rowCount(); ++row) {
                for (int column = 0; column < table->columnCount(); ++column) {
                    if (table->item(row, column) && table->item(row, column)->text() == pid)
                        table->selectRow(row);
                }
            }
            dialog->attachClicked();
        });
        QVERIFY(fire(QStringLiteral("DebugAttachActive")));
        // Attached, the program runs on; gdb knows it by the child's id.
        auto *gdb = dynamic_cast<GDBHostDebugger *>(window->hostDebugger());
        QVERIFY(gdb);
        QVERIFY2(waitFor([&] { return window->state() == StudioWindow::DebugRunning && gdb->programProcessId() != 0; }),
                 qPrintable(ide.boxes.texts().join(u'|')));
        QVERIFY(chooser.offered());
        QCOMPARE(gdb->programProcessId(), quint64(child.processId()));
        QVERIFY(fire(QStringLiteral("Debug.Break")));
        QVERIFY2(waitFor([&] { return window->state() == StudioWindow::DebugStopped; }),
                 qPrintable(ide.boxes.texts().join(u'|')));
        // The stop is in the child: its main is on the stack.
        QVERIFY(fire(QStringLiteral("ShowCallStackWindow")));
        auto *calls = debugWindow<CallsWindow>(window, "CallStackWindow");
        QVERIFY(calls);
        calls->updateDisplay();
        bool inMain = false;
        for (int i = 0; i < calls->list()->topLevelItemCount(); ++i)
            inMain = inMain || calls->list()->topLevelItem(i)->text(0).contains(QLatin1String("main"));
        QVERIFY(inMain);
        QVERIFY(fire(QStringLiteral("Debug.Stop")));
        QCOMPARE(window->state(), int(StudioWindow::Idle));
        child.kill();
        child.waitForFinished();
        QVERIFY(waitFor(gdbGone, 10000));
    }

    // The processes dialog closed without a choice: the attach ends as the
    // user asked, told in the status bar, with no error box.
    void cancelledAttachIsNoError()
    {
        if (!toolsPresent())
            return;
        HostIde ide;
        QVERIFY2(ide.start(sessionProperties(), {{QStringLiteral("main.c"), programSource}}), qPrintable(ide.error));
        GCCHostStudioWindow *window = ide.window;
        QVERIFY2(ide.build(), qPrintable(ide.error));
        const ProcessesDialogAnswer chooser([](HostProcessesDialog *dialog) { dialog->reject(); });
        const qsizetype shown = ide.boxes.texts().size();
        QVERIFY(fire(QStringLiteral("DebugAttachActive")));
        QVERIFY(waitFor([&] { return chooser.offered() && window->state() == StudioWindow::Idle; }, 20000));
        QVERIFY(waitFor([&] { return window->studioStatusBar()->messageText() == QLatin1String("attach cancelled"); },
                        5000));
        QCOMPARE(ide.boxes.texts().size(), shown);
        QVERIFY(waitFor(gdbGone, 10000));
    }

    // A program run without the debugger: directly, in its working
    // directory, or through the external terminal, whose argv a fake
    // terminal records.
    // Scripts drive the real build engine: Build waits for the build with
    // events going on and answers its result; a failed build is false.
    void scriptsBuildTheProject()
    {
        if (!toolsPresent())
            return;
        HostIde ide;
        QVERIFY2(ide.start(sessionProperties(), {{QStringLiteral("main.c"), programSource}}), qPrintable(ide.error));
        auto *scripts = qobject_cast<StudioScriptSystem *>(
            LaterObjects::instance().object(QStringLiteral("StudioScriptSystem")));
        QVERIFY(scripts);
        const auto results = [&](const char *script) {
            return scripts->runForResults(QLatin1String(script), 1, QString(), QString(), QString());
        };
        QCOMPARE(results("Build.activeProject()"), QStringList{QStringLiteral("hello")});
        // An unknown name makes the first project active.
        QCOMPARE(results("Build.setActiveProject('none'); Build.activeProject()"), QStringList{QStringLiteral("hello")});
        QCOMPARE(results("Build.setActiveProject('hello'); Build.activeProject()"),
                 QStringList{QStringLiteral("hello")});
        QCOMPARE(results("Build.buildActiveProject()"), QStringList{QStringLiteral("true")});
        QVERIFY(QFileInfo::exists(ide.programPath()));
        QCOMPARE(ide.window->builds()->lastBuildResult(), int(StudioBuildCommands::Complete));
        QVERIFY(hostide::writeFile(ide.projectDirectory() + QStringLiteral("/main.c"), "int main(void) { return }\n"));
        QCOMPARE(results("Build.rebuildActiveProject()"), QStringList{QStringLiteral("false")});
        QCOMPARE(ide.window->builds()->lastBuildResult(), int(StudioBuildCommands::Failed));
        QVERIFY(!scripts->isRunning());
    }

    void runsWithoutTheDebugger_data()
    {
        QTest::addColumn<QString>("runInTerminal");
        QTest::addColumn<bool>("throughTerminal");
        QTest::newRow("directly") << "No" << false;
        QTest::newRow("only exactly Yes uses the terminal") << "yes" << false;
        QTest::newRow("in the terminal") << "Yes" << true;
    }

    void runsWithoutTheDebugger()
    {
        QFETCH(QString, runInTerminal);
        QFETCH(bool, throughTerminal);
        if (!toolsPresent())
            return;
        HostIde ide;
        const QString workDirectory = ide.work.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(workDirectory));
        QVERIFY2(ide.start(sessionProperties({{QStringLiteral("debug_run_in_terminal"), runInTerminal},
                                              {QStringLiteral("debug_working_directory"), workDirectory},
                                              {QStringLiteral("debug_command_arguments"),
                                               QStringLiteral("$(ProjectName) cwd")}}),
                           {{QStringLiteral("main.c"), programSource}}),
                 qPrintable(ide.error));
        GCCHostStudioWindow *window = ide.window;
        QVERIFY2(ide.build(), qPrintable(ide.error));
        const QString terminal = ide.work.filePath(QStringLiteral("terminal.sh"));
        const QString record = ide.work.filePath(QStringLiteral("argv.txt"));
        QVERIFY(hostide::writeFile(terminal, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + record.toUtf8()
                                                 + "'\nshift\nexec \"$@\" > /dev/null\n"));
        QVERIFY(QFile(terminal).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        EnvironmentPropertyValue *command =
            environmentSetting(QStringLiteral("Debug Terminal/Debug Terminal Command Line"));
        QVERIFY(command);
        command->setPropertyValue(terminal + QStringLiteral(" -e"));
        QVERIFY(fire(QStringLiteral("DebugExecuteActive")));
        QVERIFY(waitFor([&] { return QFileInfo::exists(workDirectory + QStringLiteral("/cwd.txt")); }));
        QCOMPARE(hostide::readFile(workDirectory + QStringLiteral("/cwd.txt")), QFile::encodeName(workDirectory));
        if (throughTerminal)
            QCOMPARE(hostide::readFile(record), ("-e\n" + QFile::encodeName(ide.programPath()) + "\ncwd\n"));
        else
            QVERIFY(!QFileInfo::exists(record));
        // The run without the debugger leaves the process's directory alone.
        QCOMPARE(QDir::currentPath(), m_directory);
        QCOMPARE(window->state(), int(StudioWindow::Idle));
    }

    // A built program as the window's views see it: the Project window's
    // size columns read it through size and nm (its symbols are nm's), and
    // opening it asks the objdump view for its disassembly, which shows the
    // tool chain's objdump output with the addresses in the margin.
    void programFilesOpenThroughTheirViews()
    {
        if (!toolsPresent())
            return;
        HostIde ide;
        QVERIFY2(ide.start(sessionProperties(), {{QStringLiteral("main.c"), programSource}}), qPrintable(ide.error));
        GCCHostStudioWindow *window = ide.window;
        QVERIFY2(ide.build(), qPrintable(ide.error));
        const QString program = ide.programPath();

        QProcess nm;
        nm.start(QStringLiteral("nm"), {program});
        QVERIFY(nm.waitForFinished(30000));
        static const QRegularExpression mainLine(QStringLiteral("^([0-9a-f]+) T main$"),
                                                  QRegularExpression::MultilineOption);
        const QRegularExpressionMatch row = mainLine.match(QString::fromLocal8Bit(nm.readAllStandardOutput()));
        QVERIFY(row.hasMatch());
        ProjectExplorerHost *host = projectExplorerHost();
        QVERIFY(host);
        ObjectFileInterface *view = host->objectFile(program);
        QVERIFY(dynamic_cast<GCCHostObjectFileInterface *>(view));
        const SymbolInformation *mainSymbol = nullptr;
        view->rewindSymbols();
        while (const SymbolInformation *symbol = view->nextSymbol()) {
            if (symbol->getName() == QLatin1String("main"))
                mainSymbol = symbol;
        }
        QVERIFY(mainSymbol);
        QCOMPARE(mainSymbol->getStart(), row.captured(1).toULongLong(nullptr, 16));
        QVERIFY(view->codeSize() > 0);
        host->releaseObjectFile(view);

        QString asked;
        QString objdump = QStringLiteral("(not asked)");
        const ObjdumpViewFactory windowsFactory = objdumpViewFactory();
        setObjdumpViewFactory([&](QWidget *, const Path &path, const QString &objdumpProgram) -> CodeEdit * {
            asked = path.toString();
            objdump = objdumpProgram;
            return nullptr;
        });
        window->openFile(program, 0);
        setObjdumpViewFactory(windowsFactory);
        QCOMPARE(asked, program);
        QCOMPARE(objdump, QString());

        // Opened, the program shows as the tool chain's objdump shows it:
        // main's first instruction line carries main's address.
        window->openFile(program, 0);
        auto *disassembly = dynamic_cast<ObjdumpDisassemblyCodeEdit *>(window->activeEditor(true));
        QVERIFY(disassembly);
        QVERIFY(disassembly->index() && !disassembly->index()->isEmpty());
        int mainHeading = -1;
        for (int line = 0; line < inspect(disassembly).buffer().lineCount(); ++line) {
            if (inspect(disassembly).buffer().lineText(line).endsWith(QLatin1String("<main>:"))) {
                mainHeading = line;
                break;
            }
        }
        QVERIFY(mainHeading >= 0);
        QCOMPARE(qulonglong(disassembly->lineAddress(mainHeading + 1)), row.captured(1).toULongLong(nullptr, 16));
        QVERIFY(inspect(disassembly).buffer().lineText(mainHeading + 1).startsWith(QLatin1String("    ")));
        // Locate Disassembly moves the view to the line whose code holds
        // the address: main's first instruction, and the last byte of the
        // first instruction of main longer than one byte.
        auto *located = dynamic_cast<StudioFileDisassemblyView *>(disassembly);
        QVERIFY(located);
        located->moveToAddress(row.captured(1).toULongLong(nullptr, 16));
        QCOMPARE(disassembly->executionLine(), mainHeading + 2);
        QCOMPARE(inspect(disassembly).caret().position().line, mainHeading + 1);
        std::uint64_t start = 0;
        std::uint32_t length = 0;
        int line = mainHeading + 2;
        while (disassembly->index()->addressOfLine(line, &start, &length) && length < 2)
            ++line;
        QVERIFY(length >= 2);
        located->moveToAddress(start + length - 1);
        QCOMPARE(disassembly->executionLine(), line);
    }

    // Stopped at main, the Symbols window (its command in the View menu)
    // lists the program where it runs, as gdb reports it: main and the
    // sections where the loader put the position-independent program, the
    // sections with their sizes; Go To Disassembly on main's row shows
    // main's code in the Disassembly window under "<main>". Once the
    // session ends the program's view is at its link-time addresses again.
    void symbolsWhereTheProgramRuns()
    {
        if (!toolsPresent())
            return;
        HostIde ide;
        QVERIFY2(ide.start(sessionProperties(), {{QStringLiteral("main.c"), programSource}}), qPrintable(ide.error));
        GCCHostStudioWindow *window = ide.window;
        QVERIFY(fire(QStringLiteral("BuildAndDebug")));
        QVERIFY2(waitFor([&] { return window->state() == StudioWindow::DebugStopped; }, 120000),
                 qPrintable(window->studioStatusBar()->messageText() + ide.boxes.texts().join(u'|')));
        QString function;
        stoppedLine(window, &function);
        QCOMPARE(function, QStringLiteral("main"));

        const QStringList oracle = gdbAnswers(ide.programPath(), QStringLiteral("main"),
                                              {QStringLiteral("print &main"), QStringLiteral("info files")});
        QCOMPARE(oracle.size(), 2);
        static const QRegularExpression mainAddress(QStringLiteral("0x([0-9a-f]+) <main>"));
        const quint64 runningMain = mainAddress.match(oracle[0]).captured(1).toULongLong(nullptr, 16);
        QVERIFY2(runningMain != 0, qPrintable(oracle[0]));
        static const QRegularExpression sectionLine(QStringLiteral(R"(^\s*0x([0-9a-f]+) - 0x([0-9a-f]+) is (\S+)$)"),
                                                    QRegularExpression::MultilineOption);
        QMap<QString, std::pair<quint64, quint64>> sections;
        for (const QRegularExpressionMatch &line : sectionLine.globalMatch(oracle[1])) {
            const quint64 start = line.captured(1).toULongLong(nullptr, 16);
            sections.insert(line.captured(3), {start, line.captured(2).toULongLong(nullptr, 16) - start});
        }
        QProcess nm;
        nm.start(QStringLiteral("nm"), {ide.programPath()});
        QVERIFY(nm.waitForFinished(30000));
        static const QRegularExpression mainLine(QStringLiteral("^([0-9a-f]+) T main$"),
                                                  QRegularExpression::MultilineOption);
        const quint64 linkedMain =
            mainLine.match(QString::fromLocal8Bit(nm.readAllStandardOutput())).captured(1).toULongLong(nullptr, 16);
        // gcc makes position-independent programs: they run elsewhere than
        // they were linked for.
        QVERIFY(linkedMain != 0 && linkedMain != runningMain);

        QVERIFY(fire(QStringLiteral("ShowSymbolsWindow")));
        auto *symbols = laterWindow<SymbolsWindow>("SymbolsWindow");
        QVERIFY(symbols);
        const auto row = [&](const QString &name) {
            const QList<QTreeWidgetItem *> found =
                symbols->tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
            return found.isEmpty() ? nullptr : found.first();
        };
        const int value = symbols->columns().index(SymbolColumn::Value);
        const int size = symbols->columns().index(SymbolColumn::Size);
        QVERIFY(value > 0 && size > 0);
        // "0x" and the hexadecimal digits.
        const auto valueOf = [&](const QString &name) {
            QTreeWidgetItem *found = row(name);
            return found ? found->text(value).mid(2).toULongLong(nullptr, 16) : 0;
        };
        QVERIFY(waitFor([&] { return symbols->isVisible() && row(QStringLiteral("main")); }));
        QCOMPARE(valueOf(QStringLiteral("main")), runningMain);
        for (const char *name : {".text", ".rodata", ".data", ".bss"}) {
            const QString section = QLatin1String(name);
            QVERIFY2(sections.contains(section), qPrintable(oracle[1]));
            QTreeWidgetItem *sectionRow = row(section);
            QVERIFY2(sectionRow, name);
            QCOMPARE(valueOf(section), sections.value(section).first);
            QString sizeText = sectionRow->text(size);
            QCOMPARE(sizeText.remove(QLatin1Char(',')).trimmed().toULongLong(), sections.value(section).second);
        }

        // Go To Disassembly from main's row.
        symbols->tree()->setCurrentItem(row(QStringLiteral("main")));
        symbols->goToDisassemblyAction()->activate();
        auto *disassembly = qobject_cast<DisassemblyWindow *>(DebugWindowSet::instance()->disassemblyWindow());
        QVERIFY(disassembly);
        QVERIFY(waitFor([&] { return disassembly->isVisible(); }));
        DisassemblyCodeEdit *view = disassembly->codeEdit();
        const int caret = inspect(view).caret().position().line;
        QCOMPARE(quint64(view->lineAddress(caret)), runningMain);
        QVERIFY(caret > 0);
        QCOMPARE(inspect(view).buffer().lineText(caret - 1), QStringLiteral("<main>"));
        QVERIFY(ide.boxes.texts().isEmpty());

        QVERIFY(fire(QStringLiteral("Debug.Stop")));
        QVERIFY(waitFor(gdbGone, 10000));
        ProjectExplorerHost *host = projectExplorerHost();
        QVERIFY(host);
        ObjectFileInterface *file = host->objectFile(ide.programPath());
        QVERIFY(file);
        const SymbolInformation *linked = file->findSymbol(QStringLiteral("main"));
        QVERIFY(linked);
        QCOMPARE(linked->getStart(), linkedMain);
        host->releaseObjectFile(file);
    }

    // A source with an error: the build log holds the located diagnostic.
    void buildErrorIsLocated()
    {
        if (!toolsPresent())
            return;
        HostIde ide;
        QVERIFY2(ide.start(sessionProperties(),
                           {{QStringLiteral("main.c"), QByteArray("int main(void)\n{\n    return missing;\n}\n")}}),
                 qPrintable(ide.error));
        QVERIFY(fire(QStringLiteral("BuildBuildProject")));
        const auto located = [] {
            const BuildLogModel *model = registeredBuildLogModel();
            if (!model)
                return false;
            bool found = false;
            const auto walk = [&](const auto &self, const std::vector<std::unique_ptr<BuildLogEntry>> &level) -> void {
                for (const auto &entry : level) {
                    const Bookmark &where = entry->location();
                    if (where.severity() == Bookmark::Error && where.url().endsWith(QLatin1String("main.c"))
                        && where.line() == 3)
                        found = true;
                    self(self, entry->children());
                }
            };
            walk(walk, model->topLevel());
            return found;
        };
        QVERIFY(waitFor(located, 120000));
    }

    // The program itself, with --screenshot, on a host solution; also while
    // the product's IDE runs for the user: the host IDE is another product
    // and starts its own window instead of handing the solution over; and
    // as another installation's launcher starts it.
    void hoststudioWritesItsPicture_data()
    {
        QTest::addColumn<bool>("productIdeRuns");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("alone") << false << QStringList();
        QTest::newRow("beside the product's IDE") << true << QStringList();
        QTest::newRow("started by a launcher") << false << QStringList{QStringLiteral("-disable-launcher")};
    }
    void hoststudioWritesItsPicture()
    {
        QFETCH(bool, productIdeRuns);
        QFETCH(QStringList, options);
        HostIde ide;
        QVERIFY2(ide.start(sessionProperties(), {{QStringLiteral("main.c"), programSource}}), qPrintable(ide.error));
        const QString solution = ide.solutionPath;
        ide.startup.reset();
        QTemporaryDir runtime;
        QVERIFY(QFile(runtime.path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        std::unique_ptr<SingleInstance> product;
        QSignalSpy *received = nullptr;
        std::unique_ptr<QSignalSpy> spy;
        if (productIdeRuns) {
            product = std::make_unique<SingleInstance>(StudioApplication::identityText(), runtime.path());
            QVERIFY(!product->isRunning());
            QVERIFY(product->isServing());
            spy = std::make_unique<QSignalSpy>(product.get(), &SingleInstance::messageReceived);
            received = spy.get();
        }
        QProcess program;
        const QString picture = ide.work.filePath(QStringLiteral("host.png"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("TESSARY_ROOT_USER_DIR"), ide.work.filePath(QStringLiteral("user")));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(HOSTSTUDIO_PATH), options + QStringList{QStringLiteral("--screenshot"), picture, solution});
        QVERIFY(waitFor([&] { return program.state() == QProcess::NotRunning; }, 120000));
        QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
        QVERIFY(!QImage(picture).isNull());
        if (received)
            QCOMPARE(received->count(), 0);
    }
};

// The window shows help pages (F1): the engine is prepared before the
// application, as the program does.
QTEST_MAIN_WRAPPER(TestHostWindow,
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareWebEngine();
    guitest::TemporarySettingsRoot settingsRoot;
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);)
#include "tst_hostwindow.moc"
