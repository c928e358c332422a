#pragma once

// The JTAG side of a fake target that can explore its scan chain yet never
// reaches a probe: every primitive does nothing and TDO reads 0. A fake
// target derives from its target base and from this class, as a real JTAG
// kind does.

#include "target/jtaginterface.h"

class IdleScanChain : public TargetJTAGInterface
{
public:
    // The target is not owned.
    explicit IdleScanChain(TargetInterface *target) : TargetJTAGInterface(target) {}

    bool canExploreScanChain() override { return true; }
    void selectDevice(uint32_t, uint32_t, uint32_t, uint32_t) override {}
    void packScanChain(uint32_t, uint32_t, uint32_t) override {}
    uint32_t unpackScanChain(uint32_t, uint32_t) override { return 0; }
    void fillScanChain(bool, uint32_t, uint32_t) override {}
    void scanIR(uint32_t, uint32_t) override {}
    void scanDR(uint32_t, uint32_t) override {}
    void setTMS(uint32_t) override {}
    void setTDI(uint32_t) override {}
    uint32_t getTDO() override { return 0; }
    void clockTCK() override {}
};
