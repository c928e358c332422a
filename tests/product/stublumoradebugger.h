#pragma once

// A product-window debugger for the tests: the StubDebugger of the symbolic
// tests over LumoraDebugger, with no memory, disassembly, lines or labels.

#include "debugger/symbolic/lumoradebugger.h"
#include "support/path.h"
#include "tests/symbolic/testdebugger.h"

class StubLumoraDebugger : public StubDebugger<LumoraDebugger>
{
public:
    StubLumoraDebugger() : StubDebugger<LumoraDebugger>(nullptr, nullptr) {}
    TargetMemoryInterface *memoryInterfaceFor(const QString &, quint64) override { return nullptr; }
    QString disassembleInstruction(quint64, int &length, bool &, quint64 &) override
    {
        length = 0;
        return QString();
    }
    void readMemoryForDisassembly(quint64, quint32, unsigned char *) override {}
    bool lineStartingAt(quint64, Path &, int &) override { return false; }
    bool labelAt(quint64, QString &) override { return false; }
};
