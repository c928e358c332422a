#pragma once

// The process and file helpers the journeys share: a program run to its
// end, a file read whole, and the processor time a process took.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QMultiMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>

#include <csignal>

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

// The processes below `pid` (its children, theirs, ...), read from /proc.
inline QList<qint64> descendants(qint64 pid)
{
    QMultiMap<qint64, qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 child = entry.toLongLong(&number);
        if (!number)
            continue;
        const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(child));
        const qsizetype close = stat.lastIndexOf(')');
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (close >= 0 && fields.size() > 1)
            children.insert(fields.at(1).toLongLong(), child);
    }
    QList<qint64> found;
    QList<qint64> next{pid};
    while (!next.isEmpty()) {
        const QList<qint64> below = children.values(next.takeFirst());
        found += below;
        next += below;
    }
    return found;
}

// Kills what an IDE started (gdb, the emulator gdb runs in a session of its
// own, ...) before the IDE itself: killed alone it would leave them behind,
// an emulator whose gdb is gone spinning a core for the rest of the run.
inline void killWithWhatItStarted(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    for (const qint64 below : descendants(process.processId()))
        ::kill(pid_t(below), SIGKILL);
    process.kill();
    process.waitForFinished();
}

} // namespace journey
