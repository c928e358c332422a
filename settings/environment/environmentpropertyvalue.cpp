#include "settings/environment/environmentpropertyvalue.h"

#include "project/propertyclass.h"
#include "settings/environment/environmentsettings.h"
#include "support/settings.h"

namespace {

bool isListedPage(const QString &page)
{
    return !page.isEmpty() && page != QLatin1String("(Internal)");
}

} // namespace

EnvironmentPropertyValue::EnvironmentPropertyValue(const PropertyClass *definition, int store)
    : PropertyValue(definition), m_store(store)
{
    if (definition && environmentSettings && isListedPage(definition->page())) {
        environmentSettings->registerPropertyValue(definition->page(), this);
        m_registeredWith = environmentSettings;
    }
}

EnvironmentPropertyValue::~EnvironmentPropertyValue()
{
    if (m_registeredWith)
        m_registeredWith->unregisterPropertyValue(this);
}

std::unique_ptr<PropertyValue> EnvironmentPropertyValue::clone() const
{
    return nullptr;
}

QString EnvironmentPropertyValue::key() const
{
    return propertyClass() ? propertyClass()->name() : QString();
}

QString EnvironmentPropertyValue::defaultText() const
{
    return propertyClass() ? propertyClass()->defaultValue() : QString();
}

QString EnvironmentPropertyValue::propertyValue() const
{
    if (!m_valueCached) {
        m_valueCached = true;
        const Settings *settings = environmentSettings ? environmentSettings->settingsStore(m_store) : nullptr;
        m_cachedValue = settings ? settings->value(key(), defaultText()) : defaultText();
    }
    return m_cachedValue;
}

void EnvironmentPropertyValue::forget()
{
    m_valueCached = false;
    m_cachedValue.clear();
    if (Settings *settings = environmentSettings ? environmentSettings->settingsStore(m_store) : nullptr)
        settings->remove(key());
}

void EnvironmentPropertyValue::setPropertyValue(const QString &text)
{
    if (propertyValue() == text)
        return;
    m_cachedValue = text;
    Settings *settings = environmentSettings ? environmentSettings->settingsStore(m_store) : nullptr;
    if (settings) {
        const QString name = key();
        // A key that held nothing held the default.
        const QString previous = settings->value(name, defaultText());
        if (text == defaultText())
            settings->remove(name);
        else
            settings->setValue(name, text);
        if (text != previous)
            Q_EMIT environmentSettings->settingChanged(name, text, previous);
    }
    Q_EMIT changed(this);
}
