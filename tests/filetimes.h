#pragma once

// Another program's write of a file with the modification time it chooses,
// to the nanosecond: the writes that land within the second of a time a
// reader took, which whole seconds cannot tell apart.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <sys/stat.h>

namespace filetimes {

constexpr qint64 perSecond = 1000000000;

// Another time within the same second as `nanoseconds` (since 1970), half
// a second away from it.
inline qint64 sameSecondOtherPart(qint64 nanoseconds)
{
    const qint64 second = nanoseconds - nanoseconds % perSecond;
    return second + (nanoseconds % perSecond + perSecond / 2) % perSecond;
}

// Writes `bytes` over the file (made when missing) and sets its
// modification and access times to `nanoseconds` since 1970.
inline bool writeWithTime(const QString &path, const QByteArray &bytes, qint64 nanoseconds)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        return false;
    const timespec time{time_t(nanoseconds / perSecond), long(nanoseconds % perSecond)};
    const timespec times[2] = {time, time};
    return ::futimens(file.handle(), times) == 0;
}

} // namespace filetimes
