#include "mainwindow/product/lumoragdbtargetinterface.h"

#include "mainwindow/product/lumoragdbdebugger.h"

LumoraGDBTargetInterface::LumoraGDBTargetInterface(TargetInterfaceHelperFunctions *helperFunctions,
                                                   std::function<LumoraGDBDebugger *()> debugger)
    : GDBHostTargetInterface(helperFunctions), m_debugger(std::move(debugger))
{
}

void LumoraGDBTargetInterface::reset(bool, bool)
{
    if (LumoraGDBDebugger *debugger = m_debugger ? m_debugger() : nullptr)
        debugger->resetBoard();
}

bool LumoraGDBTargetInterface::keepLoadFilesOnRestart()
{
    LumoraGDBDebugger *debugger = m_debugger ? m_debugger() : nullptr;
    return !debugger || !debugger->isRemote();
}

bool LumoraGDBTargetInterface::connectionLost()
{
    LumoraGDBDebugger *debugger = m_debugger ? m_debugger() : nullptr;
    if (debugger && debugger->isRemote() && debugger->process() && debugger->stoppedFlag())
        debugger->poll();
    return false;
}
