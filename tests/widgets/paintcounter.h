#pragma once

// Counts the paint events a widget receives, to tell a repaint from none.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Handles what is pending for the widget (posted events, update requests,
// zero-time timers and the paints they cause) pass by pass until a pass
// paints nothing. It counts passes, never time: on a loaded machine a change
// reaches the widget no later than this, and nothing from before is still
// to come.
inline void handlePendingPaints(QWidget *widget)
{
    PaintCounter counter(widget);
    for (int pass = 0; pass < 50; ++pass) {
        const int before = counter.paints;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (pass >= 2 && counter.paints == before)
            return;
    }
}
