#pragma once

// The least target interface for tests of the parts that sit beside one (a
// terminal channel, a JTAG side, a peripheral simulation): always connected
// and stopped, no run control, its memory a FakeMemory that the test fills.

#include "fakememory.h"

#include "target/targetinterface.h"

class StubTarget : public TargetInterface
{
public:
    StubTarget(TargetInterfaceHelperFunctions *host, int byteOrder = 0, int wordSize = 4, int memorySize = 4096)
        : TargetInterface(0, "Stub", host), fake(byteOrder, wordSize, memorySize)
    {
    }

    FakeMemory fake;
    // Answered by memory() in place of the fake when set.
    TargetMemoryInterface *memoryOverride = nullptr;

    void connect(const QString &, bool) override {}
    using TargetInterface::connect;
    void disconnect(bool) override {}
    bool isConnected() override { return true; }
    bool isStopped() override { return true; }
    TargetMemoryInterface *flashMemory() override { return &fake; }
    TargetMemoryInterface *memory() override { return memoryOverride ? memoryOverride : &fake; }
    void reset(bool, bool) override {}
    void go() override {}
    void runControl1() override {}
    void runControl2() override {}
    void stop() override {}
    void runControl3(bool) override {}
    bool eraseAllBeforeDownload() override { return false; }
};
