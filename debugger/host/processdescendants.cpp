/*
 * Finds a process's descendants from a single snapshot of the process table and signals them,
 * checking pid and start time again just before each signal. DescendantsRecord gathers the results
 * of repeated walks in one list. That keeps a process reachable after its parent has ended, when a
 * new walk from the root would no longer find it.
 */
#include "debugger/host/processdescendants.h"

#include "support/processtable.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <utility>

namespace {

bool stillLiving(const ProcessDescendants::Process &process)
{
    const std::optional<ProcessStat> stat = ProcessStat::read(process.pid);
    return stat && stat->living() && stat->startTime() == process.startTime;
}

} // namespace

QList<ProcessDescendants::Process> ProcessDescendants::of(pid_t root)
{
    const QList<ProcessStat> all = ProcessStat::all();
    QList<Process> found;
    QList<pid_t> parents{root};
    // Each pass collects one generation. With root 100, child 200 and grandchild 300, the passes
    // append 200, then 300, and the next finds nobody, which ends the loop. The root itself is not
    // in the result.
    for (int depth = 0; depth < 8 && !parents.isEmpty(); ++depth) {
        QList<pid_t> next;
        for (const ProcessStat &stat : all) {
            if (stat.living() && parents.contains(stat.parent())) {
                found.append({stat.pid(), stat.startTime()});
                next.append(stat.pid());
            }
        }
        parents = next;
    }
    return found;
}

void ProcessDescendants::endAll(const QList<Process> &processes, int graceMilliseconds)
{
    QList<Process> living = terminate(processes);
    QElapsedTimer timer;
    timer.start();
    // With a grace of 0 the loop is skipped and SIGKILL follows SIGTERM at once.
    while (!living.isEmpty() && timer.elapsed() < graceMilliseconds) {
        living.removeIf([](const Process &process) { return !stillLiving(process); });
        if (!living.isEmpty())
            QThread::msleep(20);
    }
    kill(living);
}

QList<ProcessDescendants::Process> ProcessDescendants::terminate(const QList<Process> &processes)
{
    QList<Process> living;
    for (const Process &process : processes) {
        if (stillLiving(process)) {
            ::kill(process.pid, SIGTERM);
            living.append(process);
        }
    }
    return living;
}

void ProcessDescendants::kill(const QList<Process> &processes)
{
    for (const Process &process : processes) {
        if (stillLiving(process))
            ::kill(process.pid, SIGKILL);
    }
}

void DescendantsRecord::note(pid_t root, int intervalMilliseconds)
{
    // An invalid timer means nothing limits the next walk, so the first call goes through whatever
    // the interval.
    if (root <= 0 || (intervalMilliseconds > 0 && m_lastNote.isValid() && m_lastNote.elapsed() < intervalMilliseconds))
        return;
    m_lastNote.start();
    for (const ProcessDescendants::Process &found : ProcessDescendants::of(root)) {
        const bool known = std::any_of(m_noted.cbegin(), m_noted.cend(), [&](const ProcessDescendants::Process &noted) {
            return noted.pid == found.pid && noted.startTime == found.startTime;
        });
        if (!known)
            m_noted.append(found);
    }
}

void DescendantsRecord::endAll(int graceMilliseconds)
{
    ProcessDescendants::endAll(std::exchange(m_noted, {}), graceMilliseconds);
    m_lastNote.invalidate();
}

void DescendantsRecord::terminateAll()
{
    // Keeping just the processes that got SIGTERM leaves killAll a shorter list to finish.
    m_noted = ProcessDescendants::terminate(m_noted);
}

void DescendantsRecord::killAll()
{
    ProcessDescendants::kill(std::exchange(m_noted, {}));
    m_lastNote.invalidate();
}
