#pragma once

// Fakes around the target I/O server for its tests and the fuzz target:
// target memory over a byte array (word size 2, 4 or 8, either byte order,
// a log of reads and writes, a range whose accesses fail), a terminal with
// scripted typed text, and a window that records every call and raises
// HException "exit" from exitTargetProgram.

#include "debugger/symbolic/debugterminalinterface.h"
#include "debugger/symbolic/targetioserverhelperfunctions.h"
#include "support/hexception.h"
#include "support/memoryrange.h"
#include "target/targetmemoryinterface.h"

#include <QByteArray>
#include <QStringList>

#include <cstring>

class ArrayTargetMemory : public TargetMemoryInterface
{
public:
    ArrayTargetMemory(int wordSize, bool bigEndian, int size = 0x10000)
        : TargetMemoryInterface(bigEndian ? 1 : 0, wordSize, false), bytes(size, '\0')
    {
    }

    QByteArray bytes;
    QStringList log;  // "r 0x100 4", "w 0x100 4"
    // Accesses touching [failFrom, failTo) fail.
    uint64_t failFrom = 0;
    uint64_t failTo = 0;
    MemoryRangeList ranges;

    bool fails(uint64_t address, uint32_t length) const
    {
        const uint64_t end = address + length;
        return (address < failTo && end > failFrom) || end > uint64_t(bytes.size()) || end < address;
    }
    void writeBlock(uint64_t address, uint32_t length, const unsigned char *data) override
    {
        log << QStringLiteral("w 0x%1 %2").arg(address, 0, 16).arg(length);
        if (fails(address, length))
            throw HException(QStringLiteral("write to 0x%1 failed").arg(address, 0, 16));
        std::memcpy(bytes.data() + address, data, length);
    }
    bool readBlock(uint64_t address, uint32_t length, unsigned char *buffer) override
    {
        log << QStringLiteral("r 0x%1 %2").arg(address, 0, 16).arg(length);
        if (fails(address, length))
            return false;
        std::memcpy(buffer, bytes.constData() + address, length);
        return true;
    }
    const MemoryRangeList &memoryRanges() override { return ranges; }

    // Helpers of the tests: values in the target's order, without logging.
    void put(uint64_t address, int size, uint64_t value)
    {
        for (int i = 0; i < size; ++i) {
            const int shift = 8 * (isBigEndian() ? size - 1 - i : i);
            bytes[qsizetype(address) + i] = char((value >> shift) & 0xFF);
        }
    }
    uint64_t get(uint64_t address, int size) const
    {
        uint64_t value = 0;
        for (int i = 0; i < size; ++i) {
            const int shift = 8 * (isBigEndian() ? size - 1 - i : i);
            value |= uint64_t(uint8_t(bytes[qsizetype(address) + i])) << shift;
        }
        return value;
    }
    void putWord(uint64_t address, uint64_t value) { put(address, wordSize(), value); }
    uint64_t getWord(uint64_t address) const { return get(address, wordSize()); }
    void putText(uint64_t address, const QByteArray &text)
    {
        std::memcpy(bytes.data() + address, text.constData(), size_t(text.size()));
        bytes[qsizetype(address + uint64_t(text.size()))] = '\0';
    }
    QByteArray textAt(uint64_t address) const { return QByteArray(bytes.constData() + address); }
    // Words at consecutive places from `address`.
    void putWords(uint64_t address, std::initializer_list<uint64_t> words)
    {
        for (uint64_t w : words) {
            putWord(address, w);
            address += uint64_t(wordSize());
        }
    }
};

// Typed text: complete lines end with '\n'; text after the last '\n' is
// typed but not yet a line.
class ScriptedTerminal : public DebugTerminalInterface
{
public:
    QString shown;
    QString typed;
    int outputCalls = 0;

    void output(const QString &text) override
    {
        shown += text;
        ++outputCalls;
    }
    QString readLine() override
    {
        const qsizetype end = typed.indexOf(QLatin1Char('\n'));
        if (end < 0)
            return {};
        const QString line = typed.left(end);
        typed.remove(0, end + 1);
        return line;
    }
    int linesAvailable() override { return int(typed.count(QLatin1Char('\n'))); }
    int readChar() override
    {
        if (typed.isEmpty())
            return 0;
        const int c = typed.at(0).unicode();
        typed.remove(0, 1);
        return c;
    }
    bool hasInput() override { return !typed.isEmpty(); }
};

class RecordingWindow : public TargetIOServerHelperFunctions
{
public:
    QStringList calls;

    void reportTargetServerError(const QString &text) override { calls << QStringLiteral("error ") + text; }
    void debugConsoleMessage(const QString &text) override { calls << QStringLiteral("console ") + text; }
    void stopTargetProgram() override { calls << QStringLiteral("stop"); }
    void inputRequested() override { calls << QStringLiteral("input"); }
    void outputWritten() override { calls << QStringLiteral("output"); }
    void exitTargetProgram(int status) override
    {
        calls << QStringLiteral("exit %1").arg(status);
        throw HException("exit");
    }
    void debugLoad(const QString &fileName, uint64_t value, const QString &symbolName) override
    {
        calls << QStringLiteral("load %1 0x%2 %3")
                     .arg(fileName)
                     .arg(value, 0, 16)
                     .arg(symbolName.isNull() ? QStringLiteral("(none)") : symbolName);
    }
    void debugUnload(const QString &fileName) override { calls << QStringLiteral("unload ") + fileName; }
    void printExpression(const QString &expression) override { calls << QStringLiteral("print ") + expression; }
};
