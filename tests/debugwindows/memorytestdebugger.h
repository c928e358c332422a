/*
 * Answers the debugger interface from blocks of bytes that a test lays out, with public fields
 * that make dumps fail or writes have no effect. Reads, writes and dumps find their bytes through
 * blockAt, which decides whether an address exists in a space. A dump first announces its shape
 * with dumpStart and then reports units one by one until memory ends. Evaluations and memory
 * transfers are logged before they are carried out, so refused and throwing calls show up in the
 * log too. A call to writeMemoryValue also leaves a mark that later dumps consult when
 * readBackFails is set.
 */
#pragma once

// A scripted debugger for the Memory and frame-buffer windows' tests: target
// memory in ranges per memory space, a range whose reads raise
// MemoryAccessException, expressions answered from a table or as numbers,
// and every memory call logged in order as text.

#include "tests/symbolic/testdebugger.h"

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/symbolic/memorydump.h"
#include "debugger/symbolic/studiowindowdebuggerhelperfunctions.h"
#include "support/hexception.h"

#include <QMap>

namespace memorytest {

// One contiguous stretch of a space: bytes[0] lies at start, so 4 bytes at 0x100 cover 0x100 to
// 0x103. The secured flag matters to dumpMemory and readMemory only; writes do not look at it.
struct MemoryBlock
{
    QString space;
    quint64 start = 0;
    QByteArray bytes;
    // Reads raise MemoryAccessException.
    bool secured = false;
    // Bits that writes cannot set (a value read back differs).
    unsigned char stuckLow = 0;
};

class MemoryDebugger : public StubDebugger<SymbolicDebuggerInterface>
{
public:
    MemoryDebugger() : StubDebugger(&m_owner) {}

    // Answered as it stands: adding a block does not add its space here, so a test sets both.
    QStringList spaces;
    std::vector<MemoryBlock> blocks;
    // Expression texts and their values; other texts are read as numbers
    // (C prefixes), anything else raises ParserException.
    QMap<QString, quint64> values;
    // Addresses are logged in hexadecimal without padding, for example "dump RAM 0x100 16 4
    // aligned".
    QStringList calls;
    // When set, dumps raise HException with this text (a lost link).
    QString dumpError;
    // The address digits dumps give the views: twice the program's pointer size.
    int addressDigits = 8;
    // Writes change nothing (the target refuses them).
    bool writesRefused = false;
    // Dumps after a write report no values (the target is not read back).
    bool readBackFails = false;

    // The reference points into the vector, so it holds only until the next addBlock, which may
    // move the blocks. Use it at once to set secured or stuckLow, which start at their defaults.
    MemoryBlock &addBlock(const QString &space, quint64 start, const QByteArray &bytes)
    {
        blocks.push_back({space, start, bytes});
        return blocks.back();
    }
    // The block holding the address, or null.
    MemoryBlock *blockAt(const QString &space, quint64 address)
    {
        // The lower bound is tested first because the unsigned subtraction would wrap for an
        // address below start. Comparing the offset with the size also avoids computing an end
        // address that could overflow. Where blocks overlap, the one added first wins.
        for (MemoryBlock &block : blocks)
            if (block.space == space && address >= block.start && address - block.start < quint64(block.bytes.size()))
                return &block;
        return nullptr;
    }
    // For checking memory contents without leaving a log entry. The result is cut at the end of
    // the block, and is empty when no block holds the address.
    QByteArray bytesAt(const QString &space, quint64 address, int count)
    {
        MemoryBlock *block = blockAt(space, address);
        return block ? block->bytes.mid(qsizetype(address - block->start), count) : QByteArray();
    }

    bool evaluate(DebugContext *, const QString &expression, DebugValue &value) override
    {
        calls << QStringLiteral("evaluate ") + expression;
        quint64 number = 0;
        // The table comes first, so a test can give even a text such as "10" another value.
        if (values.contains(expression)) {
            number = values.value(expression);
        } else {
            bool ok = false;
            // Base 0 lets the prefix choose: "0x20" is 32, "010" is 8 and "12" is 12.
            number = expression.toULongLong(&ok, 0);
            if (!ok)
                throw ParserException(QStringLiteral("unknown symbol ") + expression);
        }
        value = DebugValue(number, 8);
        return true;
    }
    QStringList memorySpaces() override { return spaces; }
    quint32 accessibleBytes(const QString &space, quint64 address) override
    {
        MemoryBlock *block = blockAt(space, address);
        // Counts to the end of this block only, even if another block follows directly: 16 bytes
        // at 0x100 asked at 0x104 give 12.
        return block ? quint32(quint64(block->bytes.size()) - (address - block->start)) : 0;
    }
    void dumpMemory(const QString &space, quint64 address, quint32 byteCount, int unitSize, bool aligned,
                    MemoryDump *dump) override
    {
        calls << QStringLiteral("dump %1 0x%2 %3 %4%5")
                     .arg(space)
                     .arg(address, 0, 16)
                     .arg(byteCount)
                     .arg(unitSize)
                     .arg(aligned ? QStringLiteral(" aligned") : QString());
        // Thrown before dumpStart, so the receiver hears nothing of a dump over a lost link.
        if (!dumpError.isEmpty())
            throw HException(dumpError);
        MemoryBlock *block = blockAt(space, address);
        // A remainder is dropped: 10 bytes in units of 4 make 2 units. unitSize must not be zero.
        quint32 count = byteCount / quint32(unitSize);
        // Sent before the checks below, so the receiver knows the address and unit count even when
        // no value follows.
        dump->dumpStart(address, addressDigits, unitSize, count);
        if (!block || (readBackFails && m_written))
            return;
        if (block->secured)
            throw MemoryAccessException(QStringLiteral("secured"));
        for (quint32 i = 0; i < count; ++i) {
            const quint64 at = address + quint64(i) * quint64(unitSize);
            // Both ends of a unit must exist, or the dump stops there. With 6 bytes at 0x100 and
            // units of 4, the unit at 0x100 is reported, while the one at 0x104 would need 0x107
            // and ends the dump.
            MemoryBlock *holder = blockAt(space, at + quint64(unitSize) - 1);
            if (!holder || !blockAt(space, at))
                return;
            quint64 value = 0;
            // Little-endian: the byte at the highest address is shifted in first, so 78 56 34 12
            // in memory reads as 0x12345678.
            for (int b = unitSize - 1; b >= 0; --b)
                value = (value << 8) | quint8(holder->bytes.at(qsizetype(at + quint64(b) - holder->start)));
            dump->dumpValue(at, value);
        }
    }
    void writeMemoryValue(const QString &space, quint64 address, quint64 value, int size, bool sizedAccess) override
    {
        calls << QStringLiteral("write %1 0x%2 0x%3 %4%5")
                     .arg(space)
                     .arg(address, 0, 16)
                     .arg(value, 0, 16)
                     .arg(size)
                     .arg(sizedAccess ? QStringLiteral(" sized") : QString());
        // Set even when writesRefused keeps the bytes unchanged, and not cleared again.
        m_written = true;
        // The low byte goes to the lowest address: 0x1234 with size 2 stores 0x34, then 0x12. With
        // stuckLow 0x01 a byte 0x35 is kept as 0x34. A byte outside the blocks is dropped and the
        // loop goes on.
        for (int b = 0; b < size && !writesRefused; ++b)
            if (MemoryBlock *block = blockAt(space, address + quint64(b)))
                block->bytes[qsizetype(address + quint64(b) - block->start)] =
                    char(quint8(value >> (8 * b)) & ~block->stuckLow);
    }
    quint32 readMemory(const QString &space, quint64 address, quint32 count, unsigned char *buffer) override
    {
        calls << QStringLiteral("read %1 0x%2 %3").arg(space).arg(address, 0, 16).arg(count);
        quint32 done = 0;
        // The block is looked up for each byte, so a read can cross into an adjacent block. The
        // first address without a block ends it, and the shorter count tells the caller how much
        // of the buffer was filled.
        for (; done < count; ++done) {
            MemoryBlock *block = blockAt(space, address + done);
            if (!block)
                break;
            // When a later block is the secured one, the bytes before it are already in the
            // buffer.
            if (block->secured)
                throw MemoryAccessException(QStringLiteral("secured"));
            buffer[done] = quint8(block->bytes.at(qsizetype(address + done - block->start)));
        }
        return done;
    }
    quint32 writeMemory(const QString &space, quint64 address, quint32 count, const unsigned char *buffer) override
    {
        calls << QStringLiteral("writeMemory %1 0x%2 %3").arg(space).arg(address, 0, 16).arg(count);
        // Stores raw bytes: writesRefused and stuckLow are not applied here, and m_written stays
        // as it was.
        quint32 done = 0;
        for (; done < count; ++done) {
            MemoryBlock *block = blockAt(space, address + done);
            if (!block)
                break;
            block->bytes[qsizetype(address + done - block->start)] = char(buffer[done]);
        }
        return done;
    }

    QString disassembleInstruction(quint64, int &length, bool &, quint64 &) override
    {
        // A zero length with an empty text: no instruction is decoded.
        length = 0;
        return QString();
    }
    void readMemoryForDisassembly(quint64, quint32, unsigned char *) override {}
    bool lineStartingAt(quint64, Path &, int &) override { return false; }
    bool labelAt(quint64, QString &) override { return false; }

private:
    StudioWindowDebuggerHelperFunctions m_owner;
    bool m_written = false;
};

} // namespace memorytest
