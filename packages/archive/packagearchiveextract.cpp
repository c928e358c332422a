// Extraction of package archive entries: files and symbolic links written
// below a directory without ever leaving it, each through a temporary file
// in its folder, the bytes charged to a cancellation token.

#include "packages/archive/packagearchive.h"

#include "support/archiveentryname.h"
#include "support/atomicfile.h"
#include "support/cancellation.h"
#include "support/filedescriptor.h"
#include "support/filesystem.h"
#include "support/hexception.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr qint32 typeMask = 0xF000;
constexpr qint32 regularType = 0x8000;
constexpr qint32 linkType = 0xA000;
constexpr quint64 defaultBudget = quint64(4) << 30;

// Every refusal of this file is about where an entry goes; faults in the
// data come from the archive's reads.
[[noreturn]] void raiseText(const QString &message)
{
    throw PackageOutputError(message.toLocal8Bit().toStdString());
}

// A temporary name in a folder, removed unless kept.
class TemporaryEntry
{
public:
    TemporaryEntry(int folder, const QString &leaf) : m_folder(folder)
    {
        m_name = QFile::encodeName(QStringLiteral(".%1.%2.part").arg(leaf.left(100)).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    }
    ~TemporaryEntry()
    {
        if (!m_kept)
            ::unlinkat(m_folder, m_name.constData(), 0);
    }
    const char *name() const { return m_name.constData(); }
    void keep() { m_kept = true; }

private:
    int m_folder;
    QByteArray m_name;
    bool m_kept = false;
};


// Free bytes of the file system that holds the directory (or its nearest
// existing ancestor); the largest number when it cannot be told.
quint64 freeSpace(const QString &directory)
{
    QString existing = QFileInfo(directory).absoluteFilePath();
    while (!existing.isEmpty() && !QFileInfo::exists(existing) && existing != QLatin1String("/")) {
        const QString parent = QFileInfo(existing).absolutePath();
        // A path that does not get shorter (a resource name) ends the climb.
        if (parent.size() >= existing.size())
            break;
        existing = parent;
    }
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(existing).constData(), &info) != 0)
        return ~quint64(0);
    return quint64(info.f_bavail) * quint64(info.f_frsize);
}

QStringList folderSteps(const QString &name)
{
    QStringList parts = name.split(QLatin1Char('/'));
    parts.removeAll(QString());
    parts.removeAll(QStringLiteral("."));
    return parts;
}

} // namespace

void PackageArchive::extractFile(PackageArchiveFile *file, const QString &path, bool overwrite)
{
    const QFileInfo target(path);
    const QString folderPath = target.absolutePath();
    makeDirectoryPath(folderPath);
    FileDescriptor folder(::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isValid())
        raiseText(QStringLiteral("cannot create output file ") + path);
    writeEntry(folder.get(), target.fileName(), path, file, overwrite, nullptr);
}

void PackageArchive::extract(PackageArchiveFile *file, const QString &directory, bool overwrite)
{
    extractInto(file, file->name(), directory, overwrite, nullptr);
}

void PackageArchive::extractAs(PackageArchiveFile *file, const QString &name, const QString &directory, bool overwrite)
{
    extractInto(file, name, directory, overwrite, nullptr);
}

void PackageArchive::extractAll(const QString &directory, bool overwrite, Cancellation *token)
{
    extractEntries(files(), directory, overwrite, token);
}

void PackageArchive::extractMarked(const QString &directory, bool overwrite, Cancellation *token)
{
    QList<PackageArchiveFile *> marked;
    for (PackageArchiveFile *file : files())
        if (file->isMarked())
            marked.append(file);
    extractEntries(marked, directory, overwrite, token);
}

void PackageArchive::extractEntries(const QList<PackageArchiveFile *> &list, const QString &directory,
                                    bool overwrite, Cancellation *token)
{
    Cancellation fallback = Cancellation::withBudget(std::chrono::milliseconds(0), defaultBudget,
                                                     QStringLiteral("the extraction"));
    if (!token)
        token = &fallback;
    token->throwIfStopped();
    quint64 total = 0;
    for (const PackageArchiveFile *file : list)
        total += quint64(std::max(file->size(), 0));
    // A table may promise far more than the stream holds: nothing is
    // written for an archive that could not fit.
    if (total > token->stepsLeft())
        throw HException("archive too large to extract");
    if (total > freeSpace(directory))
        raiseText(QStringLiteral("not enough disk space in ") + directory);
    for (PackageArchiveFile *file : list)
        extractInto(file, file->name(), directory, overwrite, token);
}

void PackageArchive::extractInto(PackageArchiveFile *file, const QString &name, const QString &directory,
                                 bool overwrite, Cancellation *token)
{
    const qint32 type = file->mode() & typeMask;
    QString linkTarget;
    if (type == linkType) {
        if (file->size() > maxLinkTarget)
            raiseText(QStringLiteral("unsafe symbolic link ") + name);
        linkTarget = QString::fromUtf8(fileContents(file));
        if (linkTarget.isNull())
            linkTarget = QLatin1String("");
    }
    const QString refusal = checkArchiveEntryName(name, linkTarget);
    if (!refusal.isEmpty())
        raiseText(refusal);
    if (type != 0 && type != regularType && type != linkType)
        raiseText(QStringLiteral("unsupported entry type ") + name);
    const QString path = directory + QLatin1Char('/') + name;
    makeDirectoryPath(directory);
    FileDescriptor folder(::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isValid())
        raiseText(QStringLiteral("cannot create output file ") + path);
    const QStringList steps = folderSteps(name);
    // Each folder on the way opened below the last one, never through a link.
    for (qsizetype i = 0; i + 1 < steps.size(); ++i) {
        const QByteArray step = QFile::encodeName(steps.at(i));
        if (::mkdirat(folder.get(), step.constData(), 0777) != 0 && errno != EEXIST)
            raiseText(QStringLiteral("cannot create output file ") + path);
        struct stat status {};
        if (::fstatat(folder.get(), step.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode))
            raiseText(QStringLiteral("unsafe file name ") + name);
        FileDescriptor next(::openat(folder.get(), step.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.isValid())
            raiseText((errno == ELOOP ? QStringLiteral("unsafe file name ") + name
                                 : QStringLiteral("cannot create output file ") + path));
        folder = std::move(next);
    }
    writeEntry(folder.get(), steps.last(), path, file, overwrite, token);
}

void PackageArchive::writeEntry(int folder, const QString &leaf, const QString &path, PackageArchiveFile *file,
                                bool overwrite, Cancellation *token)
{
    const qint32 type = file->mode() & typeMask;
    if (type != 0 && type != regularType && type != linkType)
        raiseText(QStringLiteral("unsupported entry type ") + file->name());
    const QByteArray leafName = QFile::encodeName(leaf);
    struct stat existing {};
    if (!overwrite && ::fstatat(folder, leafName.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
        raiseText(QStringLiteral("cannot overwrite file ") + path);
    TemporaryEntry temporary(folder, leaf);
    if (type == linkType) {
        if (file->size() > maxLinkTarget)
            raiseText(QStringLiteral("cannot create symbolic link ") + path);
        const QByteArray target = fileContents(file);
        if (::symlinkat(target.constData(), folder, temporary.name()) != 0)
            raiseText(QStringLiteral("cannot create symbolic link ") + path);
    } else {
        FileDescriptor out(::openat(folder, temporary.name(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!out.isValid())
            raiseText(QStringLiteral("cannot create output file ") + path);
        forEachChunk(file, [&](const char *bytes, qint32 length) {
            if (token && !token->poll(quint64(length)))
                token->throwIfStopped();
            if (!writeAllToDescriptor(out.get(), bytes, length))
                raiseText(QStringLiteral("cannot write to output file ") + path);
        });
        // Under the process's mask, as a user's own tools make files; the
        // special bits never come from the archive.
        const mode_t mode = mode_t(file->mode() & 0777) & ~fileCreationMask();
        if (::fchmod(out.get(), mode) != 0)
            raiseText(QStringLiteral("cannot set mode of output file ") + path);
        // An entry without a valid time keeps the time it was made with.
        const QDateTime time = file->modificationTime();
        if (time.isValid()) {
            const struct timespec times[2] = {{time_t(time.toSecsSinceEpoch()), 0}, {time_t(time.toSecsSinceEpoch()), 0}};
            ::futimens(out.get(), times);
        }
        // A close can report a write that failed late.
        if (::close(out.release()) != 0 && errno != EINTR)
            raiseText(QStringLiteral("cannot write to output file ") + path);
    }
    const unsigned flags = overwrite ? 0 : RENAME_NOREPLACE;
    int renamed = ::renameat2(folder, temporary.name(), folder, leafName.constData(), flags);
    // A file system without the no-replace rename: checked just before.
    if (renamed != 0 && errno == EINVAL && !overwrite) {
        if (::fstatat(folder, leafName.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
            errno = EEXIST;
        else
            renamed = ::renameat(folder, temporary.name(), folder, leafName.constData());
    }
    if (renamed != 0)
        raiseText(errno == EEXIST ? QStringLiteral("cannot overwrite file ") + path
                             : QStringLiteral("cannot create output file ") + path);
    temporary.keep();
}
