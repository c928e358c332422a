#pragma once

#include <sys/types.h>

#include <QList>
#include <QString>

#include <optional>

// One line of /proc/PID/stat as the process table's readers need it: the
// name, state, parent and start time (in clock ticks since boot, which
// tells a process from a later one the system gave the same number).
class ProcessStat
{
public:
    ProcessStat(pid_t pid, QString name, char state, pid_t parent, unsigned long long startTime);

    // The process now, or nothing when it is gone or its line is unreadable.
    static std::optional<ProcessStat> read(pid_t pid);
    // Every process of the table now, in no particular order.
    static QList<ProcessStat> all();

    pid_t pid() const { return m_pid; }
    const QString &name() const { return m_name; }
    pid_t parent() const { return m_parent; }
    unsigned long long startTime() const { return m_startTime; }
    // Neither a zombie nor dead: the process still runs.
    bool living() const { return m_state != 'Z' && m_state != 'X'; }

private:
    pid_t m_pid;
    QString m_name;
    char m_state;
    pid_t m_parent;
    unsigned long long m_startTime;
};
