#pragma once

// The least target interface for tests of the parts that sit beside one (a
// terminal channel, a JTAG side, a peripheral simulation, a main window):
// connected until disconnected, always stopped, no run control, its memory a
// FakeMemory that the test fills.

#include "fakememory.h"

#include "target/targetinterface.h"

class StubTarget : public TargetInterface
{
public:
    StubTarget(TargetInterfaceHelperFunctions *host, int byteOrder = 0, int wordSize = 4, int memorySize = 4096,
               const char *name = "Stub", uint32_t capabilities = 0)
        : TargetInterface(capabilities, name, host), fake(byteOrder, wordSize, memorySize)
    {
    }

    FakeMemory fake;
    bool connected = true;
    // Answered by memory() in place of the fake when set.
    TargetMemoryInterface *memoryOverride = nullptr;

    void connect(const QString &, bool) override { connected = true; }
    using TargetInterface::connect;
    void disconnect(bool) override { connected = false; }
    bool isConnected() override { return connected; }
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
