// Creating solutions and projects, renaming, and saving what changed.

#include "project/solutioncreation.h"

#include "project/projectadditions.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"

#include <QDir>
#include <QFileInfo>

SolutionSaveError::SolutionSaveError(ProjectElement *element, const QString &reason)
    : HException(QStringLiteral("cannot save ") + (element ? element->resolvedPath().filePath() : QString())
                 + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason))
    , element(element)
    , reason(reason)
{
}

// A new solution element "Name"/"version" 2 (and "target" when the code is
// not 0) made the open solution, for the file directory/name.kwp, whose
// directory is created. A solution still open is closed first
// (closeSolution), so nothing keeps pointing into it. Turns change tracking
// on.
ProjectElement *ProjectSystem::newSolution(const QString &name, const QString &directory, quint32 targetCode)
{
    // The indexes, lists and caches of an open solution point into its tree.
    if (solution())
        closeSolution();
    setTrackChanges(true);
    const QString filePath = Path(directory + QLatin1Char('/') + name + QStringLiteral(".kwp")).filePath();
    setSolution(createElement(QStringLiteral("solution")));
    ProjectElement *created = solution();
    created->setDisplayName(name);
    created->setAttribute(QStringLiteral("version"), QStringLiteral("2"));
    created->setResolvedPath(filePath);
    if (targetCode != 0)
        created->setAttribute(QStringLiteral("target"), QString::number(targetCode));
    if (QFileInfo::exists(filePath))
        created->setFileStamp(FileStamp::of(filePath));
    created->resolvePaths(commonConfiguration);
    makeParentDirectory(created->resolvedPath().absoluteFilePath()); // saving reports a failure
    return created;
}

// A project under the parent with its "Common" configuration holding
// project_directory (relative to the parent's directory where a relative
// form exists) and project_type.
ProjectElement *ProjectSystem::newProject(ProjectElement *parent, const QString &name,
                                          const QString &projectDirectory, const QString &projectType)
{
    if (!parent)
        return nullptr;
    std::unique_ptr<ProjectElement> created = createElement(QStringLiteral("project"));
    created->setDisplayName(name);
    ProjectElement *project = parent->appendChild(std::move(created));
    if (m_solutionFiles.projectAdded())
        refreshSolution();
    ProjectElement *common = createConfiguration(project, commonConfiguration, PublicConfiguration);
    parent->resolvePaths(commonConfiguration);
    const QString base = parent->resolvedPath().dirPath(true);
    QString value = projectDirectory;
    QString relative;
    // A relative directory is taken from the parent's directory, never from
    // wherever the program happens to run.
    if (!value.isEmpty() && relativePath(base, QDir::cleanPath(QDir(base).absoluteFilePath(value)), relative))
        value = relative;
    setElementProperty(common, projectDirectoryProperty()->name(), value);
    setElementProperty(common, projectTypeProperty()->name(), projectType);
    return project;
}

ProjectAdditions::ProjectAdditions(ProjectSystem &system) : m_system(system)
{
    m_system.m_solutionFiles.beginAdditions();
}

ProjectAdditions::~ProjectAdditions()
{
    if (m_system.m_solutionFiles.endAdditions())
        m_system.refreshSolution();
}

// The directory of the enclosing project, or of the solution.
QString ProjectSystem::projectDirectory(ProjectElement *element)
{
    if (!element)
        element = solution();
    if (!element)
        return QString();
    switch (element->kind()) {
    case ProjectElement::Folder:
    case ProjectElement::File: {
        ProjectElement *project = enclosingProject(element);
        return project ? projectDirectory(project) : projectDirectory(solution());
    }
    case ProjectElement::Solution:
        element->resolvePaths(commonConfiguration);
        return element->resolvedPath().dirPath(true);
    case ProjectElement::Project:
        return element->directory();
    default:
        return QString();
    }
}

// Saves each modified solution element, nested ones first; a failed save
// is tried once more when the handler asks for it. Throws SolutionSaveError
// with why the last try failed.
void ProjectSystem::saveModifiedSolutions(ProjectFileSaveErrorHandler *handler, bool sorted)
{
    const QList<ProjectElement *> solutions = solutionElements(); // saving may refresh the list
    for (ProjectElement *element : solutions) {
        if (!isModified(element, false))
            continue;
        QString reason;
        if (saveSolution(element, sorted, &reason))
            continue;
        if (!handler || !handler->saveFailed(element, reason))
            throw SolutionSaveError(element, reason);
        reason.clear();
        if (!saveSolution(element, sorted, &reason))
            throw SolutionSaveError(element, reason);
    }
}

bool ProjectSystem::solutionModified() const
{
    return isModified(solution(), true);
}

bool ProjectSystem::solutionFilesChanged()
{
    for (ProjectElement *element : m_index.solutionElements()) {
        element->resolvePaths(commonConfiguration);
        // The editors' test: the time to the nanosecond, the size and the
        // file's identity; a file gone counts as unchanged.
        const FileStamp now = FileStamp::of(element->resolvedPath().absoluteFilePath());
        if (!now.isNull() && now != element->fileStamp())
            return true;
    }
    return false;
}

void ProjectSystem::rememberSolutionFileTimes()
{
    for (ProjectElement *element : m_index.solutionElements()) {
        element->resolvePaths(commonConfiguration);
        element->setFileStamp(FileStamp::of(element->resolvedPath().absoluteFilePath()));
    }
}

// Sets "Name"; solutions and projects are indexed again.
void ProjectSystem::renameElement(ProjectElement *element, const QString &name)
{
    if (!element)
        return;
    element->setDisplayName(name);
    if (element->kind() == ProjectElement::Solution || element->kind() == ProjectElement::Project)
        refreshSolution();
}

QString ProjectSystem::fileCodec(ProjectElement *element)
{
    return element ? propertyValue(element, builtin(BuiltinProperty::FileCodec), commonConfiguration) : QString();
}

void ProjectSystem::setBatchBuildConfigurations(ProjectElement *element, const QString &configuration,
                                                const QStringList &names)
{
    setPropertyValue(element, batchBuildConfigurationsProperty(), configuration, names.join(QLatin1Char(';')));
}

// ---- ProjectElement

bool ProjectElement::renameConfiguration(const QString &oldName, const QString &newName)
{
    if (oldName == newName)
        return true;
    if (newName == commonConfiguration || m_configurations.contains(newName))
        return false;
    if (m_system && m_system->trackChanges())
        m_modified = true;
    ProjectElement *renamed = nullptr;
    const QString inheritedKey = QStringLiteral("inherited_configurations");
    for (ProjectElement *configuration : std::as_const(m_configurations)) {
        if (configuration->displayName() == oldName)
            renamed = configuration;
        QString inherited;
        if (configuration->findAttribute(inheritedKey, inherited)) {
            QStringList names = inherited.split(QLatin1Char(';'), Qt::SkipEmptyParts);
            for (QString &name : names) {
                if (name == oldName)
                    name = newName;
            }
            configuration->setAttribute(inheritedKey, names.join(QLatin1Char(';')));
        }
    }
    if (renamed) {
        // Re-indexing every configuration child hands the old name to a
        // further child of that name, should there be one.
        m_configurations.remove(oldName);
        renamed->setDisplayName(newName);
        for (ProjectElement *child = firstChildElement(); child; child = child->nextSiblingElement())
            indexConfiguration(child);
    }
    updateInheritedConfigurations();
    for (ProjectElement *child = firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->kind() != Configuration)
            child->renameConfiguration(oldName, newName);
    }
    return true;
}
