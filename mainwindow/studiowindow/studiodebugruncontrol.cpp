// The debug control's run control (go, continue, break, the steps,
// automatic stepping, the caret-line commands, the debug-mode switch) and
// its call frames: the call-frame box and the display of a frame.

#include "mainwindow/studiowindow/studiodebugcontrol.h"

#include "debugger/symbolic/debuggerbreakpoint.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/variablewindowhooks.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditshared.h"
#include "mainwindow/studiowindow/commandlookup.h"
#include "mainwindow/studiowindow/statereasons.h"
#include "mainwindow/studiowindow/studiodebugwindows.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "settings/environment/environmentsettings.h"
#include "support/hexception.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/actions/studiocomboaction.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QAction>
#include <QApplication>
#include <QMetaObject>

#include <utility>

namespace {

// The fill of the call-frame box's texts.
constexpr int callFrameTextFill = 3873;

// True while a session runs or is halted. The window's other states count as no session, which is
// how debuggerStopped recognizes the first stop and how the automatic stepping loop notices that
// the session has ended.
bool isDebuggingState(int state)
{
    return state == StudioWindow::DebugRunning || state == StudioWindow::DebugStopped;
}

// A command that is not in the table counts as disabled, so callers need no null check of their
// own.
bool commandEnabled(const char *name)
{
    const QAction *command = tableCommand(name);
    return command && command->isEnabled();
}

// Climbs from the focus widget through its parents, so focus in a child of the widget counts too.
// A null widget gives false without a walk.
bool hasFocusWithin(const QWidget *widget)
{
    for (const QWidget *focus = QApplication::focusWidget(); widget && focus; focus = focus->parentWidget()) {
        if (focus == widget)
            return true;
    }
    return false;
}

} // namespace

// ---- Run control

void StudioDebugControl::runStep(const std::function<void()> &step, bool enableBreakpoints)
{
    // Only a breakpoint failure is handled inside the lambda; other exceptions travel on to
    // guarded.
    guarded([&] {
        if (enableBreakpoints)
            StudioDebugWindows::tell("BreakpointsWindow", "enableAllBreakpoints");
        // Set before the step is issued: if the stop is reported while step() is still executing,
        // its DebugStopped comes later and stays. In the other order DebugRunning would overwrite
        // it.
        m_window->setState(StudioWindow::DebugRunning);
        try {
            step();
        } catch (const DebuggerBreakpointFailure &failure) {
            // The run did not take place, so the state goes back to DebugStopped. Left at
            // DebugRunning, debugContinueClicked would do nothing, since it acts only on a stopped
            // session.
            m_window->displayError(failure.message(), true);
            m_window->setState(StudioWindow::DebugStopped);
        }
    });
}

void StudioDebugControl::stopStepping()
{
    // Clears both the flag and the check mark that the loop in debugAutoStepToggled tests. The
    // loop is not interrupted here; it ends when it next evaluates its condition.
    m_window->setStepping(false);
    if (QAction *command = tableCommand("Debug.AutoStep"))
        command->setChecked(false);
}

void StudioDebugControl::debugGoClicked()
{
    // Starting takes precedence over continuing when both commands are enabled. Continuing also
    // needs the stopped state, so a Go during a run has no effect.
    if (commandEnabled("Debug.StartActive"))
        debugStartActiveClicked();
    else if (commandEnabled("Debug.Continue") && m_window->state() == StudioWindow::DebugStopped)
        runStep([this] { m_window->continueExecution(false); }, false);
}

void StudioDebugControl::debugContinueClicked()
{
    if (m_window->state() == StudioWindow::DebugStopped)
        runStep([this] { m_window->continueExecution(false); }, false);
}

void StudioDebugControl::debugContinueAllClicked()
{
    runStep([this] { m_window->continueExecution(true); }, false);
}

void StudioDebugControl::debugBreakClicked()
{
    if (m_window->state() == StudioWindow::DebugRunning)
        guarded([this] { m_window->breakExecution(false); });
    // Outside the state test on purpose of the loop: a Break that arrives between two automatic
    // steps finds the state DebugStopped and must still end the stepping.
    stopStepping();
}

void StudioDebugControl::debugBreakAllClicked()
{
    if (m_window->state() == StudioWindow::DebugRunning)
        guarded([this] { m_window->breakExecution(true); });
}

void StudioDebugControl::debugStopClicked()
{
    guarded([this] { m_window->debugStopClicked(); });
}

void StudioDebugControl::debuggerStopped()
{
    // Has to be tested before setState, which makes the state a debugging one. The perspective
    // therefore changes at a stop that arrives from outside a session, while the stop after a step
    // leaves the perspective as the user has it.
    if (!isDebuggingState(m_window->state()))
        m_window->setPerspective(QStringLiteral("Debug"));
    m_window->setState(StudioWindow::DebugStopped);
    // Rows painted while the program ran may wait for the debugger's line
    // answers (StudioEditorDebugger::answersLinesNow).
    m_window->updateEditor();
}

void StudioDebugControl::debugRestartClicked()
{
    guarded([this] { m_window->debugRestartClicked(); });
}

void StudioDebugControl::debugStepIntoClicked()
{
    // Without a session the step command starts one; in the other states it steps. The second
    // argument of step() picks the unit: one instruction when a disassembly editor has the focus,
    // otherwise a source step.
    if (m_window->state() == StudioWindow::Idle)
        debugStepIntoActiveClicked();
    else
        runStep([this] { m_window->step(true, StudioDebugOperations::disassemblyFocused(), false); }, true);
}

void StudioDebugControl::debugIStepIntoClicked()
{
    // Once a session exists, this steps by instruction wherever the focus is, and unlike
    // debugStepIntoClicked it does not ask the Breakpoints window to enable its breakpoints.
    if (m_window->state() == StudioWindow::Idle)
        debugStepIntoActiveClicked();
    else
        runStep([this] { m_window->step(true, true, false); }, false);
}

void StudioDebugControl::debugStepOverClicked()
{
    // Stepping over from Idle has no statement to step from, so the session is started with a run
    // to main instead.
    if (m_window->state() == StudioWindow::Idle)
        debugRunToMainClicked();
    else
        runStep([this] { m_window->step(false, StudioDebugOperations::disassemblyFocused(), false); }, false);
}

void StudioDebugControl::debugStepIntoAllClicked()
{
    runStep([this] { m_window->step(true, StudioDebugOperations::disassemblyFocused(), true); }, true);
}

void StudioDebugControl::debugStepOverAllClicked()
{
    runStep([this] { m_window->step(false, StudioDebugOperations::disassemblyFocused(), true); }, true);
}

void StudioDebugControl::debugStepOutClicked()
{
    runStep(
        [this] {
            // Frames count outward from the innermost, frame 0, so frame 1 is the caller that the
            // step is to return to. Without a debugger stepOut gets null.
            SymbolicDebuggerInterface *debugger = m_window->debugger();
            m_window->stepOut(debugger ? debugger->frame(1) : nullptr);
        },
        false);
}

// Steps until the command is switched off, the session leaves running and
// stopped, or the stepping flag is cleared (Break); each step's end is
// waited for in the event loop.
void StudioDebugControl::debugAutoStepToggled(bool on)
{
    // Switching off needs no work here: the loop started by the earlier switching on sees the
    // unchecked command and leaves by itself.
    if (!on)
        return;
    // The loop condition requires this flag, so it is set before the first test; stopStepping
    // clears it from inside the event processing below.
    m_window->setStepping(true);
    const auto goingOn = [this] {
        const QAction *command = tableCommand("Debug.AutoStep");
        return command && command->isChecked() && isDebuggingState(m_window->state()) && m_window->stepping();
    };
    // The whole condition is evaluated anew before a further step, because the events handled
    // while waiting may have unchecked the command, stopped the session or cleared the flag.
    while (goingOn()) {
        m_window->setState(StudioWindow::DebugRunning);
        try {
            m_window->step(true, StudioDebugOperations::disassemblyFocused(), false);
        } catch (const DebuggerBreakpointFailure &failure) {
            // Leaves through the common tail below rather than returning, so that the stepping
            // flag is cleared and the commands are refreshed after a failure as well.
            m_window->showError(failure.message());
            m_window->setState(StudioWindow::DebugStopped);
            break;
        } catch (const HException &error) {
            m_window->showError(error.text());
            m_window->setState(StudioWindow::DebugStopped);
            break;
        }
        // WaitForMoreEvents sleeps until something arrives, so the wait does not spin. Clicks are
        // delivered in here too, which means that Break, Stop and other slots of this class can
        // run nested inside this method.
        while (m_window->state() == StudioWindow::DebugRunning)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    m_window->setStepping(false);
    m_window->refreshState();
    m_window->updateDebugActions();
    m_window->updateGUI();
}

namespace {

// The editor a caret-line command acts on.
CodeEdit *caretLineEditor(StudioWindow *window)
{
    // The first hit wins: the target of the triggering command, then the shared current editor,
    // then the window's active editor. A focused editor is the last resort and is accepted only if
    // it is a disassembly.
    if (auto *editor = qobject_cast<CodeEdit *>(ProxyAction::target()))
        return editor;
    if (CodeEdit *editor = codeEditShared().current)
        return editor;
    if (auto *editor = dynamic_cast<CodeEdit *>(window->activeEditor(false)))
        return editor;
    auto *focus = qobject_cast<CodeEdit *>(QApplication::focusWidget());
    return focus && StudioDebugOperations::disassemblyFocused() ? focus : nullptr;
}

} // namespace

void StudioDebugControl::debugRunToClicked()
{
    CodeEdit *editor = caretLineEditor(m_window);
    if (!editor)
        return;
    // Does not go through runStep, which sets DebugRunning first: here the state may change only
    // after runToCursor has succeeded. If it returns false, neither the state nor the target is
    // touched.
    guarded([&] {
        try {
            if (editor->runToCursor()) {
                m_window->setState(StudioWindow::DebugRunning);
                m_window->continueExecution(false);
            }
        } catch (const DebuggerBreakpointFailure &failure) {
            m_window->displayError(failure.message(), true);
            m_window->setState(StudioWindow::DebugStopped);
        }
    });
}

void StudioDebugControl::debugSetNextStatementClicked()
{
    CodeEdit *editor = caretLineEditor(m_window);
    if (!editor)
        return;
    guarded([&] {
        // The next statement belongs to the innermost frame, so frame 0 is selected even if an
        // outer frame was shown. If the editor could not move it, the selection stays.
        if (editor->setNextStatement())
            m_window->selectCallFrame(0);
    });
}

// The debugger interface has no operation that reports the stop location
// again; the window shows the current one anew.
void StudioDebugControl::debugShowNextClicked()
{
    m_window->updateDebugState();
    m_window->updateDebugActions();
}

void StudioDebugControl::debugSwitchDebugModeClicked()
{
    QWidget *window = StudioDebugWindows::disassemblyWindow();
    CodeEdit *disassembly = StudioDebugWindows::disassemblyEditor();
    // Leaves the disassembly only if it is visible and holds the focus. A visible disassembly
    // without the focus takes the lower path and receives it.
    if (window && window->isVisible() && disassembly && hasFocusWithin(disassembly)) {
        if (environmentSettingOn(QStringLiteral("Environment/Debugger/Close Disassembly On Mode Switch")))
            m_window->hideWindow(window);
        // The focus has to leave the disassembly before locateEditor is called below, because that
        // method gives the focus back to the disassembly if it finds it there on entry.
        for (CodeEdit *editor : codeEditShared().recentEditors) {
            if (editor != disassembly) {
                editor->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
        SymbolicDebuggerInterface *debugger = m_window->debugger();
        m_window->locateEditor(debugger ? debugger->frame(m_window->selectedFrame()) : nullptr);
        return;
    }
    // If the window exists but its editor does not, the window itself takes the focus.
    if (window) {
        m_window->showWindow(window);
        m_window->focusWindow(disassembly ? static_cast<QWidget *>(disassembly) : window);
    }
}

void StudioDebugControl::debugFrameUpClicked()
{
    // Up means outward, towards the callers, hence plus one. There is no range check here;
    // showCallFrame disables the command at the outermost frame.
    m_window->selectCallFrame(m_window->selectedFrame() + 1);
}

void StudioDebugControl::debugFrameDownClicked()
{
    m_window->selectCallFrame(m_window->selectedFrame() - 1);
}

void StudioDebugControl::newSourceCodeBreakpoint() { StudioDebugWindows::tell("BreakpointsWindow", "newSourceCodeBreakpoint"); }
void StudioDebugControl::newFunctionBreakpoint() { StudioDebugWindows::tell("BreakpointsWindow", "newFunctionBreakpoint"); }
void StudioDebugControl::newDataBreakpoint() { StudioDebugWindows::tell("BreakpointsWindow", "newDataBreakpoint"); }

// ---- Call frames

void StudioDebugControl::setCallFrameText(const QString &text)
{
    // Besides the box, this empties the Call Stack and Threads windows, so it is meant for states
    // in which there are no frames to show.
    StudioDebugWindows::tell("CallStackWindow", "clearFrames");
    StudioDebugWindows::tell("ThreadsWindow", "clear");
    if (StudioComboAction *box = callFrameBox()) {
        box->setEmptyText(text, StudioLinearGradient(callFrameTextFill));
        box->clear();
    }
}

void StudioDebugControl::showCallFrame(int frame)
{
    // Stored first, since locateEditor reads the selected frame from the window and not from its
    // argument.
    m_window->setSelectedFrame(frame);
    const int state = m_window->state();
    // The debugger is asked for frames only while stopped. In other states it stays null and the
    // count is 0.
    SymbolicDebuggerInterface *debugger = state == StudioWindow::DebugStopped ? m_window->debugger() : nullptr;
    const int count = debugger ? debugger->frameCount() : 0;
    // Nothing of the stop is shown now: the next showing is a new one.
    if (state != StudioWindow::DebugStopped || frame == -1 || count <= 0)
        m_shown.reset();
    if (state == StudioWindow::DebugStopped && frame != -1 && count > 0) {
        StudioDebugWindows::tell("CallStackWindow", "markCurrentFrame", Q_ARG(int, frame));
        // The box lists the outermost frame first, so positions run against frame numbers: with 4
        // frames, frame 0 is item 3 and frame 3 is item 0. callFrameSelected applies the same
        // formula backwards.
        if (StudioComboAction *box = callFrameBox())
            box->setCurrentItem(count - 1 - frame);
        // With 3 frames, up is enabled for frames 0 and 1, and down for frames 1 and 2.
        enableCommand("Debug.FrameUp", frame + 1 < count, QString::fromLatin1(statereason::outermostFrame));
        enableCommand("Debug.FrameDown", frame > 0, QString::fromLatin1(statereason::innermostFrame));
        m_window->locateEditor(debugger->frame(frame));
    } else if (state == StudioWindow::DebugStopped) {
        // Tells a call stack that the debugger could not determine from one that is really empty.
        setCallFrameText(debugger && !debugger->framesKnown() ? QStringLiteral("Not known") : QStringLiteral("No calls"));
    } else if (state == StudioWindow::DebugRunning) {
        setCallFrameText(QStringLiteral("Running..."));
    } else {
        setCallFrameText(QStringLiteral("Not debugging"));
    }
    // Sent in running and other states too, as long as a frame is selected; deselecting with -1
    // sends nothing.
    if (m_window->selectedFrame() != -1)
        Q_EMIT m_window->invalidateDisplayWindows();
}

void StudioDebugControl::clearCallFrames()
{
    // Touches the box alone; the Call Stack and Threads windows keep their contents, unlike with
    // setCallFrameText.
    if (StudioComboAction *box = callFrameBox()) {
        box->clear();
        box->setEmptyText(QStringLiteral("Not running"));
    }
}

void StudioDebugControl::callFrameSelected(int index)
{
    const StudioComboAction *box = callFrameBox();
    // Turns the box position back into a frame number: with 4 items, index 3 gives frame 0.
    m_window->selectCallFrame((box ? box->count() : 0) - 1 - index);
}

void StudioDebugControl::updateDebugState()
{
    // The hit breakpoint first: the rows refreshed next show its mark.
    StudioDebugWindows::tell("BreakpointsWindow", "markHitBreakpoint");
    StudioDebugWindows::tell("BreakpointsWindow", "refreshItems");
    StudioDebugWindows::tell("CallStackWindow", "invalidate");
    // The update after a stop ages the Autos window's rows instead of
    // clearing them.
    VariableWindowHooks::keepAutos();
    StudioDebugWindows::tell("AutosWindow", "refresh");
    if (StudioComboAction *box = callFrameBox()) {
        // The box must be filled before selectCallFrame below, which marks the current item by its
        // position.
        box->clear();
        QStringList frames;
        // Called by name, and directly because a return value is needed. If there is no such
        // window, the list stays empty and so does the box.
        if (QObject *callStack = StudioDebugWindows::window("CallStackWindow"))
            QMetaObject::invokeMethod(callStack, "callStackText", Qt::DirectConnection,
                                      Q_RETURN_ARG(QStringList, frames),
                                      Q_ARG(bool, false));
        for (const QString &text : std::as_const(frames))
            box->insertItem(text);
    }
    // Normally frame 0; an outer frame is kept if the same stop is being shown again.
    m_window->selectCallFrame(frameToShow());
    StudioDebugWindows::tell("ThreadsWindow", "invalidate");
}

// A scope guard for m_showingAgain. It remembers the former value instead of assuming false, so
// guards can be nested and the inner one restores what the outer one set. A null control makes it
// do nothing.
StudioDebugControl::ShowingAgain::ShowingAgain(StudioDebugControl *control, bool again) : m_control(control)
{
    if (m_control)
        m_was = std::exchange(m_control->m_showingAgain, again);
}

StudioDebugControl::ShowingAgain::~ShowingAgain()
{
    if (m_control)
        m_control->m_showingAgain = m_was;
}

std::optional<StudioDebugControl::FramePlace> StudioDebugControl::placeOf(Frame *frame) const
{
    // Gives nothing without a debugger, for a null frame or when the debugger cannot locate the
    // frame. The function name and the extra value are required by the call and dropped, so they
    // play no part in comparing places.
    SymbolicDebuggerInterface *debugger = m_window->debugger();
    FramePlace place;
    QString function;
    quint64 extra = 0;
    if (!debugger || !frame
        || !debugger->frameLocation(frame, place.sourceName, place.file, function, place.line, place.address, extra))
        return std::nullopt;
    return place;
}

int StudioDebugControl::frameToShow() const
{
    SymbolicDebuggerInterface *debugger = m_window->debugger();
    // Any doubt falls back to frame 0: a new stop, nothing shown before, another debugger, or a
    // remembered frame number that the present stack no longer reaches.
    if (!m_showingAgain || !m_shown || !debugger || m_shown->debugger != debugger || m_shown->frame <= 0
        || m_shown->frame >= debugger->frameCount())
        return 0;
    // The innermost frame's place identifies the stop. If frame 2 was shown and frame 0 is still
    // where it was, the result is 2; if frame 0 has moved or cannot be located, it is 0.
    return placeOf(debugger->frame(0)) == m_shown->stop ? m_shown->frame : 0;
}

// ---- Showing a frame

void StudioDebugControl::locateEditor(Frame *frame)
{
    SymbolicDebuggerInterface *debugger = m_window->debugger();
    const std::optional<FramePlace> place = placeOf(frame);
    // Taken from the window, so the caller must pass the frame that matches the current selection;
    // otherwise m_shown would pair a frame number with another frame's place.
    const int shownFrame = m_window->selectedFrame();
    // The stop shown again where it was shown: its marks stay, and so do
    // the caret, the view and the focus the user has moved since.
    if (m_showingAgain && place && m_shown && m_shown->debugger == debugger && m_shown->frame == shownFrame
        && m_shown->place == *place)
        return;
    // Cleared before the place is tested, so that a frame without a location does not leave the
    // previous frame's marks standing.
    m_window->clearExecutionMarks();
    m_shown.reset();
    if (!place)
        return;
    // For frame 0 the place itself identifies the stop; for an outer frame the innermost one is
    // looked up. The debugger cannot be null here, as placeOf would have given nothing.
    const std::optional<FramePlace> stop = shownFrame == 0 ? place : placeOf(debugger->frame(0));
    m_shown = ShownStop{debugger, stop.value_or(FramePlace()), shownFrame, *place};
    // Read before the disassembly is scrolled and the source editor focused, as these may move the
    // focus.
    const bool disassemblyHadFocus = StudioDebugOperations::disassemblyFocused();
    const QString &sourceName = place->sourceName;
    const Path &file = place->file;
    const int line = place->line;
    const quint64 address = place->address;
    CodeEdit *disassembly = StudioDebugWindows::disassemblyEditor();
    if (disassembly)
        QMetaObject::invokeMethod(disassembly, "showAddress", Qt::DirectConnection, Q_ARG(quint64, address),
                                  Q_ARG(bool, true));
    const auto focusDisassembly = [disassembly] {
        if (disassembly)
            disassembly->setFocus(Qt::OtherFocusReason);
    };
    CodeEdit *source = file.isEmpty() ? nullptr : m_window->locateSourceFile(sourceName, file);
    // A modified source may no longer match the line numbers of the debug information, so it gets
    // no execution mark and the disassembly takes over, just as when no source is found.
    if (!source || source->isModified()) {
        focusDisassembly();
        return;
    }
    m_window->focusEdit(source);
    source->setExecutionLine(line);
    m_lastLocatedSource = sourceName;
    // Returning the focus keeps the next step an instruction step, since the step commands choose
    // their unit by disassemblyFocused.
    if (disassemblyHadFocus)
        focusDisassembly();
}
