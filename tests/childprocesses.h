#pragma once

// The running children of a process, read from /proc: tests that start
// gdb or a debugged program through the IDE check that they end with it.

#include "support/processtable.h"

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
    for (const ProcessStat &stat : ProcessStat::all()) {
        if (stat.living() && stat.parent() == parent && (name.isEmpty() || stat.name() == name))
            found << stat.pid();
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
    const std::optional<ProcessStat> stat = ProcessStat::read(pid_t(pid));
    return stat && stat->living();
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
