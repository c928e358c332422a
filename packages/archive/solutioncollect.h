#pragma once

#include <QString>
#include <QStringList>

class PackageArchive;
class ProjectElement;

// A solution's files gathered into a package archive: the files and linked
// solutions of `element`, its following siblings and what lies below them
// (the project explorer's walk, shared with its packaging), each under its
// name relative to the solution directory unless the archive has that name
// already. Files outside the directory would be refused on extraction: they
// are left out and their paths returned. Errors of addFile pass on; what
// was added before stays.
QStringList addSolutionFiles(const QString &solutionDirectory, ProjectElement *element, PackageArchive *archive);

// The last component of the element's path resolved for the configuration.
QString elementFileName(ProjectElement *element, const QString &configuration);
