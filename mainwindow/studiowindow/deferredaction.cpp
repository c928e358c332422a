#include "mainwindow/studiowindow/deferredaction.h"

#include <QMetaMethod>
#include <QWidget>

DeferredAction::DeferredAction(QObject *target) : QEvent(eventType), m_target(target) {}

bool DeferredAction::activate()
{
    if (!m_target)
        return false;
    const QMetaObject *meta = m_target->metaObject();
    const int index = meta->indexOfSignal("activated()");
    return index >= 0 && meta->method(index).invoke(m_target.data(), Qt::DirectConnection);
}

DeferredFocusEvent::DeferredFocusEvent(QWidget *widget) : QEvent(DeferredAction::eventType), m_widget(widget) {}

QWidget *DeferredFocusEvent::widget() const
{
    return m_widget.data();
}

bool DeferredFocusEvent::focus()
{
    if (!m_widget)
        return false;
    m_widget->setFocus(Qt::OtherFocusReason);
    return true;
}

DeferredActivationReceiver::DeferredActivationReceiver(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DeferredActivationReceiver"));
}

bool DeferredActivationReceiver::event(QEvent *event)
{
    if (event->type() != DeferredAction::eventType)
        return QObject::event(event);
    if (auto *action = dynamic_cast<DeferredAction *>(event))
        action->activate();
    else if (auto *focus = dynamic_cast<DeferredFocusEvent *>(event))
        focus->focus();
    return true;
}
