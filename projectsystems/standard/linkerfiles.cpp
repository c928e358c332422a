// Finding the description files of a link (linker script, memory map,
// section placement) and checking and cleaning what a link writes besides
// its output file.
//
// Each look-up takes a file element of its type first (not excluded from the
// build), else the file its property names, as given or under the project
// directory (a linker script also in a library directory, and only when one
// is used at all). A named file that is missing is reported as a warning,
// quoting the value as written, in a step of its own when there is a
// builder.

#include "projectsystems/standard/standardprojectsystem.h"

#include "project/builder.h"

#include <QDir>
#include <QFileInfo>

// What differs between the look-ups of the description files.
struct StandardProjectSystem::LinkerFileKind
{
    const char *fileType;
    const char *property;
    const char *stepTitle;
    const char *messageStart;
};

namespace {

using LinkerFileKind = StandardProjectSystem::LinkerFileKind;

const LinkerFileKind linkerScriptKind = {"Linker Script", "link_linker_script_file", "Locating Linker Script File",
                                         "Linker script file '"};
const LinkerFileKind memoryMapKind = {"Memory Map", "linker_memory_map_file", "Locating Memory Map File",
                                      "Memory map file '"};
const LinkerFileKind sectionPlacementKind = {"Section Placement", "linker_section_placement_file",
                                             "Locating Section Placement File", "Section placement file '"};

// A directory of the name is no description file (an empty name joined to
// the project directory names the directory itself).
bool pathExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

bool StandardProjectSystem::linkerFileElement(ProjectElement *project, const QString &configuration,
                                              const LinkerFileKind &kind, QString &path)
{
    ProjectElement *file = findBuildFileOfType(project, configuration, QLatin1String(kind.fileType));
    if (!file)
        return false;
    file->resolvePaths(configuration);
    path = file->resolvedPath().absoluteFilePath();
    return true;
}

void StandardProjectSystem::reportMissingLinkerFile(ProjectElement *project, const QString &configuration,
                                                    const LinkerFileKind &kind, Builder *builder)
{
    if (!builder)
        return;
    // The value as the user wrote it, before macro expansion.
    const QString named = value(project, QLatin1String(kind.property), configuration);
    builder->beginStep(project, QLatin1String(kind.stepTitle), configuration, 0);
    builder->warning(QLatin1String(kind.messageStart) + named + QStringLiteral("' does not exist."));
    builder->endStep(project, configuration);
}

QString StandardProjectSystem::inEnclosingProjectDirectory(ProjectElement *element, const QString &path)
{
    ProjectElement *project = enclosingProject(element);
    return (project ? project->directory() : QString()) + QLatin1Char('/') + path;
}

bool StandardProjectSystem::locateDescriptionFile(ProjectElement *project, const QString &configuration,
                                                  QString &path, Builder *builder, const LinkerFileKind &kind)
{
    if (linkerFileElement(project, configuration, kind, path))
        return true;
    const QString named = value(project, QLatin1String(kind.property), configuration);
    path = named;
    if (named.isEmpty())
        return false;
    path = expandBuildMacros(project, named, configuration);
    if (pathExists(path))
        return true;
    path = inEnclosingProjectDirectory(project, path);
    if (pathExists(path))
        return true;
    reportMissingLinkerFile(project, configuration, kind, builder);
    return false;
}

bool StandardProjectSystem::locateMemoryMapFile(ProjectElement *project, const QString &configuration,
                                                QString &path, Builder *builder)
{
    return locateDescriptionFile(project, configuration, path, builder, memoryMapKind);
}

bool StandardProjectSystem::locateSectionPlacementFile(ProjectElement *project, const QString &configuration,
                                                       QString &path, Builder *builder)
{
    return locateDescriptionFile(project, configuration, path, builder, sectionPlacementKind);
}

bool StandardProjectSystem::locateLinkerScriptFile(ProjectElement *project, const QString &configuration,
                                                   QString &path, Builder *builder)
{
    const LinkerFileKind &kind = linkerScriptKind;
    if (linkerFileElement(project, configuration, kind, path))
        return true;
    if (!alwaysUsesLinkerScript(project, configuration) &&
        value(project, QStringLiteral("link_use_linker_script_file"), configuration) != QLatin1String("Yes"))
        return false;
    path = resolvedValue(project, QLatin1String(kind.property), configuration);
    if (pathExists(path))
        return true;
    const QString inProject = inEnclosingProjectDirectory(project, path);
    if (pathExists(inProject)) {
        path = inProject;
        return true;
    }
    const QStringList directories = libraryDirectories(project, configuration);
    for (const QString &directory : directories) {
        const QString inLibrary = directory + QLatin1Char('/') + path;
        if (pathExists(inLibrary)) {
            path = inLibrary;
            return true;
        }
    }
    reportMissingLinkerFile(project, configuration, kind, builder);
    return false;
}

// Whether the first post-link output exists (true when there is none,
// or with `tolerant`); a missing one is a warning.
bool StandardProjectSystem::additionalOutputsExist(ProjectElement *element, const QString &configuration,
                                                   const QString &outputFile, Builder *builder, bool tolerant)
{
    const QStringList files = postLinkOutputFiles(element, configuration, outputFile);
    if (files.isEmpty() || tolerant)
        return true;
    // The first file stands for the others: they are made by the same step.
    if (QFileInfo::exists(files.first()))
        return true;
    if (builder)
        builder->warning(files.first() + QStringLiteral(" does not exist."));
    return false;
}

// Whether the link's map file exists (true when it writes none); a
// missing one is a note unless `tolerant`.
bool StandardProjectSystem::mapFileExists(ProjectElement *element, const QString &configuration,
                                          const QString &outputFile, Builder *builder, bool tolerant)
{
    QString mapFile;
    if (!mapFilePath(element, configuration, outputFile, mapFile))
        return true;
    if (pathExists(mapFile))
        return true;
    if (QDir::isRelativePath(mapFile)) {
        mapFile = QFileInfo(outputFile).absolutePath() + QLatin1Char('/') + mapFile;
        if (pathExists(mapFile))
            return true;
    }
    if (tolerant)
        return true;
    if (builder)
        builder->note(mapFile + QStringLiteral(" does not exist."));
    return false;
}

// Deletes, in a step of its own, the output and every file the link
// writes besides it.
void StandardProjectSystem::cleanLinkOutputs(ProjectElement *element, const QString &configuration,
                                             const QString &outputFile, Builder *builder)
{
    if (!builder)
        return;
    const QString name = element ? element->displayName() : QString();
    builder->beginStep(element, QStringLiteral("Cleaning '") + name + QLatin1Char('\''), configuration, 0);
    builder->deleteFile(outputFile, true);
    for (const QString &file : postLinkOutputFiles(element, configuration, outputFile))
        builder->deleteFile(file, true);
    QString mapFile;
    if (mapFilePath(element, configuration, outputFile, mapFile))
        builder->deleteFile(mapFile, true);
    QStringList additional;
    additionalOutputFiles(element, configuration, OutputKind::LinkExecutable, outputFile, additional);
    for (const QString &file : additional)
        builder->deleteFile(file, true);
    builder->endStep(element, configuration);
}
