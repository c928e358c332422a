#pragma once

#include "support/path.h"

#include <QList>
#include <QString>
#include <QStringList>

class SymbolicDebuggerInterface;

// What the Call Stack window shows of one frame: the frame information the
// debugger fills (the function name preset to "(Unknown function)", which a
// frame the debugger leaves untouched keeps) and the parameter text.
struct CallStackFrameInfo
{
    QString text; // filled by the debugger, never shown
    Path file;
    QString function = QStringLiteral("(Unknown function)");
    int line = 0;
    quint64 callAddress = 0;
    quint64 stackPointer = 0;
    bool described = false;
    QString parameters;

    // Column 0: the function and, when it has a name, "(parameters)".
    QString functionCell() const;
};

// Where the frames come from: the debugger, or a script in tests.
class CallStackFrameSource
{
public:
    virtual ~CallStackFrameSource() = default;
    virtual int frameCount() = 0;
    // The information and parameter text of a frame (0 innermost); an index
    // out of range leaves the presets.
    virtual CallStackFrameInfo frameInfo(int index) = 0;
    virtual QString codeAddressText(quint64 address) = 0;
};

// The frames of a debugger, parameter texts built with the call stack's
// settings (names, types, values, the default radix and the value-text
// settings). A ParserException while the parameters are listed ends the
// text at what was delivered before it.
class DebuggerFrameSource : public CallStackFrameSource
{
public:
    explicit DebuggerFrameSource(SymbolicDebuggerInterface *debugger) : m_debugger(debugger) {}
    int frameCount() override;
    CallStackFrameInfo frameInfo(int index) override;
    QString codeAddressText(quint64 address) override;

private:
    SymbolicDebuggerInterface *m_debugger;
};

// One line per frame, innermost first or outermost first: the function
// cell, or "Unknown function at " and the call address for a frame whose
// function the debugger named with an empty text.
QStringList callStackText(CallStackFrameSource &source, bool innermostFirst);

// The frame size and the stack used up to a frame, taken on the low 32 bits
// of the stack pointers.
struct StackUse
{
    qint32 frameSize = 0;
    qint32 stackUsed = 0;
};

// Stack use of the rows, given their stack pointers in list order (innermost
// first when `mostRecentAtTop`, else outermost first): frame size of a frame
// is the next outer frame's stack pointer minus its own (0 for the
// outermost), stack used the outermost's minus its own. The same numbers
// whatever the order; the answer is in list order.
QList<StackUse> stackUse(const QList<quint64> &stackPointersInListOrder, bool mostRecentAtTop);

// "%1 bytes " with the amount, or "%1 words " with the amount divided by
// the word size (unsigned, truncated); digits grouped by formatNumber. A
// word size below 1 counts as 1.
QString stackAmountText(qint32 amount, bool inBytes, int wordSize);
// "%1 : %2": the file's last path component and the line; empty without a
// file.
QString callLocationText(const Path &file, int line);
