#pragma once

// Program files for the programming tests, written by the real objcopy of
// Debian's binutils from bytes the test chooses: the bytes go into a raw
// file that objcopy turns into Intel hex ("ihex") or S-records ("srec") at
// the given address.

#include "loadfiletestutil.h"

#include <QDir>
#include <QProcess>
#include <QString>

// The written file, or an empty text with `error` saying why.
inline QString objcopyImage(const QString &directory, const QString &name, const QByteArray &bytes,
                            quint64 address, const QString &format, QString *error)
{
    const QString raw = QDir(directory).filePath(name + QStringLiteral(".bin"));
    const QString path = QDir(directory).filePath(name);
    if (!writeTestFile(raw, bytes)) {
        *error = QStringLiteral("cannot write ") + raw;
        return QString();
    }
    QProcess process;
    process.start(QStringLiteral("objcopy"),
                  {QStringLiteral("-I"), QStringLiteral("binary"), QStringLiteral("-O"), format,
                   QStringLiteral("--change-addresses"), QStringLiteral("0x%1").arg(address, 0, 16), raw, path});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("objcopy: ") + QString::fromLocal8Bit(process.readAllStandardError());
        return QString();
    }
    return path;
}
