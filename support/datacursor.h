#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

class QByteArray;

// A bounds-checked reader over a borrowed byte range: the one way binary
// readers (ELF, DWARF, archives, load files) take values out of file data.
//
// Every read checks the remaining size first. A read that does not fit sets a
// sticky error flag, returns zero (or an empty view) and leaves the offset
// where it was, so a parser can run a whole record and test ok() once at the
// end. Nothing is ever read outside [data, data + size).
//
// The cursor does not own the bytes; the caller keeps them alive.
class DataCursor
{
public:
    enum class ByteOrder { Little, Big };

    DataCursor() = default;
    DataCursor(const std::uint8_t *data, std::size_t size, ByteOrder order = ByteOrder::Little);
    explicit DataCursor(std::span<const std::uint8_t> bytes, ByteOrder order = ByteOrder::Little);
    explicit DataCursor(const QByteArray &bytes, ByteOrder order = ByteOrder::Little);
    explicit DataCursor(QByteArray &&, ByteOrder = ByteOrder::Little) = delete; // would dangle

    // True while no read, seek or sub-range has failed.
    bool ok() const { return !m_failed; }
    // Marks the cursor failed, e.g. when a value read is out of its valid range.
    void fail() { m_failed = true; }
    void clearError() { m_failed = false; }

    std::size_t size() const { return m_size; }
    std::size_t offset() const { return m_offset; }
    std::size_t remaining() const { return m_size - m_offset; }
    bool atEnd() const { return m_offset >= m_size; }

    ByteOrder byteOrder() const { return m_order; }
    void setByteOrder(ByteOrder order) { m_order = order; }

    // True if [offset, offset + length) lies inside the range (overflow-safe).
    bool contains(std::uint64_t offset, std::uint64_t length) const;
    static bool fits(std::uint64_t total, std::uint64_t offset, std::uint64_t length);

    bool seek(std::uint64_t offset);
    bool skip(std::uint64_t length);

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    std::uint64_t u64();
    std::int8_t s8() { return static_cast<std::int8_t>(u8()); }
    std::int16_t s16() { return static_cast<std::int16_t>(u16()); }
    std::int32_t s32() { return static_cast<std::int32_t>(u32()); }
    std::int64_t s64() { return static_cast<std::int64_t>(u64()); }

    // An unsigned value of 1 to 8 bytes in the cursor's byte order (addresses,
    // offsets and the 3-byte forms of debug data); other sizes fail.
    std::uint64_t unsignedValue(int bytes);
    // The same, sign-extended from its width.
    std::int64_t signedValue(int bytes);

    // LEB128 values. A value whose significant bits do not fit 64 bits fails.
    std::uint64_t uleb128();
    std::int64_t sleb128();
    // An unsigned LEB128 value of at most maxBytes bytes: it ends after a byte
    // with bit 7 clear or after its maxBytes-th byte, whatever that byte's
    // bit 7. Running off the range before either fails; maxBytes 0 (or
    // less) reads nothing and answers 0.
    std::uint64_t uleb128(int maxBytes);
    // LEB128 values as DWARF readers take them from damaged data: a number cut
    // by the end of the range yields the bits read and the cursor stops at the
    // end; bits past the 64th are dropped. Only a failed cursor answers 0.
    std::uint64_t truncatedUleb128();
    std::int64_t truncatedSleb128();

    // A NUL-terminated string, without its terminator; the cursor moves past
    // the NUL. An unterminated string fails and returns an empty view.
    std::string_view cString();
    // The text up to the next NUL or, unterminated, up to the end of the range;
    // the cursor moves past it and its NUL. Only a failed cursor fails.
    std::string_view textUpToNul();

    // The next length bytes; the cursor moves past them.
    std::span<const std::uint8_t> bytes(std::uint64_t length);

    // A cursor over [offset, offset + length) of this range, with the same byte
    // order, starting at its own offset 0. Out of range: a failed empty cursor
    // (and this cursor fails too, so the caller's single ok() check sees it).
    DataCursor subCursor(std::uint64_t offset, std::uint64_t length);
    // A cursor over the next length bytes; this cursor moves past them.
    DataCursor take(std::uint64_t length);

    // The bytes from the current offset to the end.
    std::span<const std::uint8_t> rest() const { return {m_data + m_offset, m_size - m_offset}; }
    std::span<const std::uint8_t> all() const { return {m_data, m_size}; }

    // Reads without moving; fail like the moving reads.
    std::uint8_t peekU8();

private:
    bool require(std::uint64_t length);
    std::uint64_t readUnsigned(int bytes);
    template<typename T>
    T fixed();

    const std::uint8_t *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_offset = 0;
    ByteOrder m_order = ByteOrder::Little;
    bool m_failed = false;
};
