#pragma once

#include <QString>

// The two panes of gdb's own output: "GDB Console" (what gdb's console
// printed) and "GDB Debug" (the command and line trace). The host main
// window shows them in its Output window; GDBOutputTexts keeps the texts.
class GDBOutputPanes
{
public:
    virtual ~GDBOutputPanes() = default;

    virtual void appendConsole(const QString &text) = 0;
    virtual void appendDebug(const QString &text) = 0;
    // Empties both panes.
    virtual void clear() = 0;
};

// The panes as two texts in memory, for a debugger without a window.
class GDBOutputTexts : public GDBOutputPanes
{
public:
    void appendConsole(const QString &text) override { m_console += text; }
    void appendDebug(const QString &text) override { m_debug += text; }
    void clear() override
    {
        m_console.clear();
        m_debug.clear();
    }

    const QString &console() const { return m_console; }
    const QString &debug() const { return m_debug; }

private:
    QString m_console;
    QString m_debug;
};
