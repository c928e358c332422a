#pragma once

#include "projectsystems/arm/armplatformhost.h"
#include "projectsystems/arm/armplatformprojectsystem.h"
#include "projectsystems/toolchain/zorvikgccprojectsystem.h"

#include <memory>

// The complete project system of ARM targets: the cross tool chain joined
// with the ARM platform part, which answers every processor-specific
// question the tool chain asks through platform(). The part is owned here and
// destroyed before the tool-chain layers, whose name table and per-kind sets
// only refer to its definitions.
//
// Setting a core type also fills in the architecture it implies and, when
// the instruction set is still "None", the instruction set.
class ARMProjectSystem : public ZorvikGCCProjectSystem, private ARMPlatformHost
{
public:
    // All four arguments go to the tool-chain project system unchanged; a
    // non-zero mode selects its standard variant.
    ARMProjectSystem(MacroTable *macroTable, const QString &templatesPath, const QStringList &projectTypes,
                     int mode);
    ~ARMProjectSystem() override;
    ARMProjectSystem(const ARMProjectSystem &) = delete;
    ARMProjectSystem &operator=(const ARMProjectSystem &) = delete;

    ARMPlatformProjectSystem *armPlatform() const { return m_platform.get(); }

    void setPropertyValue(ProjectElement *element, const PropertyClass *definition, const QString &configuration,
                          const QString &value) override;
    // Only a configuration that carries the flash-loader attribute can be a
    // registered-property configuration; then every attribute but "Name" and
    // "hidden" must be the key of a registered property.
    bool hasRegisteredPropertiesOnly(ProjectElement *configurationElement) override;
    // Marks the new registered-property configuration with the flash-loader attribute.
    void initialiseConfiguration(ProjectElement *configurationElement) override;
    // Takes the secure-gateway import-library options, then lets the GCC
    // layer take the rest.
    bool importToolChainOptions(ProjectElement *element, const QString &configuration,
                                QStringList &options) override;
    PlatformProjectSystem *platform(ProjectElement *element, const QString &configuration) override;
    bool toolMacrosKeepInputName() const override;

private:
    // ARMPlatformHost
    ProjectSystem *platformProjectSystem() override { return this; }
    void addPlatformKindProperty(PropertyClass *definition, int outputKind) override;
    void addPlatformBuildMacroDefinition(MacroPropertyClass *definition) override;
    PropertyClass *lowerLayerDefinition(const QString &key) override;

    // One import-library option (without its "-Wl," or "-Xlinker" form):
    // true when it was one of ours.
    bool importImportLibraryOption(ProjectElement *element, const QString &configuration, const QString &option);
    void setUnquotedValue(ProjectElement *element, ARMPlatformProjectSystem::Definition which,
                          const QString &configuration, const QString &text);
    void withdrawPlatformDefinitions();

    std::unique_ptr<ARMPlatformProjectSystem> m_platform;
};
