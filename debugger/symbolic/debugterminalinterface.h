#pragma once

#include <QString>

// The debug terminal as the target I/O server sees it: text the program on
// the target writes, and the lines and characters the user typed for it.
// The terminal window implements it.
class DebugTerminalInterface
{
public:
    virtual ~DebugTerminalInterface() = default;

    // Appends text to the terminal.
    virtual void output(const QString &text) = 0;
    // The next complete typed line without its end, or a null text when no
    // complete line is waiting.
    virtual QString readLine() = 0;
    // Complete typed lines waiting.
    virtual int linesAvailable() = 0;
    // The next typed character (a line feed at each line end), 0 when
    // nothing is typed.
    virtual int readChar() = 0;
    // Whether anything is typed.
    virtual bool hasInput() = 0;
};
