#include "settings/environment/runlimits.h"

#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

#include <QMutex>

namespace {

const QString fullAccessKey = QStringLiteral("Debugging/Allow Target Full Host File Access");

// Two threads asking at once must not define the same key twice.
QMutex defineMutex;

std::unique_ptr<PropertyClass> makeDefinition(const QString &key)
{
    return std::make_unique<PropertyClass>(key, QStringLiteral("Debugging"), QStringLiteral("Target I/O"),
                                           QStringLiteral("Allow target programs full host file access"),
                                           QStringLiteral("Lets a program on the target open, remove and rename "
                                                          "any host file you can reach; otherwise it reaches "
                                                          "only files inside its project's folders."),
                                           false, 0);
}

// The setting's value, defined on first use; null without a settings object.
EnvironmentPropertyValue *settingOf(const QString &key)
{
    if (!environmentSettings)
        return nullptr;
    const QMutexLocker lock(&defineMutex);
    if (EnvironmentPropertyValue *value = environmentSettings->setting(key))
        return value;
    return environmentSettings->adoptSetting(makeDefinition(key), EnvironmentSettings::VersionStore);
}

} // namespace

bool targetFullHostFileAccess()
{
    return environmentSettingOn(fullAccessKey);
}

void setTargetFullHostFileAccess(bool allowed)
{
    if (EnvironmentPropertyValue *value = settingOf(fullAccessKey))
        value->setPropertyValue(allowed ? QStringLiteral("Yes") : QStringLiteral("No"));
}

Cancellation systemRunToken(const QString &what)
{
    return Cancellation::withBudget(scriptTimeBudget(), 0, what);
}
