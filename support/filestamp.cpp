/*
 * Takes a file's stamp from stat or fstat, both of which hand their result to fromStatus so that
 * stamps made from a path and from a descriptor compare equal for the same unchanged file. A
 * failed call yields the default stamp.
 */
#include "support/filestamp.h"

#include <QFile>

#include <sys/stat.h>

FileStamp FileStamp::of(const QString &path)
{
    struct stat status {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return FileStamp();
    return fromStatus(status);
}

FileStamp FileStamp::ofDescriptor(int descriptor)
{
    struct stat status {};
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0)
        return FileStamp();
    return fromStatus(status);
}

FileStamp FileStamp::fromStatus(const struct stat &status)
{
    FileStamp stamp;
    stamp.m_exists = true;
    stamp.m_modifiedNanoseconds = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    stamp.m_size = qint64(status.st_size);
    stamp.m_device = quint64(status.st_dev);
    stamp.m_inode = quint64(status.st_ino);
    return stamp;
}

QDateTime FileStamp::modificationTime() const
{
    if (!m_exists)
        return QDateTime();
    // Rounded down, also before 1970.
    const qint64 perMillisecond = 1000000;
    qint64 milliseconds = m_modifiedNanoseconds / perMillisecond;
    // Division truncates towards zero: -1 ns gives 0 with remainder -1, so one is taken off and
    // the result is -1 ms.
    if (m_modifiedNanoseconds % perMillisecond < 0)
        --milliseconds;
    return QDateTime::fromMSecsSinceEpoch(milliseconds);
}
