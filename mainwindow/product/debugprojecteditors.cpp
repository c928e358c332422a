#include "mainwindow/product/debugprojecteditors.h"

#include "project/projectelement.h"
#include "project/projectpropertyvalue.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"

namespace {

const char *const loadProjectsKey = "debug_load_additional_projects";
const char *const dependentProjectsKey = "debug_dependent_projects";
const char *const configurationsKey = "debug_additional_configurations";

QString keyOf(const PropertyClass *property)
{
    return property ? property->name() : QString();
}

} // namespace

DebugAdditionalProjectsEditor::DebugAdditionalProjectsEditor(PropertyValue *value, QWidget *parent)
    : ProjectDependencyEditor(value, parent, "DebugAdditionalProjectsEditor", false)
{
}

QStringList DebugAdditionalProjectsEditor::selectedItems(ProjectPropertyValue *value)
{
    const PropertyValue *edited = value ? value : propertyValue();
    if (edited && edited->stringValue() == QLatin1String("Yes"))
        return availableItems(value);
    return ProjectDependencyEditor::selectedItems(value);
}

DebugAdditionalConfigurationsEditor::DebugAdditionalConfigurationsEditor(PropertyValue *value, QWidget *parent)
    : StringListChooserPropertyEditor(value, parent, "DebugAdditionalConfigurationsEditor")
{
}

QStringList DebugAdditionalConfigurationsEditor::availableItems(ProjectPropertyValue *value)
{
    if (!value || !value->projectSystem())
        return {};
    ProjectSystem *system = value->projectSystem();
    ProjectElement *solution = system->solution() ? system->solution() : value->element();
    QStringList names = system->configurationNames(
        solution, ProjectSystem::PrivateConfigurations | ProjectSystem::PublicConfigurations);
    names.removeAll(value->configuration());
    return names;
}

bool hasDebugProjectEditor(const PropertyClass *property)
{
    const QString key = keyOf(property);
    return key == QLatin1String(loadProjectsKey) || key == QLatin1String(dependentProjectsKey)
           || key == QLatin1String(configurationsKey);
}

std::unique_ptr<PropertyEditor> createDebugProjectEditor(PropertyValue *value, QWidget *parent)
{
    const QString key = keyOf(value ? value->propertyClass() : nullptr);
    if (key == QLatin1String(loadProjectsKey) || key == QLatin1String(dependentProjectsKey))
        return std::make_unique<DebugAdditionalProjectsEditor>(value, parent);
    if (key == QLatin1String(configurationsKey))
        return std::make_unique<DebugAdditionalConfigurationsEditor>(value, parent);
    return nullptr;
}
