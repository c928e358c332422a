/*
 * Fills a package archive from a solution's tree and derives file names from project elements.
 */
#include "packages/archive/solutioncollect.h"

#include "packages/archive/packagearchive.h"
#include "project/projectelement.h"
#include "projectexplorer/core/solutionpackages.h"

QStringList addSolutionFiles(const QString &solutionDirectory, ProjectElement *element, PackageArchive *archive)
{
    QStringList outside;
    if (!element || !archive)
        return outside;
    // Each pair holds the archive name first and the source second, the reverse of addFile's
    // order. The lookup also skips a name added earlier in this loop.
    for (const auto &file : solutionTreeFiles(element, solutionDirectory, &outside))
        if (!archive->findFile(file.first))
            archive->addFile(file.second, file.first);
    return outside;
}

QString elementFileName(ProjectElement *element, const QString &configuration)
{
    if (!element)
        return QString();
    element->resolvePaths(configuration);
    return element->resolvedPath().fileName();
}
