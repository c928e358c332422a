#include "support/inputfile.h"

#include <QFile>
#include <QIODevice>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString openRegularFile(QFile &file)
{
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return QStringLiteral("not a regular file");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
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
        read.resize(at + qMax<qint64>(count, 0));
        if (count < 0) {
            reason = device.errorString();
            return false;
        }
        if (count == 0)
            break;
        if (read.size() > limit) {
            reason = tooLarge;
            return false;
        }
    }
    bytes = std::move(read);
    return true;
}
