#pragma once

// The product window's debug session over fakes: a window whose debuggers
// are scripted (their stops, start-up breakpoint hits and throws given by
// the test, every call recorded), a target that records what the session
// asks of it, and the window's own project system with projects made in a
// temporary directory, their properties set as the properties dialog
// stores them.

#include "debugger/symbolic/debuggerbreakpoint.h"
#include "debugger/symbolic/lumoradebugger.h"
#include "mainwindow/product/lumoradebugsession.h"
#include "mainwindow/product/lumoragdbprojectsystem.h"
#include "mainwindow/product/importprojecthelperfunctions.h"
#include "mainwindow/product/lumorawindow.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "support/hexception.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/lumoraenvironmentsettings.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/product/hostide.h"
#include "tests/product/stublumoradebugger.h"
#include "tests/symbolic/testdebugger.h"
#include "tests/target/recordinghost.h"
#include "tests/target/stubtarget.h"

#include <QTemporaryDir>

#include <functional>

namespace debugsession {

// A debugger of the window's debug projects: frames from the test.
class FakeDebugger : public StubLumoraDebugger
{
};

// A debugger whose answers the test scripts; its calls in `log`.
class ScriptedDebugger : public FakeDebugger
{
public:

    // isStopped answers in turn; the last one stays.
    QList<bool> stops{false};
    // Locations whose breakpoint the debugger refuses.
    QStringList refused;
    // Thrown by the named operation ("start", "go", "isStopped") as an HException.
    QMap<QString, QString> throws;
    // Set before isStopped answers true: the start-up completion breakpoint
    // is the only one hit.
    bool stopAtCompletionOnly = false;

    void maybeThrow(const QString &operation)
    {
        if (throws.contains(operation))
            throw HException(throws.value(operation));
    }
    DebuggerBreakpoint *setExpressionBreakpoint(DebugContext *, const QString &expression,
                                                const BreakpointOptions &options) override
    {
        log << QStringLiteral("break %1%2").arg(expression, options.temporary ? QStringLiteral(" temporary") : QString());
        if (refused.contains(expression))
            throw DebuggerBreakpointFailure(QStringLiteral("no symbol \"%1\"").arg(expression));
        return makeBreakpoint(expression);
    }
    void start(const QString &location, bool stepInto) override
    {
        log << QStringLiteral("start '%1' %2").arg(location).arg(stepInto);
        maybeThrow(QStringLiteral("start"));
    }
    void attach() override { log << QStringLiteral("attach"); }
    void go(int) override
    {
        log << QStringLiteral("go");
        maybeThrow(QStringLiteral("go"));
    }
    void stop() override { log << QStringLiteral("stop"); }
    // Runs inside isStopped, as a box's event loop would run the timers.
    std::function<void()> duringIsStopped;
    int isStoppedCalls = 0;

    bool isStopped() override
    {
        ++isStoppedCalls;
        if (duringIsStopped)
            duringIsStopped();
        maybeThrow(QStringLiteral("isStopped"));
        const bool stopped = stops.size() > 1 ? stops.takeFirst() : stops.value(0);
        hit.clear();
        if (stopped && stopAtCompletionOnly && startupCompletionBreakpoint())
            hit.insert(startupCompletionBreakpoint());
        return stopped;
    }
    void endSession(bool leaveRunning) override { log << QStringLiteral("end %1").arg(leaveRunning); }

    // The exception set: its group name (none when empty) and names; what
    // the Breakpoints window switches is logged.
    QString exceptionGroup;
    QStringList exceptions;
    QString specialBreakpoints(QStringList &names) override
    {
        names = exceptions;
        return exceptionGroup;
    }
    bool isSpecialBreakpointEnabled(const QString &name) override { return name == exceptions.value(0); }
    void setSpecialBreakpointEnabled(const QString &name, bool enabled) override
    {
        log << QStringLiteral("exception %1 %2").arg(name).arg(enabled);
    }
};

// A target that records the session's requests.
class RecordingTarget : public StubTarget
{
public:
    explicit RecordingTarget(TargetInterfaceHelperFunctions *helper, uint32_t capabilities = 0x424)
        : StubTarget(helper, 0, 4, 16, "Fake", capabilities)
    {
    }
    QStringList log;
    quint64 cycles = 0;
    void reset(bool first, bool load) override { log << QStringLiteral("reset %1 %2").arg(first).arg(load); }
    bool attach() override
    {
        log << QStringLiteral("attach");
        return true;
    }
    bool beginDebug() override
    {
        log << QStringLiteral("debugBegin");
        return true;
    }
    uint64_t cycleCount() override { return cycles; }
    // The processor the target has; any when empty.
    QString processor;
    bool processorMatches(const QString &name) override
    {
        log << QStringLiteral("matches ") + name;
        return processor.isEmpty() || name == processor;
    }
    void finishAccess(bool success) override { log << QStringLiteral("finishAccess %1").arg(success); }
};

// The product window with scripted debuggers: the test's target is
// connected, downloads are recorded, each entry has one load file.
class SessionWindow : public LumoraWindow
{
public:
    explicit SessionWindow(MacroTable *macros) : LumoraWindow(macros, QStringLiteral("templates.xml")) {}
    ~SessionWindow() override
    {
        clearDebugProjects();
        setProjectSystem(nullptr);
        setTargetHelper(nullptr);
    }

    SymbolicDebuggerInterface *createDebugger(ProjectElement *, const QString &, TargetInterface *) override
    {
        return new ScriptedDebugger;
    }
    void destroyDebugger(ProjectElement *, SymbolicDebuggerInterface *debugger) override { delete debugger; }
    std::unique_ptr<ImportProjectHelperFunctions> createImportHelper() override { return nullptr; }
    QString selectTargetInterfaceName() override { return QString(); }

    // Thrown by the start of an entry's debugger (as gdb that cannot run).
    QString debuggerFailure;
    void startEntryDebugger(DebugProject &entry, bool attach) override
    {
        events << QStringLiteral("debugger %1 %2").arg(entry.configuration).arg(attach);
        if (!debuggerFailure.isEmpty())
            throw HException(debuggerFailure);
        entry.loadFiles.clear();
        appendLoadFile(entry.loadFiles, static_cast<LoadFileInterface *>(nullptr), entry.configuration.toUtf8(), true);
    }
    void downloadLoadFiles(LoadFileList &files, bool) override
    {
        for (const LoadFileListEntry &file : files)
            events << QStringLiteral("download ") + QString::fromUtf8(file.name);
    }

    void useProjectSystem(ProjectSystem *system) { setProjectSystem(system); }
    void connect(TargetInterface *target, ProjectElement *project, const QString &configuration)
    {
        connectTargetInterface(target, false, project, configuration);
    }
    DebugProject *addEntry(ProjectElement *project, const QString &configuration)
    {
        return appendDebugProject(project, configuration);
    }
    ScriptedDebugger *debuggerOf(int index) const
    {
        return static_cast<ScriptedDebugger *>(debugProjects().value(index)->debugger);
    }

    QStringList events;
};

// The product's settings (the target ones among them) in a temporary
// directory.
struct ProductSettings
{
    QTemporaryDir directory;
    std::unique_ptr<LumoraEnvironmentSettings> settings = std::make_unique<LumoraEnvironmentSettings>(
        false, directory.filePath(QStringLiteral("shared")), directory.filePath(QStringLiteral("version")),
        QStringList{QStringLiteral("UTF-8")});

    void set(const QString &key, const QString &value)
    {
        if (EnvironmentPropertyValue *setting = settings->setting(key))
            setting->setPropertyValue(value);
    }
};

// Settings, the project system with a solution, the window, the target and
// the boxes shown (closed as they show).
struct Fixture
{
    ProductSettings settings;
    MacroTable macros;
    QTemporaryDir directory;
    RecordingHost host{&macros};
    // The user's packages go below the temporary directory.
    bool userDirectory = (macros.setSystemMacro(QStringLiteral("StudioUserDir"), Path(directory.path())), true);
    std::unique_ptr<LumoraGDBProjectSystem> system =
        std::make_unique<LumoraGDBProjectSystem>(&macros, QStringLiteral("templates.xml"));
    ProjectElement *solution = system->newSolution(QStringLiteral("session"), directory.path(), 0);
    std::unique_ptr<SessionWindow> window = makeWindow();
    RecordingTarget target{&host};
    hostide::BoxWatcher boxes;

    std::unique_ptr<SessionWindow> makeWindow()
    {
        auto made = std::make_unique<SessionWindow>(&macros);
        made->useProjectSystem(system.get());
        made->setTargetHelper(&host);
        return made;
    }

    ProjectElement *addProject(const QString &name, const QMap<QString, QString> &properties = {})
    {
        ProjectElement *made =
            system->newProject(solution, name, directory.filePath(name), QStringLiteral("Executable"));
        for (auto it = properties.begin(); it != properties.end(); ++it)
            set(made, it.key(), it.value());
        return made;
    }
    void set(ProjectElement *project, const QString &key, const QString &value)
    {
        system->setPropertyValue(project, system->findPropertyClass(project, key), QStringLiteral("Common"), value);
    }
    ScriptedDebugger *debugger(int index = 0) const { return window->debuggerOf(index); }
};

} // namespace debugsession
