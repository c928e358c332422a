#include "target/targetinterfacefactory.h"

#include "support/installation.h"
#include "target/targetinterface.h"

TargetInterfaceFactory::TargetInterfaceFactory(TargetInterfaceHelperFunctions *helperFunctions)
    : m_helperFunctions(helperFunctions)
{
}

TargetInterfaceFactory::~TargetInterfaceFactory() = default;

bool TargetInterfaceFactory::contains(const QByteArray &name) const
{
    return find(name) != nullptr;
}

const TargetInterfaceFactoryEntry *TargetInterfaceFactory::find(const QByteArray &name) const
{
    for (const TargetInterfaceFactoryEntry &entry : m_entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

QByteArray TargetInterfaceFactory::nameFor(const QByteArray &alias) const
{
    for (const TargetInterfaceFactoryEntry &entry : m_entries)
        if (entry.alias == alias)
            return entry.name;
    return QByteArray();
}

QString TargetInterfaceFactory::targetsFile()
{
    return installDirectory().toString() + QStringLiteral("/targets/targets.xml");
}

void TargetInterfaceFactory::addEntry(const QByteArray &name, const QByteArray &alias)
{
    // A stored name is never null, so that nameFor tells "none" apart.
    m_entries.push_back({name.isNull() ? QByteArray("") : name, alias});
}
