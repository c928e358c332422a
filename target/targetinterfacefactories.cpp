#include "target/targetinterfacefactories.h"

#include "target/targetinterface.h"
#include "target/targetinterfacefactory.h"

void TargetInterfaceFactories::add(TargetInterfaceFactory *factory)
{
    if (factory && !m_factories.contains(factory))
        m_factories.append(factory);
}

void TargetInterfaceFactories::remove(TargetInterfaceFactory *factory)
{
    m_factories.removeAll(factory);
}

QList<QByteArray> TargetInterfaceFactories::typeNames() const
{
    QList<QByteArray> names;
    for (const TargetInterfaceFactory *factory : m_factories)
        for (const TargetInterfaceFactoryEntry &entry : factory->entries())
            names.append(entry.name);
    return names;
}

TargetInterfaceFactory *TargetInterfaceFactories::factoryFor(const QByteArray &text) const
{
    for (TargetInterfaceFactory *factory : m_factories)
        if (factory->contains(text))
            return factory;
    for (TargetInterfaceFactory *factory : m_factories)
        if (!factory->nameFor(text).isNull())
            return factory;
    return nullptr;
}

QByteArray TargetInterfaceFactories::typeNameFor(const QByteArray &text) const
{
    const TargetInterfaceFactory *factory = factoryFor(text);
    if (!factory)
        return QByteArray();
    return factory->contains(text) ? text : factory->nameFor(text);
}

std::unique_ptr<TargetInterface> TargetInterfaceFactories::create(const QByteArray &typeName) const
{
    if (TargetInterfaceFactory *factory = factoryFor(typeName))
        return factory->create();
    return nullptr;
}
