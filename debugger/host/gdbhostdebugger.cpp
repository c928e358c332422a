#include "debugger/host/gdbhostdebugger.h"

bool GDBHostDebugger::holdsDisplayDuringStartup()
{
    return false;
}
