/*
 * Makes a separate, still unconnected target on each create call, giving it the base class's
 * helper functions; the caller owns it.
 */
#include "debugger/host/gdbhosttargetinterfacefactory.h"

#include "debugger/host/gdbhosttargetinterface.h"

GDBHostTargetInterfaceFactory::GDBHostTargetInterfaceFactory(TargetInterfaceHelperFunctions *helperFunctions)
    : TargetInterfaceFactory(helperFunctions)
{
}

std::unique_ptr<TargetInterface> GDBHostTargetInterfaceFactory::create()
{
    return std::make_unique<GDBHostTargetInterface>(helperFunctions());
}
