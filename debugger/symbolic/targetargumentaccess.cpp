#include "debugger/symbolic/targetargumentaccess.h"

#include <algorithm>
#include <cstring>

#include <QString>

#include "target/targetmemoryinterface.h"

int TargetArgumentAccess::wordSize() const
{
    return m_memory->wordSize();
}

uint64_t TargetArgumentAccess::nextWord()
{
    const uint64_t value = m_memory->peekWord(cursor);
    cursor += uint64_t(wordSize());
    return value;
}

void TargetArgumentAccess::align()
{
    if (align8 && cursor % 8 != 0)
        cursor += 4;
}

const char *TargetArgumentAccess::holdString(TargetMemoryInterface &memory, uint64_t address)
{
    m_strings.push_back(memory.readString(address, MaximumStringLength, 4, 4).toLatin1());
    return m_strings.back().constData();
}

int TargetArgumentAccess::nextInt()
{
    return static_cast<int>(nextWord());
}

int64_t TargetArgumentAccess::nextLong()
{
    // A 32-bit long in an 8-byte slot is its low half, in either byte order.
    const uint64_t value = wordSize() == 8 ? m_memory->peekWord(cursor) & 0xFFFFFFFFu
                                           : m_memory->peekUint32(cursor);
    cursor += uint64_t(std::max(wordSize(), 4));
    return static_cast<int64_t>(value);
}

int64_t TargetArgumentAccess::nextLongLong()
{
    align();
    const uint64_t value = m_memory->peekUint64(cursor);
    cursor += 8;
    return static_cast<int64_t>(value);
}

double TargetArgumentAccess::nextDouble()
{
    if (doubleVariant == DoubleVariant::Float) {
        const uint32_t bits = m_memory->peekUint32(cursor);
        cursor += 4;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    uint64_t bits;
    if (floatingCursor != 0) {
        bits = m_memory->peekUint64(floatingCursor);
        floatingCursor += 16;
    } else {
        align();
        bits = m_memory->peekUint64(cursor);
        cursor += 8;
    }
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint64_t TargetArgumentAccess::nextPointer()
{
    return nextWord();
}

const char *TargetArgumentAccess::nextString()
{
    const uint64_t address = nextWord();
    return address == 0 ? nullptr : holdString(*m_memory, address);
}

void TargetArgumentAccess::storePrintedCountLong(int64_t count)
{
    m_memory->pokeWord(nextPointer(), uint64_t(count));
}

void TargetArgumentAccess::storePrintedCountInt(int count)
{
    m_memory->pokeWord(nextPointer(), uint64_t(int64_t(count)));
}

int TargetArgumentAccess::bytesOf(IntegerSize size) const
{
    switch (size) {
    case IntegerSize::Char: return 1;
    case IntegerSize::Short: return 2;
    case IntegerSize::Int: return wordSize();
    case IntegerSize::Long: return longIs64 ? 8 : 4;
    case IntegerSize::LongLong: return 8;
    }
    return wordSize();
}

void TargetArgumentAccess::storeCount(uint64_t address, IntegerSize size, int64_t value)
{
    m_memory->pokeValue(address, bytesOf(size), uint64_t(value));
}

void TargetArgumentAccess::storeInteger(uint64_t address, IntegerSize size, uint64_t value)
{
    m_memory->pokeValue(address, bytesOf(size), value);
}

void TargetArgumentAccess::storeFloat(uint64_t address, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    m_memory->pokeUint32(address, bits);
}

void TargetArgumentAccess::storeDouble(uint64_t address, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    m_memory->pokeUint64(address, bits);
}

void TargetArgumentAccess::storeLongDouble(uint64_t, long double)
{
    // The target's long double has no agreed layout: nothing is stored.
}

int TargetArgumentAccess::intBits() const
{
    return wordSize() == 2 ? 16 : 32;
}

// ---- Output decoder ---------------------------------------------------------

QString TargetOutputDecoder::decode(const char *bytes, int count)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (m_pending > 0) {
            if ((b & 0xC0) != 0x80) {
                m_pending = 0;  // the sequence is lost with the byte that broke it
                continue;
            }
            m_value = (m_value << 6) | (b & 0x3F);
            if (--m_pending > 0)
                continue;
            if (m_value > 0x10FFFF)
                text.append(QChar(0xFFFD));
            else if (m_value >= 0x10000) {
                text.append(QChar(char16_t(0xD800 + ((m_value - 0x10000) >> 10))));
                text.append(QChar(char16_t(0xDC00 + ((m_value - 0x10000) & 0x3FF))));
            } else
                text.append(QChar(char16_t(m_value)));
        } else if (b < 0x80) {
            text.append(QChar(b));
        } else if ((b & 0xE0) == 0xC0) {
            m_pending = 1;
            m_value = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            m_pending = 2;
            m_value = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            m_pending = 3;
            m_value = b & 0x07;
        }
    }
    return text;
}

void TargetOutputDecoder::reset()
{
    m_pending = 0;
    m_value = 0;
}
