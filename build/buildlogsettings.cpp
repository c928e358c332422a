/*
 * Answers yes or no questions about the build log from the environment settings; a key that the
 * lookup does not find counts as yes.
 */
#include "build/buildlogsettings.h"

#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "project/propertyclass.h"

namespace buildlogsettings {

namespace {

const PropertyValue *setting(const char *key)
{
    return environmentSetting(QString::fromLatin1(key));
}

bool on(const char *key)
{
    const PropertyValue *value = setting(key);
    return !value || value->booleanValue();
}

constexpr const char cycleKey[] = "Text Editor/Diagnostic Cycle Mode";

} // namespace

bool showsProgressBar()
{
    return on("Environment/Build/Display Progress Bar");
}

bool showsEstimate()
{
    return on("Environment/Build/Display ETA");
}

bool listCyclesBySeverity()
{
    const PropertyValue *value = setting(cycleKey);
    // A missing value reads like index 0, so stepping by severity is the default; index 2, say,
    // gives false.
    return !value || value->intValue() == 0;
}

} // namespace buildlogsettings
