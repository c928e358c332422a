/*
 * Turns the program's arguments into a command, its inputs and filled-in converter options. The
 * command word is looked up first, because it decides which rows of the option table apply; each
 * row's reader then takes its values from the shared ArgumentQueue and stores them in the options
 * or the result. Bad options and values end the parse with an HException, while usage, help, an
 * unknown command and missing input come back as an action for the caller. Warnings about options
 * without effect are worked out last, when the whole line is known.
 */
#include "converter/commandline.h"

#include "converter/converteroptions.h"
#include "support/hexception.h"
#include "support/wildcard.h"

namespace {

// Kept by hand beside the command and option tables: a new command or option needs its line here
// too. The empty last entry ends the text with a blank line.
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
    "  -D name=value                   Specify additional preprocessor definition (eclipse2kwp only)",
    "  -I path                         Specify additional include path (eclipse2kwp only)",
    "  -executable-template name       Specify project template to use for executable projects",
    "  -expand-templates               Expand project templates",
    "  -filter-file wildcard           Specify files to exclude from project",
    "  -filter-definition definition   Specify preprocessor definitions to exclude from project (eclipse2kwp only)",
    "  -help                           Display help page",
    "  -library-template name          Specify project template to use for library projects",
    "  -P property=value               Specify additional project properties",
    "  -rootuserdir directory          Set the root user data directory",
    "  -templatesfile path             Set the project template file path",
    "  -verbose                        Enable verbose output",
    "",
    "An option that changes nothing in a conversion is named in a warning.",
    "iar2kwp writes a solution without projects: of the options it uses only -rootuserdir.",
    "",
};

struct CommandName
{
    const char *word;
    CommandLine::Command command;
};

// Serves both directions: the parser looks up a command by its word, the warnings a word by its
// command.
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

// Checks for an empty wildcard before compiling it, so that the message can name the option it
// followed.
QRegularExpression filterPattern(const QString &option, const QString &value)
{
    if (value.isEmpty())
        fail(QStringLiteral("empty wildcard after ") + option);
    return wildcardExpression(value);
}

// Sets of commands, one bit per command.
constexpr unsigned bit(CommandLine::Command command)
{
    // UVision (1) gives 2, Eclipse (2) gives 4 and Iar (3) gives 8, so everyCommand is 14.
    // NoCommand would give 1, a bit in none of the sets below.
    return 1u << unsigned(command);
}
constexpr unsigned uvision = bit(CommandLine::UVision);
constexpr unsigned eclipse = bit(CommandLine::Eclipse);
constexpr unsigned iar = bit(CommandLine::Iar);
constexpr unsigned everyCommand = uvision | eclipse | iar;
// The importers that make projects; iar2kwp writes a solution without any.
constexpr unsigned projectImporters = uvision | eclipse;

using OptionReader = void (*)(ArgumentQueue &, CommandLine &, ConverterOptions &);

// One option of the command line: the commands that know it (with any
// other it is an unknown option) and those it has an effect with (with any
// other it is accepted with a warning, so that one command line serves every
// command without an option dropped unseen).
struct OptionRow
{
    const char *name;
    unsigned known;
    unsigned effective;
    // Must take exactly the values its option has from the queue: what it leaves is read as the
    // next option or input.
    OptionReader read;
};

// The readers capture nothing, which lets them convert to the plain function pointers of
// OptionRow.
const OptionRow optionRows[] = {
    {"-addtemplatesfile", everyCommand, projectImporters,
     [](ArgumentQueue &queue, CommandLine &, ConverterOptions &options) {
         const QString value = queue.next();
         // Extends whatever path stands at this point, so order counts: "-addtemplatesfile a
         // -templatesfile b -addtemplatesfile c" ends as "b;c", with two entries in
         // templatesFileOptions.
         options.projectTemplatesPath += QLatin1Char(';') + value;
         options.templatesFileOptions.append({QStringLiteral("-addtemplatesfile"), value});
     }},
    {"-D", everyCommand, eclipse,
     [](ArgumentQueue &queue, CommandLine &, ConverterOptions &options) {
         options.extraDefinitions.append(queue.next());
     }},
    {"-I", everyCommand, eclipse,
     [](ArgumentQueue &queue, CommandLine &, ConverterOptions &options) {
         options.extraIncludeDirectories.append(queue.next());
     }},
    {"-executable-template", everyCommand, projectImporters,
     [](ArgumentQueue &queue, CommandLine &, ConverterOptions &options) { options.executableTemplate = queue.next(); }},
    {"-expand-templates", everyCommand, projectImporters,
     [](ArgumentQueue &, CommandLine &, ConverterOptions &options) { options.expandTemplates = true; }},
    {"-filter-file", everyCommand, projectImporters,
     [](ArgumentQueue &queue, CommandLine &, ConverterOptions &options) {
         options.fileFilters.append(filterPattern(QStringLiteral("-filter-file"), queue.next()));
     }},
    {"-filter-definition", everyCommand, eclipse,
     [](ArgumentQueue &queue, CommandLine &, ConverterOptions &options) {
         options.definitionFilters.append(filterPattern(QStringLiteral("-filter-definition"), queue.next()));
     }},
    {"-library-template", everyCommand, projectImporters,
     [](ArgumentQueue &queue, CommandLine &, ConverterOptions &options) { options.libraryTemplate = queue.next(); }},
    {"-P", everyCommand, projectImporters,
     [](ArgumentQueue &queue, CommandLine &, ConverterOptions &options) {
         // The split only checks the form; the text is stored whole. "A=" passes with an empty
         // value, "=x" is refused.
         const QString setting = queue.next();
         QString property;
         QString value;
         if (!splitPropertySetting(setting, property, value))
             fail(QStringLiteral("malformed value '%1' after -P (expected property=value)").arg(setting));
         options.extraProperties.append(setting);
     }},
    {"-rootuserdir", everyCommand, everyCommand,
     [](ArgumentQueue &queue, CommandLine &result, ConverterOptions &) {
         result.rootUserDirectory = queue.next();
         // A flag of its own tells an empty directory that was given from an option that was not.
         result.hasRootUserDirectory = true;
     }},
    {"-templatesfile", everyCommand, projectImporters,
     [](ArgumentQueue &queue, CommandLine &, ConverterOptions &options) {
         options.projectTemplatesPath = queue.next();
         // Replaces the list, just as the line before replaced the path, so that the two keep
         // describing the same files.
         options.templatesFileOptions = {{QStringLiteral("-templatesfile"), options.projectTemplatesPath}};
     }},
    // Progress lines beyond the project names: the Eclipse importer's, and
    // the file each expanded project's template comes from.
    {"-verbose", everyCommand, projectImporters,
     [](ArgumentQueue &, CommandLine &, ConverterOptions &options) { options.verbose = true; }},
    // Accepted for compatibility; the conversion does not change.
    {"-c-vector-table", uvision, 0, [](ArgumentQueue &, CommandLine &, ConverterOptions &) {}},
};

// Gives a pointer into the static table, so one option has one address, which the parser uses to
// spot repeats. Null also covers an option that exists for another command only: "-c-vector-table"
// with eclipse2kwp is unknown.
const OptionRow *optionRow(const QString &argument, CommandLine::Command command)
{
    for (const OptionRow &row : optionRows) {
        if (argument == QLatin1String(row.name) && (row.known & bit(command)))
            return &row;
    }
    return nullptr;
}

QString commandWord(CommandLine::Command command)
{
    for (const CommandName &name : commandNames) {
        if (name.command == command)
            return QLatin1String(name.word);
    }
    return QString();
}

// The options given (each once, in the order first given) that change
// nothing in this conversion, each with the reason.
QStringList ineffectiveOptions(const QList<const OptionRow *> &given, const CommandLine &result,
                               const ConverterOptions &options)
{
    QStringList warnings;
    const QString command = commandWord(result.command);
    for (const OptionRow *row : given) {
        const QString name = QLatin1String(row->name);
        // The first reason that applies wins, so an option gets one warning at most:
        // "-templatesfile" with iar2kwp is reported for the command, not for a missing
        // "-expand-templates".
        if (!(row->effective & bit(result.command))) {
            warnings.append(QStringLiteral("%1 has no effect with %2").arg(name, command));
        } else if ((name == QLatin1String("-templatesfile") || name == QLatin1String("-addtemplatesfile"))
                   && !options.expandTemplates) {
            // The templates are read only to expand them.
            warnings.append(name + QStringLiteral(" has no effect without -expand-templates"));
        } else if (name == QLatin1String("-verbose") && result.command == CommandLine::UVision
                   && !options.expandTemplates) {
            warnings.append(QStringLiteral("%1 has no effect with %2 without -expand-templates").arg(name, command));
        } else if (name == QLatin1String("-expand-templates") && result.inputs.isEmpty()) {
            // The working directory's workspace is written as it is converted.
            warnings.append(QStringLiteral("%1 has no effect with %2 without an input").arg(name, command));
        }
    }
    return warnings;
}

} // namespace

QString ArgumentQueue::next()
{
    if (atEnd())
        fail(QStringLiteral("argument expected"));
    // The argument is handed out whatever it looks like: in "-D -verbose" the text "-verbose"
    // becomes the definition and turns nothing on.
    return m_arguments.at(m_next++);
}

QString usageText()
{
    QString text;
    for (const char *line : usageLines)
        text += QLatin1String(line) + QLatin1Char('\n');
    return text;
}

// Options are filled in place as they are read, so after an exception or an early return they may
// hold part of the line.
CommandLine parseCommandLine(const QStringList &arguments, ConverterOptions &options)
{
    CommandLine result;
    // The list includes the program name, so fewer than two entries means nothing was asked for.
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
    QList<const OptionRow *> given;
    while (!queue.atEnd()) {
        const QString argument = queue.next();
        // An empty argument counts as an input; a lone "-" goes to the option lookup and fails as
        // unknown.
        if (!argument.startsWith(QLatin1Char('-'))) {
            result.inputs.append(argument);
        } else if (argument == helpOption) {
            // Ends the parse at once: a bad option before "-help" still throws, one after it is
            // never looked at, and no warnings are made.
            result.action = CommandLine::Help;
            return result;
        } else if (const OptionRow *row = optionRow(argument, result.command)) {
            // Runs at each occurrence, so lists grow and single values take the last one given;
            // only the record for the warnings is kept free of repeats.
            row->read(queue, result, options);
            if (!given.contains(row))
                given.append(row);
        } else {
            fail(QStringLiteral("unknown option ") + argument);
        }
    }
    // Only the Eclipse command has a default input (the working directory):
    // the others would succeed having converted nothing.
    if (result.inputs.isEmpty() && result.command != CommandLine::Eclipse)
        result.action = CommandLine::MissingInput;
    // Has to follow the loop: "-expand-templates" or an input may come last and still decide
    // whether an earlier option has an effect.
    result.warnings = ineffectiveOptions(given, result, options);
    return result;
}
