#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>

// Target memory as the debugger's expression evaluator reaches it: for each
// memory kind 0 to 3 one read and one write operation, and the target's byte
// order. The debugger implements it; memory blocks only read through it.
class TargetMemoryAccess
{
public:
    virtual ~TargetMemoryAccess() = default;
    virtual bool readTargetMemory(int kind, uint64_t address, uint32_t length,
                                  unsigned char *destination) = 0;
    virtual bool writeTargetMemory(int kind, uint64_t address, uint32_t length,
                                   const unsigned char *source) = 0;
    virtual bool isTargetBigEndian() const = 0;
};

// A cursor over the bytes of a value: typed unsigned values, byte runs,
// zero-terminated texts and bit fields, relative to a moving position.
class MemoryBlockInterface
{
public:
    virtual ~MemoryBlockInterface() = default;

    virtual int position() const = 0;
    virtual void seek(uint32_t offset) = 0;
    virtual void rewind() = 0;
    virtual void skip(int count) = 0;
    // n from 1 to 8; the position advances by n.
    virtual uint64_t readUint(int n) = 0;
    virtual void writeUint(uint64_t value, int n) = 0;
    virtual bool readBytes(uint32_t length, void *destination) = 0;
    virtual bool writeBytes(uint32_t length, const void *source) = 0;
    // Copies the text at the position (at most maxLength bytes, always
    // terminated inside them); returns its length, maxLength when no zero byte
    // came within the limit. The position does not move.
    virtual int readString(int maxLength, char *destination) = 0;
    // The bit field of the n-byte unit at position + byteOffset, as getBitField
    // and putBitField do it in the block's byte order. The position does not
    // move.
    virtual uint64_t readBitField(int byteOffset, int n, int bitOffset, int width, bool fromLow) = 0;
    virtual void writeBitField(uint64_t value, int byteOffset, int n, int bitOffset, int width,
                               bool fromLow) = 0;
};

// A block over bytes held in host memory. Accesses outside the bytes have no
// effect: reads give 0 (or leave the destination), writes do nothing, and the
// position stays.
class MemoryBlock : public MemoryBlockInterface
{
public:
    MemoryBlock(const QByteArray &bytes, bool bigEndian);

    int position() const override;
    void seek(uint32_t offset) override;
    void rewind() override;
    void skip(int count) override;
    uint64_t readUint(int n) override;
    void writeUint(uint64_t value, int n) override;
    bool readBytes(uint32_t length, void *destination) override;
    bool writeBytes(uint32_t length, const void *source) override;
    int readString(int maxLength, char *destination) override;
    uint64_t readBitField(int byteOffset, int n, int bitOffset, int width, bool fromLow) override;
    void writeBitField(uint64_t value, int byteOffset, int n, int bitOffset, int width,
                       bool fromLow) override;

    const QByteArray &bytes() const { return data; }
    int size() const { return static_cast<int>(data.size()); }

private:
    bool inside(int64_t from, int64_t length) const;
    unsigned char *at(int64_t offset);

    QByteArray data;
    int64_t cursor = 0;
    bool bigEndian;
};

// A block over target memory, read on demand through a TargetMemoryAccess
// with one cached chunk of up to 1024 bytes, so that the members of a
// structure or the elements of an array cost one target read, not one each.
class LazyMemoryBlock : public MemoryBlockInterface
{
public:
    static constexpr uint32_t chunkSize = 1024;

    // The access must outlive the block; kind selects the memory kind 0 to 3.
    LazyMemoryBlock(TargetMemoryAccess *access, int kind, uint64_t base, uint32_t size);

    int position() const override;
    void seek(uint32_t offset) override;
    void rewind() override;
    void skip(int count) override;
    uint64_t readUint(int n) override;
    void writeUint(uint64_t value, int n) override;
    // The target read's success (true when the cache served it); the position
    // always advances by length.
    bool readBytes(uint32_t length, void *destination) override;
    bool writeBytes(uint32_t length, const void *source) override;
    int readString(int maxLength, char *destination) override;
    uint64_t readBitField(int byteOffset, int n, int bitOffset, int width, bool fromLow) override;
    void writeBitField(uint64_t value, int byteOffset, int n, int bitOffset, int width,
                       bool fromLow) override;

private:
    bool fillCache(uint32_t length, void *destination);
    bool targetRead(uint64_t address, uint32_t length, unsigned char *destination);
    bool targetWrite(uint64_t address, uint32_t length, const unsigned char *source);
    void updateCache(int64_t from, uint32_t length, const unsigned char *source, bool written);

    TargetMemoryAccess *access;
    bool bigEndian;
    int kind;
    uint64_t base;
    uint32_t size;
    int64_t pos = 0;
    std::unique_ptr<unsigned char[]> cache;
    int64_t cacheStart = 0;
    uint32_t cacheLength = 0;
};
