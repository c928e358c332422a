#pragma once

#include <QString>

class Path;
class ProjectElement;
class SymbolicDebuggerInterface;

// What the main window asks the product layer about the target and the
// debug session. The defaults are those of a window without a target: no
// operation under way, every capability offered (the commands then depend
// on the connection alone), nothing to switch to.
class StudioTargetQueries
{
public:
    virtual ~StudioTargetQueries() = default;

    // The name of the connected target; "none" without a target.
    virtual QString targetName() const = 0;
    virtual bool isTargetConnected() const = 0;
    // A download, verification or programming is under way.
    virtual bool isTargetBusy() const { return false; }
    // A target is named for automatic connection.
    virtual bool isTargetAutoConnectable() const { return false; }
    virtual bool canStartDebugging() const { return true; }
    virtual bool canAttach() const { return true; }
    virtual bool canExecute() const { return true; }
    virtual bool canLoad() const { return true; }
    virtual bool canAccessMemory() const { return true; }
    virtual bool canVerify() const { return true; }
    virtual bool canRestart() const { return true; }
    // The programs of the debug session.
    virtual int debugSessionCount() const = 0;
    // The debugger of the current debug session; null without one.
    virtual SymbolicDebuggerInterface *debugger() const = 0;
    // The debug session's project owning the file, when exactly one does,
    // with its configuration.
    virtual bool projectForSourceFile(const Path &path, ProjectElement *&project, QString &configuration) const;
    // Makes a project the debugged one; a window without a target has none.
    virtual void switchDebuggedProject(ProjectElement *project, const QString &configuration);
};
