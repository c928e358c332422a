/*
 * Looks a setting up by its Latin-1 key at each call and keeps no pointer to it between calls.
 */
#include "console/buildlogsettings.h"

#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

namespace buildlogsettings {

EnvironmentPropertyValue *setting(const char *key)
{
    return environmentSetting(QString::fromLatin1(key));
}

bool flag(const char *key)
{
    const EnvironmentPropertyValue *value = setting(key);
    return value && value->booleanValue();
}

} // namespace buildlogsettings
