#pragma once

// Packaged solutions (".kwr"): a package archive holding the solution file
// under its plain name and the solution's files under names relative to
// its directory. The archive format belongs to the package library; the
// Project window reaches it through this interface, whose stand-in knows
// no archive and cannot write one.
//
// Unpacking is planned here: each entry's target below the chosen
// directory is compared with what lies there, by the entry's time and the
// file's time as plain seconds since the epoch (no time zone shifts
// either). Names that are absolute or climb out of the directory are
// refused, never joined to it.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct PackageEntry {
    QString name;
    // Seconds since the epoch, as the archive stores it.
    qint64 time = 0;
};

class SolutionPackageArchives
{
public:
    virtual ~SolutionPackageArchives();
    virtual bool isPackageArchive(const QString &path) = 0;
    // The entries in archive order; throws HException when the archive
    // cannot be read.
    virtual QList<PackageEntry> entries(const QString &archive) = 0;
    // Writes entry `index` below `directory` through the checked
    // extraction (no absolute or escaping name is ever written); throws
    // HException when it fails or refuses.
    virtual void extract(const QString &archive, int index, const QString &directory) = 0;
    // Writes the archive: each (entry name, file path) in order; throws
    // HException on failure.
    virtual void write(const QString &archive, const QList<QPair<QString, QString>> &files) = 0;
};

// No file is a package; packaging says it is not available.
class NullSolutionPackageArchives : public SolutionPackageArchives
{
public:
    bool isPackageArchive(const QString &) override { return false; }
    QList<PackageEntry> entries(const QString &) override { return {}; }
    void extract(const QString &archive, int index, const QString &directory) override;
    void write(const QString &archive, const QList<QPair<QString, QString>> &files) override;
};

// The archives of the process: the stand-in until the package library, or
// a test, installs its own (not owned; null puts the stand-in back).
SolutionPackageArchives &solutionPackageArchives();
void setSolutionPackageArchives(SolutionPackageArchives *archives);

// What to do with one entry.
struct UnpackStep {
    enum Action { Skip, Ask, Extract, Refuse };
    Action action = Refuse;
    // The cleaned absolute target below the directory; empty when refused.
    QString target;
};

class UnpackPlanner
{
public:
    // The modification time of a file in epoch seconds, 0 when there is
    // none; the default reads the file system.
    using FileTime = std::function<qint64(const QString &path)>;

    explicit UnpackPlanner(const QString &directory, FileTime fileTime = FileTime());

    UnpackStep plan(const PackageEntry &entry) const;
    // The cleaned target of a name below the directory; empty when the
    // name is empty, absolute, or leaves the directory.
    QString targetOf(const QString &name) const;
    QString directory() const { return m_directory; }

    static qint64 fileTimeOnDisk(const QString &path);

private:
    QString m_directory;
    FileTime m_fileTime;
};

class ProjectElement;

// The archive's entries for a solution element: its file under its plain
// name, then the files and linked solutions below it (configurations
// skipped, names holding a macro left out) under their names relative to
// the solution's directory, each name once. Files outside that directory
// would be refused on unpacking: they are left out and named in `outside`.
QList<QPair<QString, QString>> solutionPackageFiles(ProjectElement *solution, QStringList *outside);

// The walk of both packagings: the files and linked solutions of `first`,
// its following siblings and what lies below them, in tree order
// (configurations skipped, names holding a macro left out), as (name
// relative to the directory, absolute path), each name once and none of
// `taken`; files outside the directory are left out and named in `outside`.
QList<QPair<QString, QString>> solutionTreeFiles(ProjectElement *first, const QString &directory,
                                                QStringList *outside, const QStringList &taken = {});
