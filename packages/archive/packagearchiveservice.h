#pragma once

// The package archives of packaged solutions (".kwr") for the Project
// window: the solution-package interface of the project explorer answered
// by PackageArchive. The archive last listed stays open while its file is
// unchanged, so an unpacking that asks for the entries and then for each
// entry in turn reads the table once.

#include "projectexplorer/core/solutionpackages.h"

#include <QString>

#include <memory>
#include <sys/types.h>

class PackageArchive;

class PackageArchiveService : public SolutionPackageArchives
{
public:
    PackageArchiveService();
    ~PackageArchiveService() override;

    // Never raises: true when the file starts with one of the three magics
    // of the format, also when reading it then fails (so the failure is
    // reported instead of the file being loaded as a solution).
    bool isPackageArchive(const QString &path) override;
    // Names and times (epoch seconds as stored) in archive order; the
    // archive's HException passes on.
    QList<PackageEntry> entries(const QString &archive) override;
    // The entry below the directory through the checked extraction,
    // replacing what is there (the unpacking asked first).
    void extract(const QString &archive, int index, const QString &directory) override;
    // A new layout-1 archive at the default level, the files added in order;
    // a failure's message begins with the archive's path.
    void write(const QString &archive, const QList<QPair<QString, QString>> &files) override;

private:
    // What tells one state of a file from another.
    struct FileState {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        qint64 modified = 0;
        bool operator==(const FileState &) const = default;
    };
    static bool stateOf(const QString &path, FileState *state);
    PackageArchive &opened(const QString &path);

    std::unique_ptr<PackageArchive> m_archive;
    QString m_path;
    FileState m_state;
};
