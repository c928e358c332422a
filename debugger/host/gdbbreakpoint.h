#pragma once

#include "debugger/symbolic/debuggerbreakpoint.h"

#include <QString>
#include <QtGlobal>

#include <memory>

class GDBMIResult;

// One breakpoint that gdb set: its number and address as the "bkpt" tuple
// of "-break-insert" gives them. Created when the breakpoint is set, freed
// only by the debugger's deleteBreakpoint.
class GDBBreakpoint : public DebuggerBreakpoint
{
public:
    GDBBreakpoint(const QString &number, const QString &address);

    // From a "bkpt" tuple: its "number" and "addr".
    static std::unique_ptr<GDBBreakpoint> fromTuple(const GDBMIResult &tuple);
    // One gdb answered late: it takes the tuple's number and address then.
    void takeTuple(const GDBMIResult &tuple);

    const QString &number() const { return m_number; }
    const QString &addressText() const { return m_address; }
    // The full 64-bit address; 0 when the text is no number ("<PENDING>",
    // "<MULTIPLE>").
    quint64 address() const;
    // The address for callers that take 32 bits: 0 also above 32 bits.
    quint32 address32() const;

    // Where the Breakpoints window finds it: the full address of "addr" (a
    // host program's code lies above 4 GiB once it runs, and the window
    // compares with the 64-bit line addresses), 0 for a breakpoint with
    // several or no locations; gdb reports no size.
    quint64 startAddress() const override { return address(); }
    quint32 size() const override { return 0; }

private:
    QString m_number;
    QString m_address;
};
