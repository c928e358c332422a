// The makers of the Call Graph, Execution Counts, Data Samples, Threads and
// Trace windows and the calculator pad, registered with the window set under their window
// names.

#include "debugwindows/calcpadwindow.h"
#include "debugwindows/callgraphwindow.h"
#include "debugwindows/datasamplewindow.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/executioncountwindow.h"
#include "debugwindows/threadswindow.h"
#include "debugwindows/tracewindow.h"

void registerAnalysisWindowMakers()
{
    DebugWindowSet::registerDockWindow<CallGraphWindow>(QStringLiteral("CallGraphWindow"), makeCallGraphWindow);
    DebugWindowSet::registerDockWindow<ExecutionCountWindow>(QStringLiteral("ExecutionCountWindow"), makeExecutionCountWindow);
    DebugWindowSet::registerDockWindow<DataSampleWindow>(QStringLiteral("DataSampleWindow"), makeDataSampleWindow);
    DebugWindowSet::registerDockWindow<CalcpadWindow>(QStringLiteral("CalcpadWindow"), makeCalcpadWindow);
    DebugWindowSet::registerDockWindow<ThreadsWindow>(QStringLiteral("ThreadsWindow"), makeThreadsWindow);
    DebugWindowSet::registerDockWindow<TraceWindow>(QStringLiteral("TraceWindow"), makeTraceWindow);
}
