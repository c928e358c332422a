/*
 * Sets up the project system for GCC and Clang tool chains and supplies its default answers.
 * Construction registers the option properties, then changes defaults of inherited ones, then adds
 * the build macros; the definitions stay owned by this class while the base refers to them by
 * pointer. Later, property values are expanded into the tool macros of a macro map. Options found
 * on a foreign linker command line travel the other way: a receiver passes them to setters that
 * store them as properties of the element. The short functions at the end are fixed answers that a
 * derived tool chain can override.
 */
#include "projectsystems/gcc/gccprojectsystem.h"

#include "projectsystems/gcc/gcctoolmacros.h"
#include "projectsystems/gcc/linkeroptionimport.h"
#include "settings/macros/macropropertyclass.h"

#include <typeinfo>

namespace {

// Flags are stored as text, and the code that reads them compares with exactly these two
// spellings.
QString yesNo(bool flag)
{
    return flag ? QStringLiteral("Yes") : QStringLiteral("No");
}

// Hands the options taken from a linker command line to the project system.
class PropertyReceiver : public LinkerOptionReceiver
{
public:
    // Keeps a reference to the system and a plain element pointer, so it must not outlive either.
    // importToolChainOptions creates one on the stack for a single import.
    PropertyReceiver(GCCProjectSystem &system, ProjectElement *element, const QString &configuration)
        : m_system(system), m_element(element), m_configuration(configuration)
    {
    }

    void setLinkerScript(const QString &path) override
    {
        m_system.setLinkerScriptFromOption(m_element, m_configuration, path);
    }
    void setMapFile(const QString &path) override { m_system.setMapFileFromOption(m_element, m_configuration, path); }
    void addSearchDirectory(const QString &directory) override
    {
        m_system.addLinkerSearchPath(m_element, m_configuration, directory);
    }
    // These three values are stored just as they arrive and replace an earlier one. The script,
    // map file and search directory go through setters of the project system, which pass the text
    // through unquotedOption first.
    void setTarget(const QString &target) override { set(GccOption::Target, target); }
    void setMultiLibConfig(const QString &path) override { set(GccOption::ClangMultiLibConfig, path); }
    void setGccToolchain(const QString &path) override { set(GccOption::ClangGccToolchain, path); }

private:
    void set(GccOption id, const QString &value)
    {
        m_system.setPropertyValue(m_element, m_system.option(id), m_configuration, value);
    }

    GCCProjectSystem &m_system;
    ProjectElement *m_element;
    QString m_configuration;
};

} // namespace

GCCProjectSystem::GCCProjectSystem(MacroTable *macros, const QString &templatesFiles,
                                   const QString &executableExtension, const QStringList &loadFileTypes,
                                   const QString &toolchainDirectory, bool linkerRequiresStartGroup,
                                   bool removeUnusedSymbols, bool generateBreakpadSymbols,
                                   bool linkerUsesIndirectFiles, bool linkerMapFile, bool standardFlag,
                                   const QString &genericOptionsFile)
    : StandardProjectSystem(macros, templatesFiles, loadFileTypes, standardFlag, genericOptionsFile),
      m_executableExtension(executableExtension),
      m_options(GccOptionDefaults{.linkerRequiresStartGroup = linkerRequiresStartGroup,
                                  .generateBreakpadSymbols = generateBreakpadSymbols,
                                  .linkerUsesIndirectFiles = linkerUsesIndirectFiles})
{
    // The base class and m_options are complete by now, so both the lookup of inherited properties
    // and the reading of option definitions can work in these steps.
    createOptionProperties();
    adjustInheritedProperties(toolchainDirectory, removeUnusedSymbols, linkerMapFile);
    createBuildMacros();
}

// The base parts still list the definitions deleted here until their own
// destructors free those containers; nothing reads them in between.
GCCProjectSystem::~GCCProjectSystem() = default;

void GCCProjectSystem::createOptionProperties()
{
    // The cast is valid because the enumerators run from 0 without gaps. The count comes from
    // ClangGccToolchain, so an option appended after it would be neither registered nor given
    // storage until gccOptionCount follows.
    for (int index = 0; index < gccOptionCount; ++index) {
        const GccOption id = GccOption(index);
        PropertyClass *definition = m_options.definition(id);
        // Registered once per option, then the same object is entered into the set of each output
        // kind listed for it. An option with an empty kind list is still registered.
        addPropertyClass(definition);
        for (int kind : GccOptionProperties::outputKinds(id))
            addKindProperty(definition, kind);
        // This runs in the middle of the loop, before LinkerStripDebugInformation is registered.
        // Moving the enumerator moves this moment too.
        if (id == GccOption::CppOnlyEnforceAnsiCheckingOptions) {
            if (PropertyClass *format = inheritedProperty(QStringLiteral("linker_output_format")))
                reshapeLinkerOutputFormat(format);
        }
    }
}

void GCCProjectSystem::adjustInheritedProperties(const QString &toolchainDirectory, bool removeUnusedSymbols,
                                                 bool linkerMapFile)
{
    // Only the default changes here. A property the base does not define is skipped.
    if (PropertyClass *directory = inheritedProperty(QStringLiteral("build_toolchain_directory")))
        directory->setDefaultValue(toolchainDirectory);
    // A false argument leaves the inherited default alone, unlike the map-file default below,
    // which is written for both values.
    if (removeUnusedSymbols) {
        if (PropertyClass *remove = inheritedProperty(QStringLiteral("build_remove_unused_symbols")))
            remove->setDefaultValue(QStringLiteral("Yes"));
    }
    if (PropertyClass *mapFile = inheritedProperty(QStringLiteral("linker_map_file")))
        mapFile->setDefaultValue(yesNo(linkerMapFile));
    // These are the keys for which addInheritedOptionMap has options to record; another key added
    // here would get nothing.
    for (const char *key : {"cpp_enable_exceptions", "cpp_enable_rtti", "build_generate_dependency_file"})
        addInheritedOptionMap(inheritedProperty(QString::fromLatin1(key)));
}

void GCCProjectSystem::createBuildMacros()
{
    // The vector keeps ownership and the base receives plain pointers, so the entries must stay in
    // place for the life of the system.
    m_buildMacros = createGccBuildMacroDefinitions();
    for (const auto &definition : m_buildMacros)
        addBuildMacroDefinition(definition.get());
}

PropertyClass *GCCProjectSystem::inheritedProperty(const QString &key) const
{
    return findPropertyClass(key);
}

QString GCCProjectSystem::objectFileExtension(ProjectElement *, const QString &)
{
    return QStringLiteral(".o");
}

QString GCCProjectSystem::libraryFileExtension(ProjectElement *, const QString &)
{
    return QStringLiteral(".a");
}

// Unlike the object and library extensions, this one is chosen by the constructor's caller,
// because host and cross executables can be named differently.
QString GCCProjectSystem::executableFileExtension(ProjectElement *, const QString &)
{
    return m_executableExtension;
}

// Stored in solutions and compared by peers: not the name of the host the
// system runs on.
QString GCCProjectSystem::defaultPlatformName(ProjectElement *, const QString &)
{
    return QStringLiteral("MacOS");
}

int GCCProjectSystem::targetCode(ProjectElement *, const QString &)
{
    return 16;
}

// The base fills the map first, so that property values which use the standard macros can be
// expanded against it.
void GCCProjectSystem::addToolMacros(ProjectElement *element, const QString &configuration, MacroMap &macros)
{
    StandardProjectSystem::addToolMacros(element, configuration, macros);
    // The parameter hides the member function of the same name, hence the explicit this.
    const auto expanded = [&](const PropertyClass *definition) {
        return this->macros()->expand(macros, propertyValue(element, definition, configuration), true, true);
    };
    const QString toolDirectory = expanded(inheritedProperty(QStringLiteral("build_toolchain_directory")));
    const QString prefix = expanded(option(GccOption::Prefix));
    const bool clang = propertyValue(element, option(GccOption::UseClangNotGcc), configuration) == QLatin1String("Yes");
    // The values behind the three property macros, under the tools' rule: a
    // map entry (a platform's own value) or a global macro stays.
    const std::pair<const char *, QString> propertyMacros[] = {
        {"GCCPrefix", prefix},
        {"GCCTarget", expanded(option(GccOption::Target))},
        {"GCCVersion", expanded(option(GccOption::Version))},
    };
    // All three values were expanded before the first insertion, so a version text that refers to
    // $(GCCTarget) does not see the target inserted by this loop.
    for (const auto &[name, value] : propertyMacros) {
        if (isToolPathOpen(macros, *this->macros(), QLatin1String(name)))
            macros.insert(QLatin1String(name), value);
    }
    // The paths are built from the expanded prefix property, not from a GCCPrefix entry that was
    // already in the map.
    addGccToolPaths(macros, *this->macros(), toolDirectory, prefix, clang);
}

// The typeid test holds for this exact class only. A derived class gets false, since its
// addToolMacros may add names that depend on more, and has to override this function to answer
// true.
bool GCCProjectSystem::toolMacrosKeepInputName() const
{
    // The standard system's names, the three property macros and the tool
    // paths.
    return typeid(*this) == typeid(GCCProjectSystem);
}

bool GCCProjectSystem::importToolChainOptions(ProjectElement *element, const QString &configuration,
                                              QStringList &options)
{
    PropertyReceiver receiver(*this, element, configuration);
    return importLinkerOptions(options, receiver);
}

// The path and the flag that puts it to use are separate properties, so an imported script has to
// write both.
void GCCProjectSystem::setLinkerScriptFromOption(ProjectElement *element, const QString &configuration,
                                                 const QString &text)
{
    setPropertyValue(element, inheritedProperty(QStringLiteral("link_linker_script_file")), configuration,
                     unquotedOption(text));
    setPropertyValue(element, inheritedProperty(QStringLiteral("link_use_linker_script_file")), configuration,
                     QStringLiteral("Yes"));
}

// The two keys are easy to mix up: linker_map_file_name holds the path, linker_map_file the Yes/No
// flag.
void GCCProjectSystem::setMapFileFromOption(ProjectElement *element, const QString &configuration,
                                            const QString &text)
{
    setPropertyValue(element, inheritedProperty(QStringLiteral("linker_map_file_name")), configuration,
                     unquotedOption(text));
    setPropertyValue(element, inheritedProperty(QStringLiteral("linker_map_file")), configuration,
                     QStringLiteral("Yes"));
}

// Search-path values of every level are joined when they are read, so the
// directory is appended to what this element itself stores for the
// configuration; appending to the joined value would store the entries of
// the levels above a second time.
void GCCProjectSystem::addLinkerSearchPath(ProjectElement *element, const QString &configuration,
                                           const QString &text)
{
    const PropertyClass *searchPath = option(GccOption::LinkerSearchPath);
    const QString directory = unquotedOption(text);
    QString own;
    // With "lib;../lib" stored here, adding "extra" stores "lib;../lib;extra". A missing or empty
    // own value is replaced outright, which avoids a leading separator and thus an empty entry.
    // Duplicates are not filtered: the same directory added twice is stored twice.
    if (element && element->localPropertyValue(configuration, searchPath, own) && !own.isEmpty())
        own += QLatin1Char(';') + directory;
    else
        own = directory;
    setPropertyValue(element, searchPath, configuration, own);
}

// True with an untouched list means that the step goes on with the arguments it already has.
bool GCCProjectSystem::driverArguments(ProjectElement *, const QString &, OutputKind, const QString &, QStringList &,
                                       Builder *)
{
    return true;
}

bool GCCProjectSystem::platformUpToDate(ProjectElement *, const QString &, const QDateTime &, Builder *)
{
    return true;
}

QStringList GCCProjectSystem::linkerSymbolDefinitions(ProjectElement *, const QString &)
{
    return QStringList();
}

// In compilerArguments this answer decides whether __clang__ is undefined for code tools, so an
// override that returns false keeps the macro.
bool GCCProjectSystem::usesGccFrontEnd(ProjectElement *, const QString &)
{
    return true;
}

bool GCCProjectSystem::usesRanlib(ProjectElement *, const QString &)
{
    return true;
}

// Forwards to the standard lookup; being virtual, it lets a derived system take values from
// another place as well.
bool GCCProjectSystem::propertyValueIfSet(ProjectElement *element, const PropertyClass *definition,
                                          const QString &configuration, QString &value)
{
    return explicitPropertyValue(element, definition, configuration, value);
}

bool GCCProjectSystem::usesModuleMapper(ProjectElement *, const QString &)
{
    return true;
}
