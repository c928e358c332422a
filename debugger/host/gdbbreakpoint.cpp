/*
 * Keeps a breakpoint's number and address as gdb's own text and converts the address at each call,
 * so after a later tuple the next call already gives the new address.
 */
#include "debugger/host/gdbbreakpoint.h"

#include "debugger/host/gdbmiresult.h"
#include "debugger/host/gdbnumber.h"

GDBBreakpoint::GDBBreakpoint(const QString &number, const QString &address) : m_number(number), m_address(address)
{
}

std::unique_ptr<GDBBreakpoint> GDBBreakpoint::fromTuple(const GDBMIResult &tuple)
{
    auto breakpoint = std::make_unique<GDBBreakpoint>(QString(), QString());
    breakpoint->takeTuple(tuple);
    return breakpoint;
}

void GDBBreakpoint::takeTuple(const GDBMIResult &tuple)
{
    m_number = tuple.stringValue(u"number");
    m_address = tuple.stringValue(u"addr");
}

quint64 GDBBreakpoint::address() const
{
    return gdbUnsignedNumber(m_address).value_or(0);
}

quint32 GDBBreakpoint::address32() const
{
    // 0x100000000 gives 0, not its low 32 bits, which would name a different place.
    const quint64 full = address();
    return full > 0xFFFFFFFFu ? 0 : quint32(full);
}
