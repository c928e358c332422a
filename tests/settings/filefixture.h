#pragma once

// Helpers of the page and object-file tests: whole files, the message of a
// thrown HException, and xmllint as the judge of written files.

#include "support/hexception.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The message of the HException the call throws; "<none>" when it throws none.
template<typename Call>
QString thrownText(Call call)
{
    try {
        call();
    } catch (const HException &failure) {
        return failure.text();
    }
    return QStringLiteral("<none>");
}

struct ToolResult
{
    int status = -2; // -2: the tool did not run to its end
    QByteArray output; // standard output, then standard error
};

inline ToolResult xmllint(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xmllint"), arguments);
    ToolResult result;
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.output = process.readAllStandardOutput() + process.readAllStandardError();
    return result;
}
