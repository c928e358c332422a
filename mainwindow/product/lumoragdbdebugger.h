#pragma once

#include "debugger/host/gdbhostdebugger.h"

class DebugTerminalWidget;

// The product window's gdb debugger of a target program: what gdb hands on
// of the program's output goes to the window's debug terminal; a remote
// program has no host terminal (no TTY, no terminal command line).
class LumoraGDBDebugger : public GDBHostDebugger
{
public:
    // The terminal is not owned; null drops the output.
    explicit LumoraGDBDebugger(DebugTerminalWidget *terminal);

    void targetOutput(const QString &text) override;
    QString terminalTTY() override { return QString(); }
    QString terminalCommandLine() override { return QString(); }

private:
    DebugTerminalWidget *m_terminal;
};
