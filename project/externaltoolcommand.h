#pragma once

#include "settings/macros/macrotable.h"
#include "support/process.h"

#include <QString>
#include <QStringList>

class BuildLogSink;
class ProjectElement;

// The command of a user-defined tool: a command-line template with $(name)
// macros, the file patterns it applies to, and the template of a file it
// writes that is shown afterwards.
//
// The template is split into words before any macro is expanded (see
// splitCommandTemplate), so a file name with blanks or one like ">x" stays
// one argument. "$(DEFINES)" and "$(INCLUDES)" standing alone as a word give
// one argument per compiler definition or include directory; inside a
// longer word they are the items joined with blanks (those holding a blank
// in double quotes). Redirection words written in the template send the
// command's output to files.
class ExternalToolCommand
{
public:
    // A command ready to run.
    struct Invocation
    {
        QStringList arguments; // program first
        OutputRedirection redirection;
        QString workingDirectory;
        QString outputPath;    // the file to show afterwards (locations only)
        QString error;         // why there is no command (a redirection without a file)
    };

    // The compiler's definitions ("-D...") and include directories ("-I...",
    // "-isystem..." as "-I...") among its arguments, in order; a lone
    // "-isystem" takes the next argument as its directory.
    struct CompilerMacros
    {
        QStringList defines;
        QStringList includes;
    };

    ExternalToolCommand() = default;
    ExternalToolCommand(const QString &commands, const QString &match, const QString &output);

    QString commands() const { return m_commands; }
    QString match() const { return m_match; }
    QString output() const { return m_output; }

    // The text between double quotes when it holds a blank, else as it is.
    static QString quoteArgument(const QString &text);
    static CompilerMacros compilerMacros(const QStringList &arguments);
    // InputPath, InputBaseName (directory, "/", name without its last
    // extension) and RelInputBaseName of a location.
    static MacroMap locationMacros(const QString &path);

    // Whether the tool applies to an element: a file whose name (resolved
    // for the configuration) matches a pattern of `match` exactly (or any
    // file when `match` is empty); another element when one of its
    // children does.
    bool isApplicable(ProjectElement *element, const QString &configuration) const;
    // Whether it applies to a location: any non-empty one when `match` is
    // empty, else one whose whole text matches a pattern.
    bool isApplicable(const QString &url) const;

    // The command for a file of the solution: the file's build macros with
    // DEFINES and INCLUDES from its compiler arguments, run in the
    // directory of its project. False with the error when the template
    // cannot be split.
    bool elementInvocation(ProjectElement *file, const QString &configuration, const MacroTable &table,
                           Invocation &invocation) const;
    // The command for a location, run in the solution's directory.
    bool locationInvocation(const QString &path, const QString &solutionDirectory, const MacroTable &table,
                            Invocation &invocation) const;

    // Runs the command into the log (its lines through the log's parser)
    // and answers its exit status (-1 when it could not start).
    static int run(const Invocation &invocation, BuildLogSink *log, bool showCommandLines);

private:
    // The lists are those of a file (null for a location, which has none).
    bool invocation(const MacroMap &values, const CompilerMacros *lists, const MacroTable &table,
                    Invocation &invocation) const;

    QString m_commands;
    QString m_match;
    QString m_output;
};
