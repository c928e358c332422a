#include "converter/commandline.h"

#include "converter/converteroptions.h"
#include "support/hexception.h"
#include "support/wildcard.h"

namespace {

const char *const usageLines[] = {
    "Usage:",
    "  wsconvert command [options] workspace(s)",
    "",
    "Commands:",
    "  eclipse2kwp       Convert Eclipse workspace to kwp file",
    "  uvision2kwp       Convert uVision workspace to kwp file",
    "  iar2kwp           Convert IAR workspace to kwp file",
    "",
    "Common options:",
    "  -addtemplatesfile file          Specify additional templates files",
    "  -D name=value                   Specify additional preprocessor definition",
    "  -I path                         Specify additional include path",
    "  -executable-template name       Specify project template to use for executable projects",
    "  -expand-templates               Expand project templates",
    "  -filter-file wildcard           Specify files to exclude from project",
    "  -filter-definition definition   Specify preprocessor definitions to exclude from project",
    "  -help                           Display help page",
    "  -library-template name          Specify project template to use for library projects",
    "  -P property=value               Specify additional project properties",
    "  -rootuserdir directory          Set the root user data directory",
    "  -templatesfile path             Set the project template file path",
    "  -verbose                        Enable verbose output",
    "",
};

struct CommandName
{
    const char *word;
    CommandLine::Command command;
};

const CommandName commandNames[] = {
    {"uvision2kwp", CommandLine::UVision},
    {"eclipse2kwp", CommandLine::Eclipse},
    {"iar2kwp", CommandLine::Iar},
};

const QString helpOption = QStringLiteral("-help");

[[noreturn]] void fail(const QString &message)
{
    throw HException(message);
}

QRegularExpression filterPattern(const QString &option, const QString &value)
{
    if (value.isEmpty())
        fail(QStringLiteral("empty wildcard after ") + option);
    return wildcardExpression(value);
}

// Handles one option; false when the argument is no option of the command.
bool readOption(const QString &option, ArgumentQueue &queue, CommandLine &result, ConverterOptions &options)
{
    if (option == QLatin1String("-addtemplatesfile")) {
        options.projectTemplatesPath += QLatin1Char(';') + queue.next();
    } else if (option == QLatin1String("-D")) {
        options.extraDefinitions.append(queue.next());
    } else if (option == QLatin1String("-I")) {
        options.extraIncludeDirectories.append(queue.next());
    } else if (option == QLatin1String("-executable-template")) {
        options.executableTemplate = queue.next();
    } else if (option == QLatin1String("-expand-templates")) {
        options.expandTemplates = true;
    } else if (option == QLatin1String("-filter-file")) {
        options.fileFilters.append(filterPattern(option, queue.next()));
    } else if (option == QLatin1String("-filter-definition")) {
        options.definitionFilters.append(filterPattern(option, queue.next()));
    } else if (option == QLatin1String("-library-template")) {
        options.libraryTemplate = queue.next();
    } else if (option == QLatin1String("-P")) {
        const QString setting = queue.next();
        QString property;
        QString value;
        if (!splitPropertySetting(setting, property, value))
            fail(QStringLiteral("malformed value '%1' after -P (expected property=value)").arg(setting));
        options.extraProperties.append(setting);
    } else if (option == QLatin1String("-rootuserdir")) {
        result.rootUserDirectory = queue.next();
        result.hasRootUserDirectory = true;
    } else if (option == QLatin1String("-templatesfile")) {
        options.projectTemplatesPath = queue.next();
    } else if (option == QLatin1String("-verbose")) {
        options.verbose = true;
    } else if (option == QLatin1String("-c-vector-table") && result.command == CommandLine::UVision) {
        // accepted for compatibility; the conversion does not change
    } else {
        return false;
    }
    return true;
}

} // namespace

QString ArgumentQueue::next()
{
    if (atEnd())
        fail(QStringLiteral("argument expected"));
    return m_arguments.at(m_next++);
}

QString usageText()
{
    QString text;
    for (const char *line : usageLines)
        text += QLatin1String(line) + QLatin1Char('\n');
    return text;
}

CommandLine parseCommandLine(const QStringList &arguments, ConverterOptions &options)
{
    CommandLine result;
    if (arguments.size() < 2) {
        result.action = CommandLine::Usage;
        return result;
    }
    ArgumentQueue queue(arguments);
    result.commandWord = queue.next();
    if (result.commandWord == helpOption) {
        result.action = CommandLine::Help;
        return result;
    }
    for (const CommandName &name : commandNames) {
        if (result.commandWord == QLatin1String(name.word))
            result.command = name.command;
    }
    if (result.command == CommandLine::NoCommand) {
        result.action = CommandLine::UnknownCommand;
        return result;
    }
    while (!queue.atEnd()) {
        const QString argument = queue.next();
        if (!argument.startsWith(QLatin1Char('-'))) {
            result.inputs.append(argument);
        } else if (argument == helpOption) {
            result.action = CommandLine::Help;
            return result;
        } else if (!readOption(argument, queue, result, options)) {
            fail(QStringLiteral("unknown option ") + argument);
        }
    }
    // Only the Eclipse command has a default input (the working directory):
    // the others would succeed having converted nothing.
    if (result.inputs.isEmpty() && result.command != CommandLine::Eclipse)
        result.action = CommandLine::MissingInput;
    return result;
}
