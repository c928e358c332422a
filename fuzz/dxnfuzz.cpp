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
#include <vector>

namespace {

[[noreturn]] void breach(const char *what, uint64_t address, uint32_t length)
{
    std::fprintf(stderr, "DXN poll %s at 0x%llx, %u bytes\n", what, static_cast<unsigned long long>(address),
                 length);
    std::abort();
}

struct Span
{
    uint64_t start;
    uint64_t length;
    bool holds(uint64_t address, uint32_t count) const
    {
        return address >= start && address - start <= length && count <= length - (address - start);
    }
};

// The memory image: reads outside it fail. Every write must lie within one
// of the spans a poll may write (wherever the descriptors put them, also
// beyond the image, where the bytes are dropped), else the run aborts.
class ImageMemory : public TargetMemoryInterface
{
public:
    ImageMemory(int byteOrder, const QByteArray &image) : TargetMemoryInterface(byteOrder, 4, true), bytes(image) {}

    QByteArray bytes;
    std::vector<Span> writable;

    bool inside(uint64_t address, uint32_t length) const
    {
        return Span{0, uint64_t(bytes.size())}.holds(address, length);
    }
    void writeBlock(uint64_t address, uint32_t length, const unsigned char *data) override
    {
        bool allowed = false;
        for (const Span &span : writable)
            allowed = allowed || span.holds(address, length);
        if (!allowed)
            breach("wrote outside what it owns", address, length);
        for (uint32_t i = 0; i < length; ++i)
            if (address + i < uint64_t(bytes.size()))
                bytes[qsizetype(address + i)] = char(data[i]);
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

uint32_t field(const QByteArray &image, uint64_t offset, bool big)
{
    if (offset + 4 > uint64_t(image.size()))
        return 0;
    return getUint32(reinterpret_cast<const unsigned char *>(image.constData()), int(offset), big);
}

// What a poll may write, from the image as it stands before the poll: the
// up buffer's read offset, the down buffer's write offset and the down
// buffer (at most its largest plausible size).
std::vector<Span> writableSpans(const QByteArray &image, bool wide, bool big)
{
    const uint64_t descriptorSize = wide ? 32 : 24;
    const uint64_t fields = wide ? 16 : 8;
    const uint64_t up = 24;
    const uint64_t down = up + uint64_t(field(image, 16, big)) * descriptorSize;
    const uint64_t buffer = wide ? field(image, down + 8 + (big ? 4 : 0), big)
                                 : field(image, down + 4, big);
    const uint64_t size = std::min<uint64_t>(field(image, down + fields, big),
                                             TargetDXNImplementation::MaximumBufferSize);
    return {{up + fields + 8, 4}, {down + fields + 4, 4}, {buffer, size}};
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
        memory.writable = writableSpans(memory.bytes, wide, big);
        try {
            channel.poll(0, wide);
        } catch (const HException &) {
            // A failed memory access of the target may throw; it ends the poll.
        }
        if (channel.pendingInput().size() > qsizetype(TargetDXNImplementation::MaximumBufferSize))
            breach("held too much input", 0, uint32_t(channel.pendingInput().size()));
    }
    return 0;
}
