// Checking and cleaning what a link writes besides its output file, and the
// system's front of the description-file look-ups (linkerfilelocator.h).

#include "projectsystems/standard/standardprojectsystem.h"

#include "project/builder.h"

#include <QDir>
#include <QFileInfo>

bool StandardProjectSystem::locateLinkerScriptFile(ProjectElement *project, const QString &configuration,
                                                   QString &path, Builder *builder)
{
    return m_linkerFiles.locateLinkerScript(project, configuration, path, builder);
}

bool StandardProjectSystem::locateMemoryMapFile(ProjectElement *project, const QString &configuration,
                                                QString &path, Builder *builder)
{
    return m_linkerFiles.locateMemoryMap(project, configuration, path, builder);
}

bool StandardProjectSystem::locateSectionPlacementFile(ProjectElement *project, const QString &configuration,
                                                       QString &path, Builder *builder)
{
    return m_linkerFiles.locateSectionPlacement(project, configuration, path, builder);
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
    if (LinkerFileLocator::isFile(mapFile))
        return true;
    if (QDir::isRelativePath(mapFile)) {
        mapFile = QFileInfo(outputFile).absolutePath() + QLatin1Char('/') + mapFile;
        if (LinkerFileLocator::isFile(mapFile))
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
