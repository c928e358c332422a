// Static analysis of a source file (clang-tidy, or the user's own command)
// and the arguments with which tools that parse a file must start.

#include "projectsystems/standard/standardprojectsystem.h"

#include "project/builder.h"
#include "project/commandtemplate.h"
#include "support/texthelpers.h"

#include <QDir>

namespace {

const QString undefineClang = QStringLiteral("-U__clang__");

// The options that name a definition or an include directory, and what an
// analysis command's definitions and include directories take of them.
struct AnalysisInputs
{
    QStringList definitions;
    QStringList includeDirectories;
};

// Takes the -D, -I and -isystem arguments of a compile (attached or with the
// value as the next argument); -isystem directories become -I ones.
AnalysisInputs analysisInputs(const QStringList &arguments)
{
    AnalysisInputs inputs;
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

QString joinedQuotedIfSpaced(const QStringList &items)
{
    QStringList quoted;
    quoted.reserve(items.size());
    for (const QString &item : items)
        quoted.append(quoteIfSpaced(item));
    return quoted.join(QLatin1Char(' '));
}

} // namespace

// The language of the file ("-x" and the like), the compile's own
// arguments (preprocessorArguments, which tool chains answer), then
// code_completion_options: what tools that parse the file start with.
QStringList StandardProjectSystem::compilerArguments(ProjectElement *element, const QString &configuration)
{
    QStringList arguments;
    if (!element)
        return arguments;
    const QString type = fileType(element, configuration);
    if (type == QLatin1String("C")) {
        arguments << QStringLiteral("-x") << QStringLiteral("c");
    } else if (type == QLatin1String("C++")) {
        arguments << QStringLiteral("-x") << QStringLiteral("c++");
    } else if (type == QLatin1String("Assembly")) {
        arguments << QStringLiteral("-x") << QStringLiteral("c") << QStringLiteral("-E");
    } else if (type == QLatin1String("Header")) {
        ProjectElement *project = enclosingProject(element);
        arguments << (project && isCppProject(project, configuration) ? QStringLiteral("-xc++-header")
                                                                      : QStringLiteral("-xc-header"));
    }
    arguments += preprocessorArguments(element, configuration);
    arguments += resolvedValue(element, QStringLiteral("code_completion_options"), configuration)
                     .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return arguments;
}

// C and C++ files.
bool StandardProjectSystem::canAnalyze(ProjectElement *element, const QString &configuration)
{
    const QString type = fileType(element, configuration);
    return type == QLatin1String("C") || type == QLatin1String("C++");
}

QStringList StandardProjectSystem::analysisOptions(ProjectElement *element, const QString &configuration,
                                                   bool isC, const char *cKey, const char *cppKey)
{
    return propertyValueList(QString(), element, definitionOf(QLatin1String(isC ? cKey : cppKey)), configuration,
                             true, true, false);
}

QStringList StandardProjectSystem::clangTidyArguments(ProjectElement *element, const QString &configuration,
                                                      const QString &filePath, bool isC)
{
    QStringList arguments{expandBuildMacros(element, QStringLiteral("$(CLANGTIDY)"), configuration), filePath};
    arguments.append(QStringLiteral("-checks=") +
                     analysisOptions(element, configuration, isC, "clang_tidy_checks_c", "clang_tidy_checks_cpp")
                         .join(QLatin1Char(',')));
    arguments.append(QStringLiteral("-quiet"));
    arguments += analysisOptions(element, configuration, isC, "analyze_command_c_options",
                                 "analyze_command_cpp_options");
    arguments.append(QStringLiteral("--"));
    arguments += compilerArguments(element, configuration);
    arguments.removeAll(undefineClang);
    return arguments;
}

bool StandardProjectSystem::analysisCommands(ProjectElement *element, const QString &configuration,
                                             const QString &commandText, bool isC, QList<TemplateCommand> &commands,
                                             QString &error)
{
    const AnalysisInputs inputs = analysisInputs(preprocessorArguments(element, configuration));
    CommandTemplateMacros macros;
    macros.table = this->macros();
    macros.values = buildMacros(element, configuration);
    // A word that is just $(DEFINES) or $(INCLUDES) gives one argument per
    // item; inside a longer word they read as one command-line text.
    macros.lists.insert(QStringLiteral("DEFINES"), inputs.definitions);
    macros.lists.insert(QStringLiteral("INCLUDES"), inputs.includeDirectories);
    macros.joinedTexts.insert(QStringLiteral("DEFINES"),
                              joinedQuotedIfSpaced(inputs.definitions).replace(QLatin1Char('"'), QLatin1String("\\\"")));
    macros.joinedTexts.insert(QStringLiteral("INCLUDES"), joinedQuotedIfSpaced(inputs.includeDirectories));
    if (!macros.table) {
        error = QStringLiteral("no macro table");
        return false;
    }
    if (!splitCommandTemplate(commandText, QStringLiteral("&&"), macros, commands, error))
        return false;
    if (!commands.isEmpty())
        commands.last().arguments += analysisOptions(element, configuration, isC, "analyze_command_c_options",
                                                     "analyze_command_cpp_options");
    return true;
}

// One step that runs clang-tidy on the file, or the user's
// analyze_command, whose $(DEFINES) and $(INCLUDES) come from the
// compile's -D, -I and -isystem arguments.
void StandardProjectSystem::analyze(ProjectElement *element, const QString &configuration, Builder *builder)
{
    if (!element || !builder)
        return;
    const QString workingDirectory = element->directory();
    element->resolvePaths(configuration);
    QString filePath = element->resolvedFileName();
    if (QDir::isRelativePath(filePath))
        filePath = workingDirectory + QLatin1Char('/') + filePath;
    const bool isC = fileType(element, configuration) == QLatin1String("C");
    const QString commandText = value(element, QStringLiteral("analyze_command"), configuration);

    builder->beginStep(element, QStringLiteral("Analyzing ") + element->displayName(), configuration, 0);
    if (commandText.isEmpty()) {
        builder->runCommand(workingDirectory, clangTidyArguments(element, configuration, filePath, isC), QString());
    } else {
        QList<TemplateCommand> commands;
        QString error;
        if (analysisCommands(element, configuration, commandText, isC, commands, error)) {
            for (const TemplateCommand &command : std::as_const(commands))
                builder->runCommand(workingDirectory, command.arguments, QString(), command.redirection);
        } else {
            builder->error(QStringLiteral("analyze_command: ") + error);
        }
    }
    builder->endStep(element, configuration);
}
