/*
 * Runs the build commands: a command's index selects a table row, the row an element and
 * arguments. build() leads to dispatch(), which starts an export or runBuild(); that saves,
 * prepares the log, makes a runner for each slot and posts the first pass. checkBuildFinished()
 * then takes one engine step per call from the event loop until none is left, and finishBuild()
 * reports the result. m_buildRunning and m_stepping decide whether a pass may run. The runners
 * write to the log, so they are released before the result is summed up.
 */
#include "mainwindow/studiowindow/studiobuildcommands.h"

#include "build/buildlog.h"
#include "console/outputwindow.h"
#include "framework/documents/edit.h"
#include "framework/documents/locateinterface.h"
#include "mainwindow/studiowindow/buildchildwatcher.h"
#include "mainwindow/studiowindow/buildcommandshost.h"
#include "mainwindow/studiowindow/commandconnections.h"
#include "mainwindow/studiowindow/commandlookup.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "project/buildflag.h"
#include "project/buildlogsink.h"
#include "project/buildobserver.h"
#include "project/diagnosticparser.h"
#include "project/packagelookup.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/studiobuilder.h"
#include "project/studioidler.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/installation.h"
#include "widgets/actions/commandavailability.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QAction>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

namespace {

const EnvironmentPropertyValue *studioBuildSetting(const char *key)
{
    return environmentSetting(QLatin1String(key));
}

QObject *buildLaterObject(const char *name)
{
    return LaterObjects::instance().object(QLatin1String(name));
}

OutputWindow *buildOutputWindow()
{
    return qobject_cast<OutputWindow *>(buildLaterObject("OutputWindow"));
}

// What a build command does with its element.
enum class StudioBuildAction { Build, ExportToEditor, ExportMakefile, CompilationDatabase };

// The element a build command takes.
enum class StudioBuildScope { Solution, ActiveProject, Selection };

// One build kind: its command, its element, what it does, and for a build
// the arguments of runBuild. For an export, batch and deps are its own.
struct StudioBuildKind
{
    // The command's name as the command table knows it; kindCommand() hands it out.
    const char *command;
    // Decides in elementOfKind() whether the solution, the active project or the current element
    // is taken.
    StudioBuildScope scope;
    StudioBuildAction action = StudioBuildAction::Build;
    // A batch kind is refused by dispatch() when no configuration is chosen for it.
    bool batch = false;
    // Becomes the Clean and NoBuild flags, and brings Rebuild with it.
    bool clean = false;
    bool rebuild = false;
    // Travels in the engine's request, not as a build flag.
    bool deps = false;
    // False adds NoRecurse to the flags, as for the two link commands.
    bool compile = false;
    bool cleanOnly = false;
    bool analyse = false;
    bool endGroup = false; // the build log's current group ends afterwards
};

// The table's own short names, kept apart from other files of a unity batch.
namespace studiobuildkinds {
constexpr StudioBuildScope Solution = StudioBuildScope::Solution;
constexpr StudioBuildScope Project = StudioBuildScope::ActiveProject;
constexpr StudioBuildScope Selection = StudioBuildScope::Selection;
constexpr StudioBuildAction Export = StudioBuildAction::ExportToEditor;

// The build kinds in the order of the command table: a kind is the index
// the build mapper hands on.
constexpr StudioBuildKind studioBuildKinds[] = {
    {.command = "BuildBuildSolution", .scope = Solution, .compile = true},
    {.command = "BuildRebuildSolution", .scope = Solution, .rebuild = true, .compile = true},
    {.command = "BuildCleanSolution", .scope = Solution, .clean = true, .rebuild = true, .compile = true,
     .cleanOnly = true},
    {.command = "BuildBatchBuildSolution", .scope = Solution, .batch = true, .deps = true, .compile = true},
    {.command = "BuildBatchRebuildSolution", .scope = Solution, .batch = true, .rebuild = true, .deps = true,
     .compile = true},
    {.command = "BuildBatchCleanSolution", .scope = Solution, .batch = true, .clean = true, .rebuild = true,
     .compile = true, .cleanOnly = true},
    {.command = "ExportBatchBuildSolution", .scope = Solution, .action = Export, .batch = true, .deps = true},
    {.command = "BuildBuildProject", .scope = Project, .deps = true, .compile = true},
    {.command = "BuildRebuildProject", .scope = Project, .rebuild = true, .deps = true, .compile = true},
    {.command = "BuildCleanProject", .scope = Project, .clean = true, .rebuild = true, .deps = true, .compile = true,
     .cleanOnly = true},
    {.command = "BuildLinkProject", .scope = Project, .rebuild = true},
    {.command = "BuildBatchBuildProject", .scope = Project, .batch = true, .deps = true, .compile = true},
    {.command = "BuildBatchRebuildProject", .scope = Project, .batch = true, .rebuild = true, .deps = true,
     .compile = true, .endGroup = true},
    {.command = "BuildBatchCleanProject", .scope = Project, .batch = true, .clean = true, .rebuild = true,
     .deps = true, .compile = true, .cleanOnly = true},
    {.command = "ExportBatchBuildProject", .scope = Project, .action = Export, .batch = true, .deps = true,
     .endGroup = true},
    {.command = "BackgroundBuildBuildProject", .scope = Project, .deps = true, .compile = true},
    {.command = "BuildCompile", .scope = Selection, .rebuild = true, .compile = true},
    {.command = "BuildLink", .scope = Selection, .rebuild = true},
    {.command = "BuildBuildSelection", .scope = Selection, .deps = true, .compile = true},
    {.command = "BuildRebuildSelection", .scope = Selection, .rebuild = true, .deps = true, .compile = true},
    {.command = "BuildCleanSelection", .scope = Selection, .clean = true, .rebuild = true, .deps = true,
     .compile = true, .cleanOnly = true},
    {.command = "ExportBuildSelection", .scope = Selection, .action = Export, .deps = true},
    {.command = "BatchBuildBuildSelection", .scope = Selection, .batch = true, .deps = true, .compile = true},
    {.command = "BatchBuildRebuildSelection", .scope = Selection, .batch = true, .rebuild = true, .deps = true,
     .compile = true},
    {.command = "BatchBuildCleanSelection", .scope = Selection, .batch = true, .clean = true, .rebuild = true,
     .deps = true, .compile = true, .cleanOnly = true},
    {.command = "BatchExportBuildSelection", .scope = Selection, .action = Export, .batch = true, .deps = true},
    {.command = "AnalyzeSelection", .scope = Selection, .deps = true, .compile = true, .analyse = true},
    {.command = "BuildBuildSelectionOnly", .scope = Selection, .compile = true},
    {.command = "BuildRebuildSelectionOnly", .scope = Selection, .rebuild = true, .compile = true},
    {.command = "BuildCleanSelectionOnly", .scope = Selection, .clean = true, .rebuild = true, .compile = true,
     .cleanOnly = true},
    {.command = "ExportBuildSelectionOnly", .scope = Selection, .action = Export},
    {.command = "ExportMakefileSelection", .scope = Selection, .action = StudioBuildAction::ExportMakefile,
     .endGroup = true},
    {.command = "ExportCompilationDatabaseSelection", .scope = Selection,
     .action = StudioBuildAction::CompilationDatabase, .endGroup = true},
};
} // namespace studiobuildkinds
using studiobuildkinds::studioBuildKinds;
// The bound for checking a kind. A kind is a position in the table, so inserting a row moves the
// ones behind it, among them the 7 that buildAndDebug(), buildAndRun() and buildActiveProject()
// use.
constexpr int studioBuildKindCount = int(std::size(studioBuildKinds));

// The build log's entry flags of the result rows.
constexpr int upToDateRowFlags = 0x50002100;
constexpr int completeRowFlags = 0x50046000;
constexpr int failureRowFlags = 0x52002100;

// Indexed by the build result, so the order has to follow the result values from UpToDate to
// Terminated.
const char *const buildResultTexts[] = {"Build up to date", "Build complete", "Build failed", "Build terminated"};

// The text of a build's result row and of its status-bar message: a clean
// that ran to its end built nothing. It removed the outputs (as the build
// field says), or, with diagnostics (a file it could not remove), it
// completed with them.
QString buildResultText(int result, bool cleaned, bool diagnosed)
{
    // A clean that failed or was terminated keeps the ordinary text, such as "Build failed".
    if (cleaned && result <= StudioBuildCommands::Complete)
        return diagnosed ? QStringLiteral("Clean complete") : QStringLiteral("Outputs removed");
    return QLatin1String(buildResultTexts[result]);
}

// Shared by the disabled commands' explanation and the message box.
const QString emptyBatchSetText =
    QStringLiteral("The batch build set has no configurations: choose them with Project > Batch Build Configurations.");

// Ends with the first bullet, so the names are joined with a line break and a bullet between them
// and none in front.
const QString missingPackagesIntro =
    QStringLiteral("This solution requires the following packages to be installed for it to work correctly:\n\n  - ");

} // namespace

// ---- the engine

StudioBuildEngine::~StudioBuildEngine() = default;

// Starts the build without driving it: the work is done in the step() calls that follow.
void StudioBuildEngine::begin(ProjectSystem *system, const StudioBuildRequest &request, Builder *const *builders,
                              Idler *idler)
{
    system->beginBuild(request.element, request.configuration, request.threads, builders, idler, request.flags,
                       request.deps, request.batch);
}

bool StudioBuildEngine::step(ProjectSystem *system, int &result)
{
    // Cleared before each step, so waitsForChildren() speaks of the latest pass and not of an
    // earlier one.
    m_waitsForChildren = false;
    // True means more passes are needed; checkBuildFinished() looks at the result once this is
    // false.
    return system->stepBuild(result, &m_waitsForChildren);
}

void StudioBuildEngine::cancel(ProjectSystem *system)
{
    system->cancelBuild();
}

// ---- the commands

StudioBuildCommands::StudioBuildCommands(std::unique_ptr<BuildCommandsHost> host, BuildLog *mainLog, QObject *parent)
    : QObject(parent), m_host(std::move(host)), m_engine(std::make_unique<StudioBuildEngine>()),
      m_processorCount(processorCount), m_ownLog(mainLog), m_childWatcher(new BuildChildWatcher(this))
{
    setObjectName(QStringLiteral("StudioBuildCommands"));
    // While a pass waits for child processes, their report takes the place of the timer that
    // otherwise starts the next one.
    connect(m_childWatcher, &BuildChildWatcher::reported, this, &StudioBuildCommands::checkBuildFinished);
}

// The step runners end their children and write to the log: they go
// first, while the log is still there.
StudioBuildCommands::~StudioBuildCommands()
{
    releaseBuilders();
}

void StudioBuildCommands::setProcessorCountSource(std::function<int()> source)
{
    // An empty function is allowed: threadCount() then counts one processor.
    m_processorCount = std::move(source);
}

void StudioBuildCommands::setBuildEngine(std::unique_ptr<StudioBuildEngine> engine)
{
    // The previous engine is destroyed here, so exchange engines between builds, not while one is
    // running.
    m_engine = std::move(engine);
}

BuildLogInterface *StudioBuildCommands::buildLog() const
{
    // A log registered under this name wins over the own one, and is asked for at each call. An
    // object that is not a build log is passed over.
    if (auto *log = dynamic_cast<BuildLogInterface *>(buildLaterObject("BuildLog")))
        return log;
    return m_ownLog.data();
}

// Combines the row's arguments with the user's settings. A clean with compile set gives Clean,
// NoBuild, Rebuild and Quiet, before the settings add theirs.
int StudioBuildCommands::buildFlags(bool clean, bool rebuild, bool compile, bool analyse)
{
    int flags = 0;
    if (clean)
        flags |= BuildFlag::Clean | BuildFlag::NoBuild;
    // A clean counts as a rebuild even if the caller did not ask for one.
    if (clean || rebuild)
        flags |= BuildFlag::Rebuild;
    // Has to follow the two tests above, since it reads their bits: cleans and rebuilds are quiet
    // whatever the setting says.
    if ((flags & (BuildFlag::Clean | BuildFlag::Rebuild)) || !environmentSettingOn("Environment/Build/Show Build Information"))
        flags |= BuildFlag::Quiet;
    if (!compile)
        flags |= BuildFlag::NoRecurse;
    if (analyse)
        flags |= BuildFlag::Analyze;
    if (environmentSettingOn("Environment/Build/Keep Going On Error"))
        flags |= BuildFlag::KeepGoing;
    if (environmentSettingOn("Environment/Build/Disable Unity Build"))
        flags |= BuildFlag::NoUnityBuild;
    if (environmentSettingOn("Environment/Build/Show Command Lines"))
        flags |= BuildFlag::ShowCommandLines;
    return flags;
}

int StudioBuildCommands::exportFlags()
{
    // These four are fixed: unlike in buildFlags(), going on after an error does not depend on the
    // setting.
    int flags = BuildFlag::Rebuild | BuildFlag::Quiet | BuildFlag::KeepGoing | BuildFlag::CreateBuildDirectories;
    if (environmentSettingOn("Environment/Build/Disable Unity Build"))
        flags |= BuildFlag::NoUnityBuild;
    return flags;
}

int StudioBuildCommands::threadCount() const
{
    const EnvironmentPropertyValue *setting = studioBuildSetting("Environment/Build/Building Threads");
    int threads = setting ? setting->intValue() : 0;
    // A missing, zero or negative setting means one thread per processor.
    if (threads <= 0)
        threads = m_processorCount ? m_processorCount() : 1;
    // The upper limit is the number of runner slots, the size of the array given to the engine. A
    // processor count of 0 still yields one thread.
    return std::clamp(threads, 1, builderSlotCount);
}

// ---- dispatch

void StudioBuildCommands::build(int kind)
{
    // Forgets what an earlier Build and Debug or Build and Run asked for; otherwise this plain
    // build would start the program at its end.
    m_afterBuildAction = NoAction;
    build(kind, true, false);
}

// The two Booleans are accepted and not used.
void StudioBuildCommands::build(int kind, bool, bool)
{
    // Besides a refusal to stop debugging, an index outside the table ends the command here;
    // dispatch() and elementOfKind() rely on that check.
    if (!m_host->confirmStopDebugging() || kind < 0 || kind >= studioBuildKindCount)
        return;
    dispatch(kind, elementOfKind(kind));
}

const char *StudioBuildCommands::kindCommand(int kind)
{
    return kind >= 0 && kind < studioBuildKindCount ? studioBuildKinds[kind].command : nullptr;
}

ProjectElement *StudioBuildCommands::elementOfKind(int kind) const
{
    // The index must be valid already. Null means nothing suitable is open, which runBuild() takes
    // as nothing to do.
    if (studioBuildKinds[kind].scope == StudioBuildScope::Solution) {
        ProjectSystem *system = m_host->projectSystem();
        return system ? system->solution() : nullptr;
    }
    ProjectWindowInterface *projects = m_host->projectWindow();
    if (!projects)
        return nullptr;
    return studioBuildKinds[kind].scope == StudioBuildScope::ActiveProject ? projects->activeProject()
                                                                           : projects->currentElement();
}

bool StudioBuildCommands::batchSetEmpty(int kind) const
{
    // False also covers the cases that cannot be judged: a kind that is no batch, no project
    // system, no element. The caller then goes on as usual.
    if (kind < 0 || kind >= studioBuildKindCount || !studioBuildKinds[kind].batch)
        return false;
    ProjectSystem *system = m_host->projectSystem();
    ProjectElement *element = elementOfKind(kind);
    if (!system || !element)
        return false;
    // A file or folder batch-builds the configurations of its project.
    if (!element->isKind(ProjectElement::Project) && !element->isKind(ProjectElement::Solution))
        element = enclosingElement(element, ProjectElement::Project);
    const QString configuration = m_host->buildConfiguration();
    // For a solution this can be several projects, and one with a matching configuration is
    // enough: with three projects of which one matches, the set is not empty.
    QList<ProjectElement *> projects = system->projectsToBuild(element, configuration);
    // Projects not yet indexed: the element's own set answers.
    if (projects.isEmpty())
        projects.append(element);
    return std::none_of(projects.begin(), projects.end(), [&](ProjectElement *project) {
        return !system->matchingConfigurations(project, configuration).isEmpty();
    });
}

void StudioBuildCommands::enableBatchCommands(bool canBuild, const QString &cannotBuild) const
{
    for (const CommandConnections::Row &row : CommandConnections::rows()) {
        // Other receivers use their codes for other things; only the build mapper's are indexes
        // into the table of kinds.
        if (row.receiver != CommandConnections::Receiver::BuildMapper || row.code < 0
            || row.code >= studioBuildKindCount || !studioBuildKinds[row.code].batch)
            continue;
        QAction *command = tableCommand(row.command);
        if (!command)
            continue;
        // The set is looked up only when building is possible at all, so the general reason is not
        // replaced by the one about the set.
        const bool empty = canBuild && batchSetEmpty(row.code);
        setCommandAvailable(command, canBuild && !empty, empty ? emptyBatchSetText : cannotBuild);
    }
}

void StudioBuildCommands::dispatch(int kind, ProjectElement *element)
{
    // Not checked again: both callers' paths must give an index inside the table, as build() does.
    const StudioBuildKind &row = studioBuildKinds[kind];
    // An empty batch set would build nothing and report success.
    if (batchSetEmpty(kind)) {
        // Told twice, in the window and in a box, because a command that does nothing would
        // otherwise go unnoticed.
        m_host->showMessage(emptyBatchSetText);
        StudioMessageBox::message(StudioMessageBox::Warning, m_host->dialogParent(), QString(),
                                  QStringLiteral("Batch build"), emptyBatchSetText, 1);
        return;
    }
    switch (row.action) {
    case StudioBuildAction::Build:
        runBuild(element, row.batch, row.clean, row.rebuild, row.deps, row.compile, row.cleanOnly, row.analyse);
        break;
    case StudioBuildAction::ExportToEditor:
        exportBuildToEditor(element, row.batch, row.deps);
        break;
    case StudioBuildAction::ExportMakefile:
        exportMakefile(element);
        break;
    case StudioBuildAction::CompilationDatabase:
        showCompilationDatabase(element);
        break;
    }
    if (row.endGroup)
        buildLog()->endGroup(QString(), QString());
}

void StudioBuildCommands::buildAndDebug()
{
    // Set before the build starts. The overload with three arguments is used below because the one
    // with a single argument resets the action.
    m_afterBuildAction = DebugAfterBuild;
    ProjectWindowInterface *projects = m_host->projectWindow();
    // Noted now, since the active project may be another one by the time the build ends.
    m_afterBuildElement = projects ? projects->activeProject() : nullptr;
    // Row 7 is BuildBuildProject, counted from 0.
    build(7, false, false);
}

void StudioBuildCommands::buildAndRun()
{
    // Works like buildAndDebug(), with another action at the end.
    m_afterBuildAction = RunAfterBuild;
    ProjectWindowInterface *projects = m_host->projectWindow();
    m_afterBuildElement = projects ? projects->activeProject() : nullptr;
    build(7, false, false);
}

void StudioBuildCommands::buildActiveProject()
{
    // The command's own state decides whether a build may start; a command that is missing or
    // disabled means no build.
    const QAction *command = tableCommand("BuildBuildProject");
    if (command && command->isEnabled())
        build(7, true, false);
}

// A build runs asynchronously: the answer is about the last build that has
// finished by now.
bool StudioBuildCommands::internalBuild(int kind, bool a, bool b)
{
    build(kind, a, b);
    // Up to date and complete count as success; failed and terminated do not.
    return m_lastBuildResult < Failed;
}

void StudioBuildCommands::cancelBuild()
{
    ProjectSystem *system = m_host->projectSystem();
    if (!system)
        return;
    // Only asks for the end: the build is over when a later step says so, and finishBuild() runs
    // then.
    m_engine->cancel(system);
    // A pass waiting for a child would see the cancellation only when the
    // child reports: the next one comes at once.
    if (m_childWatcher->isArmed()) {
        // Disarmed first, so that the child's report does not start a pass beside the posted one.
        m_childWatcher->disarm();
        QTimer::singleShot(0, this, &StudioBuildCommands::checkBuildFinished);
    }
}

// ---- starting a build

void StudioBuildCommands::runBuild(ProjectElement *element, bool batch, bool clean, bool rebuild, bool deps,
                                   bool compile, bool cleanOnly, bool analyse)
{
    Q_UNUSED(cleanOnly); // every cleaning kind cleans only: the clean bit carries it
    // Taken before saving and the package question, so the time shown with a complete build
    // includes them.
    m_buildStartTime = QDateTime::currentDateTime();
    m_buildElement = element;
    ProjectSystem *system = m_host->projectSystem();
    if (!element || !system)
        return;
    // Asked again although build() offered to stop debugging: the program may still be running.
    if (m_host->isDebugging()) {
        StudioMessageBox::message(StudioMessageBox::Critical, m_host->dialogParent(), QString(),
                                  QStringLiteral("Build cancelled"),
                                  QStringLiteral("You cannot build while debugging."), 1);
        return;
    }
    // A file that could not be saved would be built in its old state, so the build does not start.
    if (!saveAll())
        return;
    ProjectWindowInterface *projects = m_host->projectWindow();
    // Without a project window there is nothing to save and the build goes on; a failed save stops
    // it.
    if (environmentSettingOn("Environment/Build/Save Project File On Build") && projects && !projects->saveSolution(system))
        return;
    // Informs and may offer an installation; the build continues whatever the user answers.
    checkPackageDependencies();
    BuildLogInterface *log = buildLog();
    // A request to keep the log holds for one build: it is reset below, and the next build clears
    // the log again.
    if (!m_keepBuildLog) {
        log->clear();
        if (environmentSettingOn("Environment/Show Transcript On Build"))
            showBuildLog();
    }
    m_keepBuildLog = false;
    log->setShowsUnparsedOutput(environmentSettingOn("Environment/Build/Show Unparsed Error Output"));
    if (projects)
        projects->prepareBuild();
    // The sizes the build's changes are shown against.
    if (projects)
        projects->snapshotAllStatistics();
    const int flags = buildFlags(clean, rebuild, compile, analyse);
    // Must be set before the first pass, which does nothing unless a build is running.
    m_buildRunning = true;
    m_hasBuilt = true;
    // Remembered for finishBuild(), whose result text and program check differ after a clean.
    m_cleaning = (flags & BuildFlag::Clean) != 0;
    m_runningCounts = {};
    // An invalid timer lets the first pass look at the counts without waiting.
    m_runningCountsShown.invalidate();
    m_host->setBuilding(true);
    if ((flags & BuildFlag::Clean) && projects)
        projects->clearOutputFiles(element);
    const int threads = threadCount();
    // Made before the runners, which get a pointer to it.
    m_buildIdler =
        std::make_unique<StudioIdler>(system, log->sink(), !environmentSettingOn("Environment/Build/Show Build Information"));
    createBuilders(flags);
    // Plain pointers for the engine; m_builders keeps the ownership until releaseBuilders().
    Builder *builders[builderSlotCount];
    for (int slot = 0; slot < builderSlotCount; ++slot)
        builders[slot] = m_builders[slot].get();
    m_engine->begin(system, {element, m_host->buildConfiguration(), threads, flags, deps, batch}, builders,
                    m_buildIdler.get());
    // The first pass comes from the event loop, so the command returns before any step has run.
    QTimer::singleShot(0, this, &StudioBuildCommands::checkBuildFinished);
    m_host->showBuildProgress(true, true);
}

// Every slot gets its step runner and its diagnostic parser, whatever the
// thread count; the engine uses as many as it runs threads.
void StudioBuildCommands::createBuilders(int flags)
{
    BuildLogInterface *log = buildLog();
    for (int slot = 0; slot < builderSlotCount; ++slot) {
        // m_parsers keeps the parser, while the log works with a plain pointer that
        // releaseBuilders() has to withdraw.
        m_parsers[slot] = m_host->createDiagnosticParser();
        // The log and the runners count slots from 1, the arrays from 0.
        log->setDiagnosticParser(slot + 1, m_parsers[slot].get());
        m_builders[slot] = std::make_unique<StudioBuilder>(slot + 1, m_host->projectSystem(), log->sink(),
                                                           m_buildIdler.get(), flags);
    }
}

void StudioBuildCommands::releaseBuilders()
{
    // The log is fetched only when there are runners, so the destructor does not touch it after a
    // build that ended normally. A second call finds empty slots and changes nothing.
    BuildLogInterface *log = m_builders[0] ? buildLog() : nullptr;
    for (int slot = 0; slot < builderSlotCount; ++slot) {
        // The runner goes before its parser: ending its child can still write to the log, which
        // may need the parser.
        m_builders[slot].reset();
        if (!m_parsers[slot])
            continue;
        // The log lets go of the parser before it is deleted, or it would keep a dangling pointer.
        log->setDiagnosticParser(slot + 1, nullptr);
        // Handed back to the host, which made it.
        m_host->deleteDiagnosticParser(std::move(m_parsers[slot]));
    }
    // Last, because the runners hold a pointer to it.
    m_buildIdler.reset();
}

// ---- polling

// One pass of the engine at a time. The engine never waits for its
// children; when all it can do is wait for them, the next pass comes when
// one of them reports (or a timer is due), so a build whose commands print
// nothing costs next to no processor time. A pass started while another
// one is handling events (the idler's) is dropped: the outer one goes on.
void StudioBuildCommands::checkBuildFinished()
{
    ProjectSystem *system = m_host->projectSystem();
    // Covers a timer that fires after the build has ended, a closed project system, and a pass
    // started from within another one.
    if (!m_buildRunning || !system || m_stepping)
        return;
    // A pass is running now, so a child's report need not call for another.
    m_childWatcher->disarm();
    int result = UpToDate;
    bool more = false;
    {
        // Restored when the block is left, also by an exception; a flag left on would block every
        // later pass.
        const QScopedValueRollback stepping(m_stepping, true);
        more = m_engine->step(system, result);
    }
    if (more) {
        showRunningCounts();
        scheduleNextPass(m_engine->waitsForChildren());
        return;
    }
    // Before finishBuild(): what the runners write while they end still belongs in the counts that
    // are summed there.
    releaseBuilders();
    finishBuild(m_buildElement, result);
    // Posted, so the action starts after this call has returned. The result is not tested here;
    // the host is called after a failed build as well.
    if (m_afterBuildAction != NoAction)
        QTimer::singleShot(0, this, [this] { m_host->runAfterBuildAction(); });
}

void StudioBuildCommands::scheduleNextPass(bool waitsForChildren)
{
    std::vector<const Process *> children;
    for (const std::unique_ptr<StudioBuilder> &builder : m_builders) {
        // Slots without a runner or without a running command have no process to watch.
        if (const Process *child = builder ? builder->commandProcess() : nullptr)
            children.push_back(child);
    }
    // Without a process to watch nothing would report, and the build would stand still; the timer
    // then brings the next pass.
    if (waitsForChildren && !children.empty())
        m_childWatcher->arm(children);
    else
        QTimer::singleShot(0, this, &StudioBuildCommands::checkBuildFinished);
}

// The build field follows the counts while the build runs, at most four
// times a second: a build that reports thousands of diagnostics changes
// them at every pass.
void StudioBuildCommands::showRunningCounts()
{
    // With passes at 0, 100 and 260 milliseconds, the first and the third read the counts and the
    // second returns here.
    if (m_runningCountsShown.isValid() && !m_runningCountsShown.hasExpired(250))
        return;
    BuildLogInterface *log = buildLog();
    const std::array<int, 3> counts{log->errorCount(), log->warningCount(), log->noteCount()};
    // Restarted before the comparison, so unchanged counts also wait for the next interval.
    m_runningCountsShown.start();
    if (counts == m_runningCounts)
        return;
    m_runningCounts = counts;
    m_host->setBuildErrorCounts(counts[0], counts[1], counts[2]);
}

BuildLogEntry *StudioBuildCommands::addResultEntry(BuildLogInterface *log, int result, const QString &text)
{
    // Gives the row its look by result; finishBuild() adds the counts to the row that is returned.
    switch (result) {
    case UpToDate:
        // Nothing was built, so there is neither a start time nor a number of entries to show.
        return log->addSuccess(text, upToDateRowFlags, QDateTime(), 0);
    case Complete:
        // The number of entries is read before the row is added and does not include it.
        return log->addSuccess(text, completeRowFlags, m_buildStartTime, log->topLevelCount());
    case Failed: {
        // The card of a failed build reads "Failed", never "Completed".
        BuildLogEntry *entry = log->addMessage(text, failureRowFlags | BuildLogFlag::Error);
        log->sink()->failItem(entry);
        return entry;
    }
    // What remains after the clamp in finishBuild() is a terminated build.
    default: {
        BuildLogEntry *entry = log->addMessage(text, failureRowFlags);
        log->terminated(entry);
        return entry;
    }
    }
}

void StudioBuildCommands::finishBuild(ProjectElement *element, int result)
{
    // The result is used as an index into the texts, so a value outside the range is brought back
    // to the nearest end.
    result = std::clamp(result, int(UpToDate), int(Terminated));
    BuildLogInterface *log = buildLog();
    log->setActive(true);
    m_host->showBuildProgress(false, false);
    // Read by internalBuild(), which therefore answers with the previous build's result until this
    // line has run.
    m_lastBuildResult = result;
    m_endedBuildResult = result;
    // Cleared before the observers are called, so a leftover timer finds no build to step.
    m_buildRunning = false;
    // The sums are taken before the result row joins the log.
    const int errors = log->errorCount();
    const int warnings = log->warningCount();
    const int notes = log->noteCount();
    // One diagnostic of any sort is enough to turn "Outputs removed" into "Clean complete".
    const QString resultText = buildResultText(result, m_cleaning, errors + warnings + notes > 0);
    BuildLogEntry *entry = addResultEntry(log, result, resultText);
    // Also a build that found nothing to do may have warned (a damaged log).
    m_host->setBuildErrorCounts(errors, warnings, notes);
    // The row of a build that found nothing to do carries no counts; the build field above gets
    // them anyway.
    if (result != UpToDate)
        log->setCounts(entry, errors, warnings, notes);
    // The sources may have changed: the debugger's lines are read again.
    m_host->forgetSourceLines();
    ProjectSystem *system = m_host->projectSystem();
    ProjectWindowInterface *projects = m_host->projectWindow();
    // Stays null after a failed or terminated build, and also when a file or folder was built: the
    // program is looked for only when a project is known.
    ProjectElement *project = nullptr;
    if (result <= Complete && system) {
        project = element;
        // A solution has no single program, so the active project's stands for it.
        if (element == system->solution())
            project = projects ? projects->activeProject() : nullptr;
        if (project && project->kind() != ProjectElement::Project)
            project = nullptr;
    }
    // Up to date is not enough here: the observers are told of a program only when something was
    // built.
    const bool programBuilt =
        project && result == Complete && system->isExecutable(project, m_host->buildConfiguration());
    m_endedBuildCleaned = m_cleaning;
    // After a clean the program is expected to be gone, so the empty path keeps it from being
    // reported as absent.
    const Path program = m_cleaning ? Path() : outputFile(project, m_host->buildConfiguration());
    // True for a build whose project names an output file that is not on the disk.
    m_endedWithoutProgram = !program.isEmpty() && !QFileInfo::exists(program.toString());
    // The windows that show the program (its symbols, memory use, call graph).
    for (BuildObserver *observer : LaterObjects::instance().objectsOf<BuildObserver>())
        observer->buildFinished(result, programBuilt);
    if (project)
        showMemorySummary(project, m_host->buildConfiguration());
    m_host->announce(resultText);
    m_host->setBuilding(false);
    QObject *output = buildLaterObject("OutputWindow");
    // The next-location commands step through the build's messages now.
    if (auto *locate = dynamic_cast<LocateInterface *>(output))
        m_host->followLocations(locate, qobject_cast<QWidget *>(output));
    // A terminated build does not move the user to an error; the user has ended it or it was cut
    // short.
    if (result == Failed) {
        log->showFirstError();
        OutputWindow *outputWindow = buildOutputWindow();
        // The log shows its first error in any case; going to it in the output window depends on
        // the setting.
        if (outputWindow && environmentSettingOn("Environment/Build/Find Error After Build"))
            outputWindow->firstError();
    }
    if (projects)
        projects->refresh();
    // Last: the editors whose files the build changed ask whether to load
    // them again, and the window has left its building state by then (its
    // result told, Build and Debug on again, Cancel Build off).
    m_host->refreshEditors();
}

// ---- saving and packages

bool StudioBuildCommands::saveAll()
{
    bool saved = true;
    // A saved editor tells the Project window itself (its save notice).
    for (Edit *editor : m_host->editorsToSave()) {
        if (!editor->isModified())
            continue;
        // save() stands first on purpose: with the operands exchanged, one failure would keep the
        // remaining editors from being saved.
        saved = editor->save() && saved;
    }
    // Settings are saved even if an editor failed; the answer speaks of the editors alone, and is
    // true when none was modified.
    m_host->saveSettings();
    return saved;
}

void StudioBuildCommands::checkPackageDependencies()
{
    ProjectSystem *system = m_host->projectSystem();
    // Asked once, until the flag is reset: later builds skip the whole check.
    if (!environmentSettingOn("Environment/Package/Check Solution Package Dependencies") || m_packageDependenciesChecked
        || !system)
        return;
    QStringList required;
    system->collectPackageDependencies(system->solution(), m_host->buildConfiguration(), required);
    const auto *packages = dynamic_cast<const PackageLookup *>(buildLaterObject("PackageSystem"));
    QStringList toInstall, titles, unavailable;
    for (const QString &name : std::as_const(required)) {
        const PackageLookup::Answer answer = packages ? packages->findPackage(name) : PackageLookup::Answer();
        // A name the package system does not know is left out of both lists.
        if (!answer.known)
            continue;
        // A package that cannot be used here is only reported; one that can but is not installed
        // is offered. Each name is listed once even if several projects need it.
        if (!answer.applicable) {
            if (!unavailable.contains(name))
                unavailable.append(name);
        } else if (!answer.installed && !toInstall.contains(name)) {
            toInstall.append(name);
            // Grows together with toInstall, so both lists keep the same order: the titles are
            // shown, the names are installed.
            titles.append(answer.title);
        }
    }
    if (!toInstall.isEmpty())
        askToInstall(toInstall, titles);
    if (!unavailable.isEmpty())
        reportUnavailable(unavailable);
    // Set whatever the user answered, so declining does not bring the question back at the next
    // build.
    m_packageDependenciesChecked = true;
}

void StudioBuildCommands::askToInstall(const QStringList &names, const QStringList &titles)
{
    // The first three are the buttons' answer codes; the other two are bits added to a code to
    // mark the default button and the one for Escape.
    constexpr int yes = 3, no = 4, cancel = 2, defaultButton = 0x100, escapeButton = 0x200;
    const int answer = StudioMessageBox::message(
        StudioMessageBox::Warning, m_host->dialogParent(), QStringLiteral("Project System"),
        QStringLiteral("Missing Packages"),
        missingPackagesIntro + titles.join(QStringLiteral("\n  - "))
            + QStringLiteral("\n\nDo you want to install the packages now?"),
        yes | defaultButton, no, cancel | escapeButton);
    // No and Cancel have the same effect: nothing is installed, and the build goes on.
    if (answer == yes)
        m_host->installPackages(names);
}

void StudioBuildCommands::reportUnavailable(const QStringList &names)
{
    // Shows names instead of titles and offers one button, since there is nothing to choose.
    StudioMessageBox::message(StudioMessageBox::Warning, m_host->dialogParent(), QStringLiteral("Project System"),
                              QStringLiteral("Missing Packages"),
                              missingPackagesIntro + names.join(QStringLiteral("\n  - ")), 1);
}

// ---- the build log

void StudioBuildCommands::showBuildLog()
{
    OutputWindow *output = buildOutputWindow();
    if (!output)
        return;
    // The view is brought forward first, so the window already shows the build log when it
    // appears.
    output->raiseView(QStringLiteral("&Build"));
    m_host->showWindow(output);
}

void StudioBuildCommands::clearAndShowBuildLog()
{
    // The log is cleared in any case; whether it is also shown depends on the setting, as in
    // runBuild().
    buildLog()->clear();
    if (environmentSettingOn("Environment/Show Transcript On Build"))
        showBuildLog();
}
