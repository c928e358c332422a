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

DeferredActivationReceiver::DeferredActivationReceiver(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DeferredActivationReceiver"));
}

DeferredFocusEvent::DeferredFocusEvent(QWidget *widget) : QEvent(eventType), m_widget(widget) {}

bool DeferredFocusEvent::focus()
{
    if (!m_widget)
        return false;
    m_widget->setFocus(Qt::OtherFocusReason);
    return true;
}

// Both kinds share the first user event type: the class tells them apart.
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
