/*
 * Ties a command to one choice of a setting. The constructors differ only in what they hand to the
 * base class; bind() then sets the texts and connects the signals. Switching on, by setOn() or by
 * a menu's toggle, stores the choice, and a change in the settings comes back through
 * settingChanged(), which can only switch the command on.
 */
#include "framework/guibuilder/propertyvalueaction.h"

#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "settings/environment/environmentsettings.h"

PropertyValueAction::PropertyValueAction(PropertyValue *value, const QString &choice, const QIcon &icon,
                                         const QString &menuText, const QKeySequence &key, QObject *parent,
                                         const char *name)
    : StudioAction(QString(), icon, menuText, key, parent, name), m_value(value), m_choice(choice)
{
    bind();
}

PropertyValueAction::PropertyValueAction(PropertyValue *value, const QString &choice, const QString &menuText,
                                         const QKeySequence &key, QObject *parent, const char *name)
    : StudioAction(QString(), menuText, key, parent, name), m_value(value), m_choice(choice)
{
    bind();
}

PropertyValueAction::PropertyValueAction(PropertyValue *value, const QString &choice, const QString &,
                                         const QIcon &icon, const QString &menuText, const QKeySequence &key,
                                         QObject *parent, const char *name)
    : StudioAction(QString(), icon, menuText, key, parent, name), m_value(value), m_choice(choice)
{
    bind();
}

PropertyValueAction::PropertyValueAction(PropertyValue *value, const QString &choice, const QString &,
                                         const QString &menuText, const QKeySequence &key, QObject *parent,
                                         const char *name)
    : StudioAction(QString(), menuText, key, parent, name), m_value(value), m_choice(choice)
{
    bind();
}

void PropertyValueAction::bind()
{
    if (m_value && m_value->propertyClass())
        setIconText(m_value->propertyClass()->shortDescription());
    if (m_value)
        setStatusTip(m_value->description());
    // A menu entry changes the state behind the virtual setter.
    connect(this, &QAction::toggled, this, &PropertyValueAction::stateToggled);
    // The current value is not read here, so the command keeps its initial state until the first
    // change is signalled.
    if (environmentSettings)
        connect(environmentSettings, &EnvironmentSettings::settingChanged, this,
                &PropertyValueAction::settingChanged);
}

void PropertyValueAction::setOn(bool on)
{
    // Keeps stateToggled() quiet while the base setter runs, so the choice is stored once, by the
    // call below. That call also stores it when the command was on already and no toggle is
    // emitted.
    m_inSetOn = true;
    StudioAction::setOn(on);
    m_inSetOn = false;
    store(on);
}

void PropertyValueAction::settingChanged()
{
    // With the choice "Left", a setting that now reads "Left" switches the command on; one that
    // reads "Right" leaves it as it was, even if it is on.
    if (m_value && m_value->stringValue() == m_choice)
        setOn(true);
}

void PropertyValueAction::stateToggled(bool on)
{
    if (!m_inSetOn)
        store(on);
}

// Storing the text already held announces nothing, which ends the exchange
// with settingChanged().
void PropertyValueAction::store(bool on)
{
    // When an exclusive group moves from one command to another, both emit toggled. Only the one
    // switched on may write, or the old choice could overwrite the new one.
    if (on && m_value)
        m_value->setStringValue(m_choice);
}
