/*
 * Keeps factories and made objects in two separate tables by class name, so removing a factory
 * leaves its objects findable.
 */
#include "mainwindow/studiowindow/laterobjects.h"

LaterObjects &LaterObjects::instance()
{
    static LaterObjects registry;
    return registry;
}

void LaterObjects::registerFactory(const QString &className, Factory factory)
{
    m_factories.insert(className, std::move(factory));
}

void LaterObjects::unregisterFactory(const QString &className)
{
    m_factories.remove(className);
}

void LaterObjects::registerObject(const QString &className, QObject *object)
{
    m_objects.insert(className, object);
}

QObject *LaterObjects::create(const QString &className, QObject *parent)
{
    m_requests.append(className);
    const auto factory = m_factories.constFind(className);
    if (factory == m_factories.constEnd())
        return nullptr;
    QObject *made = (*factory)(parent);
    // Replaces an earlier object of that class name in the table without deleting it.
    m_objects.insert(className, made);
    return made;
}

QObject *LaterObjects::object(const QString &className) const
{
    // The table holds QPointers, so a destroyed object reads as null, like an unknown name.
    return m_objects.value(className).data();
}
