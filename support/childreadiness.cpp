/*
 * Turns a list of child processes into file descriptors that poll() can wait on: one for each
 * child's end where it can be opened, and its open capture pipes. wait() asks descriptors() for
 * the current set, and descriptors() gets each end from endDescriptor(), which caches it by
 * process id between calls. The cache owns the end descriptors, so callers must not close them.
 */
#include "support/childreadiness.h"

#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

ChildReadiness::~ChildReadiness()
{
    for (const auto &[child, descriptor] : m_endDescriptors) {
        if (descriptor >= 0)
            ::close(descriptor);
    }
}

int ChildReadiness::endDescriptor(pid_t child)
{
    const auto found = m_endDescriptors.find(child);
    if (found != m_endDescriptors.end())
        return found->second;
#ifdef SYS_pidfd_open
    // A child that has ended but is not reaped yet still gets one, readable
    // at once.
    const int descriptor = int(::syscall(SYS_pidfd_open, child, 0));
#else
    const int descriptor = -1;
#endif
    if (descriptor >= 0)
        ::fcntl(descriptor, F_SETFD, FD_CLOEXEC);
    // A failed open is cached as -1 too, so it is not tried again while the child stays in the
    // list.
    m_endDescriptors.emplace(child, descriptor);
    return descriptor;
}

std::vector<int> ChildReadiness::descriptors(const std::vector<const Process *> &processes)
{
    std::vector<int> result;
    std::map<pid_t, int> previous;
    // The old cache is set aside and a new one built from the list; what is left in `previous`
    // after the loop is closed.
    previous.swap(m_endDescriptors);
    m_complete = true;
    for (const Process *process : processes) {
        if (!process || !process->isRunning())
            continue;
        const pid_t child = process->processId();
        if (const auto kept = previous.find(child); kept != previous.end()) {
            // Carried over before endDescriptor() looks, so that it finds this entry and opens no
            // second one. The erase keeps the closing loop below away from a descriptor still in
            // use.
            m_endDescriptors.insert(*kept);
            previous.erase(kept);
        }
        const int end = endDescriptor(child);
        if (end >= 0)
            result.push_back(end);
        else
            m_complete = false;
        for (int stream = 0; stream < 2; ++stream) {
            if (const int pipe = process->captureDescriptor(stream); pipe >= 0)
                result.push_back(pipe);
        }
    }
    // Children no longer asked about have been reaped: their descriptors go.
    for (const auto &[child, descriptor] : previous) {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    return result;
}

void ChildReadiness::wait(const std::vector<const Process *> &processes, int milliseconds)
{
    const std::vector<int> watched = descriptors(processes);
    // An empty set that is not complete means children do run, so poll() then serves as a short
    // sleep.
    if (watched.empty() && m_complete)
        return;
    std::vector<pollfd> waiting;
    waiting.reserve(watched.size());
    for (int descriptor : watched)
        waiting.push_back(pollfd{descriptor, POLLIN, 0});
    // A child whose end cannot be watched is looked at again soon.
    const int bound = m_complete ? milliseconds : std::min(milliseconds, 1);
    while (::poll(waiting.data(), nfds_t(waiting.size()), bound) < 0 && errno == EINTR) {
    }
}
