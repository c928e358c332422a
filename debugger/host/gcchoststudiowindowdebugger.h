#pragma once

#include "debugger/host/gdbhostdebugger.h"

class HostTerminalSink;

// The debugger of the GCC host IDE: the program's output goes to the host
// window's debug terminal, and the terminal settings are the environment's
// "Debug Terminal/TTY" and "Debug Terminal/Debug Terminal Command Line"
// (empty without a settings object that defines them).
class GCCHostStudioWindowDebugger : public GDBHostDebugger
{
public:
    // The sink is not owned; null drops the output.
    explicit GCCHostStudioWindowDebugger(HostTerminalSink *terminal);

    void targetOutput(const QString &text) override;
    QString terminalTTY() override;
    QString terminalCommandLine() override;

private:
    HostTerminalSink *m_terminal;
};
