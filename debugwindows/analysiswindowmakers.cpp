// The makers of the Call Graph, Execution Counts and Data Samples windows
// and the calculator pad, registered with the window set under their window
// names.

#include "debugwindows/calcpadwindow.h"
#include "debugwindows/callgraphwindow.h"
#include "debugwindows/datasamplewindow.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/executioncountwindow.h"

void registerAnalysisWindowMakers()
{
    DebugWindowSet::registerMaker(QStringLiteral("CallGraphWindow"), makeCallGraphWindow);
    DebugWindowSet::registerMaker(QStringLiteral("ExecutionCountWindow"), makeExecutionCountWindow);
    DebugWindowSet::registerMaker(QStringLiteral("DataSampleWindow"), makeDataSampleWindow);
    DebugWindowSet::registerMaker(QStringLiteral("CalcpadWindow"), makeCalcpadWindow);
}
