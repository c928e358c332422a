#pragma once

// The running children of a process, read from /proc: tests that start
// gdb or a debugged program through the IDE check that they end with it.

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace testprocess {

// The ids of the running (not zombie) processes whose parent is `parent`
// and whose name is `name` (any name when empty).
inline QList<qint64> childrenNamed(qint64 parent, const QString &name)
{
    QList<qint64> found;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile file(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = file.readAll();
        // pid (comm) state ppid ...: the name may hold blanks, the last ')' ends it.
        const qsizetype open = stat.indexOf('(');
        const qsizetype close = stat.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> rest = stat.mid(close + 2).split(' ');
        if (rest.size() > 1 && rest.at(0) != "Z" && rest.at(1).toLongLong() == parent
            && (name.isEmpty() || QString::fromLocal8Bit(stat.mid(open + 1, close - open - 1)) == name))
            found << pid;
    }
    return found;
}

// The running processes named `name` below `root` at any depth (a board
// that gdb starts through the shell is its grandchild).
inline QList<qint64> descendantsNamed(qint64 root, const QString &name)
{
    QList<qint64> found;
    QList<qint64> parents{root};
    for (int depth = 0; depth < 8 && !parents.isEmpty(); ++depth) {
        QList<qint64> next;
        for (qint64 parent : parents) {
            found += childrenNamed(parent, name);
            next += childrenNamed(parent, QString());
        }
        parents = next;
    }
    return found;
}

// Whether the process runs (exists and is no zombie).
inline bool isRunning(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = file.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    return close > 0 && stat.mid(close + 2, 1) != "Z";
}

// What a failed check says of a process: its name, state, parent and
// signal masks from /proc, or that it is gone.
inline QString describe(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: gone").arg(pid);
    QStringList kept;
    for (const QByteArray &line : file.readAll().split('\n')) {
        for (const char *key : {"Name:", "State:", "PPid:", "SigBlk:", "SigIgn:", "SigCgt:"})
            if (line.startsWith(key))
                kept << QString::fromLatin1(line.simplified());
    }
    return QStringLiteral("%1: ").arg(pid) + kept.join(QStringLiteral(", "));
}

} // namespace testprocess
