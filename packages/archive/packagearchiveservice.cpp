/*
 * Recognises, lists, unpacks and creates package archives while keeping at most one open between
 * calls. Listing and unpacking both go through opened, which compares a fresh stat of the path
 * with the one remembered and reuses the archive when path and state agree. Indexes count in the
 * order of files(), so those from a listing fit a later extraction while the file is unchanged.
 * Writing uses an archive object of its own.
 */
#include "packages/archive/packagearchiveservice.h"

#include "packages/archive/packagearchive.h"
#include "support/datacursor.h"
#include "support/hexception.h"
#include "support/inputfile.h"

#include <QFile>

#include <sys/stat.h>

PackageArchiveService::PackageArchiveService() = default;

PackageArchiveService::~PackageArchiveService() = default;

bool PackageArchiveService::isPackageArchive(const QString &path)
{
    // A look at the first bytes: never an open that blocks on a pipe.
    QFile file(path);
    if (!openRegularFile(file, unboundedInputFileSize).isEmpty())
        return false;
    const QByteArray head = file.read(8);
    // Eight bytes are required although the magic takes four: a 5-byte file that starts with a
    // magic is no archive.
    if (head.size() < 8)
        return false;
    const quint32 magic = DataCursor(head).u32();
    return magic == 0xB231F47A || magic == 0x4152C3C8 || magic == 0x71F5C6B1;
}

bool PackageArchiveService::stateOf(const QString &path, FileState *state)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    state->device = status.st_dev;
    state->inode = status.st_ino;
    state->size = status.st_size;
    // Nanoseconds in one number: 2 s and 5 ns give 2000000005, so two changes within the same
    // second can still differ.
    state->modified = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return true;
}

PackageArchive &PackageArchiveService::opened(const QString &path)
{
    FileState state;
    // Taken before the archive is opened: a file replaced in between leaves the older state
    // remembered, and the next call opens again.
    const bool known = stateOf(path, &state);
    if (m_archive && known && path == m_path && state == m_state)
        return *m_archive;
    // Dropped first, so a constructor that raises leaves no archive behind that could be taken for
    // this path.
    m_archive.reset();
    auto archive = std::make_unique<PackageArchive>(path);
    m_archive = std::move(archive);
    m_path = path;
    m_state = state;
    return *m_archive;
}

QList<PackageEntry> PackageArchiveService::entries(const QString &archive)
{
    QList<PackageEntry> list;
    for (const PackageArchiveFile *file : opened(archive).files()) {
        const QDateTime time = file->modificationTime();
        list.append({file->name(), time.isValid() ? time.toSecsSinceEpoch() : qint64(0xFFFFFFFF)});
    }
    return list;
}

void PackageArchiveService::extract(const QString &archive, int index, const QString &directory)
{
    PackageArchive &package = opened(archive);
    const QList<PackageArchiveFile *> files = package.files();
    if (index < 0 || index >= files.size())
        throw HException(archive + QStringLiteral(": no entry %1").arg(index));
    // The unpacking has asked about files already there.
    package.extract(files.at(index), directory, true);
}

void PackageArchiveService::write(const QString &archive, const QList<QPair<QString, QString>> &files)
{
    // The archive kept open may be the one replaced.
    if (archive == m_path)
        m_archive.reset();
    try {
        PackageArchive package;
        for (const auto &file : files)
            package.addFile(file.second, file.first);
        package.setVersion(1);
        package.write(archive);
    } catch (const HException &error) {
        // The packaging command shows the text alone: it names the archive.
        throw HException(archive + QStringLiteral(": ") + error.text());
    }
}
