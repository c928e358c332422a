#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

class HIOInterface;
struct InternedText;

// A fixed-size byte buffer with a cursor for building and parsing binary
// messages field by field. Every typed operation exists at the cursor (which
// then moves by the count the operation answers) and at an explicit position
// (the cursor stays). 16- and 32-bit values are stored most significant byte
// first when bigEndian is nonzero, least significant first otherwise.
//
// Every access is checked against the buffer: one that would reach outside
// it throws HException and changes nothing.
class HMessage
{
public:
    explicit HMessage(std::int32_t length);
    // A copy of the bytes; a null source gives an empty message.
    HMessage(const std::uint8_t *source, std::int32_t length);
    // With copy false the message uses the caller's buffer itself, and frees
    // it only when ownsData is true (it must then come from new[]).
    HMessage(std::uint8_t *source, std::int32_t length, bool ownsData, bool copy);
    // Hexadecimal text to bytes: digit pairs, a lone digit before a
    // non-digit or at the end is a byte of its own. textLength -1: up to the
    // terminating zero. A null text gives an empty message.
    HMessage(const char *hexText, std::int32_t textLength);
    explicit HMessage(const std::string &hexText);
    // A new owned message: first's bytes, then second's.
    HMessage(const HMessage &first, const HMessage &second);
    HMessage(const HMessage &other);
    HMessage &operator=(const HMessage &other);
    virtual ~HMessage();

    std::int32_t receive(HIOInterface &link);
    std::int32_t send(HIOInterface &link);

    virtual std::int32_t putInt32At(std::int32_t value, std::int32_t position, int bigEndian);
    virtual std::int32_t getInt32At(std::int32_t *out, std::int32_t position, int bigEndian) const;
    virtual std::int32_t putInt16At(std::int32_t value, std::int32_t position, int bigEndian);
    virtual std::int32_t getInt16At(std::int16_t *out, std::int32_t position, int bigEndian) const;
    virtual std::int32_t putCharAt(char value, std::int32_t position);
    virtual std::int32_t getCharAt(char *out, std::int32_t position) const;
    virtual std::int32_t putBytesAt(const void *source, std::int32_t count, std::int32_t position);
    virtual std::int32_t getBytesAt(void *destination, std::int32_t count, std::int32_t position) const;
    // The text with its terminating zero; answers its length + 1.
    virtual std::int32_t putStringAt(const char *text, std::int32_t position);
    // Copies min(maxCount, length + 1) bytes of the zero-terminated text at the
    // position (a cut copy has no terminator) and answers length + 1.
    virtual std::int32_t getStringAt(char *destination, std::int32_t maxCount, std::int32_t position) const;
    // Up to four bytes; 0xFFFFFFFF when the fourth still continues. Answers
    // the bytes consumed.
    virtual std::int32_t getUleb128At(std::uint32_t *out, std::int32_t position) const;
    // As getUleb128At, sign-extended from bit 6 of the last byte; 0x7FFFFFFF
    // when the fourth byte still continues.
    virtual std::int32_t getSleb128At(std::int32_t *out, std::int32_t position) const;

    std::int32_t putUnsigned32At(std::uint32_t value, std::int32_t position, int bigEndian);
    std::int32_t getUnsigned32At(std::uint32_t *out, std::int32_t position, int bigEndian) const;
    std::int32_t putUnsigned16At(std::uint32_t value, std::int32_t position, int bigEndian);
    std::int32_t getUnsigned16At(std::uint16_t *out, std::int32_t position, int bigEndian) const;
    std::int32_t putByteAt(std::uint8_t value, std::int32_t position);
    std::int32_t getByteAt(std::uint8_t *out, std::int32_t position) const;
    // Writing LEB128 values into a message is not offered: these write
    // nothing and answer 0 (encodeUleb128 writes into a plain buffer).
    std::int32_t putUleb128At(std::uint32_t, std::int32_t) { return 0; }
    std::int32_t putSleb128At(std::int32_t, std::int32_t) { return 0; }

    std::int32_t putInt32(std::int32_t value, int bigEndian) { return advance(putInt32At(value, m_position, bigEndian)); }
    std::int32_t getInt32(std::int32_t *out, int bigEndian) { return advance(getInt32At(out, m_position, bigEndian)); }
    std::int32_t putUnsigned32(std::uint32_t value, int bigEndian) { return advance(putUnsigned32At(value, m_position, bigEndian)); }
    std::int32_t getUnsigned32(std::uint32_t *out, int bigEndian) { return advance(getUnsigned32At(out, m_position, bigEndian)); }
    std::int32_t putInt16(std::int32_t value, int bigEndian) { return advance(putInt16At(value, m_position, bigEndian)); }
    std::int32_t getInt16(std::int16_t *out, int bigEndian) { return advance(getInt16At(out, m_position, bigEndian)); }
    std::int32_t putUnsigned16(std::uint32_t value, int bigEndian) { return advance(putUnsigned16At(value, m_position, bigEndian)); }
    std::int32_t getUnsigned16(std::uint16_t *out, int bigEndian) { return advance(getUnsigned16At(out, m_position, bigEndian)); }
    std::int32_t putChar(char value) { return advance(putCharAt(value, m_position)); }
    std::int32_t getChar(char *out) { return advance(getCharAt(out, m_position)); }
    std::int32_t putByte(std::uint8_t value) { return advance(putByteAt(value, m_position)); }
    std::int32_t getByte(std::uint8_t *out) { return advance(getByteAt(out, m_position)); }
    std::int32_t putBytes(const void *source, std::int32_t count) { return advance(putBytesAt(source, count, m_position)); }
    std::int32_t getBytes(void *destination, std::int32_t count) { return advance(getBytesAt(destination, count, m_position)); }
    std::int32_t putString(const char *text) { return advance(putStringAt(text, m_position)); }
    std::int32_t getString(char *destination, std::int32_t maxCount) { return advance(getStringAt(destination, maxCount, m_position)); }
    std::int32_t putUleb128(std::uint32_t value) { return advance(putUleb128At(value, m_position)); }
    std::int32_t getUleb128(std::uint32_t *out) { return advance(getUleb128At(out, m_position)); }
    std::int32_t putSleb128(std::int32_t value) { return advance(putSleb128At(value, m_position)); }
    std::int32_t getSleb128(std::int32_t *out) { return advance(getSleb128At(out, m_position)); }

    // -1 puts the cursor at the end of the header.
    void setPosition(std::int32_t position) { m_position = position == -1 ? m_headerSize : position; }
    void setHeaderSize(std::int32_t count) { m_headerSize = count; }
    void setTrailerSize(std::int32_t count) { m_trailerSize = count; }
    std::int32_t position() const { return m_position; }
    std::int32_t headerSize() const { return m_headerSize; }
    std::int32_t trailerSize() const { return m_trailerSize; }

    std::uint8_t *data() const { return m_data; }
    std::int32_t length() const { return m_length; }
    bool isEmpty() const { return m_length == 0; }
    bool ownsData() const { return m_ownsData; }
    std::int8_t byteAt(std::int32_t position) const;
    bool fits(std::int32_t position, std::int32_t count) const;
    // False while the cursor is inside the header; otherwise whether count
    // bytes fit before the trailer.
    bool hasRoom(std::int32_t count) const;

    // "0A FF 10": two upper-case digits per byte, one blank between bytes.
    void toHexString(std::string &out) const;
    // Prints the bytes on standard output as a hexadecimal dump.
    void dump() const;

private:
    std::int32_t advance(std::int32_t count)
    {
        m_position += count;
        return count;
    }
    // Throws unless [position, position + count) lies inside the buffer.
    void check(std::int32_t position, std::int64_t count) const;
    void copyFrom(const HMessage &other);

    std::uint8_t *m_data = nullptr;
    std::int32_t m_length = 0;
    bool m_ownsData = true;
    std::int32_t m_headerSize = 0;
    std::int32_t m_trailerSize = 0;
    std::int32_t m_position = 0;
};

// Writes the bytes up to the first zero byte, or all of them when none is.
std::ostream &operator<<(std::ostream &stream, const HMessage &message);

// The value as unsigned LEB128 into buffer (at most 5 bytes); answers the
// byte count. 0 writes no byte.
std::int32_t encodeUleb128(std::uint32_t value, std::uint8_t *buffer);

// The interned entry of the text in the mode (see support/internedtext.h).
const InternedText *internText(const char *text, int mode);
const InternedText *internText(const std::string &text, int mode);
