// Static analysis of a source file (see sourceanalysis.h).

#include "projectsystems/standard/sourceanalysis.h"

#include "project/builder.h"
#include "project/commandtemplate.h"
#include "projectsystems/standard/standardprojectsystem.h"
#include "support/texthelpers.h"

#include <QDir>

namespace {

const QString undefineClang = QStringLiteral("-U__clang__");

// The options that name a definition or an include directory, and what an
// analysis command's definitions and include directories take of them.
struct AnalysisInputs
{
    // Entries are complete arguments with their option in front, such as "-DA=1" here and "-I/inc"
    // below, ready to be put on a command line.
    QStringList definitions;
    QStringList includeDirectories;
};

// Takes the -D, -I and -isystem arguments of a compile (attached or with the
// value as the next argument); -isystem directories become -I ones.
AnalysisInputs analysisInputs(const QStringList &arguments)
{
    AnalysisInputs inputs;
    // Counted by index because withValue() moves i past a separate value. {"-D", "A=1", "-O2",
    // "-isystem", "/inc"} gives the definition "-DA=1" and the directory "-I/inc"; "-O2" matches
    // nothing and is dropped.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const auto withValue = [&](const QString &option) {
            if (argument == option && i + 1 < arguments.size())
                return arguments.at(++i);
            return argument.mid(option.size());
        };
        if (argument.startsWith(QLatin1String("-D")))
            inputs.definitions.append(QStringLiteral("-D") + withValue(QStringLiteral("-D")));
        else if (argument.startsWith(QLatin1String("-I")))
            inputs.includeDirectories.append(QStringLiteral("-I") + withValue(QStringLiteral("-I")));
        else if (argument.startsWith(QLatin1String("-isystem")))
            inputs.includeDirectories.append(QStringLiteral("-I") + withValue(QStringLiteral("-isystem")));
    }
    return inputs;
}

// Items go through quoteIfSpaced() one by one before joining, so a space inside an item stays
// distinct from the separators. An empty list gives an empty text.
QString joinedQuotedIfSpaced(const QStringList &items)
{
    QStringList quoted;
    quoted.reserve(items.size());
    for (const QString &item : items)
        quoted.append(quoteIfSpaced(item));
    return quoted.join(QLatin1Char(' '));
}

} // namespace

// C and C++ files.
bool SourceAnalysis::canAnalyze(ProjectElement *element, const QString &configuration) const
{
    const QString type = m_system.fileType(element, configuration);
    return type == QLatin1String("C") || type == QLatin1String("C++");
}

// Reads the list under one of two keys: a C file uses cKey only and any other file cppKey only, so
// C++ does not fall back to the C setting.
QStringList SourceAnalysis::options(ProjectElement *element, const QString &configuration, bool isC,
                                    const char *cKey, const char *cppKey) const
{
    return m_system.propertyValueList(QString(), element, m_system.definitionOf(QLatin1String(isC ? cKey : cppKey)),
                                      configuration, true, true, false);
}

QStringList SourceAnalysis::clangTidyArguments(ProjectElement *element, const QString &configuration,
                                               const QString &filePath, bool isC) const
{
    QStringList arguments{m_system.expandBuildMacros(element, QStringLiteral("$(CLANGTIDY)"), configuration), filePath};
    // The checks become one comma-separated argument: "-*" and "bugprone-*" give
    // "-checks=-*,bugprone-*".
    arguments.append(QStringLiteral("-checks=") +
                     options(element, configuration, isC, "clang_tidy_checks_c", "clang_tidy_checks_cpp")
                         .join(QLatin1Char(',')));
    arguments.append(QStringLiteral("-quiet"));
    arguments += options(element, configuration, isC, "analyze_command_c_options", "analyze_command_cpp_options");
    arguments.append(QStringLiteral("--"));
    arguments += m_system.compilerArguments(element, configuration);
    // Runs after the compiler arguments are appended, as they are what may contain it, and removes
    // only arguments equal to the whole text.
    arguments.removeAll(undefineClang);
    return arguments;
}

bool SourceAnalysis::userCommands(ProjectElement *element, const QString &configuration,
                                  const QString &commandText, bool isC, QList<TemplateCommand> &commands,
                                  QString &error) const
{
    const AnalysisInputs inputs = analysisInputs(m_system.preprocessorArguments(element, configuration));
    CommandTemplateMacros macros;
    macros.table = m_system.macros();
    macros.values = m_system.buildMacros(element, configuration);
    // A word that is just $(DEFINES) or $(INCLUDES) gives one argument per
    // item; inside a longer word they read as one command-line text.
    macros.lists.insert(QStringLiteral("DEFINES"), inputs.definitions);
    macros.lists.insert(QStringLiteral("INCLUDES"), inputs.includeDirectories);
    // Double quotes in the joined definitions get a backslash, so -DNAME="x" reads -DNAME=\"x\"
    // inside a longer word. The list form above keeps the items unchanged.
    macros.joinedTexts.insert(QStringLiteral("DEFINES"),
                              joinedQuotedIfSpaced(inputs.definitions).replace(QLatin1Char('"'), QLatin1String("\\\"")));
    macros.joinedTexts.insert(QStringLiteral("INCLUDES"), joinedQuotedIfSpaced(inputs.includeDirectories));
    if (!macros.table) {
        error = QStringLiteral("no macro table");
        return false;
    }
    if (!splitCommandTemplate(commandText, QStringLiteral("&&"), macros, commands, error))
        return false;
    // The analysis options go to the last command only: with "a && b" they are added to b. A
    // template that yields no commands still counts as success, and analyze() then runs nothing.
    if (!commands.isEmpty())
        commands.last().arguments +=
            options(element, configuration, isC, "analyze_command_c_options", "analyze_command_cpp_options");
    return true;
}

// One step that runs clang-tidy on the file, or the user's
// analyze_command, whose $(DEFINES) and $(INCLUDES) come from the
// compile's -D, -I and -isystem arguments.
void SourceAnalysis::analyze(ProjectElement *element, const QString &configuration, Builder *builder) const
{
    if (!element || !builder)
        return;
    const QString workingDirectory = element->directory();
    // Paths are resolved for this configuration before the file name is read; a name that is still
    // relative is put under the element's directory, so "src/a.c" in "/p" becomes "/p/src/a.c".
    element->resolvePaths(configuration);
    QString filePath = element->resolvedFileName();
    if (QDir::isRelativePath(filePath))
        filePath = workingDirectory + QLatin1Char('/') + filePath;
    // Any type other than "C" is treated as C++ from here on, so callers should ask canAnalyze()
    // first.
    const bool isC = m_system.fileType(element, configuration) == QLatin1String("C");
    const QString commandText = m_system.value(element, QStringLiteral("analyze_command"), configuration);

    builder->beginStep(element, QStringLiteral("Analyzing ") + element->displayName(), configuration, 0);
    if (commandText.isEmpty()) {
        builder->runCommand(workingDirectory, clangTidyArguments(element, configuration, filePath, isC), QString());
    } else {
        QList<TemplateCommand> commands;
        QString error;
        if (userCommands(element, configuration, commandText, isC, commands, error)) {
            for (const TemplateCommand &command : std::as_const(commands))
                builder->runCommand(workingDirectory, command.arguments, QString(), command.redirection);
        } else {
            // A template that cannot be split is reported within the step and no command runs; the
            // step is still closed below, keeping beginStep() and endStep() paired.
            builder->error(QStringLiteral("analyze_command: ") + error);
        }
    }
    builder->endStep(element, configuration);
}
