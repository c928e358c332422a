#pragma once

// A checkable command bound to one Boolean setting: it shows the setting's
// value and stores every change of its own state into it ("Yes" or "No";
// choice 1 or 0 of a setting of another type, with a logged warning). A
// change of the setting made elsewhere reaches it through the environment
// settings' settingChanged signal. The value is not owned and must outlive
// the command; a command without a value shows and stores nothing.

#include "widgets/actions/studioaction.h"

class PropertyValue;

class PropertyAction : public StudioAction
{
    Q_OBJECT

public:
    // The action text is the setting's short title, except in the last form.
    PropertyAction(PropertyValue *value, QObject *parent, const char *name);
    PropertyAction(PropertyValue *value, const QIcon &icon, QObject *parent, const char *name);
    PropertyAction(PropertyValue *value, const QIcon &icon, const QString &menuText, const QKeySequence &key,
                   QObject *parent, const char *name);
    PropertyAction(PropertyValue *value, const QString &text, const QIcon &icon, const QString &menuText,
                   const QKeySequence &key, QObject *parent, const char *name);

    PropertyValue *propertyValue() const { return m_value; }

public Q_SLOTS:
    void setOn(bool on) override;
    // Takes the setting's current value.
    void settingChanged();

private:
    void bind(const QString *text);
    void store(bool on);
    void stateToggled(bool on);

    PropertyValue *m_value;
    bool m_inSetOn = false;
};
