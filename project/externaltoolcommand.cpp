/*
 * Turns a user's command template into arguments ready to run, and runs them. A file of the
 * solution goes through elementInvocation(), which draws on its build macros and compiler
 * arguments; a bare location goes through locationInvocation(), which derives its macros from the
 * path. Both clear the caller's Invocation first and meet in the private invocation(), which
 * splits the template; the working directory is added once that has worked. run() is static and
 * needs just a filled Invocation and a log.
 */
#include "project/externaltoolcommand.h"

#include "project/buildlogsink.h"
#include "project/commandtemplate.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/toolprocess.h"
#include "support/wildcard.h"

#include <QFileInfo>

namespace {

const QString definesMacroName = QStringLiteral("DEFINES");
const QString includesMacroName = QStringLiteral("INCLUDES");

// Gives the text form of a list for use inside a longer word: "-DA=1" and "-DB=x y" become -DA=1
// "-DB=x y". An empty list gives an empty text.
QString joinQuotedArguments(const QStringList &items)
{
    QStringList quoted;
    for (const QString &item : items)
        quoted.append(ExternalToolCommand::quoteArgument(item));
    return quoted.join(QLatin1Char(' '));
}

} // namespace

ExternalToolCommand::ExternalToolCommand(const QString &commands, const QString &match, const QString &output)
        : m_commands(commands), m_match(match), m_output(output)
{
}

QString ExternalToolCommand::quoteArgument(const QString &text)
{
    return text.contains(QLatin1Char(' ')) ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

// Arguments of other kinds are dropped. For example -DX -O2 -isystem /a -isystem/b gives the
// define -DX and the includes -I/a and -I/b.
ExternalToolCommand::CompilerMacros ExternalToolCommand::compilerMacros(const QStringList &arguments)
{
    static const QString isystem = QStringLiteral("-isystem");
    CompilerMacros macros;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument.startsWith(QLatin1String("-D"))) {
            macros.defines.append(argument);
        } else if (argument.startsWith(QLatin1String("-I"))) {
            macros.includes.append(argument);
        } else if (argument == isystem) {
            // The directory is the next argument; a lone "-I" would name none.
            if (i + 1 < arguments.size())
                macros.includes.append(QStringLiteral("-I") + arguments.at(++i));
        } else if (argument.startsWith(isystem)) {
            // The exact "-isystem" was handled above, so something follows the option here:
            // "-isystem/opt/x" loses its first eight characters and becomes "-I/opt/x".
            macros.includes.append(QStringLiteral("-I") + argument.mid(isystem.size()));
        }
    }
    return macros;
}

MacroMap ExternalToolCommand::locationMacros(const QString &path)
{
    const QFileInfo info(path);
    MacroMap macros;
    macros.insert(QStringLiteral("InputPath"), path);
    // Only the last extension goes: "/src/a.tar.gz" gives "/src/a.tar". A bare "a.c" gives "./a",
    // since QFileInfo answers "." as its path.
    macros.insert(QStringLiteral("InputBaseName"), info.path() + QLatin1Char('/') + info.completeBaseName());
    macros.insert(QStringLiteral("RelInputBaseName"), info.completeBaseName());
    return macros;
}

bool ExternalToolCommand::isApplicable(ProjectElement *element, const QString &configuration) const
{
    if (!element)
        return false;
    if (element->isKind(ProjectElement::File)) {
        if (m_match.isEmpty())
            return true;
        // The path depends on the configuration, so it is resolved before it is read.
        element->resolvePaths(configuration);
        return matchesWildcardList(wildcardList(m_match),
                                   QFileInfo(element->resolvedPath().toString()).fileName());
    }
    // Depth first, ending at the first file that fits. An element without children is refused even
    // when the match is empty, since that shortcut holds for files alone.
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (isApplicable(child, configuration))
            return true;
    }
    return false;
}

bool ExternalToolCommand::isApplicable(const QString &url) const
{
    if (url.isEmpty())
        return false;
    return m_match.isEmpty() || matchesWildcardList(wildcardList(m_match), url);
}

bool ExternalToolCommand::elementInvocation(ProjectElement *file, const QString &configuration,
                                            const MacroTable &table, Invocation &invocation) const
{
    // Cleared before the checks, so that a failed call leaves no arguments from an earlier use of
    // the same object.
    invocation = Invocation();
    if (!file || !file->projectSystem())
        return false;
    ProjectSystem *system = file->projectSystem();
    const CompilerMacros lists = compilerMacros(system->compilerArguments(file, configuration));
    // "this->" is needed because the parameter hides the method of the same name.
    if (!this->invocation(system->buildMacros(file, configuration), &lists, table, invocation))
        return false;
    ProjectElement *project = enclosingElement(file, ProjectElement::Project);
    invocation.workingDirectory = project ? project->directory() : QString();
    return true;
}

bool ExternalToolCommand::locationInvocation(const QString &path, const QString &solutionDirectory,
                                             const MacroTable &table, Invocation &invocation) const
{
    invocation = Invocation();
    MacroMap values = locationMacros(path);
    if (!m_output.isEmpty()) {
        // Expanded before OutputPath joins the values: the command template can use that entry,
        // the output template cannot find it there.
        const QString outputPath = table.expand(values, m_output, true, true);
        values.insert(QStringLiteral("OutputPath"), outputPath);
        invocation.outputPath = outputPath;
    }
    const QString outputPath = invocation.outputPath;
    // When the split fails, the output path already stored stays beside the error, while the
    // working directory stays empty.
    if (!this->invocation(values, nullptr, table, invocation))
        return false;
    invocation.outputPath = outputPath;
    invocation.workingDirectory = solutionDirectory;
    return true;
}

bool ExternalToolCommand::invocation(const MacroMap &values, const CompilerMacros *lists, const MacroTable &table,
                                     Invocation &invocation) const
{
    CommandTemplateMacros macros;
    macros.table = &table;
    macros.values = values;
    // Both forms go in under the same names: the lists for a macro that is a whole word, the
    // joined texts for one inside a longer word. A location passes null and gets neither.
    if (lists) {
        macros.lists.insert(definesMacroName, lists->defines);
        macros.lists.insert(includesMacroName, lists->includes);
        macros.joinedTexts.insert(definesMacroName, joinQuotedArguments(lists->defines));
        macros.joinedTexts.insert(includesMacroName, joinQuotedArguments(lists->includes));
    }
    QList<TemplateCommand> commands;
    QString error;
    if (!splitCommandTemplate(m_commands, QString(), macros, commands, error)) {
        invocation.error = error;
        return false;
    }
    // A template that yields no command still counts as success and leaves the arguments empty, so
    // true alone does not promise a program to run.
    if (!commands.isEmpty()) {
        invocation.arguments = commands.first().arguments;
        invocation.redirection = commands.first().redirection;
    }
    return true;
}

int ExternalToolCommand::run(const Invocation &invocation, BuildLogSink *log, bool showCommandLines)
{
    if (!log)
        return -1;
    ToolProcess process(log);
    return runToolProcess(process, invocation.workingDirectory, invocation.arguments, showCommandLines,
                          invocation.redirection);
}
