// Turning property values into compiler and assembler arguments: the five
// preprocessor families, options of tool property files, additional-options
// files and the definitions and include directories of property-value groups.
//
// Each family (definitions, undefinitions, include directories, forced
// include files, macro files) gives the items of its common property, then
// those of the kind's own one (_c_only for CompileC, _cpp_only for
// CompileCpp, _asm_only for Assemble), macros expanded, one argument per
// item. `escapedSplit` splits the values with '\' escapes (else at every
// ';'); `escapeQuotes` puts a '\' before every double quote of an item.

#include "projectsystems/standard/standardprojectsystem.h"

#include "projectsystems/standard/optionfiles.h"

#include "project/builder.h"
#include "project/propertyclass.h"
#include "project/propertyvaluegroup.h"
#include "settings/macros/escapedlist.h"
#include "support/filesystem.h"
#include "support/inputfile.h"
#include "support/productidentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Where the family member that a kind adds to the common one follows it
// among the hot keys (_c_only, _cpp_only, _asm_only); 0 for none.
int familyVariantOffset(OutputKind kind)
{
    switch (kind) {
    case OutputKind::CompileC:
        return 1;
    case OutputKind::CompileCpp:
        return 2;
    case OutputKind::Assemble:
        return 3;
    default:
        return 0;
    }
}

// Choice-type tool options turn their value into arguments through their
// option tables; the others put their option text before each item.
bool isChoiceToolOption(const PropertyClass *definition)
{
    return definition->type() == PropertyClass::Enumeration || definition->type() == PropertyClass::Boolean;
}

// The option text of the first table entry for the value, searching the
// value options before the alias options; empty when none holds it.
QString toolOptionText(const GenericPropertyClass *definition, const QString &value)
{
    for (const GenericPropertyClass::OptionList *table : {&definition->valueOptions(), &definition->aliasOptions()}) {
        for (const auto &[choice, option] : *table) {
            if (choice == value)
                return option;
        }
    }
    return QString();
}

QStringList pairedArguments(const char *option, const QStringList &items)
{
    QStringList arguments;
    arguments.reserve(items.size() * 2);
    for (const QString &item : items)
        arguments << QLatin1String(option) << item;
    return arguments;
}

} // namespace

QStringList StandardProjectSystem::familyItems(HotKey family, const QString &prefix, ProjectElement *element,
                                               const QString &configuration, OutputKind kind, bool escapedSplit,
                                               bool escapeQuotes)
{
    QStringList items = propertyValueList(prefix, element, definitionOf(family), configuration, true, escapedSplit,
                                          escapeQuotes);
    if (const int offset = familyVariantOffset(kind))
        items += propertyValueList(prefix, element, definitionOf(HotKey(int(family) + offset)), configuration, true,
                                   escapedSplit, escapeQuotes);
    return items;
}

QStringList StandardProjectSystem::preprocessorDefinitionArgs(ProjectElement *element, const QString &configuration,
                                                              OutputKind kind, bool escapedSplit, bool escapeQuotes)
{
    return familyItems(HotKey::CPreprocessorDefinitions, QStringLiteral("-D"), element, configuration, kind,
                       escapedSplit, escapeQuotes);
}

QStringList StandardProjectSystem::preprocessorUndefinitionArgs(ProjectElement *element,
                                                                const QString &configuration, OutputKind kind,
                                                                bool escapedSplit, bool escapeQuotes)
{
    return familyItems(HotKey::CPreprocessorUndefinitions, QStringLiteral("-U"), element, configuration, kind,
                       escapedSplit, escapeQuotes);
}

// Absolute directories in their normalised form, relative ones as
// written; with `escapeQuotes` the directory stands between double quotes.
QStringList StandardProjectSystem::includeDirectoryArgs(ProjectElement *element, const QString &configuration,
                                                        OutputKind kind, bool escapedSplit, bool escapeQuotes)
{
    QStringList arguments;
    const QStringList directories = familyItems(HotKey::CUserIncludeDirectories, QString(), element, configuration,
                                                kind, escapedSplit, escapeQuotes);
    for (QString directory : directories) {
        // Relative directories are the tool's to resolve, against its
        // working directory.
        if (QDir::isAbsolutePath(directory))
            directory = QDir::cleanPath(QFileInfo(directory).absoluteFilePath());
        if (escapeQuotes)
            arguments.append(QStringLiteral("-I\"") + directory + QLatin1Char('"'));
        else
            arguments.append(QStringLiteral("-I") + directory);
    }
    return arguments;
}

// "-include" and the file, for each file.
QStringList StandardProjectSystem::includeFileArgs(ProjectElement *element, const QString &configuration,
                                                   OutputKind kind, bool escapedSplit, bool escapeQuotes)
{
    return pairedArguments("-include", familyItems(HotKey::CIncludeFiles, QString(), element, configuration, kind,
                                                   escapedSplit, escapeQuotes));
}

// "-imacros" and the file, for each file.
QStringList StandardProjectSystem::macroFileArgs(ProjectElement *element, const QString &configuration,
                                                 OutputKind kind, bool escapedSplit, bool escapeQuotes)
{
    return pairedArguments("-imacros", familyItems(HotKey::CMacrosFiles, QString(), element, configuration, kind,
                                                   escapedSplit, escapeQuotes));
}

// The macro files themselves, as prerequisites of the output.
void StandardProjectSystem::addMacroFileDependencies(ProjectElement *element, const QString &configuration,
                                                     OutputKind kind, QStringList &files)
{
    files += familyItems(HotKey::CMacrosFiles, QString(), element, configuration, kind, true, true);
}

// The arguments the element's values of tool options stand for; a
// definition for another tool than `toolName` is passed over.
void StandardProjectSystem::appendToolPropertyOptions(const std::vector<PropertyClass *> &definitions,
                                                      ProjectElement *element, const QString &configuration,
                                                      QStringList &arguments, const QString &toolName)
{
    for (const PropertyClass *definition : definitions) {
        const auto *option = dynamic_cast<const GenericPropertyClass *>(definition);
        if (!option)
            continue;
        if (!option->variant().isEmpty() && option->variant() != toolName)
            continue;
        const QString value = propertyValue(element, option, configuration);
        if (isChoiceToolOption(option)) {
            const QString text = toolOptionText(option, value);
            // An option text stands for one argument per ';'-part, empty
            // parts included.
            if (!text.isEmpty())
                arguments += text.split(QLatin1Char(';'));
            continue;
        }
        if (value.isEmpty() || option->optionText().isEmpty() || !macros())
            continue;
        const QString expanded = macros()->expand(buildMacros(element, configuration), value, true, true);
        for (const QString &item : splitEscapedList(expanded, false))
            arguments.append(QLatin1Char('-') + option->optionText() + item);
    }
}

// A name relative to the element's project directory made absolute.
QString StandardProjectSystem::inProjectDirectory(ProjectElement *element, const QString &fileName)
{
    if (fileName.isEmpty() || QDir::isAbsolutePath(fileName))
        return fileName;
    ProjectElement *project = enclosingProject(element);
    return project ? directoryFilePath(project->directory(), fileName) : fileName;
}

// Appends the options of the file that `definition` names (macros
// expanded; a relative name is taken in the project directory). False,
// with an error in a step of its own, when a named file cannot be read.
bool StandardProjectSystem::readAdditionalOptionsFile(ProjectElement *element, const QString &configuration,
                                                      const PropertyClass *definition, Builder *builder,
                                                      QStringList &arguments)
{
    if (!definition)
        return true;
    const QString fileName = resolvedPropertyValue(element, definition, configuration);
    if (fileName.isEmpty())
        return true;
    // Through the input gate: a pipe or a device is no options file.
    const QString path = inProjectDirectory(element, fileName);
    QByteArray bytes;
    const QString refused = readRegularFile(path, bytes);
    if (!refused.isEmpty()) {
        if (builder) {
            builder->beginStep(element, QStringLiteral("Locating Additional Options File"), configuration, 0);
            const QString why = QFileInfo::exists(path) ? QStringLiteral("': ") + refused + QLatin1Char('.')
                                                        : QStringLiteral("' does not exist.");
            builder->error(QStringLiteral("Additional options file '") + fileName + why);
            builder->endStep(element, configuration);
        }
        return false;
    }
    arguments += additionalOptionsFromText(bytes);
    return true;
}

bool StandardProjectSystem::groupsIncludeCppLibraries(ProjectElement *element, const QString &configuration)
{
    // The C++ libraries belong to C++ projects: the element's project decides.
    ProjectElement *project = enclosingProject(element);
    return isCppProject(project ? project : element, configuration);
}

// With `withTarget`, "-D__TARGET_PROCESSOR=" and the chosen entry of the
// "Target" group; then the -D arguments of the chosen group entries.
void StandardProjectSystem::targetProcessorDefine(ProjectElement *element, const QString &configuration,
                                                  QStringList &arguments, bool withTarget)
{
    PropertyValueGroupFile *file = propertyValueGroupFile(element, configuration);
    PropertyValueGroupRegistry &groups = propertyValueGroups();
    const bool cpp = groupsIncludeCppLibraries(element, configuration);
    if (withTarget) {
        if (PropertyValueGroupClass *target =
                groups.findGroupClass(file, QStringLiteral("Target"), cpp, quint32(productCode()))) {
            const PropertyValueGroupValue chosen(this, target, element, configuration);
            arguments.append(QStringLiteral("-D__TARGET_PROCESSOR=") + chosen.propertyValue());
        }
    }
    groups.definitionOptions(file, element, configuration, cpp, arguments);
}

// The -I arguments of the chosen group entries.
void StandardProjectSystem::groupIncludeDirectoryArgs(ProjectElement *element, const QString &configuration,
                                                      QStringList &arguments)
{
    PropertyValueGroupFile *file = propertyValueGroupFile(element, configuration);
    propertyValueGroups().includeOptions(file, element, configuration,
                                         groupsIncludeCppLibraries(element, configuration), arguments);
}
