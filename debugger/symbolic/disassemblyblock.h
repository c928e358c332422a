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
    // Every part of the range was listed (or refused by the debugger
    // itself); one its debugger did not answer is listed again when next
    // shown.
    bool complete = true;

    bool holds(quint64 address) const { return start <= address && address < end; }
};
