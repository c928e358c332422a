#pragma once

#include "target/targetinterfacefactory.h"

// Makes the "GDB" target of host programs. Nothing registers it among the
// target factories: the host IDE's debugger needs no target connection.
class GDBHostTargetInterfaceFactory : public TargetInterfaceFactory
{
public:
    explicit GDBHostTargetInterfaceFactory(TargetInterfaceHelperFunctions *helperFunctions);

    std::unique_ptr<TargetInterface> create() override;
};
