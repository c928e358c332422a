#pragma once

#include <cstdint>

#include <QString>

// What the target I/O server asks of the main window. The window implements
// it; the server is given it when it is made.
class TargetIOServerHelperFunctions
{
public:
    virtual ~TargetIOServerHelperFunctions() = default;

    // Stops the target and shows the text as an error.
    virtual void reportTargetServerError(const QString &text) = 0;
    virtual void stopTargetProgram() = 0;
    // The target waits for terminal input (the window shows the terminal).
    virtual void inputRequested() = 0;
    // Terminal output was added.
    virtual void outputWritten() = 0;
    // The program on the target ends; while debugging this raises the exit
    // exception (an HException), which ends the running request.
    virtual void exitTargetProgram(int status) = 0;
    // Loads the symbols of a further program file; the symbol name may be null.
    virtual void debugLoad(const QString &fileName, uint64_t value, const QString &symbolName) = 0;
    virtual void debugUnload(const QString &fileName) = 0;
    // Evaluates the expression and prints it with its value on the terminal.
    virtual void printExpression(const QString &expression) = 0;
    // A line of the debugger's own for the debug console (never the
    // program's terminal), such as a refused host file.
    virtual void debugConsoleMessage(const QString &text) = 0;
};
