// Turning an imported option list back into properties (optionimport.h).

#include "projectsystems/standard/optionimport.h"

#include "projectsystems/standard/standardprojectsystem.h"

#include "project/projectelement.h"
#include "project/propertyclass.h"
#include "projectsystems/standard/toolpropertyset.h"

namespace {

// An additional-options property, its backup, and the properties that
// receive -D, -I, -imacros and -include (none for the linker).
struct ImportRow
{
    const char *additionalOptions;
    const char *backup;
    const char *definitions;
    const char *includeDirectories;
    const char *macrosFiles;
    const char *includeFiles;
};

constexpr ImportRow importRows[] = {
    {"c_additional_options", "c_additional_options_backup", "c_preprocessor_definitions",
     "c_user_include_directories", "c_macros_files", "c_include_files"},
    {"asm_additional_options", "asm_additional_options_backup", "c_preprocessor_definitions_asm_only",
     "c_user_include_directories_asm_only", "c_macros_files_asm_only", "c_include_files_asm_only"},
    {"c_only_additional_options", "c_only_additional_options_backup", "c_preprocessor_definitions_c_only",
     "c_user_include_directories_c_only", "c_macros_files_c_only", "c_include_files_c_only"},
    {"cpp_only_additional_options", "cpp_only_additional_options_backup", "c_preprocessor_definitions_cpp_only",
     "c_user_include_directories_cpp_only", "c_macros_files_cpp_only", "c_include_files_cpp_only"},
    {"linker_additional_options", "link_additional_options_backup", nullptr, nullptr, nullptr, nullptr},
};

const ImportRow *importRowOf(const PropertyClass *additionalOptions)
{
    if (!additionalOptions)
        return nullptr;
    for (const ImportRow &row : importRows) {
        if (additionalOptions->name() == QLatin1String(row.additionalOptions))
            return &row;
    }
    return nullptr;
}

// The first non-empty choice whose option text is `option`; an empty option
// text is never matched, so that blank arguments select nothing.
QString choiceForOptionText(const GenericPropertyClass *definition, const QString &option)
{
    if (option.isEmpty())
        return QString();
    for (const auto &pair : definition->valueOptions()) {
        if (pair.second == option)
            return pair.first;
    }
    return QString();
}

// The value a prefixed argument stands for: the text inside double quotes
// written straight after the prefix, else everything after the first two
// characters.
QString prefixedValue(const QString &argument, const QString &prefix)
{
    const qsizetype quoted = prefix.size() + 1;
    if (argument.size() > quoted && argument.at(prefix.size()) == u'"' && argument.endsWith(u'"'))
        return argument.mid(quoted, argument.size() - quoted - 1);
    return argument.mid(2);
}

} // namespace

// Takes every argument that a property stands for out of an imported
// option list (definitions, include directories, macro and forced-include
// files, choice options of tool and, with `projectProperties`, project
// properties) into those properties, keeps the rest as
// `additionalOptions` and records the list in its backup property, so
// that importing the same list again changes nothing. The properties go
// on the nearest project of a file that no other list was imported for.
// `additionalOptions` must be one of c_additional_options,
// asm_additional_options, c_only_additional_options,
// cpp_only_additional_options and linker_additional_options; any other
// definition is ignored.
void OptionImport::importAdditionalOptions(ProjectElement *element, const QString &configuration,
                                           const PropertyClass *additionalOptions,
                                           const QStringList &arguments, bool projectProperties) const
{
    const ImportRow *row = importRowOf(additionalOptions);
    if (!element || !row)
        return;
    const PropertyClass *backup = m_system.standardProperty(QLatin1String(row->backup));
    const QString given = arguments.join(u';');

    // The first file of a project carries its list to the project; later
    // files with the same list have nothing to add.
    ProjectElement *target = element;
    if (element->isKind(ProjectElement::File)) {
        if (ProjectElement *project = enclosingElement(element, ProjectElement::Project)) {
            const QString projectBackup = m_system.ownPropertyValue(project, backup, configuration);
            if (!projectBackup.isEmpty() && projectBackup == given)
                return;
            if (projectBackup.isEmpty())
                target = project;
        }
    }

    QStringList rest = arguments;
    m_system.selectToolProperties(target, configuration);
    bool taken = false;
    if (ToolPropertySet *set = m_system.currentToolPropertySet()) {
        for (const auto &owned : set->ownedProperties) {
            if (const auto *generic = dynamic_cast<const GenericPropertyClass *>(owned.get()))
                taken |= importToolChoiceOption(target, configuration, generic, rest);
        }
    }
    if (projectProperties) {
        // A copy: setting values may register definitions.
        const auto table = m_system.propertyTable();
        for (const PropertyClass *definition : table) {
            if (const auto *project = dynamic_cast<const ProjectPropertyClass *>(definition))
                taken |= importProjectPropertyOption(target, configuration, project, rest);
        }
    }
    taken |= importSeparateArgumentOptions(target, configuration,
                                           m_system.standardProperty(QStringLiteral("c_system_include_directories")),
                                           QStringLiteral("-isystem"), rest);
    if (row->definitions) {
        const auto property = [this](const char *key) { return m_system.standardProperty(QLatin1String(key)); };
        taken |= importPrefixedOptions(target, configuration, property(row->definitions), QStringLiteral("-D"), rest);
        taken |= importPrefixedOptions(target, configuration, property(row->includeDirectories),
                                       QStringLiteral("-I"), rest);
        taken |= importSeparateArgumentOptions(target, configuration, property(row->macrosFiles),
                                               QStringLiteral("-imacros"), rest);
        taken |= importSeparateArgumentOptions(target, configuration, property(row->includeFiles),
                                               QStringLiteral("-include"), rest);
    }
    taken |= m_system.importToolChainOptions(target, configuration, rest);

    rest.removeAll(QString());
    if (rest.isEmpty())
        m_system.revertPropertyValue(target, additionalOptions, configuration);
    else
        m_system.setPropertyValue(target, additionalOptions, configuration, rest.join(u';'));
    if (taken)
        m_system.setPropertyValue(target, backup, configuration, given);
}

bool OptionImport::importToolChoiceOption(ProjectElement *element, const QString &configuration,
                                          const GenericPropertyClass *definition, QStringList &arguments) const
{
    if (!definition)
        return false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString choice = choiceForOptionText(definition, arguments.at(i));
        if (!choice.isEmpty()) {
            m_system.setPropertyValue(element, definition, configuration, choice);
            arguments.removeAt(i);
            return true;
        }
    }
    // Options that take their value as a second argument are written as
    // "option;value".
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i).isEmpty() || arguments.at(i + 1).isEmpty())
            continue;
        const QString choice = choiceForOptionText(definition, arguments.at(i) + u';' + arguments.at(i + 1));
        if (!choice.isEmpty()) {
            m_system.setPropertyValue(element, definition, configuration, choice);
            arguments.remove(i, 2);
            return true;
        }
    }
    return false;
}

bool OptionImport::importProjectPropertyOption(ProjectElement *element, const QString &configuration,
                                               const ProjectPropertyClass *definition,
                                               QStringList &arguments) const
{
    if (!definition || definition->optionMap().isEmpty())
        return false;
    bool taken = false;
    for (QString &argument : arguments) {
        if (argument.isEmpty())
            continue;
        const QString choice = definition->choiceForOption(argument);
        if (choice.isEmpty())
            continue;
        m_system.setPropertyValue(element, definition, configuration, choice);
        argument.clear();
        taken = true;
    }
    return taken;
}

bool OptionImport::importPrefixedOptions(ProjectElement *element, const QString &configuration,
                                         const PropertyClass *definition, const QString &prefix,
                                         QStringList &arguments) const
{
    if (!definition || prefix.isEmpty())
        return false;
    QStringList collected;
    for (QString &argument : arguments) {
        // A bare prefix names nothing by itself; it stays with its value in
        // the additional options rather than adding an empty entry.
        if (argument.size() <= prefix.size() || !argument.startsWith(prefix))
            continue;
        collected.append(prefixedValue(argument, prefix));
        argument.clear();
    }
    appendCollected(element, configuration, definition, collected);
    return !collected.isEmpty();
}

bool OptionImport::importSeparateArgumentOptions(ProjectElement *element, const QString &configuration,
                                                 const PropertyClass *definition, const QString &option,
                                                 QStringList &arguments) const
{
    if (!definition || option.isEmpty())
        return false;
    QStringList collected;
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) != option)
            continue;
        collected.append(arguments.at(i + 1));
        arguments[i].clear();
        arguments[i + 1].clear();
        ++i;
    }
    appendCollected(element, configuration, definition, collected);
    return !collected.isEmpty();
}

void OptionImport::appendCollected(ProjectElement *element, const QString &configuration,
                                   const PropertyClass *definition, const QStringList &collected) const
{
    if (collected.isEmpty())
        return;
    QString value = m_system.ownPropertyValue(element, definition, configuration);
    if (!value.isEmpty())
        value += u';';
    value += collected.join(u';');
    m_system.setPropertyValue(element, definition, configuration, value);
}

// The system's front: the list goes through its option import.
void StandardProjectSystem::importAdditionalOptions(ProjectElement *element, const QString &configuration,
                                                    const PropertyClass *additionalOptions,
                                                    const QStringList &arguments, bool projectProperties)
{
    m_optionImport.importAdditionalOptions(element, configuration, additionalOptions, arguments, projectProperties);
}

// The arguments of a particular tool chain; the standard project system
// knows none.
bool StandardProjectSystem::importToolChainOptions(ProjectElement *, const QString &, QStringList &)
{
    return false;
}
