#include "debugger/host/gdboutputflood.h"

#include <numeric>

void GDBOutputFlood::taken(qint64 bytes, qint64 nowMs)
{
    const qint64 second = nowMs / 1000;
    // The seconds passed since the last take were quiet: their slots are
    // cleared (all of them after a whole window or more).
    const qint64 passed = second - m_lastSecond;
    if (passed >= windowSeconds || passed < 0) {
        m_seconds.fill(0);
    } else {
        for (qint64 s = m_lastSecond + 1; s <= second; ++s)
            m_seconds[size_t(s % windowSeconds)] = 0;
    }
    m_lastSecond = second;
    m_seconds[size_t(second % windowSeconds)] += bytes;
}

qint64 GDBOutputFlood::windowBytes() const
{
    return std::accumulate(m_seconds.begin(), m_seconds.end(), qint64(0));
}

void GDBOutputFlood::reset()
{
    m_behind = 0;
    m_seconds.fill(0);
    m_lastSecond = 0;
}
