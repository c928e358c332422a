/*
 * Shows progress as a framed bar split into two gradient fills, with a status text beside it. The
 * current values live in one state object, which pushState() and popState() copy to and from a
 * stack. The two fill widths are derived from progress, total and widget width; they are stored so
 * that setProgress() can tell whether the bar would look different.
 */
#include "widgets/controls/progresslabel.h"

#include "support/gui/widgethelpers.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int DoneFill = 54;
constexpr int RemainingFill = 57;

} // namespace

ProgressLabel::ProgressLabel(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

void ProgressLabel::setMaximumBarWidth(int width)
{
    m_maximumBarWidth = width;
    update();
}

void ProgressLabel::pushState()
{
    m_savedStates.append(m_state);
}

bool ProgressLabel::popState()
{
    if (m_savedStates.isEmpty())
        return false;
    m_state = m_savedStates.takeLast();
    // Recomputed when painted.
    m_state.doneWidth = 0;
    m_state.remainingWidth = 0;
    update();
    return true;
}

int ProgressLabel::barWidth() const
{
    // A third of the widget up to the maximum: with the default 150, a width of 300 gives 100 and
    // a width of 600 gives 150.
    return std::min(width() / 3, m_maximumBarWidth);
}

bool ProgressLabel::recomputeBarWidths()
{
    // The frame takes one pixel on each side. A bar of 100 leaves 98, so step 1 of 4 gives 24 done
    // and 74 remaining; rounding falls to the remaining part.
    const int inner = barWidth() - 2;
    int done = inner;
    if (m_state.progress != m_state.totalSteps)
        done = m_state.progress * inner / m_state.totalSteps;
    const int remaining = inner - done;
    const bool changed = done != m_state.doneWidth || remaining != m_state.remainingWidth;
    m_state.doneWidth = done;
    m_state.remainingWidth = remaining;
    return changed;
}

void ProgressLabel::setTotalSteps(int steps)
{
    // Refusing zero and below keeps the divisor in recomputeBarWidths() positive.
    if (steps <= 0 || steps == m_state.totalSteps)
        return;
    m_state.totalSteps = steps;
    // Keeps progress from exceeding the new total.
    m_state.progress = std::min(steps, m_state.progress);
    m_state.doneWidth = 0;
    m_state.remainingWidth = 0;
    update();
}

void ProgressLabel::setProgress(int progress)
{
    const int stored = std::min(progress, m_state.totalSteps);
    if (stored == m_state.progress)
        return;
    m_state.progress = stored;
    // Small steps often leave the pixel widths alone: with 98 pixels and 1000 steps, steps 1 and 2
    // both give 0. A real change is painted at once, without waiting for the event loop.
    if (recomputeBarWidths())
        repaint();
}

void ProgressLabel::incrementProgress(int by)
{
    setProgress(m_state.progress + by);
}

void ProgressLabel::incrementProgress()
{
    incrementProgress(1);
}

void ProgressLabel::setText(const QString &text)
{
    if (text == m_state.text)
        return;
    m_state.text = text;
    update();
}

void ProgressLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int bar = barWidth();
    const int h = height();
    painter.setPen(palette().color(QPalette::Midlight));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, bar - 1, h - 1);
    // The widget may have been resized since the widths were stored, so they are computed again
    // before filling.
    recomputeBarWidths();
    StudioLinearGradient gradient;
    gradient.setFill(DoneFill);
    gradient.paint(&painter, QRectF(1, 1, m_state.doneWidth, h - 2), true, 0);
    if (m_state.remainingWidth != 0) {
        gradient.setFill(RemainingFill);
        gradient.paint(&painter, QRectF(m_state.doneWidth + 1, 1, m_state.remainingWidth, h - 2), true, 0);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    const QString shown = elideRight(m_state.text, fontMetrics(), width() - bar - 5);
    painter.drawText(QRect(QPoint(bar + 5, 0), QPoint(width() + 4, h - 1)),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}
