/*
 * Wraps the system's file and directory calls for paths held as QString, encoding each name with
 * EncodedFileName on its way to the kernel. Tree operations run on a DirectoryWalker whose
 * callbacks decide whether to enter, skip or stop. Whole-file writes and copies go through
 * AtomicFile: open, write, flush, set attributes, then commit, which comes last. Backups have two
 * routes: rotateBackups moves the file away at once, while keepAsideForBackup before the commit
 * and placeFirstBackup after it leave the file in its place throughout.
 */
#include "support/filesystem.h"

#include "support/atomicfile.h"
#include "support/directorywalker.h"
#include "support/inputfile.h"
#include "support/path.h"
#include "support/textcodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringConverter>
#include <QTextStream>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdlib>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <unistd.h>

namespace {

bool statOf(const QString &path, struct stat &status)
{
    return ::stat(EncodedFileName(path).constData(), &status) == 0;
}

// The walk of the tree helpers below: all entries but hidden ones, in name
// order ignoring case; links to directories are followed, each real
// directory once.
DirectoryWalker treeWalker()
{
    return DirectoryWalker(DirectoryWalker::LinkPolicy::FollowLinks);
}

bool isSameFile(const struct stat &a, const struct stat &b)
{
    // An inode number is unique only within its device, so both must match.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

// --- Directories

bool makeDirectoryPath(const QDir &directory)
{
    if (directory.exists())
        return true;
    if (directory.isRoot())
        return false;
    const QString absolute = directory.absolutePath();
    const QDir parent = parentDirectory(directory);
    // The missing parents are made first: for "/a/b/c" with only "/a" present, the recursion makes
    // "/a/b" and then this call makes "c". The path comparison ends the recursion at the root,
    // which is its own parent. The recursive result is not needed, because mkdir below fails if
    // the parent is still missing.
    if (!parent.exists() && parent.absolutePath() != absolute)
        makeDirectoryPath(parent);
    if (::mkdir(EncodedFileName(absolute).constData(), 0777) == 0)
        return true;
    // Another process may have made it meanwhile.
    return errno == EEXIST && QFileInfo(absolute).isDir();
}

bool makeDirectoryPath(const QString &path)
{
    return makeDirectoryPath(QDir(path));
}

QDir parentDirectory(const QDir &directory)
{
    const QString absolute = directory.absolutePath();
    const qsizetype slash = absolute.lastIndexOf(QLatin1Char('/'));
    // Works on the text alone: "/a/b" gives "/a", while "/a" has its slash at 0 and gives "/". The
    // root gives itself, which the callers that climb test for.
    return QDir(slash > 0 ? absolute.left(slash) : QStringLiteral("/"));
}

bool removeDirectory(const QString &path)
{
    return ::rmdir(EncodedFileName(normalisedPath(path)).constData()) == 0;
}

bool removeDirectoryContents(const QString &path)
{
    // A link is removed, never what it points to.
    DirectoryWalker walker(DirectoryWalker::LinkPolicy::SkipLinks);
    // System makes QDir list broken links and special files too. Left out of the listing, they
    // would stay behind and keep their directory from being removed.
    walker.setListing(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::NoSort);
    const auto visit = [](const DirectoryWalker::Entry &entry) {
        if (entry.isDirectory)
            return DirectoryWalker::Action::Enter;
        removeFile(entry.info.absoluteFilePath());
        return DirectoryWalker::Action::Skip;
    };
    // Files go as they are visited, directories only in this second callback, once their contents
    // have been handled, since rmdir takes only an empty directory. An entry that could not be
    // removed shows in removeDirectoryTree, whose final rmdir then fails.
    walker.walk(path, visit, [](const DirectoryWalker::Entry &entry) { removeDirectory(entry.info.absoluteFilePath()); });
    return true;
}

bool removeDirectoryTree(const QString &path)
{
    removeDirectoryContents(path);
    return removeDirectory(path);
}

// Climbs from the path towards the root, removing directories until one is missing, not empty or
// refuses. With "/a/b/c" empty and another file in "/a", it removes "c" and "b" and stops at "/a".
bool removeEmptyDirectories(const QString &path)
{
    QString current = QDir(path).absolutePath();
    for (;;) {
        const QDir directory(current);
        // Hidden entries are not in this listing; a directory holding only those gets as far as
        // rmdir, which refuses it and ends the climb.
        if (!directory.exists() || !directory.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
            break;
        if (!removeDirectory(current))
            break;
        const QString parent = parentDirectory(directory).absolutePath();
        if (parent == current)
            break;
        current = parent;
    }
    return true;
}

bool changeDirectory(const QString &path)
{
    // The working directory belongs to the whole process, so this changes how relative paths
    // resolve in every thread.
    return ::chdir(EncodedFileName(path).constData()) == 0;
}

QString currentDirectory()
{
    // Given a null buffer and size 0, getcwd allocates as much as the name needs; the result is
    // freed below.
    char *name = ::getcwd(nullptr, 0);
    if (!name)
        return QString();
    const QString text = QFile::decodeName(name);
    std::free(name);
    return text;
}

// Copies the contents of the source, not the source directory itself, into an existing
// destination: "src/x/f" becomes "dst/x/f". Directories that exist already are merged into. The
// first entry that cannot be made or copied stops the walk, and what was copied until then stays.
bool copyDirectoryTree(const QString &source, const QString &destination)
{
    const QFileInfo from(source), to(destination);
    if (!from.exists() || !from.isDir() || !to.exists() || !to.isDir())
        return false;
    // The canonical path is for recognising the destination during the walk, even when it is
    // reached through a link; the absolute one is for building names.
    const QString destinationRoot = to.canonicalFilePath();
    const QString target = to.absoluteFilePath();
    const auto visit = [&](const DirectoryWalker::Entry &entry) {
        const QString counterpart = target + QLatin1Char('/') + entry.relativePath;
        if (entry.info.isDir()) {
            // A destination inside the source would be copied into itself.
            if (entry.info.canonicalFilePath() == destinationRoot)
                return DirectoryWalker::Action::Skip;
            QFileInfo made(counterpart);
            if (!made.exists())
                ::mkdir(EncodedFileName(counterpart).constData(), 0777);
            else if (!made.isDir())
                return DirectoryWalker::Action::Stop;
            // QFileInfo caches what it found before the mkdir, so it must ask again. The answer
            // also covers a directory made by another process meanwhile, for which mkdir itself
            // fails.
            made.refresh();
            return made.isDir() ? DirectoryWalker::Action::Enter : DirectoryWalker::Action::Stop;
        }
        // copyFile gets the counterpart's folder rather than its full name and adds the source's
        // file name itself. Anything that is neither a directory nor a regular file is passed
        // over.
        if (entry.info.isFile() && !copyFile(entry.info.absoluteFilePath(), QFileInfo(counterpart).path(), false))
            return DirectoryWalker::Action::Stop;
        return DirectoryWalker::Action::Skip;
    };
    return treeWalker().walk(from.absoluteFilePath(), visit);
}

void findFilesWithSuffix(const QString &directory, const QString &suffix, QStringList &files)
{
    treeWalker().walk(directory, [&](const DirectoryWalker::Entry &entry) {
        // The suffix is compared with its case and without a dot, and is what follows the last
        // dot: "f.tar.gz" matches "gz", not "tar.gz". Results are appended, so the caller's
        // earlier entries stay.
        if (entry.info.isFile() && entry.info.suffix() == suffix)
            files.append(QFileInfo(entry.path).absoluteFilePath());
        return DirectoryWalker::Action::Enter;
    });
}

qint64 directorySize(const QString &directory)
{
    qint64 total = 0;
    treeWalker().walk(directory, [&total](const DirectoryWalker::Entry &entry) {
        // Adds the length the system reports for each entry, directories included, not the disk
        // blocks in use.
        total += entry.info.size();
        return DirectoryWalker::Action::Enter;
    });
    return total;
}

// --- Files

bool removeFile(const QString &path)
{
    return ::unlink(EncodedFileName(normalisedPath(path)).constData()) == 0;
}

bool isSpecialFile(const QString &path)
{
    const EncodedFileName name(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0)
        return false;
    // lstat found an entry but stat cannot follow it, as with a dangling link: it counts as
    // special. A path with no entry at all has already returned false.
    if (::stat(name.constData(), &status) != 0)
        return true;
    return !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

namespace {

// What directoryFilePath joins: the directory's part, whether a '/' goes
// between, and the name; the name alone (`base` null) when it is absolute.
struct FilePathParts
{
    QStringView base;
    bool separator = false;
};

FilePathParts filePathParts(const QString &directory, const QString &name)
{
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char(':')))
        return {};
    QStringView base = directory.isEmpty() ? QStringView(u".") : QStringView(directory);
    // One trailing slash is dropped so that "dir/" and "dir" both join as "dir/f". The root is
    // kept whole by the size test, and its own slash then makes a separator unnecessary: "/" and
    // "f" give "/f". An empty directory gives "./f", an empty name the directory alone.
    if (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return {base, !name.isEmpty() && !base.endsWith(QLatin1Char('/'))};
}

} // namespace

QString directoryFilePath(const QString &directory, const QString &name)
{
    const FilePathParts parts = filePathParts(directory, name);
    if (parts.base.isNull())
        return name;
    if (parts.separator)
        return parts.base + QLatin1Char('/') + name;
    return parts.base + name;
}

JoinedFilePath::JoinedFilePath(const QString &directory, const QString &name)
{
    const FilePathParts parts = filePathParts(directory, name);
    // An absolute name needs no joining, so nothing is copied into the buffer.
    if (parts.base.isNull()) {
        m_view = name;
        return;
    }
    m_joined.append(parts.base.data(), parts.base.size());
    if (parts.separator)
        m_joined.append(QLatin1Char('/'));
    m_joined.append(name.constData(), name.size());
    m_view = QStringView(m_joined.constData(), m_joined.size());
}

namespace {

// Copies the ASCII characters at the start of the text as bytes, eight at a
// time where the processor has the instructions for it; returns how many it
// copied, which leaves fewer than eight or a non-ASCII one to the caller.
qsizetype asciiPrefixToBytes(const char16_t *text, qsizetype size, char *bytes)
{
    qsizetype i = 0;
#ifdef __SSE2__
    // The mask keeps the bits above the low seven of each UTF-16 unit. A unit is ASCII exactly
    // when none of them is set: 0x0041 leaves 0, 0x00E9 leaves 0x0080.
    const __m128i notAscii = _mm_set1_epi16(short(0xFF80));
    for (; i + 8 <= size; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
        const __m128i high = _mm_and_si128(units, notAscii);
        // A lane that compares equal to zero sets two bits of the byte mask, so eight ASCII units
        // give 0xFFFF. Any other value leaves the whole block to the caller's loop.
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF)
            break;
        // Packing narrows the eight units to eight bytes, and only the low half is stored, so
        // nothing is written past bytes + i + 8.
        _mm_storel_epi64(reinterpret_cast<__m128i *>(bytes + i), _mm_packus_epi16(units, units));
    }
#else
    Q_UNUSED(text);
    Q_UNUSED(size);
    Q_UNUSED(bytes);
#endif
    return i;
}

} // namespace

EncodedFileName::EncodedFileName(QStringView path)
{
    const qsizetype size = path.size();
    const QChar *text = path.constData();
    // The comparison is strict because the terminating null needs a place as well: the text takes
    // size + 1 bytes of the buffer.
    if (size < m_bytes.capacity()) {
        // ASCII is the same in every local 8-bit encoding.
        m_bytes.resize(size + 1);
        char *bytes = m_bytes.data();
        qsizetype i = asciiPrefixToBytes(reinterpret_cast<const char16_t *>(text), size, bytes);
        for (; i < size && text[i].unicode() < 0x80; ++i)
            bytes[i] = char(text[i].unicode());
        if (i == size) {
            bytes[size] = '\0';
            return;
        }
    }
    // Reached by a path too long for the buffer or holding a non-ASCII character. Bytes already
    // copied are discarded and the whole path is encoded afresh, as its other characters may take
    // several bytes each. The length plus one takes in the null that QByteArray keeps after its
    // data.
    const QByteArray bytes = QFile::encodeName(path.toString());
    m_bytes.clear();
    m_bytes.append(bytes.constData(), bytes.size() + 1);
}

bool hasFileEnginePrefix(QStringView path)
{
    for (const QChar c : path) {
        // Only a colon before the first slash counts: ":/icons/a.png" has a prefix, "dir/a:b" has
        // none.
        if (c == QLatin1Char('/'))
            return false;
        if (c == QLatin1Char(':'))
            return true;
    }
    return false;
}

bool isRelativeFilePath(const QString &path)
{
    // Such a path can be absolute without starting with a slash, so Qt decides; for the rest, a
    // look at the first character is enough.
    if (hasFileEnginePrefix(path))
        return QDir::isRelativePath(path);
    return !path.startsWith(QLatin1Char('/'));
}

bool removeFileIn(const QString &directory, const QString &name)
{
    return removeFile(directoryFilePath(directory, name));
}

bool renameFile(const QString &from, const QString &to, bool overwrite)
{
    struct stat status {};
    // lstat sees the link itself, so even a dangling link at the new name counts as occupied. With
    // overwrite, it is unlinked first; unlink refuses a directory, so an existing directory is
    // never replaced.
    const bool occupied = ::lstat(EncodedFileName(to).constData(), &status) == 0;
    if (occupied && !(overwrite && removeFile(to)))
        return false;
    return ::rename(EncodedFileName(from).constData(), EncodedFileName(to).constData()) == 0;
}

bool setFileWritable(const QString &path, bool writable)
{
    const EncodedFileName name(normalisedPath(path));
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return false;
    mode_t mode = status.st_mode & 07777;
    // Only the owner's write bit changes: 0644 becomes 0444 and back, while write bits of group
    // and others stay as they are.
    mode = writable ? (mode | S_IWUSR) : (mode & ~mode_t(S_IWUSR));
    return ::chmod(name.constData(), mode) == 0;
}

bool isFileWriteProtected(const QString &path)
{
    const EncodedFileName name(normalisedPath(path));
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return false;
    // The effective ids decide, as they do for the write itself.
    return !(status.st_mode & S_IWUSR) || ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0;
}

namespace {

QString ownerName(uid_t userId, gid_t groupId)
{
    char room[4096];
    struct passwd account {};
    struct passwd *foundAccount = nullptr;
    struct group team {};
    struct group *foundGroup = nullptr;
    // The name is copied into a QString before the group lookup reuses the same buffer. An id with
    // no entry, or one whose entry does not fit the buffer, is shown as its number.
    const QString userName = ::getpwuid_r(userId, &account, room, sizeof room, &foundAccount) == 0 && foundAccount
                                 ? QString::fromLocal8Bit(foundAccount->pw_name)
                                 : QString::number(userId);
    const QString groupName = ::getgrgid_r(groupId, &team, room, sizeof room, &foundGroup) == 0 && foundGroup
                                  ? QString::fromLocal8Bit(foundGroup->gr_name)
                                  : QString::number(groupId);
    return userName + QLatin1Char(':') + groupName;
}

} // namespace

QString fileOwnerName(const QString &path)
{
    struct stat status {};
    if (::stat(EncodedFileName(normalisedPath(path)).constData(), &status) != 0)
        return QString();
    return ownerName(status.st_uid, status.st_gid);
}

QString processOwnerName()
{
    return ownerName(::geteuid(), ::getegid());
}

bool setFileWritableIn(const QString &directory, const QString &name, bool writable)
{
    return setFileWritable(directoryFilePath(directory, name), writable);
}

int setFileMode(const QString &path, mode_t mode)
{
    // Passes on chmod's own result, 0 for success and -1 for failure, unlike the bool helpers
    // around it.
    return ::chmod(EncodedFileName(path).constData(), mode);
}

int openFileDescriptor(const QString &path, int flags, mode_t mode)
{
    return ::open(EncodedFileName(path).constData(), flags, mode);
}

FILE *openFile(const QString &path, const char *mode)
{
    return std::fopen(EncodedFileName(path).constData(), mode);
}

mode_t fileCreationMask()
{
    // umask() can only be read by changing it, which would race with other
    // threads creating files; the kernel reports it here.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                // The text after the six characters of "Umask:" is octal: "0022" gives 18, which
                // is 022.
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    // The usual mask stands in where the kernel does not report one or /proc cannot be read.
    return 022;
}

bool copyFileAttributes(const QString &from, const QString &to)
{
    struct stat status {};
    if (!statOf(from, status))
        return false;
    const EncodedFileName target(to);
    // The flag 0 makes the call follow a symbolic link, as chmod does. The function's result tells
    // only whether `from` could be examined.
    const timespec times[2] = {status.st_atim, status.st_mtim};
    ::utimensat(AT_FDCWD, target.constData(), times, 0);
    ::chmod(target.constData(), (status.st_mode & 07777) & ~fileCreationMask());
    return true;
}

bool readFileContents(const QString &path, QByteArray &bytes)
{
    bytes.clear();
    // Through the input gate: the file a save compares or keeps may have
    // been swapped for a pipe or a device.
    QString reason;
    return readDescriptorContents(
        openRegularDescriptor(AT_FDCWD, EncodedFileName(path).constData(), unboundedInputFileSize, reason), bytes,
        ReadEnd::Empty);
}

// Takes over a valid descriptor and closes it whether reading succeeds or fails. New bytes are
// appended to what the array holds, but a read error clears the array entirely, so no partial
// contents are handed back.
bool readDescriptorContents(int descriptor, QByteArray &bytes, ReadEnd end)
{
    if (descriptor < 0)
        return false;
    char buffer[16384];
    bool ok = true;
    bool sized = false;
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        // A file larger than the buffer gets its room at once: growing a
        // few megabytes step by step copies them and touches twice the
        // memory. A small file costs no look at its size.
        if (count == ssize_t(sizeof buffer) && !sized) {
            sized = true;
            struct stat status;
            // The reservation is limited to 1 GiB. Larger files are still read, with the array
            // growing as blocks arrive.
            constexpr qint64 mostReserved = qint64(1) << 30;
            if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0
                && status.st_size <= mostReserved)
                bytes.reserve(bytes.size() + qsizetype(status.st_size));
        }
        if (count > 0) {
            bytes.append(buffer, qsizetype(count));
            // A short read ending in a newline is taken as the end without another read, which
            // could block on a source that stays open. A full buffer is never taken so, even if
            // its last byte is a newline.
            if (end == ReadEnd::ShortLine && std::size_t(count) < sizeof buffer && buffer[count - 1] == '\n')
                break;
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            // A read interrupted by a signal does not get here; the loop simply tries it again.
            ok = false;
            break;
        }
    }
    ::close(descriptor);
    if (!ok)
        bytes.clear();
    return ok;
}

qint64 fileModificationTime(const QString &path)
{
    struct stat status {};
    // A file that cannot be examined gives 0, the same value as a file dated to the start of 1970.
    if (!statOf(path, status))
        return 0;
    return qint64(status.st_mtime);
}

bool setFileTimes(const QString &path, const QDateTime &modification, const QDateTime &access)
{
    // utimensat expects the access time first, the reverse of this function's parameters.
    // Fractions of a second are dropped.
    const timespec times[2] = {{time_t(access.toSecsSinceEpoch()), 0}, {time_t(modification.toSecsSinceEpoch()), 0}};
    return ::utimensat(AT_FDCWD, EncodedFileName(path).constData(), times, 0) == 0;
}

bool writeFileContents(const QString &path, const char *bytes, qint64 length, bool readOnly, qint64 time)
{
    struct stat existing {};
    const bool exists = statOf(path, existing);
    // A file that could not be opened for writing is not replaced either.
    if (exists && ::access(EncodedFileName(path).constData(), W_OK) != 0)
        return false;
    AtomicFile file(path);
    // The flush has to come before the times are set, since bytes written later would renew the
    // modification time.
    if (!file.open() || !file.write(bytes, length) || !file.flush())
        return false;
    // A replaced file keeps its mode and a new one starts at 0600; readOnly then takes the owner's
    // write bit, so 0644 becomes 0444.
    mode_t mode = exists ? (existing.st_mode & 07777) : mode_t(0600);
    if (readOnly)
        mode &= ~mode_t(S_IWUSR);
    file.setPermissions(mode);
    const timespec times[2] = {{time_t(time), 0}, {time_t(time), 0}};
    if (!file.writesInPlace() && ::futimens(file.handle(), times) != 0)
        return false;
    return file.commit();
}

bool writeFileContents(const QString &path, const QByteArray &bytes, bool readOnly, qint64 time)
{
    return writeFileContents(path, bytes.constData(), bytes.size(), readOnly, time);
}

bool createSymbolicLink(const QString &target, const QString &link)
{
    // The target is stored as given and need not exist; a relative one is resolved from the link's
    // own folder. An existing entry at the link's name makes the call fail.
    return ::symlink(EncodedFileName(target).constData(), EncodedFileName(link).constData()) == 0;
}

QString readSymbolicLink(const QString &path)
{
    char buffer[4096];
    const ssize_t length = ::readlink(EncodedFileName(path).constData(), buffer, sizeof buffer - 1);
    if (length < 0)
        return QString(QLatin1String(""));
    // readlink adds no terminating null, so the length it returned bounds the name.
    return QFile::decodeName(QByteArray(buffer, length));
}

QString realPath(const QString &path)
{
    char *resolved = ::realpath(EncodedFileName(path).constData(), nullptr);
    // A path that cannot be resolved comes back unchanged, so the result does not prove that the
    // file exists.
    if (!resolved)
        return path;
    const QString text = QFile::decodeName(resolved);
    std::free(resolved);
    return text;
}

bool filesEqual(const QString &a, const QString &b)
{
    QFile first(a), second(b);
    // Different sizes settle the answer without reading, and a missing file equals nothing, not
    // even another missing one.
    if (!first.exists() || !second.exists() || first.size() != second.size())
        return false;
    if (!openRegularFile(first, unboundedInputFileSize).isEmpty()
        || !openRegularFile(second, unboundedInputFileSize).isEmpty())
        return false;
    QByteArray one(65536, Qt::Uninitialized), two(65536, Qt::Uninitialized);
    while (!first.atEnd()) {
        const qint64 n = first.read(one.data(), one.size());
        const qint64 m = second.read(two.data(), two.size());
        if (n != m || n < 0 || std::memcmp(one.constData(), two.constData(), size_t(n)) != 0)
            return false;
        // Both files ended here although atEnd had not said so, as when they shrink during the
        // comparison; without this, the loop might not end.
        if (n == 0)
            break;
    }
    return true;
}

QString backupName(const QString &path, int n, BackupNames names)
{
    if (names == BackupNames::Numbered)
        return path + QLatin1Char('.') + QString::number(n);
    if (n <= 1)
        return path + QLatin1String(".bak");
    return path + QLatin1String(".bak.") + QString::number(n);
}

namespace {

bool entryExists(const QString &path)
{
    struct stat status {};
    // lstat lets a dangling link count as an entry, so it is shifted or removed like any other
    // backup.
    return ::lstat(EncodedFileName(path).constData(), &status) == 0;
}

// Backup `count` goes and backup k becomes backup k + 1, each rename
// replacing the older one at once; failures are passed over. Backup 1 is
// then replaced by whoever renames onto it, so that with a count of 1 it
// never goes missing.
void shiftBackups(const QString &path, int count, BackupNames names)
{
    // With a gap just below the oldest backup, no rename would replace that one, so it is removed
    // here. With a count of 3, no "f.bak.2" and an old "f.bak.3", the latter goes before "f.bak"
    // moves up.
    if (count >= 2 && !entryExists(backupName(path, count - 1, names)) && entryExists(backupName(path, count, names)))
        removeFile(backupName(path, count, names));
    // Runs from the oldest down: with a count of 3, "f.bak.2" becomes "f.bak.3", then "f.bak"
    // becomes "f.bak.2". The other direction would overwrite each backup before it had moved.
    for (int k = count - 1; k >= 1; --k) {
        if (entryExists(backupName(path, k, names)))
            ::rename(EncodedFileName(backupName(path, k, names)).constData(),
                     EncodedFileName(backupName(path, k + 1, names)).constData());
    }
}

std::atomic<bool> backupsByHardLink{true};

SaveSideFile copyAside(const QString &path, const struct stat &old)
{
    QByteArray bytes;
    if (!readFileContents(path, bytes))
        return {};
    int descriptor = -1;
    SaveSideFile copy = SaveSideFile::create(QFile::encodeName(QFileInfo(path).absoluteFilePath()),
                                             SaveSideFile::OldContents, descriptor);
    if (!copy.isHeld())
        return {};
    bool written = writeAllToDescriptor(descriptor, bytes.constData(), bytes.size());
    // The backup keeps what the file had: owner and group where the writer
    // may keep them, then the mode.
    if (written && ::fchown(descriptor, old.st_uid, old.st_gid) != 0)
        (void)::fchown(descriptor, uid_t(-1), old.st_gid);
    // The mode follows the ownership because changing the owner can clear the set-user-ID and
    // set-group-ID bits.
    written = written && ::fchmod(descriptor, old.st_mode & 07777) == 0;
    // A write error may surface only on close, so its result counts too. Close stands first in the
    // expression so that it runs even after an earlier failure.
    written = ::close(descriptor) == 0 && written;
    // Not written whole: removed as it goes.
    return written ? std::move(copy) : SaveSideFile();
}

} // namespace

void setBackupsByHardLink(bool allowed)
{
    backupsByHardLink = allowed;
}

// After this the path itself is free until the caller writes a new file there. An absent file
// shifts nothing, so the existing backups keep their places.
void rotateBackups(const QString &path, int count, BackupNames names)
{
    if (count <= 0 || !entryExists(path))
        return;
    shiftBackups(path, count, names);
    ::rename(EncodedFileName(path).constData(), EncodedFileName(backupName(path, 1, names)).constData());
}

// Must run before the new file is renamed over the old one. The returned object holds the extra
// name, and the caller passes it to placeFirstBackup once the commit has succeeded.
SaveSideFile keepAsideForBackup(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (path.isEmpty() || ::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    // A hard link shares the file's data, so it preserves the old contents only when the save
    // replaces the file by renaming. A write in place would change the kept name as well, and
    // FileBinaryEdit::write therefore does not call this in that case.
    if (backupsByHardLink) {
        // Through a symbolic link: the file it names is kept, as it is the
        // one a save replaces.
        SaveSideFile link =
            SaveSideFile::link(QFile::encodeName(QFileInfo(path).absoluteFilePath()), SaveSideFile::OldContents);
        if (link.isHeld())
            return link;
    }
    return copyAside(path, status);
}

void placeFirstBackup(const QString &path, SaveSideFile aside, int count, BackupNames names)
{
    // With nothing kept there is no new first backup, so shifting would only push out the oldest
    // one and leave a gap.
    if (!aside.isHeld() || count <= 0)
        return;
    shiftBackups(path, count, names);
    if (::rename(aside.name().constData(), EncodedFileName(backupName(path, 1, names)).constData()) != 0)
        return;
    // A rename between two links of one file leaves both (another save kept
    // the same old file as the backup meanwhile): the kept name goes then.
    if (entryExists(QFile::decodeName(aside.name())))
        aside.remove();
    else
        aside.release();
}

bool keepFirstBackupInPlace(const QString &path, BackupNames names)
{
    QByteArray old;
    // The old contents must be read before the file is overwritten, so FileBinaryEdit::write calls
    // this ahead of finishWriting. The backup is only replaced in content; older ones are not
    // shifted.
    if (!readFileContents(path, old))
        return false;
    AtomicFile backup(backupName(path, 1, names));
    backup.allowWritingInPlace();
    return backup.open() && backup.write(old) && backup.commit();
}

TemporaryFile openTemporaryFile(const QString &directory)
{
    QByteArray name = QFile::encodeName(directory + QLatin1String("/tmpXXXXXX"));
    // mkostemp replaces the X characters inside this array and creates the file in the same step,
    // so the array afterwards holds the real name.
    const int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0)
        return {};
    auto file = std::make_unique<QFile>();
    // Once opened this way, the QFile owns the descriptor and closes it. If opening fails,
    // ownership has not passed, so the descriptor is closed and the file removed by hand.
    if (!file->open(descriptor, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        ::unlink(name.constData());
        return {};
    }
    return {QFile::decodeName(name), std::move(file)};
}

QString uniqueFileName(const QString &path, UniqueNames names)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return path;
    const bool parenthesised = names == UniqueNames::Parenthesised;
    // The number goes before the first dot: for a taken "/a/f.tar.gz" the stem is "/a/f" and the
    // suffix "tar.gz", giving "/a/f(1).tar.gz" or, in the plain form, "/a/f2.tar.gz".
    const QString stem = info.path() + QLatin1Char('/') + info.baseName();
    const QString suffix = info.completeSuffix();
    const QString tail = parenthesised && suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    for (qint64 n = parenthesised ? 1 : 2;; ++n) {
        const QString number = parenthesised ? QLatin1Char('(') + QString::number(n) + QLatin1Char(')')
                                             : QString::number(n);
        const QString candidate = stem + number + tail;
        const QFileInfo found(candidate);
        // The link test is needed because exists() follows links and reports a dangling one as
        // absent, though its name is taken.
        if (!found.exists() && !found.isSymLink())
            return candidate;
    }
}

QString readTextFile(const QString &path, const QByteArray &codecName)
{
    const TextCodec codec(codecName);
    // A name that gives no valid codec fails before the file is touched; an empty name selects the
    // stream's default encoding.
    if (!codecName.isEmpty() && !codec.isValid())
        return QString();
    QByteArray bytes;
    if (!readRegularFile(path, bytes).isEmpty())
        return QString();
    // Line ends as a file opened as text reads them.
    bytes.removeIf([](char c) { return c == '\r'; });
    // A valid codec without a stream encoding does its own decoding; the others go through
    // QTextStream. writeTextFile makes the same choice, so both directions agree.
    if (!codecName.isEmpty() && !codec.encoding())
        return codec.decode(bytes);
    QTextStream stream(bytes);
    if (codec.encoding())
        stream.setEncoding(*codec.encoding());
    QString text = stream.readAll();
    if (text.isNull())
        text = QLatin1String("");
    return text;
}

bool writeTextFile(const QString &path, const QString &text, const QByteArray &codecName)
{
    const TextCodec codec(codecName);
    if (!codecName.isEmpty() && !codec.isValid())
        return false;
    QByteArray bytes;
    if (!codecName.isEmpty() && !codec.encoding()) {
        bytes = codec.encode(text);
    } else {
        // The same encoder a text stream would use, so the bytes are as before.
        QTextStream stream(&bytes, QIODevice::WriteOnly | QIODevice::Text);
        if (codec.encoding())
            stream.setEncoding(*codec.encoding());
        stream << text;
        // The stream buffers its output, so neither its status nor the byte array is complete
        // before this. All encoding happens in memory, and a failure leaves the target untouched.
        stream.flush();
        if (stream.status() != QTextStream::Ok)
            return false;
    }
    return writeFileAtomically(path, bytes);
}

bool copyFile(const QString &source, const QString &target, bool createDirectory)
{
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists())
        return false;
    if (createDirectory)
        makeDirectoryPath(QFileInfo(target).absolutePath());
    QString realTarget = target;
    // A directory as target receives the file under its own name: "/a/f.txt" copied to "/b"
    // becomes "/b/f.txt".
    if (QFileInfo(target).isDir())
        realTarget = target + QLatin1Char('/') + sourceInfo.fileName();
    // Writing through a symbolic link keeps the link.
    const QFileInfo targetInfo(realTarget);
    // A dangling link has an empty canonical path; the target then stays the link's own name.
    if (targetInfo.isSymLink() && !targetInfo.canonicalFilePath().isEmpty())
        realTarget = targetInfo.canonicalFilePath();

    // Only a regular file is copied: a pipe would block the copy, a device
    // never end it.
    QString refused;
    const int input =
        openRegularDescriptor(AT_FDCWD, EncodedFileName(source).constData(), unboundedInputFileSize, refused);
    if (input < 0)
        return false;
    struct stat status {}, existing {};
    // Asking the open descriptor ties the mode and times to the file whose bytes are read, even if
    // the name is given to another file meanwhile.
    bool copied = ::fstat(input, &status) == 0;
    // Source and target may be one file under two names, by a link or another spelling. There is
    // nothing to copy then, and the output is not even opened.
    if (copied && statOf(realTarget, existing) && isSameFile(status, existing)) {
        ::close(input);
        return true;
    }
    AtomicFile output(realTarget);
    copied = copied && output.open();
    QByteArray block(131072, Qt::Uninitialized);
    while (copied) {
        const ssize_t count = ::read(input, block.data(), size_t(block.size()));
        if (count == 0)
            break;
        if (count < 0 && errno == EINTR)
            continue;
        // A read error gives a negative count, which ends the loop as a failure before the count
        // can reach write.
        copied = count > 0 && output.write(block.constData(), count);
    }
    ::close(input);
    if (!copied || !output.flush())
        return false;
    // A target written in place keeps its own mode and times. A new file gets the source's, less
    // the creation mask: 0777 with a mask of 022 becomes 0755. This comes after the flush so that
    // no later write renews the time.
    if (!output.writesInPlace()) {
        const timespec times[2] = {status.st_atim, status.st_mtim};
        ::futimens(output.handle(), times);
        output.setPermissions((status.st_mode & 07777) & ~fileCreationMask());
    }
    return output.commit();
}
