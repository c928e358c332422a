// The main window as the debug windows' host: installed while the window
// lives, answering from the window's state and target queries, passing its
// own line-change signal on, making the debug window set, and every
// debugger signal of the host reaching a display window once.

#include "debugwindows/breakpointitems.h"
#include "debugwindows/breakpointwindow.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/targetconnectionchooser.h"
#include "debugwindows/targetwindow.h"
#include "debugwindows/targetwindowitems.h"
#include "debugwindows/threadswindow.h"
#include "debugwindows/threadswindowitems.h"
#include "debugwindows/tracewindow.h"
#include "debugger/symbolic/frame.h"
#include "mainwindow/studiowindow/studiodebugwindows.h"
#include "tests/codeeditinspector.h"
#include "tests/debugwindows/tracetestdebugger.h"
#include "settings/environment/lumoraenvironmentsettings.h"
#include "target/targetdefinitionlist.h"
#include "tests/target/definitiontargets.h"
#include "tests/target/programmingtarget.h"
#include "debugwindows/programtargetdialog.h"
#include "debugwindows/rangedialog.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/actions/studioaction.h"
#include "debugwindows/variableview.h"
#include "debugwindows/variablewindow.h"
#include "debugger/symbolic/debuggerbreakpoint.h"
#include "editor/core/editordebugger.h"
#include "editor/core/editorhost.h"
#include "mainwindow/studiowindow/studioeditordebugwindows.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "widgets/itemviews/studiolistview.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/studiodebugwindowhost.h"
#include "tests/debugwindows/countingdisplaywindow.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/project/minimalprojectsystem.h"
#include "tests/symbolic/testdebugger.h"
#include "editor/core/codeedit.h"
#include "widgets/actions/proxyaction.h"

#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// Writes down each debugger signal it receives, by the slot that took it.
class SignalLogWindow : public CountingDisplayWindow
{
public:
    SignalLogWindow()
    {
        DebugWindowHost *host = debugWindowHost();
        QObject::connect(host, &DebugWindowHost::invalidateMemoryWindows, this,
                         [this] { log << QStringLiteral("invalidateMemory"); });
        QObject::connect(host, &DebugWindowHost::fileLinesChanged, this,
                         [this](const Path &path, int line, int change) {
                             log << QStringLiteral("lines %1 %2 %3").arg(path.fileName()).arg(line).arg(change);
                         });
    }
    QStringList log;

    void updateDisplay() override { log << QStringLiteral("updateDisplay"); }
    void onConnect() override
    {
        log << QStringLiteral("onConnect");
        DisplayWindow::onConnect();
    }
    void onDisconnect() override
    {
        log << QStringLiteral("onDisconnect");
        DisplayWindow::onDisconnect();
    }
    void start(ProjectElement *project, const QString &configuration) override
    {
        log << QStringLiteral("start ") + configuration;
        DisplayWindow::start(project, configuration);
    }
    void switched(ProjectElement *project, const QString &configuration) override
    {
        log << QStringLiteral("switched ") + configuration;
        DisplayWindow::switched(project, configuration);
    }
    void reset() override
    {
        log << QStringLiteral("reset");
        DisplayWindow::reset();
    }
    void targetExecuting() override
    {
        log << QStringLiteral("targetExecuting");
        DisplayWindow::targetExecuting();
    }
};

// The row of the breakpoint on the expression.
BreakpointListItem *expressionRow(BreakpointWindow *list, const QString &expression)
{
    for (QTreeWidgetItemIterator it(list->list()); *it; ++it)
        if (BreakpointListItem *row = BreakpointWindow::asBreakpointItem(*it))
            if (row->record().expression == expression)
                return row;
    return nullptr;
}

// A debugger that records the code editors' caret-line questions and
// answers them from fields.
class LineDebugger : public TestDebugger
{
public:
    LineDebugger() : TestDebugger(nullptr) {}
    QStringList loadedFiles() override { return {QStringLiteral("/build/app.elf")}; }
    quint64 addressOfLine(const QString &loadFile, const Path &file, int line) override
    {
        requests.append(QStringLiteral("address %1 %2 %3").arg(loadFile, file.toString()).arg(line));
        return line == 5 ? 0x8000120 : ~quint64(0);
    }
    DebuggerBreakpoint *setSourceBreakpoint(const QString &loadFile, const Path &file, int line,
                                            const BreakpointOptions &options) override
    {
        requests.append(QStringLiteral("break %1 %2 %3 %4 %5 %6")
                            .arg(loadFile, file.toString())
                            .arg(line)
                            .arg(options.ignoreCount)
                            .arg(options.useHardware)
                            .arg(options.temporary));
        if (refuse)
            throw DebuggerBreakpointFailure(QStringLiteral("no hardware breakpoint left"));
        return places ? makeBreakpoint(QStringLiteral("run to")) : nullptr;
    }
    bool setNextStatement(const QString &loadFile, const Path &file, int line) override
    {
        requests.append(QStringLiteral("next %1 %2 %3").arg(loadFile, file.toString()).arg(line));
        return places;
    }
    QStringList requests;
    bool places = true;
    bool refuse = false;
};

// The Debug menu's "Debug Windows" submenu of the IDE's GUI definition.
QMenu *debugWindowsMenu(QMenuBar &bar, GUIBuilder &builder)
{
    if (!builder.loadDefinition(QStringLiteral(TESSARY_SOURCE_DIR "/mainwindow/app/studio.xml"))
        || !builder.populate(&bar, QStringLiteral("MainMenuBar")))
        return nullptr;
    for (QAction *top : bar.actions())
        if (top->menu() && top->text() == QLatin1String("&Debug"))
            for (QAction *entry : top->menu()->actions())
                if (entry->menu() && entry->text() == QLatin1String("Debug &Windows"))
                    return entry->menu();
    return nullptr;
}

// A trace debugger stopped in a program with one frame.
class StoppedTraceDebugger : public TraceTestDebugger
{
public:
    StoppedTraceDebugger() { frames.push_back(std::make_unique<Frame>()); }
};

} // namespace

class TestDebugWindowHostWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void installedWhileTheWindowLives()
    {
        StudioSettings settings;
        {
            TestStudioWindow window;
            QVERIFY(qobject_cast<StudioDebugWindowHost *>(debugWindowHost()));
            QVERIFY(DebugWindowSet::instance());
            QCOMPARE(DebugWindowSet::instance()->parent(), &window);
        }
        QVERIFY(!qobject_cast<StudioDebugWindowHost *>(debugWindowHost()));
        QVERIFY(!DebugWindowSet::instance());
    }

    // The debug control and the editors reach the Breakpoints window by its
    // class name, and the placing operations they call by name exist.
    void breakpointsWindowReachedByName()
    {
        StudioSettings settings;
        TestStudioWindow window;
        QObject *breakpoints = LaterObjects::instance().object(QStringLiteral("BreakpointsWindow"));
        QVERIFY(breakpoints);
        QCOMPARE(breakpoints, DebugWindowSet::instance()->breakpointWindow());
        for (const char *operation : {"applyBreakpoints()", "resetBreakpoints(bool)", "markHitBreakpoint()",
                                      "disableAddressBreakpoints()", "clearBreakpoints()", "enableAllBreakpoints()",
                                      "newSourceCodeBreakpoint()", "refreshItems()", "selectBreakpoint(QString,int)"})
            QVERIFY2(breakpoints->metaObject()->indexOfMethod(operation) >= 0, operation);
        // Without a debugger, placing places nothing.
        int placed = -1;
        QVERIFY(QMetaObject::invokeMethod(breakpoints, "applyBreakpoints", Qt::DirectConnection,
                                          Q_RETURN_ARG(int, placed)));
        QCOMPARE(placed, 0);

        // The editors' margin tips and the active editor's line reach the
        // window by the texts the main window passes.
        auto *list = qobject_cast<BreakpointWindow *>(DebugWindowSet::instance()->breakpointWindow());
        QVERIFY(list);
        const Path file(QStringLiteral("/work/app/main.c"));
        list->setBreakpoint(file, 12, BreakpointEnabled);
        list->setBreakpoint(file, 20, BreakpointEnabled);
        BreakpointListItem *row = list->findSourceBreakpoint(file, 12);
        QVERIFY(row);
        row->record().message = QStringLiteral("no code at this line");
        auto *tips = dynamic_cast<BreakpointTipSource *>(breakpoints);
        QVERIFY(tips);
        QCOMPARE(tips->breakpointTip(file, 12), row->statusText());
        QVERIFY(!tips->breakpointTip(file, 12).isEmpty());
        QCOMPARE(tips->breakpointTip(file, 13), QString());
        QVERIFY(QMetaObject::invokeMethod(breakpoints, "selectBreakpoint", Qt::DirectConnection,
                                          Q_ARG(QString, file.toString()), Q_ARG(int, 12)));
        QCOMPARE(list->list()->currentItem(), row);
        // A refresh redraws the rows' texts and marks.
        row->setText(0, QStringLiteral("stale"));
        QVERIFY(QMetaObject::invokeMethod(breakpoints, "refreshItems", Qt::DirectConnection));
        QCOMPARE(row->text(0), row->displayText());
    }

    // A stop (the window's state becoming 3) marks the breakpoint the
    // debugger reports as hit, and only that one; the next stop elsewhere
    // clears the mark.
    void stopMarksTheHitBreakpoint()
    {
        StudioSettings settings;
        TestStudioWindow window;
        TestDebugger debugger(nullptr);
        window.testDebugger = &debugger;
        auto *list = qobject_cast<BreakpointWindow *>(DebugWindowSet::instance()->breakpointWindow());
        QVERIFY(list);
        list->setBreakpoint(Path(), 0, QStringLiteral("first"), BreakpointEnabled);
        list->setBreakpoint(Path(), 0, QStringLiteral("second"), BreakpointEnabled);
        window.setState(StudioWindow::DebugRunning);
        QCOMPARE(list->applyBreakpoints(), 2);
        BreakpointListItem *other = expressionRow(list, QStringLiteral("first"));
        BreakpointListItem *hit = expressionRow(list, QStringLiteral("second"));
        QVERIFY(other && hit && hit->currentDebuggerBreakpoint());
        debugger.hit = {hit->currentDebuggerBreakpoint()};
        window.setState(StudioWindow::DebugStopped);
        QVERIFY(hit->record().hit);
        QVERIFY(hit->bold());
        QVERIFY(!other->record().hit);
        window.setState(StudioWindow::DebugRunning);
        debugger.hit.clear();
        window.setState(StudioWindow::DebugStopped);
        QVERIFY(!hit->record().hit);
        window.setState(StudioWindow::Idle);
        window.testDebugger = nullptr;
    }

    // A breakpoint toggled in an open editor shows in its margin at once,
    // and is gone from it when toggled off: the editor's cached marks are
    // forgotten, not only repainted.
    void toggledBreakpointShowsInTheMargin()
    {
        StudioSettings settings;
        settings.set(QStringLiteral("Text Editor/Icon Gutter"), QStringLiteral("Yes"));
        TestStudioWindow window;
        // The commands and the windows' signals connected, as at start-up,
        // and a project system, without which no breakpoint command is on.
        window.createGUI();
        MacroTable macros;
        MinimalProjectSystem system(&macros);
        system.setSolution(system.createElement(QStringLiteral("solution")));
        window.useProjectSystem(&system);
        window.refreshState();
        auto *list = qobject_cast<BreakpointWindow *>(DebugWindowSet::instance()->breakpointWindow());
        QVERIFY(list);
        const Path file(QStringLiteral("/work/app/main.c"));
        auto *editor = new CodeEdit(&window);
        editor->setPath(file, false);
        inspect(editor).buffer().setLines({QStringLiteral("int buf[4];"), QStringLiteral("int main(void)"),
                                           QStringLiteral("{"), QStringLiteral("    buf[0] = 1;"),
                                           QStringLiteral("    return 0;"), QStringLiteral("}")});
        window.addEditor(editor, nullptr);
        editor->readSettings();
        editor->resize(400, 300);
        editor->setCaretPosition({3, 4});
        // The icon margin's strip: the caret is drawn right of it.
        const auto margin = [editor] { return editor->grab().toImage().copy(0, 0, 14, 300); };
        const QImage before = margin();
        QAction *toggle = commandTable->findCommand(QStringLiteral("BreakpointToggle"));
        QVERIFY(toggle);
        QVERIFY(toggle->isEnabled());
        ProxyAction::setTarget(editor);
        toggle->trigger();
        QVERIFY(list->findSourceBreakpoint(file, 4));
        const QImage marked = margin();
        QVERIFY(marked != before);
        toggle->trigger();
        ProxyAction::setTarget(nullptr);
        QVERIFY(!list->findSourceBreakpoint(file, 4));
        QCOMPARE(margin(), before);
    }

    // The debug control refreshes the Autos window by its name at every
    // change of the debug state, once the window is made.
    void autosWindowReachedByName()
    {
        StudioSettings settings;
        TestStudioWindow window;
        QWidget *made = DebugWindowSet::instance()->window(QStringLiteral("AutosWindow"));
        QVERIFY(made);
        QObject *autos = LaterObjects::instance().object(QStringLiteral("AutosWindow"));
        QCOMPARE(autos, static_cast<QObject *>(made));
        QVERIFY(autos->metaObject()->indexOfMethod("refresh()") >= 0);
    }

    // The code editors ask the window's current debugger about lines
    // through the main window's editor host: none while the window has no
    // debugger; Run to Cursor is a temporary hardware breakpoint without an
    // ignore count, and the debugger's refusal reaches the caller.
    void editorDebuggerAsksTheWindowsDebugger()
    {
        StudioSettings settings;
        TestStudioWindow window;
        QVERIFY(!editorHost()->editorDebugger());
        LineDebugger debugger;
        window.testDebugger = &debugger;
        EditorDebugger *lines = editorHost()->editorDebugger();
        QVERIFY(lines);
        const Path file(QStringLiteral("/build/main.c"));
        const QString load = QStringLiteral("app.elf");
        QCOMPARE(lines->loadedFiles(), QStringList{"/build/app.elf"});
        QCOMPARE(lines->addressOfLine(load, file, 5), quint64(0x8000120));
        QCOMPARE(lines->addressOfLine(load, file, 6), ~quint64(0));
        QVERIFY(lines->setRunToLineBreakpoint(load, file, 5));
        QVERIFY(lines->setNextStatement(load, file, 5));
        debugger.places = false;
        QVERIFY(!lines->setRunToLineBreakpoint(load, file, 7));
        QVERIFY(!lines->setNextStatement(load, file, 7));
        QCOMPARE(debugger.requests,
                 (QStringList{"address app.elf /build/main.c 5", "address app.elf /build/main.c 6",
                              "break app.elf /build/main.c 5 0 1 1", "next app.elf /build/main.c 5",
                              "break app.elf /build/main.c 7 0 1 1", "next app.elf /build/main.c 7"}));
        debugger.refuse = true;
        QVERIFY_THROWS_EXCEPTION(DebuggerBreakpointFailure, lines->setRunToLineBreakpoint(load, file, 5));
        window.testDebugger = nullptr;
        QVERIFY(!editorHost()->editorDebugger());
    }

    // The code editors' debugger commands reach the set's windows through
    // the main window's host: breakpoints by file and line, watches.
    void editorDebugCommandsReachTheWindows()
    {
        StudioSettings settings;
        TestStudioWindow window;
        EditorDebugWindows *windows = editorHost()->debugWindows();
        QVERIFY(dynamic_cast<StudioEditorDebugWindows *>(windows));
        const Path file(QStringLiteral("/work/app/main.c"));
        windows->setBreakpoint(file, 12, BreakpointEnabled);
        bool trace = true;
        QCOMPARE(windows->findSourceBreakpoint(file, 12, &trace), int(BreakpointEnabled));
        QVERIFY(!trace);
        windows->setBreakpoint(file, 12, BreakpointDisabled);
        QCOMPARE(windows->findSourceBreakpoint(file, 12, nullptr), int(BreakpointDisabled));
        windows->setBreakpoint(file, 12, BreakpointDeleted);
        QCOMPARE(windows->findSourceBreakpoint(file, 12, nullptr), 0);

        auto *watches =
            qobject_cast<VariableWindow *>(DebugWindowSet::instance()->window(QStringLiteral("Watch1Window")));
        QVERIFY(watches);
        windows->addWatch(file, 3, QStringLiteral("count"));
        QCOMPARE(watches->view()->topLevelItem(0)->text(0), QStringLiteral("count"));
        windows->removeWatch(QStringLiteral("count"));
        QCOMPARE(watches->view()->topLevelItem(0)->text(0), QString());
        // Closing the solution saves the session, then empties the Watch
        // windows.
        windows->addWatch(file, 4, QStringLiteral("total"));
        QVERIFY(window.solution()->tryCloseSolution(QString()));
        QCOMPARE(watches->view()->topLevelItemCount(), 1);
        QCOMPARE(watches->view()->topLevelItem(0)->text(0), QString());
    }

    void answersFromTheWindow_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("connected");
        QTest::newRow("idle, disconnected") << int(StudioWindow::Idle) << false;
        QTest::newRow("debug running, connected") << int(StudioWindow::DebugRunning) << true;
        QTest::newRow("debug stopped, connected") << int(StudioWindow::DebugStopped) << true;
    }
    void answersFromTheWindow()
    {
        QFETCH(int, state);
        QFETCH(bool, connected);
        StudioSettings settings;
        TestStudioWindow window;
        window.connected = connected;
        window.setState(state);
        window.setSelectedFrame(2);
        DebugWindowHost *host = debugWindowHost();
        QCOMPARE(host->mainWindowState(), state);
        QCOMPARE(host->isTargetConnected(), connected);
        QCOMPARE(host->currentFrame(), 2);
        // The window's choice (its selector's text while no solution is open).
        QCOMPARE(host->buildConfiguration(), window.buildConfiguration());
        QCOMPARE(host->debugger(), nullptr);
        host->showError(QStringLiteral("cannot read r0"));
        QCOMPARE(window.messages.value(window.messages.size() - 1), QStringLiteral("cannot read r0"));
    }

    // Choosing a frame selects it in the window and refills the windows.
    void frameChoiceRefillsWindows()
    {
        StudioSettings settings;
        TestStudioWindow window;
        SignalLogWindow display;
        display.show();
        debugWindowHost()->setCurrentFrame(1);
        QCOMPARE(window.selectedFrame(), 1);
        QCOMPARE(display.log, QStringList{"updateDisplay"});
    }

    // Each of the nine signals reaches a display window once.
    void signalsReachDisplayWindows()
    {
        StudioSettings settings;
        TestStudioWindow window;
        SignalLogWindow display;
        display.show();
        DebugWindowHost *host = debugWindowHost();
        Q_EMIT host->onConnect();
        Q_EMIT host->onDisconnect();
        Q_EMIT host->startingDebugger(nullptr, QStringLiteral("Debug"));
        Q_EMIT host->switchingDebugger(nullptr, QStringLiteral("Release"));
        Q_EMIT host->stoppingDebugger();
        Q_EMIT host->startingExecution();
        Q_EMIT host->invalidateDisplayWindows();
        Q_EMIT host->invalidateMemoryWindows();
        Q_EMIT window.fileLinesChanged(Path(QStringLiteral("/work/main.c")), 12, -3);
        QCOMPARE(display.log, (QStringList{"onConnect", "updateDisplay", "onDisconnect", "updateDisplay",
                                           "start Debug", "switched Release", "reset", "targetExecuting",
                                           "updateDisplay", "invalidateMemory", "lines main.c 12 -3"}));
    }

    // The Targets window of the real main window: made by the window set
    // with the kinds registered with the host, shown by its command of the
    // Debug menu, reading the stored list of the settings, and connecting a
    // row through the host on Return.
    void targetsWindowFromTheMainWindow()
    {
        QTemporaryDir directory;
        LumoraEnvironmentSettings settings(false, directory.filePath(QStringLiteral("shared")),
                                           directory.filePath(QStringLiteral("version")), {QStringLiteral("UTF-8")});
        TargetDefinitionList::setStoredList(
            QStringLiteral("<objects><Simulator name=\"Bench\"/><Probe name=\"Board\" Speed=\"9\"/></objects>"));
        DefinitionKinds kinds;
        TestStudioWindow window;
        auto *host = qobject_cast<StudioDebugWindowHost *>(debugWindowHost());
        QVERIFY(host);
        host->registerTargetInterfaceFactory(&kinds.probe);
        host->registerTargetInterfaceFactory(&kinds.simulator);
        window.createGUI();
        window.show();
        auto *targets = qobject_cast<TargetWindow *>(DebugWindowSet::instance()->window(QStringLiteral("TargetWindow")));
        QVERIFY(targets);
        QCOMPARE(TargetWindow::instance(), targets);
        QCOMPARE(targets->windowTitle().remove(u'&'), QStringLiteral("Targets"));
        QStringList names;
        for (TargetInterfaceListViewItem *row : targets->rows())
            names << row->text(0);
        QCOMPARE(names, (QStringList{"Bench", "Board"}));
        QCOMPARE(targets->dockSite(QStringLiteral("Standard")), QStringLiteral("*DockRightMiddle"));

        targets->hide();
        QAction *show = commandTable->findCommand(QStringLiteral("ShowTargetWindow"));
        QVERIFY(show);
        // Its place: the Debug menu's "Debug Windows" submenu of the IDE's
        // GUI definition, and the window's strip from the same definition.
        GUIBuilder builder;
        QVERIFY(builder.loadDefinition(QStringLiteral(TESSARY_SOURCE_DIR "/mainwindow/app/studio.xml")));
        QMenuBar bar;
        QVERIFY(builder.populate(&bar, QStringLiteral("MainMenuBar")));
        QMenu *debugWindows = nullptr;
        for (QAction *top : bar.actions())
            if (top->menu() && top->text() == QLatin1String("&Debug"))
                for (QAction *entry : top->menu()->actions())
                    if (entry->menu() && entry->text() == QLatin1String("Debug &Windows"))
                        debugWindows = entry->menu();
        QVERIFY(debugWindows);
        QVERIFY(debugWindows->actions().contains(show));
        show->activate(QAction::Trigger);
        QTRY_VERIFY(targets->isVisible());
        QVERIFY(targets->window() == &window);

        // The seventeen commands are the main window's.
        for (const char *name : {"TargetProperties", "TargetConnectSelected", "TargetDisconnectConnected",
                                 "ProgramConnectedTarget", "ExploreSelectedTarget"})
            QVERIFY2(qobject_cast<StudioAction *>(commandTable->findCommand(QLatin1String(name))), name);
        QVERIFY(commandTable->findCommand(QStringLiteral("OpenTargetsDirectory")));

        TargetInterfaceListViewItem *board = targets->rows().at(1);
        targets->list()->setFocus();
        targets->list()->setCurrentItem(board);
        QTest::keyClick(targets->list(), Qt::Key_Return);
        QCOMPARE(host->connectedTargetInterface(), board->target());
        QCOMPARE(board->badgeText(0, 0), QStringLiteral("Connected"));
        QAction *disconnect = commandTable->findCommand(QStringLiteral("TargetDisconnectConnected"));
        QVERIFY(disconnect->isEnabled());
        disconnect->activate(QAction::Trigger);
        QCOMPARE(host->connectedTargetInterface(), static_cast<TargetInterface *>(nullptr));
        QVERIFY(!board->target()->isConnected());

        // Finding a target offers the targets to connect in the chooser;
        // Return connects its first entry.
        commandTable->findCommand(QStringLiteral("TargetFindConnection"))->activate(QAction::Trigger);
        ConnectionSelector *chooser = nullptr;
        QTRY_VERIFY((chooser = qobject_cast<ConnectionSelector *>(QApplication::focusWidget()
                                                                       ? QApplication::focusWidget()->window()
                                                                       : nullptr)));
        QCOMPARE(chooser->width(), 370);
        QCOMPARE(chooser->listBox()->count(), 2);
        QTest::keyClick(chooser->lineEdit(), Qt::Key_Return);
        QCOMPARE(host->connectedTargetInterface(), targets->rows().at(0)->target());
    }

    // The memory commands of the real main window's Targets window on a
    // connected target: the row's context menu holds them, "Erase Range..."
    // erases the typed range through the target's memory, and the Program
    // entry of the Debug menu's Target submenu opens the programming dialog
    // over the main window.
    void targetMemoryCommandsFromTheMainWindow()
    {
        QTemporaryDir directory;
        LumoraEnvironmentSettings settings(false, directory.filePath(QStringLiteral("shared")),
                                           directory.filePath(QStringLiteral("version")), {QStringLiteral("UTF-8")});
        TargetDefinitionList::setStoredList(QStringLiteral("<objects><Board name=\"Board\"/></objects>"));
        MacroTable macros;
        RecordingHost targetHost(&macros);
        ProgrammingTargetFactory<ProgrammingTarget> boards(&targetHost);
        TestStudioWindow window;
        auto *host = qobject_cast<StudioDebugWindowHost *>(debugWindowHost());
        QVERIFY(host);
        host->registerTargetInterfaceFactory(&boards);
        window.createGUI();
        window.show();
        auto *targets = qobject_cast<TargetWindow *>(DebugWindowSet::instance()->window(QStringLiteral("TargetWindow")));
        QVERIFY(targets);
        QVERIFY(!boards.made.isEmpty());
        ProgrammingTarget *board = boards.made.last();
        TargetInterfaceListViewItem *row = targets->listViewItemFor(board);
        QVERIFY(row);
        targets->list()->setCurrentItem(row);
        commandTable->findCommand(QStringLiteral("TargetConnectSelected"))->activate(QAction::Trigger);
        QCOMPARE(host->connectedTargetInterface(), static_cast<TargetInterface *>(board));
        board->log.clear();

        QStringList dialogs;
        bool overTheMainWindow = false;
        int regions = 0;
        TargetWindow::setDialogRunner([&](QDialog *dialog) {
            dialogs << QString::fromLatin1(dialog->metaObject()->className());
            dialog->show();
            if (auto *range = qobject_cast<RangeDialog *>(dialog)) {
                QTest::keyClicks(range->startField(), QStringLiteral("0x8000000+0x100"));
                QTest::keyClicks(range->lengthField(), QStringLiteral("4*1024"));
                QTest::keyClick(range->lengthField(), Qt::Key_Return);
            } else if (auto *program = qobject_cast<ProgramTargetDialog *>(dialog)) {
                overTheMainWindow = program->parentWidget()->window() == &window;
                regions = program->memoryCombo()->count();
                QTest::keyClick(program->fileNameEdit(), Qt::Key_Escape);
            }
            return dialog->isVisible() ? int(QDialog::Rejected) : dialog->result();
        });
        std::unique_ptr<StudioPopupMenu> menu = targets->contextMenu(row);
        QStringList names;
        QAction *eraseRange = nullptr;
        for (QAction *entry : menu->actions()) {
            names << entry->objectName();
            if (entry->objectName() == QLatin1String("EraseMemoryRangeConnected"))
                eraseRange = entry;
        }
        for (const char *name : {"EraseAllConnected", "EraseMemoryRangeConnected", "BlankCheckAllConnected",
                                 "LockAllConnected", "LockMemoryRangeConnected", "UnlockAllConnected",
                                 "UnlockMemoryRangeConnected"})
            QVERIFY2(names.contains(QLatin1String(name)), name);
        QVERIFY(eraseRange);
        eraseRange->activate(QAction::Trigger);
        QCOMPARE(board->log, (QStringList{"reset 1 1", "begin access", "eraseRange Flash 0x8000100 4096", "erase",
                                          "end access"}));

        GUIBuilder builder;
        QVERIFY(builder.loadDefinition(QStringLiteral(TESSARY_SOURCE_DIR "/mainwindow/app/studio.xml")));
        QMenuBar bar;
        QVERIFY(builder.populate(&bar, QStringLiteral("MainMenuBar")));
        QAction *program = commandTable->findCommand(QStringLiteral("ProgramConnectedTarget"));
        bool placed = false;
        for (QAction *top : bar.actions())
            if (top->menu() && top->text() == QLatin1String("&Debug"))
                for (QAction *entry : top->menu()->actions())
                    if (entry->menu() && entry->text() == QLatin1String("T&arget"))
                        placed = entry->menu()->actions().contains(program);
        QVERIFY(placed);
        QVERIFY(program->isEnabled());
        program->activate(QAction::Trigger);
        QCOMPARE(dialogs, (QStringList{"RangeDialog", "ProgramTargetDialog"}));
        QVERIFY(overTheMainWindow);
        QCOMPARE(regions, 2);
        TargetWindow::setDialogRunner({});
        host->unregisterTargetInterfaceFactory(&boards);
    }

    // The window's own target-connection signals reach them through the
    // host.
    // The Threads and Trace windows of the real main window: made by its
    // set, reached by their class names, shown docked by their commands of
    // the Debug menu; a debug stop empties the Threads window (the debug
    // control's clear) and the refresh after it runs the threads script.
    // The debug windows wait hidden until their show commands (or the
    // perspective's layout) bring them up: none sits undocked at the
    // window's corner, over its bars, once the window shows.
    void debugWindowsWaitHiddenUntilShown()
    {
        StudioSettings settings;
        // The GUI definition, loaded before the window builds its commands.
        GUIBuilder builder;
        QVERIFY(builder.loadDefinition(QStringLiteral(TESSARY_SOURCE_DIR "/mainwindow/app/studio.xml")));
        TestStudioWindow window;
        window.createGUI();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DebugWindowSet *set = DebugWindowSet::instance();
        QVERIFY(set && !set->windows().isEmpty());
        for (QWidget *made : set->windows())
            QVERIFY2(!made->isVisible(), qPrintable(made->objectName()));
        for (const char *name : {"LocalsWindow", "BreakpointWindow", "Memory1Window"}) {
            QWidget *shown = set->window(QLatin1String(name));
            QAction *show = commandTable->findCommand(QStringLiteral("Show") + QLatin1String(name));
            QVERIFY2(shown && show, name);
            show->activate(QAction::Trigger);
            QTRY_VERIFY2(shown->isVisible(), name);
        }
    }

    void threadsAndTraceFromTheMainWindow()
    {
        StudioSettings settings;
        TestStudioWindow window;
        StoppedTraceDebugger debugger;
        debugger.add(8, 1000, QStringLiteral("SysTick entry"), 0x100);
        debugger.add(16, 1150, QStringLiteral("SysTick exit"), 0x104);
        window.testDebugger = &debugger;
        window.createGUI();
        window.show();
        DebugWindowSet *set = DebugWindowSet::instance();
        auto *threads = qobject_cast<ThreadsWindow *>(set->window(QStringLiteral("ThreadsWindow")));
        auto *trace = qobject_cast<TraceWindow *>(set->window(QStringLiteral("TraceWindow")));
        QVERIFY(threads && trace);
        QCOMPARE(LaterObjects::instance().object(QStringLiteral("ThreadsWindow")), threads);
        QCOMPARE(LaterObjects::instance().object(QStringLiteral("TraceWindow")), trace);
        QCOMPARE(threads->windowTitle(), QStringLiteral("Threads"));
        QCOMPARE(trace->windowTitle(), QStringLiteral("Trace"));

        GUIBuilder builder;
        QMenuBar bar;
        QMenu *debugWindows = debugWindowsMenu(bar, builder);
        QVERIFY(debugWindows);
        for (QWidget *shown : {static_cast<QWidget *>(threads), static_cast<QWidget *>(trace)}) {
            shown->hide();
            QAction *show = commandTable->findCommand(QStringLiteral("Show") + shown->objectName());
            QVERIFY2(show, qPrintable(shown->objectName()));
            QVERIFY(debugWindows->actions().contains(show));
            show->activate(QAction::Trigger);
            QTRY_VERIFY(shown->isVisible());
            QVERIFY(shown->window() == &window);
        }

        threads->setScript(Path(QStringLiteral(TESSARY_SOURCE_DIR "/tests/debugwindows/data/threads/noinit.js")), 25);
        window.setState(StudioWindow::DebugStopped);
        window.selectCallFrame(0);
        threads->reload();
        auto rowNames = [threads] {
            QStringList names;
            for (int i = 0; i < threads->threadList()->topLevelItemCount(); ++i)
                names << threads->threadList()->topLevelItem(i)->text(0);
            return names;
        };
        QCOMPARE(rowNames(), (QStringList{"main", "idle", "uart"}));
        // A stop without a frame to show: the debug control's clear.
        window.selectCallFrame(-1);
        QCOMPARE(rowNames(), QStringList());
        // The refresh of the next stop: the control's invalidate, and the
        // visible window runs the script again.
        window.selectCallFrame(0);
        debugWindowHost()->updateDebugState();
        QTRY_COMPARE(rowNames(), (QStringList{"main", "idle", "uart"}));

        // The trace of the same stop, with the badge of the measured exit.
        trace->refresh();
        QCOMPARE(trace->traceList()->topLevelItemCount(), 2);
        auto *exit = dynamic_cast<StudioListViewItem *>(trace->traceList()->topLevelItem(1));
        QVERIFY(exit);
        QCOMPARE(exit->badgeText(1, 0), QStringLiteral("150 ticks"));
        // The main window's restart at a debug start.
        trace->startField()->setText(QStringLiteral("5"));
        StudioDebugWindows::tell("TraceWindow", "restartTrace");
        QCOMPARE(trace->startField()->text(), QStringLiteral("-1000"));
        window.setState(StudioWindow::Idle);
        window.testDebugger = nullptr;
    }

    void windowConnectionSignalsReachDisplayWindows()
    {
        StudioSettings settings;
        TestStudioWindow window;
        SignalLogWindow display;
        display.show();
        Q_EMIT window.onConnect();
        Q_EMIT window.onDisconnect();
        QCOMPARE(display.log, (QStringList{"onConnect", "updateDisplay", "onDisconnect", "updateDisplay"}));
    }

    // Every run of the window, a step's as well as a continue's, tells the
    // display windows that the program runs (their values are the last
    // stop's); staying in the running state or stopping tells nothing.
    void windowRunsReachDisplayWindows()
    {
        StudioSettings settings;
        TestStudioWindow window;
        window.setState(StudioWindow::DebugStopped);
        SignalLogWindow display;
        display.show();
        window.setState(StudioWindow::DebugRunning);
        window.setState(StudioWindow::DebugRunning);
        window.setState(StudioWindow::DebugStopped);
        window.setState(StudioWindow::DebugRunning);
        QCOMPARE(display.log.count(QStringLiteral("targetExecuting")), 2);
        window.setState(StudioWindow::Idle);
    }
};

TESSARY_GUI_TEST_MAIN(TestDebugWindowHostWiring)
#include "tst_debugwindowhostwiring.moc"
