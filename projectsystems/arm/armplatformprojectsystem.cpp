/*
 * Turns the static option rows into live property definitions and build macros, hands them to the
 * project system and its host, and answers the core, architecture and up-to-date questions that
 * rest on them. The constructor does all the building in one pass; later calls read and write
 * values through the definition objects kept in fixed slots. Platform defaults are only collected
 * during construction, and the lower layers' definitions receive them when applyPlatformDefaults
 * runs. The Cortex-M-only switch selects the texts of a row at creation, keeps some definitions
 * unregistered and makes the capability check refuse architectures outside the M profile.
 */
#include "projectsystems/arm/armplatformprojectsystem.h"

#include "project/builder.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "projectsystems/arm/armoptiontable.h"
#include "projectsystems/arm/armplatformhost.h"
#include "settings/macros/macropropertyclass.h"
#include "support/rowtext.h"

using namespace ARMOptionTable;

namespace {

// Splits at each bar, so "No|Yes" gives two choices. Empty text is handled apart because split
// would return a list holding one empty string, which would count as a choice.
QStringList choiceList(const char *text)
{
    const QString choices = QString::fromLatin1(text);
    return choices.isEmpty() ? QStringList() : choices.split(u'|');
}

// The variant counts as present when its pointer is not null: an empty string replaces the full
// text with nothing, while null falls back to the full text.
const char *pick(bool cortexMOnly, const char *cortexMText, const char *fullText)
{
    return cortexMOnly && cortexMText ? cortexMText : fullText;
}

std::unique_ptr<PropertyClass> makeBareDefinition(const DefinitionRow &row, bool cortexMOnly,
                                                  const PropertyClass *architecture)
{
    const QString key = QString::fromLatin1(row.key);
    const QString page = sharedRowText(row.page);
    const QString group = sharedRowText(row.group);
    const QString title = QString::fromLatin1(row.title);
    // The help text is given by makeDefinition, kept static.
    const QString help;
    const QString defaultValue = QString::fromLatin1(pick(cortexMOnly, row.cortexMDefault, row.defaultValue));

    // Only Choices leaves the switch. The other makers return from inside it, so a row's choice
    // lists, projectClass and choicesFromArchitecture have no effect on them.
    switch (row.maker) {
    case Maker::Boolean:
        // This constructor takes a flag instead of a text; a default other than exactly "Yes"
        // becomes false.
        return std::make_unique<PropertyClass>(key, page, group, title, help, defaultValue == QLatin1String("Yes"),
                                               row.order);
    case Maker::General:
        return std::make_unique<PropertyClass>(key, row.type, page, group, title, help, defaultValue, row.order);
    case Maker::RuntimeMemory: {
        // The default is a number here, and toInt gives 0 for text that is not a decimal integer.
        auto definition = std::make_unique<PropertyClass>(key, row.type, 0, 2147483647, page, group, title, help,
                                                          defaultValue.toInt(), QString(), QString(), row.order);
        definition->setSuffix(QStringLiteral("bytes"));
        definition->setSingleStep(8);
        return definition;
    }
    case Maker::Choices:
        break;
    }

    QStringList choices = choiceList(pick(cortexMOnly, row.cortexMChoices, row.choices));
    // Replaces whatever the row's own lists gave, the Cortex-M variant included. Architecture
    // choices A and B become A, B, Default; without an architecture definition the list is just
    // Default.
    if (row.choicesFromArchitecture) {
        // A copy taken now: later changes to the architecture list do not reach it.
        choices = architecture ? architecture->choices() : QStringList();
        choices.append(QStringLiteral("Default"));
    }
    if (row.projectClass)
        return std::make_unique<ProjectPropertyClass>(key, row.type, choices, page, group, title, help,
                                                      defaultValue, row.order, 0);
    return std::make_unique<PropertyClass>(key, row.type, choices, page, group, title, help, defaultValue,
                                           row.order, 0);
}

std::unique_ptr<PropertyClass> makeDefinition(const DefinitionRow &row, bool cortexMOnly,
                                              const PropertyClass *architecture)
{
    auto definition = makeBareDefinition(row, cortexMOnly, architecture);
    if (const char *help = pick(cortexMOnly, row.cortexMHelp, row.help))
        definition->setStaticLongDescription(help);
    return definition;
}

// Option entries exist only on ProjectPropertyClass, so for a plain definition the row's options
// have no effect. The choices must already be set, since the core entries are derived from them.
void addOptionEntries(const DefinitionRow &row, PropertyClass *definition)
{
    auto *projectDefinition = dynamic_cast<ProjectPropertyClass *>(definition);
    if (!projectDefinition)
        return;
    for (const OptionEntry &entry : row.options)
        projectDefinition->addChoiceOption(QString::fromLatin1(entry.option), QString::fromLatin1(entry.choice));
    if (row.optionsFromCoreChoices) {
        // Follows the definition's own list, so the Cortex-M-only table gets
        // only the Cortex-M entries.
        for (const QString &choice : definition->choices()) {
            if (choice != QLatin1String("None"))
                projectDefinition->addChoiceOption(QStringLiteral("-mcpu=") + gccCoreName(armCoreTypeFromName(choice)),
                                                   choice);
        }
    }
}

} // namespace

// The host must not be null and must be ready to answer calls, because the project system is
// fetched in the initialiser list and the host is called back while this constructor runs.
ARMPlatformProjectSystem::ARMPlatformProjectSystem(ARMPlatformHost *host, bool cortexMOnly)
    : m_host(host), m_projectSystem(host->platformProjectSystem()), m_cortexMOnly(cortexMOnly)
{
    createDefinitions();
    createBuildMacros();
    fillPlatformDefaults();
}

// The name table and the per-kind sets only refer to the definitions; the
// project system that holds them is destroyed right after this part.
ARMPlatformProjectSystem::~ARMPlatformProjectSystem() = default;

void ARMPlatformProjectSystem::createDefinitions()
{
    const auto create = [this](const DefinitionRow &row) {
        auto &slot = m_definitions[row.slot];
        // The architecture slot is still null while its own row is built, so that row has to come
        // before every row that takes its choices from it.
        slot = makeDefinition(row, m_cortexMOnly, m_definitions[Architecture].get());
        PropertyClass *definition = slot.get();
        if (row.reconfigure)
            definition->setOptionFlag(true);
        // The slot is filled either way, so reading a value through an unregistered definition
        // still finds an object.
        if (!(row.fullTableOnly && m_cortexMOnly)) {
            m_projectSystem->addPropertyClass(definition);
            // Row masks are single bits while the host's kinds are plain numbers, so they are
            // translated here. A row with kinds 5 (C and Asm) is added to kinds 2 and 4.
            const int kinds[][2] = {{C, ARMPlatformHost::CSourceKind},
                                    {Cpp, ARMPlatformHost::CppSourceKind},
                                    {Asm, ARMPlatformHost::AssemblySourceKind},
                                    {Exe, ARMPlatformHost::ExecutableKind}};
            for (const auto &kind : kinds) {
                if (row.kinds & kind[0])
                    m_host->addPlatformKindProperty(definition, kind[1]);
            }
        }
        addOptionEntries(row, definition);
    };

    // These rows run first because the debugger copies below dereference their source slots. Row
    // order also matters for registration: of two definitions with one key, the name table ends
    // with the later one.
    for (const DefinitionRow &row : codeGenerationRows())
        create(row);
    // The debugger copies describe the target of a program built elsewhere:
    // plain definitions with the source's choices of this table, unregistered.
    for (const DebuggerCopyRow &row : debuggerCopyRows()) {
        const PropertyClass &source = *m_definitions[row.source];
        // Copying through the base type leaves out what ProjectPropertyClass adds, even when the
        // source is one. Page, group and help are then changed on the copy alone.
        auto copy = std::make_unique<PropertyClass>(source);
        copy->setPage(QStringLiteral("Debugging"));
        copy->setGroup(QStringLiteral("Debugger Options"));
        if (row.help)
            copy->setStaticLongDescription(row.help);
        m_definitions[row.copy] = std::move(copy);
    }
    for (const DefinitionRow &row : debuggerOptionRows())
        create(row);
    for (const DefinitionRow &row : linkerRows())
        create(row);
}

void ARMPlatformProjectSystem::createBuildMacros()
{
    for (const BuildMacroRow &row : buildMacroRows()) {
        auto &slot = m_buildMacros[row.slot];
        slot = std::make_unique<MacroPropertyClass>(QString::fromLatin1(row.name), false, row.description);
        // A macro that is not entered is still owned here and reachable through buildMacro().
        if (row.entered)
            m_host->addPlatformBuildMacroDefinition(slot.get());
    }
}

void ARMPlatformProjectSystem::fillPlatformDefaults()
{
    for (const PlatformDefaultRow &row : platformDefaultRows()) {
        // A layer without the definition has nothing to receive the default.
        PropertyClass *definition = m_host->lowerLayerDefinition(QString::fromLatin1(row.key));
        // The first row for a definition wins; a later row with the same key is ignored.
        if (definition && !m_platformDefaults.contains(definition))
            m_platformDefaults.insert(definition, QString::fromLatin1(row.defaultValue));
    }
}

void ARMPlatformProjectSystem::applyPlatformDefaults()
{
    // The map's keys are pointers, so changing the definitions they point to leaves its order
    // intact. Repeating the call sets the same texts again.
    for (auto it = m_platformDefaults.cbegin(); it != m_platformDefaults.cend(); ++it)
        it.key()->setDefaultValue(it.value());
}

QString ARMPlatformProjectSystem::value(ProjectElement *element, Definition which, const QString &configuration)
{
    // Passes the definition object, not its key, because some slots share a key and a lookup by
    // name could not tell them apart.
    return m_projectSystem->propertyValue(element, m_definitions[which].get(), configuration);
}

ARMCoreType ARMPlatformProjectSystem::coreType(ProjectElement *element, const QString &configuration)
{
    return armCoreTypeFromName(value(element, CoreType, configuration));
}

ARMArchitecture ARMPlatformProjectSystem::architecture(ProjectElement *element, const QString &configuration)
{
    // A named core decides alone, so a differing stored architecture matters only once the core is
    // unknown.
    const ARMCoreType core = coreType(element, configuration);
    if (core != ARMCoreUnknown)
        return armCoreArchitecture(core);
    return armArchitectureFromName(value(element, Architecture, configuration));
}

void ARMPlatformProjectSystem::completeCoreType(ProjectElement *element, const QString &configuration)
{
    const ARMCoreCompletion completion =
        completeFromCoreType(value(element, CoreType, configuration), value(element, InstructionSet, configuration));
    // An empty architecture means the value named no core; returning here leaves both properties
    // untouched.
    if (completion.architecture.isEmpty())
        return;
    m_projectSystem->setPropertyValue(element, m_definitions[Architecture].get(), configuration,
                                      completion.architecture);
    // Writes only on a difference, so an instruction set that the completion keeps is not stored
    // again. Neither write in this method touches the core type, whose change is what leads here.
    if (completion.instructionSet != value(element, InstructionSet, configuration))
        m_projectSystem->setPropertyValue(element, m_definitions[InstructionSet].get(), configuration,
                                          completion.instructionSet);
}

bool ARMPlatformProjectSystem::checkCapability(ProjectElement *element, const QString &configuration,
                                               Builder *builder)
{
    if (isMProfileArchitecture(architecture(element, configuration)) || !m_cortexMOnly)
        return true;
    // The builder only serves the report: without one the element is refused silently. The error
    // gets a step of its own, closed before returning.
    if (builder) {
        builder->beginStep(element, QStringLiteral("Checking ARM capability"), configuration, 0);
        builder->error(QStringLiteral("Only Cortex-M cores are supported"));
        builder->endStep(element, configuration);
    }
    return false;
}

bool ARMPlatformProjectSystem::checkLinkerScriptPropertiesUnchanged(ProjectElement *element,
                                                                    const QString &configuration,
                                                                    const QDateTime &since, Builder *builder)
{
    // Both arm_linker_stack_size definitions are asked about, each by itself.
    static const Definition linkerScriptDefinitions[] = {
        UserSystemStackSize, IRQStackSize,  FIQStackSize,     SupervisorStackSize, AbortStackSize,
        UndefinedStackSize,  MainStackSize, ProcessStackSize, HeapSize,            LinkDebugIOType,
    };
    // Stops at the first changed property. A property that newly goes into the generated script
    // must join the list above, or changing it would not be noticed here.
    for (Definition which : linkerScriptDefinitions) {
        // Quietly: the caller regenerates the script without saying why.
        if (!m_projectSystem->checkPropertyUnchanged(element, m_definitions[which].get(), configuration, since,
                                                     builder, true, false))
            return false;
    }
    return true;
}
