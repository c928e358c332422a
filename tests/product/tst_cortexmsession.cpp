// The product window as studio starts it debugs a Cortex-M program on an
// emulated mps2-an385 board: the window builds the program with its own
// build, Build and Debug builds it again, gdb-multiarch connects to the
// board's gdb stub, downloads the new image and stops at main; the docked
// debug windows show what gdb-multiarch alone prints for a second board
// running the same image. Bad targets end the start with one message and
// leave no gdb behind.

#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "mainwindow/product/outputwindowlookup.h"
#include "project/buildlogmodel.h"
#include "support/hexception.h"
#include "debugwindows/breakpointitems.h"
#include "debugwindows/breakpointwindow.h"
#include "debugwindows/callswindow.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/disassemblycodeedit.h"
#include "debugwindows/disassemblywindow.h"
#include "debugwindows/memorywindow.h"
#include "debugwindows/memorywindowview.h"
#include "widgets/itemviews/studiolistview.h"
#include "debugger/host/gdbhostdebugger.h"
#include "debugwindows/registeritems.h"
#include "debugwindows/registerswindow.h"
#include "debugwindows/threadswindow.h"
#include "debugwindows/threadswindowitems.h"
#include "debugwindows/tracewindow.h"
#include "debugwindows/variableview.h"
#include "debugwindows/variableviewitem.h"
#include "debugwindows/variablewindow.h"
#include "debugwindows/watchwindow.h"
#include "navigation/symbols/symbolswindow.h"
#include "mainwindow/product/lumoragdbprojectsystem.h"
#include "mainwindow/product/lumoragdbwindow.h"
#include "mainwindow/product/productstartup.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "converter/converteroptions.h"
#include "editor/core/codeedit.h"
#include "project/projectelement.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "tests/childprocesses.h"
#include "tests/debugwindows/cortexmsession.h"
#include "tests/dwarf/gdbanswers.h"
#include "tests/gdbrows.h"
#include "tests/product/editormarks.h"
#include "tests/product/hostide.h"
#include "tests/testrequire.h"
#include "widgets/actions/commandavailability.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/textlog/textlogwidget.h"

#include <QDir>
#include <QDomDocument>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTest>

#include <csignal>

using hostide::fire;
using hostide::stoppedLine;
using hostide::waitFor;

namespace {

const QString sourceDirectory = QStringLiteral(TESSARY_SOURCE_DIR "/tests/debugwindows/data/cortexm");
const QString sampleDirectory = QStringLiteral(TESSARY_SOURCE_DIR "/examples/uvision/Blinky");

// A project's files: the folder each comes from and its name.
using SourceFiles = QList<std::pair<QString, QString>>;

// The session program: main -> step -> leaf.
SourceFiles sessionProgram()
{
    SourceFiles files;
    for (const char *name : {"board.ld", "vectors.c", "main.c", "leaf.c"})
        files.append({sourceDirectory, QLatin1String(name)});
    return files;
}

// The sample's program (main calls led_init, then led_toggle in a loop) on
// the session's board.
SourceFiles sampleProgram()
{
    return {{sourceDirectory, QStringLiteral("board.ld")},
            {sourceDirectory, QStringLiteral("vectors.c")},
            {sampleDirectory + QStringLiteral("/inc"), QStringLiteral("led.h")},
            {sampleDirectory + QStringLiteral("/src"), QStringLiteral("main.c")},
            {sampleDirectory + QStringLiteral("/src"), QStringLiteral("led.c")}};
}

// The product window on a solution of one Cortex-M3 project "board" made of
// the session program's sources, its gdb session properties naming the
// board's stub.
class CortexMIde : public hostide::IdeStart
{
public:
    explicit CortexMIde(SourceFiles files = sessionProgram()) : m_files(std::move(files)) {}

    bool start(const QMap<QString, QString> &debugProperties)
    {
        if (!open(ProductVariant::Product, [&] { return makeSolution(debugProperties); }))
            return false;
        window = dynamic_cast<LumoraGDBWindow *>(startup->window());
        return window || fail(QStringLiteral("not the gdb product window"));
    }

    // Started on a solution whose project reaches the target through the
    // gdb, then built.
    bool startBuilt(const QString &target, const QString &gdb = QStringLiteral("gdb-multiarch"))
    {
        return start({{QStringLiteral("gdb_executable"), gdb},
                      {QStringLiteral("remote_protocol"), QStringLiteral("GDB Server")},
                      {QStringLiteral("remote_target"), target}})
               && build();
    }

    QString directory() const { return work.filePath(QStringLiteral("board")); }

    LumoraGDBWindow *window = nullptr;

private:
    bool makeSolution(const QMap<QString, QString> &debugProperties)
    {
        LumoraGDBProjectSystem system(startup->macroTable(), ConverterOptions::defaultProjectTemplatesPath());
        ProjectElement *solution = system.newSolution(QStringLiteral("cortexm"), work.path(), 0);
        if (!solution)
            return fail(QStringLiteral("no solution"));
        ProjectElement *made =
            system.newProject(solution, QStringLiteral("board"), directory(), QStringLiteral("Executable"));
        if (!made)
            return fail(QStringLiteral("no project"));
        QMap<QString, QString> properties{
            {QStringLiteral("arm_core_type"), QStringLiteral("Cortex-M3")},
            {QStringLiteral("build_quietly"), QStringLiteral("Yes")},
            {QStringLiteral("build_debug_information"), QStringLiteral("Yes")},
            {QStringLiteral("gcc_optimization_level"), QStringLiteral("None")},
            {QStringLiteral("link_include_standard_libraries"), QStringLiteral("No")},
            {QStringLiteral("arm_linker_no_start_files"), QStringLiteral("Yes")},
            {QStringLiteral("link_use_linker_script_file"), QStringLiteral("Yes")},
            {QStringLiteral("link_linker_script_file"), QStringLiteral("board.ld")}};
        for (auto it = debugProperties.begin(); it != debugProperties.end(); ++it)
            properties.insert(it.key(), it.value());
        for (auto it = properties.begin(); it != properties.end(); ++it) {
            const PropertyClass *definition = system.findPropertyClass(made, it.key());
            if (!definition)
                return fail(QStringLiteral("no property ") + it.key());
            system.setPropertyValue(made, definition, QStringLiteral("Common"), it.value());
        }
        QDir().mkpath(directory());
        for (const auto &[folder, name] : std::as_const(m_files)) {
            if (!QFile::copy(folder + QLatin1Char('/') + name, directory() + QLatin1Char('/') + name))
                return fail(QStringLiteral("cannot copy ") + name);
            if (name.endsWith(QLatin1String(".c")))
                addFile(system, made, name);
        }
        return saveSolution(system, solution);
    }

    SourceFiles m_files;
};

// A debug window of the main window's debug window set, by window name.
template<typename Window>
Window *debugWindow(QWidget *mainWindow, const char *name)
{
    auto *set = mainWindow->findChild<DebugWindowSet *>();
    return set ? qobject_cast<Window *>(set->window(QLatin1String(name))) : nullptr;
}

// A property value of the installation's Cortex-M template.
QString templateProperty(const QString &name)
{
    QFile file(QStringLiteral(TESSARY_SOURCE_DIR "/examples/targets/project_templates.xml"));
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return QString();
    const QDomNodeList properties = document.elementsByTagName(QStringLiteral("property"));
    for (int i = 0; i < properties.size(); ++i) {
        const QDomElement property = properties.at(i).toElement();
        if (property.attribute(QStringLiteral("name")) == name)
            return property.attribute(QStringLiteral("value"));
    }
    return QString();
}

bool gdbGone()
{
    return hostide::childrenNamed(QStringLiteral("gdb-multiarch")).isEmpty();
}

// How the debug starts of the target log ended, in the order they did:
// the start's status, and the row below it of what ended it.
struct StartEnd
{
    QString status;
    QString reason;
    QString reasonStatus;
};

class DebugStartEnds
{
public:
    DebugStartEnds()
    {
        BuildLog *log = TargetOutputView(productOutputWindow()).log();
        BuildLogModel *model = log ? log->model() : nullptr;
        if (!model)
            return;
        QObject::connect(model, &BuildLogModel::entryChanged, &m_context, [this](BuildLogEntry *entry) { note(entry); });
        QObject::connect(model, &BuildLogModel::entryAboutToBeRemoved, &m_context, [this](BuildLogEntry *entry) {
            if (entry == m_last)
                m_last = nullptr;
        });
        QObject::connect(model, &BuildLogModel::cleared, &m_context, [this] { m_last = nullptr; });
    }
    QList<StartEnd> ends() const { return m_ends; }

private:
    // A start that ended; noted again when it changes once more (cancelled,
    // then closed).
    void note(const BuildLogEntry *entry)
    {
        if (entry->parent() || !entry->isFinished()
            || !entry->messageText().startsWith(QLatin1String("Starting the debug session")))
            return;
        const BuildLogEntry *reason = entry->lastChild();
        const StartEnd end{entry->statusText(), reason ? reason->messageText() : QString(),
                           reason ? reason->statusText() : QString()};
        if (entry == m_last)
            m_ends.last() = end;
        else
            m_ends << end;
        m_last = entry;
    }

    QObject m_context;
    QList<StartEnd> m_ends;
    const BuildLogEntry *m_last = nullptr;
};

// The living processes (below the test or orphaned) whose command line
// holds the text.
QList<qint64> processesWith(const QString &text)
{
    QList<qint64> found;
    for (const ProcessStat &stat : ProcessStat::all()) {
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(stat.pid()));
        if (stat.living() && commandLine.open(QIODevice::ReadOnly)
            && QString::fromLocal8Bit(commandLine.readAll().replace('\0', ' ')).contains(text))
            found << stat.pid();
    }
    return found;
}

// What gdb-multiarch alone prints at the breakpoint on a second board
// started from the image: one answer per command, empty when the board did
// not start.
QStringList gdbAtBreakpoint(const QString &image, const QString &location, const QStringList &commands)
{
    cortexm::Board board;
    const int port = cortexm::freePort();
    if (!board.start(image, port))
        return {};
    return gdbAnswers(image, commands,
                      {QStringLiteral("target remote 127.0.0.1:%1").arg(port), QStringLiteral("break ") + location,
                       QStringLiteral("continue")});
}

quint64 gdbRegister(const QString &answer, const QString &name)
{
    const QRegularExpression line(QStringLiteral("^%1\\s+0x([0-9a-f]+)").arg(name),
                                  QRegularExpression::MultilineOption);
    bool ok = false;
    const quint64 value = line.match(answer).captured(1).toULongLong(&ok, 16);
    return ok ? value : ~quint64(0);
}

// The Registers 1 window's CPU rows by name; each value must be 8 digits.
QMap<QString, QString> registerRows(RegistersWindow *registers)
{
    QMap<QString, QString> rows;
    registers->updateDisplay();
    RegisterGroupListItem *cpu = registers->findGroupItem(QStringLiteral("CPU"));
    for (int i = 0; cpu && i < cpu->childCount(); ++i) {
        auto *row = dynamic_cast<RegistersWindowListViewItem *>(cpu->child(i));
        if (row && row->hasValue)
            rows.insert(row->text(0), row->text(1));
    }
    return rows;
}

// The functions of gdb's "bt", innermost first.
QStringList gdbFunctions(const QString &backtrace)
{
    QStringList functions;
    static const QRegularExpression frameLine(QStringLiteral("^#\\d+\\s+(?:0x[0-9a-f]+ in )?(\\w+)"),
                                              QRegularExpression::MultilineOption);
    for (auto match = frameLine.globalMatch(backtrace); match.hasNext();)
        functions << match.next().captured(1);
    return functions;
}

// The names gdb's "info variables" or "info functions" lists with debug
// information (the "File ...:" sections before the non-debugging symbols).
QStringList gdbDebugNames(const QString &answer)
{
    QStringList names;
    static const QRegularExpression declaration(QStringLiteral("^\\d+:\\s.*?(\\w+)\\s*(?:\\(.*\\)|\\[.*\\])?;$"));
    for (const QString &line : answer.section(QStringLiteral("Non-debugging symbols:"), 0, 0).split(u'\n')) {
        const QRegularExpressionMatch match = declaration.match(line.trimmed());
        if (match.hasMatch())
            names << match.captured(1);
    }
    names.sort();
    return names;
}

// The texts of column 0 of every row of the tree, at any depth.
QStringList treeNames(const QTreeWidget *tree)
{
    QStringList names;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it)
        names << (*it)->text(0);
    return names;
}

QStringList headerLabels(const QTreeWidget *list)
{
    QStringList labels;
    for (int i = 0; i < list->columnCount(); ++i)
        labels << list->headerItem()->text(i);
    return labels;
}

// The file in the window's code editor with the caret on the line and the
// keyboard focus, where a key press (or a command acting on the focused
// editor) finds it; null when it did not open or take the focus.
CodeEdit *focusedEditorAt(LumoraGDBWindow *window, const QString &path, int line)
{
    window->openFile(path, 0);
    CodeEdit *editor = window->findCodeEdit(Path(path), 0);
    if (!editor)
        return nullptr;
    editor->gotoLine(line, 0);
    window->activateWindow();
    const bool focused = waitFor([&] {
        editor->setFocus();
        QWidget *focus = QApplication::focusWidget();
        return focus && (focus == editor || editor->isAncestorOf(focus));
    }, 10000);
    return focused ? editor : nullptr;
}

QStringList callStackFunctions(CallsWindow *calls)
{
    calls->updateDisplay();
    QMap<int, QString> byFrame;
    for (int i = 0; i < calls->list()->topLevelItemCount(); ++i) {
        if (auto *row = dynamic_cast<CallStackItem *>(calls->list()->topLevelItem(i)))
            byFrame.insert(row->frameIndex(), row->text(0));
    }
    return byFrame.values();
}

} // namespace

class TestCortexMSession : public QObject
{
    Q_OBJECT

private:
    bool toolsPresent()
    {
        return !testrequire::requireProgram("arm-none-eabi-gcc", "gcc-arm-none-eabi").isEmpty()
               && !testrequire::requireProgram("gdb-multiarch", "gdb-multiarch").isEmpty()
               && !testrequire::requireProgram("qemu-system-arm", "qemu-system-arm").isEmpty();
    }


private Q_SLOTS:
    // Build, then Build and Debug after a change: the window downloads the
    // new image and stops at main in the Debug perspective with the debug
    // windows showing gdb's view; a step and the stop.
    void buildAndDebugStopsAtMain()
    {
        if (!toolsPresent())
            return;
        const int port = cortexm::freePort();
        CortexMIde ide;
        QVERIFY2(ide.startBuilt(QStringLiteral("127.0.0.1:%1").arg(port)), qPrintable(ide.error));
        LumoraGDBWindow *window = ide.window;
        // Image 1 on the board; the source changes so that image 2 differs.
        QTemporaryDir images;
        const QString image1 = images.filePath(QStringLiteral("image1.elf"));
        QVERIFY(QFile::copy(ide.programPath(), image1));
        cortexm::Board board;
        QVERIFY(board.start(image1, port));
        const QString main = ide.directory() + QStringLiteral("/main.c");
        QByteArray source = hostide::readFile(main);
        QVERIFY(source.contains("{7, -2,"));
        source.replace("{7, -2,", "{9, -2,");
        QVERIFY(hostide::writeFile(main, source));

        QVERIFY(fire(QStringLiteral("BuildAndDebug")));
        QVERIFY2(waitFor([&] { return window->state() == StudioWindow::DebugStopped; }, 120000),
                 qPrintable(window->studioStatusBar()->messageText() + ide.boxes.texts().join(u'|')));
        QCOMPARE(window->perspective(), QStringLiteral("Debug"));
        QString function;
        stoppedLine(window, &function);
        QCOMPARE(function, QStringLiteral("main"));

        // The oracle: a second board started from image 2 under gdb alone.
        const QString image2 = ide.programPath();
        const QStringList oracle =
            gdbAtBreakpoint(image2, QStringLiteral("main"),
                            {QStringLiteral("info locals"), QStringLiteral("info registers"), QStringLiteral("bt"),
                             QStringLiteral("print s.a"), QStringLiteral("next"), QStringLiteral("info line *$pc"),
                             QStringLiteral("info args")});
        QCOMPARE(oracle.size(), 7);
        QVERIFY2(oracle[3].contains(QLatin1String("= 9")), qPrintable(oracle[3]));

        QVERIFY(fire(QStringLiteral("ShowLocalsWindow")));
        auto *locals = debugWindow<LocalsWindow>(window, "LocalsWindow");
        QVERIFY(locals);
        locals->updateDisplay();
        // The parameters with the local variables (main has none).
        QCOMPARE(gdbrows::windowRows(locals->view()), gdbrows::gdbLocals(oracle[0] + u'\n' + oracle[6]));

        QVERIFY(fire(QStringLiteral("ShowRegisters1Window")));
        auto *registers = debugWindow<RegistersWindow>(window, "Registers1Window");
        QVERIFY(registers);
        const QMap<QString, QString> rows = registerRows(registers);
        static const QRegularExpression eightDigits(QStringLiteral("^(0x)?[0-9A-Fa-f]{8}$"));
        QStringList names;
        for (int r = 0; r <= 12; ++r)
            names << QStringLiteral("r%1").arg(r);
        names << QStringLiteral("sp") << QStringLiteral("lr") << QStringLiteral("pc") << QStringLiteral("xpsr");
        for (const QString &name : std::as_const(names)) {
            QVERIFY2(rows.contains(name), qPrintable(name + u' ' + QStringList(rows.keys()).join(u',')));
            QVERIFY2(eightDigits.match(rows.value(name)).hasMatch(), qPrintable(name + u' ' + rows.value(name)));
        }
        // The program counter and stack pointer are gdb's at main.
        QCOMPARE(rows.value(QStringLiteral("pc")).toULongLong(nullptr, 16), gdbRegister(oracle[1], QStringLiteral("pc")));
        QCOMPARE(rows.value(QStringLiteral("sp")).toULongLong(nullptr, 16), gdbRegister(oracle[1], QStringLiteral("sp")));

        QVERIFY(fire(QStringLiteral("ShowCallStackWindow")));
        auto *calls = debugWindow<CallsWindow>(window, "CallStackWindow");
        QVERIFY(calls);
        const QStringList functions = callStackFunctions(calls);
        const QStringList expected = gdbFunctions(oracle[2]);
        QVERIFY2(!expected.isEmpty() && expected.first() == QLatin1String("main"), qPrintable(oracle[2]));
        QCOMPARE(functions.size(), expected.size());
        for (int i = 0; i < functions.size(); ++i)
            QVERIFY2(functions[i].contains(expected[i]), qPrintable(functions.join(u'|')));

        // The board runs image 2: the changed constant reads its value.
        auto *gdb = dynamic_cast<GDBHostDebugger *>(window->debugger());
        QVERIFY(gdb);
        QCOMPARE(gdb->evaluateExpression(QStringLiteral("s.a")), QStringLiteral("9"));

        // Step Over reaches the line gdb's next reaches.
        static const QRegularExpression lineOf(QStringLiteral("^Line (\\d+) of"));
        const int nextLine = lineOf.match(oracle[5]).captured(1).toInt();
        QVERIFY2(nextLine > 0, qPrintable(oracle[5]));
        QVERIFY(fire(QStringLiteral("Debug.StepOver")));
        QVERIFY(waitFor([&] { return window->state() == StudioWindow::DebugStopped && stoppedLine(window) == nextLine; },
                        30000));

        // A breakpoint in leaf.c through the editor's toggle command, then Go:
        // the second stop is gdb's at that line.
        const QString leaf = ide.directory() + QStringLiteral("/leaf.c");
        const int leafLine = gdbsession::markerLines(leaf).value(QStringLiteral("leaf"));
        QVERIFY(leafLine > 0);
        QVERIFY(focusedEditorAt(window, leaf, leafLine));
        QVERIFY(fire(QStringLiteral("BreakpointToggle")));
        QVERIFY(fire(QStringLiteral("Debug.Go")));
        QVERIFY2(waitFor([&] { return window->state() == StudioWindow::DebugStopped && stoppedLine(window) == leafLine; },
                         30000),
                 qPrintable(QString::number(stoppedLine(window))));
        const QStringList leafOracle =
            gdbAtBreakpoint(image2, QStringLiteral("leaf.c:%1").arg(leafLine),
                            {QStringLiteral("info locals"), QStringLiteral("bt"), QStringLiteral("x/16xb &buf"),
                             QStringLiteral("frame 1"), QStringLiteral("info locals"), QStringLiteral("info args"),
                             QStringLiteral("frame 0"), QStringLiteral("info args")});
        QCOMPARE(leafOracle.size(), 8);
        locals->updateDisplay();
        QVERIFY2(leafOracle[7].contains(QLatin1String("x = ")), qPrintable(leafOracle[7]));
        QCOMPARE(gdbrows::windowRows(locals->view()), gdbrows::gdbLocals(leafOracle[0] + u'\n' + leafOracle[7]));
        const QStringList leafFunctions = callStackFunctions(calls);
        QCOMPARE(gdbFunctions(leafOracle[1]), (QStringList{"leaf", "step", "main"}));
        QCOMPARE(leafFunctions.size(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(leafFunctions[i].contains(gdbFunctions(leafOracle[1])[i]), qPrintable(leafFunctions.join(u'|')));
        // The caller's frame through the Call Stack's frame: its locals.
        window->selectCallFrame(1);
        locals->updateDisplay();
        QCOMPARE(gdbrows::windowRows(locals->view()), gdbrows::gdbLocals(leafOracle[4] + u'\n' + leafOracle[5]));
        window->selectCallFrame(0);

        // Debug > Locate Memory is on while the program stands: the
        // Memory window reads through gdb (the GDB target has no memory
        // interface of its own).
        window->updateGUI();
        QAction *locate = commandTable->findCommand(QStringLiteral("DebugLocateMemory"));
        QVERIFY(locate);
        QVERIFY2(locate->isEnabled(), qPrintable(locate->statusTip()));

        // The Memory 1 window on buf holds gdb's bytes.
        QVERIFY(fire(QStringLiteral("ShowMemory1Window")));
        auto *memory = debugWindow<MemoryWindow>(window, "Memory1Window");
        QVERIFY(memory);
        memory->update(QStringLiteral("&buf"), QStringLiteral("16"));
        QList<int> shown;
        for (quint32 i = 0; i < memory->view()->count(); ++i)
            shown << int(memory->view()->entries().entry(i).value);
        QList<int> bytes;
        static const QRegularExpression byte(QStringLiteral("\\t0x([0-9a-f]{2})"));
        for (auto match = byte.globalMatch(leafOracle[2]); match.hasNext();)
            bytes << match.next().captured(1).toInt(nullptr, 16);
        QCOMPARE(bytes.size(), 16);
        QCOMPARE(shown, bytes);
        // The board's addresses are 32-bit: the window lists 8 digits, from
        // gdb's address of buf (a 64-bit host program's list 16).
        QCOMPARE(memory->view()->entries().addressDigits(), 8u);
        static const QRegularExpression bufAddress(QStringLiteral("^0x([0-9a-f]+) <buf>"));
        const quint64 buf = bufAddress.match(leafOracle[2]).captured(1).toULongLong(nullptr, 16);
        QVERIFY2(buf != 0, qPrintable(leafOracle[2]));
        QCOMPARE(memory->view()->addressOfIndex(0), buf);

        // The stopped window as a picture for review; the Locals window
        // shows text.
        const QString shots = QStringLiteral(TESSARY_BINARY_DIR "/screenshots/product");
        QVERIFY(QDir().mkpath(shots));
        QVERIFY(window->grab().save(shots + QStringLiteral("/cortexm-stopped.png")));
        const QImage localsPicture = locals->grab().toImage();
        int dark = 0;
        for (int y = 0; y < localsPicture.height(); ++y)
            for (int x = 0; x < localsPicture.width(); ++x)
                dark += qGray(localsPicture.pixel(x, y)) < 100 ? 1 : 0;
        QVERIFY2(dark > 20, qPrintable(QString::number(dark)));

        // The Breakpoints window marks the row hit.
        auto *breakpoints = qobject_cast<BreakpointWindow *>(LaterObjects::instance().object(QStringLiteral("BreakpointsWindow")));
        QVERIFY(breakpoints);
        bool hitMarked = false;
        for (QTreeWidgetItemIterator it(breakpoints->list()); *it; ++it)
            if (BreakpointListItem *row = BreakpointWindow::asBreakpointItem(*it))
                hitMarked = hitMarked || (row->record().hit && row->bold());
        QVERIFY(hitMarked);

        QVERIFY(fire(QStringLiteral("Debug.Stop")));
        QCOMPARE(window->state(), int(StudioWindow::Idle));
        // The target commands follow at once, with no other event: enabled
        // on the target still connected, else saying what is missing now,
        // never the session that ended.
        const QStringList targetCommands{QStringLiteral("TargetUploadConnected"), QStringLiteral("TargetResetConnected")};
        QStringList states;
        for (const QString &name : targetCommands) {
            QAction *command = commandTable->findCommand(name);
            QVERIFY2(command, qPrintable(name));
            const QString reason = commandUnavailableReason(command);
            QVERIFY2(!reason.contains(QLatin1String("A debug session is running")), qPrintable(name + u' ' + reason));
            QVERIFY2(command->isEnabled() || !reason.isEmpty(), qPrintable(name));
            states << QStringLiteral("%1 %2 %3").arg(name).arg(command->isEnabled()).arg(reason);
        }
        // What a new evaluation gives, they show already.
        window->updateTargetCommands();
        for (int i = 0; i < targetCommands.size(); ++i) {
            QAction *command = commandTable->findCommand(targetCommands[i]);
            QCOMPARE(states[i], QStringLiteral("%1 %2 %3")
                                    .arg(targetCommands[i])
                                    .arg(command->isEnabled())
                                    .arg(commandUnavailableReason(command)));
        }
        QVERIFY(waitFor(gdbGone, 10000));
        QVERIFY2(ide.boxes.texts().isEmpty(), qPrintable(ide.boxes.texts().join(u'|')));
    }

    // The sample's program stopped at main; the windows opened now, during
    // the session, show what gdb-multiarch alone says of the image on a
    // second board: Globals gdb's variables, Symbols its functions, Threads
    // gdb's thread at main under its four columns, Trace no lost target,
    // and Watch (long)-1 as wide as the target's long. Then, stopped in
    // led_toggle, Switch To Frame on main (the Call Stack's command, and a
    // double click on the row) does what Frame Up does: main's frame
    // marked, main.c shown at the call, Frame Up disabled, Frame Down
    // enabled.
    void sampleSessionWindowsShowGdbsView()
    {
        if (!toolsPresent())
            return;
        const int port = cortexm::freePort();
        CortexMIde ide(sampleProgram());
        QVERIFY2(ide.startBuilt(QStringLiteral("127.0.0.1:%1").arg(port)), qPrintable(ide.error));
        LumoraGDBWindow *window = ide.window;
        cortexm::Board board;
        QVERIFY(board.start(ide.programPath(), port));
        const QStringList oracle = gdbAtBreakpoint(
            ide.programPath(), QStringLiteral("led_toggle"),
            {QStringLiteral("info variables"), QStringLiteral("info functions"), QStringLiteral("print sizeof(long)"),
             QStringLiteral("print/x (long)-1"), QStringLiteral("bt")});
        QCOMPARE(oracle.size(), 5);
        QVERIFY(fire(QStringLiteral("Debug.StartActive")));
        QVERIFY2(waitFor([&] { return window->state() == StudioWindow::DebugStopped; }, 60000),
                 qPrintable(ide.boxes.texts().join(u'|')));
        QString function;
        const int mainLine = stoppedLine(window, &function);
        QCOMPARE(function, QStringLiteral("main"));
        // The editor marks main's line, also once the caret has left it.
        CodeEdit *mainSource = window->findCodeEdit(Path(ide.directory() + QStringLiteral("/main.c")), 0);
        QVERIFY(mainSource);
        mainSource->gotoLine(1, 0);
        QVERIFY(editormarks::showsExecutionMark(mainSource, mainLine));
        QVERIFY(!editormarks::showsExecutionMark(mainSource, 1));

        QVERIFY(fire(QStringLiteral("ShowThreadsWindow")));
        auto *threads = debugWindow<ThreadsWindow>(window, "ThreadsWindow");
        QVERIFY(threads);
        QVERIFY(waitFor([&] { return threads->threadList()->topLevelItemCount() == 1; }, 10000));
        QCOMPARE(headerLabels(threads->threadList()),
                 (QStringList{QStringLiteral("ID"), QStringLiteral("Location"), QStringLiteral("Address"),
                              QStringLiteral("State")}));
        QVERIFY(!threads->threadList()->isHeaderHidden());
        QCOMPARE(threads->threadList()->topLevelItem(0)->text(1), QStringLiteral("main"));
        QCOMPARE(threads->threadList()->topLevelItem(0)->text(3), QStringLiteral("stopped"));
        QVERIFY(fire(QStringLiteral("ShowTraceWindow")));
        auto *trace = debugWindow<TraceWindow>(window, "TraceWindow");
        QVERIFY(trace);
        QVERIFY(waitFor([&] { return trace->isVisible(); }, 10000));
        QCOMPARE(trace->traceList()->emptyMessage(), QStringLiteral("Trace disabled"));

        QVERIFY(fire(QStringLiteral("ShowGlobalsWindow")));
        auto *globals = debugWindow<GlobalsWindow>(window, "GlobalsWindow");
        QVERIFY(globals);
        globals->updateDisplay();
        const QStringList variables = gdbDebugNames(oracle[0]);
        QVERIFY2(variables.contains(QStringLiteral("state")), qPrintable(oracle[0]));
        QStringList globalNames;
        for (int i = 0; i < globals->view()->topLevelItemCount(); ++i)
            globalNames << globals->view()->topLevelItem(i)->text(0);
        globalNames.sort();
        QCOMPARE(globalNames, variables);

        QVERIFY(fire(QStringLiteral("ShowSymbolsWindow")));
        QVERIFY(SymbolsWindow::instance);
        const QStringList symbols = treeNames(SymbolsWindow::instance->tree());
        const QStringList functions = gdbDebugNames(oracle[1]);
        for (const char *name : {"main", "led_init", "led_toggle"})
            QVERIFY2(functions.contains(QLatin1String(name)), qPrintable(oracle[1]));
        for (const QString &name : functions)
            QVERIFY2(symbols.contains(name), qPrintable(name + u'|' + symbols.join(u',')));
        // Go To Disassembly on main's row (the window's command): the
        // Disassembly shows main's first instruction below "<main>" and
        // keeps the execution point where the program stopped.
        QTreeWidgetItem *mainRow = nullptr;
        for (QTreeWidgetItemIterator it(SymbolsWindow::instance->tree()); *it; ++it)
            if ((*it)->text(0) == QLatin1String("main"))
                mainRow = *it;
        QVERIFY(mainRow);
        SymbolsWindow::instance->tree()->setCurrentItem(mainRow);
        QVERIFY(SymbolsWindow::instance->tree()->currentSymbol());
        const quint64 mainStart = SymbolsWindow::instance->tree()->currentSymbol()->getStart();
        SymbolsWindow::instance->goToDisassemblyAction()->trigger();
        auto *disassembly = debugWindow<DisassemblyWindow>(window, "DisassemblyWindow");
        QVERIFY(disassembly && disassembly->isVisible());
        DisassemblyCodeEdit *shownCode = disassembly->codeEdit();
        const int caretLine = shownCode->caretModel().position().line;
        QCOMPARE(shownCode->lineAddress(caretLine), qint64(mainStart));
        QCOMPARE(shownCode->text(CodeEditBufferPosition(caretLine - 1, 0), CodeEditBufferPosition(caretLine, 0)).trimmed(),
                 QStringLiteral("<main>"));
        QVERIFY(shownCode->hasExecutionPoint());
        QVERIFY(shownCode->executionLine() > 0);
        QCOMPARE(shownCode->executionLine(), window->debugger()->disassemblyLineInRange(shownCode->executionAddress()));
        QVERIFY2(ide.boxes.texts().isEmpty(), qPrintable(ide.boxes.texts().join(u'|')));

        QVERIFY(fire(QStringLiteral("ShowWatch1Window")));
        auto *watch = debugWindow<WatchWindow>(window, "Watch1Window");
        QVERIFY(watch);
        watch->addWatch(QStringLiteral("(long)-1"));
        watch->updateDisplay();
        auto *minusOne = dynamic_cast<VariableViewItem *>(watch->view()->topLevelItem(0));
        QVERIFY(minusOne);
        watch->view()->setCurrentItem(minusOne);
        watch->view()->showAsHexadecimal(true);
        QCOMPARE(gdbValue(oracle[3]), QStringLiteral("0xffffffff"));
        QCOMPARE(minusOne->text(1), gdbValue(oracle[3]));
        QCOMPARE(QString::number(minusOne->value.size()), gdbValue(oracle[2]));

        // A breakpoint on led_toggle's line through the editor, then Go.
        const QString led = ide.directory() + QStringLiteral("/led.c");
        const QByteArray ledSource = hostide::readFile(led);
        const int toggleLine = int(ledSource.left(ledSource.indexOf("void led_toggle")).count('\n')) + 1;
        CodeEdit *editor = focusedEditorAt(window, led, toggleLine);
        QVERIFY(editor);
        QVERIFY(fire(QStringLiteral("BreakpointToggle")));
        QVERIFY(editormarks::showsBreakpointMark(editor, toggleLine));
        QVERIFY(fire(QStringLiteral("Debug.Go")));
        QVERIFY(waitFor([&] {
            return window->state() == StudioWindow::DebugStopped && stoppedLine(window, &function) > 0
                   && function == QLatin1String("led_toggle");
        }, 30000));
        QVERIFY(editormarks::showsBreakpointMark(editor, toggleLine));
        QCOMPARE(gdbFunctions(oracle[4]), (QStringList{QStringLiteral("led_toggle"), QStringLiteral("main")}));
        QVERIFY(fire(QStringLiteral("ShowCallStackWindow")));
        auto *calls = debugWindow<CallsWindow>(window, "CallStackWindow");
        QVERIFY(calls);
        const QStringList stack = callStackFunctions(calls);
        QCOMPARE(stack.size(), 2);
        const auto rowOf = [&](int frame) -> CallStackItem * {
            for (int i = 0; i < calls->list()->topLevelItemCount(); ++i)
                if (auto *row = dynamic_cast<CallStackItem *>(calls->list()->topLevelItem(i));
                    row && row->frameIndex() == frame)
                    return row;
            return nullptr;
        };
        QAction *switchToFrame = calls->findChild<QAction *>(QStringLiteral("CallWindowSwitchToFrameAction"));
        QVERIFY(switchToFrame);
        for (const bool doubleClick : {false, true}) {
            window->selectCallFrame(0);
            QVERIFY(rowOf(0) && rowOf(0)->currentFrameMark());
            CallStackItem *mainRow = rowOf(1);
            QVERIFY(mainRow);
            calls->list()->setCurrentItem(mainRow);
            if (doubleClick) {
                Q_EMIT calls->list()->itemDoubleClicked(mainRow, 0);
            } else {
                switchToFrame->trigger();
            }
            QVERIFY(rowOf(1) && rowOf(1)->currentFrameMark());
            QVERIFY(!rowOf(0)->currentFrameMark());
            CodeEdit *shown = window->activeCodeEdit(1);
            QVERIFY(shown);
            QCOMPARE(shown->path().fileName(), QStringLiteral("main.c"));
            QCOMPARE(shown->executionLine(), rowOf(1)->line());
            QVERIFY(!hostide::isEnabled(QStringLiteral("Debug.FrameUp")));
            QVERIFY(hostide::isEnabled(QStringLiteral("Debug.FrameDown")));
        }

        QVERIFY(fire(QStringLiteral("Debug.Stop")));
        QCOMPARE(window->state(), int(StudioWindow::Idle));
        QVERIFY(waitFor(gdbGone, 10000));
        // No execution mark is left; the breakpoint stays.
        for (int line = 1; line <= mainSource->numberOfLines(); ++line)
            QVERIFY2(!editormarks::showsExecutionMark(mainSource, line), qPrintable(QString::number(line)));
        QVERIFY(editormarks::showsBreakpointMark(editor, toggleLine));
        QVERIFY2(ide.boxes.texts().isEmpty(), qPrintable(ide.boxes.texts().join(u'|')));
    }

    // The board the Cortex-M template names, started by gdb itself through
    // the template's Remote Target (a Cortex-M4F: d0-d15 are 64 bits wide).
    // The Registers window shows each register as wide as gdb says: r0 8
    // hex digits, d0 16 with gdb's value; an edit of d0 in the window
    // reaches all 64 bits. Stop leaves neither gdb nor the board.
    void templateBoardRegistersHaveGdbWidths()
    {
        if (!toolsPresent())
            return;
        const QString remoteTarget = templateProperty(QStringLiteral("remote_target"));
        QVERIFY2(remoteTarget.contains(QLatin1String("qemu-system-arm -M netduinoplus2")), qPrintable(remoteTarget));
        CortexMIde ide;
        QVERIFY2(ide.start({{QStringLiteral("gdb_executable"), QStringLiteral("gdb-multiarch")},
                            {QStringLiteral("remote_protocol"), templateProperty(QStringLiteral("remote_protocol"))},
                            {QStringLiteral("remote_target"), remoteTarget}})
                     && ide.build(),
                 qPrintable(ide.error));
        LumoraGDBWindow *window = ide.window;
        QVERIFY(fire(QStringLiteral("Debug.StartActive")));
        QVERIFY2(waitFor([&] { return window->state() == StudioWindow::DebugStopped; }, 60000),
                 qPrintable(ide.boxes.texts().join(u'|')));
        // gdb's child (through the shell, when it does not exec).
        const QList<qint64> boards =
            testprocess::descendantsNamed(QCoreApplication::applicationPid(), QStringLiteral("qemu-system-arm"));
        QCOMPARE(boards.size(), 1);
        auto *gdb = dynamic_cast<GDBHostDebugger *>(window->debugger());
        QVERIFY(gdb);
        QCOMPARE(gdb->evaluateExpression(QStringLiteral("$d0 = 1.0")), QStringLiteral("1"));

        QVERIFY(fire(QStringLiteral("ShowRegisters1Window")));
        auto *registers = debugWindow<RegistersWindow>(window, "Registers1Window");
        QVERIFY(registers);
        const QMap<QString, QString> rows = registerRows(registers);
        static const QRegularExpression eightDigits(QStringLiteral("^(0x)?[0-9A-Fa-f]{8}$"));
        static const QRegularExpression sixteenDigits(QStringLiteral("^(0x)?[0-9A-Fa-f]{16}$"));
        QVERIFY2(eightDigits.match(rows.value(QStringLiteral("r0"))).hasMatch(), qPrintable(rows.value("r0")));
        QVERIFY2(eightDigits.match(rows.value(QStringLiteral("s0"))).hasMatch(), qPrintable(rows.value("s0")));
        for (int d = 0; d < 16; ++d) {
            const QString name = QStringLiteral("d%1").arg(d);
            QVERIFY2(sixteenDigits.match(rows.value(name)).hasMatch(), qPrintable(name + u' ' + rows.value(name)));
        }
        QCOMPARE(rows.value(QStringLiteral("d0")).toULongLong(nullptr, 16), Q_UINT64_C(0x3ff0000000000000));

        // An edit in the window: every bit reaches the board (the lowest
        // one makes the double just above 2).
        RegisterGroupListItem *cpu = registers->findGroupItem(QStringLiteral("CPU"));
        QVERIFY(cpu);
        RegistersWindowListViewItem *d0 = nullptr;
        for (int i = 0; i < cpu->childCount(); ++i) {
            auto *row = dynamic_cast<RegistersWindowListViewItem *>(cpu->child(i));
            if (row && row->text(0) == QLatin1String("d0"))
                d0 = row;
        }
        QVERIFY(d0);
        d0->writeText(QStringLiteral("0x4000000000000001"));
        QCOMPARE(gdb->evaluateExpression(QStringLiteral("$d0")), QStringLiteral("2.0000000000000004"));
        QCOMPARE(registerRows(registers).value(QStringLiteral("d0")).toULongLong(nullptr, 16),
                 Q_UINT64_C(0x4000000000000001));

        QVERIFY(fire(QStringLiteral("Debug.Stop")));
        QCOMPARE(window->state(), int(StudioWindow::Idle));
        QVERIFY(waitFor(gdbGone, 10000));
        QVERIFY2(waitFor([&] { return !testprocess::isRunning(boards.first()); }, 10000),
                 qPrintable(testprocess::describe(boards.first())));
        QVERIFY2(ide.boxes.texts().isEmpty(), qPrintable(ide.boxes.texts().join(u'|')));
    }

    // Reset and Debug three times on one board, then Restart: the board is
    // really reset each time, so every stop at main has the stack pointer
    // gdb alone sees at main on a fresh board (without the reset it would
    // move down with each session the board ran before).
    void resetsStartFromTheVectorTable()
    {
        if (!toolsPresent())
            return;
        const int port = cortexm::freePort();
        CortexMIde ide;
        QVERIFY2(ide.startBuilt(QStringLiteral("127.0.0.1:%1").arg(port)), qPrintable(ide.error));
        LumoraGDBWindow *window = ide.window;
        cortexm::Board board;
        QVERIFY(board.start(ide.programPath(), port));
        const QStringList oracle =
            gdbAtBreakpoint(ide.programPath(), QStringLiteral("main"), {QStringLiteral("info registers sp")});
        QCOMPARE(oracle.size(), 1);
        const quint64 freshSp = gdbRegister(oracle[0], QStringLiteral("sp"));
        QVERIFY2(freshSp != ~quint64(0), qPrintable(oracle[0]));
        QVERIFY(fire(QStringLiteral("ShowRegisters1Window")));
        auto *registers = debugWindow<RegistersWindow>(window, "Registers1Window");
        QVERIFY(registers);
        const auto spAtMain = [&] {
            QString function;
            stoppedLine(window, &function);
            return function == QLatin1String("main")
                       ? registerRows(registers).value(QStringLiteral("sp")).toULongLong(nullptr, 16)
                       : ~quint64(0);
        };
        for (int session = 1; session <= 3; ++session) {
            QVERIFY(fire(QStringLiteral("DebugResetActive")));
            QVERIFY2(waitFor([&] { return window->state() == StudioWindow::DebugStopped; }, 60000),
                     qPrintable(ide.boxes.texts().join(u'|')));
            QCOMPARE(spAtMain(), freshSp);
            if (session < 3) {
                QVERIFY(fire(QStringLiteral("Debug.Stop")));
                QCOMPARE(window->state(), int(StudioWindow::Idle));
            }
        }
        // Restart resets the board of the running session and stops at main.
        QVERIFY(fire(QStringLiteral("Debug.StepOver")));
        QVERIFY(waitFor([&] { return window->state() == StudioWindow::DebugStopped; }, 30000));
        QVERIFY(hostide::isEnabled(QStringLiteral("Debug.Restart")));
        QVERIFY(fire(QStringLiteral("Debug.Restart")));
        QVERIFY2(waitFor([&] { return window->state() == StudioWindow::DebugStopped; }, 60000),
                 qPrintable(ide.boxes.texts().join(u'|') + u'|' + window->studioStatusBar()->messageText()));
        QCOMPARE(spAtMain(), freshSp);
        QVERIFY(fire(QStringLiteral("Debug.Stop")));
        QVERIFY(waitFor(gdbGone, 10000));
        QVERIFY2(ide.boxes.texts().isEmpty(), qPrintable(ide.boxes.texts().join(u'|')));
    }

    // The board killed while the program runs, or while it is stopped at
    // main and the user steps: the session ends within the command timeout,
    // no gdb left, and the one message tells of the lost connection (not of
    // a failed step), also when the user leaves it open past the step's
    // time-out.
    void boardKilled_data()
    {
        QTest::addColumn<bool>("running");
        // The template's board, started by gdb behind a pipe, instead of
        // one on a port.
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<int>("boxOpenFor");
        QTest::newRow("while running") << true << false << 0;
        QTest::newRow("while stopped") << false << false << 0;
        QTest::newRow("gdb's own board while stopped, the box left open 15 s") << false << true << 15000;
    }

    void boardKilled()
    {
        QFETCH(bool, running);
        QFETCH(bool, pipe);
        QFETCH(int, boxOpenFor);
        if (!toolsPresent())
            return;
        const int port = cortexm::freePort();
        CortexMIde ide;
        QVERIFY2(ide.startBuilt(pipe ? templateProperty(QStringLiteral("remote_target"))
                                     : QStringLiteral("127.0.0.1:%1").arg(port)),
                 qPrintable(ide.error));
        LumoraGDBWindow *window = ide.window;
        cortexm::Board board;
        if (!pipe)
            QVERIFY(board.start(ide.programPath(), port));
        QVERIFY(fire(QStringLiteral("BuildAndDebug")));
        QVERIFY(waitFor([&] { return window->state() == StudioWindow::DebugStopped; }, 60000));
        // gdb's own board, below the IDE (the test's own is its child).
        const QList<qint64> ownBoard = pipe ? testprocess::descendantsNamed(QCoreApplication::applicationPid(),
                                                                            QStringLiteral("qemu-system-arm"))
                                            : QList<qint64>();
        QCOMPARE(ownBoard.size(), pipe ? 1 : 0);
        if (running) {
            QVERIFY(fire(QStringLiteral("Debug.Go")));
            QVERIFY(waitFor([&] { return window->state() == StudioWindow::DebugRunning; }, 10000));
            QTest::qWait(300);
        }
        ide.boxes.holdBoxes(boxOpenFor);
        if (pipe)
            ::kill(pid_t(ownBoard.first()), SIGKILL);
        else
            board.stop();
        if (!running)
            QVERIFY(fire(QStringLiteral("Debug.StepOver")));
        QVERIFY2(waitFor([&] { return window->state() == StudioWindow::Idle; }, 30000 + boxOpenFor),
                 qPrintable(ide.boxes.texts().join(u'|')));
        QVERIFY(waitFor(gdbGone, 15000));
        // Past the step's time-out nothing more is asked.
        QTest::qWait(boxOpenFor ? 3000 : 300);
        QCOMPARE(ide.boxes.texts().size(), 1);
        QVERIFY2(ide.boxes.texts().constFirst().contains(QLatin1String("Remote connection closed")),
                 qPrintable(ide.boxes.texts().join(u'|')));
        QVERIFY(!window->debugTimer()->isActive());
    }

    // A board that never answers gdb, started by gdb through the target's
    // pipe (its gdb stub listens elsewhere): a start cancelled, or timed
    // out, three times in a row: each reads "Cancelled" or "Failed" in the
    // target log with its reason, says so in one message (an error box only
    // for the failure) and leaves no board behind, neither below the IDE
    // nor orphaned.
    void silentBoardLeavesNothing_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("timed out") << false;
    }
    void silentBoardLeavesNothing()
    {
        QFETCH(bool, cancel);
        if (!toolsPresent())
            return;
        // A port of its own tells this test's boards from any other.
        const QString stub = QStringLiteral("tcp:127.0.0.1:%1").arg(cortexm::freePort());
        const QString medium =
            QStringLiteral("| qemu-system-arm -M netduinoplus2 -S -display none -serial none -monitor none -gdb ") + stub;
        CortexMIde ide;
        QVERIFY2(ide.startBuilt(medium), qPrintable(ide.error));
        LumoraGDBWindow *window = ide.window;
        if (cancel)
            ide.boxes.cancelWaits();
        const DebugStartEnds starts;
        const QString ended = cancel ? QStringLiteral("Cancelled") : QStringLiteral("Failed");
        const QString reason = cancel ? QStringLiteral("Connection to gdbserver cancelled.")
                                      : QStringLiteral("Connection to gdbserver failed.");
        for (int attempt = 1; attempt <= 3; ++attempt) {
            const qsizetype shown = ide.boxes.texts().size();
            QVERIFY(fire(QStringLiteral("Debug.StartActive")));
            QVERIFY2(waitFor([&] { return starts.ends().size() == attempt; }, 60000),
                     qPrintable(window->studioStatusBar()->messageText()));
            QTest::qWait(300);
            // The start's row and the one of its reason below it read how
            // it ended; only a failure is an error box.
            const StartEnd end = starts.ends().constLast();
            QCOMPARE(end.status, ended);
            QVERIFY2(end.reason.startsWith(reason), qPrintable(end.reason));
            QCOMPARE(end.reasonStatus, ended);
            QCOMPARE(ide.boxes.texts().size(), shown + (cancel ? 0 : 1));
            if (cancel)
                QCOMPARE(window->studioStatusBar()->messageText(), reason);
            else
                QVERIFY2(ide.boxes.texts().constLast().contains(reason), qPrintable(ide.boxes.texts().constLast()));
            QCOMPARE(window->state(), int(StudioWindow::Idle));
            QVERIFY(waitFor(gdbGone, 10000));
            QVERIFY2(waitFor([&] { return processesWith(stub).isEmpty(); }, 5000),
                     qPrintable(QStringLiteral("attempt %1: %2").arg(attempt).arg(
                         testprocess::describe(processesWith(stub).value(0)))));
        }
    }

    // A target nobody listens on, a board program that is not there (by its
    // path, or by its name on a PATH without it), a gdb that is not there,
    // one that ends at once (a stand-in that says why on its standard error
    // and exits 1) and one that ends when the program is downloaded (gdb
    // itself until then, on the template's own board): the start reads
    // "Failed" with one message (naming the connection gdb was given and
    // what the shell that runs the board said, also in the GDB Console,
    // gdb's path and its package, or gdb's exit status and what it said),
    // "Cancelled" with no box after the user's cancel, the window idle in the
    // perspective the start came from, no gdb left. While gdb tries to
    // connect, the wait shows with its Cancel (the window's events run);
    // cancelled, the start ends at once.
    void badTargetsEndTheStart_data()
    {
        QTest::addColumn<QString>("target"); // %1: a free port
        QTest::addColumn<QString>("gdb");     // empty: gdb-multiarch; else the stand-in's script, or none
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QStringList>("message");
        QTest::addColumn<QString>("logged"); // what the GDB Console shows too (none: not looked for)
        QTest::addColumn<bool>("boardOffPath"); // the board program is not on the PATH
        const QStringList refused{"Connection to gdbserver failed", "target remote 127.0.0.1:"};
        QTest::newRow("nobody listens") << "127.0.0.1:%1" << "" << false << refused << QString() << false;
        QTest::newRow("nobody listens, the wait cancelled")
            << "127.0.0.1:%1" << "" << true
            << QStringList{"Connection to gdbserver cancelled", "target remote 127.0.0.1:"} << QString() << false;
        // The shell that runs the board says why it cannot.
        const QString board = QStringLiteral("| /nonexistent/qemu-system-arm -M netduinoplus2 -S -display none -gdb stdio");
        const QString noBoard = QStringLiteral("/nonexistent/qemu-system-arm: No such file or directory");
        QTest::newRow("no board program") << board << "" << false
                                          << QStringList{"Connection to gdbserver failed", noBoard, "target remote " + board}
                                          << noBoard << false;
        const QString notOnPath = QStringLiteral("qemu-system-arm: command not found");
        QTest::newRow("board program not on the PATH")
            << templateProperty(QStringLiteral("remote_target")) << "" << false
            << QStringList{"Connection to gdbserver failed", notOnPath,
                           "target remote " + templateProperty(QStringLiteral("remote_target"))}
            << notOnPath << true;
        QTest::newRow("no gdb") << "127.0.0.1:%1" << "none" << false
                                << QStringList{"cannot start gdb ", "no-such-gdb/gdb: ", "(install gdb)"} << QString()
                                << false;
        QTest::newRow("gdb that ends at once")
            << "127.0.0.1:%1" << "#!/bin/sh\necho 'gdb stand-in: cannot run here' >&2\nexit 1\n" << false
            << QStringList{"gdb exited during the start (exit status 1):\ngdb stand-in: cannot run here"} << QString()
            << false;
        QTest::newRow("gdb that ends during the download")
            << templateProperty(QStringLiteral("remote_target"))
            << "#!/bin/bash\n"
               "while IFS= read -r line; do\n"
               "  case \"$line\" in *-target-download*) echo 'gdb stand-in: ended during the download' >&2; exit;; esac\n"
               "  printf '%s\\n' \"$line\"\n"
               "done | gdb-multiarch \"$@\"\n"
               "exit 3\n"
            << false << QStringList{"gdb exited during the start (exit status 3):\ngdb stand-in: ended during the download"}
            << QString() << false;
    }
    void badTargetsEndTheStart()
    {
        QFETCH(QString, target);
        QFETCH(QString, gdb);
        QFETCH(bool, cancel);
        QFETCH(QStringList, message);
        QFETCH(QString, logged);
        QFETCH(bool, boardOffPath);
        if (!toolsPresent())
            return;
        CortexMIde ide;
        const bool missingGdb = gdb == QLatin1String("none");
        // gdb named by its path where the PATH does not lead to it.
        const QString gdbPath = gdb.isEmpty() ? (boardOffPath ? QStandardPaths::findExecutable(QStringLiteral("gdb-multiarch"))
                                                              : QStringLiteral("gdb-multiarch"))
                                : missingGdb  ? ide.work.filePath(QStringLiteral("no-such-gdb/gdb"))
                                              : ide.work.filePath(QStringLiteral("gdb-stand-in"));
        if (!gdb.isEmpty() && !missingGdb)
            QVERIFY(hostide::writeFile(gdbPath, gdb.toUtf8())
                    && QFile::setPermissions(gdbPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const bool port = target.contains(QLatin1String("%1"));
        const QString medium = port ? target.arg(cortexm::freePort()) : target;
        QVERIFY2(ide.startBuilt(medium, gdbPath), qPrintable(ide.error));
        // Built, the session's start meets a PATH (and a shell, whose words
        // are checked) of the user's own.
        const QByteArray path = qgetenv("PATH");
        const QByteArray shell = qgetenv("SHELL");
        const auto restore = qScopeGuard([&] {
            qputenv("PATH", path);
            qputenv("SHELL", shell);
        });
        if (boardOffPath) {
            QVERIFY(QDir(ide.work.path()).mkpath(QStringLiteral("empty-bin")));
            qputenv("PATH", ide.work.filePath(QStringLiteral("empty-bin")).toUtf8());
        }
        qputenv("SHELL", "/bin/bash");
        LumoraGDBWindow *window = ide.window;
        const QString perspective = window->perspective();
        QVERIFY(perspective != QLatin1String("Debug"));
        if (cancel)
            ide.boxes.cancelWaits();
        const DebugStartEnds starts;
        QElapsedTimer timer;
        timer.start();
        QVERIFY(fire(QStringLiteral("Debug.StartActive")));
        QVERIFY2(waitFor([&] { return !starts.ends().isEmpty(); }, 60000),
                 qPrintable(window->studioStatusBar()->messageText()));
        QTest::qWait(200);
        // The start reads how it ended, its reason below it; a failure is
        // also one box, the user's own cancel none.
        const StartEnd end = starts.ends().constFirst();
        const QString ended = cancel ? QStringLiteral("Cancelled") : QStringLiteral("Failed");
        QCOMPARE(end.status, ended);
        QCOMPARE(end.reasonStatus, ended);
        QVERIFY2(ide.boxes.texts().size() == (cancel ? 0 : 1), qPrintable(ide.boxes.texts().join(u'|')));
        for (const QString &part : std::as_const(message)) {
            QVERIFY2(end.reason.contains(part), qPrintable(part + u'|' + end.reason));
            if (!cancel)
                QVERIFY2(ide.boxes.texts().first().contains(part), qPrintable(part + u'|' + ide.boxes.texts().first()));
        }
        QCOMPARE(window->state(), int(StudioWindow::Idle));
        QCOMPARE(window->perspective(), perspective);
        QVERIFY(!window->isTargetConnected());
        QVERIFY(waitFor(gdbGone, 10000));
        if (!logged.isEmpty()) {
            auto *console = productOutputWindow()->findChild<TextLogWidget *>(QStringLiteral("GDBConsoleView"));
            QVERIFY(console);
            QStringList lines;
            for (int i = 0; i < console->lineCount(); ++i)
                lines << console->lineText(i);
            QVERIFY2(lines.join(u'\n').contains(logged), qPrintable(lines.join(u'|')));
        }
        if (!gdb.isEmpty() && !missingGdb) {
            // What the stand-in printed is in the GDB Console too.
            auto *console = productOutputWindow()->findChild<TextLogWidget *>(QStringLiteral("GDBConsoleView"));
            QVERIFY(console);
            QStringList lines;
            for (int i = 0; i < console->lineCount(); ++i)
                lines << console->lineText(i);
            const QString said = message.constFirst().section(u'\n', 1);
            QVERIFY2(lines.contains(said), qPrintable(lines.join(u'|')));
        }
        if (!gdb.isEmpty() || !port)
            return;
        // gdb retries a refused connection longer than the command's
        // time-out: the wait is shown until the time-out, or its cancel.
        QCOMPARE(ide.boxes.waits(), QStringList{QStringLiteral("Connecting to %1...").arg(medium)});
        if (cancel)
            QVERIFY2(timer.elapsed() < 8000, qPrintable(QString::number(timer.elapsed())));
    }
};

QTEST_MAIN(TestCortexMSession)
#include "tst_cortexmsession.moc"
