#pragma once

#include "project/propertyclass.h"
#include "project/propertyvalue.h"

class TargetInterface;

// The value of one property of a target interface: its own text, starting
// as the definition's default. A marked value asks the Targets window to
// refresh (after the current event) when its text changes.
class TargetInterfacePropertyValue : public PropertyValue
{
public:
    // The owner is not kept.
    TargetInterfacePropertyValue(TargetInterface *owner, const PropertyClass *definition);
    ~TargetInterfacePropertyValue() override;

    // Not copied: answers null.
    std::unique_ptr<PropertyValue> clone() const override;
    QString propertyValue() const override;
    // Nothing happens for the current text.
    void setPropertyValue(const QString &text) override;

    bool refreshesTargetsWindow() const { return m_refreshTargetsWindow; }
    void setRefreshTargetsWindow(bool refresh) { m_refreshTargetsWindow = refresh; }

private:
    QString m_text;
    bool m_refreshTargetsWindow = false;
};

// The "Connection" property of a target interface: a choice of host
// connection that also accepts typed texts, whose default and choices are
// the owner's (its default connection, and its connection choices when it
// offers a connection property at all).
//
// The stored default is not virtual: the owner copies its default into it
// (updateDefaultValue) whenever it lists its values, which is before
// anybody compares or shows them. A kind's own default cannot be asked
// while the base is being constructed.
class ConnectionPropertyClass : public PropertyClass
{
public:
    ConnectionPropertyClass(TargetInterface *owner, const QString &page);

    // The owner's default connection text (empty for none).
    QString ownerDefaultValue() const;
    void updateDefaultValue() { setDefaultValue(ownerDefaultValue()); }
    QStringList choices() const override;

private:
    TargetInterface *m_owner;
};
