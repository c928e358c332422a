/*
 * Gives the tests debuggers that need no running target: one layer answers a debugger's operations
 * with fixed or empty results, the other adds a decoder for a toy instruction set. The test fills
 * public containers and sets a range, then asks the base for a listing. The base calls
 * disassembleInstruction, which gets its bytes from the base's buffer, and that buffer is filled
 * through readMemoryForDisassembly from the test's array. Source lines and labels come from
 * exact-address lookups in two maps. Since the base keeps blocks and buffered bytes, memory and
 * maps must be filled before the first listing.
 */
#pragma once

// StubDebugger<Base> completes a debugger base with the operations no test
// reaches, frames from a list, breakpoints the test makes and hits, and
// registers "r0" to "r15" (register n has the number n).
//
// TestDebugger is a debugger of the tests' own over a made-up instruction set and a byte
// array as target memory (starting at address 0). Every instruction is two
// bytes, opcode and operand:
//   0x00        no instruction (the listing ends)
//   0x01 n      "nop"
//   0x02 n      "jmp 0x<2n>", with the target 2n
//   0x03 n      "mov r<n>"
//   0x7F n      "stall", of length 0
// Labels come from `labels` (address to name), source lines from
// `lineStarts` (address to file and line); `memoryReads` records every read of
// target memory for listing as "0x<address> <count>".

#include "debugger/symbolic/debuggerbreakpoint.h"
#include "debugger/symbolic/frame.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "support/path.h"

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

// The name is the only identity a test breakpoint has, and it is what the log shows after the
// object itself has been deleted.
class TestBreakpoint : public DebuggerBreakpoint
{
public:
    explicit TestBreakpoint(const QString &name) : name(name) {}
    QString name;
};

// Each operation is marked override, so Base must declare all of them as virtual with exactly
// these signatures. The constructors are inherited, which lets a test class pass its owner
// straight through to Base.
template<class Base>
class StubDebugger : public Base
{
public:
    using Base::Base;

    // Index 0 is the first frame pushed. The frames are owned here, so a pointer from frame() is
    // valid until the test removes that entry.
    std::vector<std::unique_ptr<Frame>> frames;
    // Breakpoints made by the test; deleted ones are recorded by name.
    std::vector<std::unique_ptr<TestBreakpoint>> breakpoints;
    // Filled by the test with bare pointers that own nothing. deleteBreakpoint does not touch this
    // set, so an entry must not be dereferenced once its breakpoint is deleted.
    std::set<DebuggerBreakpoint *> hit;
    QStringList log;

    // The returned pointer stays valid when the vector grows, because only the owning pointers
    // move, not the breakpoints they point to.
    TestBreakpoint *makeBreakpoint(const QString &name)
    {
        breakpoints.push_back(std::make_unique<TestBreakpoint>(name));
        return breakpoints.back().get();
    }

    // ---- frames
    int frameCount() override { return int(frames.size()); }
    Frame *frame(int index) override
    {
        // The index is checked on both sides before the cast to size_t, which would turn -1 into a
        // huge number. With two frames, -1 and 2 give null and 1 gives the second frame.
        return index >= 0 && index < int(frames.size()) ? frames[size_t(index)].get() : nullptr;
    }

    // ---- breakpoints
    std::set<DebuggerBreakpoint *> hitBreakpoints() override { return hit; }
    void deleteBreakpoint(DebuggerBreakpoint *breakpoint) override
    {
        if (!breakpoint)
            return;
        // The name is read before the erase below destroys the object. The cast requires a
        // breakpoint made by makeBreakpoint, since no other kind carries a name.
        log.append(QLatin1String("delete ") + static_cast<TestBreakpoint *>(breakpoint)->name);
        breakpoints.erase(std::remove_if(breakpoints.begin(), breakpoints.end(),
                                         [&](const auto &owned) { return owned.get() == breakpoint; }),
                          breakpoints.end());
    }
    void startupCompleted() override { log.append(QStringLiteral("startup completed")); }
    DebuggerBreakpoint *setSourceBreakpoint(const QString &, const Path &, int, const BreakpointOptions &) override
    {
        // Source breakpoints fail by exception, not by a null result, so a caller under test has
        // to go through its failure path.
        throw DebuggerBreakpointFailure(QStringLiteral("no source breakpoints"));
    }
    DebuggerBreakpoint *setExpressionBreakpoint(DebugContext *, const QString &expression,
                                                const BreakpointOptions &) override
    {
        // The expression becomes the breakpoint's name, so deleting it later logs "delete "
        // followed by that expression.
        return makeBreakpoint(expression);
    }

    // ---- registers
    unsigned registerIndex(const QString &name) override
    {
        // "r5" gives 5, and a name without the prefix gives 99, outside the 0 to 15 the tests use.
        // Text after the prefix that is no number gives 0, because that is what toUInt returns on
        // failure.
        return name.startsWith(QLatin1Char('r')) ? name.mid(1).toUInt() : 99;
    }
    QString registerName(unsigned index) override { return QStringLiteral("r%1").arg(index); }
    bool registerWriteLeavesContext(const DebuggerRegister *) override { return false; }
    bool readRegister(DebugContext *, unsigned, int, bool, quint64 &) override { return false; }
    bool writeRegister(DebugContext *, unsigned, int, quint64, bool) override { return false; }

    // ---- what the tests do not reach
    void functionAt(quint64, QString &, quint64 &) override {}
    void dataSymbolAt(quint64, QString &, quint64 &) override {}
    bool setNextInstruction(quint64) override { return false; }
    bool frameLocation(Frame *, QString &, Path &, QString &, int &, quint64 &, quint64 &) override { return false; }
    bool setNextStatement(const QString &, const Path &, int) override { return false; }
    QStringList loadFileNames() override { return QStringList(); }
    QStringList sourceFiles() override { return QStringList(); }
    void linesWithCode(const QString &, const Path &, QList<int> &) override {}
    QStringList symbolNames(const QString &, bool) override { return QStringList(); }
    int addressSize() override { return 4; }
    QString codeAddressText(quint64 address) override
    {
        // Pads to eight hexadecimal digits but never shortens: 0x100 becomes "0x00000100", while
        // 0x100000000 keeps its nine digits.
        return QStringLiteral("0x%1").arg(address, 8, 16, QLatin1Char('0'));
    }
    QString dataAddressText(quint64 address) override { return codeAddressText(address); }
    // All bits set stands for "no address", since 0 is a valid address here.
    quint64 addressOfLine(const QString &, const Path &, int) override { return ~quint64(0); }
    int lineOfAddress(quint64, QString &, Path &) override { return -1; }
    QString hitBreakpointName(QString &) override { return QString(); }
    void go(int) override {}
    void resume() override {}
    void stop() override {}
    void stepInto(bool) override {}
    void stepOver(bool) override {}
    void stepOut() override {}
    void poll() override {}
    void globals(Frame *, VariableListBuilder *) override {}
    void locals(Frame *, VariableListBuilder *) override {}
    void arguments(Frame *, VariableListBuilder *) override {}
    bool evaluateInto(DebugContext *, const QString &, const QString &, VariableListBuilder *) override
    {
        return false;
    }
    bool evaluate(DebugContext *, const QString &, DebugValue &) override { return false; }
    void assign(DebugContext *, const QString &, const DebugValue &) override {}
    QStringList memorySpaces() override { return QStringList(); }
    void loadSymbols(const Path &, quint64, quint64) override {}
    void unloadSymbols(const Path &) override {}
    QString specialBreakpoints(QStringList &) override { return QString(); }
    bool isSpecialBreakpointEnabled(const QString &) override { return false; }
    void setSpecialBreakpointEnabled(const QString &, bool) override {}
    QStringList locateRegisterNames() override { return QStringList(); }
    void leaveLocate() override {}
    void locate(const QList<quint64> &) override {}
    void locateAddress(quint64) override {}
};

class TestDebugger : public StubDebugger<SymbolicDebuggerInterface>
{
public:
    explicit TestDebugger(StudioWindowDebuggerHelperFunctions *owner) : StubDebugger(owner) {}

    // Memory for listing, starting at address 0.
    QByteArray memory;
    // Looked up by exact address: a label at 0x100 is not found for 0x102.
    QMap<quint64, QString> labels;
    QMap<quint64, QPair<QString, int>> lineStarts;
    QStringList memoryReads;

    void setRange(quint64 start, quint64 end) { setDisassemblyRange(start, end); }

    // ---- listing
    QString disassembleInstruction(quint64 address, int &length, bool &hasTarget, quint64 &target) override
    {
        // The base supplies the bytes and says how many are available from this address on. An
        // empty text ends the listing, and in that case length, hasTarget and target are left as
        // the caller set them.
        quint32 available = 0;
        const unsigned char *bytes = disassemblyMemoryAt(address, available);
        if (!bytes || available < 2 || bytes[0] == 0x00)
            return QString();
        // Set before the switch so that each opcode is two bytes long unless its case says
        // otherwise, as 0x7F does.
        length = 2;
        hasTarget = false;
        switch (bytes[0]) {
        case 0x01:
            return QStringLiteral("nop");
        case 0x02:
            hasTarget = true;
            // The operand counts instructions, not bytes, so one byte reaches up to 0x1FE: operand
            // 0x80 is target 0x100. The text holds only the number; the label suffix seen in
            // listings is added by the base from hasTarget and target.
            target = quint64(bytes[1]) * 2;
            return QStringLiteral("jmp 0x%1").arg(target, 0, 16);
        case 0x03:
            return QStringLiteral("mov r%1").arg(bytes[1]);
        case 0x7F:
            length = 0;
            return QStringLiteral("stall");
        default:
            // An unknown opcode still takes two bytes, though only the first is shown, so the
            // listing stays aligned with the instructions after it.
            return QStringLiteral(".byte 0x%1").arg(bytes[0], 2, 16, QLatin1Char('0'));
        }
    }
    void readMemoryForDisassembly(quint64 address, quint32 count, unsigned char *buffer) override
    {
        // Recorded before copying, with the address in hexadecimal and the count in decimal: ten
        // bytes from 0x100 give "0x100 10".
        memoryReads.append(QStringLiteral("0x%1 %2").arg(address, 0, 16).arg(count));
        for (quint32 i = 0; i < count; ++i) {
            const quint64 at = address + i;
            // Bytes past the end of the array read as 0, which the decoder takes as the end of the
            // listing, so a range may reach beyond the program.
            buffer[i] = at < quint64(memory.size()) ? static_cast<unsigned char>(memory.at(qsizetype(at))) : 0;
        }
    }
    bool lineStartingAt(quint64 address, Path &file, int &line) override
    {
        // Only the address where a line begins matches, not those within it. On a miss, file and
        // line keep their old values.
        const auto found = lineStarts.constFind(address);
        if (found == lineStarts.cend())
            return false;
        file = Path(found->first);
        line = found->second;
        return true;
    }
    bool labelAt(quint64 address, QString &name) override
    {
        const auto found = labels.constFind(address);
        if (found == labels.cend())
            return false;
        name = *found;
        return true;
    }

    // ---- memory
    quint32 accessibleBytes(const QString &, quint64) override { return 0; }
    void dumpMemory(const QString &, quint64, quint32, int, bool, MemoryDump *) override {}
    void writeMemoryValue(const QString &, quint64, quint64, int, bool) override {}
    quint32 readMemory(const QString &, quint64, quint32, unsigned char *) override { return 0; }
    quint32 writeMemory(const QString &, quint64, quint32, const unsigned char *) override { return 0; }
};
