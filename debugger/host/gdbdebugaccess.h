#pragma once

#include "debugger/host/gdbhostdebugger.h"

#include <QScopeGuard>

// The operation's answer, inside the debugger's debug-access bracket: the
// bracket is left also when the operation throws (its exception wins over
// the end's).
template<typename Operation>
auto withDebugAccess(GDBHostDebugger &debugger, Operation &&operation)
{
    debugger.beginDebugAccess();
    auto leaveQuietly = qScopeGuard([&debugger] {
        try {
            debugger.endDebugAccess();
        } catch (...) {
        }
    });
    auto answer = operation();
    leaveQuietly.dismiss();
    debugger.endDebugAccess();
    return answer;
}
