#pragma once

#include "support/memoryrange.h"
#include "target/gdbservertargetinterfaceimpl.h"
#include "target/targetinterface.h"
#include "target/targetmemoryinterface.h"

class GdbServerTargetInterface;

// The memory of a GDB server target. Writes at flash addresses program the
// flash while a programming phase is open; programChunk, eraseRange and
// eraseAll open one, and the last chunk (or programmingFinished) closes it.
// A failed read answers false; a failed write throws.
class GdbServerTargetMemory : public TargetMemoryInterface
{
public:
    GdbServerTargetMemory(GdbServerTargetInterface &target, int byteOrder, int wordSize);

    void writeBlock(uint64_t address, uint32_t length, const unsigned char *data) override;
    bool readBlock(uint64_t address, uint32_t length, unsigned char *buffer) override;
    void programChunk(uint64_t address, uint32_t length, const unsigned char *data, bool isLast) override;
    void eraseRange(uint64_t address, uint32_t length, uint64_t *erasedAddress, uint32_t *erasedLength) override;
    void eraseAll() override;
    // The server's memory map: RAM and flash read-write, other regions
    // read-only.
    const MemoryRangeList &memoryRanges() override;

private:
    GdbServerTargetInterfaceImpl &impl();

    GdbServerTargetInterface &m_target;
    MemoryRangeList m_ranges;
};

// A target reached through a GDB server (started by the target when set up
// to) with the capability set Capabilities: connect, reset by the monitor
// command, run control, memory and flash programming, breakpoints. The
// breakpoints are inserted when the target runs (go, step) and removed when
// it stops. A programming phase still open when the outermost target access
// ends is closed there, so that what an operation erased or wrote to flash
// is committed even when no chunk was the last one (an erase alone, a
// differential or partly excluded download).
class GdbServerTargetInterface : public TargetInterface
{
public:
    // The bits the IDE reads: load (0x4), verify (0x8), reset (0x10), debug
    // (0x20), download (0x40), erase range (0x100) and erase all (0x800),
    // besides the two every program-loading kind has (0x1, 0x2).
    static constexpr uint32_t Capabilities = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x100 | 0x800;
    static constexpr const char *KindName = "GDB Server";

    // byte order of the target; size of registers the description gives none.
    GdbServerTargetInterface(TargetInterfaceHelperFunctions *helperFunctions, bool bigEndian = false,
                             int defaultRegisterBits = 32);
    ~GdbServerTargetInterface() override;

    void setProjectSystem(ProjectSystem *projectSystem) override;
    void propertyValues(PropertyValueList &list) override;
    QString connection() override;

    void connect(const QString &connection, bool option) override;
    void disconnect(bool option) override;
    bool isConnected() override;
    bool connectionLost() override;
    bool isStopped() override;
    bool isActive() override;

    TargetMemoryInterface *flashMemory() override { return &m_memory; }
    TargetMemoryInterface *memory() override { return &m_memory; }
    void programmingFinished() override;
    void endAccessHook() override;

    // Sends the reset command; the target stays stopped.
    void reset(bool first, bool second) override;
    // Inserts the breakpoints and runs.
    void go() override;
    // One instruction: steps and waits for the stop.
    void runControl1() override;
    void runControl2() override {}
    // Stops (waiting for the stop) and removes the breakpoints.
    void stop() override;
    void runControl3(bool) override {}
    bool eraseAllBeforeDownload() override { return false; }

    GdbServerTargetInterfaceImpl &impl() { return m_impl; }
    bool isBigEndian() const { return m_bigEndian; }

private:
    bool m_bigEndian;
    int m_defaultRegisterBits;
    GdbServerTargetInterfaceImpl m_impl;
    GdbServerTargetMemory m_memory;
    bool m_breakpointsInserted = false;
};
