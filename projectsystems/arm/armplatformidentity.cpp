// The small answers of the ARM platform: the executable extension, the
// secure-gateway import library and the move of texts that still name the
// library's old installation folder.

#include "projectsystems/arm/armplatformprojectsystem.h"

#include "project/projectsystem.h"
#include "support/path.h"

#include <QDir>

namespace {

const QString newLibraryFolder = QStringLiteral("$(PackagesDir)/libraries/libzom");
// The old folders, in the order they are replaced. Neither is a prefix of
// the new folder, so replacing them again changes nothing.
const QString oldLibraryFolders[] = {QStringLiteral("$(StudioDir)/zom"), QStringLiteral("$(PackagesDir)/zom")};

} // namespace

QString ARMPlatformProjectSystem::executableExtension(ProjectElement *element, const QString &configuration)
{
    return layerValue(element, QStringLiteral("use_external_gcc"), configuration) == QLatin1String("Yes")
               ? QStringLiteral(".axf")
               : QStringLiteral(".elf");
}

QString ARMPlatformProjectSystem::cmseImportLibraryFileName(ProjectElement *element, const QString &configuration,
                                                            bool absolute)
{
    const QString path =
        m_projectSystem->resolvedPropertyValue(element, definition(CMSEImportLibraryFileName), configuration);
    if (path.isEmpty() || !absolute || !QDir::isRelativePath(path))
        return path;
    return normalisedPath(m_projectSystem->elementDirectory(element) + QLatin1Char('/') + path);
}

QString ARMPlatformProjectSystem::upgradePath(const QString &text)
{
    QString result = text;
    for (const QString &oldFolder : oldLibraryFolders)
        result.replace(oldFolder, newLibraryFolder);
    return result;
}

void ARMPlatformProjectSystem::upgradeElement(ProjectElement *element)
{
    if (!element)
        return;
    for (const QString &oldFolder : oldLibraryFolders)
        m_projectSystem->replaceInAttributes(element, oldFolder, newLibraryFolder);
    // Configuration children hold the per-configuration values, so they are
    // walked like every other child.
    for (ProjectElement *child = m_projectSystem->firstChildElement(element); child;
         child = child->nextSiblingElement())
        upgradeElement(child);
}
