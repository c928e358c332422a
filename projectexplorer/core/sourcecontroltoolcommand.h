#pragma once

// The command line of an external compare or merge tool: the setting's
// list is the program followed by its arguments; each argument (never the
// program) has the tool's file macros expanded, so a file name can add no
// word to the command and a macro written as the program stays as it is.

#include "settings/macros/macrotable.h"

#include <QString>
#include <QStringList>


// The tool's command from the setting "Environment/Source Code Control/<name>"
// ("DiffCommand", "MergeCommand"); empty when it is not set.
QStringList sourceControlToolCommand(const char *name);

// The files one tool run is about.
struct SourceControlToolFiles
{
    QString localFile;      // the working file
    QString remoteFile;     // the exported repository revision
    QString remoteName;     // where that revision lives in the repository
    QString commonFile;     // merge only: the base revision, overwritten with the result
};

// localfile, localname, remotefile, remotename; for a merge also commonfile
// and commonname ("[merged]").
MacroMap sourceControlToolMacros(const SourceControlToolFiles &files, bool merge);

// The command with every argument after the program expanded against the
// local macros, then the table's global and system macros (a null table
// expands the local ones alone). The local macros' values (file names) are
// put in verbatim after the expansion: a "$(...)" in a file name stays as it
// is. An empty command stays empty.
QStringList expandToolCommand(const QStringList &command, const MacroMap &macros, const MacroTable *table);
