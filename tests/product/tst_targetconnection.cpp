// The product window's target connection on a fake target over an
// in-memory solution: the debug projects a connection makes (dependent
// projects, further configurations), the status cells, failures, the target
// I/O server's requests, the debug project queries and switch menu, and the
// target program's debug I/O callbacks.

#include "console/debugterminalwidget.h"
#include "debugwindows/debugwindowhost.h"
#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/symbolic/debuggerbreakpoint.h"
#include "debugger/symbolic/frame.h"
#include "debugger/expressions/variablelistbuilder.h"
#include "mainwindow/product/debugprojecteditors.h"
#include "mainwindow/product/lumoradebugprojects.h"
#include "mainwindow/product/lumoratargetconnections.h"
#include "mainwindow/product/targetioserverwindow.h"
#include "project/projectpropertyvalue.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/hexception.h"
#include "tests/guitest.h"
#include "tests/product/lumoratestwindow.h"
#include "tests/standard/standardtree.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QMenu>

using namespace lumoratest;

namespace {

// A target whose connection and disconnection can fail, whose device type follows the
// configuration it serves, and that records the configurations it is set to.
class ConnectingTarget : public FakeTarget
{
public:
    // The base class owns the connected flag, so it is cleared in the body and not in the
    // initializer list. The target thus begins unconnected, and a test has to go through connect
    // to change that.
    ConnectingTarget(uint32_t capabilities, TargetInterfaceHelperFunctions *helper)
        : FakeTarget(capabilities, "Probe", helper)
    {
        connected = false;
    }

    // Text of the HException that connect throws; while it is empty, connecting goes through to
    // the fake.
    QString failure;
    // The same for disconnect. It is separate from the connect failure so that a test can connect
    // first and then let the disconnect fail.
    QString disconnectFailure;
    // Configuration name to device type. A configuration without an entry yields an empty device
    // type, which is the case of a target that names no device.
    QMap<QString, QString> devices;
    // Each setProject call appends its configuration, repeats included, so the list shows the
    // order of context changes and not just the last one.
    QStringList contexts;

    // Throws before the base class is reached, so a failed connect leaves the fake's own state as
    // it was. The using declaration below brings back the other connect overloads, which this
    // override would otherwise hide.
    void connect(const QString &link, bool identify) override
    {
        if (!failure.isEmpty())
            throw HException(failure);
        FakeTarget::connect(link, identify);
    }
    using FakeTarget::connect;
    // As with connect, the failure comes before the base call, so the fake has not been
    // disconnected when the exception leaves.
    void disconnect(bool option) override
    {
        if (!disconnectFailure.isEmpty())
            throw HException(disconnectFailure);
        FakeTarget::disconnect(option);
    }
    // The base call comes first, then the device type is replaced by the one for this
    // configuration. Code that reads the device type after setting a context therefore sees the
    // device of that entry.
    void setProject(ProjectElement *project, const QString &configuration) override
    {
        FakeTarget::setProject(project, configuration);
        setDeviceType(devices.value(configuration));
        contexts << configuration;
    }
};

// A debugger that answers x with 5, fails a breakpoint expression when told
// and counts its stops.
class ScriptedDebugger : public FakeDebugger
{
public:
    bool failBreakpoints = false;
    int stopCount = 0;
    // One "image@offset" text per loadSymbols call, with the offset in decimal: 0x100 is recorded
    // as "@256".
    QStringList loaded;

    void stop() override { ++stopCount; }
    // The ParserException text is what printExpression writes in place of a value, so the "no
    // parse" row depends on this wording.
    bool evaluateInto(DebugContext *, const QString &, const QString &expression,
                      VariableListBuilder *builder) override
    {
        if (expression != QLatin1String("x"))
            throw ParserException(QStringLiteral("unknown identifier"));
        builder->addValue(QString(), expression, DebugValue(qint64(5), 4), QStringLiteral("int"), QString());
        return true;
    }
    // The thrown text becomes the tail of the window's own message: for "main" it is "no symbol
    // main", which debugLoad expects at the end of the status bar text.
    DebuggerBreakpoint *setExpressionBreakpoint(DebugContext *context, const QString &expression,
                                                const BreakpointOptions &options) override
    {
        if (failBreakpoints)
            throw DebuggerBreakpointFailure(QStringLiteral("no symbol ") + expression);
        return FakeDebugger::setExpressionBreakpoint(context, expression, options);
    }
    void loadSymbols(const Path &image, quint64 offset, quint64) override
    {
        loaded << image.toString() + QStringLiteral("@") + QString::number(offset);
    }
};

// The test window with scripted debuggers.
class ConnectionWindow : public TestLumoraWindow
{
public:
    using TestLumoraWindow::TestLumoraWindow;
    // The debugger goes into the window's debuggers list as well as back to the caller. Tests
    // compare that list with the walk order and check that it is empty after a disconnect.
    SymbolicDebuggerInterface *createDebugger(ProjectElement *, const QString &, TargetInterface *) override
    {
        auto *made = new ScriptedDebugger;
        debuggers.append(made);
        return made;
    }
};

// Errors go to the status bar, where a test reads them, never to a box;
// set before the window is made.
struct ErrorsInStatusBar
{
    // The choices are set before the value, and the value is picked from the same list, so the
    // selected mode is one of the known choices. The status bar itself is switched on too, since
    // its message text is what the tests read.
    explicit ErrorsInStatusBar(StudioSettings &settings)
    {
        EnvironmentPropertyValue *mode = settings.settings->setting(QStringLiteral("Environment/Error Display Mode"));
        const QStringList choices{QStringLiteral("Message Box"), QStringLiteral("Status Bar")};
        const_cast<PropertyClass *>(mode->propertyClass())->setChoices(choices);
        mode->setPropertyValue(choices.at(1));
        settings.set(QStringLiteral("Environment/Status Bar"), "Yes");
    }
};

// The window over a solution of executables App, App1 and App2 and a
// library Lib, the fake target and its recording helper.
struct Connection
{
    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The settings come before the window, the tree's macros before the host and the
    // window that take their address, and the host before the target that reports to it.
    StudioSettings settings;
    ErrorsInStatusBar errors{settings};
    StandardTree tree;
    RecordingHost host{&tree.macros};
    ConnectionWindow window{&tree.macros};
    // Declared after the window, so it is destroyed first; the destructor below makes the window
    // let go of it before that happens. It starts with both capabilities, and tests that need
    // other ones replace them.
    ConnectingTarget target{LumoraWindow::CanDebug | LumoraWindow::CanDownload, &host};
    // The project elements come from the tree and are held here as plain pointers for use as
    // arguments and in comparisons.
    ProjectElement *app = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
    ProjectElement *app1 = tree.project(QStringLiteral("App1"), QStringLiteral("Executable"));
    ProjectElement *app2 = tree.project(QStringLiteral("App2"), QStringLiteral("Executable"));
    ProjectElement *lib = tree.project(QStringLiteral("Lib"), QStringLiteral("Library"));

    Connection()
    {
        // Debug is the configuration that connect uses; Release and Extra are there to be named as
        // further configurations.
        for (const char *name : {"Debug", "Release", "Extra"})
            tree.system.createConfiguration(tree.solution, QLatin1String(name), ProjectSystem::PublicConfiguration);
        // The solution is refreshed with its projects and configurations in place, and the window
        // is given the project system last, so it starts from the finished solution.
        tree.system.refreshSolution();
        window.useProjectSystem(&tree.system);
    }
    // The body runs while all members still exist, so the window can drop the target and its debug
    // projects, and then the project system, before any of them is destroyed.
    ~Connection()
    {
        window.connectTargetInterface(nullptr, false, nullptr, QString());
        window.useProjectSystem(nullptr);
    }

    // Connects for App in Debug, which is why "App/Debug" heads the expected entry lists.
    void connect(bool interactive = false)
    {
        window.connectTargetInterface(&target, interactive, app, QStringLiteral("Debug"));
    }
    // "project/configuration" of every debug project, in order.
    QStringList entries() const
    {
        QStringList names;
        for (const DebugProject *entry : window.debugProjects())
            names << entry->project->displayName() + QLatin1Char('/') + entry->configuration;
        return names;
    }
    // The first status field. The value(0) call gives a null pointer for an empty list, and
    // qobject_cast gives null if the field is of another type.
    TextIconLabel *status() const { return qobject_cast<TextIconLabel *>(window.statusFields().value(0)); }
    // Reads the first count cells from the left. Expected lists end in an empty text to show that
    // no further cell is filled.
    QStringList cells(int count) const
    {
        QStringList texts;
        for (int cell = 0; cell < count; ++cell)
            texts << status()->text(cell);
        return texts;
    }
    // The static cast holds because ConnectionWindow::createDebugger makes nothing but
    // ScriptedDebugger objects.
    ScriptedDebugger *debugger() const { return static_cast<ScriptedDebugger *>(window.debugger()); }
};

} // namespace

// Functions ending in _data supply the rows for the test of the same name, which runs once per
// row. Tests that need a window build their own Connection on the stack, so target, solution and
// debug projects start afresh for each row; what is static is reset in cleanup.
class TestTargetConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each test function and row, also after a failed one. The answer
    // queue and the load address question are static and would outlive the Connection; the
    // question set in askLoadAddress even captures that test's local variables by reference, so it
    // must not stay installed.
    void cleanup()
    {
        MessageBoxAnswerQueue::clear();
        LumoraWindow::setLoadAddressQuestion({});
    }

    // ---- Connecting

    void debugProjectsOfAConnection_data()
    {
        // The rows cover the two ways in which a connection gets more than one debug project, by
        // dependent projects and by further configurations, and the order of the result.
        QTest::addColumn<QString>("dependents");
        QTest::addColumn<QString>("configurations");
        QTest::addColumn<uint>("capabilities");
        QTest::addColumn<QStringList>("entries");
        const uint debug = LumoraWindow::CanDebug;
        QTest::newRow("none") << "" << "" << debug << QStringList{"App/Debug"};
        QTest::newRow("No") << "No" << "" << debug << QStringList{"App/Debug"};
        // Names are split at semicolons and line ends. From "App1;;Nope;Lib;App2" the empty name,
        // the unknown Nope and the library Lib drop out without an error, which leaves App1 and
        // App2.
        QTest::newRow("list with an unknown name and a library")
            << "App1;;Nope;Lib;App2\n" << "" << debug << QStringList{"App/Debug", "App1/Debug", "App2/Debug"};
        // "Yes" takes the names from project_dependencies, which the test sets to App2. App1 is an
        // executable too, but it is not in that list and so gets no entry.
        QTest::newRow("Yes: the dependency list") << "Yes" << "" << debug << QStringList{"App/Debug", "App2/Debug"};
        // A carriage return before the line feed must not end up in a configuration name.
        QTest::newRow("further configurations") << "" << "Release;\r\nExtra" << debug
                                                << QStringList{"App/Debug", "App/Release", "App/Extra"};
        // Without the debug capability the further configurations are ignored, while the entry for
        // the project itself is still made.
        QTest::newRow("further configurations need 0x20")
            << "" << "Release;Extra" << uint(LumoraWindow::CanDownload) << QStringList{"App/Debug"};
        // Dependent projects come before further configurations. The latter apply to the connected
        // project alone: there is no App1/Release.
        QTest::newRow("both") << "App1" << "Release" << debug << QStringList{"App/Debug", "App1/Debug", "App/Release"};
    }

    void debugProjectsOfAConnection()
    {
        QFETCH(QString, dependents);
        QFETCH(QString, configurations);
        QFETCH(uint, capabilities);
        QFETCH(QStringList, entries);
        Connection c;
        // Clears what the constructor gave the target, so that the row's capabilities are the only
        // ones set.
        c.target.setCapability(0xffffffff, false);
        c.target.setCapability(capabilities, true);
        // Set in every row, though only "Yes" makes use of it; the other rows show that the
        // dependency list alone adds no entry.
        c.tree.set(c.app, QStringLiteral("project_dependencies"), QStringLiteral("App2"));
        c.tree.set(c.app, QStringLiteral("debug_dependent_projects"), dependents);
        c.tree.set(c.app, QStringLiteral("debug_additional_configurations"), configurations);
        c.connect();
        QCOMPARE(c.entries(), entries);
        QCOMPARE(c.window.targetInterface(), &c.target);
        QCOMPARE(c.window.activeDebugProject(), c.window.debugProjects().first());
        // The connection ends in the project's own context.
        QCOMPARE(c.target.project(), c.app);
        // Making the other entries moves the target to their contexts, so without a step back it
        // would be left in the last one, for example App/Release in the "both" row.
        QCOMPARE(c.target.configuration(), QStringLiteral("Debug"));
        QCOMPARE(c.window.autoConnectTarget(), QStringLiteral("Probe"));
        QCOMPARE(c.window.studioStatusBar()->currentMessage(), QStringLiteral("Connected target interface \"Probe\""));
        QVERIFY(c.host.calls.contains(QStringLiteral("beginGroup Connecting 'Probe' 1 0 0")));
        c.window.connectTargetInterface(nullptr, false, nullptr, QString());
        QVERIFY(c.window.debugProjects().isEmpty());
        QVERIFY(c.window.debuggers.isEmpty());
        // The capabilities are still known after the disconnect, although no target is connected
        // any more.
        QCOMPARE(c.window.autoConnectCapabilities(), capabilities);
    }

    // The log groups of a connection, the link named when there is one.
    void connectionGroups()
    {
        // The target is given a link before connecting. The first group is compared by its
        // beginning only, so whatever follows the target's name is left open, while the dependent
        // project's group is compared in full.
        Connection c;
        c.target.setConnection(QStringLiteral("usb:1"));
        c.tree.set(c.app, QStringLiteral("debug_dependent_projects"), QStringLiteral("App1"));
        c.connect();
        const QStringList groups = c.host.calls.filter(QStringLiteral("beginGroup"));
        // Stops the test before first() is called on an empty list, and prints all recorded calls
        // to show what happened instead.
        QVERIFY2(!groups.isEmpty(), qPrintable(c.host.calls.join(QLatin1Char('|'))));
        QVERIFY(groups.first().startsWith(QStringLiteral("beginGroup Connecting 'Probe'")));
        QVERIFY(groups.contains(QStringLiteral("beginGroup Connecting App1 1 0 0")));
    }

    void statusCells_data()
    {
        // Devices are given as "configuration=device" pairs separated by commas. Cells are the
        // expected status texts, and rows the expected targetsRow of each debug project in order.
        QTest::addColumn<QString>("configurations");
        QTest::addColumn<QString>("devices");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QList<int>>("rows");
        // A single entry has no row in the list of devices, hence -1, and its cell shows the
        // target's name.
        QTest::newRow("one entry without a device") << "" << "" << QStringList{" Probe ", ""} << QList<int>{-1};
        QTest::newRow("one entry on a device") << "" << "Debug=STM32" << QStringList{"STM32 on Probe ", ""}
                                               << QList<int>{-1};
        // Two entries on the same device share one cell, so both have row 0 and the second cell
        // stays empty.
        QTest::newRow("two entries on one device")
            << "Release" << "Debug=D1,Release=D1" << QStringList{" D1 ", ""} << QList<int>{0, 0};
        // Cells are numbered by the first appearance of a device: Debug brings D1 to cell 0,
        // Release brings D2 to cell 1, and Extra finds D1 again and gets row 0.
        QTest::newRow("three entries on two devices") << "Release;Extra" << "Debug=D1,Release=D2,Extra=D1"
                                                      << QStringList{" D1 ", " D2 ", ""} << QList<int>{0, 1, 0};
    }

    void statusCells()
    {
        QFETCH(QString, configurations);
        QFETCH(QString, devices);
        QFETCH(QStringList, cells);
        QFETCH(QList<int>, rows);
        Connection c;
        // "Debug=D1" is cut at the equals sign into key and device. Skipping empty parts makes an
        // empty text give no pairs at all, so the device type stays empty.
        for (const QString &pair : devices.split(QLatin1Char(','), Qt::SkipEmptyParts))
            c.target.devices.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        c.tree.set(c.app, QStringLiteral("debug_additional_configurations"), configurations);
        c.connect();
        QCOMPARE(c.cells(int(cells.size())), cells);
        // The rows are collected into a list so that one comparison covers both their number and
        // their order.
        QList<int> seen;
        for (const DebugProject *entry : c.window.debugProjects())
            seen << entry->targetsRow;
        QCOMPARE(seen, rows);
        // The active entry's context is back.
        QCOMPARE(c.target.configuration(), QStringLiteral("Debug"));
    }

    // More devices than cells: the last cell takes the rest, no index past it.
    void statusCellClamp_data()
    {
        // There are twenty cells, 0 to 19. Index 19 still has its own cell, 20 and above fall back
        // to 19, and a negative index goes to 0.
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("cell");
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("last") << 19 << 19;
        QTest::newRow("beyond") << 20 << 19;
        QTest::newRow("far beyond") << 1000 << 19;
        QTest::newRow("negative") << -1 << 0;
    }

    void statusCellClamp()
    {
        QFETCH(int, index);
        QFETCH(int, cell);
        QCOMPARE(LumoraTargetConnections::statusCell(index), cell);
    }

    void twentyTwoDevicesShareTheLastCell()
    {
        // Configurations C0 to C21 run on devices D0 to D21, one each. Together with Debug that
        // makes 23 debug projects on 22 devices, two more than there are cells.
        Connection c;
        QStringList names;
        for (int index = 0; index < 22; ++index) {
            const QString name = QStringLiteral("C%1").arg(index);
            c.tree.system.createConfiguration(c.tree.solution, name, ProjectSystem::PublicConfiguration);
            c.target.devices.insert(name, QStringLiteral("D%1").arg(index));
            names << name;
        }
        // Debug shares D0 with C0 and, being served first, puts it in cell 0. This keeps device
        // numbers and cell numbers equal, so D18 is expected in cell 18.
        c.target.devices.insert(QStringLiteral("Debug"), QStringLiteral("D0"));
        c.tree.set(c.app, QStringLiteral("debug_additional_configurations"), names.join(QLatin1Char(';')));
        c.connect();
        QCOMPARE(c.window.debugProjects().size(), 23);
        QCOMPARE(c.status()->text(18), QStringLiteral(" D18 "));
        // Cell 19 would hold D19 alone; D20 and D21 are clamped to it, and the three names are
        // joined with commas.
        QCOMPARE(c.status()->text(19), QStringLiteral(" D19, D20, D21 "));
        // The row of each entry must be a valid cell index too, not just the text on display: the
        // entries on D20 and D21 may not keep 20 and 21.
        for (const DebugProject *entry : c.window.debugProjects())
            QVERIFY(entry->targetsRow >= 0 && entry->targetsRow < TextIconLabel::SegmentCount);
    }

    // A connect that throws is logged, ends disconnected and, when
    // interactive, shows the text.
    void failingConnect_data()
    {
        QTest::addColumn<bool>("interactive");
        QTest::newRow("quiet") << false;
        QTest::newRow("interactive") << true;
    }

    void failingConnect()
    {
        QFETCH(bool, interactive);
        Connection c;
        // Must be set before connecting, since the target checks it at the start of its connect.
        c.target.failure = QStringLiteral("no probe on usb");
        c.connect(interactive);
        QCOMPARE(c.window.targetInterface(), nullptr);
        QVERIFY(c.window.debugProjects().isEmpty());
        QVERIFY(c.window.debuggers.isEmpty());
        // The target's name stays in the cell although the window no longer holds the target.
        QCOMPARE(c.status()->text(0), QStringLiteral(" Disconnected (Probe)"));
        // The log group opened for the connect has to be closed on the failure path as well, or
        // later log lines would be nested in it.
        QVERIFY(c.host.calls.contains(QStringLiteral("endGroup ")));
        // Compares two truths, so the quiet row also checks that the text does not appear in the
        // status bar.
        QCOMPARE(c.window.studioStatusBar()->messageText() == QLatin1String("no probe on usb"), interactive);
    }

    // A required project that is missing or no executable stops the connect
    // before anything changes.
    void requiredExecutable_data()
    {
        // An empty project name stands for connecting with a null project. An empty error means
        // that the connect is expected to succeed.
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("error");
        QTest::newRow("none") << "" << "Cannot connect: no active project";
        QTest::newRow("library") << "Lib" << "Cannot connect: active project is not an executable";
        QTest::newRow("executable") << "App1" << "";
    }

    void requiredExecutable()
    {
        QFETCH(QString, project);
        QFETCH(QString, error);
        // Supplies the tree and the target here; its own window is not connected in this test.
        Connection c;
        // The local class turns on the requirement for an executable project, which
        // ConnectionWindow leaves as inherited.
        class RequiringWindow : public ConnectionWindow
        {
        public:
            using ConnectionWindow::ConnectionWindow;
            bool requiresExecutableProject() const override { return true; }
        };
        // Declared after c and therefore destroyed before it, so the tree and the target outlive
        // this second window.
        RequiringWindow window(&c.tree.macros);
        window.useProjectSystem(&c.tree.system);
        ProjectElement *element = project.isEmpty() ? nullptr : c.tree.solution->findProject(project);
        QString thrown;
        try {
            // Called on the window itself, since Connection::connect would use the other window
            // and App.
            window.connectTargetInterface(&c.target, false, element, QStringLiteral("Debug"));
        } catch (const HException &exception) {
            thrown = exception.text();
        }
        QCOMPARE(thrown, error);
        QCOMPARE(window.targetInterface() != nullptr, error.isEmpty());
        // This window is not covered by Connection's destructor, so the target and the project
        // system are taken from it here, in the same order.
        window.connectTargetInterface(nullptr, false, nullptr, QString());
        window.useProjectSystem(nullptr);
    }

    // A target already lost is not disconnected again, but its entries go;
    // so do they when the disconnect fails, whose error passes on.
    void disconnectOfALostTarget_data()
    {
        // The message column tells whether a disconnect went through: only then does the status
        // bar change from "Connected" to "Disconnected".
        QTest::addColumn<bool>("lost");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("connected") << false << "" << "Disconnected target interface \"Probe\"";
        QTest::newRow("lost") << true << "" << "Connected target interface \"Probe\"";
        QTest::newRow("failing") << false << "probe gone" << "Connected target interface \"Probe\"";
    }

    void disconnectOfALostTarget()
    {
        QFETCH(bool, lost);
        QFETCH(QString, failure);
        QFETCH(QString, message);
        Connection c;
        c.connect();
        QCOMPARE(c.window.debugProjects().size(), 1);
        // Clears the flag behind the window's back, as when a probe is pulled out. The window
        // still holds the target and its debug project at this point.
        c.target.connected = !lost;
        c.target.disconnectFailure = failure;
        QString thrown;
        try {
            c.window.disconnectTargetInterface(false);
        } catch (const HException &exception) {
            thrown = exception.text();
        }
        // In the "failing" row the target's own text must reach the caller. The checks after it
        // hold for all rows, so the entries and the target pointer are gone even though an
        // exception came out.
        QCOMPARE(thrown, failure);
        QCOMPARE(c.window.studioStatusBar()->currentMessage(), message);
        QVERIFY(c.window.debugProjects().isEmpty());
        QCOMPARE(c.window.targetInterface(), nullptr);
        QCOMPARE(c.status()->text(0), QStringLiteral(" Disconnected (Probe)"));
    }

    // The Targets window deleting a connected interface: the window lets go
    // of it and its debug projects.
    void deletedTargetIsForgotten()
    {
        Connection c;
        c.connect();
        QCOMPARE(debugWindowHost()->connectedTargetInterface(), &c.target);
        // A second target that was never connected: forgetting it must leave the current
        // connection alone, so the window has to compare the pointer before it lets go.
        ConnectingTarget other(LumoraWindow::CanDebug, &c.host);
        debugWindowHost()->forgetTargetInterface(&other);
        QCOMPARE(c.window.targetInterface(), &c.target);
        debugWindowHost()->forgetTargetInterface(&c.target);
        QCOMPARE(c.window.targetInterface(), nullptr);
        QVERIFY(c.window.debuggers.isEmpty());
        QCOMPARE(debugWindowHost()->connectedTargetInterface(), nullptr);
    }

    void buildConfigurationChangeDisconnects()
    {
        // The project is connected in Debug and then switched to Release, which ends the
        // connection together with its debuggers.
        Connection c;
        c.connect();
        c.window.buildConfigurationChanged(c.app, QStringLiteral("Release"));
        QCOMPARE(c.window.targetInterface(), nullptr);
        QVERIFY(c.window.debuggers.isEmpty());
    }

    // ---- The target I/O server's requests

    void serverRequestsOnlyWhileActive_data()
    {
        // Acting takes either a busy window or a debug session in progress; the "loading" row
        // shows that busy is enough while the state is still Idle.
        QTest::addColumn<bool>("busy");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("acts");
        QTest::newRow("idle") << false << int(StudioWindow::Idle) << false;
        QTest::newRow("loading") << true << int(StudioWindow::Idle) << true;
        QTest::newRow("running") << false << int(StudioWindow::DebugRunning) << true;
        QTest::newRow("stopped") << false << int(StudioWindow::DebugStopped) << true;
    }

    void serverRequestsOnlyWhileActive()
    {
        QFETCH(bool, busy);
        QFETCH(int, state);
        QFETCH(bool, acts);
        Connection c;
        c.connect();
        c.window.setBusy(busy);
        c.window.setState(state);
        QString thrown;
        // The program's exit is passed on as an HException with the text "exit". When the window
        // is not active the call returns without throwing, and thrown stays empty.
        try {
            c.window.exitTargetProgram(0);
        } catch (const HException &exception) {
            thrown = exception.text();
        }
        QCOMPARE(thrown, acts ? QStringLiteral("exit") : QString());
        c.window.stopTargetProgram();
        QCOMPARE(c.debugger()->stopCount, acts ? 1 : 0);
        // The report asks for an answer through the message box queue, so Ok has to be queued
        // beforehand. In the idle row nothing takes it, and cleanup clears it.
        MessageBoxAnswerQueue::push({int(StudioDialog::Ok)});
        c.window.reportTargetServerError(QStringLiteral("bad request"));
        // Reporting an error stops the debugger as well, so after the stop request the count goes
        // from 1 to 2. When idle both calls leave it at 0.
        QCOMPARE(c.debugger()->stopCount, acts ? 2 : 0);
        QCOMPARE(MessageBoxAnswerQueue::log(), acts ? QStringList{"Target server error"} : QStringList());
        // Puts the window back to idle, so that Connection's destructor disconnects outside a
        // session.
        c.window.setBusy(false);
        c.window.setState(StudioWindow::Idle);
    }

    // ---- Debug project queries and switching

    void debugProjectAt_data()
    {
        // Number 0 is the active project, and the others follow in list order without it. With B
        // active, the numbers 0, 1 and 2 give B, A and C.
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("configuration");
        QTest::newRow("A active, 0") << 0 << 0 << "A";
        QTest::newRow("A active, 1") << 0 << 1 << "B";
        QTest::newRow("A active, 2") << 0 << 2 << "C";
        // Past the end the text passed in is left unchanged; the empty configuration marks this
        // case.
        QTest::newRow("A active, 3") << 0 << 3 << "";
        QTest::newRow("B active, 0") << 1 << 0 << "B";
        QTest::newRow("B active, 1") << 1 << 1 << "A";
        QTest::newRow("B active, 2") << 1 << 2 << "C";
    }

    void debugProjectAt()
    {
        QFETCH(int, active);
        QFETCH(int, n);
        QFETCH(QString, configuration);
        Connection c;
        for (const char *name : {"A", "B", "C"})
            c.window.addProject(QLatin1String(name));
        c.window.switchProjectSelected(active);
        // A marker that no configuration uses, so an untouched output can be told from one that
        // was set to empty.
        QString found = QStringLiteral("unset");
        c.window.debugProjectAt(n, found);
        QCOMPARE(c.window.debugProjectCount(), 3);
        QCOMPARE(configuration.isEmpty() ? QStringLiteral("unset") : configuration, found);
        QCOMPARE(c.window.debugConfiguration(), c.window.debugProjects().at(active)->configuration);
    }

    // The walk over all debuggers sets the target's context to each entry
    // and back to the active one at its end; one entry needs no walk.
    void debuggerWalk()
    {
        Connection c;
        // Only hands the target to the window, so the contexts recorded later come from the walk
        // and not from the steps of a real connection.
        c.window.connectTarget(&c.target);
        c.window.addProject(QStringLiteral("A"));
        QCOMPARE(c.window.firstDebugger(), c.window.debugger());
        QCOMPARE(c.window.nextDebugger(), nullptr);
        // With a single entry neither firstDebugger nor nextDebugger may touch the target.
        QVERIFY(c.target.contexts.isEmpty());
        c.window.addProject(QStringLiteral("B"));
        c.window.addProject(QStringLiteral("C"));
        QList<SymbolicDebuggerInterface *> walked;
        // The loop has to run until nextDebugger returns null, because that last call is the one
        // that restores the active context. Leaving it early would leave the target in another
        // entry's context.
        for (SymbolicDebuggerInterface *each = c.window.firstDebugger(); each; each = c.window.nextDebugger())
            walked << each;
        QCOMPARE(walked, c.window.debuggers);
        // A, B and C are set as their debuggers are handed out, and the final A is the way back to
        // the active project.
        QCOMPARE(c.target.contexts, (QStringList{"A", "B", "C", "A"}));
        c.window.connectTarget(nullptr);
    }

    void switchMenu_data()
    {
        // Each expected item reads "index or text/checked/enabled". A failed value of -1 means
        // that no entry has failed.
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("failed");
        QTest::addColumn<QStringList>("items");
        // Without debug projects the menu holds one disabled line of text. With exactly one it is
        // empty, as there is nothing to switch to.
        QTest::newRow("none") << 0 << -1 << QStringList{"(Not connected)/-/off"};
        QTest::newRow("one") << 1 << -1 << QStringList();
        // The failed entry 1 is left out, and the item after it keeps its index 2 in the project
        // list, although it is second in the menu.
        QTest::newRow("three, the second failed") << 3 << 1 << QStringList{"0/checked/on", "2/-/on"};
    }

    void switchMenu()
    {
        QFETCH(int, entries);
        QFETCH(int, failed);
        QFETCH(QStringList, items);
        Connection c;
        for (int index = 0; index < entries; ++index)
            c.window.addProject(QStringLiteral("C%1").arg(index));
        if (failed >= 0)
            c.window.debugProjects().at(failed)->failed = true;
        // The items are made at this call, so the entries and the failed flag must be in place
        // before it.
        c.window.switchProjectMenuAboutToShow();
        QStringList seen;
        for (QAction *item : c.window.switchProjectMenu()->actions()) {
            seen << (item->data().isValid() ? item->data().toString() : item->text()) + QLatin1Char('/')
                        + (item->isChecked() ? "checked" : "-") + QLatin1Char('/') + (item->isEnabled() ? "on" : "off");
        }
        QCOMPARE(seen, items);
        // A failed entry is not selected.
        if (failed >= 0) {
            c.window.switchProjectSelected(failed);
            QCOMPARE(c.window.activeDebugProject(), c.window.debugProjects().first());
            // The last action carries index 2. Had its menu position 1 been used, the failed entry
            // would have been chosen.
            c.window.switchProjectMenu()->actions().last()->trigger();
            QCOMPARE(c.window.activeDebugProject(), c.window.debugProjects().at(2));
        }
    }

    // ---- The target program's debug I/O

    void printExpression_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("line");
        QTest::newRow("value") << "x" << "x=5\n";
        // The error text takes the place of the value, behind the same "expression=" start and
        // with the same line end.
        QTest::newRow("no parse") << "y+" << "y+=unknown identifier\n";
    }

    void printExpression()
    {
        QFETCH(QString, expression);
        QFETCH(QString, line);
        Connection c;
        // Fixes the display mode, so the expected "x=5" does not depend on a default.
        c.settings.set(QStringLiteral("Environment/Debugger/Default Variable Display Mode"), "Decimal");
        c.window.addProject(QStringLiteral("Debug"));
        DebugTerminalWidget *terminal = c.window.debugTerminalWindow()->terminal();
        // The terminal may already hold text, so only what is added after this length is compared.
        const QString before = terminal->text();
        c.window.printExpression(expression);
        QCOMPARE(terminal->text().mid(before.size()), line);
    }

    void askLoadAddress_data()
    {
        // Answers are given one per question, and running out of them cancels. Errors lists the
        // error text passed to each question, so its length is also the number of questions asked.
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<qulonglong>("address");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("hexadecimal") << QStringList{"0x2000"} << true << qulonglong(8192) << QStringList{""};
        // Numbers follow the C rules for prefixes: a leading zero makes "010" octal, which is 8
        // and not 10.
        QTest::newRow("octal") << QStringList{"010"} << true << qulonglong(8) << QStringList{""};
        QTest::newRow("decimal with blanks") << QStringList{" 42 "} << true << qulonglong(42) << QStringList{""};
        // "zz" is refused and the question comes again with the error text; the second answer,
        // 0x10, gives 16.
        QTest::newRow("no number, then one") << QStringList{"zz", "0x10"} << true << qulonglong(16)
                                             << QStringList{"", "invalid load address"};
        // "0b11" is refused in the same way. No answer is left for the second question, so the
        // call is cancelled and the address stays at 7.
        QTest::newRow("binary is no C number") << QStringList{"0b11"} << false << qulonglong(7)
                                               << QStringList{"", "invalid load address"};
        QTest::newRow("empty keeps the address") << QStringList{""} << true << qulonglong(7) << QStringList{""};
        QTest::newRow("cancelled") << QStringList() << false << qulonglong(7) << QStringList{""};
    }

    void askLoadAddress()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, accepted);
        QFETCH(qulonglong, address);
        QFETCH(QStringList, errors);
        Connection c;
        QStringList asked;
        // Stands in for the dialog. Returning false when no answer is left counts as a cancel,
        // which also ends the repeated questions after an invalid entry.
        LumoraWindow::setLoadAddressQuestion([&](QWidget *, const QString &error, QString &text) {
            asked << error;
            if (answers.isEmpty())
                return false;
            text = answers.takeFirst();
            return true;
        });
        // Any start value that no valid answer gives would do; a 7 afterwards shows that the
        // address was not written.
        std::uint64_t value = 7;
        QCOMPARE(c.window.loadAddress(value), accepted);
        QCOMPARE(qulonglong(value), address);
        QCOMPARE(asked, errors);
        // Unlike the load address, the start address is overwritten without an answer being
        // needed: it is accepted and becomes 0.
        std::uint64_t start = 7;
        QVERIFY(c.window.startAddress(start));
        QCOMPARE(start, std::uint64_t(0));
    }

    // A further program file's symbols are loaded; a breakpoint that cannot
    // be set is shown, the load stays.
    void debugLoad_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::addColumn<QString>("error");
        QTest::newRow("breakpoint set") << false << "";
        QTest::newRow("breakpoint failure") << true << "failed to set debug_load breakpoint at no symbol main";
    }

    void debugLoad()
    {
        QFETCH(bool, fail);
        QFETCH(QString, error);
        Connection c;
        c.window.addProject(QStringLiteral("Debug"));
        // The debugger exists only once a project has been added, so the flag is set after that
        // and before the load.
        c.debugger()->failBreakpoints = fail;
        c.window.debugLoad(QStringLiteral("/w/boot.elf"), 0x100, QStringLiteral("main"));
        // The symbols are recorded in both rows, so a failed breakpoint does not undo the load.
        QCOMPARE(c.debugger()->loaded, QStringList{"/w/boot.elf@256"});
        QCOMPARE(c.window.studioStatusBar()->messageText(), error);
        QCOMPARE(c.debugger()->initialBreakpoint() != nullptr, !fail);
        // Both pointers are the same breakpoint when it was set, and both are null when it failed.
        QCOMPARE(c.debugger()->startupCompletionBreakpoint(), c.debugger()->initialBreakpoint());
    }

    // The target program's requests reach the terminal through the window's
    // server; its exit ends a session only while one runs.
    void debugIORequests_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("exit");
        QTest::newRow("idle") << int(StudioWindow::Idle) << "";
        QTest::newRow("running") << int(StudioWindow::DebugRunning) << "exit";
    }

    void debugIORequests()
    {
        QFETCH(int, state);
        QFETCH(QString, exit);
        Connection c;
        c.window.resetDebugIO({QStringLiteral("program"), QStringLiteral("-v")});
        c.window.setState(state);
        // The fake target's memory is 16 bytes.
        const QByteArray text("hello\n");
        // The six bytes go to addresses 4 to 9, which fits into the fake's memory. The request
        // below passes the same address and length, so the server has to read the text from the
        // target.
        c.target.fake.writeBlock(4, uint32_t(text.size()), reinterpret_cast<const unsigned char *>(text.constData()));
        // A return value of 0 reports success. This request is served in the idle row as well,
        // whereas the exit further down depends on the state.
        QCOMPARE(c.window.serveDebugIOChar(&c.target.fake, 64, 1, 4, uint64_t(text.size())), 0);
        QVERIFY(c.window.debugTerminalWindow()->terminal()->text().contains(QStringLiteral("hello")));
        // As in serverRequestsOnlyWhileActive, the exit arrives as an exception with the text
        // "exit" while running and does nothing when idle.
        QString thrown;
        try {
            c.window.serveDebugIOChar(&c.target.fake, 93, 0, 0, 0);
        } catch (const HException &exception) {
            thrown = exception.text();
        }
        QCOMPARE(thrown, exit);
        c.window.setState(StudioWindow::Idle);
    }

    // ---- The debug project editors

    void additionalConfigurationsLeaveTheEditedOneOut()
    {
        Connection c;
        // The last argument ties the property to Debug, the configuration whose value is edited
        // below.
        c.tree.set(c.app, QStringLiteral("debug_additional_configurations"), QStringLiteral("Release"), QStringLiteral("Debug"));
        ProjectPropertyValue value(&c.tree.system,
                                   c.tree.system.findPropertyClass(QStringLiteral("debug_additional_configurations")),
                                   QStringLiteral("Debug"), c.app);
        DebugAdditionalConfigurationsEditor editor(&value);
        const QStringList offered = editor.availableItems(&value);
        // The edited configuration already has its own debug project, so choosing it again would
        // make no sense. Release stays on offer although it is already chosen.
        QVERIFY(!offered.contains(QStringLiteral("Debug")));
        QVERIFY(offered.contains(QStringLiteral("Release")));
        QVERIFY(offered.contains(QStringLiteral("Extra")));
    }

    void additionalProjectsYesChoosesAll_data()
    {
        // In the editor "Yes" selects every other project, the library included, and App itself is
        // left out. A list keeps its own order, and the line end after the semicolon is not part
        // of a name.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("Yes") << "Yes" << QStringList{"App1", "App2", "Lib"};
        QTest::newRow("list") << "App2;\nApp1" << QStringList{"App2", "App1"};
    }

    void additionalProjectsYesChoosesAll()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, selected);
        Connection c;
        c.tree.set(c.app, QStringLiteral("debug_dependent_projects"), text, QStringLiteral("Debug"));
        ProjectPropertyValue value(&c.tree.system,
                                   c.tree.system.findPropertyClass(QStringLiteral("debug_dependent_projects")),
                                   QStringLiteral("Debug"), c.app);
        DebugAdditionalProjectsEditor editor(&value);
        QCOMPARE(editor.selectedItems(&value), selected);
    }
};

// The test class is defined in this source and uses Q_OBJECT, so its generated meta-object code
// has to be included here as well.
TESSARY_GUI_TEST_MAIN(TestTargetConnection)
#include "tst_targetconnection.moc"
