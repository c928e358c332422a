#include "mainwindow/product/buildesclass.h"

#include "mainwindow/product/script/hostmethods.h"
#include "project/projectsystem.h"
#include "project/propertyvaluegroup.h"
#include "script/escontext.h"
#include "script/esobject.h"

#include <QEventLoop>
#include <QTimer>

enum BuildESClass::Method : int {
    BuildSolution, CleanSolution, RebuildSolution, BatchBuildSolution, BatchCleanSolution, BatchRebuildSolution,
    BuildActiveProject, CleanActiveProject, RebuildActiveProject, BatchBuildActiveProject, BatchCleanActiveProject,
    BatchRebuildActiveProject, BuildConfiguration, SetBuildConfiguration, ActiveProject, SetActiveProject,
    ListTargetProcessors, TargetProcessor, SetTargetProcessor, BuildActiveProjectAllTargets
};

namespace {

// By method id: the mode codes of the main window's internal build.
constexpr int buildCodes[] = {0, 2, 1, 3, 5, 4, 7, 9, 8, 11, 13, 12};
constexpr int activeProjectBuild = 7;

const HostMethodRow buildMethods[] = {
    {"buildSolution", "Build.prototype.buildSolution", 0, BuildESClass::BuildSolution,
     "<b>Build.buildSolution()</b> builds the current solution."},
    {"cleanSolution", "Build.prototype.cleanSolution", 0, BuildESClass::CleanSolution,
     "<b>Build.cleanSolution()</b> cleans the current solution."},
    {"rebuildSolution", "Build.prototype.rebuildSolution", 0, BuildESClass::RebuildSolution,
     "<b>Build.rebuildSolution()</b> rebuilds the current solution."},
    {"batchBuildSolution", "Build.prototype.batchBuildSolution", 0, BuildESClass::BatchBuildSolution,
     "<b>Build.batchBuildSolution()</b> batch builds the current solution."},
    {"batchCleanSolution", "Build.prototype.batchCleanSolution", 0, BuildESClass::BatchCleanSolution,
     "<b>Build.batchCleanSolution()</b> batch cleans the current solution."},
    {"batchRebuildSolution", "Build.prototype.batchRebuildSolution", 0, BuildESClass::BatchRebuildSolution,
     "<b>Build.batchRebuildSolution()</b> batch rebuilds the current solution."},
    {"buildActiveProject", "Build.prototype.buildActiveProject", 0, BuildESClass::BuildActiveProject,
     "<b>Build.buildActiveProject()</b> builds the current active project."},
    {"cleanActiveProject", "Build.prototype.cleanActiveProject", 0, BuildESClass::CleanActiveProject,
     "<b>Build.cleanActiveProject()</b> cleans the current active project."},
    {"rebuildActiveProject", "Build.prototype.rebuildActiveProject", 0, BuildESClass::RebuildActiveProject,
     "<b>Build.rebuildActiveProject()</b> rebuilds the current active project."},
    {"batchBuildActiveProject", "Build.prototype.batchBuildActiveProject", 0, BuildESClass::BatchBuildActiveProject,
     "<b>Build.batchBuildActiveProject()</b> batch builds the current active project."},
    {"batchCleanActiveProject", "Build.prototype.batchCleanActiveProject", 0, BuildESClass::BatchCleanActiveProject,
     "<b>Build.batchCleanActiveProject()</b> batch cleans the current active project."},
    {"batchRebuildActiveProject", "Build.prototype.batchRebuildActiveProject", 0, BuildESClass::BatchRebuildActiveProject,
     "<b>Build.batchRebuildActiveProject()</b> batch rebuilds the current active project."},
    {"buildConfiguration", "Build.prototype.buildConfiguration", 0, BuildESClass::BuildConfiguration,
     "<b>Build.buildConfiguration()</b> returns the current build configuration."},
    {"setBuildConfiguration", "Build.prototype.setBuildConfiguration", 1, BuildESClass::SetBuildConfiguration,
     "<b>Build.setBuildConfiguration(configuration)</b> sets the current build configuration to "
     "<i>configuration</i>."},
    {"activeProject", "Build.prototype.activeProject", 0, BuildESClass::ActiveProject,
     "<b>Build.activeProject(project)</b> returns the active project."},
    {"setActiveProject", "Build.prototype.setActiveProject", 1, BuildESClass::SetActiveProject,
     "<b>Build.setActiveProject(project)</b> sets the active project to <i>project</i>."},
    {"listTargetProcessors", "Build.prototype.listTargetProcessors", 0, BuildESClass::ListTargetProcessors,
     "<b>Build.listTargetProcessors()</b> returns a list of all the possible target processors for the current "
     "active project."},
    {"targetProcessor", "Build.prototype.targetProcessor", 1, BuildESClass::TargetProcessor,
     "<b>Build.targetProcessor()</b> returns the target processor selected for the current active project."},
    {"setTargetProcessor", "Build.prototype.setTargetProcessor", 1, BuildESClass::SetTargetProcessor,
     "<b>Build.setTargetProcessor(target)</b> sets the target processor for the current active project to "
     "<i>target</i>."},
    {"buildActiveProjectAllTargets", "Build.prototype.buildActiveProjectAllTargets", 0, BuildESClass::BuildActiveProjectAllTargets,
     "<b>Build.buildActiveProjectAllTargets()</b> builds the current active project for all target processors."},
};

const QString common = QStringLiteral("Common");

bool succeeded(int result)
{
    return result != 2 && result != 3;
}

} // namespace

QString groupPropertyValue(ProjectSystem *system, ProjectElement *element, const QString &configuration,
                           const PropertyClass *group)
{
    const auto *definition = dynamic_cast<const PropertyValueGroupClass *>(group);
    if (!system || !element || !definition)
        return QString();
    return PropertyValueGroupValue(system, definition, element, configuration).propertyValue();
}

void setGroupPropertyValue(ProjectSystem *system, ProjectElement *element, const QString &configuration,
                           const PropertyClass *group, const QString &entry)
{
    const auto *definition = dynamic_cast<const PropertyValueGroupClass *>(group);
    if (!system || !element || !definition)
        return;
    PropertyValueGroupValue(system, definition, element, configuration).setPropertyValue(entry);
}

int BuildESClass::buildCode(int methodId)
{
    return methodId >= 0 && methodId < int(std::size(buildCodes)) ? buildCodes[methodId] : -1;
}

BuildESClass::BuildESClass() : ESClass("Build") {}

BuildESClass::~BuildESClass() = default;

ESObject *BuildESClass::makePrototype(ESContext *context)
{
    return makeHostObject(context, this, buildMethods);
}

void BuildESClass::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                        ESValue *arguments)
{
    Q_UNUSED(thisObject);
    writeHostResult(arguments, dispatch(context, function->methodId, argumentCount, arguments));
}

bool BuildESClass::buildAndWait(int code, const Cancellation &token)
{
    if (!m_host)
        return false;
    m_host->startBuild(code);
    if (m_host->buildInProgress()) {
        // The event loop runs the build, its log and the other commands
        // while the script waits; the check every few milliseconds is
        // what notices the end (and a stop), without spinning.
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (!m_host->buildInProgress() || token.stopped())
                loop.quit();
        });
        check.start(5);
        loop.exec();
        if (token.stopped())
            return false;
    }
    return succeeded(m_host->lastBuildResult());
}

const PropertyClass *BuildESClass::targetGroup() const
{
    ProjectSystem *system = m_host ? m_host->projectSystem() : nullptr;
    ProjectElement *project = m_host ? m_host->activeProject() : nullptr;
    if (!system || !project)
        return nullptr;
    return system->findPropertyValueGroup(project, common, QStringLiteral("Target"), false);
}

bool BuildESClass::buildAllTargets(const Cancellation &token)
{
    const PropertyClass *group = targetGroup();
    if (!group)
        return false;
    ProjectSystem *system = m_host->projectSystem();
    ProjectElement *project = m_host->activeProject();
    const QString selected = groupPropertyValue(system, project, common, group);
    bool result = true;
    for (const QString &entry : group->choices()) {
        setGroupPropertyValue(system, project, common, group, entry);
        if (!buildAndWait(activeProjectBuild, token)) {
            result = false;
            break;
        }
    }
    // The entry chosen before is chosen again, also after a failure.
    setGroupPropertyValue(system, project, common, group, selected);
    return result;
}

HostResult BuildESClass::dispatch(ESContext *context, int methodId, int argumentCount, ESValue *arguments)
{
    const ESValue first = ESContext::argument(argumentCount, arguments, 0);
    if (methodId >= BuildSolution && methodId <= BatchRebuildActiveProject)
        return ESValue::boolean(buildAndWait(buildCode(methodId), context->cancellation()));
    if (!m_host)
        return ESValue::undefined();
    switch (methodId) {
    case BuildConfiguration: return hostvalue::string(context, m_host->buildConfiguration());
    case SetBuildConfiguration: m_host->setBuildConfiguration(hostvalue::text(context, first)); return {};
    case ActiveProject: return hostvalue::string(context, m_host->activeProjectName());
    case SetActiveProject: m_host->setActiveProjectByName(hostvalue::text(context, first)); return {};
    case ListTargetProcessors: {
        const PropertyClass *group = targetGroup();
        return group ? context->newStringArray(group->choices()) : ESValue::undefined();
    }
    case TargetProcessor: {
        const PropertyClass *group = targetGroup();
        return group ? hostvalue::string(context, groupPropertyValue(m_host->projectSystem(), m_host->activeProject(),
                                                                     common, group))
                     : ESValue::undefined();
    }
    case SetTargetProcessor: {
        const PropertyClass *group = targetGroup();
        if (!group)
            return ESValue::undefined();
        setGroupPropertyValue(m_host->projectSystem(), m_host->activeProject(), common, group,
                              hostvalue::text(context, first));
        return HostResult::none();
    }
    case BuildActiveProjectAllTargets: return ESValue::boolean(buildAllTargets(context->cancellation()));
    default: return ESValue::undefined();
    }
}
