#pragma once

#include <QString>
#include <QStringList>

class ProjectElement;
class ProjectSystem;

// How one debug session starts gdb, read from the project's properties for
// an element and configuration. A property the project system does not
// define reads as its default.
struct GDBSessionSettings
{
    static GDBSessionSettings read(ProjectSystem &system, ProjectElement *element, const QString &configuration);

    // The arguments the program is given: the items of the command
    // arguments after the first, which names the program itself (its
    // default is "$(ProjectName)$(EXE)").
    static QStringList programArgumentsOf(const QStringList &commandItems);
    // The program's arguments for the element: `debug_command_arguments`
    // split into words before their macros are expanded, less the first.
    // The debug session, the run without the debugger and the run in a
    // terminal all take them from here.
    static QStringList readProgramArguments(ProjectSystem &system, ProjectElement *element,
                                            const QString &configuration);

    QString programPath;
    QStringList programArguments;
    // The resolved `debug_working_directory`: gdb runs there (and the
    // program it starts), whatever the process's current directory.
    QString workingDirectory;

    bool consoleOutput = true;
    bool debugOutput = false;
    QString gdbExecutable;
    bool loadGdbinit = true;
    QStringList gdbOptions;
    bool prettyPrinting = true;
    bool runInTerminal = true;

    // Remote debugging, when the remote target is not empty.
    QString remoteTarget;
    QString remoteProtocol;
    QString gdbserverExecutable;
    QString sshExecutable;
    QStringList sshOptions;
    QString remoteExecutable;
    QString remoteSysroot;
    QString localSysroot;
};
