/*
 * Answers a target's requests with fixed results: one flag, set by connect and cleared by
 * disconnect, is the only state, and just isConnected reads it. The run-control calls leave it
 * alone, so stop does not make isStopped true, and attach succeeds even before connect.
 */
#include "debugger/host/gdbhosttargetinterface.h"

GDBHostTargetInterface::GDBHostTargetInterface(TargetInterfaceHelperFunctions *helperFunctions)
    : TargetInterface(hostCapabilities, "GDB", helperFunctions)
{
}

void GDBHostTargetInterface::connect(const QString &, bool)
{
    m_connected = true;
}

void GDBHostTargetInterface::disconnect(bool)
{
    m_connected = false;
}

bool GDBHostTargetInterface::isConnected()
{
    return m_connected;
}

bool GDBHostTargetInterface::isStopped()
{
    return false;
}

TargetMemoryInterface *GDBHostTargetInterface::flashMemory()
{
    // Null whether connected or not, so a caller must test the pointer before using it.
    return nullptr;
}

TargetMemoryInterface *GDBHostTargetInterface::memory()
{
    return nullptr;
}

void GDBHostTargetInterface::reset(bool, bool) {}

void GDBHostTargetInterface::go() {}

void GDBHostTargetInterface::runControl1() {}

bool GDBHostTargetInterface::attach()
{
    return true;
}

void GDBHostTargetInterface::runControl2() {}

void GDBHostTargetInterface::stop() {}

void GDBHostTargetInterface::runControl3(bool) {}

bool GDBHostTargetInterface::eraseAllBeforeDownload()
{
    return false;
}
