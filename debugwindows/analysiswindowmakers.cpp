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
    DebugWindowSet::registerMaker(QStringLiteral("CallGraphWindow"), makeCallGraphWindow, &CallGraphWindow::defaultDockSite, false);
    DebugWindowSet::registerMaker(QStringLiteral("ExecutionCountWindow"), makeExecutionCountWindow, &ExecutionCountWindow::defaultDockSite, true);
    DebugWindowSet::registerMaker(QStringLiteral("DataSampleWindow"), makeDataSampleWindow, &DataSampleWindow::defaultDockSite, false);
    DebugWindowSet::registerMaker(QStringLiteral("CalcpadWindow"), makeCalcpadWindow, &CalcpadWindow::defaultDockSite, false);
    DebugWindowSet::registerMaker(QStringLiteral("ThreadsWindow"), makeThreadsWindow, &ThreadsWindow::defaultDockSite, true);
    DebugWindowSet::registerMaker(QStringLiteral("TraceWindow"), makeTraceWindow, &TraceWindow::defaultDockSite, true);
}
