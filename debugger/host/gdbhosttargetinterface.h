#pragma once

#include "target/targetinterface.h"

// The target of programs that run on the host under gdb: there is no
// connection of its own, so every target request is accepted and does
// nothing (the debugger does the work). Named "GDB", capabilities 0x424
// (download, debug and attach). It is connected between the main window's
// connect and disconnect, so that its row in the Targets window shows the
// window's connection and can be renamed or deleted while unconnected.
class GDBHostTargetInterface : public TargetInterface
{
public:
    static constexpr uint32_t hostCapabilities = 1060;

    explicit GDBHostTargetInterface(TargetInterfaceHelperFunctions *helperFunctions);

    void connect(const QString &connection, bool option) override;
    using TargetInterface::connect;
    void disconnect(bool option) override;
    bool isConnected() override;
    bool isStopped() override;
    TargetMemoryInterface *flashMemory() override;
    TargetMemoryInterface *memory() override;
    void reset(bool first, bool second) override;
    void go() override;
    void runControl1() override;
    // Runs no attach script; answers true.
    bool attach() override;
    void runControl2() override;
    void stop() override;
    void runControl3(bool option) override;
    bool eraseAllBeforeDownload() override;

private:
    bool m_connected = false;
};
