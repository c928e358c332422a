/*
 * Puts arbitrary widgets into menus by wrapping each in an action, which watches its widget
 * through an event filter to report closing.
 */
#include "widgets/menus/qtxpopupmenu.h"

#include "widgets/kernel/qt4compat.h"

#include <QEvent>

namespace QTx {

SingleWidgetAction::SingleWidgetAction(QWidget *widget)
    : QWidgetAction(widget ? widget->parent() : nullptr)
{
    adopt(widget);
}

SingleWidgetAction::SingleWidgetAction(QWidget *widget, QObject *parent)
    : QWidgetAction(parent)
{
    adopt(widget);
}

SingleWidgetAction::~SingleWidgetAction() = default;

void SingleWidgetAction::adopt(QWidget *widget)
{
    if (!widget)
        return;
    // The action takes ownership of the widget here.
    setDefaultWidget(widget);
    widget->installEventFilter(this);
}

bool SingleWidgetAction::eventFilter(QObject *object, QEvent *event)
{
    // The filter runs before the widget handles the event, so the signal is sent even if the
    // widget then refuses to close.
    if (object == defaultWidget() && event->type() == QEvent::Close)
        Q_EMIT widgetClosed();
    return QWidgetAction::eventFilter(object, event);
}

PopupMenu::PopupMenu(QWidget *parent, const char *name)
    : QMenu(parent)
{
    QTx::setObjectName(this, name);
}

PopupMenu::~PopupMenu() = default;

int PopupMenu::insertItem(QWidget *widget, int identifier)
{
    addAction(new SingleWidgetAction(widget, this));
    return identifier;
}

} // namespace QTx
