#include "project/studioidler.h"

#include "project/buildlogsink.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopedValueRollback>

StudioIdler::StudioIdler(ProjectSystem *projectSystem, BuildLogSink *log, bool quiet)
    : m_projectSystem(projectSystem), m_log(log), m_quiet(quiet)
{
}

StudioIdler::~StudioIdler() = default;

void StudioIdler::idle()
{
    // Events handled here may start another pass of the build (a timer or a
    // child's report): that pass must not process events inside this one.
    if (m_idling || !QCoreApplication::instance())
        return;
    const QScopedValueRollback guard(m_idling, true);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
}

void StudioIdler::setTotalSteps(int count)
{
    m_totalSteps = count;
}

void StudioIdler::beginProject(ProjectElement *element, const QString &caption, const QString &configuration,
                               int stepCount)
{
    BuildLogEntry *entry =
        m_log->beginGroup(nullptr, caption, BuildLogFlag::Timed | BuildLogFlag::TargetsRate, 0);
    m_groups.push_back({element, configuration, entry});
    m_log->setTotalSteps(entry, stepCount);
    m_log->setTargetText(entry, targetText(m_projectSystem, element, configuration));
    ++m_projectsBegun;
}

QString StudioIdler::targetText(ProjectSystem *projectSystem, ProjectElement *element, const QString &configuration)
{
    // A converted workspace may hold several projects of one name, one per
    // target of the original; only their outputs tell them apart.
    if (!projectSystem || !element || element->kind() != ProjectElement::Project)
        return QString();
    const QString output = projectSystem->outputFilePath(element, configuration, 1);
    if (output.isEmpty())
        return QString();
    const QString relative = QDir(element->directory()).relativeFilePath(QDir::cleanPath(output));
    return relative.startsWith(QLatin1String("../")) ? QDir::cleanPath(output) : relative;
}

BuildLogEntry *StudioIdler::findGroup(ProjectElement *element, const QString &configuration) const
{
    // The element itself first, even a null one (a build of no element has
    // a group too), then its ancestors.
    for (ProjectElement *each = element;;) {
        for (const Group &group : m_groups) {
            if (group.element == each && group.configuration == configuration)
                return group.entry;
        }
        each = each ? m_projectSystem->parentElement(each) : nullptr;
        if (!each)
            return nullptr;
    }
}

void StudioIdler::stepDone(ProjectElement *element, const QString &configuration)
{
    if (BuildLogEntry *entry = findGroup(element, configuration))
        m_log->stepDone(entry);
    ++m_doneSteps;
    m_log->buildProgress(m_doneSteps, m_totalSteps);
}

void StudioIdler::endProject(ProjectElement *element, const QString &configuration)
{
    m_log->endGroup(findGroup(element, configuration), QString(), QString());
    if (element)
        m_log->elementBuilt(element, configuration);
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        if (it->element == element && it->configuration == configuration) {
            m_endedGroups.push_back(*it);
            m_groups.erase(it);
            break;
        }
    }
}

BuildLogEntry *StudioIdler::endedGroup(ProjectElement *element, const QString &configuration) const
{
    for (const Group &group : m_endedGroups) {
        if (group.element == element && group.configuration == configuration)
            return group.entry;
    }
    return nullptr;
}

void StudioIdler::stopProject(ProjectElement *element, const QString &configuration)
{
    if (BuildLogEntry *group = findGroup(element, configuration))
        m_log->terminateItem(group);
    endProject(element, configuration);
}

void StudioIdler::stopOpenProjects()
{
    // The innermost first; each stop removes the record it ends.
    while (!m_groups.empty()) {
        const Group group = m_groups.back();
        stopProject(group.element, group.configuration);
    }
}
