#pragma once

// The choice group of a setting: one exclusive group of checkable entries per
// Boolean or enumeration setting value, one entry per choice of its
// definition, made on first request and shared by every menu that shows the
// setting. An entry switched on stores its choice into the value; a change of
// the value switches on the entry of the new text. The group lives as long as
// its value (core's values know nothing of Qt Gui, so the groups are kept
// here, by value).

#include <QAction>
#include <QString>

class EnvironmentPropertyValue;
class PropertyValue;
class QActionGroup;

class EnvironmentAction : public QAction
{
    Q_OBJECT

public:
    EnvironmentAction(PropertyValue *value, const QString &choice, QObject *parent);
    ~EnvironmentAction() override;

    PropertyValue *value() const { return m_value; }
    QString choice() const { return m_choice; }
    // Switches the entry on or off; on stores the choice into the value.
    virtual void setOn(bool on);

private:
    void storeWhenOn(bool on);

    PropertyValue *m_value; // not owned; outlives the entry
    QString m_choice;
};

// The group of the value, made on first request; null for a value whose
// definition is neither Boolean nor an enumeration.
QActionGroup *settingChoiceGroup(EnvironmentPropertyValue *value);
// The group already made for the value, or null.
QActionGroup *existingSettingChoiceGroup(const EnvironmentPropertyValue *value);
