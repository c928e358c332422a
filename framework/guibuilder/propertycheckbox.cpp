#include "framework/guibuilder/propertycheckbox.h"

#include "settings/environment/environmentpropertyvalue.h"

#include <QSignalBlocker>

PropertyCheckBox::PropertyCheckBox(EnvironmentPropertyValue *value, const QString &text, QWidget *parent)
    : QCheckBox(text, parent), m_value(value)
{
    if (m_value)
        setWhatsThis(m_value->description());
    connect(this, &QCheckBox::stateChanged, this, &PropertyCheckBox::stateChanged);
    if (m_value)
        connect(m_value, &EnvironmentPropertyValue::changed, this, &PropertyCheckBox::propertyChanged);
    propertyChanged();
}

void PropertyCheckBox::stateChanged(int state)
{
    // The Boolean setter warns about a setting of another type; a value
    // already held is not announced again.
    if (m_value)
        m_value->setValue(state != Qt::Unchecked);
}

void PropertyCheckBox::propertyChanged()
{
    if (!m_value)
        return;
    const QSignalBlocker blocker(this);
    setChecked(m_value->booleanValue());
}
