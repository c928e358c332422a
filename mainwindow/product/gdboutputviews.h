#pragma once

#include "debugger/host/gdboutputpanes.h"
#include "widgets/textlog/textlogwidget.h" // QPointer's accessors need the whole class

#include <QPointer>

class OutputWindow;

// gdb's two panes as views of the Output window: "GDB Console" (what gdb's
// console printed) and "GDB Debug" (the command and line trace). The views
// belong to the Output window; without one the texts are dropped. Each view
// keeps at most "Environment/Debugger/GDB Output Lines" lines, each cut at
// 256 characters.
class GDBOutputViews : public GDBOutputPanes
{
public:
    explicit GDBOutputViews(OutputWindow *output);

    void appendConsole(const QString &text) override;
    void appendDebug(const QString &text) override;
    void clear() override;

    TextLogWidget *consoleView() const { return m_console; }
    TextLogWidget *debugView() const { return m_debug; }

private:
    QPointer<TextLogWidget> m_console;
    QPointer<TextLogWidget> m_debug;
};
