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
    return environmentSettings ? environmentSettings->setting(key) : nullptr;
}

bool flag(const char *name)
{
    const EnvironmentPropertyValue *setting = value(key(name));
    return setting && setting->booleanValue();
}

int number(const char *name)
{
    const EnvironmentPropertyValue *setting = value(key(name));
    return setting ? setting->intValue() : 0;
}

QStringList list(const char *name)
{
    const EnvironmentPropertyValue *setting = value(key(name));
    return setting ? setting->listValue() : QStringList();
}

} // namespace ProjectExplorerSettings
