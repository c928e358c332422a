#pragma once

// Helpers of the bookmark tests: the independent stream tool in data/.

#include "tests/guitest.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace bookmarktest {

inline QString streamTool()
{
    return QStringLiteral(TESSARY_TEST_DATA "/bookmarkstream.py");
}

// Runs the stream tool once over many commands, one a line with its
// arguments separated by tabs (python3 starts slowly); false after a failure
// (reported through `error`).
inline bool runStreamBatch(const QString &python, const QStringList &commands, QString *error)
{
    QProcess process;
    process.start(python, {streamTool(), QStringLiteral("batch")});
    process.write(commands.join(QLatin1Char('\n')).toUtf8() + '\n');
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        *error = QString::fromUtf8(process.readAllStandardError());
        return false;
    }
    return true;
}

// The lines a decode command wrote for FILE.
inline QStringList decodedLines(const QString &file)
{
    QFile input(file + QStringLiteral(".txt"));
    if (!input.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(input.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace bookmarktest
