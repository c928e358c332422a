#pragma once

#include <memory>
#include <vector>

class EnvironmentPropertyValue;
class PropertyClass;

// Settings defined at run time (provider settings, the Immediate settings):
// adopted by the process's environment settings when they exist, which then
// list and store them like their own; otherwise kept here, without a store,
// for the life of this object.
class RuntimeSettings
{
public:
    RuntimeSettings();
    ~RuntimeSettings();
    RuntimeSettings(const RuntimeSettings &) = delete;
    RuntimeSettings &operator=(const RuntimeSettings &) = delete;

    EnvironmentPropertyValue *adopt(std::unique_ptr<PropertyClass> definition);

private:
    // Values before definitions: a value is destroyed before its definition.
    std::vector<std::unique_ptr<PropertyClass>> m_definitions;
    std::vector<std::unique_ptr<EnvironmentPropertyValue>> m_values;
};
