/*
 * Moves terminal text between the host and ring buffers in target memory, one poll at a time. A
 * poll reads the buffer counts from the control block, works out where the first up and the first
 * down descriptor lie, empties the up buffer into the terminal and then fills the down buffer from
 * typed input. Descriptors are read afresh for each transfer, so only the control block address
 * and the input that has not fitted yet live on between polls. A bad up descriptor ends the poll
 * before any typed character is taken.
 */
#include "target/dxnchannel.h"

#include "support/byteorder.h"
#include "target/targetinterface.h"
#include "target/targetinterfacehelperfunctions.h"
#include "target/targetmemoryinterface.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace {

// Offsets of the descriptor's 32-bit fields after the buffer address.
constexpr int sizeField = 0;
constexpr int writeOffsetField = 4;
constexpr int readOffsetField = 8;

int descriptorSize(bool wide)
{
    return wide ? TargetDXNImplementation::WideDescriptorSize : TargetDXNImplementation::NormalDescriptorSize;
}

// Where the size field begins.
int fieldsStart(bool wide)
{
    // Two addresses come first: 2 * 4 = 8 bytes, or 2 * 8 = 16 when wide.
    return wide ? 16 : 8;
}

} // namespace

// A host-side copy of one descriptor, with the target addresses of its two offset fields so that
// one of them can be stored back alone.
struct TargetDXNImplementation::Descriptor
{
    uint32_t buffer = 0;
    uint32_t size = 0;
    uint32_t writeOffset = 0;
    uint32_t readOffset = 0;
    uint64_t writeOffsetAddress = 0;
    uint64_t readOffsetAddress = 0;

    bool plausible() const
    {
        // An offset equal to the size passes here. transferDown() is stricter, because it writes
        // at the offset and takes remainders by the size.
        return buffer != 0 && size <= MaximumBufferSize && writeOffset <= size && readOffset <= size;
    }
};

TargetDXNImplementation::TargetDXNImplementation(TargetInterface *target) : m_target(target) {}

TargetDXNImplementation::~TargetDXNImplementation() = default;

void TargetDXNImplementation::setControlBlock(bool enabled, uint32_t address)
{
    m_controlBlock = enabled ? address : NoControlBlock;
}

bool TargetDXNImplementation::readDescriptor(uint64_t address, bool wide, Descriptor &descriptor)
{
    TargetMemoryInterface *memory = m_target->memory();
    // Sized for the wide layout, so it holds either kind.
    unsigned char bytes[WideDescriptorSize];
    if (!memory->readBlock(address, uint32_t(descriptorSize(wide)), bytes))
        return false;
    const bool big = memory->byteOrder() != 0;
    descriptor.buffer = wide ? uint32_t(getUint64(bytes, 8, big)) : getUint32(bytes, 4, big);
    const int fields = fieldsStart(wide);
    descriptor.size = getUint32(bytes, fields + sizeField, big);
    descriptor.writeOffset = getUint32(bytes, fields + writeOffsetField, big);
    descriptor.readOffset = getUint32(bytes, fields + readOffsetField, big);
    // A normal descriptor at 0x1000 has its write offset at 0x1000 + 8 + 4 = 0x100C and its read
    // offset at 0x1010.
    descriptor.writeOffsetAddress = address + uint64_t(fields + writeOffsetField);
    descriptor.readOffsetAddress = address + uint64_t(fields + readOffsetField);
    return true;
}

void TargetDXNImplementation::poll(int, bool wide)
{
    if (m_controlBlock == NoControlBlock)
        return;
    TargetMemoryInterface *memory = m_target->memory();
    // The two counts are 32-bit fields whatever the target's word size.
    unsigned char counts[8];
    if (!memory->readBlock(uint64_t(m_controlBlock) + 16, sizeof counts, counts))
        return;
    const uint32_t upBuffers = getUint32(counts, 0, memory->byteOrder() != 0);
    const uint64_t upDescriptor = uint64_t(m_controlBlock) + 24;
    if (!transferUp(upDescriptor, wide))
        return;
    // The down descriptors follow the last up descriptor: with 3 up buffers of 24 bytes the first
    // lies 24 + 72 = 96 bytes into the control block.
    transferDown(upDescriptor + uint64_t(upBuffers) * uint64_t(descriptorSize(wide)), wide);
}

bool TargetDXNImplementation::transferUp(uint64_t descriptorAddress, bool wide)
{
    Descriptor up;
    if (!readDescriptor(descriptorAddress, wide, up) || !up.plausible())
        return false;
    QByteArray text;
    if (up.readOffset != up.writeOffset) {
        TargetMemoryInterface *memory = m_target->memory();
        // The whole buffer is read at once, so that both pieces of a wrapped text come from the
        // same read.
        std::vector<unsigned char> bytes(up.size);
        if (memory->readBlock(up.buffer, up.size, bytes.data())) {
            // The offset goes back first: the writer may reuse the room at once.
            memory->pokeUint32(up.readOffsetAddress, up.writeOffset);
            const auto *start = reinterpret_cast<const char *>(bytes.data());
            if (up.writeOffset > up.readOffset) {
                text.append(start + up.readOffset, qsizetype(up.writeOffset - up.readOffset));
            } else {
                // Wrapped: with size 16, read offset 12 and write offset 3, bytes 12 to 15 come
                // first, then bytes 0 to 2.
                text.append(start + up.readOffset, qsizetype(up.size - up.readOffset));
                text.append(start, qsizetype(up.writeOffset));
            }
        }
    }
    // The text ends at its first zero byte.
    const qsizetype end = text.indexOf('\0');
    m_target->helperFunctions()->writeTerminal(QString::fromLatin1(end < 0 ? text : text.left(end)));
    return true;
}

void TargetDXNImplementation::transferDown(uint64_t descriptorAddress, bool wide)
{
    TargetInterfaceHelperFunctions *helper = m_target->helperFunctions();
    while (m_pendingInput.size() < qsizetype(MaximumBufferSize)) {
        const int character = helper->readTerminalCharacter();
        if (character == -1)
            break;
        m_pendingInput.append(char(character));
    }
    if (m_pendingInput.isEmpty())
        return;
    Descriptor down;
    // A size of 0 would divide by zero below, and an offset equal to the size would write past the
    // buffer's end.
    if (!readDescriptor(descriptorAddress, wide, down) || !down.plausible() || down.size == 0
        || down.writeOffset >= down.size || down.readOffset >= down.size)
        return;
    // One byte stays free so that equal offsets always mean "empty".
    const uint32_t freeSpace = (down.readOffset + down.size - down.writeOffset - 1) % down.size;
    const uint32_t count = std::min(uint32_t(m_pendingInput.size()), freeSpace);
    if (count == 0)
        return;
    TargetMemoryInterface *memory = m_target->memory();
    const auto *bytes = reinterpret_cast<const unsigned char *>(m_pendingInput.constData());
    // In that example 6 of the 9 bytes fit before the end, and 3 go to the start.
    const uint32_t toEnd = std::min(count, down.size - down.writeOffset);
    memory->writeBlock(uint64_t(down.buffer) + down.writeOffset, toEnd, bytes);
    if (count > toEnd)
        memory->writeBlock(down.buffer, count - toEnd, bytes + toEnd);
    // Stored after the bytes, so that the target does not see the new offset before the text is
    // there. Here it becomes (10 + 9) % 16 = 3.
    memory->pokeUint32(down.writeOffsetAddress, (down.writeOffset + count) % down.size);
    m_pendingInput.remove(0, count);
}
