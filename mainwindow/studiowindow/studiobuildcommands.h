#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "support/path.h"

#include <array>
#include <functional>
#include <memory>

class Builder;
class BuildLogEntry;
class BuildLogInterface;
class CodeEdit;
class DiagnosticParser;
class Idler;
class BuildLog;
class ProjectElement;
class ProjectSystem;
class StudioBuilder;
class StudioIdler;
class BuildChildWatcher;
class BuildCommandsHost;

// One build as the build commands hand it to the build engine.
struct StudioBuildRequest
{
    ProjectElement *element = nullptr;
    QString configuration;
    int threads = 0;
    int flags = 0;
    bool deps = false;
    bool batch = false;
};

// The build engine as the build commands drive it: an asynchronous build
// begun, then stepped once per pass of the event loop until it reports its
// result, or cancelled. The default is the project system's own engine;
// tests put a recording one in its place.
class StudioBuildEngine
{
public:
    virtual ~StudioBuildEngine();
    virtual void begin(ProjectSystem *system, const StudioBuildRequest &request, Builder *const *builders,
                       Idler *idler);
    // False once the build has ended, with its result: 0 up to date, 1
    // complete, 2 failed, 3 terminated.
    virtual bool step(ProjectSystem *system, int &result);
    virtual void cancel(ProjectSystem *system);
    // After a pass that did not end the build: whether the next can only do
    // something once one of the step runners' children has reported.
    virtual bool waitsForChildren() const { return m_waitsForChildren; }

private:
    bool m_waitsForChildren = false;
};

// The build commands of the main window: the 33 build kinds of the command
// table dispatched to a build of the solution, the active project or the
// selected element, or to an export; the start of a build (saving, the
// package check, the build log, one step runner per build slot, the option
// bits), the polling until the engine reports the end, and the result
// shown in the build log, the status bar and the window's message. It asks
// the window only through its host (buildcommandshost.h). A child of the
// window (object name "StudioBuildCommands"); menus and tool bars connect
// to its slots.
class StudioBuildCommands : public QObject
{
    Q_OBJECT

public:
    static constexpr int builderSlotCount = 128;
    enum Result { UpToDate = 0, Complete = 1, Failed = 2, Terminated = 3 };
    // What doDebug does after the build.
    enum AfterBuild { NoAction = 0, DebugAfterBuild = 3, RunAfterBuild = 32 };

    // `mainLog` is the window's own build log (studiobuildlogs.h), used
    // while no later library registered one.
    StudioBuildCommands(std::unique_ptr<BuildCommandsHost> host, BuildLog *mainLog, QObject *parent);
    ~StudioBuildCommands() override;

    // Starts a build of the element (arguments as the dispatch table names
    // them); a start that is refused leaves no build running.
    void runBuild(ProjectElement *element, bool batch, bool clean, bool rebuild, bool deps, bool compile,
                  bool cleanOnly, bool analyse);
    // The option bits of a build with these arguments under the current settings.
    static int buildFlags(bool clean, bool rebuild, bool compile, bool analyse);
    // The option bits of every export.
    static int exportFlags();
    // The setting "Environment/Build/Building Threads", or when 0 the
    // processor count, at most the number of build slots.
    int threadCount() const;
    // Where the processor count comes from (processorCount() unless set).
    void setProcessorCountSource(std::function<int()> source);
    void setBuildEngine(std::unique_ptr<StudioBuildEngine> engine);

    // The registered build log ("BuildLog" among the later objects), else
    // the window's own main build log.
    BuildLogInterface *buildLog() const;

    int lastBuildResult() const { return m_lastBuildResult; }
    bool buildRunning() const { return m_buildRunning; }
    // Whether a build has been started in this window (loading a solution
    // passes through the building state too, but builds nothing).
    bool hasBuilt() const { return m_hasBuilt; }
    // How the last build that ran ended (a Result), -1 before one has: the
    // status bar's build field tells it. Unlike lastBuildResult, never the
    // answer of the debug start's status check.
    int endedBuildResult() const { return m_endedBuildResult; }
    // Whether that build only cleaned (its outputs removed), and whether
    // it succeeded without its project's program on disk (an executable
    // whose output file is missing): no "Built OK" either way.
    bool endedBuildCleaned() const { return m_endedBuildCleaned; }
    bool endedWithoutProgram() const { return m_endedWithoutProgram; }
    QDateTime buildStartTime() const { return m_buildStartTime; }
    ProjectElement *buildElement() const { return m_buildElement; }
    int afterBuildAction() const { return m_afterBuildAction; }
    void setAfterBuildAction(int action) { m_afterBuildAction = action; }
    ProjectElement *afterBuildElement() const { return m_afterBuildElement; }
    void setKeepBuildLog(bool keep) { m_keepBuildLog = keep; }
    // The debug control keeps its pending operation's project, its status check's result and its prepared
    // log here, where the build-finished handler reads and writes them (studiodebugcontrol.h).
    void setAfterBuildElement(ProjectElement *element) { m_afterBuildElement = element; }
    void setLastBuildResult(int result) { m_lastBuildResult = result; }
    bool keepBuildLog() const { return m_keepBuildLog; }
    bool packageDependenciesChecked() const { return m_packageDependenciesChecked; }

    // Whether a batch kind would build nothing: none of the projects of its
    // element has a configuration in its batch build set. False for the
    // kinds that are not batches.
    bool batchSetEmpty(int kind) const;
    // The command of the table a build kind belongs to; null outside the kinds.
    static const char *kindCommand(int kind);
    // Enables the batch commands of the build table where their set has a
    // configuration (and `canBuild`); a disabled one says why in its status
    // tip (`cannotBuild` when the window cannot build).
    void enableBatchCommands(bool canBuild, const QString &cannotBuild) const;

    // The exports (studiobuildexports.cpp): the commands a build would run
    // into a new text editor, the makefile of an element beside it, and the
    // element's compilation database shown and saved indented.
    void exportBuildToEditor(ProjectElement *element, bool batch, bool deps);
    void exportMakefile(ProjectElement *element);
    void showCompilationDatabase(ProjectElement *element);
    // After a build of an executable project: its memory use per region as
    // a row of the build log (studiomemorysummary.cpp).
    void showMemorySummary(ProjectElement *project, const QString &configuration);
    // The program file of a project: its output file when it is executable
    // in the configuration, else (and for null) empty. A relative output
    // path is taken in the project's directory, as the build writes it,
    // never in the IDE's working directory. The memory summary, the object
    // file views and Go To Disassembly all find the program through it.
    Path outputFile(ProjectElement *project, const QString &configuration) const;

public Q_SLOTS:
    void build(int kind);
    // The two Booleans are accepted and not used (kept for the callers'
    // form of the call).
    void build(int kind, bool, bool);
    void buildAndDebug();
    void buildAndRun();
    virtual void buildActiveProject();
    bool internalBuild(int kind, bool, bool);
    void cancelBuild();
    void checkBuildFinished();
    bool saveAll();
    void checkPackageDependencies();
    // The next build checks the solution's packages again.
    void invalidatePackageDependencies() { m_packageDependenciesChecked = false; }
    void showBuildLog();
    void clearAndShowBuildLog();

private:
    ProjectElement *elementOfKind(int kind) const;
    void dispatch(int kind, ProjectElement *element);
    void createBuilders(int flags);
    void releaseBuilders();
    void finishBuild(ProjectElement *element, int result);
    BuildLogEntry *addResultEntry(BuildLogInterface *log, int result, const QString &text);
    void scheduleNextPass(bool waitsForChildren);
    void showRunningCounts();
    void askToInstall(const QStringList &names, const QStringList &titles);
    void reportUnavailable(const QStringList &names);

    std::unique_ptr<BuildCommandsHost> m_host;
    std::unique_ptr<StudioBuildEngine> m_engine;
    std::function<int()> m_processorCount;
    QPointer<BuildLog> m_ownLog;
    std::unique_ptr<StudioBuilder> m_builders[builderSlotCount];
    std::unique_ptr<DiagnosticParser> m_parsers[builderSlotCount];
    std::unique_ptr<StudioIdler> m_buildIdler;
    BuildChildWatcher *m_childWatcher; // a child of this object
    QDateTime m_buildStartTime;
    ProjectElement *m_buildElement = nullptr;
    ProjectElement *m_afterBuildElement = nullptr;
    int m_afterBuildAction = NoAction;
    int m_lastBuildResult = UpToDate;
    int m_endedBuildResult = -1;
    bool m_cleaning = false; // the running build only cleans
    bool m_endedBuildCleaned = false;
    bool m_endedWithoutProgram = false;
    // What the build field shows of the running build's counts, and since when.
    std::array<int, 3> m_runningCounts{};
    QElapsedTimer m_runningCountsShown;
    bool m_buildRunning = false;
    bool m_stepping = false; // inside a pass of the engine
    bool m_hasBuilt = false;
    bool m_keepBuildLog = false;
    bool m_packageDependenciesChecked = true;
};
