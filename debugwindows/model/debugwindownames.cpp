/*
 * Holds the constant table of debug windows and looks rows up in it by window name, never by
 * title. The table has static storage, so the span and the row pointers handed out stay valid for
 * the whole run.
 */
#include "debugwindows/model/debugwindownames.h"

#include <array>

namespace {

// The count must follow the rows: an extra row does not compile, while a missing one leaves a row
// of null names at the end.
constexpr std::array<DebugWindowName, 28> debugWindowTable{{
    {"Locals", "LocalsWindow"},
    {"Globals", "GlobalsWindow"},
    {"Autos", "AutosWindow"},
    {"Watch 1", "Watch1Window"},
    {"Watch 2", "Watch2Window"},
    {"Watch 3", "Watch3Window"},
    {"Watch 4", "Watch4Window"},
    {"Breakpoints", "BreakpointWindow"},
    {"Call Stack", "CallStackWindow"},
    {"Disassembly", "DisassemblyWindow"},
    {"Memory 1", "Memory1Window"},
    {"Memory 2", "Memory2Window"},
    {"Memory 3", "Memory3Window"},
    {"Memory 4", "Memory4Window"},
    {"Registers 1", "Registers1Window"},
    {"Registers 2", "Registers2Window"},
    {"Registers 3", "Registers3Window"},
    {"Registers 4", "Registers4Window"},
    {"Frame Buffer 1", "FrameBuffer1Window"},
    {"Frame Buffer 2", "FrameBuffer2Window"},
    {"Immediate", "DebugImmediateWindow"},
    {"Call Graph", "CallGraphWindow"},
    {"Execution Counts", "ExecutionCountWindow"},
    {"Data Samples", "DataSampleWindow"},
    {"Calculator", "CalcpadWindow"},
    {"Targets", "TargetWindow"},
    {"Threads", "ThreadsWindow"},
    {"Trace", "TraceWindow"},
}};

} // namespace

std::span<const DebugWindowName> debugWindowNames()
{
    return debugWindowTable;
}

const DebugWindowName *findDebugWindowName(const QString &windowName)
{
    // The comparison is exact and case sensitive: "LocalsWindow" is found, "localswindow" and
    // "Locals" are not.
    for (const DebugWindowName &row : debugWindowTable)
        if (windowName == QLatin1String(row.windowName))
            return &row;
    return nullptr;
}
