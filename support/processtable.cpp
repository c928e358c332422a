#include "support/processtable.h"

#include <QDir>
#include <QFile>

ProcessStat::ProcessStat(pid_t pid, QString name, char state, pid_t parent, unsigned long long startTime)
    : m_pid(pid), m_name(std::move(name)), m_state(state), m_parent(parent), m_startTime(startTime)
{
}

// pid (comm) state ppid ... starttime (field 22): the name may hold blanks
// and parentheses, the last ')' ends it.
std::optional<ProcessStat> ProcessStat::read(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.read(4096);
    const qsizetype open = text.indexOf('(');
    const qsizetype close = text.lastIndexOf(')');
    if (open < 0 || close < open)
        return std::nullopt;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // fields[0] is the state (field 3), so field N is fields[N - 3].
    if (fields.size() < 20 || fields.at(0).isEmpty())
        return std::nullopt;
    return ProcessStat(pid, QString::fromLocal8Bit(text.mid(open + 1, close - open - 1)), fields.at(0).at(0),
                       pid_t(fields.at(1).toLongLong()), fields.at(19).toULongLong());
}

QList<ProcessStat> ProcessStat::all()
{
    QList<ProcessStat> found;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const pid_t pid = pid_t(entry.toLongLong(&numeric));
        if (!numeric || pid <= 0)
            continue;
        if (std::optional<ProcessStat> stat = read(pid))
            found.append(std::move(*stat));
    }
    return found;
}
