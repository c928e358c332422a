/*
 * Pairs a set of fixed texts with a small chooser that returns the first one that applies. Callers
 * list their conditions in order of importance, each with its text, and get back a single reason
 * or an empty string. Some texts are shared with the target commands through targetreason, so both
 * places word them alike.
 */
#pragma once

// Why a command of the window cannot act in the window's present state:
// the status tip a disabled command shows in place of its own (through
// enableCommand with a reason). One text per missing need; the state code
// picks the first need a command lacks (firstReason).

#include "debugwindows/targetcommandreasons.h"

#include <QString>

#include <initializer_list>
#include <span>

namespace statereason {

// Texts that name a menu path, as this one does, have to be changed along with the menu entry they
// point to.
inline constexpr const char *noSolution = "No solution is open: open one first (File > Open Solution).";
inline constexpr const char *readOnlySolution = "The solution cannot be edited: its file is read-only.";
inline constexpr const char *buildRunning =
    "A build is running: wait for it to end, or stop it (Build > Cancel Build).";
inline constexpr const char *noBuildRunning = "No build is running.";
inline constexpr const char *sessionRunning = targetreason::sessionRunning;
inline constexpr const char *noSession =
    "No debug session is running: start one first (Debug > Start Debugging).";
inline constexpr const char *noProgramRunning = "No program is running.";
inline constexpr const char *programStopped = "The program is stopped already.";
inline constexpr const char *programRunning = "The program is running: break it first (Debug > Break).";
inline constexpr const char *stepping = "A step is under way: wait for it to end.";
inline constexpr const char *noFrames = "The stopped program shows no call frames.";
inline constexpr const char *outermostFrame = "The selected call frame is the outermost one.";
inline constexpr const char *innermostFrame = "The selected call frame is the innermost one.";
// This concerns the function the program stopped in, whereas outermostFrame concerns the call
// frame selected at the moment.
inline constexpr const char *noCaller =
    "The program is stopped in its outermost function: there is no caller to return to.";
inline constexpr const char *oneProgram = "Only one program is debugged: use the command for the active program.";
inline constexpr const char *noTarget = targetreason::noTarget;
inline constexpr const char *targetBusy = targetreason::targetBusy;
inline constexpr const char *noActiveProgram =
    "The active project builds no program: make an executable project the active one (Project > Set Active "
    "Project).";
// Differs from noActiveProgram in the project it speaks of: the one selected in the Project
// Explorer, not the active one.
inline constexpr const char *noSelectedProgram =
    "The project selected in the Project Explorer builds no program: select an executable project.";
inline constexpr const char *targetCannotDownload = "The target cannot download programs.";
inline constexpr const char *targetCannotDebug = "The target cannot debug programs.";
inline constexpr const char *targetCannotExecute =
    "The target runs programs only under the debugger: start a debug session instead (Debug > Start Debugging).";
inline constexpr const char *targetCannotVerify = "The target cannot verify a download.";
inline constexpr const char *targetCannotAttach = "The target cannot attach to a running program.";
inline constexpr const char *targetCannotReset = "The target cannot reset the program.";
inline constexpr const char *targetHidesMemory =
    "The target shows its memory only to the debugger of a stopped program: start a debug session (Debug > Start "
    "Debugging) and stop the program.";
inline constexpr const char *noScriptRunning = "No script is running.";
inline constexpr const char *noRecording =
    "No keystrokes are being recorded: start a recording first (Tools > Keystrokes > Start Recording).";
inline constexpr const char *recording = "Keystrokes are being recorded: stop the recording first.";
inline constexpr const char *noBrowseBack = "The browser shows the first page of its history: there is none before it.";
inline constexpr const char *noBrowseForward = "The browser shows the last page of its history: there is none after it.";
inline constexpr const char *choiceLocked =
    "The active project and configuration stay while the target is busy or a debug session runs.";

// A need and the reason given while it is lacking.
struct Need
{
    // True when the need is missing, not when it is met. The values are worked out before
    // firstReason is called, so a later condition cannot count on an earlier one having stopped
    // the evaluation; a pointer tested in one entry must be tested again in the next.
    bool lacking;
    // Only the pointer is held, so the text must live until firstReason has converted it; the
    // string constants above always do.
    const char *reason;
};

// The reason of the first lacking need; empty when none lacks.
inline QString firstReason(std::span<const Need> needs)
{
    // The order decides, not the number of lacking needs: {false, noSolution}, {true,
    // buildRunning}, {true, targetBusy} gives the text of buildRunning, and targetBusy is never
    // looked at.
    for (const Need &need : needs) {
        if (need.lacking)
            return QString::fromLatin1(need.reason);
    }
    return QString();
}

// Lets a caller write the needs as a braced list in the call itself.
inline QString firstReason(std::initializer_list<Need> needs)
{
    // The span only views the list's array, which is enough because the result is a string of its
    // own and keeps no pointer into it.
    return firstReason(std::span<const Need>(needs.begin(), needs.size()));
}

} // namespace statereason
