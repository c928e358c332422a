/*
 * Turns gdb's frame tuple into a frame object and later reports the arguments added to it, in the
 * order they were added, to a list builder.
 */
#include "debugger/host/gdbframe.h"

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/variablelistbuilder.h"
#include "debugger/host/gdbmiresult.h"
#include "debugger/host/gdbnumber.h"

GDBFrame::GDBFrame(const QString &file, const QString &function, int line, quint64 address, const QString &level)
    : m_file(file), m_function(function), m_line(line), m_address(address), m_level(level)
{
}

std::unique_ptr<GDBFrame> GDBFrame::fromTuple(const GDBMIResult &tuple)
{
    // Text that does not parse becomes 0, so a line or address of 0 means unknown.
    return std::make_unique<GDBFrame>(tuple.stringValue(u"fullname"), tuple.stringValue(u"func"),
                                      tuple.stringValue(u"line").toInt(),
                                      gdbUnsignedNumber(tuple.stringValue(u"addr")).value_or(0),
                                      tuple.stringValue(u"level"));
}

void GDBFrame::addArgument(const QString &name, const QString &value)
{
    m_arguments.append({name, value});
}

void GDBFrame::reportArguments(VariableListBuilder *builder) const
{
    // The length counts UTF-16 units, not bytes: "é" gives 1.
    for (const auto &[name, value] : m_arguments)
        builder->addValue(name, name, DebugValue(value, int(value.size()), 0), QString(), QString());
}
