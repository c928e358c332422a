/*
 * Sets up the cross tool chain's project system and answers the questions the layers below put to
 * it. The constructor hands fixed defaults to the GCC layer and then registers this layer's option
 * and macro definitions, which stay owned by its members. Processor-dependent answers are fetched
 * from platform() at each call and not kept. Most of the remaining decisions turn on
 * use_external_gcc: with "Yes" the GCC layer's behaviour applies, otherwise the own tools' does.
 */
#include "projectsystems/toolchain/zorvikgccprojectsystem.h"

#include "project/memorymap.h"
#include "projectsystems/toolchain/toolchaintoolmacros.h"
#include "settings/macros/macropropertyclass.h"

namespace {

const QString yes = QStringLiteral("Yes");

} // namespace

// The members are complete before the body runs, which createOptionProperties relies on because it
// registers definitions that m_options already holds.
ZorvikGCCProjectSystem::ZorvikGCCProjectSystem(MacroTable *macros, const QString &templatesFiles,
                                               const QStringList &loadFileTypes, bool standardFlag)
    : GCCProjectSystem(macros, templatesFiles, QStringLiteral(".elf"), loadFileTypes,
                       QStringLiteral("$(StudioDir)/gcc/$(GCCTarget)/bin"), /*linkerRequiresStartGroup*/ true,
                       /*removeUnusedSymbols*/ true, /*generateBreakpadSymbols*/ false,
                       /*linkerUsesIndirectFiles*/ true, /*linkerMapFile*/ true, standardFlag,
                       QStringLiteral("$(StudioDir)/bin/gcc_warning_options.xml"))
{
    createOptionProperties();
    createBuildMacros();
    // The tool chain's debugger reads DWARF 4 unless told otherwise.
    // The GCC layer hands out its definitions read-only; this layer owns
    // their defaults as much as its own.
    const_cast<PropertyClass *>(GCCProjectSystem::option(GccOption::DwarfVersion))
        ->setDefaultValue(QStringLiteral("dwarf-4"));
}

// The base parts still list the definitions freed here until their own
// destructors drop those containers; nothing reads them in between.
ZorvikGCCProjectSystem::~ZorvikGCCProjectSystem() = default;

// Registers the definitions with the base project system, which gets plain pointers while
// m_options keeps the ownership. An id that isEntered turns down is not registered, but option()
// can still be asked for it.
void ZorvikGCCProjectSystem::createOptionProperties()
{
    // The index is cast straight to the enumeration, so the ids must run without gaps from 0 to
    // toolchainOptionCount - 1.
    for (int index = 0; index < toolchainOptionCount; ++index) {
        const ToolchainOption id = ToolchainOption(index);
        if (!ToolchainOptionProperties::isEntered(id))
            continue;
        PropertyClass *definition = m_options.definition(id);
        addPropertyClass(definition);
        // One definition may belong to several output kinds; it is registered once as a property
        // and then entered under each of them.
        for (int kind : ToolchainOptionProperties::outputKinds(id))
            addKindProperty(definition, kind);
    }
}

// Must run once only. The base gets raw pointers to the definitions, and filling m_buildMacros a
// second time would free the ones it still lists.
void ZorvikGCCProjectSystem::createBuildMacros()
{
    m_buildMacros = createToolchainBuildMacroDefinitions();
    for (const auto &definition : m_buildMacros)
        addBuildMacroDefinition(definition.get());
}

bool ZorvikGCCProjectSystem::isYes(ProjectElement *element, ToolchainOption id, const QString &configuration)
{
    // The comparison is exact: an empty value, "yes" or "true" all count as not set.
    return propertyValue(element, option(id), configuration) == yes;
}

bool ZorvikGCCProjectSystem::useExternalGcc(ProjectElement *element, const QString &configuration)
{
    return isYes(element, ToolchainOption::UseExternalGcc, configuration);
}

bool ZorvikGCCProjectSystem::useCompilerDriver(ProjectElement *element, const QString &configuration)
{
    return isYes(element, ToolchainOption::UseCompilerDriver, configuration);
}

// ---- names, tool macros and platform answers

QString ZorvikGCCProjectSystem::executableFileExtension(ProjectElement *element, const QString &configuration)
{
    return platform(element, configuration)->executableExtension(element, configuration);
}

void ZorvikGCCProjectSystem::upgradeProject(ProjectElement *element)
{
    // No configuration is at hand when a project is upgraded, so the platform part has to answer
    // for an empty one.
    platform(element, QString())->upgradeElement(element);
}

QString ZorvikGCCProjectSystem::upgradeValue(const QString &value)
{
    // Only the text is known here. An implementation of platform() must therefore cope with a null
    // element as well as an empty configuration.
    return platform(nullptr, QString())->upgradePath(value);
}

QString ZorvikGCCProjectSystem::defaultPlatformName(ProjectElement *element, const QString &configuration)
{
    // The configuration serves to pick the platform part; the name itself is asked for the element
    // alone.
    return platform(element, configuration)->platformName(element);
}

int ZorvikGCCProjectSystem::targetCode(ProjectElement *element, const QString &configuration)
{
    return platform(element, configuration)->platformCode(element);
}

// Two separate paths. With an external GCC the GCC layer supplies the tool macros and the platform
// adds to them. Otherwise the GCC layer is skipped by calling the standard layer directly, and the
// tool paths are computed here from the own tool chain's directories.
void ZorvikGCCProjectSystem::addToolMacros(ProjectElement *element, const QString &configuration, MacroMap &macros)
{
    if (useExternalGcc(element, configuration)) {
        GCCProjectSystem::addToolMacros(element, configuration, macros);
        platform(element, configuration)->addToolMacros(element, configuration, macros);
        return;
    }
    // The platform's entries go in first: the tool paths below never replace one.
    StandardProjectSystem::addToolMacros(element, configuration, macros);
    platform(element, configuration)->addToolMacros(element, configuration, macros);

    // The parameter hides the member function of the same name, hence the explicit this.
    const MacroTable &table = *this->macros();
    const QString directory =
        propertyValue(element, findPropertyClass(QStringLiteral("build_toolchain_directory")), configuration);
    ToolchainToolPlaces places;
    // The directory may itself contain macros. It is expanded with the map as filled so far, so
    // this has to come after the standard layer's and the platform's entries.
    places.toolDirectory = table.expand(macros, directory, true, true);
    places.studioDirectory = table.globalMacro(QStringLiteral("StudioDir"));
    places.executableSuffix = table.globalMacro(QStringLiteral("HostEXE"));
    places.sharedLibrarySuffix = table.globalMacro(QStringLiteral("HostDLLExt"));
    addToolchainToolPaths(macros, table, places);
}

std::unique_ptr<MemoryMap> ZorvikGCCProjectSystem::loadRegisterDefinitions(ProjectElement *element,
                                                                           const QString &configuration,
                                                                           const QString &fileName)
{
    // The result is owned by the caller, and a null answer from the platform stays null.
    return std::unique_ptr<MemoryMap>(
        platform(element, configuration)->loadRegisterDefinitions(element, configuration, fileName));
}

QStringList ZorvikGCCProjectSystem::additionalLinkerInputs(ProjectElement *element, const QString &configuration)
{
    // The list comes from the standard layer directly, past the GCC layer; the platform then
    // changes this local copy before it is returned.
    QStringList libraries = StandardProjectSystem::additionalLinkerInputs(element, configuration);
    platform(element, configuration)->adjustGroupLibraries(element, configuration, libraries);
    return libraries;
}

QString ZorvikGCCProjectSystem::executableLinkFile(ProjectElement *element, const QString &configuration)
{
    return platform(element, configuration)->cmseImportLibraryFileName(element, configuration, true);
}

bool ZorvikGCCProjectSystem::alwaysUsesLinkerScript(ProjectElement *element, const QString &configuration)
{
    return propertyValue(element, option(ToolchainOption::LinkerVariant), configuration) == varnelVariant;
}

bool ZorvikGCCProjectSystem::platformUpToDate(ProjectElement *element, const QString &configuration,
                                              const QDateTime &since, Builder *builder)
{
    return platform(element, configuration)
        ->checkLinkerScriptPropertiesUnchanged(element, configuration, since, builder);
}

bool ZorvikGCCProjectSystem::usesGccFrontEnd(ProjectElement *element, const QString &configuration)
{
    // An external GCC settles the question before the compiler variant is looked at, so a variant
    // left at another value has no effect in such a project.
    if (useExternalGcc(element, configuration))
        return true;
    return propertyValue(element, option(ToolchainOption::CompilerVariant), configuration) == QLatin1String("gcc");
}

bool ZorvikGCCProjectSystem::usesRanlib(ProjectElement *element, const QString &configuration)
{
    return useExternalGcc(element, configuration);
}

// True means that the value is to be passed to a tool. With an external GCC that is so for values
// the GCC layer reports as set, with one exception for the entry point, so that the external tools
// otherwise keep their own defaults.
bool ZorvikGCCProjectSystem::propertyValueIfSet(ProjectElement *element, const PropertyClass *definition,
                                                const QString &configuration, QString &value)
{
    if (useExternalGcc(element, configuration)) {
        if (GCCProjectSystem::propertyValueIfSet(element, definition, configuration, value))
            return true;
        // Without the driver's start files there is no _start for the
        // external linker to enter by: the start-up code's entry point, the
        // platform's default, is passed on (the caller leaves out "None").
        if (definition && definition == option(GccOption::EntryPoint)
            && optionValue(element, GccOption::LinkerNoStartFiles, configuration) == yes) {
            // Reached only after the GCC layer has said that the entry point is not set, so an
            // entry point the user has chosen is not replaced.
            value = propertyValue(element, definition, configuration);
            return true;
        }
        return false;
    }
    // The own tools get every value passed, the default included.
    value = propertyValue(element, definition, configuration);
    return true;
}
