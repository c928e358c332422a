#pragma once

#include "project/builtinproperties.h"

#include <QList>
#include <QString>
#include <QStringList>

class MacroPropertyClass;
class PropertyClass;

// The built-in definitions a project system is made with, and named access
// to those that every part of the model asks for.
class BuiltinPropertyAccess
{
public:
    // A built-in definition, also one that is not registered.
    PropertyClass *builtin(BuiltinProperty id) const { return m_builtins.definition(id); }
    const QList<MacroPropertyClass *> &buildMacroDefinitions() const { return m_builtins.macros(); }

    const PropertyClass *nameProperty() const { return builtin(BuiltinProperty::Name); }
    const PropertyClass *fileNameProperty() const { return builtin(BuiltinProperty::FileName); }
    const PropertyClass *fileTypeProperty() const { return builtin(BuiltinProperty::FileType); }
    const PropertyClass *platformProperty() const { return builtin(BuiltinProperty::Platform); }
    const PropertyClass *folderFilterProperty() const { return builtin(BuiltinProperty::FolderFilter); }
    const PropertyClass *dynamicFolderPathProperty() const { return builtin(BuiltinProperty::DynamicFolderPath); }
    const PropertyClass *dynamicFolderFilterProperty() const { return builtin(BuiltinProperty::DynamicFolderFilter); }
    const PropertyClass *dynamicFolderRecurseProperty() const { return builtin(BuiltinProperty::DynamicFolderRecurse); }
    const PropertyClass *dynamicFolderExcludeProperty() const { return builtin(BuiltinProperty::DynamicFolderExclude); }
    const PropertyClass *projectTypeProperty() const { return builtin(BuiltinProperty::ProjectType); }
    const PropertyClass *projectDirectoryProperty() const { return builtin(BuiltinProperty::ProjectDirectory); }
    const PropertyClass *macrosProperty() const { return builtin(BuiltinProperty::Macros); }
    const PropertyClass *batchBuildConfigurationsProperty() const
    {
        return builtin(BuiltinProperty::BatchBuildConfigurations);
    }
    const PropertyClass *inheritedConfigurationsProperty() const
    {
        return builtin(BuiltinProperty::InheritedConfigurations);
    }
    const PropertyClass *environmentVariablesProperty() const { return builtin(BuiltinProperty::EnvironmentVariables); }
    const PropertyClass *buildToolchainDirectoryProperty() const
    {
        return builtin(BuiltinProperty::BuildToolchainDirectory);
    }
    const PropertyClass *buildIntermediateDirectoryProperty() const
    {
        return builtin(BuiltinProperty::BuildIntermediateDirectory);
    }
    const PropertyClass *buildOutputDirectoryProperty() const { return builtin(BuiltinProperty::BuildOutputDirectory); }
    const PropertyClass *buildRootOutputDirectoryProperty() const
    {
        return builtin(BuiltinProperty::BuildRootOutputDirectory);
    }
    const PropertyClass *propertyGroupsFilePathProperty() const
    {
        return builtin(BuiltinProperty::PropertyGroupsFilePath);
    }

protected:
    // `fileTypeNames` become the choices of file_type after "Default";
    // `projectTypeNames` the choices of project_type.
    BuiltinPropertyAccess(const QStringList &fileTypeNames, const QStringList &projectTypeNames,
                          const QString &platformDefault)
        : m_builtins(fileTypeNames, projectTypeNames, platformDefault)
    {
    }
    ~BuiltinPropertyAccess() = default;
    const BuiltinDefinitions &builtinDefinitions() const { return m_builtins; }
    // Lists a deriving project system's build-macro definition (which stays
    // its creator's) once, after the built-in ones.
    void addBuildMacroDefinition(MacroPropertyClass *definition) { m_builtins.addMacro(definition); }

private:
    BuiltinDefinitions m_builtins;
};
