/*
 * Dates the installation by the oldest of a few of its folders, as the kernel reports them through
 * statx. setInstallDirectory has to run before the first call of installationDate, whose answer is
 * then kept.
 */
#include "support/installationdate.h"

#include "support/installation.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

QDateTime fileCreationTime(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct statx info = {};
    if (statx(AT_FDCWD, name.constData(), 0, STATX_BTIME | STATX_CTIME, &info) != 0)
        return {};
    // The kernel reports in stx_mask which of the requested times it filled in.
    const struct statx_timestamp &time = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_ctime;
    // Cut to milliseconds: 5 s and 1999999 ns give 5001.
    return QDateTime::fromMSecsSinceEpoch(qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000);
}

QDateTime earliestCreationTime(const QString &root, const QStringList &directories)
{
    QDateTime earliest;
    for (const QString &directory : directories) {
        const QDateTime time = fileCreationTime(root + QLatin1Char('/') + directory);
        // A missing folder gives an invalid time and must not take part.
        if (time.isValid() && (!earliest.isValid() || time < earliest))
            earliest = time;
    }
    return earliest;
}

QDateTime installationDate()
{
    static const QDateTime date = earliestCreationTime(
        installDirectory().toString(), {QStringLiteral("bin"), QStringLiteral("html"), QStringLiteral("html/images"),
                                        QStringLiteral("include"), QStringLiteral("lib")});
    return date;
}
