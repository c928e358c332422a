/*
 * Adds a repeating signal to a scroll bar for presses that can no longer move it. A press is
 * turned into a direction, which is stored, signalled at once and then signalled again from a
 * timer. The stored direction is the whole state of a repetition: it stays as it was at the press
 * until a release or a leave event clears it and stops the timer.
 */
#include "widgets/controls/studioscrollbar.h"

#include "widgets/kernel/qt4compat.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>

StudioScrollBar::StudioScrollBar(Qt::Orientation orientation, QWidget *parent, const char *name)
    : QScrollBar(orientation, parent)
{
    QTx::setObjectName(this, name);
    m_repeatTimer = new QTimer(this);
    connect(m_repeatTimer, &QTimer::timeout, this, &StudioScrollBar::repeaterTimeout);
}

void StudioScrollBar::stopRepeat()
{
    if (m_repeatDirection == NoMove)
        return;
    m_repeatTimer->stop();
    m_repeatDirection = NoMove;
}

int StudioScrollBar::directionAt(const QPoint &position) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The style decides which part was hit, because the place of the arrows differs between
    // styles.
    const QStyle::SubControl control = style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, position, this);
    const bool vertical = orientation() == Qt::Vertical;
    switch (control) {
    case QStyle::SC_ScrollBarAddLine:
        // In a range of 0 to 100 the arrow repeats only at value 100; at 99 the result is NoMove
        // and QScrollBar makes the last step itself.
        if (value() == maximum())
            return vertical ? Down : Right;
        break;
    case QStyle::SC_ScrollBarSubLine:
        if (value() == minimum())
            return vertical ? Up : Left;
        break;
    case QStyle::SC_ScrollBarSlider:
        // No range: page by the half of the bar that was hit (the exact
        // middle counts as the upper or left half).
        if (minimum() == maximum()) {
            // For a height of 101 the half is 50: y 50 pages up, y 51 pages down.
            if (vertical)
                return position.y() > height() / 2 ? DownPage : UpPage;
            return position.x() > width() / 2 ? RightPage : LeftPage;
        }
        break;
    default:
        break;
    }
    return NoMove;
}

void StudioScrollBar::mousePressEvent(QMouseEvent *event)
{
    const int direction = directionAt(event->position().toPoint());
    if (direction != NoMove) {
        // Stored before doEmit, which picks its signal from this field.
        m_repeatDirection = direction;
        doEmit();
        m_repeatTimer->start(FirstRepeatMs);
    }
    QScrollBar::mousePressEvent(event);
}

void StudioScrollBar::repeaterTimeout()
{
    // Replaces the long first interval by the short one. Restarting before the signal matters: a
    // slot that calls stopRepeat would otherwise have its stop undone.
    m_repeatTimer->start(RepeatMs);
    doEmit();
}

void StudioScrollBar::doEmit()
{
    // A slot may run an event loop of its own in which the timer goes on firing. Those ticks are
    // dropped, not queued.
    if (m_emitting)
        return;
    m_emitting = true;
    switch (m_repeatDirection) {
    case Down: Q_EMIT moveDown(); break;
    case Up: Q_EMIT moveUp(); break;
    case Left: Q_EMIT moveLeft(); break;
    case Right: Q_EMIT moveRight(); break;
    case DownPage: Q_EMIT moveDownPage(); break;
    case UpPage: Q_EMIT moveUpPage(); break;
    case LeftPage: Q_EMIT moveLeftPage(); break;
    case RightPage: Q_EMIT moveRightPage(); break;
    default: break;
    }
    m_emitting = false;
}

void StudioScrollBar::mouseReleaseEvent(QMouseEvent *event)
{
    stopRepeat();
    QScrollBar::mouseReleaseEvent(event);
}

void StudioScrollBar::leaveEvent(QEvent *event)
{
    stopRepeat();
    QWidget::leaveEvent(event);
}

void StudioScrollBar::wheelEvent(QWheelEvent *event)
{
    // When the wheel is disabled the event is ignored, so Qt offers it to the parent widget, which
    // may scroll instead.
    if (m_wheelEnabled)
        QScrollBar::wheelEvent(event);
    else
        event->ignore();
}
