/*
 * Reads environment settings as text; a key without a value reads as empty, which the exact,
 * case-sensitive comparison takes as not "Yes".
 */
#include "packages/manager/packagemanagerdialogsettings.h"

#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

QString packageManagerSetting(const char *key)
{
    const EnvironmentPropertyValue *value = environmentSetting(QLatin1String(key));
    return value ? value->propertyValue() : QString();
}

bool packageManagerSettingIsYes(const char *key)
{
    return packageManagerSetting(key) == QLatin1String("Yes");
}
