#include "projectexplorer/core/solutionpackages.h"

#include "project/projectelement.h"
#include "support/archiveentryname.h"
#include "support/hexception.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <vector>

SolutionPackageArchives::~SolutionPackageArchives() = default;

namespace {

SolutionPackageArchives *installedArchives = nullptr;

} // namespace

void NullSolutionPackageArchives::extract(const QString &, int, const QString &)
{
    throw HException(QStringLiteral("Package archives are not available."));
}

void NullSolutionPackageArchives::write(const QString &, const QList<QPair<QString, QString>> &)
{
    throw HException(QStringLiteral("Packaging solutions is not available."));
}

SolutionPackageArchives &solutionPackageArchives()
{
    static NullSolutionPackageArchives standIn;
    return installedArchives ? *installedArchives : standIn;
}

void setSolutionPackageArchives(SolutionPackageArchives *archives)
{
    installedArchives = archives;
}

// The directory is made absolute and cleaned once here, because targetOf compares its own cleaned
// targets with it by prefix. An empty fileTime selects the file system.
UnpackPlanner::UnpackPlanner(const QString &directory, FileTime fileTime)
    : m_directory(QDir::cleanPath(QDir(directory).absolutePath())),
      m_fileTime(fileTime ? std::move(fileTime) : FileTime(&UnpackPlanner::fileTimeOnDisk))
{
}

qint64 UnpackPlanner::fileTimeOnDisk(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return 0;
    // Seconds since the epoch are the same in every zone.
    return file.lastModified().toSecsSinceEpoch();
}

QString UnpackPlanner::targetOf(const QString &name) const
{
    QString relative = name;
    // Separators are unified before the check, so that "..\x" is judged as "../x".
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The extractors' rule, and drive letters of names made elsewhere.
    if (!checkArchiveEntryName(relative).isEmpty() || (relative.size() > 1 && relative.at(1) == QLatin1Char(':')))
        return QString();
    const QString target = QDir::cleanPath(m_directory + QLatin1Char('/') + relative);
    // The prefix ends in a separator, so that "/a/bc" does not pass as lying below "/a/b". The
    // root directory already ends in one; a second would match nothing.
    const QString root = m_directory == QLatin1String("/") ? m_directory : m_directory + QLatin1Char('/');
    // The size test refuses a name that leads to the directory itself, such as "." below "/".
    if (!target.startsWith(root) || target.size() <= root.size())
        return QString();
    return target;
}

UnpackStep UnpackPlanner::plan(const PackageEntry &entry) const
{
    UnpackStep step;
    step.target = targetOf(entry.name);
    if (step.target.isEmpty()) {
        step.action = UnpackStep::Refuse;
        return step;
    }
    // For an entry of time 100, a file of time 100 means Skip, 101 means Ask and 99 means Extract.
    // A missing file counts as 0 in fileTimeOnDisk, so an entry with a positive time is extracted.
    const qint64 onDisk = m_fileTime(step.target);
    if (onDisk == entry.time)
        step.action = UnpackStep::Skip;
    else if (onDisk > entry.time)
        step.action = UnpackStep::Ask;
    else
        step.action = UnpackStep::Extract;
    return step;
}

QList<QPair<QString, QString>> solutionTreeFiles(ProjectElement *first, const QString &directoryPath,
                                                QStringList *outside, const QStringList &taken)
{
    QList<QPair<QString, QString>> files;
    const QDir directory(directoryPath);
    QSet<QString> names(taken.cbegin(), taken.cend());
    std::vector<ProjectElement *> pending;
    if (first)
        pending.push_back(first);
    while (!pending.empty()) {
        ProjectElement *element = pending.back();
        pending.pop_back();
        // The sibling goes on the stack before the child, so the child is popped first and the
        // result keeps tree order. The sibling is also pushed before a configuration is skipped;
        // otherwise the rest of its level would be lost.
        if (ProjectElement *next = element->nextSiblingElement())
            pending.push_back(next);
        if (element->isKind(ProjectElement::Configuration))
            continue;
        const bool linkedSolution = element->isKind(ProjectElement::Solution);
        if ((element->isKind(ProjectElement::File) || linkedSolution)
            && !element->fileName().contains(QLatin1Char('$'))) {
            element->resolvePaths(QStringLiteral("Common"));
            const QString path = QFileInfo(element->resolvedPath().toString()).absoluteFilePath();
            const QString relative = directory.relativeFilePath(path);
            // A file on another drive has no relative path and comes back absolute, so both forms
            // mean outside.
            if (relative.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(relative)) {
                if (outside && !outside->contains(path))
                    outside->append(path);
            } else if (!relative.isEmpty() && !names.contains(relative)) {
                names.insert(relative);
                files.append({relative, path});
            }
        }
        // A linked solution is both packed as a file and walked into, so the files below it come
        // along; other file elements are not walked into.
        if (!element->isKind(ProjectElement::File) || linkedSolution) {
            if (ProjectElement *child = element->firstChildElement())
                pending.push_back(child);
        }
    }
    return files;
}

QList<QPair<QString, QString>> solutionPackageFiles(ProjectElement *solution, QStringList *outside)
{
    QList<QPair<QString, QString>> files;
    if (!solution)
        return files;
    solution->resolvePaths(QStringLiteral("Common"));
    const QFileInfo solutionFile(solution->resolvedPath().toString());
    files.append({solutionFile.fileName(), solutionFile.absoluteFilePath()});
    // The solution's own name is passed as taken, so an element that points back to the solution
    // file does not add it twice.
    files += solutionTreeFiles(solution->firstChildElement(), solutionFile.absolutePath(), outside,
                               {solutionFile.fileName()});
    return files;
}
