// The makers of the Call Stack, Disassembly and Immediate windows,
// registered with the window set under their window names.

#include "debugwindows/callswindow.h"
#include "debugwindows/debugimmediatewindow.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/disassemblywindow.h"

void registerCodeWindowMakers()
{
    DebugWindowSet::registerDockWindow<CallsWindow>(QStringLiteral("CallStackWindow"), makeCallsWindow);
    DebugWindowSet::registerDockWindow<DisassemblyWindow>(QStringLiteral("DisassemblyWindow"), makeDisassemblyWindow);
    DebugWindowSet::registerDockWindow<DebugImmediateWindow>(QStringLiteral("DebugImmediateWindow"), makeDebugImmediateWindow);
}
