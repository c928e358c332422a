#pragma once

#include "mainwindow/studiowindow/studiolocatedsources.h"
#include "support/path.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class Frame;
class ProjectElement;
class PropertyValue;
class StudioComboAction;
class StudioWindow;
class SymbolicDebuggerInterface;

// The main window's control of debugging: the start of a debug operation
// (saving, the status check, the optional build, the dispatch to the
// product layer's operations), the run-control commands with automatic
// stepping, the call-frame box and the source display of a frame, and the
// session hooks. The window orchestrates only: the debugger is the product
// layer's (StudioWindow::debugger), and so are the target operations
// (studiodebugoperations.h).
//
// A child of the window ("StudioDebugControl"): the debug commands' slots
// are found on it by name. The debug windows of later libraries are asked
// through the registry of later objects by their class names, a step whose
// window is absent being skipped.
//
// The pending operation, its project, the status check's result and the
// kept build log live with the window's build commands, whose build-finished
// handler reads and writes them: one state for both.
class StudioDebugControl : public QObject
{
    Q_OBJECT

public:
    explicit StudioDebugControl(StudioWindow *window);
    ~StudioDebugControl() override;

    // ---- State (initially none, 0, 0, false, "").
    ProjectElement *debugProject() const;
    int pendingDebugOperation() const;
    // 0 up to date, 1 out of date (built), 2 failed, 3 stopped.
    int statusCheckResult() const;
    bool buildLogPrepared() const;
    QString lastLocatedSource() const { return m_lastLocatedSource; }
    void setLastLocatedSource(const QString &name) { m_lastLocatedSource = name; }
    // The tool-bar box "DebugCallFrame", outermost frame first.
    StudioComboAction *callFrameBox() const;
    StudioLocatedSources &locatedSources() { return m_locatedSources; }
    // The source-location state that a session's end resets: whether the
    // prompt for a missing source is skipped, whether the search paths are
    // offered.
    bool skipSourcePrompt() const;
    // The option of the "Can't find source file" question.
    PropertyValue *skipSourcePromptValue() const;
    void setSkipSourcePrompt(bool skip);
    bool searchPathOption() const;
    void setSearchPathOption(bool on);

    // ---- The bodies of the window's operations (studiodebugoperations.h).
    void startDebugOperation(ProjectElement *project, const QString &configuration, int flags);
    // Carries out the pending operation once (throws HException "Executable
    // file not found" when the project's output file is missing, "No
    // debugger for this project" for a start in a window that cannot
    // debug), or shows what went wrong.
    void carryOutPendingOperation();
    void carryOutAndReport();
    void showCallFrame(int frame);
    void clearCallFrames();
    void locateEditor(Frame *frame);
    // While it lives, the window's update after a stop (updateDebugState)
    // shows the stop it shows already once more, as the debugger asks when
    // what it knows of the stop changed (a late answer): the windows are
    // refreshed, while the chosen frame, the caret, the view and the focus
    // stay where the user has them as long as the stop is where it was
    // shown. A stop at another place, or one whose place could not be
    // shown before, is shown as a new stop is.
    class ShowingAgain
    {
    public:
        ShowingAgain(StudioDebugControl *control, bool again);
        ~ShowingAgain();
        ShowingAgain(const ShowingAgain &) = delete;
        ShowingAgain &operator=(const ShowingAgain &) = delete;

    private:
        StudioDebugControl *m_control;
        bool m_was = false;
    };
    void beginDebugSession(ProjectElement *project, const QString &configuration);
    void switchDebugSession(ProjectElement *project, const QString &configuration);
    void debugSessionStopped();
    // A debugged program stopped: the "Debug" perspective unless the window
    // is debugging already, then state 3.
    void debuggerStopped();
    bool findProjectFileElement(ProjectElement *project, const QString &configuration, const Path &file,
                                Path &located);

public Q_SLOTS:
    // ---- The two deferred steps of a start.
    void checkDebugStatusCheckFinished();
    void doDebug();

    // ---- Project commands: the active project, or the Project window's element.
    void debugDownloadActiveClicked();
    void debugStartActiveClicked();
    void debugStepIntoActiveClicked();
    void debugResetActiveClicked();
    void debugAttachActiveClicked();
    void debugExecuteActiveClicked();
    void debugVerifyActiveClicked();
    void debugRunToMainClicked();
    void debugStartSelectedClicked();
    void debugStepIntoSelectedClicked();
    void debugResetSelectedClicked();
    void debugAttachSelectedClicked();
    void debugExecuteSelectedClicked();
    void debugVerifySelectedClicked();

    // ---- Run control.
    void debugGoClicked();
    void debugContinueClicked();
    void debugContinueAllClicked();
    void debugBreakClicked();
    void debugBreakAllClicked();
    void debugStopClicked();
    void debugRestartClicked();
    void debugStepIntoClicked();
    void debugIStepIntoClicked();
    void debugStepOverClicked();
    void debugStepIntoAllClicked();
    void debugStepOverAllClicked();
    void debugStepOutClicked();
    void debugAutoStepToggled(bool on);
    void debugRunToClicked();
    void debugSetNextStatementClicked();
    void debugShowNextClicked();
    void debugSwitchDebugModeClicked();
    void debugFrameUpClicked();
    void debugFrameDownClicked();
    void newSourceCodeBreakpoint();
    void newFunctionBreakpoint();
    void newDataBreakpoint();

public:
    // The window's slots of the same names: the call-frame box's choice
    // (its items list the outermost frame first), and the debug windows and
    // the box filled after a stop.
    void callFrameSelected(int index);
    void updateDebugState();

private:
    void startOn(ProjectElement *project, int flags);
    ProjectElement *activeProject() const;
    ProjectElement *selectedElement() const;
    void runStatusCheck(ProjectElement *project, const QString &configuration);
    void setPending(ProjectElement *project, int operation);
    void clearPending();
    void buildBeforeDebugging();
    void dispatch(ProjectElement *project, const QString &configuration, int operation);
    // Sets state 2, runs the step and reports a breakpoint failure (state 3).
    void runStep(const std::function<void()> &step, bool enableBreakpoints);
    void stopStepping();
    void setCallFrameText(const QString &text);
    // Where a frame of the stopped program is (its file, line and
    // address), when the debugger can tell.
    struct FramePlace
    {
        QString sourceName;
        Path file;
        int line = 0;
        quint64 address = 0;
        bool operator==(const FramePlace &other) const = default;
    };
    std::optional<FramePlace> placeOf(Frame *frame) const;
    // The frame a stop's showing chooses: the innermost, or when the stop
    // is shown again where it was, the one shown.
    int frameToShow() const;
    // Every editor's cached breakpoint marks forgotten (only the document
    // editors' with `documentEditorsOnly`); the next paint asks again.
    void invalidateBreakpointMarks(bool documentEditorsOnly);
    // Shows errors of the IDE that a command raised.
    void guarded(const std::function<void()> &command);

    StudioWindow *m_window;
    StudioLocatedSources m_locatedSources;
    QString m_lastLocatedSource;
    // What the window last showed of the stopped program: the debugger, the
    // stop's own place (the innermost frame's), the frame shown and its
    // place. None while the program runs and after a showing that found no
    // place.
    struct ShownStop
    {
        SymbolicDebuggerInterface *debugger = nullptr;
        FramePlace stop;
        int frame = 0;
        FramePlace place;
    };
    std::optional<ShownStop> m_shown;
    bool m_showingAgain = false;
};
