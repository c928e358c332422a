#pragma once

#include "support/addresslineindex.h"

#include <QStringList>

// One cached disassembly listing of the range [start, end): its text lines
// and the index from instruction lines (1-based) to their addresses.
struct DisassemblyBlock
{
    quint64 start = 0;
    quint64 end = 0;
    QStringList lines;
    AddressLineIndex index;

    bool holds(quint64 address) const { return start <= address && address < end; }
};
