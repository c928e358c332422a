#include "debugwindows/model/framebufferdecoder.h"

#include <algorithm>

namespace {

using P = FrameBufferPicture;
using C = FrameBufferConversion;

const FrameBufferFormat formatTable[] = {
    {"ARGB32", 32, P::ARGB32, C::None, 0, 0, false},
    {"RGB32", 32, P::RGB32, C::None, 0, 0, false},
    {"RGB565", 16, P::RGB16, C::None, 0, 0, false},
    {"RGB666", 24, P::RGB666, C::Order666, 0, 0, false},
    {"RGB555", 16, P::RGB555, C::None, 0, 0, false},
    {"RGB888", 24, P::RGB888, C::None, 0, 0, false},
    {"RGB444", 16, P::RGB444, C::None, 0, 0, false},
    {"ABGR32", 32, P::ARGB32, C::Swap32, 0, 0, true},
    {"BGR32", 32, P::RGB32, C::Swap32, 0, 0, true},
    {"BGR565", 16, P::RGB16, C::Swap565, 0, 0, true},
    {"BGR666", 24, P::RGB666, C::Swap666, 0, 0, true},
    {"BGR555", 16, P::RGB555, C::Swap555, 0, 0, true},
    {"BGR888", 24, P::RGB888, C::Swap888, 0, 0, true},
    {"BGR444", 16, P::RGB444, C::Swap444, 0, 0, true},
    {"GRAY8", 8, P::RGB888, C::Gray8, 24, 1, false},
    {"GRAY4", 4, P::RGB444, C::Gray4, 16, 4, false},
    {"GRAY2", 2, P::RGB444, C::Gray2, 16, 4, false},
    {"Mono LSB", 1, P::MonoLSB, C::None, 0, 0, false},
    {"Mono MSB", 1, P::Mono, C::None, 0, 0, false},
};

uint16_t word16(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }
void putWord16(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// Exchanges the `width` bits at `low` with those at `high` of v.
uint32_t exchangeBits(uint32_t v, int low, int high, int width)
{
    const uint32_t mask = (1u << width) - 1;
    const uint32_t a = (v >> low) & mask;
    const uint32_t b = (v >> high) & mask;
    v &= ~((mask << low) | (mask << high));
    return v | (a << high) | (b << low);
}

// The 16-bit RGB444 word with red, green and blue = v (0 to 15).
uint16_t gray444(uint32_t v) { return uint16_t((v << 8) | (v << 4) | v); }

QString hex8(uint64_t value) { return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')); }

QString hex2(uint32_t value) { return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')); }

} // namespace

std::span<const FrameBufferFormat> FrameBufferDecoder::formats() { return formatTable; }

const FrameBufferFormat *FrameBufferDecoder::format(int index)
{
    return index >= 0 && index < int(std::size(formatTable)) ? &formatTable[index] : nullptr;
}

QString FrameBufferDecoder::formatName(int index)
{
    const FrameBufferFormat *entry = format(index);
    return entry ? QLatin1String(entry->name) : QString();
}

int FrameBufferDecoder::bitsPerPixel(int index)
{
    const FrameBufferFormat *entry = format(index);
    return entry ? entry->bitsPerPixel : 0;
}

bool FrameBufferDecoder::geometry(int width, int height, int formatIndex, FrameBufferGeometry &sizes)
{
    const FrameBufferFormat *entry = format(formatIndex);
    if (!entry || width <= 0 || height <= 0)
        return false;
    sizes.rawStride = (int64_t(width) * entry->bitsPerPixel + 7) / 8;
    sizes.rawSize = uint64_t(sizes.rawStride) * uint64_t(height);
    sizes.convertedStride = 0;
    sizes.convertedSize = 0;
    if (entry->convertedBits) {
        const int64_t alignment = entry->convertedAlignment;
        const int64_t bytes = (int64_t(width) * entry->convertedBits + 7) / 8;
        sizes.convertedStride = (bytes + alignment - 1) / alignment * alignment;
        sizes.convertedSize = uint64_t(sizes.convertedStride) * uint64_t(height);
    }
    return true;
}

bool FrameBufferDecoder::tooLarge(const FrameBufferGeometry &sizes)
{
    return sizes.rawSize > maximumRawBytes || sizes.convertedSize > maximumConvertedBytes;
}

FrameBufferDecoder::Setup FrameBufferDecoder::setUp(int width, int height, int formatIndex)
{
    FrameBufferGeometry sizes;
    if (!geometry(width, height, formatIndex, sizes))
        return Setup::InvalidFormat;
    if (tooLarge(sizes))
        return Setup::TooLarge;
    m_width = width;
    m_height = height;
    m_formatIndex = formatIndex;
    m_sizes = sizes;
    if (m_raw.size() != sizes.rawSize)
        m_raw.assign(size_t(sizes.rawSize), 0);
    if (sizes.convertedSize == 0)
        std::vector<uint8_t>().swap(m_converted);
    else if (m_converted.size() != sizes.convertedSize)
        m_converted.assign(size_t(sizes.convertedSize), 0);
    return Setup::Ready;
}

void FrameBufferDecoder::release()
{
    std::vector<uint8_t>().swap(m_raw);
    std::vector<uint8_t>().swap(m_converted);
    m_formatIndex = -1;
    m_sizes = FrameBufferGeometry();
}

void FrameBufferDecoder::decode()
{
    if (!isSetUp())
        return;
    if (format(m_formatIndex)->convertedBits)
        convertGray();
    else
        convertInPlace();
}

void FrameBufferDecoder::convertInPlace()
{
    uint8_t *bytes = m_raw.data();
    const size_t size = m_raw.size();
    switch (format(m_formatIndex)->conversion) {
    case C::Swap32:
        for (size_t i = 0; i + 3 < size; i += 4)
            std::swap(bytes[i], bytes[i + 2]);
        break;
    case C::Swap565:
        for (size_t i = 0; i + 1 < size; i += 2)
            putWord16(bytes + i, uint16_t(exchangeBits(word16(bytes + i), 0, 11, 5)));
        break;
    case C::Swap555:
        for (size_t i = 0; i + 1 < size; i += 2)
            putWord16(bytes + i, uint16_t(exchangeBits(word16(bytes + i), 0, 10, 5) & 0x7FFF));
        break;
    case C::Swap444:
        for (size_t i = 0; i + 1 < size; i += 2)
            putWord16(bytes + i, uint16_t(exchangeBits(word16(bytes + i), 0, 8, 4) & 0x0FFF));
        break;
    case C::Order666:
    case C::Swap666:
    case C::Swap888:
        for (int row = 0; row < m_height; ++row) {
            uint8_t *pixel = bytes + int64_t(row) * m_sizes.rawStride;
            for (int column = 0; column < m_width; ++column, pixel += 3) {
                if (format(m_formatIndex)->conversion == C::Swap888) {
                    std::swap(pixel[0], pixel[2]);
                    continue;
                }
                uint32_t v = uint32_t(pixel[0]) | (uint32_t(pixel[1]) << 8) | (uint32_t(pixel[2]) << 16);
                if (format(m_formatIndex)->conversion == C::Swap666)
                    v = exchangeBits(v, 0, 12, 6);
                v &= 0x3FFFF;
                // Most significant byte first, as the picture reads it.
                pixel[0] = uint8_t(v >> 16);
                pixel[1] = uint8_t(v >> 8);
                pixel[2] = uint8_t(v);
            }
        }
        break;
    default:
        break;
    }
}

void FrameBufferDecoder::convertGray()
{
    const C conversion = format(m_formatIndex)->conversion;
    const int bits = format(m_formatIndex)->bitsPerPixel;
    for (int row = 0; row < m_height; ++row) {
        const uint8_t *in = m_raw.data() + int64_t(row) * m_sizes.rawStride;
        uint8_t *out = m_converted.data() + int64_t(row) * m_sizes.convertedStride;
        for (int column = 0; column < m_width; ++column) {
            if (conversion == C::Gray8) {
                out[0] = out[1] = out[2] = in[column];
                out += 3;
                continue;
            }
            // The first pixel of a byte sits in its highest bits.
            const int64_t bit = int64_t(column) * bits;
            const int shift = 8 - bits - int(bit % 8);
            const uint32_t level = (in[bit / 8] >> shift) & ((1u << bits) - 1);
            putWord16(out, gray444(conversion == C::Gray4 ? level : 5 * level));
            out += 2;
        }
    }
}

const uint8_t *FrameBufferDecoder::pixels() const
{
    if (!isSetUp())
        return nullptr;
    return m_converted.empty() ? m_raw.data() : m_converted.data();
}

int64_t FrameBufferDecoder::stride() const
{
    return m_converted.empty() ? m_sizes.rawStride : m_sizes.convertedStride;
}

FrameBufferPicture FrameBufferDecoder::picture() const
{
    const FrameBufferFormat *entry = format(m_formatIndex);
    return entry ? entry->picture : FrameBufferPicture::Invalid;
}

QList<FrameBufferTipLine> FrameBufferDecoder::tipLines(uint64_t frameAddress, int column, int row, uint32_t argb,
                                                       bool hasAlpha) const
{
    QList<FrameBufferTipLine> lines;
    const FrameBufferFormat *entry = format(m_formatIndex);
    if (!entry)
        return lines;
    lines.append({QStringLiteral("x"), QString::number(column)});
    lines.append({QStringLiteral("y"), QString::number(row)});
    const int64_t offset = m_sizes.rawStride * row + int64_t(entry->bitsPerPixel) * column / 8;
    const QString address = hex8(frameAddress + uint64_t(offset));
    if (entry->bitsPerPixel == 1) {
        const int64_t byte = m_sizes.rawStride * row + column / 8;
        const int bit = entry->picture == FrameBufferPicture::MonoLSB ? column % 8 : 7 - column % 8;
        if (byte >= 0 && uint64_t(byte) < m_raw.size())
            lines.append({QStringLiteral("Color"),
                          (m_raw[size_t(byte)] >> bit) & 1 ? QStringLiteral("#FFFFFF") : QStringLiteral("#000000")});
        lines.append({QStringLiteral("Address"), address});
        lines.append({QStringLiteral("Bit"), QString::number(bit)});
        return lines;
    }
    uint32_t pixel = argb;
    if (entry->swapsRedBlue)
        pixel = (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFF) | ((pixel & 0xFF) << 16);
    const QString colour = QLatin1Char('#') + (hasAlpha ? hex2(pixel >> 24) : QString()) + hex2(pixel >> 16) +
                           hex2(pixel >> 8) + hex2(pixel);
    lines.append({QStringLiteral("Color"), colour});
    lines.append({QStringLiteral("Address"), address});
    return lines;
}
