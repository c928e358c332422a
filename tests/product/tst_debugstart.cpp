// The start of a debug session of the product window over scripted
// debuggers and a recording target: what each mode asks of the target and
// of the debugger, the start location from the project's properties, the
// additional load projects, the start-up completion candidates, the
// exception rows, and a start that throws.

#include "tests/product/debugsessionfixture.h"

#include "debugger/symbolic/targetioserver.h"
#include "debugwindows/breakpointitems.h"
#include "debugwindows/breakpointwindow.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "settings/environment/environmentsettings.h"
#include "settings/environment/runlimits.h"
#include "tests/symbolic/targetiofakes.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/dialogs/studiodialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using debugsession::Fixture;

class TestDebugStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { MessageBoxAnswerQueue::clear(); }

    void modes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("startFrom");
        QTest::addColumn<QStringList>("targetLog");
        QTest::addColumn<QStringList>("debuggerLog");
        QTest::addColumn<QStringList>("events");
        const QStringList start3{"reset 1 1", "debugBegin"};
        const QStringList debugger = {"debugger Debug 0"};
        const QStringList loaded = {"debugger Debug 0", "download Debug"};
        QTest::newRow("1 resets, sets the breakpoints, downloads nothing")
            << 1 << QString() << QStringList{"reset 1 0", "debugBegin"} << QStringList{"break main temporary", "start '' 0"}
            << debugger;
        QTest::newRow("3 downloads") << 3 << QString() << start3 << QStringList{"break main temporary", "start '' 0"}
                                     << loaded;
        QTest::newRow("7 steps into") << 7 << QString() << start3 << QStringList{"break main temporary", "start '' 1"}
                                      << loaded;
        QTest::newRow("16 attaches without reset or download")
            << 16 << QString() << QStringList{"attach", "debugBegin"} << QStringList{"attach"}
            << QStringList{"debugger Debug 1"};
        QTest::newRow("Don't downloads, then attaches")
            << 3 << QStringLiteral("Don't") << start3 << QStringList{"break main temporary", "attach"} << loaded;
        QTest::newRow("No keeps the reset location")
            << 3 << QStringLiteral("No") << start3 << QStringList{"break main temporary", "start '0xffffffff' 0"} << loaded;
    }
    void modes()
    {
        QFETCH(int, mode);
        QFETCH(QString, startFrom);
        QFETCH(QStringList, targetLog);
        QFETCH(QStringList, debuggerLog);
        QFETCH(QStringList, events);
        Fixture f;
        ProjectElement *app = f.addProject(QStringLiteral("App"));
        if (!startFrom.isEmpty())
            f.set(app, QStringLiteral("debug_start_from_entry_point_symbol"), startFrom);
        f.window->connect(&f.target, app, QStringLiteral("Debug"));
        f.window->debugStart(app, QStringLiteral("Debug"), mode);
        QCOMPARE(f.target.log, targetLog);
        QCOMPARE(f.debugger()->log, debuggerLog);
        QCOMPARE(f.window->events, events);
        QCOMPARE(f.window->state(), int(StudioWindow::DebugRunning));
        QVERIFY(f.window->debugTimer()->isActive());
        QVERIFY2(f.boxes.texts().isEmpty(), qPrintable(f.boxes.texts().join(u'|')));
    }

    // "Yes" with an entry symbol starts there; without one and without a
    // load file's entry point the start text is empty.
    void entrySymbolIsTheStartLocation()
    {
        Fixture f;
        ProjectElement *app = f.addProject(QStringLiteral("App"), {{"debug_start_from_entry_point_symbol", "Yes"},
                                                                   {"debug_entry_point_symbol", "reset_handler"}});
        f.window->connect(&f.target, app, QStringLiteral("Debug"));
        f.window->debugStart(app, QStringLiteral("Debug"), 3);
        QCOMPARE(f.debugger()->log.last(), QStringLiteral("start 'reset_handler' 0"));
        QCOMPARE(f.window->activeDebugProject()->startLocation, QStringLiteral("reset_handler"));
    }

    // Boot, Release, App: with a configuration Release (of the solution)
    // Boot is loaded in it; without it Release is looked up as a project
    // and not found.
    void additionalLoadProjects_data()
    {
        QTest::addColumn<bool>("bootHasRelease");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("Boot in Release, App") << true << QStringList();
        QTest::newRow("Release is no project")
            << false << QStringList{"Additional Load Project \"Release\" not found."};
    }
    void additionalLoadProjects()
    {
        QFETCH(bool, bootHasRelease);
        QFETCH(QStringList, boxes);
        Fixture f;
        ProjectElement *app = f.addProject(QStringLiteral("App"), {{"debug_load_additional_projects", "Boot;Release;App"}});
        ProjectElement *boot = f.addProject(QStringLiteral("Boot"));
        if (bootHasRelease)
            QVERIFY(f.system->createConfiguration(f.solution, QStringLiteral("Release"), ProjectSystem::PublicConfiguration));
        QCOMPARE(f.system->configurationNames(boot, 4).contains(QStringLiteral("Release")), bootHasRelease);
        LoadFileList records;
        QStringList names;
        f.window->debugSession().loadAdditionalProjects(app, QStringLiteral("Debug"), records, names);
        QStringList expected{f.system->debugProjectName(boot, bootHasRelease ? QStringLiteral("Release") : QStringLiteral("Debug")),
                             f.system->debugProjectName(app, QStringLiteral("Debug"))};
        QCOMPARE(names, expected);
        QTRY_COMPARE(f.boxes.texts().size(), int(boxes.size()));
        for (int i = 0; i < boxes.size(); ++i)
            QVERIFY2(f.boxes.texts().at(i).contains(boxes.at(i)), qPrintable(f.boxes.texts().at(i)));
    }

    // An empty candidate between two is tried too, and fails, before the
    // next one; the initial breakpoint at the completion point is that one.
    void completionCandidatesInTurn()
    {
        Fixture f;
        ProjectElement *app = f.addProject(QStringLiteral("App"), {{"debug_startup_completion_point", "early;;late"},
                                                                   {"debug_initial_breakpoint", "late"}});
        f.window->connect(&f.target, app, QStringLiteral("Debug"));
        f.window->debugTimer()->stop();
        // What the connection logged is not the breakpoint's.
        f.host.calls.clear();
        f.debugger()->refused = QStringList{QStringLiteral("early"), QString()};
        f.window->debugSession().setStartupCompletionBreakpoint(app, QStringLiteral("Debug"));
        QCOMPARE(f.debugger()->log, (QStringList{"break early temporary", "break  temporary", "break late temporary"}));
        const QStringList expected{
            "beginGroup Setting Startup Completion Breakpoint 0 0 0",
            "message Failed to set startup completion breakpoint: no symbol \"early\" 0",
            "message Failed to set startup completion breakpoint: no symbol \"\" 0",
            "message Startup completion breakpoint set at late 0", "endGroup "};
        QCOMPARE(f.host.calls, expected);
        QVERIFY(f.debugger()->startupCompletionBreakpoint());
        QCOMPARE(f.debugger()->initialBreakpoint(), f.debugger()->startupCompletionBreakpoint());
    }

    // An initial breakpoint that cannot be set is shown; the start goes on.
    void initialBreakpointFailureIsShown()
    {
        Fixture f;
        ProjectElement *app = f.addProject(QStringLiteral("App"));
        f.window->connect(&f.target, app, QStringLiteral("Debug"));
        f.debugger()->refused = QStringList{QStringLiteral("main")};
        f.window->debugStart(app, QStringLiteral("Debug"), 3);
        QTRY_COMPARE(f.boxes.texts().size(), 1);
        QVERIFY2(f.boxes.texts().first().contains(QLatin1String("Failed to set initial breakpoint: no symbol \"main\"")),
                 qPrintable(f.boxes.texts().first()));
        QCOMPARE(f.window->state(), int(StudioWindow::DebugRunning));
        QVERIFY(!f.debugger()->initialBreakpoint());
    }

    // The project's "Target" group names M3; a target of another
    // processor asks, and No stops the session with the target connected.
    void processorMismatch_data()
    {
        QTest::addColumn<QString>("processor");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("state");
        QTest::newRow("the same processor") << QStringLiteral("M3") << QList<int>() << int(StudioWindow::DebugRunning);
        QTest::newRow("another, Yes") << QStringLiteral("M4") << QList<int>{int(StudioDialog::Yes)}
                                      << int(StudioWindow::DebugRunning);
        QTest::newRow("another, No") << QStringLiteral("M4") << QList<int>{int(StudioDialog::No)}
                                     << int(StudioWindow::Idle);
    }
    void processorMismatch()
    {
        QFETCH(QString, processor);
        QFETCH(QList<int>, answers);
        QFETCH(int, state);
        Fixture f;
        f.settings.set(QStringLiteral("Target/Enable Processor Check"), QStringLiteral("Yes"));
        const QString groups = f.directory.filePath(QStringLiteral("groups.xml"));
        QVERIFY(QFile::copy(QStringLiteral(TESSARY_SOURCE_DIR "/tests/project/data/groups/project/groups.xml"), groups));
        ProjectElement *app = f.addProject(QStringLiteral("App"), {{"property_groups_file_path", groups}});
        f.target.processor = processor;
        QVERIFY(environmentSettingOn(QStringLiteral("Target/Enable Processor Check")));
        QVERIFY(f.system->findPropertyValueGroup(app, QStringLiteral("Debug"), QStringLiteral("Target"), false));
        f.window->connect(&f.target, app, QStringLiteral("Debug"));
        MessageBoxAnswerQueue::push(answers);
        f.window->debugStart(app, QStringLiteral("Debug"), 3);
        QCOMPARE(f.target.log.first(), QStringLiteral("matches M3"));
        QCOMPARE(MessageBoxAnswerQueue::log(), answers.isEmpty() ? QStringList() : QStringList{"Target processor mismatch"});
        QCOMPARE(f.window->state(), state);
        QVERIFY(f.window->isTargetConnected());
        QCOMPARE(f.window->events.contains(QStringLiteral("download Debug")), state != int(StudioWindow::Idle));
    }

    // A start that throws stops the session, disconnects, shows the text.
    void throwingStartStopsAndDisconnects()
    {
        Fixture f;
        ProjectElement *app = f.addProject(QStringLiteral("App"));
        f.window->connect(&f.target, app, QStringLiteral("Debug"));
        f.debugger()->throws.insert(QStringLiteral("start"), QStringLiteral("the board is gone"));
        f.window->debugStart(app, QStringLiteral("Debug"), 3);
        QTRY_COMPARE(f.boxes.texts().size(), 1);
        QVERIFY2(f.boxes.texts().first().contains(QLatin1String("the board is gone")), qPrintable(f.boxes.texts().first()));
        QCOMPARE(f.window->state(), int(StudioWindow::Idle));
        QVERIFY(!f.window->targetInterface());
        QVERIFY(f.window->debugProjects().isEmpty());
        QVERIFY(!f.window->debugTimer()->isActive());
        QVERIFY(f.target.log.contains(QStringLiteral("finishAccess 0")));
    }

    // A debugger that cannot start (gdb missing) ends the start where it
    // began: the perspective the user had, state 0, and the one message.
    void failedDebuggerStartRestoresThePerspective_data()
    {
        QTest::addColumn<int>("perspective"); // index in the built-in perspectives
        const QStringList names = StudioWindow::perspectiveNames();
        for (int i = 0; i < names.size(); ++i)
            QTest::newRow(qPrintable(names.at(i))) << i;
    }

    void failedDebuggerStartRestoresThePerspective()
    {
        QFETCH(int, perspective);
        const QString before = StudioWindow::perspectiveNames().value(perspective);
        Fixture f;
        ProjectElement *app = f.addProject(QStringLiteral("App"));
        f.window->connect(&f.target, app, QStringLiteral("Debug"));
        f.window->setPerspective(before);
        QCOMPARE(f.window->perspective(), before);
        const QString failure = QStringLiteral("cannot start gdb /opt/x/gdb: No such file (install gdb-multiarch)");
        f.window->debuggerFailure = failure;
        f.window->debugStart(app, QStringLiteral("Debug"), 3);
        QTRY_COMPARE(f.boxes.texts().size(), 1);
        QVERIFY2(f.boxes.texts().first().contains(failure), qPrintable(f.boxes.texts().first()));
        QCOMPARE(f.window->perspective(), before);
        QCOMPARE(f.window->state(), int(StudioWindow::Idle));
        QVERIFY(!f.window->debugTimer()->isActive());
    }

    // The start lists the debugger's exception set in the Breakpoints
    // window before it applies the breakpoints: the set's rows reach the
    // debugger with the start. A debugger without a set adds no group.
    void startShowsTheExceptionRows_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("exceptions");
        QTest::newRow("two exceptions") << QStringLiteral("Exceptions") << QStringList{"HardFault", "BusFault"};
        QTest::newRow("no exception set") << QString() << QStringList();
    }

    void startShowsTheExceptionRows()
    {
        QFETCH(QString, group);
        QFETCH(QStringList, exceptions);
        Fixture f;
        auto *breakpoints =
            qobject_cast<BreakpointWindow *>(LaterObjects::instance().object(QStringLiteral("BreakpointsWindow")));
        QVERIFY(breakpoints);
        const int groupsBefore = breakpoints->list()->topLevelItemCount();
        ProjectElement *app = f.addProject(QStringLiteral("App"));
        f.window->connect(&f.target, app, QStringLiteral("Debug"));
        f.debugger()->exceptionGroup = group;
        f.debugger()->exceptions = exceptions;
        f.window->debugStart(app, QStringLiteral("Debug"), 3);
        QCOMPARE(f.window->state(), int(StudioWindow::DebugRunning));
        QStringList rows;
        for (int i = 0; i < breakpoints->list()->topLevelItemCount(); ++i) {
            auto *item = dynamic_cast<BreakpointGroupItem *>(breakpoints->list()->topLevelItem(i));
            if (!item || !item->isExceptionGroup())
                continue;
            QCOMPARE(item->name(), group);
            for (BreakpointListItem *row : item->rows())
                rows << row->record().expression;
        }
        QCOMPARE(rows, exceptions);
        if (exceptions.isEmpty()) {
            QCOMPARE(breakpoints->list()->topLevelItemCount(), groupsBefore);
            return;
        }
        // The first is enabled, the second not; the start told the debugger
        // both before it started the program.
        const QStringList &log = f.debugger()->log;
        const qsizetype first = log.indexOf(QStringLiteral("exception HardFault 1"));
        QVERIFY2(first >= 0, qPrintable(log.join(u'|')));
        QVERIFY(log.indexOf(QStringLiteral("exception BusFault 0")) >= 0);
        QVERIFY(first < log.indexOf(QStringLiteral("start '' 0")));
    }

    // A session's target program reaches host files inside its project's
    // folder and its output folder, anything else only when the user allows
    // full host file access (as set when the session starts): its fopen
    // through the window's I/O server opens a file there and fails with
    // EACCES elsewhere.
    void targetProgramReachesItsProjectsFolders_data()
    {
        QTest::addColumn<QString>("file"); // below the solution's directory
        QTest::addColumn<bool>("fullAccess");
        QTest::addColumn<bool>("opens");
        QTest::newRow("in the project's folder") << "App/data.txt" << false << true;
        QTest::newRow("in its output folder") << "built/data.txt" << false << true;
        QTest::newRow("beside the project") << "other.txt" << false << false;
        QTest::newRow("in another project's folder") << "Other/data.txt" << false << false;
        QTest::newRow("beside the project, full access allowed") << "other.txt" << true << true;
    }

    void targetProgramReachesItsProjectsFolders()
    {
        QFETCH(QString, file);
        QFETCH(bool, fullAccess);
        QFETCH(bool, opens);
        Fixture f;
        // Each project in a folder of its own below the solution's.
        ProjectElement *app = f.addProject(QStringLiteral("App"),
                                           {{"project_directory", f.directory.filePath(QStringLiteral("App"))},
                                            {"build_output_directory", "../built"}});
        f.addProject(QStringLiteral("Other"), {{"project_directory", f.directory.filePath(QStringLiteral("Other"))}});
        // Set after the project was made, as a load would have read it.
        app->invalidatePaths();
        QCOMPARE(app->directory(), f.directory.filePath(QStringLiteral("App")));
        const QString path = f.directory.filePath(file);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(QDir().mkpath(f.directory.filePath(QStringLiteral("App"))));
        QFile data(path);
        QVERIFY(data.open(QIODevice::WriteOnly) && data.write("data") == 4);
        data.close();
        setTargetFullHostFileAccess(fullAccess);
        f.window->connect(&f.target, app, QStringLiteral("Debug"));
        f.window->debugStart(app, QStringLiteral("Debug"), 3);
        QCOMPARE(f.window->state(), int(StudioWindow::DebugRunning));

        // fopen(path, "r") of the debug I/O library: the list [path, mode]
        // at 0x200, its address in the parameter word at 0x100.
        ArrayTargetMemory memory(4, false);
        memory.putText(0x1000, QFile::encodeName(path));
        memory.putText(0x1800, "r");
        memory.putWord(0x200, 0x1000);
        memory.putWord(0x204, 0x1800);
        memory.putWord(0x100, 0x200);
        errno = 0;
        f.window->targetIOServer()->debugIORequest(&memory, &memory, 6, 0x100, false);
        const auto handle = int32_t(memory.getWord(0x100));
        setTargetFullHostFileAccess(false);
        if (opens) {
            QVERIFY2(handle >= 3, qPrintable(QString::number(handle)));
        } else {
            QCOMPARE(handle, -1);
            QCOMPARE(f.window->targetIOServer()->debugIOErrorNumber(), EACCES);
        }
    }
};

QTEST_MAIN(TestDebugStart)
#include "tst_debugstart.moc"
