/*
 * Builds one exclusive action group per setting value and keeps it in a map keyed by the value's
 * address. An entry that is switched on writes its choice to the value; the value's changed signal
 * runs followValue(), which switches on the matching entry. The second pass ends because that
 * entry is already checked and emits nothing more.
 */
#include "framework/guibuilder/settingchoices.h"

#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>

namespace settingchoices {

QHash<const EnvironmentPropertyValue *, QPointer<QActionGroup>> &groups()
{
    // The weak pointer turns null if a group is destroyed elsewhere; the next request then builds
    // a new group and overwrites the entry.
    static QHash<const EnvironmentPropertyValue *, QPointer<QActionGroup>> map;
    return map;
}

void followValue(QActionGroup *group, const QString &text)
{
    // A text that matches no entry leaves the checked entry as it is.
    const QList<QAction *> entries = group->actions();
    for (QAction *entry : entries) {
        auto *choice = qobject_cast<EnvironmentAction *>(entry);
        if (choice && choice->choice() == text) {
            choice->setOn(true);
            return;
        }
    }
}

} // namespace settingchoices

EnvironmentAction::EnvironmentAction(PropertyValue *value, const QString &choice, QObject *parent)
    : QAction(choice, parent), m_value(value), m_choice(choice)
{
    setCheckable(true);
    connect(this, &QAction::toggled, this, &EnvironmentAction::storeWhenOn);
}

EnvironmentAction::~EnvironmentAction() = default;

void EnvironmentAction::setOn(bool on)
{
    setChecked(on);
}

void EnvironmentAction::storeWhenOn(bool on)
{
    // Switching off changes no setting; the entry switched on does.
    if (on && m_value)
        m_value->setPropertyValue(m_choice);
}

QActionGroup *existingSettingChoiceGroup(const EnvironmentPropertyValue *value)
{
    return settingchoices::groups().value(value).data();
}

QActionGroup *settingChoiceGroup(EnvironmentPropertyValue *value)
{
    if (!value)
        return nullptr;
    if (QActionGroup *group = existingSettingChoiceGroup(value))
        return group;
    const PropertyClass *definition = value->propertyClass();
    if (!definition
        || (definition->type() != PropertyClass::Boolean && definition->type() != PropertyClass::Enumeration))
        return nullptr;

    auto *group = new QActionGroup(QCoreApplication::instance());
    group->setExclusive(true);
    const QString current = value->propertyValue();
    const QStringList choices = definition->choices();
    for (const QString &choice : choices) {
        auto *entry = new EnvironmentAction(value, choice, group);
        // Checking the current entry emits toggled, so it writes the text the value already has.
        // The changed signal is connected only further down, so followValue() does not run while
        // the group is half built.
        entry->setChecked(choice == current);
        group->addAction(entry);
    }
    settingchoices::groups().insert(value, group);

    // Both handlers hold the group weakly, so neither keeps it alive nor uses it once it is gone.
    QPointer<QActionGroup> guard = group;
    QObject::connect(value, &EnvironmentPropertyValue::changed, group, [guard](EnvironmentPropertyValue *changed) {
        if (guard)
            settingchoices::followValue(guard.data(), changed->propertyValue());
    });
    // The group dies with its value: its entries point at the value.
    QObject::connect(value, &QObject::destroyed, group, [value, guard] {
        // The value is only a key here: its derived parts are already destroyed when this signal
        // comes. Removing the key matters, as a later value at the same address would otherwise
        // find this group.
        settingchoices::groups().remove(value);
        delete guard.data();
    });
    return group;
}
