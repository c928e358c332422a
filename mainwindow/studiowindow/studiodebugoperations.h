#pragma once

#include "mainwindow/studiowindow/studiosourceoperations.h"
#include "support/path.h"

#include <QString>

class CodeEdit;
class FileType;
class Frame;
class ProjectElement;
class StudioDebugControl;

// The main window's side of debugging as the product layer sees it, an
// interface the window implements: the target queries
// (studiotargetqueries.h) and source location (studiosourceoperations.h),
// the target-specific operations the product layer supplies (connecting,
// loading, running, stepping), and the operations of the window's debug
// control that a product layer may replace. The default bodies reach
// nothing of the window: they hand over to the debug control it is given
// (studiodebugcontrol.h, a child of the window that also offers the debug
// commands' slots).
class StudioDebugOperations : public StudioSourceOperations
{
public:
    // The debug operation bits of startDebugOperation and of the pending
    // operation; the commands combine them (Start 3, Step Into 7, Run To
    // Main 11, ...).
    enum DebugOperation {
        StartSession = 1, RunProgram = 2, StopAtFirstStatement = 4, RunToMain = 8, Attach = 16, Execute = 32,
        Verify = 64, Download = 128, Program = 256
    };

    // ---- Supplied by the product layer, in the order of their slots.
    virtual void debugStopClicked() = 0;
    virtual void debugRestartClicked() = 0;
    // (The running session's debugger is StudioTargetQueries::debugger.)
    // Operations 1, 3, 7, 11 and 16.
    virtual void startDebugging(ProjectElement *project, const QString &configuration, int flags) = 0;
    // Operations 32 and 128 alike.
    virtual void downloadProject(ProjectElement *project, const QString &configuration) = 0;
    virtual void verifyProject(ProjectElement *project, const QString &configuration) = 0;
    virtual void programProject(ProjectElement *project, const QString &configuration);
    // Resumes the target (every connected one with `all`).
    virtual void continueExecution(bool all);
    virtual void breakExecution(bool all);
    // May throw DebuggerBreakpointFailure.
    virtual void step(bool into, bool instruction, bool all);
    virtual void stepOut(Frame *frame);
    // A disassembly editor of an object file (the file type, its path and
    // its project element); the product layer's windows make them, the
    // base makes none.
    virtual CodeEdit *createDisassemblyEditor(FileType *type, const Path &path, ProjectElement *element)
    {
        (void)type, (void)path, (void)element;
        return nullptr;
    }

    // ---- Starting a debug operation (studiodebugcontrol.cpp).
    // Saves, may check with a build that runs nothing whether the project is
    // out of date (and build it), then carries out the operation; throws
    // HException "No executable to debug" when `flags` has bit 2 and the
    // project has no output file.
    void startDebugOperation(ProjectElement *project, const QString &configuration, int flags);
    // What follows a status check or a build that was asked to run or debug
    // its program: the pending operation, carried out once.
    virtual void doDebug();

    // ---- Call frames and the source display.
    // The frame the call-frame box, the call-stack window and the editors
    // show; -1 none.
    virtual void selectCallFrame(int frame);
    // The call-frame box empty, "Not running".
    virtual void clearCallFrames();
    // Shows a frame's location in the disassembly and, when it can, in its
    // source editor.
    void locateEditor(Frame *frame);
    // The editor of a source named by the debug information, found or
    // opened (studiosourcelocation.h); null when the file cannot be found.
    virtual CodeEdit *locateSourceFile(const QString &sourceName, const Path &debugPath);
    // The application's focus widget is a disassembly editor.
    static bool disassemblyFocused();

    // ---- Session hooks the product layer calls.
    void beginDebugSession(ProjectElement *project, const QString &configuration);
    void switchDebugSession(ProjectElement *project, const QString &configuration);
    virtual void debugSessionStopped();

    // ---- Source file look-up caches and project file elements.
    // The local path of the first located source (in path order) with this
    // debug path and source name (any name when empty); false leaves
    // `local` as it was.
    virtual bool findLocatedFile(const QString &sourceName, const Path &debugPath, Path &local);
    virtual void clearLocatedFiles();
    // The debug session that located the file, when exactly one did.
    virtual ProjectElement *sourceFileOwner(const Path &local, QString &configuration);
    // The solution's file element for the file (project and configuration
    // default to the solution and the build configuration); false when
    // there is none or its file does not exist, `located` then telling
    // where it should be.
    virtual bool findProjectFileElement(ProjectElement *project, const QString &configuration, const Path &file,
                                        Path &located);

    // The window's debug control, made with the window.
    StudioDebugControl *debugControl() const { return m_debugControl; }

protected:
    void setDebugControl(StudioDebugControl *control) { m_debugControl = control; }

private:
    StudioDebugControl *m_debugControl = nullptr;
};
