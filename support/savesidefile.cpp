#include "support/savesidefile.h"

#include "support/recordlock.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes of the saved file's name kept in a side file's name, so that the
// whole name stays within any file-name limit.
constexpr qsizetype keptNameBytes = 200;
// A side file on a file system without locks is taken for dead once it was
// left unchanged this long: a live save writes on, or renames it, at once.
constexpr qint64 lockFreeStaleSeconds = 24 * 60 * 60;

const char *kindName(SaveSideFile::Kind kind)
{
    return kind == SaveSideFile::NewContents ? "saving" : "keeping";
}

// The name of one slot of the kind beside the saved file (an absolute name).
QByteArray sideFileName(const QByteArray &target, SaveSideFile::Kind kind, int slot)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? target.left(slash) : QByteArray();
    return folder + "/." + target.mid(slash + 1).left(keptNameBytes) + '.' + kindName(kind) + '-'
           + QByteArray::number(slot);
}

// The names the side files of this process hold.
QMutex heldNamesMutex;
QSet<QByteArray> heldNames;

enum class Hold { Held, Lost };

// Takes the shared lock on the file open at `descriptor`, on a descriptor
// of its own that outlives the caller's. Lost when a sweep holds the file
// (it is removing it) or the name no longer names it (a sweep removed it
// before it was locked, and someone may have made the slot again): the
// caller then takes another slot.
Hold holdSideFile(int descriptor, const QByteArray &name, int &lock)
{
    lock = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (lock >= 0 && ::flock(lock, LOCK_SH | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(lock);
        lock = -1;
        if (taken)
            return Hold::Lost;
    }
    if (descriptorNamesPath(descriptor, QFile::decodeName(name)))
        return Hold::Held;
    if (lock >= 0)
        ::close(lock);
    lock = -1;
    return Hold::Lost;
}

// Whether the side file open at `descriptor` was left by a save that died.
// flock, not a record lock: it excludes other descriptors of this process
// too, so a sweep here never takes one of this process's own saves for dead.
bool isDead(int descriptor, const struct stat &status)
{
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno == EWOULDBLOCK)
        return false;
    return qint64(status.st_mtime) < QDateTime::currentSecsSinceEpoch() - lockFreeStaleSeconds;
}

void removeIfDead(const QByteArray &name)
{
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat status {};
    // Removed while locked: a save that opened it meanwhile finds its name
    // gone once it gets the lock.
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && isDead(descriptor, status)
        && descriptorNamesPath(descriptor, QFile::decodeName(name)))
        ::unlink(name.constData());
    ::close(descriptor);
}

// Every save looks here first: a few slots, each a look-up of a name that
// is mostly missing, rather than a read of a folder that may be large.
void removeDeadSideFilesBeside(const QByteArray &absoluteName)
{
    for (const SaveSideFile::Kind kind : {SaveSideFile::NewContents, SaveSideFile::OldContents}) {
        for (int slot = 1; slot <= SaveSideFile::slotCount; ++slot)
            removeIfDead(sideFileName(absoluteName, kind, slot));
    }
}

} // namespace

SaveSideFile::SaveSideFile(QByteArray name, int lock) : m_name(std::move(name)), m_lock(lock)
{
    const QMutexLocker locked(&heldNamesMutex);
    heldNames.insert(m_name);
}

bool SaveSideFile::isHeldHere(const QByteArray &name)
{
    const QMutexLocker locked(&heldNamesMutex);
    return heldNames.contains(name);
}

SaveSideFile::~SaveSideFile()
{
    if (isHeld())
        remove();
}

SaveSideFile::SaveSideFile(SaveSideFile &&other) noexcept
    : m_name(std::exchange(other.m_name, QByteArray())), m_lock(std::exchange(other.m_lock, -1))
{
}

SaveSideFile &SaveSideFile::operator=(SaveSideFile &&other) noexcept
{
    if (this != &other) {
        if (isHeld())
            remove();
        m_name = std::exchange(other.m_name, QByteArray());
        m_lock = std::exchange(other.m_lock, -1);
    }
    return *this;
}

SaveSideFile SaveSideFile::create(const QByteArray &target, Kind kind, int &descriptor)
{
    descriptor = -1;
    for (int slot = 1; slot <= slotCount; ++slot) {
        QByteArray name = sideFileName(target, kind, slot);
        const int made = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (made < 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        int lock = -1;
        if (holdSideFile(made, name, lock) == Hold::Held) {
            descriptor = made;
            return SaveSideFile(std::move(name), lock);
        }
        ::close(made);
    }
    errno = EEXIST;
    return {};
}

SaveSideFile SaveSideFile::link(const QByteArray &target, Kind kind)
{
    for (int slot = 1; slot <= slotCount; ++slot) {
        QByteArray name = sideFileName(target, kind, slot);
        if (::linkat(AT_FDCWD, target.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        const int opened = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        int lock = -1;
        if (opened >= 0 && holdSideFile(opened, name, lock) == Hold::Held) {
            ::close(opened);
            return SaveSideFile(std::move(name), lock);
        }
        // A link it cannot hold would look dead. The name is removed only
        // while it still names the saved file; and the saved file may be
        // locked by another program, so no second link is tried: the
        // caller copies instead.
        if (opened < 0 || descriptorNamesPath(opened, QFile::decodeName(name)))
            ::unlink(name.constData());
        if (opened >= 0)
            ::close(opened);
        return {};
    }
    return {};
}

void SaveSideFile::release()
{
    if (isHeld()) {
        const QMutexLocker locked(&heldNamesMutex);
        heldNames.remove(m_name);
    }
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
    m_name.clear();
}

void SaveSideFile::remove()
{
    if (isHeld())
        ::unlink(m_name.constData());
    release();
}

void removeDeadSideFiles(const QString &path)
{
    if (path.isEmpty())
        return;
    const QByteArray absolute = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    removeDeadSideFilesBeside(absolute);
    struct stat status {};
    if (::lstat(absolute.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
        return;
    if (char *resolved = ::realpath(absolute.constData(), nullptr)) {
        const QByteArray target(resolved);
        std::free(resolved);
        if (target != absolute)
            removeDeadSideFilesBeside(target);
    }
}
