#pragma once

// Runs the compilers and binary tools the objectfile tests compare against.
// Arguments go as a vector, never through a shell.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

struct ToolResult
{
    bool ok = false;
    QByteArray out;
    QString error;
};

inline ToolResult runTool(const QString &program, const QStringList &arguments,
                          const QString &workingDirectory = QString())
{
    ToolResult result;
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty()) {
        result.error = program + QLatin1String(" not installed");
        return result;
    }
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(found, arguments);
    if (!process.waitForFinished(120000)) {
        result.error = program + QLatin1String(" did not finish");
        return result;
    }
    result.out = process.readAllStandardOutput();
    const QByteArray err = process.readAllStandardError();
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!result.ok)
        result.error = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QLatin1String(": ")
            + QString::fromLocal8Bit(err);
    return result;
}

// Runs a tool and fails the current test when it fails.
#define RUN_TOOL(result, program, ...)                                                    \
    const ToolResult result = runTool(QStringLiteral(program), __VA_ARGS__);              \
    if (!result.ok)                                                                       \
        QFAIL(qPrintable(result.error))
