#pragma once

// Runs an oracle tool of the icon tests from an argument vector and keeps
// what it printed (standard output and error merged).

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace icontest {

struct ToolRun
{
    bool finished = false; // ended normally within the time limit
    int exitCode = -1;
    QByteArray output;
};

inline ToolRun runTool(const QString &program, const QStringList &arguments, int timeoutMs = 120000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun result;
    result.finished = process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = process.readAll();
    return result;
}

} // namespace icontest
