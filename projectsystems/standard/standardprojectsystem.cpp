#include "projectsystems/standard/standardprojectsystem.h"
#include "projectsystems/standard/standardpropertyrow.h"

#include "projectsystems/standard/toolpropertyset.h"

#include "project/memorymap.h"
#include "project/propertyclass.h"
#include "settings/macros/macropropertyclass.h"
#include "support/productidentity.h"

#include <iterator>
#include <typeinfo>

namespace {

QStringList standardFileTypes()
{
    return {QStringLiteral("C"),
            QStringLiteral("C++"),
            QStringLiteral("Assembly"),
            QStringLiteral("Section Placement"),
            QStringLiteral("Memory Map"),
            QStringLiteral("Register Definitions"),
            QStringLiteral("Threads Script"),
            QStringLiteral("Target Script"),
            QStringLiteral("Reset Script"),
            QStringLiteral("Linker Script"),
            QStringLiteral("Executable"),
            QStringLiteral("Library"),
            QStringLiteral("Object file")};
}

QStringList standardProjectTypes()
{
    return {QStringLiteral("Executable"),
            QStringLiteral("Library"),
            QStringLiteral("Object file"),
            QStringLiteral("Staging"),
            QStringLiteral("Combining"),
            QStringLiteral("Externally Built Executable"),
            QStringLiteral("Externally Built Library"),
            QStringLiteral("Externally Built Object file"),
            QStringLiteral("Preprocess")};
}

// Definitions of the base that the output kinds depend on, in the sets of
// these kinds.
struct BaseKindRow
{
    const char *key;
    unsigned kinds;
};


const BaseKindRow baseKindRows[] = {
    {"build_toolchain_directory", kindBit(2) | kindBit(3) | kindBit(4) | kindBit(7)},
    {"build_quietly", kindBit(2) | kindBit(3) | kindBit(4) | kindBit(7)},
    {"build_debug_information", kindBit(2) | kindBit(3) | kindBit(4) | kindBit(7)},
    {"build_treat_warnings_as_errors", kindBit(2) | kindBit(3) | kindBit(4) | kindBit(7)},
    {"build_suppress_warnings", kindBit(2) | kindBit(3) | kindBit(4) | kindBit(7)},
    {"stage_output_filepath", kindBit(9)},
    {"stage_command", kindBit(9)},
    {"stage_command_wd", kindBit(9)},
    {"stage_set_readonly", kindBit(9)},
    {"combine_output_filepath", kindBit(10)},
    {"combine_command", kindBit(10)},
    {"combine_command_wd", kindBit(10)},
    {"combine_set_readonly", kindBit(10)},
};

} // namespace

// `loadFileTypeNames` follow "Detect" in the load-file type choices;
// `genericOptionsFile` (macros expanded here) becomes the default of
// build_generic_options_file_name.
StandardProjectSystem::StandardProjectSystem(MacroTable *macros, const QString &templatesFiles,
                                             const QStringList &loadFileTypeNames, bool dependencyCacheEnabled,
                                             const QString &genericOptionsFile)
    : ProjectSystem(macros, standardFileTypes(), standardProjectTypes(), templatesFiles),
      m_dependencyCacheEnabled(dependencyCacheEnabled)
{
    enterBaseDefinitionsIntoKindSets();
    createDefinitions(loadFileTypeNames);
    const QString expanded = macros ? macros->expandMacros(genericOptionsFile) : genericOptionsFile;
    m_byKey.value(QStringLiteral("build_generic_options_file_name"))->setDefaultValue(expanded);
}

StandardProjectSystem::~StandardProjectSystem()
{
    // The property table refers to the definitions without owning them and
    // is not consulted once the base is being destroyed; the tool sets go
    // before the definitions whose defaults they may still name.
    m_currentToolPropertySet = nullptr;
    m_toolPropertySets.clear();
}

void StandardProjectSystem::enterBaseDefinitionsIntoKindSets()
{
    for (const BaseKindRow &row : baseKindRows) {
        const PropertyClass *definition = findPropertyClass(QString::fromLatin1(row.key));
        if (!definition)
            continue; // the base does not define it (yet)
        for (int kind = 0; kind < outputKindCount; ++kind) {
            if (row.kinds & (1u << kind))
                addKindProperty(definition, kind);
        }
    }
}

PropertyClass *StandardProjectSystem::keep(std::unique_ptr<PropertyClass> definition, bool registered,
                                           unsigned kinds)
{
    PropertyClass *kept = definition.get();
    m_owned.push_back(std::move(definition));
    m_byKey.insert(kept->name(), kept);
    if (registered)
        addPropertyClass(kept);
    for (int kind = 0; kind < outputKindCount; ++kind) {
        if (kinds & (1u << kind))
            addKindProperty(kept, kind);
    }
    return kept;
}

// The registered definition of a key of the base; otherwise a private
// stand-in with an empty default, used only for lookups.
const PropertyClass *StandardProjectSystem::baseProperty(const QString &key) const
{
    if (const PropertyClass *registered = findPropertyClass(key))
        return registered;
    // A key the base does not register (or a tool file withdrew): looked up
    // through a private definition with an empty default.
    if (PropertyClass *standIn = m_standInByKey.value(key))
        return standIn;
    auto standIn = std::make_unique<PropertyClass>(key, PropertyClass::String, QStringLiteral("General"), QString(),
                                                   key, QString(), QString(), 0);
    PropertyClass *kept = standIn.get();
    m_standIns.push_back(std::move(standIn));
    m_standInByKey.insert(key, kept);
    return kept;
}

void StandardProjectSystem::addKindProperty(const PropertyClass *definition, int kind)
{
    if (definition && kind >= 0 && kind < outputKindCount)
        m_kindProperties[size_t(kind)].insert(definition);
}

bool StandardProjectSystem::inKindProperties(const PropertyClass *definition, int kind) const
{
    if (kind < 0 || kind >= outputKindCount)
        return false;
    return m_kindProperties[size_t(kind)].count(definition) != 0;
}

void StandardProjectSystem::registerProperty(PropertyClass *definition, bool privateSetting, int platformCategory)
{
    if (!definition)
        return;
    // A key registers once: the first record, its flag and category, and the
    // table entry it made stay as they are.
    for (const RegisteredProperty &record : m_registeredProperties) {
        if (record.definition->name() == definition->name())
            return;
    }
    m_registeredProperties.push_back({definition, privateSetting, platformCategory});
    addPropertyClass(definition);
}

bool StandardProjectSystem::isRegisteredPropertyName(const QString &name) const
{
    for (const RegisteredProperty &record : m_registeredProperties) {
        if (record.privateSetting && record.definition->name() == name)
            return true;
    }
    return false;
}

const PropertyClass *StandardProjectSystem::definitionOf(const QString &key) const
{
    const PropertyClass *definition = m_byKey.value(key);
    return definition ? definition : baseProperty(key);
}

namespace {

// The keys of StandardProjectSystem::HotKey, in its order.
const char *const hotKeyNames[] = {
    "build_exclude_from_build",
    "c_files_are_cpp",
    "build_object_file_name",
    "build_preprocess_output_file_name",
    "build_dependency_file_name",
    "build_intermediate_directory",
    "build_always_rebuild",
    "c_additional_options_from_file",
    "c_only_additional_options_from_file",
    "cpp_only_additional_options_from_file",
    "asm_additional_options_from_file",
    "linker_additional_options_from_file",
    "c_preprocessor_definitions",
    "c_preprocessor_definitions_c_only",
    "c_preprocessor_definitions_cpp_only",
    "c_preprocessor_definitions_asm_only",
    "c_preprocessor_undefinitions",
    "c_preprocessor_undefinitions_c_only",
    "c_preprocessor_undefinitions_cpp_only",
    "c_preprocessor_undefinitions_asm_only",
    "c_user_include_directories",
    "c_user_include_directories_c_only",
    "c_user_include_directories_cpp_only",
    "c_user_include_directories_asm_only",
    "c_include_files",
    "c_include_files_c_only",
    "c_include_files_cpp_only",
    "c_include_files_asm_only",
    "c_macros_files",
    "c_macros_files_c_only",
    "c_macros_files_cpp_only",
    "c_macros_files_asm_only",
};
static_assert(std::size(hotKeyNames) == std::size_t(StandardProjectSystem::HotKey::Count));

} // namespace

const PropertyClass *StandardProjectSystem::definitionOf(HotKey key) const
{
    // definitionOf by name answers from this system's own definitions, which
    // only grow, and from the property table: an answer stays good until
    // either changes.
    const quint64 revision = propertyTableRevision();
    if (m_hotDefinitionsRevision != revision || m_hotDefinitionsOwned != m_owned.size()) {
        m_hotDefinitions.fill(nullptr);
        m_hotDefinitionsRevision = revision;
        m_hotDefinitionsOwned = m_owned.size();
    }
    const PropertyClass *&definition = m_hotDefinitions[std::size_t(key)];
    if (!definition)
        definition = definitionOf(QLatin1String(hotKeyNames[std::size_t(key)]));
    return definition;
}

QString StandardProjectSystem::value(ProjectElement *element, HotKey key, const QString &configuration)
{
    return propertyValue(element, definitionOf(key), configuration);
}

QString StandardProjectSystem::resolvedValue(ProjectElement *element, HotKey key, const QString &configuration)
{
    return expandBuildMacros(element, value(element, key, configuration), configuration);
}

QString StandardProjectSystem::value(ProjectElement *element, const QString &key, const QString &configuration)
{
    return propertyValue(element, definitionOf(key), configuration);
}

QString StandardProjectSystem::resolvedValue(ProjectElement *element, const QString &key,
                                             const QString &configuration)
{
    return expandBuildMacros(element, value(element, key, configuration), configuration);
}

// The base keeps its property table behind a read-only accessor; entries
// leave it through removePropertyClass.
void StandardProjectSystem::forgetPropertyClass(const QString &key)
{
    removePropertyClass(findPropertyClass(key));
}

// Also forgets the current tool property set, without withdrawing it.
void StandardProjectSystem::closeSolution()
{
    // Forgotten, not withdrawn: its definitions stay registered until the
    // next selection installs a set over them.
    ProjectSystem::closeSolution();
    m_currentToolPropertySet = nullptr;
}

void StandardProjectSystem::addToolMacros(ProjectElement *element, const QString &configuration, MacroMap &macros)
{
    struct ToolMacro
    {
        const char *name;
        const char *value;
    };
    static const ToolMacro tools[] = {
        {"CLANGTIDY", "$(StudioDir)/llvm/bin/clang-tidy$(HostEXE)"},
        {"CC", "$(StudioDir)/bin/cc$(HostEXE)"},
        {"CCPP", "$(StudioDir)/bin/cc++$(HostEXE)"},
        {"LinkLibraries", nullptr},
    };
    static const QString names[] = {QString::fromLatin1(tools[0].name), QString::fromLatin1(tools[1].name),
                                    QString::fromLatin1(tools[2].name), QString::fromLatin1(tools[3].name)};
    static_assert(std::size(tools) == std::size(names));
    // The names the fixed texts refer to.
    static const QString studioDir = QStringLiteral("StudioDir");
    static const QString hostExe = QStringLiteral("HostEXE");
    MacroTable *table = this->macros();
    FixedToolMacros &fixed = m_fixedToolMacros;
    if (table
        && (fixed.table != table || !fixed.globals.isSharedWith(table->globalMacros())
            || !fixed.system.isSharedWith(table->systemMacros()))) {
        fixed.table = table;
        fixed.globals = table->globalMacros();
        fixed.system = table->systemMacros();
        fixed.values.clear();
        for (const ToolMacro &tool : tools) {
            if (tool.value)
                fixed.values.append(table->expand(MacroMap(), QString::fromLatin1(tool.value), true, true));
        }
        // A value that refers to further macros could find them in a map.
        fixed.valid = !table->globalMacro(studioDir).contains(QLatin1Char('$'))
                      && !table->globalMacro(hostExe).contains(QLatin1Char('$'));
    }
    const bool useFixed = table && fixed.valid && !macros.contains(studioDir) && !macros.contains(hostExe);
    for (std::size_t i = 0; i < std::size(tools); ++i) {
        const ToolMacro &tool = tools[i];
        const QString &name = names[i];
        if (macros.contains(name) || (table && !table->globalMacro(name).isNull()))
            continue;
        if (tool.value && useFixed) {
            macros.insert(name, fixed.values.at(qsizetype(i)));
            continue;
        }
        const QString text = tool.value ? QString::fromLatin1(tool.value)
                                        : value(element, QStringLiteral("link_standard_libraries_directory"),
                                                configuration);
        macros.insert(name, table ? table->expand(macros, text, true, true) : text);
    }
}

bool StandardProjectSystem::toolMacrosKeepInputName() const
{
    // The four names above.
    return typeid(*this) == typeid(StandardProjectSystem);
}

// ---- version defines and I/O library variants

void StandardProjectSystem::addVersionDefines(QStringList &arguments) const
{
    arguments << QStringLiteral("-D__TESSARY_MAJOR_VERSION=%1").arg(unsigned(quint8(productMajorVersion())))
              << QStringLiteral("-D__TESSARY_MINOR_VERSION=%1").arg(unsigned(quint8(productMinorVersion())))
              << QStringLiteral("-D__TESSARY_REVISION=%1").arg(unsigned(quint8(productPatchVersion())));
}

namespace {

QString integerLevel(const QString &level)
{
    if (level == QLatin1String("int") || level == QLatin1String("long"))
        return level;
    if (level == QLatin1String("long long"))
        return QStringLiteral("long_long");
    return QString();
}

} // namespace

QString StandardProjectSystem::printfLibraryVariant(ProjectElement *element, const QString &configuration)
{
    const QString floatingPoint = value(element, QStringLiteral("linker_printf_fp_enabled"), configuration);
    const QString level = value(element, QStringLiteral("linker_printf_fmt_level"), configuration);
    const bool longLong = level == QLatin1String("long long");
    QString variant;
    if (floatingPoint == QLatin1String("No")) {
        variant = integerLevel(level);
        if (value(element, QStringLiteral("linker_printf_width_precision_supported"), configuration) ==
            QLatin1String("No"))
            variant += QStringLiteral("_nwp");
    } else if (floatingPoint == QLatin1String("Double") || floatingPoint == QLatin1String("Yes")) {
        variant = longLong ? QStringLiteral("float_long_long") : QStringLiteral("float_long");
    } else {
        variant = longLong ? QStringLiteral("short_float_long_long") : QStringLiteral("short_float_long");
    }
    if (value(element, QStringLiteral("linker_printf_wchar_enabled"), configuration) == QLatin1String("Yes"))
        variant += QStringLiteral("_wchar");
    return variant;
}

QString StandardProjectSystem::scanfLibraryVariant(ProjectElement *element, const QString &configuration)
{
    const QString level = value(element, QStringLiteral("linker_scanf_fmt_level"), configuration);
    QString variant;
    if (value(element, QStringLiteral("linker_scanf_fp_enabled"), configuration) == QLatin1String("Yes"))
        variant = level == QLatin1String("long long") ? QStringLiteral("float_long_long")
                                                      : QStringLiteral("float_long");
    else
        variant = integerLevel(level);
    if (value(element, QStringLiteral("linker_scanf_character_group_matching_enabled"), configuration) ==
        QLatin1String("Yes"))
        variant += QStringLiteral("_cc");
    return variant;
}

// The tool chain's own compile, link or archive steps for an output of
// `kind`; false when it issued none.
bool StandardProjectSystem::toolBuildSteps(ProjectElement *, const QString &, OutputKind, const QString &,
                                           const QString &, const QStringList &, Builder *, int, bool, bool)
{
    return false;
}

// Appends the tool chain's extra prerequisites of a link.
void StandardProjectSystem::addLinkDependencies(ProjectElement *, const QString &, QStringList &)
{
}

QStringList StandardProjectSystem::libraryDirectories(ProjectElement *, const QString &)
{
    return {};
}

bool StandardProjectSystem::alwaysUsesLinkerScript(ProjectElement *, const QString &)
{
    return false;
}

// Whether a link writes a log file, and where.
bool StandardProjectSystem::linkerLogFile(ProjectElement *, const QString &, QString &)
{
    return false;
}

// The memory-map document of a project for the debugger windows; null here.
std::unique_ptr<MemoryMap> StandardProjectSystem::memoryMap(ProjectElement *, const QString &)
{
    return nullptr;
}

// Has no caller; kept so that tool chains keep one place to extend.
void StandardProjectSystem::reservedHook()
{
}
