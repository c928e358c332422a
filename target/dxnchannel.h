#pragma once

#include <QByteArray>

#include <cstdint>

class TargetInterface;

// The host side of the DXN terminal channel: the program on the target
// keeps a control block with ring buffers in its own memory, writing its
// output into up buffer 0 and reading typed input from down buffer 0; each
// poll moves that text between the buffers and the host's terminal through
// the target's memory() interface, without stopping the target.
//
// Control block (numbers in the target's byte order): 16 bytes of
// identification, the number of up buffers (4 bytes), the number of down
// buffers (4 bytes, not used), then the up-buffer descriptors followed by
// the down-buffer descriptors. A descriptor holds the address of the
// buffer's name, the buffer's address (4 bytes, or 8 in the wide layout of
// 64-bit targets, of which the low 32 bits are used), then 4 bytes each of
// size, write offset, read offset and flags: 24 bytes, or 32 when wide.
//
// The host writes only the read offset of the up buffer, the write offset
// of the down buffer and the down buffer's free space. A descriptor that
// cannot be read or is implausible (address 0, size above MaximumBufferSize,
// an offset beyond the size) ends the poll silently.
class TargetDXNImplementation
{
public:
    static constexpr uint32_t NoControlBlock = 0xFFFFFFFFu;
    static constexpr uint32_t MaximumBufferSize = 32767;
    static constexpr int NormalDescriptorSize = 24;
    static constexpr int WideDescriptorSize = 32;

    // The target is not owned.
    explicit TargetDXNImplementation(TargetInterface *target);
    TargetDXNImplementation(const TargetDXNImplementation &) = delete;
    TargetDXNImplementation &operator=(const TargetDXNImplementation &) = delete;
    virtual ~TargetDXNImplementation();

    // The channel is off until a control block is set.
    virtual void setControlBlock(bool enabled, uint32_t address);
    // One transfer in each direction; `reserved` is not used.
    //
    // Up: the unread bytes (from the read offset to the write offset,
    // wrapping at the end) go to the terminal as one text, up to the first
    // zero byte, also when there are none; the read offset is advanced
    // before the text is handed on. A buffer that cannot be read gives an
    // empty text and keeps its read offset.
    //
    // Down: typed characters go into the free space of the buffer, which
    // ends one byte before the reader's offset. What does not fit is kept,
    // in order, for the next poll (at most MaximumBufferSize characters are
    // held; the terminal keeps the rest until then).
    virtual void poll(int reserved, bool wide);

    uint32_t controlBlock() const { return m_controlBlock; }
    // The typed characters waiting for room in the down buffer.
    const QByteArray &pendingInput() const { return m_pendingInput; }

private:
    struct Descriptor;

    bool readDescriptor(uint64_t address, bool wide, Descriptor &descriptor);
    // False when the poll is to end here.
    bool transferUp(uint64_t descriptorAddress, bool wide);
    void transferDown(uint64_t descriptorAddress, bool wide);

    uint32_t m_controlBlock = NoControlBlock;
    TargetInterface *m_target;
    QByteArray m_pendingInput;
};
