#pragma once

#include <sys/types.h>

#include <map>
#include <vector>

class Process;

// What to wait on while many children run at once: the descriptors that
// become readable when one of them reports, that is, output on one of its
// capture pipes or its end. A child's end is watched through a process
// descriptor (pidfd), opened once per child and closed when the child is no
// longer among those asked about. Where the system offers no process
// descriptors, isComplete says so and the owner must also look now and then.
class ChildReadiness
{
public:
    ChildReadiness() = default;
    ~ChildReadiness();
    ChildReadiness(const ChildReadiness &) = delete;
    ChildReadiness &operator=(const ChildReadiness &) = delete;

    // The descriptors to watch for the running processes (those that are
    // not running are left out).
    std::vector<int> descriptors(const std::vector<const Process *> &processes);
    // Whether the last descriptors watch every child's end.
    bool isComplete() const { return m_complete; }
    // Waits at most the time given (1 ms when a child's end cannot be
    // watched) until one of the processes reports; answers at once when
    // none runs.
    void wait(const std::vector<const Process *> &processes, int milliseconds);

private:
    int endDescriptor(pid_t child);

    std::map<pid_t, int> m_endDescriptors; // -1 where none could be opened
    bool m_complete = true;
};
