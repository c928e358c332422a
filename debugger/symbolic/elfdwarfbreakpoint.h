#pragma once

#include "debugger/symbolic/debuggerbreakpoint.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "support/path.h"

#include <QList>
#include <QString>

class GdbServerBreakpoint;

// One code breakpoint of the ELF/DWARF debugger: the addresses it stops at
// (a source line may have code in several functions; the first address is
// the lowest), the bytes each covers on the target (the width of the
// instruction replaced there), the source line it was resolved to (the
// line asked for, or the next line with code) and the hits still to ignore.
// Made by the debugger's set operations, freed by its deleteBreakpoint.
class ElfDwarfBreakpoint : public DebuggerBreakpoint
{
public:
    ElfDwarfBreakpoint(const QList<quint64> &addresses, quint32 size, const BreakpointOptions &options);

    const QList<quint64> &addresses() const { return m_addresses; }
    bool holds(quint64 address) const { return m_addresses.contains(address); }
    const BreakpointOptions &options() const { return m_options; }

    // The source position it stops at (line 0 for address and function
    // breakpoints) and the line the user asked for.
    void setSourcePosition(const Path &file, int requestedLine, int line);
    const Path &file() const { return m_file; }
    int line() const { return m_line; }
    int requestedLine() const { return m_requestedLine; }
    void setDescription(const QString &text) { m_description = text; }

    // A hit at one of its addresses: true when the program stops there,
    // false while hits are still ignored (the count goes down by one).
    bool countHit();

    // The placements of a GDB server target, one per address.
    QList<GdbServerBreakpoint *> targetPlacements;

    quint32 currentIgnoreCount() const override { return m_remainingIgnores; }
    QString description() const override { return m_description; }
    quint64 startAddress() const override { return m_addresses.isEmpty() ? 0 : m_addresses.first(); }
    quint32 size() const override { return m_size; }

private:
    QList<quint64> m_addresses;
    quint32 m_size;
    BreakpointOptions m_options;
    quint32 m_remainingIgnores;
    Path m_file;
    int m_requestedLine = 0;
    int m_line = 0;
    QString m_description;
};
