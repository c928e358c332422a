#include "projectsystems/standard/logbytes.h"

#include "support/atomicfile.h"

#include <QFile>
#include <QFileInfo>

bool logbytes::saveLog(const QString &path, const QByteArray &bytes, bool empty, const char *kind, QString &problem)
{
    if (empty) {
        if (!QFileInfo::exists(path) || QFile::remove(path))
            return true;
        problem = path + QStringLiteral(": cannot remove the empty ") + QLatin1String(kind);
        return false;
    }
    // A pipe or a device where the log goes (or a link to one) was no log
    // to read: it makes way for the log, which is a regular file.
    const QFileInfo there(path);
    if ((there.exists() || there.isSymLink()) && !there.isFile() && !there.isDir())
        QFile::remove(path);
    QString error;
    if (!QFileInfo(there.path()).isDir() || writeFileAtomically(path, bytes, &error))
        return true;
    problem = path + QStringLiteral(": cannot write the ") + QLatin1String(kind) + QStringLiteral(": ") + error;
    return false;
}
