// The pooled blocks of XML trees: blocks of every size class are distinct,
// aligned and whole while taken; freed blocks come back on the thread that
// freed them; chunks whose blocks all came back go back to the system, and
// an ended thread's chunks still in use go to the next thread that needs
// them; a block may be freed on another thread than the one that took it.
// Builds with the address sanitizer pool as well, with every block not in
// use poisoned.

#include "support/nodepool.h"

#include <QTest>

#include <algorithm>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define NODEPOOL_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NODEPOOL_TEST_SANITIZED 1
#endif
#endif

#ifdef NODEPOOL_TEST_SANITIZED
#include <sanitizer/asan_interface.h>
constexpr bool sanitized = true;
bool poisoned(const void *address)
{
    return __asan_address_is_poisoned(address) != 0;
}
#else
constexpr bool sanitized = false;
bool poisoned(const void *)
{
    return false;
}
#endif

class TestNodePool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blocks_data();
    void blocks();
    void freedBlocksReturn_data();
    void freedBlocksReturn();
    void endedThreadsBlocks();
    void freedOnAnotherThread();
    void chunksReturn_data();
    void chunksReturn();
    void allocator();
    void poisoning_data();
    void poisoning();
};

void TestNodePool::blocks_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("1 byte") << 1;
    QTest::newRow("one step") << 8;
    QTest::newRow("between steps") << 13;
    QTest::newRow("text node") << 72;
    QTest::newRow("largest pooled") << int(NodePool::maximumSize);
    QTest::newRow("beyond the pool") << int(NodePool::maximumSize) + 1;
    QTest::newRow("page") << 4096;
}

// Many live blocks of one size: none overlaps another, each is aligned to
// 8 bytes and keeps what was written over its whole size.
void TestNodePool::blocks()
{
    QFETCH(int, size);
    constexpr int count = 20000; // several chunks of the pool
    std::vector<unsigned char *> taken;
    for (int i = 0; i < count; ++i) {
        auto *block = static_cast<unsigned char *>(NodePool::allocate(size_t(size)));
        QVERIFY(block);
        QCOMPARE(reinterpret_cast<quintptr>(block) % 8, quintptr(0));
        std::memset(block, i & 0xFF, size_t(size));
        taken.push_back(block);
    }
    std::vector<unsigned char *> sorted = taken;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i)
        QVERIFY2(sorted[i] - sorted[i - 1] >= size, "blocks overlap");
    for (int i = 0; i < count; ++i) {
        const unsigned char *block = taken[size_t(i)];
        QVERIFY(std::all_of(block, block + size, [i](unsigned char c) { return c == (i & 0xFF); }));
    }
    for (unsigned char *block : taken)
        NodePool::release(block, size_t(size));
}

void TestNodePool::freedBlocksReturn_data()
{
    QTest::addColumn<int>("freedSize");
    QTest::addColumn<int>("askedSize");
    QTest::addColumn<bool>("sameClass");
    QTest::newRow("same size") << 48 << 48 << true;
    QTest::newRow("same step") << 41 << 48 << true;
    QTest::newRow("next step") << 48 << 56 << false;
}

// What a thread frees is what it takes next of that size class (and only
// of that class: a smaller block must not serve a larger size).
void TestNodePool::freedBlocksReturn()
{
    QFETCH(int, freedSize);
    QFETCH(int, askedSize);
    QFETCH(bool, sameClass);
    std::vector<void *> blocks;
    for (int i = 0; i < 100; ++i)
        blocks.push_back(NodePool::allocate(size_t(freedSize)));
    const std::set<void *> freed(blocks.begin(), blocks.end());
    for (void *block : blocks)
        NodePool::release(block, size_t(freedSize));
    std::vector<void *> again;
    for (int i = 0; i < 100; ++i)
        again.push_back(NodePool::allocate(size_t(askedSize)));
    const qsizetype reused = std::count_if(again.begin(), again.end(), [&](void *b) { return freed.count(b) != 0; });
    QCOMPARE(reused, sameClass ? 100 : 0);
    for (void *block : again)
        NodePool::release(block, size_t(askedSize));
}

// A thread that ends hands its chunks on: blocks it freed are taken by the
// next thread that needs blocks of that size, and blocks it took and left
// go back to that thread when they are freed, rather than the memory being
// lost.
void TestNodePool::endedThreadsBlocks()
{
    constexpr size_t size = NodePool::maximumSize - 8; // a class no other test uses
    constexpr int count = 50;                           // both halves in one chunk
    std::set<void *> freedByEnded;
    std::vector<void *> left;
    std::thread ending([&] {
        std::vector<void *> blocks;
        for (int i = 0; i < 2 * count; ++i)
            blocks.push_back(NodePool::allocate(size));
        for (int i = 0; i < count; ++i) {
            freedByEnded.insert(blocks[size_t(i)]);
            NodePool::release(blocks[size_t(i)], size);
        }
        left.assign(blocks.begin() + count, blocks.end());
    });
    ending.join();
    std::vector<void *> taken;
    std::thread taking([&] {
        for (int i = 0; i < count; ++i)
            taken.push_back(NodePool::allocate(size));
        for (void *block : left)
            NodePool::release(block, size);
        for (int i = 0; i < count; ++i)
            taken.push_back(NodePool::allocate(size));
    });
    taking.join();
    const std::set<void *> leftSet(left.begin(), left.end());
    const qsizetype reused =
        std::count_if(taken.begin(), taken.end(), [&](void *b) { return freedByEnded.count(b) != 0; });
    const qsizetype reusedLeft = std::count_if(taken.begin(), taken.end(), [&](void *b) { return leftSet.count(b) != 0; });
    QCOMPARE(reused, count);
    QCOMPARE(reusedLeft, count);
    for (void *block : taken)
        NodePool::release(block, size);
}

// Blocks taken on a worker and freed here (as a document parsed on a worker
// and dropped by the GUI thread) are this thread's to hand out next.
void TestNodePool::freedOnAnotherThread()
{
    constexpr size_t size = 200;
    std::vector<void *> blocks;
    std::thread worker([&] {
        for (int i = 0; i < 300; ++i) {
            void *block = NodePool::allocate(size);
            std::memset(block, 0x5A, size);
            blocks.push_back(block);
        }
    });
    worker.join();
    const std::set<void *> fromWorker(blocks.begin(), blocks.end());
    for (void *block : blocks)
        NodePool::release(block, size);
    std::vector<void *> again;
    for (int i = 0; i < 300; ++i)
        again.push_back(NodePool::allocate(size));
    const qsizetype reused = std::count_if(again.begin(), again.end(), [&](void *b) { return fromWorker.count(b) != 0; });
    QCOMPARE(reused, 300);
    for (void *block : again)
        NodePool::release(block, size);
}

void TestNodePool::chunksReturn_data()
{
    QTest::addColumn<bool>("freedElsewhere");
    QTest::newRow("freed by the taking thread") << false;
    QTest::newRow("freed by another thread") << true;
}

// A large tree's blocks, all freed, give their chunks back to the system
// (the blocks of a closed document are not kept for reuse), and a second
// tree of the same size holds as many chunks as the first. Blocks freed on
// another thread come back to their chunks at the owner's next call.
void TestNodePool::chunksReturn()
{
    QFETCH(bool, freedElsewhere);
    constexpr size_t size = 120;        // a class no other test uses
    constexpr int count = 100000;       // about 12 MB, some 180 chunks
    // Counted on a thread of its own, whose chunks no other test shares.
    // Counts relative to the start; a chunk an earlier test's thread left
    // may be adopted and freed, so they may end one below it.
    qint64 peaks[2] = {};
    qint64 kept[2] = {};
    std::thread worker([&] {
        const qint64 before = qint64(NodePool::chunkCount());
        for (int round = 0; round < 2; ++round) {
            std::vector<void *> tree;
            for (int i = 0; i < count; ++i)
                tree.push_back(NodePool::allocate(size));
            peaks[round] = qint64(NodePool::chunkCount()) - before;
            if (freedElsewhere) {
                std::thread([&] {
                    for (void *block : tree)
                        NodePool::release(block, size);
                }).join();
                NodePool::release(NodePool::allocate(size), size); // the owner's next call
            } else {
                for (void *block : tree)
                    NodePool::release(block, size);
            }
            kept[round] = qint64(NodePool::chunkCount()) - before;
        }
    });
    worker.join();
    QVERIFY(peaks[0] >= qint64(count * size / (64 * 1024)));
    QVERIFY2(kept[0] <= 1 && kept[1] <= 1, qPrintable(QStringLiteral("%1 and %2 chunks kept").arg(kept[0]).arg(kept[1])));
    QVERIFY2(qAbs(peaks[1] - peaks[0]) <= 1, qPrintable(QStringLiteral("%1 then %2 chunks").arg(peaks[0]).arg(peaks[1])));
}

// The allocator keeps a growing array's contents through every regrowth,
// past the pool's largest size too.
void TestNodePool::allocator()
{
    std::vector<quint64, NodePool::Allocator<quint64>> values;
    for (quint64 i = 0; i < 1000; ++i)
        values.push_back(i * 7);
    for (quint64 i = 0; i < 1000; ++i)
        QCOMPARE(values[size_t(i)], i * 7);
    values.resize(3);
    values.shrink_to_fit();
    QCOMPARE(values.back(), quint64(14));
}

void TestNodePool::poisoning_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("whole step") << 48;
    QTest::newRow("part of a step") << 41;
    QTest::newRow("smallest") << 1;
}

// Under the address sanitizer a block is addressable over its size while
// taken and not at all once freed; the blocks after the last one taken
// from a fresh chunk are poisoned until they are handed out. Elsewhere
// nothing is poisoned.
void TestNodePool::poisoning()
{
    QFETCH(int, size);
    QCOMPARE(NodePool::poisonsFreeBlocks(), sanitized);
    const auto step = size_t((size + 7) / 8 * 8);
    struct Seen
    {
        bool first, last, pastSize, nextBlock, freed, reused, reusedLast;
    } seen{};
    // On a thread of its own, in a class the other threads of these tests
    // leave alone: its block starts a fresh chunk, whose untouched blocks
    // follow it.
    std::thread worker([&] {
        auto *block = static_cast<unsigned char *>(NodePool::allocate(size_t(size)));
        std::memset(block, 0xA5, size_t(size));
        seen.first = poisoned(block);
        seen.last = poisoned(block + size - 1);
        seen.pastSize = poisoned(block + size);
        seen.nextBlock = poisoned(block + step);
        NodePool::release(block, size_t(size));
        seen.freed = poisoned(block);
        // Taken again, it is addressable again.
        auto *again = static_cast<unsigned char *>(NodePool::allocate(size_t(size)));
        seen.reused = again == block;
        seen.reusedLast = poisoned(again + size - 1);
        NodePool::release(again, size_t(size));
    });
    worker.join();
    QVERIFY(!seen.first);
    QVERIFY(!seen.last);
    QCOMPARE(seen.pastSize, sanitized);
    QCOMPARE(seen.nextBlock, sanitized);
    QCOMPARE(seen.freed, sanitized);
    QVERIFY(seen.reused);
    QVERIFY(!seen.reusedLast);
}

QTEST_GUILESS_MAIN(TestNodePool)
#include "tst_nodepool.moc"
