#pragma once

#include "debugger/host/gdbhostdebugger.h"
#include "debugger/symbolic/programdownloadinterface.h"

#include <functional>

class DebugTerminalWidget;

// The product window's gdb debugger of a target program: what gdb hands on
// of the program's output goes to the window's debug terminal; a remote
// program has no host terminal (no TTY, no terminal command line). The
// program is started where the target's reset put it or at a given
// address, and its load file is downloaded through gdb. These steps of the
// session's own (the start, a reset, a download) wait for gdb's answers in
// full.
class LumoraGDBDebugger : public GDBHostDebugger, public ProgramDownloadInterface
{
public:
    // The terminal is not owned; null drops the output.
    explicit LumoraGDBDebugger(DebugTerminalWidget *terminal);

    void targetOutput(const QString &text) override;
    QString terminalTTY() override { return QString(); }
    QString terminalCommandLine() override { return QString(); }

    // The window's start goes on after gdb's (the board's reset, the
    // download, the first run or the attach): a gdb that ends meanwhile is
    // that start's one failure, with its exit status and last words, not a
    // message of its own beside it.
    void startDebugger(ProjectElement *element, const QString &configuration, bool attach) override;
    void attach() override;
    // "0x" and an address, or a symbol, sets the program counter first;
    // "0xffffffff" and the empty text keep the reset location. Then the
    // program runs (steps into its first line with stepInto). Throws
    // HException when gdb refuses either. A host program starts as the
    // host debugger starts it.
    void start(const QString &location, bool stepInto) override;
    // gdb ends; a remote program is left running (detached) when asked.
    void endSession(bool leaveRunning) override;
    // A remote board is reset through its gdb stub ("monitor system_reset");
    // after a download that follows, its stack pointer and program counter
    // come from the vector table of the program just loaded. Nothing for a
    // host program. Throws HException when the board refuses the reset.
    void resetBoard();
    // gdb's -target-download of the program's load file; throws
    // HException "Failed to load " + path + ": " + gdb's message.
    void downloadProgram(const QString &path);
    // The same for the load operations of a target without memory of its
    // own ("GDB"): false with gdb's message.
    bool downloadProgram(const Path &file, QString &error) override;

    // What gdb's channel reports (gdb gone, the board's connection lost)
    // goes to the user through `report` as well as to the log.
    void setErrorReporter(std::function<void(const QString &)> report) { m_report = std::move(report); }
    void reportError(const QString &text) override;

private:
    void systemReset();
    void startFromVectorTable(const QString &path);
    void runFrom(const QString &location, bool stepInto);
    // A step's failure; gdb's end instead when that was its cause.
    [[noreturn]] void fail(const QString &text);

    DebugTerminalWidget *m_terminal;
    // A reset was made for a download that has not come yet.
    bool m_resetBeforeDownload = false;
    std::function<void(const QString &)> m_report;
};
