#include "debugger/host/processdescendants.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>

namespace {

struct Stat
{
    bool living = false;
    pid_t parent = 0;
    unsigned long long startTime = 0;
};

// pid (comm) state ppid ... starttime (field 22): the name may hold blanks
// and parentheses, the last ')' ends it.
Stat readStat(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.read(4096);
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return {};
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // fields[0] is the state (field 3), so field N is fields[N - 3].
    if (fields.size() < 20)
        return {};
    Stat stat;
    stat.living = fields.at(0) != "Z" && fields.at(0) != "X";
    stat.parent = pid_t(fields.at(1).toLongLong());
    stat.startTime = fields.at(19).toULongLong();
    return stat;
}

bool stillLiving(const ProcessDescendants::Process &process)
{
    const Stat stat = readStat(process.pid);
    return stat.living && stat.startTime == process.startTime;
}

} // namespace

QList<ProcessDescendants::Process> ProcessDescendants::of(pid_t root)
{
    QList<std::pair<pid_t, Stat>> all;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const pid_t pid = pid_t(entry.toLongLong(&numeric));
        if (numeric && pid > 0)
            all.append({pid, readStat(pid)});
    }
    QList<Process> found;
    QList<pid_t> parents{root};
    for (int depth = 0; depth < 8 && !parents.isEmpty(); ++depth) {
        QList<pid_t> next;
        for (const auto &[pid, stat] : all) {
            if (stat.living && parents.contains(stat.parent)) {
                found.append({pid, stat.startTime});
                next.append(pid);
            }
        }
        parents = next;
    }
    return found;
}

void ProcessDescendants::endAll(const QList<Process> &processes, int graceMilliseconds)
{
    QList<Process> living;
    for (const Process &process : processes) {
        if (stillLiving(process)) {
            ::kill(process.pid, SIGTERM);
            living.append(process);
        }
    }
    QElapsedTimer timer;
    timer.start();
    while (!living.isEmpty() && timer.elapsed() < graceMilliseconds) {
        living.removeIf([](const Process &process) { return !stillLiving(process); });
        if (!living.isEmpty())
            QThread::msleep(20);
    }
    for (const Process &process : std::as_const(living)) {
        if (stillLiving(process))
            ::kill(process.pid, SIGKILL);
    }
}
