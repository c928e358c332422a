#include "mainwindow/studiowindow/outsidewaits.h"

#include "mainwindow/studiowindow/studioapplication.h"

#include <QApplication>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <utility>

namespace {

// How often held work looks again while a wait runs.
constexpr int waitingRetryMs = 50;

} // namespace

OutsideWaits::OutsideWaits(QObject *parent) : QObject(parent)
{
    m_retry.setSingleShot(true);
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

void OutsideWaits::run(std::function<void()> work, const QString &key)
{
    const bool merged = !key.isEmpty() && std::any_of(m_held.cbegin(), m_held.cend(), [&key](const Piece &held) {
        return held.key == key;
    });
    if (!merged)
        m_held.push_back({key, std::move(work)});
    runHeld();
}

void OutsideWaits::runHeld()
{
    // A piece that hands on more work (run() from inside it) holds it for
    // a turn of its own.
    if (!m_held.empty() && !m_running && !insideAWait()) {
        Piece piece = std::move(m_held.front());
        m_held.pop_front();
        m_running = true;
        const auto ran = qScopeGuard([this] { m_running = false; });
        piece.work();
    }
    if (m_running)
        return;
    if (m_held.empty()) {
        m_retry.stop();
        return;
    }
    // Started anew: after a piece ran, the next one waits for the loop.
    m_retry.start(insideAWait() ? waitingRetryMs : 0);
}
