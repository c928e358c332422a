#pragma once

#include "projectsystems/gcc/gccprojectsystem.h"
#include "projectsystems/toolchain/platformprojectsystem.h"
#include "projectsystems/toolchain/toolchainoptionproperties.h"

#include <initializer_list>
#include <memory>
#include <vector>

class MacroPropertyClass;
class MemoryMap;

// Carries no data and no operations; marks project systems whose tool chain
// accepts Clang's command lines.
class ClangCompatibility
{
};

// The project system of the IDE's own cross tool chain. On top of the GCC
// project system it drives the compiler front ends directly, chooses between
// the GNU, LLVM and own ("Varnel") linkers and adds link-time optimisation,
// runtime-library and debugger settings. Everything that depends on the
// target processor is asked of the platform part that platform() answers; a
// concrete project system (the ARM one) supplies it.
//
// A project that sets use_external_gcc to "Yes" falls back to the GCC
// project system's behaviour wherever the tool chain has its own.
//
// The platform interface names its slots after what they do; the operations
// here keep the project-system names: defaultPlatformName/targetCode ask
// platformName/platformCode, upgradeProject/upgradeValue ask
// upgradeElement/upgradePath, systemLibraries asks adjustGroupLibraries,
// importLibraryFileName asks cmseImportLibraryFileName, platformUpToDate asks
// checkLinkerScriptPropertiesUnchanged, and the archiver and registered
// property sets ask addLibraryProperties and addDebuggerProperties.
class ZorvikGCCProjectSystem : public GCCProjectSystem, public ClangCompatibility
{
public:
    // The macro table, the project-template files, the load-file type names
    // and the standard flag, passed on to the GCC project system with the
    // cross tool chain's defaults.
    ZorvikGCCProjectSystem(MacroTable *macros, const QString &templatesFiles, const QStringList &loadFileTypes,
                           bool standardFlag);
    ~ZorvikGCCProjectSystem() override;

    // ---- definitions

    const PropertyClass *option(ToolchainOption id) const { return m_options.definition(id); }
    using GCCProjectSystem::option;
    const QStringList &padSectionKinds() const { return m_options.padSectionKinds(); }
    const QStringList &alignSectionKinds() const { return m_options.alignSectionKinds(); }
    const std::vector<std::unique_ptr<PropertyClass>> &padSectionProperties() const
    {
        return m_options.padSectionProperties();
    }
    const std::vector<std::unique_ptr<PropertyClass>> &alignSectionProperties() const
    {
        return m_options.alignSectionProperties();
    }
    // LibExt, LibArch, LibEndianExt, AS, CC1, CLANG, CC1PLUS, LD, LIBLTO, LTO1.
    const std::vector<std::unique_ptr<MacroPropertyClass>> &toolchainBuildMacros() const { return m_buildMacros; }

    // ---- the fall-back to the GCC project system

    // use_external_gcc, respectively use_compiler_driver, is exactly "Yes".
    bool useExternalGcc(ProjectElement *element, const QString &configuration);
    bool useCompilerDriver(ProjectElement *element, const QString &configuration);

    // ---- the platform part

    // Asked anew for every question; never null.
    virtual PlatformProjectSystem *platform(ProjectElement *element, const QString &configuration) = 0;

    // ---- names, tool macros and platform answers

    QString executableFileExtension(ProjectElement *element, const QString &configuration) override;
    void upgradeProject(ProjectElement *element) override;
    QString upgradeValue(const QString &value) override;
    // The target's platform name ("ARM"), asked of the platform part.
    QString defaultPlatformName(ProjectElement *element, const QString &configuration) override;
    int targetCode(ProjectElement *element, const QString &configuration) override;
    void addToolMacros(ProjectElement *element, const QString &configuration, MacroMap &macros) override;
    // Null when the file holds no register description for the target.
    virtual std::unique_ptr<MemoryMap> loadRegisterDefinitions(ProjectElement *element,
                                                               const QString &configuration,
                                                               const QString &fileName);
    // The standard system libraries, as the platform adjusts them.
    virtual QStringList systemLibraries(ProjectElement *element, const QString &configuration);
    virtual QString importLibraryFileName(ProjectElement *element, const QString &configuration, bool absolute);
    virtual bool usesVarnelLinker(ProjectElement *element, const QString &configuration);
    bool platformUpToDate(ProjectElement *element, const QString &configuration, const QDateTime &since,
                          Builder *builder) override;
    bool usesGccFrontEnd(ProjectElement *element, const QString &configuration) override;
    bool usesRanlib(ProjectElement *element, const QString &configuration) override;
    bool propertyValueIfSet(ProjectElement *element, const PropertyClass *definition, const QString &configuration,
                            QString &value) override;

    // ---- the properties shown for an element

    // Each asks the platform part and the layer below first. C++ files and
    // headers get the GCC layer's sets unchanged: the tool chain's compiler
    // options are offered on C files and projects only.
    void addCProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set) override;
    void addAssemblerProperties(ProjectElement *element, const QString &configuration,
                                PropertyClassSet &set) override;
    void addLinkerProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set) override;
    void addArchiverProperties(ProjectElement *element, const QString &configuration,
                               PropertyClassSet &set) override;
    // The standard layer's sets for the project type (whose per-tool sets
    // are this layer's), then the two switches for the project types the
    // tool chain builds.
    void addProjectTypeProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set,
                                  const QString &projectType) override;
    void addRegisteredProperties(ProjectElement *element, const QString &configuration,
                                 PropertyClassSet &set) override;
    // The externally built projects' tool-chain definitions.
    void addToolChainProperties(ProjectElement *element, const QString &configuration,
                                PropertyClassSet &set) override;

private:
    void createOptionProperties();
    void createBuildMacros();
    bool isYes(ProjectElement *element, ToolchainOption id, const QString &configuration);
    // Removal is by definition, whoever added it.
    void removeStandardProperties(PropertyClassSet &set, std::initializer_list<const char *> keys) const;

    ToolchainOptionProperties m_options;
    std::vector<std::unique_ptr<MacroPropertyClass>> m_buildMacros;
};
