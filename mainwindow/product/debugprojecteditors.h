#pragma once

#include "properties/stringlistchooserpropertyeditor.h"

#include <memory>

class PropertyClass;

// The projects a debug session loads or debugs besides the project
// (debug_load_additional_projects, debug_dependent_projects): the
// solution's projects, all of them chosen for the older "Yes".
class DebugAdditionalProjectsEditor : public ProjectDependencyEditor
{
    Q_OBJECT

public:
    DebugAdditionalProjectsEditor(PropertyValue *value, QWidget *parent = nullptr);

    QStringList selectedItems(ProjectPropertyValue *value) override;
};

// The further configurations of the project a debug session debugs
// (debug_additional_configurations): the solution's configurations but the
// one edited.
class DebugAdditionalConfigurationsEditor : public StringListChooserPropertyEditor
{
    Q_OBJECT

public:
    DebugAdditionalConfigurationsEditor(PropertyValue *value, QWidget *parent = nullptr);

    QStringList availableItems(ProjectPropertyValue *value) override;
};

// Whether the product window edits the property with one of the two
// editors above, and the editor for the value (null for any other).
bool hasDebugProjectEditor(const PropertyClass *property);
std::unique_ptr<PropertyEditor> createDebugProjectEditor(PropertyValue *value, QWidget *parent);
