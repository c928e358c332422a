/*
 * Walks a tool over the files below an element, depth first, and reports the run to a build log.
 * setTarget stores what confirmRun and run work on, while applyTo takes its element directly and
 * logs nothing. Both runs go through walk, which hands each accepted file to the target's
 * runOnElement; from there the tool calls back into progressStep and itemDone. The m_running flag
 * is shared by run and applyTo, so neither starts inside the other.
 */
#include "project/toolwalk.h"

#include "project/buildlogmodel.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "support/wildcard.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScopedValueRollback>

QString ToolWalk::confirmationCaption()
{
    return QStringLiteral("Tool");
}

QString ToolWalk::confirmationHeading()
{
    return QStringLiteral("Confirm tool execution");
}

QString ToolWalk::confirmationText(int count)
{
    return QStringLiteral("This action will run on at least %1 items.  Proceed?").arg(count);
}

QString ToolWalk::runGroupText(const QString &caption, ProjectElement *element, const QString &configuration)
{
    const QString name = element ? element->displayName() : QString();
    return caption + QStringLiteral(" '") + name + QStringLiteral("' in configuration '") + configuration
           + QLatin1Char('\'');
}

QString ToolWalk::finishedText(const QString &caption)
{
    // A caption of "  Check   files " gives "Finished Check files".
    return QStringLiteral("Finished ") + caption.simplified();
}

bool ToolWalk::matchesFilePatterns(const QString &patterns, const QString &fileName)
{
    if (patterns.isEmpty())
        return true;
    // Only a wholly empty string matches every name: ";" leaves no parts and so matches none.
    // Spaces stay part of a pattern, so "*.c; *.h" looks for names that begin with a space in its
    // second part.
    const QStringList parts = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (matchesWildcard(part, fileName))
            return true;
    }
    return false;
}

bool ToolWalk::fileMatches(ProjectElement *file, const QString &configuration, const QString &patterns)
{
    if (!file)
        return false;
    file->resolvePaths(configuration);
    return matchesFilePatterns(patterns, QFileInfo(file->resolvedPath().toString()).fileName());
}

bool ToolWalk::isExcluded(ProjectElement *file, const QString &configuration)
{
    ProjectSystem *system = file->projectSystem();
    // A file without a project system counts as excluded, so it is neither counted nor run on.
    if (!system)
        return true;
    const PropertyClass *definition = system->findPropertyClass(QStringLiteral("build_exclude_from_build"));
    return system->propertyValue(file, definition, configuration) != QLatin1String("No");
}

void ToolWalk::setTarget(ProjectElement *element, const QString &configuration)
{
    // Only the pointer is kept, so the target must be cleared or replaced before the element is
    // destroyed.
    m_element = element;
    m_configuration = configuration;
}

int ToolWalk::countItems(ProjectElement *element) const
{
    if (!element)
        return 0;
    // The conditional binds last: both tests must hold for a count of 1, and appliesTo is not
    // asked about an excluded file.
    if (element->isKind(ProjectElement::File))
        return !isExcluded(element, m_configuration) && m_target.appliesTo(element) ? 1 : 0;
    int count = 0;
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement())
        count += countItems(child);
    return count;
}

bool ToolWalk::applyTo(ProjectElement *element, const QString &buildConfiguration)
{
    if (m_running)
        return false;
    // Reset on every way out, an exception included; a flag left set would refuse all later runs.
    QScopedValueRollback running(m_running, true);
    walk(element, buildConfiguration);
    return true;
}

void ToolWalk::walk(ProjectElement *element, const QString &buildConfiguration)
{
    if (!element)
        return;
    switch (element->kind()) {
    case ProjectElement::File:
        if (!isExcluded(element, buildConfiguration) && m_target.appliesTo(element))
            m_target.runOnElement(element);
        return;
    case ProjectElement::Solution:
    case ProjectElement::Project:
    case ProjectElement::Folder:
        // The walk moves on from a child only after the tool is done with
        // it; a child is never removed by running a tool on a file.
        for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement())
            walk(child, buildConfiguration);
        return;
    default:
        return;
    }
}

bool ToolWalk::confirmRun(const Confirmation &ask) const
{
    if (!m_element)
        return false;
    if (!m_target.runsPerFile())
        return true;
    const int count = countItems(m_element);
    if (count < confirmationThreshold)
        return true;
    // With 19 files the run goes ahead unasked, with 20 the question is put. An empty function
    // counts as a no.
    return ask && ask(count);
}

bool ToolWalk::run(BuildLogModel *log, const QString &caption, const QString &buildConfiguration)
{
    if (m_running)
        return false;
    QScopedValueRollback running(m_running, true);
    // The log is held only for the length of the run. Outside it m_log is null, so progressStep
    // under applyTo just processes events.
    QScopedValueRollback logged(m_log, log);
    m_runEntry = nullptr;
    m_totalItems = 0;
    m_doneItems = 0;
    const QDateTime start = QDateTime::currentDateTime();
    // A local copy, as events processed during the walk may lead to setTarget.
    ProjectElement *element = m_element;
    const int kind = element ? element->kind() : ProjectElement::NoKind;
    if (kind == ProjectElement::Solution || kind == ProjectElement::Project || kind == ProjectElement::Folder) {
        m_totalItems = countItems(element);
        if (log) {
            m_runEntry = log->beginGroup(runGroupText(caption, element, m_configuration), runGroupFlags, -1);
            log->setTotalSteps(m_runEntry, m_totalItems);
        }
        walk(element, buildConfiguration);
        endCurrentGroup();
    } else if (kind == ProjectElement::File) {
        // No m_runEntry is set for a single file, so progressStep reports no steps for it.
        if (log)
            log->beginGroup(caption, 0, -1);
        walk(element, buildConfiguration);
        endCurrentGroup();
    } else {
        // No element, or one of another kind: walk returns at once and only the finishing line is
        // logged, with 0 items.
        walk(element, buildConfiguration);
    }
    // The count is what the tool reported through itemDone, not m_totalItems.
    if (log)
        log->addSuccess(finishedText(caption), finishedFlags, start, m_doneItems);
    m_runEntry = nullptr;
    return true;
}

void ToolWalk::endCurrentGroup()
{
    // Empty (not null) texts, as every group of a tool run ends.
    if (m_log)
        m_log->endGroup(QStringLiteral(""), QStringLiteral(""));
}

void ToolWalk::progressStep()
{
    if (m_log && m_runEntry && m_totalItems != 0)
        m_log->stepDone(m_runEntry);
    processPendingEvents();
}

void ToolWalk::processPendingEvents()
{
    // Timers and posted events still run here and may call back into this object; m_running turns
    // a nested run away.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
