#pragma once

// The Python that the ELF oracle scripts run under: the first python3 that
// can import pyelftools (Debian's python3-pyelftools), or empty.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "tests/testrequire.h"

inline QString pythonWithElftools()
{
    const QStringList candidates{QStandardPaths::findExecutable(QStringLiteral("python3")),
                                 QStringLiteral("/usr/bin/python3")};
    for (const QString &candidate : candidates) {
        if (candidate.isEmpty())
            continue;
        QProcess process;
        process.start(candidate, {QStringLiteral("-c"), QStringLiteral("import elftools")});
        if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0)
            return candidate;
    }
    return QString();
}
