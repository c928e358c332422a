#pragma once

#include <QString>

class TargetInterface;

// The reasons a command on a target gives while it is off; the window's
// state reasons share them.
namespace targetreason {

inline constexpr const char *noTarget = "No target is connected: connect one in the Targets window.";
inline constexpr const char *noTargetSelected = "Select a target in the Targets window first.";
inline constexpr const char *targetBusy = "The target is busy: wait for its download or verification to end.";
inline constexpr const char *sessionRunning = "A debug session is running: stop it first (Debug > Stop Debugging).";

} // namespace targetreason

// What a command on a target needs, so that a disabled one can say why.
struct TargetCommandNeeds
{
    // It acts on the target selected in the Targets window, else on the
    // connected one.
    bool selected = false;
    // It needs its target connected; false: one not connected yet.
    bool connected = true;
    // It waits while the target is busy (a download, a verification).
    bool idle = true;
    // It waits while a debug session runs.
    bool noSession = false;
    // Set when the target lacks what the command needs: the reason.
    const char *incapable = nullptr;
};

// Why the command cannot act: the first need of its target and of the
// window's state that is lacking (a general text when none is).
QString targetCommandWhyNot(TargetInterface *target, bool busy, bool debugging, const TargetCommandNeeds &needs);
