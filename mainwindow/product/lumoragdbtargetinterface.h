#pragma once

#include "debugger/host/gdbhosttargetinterface.h"

#include <functional>

class LumoraGDBDebugger;

// The product's "GDB" target: gdb reaches the board itself, so requests are
// accepted as for host programs, but a board that gdb reaches remotely is
// really reset through the session's gdb, and a board that goes away while
// the program is stopped is noticed by reading what gdb told meanwhile.
class LumoraGDBTargetInterface : public GDBHostTargetInterface
{
public:
    // `debugger` answers the debugger of the debug project the target is
    // working for (null outside a session).
    LumoraGDBTargetInterface(TargetInterfaceHelperFunctions *helperFunctions,
                             std::function<LumoraGDBDebugger *()> debugger);

    // The host target's, and reset (0x10) while a session's gdb reaches a
    // remote board: the window offers Restart and the target's Reset then.
    uint32_t capabilities() override;
    // Resets a remote board (a host program has nothing to reset).
    void reset(bool first, bool load) override;
    // A remote board's reset may bring back the image the board was
    // started with: a restart loads the program again.
    bool keepLoadFilesOnRestart() override;
    bool canDetectDisconnection() override { return true; }
    // Reads gdb's pending records; a lost board is reported by the debugger
    // itself ("Remote connection closed"), which ends the session, so this
    // answers false.
    bool connectionLost() override;

private:
    std::function<LumoraGDBDebugger *()> m_debugger;
};
