#pragma once

// A command that stands for one choice of a setting: turning it on stores
// the choice, turning it off stores nothing. It is turned on when a change of
// any setting leaves this one at its choice; turning the other choices of the
// setting off is left to whatever groups them (an exclusive action group, the
// menu builder). The constructor reads nothing: the command shows its state
// from the first change on, and is made checkable by whoever groups it. The
// value is not owned and must outlive the command.

#include "widgets/actions/studioaction.h"

class PropertyValue;

class PropertyValueAction : public StudioAction
{
    Q_OBJECT

public:
    // The action text is the setting's short title in every form: a `text`
    // argument is taken for the other forms' sake and not used.
    PropertyValueAction(PropertyValue *value, const QString &choice, const QIcon &icon, const QString &menuText,
                        const QKeySequence &key, QObject *parent, const char *name);
    PropertyValueAction(PropertyValue *value, const QString &choice, const QString &menuText,
                        const QKeySequence &key, QObject *parent, const char *name);
    PropertyValueAction(PropertyValue *value, const QString &choice, const QString &text, const QIcon &icon,
                        const QString &menuText, const QKeySequence &key, QObject *parent, const char *name);
    PropertyValueAction(PropertyValue *value, const QString &choice, const QString &text,
                        const QString &menuText, const QKeySequence &key, QObject *parent, const char *name);

    PropertyValue *propertyValue() const { return m_value; }
    QString choice() const { return m_choice; }

public Q_SLOTS:
    void setOn(bool on) override;
    // On when the setting's text is exactly the choice; otherwise unchanged.
    void settingChanged();

private:
    void bind();
    void store(bool on);
    void stateToggled(bool on);

    PropertyValue *m_value;
    QString m_choice;
    bool m_inSetOn = false;
};
