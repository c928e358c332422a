#pragma once

// Test support, not part of any library: a small concrete evaluator standing
// in for the debugger's. Its target memory is the ELF file's memory image
// (or, without a file, a byte array the test fills), with writes kept in an
// overlay; with a file, the byte array serves as the stack beside the image.
// Reads outside both fail with "Memory read failure". Registers come from an
// array; the pc (the selected frame's, and the context address when it
// differs), source position, frame address and templates are set by the
// test.

#include "debugger/dwarf/dwarfexpressionevaluator.h"
#include "debugger/expressions/lexer.h"
#include "debugger/expressions/markertype.h"
#include "debugger/expressions/parserexception.h"
#include "objectfile/elffile.h"
#include "support/byteorder.h"

#include <QByteArray>
#include <QMap>
#include <QList>
#include <QStringList>

#include <array>
#include <cstring>
#include <map>
#include <optional>

class EvaluatorStandIn : public DwarfExpressionEvaluator
{
public:
    explicit EvaluatorStandIn(bool bigEndian = false, int wordSize = 4)
        : DwarfExpressionEvaluator(bigEndian, wordSize, &m_lexer)
    {
    }

    using DebugExpressionParser::readRegister;
    using DwarfLocationExpressionEvaluator::readRegister;

    // ---- what the test sets
    std::array<std::uint64_t, 64> registers{};
    std::array<std::uint64_t, 64> entryRegisters{};
    // Memory without an ELF file: `memory` at `memoryBase`.
    QByteArray memory;
    std::uint64_t memoryBase = 0;
    std::uint64_t pc = 0;
    // The address names are resolved at, when it is not the frame's pc.
    std::optional<std::uint64_t> contextAddress;
    std::uint64_t cfa = 0;
    std::uint64_t tlsBase = 0;
    QString sourcePath;
    int sourceLine = 0;
    const XMLElement *templates = nullptr;
    QStringList messages;
    // Counts of target reads, so that tests see what was read.
    int memoryReads = 0;
    int registerReads = 0;
    std::map<std::uint64_t, std::uint8_t> written;
    // Addresses the debugger would call restricted (isReadable false).
    QList<std::uint64_t> restricted;

    // A synthetic frame: the byte array becomes a stack of `bytes` around
    // `top` whose aligned words hold their own addresses (so that a local
    // read through its location shows where it was read), and every register
    // and the frame address point at `top`.
    void useStack(std::uint64_t top, int bytes)
    {
        memoryBase = top - std::uint64_t(bytes / 2);
        memory = QByteArray(bytes, '\0');
        for (int i = 0; i + 4 <= bytes; i += 4)
            putUintN(reinterpret_cast<unsigned char *>(memory.data()), i, memoryBase + std::uint64_t(i), 4,
                     isBigEndian());
        registers.fill(top);
        cfa = top;
    }

    // ---- target memory
    void readMemory(std::uint64_t address, std::uint32_t length, unsigned char *buffer) override
    {
        ++memoryReads;
        if (!readImage(address, length, buffer))
            throw ParserException(QStringLiteral("Memory read failure"));
    }
    void writeMemory(std::uint64_t address, std::uint32_t length, const unsigned char *buffer) override
    {
        for (std::uint32_t i = 0; i < length; ++i)
            written[address + i] = buffer[i];
    }
    QString readString(std::uint64_t address, std::uint32_t maximum) override
    {
        QByteArray text;
        unsigned char c = 0;
        // Like a target: nothing readable at the address is a failure.
        if (maximum > 0 && !readImage(address, 1, &c))
            throw ParserException(QStringLiteral("Memory read failure"));
        while (std::uint32_t(text.size()) < maximum && readImage(address + std::uint64_t(text.size()), 1, &c) && c)
            text.append(char(c));
        return QString::fromLatin1(text);
    }
    void readSpace0(std::uint64_t a, std::uint32_t n, unsigned char *b) override { readMemory(a, n, b); }
    void readSpace1(std::uint64_t a, std::uint32_t n, unsigned char *b) override { readMemory(a, n, b); }
    void readSpace2(std::uint64_t a, std::uint32_t n, unsigned char *b) override { readMemory(a, n, b); }
    void writeSpace0(std::uint64_t a, std::uint32_t n, const unsigned char *b) override { writeMemory(a, n, b); }
    void writeSpace1(std::uint64_t a, std::uint32_t n, const unsigned char *b) override { writeMemory(a, n, b); }
    void writeSpace2(std::uint64_t a, std::uint32_t n, const unsigned char *b) override { writeMemory(a, n, b); }
    void readTargetMemory(std::uint64_t a, std::uint32_t n, unsigned char *b) override { readMemory(a, n, b); }
    void writeTargetMemory(std::uint64_t a, std::uint32_t n, const unsigned char *b) override { writeMemory(a, n, b); }

    // ---- registers: each holds registers[n] in wordSize bytes of the target's order
    void readRegister(std::uint32_t number, std::uint32_t length, std::uint32_t offset, unsigned char *buffer) override
    {
        ++registerReads;
        const QByteArray bytes = registerBytes(number);
        for (std::uint32_t i = 0; i < length; ++i)
            buffer[i] = offset + i < std::uint32_t(bytes.size()) ? std::uint8_t(bytes[offset + i]) : 0;
    }
    void writeRegister(std::uint32_t number, std::uint32_t length, std::uint32_t offset,
                       const unsigned char *buffer) override
    {
        QByteArray bytes = registerBytes(number);
        for (std::uint32_t i = 0; i < length && offset + i < std::uint32_t(bytes.size()); ++i)
            bytes[offset + i] = char(buffer[i]);
        if (number < registers.size())
            registers[number] = getUintN(reinterpret_cast<const unsigned char *>(bytes.constData()), 0, wordSize,
                                         isBigEndian());
    }
    std::uint64_t readRegister(std::uint32_t number) override
    {
        return number < registers.size() ? registers[number] : 0;
    }
    std::uint64_t readRegisterBytes(std::uint32_t number, std::uint32_t count, std::uint32_t offset) override
    {
        unsigned char bytes[8] = {};
        const std::uint32_t n = std::min<std::uint32_t>(count, 8);
        readRegister(number, n, offset, bytes);
        return getUintN(bytes, 0, int(n), isBigEndian());
    }
    std::uint64_t entryRegisterValue(std::uint32_t number) override
    {
        return number < entryRegisters.size() ? entryRegisters[number] : 0;
    }

    // ---- the location interpreter's target
    std::uint64_t readWord(std::uint64_t address) override { return readMemoryValue(address, std::uint32_t(wordSize)); }
    std::uint64_t readMemoryValue(std::uint64_t address, std::uint32_t count) override
    {
        unsigned char bytes[8] = {};
        const std::uint32_t n = std::min<std::uint32_t>(count, 8);
        readMemory(address, n, bytes);
        return getUintN(bytes, 0, int(n), isBigEndian());
    }
    std::uint64_t framePc() override { return pc; }
    std::uint64_t threadLocalBase() override { return tlsBase; }
    std::uint64_t callFrameAddress() override { return cfa; }

    // ---- the debugger's context
    std::uint32_t registerNumber(const QString &name) override
    {
        // r0, r1, ...; anything else is no register.
        bool ok = false;
        const std::uint32_t number = name.startsWith(QLatin1Char('r')) ? name.mid(1).toUInt(&ok) : 0;
        return ok ? number : std::uint32_t(-1);
    }
    QString registerText(std::uint32_t number, std::int32_t, std::uint32_t) override
    {
        return QStringLiteral("r%1").arg(number);
    }
    bool hasContext() override { return true; }
    std::uint64_t contextPc() override { return contextAddress.value_or(pc); }
    void sourcePosition(QString &path, int &line) override
    {
        path = sourcePath;
        line = sourceLine;
    }
    const XMLElement *templateRoot() override { return templates; }
    // $(T), $(T0), ..., $(E), $(N): each key of the substitutions as $(key).
    QString expandTemplateText(const QMap<QString, QString> &substitutions, const QString &text) override
    {
        QString result = text;
        for (auto it = substitutions.begin(); it != substitutions.end(); ++it)
            result.replace(QLatin1String("$(") + it.key() + QLatin1Char(')'), it.value());
        return result;
    }
    void reportMessage(const QString &text) override { messages.append(text); }
    bool isReadable(std::uint64_t address) override { return !restricted.contains(address); }

    // Overwrites a target word (as wide as an address) in the overlay.
    void putWord(std::uint64_t address, std::uint64_t value)
    {
        unsigned char bytes[8] = {};
        const int width = targetAddressSize();
        putUintN(bytes, 0, value, width, isBigEndian());
        writeMemory(address, std::uint32_t(width), bytes);
    }

private:
    // The bytes at the address: from the ELF memory image or the array, with
    // what was written on top; false when any byte is outside.
    bool readImage(std::uint64_t address, std::uint32_t length, unsigned char *buffer) const
    {
        if (length == 0)
            return true;
        const std::uint8_t *bytes = nullptr;
        if (ElfFile *elf = elfFile(); elf && length <= 0x7fffffffu)
            bytes = elf->readImage(address, std::int32_t(length), true, nullptr, 0, true);
        if (!bytes && address >= memoryBase && address - memoryBase <= std::uint64_t(memory.size())
            && std::uint64_t(memory.size()) - (address - memoryBase) >= length)
            bytes = reinterpret_cast<const std::uint8_t *>(memory.constData()) + (address - memoryBase);
        if (!bytes)
            return false;
        std::memcpy(buffer, bytes, length);
        for (std::uint32_t i = 0; i < length; ++i) {
            const auto found = written.find(address + i);
            if (found != written.end())
                buffer[i] = found->second;
        }
        return true;
    }

    QByteArray registerBytes(std::uint32_t number) const
    {
        QByteArray bytes(wordSize, '\0');
        putUintN(reinterpret_cast<unsigned char *>(bytes.data()), 0, number < registers.size() ? registers[number] : 0,
                 wordSize, isBigEndian());
        return bytes;
    }

    CStyleLexer m_lexer;
};
