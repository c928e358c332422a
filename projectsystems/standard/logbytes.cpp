#include "projectsystems/standard/logbytes.h"

#include "support/atomicfile.h"
#include "support/filesystem.h"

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
    if (isSpecialFile(path))
        removeFile(path);
    QString error;
    if (!QFileInfo(QFileInfo(path).path()).isDir() || writeFileAtomically(path, bytes, &error))
        return true;
    problem = path + QStringLiteral(": cannot write the ") + QLatin1String(kind) + QStringLiteral(": ") + error;
    return false;
}
