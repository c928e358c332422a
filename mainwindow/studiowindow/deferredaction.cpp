#include "mainwindow/studiowindow/deferredaction.h"

#include <QMetaMethod>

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

bool DeferredActivationReceiver::event(QEvent *event)
{
    if (event->type() != DeferredAction::eventType)
        return QObject::event(event);
    static_cast<DeferredAction *>(event)->activate();
    return true;
}
