/*
 * Gives a definition made at run time to the environment settings or, without them, to this
 * object's own lists, and returns the value built on it.
 */
#include "projectexplorer/core/runtimesettings.h"

#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

RuntimeSettings::RuntimeSettings() = default;

RuntimeSettings::~RuntimeSettings() = default;

EnvironmentPropertyValue *RuntimeSettings::adopt(std::unique_ptr<PropertyClass> definition)
{
    if (environmentSettings)
        return environmentSettings->adoptSetting(std::move(definition), EnvironmentSettings::SharedStore);
    // The value is built before the definition is moved away, because definition.get() gives null
    // afterwards.
    m_values.push_back(std::make_unique<EnvironmentPropertyValue>(definition.get(), -1));
    m_definitions.push_back(std::move(definition));
    return m_values.back().get();
}
