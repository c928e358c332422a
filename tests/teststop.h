#pragma once

// The stop token of a test that shows an endless run ending: with a deadline
// of its own, or with none and cancelled from another thread a moment after
// the run began (as a stop button would). The cancelling thread is joined
// when the object goes, so a failing check cannot leave it running.

#include "support/cancellation.h"

#include <QString>

#include <chrono>
#include <thread>

class TestStop
{
public:
    TestStop(bool cancelFromThread, const QString &what,
             std::chrono::milliseconds deadline = std::chrono::milliseconds(150),
             std::chrono::milliseconds cancelAfter = std::chrono::milliseconds(100))
        : token(cancelFromThread ? Cancellation() : Cancellation::withBudget(deadline))
    {
        token.setWhat(what);
        if (cancelFromThread)
            m_canceller = std::thread([stop = token, cancelAfter]() mutable {
                std::this_thread::sleep_for(cancelAfter);
                stop.cancel();
            });
    }
    ~TestStop() { join(); }
    TestStop(const TestStop &) = delete;
    TestStop &operator=(const TestStop &) = delete;

    // Waits for the cancelling thread, if there is one.
    void join()
    {
        if (m_canceller.joinable())
            m_canceller.join();
    }

    Cancellation token;

private:
    std::thread m_canceller;
};
