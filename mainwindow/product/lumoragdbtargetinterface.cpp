#include "mainwindow/product/lumoragdbtargetinterface.h"

#include "mainwindow/product/lumoragdbdebugger.h"

LumoraGDBTargetInterface::LumoraGDBTargetInterface(TargetInterfaceHelperFunctions *helperFunctions,
                                                   std::function<LumoraGDBDebugger *()> debugger)
    : GDBHostTargetInterface(helperFunctions), m_debugger(std::move(debugger))
{
}

uint32_t LumoraGDBTargetInterface::capabilities()
{
    constexpr uint32_t canReset = 0x10;
    LumoraGDBDebugger *debugger = m_debugger ? m_debugger() : nullptr;
    const bool board = debugger && debugger->isRemote() && debugger->process();
    return GDBHostTargetInterface::capabilities() | (board ? canReset : 0);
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
