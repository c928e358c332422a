#pragma once

#include <cstdint>

#include <QString>

class MemoryRange;
class MemoryRangeList;

// The memory of one target: block reads and writes, typed peeks and pokes in
// the target's byte order, fills, comparisons, erase, lock and unlock of
// ranges, the target's memory ranges and the largest piece each operation
// takes at once. A target supplies writeBlock, readBlock and memoryRanges;
// every other operation has a default built on those and is overridden where
// the hardware does better.
//
// Addresses are 64-bit, lengths and counts 32-bit. A chunk limit of
// NoChunkLimit means no limit; callers cut their work into pieces no larger
// than the limit of the operation they call. Failures of the primitives pass
// through as exceptions; the defaults report failed reads through their bool
// results, except the peeks and readString, which throw (a value that was not
// read is never handed on).
class TargetMemoryInterface
{
public:
    static constexpr uint32_t NoChunkLimit = 0xFFFFFFFFu;
    // The piece size of the chunked defaults (staging buffer) and of compareBlock.
    static constexpr uint32_t StagingSize = 256;
    static constexpr uint32_t ComparePieceSize = 1024;

    // byteOrder nonzero: big-endian. wordSize: bytes of a target word (1 to 8).
    TargetMemoryInterface(int byteOrder, int wordSize, bool erasable);
    TargetMemoryInterface(const TargetMemoryInterface &) = delete;
    TargetMemoryInterface &operator=(const TargetMemoryInterface &) = delete;
    virtual ~TargetMemoryInterface();

    virtual bool supportsDifferentialDownload() const;
    virtual bool needsErase() const;
    // Which whole-memory and range operations the region offers the
    // programming dialog; all of them in the base.
    virtual bool canEraseAll() const { return true; }
    virtual bool canEraseRange() const { return true; }
    virtual bool canLockAll() const { return true; }
    virtual bool canLockRange() const { return true; }
    virtual bool canUnlockAll() const { return true; }
    virtual bool canUnlockRange() const { return true; }
    // Which programming operations the region offers the Project window's
    // menu: erase, lock and unlock when it offers them whole or by range;
    // verification (reading back and comparing) on every memory.
    virtual bool canErase() const { return canEraseAll() || canEraseRange(); }
    virtual bool canVerify() const { return true; }
    virtual bool canLock() const { return canLockAll() || canLockRange(); }
    virtual bool canUnlock() const { return canUnlockAll() || canUnlockRange(); }
    // Bytes of an address of the region; twice this is the number of
    // hexadecimal digits an address is shown with.
    virtual int addressSize() const { return 4; }

    // The two primitives of every target.
    virtual void writeBlock(uint64_t address, uint32_t length, const unsigned char *data) = 0;
    virtual bool readBlock(uint64_t address, uint32_t length, unsigned char *buffer) = 0;

    // Characters (one per byte) up to a zero byte or maxLength bytes, read in
    // pieces of at most chunkSize bytes that never cross a multiple of
    // alignment. A chunk size or alignment of 0, or a failed read, throws.
    virtual QString readString(uint64_t address, uint32_t maxLength, uint32_t chunkSize, uint32_t alignment);
    virtual void writeChunk(uint64_t address, uint32_t length, const unsigned char *data, bool isLast);
    virtual void programChunk(uint64_t address, uint32_t length, const unsigned char *data, bool isLast);
    virtual bool readChunk(uint64_t address, uint32_t length, unsigned char *buffer);
    virtual void fillBlock(uint64_t address, uint32_t length, unsigned char byte);
    // Reads pieces of ComparePieceSize bytes; false at the first that differs
    // or cannot be read.
    virtual bool compareBlock(uint64_t address, uint32_t length, const unsigned char *data);

    virtual void beginErase();
    virtual void endErase();
    // Erases nothing; answers the requested range through the non-null outs.
    virtual void eraseRange(uint64_t address, uint32_t length, uint64_t *erasedAddress, uint32_t *erasedLength);
    virtual void eraseAll();
    virtual bool isErasable() const;
    // Whether the memory is blank, with the meaning and the result of
    // TargetInterface::blankCheck, so that a target that is its own memory
    // has one blank check. Throws "Blank check not possible on this target
    // interface".
    virtual bool blankCheck();
    virtual void lockRange(uint64_t address, uint32_t length);
    virtual void lockAll();
    virtual void unlockRange(uint64_t address, uint32_t length);
    virtual void unlockAll();

    virtual void writeUint16s(uint64_t address, uint32_t count, const uint16_t *values);
    virtual bool readUint16s(uint64_t address, uint32_t count, uint16_t *values);
    virtual void fillUint16s(uint64_t address, uint32_t count, uint16_t value);
    virtual void writeUint32s(uint64_t address, uint32_t count, const uint32_t *values);
    virtual bool readUint32s(uint64_t address, uint32_t count, uint32_t *values);
    virtual bool readUint64s(uint64_t address, uint32_t count, uint64_t *values);
    virtual void fillUint32s(uint64_t address, uint32_t count, uint32_t value);

    virtual void pokeByte(uint64_t address, unsigned char value);
    virtual unsigned char peekByte(uint64_t address);
    virtual void pokeUint16(uint64_t address, uint16_t value);
    virtual uint16_t peekUint16(uint64_t address);
    virtual void pokeUint32(uint64_t address, uint32_t value);
    virtual uint32_t peekUint32(uint64_t address);
    virtual void pokeUint64(uint64_t address, uint64_t value);
    virtual uint64_t peekUint64(uint64_t address);
    virtual void pokeWord(uint64_t address, uint64_t value);
    virtual uint64_t peekWord(uint64_t address);
    // Values of 1 to 8 bytes in target order; other sizes throw.
    virtual void pokeValue(uint64_t address, int size, uint64_t value);
    virtual uint64_t peekValue(uint64_t address, int size);

    virtual int byteOrder() const;
    virtual const MemoryRangeList &memoryRanges() = 0;

    // Two limits no caller asks for yet (a loader target answers 1024 for
    // the second).
    virtual uint32_t reservedChunkLimit1() const;
    virtual uint32_t maxWriteChunk() const;
    virtual uint32_t maxReadChunk() const;
    virtual uint32_t reservedChunkLimit2() const;
    virtual uint32_t maxFillChunk() const;
    virtual uint32_t maxEraseChunk() const;
    virtual uint32_t maxLockChunk() const;
    virtual uint32_t maxUnlockChunk() const;
    virtual uint32_t maxCompareChunk() const;

    // One range holds [address, address + length - 1] and is read-only
    // (access 1), or of access kind 3.
    bool isReadOnlyRange(uint64_t address, uint32_t length);
    bool isKind3Range(uint64_t address, uint32_t length);
    // Whether the access is refused by the memory ranges: the range holding
    // the first byte must allow it (read-write or read-only for reading,
    // read-write or write-only for writing); an access whose last byte lies
    // in another range is refused, except one that wraps from the end of a
    // range at 0xFFFFFFFF to a usable range starting at 0. `range` receives
    // the range that was judged (may be null).
    bool accessDenied(uint64_t address, uint32_t length, bool forReading, const MemoryRange **range);

    bool isBigEndian() const { return m_byteOrder != 0; }
    int wordSize() const { return m_wordSize; }
    int doubleWordSize() const { return m_doubleWordSize; }
    void setByteOrder(int byteOrder) { m_byteOrder = byteOrder; }
    void setDoubleWordSize(int size) { m_doubleWordSize = size; }

private:
    bool isRangeOfAccess(uint64_t address, uint32_t length, int access);
    [[noreturn]] static void throwReadFailed(const char *operation, uint64_t address);

    int m_byteOrder;
    int m_wordSize;
    bool m_erasable;
    int m_doubleWordSize;
};
