#include "target/uc.h"

#include "support/byteorder.h"
#include "support/installation.h"

#include <limits>

namespace {

QByteArray ucU32(uint32_t value)
{
    unsigned char field[4];
    putUint32(field, 0, value, false);
    return QByteArray(reinterpret_cast<const char *>(field), 4);
}

QByteArray ucU64(uint64_t value)
{
    unsigned char field[8];
    putUint64(field, 0, value, false);
    return QByteArray(reinterpret_cast<const char *>(field), 8);
}

// One request: the command byte and its little-endian fields.
class UCRequest
{
public:
    explicit UCRequest(uint8_t command) { bytes.append(char(command)); }

    UCRequest &u32(uint32_t value)
    {
        bytes += ucU32(value);
        return *this;
    }
    UCRequest &u64(uint64_t value)
    {
        bytes += ucU64(value);
        return *this;
    }

    QByteArray bytes;
};

// Computed in 64 bits: a region of 4 GiB is 0x100000000, not 0.
uint64_t ucAnnouncedSize(const MemoryRange &region)
{
    const uint64_t span = region.high() - region.low();
    // The whole 64-bit address space has no size that fits; its largest
    // multiple of the granule stands for it.
    const uint64_t size = span == std::numeric_limits<uint64_t>::max() ? span : span + 1;
    if (size < UC::RegionGranule)
        return UC::RegionGranule;
    return size & ~(UC::RegionGranule - 1);
}

QString ucHex(uint64_t value)
{
    return QStringLiteral("0x") + QString::number(value, 16);
}

} // namespace

UC::UC(const char *cpuName, const std::vector<MemoryRange> &regions)
{
    if (start(arguments(cpuName, regions), installDirectory().toString(), true, true) != 0)
        m_alive = false;
}

UC::~UC()
{
    discardOutput();
    // A child that has gone already makes this write fail quietly.
    end();
    int status = 0;
    if (poll(status))
        kill();
}

QString UC::regionsText(const std::vector<MemoryRange> &regions)
{
    QStringList parts;
    for (const MemoryRange &region : regions)
        parts << ucHex(region.low()) << ucHex(ucAnnouncedSize(region));
    return parts.join(QLatin1Char(';'));
}

QStringList UC::arguments(const char *cpuName, const std::vector<MemoryRange> &regions)
{
    const QString installation = installDirectory().toString();
    return {installation + QStringLiteral("/bin/uc"), installation + QStringLiteral("/bin/libunicorn.so"),
            QString::fromUtf8(cpuName ? cpuName : ""), regionsText(regions), QStringLiteral("0x10000")};
}

bool UC::fail()
{
    m_alive = false;
    return false;
}

// ---- plain transfers

bool UC::sendBytes(const void *data, qint64 length)
{
    if (!m_alive)
        return false;
    const char *next = static_cast<const char *>(data);
    while (length > 0) {
        const qint64 written = write(next, length);
        if (written <= 0)
            return fail();
        next += written;
        length -= written;
    }
    return true;
}

bool UC::send(const QByteArray &bytes)
{
    return sendBytes(bytes.constData(), bytes.size());
}

bool UC::sendByte(uint8_t value)
{
    return sendBytes(&value, 1);
}

bool UC::sendU32(uint32_t value)
{
    return send(ucU32(value));
}

bool UC::sendU64(uint64_t value)
{
    return send(ucU64(value));
}

bool UC::readBytes(void *buffer, qint64 length)
{
    if (!m_alive)
        return false;
    char *next = static_cast<char *>(buffer);
    while (length > 0) {
        // The time-out runs from the last byte that arrived, so that a long
        // reply that keeps coming is never cut off.
        const qint64 count = read(next, length, m_readTimeout);
        if (count <= 0)
            return fail(); // the end of the output, a time-out or an error
        next += count;
        length -= count;
    }
    return true;
}

std::optional<uint32_t> UC::readU32()
{
    unsigned char field[4];
    if (!readBytes(field, 4))
        return std::nullopt;
    return getUint32(field, 0, false);
}

std::optional<uint64_t> UC::readU64()
{
    unsigned char field[8];
    if (!readBytes(field, 8))
        return std::nullopt;
    return getUint64(field, 0, false);
}

// ---- commands

bool UC::plainCommand(uint8_t command)
{
    return sendByte(command);
}

bool UC::end()
{
    return plainCommand(0);
}

bool UC::writeMemory(uint64_t address, const void *data, uint32_t length)
{
    return send(UCRequest(1).u64(address).u32(length).bytes) && sendBytes(data, length);
}

bool UC::readMemory(uint64_t address, void *buffer, uint32_t length)
{
    return send(UCRequest(2).u64(address).u32(length).bytes) && readBytes(buffer, length);
}

bool UC::writeRegister(uint32_t number, uint64_t value)
{
    return send(UCRequest(3).u32(number).u64(value).bytes);
}

std::optional<uint64_t> UC::readRegister(uint32_t number)
{
    if (!send(UCRequest(4).u32(number).bytes))
        return std::nullopt;
    return readU64();
}

bool UC::command5(const uint32_t (&values)[5], uint64_t value)
{
    UCRequest request(5);
    for (uint32_t field : values)
        request.u32(field);
    request.u64(value);
    return send(request.bytes);
}

std::optional<uint64_t> UC::command6(const uint32_t (&values)[5])
{
    UCRequest request(6);
    for (uint32_t field : values)
        request.u32(field);
    if (!send(request.bytes))
        return std::nullopt;
    return readU64();
}

bool UC::command7()
{
    return plainCommand(7);
}

bool UC::command8()
{
    return plainCommand(8);
}

bool UC::command9()
{
    return plainCommand(9);
}

bool UC::command10(uint64_t address)
{
    return send(UCRequest(10).u64(address).bytes);
}

bool UC::command11(uint64_t address)
{
    return send(UCRequest(11).u64(address).bytes);
}

std::optional<bool> UC::command12()
{
    uint8_t answer = 0;
    if (!plainCommand(12) || !readBytes(&answer, 1))
        return std::nullopt;
    return answer == 1;
}

std::optional<uint64_t> UC::command13()
{
    if (!plainCommand(13))
        return std::nullopt;
    return readU64();
}

bool UC::command14()
{
    return plainCommand(14);
}

bool UC::command15(std::vector<uint64_t> &values)
{
    if (!plainCommand(15))
        return false;
    const std::optional<uint32_t> count = readU32();
    if (!count || *count > MaxListCount)
        return fail();
    std::vector<uint64_t> list;
    list.reserve(*count);
    for (uint32_t i = 0; i < *count; ++i) {
        const std::optional<uint64_t> value = readU64();
        if (!value)
            return false;
        list.push_back(*value);
    }
    values = std::move(list);
    return true;
}

bool UC::command16()
{
    return plainCommand(16);
}

std::optional<uint64_t> UC::command17(std::vector<std::pair<uint64_t, uint64_t>> &pairs)
{
    if (!plainCommand(17))
        return std::nullopt;
    const std::optional<uint64_t> result = readU64();
    const std::optional<uint32_t> count = result ? readU32() : std::nullopt;
    if (!count || *count > MaxListCount) {
        fail();
        return std::nullopt;
    }
    std::vector<std::pair<uint64_t, uint64_t>> list;
    list.reserve(*count);
    for (uint32_t i = 0; i < *count; ++i) {
        const std::optional<uint64_t> first = readU64();
        const std::optional<uint64_t> second = first ? readU64() : std::nullopt;
        if (!second)
            return std::nullopt;
        list.emplace_back(*first, *second);
    }
    pairs = std::move(list);
    return result;
}
