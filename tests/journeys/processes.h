#pragma once

// The process and file helpers the journeys share: a program run to its
// end, a file read whole, and the processor time a process took.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>

#include <unistd.h>

namespace journey {

struct Run
{
    int status = -1;
    QByteArray output;
    QByteArray error;
};

// Runs a program to its end (killed after `timeoutMs`).
inline Run run(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
               const QString &directory = QString(), int timeoutMs = 30000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {-1, QByteArray(), program.toUtf8() + " did not finish"};
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return {-2, process.readAllStandardOutput(), process.readAllStandardError()};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The processor time (user and system, in seconds) a process has taken so
// far, from /proc; -1 when it cannot be read.
inline double processorSeconds(qint64 pid)
{
    const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    // The fields after the command name in parentheses, which may hold spaces.
    const qsizetype close = stat.lastIndexOf(')');
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    if (close < 0 || fields.size() < 13)
        return -1;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / ticks;
}

// The share of a core a process takes over a measuring window of that many
// milliseconds (the window is what is measured, not a wait); -1 when its
// times cannot be read.
inline double processorShare(qint64 pid, int windowMs)
{
    const double before = processorSeconds(pid);
    QElapsedTimer timer;
    timer.start();
    QTest::qWait(windowMs);
    const double after = processorSeconds(pid);
    if (before < 0 || after < 0)
        return -1;
    return (after - before) / (timer.elapsed() / 1000.0);
}

} // namespace journey
