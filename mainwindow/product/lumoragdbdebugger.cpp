#include "mainwindow/product/lumoragdbdebugger.h"

#include "console/debugterminalwidget.h"

LumoraGDBDebugger::LumoraGDBDebugger(DebugTerminalWidget *terminal) : m_terminal(terminal) {}

void LumoraGDBDebugger::targetOutput(const QString &text)
{
    if (m_terminal)
        m_terminal->appendText(text);
}
