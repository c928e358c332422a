#pragma once

#include <QString>

// Where the host debugger shows what the debugged program wrote: the host
// main window's debug terminal, which shows itself first when it is waiting
// to be shown.
class HostTerminalSink
{
public:
    virtual ~HostTerminalSink() = default;

    virtual void appendDebugTerminalText(const QString &text) = 0;
};
