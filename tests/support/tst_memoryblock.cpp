/*
 * Tests MemoryBlock, which works on bytes handed to it, and LazyMemoryBlock, which fetches bytes
 * from a target when they are read. In both, integer and byte accesses advance a position, while
 * strings and bit fields start from it and leave it alone. FakeTarget plays the target and records
 * the accesses, so the lazy tests check the values and also how many reads went out, where and how
 * long. Small reads are expected to share chunks of up to 1024 bytes.
 */
#include "support/byteorder.h"
#include "support/memoryblock.h"

#include <QTest>

// Target memory of the tests: bytes at a base address, with every read and
// write recorded.
class FakeTarget : public TargetMemoryAccess
{
public:
    struct Access
    {
        int kind;
        uint64_t address;
        uint32_t length;
        bool operator==(const Access &o) const
        {
            return kind == o.kind && address == o.address && length == o.length;
        }
    };

    FakeTarget(uint64_t base, int size, bool big) : base(base), memory(size, '\0'), big(big)
    {
        // The bytes run 1, 8, 15 and so on. As 7 is odd, 256 neighbouring bytes all differ, so a
        // read from a slightly wrong offset gives a wrong value.
        for (int i = 0; i < size; ++i)
            memory[i] = char(i * 7 + 1);
    }

    bool readTargetMemory(int kind, uint64_t address, uint32_t length, unsigned char *dest) override
    {
        // Recorded before the checks, so refused reads are listed too; lazyFailedChunkFallsBack()
        // depends on that.
        reads.append({kind, address, length});
        // The end of the read is exclusive: with failFrom at base + 64, four bytes at base + 60
        // still work and four at base + 61 fail.
        if (!inside(address, length) || (failFrom && address + length > failFrom))
            return false;
        memcpy(dest, memory.constData() + (address - base), length);
        return true;
    }

    bool writeTargetMemory(int kind, uint64_t address, uint32_t length, const unsigned char *src) override
    {
        writes.append({kind, address, length});
        if (!inside(address, length))
            return false;
        memcpy(memory.data() + (address - base), src, length);
        return true;
    }

    bool isTargetBigEndian() const override { return big; }

    bool inside(uint64_t address, uint32_t length) const
    {
        // The first comparison keeps address - base from wrapping. Subtracting before the length
        // is added avoids an overflow near the top of the address range.
        return address >= base && address - base + length <= uint64_t(memory.size());
    }

    uint64_t base;
    QByteArray memory;
    bool big;
    uint64_t failFrom = 0;  // reads reaching this address fail (0: none)
    QList<Access> reads;
    QList<Access> writes;
};

using Access = FakeTarget::Access;

class TestMemoryBlock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void blockReadUint();
    void blockBytesAndBounds();
    void blockString();
    void blockBitFields();
    void lazySequentialReadsShareAChunk();
    void lazyReadEndingAtBlockEndIsDirect();
    void lazyLargeReadIsDirect();
    void lazyValuesAndByteOrder();
    void lazyWriteKeepsCacheTrue();
    void lazyString();
    void lazyBitFields();
    void lazyFailedChunkFallsBack();
    void lazyBadKind();
};

void TestMemoryBlock::blockReadUint()
{
    MemoryBlock block(QByteArray::fromHex("01020304"), true);
    QCOMPARE(block.readUint(4), quint64(0x01020304));
    QCOMPARE(block.position(), 4);
    QCOMPARE(block.readUint(4), quint64(0));
    QCOMPARE(block.position(), 4);
    block.rewind();
    QCOMPARE(block.readUint(2), quint64(0x0102));
    MemoryBlock little(QByteArray::fromHex("01020304"), false);
    little.seek(1);
    // Position 1 starts at byte 02, so 02 03 04 read as little-endian give 0x040302.
    QCOMPARE(little.readUint(3), quint64(0x040302));
}

void TestMemoryBlock::blockBytesAndBounds()
{
    MemoryBlock block(QByteArray(8, '\0'), false);
    block.writeUint(0x1122334455667788ull, 8);
    QCOMPARE(block.bytes(), QByteArray::fromHex("8877665544332211"));
    block.writeUint(1, 1);  // past the end: nothing, position stays
    QCOMPARE(block.position(), 8);
    block.seek(6);
    // Four bytes do not fit at position 6 of 8. The write is refused as a whole and the position
    // stays, so the next two bytes land at 6 and 7.
    QVERIFY(!block.writeBytes(4, "abcd"));
    QVERIFY(block.writeBytes(2, "ab"));
    QCOMPARE(block.bytes().right(2), QByteArray("ab"));
    block.skip(-4);
    char out[4] = {'x', 'x', 'x', 'x'};
    QVERIFY(block.readBytes(4, out));
    // From position 4 on, 44 33 are left from the integer and 61 62 are "ab".
    QCOMPARE(QByteArray(out, 4), QByteArray::fromHex("44336162"));
    block.skip(-20);  // before the start: no access
    QCOMPARE(block.readUint(1), quint64(0));
    QVERIFY(!block.readBytes(1, out));
}

void TestMemoryBlock::blockString()
{
    MemoryBlock block(QByteArray("hi\0there", 8), false);
    char out[16];
    memset(out, 'x', sizeof out);
    QCOMPARE(block.readString(16, out), 2);
    QCOMPARE(QByteArray(out), QByteArray("hi"));
    QCOMPARE(block.position(), 0);
    // No zero byte before the block's end: stops there, still terminated.
    block.seek(3);
    memset(out, 'x', sizeof out);
    QCOMPARE(block.readString(16, out), 5);
    QCOMPARE(QByteArray(out), QByteArray("there"));
    // The limit comes first.
    memset(out, 'x', sizeof out);
    // The limit includes the terminating zero, so only "th" fits. The result is then the limit, 3,
    // and not the length of the copied text.
    QCOMPARE(block.readString(3, out), 3);
    QCOMPARE(QByteArray(out), QByteArray("th"));
    QCOMPARE(block.readString(0, out), 0);
}

void TestMemoryBlock::blockBitFields()
{
    MemoryBlock block(QByteArray::fromHex("0070FF"), false);
    block.seek(1);
    // Offset 0 from position 1 is the byte 0x70. Three bits from bit 4, counted from the least
    // significant one, give 0x70 >> 4 = 7; writing 2 there leaves 2 << 4 = 0x20.
    QCOMPARE(block.readBitField(0, 1, 4, 3, true), quint64(7));
    QCOMPARE(block.position(), 1);
    block.writeBitField(2, 0, 1, 4, 3, true);
    QCOMPARE(block.bytes(), QByteArray::fromHex("0020FF"));
    QCOMPARE(block.position(), 1);
    // Two bytes at offset 1 from position 1 would be bytes 2 and 3, but the block ends after byte
    // 2.
    QCOMPARE(block.readBitField(1, 2, 0, 4, true), quint64(0));  // past the end
    block.writeBitField(1, 1, 2, 0, 4, true);
    QCOMPARE(block.bytes(), QByteArray::fromHex("0020FF"));
}

void TestMemoryBlock::lazySequentialReadsShareAChunk()
{
    FakeTarget target(0x20000000, 8192, false);
    LazyMemoryBlock block(&target, 1, 0x20000000, 4096);
    for (int i = 0; i < 3; ++i)
        block.readUint(4);
    QCOMPARE(target.reads, (QList<Access>{{1, 0x20000000, 1024}}));
    block.seek(2000);
    QCOMPARE(block.readUint(4), quint64(getUintN(reinterpret_cast<const unsigned char *>(target.memory.constData()), 2000, 4, false)));
    // Position 2000 is outside the loaded bytes 0 to 1023, so a new chunk is read, starting at the
    // position itself.
    QCOMPARE(target.reads, (QList<Access>{{1, 0x20000000, 1024}, {1, 0x20000000 + 2000, 1024}}));
    QCOMPARE(block.position(), 2004);
    // Near the end the chunk is shorter than 1024 bytes.
    block.seek(3500);
    block.readUint(2);
    // The block has 4096 - 3500 = 596 bytes left. The target holds 8192, so it is the end of the
    // block that shortens the chunk.
    QCOMPARE(target.reads.last(), (Access{1, 0x20000000 + 3500, 596}));
}

void TestMemoryBlock::lazyReadEndingAtBlockEndIsDirect()
{
    FakeTarget target(0x1000, 64, false);
    LazyMemoryBlock block(&target, 0, 0x1000, 8);
    char out[8];
    QVERIFY(block.readBytes(8, out));
    QCOMPARE(target.reads, (QList<Access>{{0, 0x1000, 8}}));
    QCOMPARE(QByteArray(out, 8), target.memory.left(8));
}

void TestMemoryBlock::lazyLargeReadIsDirect()
{
    FakeTarget target(0, 8192, false);
    LazyMemoryBlock block(&target, 2, 0, 8192);
    QByteArray out(2048, '\0');
    QVERIFY(block.readBytes(2048, out.data()));
    // The read is longer than a chunk and goes out as one access, not as two of 1024 bytes.
    QCOMPARE(target.reads, (QList<Access>{{2, 0, 2048}}));
    QCOMPARE(out, target.memory.left(2048));
    QCOMPARE(block.position(), 2048);
}

void TestMemoryBlock::lazyValuesAndByteOrder()
{
    // LazyMemoryBlock takes no byte order of its own, so the big-endian results below come from
    // the target's setting.
    FakeTarget target(0x100, 256, true);
    target.memory.replace(0, 8, QByteArray::fromHex("0102030405060708"));
    LazyMemoryBlock block(&target, 3, 0x100, 256);
    QCOMPARE(block.readUint(2), quint64(0x0102));
    QCOMPARE(block.readUint(3), quint64(0x030405));
    QCOMPARE(block.readUint(3), quint64(0x060708));
    QCOMPARE(target.reads.size(), 1);
}

void TestMemoryBlock::lazyWriteKeepsCacheTrue()
{
    FakeTarget target(0x100, 256, false);
    LazyMemoryBlock block(&target, 0, 0x100, 256);
    block.readUint(4);  // loads a chunk
    block.seek(8);
    block.writeUint(0xCAFEBABE, 4);
    // The write reaches the target at once, at 0x100 + 8, and does not wait for a later flush.
    QCOMPARE(target.writes, (QList<Access>{{0, 0x108, 4}}));
    QCOMPARE(target.memory.mid(8, 4), QByteArray::fromHex("BEBAFECA"));
    block.seek(8);
    QCOMPARE(block.readUint(4), quint64(0xCAFEBABE));
    QCOMPARE(target.reads.size(), 1);  // served by the updated chunk
}

void TestMemoryBlock::lazyString()
{
    FakeTarget target(0x100, 256, false);
    target.memory.replace(16, 6, QByteArray("hello\0", 6));
    LazyMemoryBlock block(&target, 0, 0x100, 256);
    block.seek(16);
    char out[32];
    QCOMPARE(block.readString(32, out), 5);
    QCOMPARE(QByteArray(out), QByteArray("hello"));
    QCOMPARE(block.position(), 16);
    QCOMPARE(block.readString(3, out), 3);
    QCOMPARE(QByteArray(out), QByteArray("he"));
    QCOMPARE(block.readString(0, out), 0);
}

void TestMemoryBlock::lazyBitFields()
{
    FakeTarget target(0x100, 256, false);
    target.memory[20] = char(0x70);
    LazyMemoryBlock block(&target, 0, 0x100, 256);
    block.seek(16);
    QCOMPARE(block.readBitField(4, 1, 4, 3, true), quint64(7));
    QCOMPARE(block.position(), 16);
    block.writeBitField(2, 4, 1, 4, 3, true);
    QCOMPARE(block.position(), 16);
    QCOMPARE(target.memory[20], char(0x20));
    // Position 16 plus offset 4 gives 0x100 + 20, and only the one byte holding the field is
    // written.
    QCOMPARE(target.writes, (QList<Access>{{0, 0x100 + 20, 1}}));
    QCOMPARE(block.readBitField(4, 1, 4, 3, true), quint64(2));
}

void TestMemoryBlock::lazyFailedChunkFallsBack()
{
    // The chunk would reach unreadable memory; the small read itself works.
    FakeTarget target(0x100, 256, false);
    target.failFrom = 0x100 + 64;
    LazyMemoryBlock block(&target, 0, 0x100, 256);
    QCOMPARE(block.readUint(4), quint64(getUintN(reinterpret_cast<const unsigned char *>(target.memory.constData()), 0, 4, false)));
    // After the request for all 256 bytes fails, just the four wanted bytes are read; they end at
    // 0x104, below the limit of 0x140.
    QCOMPARE(target.reads, (QList<Access>{{0, 0x100, 256}, {0, 0x100, 4}}));
    block.seek(100);
    char out[4];
    QVERIFY(!block.readBytes(4, out));
    // Unlike in MemoryBlock, a failed read still moves the position, here from 100 to 104.
    QCOMPARE(block.position(), 104);
}

void TestMemoryBlock::lazyBadKind()
{
    FakeTarget target(0, 64, false);
    // The kind 4 is refused before the target is asked, so no access is recorded, yet the position
    // moves on. The other tests use the kinds 0 to 3.
    LazyMemoryBlock block(&target, 4, 0, 64);
    char out[4];
    QVERIFY(!block.readBytes(4, out));
    QCOMPARE(block.position(), 4);
    QVERIFY(target.reads.isEmpty());
    QVERIFY(!block.writeBytes(4, out));
    QVERIFY(target.writes.isEmpty());
}

QTEST_APPLESS_MAIN(TestMemoryBlock)
#include "tst_memoryblock.moc"
