#include "target/targetinterfacepropertyvalue.h"

#include "target/targetinterface.h"
#include "target/targetswindowlink.h"

TargetInterfacePropertyValue::TargetInterfacePropertyValue(TargetInterface *, const PropertyClass *definition)
    : PropertyValue(definition), m_text(definition ? definition->defaultValue() : QString())
{
}

TargetInterfacePropertyValue::~TargetInterfacePropertyValue() = default;

std::unique_ptr<PropertyValue> TargetInterfacePropertyValue::clone() const
{
    return nullptr;
}

QString TargetInterfacePropertyValue::propertyValue() const
{
    return m_text;
}

void TargetInterfacePropertyValue::setPropertyValue(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (m_refreshTargetsWindow)
        TargetsWindowLink::requestRefresh();
}

ConnectionPropertyClass::ConnectionPropertyClass(TargetInterface *owner, const QString &page)
    : PropertyClass(QStringLiteral("Connection"), Enumeration, QStringList(), page, QStringLiteral("Target"),
                    QStringLiteral("Host Connection"), QStringLiteral("Use Selected Connection"), QString(),
                    -1000, 0),
      m_owner(owner)
{
    setEnumerationFlag(true);
}

QString ConnectionPropertyClass::ownerDefaultValue() const
{
    return QString::fromUtf8(m_owner->defaultConnection());
}

QStringList ConnectionPropertyClass::choices() const
{
    return m_owner->hasConnectionProperty() ? m_owner->connectionChoices() : QStringList();
}
