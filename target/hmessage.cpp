#include "target/hmessage.h"

#include "support/byteorder.h"
#include "support/hexception.h"
#include "support/hextext.h"
#include "support/internedtext.h"
#include "target/hdatalink.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace {

std::uint8_t *duplicate(const std::uint8_t *source, std::int32_t length)
{
    auto *bytes = new std::uint8_t[static_cast<std::size_t>(std::max(length, 1))];
    if (length > 0)
        std::memcpy(bytes, source, static_cast<std::size_t>(length));
    return bytes;
}

} // namespace

HMessage::HMessage(std::int32_t length)
    : m_data(new std::uint8_t[static_cast<std::size_t>(std::max(length, 1))]),
      m_length(std::max(length, 0))
{
}

HMessage::HMessage(const std::uint8_t *source, std::int32_t length)
{
    m_length = source ? std::max(length, 0) : 0;
    m_data = duplicate(source, m_length);
}

HMessage::HMessage(std::uint8_t *source, std::int32_t length, bool ownsData, bool copy)
    : m_ownsData(ownsData)
{
    m_length = source ? std::max(length, 0) : 0;
    if (copy || !source) {
        m_data = duplicate(source, m_length);
        // A copy is always ours to free, whatever the flag says.
        m_ownsData = true;
    } else {
        m_data = source;
    }
}

HMessage::HMessage(const char *hexText, std::int32_t textLength)
{
    m_length = hexText ? hexTextToBytes(hexText, nullptr, textLength) : 0;
    m_data = new std::uint8_t[static_cast<std::size_t>(std::max(m_length, 1))];
    if (m_length > 0)
        hexTextToBytes(hexText, m_data, textLength);
}

HMessage::HMessage(const std::string &hexText)
    : HMessage(hexText.c_str(), static_cast<std::int32_t>(hexText.size()))
{
}

HMessage::HMessage(const HMessage &first, const HMessage &second)
{
    const std::int64_t total = std::int64_t(first.m_length) + second.m_length;
    if (total > INT32_MAX)
        throw HException("message too long");
    m_length = static_cast<std::int32_t>(total);
    m_data = new std::uint8_t[static_cast<std::size_t>(std::max(m_length, 1))];
    if (first.m_length)
        std::memcpy(m_data, first.m_data, static_cast<std::size_t>(first.m_length));
    if (second.m_length)
        std::memcpy(m_data + first.m_length, second.m_data, static_cast<std::size_t>(second.m_length));
}

HMessage::HMessage(const HMessage &other)
{
    copyFrom(other);
}

HMessage &HMessage::operator=(const HMessage &other)
{
    if (this != &other) {
        if (m_ownsData)
            delete[] m_data;
        m_data = nullptr;
        copyFrom(other);
    }
    return *this;
}

HMessage::~HMessage()
{
    if (m_ownsData)
        delete[] m_data;
}

void HMessage::copyFrom(const HMessage &other)
{
    m_length = other.m_length;
    m_ownsData = other.m_ownsData;
    m_headerSize = other.m_headerSize;
    m_trailerSize = other.m_trailerSize;
    m_position = other.m_position;
    // Owned bytes are duplicated; a borrowed buffer is shared.
    m_data = other.m_ownsData ? duplicate(other.m_data, other.m_length) : other.m_data;
}

void HMessage::check(std::int32_t position, std::int64_t count) const
{
    if (position < 0 || count < 0 || position + count > m_length)
        throw HException("message access outside the buffer");
}

std::int32_t HMessage::receive(HIOInterface &link)
{
    return link.read(reinterpret_cast<char *>(m_data), m_length);
}

std::int32_t HMessage::send(HIOInterface &link)
{
    return link.write(reinterpret_cast<const char *>(m_data), m_length);
}

std::int32_t HMessage::putInt32At(std::int32_t value, std::int32_t position, int bigEndian)
{
    check(position, 4);
    putUint32(m_data, position, static_cast<std::uint32_t>(value), bigEndian != 0);
    return 4;
}

std::int32_t HMessage::getInt32At(std::int32_t *out, std::int32_t position, int bigEndian) const
{
    check(position, 4);
    *out = static_cast<std::int32_t>(getUint32(m_data, position, bigEndian != 0));
    return 4;
}

std::int32_t HMessage::putInt16At(std::int32_t value, std::int32_t position, int bigEndian)
{
    check(position, 2);
    putUint16(m_data, position, static_cast<std::uint16_t>(value), bigEndian != 0);
    return 2;
}

std::int32_t HMessage::getInt16At(std::int16_t *out, std::int32_t position, int bigEndian) const
{
    check(position, 2);
    *out = static_cast<std::int16_t>(getUint16(m_data, position, bigEndian != 0));
    return 2;
}

std::int32_t HMessage::putCharAt(char value, std::int32_t position)
{
    check(position, 1);
    m_data[position] = static_cast<std::uint8_t>(value);
    return 1;
}

std::int32_t HMessage::getCharAt(char *out, std::int32_t position) const
{
    check(position, 1);
    *out = static_cast<char>(m_data[position]);
    return 1;
}

std::int32_t HMessage::putBytesAt(const void *source, std::int32_t count, std::int32_t position)
{
    check(position, count);
    if (count)
        std::memmove(m_data + position, source, static_cast<std::size_t>(count));
    return count;
}

std::int32_t HMessage::getBytesAt(void *destination, std::int32_t count, std::int32_t position) const
{
    check(position, count);
    if (count)
        std::memmove(destination, m_data + position, static_cast<std::size_t>(count));
    return count;
}

std::int32_t HMessage::putStringAt(const char *text, std::int32_t position)
{
    const std::size_t size = std::strlen(text) + 1;
    if (size > INT32_MAX)
        throw HException("message access outside the buffer");
    return putBytesAt(text, static_cast<std::int32_t>(size), position);
}

std::int32_t HMessage::getStringAt(char *destination, std::int32_t maxCount, std::int32_t position) const
{
    check(position, 0);
    const auto *start = m_data + position;
    const auto *zero = static_cast<const std::uint8_t *>(std::memchr(start, 0, static_cast<std::size_t>(m_length - position)));
    if (!zero)
        throw HException("message access outside the buffer");
    const auto size = static_cast<std::int32_t>(zero - start) + 1;
    const std::int32_t copied = std::min(std::max(maxCount, 0), size);
    if (copied)
        std::memcpy(destination, start, static_cast<std::size_t>(copied));
    return size;
}

std::int32_t HMessage::getUleb128At(std::uint32_t *out, std::int32_t position) const
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        check(position + i, 1);
        const std::uint8_t byte = m_data[position + i];
        value |= std::uint32_t(byte & 0x7F) << (7 * i);
        if (!(byte & 0x80)) {
            *out = value;
            return i + 1;
        }
    }
    *out = 0xFFFFFFFF;
    return 4;
}

std::int32_t HMessage::getSleb128At(std::int32_t *out, std::int32_t position) const
{
    static constexpr std::uint32_t signExtension[4] = {0xFFFFFF80, 0xFFFFC000, 0xFFE00000, 0xF0000000};
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        check(position + i, 1);
        const std::uint8_t byte = m_data[position + i];
        value |= std::uint32_t(byte & 0x7F) << (7 * i);
        if (!(byte & 0x80)) {
            if (byte & 0x40)
                value |= signExtension[i];
            *out = static_cast<std::int32_t>(value);
            return i + 1;
        }
    }
    *out = 0x7FFFFFFF;
    return 4;
}

std::int32_t HMessage::putUnsigned32At(std::uint32_t value, std::int32_t position, int bigEndian)
{
    return putInt32At(static_cast<std::int32_t>(value), position, bigEndian);
}

std::int32_t HMessage::getUnsigned32At(std::uint32_t *out, std::int32_t position, int bigEndian) const
{
    std::int32_t value = 0;
    const std::int32_t count = getInt32At(&value, position, bigEndian);
    *out = static_cast<std::uint32_t>(value);
    return count;
}

std::int32_t HMessage::putUnsigned16At(std::uint32_t value, std::int32_t position, int bigEndian)
{
    return putInt16At(static_cast<std::int32_t>(value & 0xFFFF), position, bigEndian);
}

std::int32_t HMessage::getUnsigned16At(std::uint16_t *out, std::int32_t position, int bigEndian) const
{
    std::int16_t value = 0;
    const std::int32_t count = getInt16At(&value, position, bigEndian);
    *out = static_cast<std::uint16_t>(value);
    return count;
}

std::int32_t HMessage::putByteAt(std::uint8_t value, std::int32_t position)
{
    return putCharAt(static_cast<char>(value), position);
}

std::int32_t HMessage::getByteAt(std::uint8_t *out, std::int32_t position) const
{
    char value = 0;
    const std::int32_t count = getCharAt(&value, position);
    *out = static_cast<std::uint8_t>(value);
    return count;
}

std::int8_t HMessage::byteAt(std::int32_t position) const
{
    check(position, 1);
    return static_cast<std::int8_t>(m_data[position]);
}

bool HMessage::fits(std::int32_t position, std::int32_t count) const
{
    return std::int64_t(position) + count <= m_length;
}

bool HMessage::hasRoom(std::int32_t count) const
{
    if (m_position < m_headerSize)
        return false;
    return std::int64_t(m_position) + count <= std::int64_t(m_length) - m_trailerSize;
}

void HMessage::toHexString(std::string &out) const
{
    out.assign(m_length > 0 ? static_cast<std::size_t>(m_length) * 3 : 1, '\0');
    const int written = bytesToHexText(m_data, out.data(), m_length, true);
    out.resize(static_cast<std::size_t>(written));
}

void HMessage::dump() const
{
    printHexDump(m_length, m_data);
}

std::ostream &operator<<(std::ostream &stream, const HMessage &message)
{
    const auto *bytes = reinterpret_cast<const char *>(message.data());
    const std::size_t length = static_cast<std::size_t>(message.length());
    const void *zero = std::memchr(bytes, 0, length);
    return stream.write(bytes, zero ? static_cast<const char *>(zero) - bytes : static_cast<std::ptrdiff_t>(length));
}

std::int32_t encodeUleb128(std::uint32_t value, std::uint8_t *buffer)
{
    std::int32_t count = 0;
    while (value) {
        std::uint8_t byte = value & 0x7F;
        value >>= 7;
        if (value)
            byte |= 0x80;
        buffer[count++] = byte;
    }
    return count;
}

const InternedText *internText(const char *text, int mode)
{
    return internText(text, -1, mode);
}

const InternedText *internText(const std::string &text, int mode)
{
    return internText(text.data(), static_cast<int>(text.size()), mode);
}
