// The makers of the Call Stack, Disassembly and Immediate windows,
// registered with the window set under their window names.

#include "debugwindows/callswindow.h"
#include "debugwindows/debugimmediatewindow.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/disassemblywindow.h"

void registerCodeWindowMakers()
{
    DebugWindowSet::registerMaker(QStringLiteral("CallStackWindow"), makeCallsWindow, &CallsWindow::defaultDockSite, false);
    DebugWindowSet::registerMaker(QStringLiteral("DisassemblyWindow"), makeDisassemblyWindow, &DisassemblyWindow::defaultDockSite, false);
    DebugWindowSet::registerMaker(QStringLiteral("DebugImmediateWindow"), makeDebugImmediateWindow, &DebugImmediateWindow::defaultDockSite, false);
}
