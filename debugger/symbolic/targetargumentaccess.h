#pragma once

#include <cstdint>
#include <vector>

#include <QByteArray>

#include "support/formatter.h"

class TargetMemoryInterface;

// The arguments of a formatted request, taken from target memory at the
// argument cursor with the target's word size W, byte order and alignment,
// and the stores of scanned values into target memory.
//
// Widths: an int is a word (2-byte words arrive unsigned and are narrowed
// to 16 bits by the conversion); a long without the long-is-64-bit setting
// is 4 bytes and moves the cursor by W, or by 4 where W is 2; long long and
// double are 8 bytes at the next multiple of 8 when 8-byte alignment is on
// (the cursor then moves on by 4 first).
class TargetArgumentAccess : public FormatArgumentReader
{
public:
    enum class DoubleVariant { Double, Float };

    // Target strings are read up to this many characters.
    static constexpr uint32_t MaximumStringLength = 1024;

    void setMemory(TargetMemoryInterface *memory) { m_memory = memory; }
    TargetMemoryInterface *memory() const { return m_memory; }

    uint64_t cursor = 0;
    // Where floating arguments lie in a separate save area, 16 bytes apart;
    // 0 when they lie in the argument list.
    uint64_t floatingCursor = 0;
    bool align8 = false;
    DoubleVariant doubleVariant = DoubleVariant::Double;
    bool longIs64 = false;

    // A word at the cursor, which moves on by W.
    uint64_t nextWord();
    // Moves the cursor to the next multiple of 8 when 8-byte alignment is on.
    void align();
    // The zero-terminated text at the address (at most MaximumStringLength
    // characters, in aligned pieces of 4 bytes), held until releaseStrings().
    const char *holdString(TargetMemoryInterface &memory, uint64_t address);
    void releaseStrings() { m_strings.clear(); }
    int heldStringCount() const { return int(m_strings.size()); }
    // Characters produced so far by the running format, for %n.
    uint64_t printedCount = 0;

    int nextInt() override;
    int64_t nextLong() override;
    int64_t nextLongLong() override;
    double nextDouble() override;
    uint64_t nextPointer() override;
    const char *nextString() override;
    void storePrintedCountLong(int64_t count) override;
    void storePrintedCountInt(int count) override;
    void storeCount(uint64_t address, IntegerSize size, int64_t value) override;
    void storeInteger(uint64_t address, IntegerSize size, uint64_t value) override;
    void storeFloat(uint64_t address, float value) override;
    void storeDouble(uint64_t address, double value) override;
    void storeLongDouble(uint64_t address, long double value) override;
    bool longIs64Bits() const override { return longIs64; }
    int intBits() const override;

private:
    int wordSize() const;
    int bytesOf(IntegerSize size) const;

    TargetMemoryInterface *m_memory = nullptr;
    std::vector<QByteArray> m_strings;
};

// Turns the UTF-8 bytes a program on the target prints into text. A
// sequence may run across calls; reset() forgets it. A malformed sequence
// is dropped together with the byte that broke it; code points above
// U+10FFFF become U+FFFD.
class TargetOutputDecoder
{
public:
    QString decode(const char *bytes, int count);
    void reset();

private:
    int m_pending = 0;
    uint32_t m_value = 0;
};
