#pragma once

#include <QObject>
#include <QTimer>

// A repeating timer whose interval grows by a factor after each tick, from
// a minimum up to a maximum, and that touch() pulls back to the minimum (or
// pushes to the maximum): poll often right after activity and less and less
// often while nothing happens. It rearms its own single-shot timer after
// every tick.
class BackoffTimer : public QObject
{
    Q_OBJECT

public:
    BackoffTimer(QObject *parent, const char *name, int minimum, int maximum, double factor);

    // Starts ticking, first after the minimum (or the maximum).
    void start(bool fromMinimum = true);
    void start(int minimum, int maximum, bool fromMinimum, double factor);
    void stop();

    bool isActive() const { return m_active; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    double factor() const { return m_factor; }
    // The interval of the pending tick.
    int currentInterval() const { return m_current; }
    // The single-shot timer that carries the pending tick.
    const QTimer &timer() const { return m_timer; }

public Q_SLOTS:
    // While running: the next tick comes a whole minimum (or maximum)
    // interval from now. Ignored while stopped.
    void touch(bool toMinimum);
    void touch() { touch(true); }
    // One tick: emits timeout(), then (unless a receiver stopped the timer)
    // rearms with the grown interval.
    void onTimeout();

Q_SIGNALS:
    void timeout();

private:
    void arm();

    QTimer m_timer;
    bool m_active = false;
    int m_minimum;
    int m_maximum;
    int m_current;
    double m_factor;
};
