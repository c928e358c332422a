#include "support/datacursor.h"

#include "support/byteorder.h"

#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {
const std::uint8_t emptyByte = 0;
}

DataCursor::DataCursor(const std::uint8_t *data, std::size_t size, ByteOrder order)
    : m_data(data ? data : &emptyByte)
    , m_size(data ? size : 0)
    , m_order(order)
{
}

DataCursor::DataCursor(std::span<const std::uint8_t> bytes, ByteOrder order)
    : DataCursor(bytes.data(), bytes.size(), order)
{
}

DataCursor::DataCursor(const QByteArray &bytes, ByteOrder order)
    : DataCursor(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                 static_cast<std::size_t>(bytes.size()), order)
{
}

bool DataCursor::fits(std::uint64_t total, std::uint64_t offset, std::uint64_t length)
{
    return offset <= total && length <= total - offset;
}

bool DataCursor::contains(std::uint64_t offset, std::uint64_t length) const
{
    return fits(m_size, offset, length);
}

bool DataCursor::require(std::uint64_t length)
{
    if (m_failed || !fits(m_size, m_offset, length)) {
        m_failed = true;
        return false;
    }
    return true;
}

bool DataCursor::seek(std::uint64_t offset)
{
    if (m_failed || offset > m_size) {
        m_failed = true;
        return false;
    }
    m_offset = static_cast<std::size_t>(offset);
    return true;
}

bool DataCursor::skip(std::uint64_t length)
{
    if (!require(length))
        return false;
    m_offset += static_cast<std::size_t>(length);
    return true;
}

std::uint64_t DataCursor::readUnsigned(int bytes)
{
    if (bytes < 1 || bytes > 8) {
        m_failed = true;
        return 0;
    }
    if (!require(static_cast<std::uint64_t>(bytes)))
        return 0;
    // The bounds are checked above; the byte-order helper does the assembly.
    const std::uint64_t value = getUintN(m_data + m_offset, 0, bytes, m_order == ByteOrder::Big);
    m_offset += static_cast<std::size_t>(bytes);
    return value;
}

// The fixed widths are read whole: parsers of large files (dependency logs,
// debug data) take millions of them, and the byte-wise assembly of a width
// known only at run time costs several times the load.
template<typename T>
T DataCursor::fixed()
{
    if (!require(sizeof(T)))
        return 0;
    const std::uint8_t *at = m_data + m_offset;
    m_offset += sizeof(T);
    return m_order == ByteOrder::Big ? qFromBigEndian<T>(at) : qFromLittleEndian<T>(at);
}

std::uint8_t DataCursor::u8() { return fixed<std::uint8_t>(); }
std::uint16_t DataCursor::u16() { return fixed<std::uint16_t>(); }
std::uint32_t DataCursor::u32() { return fixed<std::uint32_t>(); }
std::uint64_t DataCursor::u64() { return fixed<std::uint64_t>(); }

std::uint64_t DataCursor::unsignedValue(int bytes)
{
    return readUnsigned(bytes);
}

std::int64_t DataCursor::signedValue(int bytes)
{
    const std::uint64_t value = readUnsigned(bytes);
    if (bytes < 1 || bytes >= 8)
        return static_cast<std::int64_t>(value);
    const int shift = 64 - 8 * bytes;
    return static_cast<std::int64_t>(value << shift) >> shift;
}

std::uint8_t DataCursor::peekU8()
{
    if (!require(1))
        return 0;
    return m_data[m_offset];
}

namespace {

// One LEB128 number from data[at, size): its value (bits past the 64th
// dropped; a signed one sign-extended from the last bit read), the bytes it
// takes, whether its last byte lies inside the range and whether the dropped
// bits are only zeros (unsigned) or copies of the sign (signed).
struct Leb128
{
    std::uint64_t value = 0;
    std::size_t length = 0;
    bool complete = false;
    bool fits = true;
};

template <bool Signed>
Leb128 decodeLeb128(const std::uint8_t *data, std::size_t size, std::size_t at)
{
    Leb128 leb;
    unsigned shift = 0;
    std::uint8_t byte = 0;
    const std::size_t start = at;
    while (at < size) {
        byte = data[at++];
        const std::uint64_t bits = byte & 0x7f;
        if (shift < 64) {
            leb.value |= bits << shift;
            if constexpr (Signed) {
                // In the last, partial group the bits above 64 must repeat the sign.
                if (shift > 57) {
                    const unsigned used = 64 - shift;
                    const std::uint64_t over = bits >> (used - 1);
                    const std::uint64_t allOnes = (std::uint64_t{1} << (7 - used + 1)) - 1;
                    if (over != 0 && over != allOnes)
                        leb.fits = false;
                }
            } else if (shift > 0 && (bits >> (64 - shift)) != 0) {
                // Bits shifted out of the top are lost: only zero bits may be.
                leb.fits = false;
            }
        } else {
            // Groups wholly past 64 bits may only extend the sign (or be zero).
            const bool negative = Signed && static_cast<std::int64_t>(leb.value) < 0;
            if (bits != (negative ? 0x7fu : 0u))
                leb.fits = false;
        }
        shift += 7;
        if (!(byte & 0x80)) {
            leb.complete = true;
            break;
        }
    }
    if (Signed && shift > 0 && shift < 64 && (byte & 0x40))
        leb.value |= ~std::uint64_t{0} << shift;
    leb.length = at - start;
    return leb;
}

} // namespace

std::uint64_t DataCursor::uleb128()
{
    if (m_failed)
        return 0;
    const Leb128 leb = decodeLeb128<false>(m_data, m_size, m_offset);
    if (!leb.complete || !leb.fits) {
        m_failed = true;
        return 0;
    }
    m_offset += leb.length;
    return leb.value;
}

std::uint64_t DataCursor::uleb128(int maxBytes)
{
    if (m_failed || maxBytes <= 0)
        return 0;
    // The number may not look past its last allowed byte.
    const std::size_t limit = std::min<std::uint64_t>(m_size, std::uint64_t(m_offset) + std::uint64_t(maxBytes));
    const Leb128 leb = decodeLeb128<false>(m_data, limit, m_offset);
    const bool ended = leb.complete || leb.length == std::size_t(maxBytes);
    if (!ended || !leb.fits) {
        m_failed = true;
        return 0;
    }
    m_offset += leb.length;
    return leb.value;
}

std::int64_t DataCursor::sleb128()
{
    if (m_failed)
        return 0;
    const Leb128 leb = decodeLeb128<true>(m_data, m_size, m_offset);
    if (!leb.complete || !leb.fits) {
        m_failed = true;
        return 0;
    }
    m_offset += leb.length;
    return static_cast<std::int64_t>(leb.value);
}

std::uint64_t DataCursor::truncatedUleb128()
{
    if (m_failed)
        return 0;
    const Leb128 leb = decodeLeb128<false>(m_data, m_size, m_offset);
    m_offset += leb.length;
    return leb.value;
}

std::int64_t DataCursor::truncatedSleb128()
{
    if (m_failed)
        return 0;
    const Leb128 leb = decodeLeb128<true>(m_data, m_size, m_offset);
    m_offset += leb.length;
    return static_cast<std::int64_t>(leb.value);
}

std::string_view DataCursor::textUpToNul()
{
    if (m_failed)
        return {};
    const std::size_t room = m_size - m_offset;
    const char *text = reinterpret_cast<const char *>(m_data + m_offset);
    const void *nul = std::memchr(text, 0, room);
    const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - text) : room;
    m_offset += nul ? length + 1 : length;
    return {text, length};
}

std::string_view DataCursor::cString()
{
    if (m_failed)
        return {};
    const void *nul = std::memchr(m_data + m_offset, 0, m_size - m_offset);
    if (!nul) {
        m_failed = true;
        return {};
    }
    const auto *end = static_cast<const std::uint8_t *>(nul);
    const std::size_t length = static_cast<std::size_t>(end - (m_data + m_offset));
    std::string_view text(reinterpret_cast<const char *>(m_data + m_offset), length);
    m_offset += length + 1;
    return text;
}

std::span<const std::uint8_t> DataCursor::bytes(std::uint64_t length)
{
    if (!require(length))
        return {};
    std::span<const std::uint8_t> view(m_data + m_offset, static_cast<std::size_t>(length));
    m_offset += static_cast<std::size_t>(length);
    return view;
}

DataCursor DataCursor::subCursor(std::uint64_t offset, std::uint64_t length)
{
    if (m_failed || !fits(m_size, offset, length)) {
        m_failed = true;
        DataCursor failed;
        failed.m_order = m_order;
        failed.m_failed = true;
        return failed;
    }
    return DataCursor(m_data + offset, static_cast<std::size_t>(length), m_order);
}

DataCursor DataCursor::take(std::uint64_t length)
{
    DataCursor part = subCursor(m_offset, length);
    if (part.ok())
        m_offset += static_cast<std::size_t>(length);
    return part;
}
