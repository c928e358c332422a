#include "widgets/kernel/backofftimer.h"

#include "widgets/kernel/qt4compat.h"

#include <cmath>

BackoffTimer::BackoffTimer(QObject *parent, const char *name, int minimum, int maximum, double factor)
    : QObject(parent), m_minimum(minimum), m_maximum(maximum), m_current(minimum), m_factor(factor)
{
    QTx::setObjectName(this, name);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &BackoffTimer::onTimeout);
}

void BackoffTimer::start(bool fromMinimum)
{
    m_current = fromMinimum ? m_minimum : m_maximum;
    m_active = true;
    arm();
}

void BackoffTimer::start(int minimum, int maximum, bool fromMinimum, double factor)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_factor = factor;
    start(fromMinimum);
}

void BackoffTimer::stop()
{
    m_active = false;
    m_timer.stop();
}

void BackoffTimer::touch(bool toMinimum)
{
    if (!m_active)
        return;
    m_current = toMinimum ? m_minimum : m_maximum;
    m_timer.stop();
    arm();
}

void BackoffTimer::onTimeout()
{
    Q_EMIT timeout();
    if (!m_active)
        return;
    // Truncated toward zero and kept in double until clamped, so that no
    // factor can overflow the interval; the minimum wins over a smaller
    // maximum. (A factor that is not a number counts as too large.)
    double next = std::trunc(m_current * m_factor);
    if (!(next <= m_maximum))
        next = m_maximum;
    if (next < m_minimum)
        next = m_minimum;
    m_current = int(next);
    arm();
}

void BackoffTimer::arm()
{
    m_timer.start(m_current);
}
