/*
 * Exercises a pool that hands out memory from chunks, and a map that marks fixed-size blocks of an
 * address range. Released chunks go onto a free list shared between pools, so a new pool may start
 * with a chunk that an earlier one gave back. Tests that run after others therefore accept any
 * chunk capacity from 8192 up.
 */
#include "support/scratchpool.h"

#include <QTest>

class TestScratchPool : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void smallBlocks();
    void largeChunkReused();
    void releasedChunkFilled();
    void currentPool();
    void blockMap();
    void blockMapEdges();
};

void TestScratchPool::smallBlocks()
{
    ScratchPool pool;
    char *a = static_cast<char *>(pool.allocate(1));
    char *b = static_cast<char *>(pool.allocate(1));
    // Sizes are rounded up to a multiple of 8: 1 byte takes 8, and 13 bytes take 16. A request for
    // 0 bytes still yields a pointer.
    QCOMPARE(b - a, 8);
    QCOMPARE(pool.chunkCapacity(), 8192u);
    QCOMPARE(reinterpret_cast<quintptr>(a) % 8, quintptr(0));
    char *c = static_cast<char *>(pool.allocate(13));
    QCOMPARE(c - b, 8);
    char *d = static_cast<char *>(pool.allocate(0));
    QCOMPARE(d - c, 16);
    // Rounding this size up to a multiple of 8 would wrap to 0 in 32 bits, so null is expected.
    QVERIFY(pool.allocate(0xFFFFFFFFu) == nullptr);
}

void TestScratchPool::largeChunkReused()
{
    void *chunkStart;
    {
        ScratchPool pool;
        chunkStart = pool.allocate(10000);
        QCOMPARE(pool.chunkCapacity(), 10000u);
        pool.release();
        QCOMPARE(pool.chunkCapacity(), 0u);
    }
    ScratchPool next;
    // The free list is searched from its front: the 10000-byte chunk was
    // released last, so a request of 8192 bytes or less takes it.
    QCOMPARE(next.allocate(100), chunkStart);
    QCOMPARE(next.chunkCapacity(), 10000u);
}

void TestScratchPool::releasedChunkFilled()
{
    ScratchPool pool;
    unsigned char *p = static_cast<unsigned char *>(pool.allocate(64));
    memset(p, 0, 64);
    pool.release();
    // Reading through the old pointer relies on the released chunk being kept on the free list,
    // not returned to the heap.
    for (int i = 0; i < 64; ++i)
        QCOMPARE(p[i], 0xFE);
    // A block larger than what is left of the chunk starts a new chunk.
    ScratchPool other;
    char *first = static_cast<char *>(other.allocate(8000));
    const uint32_t capacity = other.chunkCapacity();
    QVERIFY(capacity >= 8192);
    // With a capacity of 8192, this asks for 200 bytes while 192 are left.
    char *second = static_cast<char *>(other.allocate(capacity - 8000 + 8));
    QVERIFY(second < first || second >= first + capacity);
    QVERIFY(other.chunkCapacity() >= 8192);
}

void TestScratchPool::currentPool()
{
    ScratchPool pool;
    ScratchPool *previous = setCurrentScratchPool(&pool);
    void *a = scratchAlloc(24);
    void *b = scratchAlloc(8);
    QCOMPARE(static_cast<char *>(b) - static_cast<char *>(a), 24);
    // The setter returns the pool it replaces, so this call both restores the earlier state and
    // checks what was current.
    QCOMPARE(setCurrentScratchPool(previous), &pool);
    QVERIFY(scratchAlloc(8) != nullptr);
}

void TestScratchPool::blockMap()
{
    BlockMap map(0x1000, 0x100, 8);
    // The range ends before 0x1110, so it touches blocks 0 and 1. The result counts newly marked
    // blocks only, which is why the same call later gives 0 and the whole map gives 8 - 2 = 6.
    QCOMPARE(map.markRange(0x10F0, 0x20), 2);
    QVERIFY(map.isMarked(0));
    QVERIFY(map.isMarked(1));
    QVERIFY(!map.isMarked(2));
    QCOMPARE(map.markRange(0x10F0, 0x20), 0);
    QCOMPARE(map.markRange(0x10F0, 0), 0);
    QCOMPARE(map.markRange(0x1000, 0x800), 6);
    map.clear();
    QVERIFY(!map.isMarked(0));
}

void TestScratchPool::blockMapEdges()
{
    BlockMap map(0x1000, 0x100, 8);
    QCOMPARE(map.markRange(0x0, 0x1001), 1);       // reaches only block 0
    QCOMPARE(map.markRange(0x17FF, 0x1000), 1);    // runs past the end: block 7 only
    QCOMPARE(map.markRange(0x1800, 0x10), 0);      // after the map
    QCOMPARE(map.markRange(0xFFFFFF00u, 0x200), 0);  // would wrap round 32 bits
    QVERIFY(!map.isMarked(8));
    QVERIFY(!map.isMarked(0xFFFFFFFFu));
    BlockMap none(0, 0x100, 0);
    QCOMPARE(none.markRange(0, 0x100), 0);
    BlockMap zeroSize(0, 0, 4);
    QCOMPARE(zeroSize.markRange(0, 0x100), 0);
}

QTEST_APPLESS_MAIN(TestScratchPool)
#include "tst_scratchpool.moc"
