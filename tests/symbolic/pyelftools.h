#pragma once

// The Python that the ELF oracle scripts run under: the first python3 that
// can import pyelftools (Debian's python3-pyelftools), or empty.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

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

// Fails under CI and skips elsewhere when no such Python exists.
#define REQUIRE_ELFTOOLS(python)                                                                   \
    do {                                                                                           \
        if ((python).isEmpty()) {                                                                  \
            if (qEnvironmentVariableIsSet("CI"))                                                   \
                QFAIL("python3 with pyelftools is not installed (Debian python3-pyelftools)");    \
            QSKIP("python3 with pyelftools is not installed (Debian python3-pyelftools)");        \
        }                                                                                          \
    } while (false)
