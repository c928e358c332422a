#pragma once

// A connected target of two named memory regions whose memory erases and
// verifies but neither locks nor unlocks: what the Project window's
// programming entries are asked of.

#include "tests/target/fakememory.h"
#include "tests/target/stubtarget.h"

#include <QStringList>

class EraseVerifyMemory : public FakeMemory
{
public:
    EraseVerifyMemory() : FakeMemory(0, 4, 64) {}
    bool canLock() const override { return false; }
    bool canUnlock() const override { return false; }
};

class RegionTarget : public StubTarget
{
public:
    RegionTarget(TargetInterfaceHelperFunctions *host, const QStringList &names)
        : StubTarget(host, 0, 4, 64, "Probe", 0x3F), regions(names)
    {
        memoryOverride = &region;
    }
    QStringList memoryNames() override { return regions; }
    TargetMemoryInterface *selectedMemory() override { return &region; }

    QStringList regions;
    EraseVerifyMemory region;
};
