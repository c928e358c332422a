#include "support/largeheappages.h"

#include <QFile>
#include <QTest>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Each test topic runs in a process of its own, so the heap set up here is
// this test's alone.
class TestLargeHeapPages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void newBlocksStartOnLargePageBoundary();
    void heapStaysUsable();
    void firstLargePageIsHuge();

private:
    std::uintptr_t m_first = 0;
};

namespace {

constexpr std::uintptr_t largePage = std::uintptr_t(2) << 20;

// How much of the process's anonymous memory the kernel backs by huge pages.
qint64 anonymousHugeKilobytes()
{
    QFile smaps(QStringLiteral("/proc/self/smaps_rollup"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        if (line.startsWith("AnonHugePages:"))
            return line.mid(14).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

bool hugePagesOnAdvice()
{
    QFile mode(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return mode.open(QIODevice::ReadOnly) && !mode.readAll().contains("[never]");
}

} // namespace

void TestLargeHeapPages::initTestCase()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer brings an allocator of its own");
#endif
    preferLargeHeapPages();
    // Larger than any block the thread cache or the small bins keep, smaller
    // than what is mapped on its own: it comes from the heap's top.
    void *block = std::malloc(256 << 10);
    QVERIFY(block);
    m_first = reinterpret_cast<std::uintptr_t>(block);
    std::memset(block, 1, 256 << 10);
}

// The small pages between the heap's old top and the next boundary are
// filled once; what is allocated afterwards lies on the large pages.
void TestLargeHeapPages::newBlocksStartOnLargePageBoundary()
{
    const std::uintptr_t offset = m_first % largePage;
    QVERIFY2(offset < 64, qPrintable(QStringLiteral("first block %1 bytes past a boundary").arg(offset)));
}

void TestLargeHeapPages::heapStaysUsable()
{
    std::vector<void *> blocks;
    for (int i = 0; i < 20000; ++i) {
        const std::size_t size = 16 + std::size_t(i % 97) * 40;
        void *block = std::malloc(size);
        QVERIFY(block);
        std::memset(block, i & 0xFF, size);
        blocks.push_back(block);
        if (i % 3 == 0) {
            std::free(blocks.front());
            blocks.erase(blocks.begin());
        }
    }
    for (void *block : blocks)
        std::free(block);
    void *large = std::malloc(std::size_t(40) << 20);
    QVERIFY(large);
    std::memset(large, 2, std::size_t(40) << 20);
    std::free(large);
}

void TestLargeHeapPages::firstLargePageIsHuge()
{
    if (!hugePagesOnAdvice())
        QSKIP("the kernel offers no transparent huge pages here");
    QVERIFY2(anonymousHugeKilobytes() >= 2048, "the heap's first large page is not backed by a huge page");
}

QTEST_APPLESS_MAIN(TestLargeHeapPages)
#include "tst_largeheappages.moc"
