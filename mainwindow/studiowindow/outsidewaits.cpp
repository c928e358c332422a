#include "mainwindow/studiowindow/outsidewaits.h"

#include "mainwindow/studiowindow/studioapplication.h"

#include <QApplication>
#include <QThread>

#include <algorithm>
#include <utility>

OutsideWaits::OutsideWaits(QObject *parent) : QObject(parent)
{
    m_retry.setInterval(50);
    connect(&m_retry, &QTimer::timeout, this, &OutsideWaits::runHeld);
}

int OutsideWaits::waitDepth()
{
    // The application's own loop is level 1; an event delivered while
    // another is being delivered comes from a nested loop or processEvents.
    const int loops = QThread::currentThread()->loopLevel() - 1;
    const int deliveries = StudioApplication::deliveryDepth() - 1;
    const int modal = QApplication::activeModalWidget() ? 1 : 0;
    return std::max({loops, deliveries, modal, 0});
}

void OutsideWaits::run(std::function<void()> work)
{
    m_held.push_back(std::move(work));
    runHeld();
}

void OutsideWaits::runHeld()
{
    while (!m_held.empty() && !insideAWait()) {
        std::function<void()> work = std::move(m_held.front());
        m_held.pop_front();
        work();
    }
    if (m_held.empty())
        m_retry.stop();
    else if (!m_retry.isActive())
        m_retry.start();
}
