// The look-ups of a link's description files (see linkerfilelocator.h).

#include "projectsystems/standard/linkerfilelocator.h"

#include "project/builder.h"
#include "projectsystems/standard/standardprojectsystem.h"

#include <QFileInfo>

// What differs between the look-ups of the description files.
struct LinkerFileLocator::Kind
{
    const char *fileType;
    const char *property;
    const char *stepTitle;
    const char *messageStart;
};

namespace {

using LinkerFileKind = LinkerFileLocator::Kind;

const LinkerFileKind linkerScriptKind = {"Linker Script", "link_linker_script_file", "Locating Linker Script File",
                                         "Linker script file '"};
const LinkerFileKind memoryMapKind = {"Memory Map", "linker_memory_map_file", "Locating Memory Map File",
                                      "Memory map file '"};
const LinkerFileKind sectionPlacementKind = {"Section Placement", "linker_section_placement_file",
                                             "Locating Section Placement File", "Section placement file '"};

} // namespace

bool LinkerFileLocator::isFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool LinkerFileLocator::fileElement(ProjectElement *project, const QString &configuration,
                                    const LinkerFileKind &kind, QString &path) const
{
    ProjectElement *file = m_system.findBuildFileOfType(project, configuration, QLatin1String(kind.fileType));
    if (!file)
        return false;
    file->resolvePaths(configuration);
    path = file->resolvedPath().absoluteFilePath();
    return true;
}

void LinkerFileLocator::reportMissing(ProjectElement *project, const QString &configuration,
                                      const LinkerFileKind &kind, Builder *builder) const
{
    if (!builder)
        return;
    // The value as the user wrote it, before macro expansion.
    const QString named = m_system.value(project, QLatin1String(kind.property), configuration);
    builder->beginStep(project, QLatin1String(kind.stepTitle), configuration, 0);
    builder->warning(QLatin1String(kind.messageStart) + named + QStringLiteral("' does not exist."));
    builder->endStep(project, configuration);
}

QString LinkerFileLocator::inEnclosingProjectDirectory(ProjectElement *element, const QString &path) const
{
    ProjectElement *project = m_system.enclosingProject(element);
    return (project ? project->directory() : QString()) + QLatin1Char('/') + path;
}

bool LinkerFileLocator::locate(ProjectElement *project, const QString &configuration,
                               QString &path, Builder *builder, const LinkerFileKind &kind) const
{
    if (fileElement(project, configuration, kind, path))
        return true;
    const QString named = m_system.value(project, QLatin1String(kind.property), configuration);
    path = named;
    if (named.isEmpty())
        return false;
    path = m_system.expandBuildMacros(project, named, configuration);
    if (isFile(path))
        return true;
    path = inEnclosingProjectDirectory(project, path);
    if (isFile(path))
        return true;
    reportMissing(project, configuration, kind, builder);
    return false;
}

bool LinkerFileLocator::locateMemoryMap(ProjectElement *project, const QString &configuration,
                                        QString &path, Builder *builder) const
{
    return locate(project, configuration, path, builder, memoryMapKind);
}

bool LinkerFileLocator::locateSectionPlacement(ProjectElement *project, const QString &configuration,
                                               QString &path, Builder *builder) const
{
    return locate(project, configuration, path, builder, sectionPlacementKind);
}

bool LinkerFileLocator::locateLinkerScript(ProjectElement *project, const QString &configuration,
                                           QString &path, Builder *builder) const
{
    const LinkerFileKind &kind = linkerScriptKind;
    if (fileElement(project, configuration, kind, path))
        return true;
    if (!m_system.alwaysUsesLinkerScript(project, configuration) &&
        m_system.value(project, QStringLiteral("link_use_linker_script_file"), configuration) != QLatin1String("Yes"))
        return false;
    path = m_system.resolvedValue(project, QLatin1String(kind.property), configuration);
    if (isFile(path))
        return true;
    const QString inProject = inEnclosingProjectDirectory(project, path);
    if (isFile(inProject)) {
        path = inProject;
        return true;
    }
    const QStringList directories = m_system.libraryDirectories(project, configuration);
    for (const QString &directory : directories) {
        const QString inLibrary = directory + QLatin1Char('/') + path;
        if (isFile(inLibrary)) {
            path = inLibrary;
            return true;
        }
    }
    reportMissing(project, configuration, kind, builder);
    return false;
}
