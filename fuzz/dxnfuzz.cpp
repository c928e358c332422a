#include "fuzz/dxnfuzz.h"

#include "settings/macros/macrotable.h"
#include "support/byteorder.h"
#include "support/hexception.h"
#include "target/dxnchannel.h"
#include "tests/target/stubtarget.h"
#include "tests/target/typinghost.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void breach(const char *what, uint64_t address, uint32_t length)
{
    std::fprintf(stderr, "DXN poll %s at 0x%llx, %u bytes\n", what, static_cast<unsigned long long>(address),
                 length);
    std::abort();
}

// The memory image: reads outside it fail, writes outside it abort.
class ImageMemory : public TargetMemoryInterface
{
public:
    ImageMemory(int byteOrder, const QByteArray &image) : TargetMemoryInterface(byteOrder, 4, true), bytes(image) {}

    QByteArray bytes;

    bool inside(uint64_t address, uint32_t length) const
    {
        return address <= uint64_t(bytes.size()) && length <= uint64_t(bytes.size()) - address;
    }
    void writeBlock(uint64_t address, uint32_t length, const unsigned char *data) override
    {
        if (!inside(address, length))
            breach("wrote outside the memory", address, length);
        std::memcpy(bytes.data() + address, data, length);
    }
    bool readBlock(uint64_t address, uint32_t length, unsigned char *buffer) override
    {
        if (!inside(address, length))
            return false;
        std::memcpy(buffer, bytes.constData() + address, length);
        return true;
    }
    const MemoryRangeList &memoryRanges() override { return m_ranges; }

private:
    MemoryRangeList m_ranges;
};

// Marks the bytes [address, address + length) of the image as writable.
void allow(QByteArray &mask, uint64_t address, uint64_t length)
{
    for (uint64_t i = 0; i < length && address + i < uint64_t(mask.size()); ++i)
        mask[qsizetype(address + i)] = 1;
}

uint32_t field(const QByteArray &image, uint64_t offset, bool big)
{
    if (offset + 4 > uint64_t(image.size()))
        return 0;
    return getUint32(reinterpret_cast<const unsigned char *>(image.constData()), int(offset), big);
}

// What a poll may change, from the image as it stands before the poll: the
// two offset fields and the down buffer.
QByteArray writableBytes(const QByteArray &image, bool wide, bool big)
{
    QByteArray mask(image.size(), 0);
    const uint64_t descriptorSize = wide ? 32 : 24;
    const uint64_t fields = wide ? 16 : 8;
    const uint64_t up = 24;
    allow(mask, up + fields + 8, 4);
    const uint64_t down = up + uint64_t(field(image, 16, big)) * descriptorSize;
    allow(mask, down + fields + 4, 4);
    const uint64_t buffer = wide ? field(image, down + 8 + (big ? 4 : 0), big) : field(image, down + 4, big);
    allow(mask, buffer, field(image, down + fields, big));
    return mask;
}

} // namespace

int fuzzDXN(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const bool wide = data[0] & 1;
    const bool big = data[0] & 2;
    const std::size_t typedCount = std::min<std::size_t>(data[1], size - 2);
    static MacroTable macros;
    TypingHost host(&macros);
    host.typed = QByteArray(reinterpret_cast<const char *>(data + 2), qsizetype(typedCount));
    ImageMemory memory(big ? 1 : 0,
                       QByteArray(reinterpret_cast<const char *>(data + 2 + typedCount),
                                  qsizetype(size - 2 - typedCount)));
    StubTarget target(&host, 0, 4, 0);
    target.memoryOverride = &memory;
    TargetDXNImplementation channel(&target);
    channel.setControlBlock(true, 0);
    for (int round = 0; round < 3; ++round) {
        const QByteArray before = memory.bytes;
        const QByteArray mask = writableBytes(before, wide, big);
        try {
            channel.poll(0, wide);
        } catch (const HException &) {
            // A failed memory access of the target may throw; it ends the poll.
        }
        for (qsizetype i = 0; i < before.size(); ++i)
            if (before[i] != memory.bytes[i] && !mask[i])
                breach("changed a byte it does not own", uint64_t(i), 1);
        if (channel.pendingInput().size() > qsizetype(TargetDXNImplementation::MaximumBufferSize))
            breach("held too much input", 0, uint32_t(channel.pendingInput().size()));
    }
    return 0;
}
