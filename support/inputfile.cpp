/*
 * Reads whole files within a size limit and accepts regular files only. readRegularFile opens
 * through openRegularFile, which gets a checked descriptor from openRegularDescriptor, and then
 * collects the content with readBoundedInput. Failures travel as reason text, where an empty
 * reason means success.
 */
#include "support/inputfile.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why a file of this status is not read; empty when it is.
QString refusal(const struct stat &status, qint64 limit)
{
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("not a regular file");
    if (qint64(status.st_size) > limit)
        return QStringLiteral("file too large");
    return QString();
}

} // namespace

int openRegularDescriptor(int directory, const char *name, qint64 limit, QString &reason)
{
    struct stat status {};
    // Checked before opening, since opening a device or a FIFO can itself have effects. The flag 0
    // follows symbolic links, so the target is what gets judged.
    if (::fstatat(directory, name, &status, 0) != 0) {
        reason = systemReason(errno);
        return -1;
    }
    reason = refusal(status, limit);
    if (!reason.isEmpty())
        return -1;
    // Should the name have become a FIFO since the check, O_NONBLOCK keeps the open from waiting
    // for a writer. It is cleared again before the descriptor is returned.
    const int fd = ::openat(directory, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        reason = systemReason(errno);
        return -1;
    }
    // The name may have been given to another file between the two calls; only this status surely
    // describes the file that was opened.
    if (::fstat(fd, &status) != 0) {
        reason = systemReason(errno);
        ::close(fd);
        return -1;
    }
    reason = refusal(status, limit);
    if (!reason.isEmpty()) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

QString openRegularFile(QFile &file, qint64 limit)
{
    QString reason;
    const int fd = openRegularDescriptor(AT_FDCWD, QFile::encodeName(file.fileName()).constData(), limit, reason);
    if (fd < 0)
        return reason;
    // AutoCloseHandle hands the descriptor to the QFile. If the open fails it is still owned here
    // and has to be closed.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file.errorString();
    }
    return QString();
}

bool readBoundedInput(QIODevice &device, qint64 limit, QByteArray &bytes, QString &reason, QByteArray buffer)
{
    const QString tooLarge = QStringLiteral("file too large");
    if (!device.isSequential() && device.size() > limit) {
        reason = tooLarge;
        return false;
    }
    // Read in blocks: a device need not know its size. A file's size, when
    // known, sizes the buffer once.
    QByteArray read = std::move(buffer);
    // Drops the content of the passed buffer but lets its allocation be reused.
    read.resize(0);
    const qsizetype block = 1 << 16;
    // One byte past the size: the read that finds the end.
    if (!device.isSequential())
        read.reserve(qsizetype(device.size()) + 1);
    for (;;) {
        const qsizetype at = read.size();
        // Into the room there is, else a block more.
        const qsizetype room = read.capacity() - at;
        const qsizetype chunk = room > 0 ? room : block;
        read.resize(at + chunk);
        const qint64 count = device.read(read.data() + at, chunk);
        // Cuts off the part the read did not fill; an error, reported as -1, adds nothing.
        read.resize(at + qMax<qint64>(count, 0));
        if (count < 0) {
            reason = device.errorString();
            return false;
        }
        if (count == 0)
            break;
        // The size test above cannot cover sequential devices or a file that grows while it is
        // read. Exactly `limit` bytes are still accepted.
        if (read.size() > limit) {
            reason = tooLarge;
            return false;
        }
    }
    // The caller's bytes are replaced only after a complete read.
    bytes = std::move(read);
    return true;
}

QString cannotReadMessage(const QString &path, const QString &reason)
{
    // The reason is added only while the path exists; for a missing file the short message is
    // used.
    return QFileInfo::exists(path) ? QStringLiteral("Cannot open %1 for reading: %2").arg(path, reason)
                                   : QStringLiteral("Cannot open %1 for reading").arg(path);
}

QString readRegularFile(const QString &path, QByteArray &bytes, qint64 limit)
{
    bytes.clear();
    QFile file(path);
    QString reason = openRegularFile(file, limit);
    if (reason.isEmpty())
        readBoundedInput(file, limit, bytes, reason);
    if (!reason.isEmpty())
        bytes.clear();
    return reason;
}
