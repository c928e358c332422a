#include "editor/commands/codeeditviewsplitter.h"

#include "icons/iconregistry.h"

#include <QMouseEvent>

#include <algorithm>

CodeEditViewSplitterHandle::CodeEditViewSplitterHandle(QWidget *parent) : QLabel(parent)
{
    setAutoFillBackground(true);
    setAlignment(Qt::AlignCenter);
}

void CodeEditViewSplitterHandle::setActive(int value)
{
    m_splitIndex = value;
    if (value <= 0) {
        clear();
        return;
    }
    // 16 x 16, unless the corner between the scroll bars is smaller (14
    // pixels in some styles): then the icon is drawn to fit rather than cut.
    const int side = std::min({16, width(), height()});
    setPixmap(verticalSplitIcon()->pixmap(QSize(side, side)));
}

void CodeEditViewSplitterHandle::mousePressEvent(QMouseEvent *event)
{
    m_pressOffset = height() - int(event->position().y());
    event->accept();
}

void CodeEditViewSplitterHandle::mouseMoveEvent(QMouseEvent *event)
{
    Q_EMIT splitterHandleMoved(int(event->globalPosition().y()) + m_pressOffset, m_splitIndex);
    event->accept();
}

void CodeEditViewSplitterHandle::mouseDoubleClickEvent(QMouseEvent *event)
{
    Q_EMIT splitWindow();
    event->accept();
}

CodeEditViewSplitter::CodeEditViewSplitter(QWidget *parent, CodeEditViewSplitterHandle *handle)
    : QSplitter(Qt::Vertical, parent)
{
    connect(handle, &CodeEditViewSplitterHandle::splitterHandleMoved, this,
            &CodeEditViewSplitter::splitterHandleMoved);
}

void CodeEditViewSplitter::splitterHandleMoved(int y, int index)
{
    if (count() < 2 || widget(0)->isHidden() || widget(1)->isHidden()) {
        Q_EMIT splitWindow();
        return;
    }
    if (index > 0 && index < count())
        moveSplitter(mapFromGlobal(QPoint(0, y)).y(), index);
}
