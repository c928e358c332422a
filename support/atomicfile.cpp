#include "support/atomicfile.h"

#include "support/filesystem.h"
#include "support/signalcleanup.h"

#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes gathered before they go to the system in one write.
constexpr qsizetype bufferLimit = 64 * 1024;

} // namespace

bool writeAllToDescriptor(int descriptor, const char *bytes, qint64 length)
{
    while (length > 0) {
        const ssize_t written = ::write(descriptor, bytes, size_t(qMin<qint64>(length, 1 << 30)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        bytes += written;
        length -= written;
    }
    return true;
}

namespace {

bool isDeviceLike(mode_t mode)
{
    return S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode);
}

// The target with a symbolic link to an existing file resolved, so that the
// link stays and the file it names is replaced. A dangling link is replaced
// itself.
QByteArray resolvedName(const QString &target)
{
    const QByteArray name = QFile::encodeName(QFileInfo(target).absoluteFilePath());
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
        return name;
    char *resolved = ::realpath(name.constData(), nullptr);
    if (!resolved)
        return name;
    const QByteArray result(resolved);
    std::free(resolved);
    return result;
}

QByteArray directoryOf(const QByteArray &absoluteName)
{
    const qsizetype slash = absoluteName.lastIndexOf('/');
    return slash > 0 ? absoluteName.left(slash) : QByteArray("/");
}

// Makes a rename in the directory durable. Some file systems cannot sync a
// directory; the file is in place by then either way, so this is not a
// failure of the write.
void syncDirectory(const QByteArray &directory)
{
    const int descriptor = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

std::atomic<bool> atomicFilesSyncToDisk{true};

} // namespace

void AtomicFile::setSyncToDiskByDefault(bool sync)
{
    atomicFilesSyncToDisk = sync;
}

AtomicFile::AtomicFile(const QString &target) : m_target(target) {}

AtomicFile::~AtomicFile()
{
    discard();
}

void AtomicFile::setTemporaryPath(const QString &path)
{
    m_temporaryName = QFile::encodeName(path);
}

void AtomicFile::setPermissions(mode_t mode)
{
    m_permissions = mode & 07777;
    m_permissionsGiven = true;
}

QString AtomicFile::writingPath() const
{
    return QFile::decodeName(m_inPlace ? m_targetName : m_temporaryName);
}

bool AtomicFile::fail(const QString &step)
{
    const int error = errno;
    if (!m_failed)
        m_error = step + QLatin1String(": ") + QString::fromLocal8Bit(std::strerror(error));
    m_failed = true;
    return false;
}

bool AtomicFile::open()
{
    if (isOpen() || m_finished || m_target.isEmpty())
        return false;
    m_failed = false;
    m_error.clear();
    // A caller that names the temporary file places it beside the target as
    // given, so a link there is replaced rather than followed elsewhere.
    m_targetName = m_temporaryName.isEmpty() ? resolvedName(m_target)
                                             : QFile::encodeName(QFileInfo(m_target).absoluteFilePath());
    struct stat status {};
    const bool exists = ::stat(m_targetName.constData(), &status) == 0;
    if (exists && isDeviceLike(status.st_mode))
        return openInPlace();
    // A side file this process holds is its own until it lets go: a file
    // renamed over it would not be held, and another run would take it for
    // one left by a writer that died.
    if (exists && S_ISREG(status.st_mode) && m_temporaryName.isEmpty() && SaveSideFile::isHeldHere(m_targetName))
        return openInPlace(O_TRUNC);
    if (exists && S_ISDIR(status.st_mode)) {
        errno = EISDIR;
        return fail(QStringLiteral("cannot replace ") + m_target);
    }
    if (!m_permissionsGiven)
        m_permissions = exists ? (status.st_mode & 07777) : (0666 & ~fileCreationMask());
    m_keepsOwner = exists;
    m_owner = status.st_uid;
    m_group = status.st_gid;
    // What writers of this target left when they were killed goes before
    // this one adds its own (a caller that names the temporary holds its
    // lock and replaces a file left there).
    if (m_temporaryName.isEmpty())
        removeDeadSideFiles(m_target);
    return openTemporary(exists && S_ISREG(status.st_mode));
}

bool AtomicFile::openInPlace(int flags)
{
    m_inPlace = true;
    m_temporaryName.clear();
    // Never an open that waits: a pipe with no reader fails at once
    // (ENXIO) instead of holding the writer until someone reads it.
    m_descriptor = ::open(m_targetName.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | flags);
    if (m_descriptor < 0)
        return fail(QStringLiteral("cannot open ") + m_target);
    ::fcntl(m_descriptor, F_SETFL, ::fcntl(m_descriptor, F_GETFL) & ~O_NONBLOCK);
    return true;
}

bool AtomicFile::openTemporary(bool overwritable)
{
    if (!m_temporaryName.isEmpty()) {
        // A file left there by a writer that died; whoever holds the name's
        // lock owns it.
        if (::unlink(m_temporaryName.constData()) != 0 && errno != ENOENT)
            return fail(QStringLiteral("cannot remove ") + writingPath());
        m_descriptor = ::open(m_temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_descriptor < 0)
            return fail(QStringLiteral("cannot create ") + writingPath());
        m_cleanupSlot = registerSignalCleanupFile(m_temporaryName.constData());
        return true;
    }
    // Named after the target for whoever finds one left by a crash.
    m_sideFile = SaveSideFile::create(m_targetName, SaveSideFile::NewContents, m_descriptor);
    if (!m_sideFile.isHeld()) {
        const int refusal = errno;
        if (overwritable && m_inPlaceAllowed && (refusal == EACCES || refusal == EPERM || refusal == EROFS))
            return openOverwriting(refusal);
        errno = refusal;
        return fail(QStringLiteral("cannot create a file beside ") + m_target);
    }
    m_temporaryName = m_sideFile.name();
    m_cleanupSlot = registerSignalCleanupFile(m_temporaryName.constData());
    return true;
}

// The folder refused the temporary file: the file itself, when this process
// may read and write it, is written in place; otherwise the folder is named
// as the reason.
bool AtomicFile::openOverwriting(int refusal)
{
    m_descriptor = ::open(m_targetName.constData(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (m_descriptor < 0) {
        errno = refusal;
        return fail(QStringLiteral("cannot create a file in the folder ") + QFile::decodeName(directoryOf(m_targetName))
                    + QStringLiteral(" beside ") + m_target);
    }
    m_inPlace = true;
    m_overwrites = true;
    return true;
}

// The replaced file's owner and group for its successor. Only a privileged
// writer may give a file away; a refusal fails the write unless the caller
// allowed the change, and then the group alone is kept where the writer
// belongs to it, the new file belonging to the writer (as any file it
// creates would).
bool AtomicFile::keepOwner()
{
    if (!m_keepsOwner)
        return true;
    struct stat status {};
    if (::fstat(m_descriptor, &status) != 0)
        return fail(QStringLiteral("cannot read the owner of ") + writingPath());
    if (status.st_uid == m_owner && status.st_gid == m_group)
        return true;
    if (::fchown(m_descriptor, m_owner, m_group) == 0)
        return true;
    if (!m_ownerChangeAllowed)
        return fail(QStringLiteral("cannot keep the owner of ") + m_target);
    if (status.st_gid != m_group)
        (void)::fchown(m_descriptor, uid_t(-1), m_group);
    return true;
}

bool AtomicFile::keepsOwner(const QString &target)
{
    struct stat status {};
    if (::stat(resolvedName(target).constData(), &status) != 0 || isDeviceLike(status.st_mode) || ::geteuid() == 0)
        return true;
    if (status.st_uid != ::geteuid())
        return false;
    if (status.st_gid == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    QVarLengthArray<gid_t, 32> groups(count);
    const int listed = ::getgroups(count, groups.data());
    const auto end = groups.begin() + qMax(listed, 0);
    return std::find(groups.begin(), end, status.st_gid) != end;
}

bool AtomicFile::mayCreateBeside(const QString &target)
{
    return ::faccessat(AT_FDCWD, directoryOf(resolvedName(target)).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool AtomicFile::write(const char *data, qint64 length)
{
    if (!isOpen() || m_failed || length < 0)
        return false;
    // The old contents stay whole until the new ones are complete.
    if (m_overwrites) {
        m_buffer.append(data, length);
        return true;
    }
    // The buffer's room once, at its size (growing by appends would double it
    // past the limit).
    if (m_buffer.capacity() < bufferLimit)
        m_buffer.reserve(bufferLimit);
    if (m_buffer.size() + length <= bufferLimit) {
        m_buffer.append(data, length);
        return true;
    }
    if (!flush())
        return false;
    if (length <= bufferLimit) {
        m_buffer.append(data, length);
        return true;
    }
    return writeAllToDescriptor(m_descriptor, data, length) || fail(QStringLiteral("cannot write ") + writingPath());
}

bool AtomicFile::flush()
{
    if (!isOpen() || m_failed)
        return false;
    if (m_overwrites)
        return true;
    const bool written = writeAllToDescriptor(m_descriptor, m_buffer.constData(), m_buffer.size());
    // Emptied, not freed: a large file fills the buffer again and again, and a
    // fresh buffer each time would leave holes that split the heap.
    m_buffer.resize(0);
    return written || fail(QStringLiteral("cannot write ") + writingPath());
}

bool AtomicFile::finishWriting()
{
    if (m_finished)
        return !m_failed;
    if (!flush()) {
        discard();
        return false;
    }
    bool done = true;
    // A device or a pipe cannot be synced; it has nothing to keep.
    if (m_overwrites) {
        done = overwrite();
    } else if (!m_inPlace) {
        // Owner and group before the mode: a change of owner clears the
        // set-user-ID and set-group-ID bits, which the mode then sets again.
        done = keepOwner()
               && (::fchmod(m_descriptor, m_permissions) == 0 || fail(QStringLiteral("cannot set the mode of ") + writingPath()))
               && (!atomicFilesSyncToDisk || ::fsync(m_descriptor) == 0 || fail(QStringLiteral("cannot sync ") + writingPath()));
    }
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    // A close can report a write that failed late (on a network file system).
    if (::close(descriptor) != 0 && errno != EINTR)
        done = done && fail(QStringLiteral("cannot write ") + writingPath());
    m_finished = true;
    if (!done) {
        discard();
        return false;
    }
    return true;
}

// The new contents over the old ones, which are kept in memory until the
// new ones are on disk: a step that fails writes them back.
bool AtomicFile::overwrite()
{
    if (m_permissionsGiven && ::fchmod(m_descriptor, m_permissions) != 0)
        return fail(QStringLiteral("cannot set the mode of ") + m_target);
    QByteArray old;
    if (!readFileContents(QFile::decodeName(m_targetName), old))
        return fail(QStringLiteral("cannot read ") + m_target);
    const bool written = writeAllToDescriptor(m_descriptor, m_buffer.constData(), m_buffer.size())
                         && ::ftruncate(m_descriptor, off_t(m_buffer.size())) == 0
                         && (!atomicFilesSyncToDisk || ::fsync(m_descriptor) == 0);
    m_buffer.clear();
    if (written)
        return true;
    const int error = errno;
    const bool restored = putBack(old);
    errno = error;
    fail(QStringLiteral("cannot write ") + m_target);
    m_error += restored ? QStringLiteral(" (its old contents were written back)")
                        : QStringLiteral(" (its old contents could not be written back)");
    return false;
}

bool AtomicFile::putBack(const QByteArray &old)
{
    return ::lseek(m_descriptor, 0, SEEK_SET) == 0 && writeAllToDescriptor(m_descriptor, old.constData(), old.size())
           && ::ftruncate(m_descriptor, off_t(old.size())) == 0 && ::fsync(m_descriptor) == 0;
}

bool AtomicFile::commit()
{
    if (!isOpen() && !m_finished)
        return false;
    if (!finishWriting())
        return false;
    if (m_inPlace)
        return true;
    if (::rename(m_temporaryName.constData(), m_targetName.constData()) != 0) {
        fail(QStringLiteral("cannot replace ") + m_target);
        discard();
        return false;
    }
    forgetTemporary();
    if (atomicFilesSyncToDisk)
        syncDirectory(directoryOf(m_targetName));
    return true;
}

void AtomicFile::discard()
{
    m_buffer.clear();
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
    if (!m_inPlace && !m_temporaryName.isEmpty()) {
        ::unlink(m_temporaryName.constData());
        forgetTemporary();
    }
}

// Once the name is gone (renamed or removed); the registration ends first,
// as the handler reads the name's bytes.
void AtomicFile::forgetTemporary()
{
    releaseSignalCleanupFile(m_cleanupSlot);
    m_cleanupSlot = -1;
    m_sideFile.release();
    m_temporaryName.clear();
}

bool writeFileAtomically(const QString &path, QByteArrayView bytes, QString *errorText)
{
    AtomicFile file(path);
    const bool written = file.open() && file.write(bytes) && file.commit();
    if (!written && errorText)
        *errorText = file.errorString();
    return written;
}
