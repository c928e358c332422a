/*
 * Hands the program's output to the terminal sink, if there is one, and looks the terminal
 * settings up in the environment at each call, keeping no copy of them.
 */
#include "debugger/host/gcchoststudiowindowdebugger.h"

#include "debugger/host/hostterminalsink.h"

GCCHostStudioWindowDebugger::GCCHostStudioWindowDebugger(HostTerminalSink *terminal) : m_terminal(terminal) {}

void GCCHostStudioWindowDebugger::targetOutput(const QString &text)
{
    if (m_terminal)
        m_terminal->appendDebugTerminalText(text);
}

QString GCCHostStudioWindowDebugger::terminalTTY()
{
    return environmentSettingText("Debug Terminal/TTY");
}

QString GCCHostStudioWindowDebugger::terminalCommandLine()
{
    return environmentSettingText("Debug Terminal/Debug Terminal Command Line");
}
