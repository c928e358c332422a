#include "mainwindow/product/javascriptwidgetobject.h"

#include <QEvent>

JavaScriptWidgetObject::JavaScriptWidgetObject(QWidget *widget, QObject *parent) : QObject(parent), m_widget(widget)
{
    if (widget)
        widget->installEventFilter(this);
}

bool JavaScriptWidgetObject::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget) {
        if (event->type() == QEvent::Show)
            Q_EMIT visibilityChanged(true);
        else if (event->type() == QEvent::Hide)
            Q_EMIT visibilityChanged(false);
    }
    return QObject::eventFilter(watched, event);
}
