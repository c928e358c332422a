/*
 * Reads the Project window's settings by short name: `key` puts the group's path in front, and the
 * readers look the full key up in the environment settings. `value` takes a full key instead, so
 * it also reaches settings of other groups.
 */
#include "projectexplorer/tree/projectexplorersettings.h"

#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

namespace ProjectExplorerSettings {

QString key(const char *name)
{
    return QStringLiteral("Environment/Project Explorer/") + QLatin1String(name);
}

EnvironmentPropertyValue *value(const QString &key)
{
    return environmentSetting(key);
}

bool flag(const char *name)
{
    return environmentSettingOn(key(name));
}

int number(const char *name)
{
    const EnvironmentPropertyValue *setting = value(key(name));
    if (!setting)
        return 0;
    // Enumerations are stored by their choice index in the settings files,
    // or by the choice's text.
    bool isNumber = false;
    // A stored "2" gives 2 directly; a stored choice text fails the conversion, and the setting's
    // own `intValue` answers instead.
    const int stored = setting->propertyValue().toInt(&isNumber);
    return isNumber ? stored : setting->intValue();
}

QStringList list(const char *name)
{
    const EnvironmentPropertyValue *setting = value(key(name));
    return setting ? setting->listValue() : QStringList();
}

} // namespace ProjectExplorerSettings
