#pragma once

#include <cstdint>
#include <functional>

// A printf and scanf engine that takes its arguments from, and delivers its
// results through, a FormatArgumentReader instead of C variadic lists. The
// debugger's target I/O server uses it to carry out the formatted input and
// output requests of a program on the target, whose arguments and result
// destinations live in target memory.
//
// Extensions over C: the '\'' flag groups the digits of %d, %i and %u in
// threes with ','; the '^' flag writes %e and %E in engineering notation (the
// exponent a multiple of 3); %p writes at least 16 lower-case hexadecimal
// digits ('#' prefixes "#").

// Where formatted text goes: a bounded buffer, a per-character callback, or
// both. `length` ends as the length of the whole, untruncated text.
struct FormatSink
{
    uint64_t length = 0;
    uint64_t capacity = 0;  // buffer bytes (terminator included); also the callback's limit
    char *buffer = nullptr;
    std::function<void(char)> putChar;
};

void sinkPutChar(FormatSink &sink, char c);
void sinkPutRepeated(FormatSink &sink, char c, int64_t count);

// Where scanned text comes from: a zero-terminated text or a pair of
// callbacks. Characters arrive as 0 to 255; -1 is the end of the input.
class ScanSource
{
public:
    static ScanSource fromText(const char *text);
    static ScanSource fromCallbacks(std::function<int()> getChar, std::function<void(int)> ungetChar);

    int getChar();
    // Gives one character back (the end marker is not given back).
    void ungetChar(int c);
    // Characters taken so far, less those given back.
    int64_t consumed() const { return taken; }

private:
    ScanSource() = default;

    const char *cursor = nullptr;
    std::function<int()> get;
    std::function<void(int)> unget;
    int64_t taken = 0;
};

enum class IntegerSize { Char, Short, Int, Long, LongLong };

// The arguments of one formatting or scanning request, and the stores of its
// results. Addresses are target addresses of up to 64 bits, from
// nextPointer().
class FormatArgumentReader
{
public:
    virtual ~FormatArgumentReader() = default;

    virtual int nextInt() = 0;
    virtual int64_t nextLong() = 0;      // the target's long when it has 32 bits
    virtual int64_t nextLongLong() = 0;
    virtual double nextDouble() = 0;
    virtual uint64_t nextPointer() = 0;
    virtual const char *nextString() = 0;  // a host text, or null
    // %n of formatText; the reader fetches its own destination argument.
    virtual void storePrintedCountLong(int64_t count) = 0;
    virtual void storePrintedCountInt(int count) = 0;
    // %n of scanText by its size; also every character of %c and %s (Char).
    virtual void storeCount(uint64_t address, IntegerSize size, int64_t value) = 0;
    // Integer conversions of scanText by their size.
    virtual void storeInteger(uint64_t address, IntegerSize size, uint64_t value) = 0;
    virtual void storeFloat(uint64_t address, float value) = 0;
    virtual void storeDouble(uint64_t address, double value) = 0;
    virtual void storeLongDouble(uint64_t address, long double value) = 0;
    // True when the target's long and pointer have 64 bits.
    virtual bool longIs64Bits() const = 0;
    // Bits of the target's int (16 or 32): conversions without a length
    // modifier take that many bits of nextInt(), sign-extended for %d and %i,
    // masked for %u, %o, %x and %X.
    virtual int intBits() const { return 32; }
};

// Formats into the sink; the length of the whole output (low 32 bits),
// whatever the capacity. The buffer, if any, is always terminated at
// min(length, capacity - 1). A format that ends inside a conversion
// specification gives -1.
int formatText(FormatSink &sink, const char *format, FormatArgumentReader &reader);

// Scans the source under the format; the number of stored conversions, or -1
// when the input ends before the first conversion could store anything.
int scanText(ScanSource &source, const char *format, FormatArgumentReader &reader);

// One integer conversion of base 0 (from the prefix), 8, 10 or 16; with
// scanSuppress nothing is stored, with scanNoSign no sign is taken. Width 0:
// no limit. Returns the characters consumed, -1 at the end of input, -2 when
// no digit was found.
enum ScanFlag { scanSuppress = 1, scanNoSign = 2 };
int scanInteger(ScanSource &source, FormatArgumentReader &reader, int flags, int base, int width,
                IntegerSize size = IntegerSize::Int);

// 0-9 for digits, 10-35 for letters of either case; -1 for other characters
// and values not below the base.
int digitValue(int c, int base);
