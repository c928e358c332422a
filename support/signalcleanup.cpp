/*
 * Keeps a table of file names in atomic slots: registering claims a null slot, releasing nulls it,
 * and the signal handler unlinks what is still listed before raising the signal again.
 */
#include "support/signalcleanup.h"

#include <array>
#include <atomic>

#include <signal.h>
#include <unistd.h>

namespace {

std::array<std::atomic<const char *>, 32> cleanupSlots{};

void removeAndEnd(int signalNumber)
{
    for (std::atomic<const char *> &slot : cleanupSlots)
        if (const char *name = slot.load())
            ::unlink(name);
    // The default action must be in place before the raise, so that the process ends by the signal
    // itself and its parent sees that.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    ::sigemptyset(&standard.sa_mask);
    ::sigaction(signalNumber, &standard, nullptr);
    ::raise(signalNumber);
}

} // namespace

int registerSignalCleanupFile(const char *name)
{
    for (std::size_t i = 0; i < cleanupSlots.size(); ++i) {
        // Reset for each slot, because a failed exchange stores the slot's current name here; the
        // exchange keeps two threads from claiming one slot.
        const char *expected = nullptr;
        if (cleanupSlots[i].compare_exchange_strong(expected, name))
            return int(i);
    }
    return -1;
}

void releaseSignalCleanupFile(int slot)
{
    // The -1 of a failed registration is ignored here.
    if (slot >= 0 && std::size_t(slot) < cleanupSlots.size())
        cleanupSlots[std::size_t(slot)].store(nullptr);
}

void removeFilesOnSignals(std::initializer_list<int> signalNumbers)
{
    for (const int signalNumber : signalNumbers) {
        struct sigaction previous {};
        if (::sigaction(signalNumber, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction handler {};
        handler.sa_handler = removeAndEnd;
        ::sigemptyset(&handler.sa_mask);
        // Once only: the handler ends the process by the default action.
        handler.sa_flags = SA_RESETHAND;
        ::sigaction(signalNumber, &handler, nullptr);
    }
}
