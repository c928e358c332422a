#pragma once

// Runs the compilers and binary tools the objectfile tests compare against.
// Arguments go as a vector, never through a shell.

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

#include "tests/testrequire.h"

#include <cstring>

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

// Writes a source file for a compiler run; false unless all of text was
// written.
inline bool writeSourceFile(const QString &path, const char *text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == qint64(std::strlen(text)) && file.flush();
}

// Runs compiler in directory; arguments name the sources, and "-o" output
// follows them. The output's path, or empty when the compiler is missing or
// fails: the tests over built programs skip such a row.
inline QString buildProgram(const QString &directory, const QString &output, const QString &compiler,
                            const QStringList &arguments)
{
    const ToolResult result = runTool(compiler, arguments + QStringList{QStringLiteral("-o"), output}, directory);
    return result.ok ? QDir(directory).filePath(output) : QString();
}

// Whether the program `name` that buildProgram made is there (`path` not
// empty); reports otherwise: its compiler is missing or failed.
inline bool requireBuilt(const QString &path, const QString &name,
                         const std::source_location &where = std::source_location::current())
{
    return testrequire::require(!path.isEmpty(),
                                QStringLiteral("the fixture program %1 is missing: its compiler is not installed "
                                               "(tools/packages.txt) or failed")
                                    .arg(name),
                                where);
}

// Whether any of the fixture programs (name to path) was built; reports
// otherwise.
inline bool requireFixturePrograms(const QMap<QString, QString> &built,
                                   const std::source_location &where = std::source_location::current())
{
    return testrequire::require(!built.isEmpty(),
                                QStringLiteral("every fixture program is missing: no compiler for them is installed "
                                               "(tools/packages.txt)"),
                                where);
}

// One data row for each built program (name to path), in a QString column.
inline void addBuiltRows(const QMap<QString, QString> &built, const char *column = "name")
{
    QTest::addColumn<QString>(column);
    for (const QString &name : built.keys())
        QTest::newRow(qPrintable(name)) << name;
}
