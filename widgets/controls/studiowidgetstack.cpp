#include "widgets/controls/studiowidgetstack.h"

#include "widgets/kernel/qt4compat.h"

#include <QChildEvent>
#include <QPainter>
#include <QResizeEvent>

// Named: the library is compiled in unity batches.
namespace widgetstack {

constexpr int emptyHint = 150;

// A child's own smallest size: its minimum size where set, else its
// minimum size hint.
QSize smartMinimumSize(const QWidget *child)
{
    const QSize set = child->minimumSize();
    const QSize hint = child->minimumSizeHint();
    return QSize(set.width() > 0 ? set.width() : hint.width(), set.height() > 0 ? set.height() : hint.height());
}

} // namespace widgetstack

StudioWidgetStack::StudioWidgetStack(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    QTx::setObjectName(this, name);
}

QWidget *StudioWidgetStack::topVisibleChild(QWidget *exclude) const
{
    const QObjectList &all = children();
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        QObject *object = *it;
        if (!object->isWidgetType() || object == exclude)
            continue;
        auto *widget = static_cast<QWidget *>(object);
        if (widget->isVisible())
            return widget;
    }
    return nullptr;
}

void StudioWidgetStack::raiseWidget(QWidget *widget)
{
    if (widget && widget->parentWidget() != this)
        return;
    if (widget == m_visibleWidget)
        return;
    // A widget that has just left the stack (perhaps while being destroyed)
    // is only compared, never touched.
    if (m_visibleWidget && children().contains(m_visibleWidget))
        m_visibleWidget->hide();
    m_visibleWidget = widget;
    Q_EMIT aboutToShow(widget);
    if (!widget)
        return;
    widget->show();
    widget->raise();
    widget->setGeometry(0, 0, width(), height());
}

QSize StudioWidgetStack::childrenHint(bool minimum) const
{
    int width = 0;
    int height = 0;
    for (QObject *object : children()) {
        if (!object->isWidgetType())
            continue;
        const auto *child = static_cast<const QWidget *>(object);
        const QSize hint = minimum ? child->minimumSizeHint() : child->sizeHint();
        const QSizePolicy policy = child->sizePolicy();
        if (policy.horizontalPolicy() != QSizePolicy::Ignored)
            width = qMax(width, hint.width());
        if (policy.verticalPolicy() != QSizePolicy::Ignored)
            height = qMax(height, hint.height());
        const QSize least = minimum ? child->minimumSize() : widgetstack::smartMinimumSize(child);
        width = qMax(width, least.width());
        height = qMax(height, least.height());
    }
    if (width == 0 && height == 0)
        return QSize(widgetstack::emptyHint, widgetstack::emptyHint);
    return QSize(width, height);
}

QSize StudioWidgetStack::sizeHint() const
{
    ensurePolished();
    return childrenHint(false);
}

QSize StudioWidgetStack::minimumSizeHint() const
{
    ensurePolished();
    return childrenHint(true);
}

bool StudioWidgetStack::event(QEvent *event)
{
    if (event->type() == QEvent::ChildRemoved) {
        QObject *removed = static_cast<QChildEvent *>(event)->child();
        // The child may be half destroyed (no longer a widget, so it is not
        // cast to one): compare the pointer only and pass the stack's own.
        if (removed && removed == m_visibleWidget)
            raiseWidget(topVisibleChild(m_visibleWidget));
    }
    return QWidget::event(event);
}

void StudioWidgetStack::resizeEvent(QResizeEvent *event)
{
    if (m_visibleWidget)
        m_visibleWidget->setGeometry(0, 0, width(), height());
    QWidget::resizeEvent(event);
}

void StudioWidgetStack::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.eraseRect(rect());
    if (m_text.isEmpty())
        return;
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Mid));
    const QRect bounds = painter.fontMetrics().boundingRect(m_text);
    painter.drawText(width() / 2 - bounds.width() / 2, height() / 2 - bounds.height() / 2, m_text);
}
