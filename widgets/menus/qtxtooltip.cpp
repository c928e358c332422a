#include "widgets/menus/qtxtooltip.h"

#include <QEvent>
#include <QHelpEvent>
#include <QRect>
#include <QToolTip>
#include <QWidget>

namespace QTx {

ToolTip::ToolTip(QWidget *widget)
    : QObject(widget)
{
    if (widget)
        widget->installEventFilter(this);
}

ToolTip::~ToolTip() = default;

QWidget *ToolTip::parentWidget() const
{
    return qobject_cast<QWidget *>(parent());
}

bool ToolTip::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Typing hides the tip; the key still reaches the widget.
        if (QToolTip::isVisible())
            QToolTip::showText(QPoint(), QString());
        return false;
    case QEvent::ToolTip:
        // A tip asked for while the hook runs (it may process events) is
        // swallowed: the hook is never entered twice.
        if (!m_event) {
            m_event = static_cast<QHelpEvent *>(event);
            const QPoint position = m_event->pos();
            maybeTip(position);
            m_event = nullptr;
        }
        return true;
    default:
        return false;
    }
}

void ToolTip::tip(const QRect &rect, const QString &text)
{
    if (!m_event)
        return;
    QToolTip::showText(m_event->globalPos(), text, parentWidget(), rect);
}

} // namespace QTx
