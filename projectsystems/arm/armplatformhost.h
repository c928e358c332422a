#pragma once

#include <QString>

class MacroPropertyClass;
class ProjectSystem;
class PropertyClass;

// What the ARM platform part needs of the project system it belongs to,
// beyond the ProjectSystem base: the lower layers' per-kind property sets,
// build-macro definitions and definitions (whose defaults it overrides). The ARM project system
// implements it over its tool-chain layers; tests implement it with a
// recording double. The names differ from the layers' own operations so that
// one class can implement this beside them without hiding anything.
class ARMPlatformHost
{
public:
    // Output kinds whose up-to-date checks the ARM definitions take part in.
    enum OutputKind : int {
        CSourceKind = 2,
        CppSourceKind = 3,
        AssemblySourceKind = 4,
        ExecutableKind = 7,
    };

    virtual ~ARMPlatformHost() = default;

    // The project system whose name table receives the definitions and whose
    // values the platform reads and sets.
    virtual ProjectSystem *platformProjectSystem() = 0;
    // Adds the definition to the property set of the output kind (once).
    virtual void addPlatformKindProperty(PropertyClass *definition, int outputKind) = 0;
    // Enters a build-macro definition into the project system's set (once).
    virtual void addPlatformBuildMacroDefinition(MacroPropertyClass *definition) = 0;
    // The definition a lower layer keeps under this key (the one in its own
    // member, not whatever the name table holds now); null when no layer has one.
    virtual PropertyClass *lowerLayerDefinition(const QString &key) = 0;
};
