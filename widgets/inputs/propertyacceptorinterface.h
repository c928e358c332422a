#pragma once

class PropertyValue;

// A widget bound to one property value. The option pages and property
// dialogs gather every widget that implements this and call accept() on
// each when the user confirms, so the value only changes then. The value is
// not owned and must outlive the widget; it may be null for editors that can
// stand unbound.
class PropertyAcceptorInterface
{
public:
    explicit PropertyAcceptorInterface(PropertyValue *value = nullptr) : m_value(value) {}

    // Stores the widget's current state into the bound value.
    virtual void accept() = 0;

    PropertyValue *propertyValue() const { return m_value; }

protected:
    // Not deleted through the interface: the widget owns its lifetime.
    ~PropertyAcceptorInterface() = default;
    void setPropertyValue(PropertyValue *value) { m_value = value; }

private:
    PropertyValue *m_value;
};
