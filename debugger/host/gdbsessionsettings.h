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

    QString programPath;
    QStringList programArguments;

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
