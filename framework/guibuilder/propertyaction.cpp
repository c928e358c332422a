/*
 * Keeps a checkable command and a Boolean setting in step, in both directions. A change of the
 * command arrives through setOn() or the toggled signal, and both end in store(); a change of the
 * setting arrives through settingChanged(), which calls setOn() with the new value. That call
 * stores the value once more, which changes nothing, so the round trip stops there.
 */
#include "framework/guibuilder/propertyaction.h"

#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "settings/environment/environmentsettings.h"

PropertyAction::PropertyAction(PropertyValue *value, QObject *parent, const char *name)
    : StudioAction(parent, name), m_value(value)
{
    bind(nullptr);
}

PropertyAction::PropertyAction(PropertyValue *value, const QIcon &icon, QObject *parent, const char *name)
    : StudioAction(icon, parent, name), m_value(value)
{
    bind(nullptr);
}

PropertyAction::PropertyAction(PropertyValue *value, const QIcon &icon, const QString &menuText,
                               const QKeySequence &key, QObject *parent, const char *name)
    : StudioAction(QString(), icon, menuText, key, parent, name), m_value(value)
{
    bind(nullptr);
}

PropertyAction::PropertyAction(PropertyValue *value, const QString &text, const QIcon &icon,
                               const QString &menuText, const QKeySequence &key, QObject *parent,
                               const char *name)
    : StudioAction(text, icon, menuText, key, parent, name), m_value(value)
{
    // The pointer is never null here, so even an empty text wins over the setting's title.
    bind(&text);
}

void PropertyAction::bind(const QString *text)
{
    const PropertyClass *definition = m_value ? m_value->propertyClass() : nullptr;
    if (text)
        setIconText(*text);
    else if (definition)
        setIconText(definition->shortDescription());
    // Must come before the first setOn(): an action that is not checkable ignores a checked state.
    setCheckable(true);
    if (m_value)
        setStatusTip(m_value->description());
    // A menu toggles the state behind the virtual setter.
    connect(this, &QAction::toggled, this, &PropertyAction::stateToggled);
    // During construction this runs the setOn() of this class, not an override in a subclass.
    if (m_value)
        setOn(m_value->booleanValue());
    if (environmentSettings)
        connect(environmentSettings, &EnvironmentSettings::settingChanged, this, &PropertyAction::settingChanged);
}

void PropertyAction::setOn(bool on)
{
    // The base setter may emit toggled, which would store a first time; the flag leaves the one
    // store below, which also runs when the state did not change.
    m_inSetOn = true;
    StudioAction::setOn(on);
    m_inSetOn = false;
    store(on);
}

void PropertyAction::settingChanged()
{
    if (m_value)
        setOn(m_value->booleanValue());
}

void PropertyAction::stateToggled(bool on)
{
    if (!m_inSetOn)
        store(on);
}

// The Boolean setter warns about a setting of another type and stores choice
// 1 or 0. Storing the value already held announces nothing, which ends the
// exchange with settingChanged().
void PropertyAction::store(bool on)
{
    if (m_value)
        m_value->setValue(on);
}
