/*
 * Checks inclusive address ranges, the list that keeps them sorted by low bound, and the memory
 * image built on such ranges. Table tests write ranges as text: addAll parses it through accessOf
 * into a MemoryRangeList, and describe turns a list back into text, so a whole list is compared as
 * one string. The other tests call the classes directly, mostly with addresses at or next to the
 * ends of a range, where an error of one byte shows. Lists and images are local to their test
 * function, so the tests share no state.
 */
#include "support/memoryrange.h"

#include <QTest>

// One range per entry "low:high:access" (access r = readwrite, o = readonly,
// w = writeonly), added in order with or without merging; the expected list
// is written the same way.
using RangeSpec = QList<QStringList>;

// Text other than "o" or "w" means ReadWrite, including the empty string of an entry without a
// third field, so "10:1f" and "10:1f:r" give the same range.
static int accessOf(const QString &s)
{
    return s == QLatin1String("o") ? MemoryRange::ReadOnly
         : s == QLatin1String("w") ? MemoryRange::WriteOnly
                                   : MemoryRange::ReadWrite;
}

static void addAll(MemoryRangeList &list, const QString &text, bool merge)
{
    // Skipping empty parts turns "" into no entries, which the empty-list rows rely on; a single
    // empty entry would have no f[1] to read.
    const QStringList entries = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        const QStringList f = entry.split(QLatin1Char(':'));
        // Bounds are hexadecimal without a prefix. Text that does not parse becomes 0 with no
        // failure, so a typo in a row silently changes the range. Both bounds are required, while
        // f.value(2) gives an empty string when the access is left out.
        list.addRange(f[0].toULongLong(nullptr, 16), f[1].toULongLong(nullptr, 16), accessOf(f.value(2)),
                      merge);
    }
}

// Writes the access letter even for readwrite, so expected strings need the ":r" that added text
// may omit: "20:2f" comes back as "20:2f:r".
static QString describe(const MemoryRangeList &list)
{
    QStringList out;
    for (const MemoryRange &r : list) {
        const char *a = r.access() == MemoryRange::ReadOnly ? "o" : r.access() == MemoryRange::WriteOnly ? "w" : "r";
        out << QStringLiteral("%1:%2:%3").arg(r.low(), 0, 16).arg(r.high(), 0, 16).arg(QLatin1String(a));
    }
    return out.join(QLatin1Char(' '));
}

// Qt Test runs the private slots in declaration order. A slot named with the suffix _data is not a
// test itself: it fills the table for the slot of the same name, which then runs once per row.
class TestMemoryRange : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rangeBasics();
    void merge_data();
    void merge();
    void covers_data();
    void covers();
    void listQueries();
    void intersectsAndCoveredBy_data();
    void intersectsAndCoveredBy();
    void byteCount();
    void eraseAndClear();
    void image();
    void imageByteOrder();
    void imageSpansFail();
    void hugeRegionHasNoBuffer();
};

void TestMemoryRange::rangeBasics()
{
    // Bounds given high first are swapped. Both ends belong to the range, so its size is 0x30 -
    // 0x10 + 1 = 0x21.
    MemoryRange r(0x30, 0x10, MemoryRange::ReadOnly, "text");
    QCOMPARE(r.low(), quint64(0x10));
    QCOMPARE(r.high(), quint64(0x30));
    QCOMPARE(r.size(), 0x21u);
    QCOMPARE(r.name(), QByteArray("text"));
    QVERIFY(MemoryRange(1, 2).name().isNull());
    QVERIFY(r.containsAddress(0x10) && r.containsAddress(0x30) && !r.containsAddress(0x31));
    // One shared end byte is enough for an overlap, here 0x10 and in the next check 0x30.
    QVERIFY(r.overlaps(MemoryRange(0x0, 0x10)));
    QVERIFY(r.overlaps(MemoryRange(0x30, 0x40)));
    QVERIFY(r.overlaps(MemoryRange(0x0, 0x40)));
    QVERIFY(r.overlaps(MemoryRange(0x11, 0x12)));
    QVERIFY(!r.overlaps(MemoryRange(0x31, 0x40)));
    QVERIFY(r.contains(0x10, 0x30));
    QVERIFY(!r.contains(0x0F, 0x30));
    // The full 64-bit range holds 2^64 bytes, which wraps to 0, so a size of 0 does not mean an
    // empty range.
    QCOMPARE(MemoryRange(0, ~quint64(0)).size(), 0u);
}

void TestMemoryRange::merge_data()
{
    QTest::addColumn<QString>("added");
    QTest::addColumn<bool>("merge");
    QTest::addColumn<QString>("expected");
    QTest::newRow("adjacent joined") << "10:1f 20:2f" << true << "10:2f:r";
    QTest::newRow("adjacent below joined") << "20:2f 10:1f" << true << "10:2f:r";
    QTest::newRow("different access kept") << "20:2f:o 10:1f" << true << "10:1f:r 20:2f:o";
    QTest::newRow("no merge keeps overlap") << "10:2f 20:3f" << false << "10:2f:r 20:3f:r";
    QTest::newRow("bounds reversed") << "30:10" << true << "10:30:r";
    // 18:58 touches the three readwrite ranges and joins them into 10:5f. The readonly 40:47 stays
    // separate although it now lies inside the joined range.
    QTest::newRow("three overlapped")
        << "10:1f 30:3f 50:5f 40:47:o 18:58" << true << "10:5f:r 40:47:o";
    QTest::newRow("inside existing") << "10:5f 20:30" << true << "10:5f:r";
    // ffffffff + 1 is 100000000, so these two are adjacent, yet a merge must not cross the 32-bit
    // border, in whichever order they are added.
    QTest::newRow("32-bit end not joined")
        << "f0000000:ffffffff 100000000:10000ffff" << true << "f0000000:ffffffff:r 100000000:10000ffff:r";
    QTest::newRow("32-bit end not joined other way")
        << "100000000:10000ffff f0000000:ffffffff" << true << "f0000000:ffffffff:r 100000000:10000ffff:r";
    // 0 - 1 and ffffffffffffffff + 1 both wrap, which would make the two ends of the address space
    // look adjacent.
    QTest::newRow("zero low side not wrapped") << "0:f ffffffffffffff00:ffffffffffffffff" << true
                                                << "0:f:r ffffffffffffff00:ffffffffffffffff:r";
    // The last range closes the hole between two existing ones, so a merge has to join on both
    // sides.
    QTest::newRow("chain of adjacent") << "10:1f 30:3f 20:2f" << true << "10:3f:r";
    QTest::newRow("equal lows: newest first") << "10:1f:o 10:2f" << false << "10:2f:r 10:1f:o";
    QTest::newRow("sorted on insert") << "50:5f 10:1f 30:3f" << false << "10:1f:r 30:3f:r 50:5f:r";
}

void TestMemoryRange::merge()
{
    QFETCH(QString, added);
    QFETCH(bool, merge);
    QFETCH(QString, expected);
    MemoryRangeList list;
    addAll(list, added, merge);
    QCOMPARE(describe(list), expected);
}

void TestMemoryRange::covers_data()
{
    QTest::addColumn<QString>("ranges");
    QTest::addColumn<quint64>("low");
    QTest::addColumn<quint64>("high");
    QTest::addColumn<bool>("covered");
    QTest::newRow("two readwrite") << "1000:1fff 2000:2fff" << quint64(0x1000) << quint64(0x2fff) << true;
    // The addresses have no gap, but the readonly second half breaks the coverage.
    QTest::newRow("second readonly") << "1000:1fff 2000:2fff:o" << quint64(0x1000) << quint64(0x2fff) << false;
    QTest::newRow("reversed bounds") << "1000:1fff 2000:2fff" << quint64(0x2fff) << quint64(0x1000) << true;
    QTest::newRow("inside one") << "1000:1fff" << quint64(0x1100) << quint64(0x1200) << true;
    // Only address 2000 is missing, and that is enough to fail.
    QTest::newRow("gap") << "1000:1fff 2001:2fff" << quint64(0x1000) << quint64(0x2fff) << false;
    QTest::newRow("start outside") << "1000:1fff" << quint64(0xfff) << quint64(0x1000) << false;
    QTest::newRow("past the end") << "1000:1fff 2000:2fff" << quint64(0x1000) << quint64(0x3000) << false;
    // The walk goes from 1000 to 1fff, on to 27ff by the second range, and reaches 3000 in the
    // third.
    QTest::newRow("overlapping chain") << "1000:1fff 1800:27ff 2700:37ff" << quint64(0x1000)
                                       << quint64(0x3000) << true;
    QTest::newRow("empty list") << "" << quint64(0) << quint64(0) << false;
}

void TestMemoryRange::covers()
{
    QFETCH(QString, ranges);
    QFETCH(quint64, low);
    QFETCH(quint64, high);
    QFETCH(bool, covered);
    MemoryRangeList list;
    // Added without merging, so covers() itself has to step from one range to the next.
    addAll(list, ranges, false);
    QCOMPARE(list.covers(low, high), covered);
}

void TestMemoryRange::listQueries()
{
    MemoryRangeList list;
    list.addRange(0x100, 0x1ff, MemoryRange::ReadOnly, false, "a");
    list.addRange(0x180, 0x2ff, MemoryRange::ReadWrite, false, "b");
    // 0x190 lies in both ranges, and the one with the lower start is found first.
    QCOMPARE(list.findAddress(0x190)->name(), QByteArray("a"));
    QCOMPARE(list.findAddress(0x200)->name(), QByteArray("b"));
    QVERIFY(!list.findAddress(0x300));
    // "a" holds 0x1f0 but ends at 0x1ff, so the search must go on to "b", which holds both ends.
    QCOMPARE(list.findContaining(0x1f0, 0x210)->name(), QByteArray("b"));
    QVERIFY(!list.findContaining(0x0f0, 0x210));
    // Reversed bounds are accepted: 0x2ff to 0x350 shares just the last byte of "b".
    QVERIFY(list.overlaps(0x350, 0x2ff));
    QVERIFY(!list.overlaps(0x300, 0x400));
    QVERIFY(list.overlaps(0x0, 0x1000));
}

void TestMemoryRange::intersectsAndCoveredBy_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("intersects");
    QTest::addColumn<bool>("aCoveredByB");
    QTest::newRow("both empty") << "" << "" << false << true;
    QTest::newRow("a empty") << "" << "10:1f" << false << true;
    QTest::newRow("b empty") << "10:1f" << "" << false << false;
    QTest::newRow("disjoint") << "10:1f 40:4f" << "20:3f 50:5f" << false << false;
    QTest::newRow("touching") << "10:20" << "20:30" << true << false;
    QTest::newRow("inside") << "12:14 32:34" << "10:1f 30:3f" << true << true;
    // 18:38 lies within the union of both ranges but in neither alone, so isCoveredBy says no,
    // where covers() would join neighbours.
    QTest::newRow("straddles two") << "18:38" << "10:1f 20:3f" << true << false;
    QTest::newRow("long early range") << "0:ff" << "10:1f 80:8f" << true << false;
    // 10:1f starts nearer to 80 but ends before it; the holder is the earlier 0:ff, so looking at
    // the closest lower start alone is not enough.
    QTest::newRow("covered by long early") << "80:8f" << "0:ff 10:1f" << true << true;
}

void TestMemoryRange::intersectsAndCoveredBy()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, intersects);
    QFETCH(bool, aCoveredByB);
    MemoryRangeList la, lb;
    addAll(la, a, false);
    addAll(lb, b, false);
    QCOMPARE(la.intersects(lb), intersects);
    QCOMPARE(lb.intersects(la), intersects);
    QCOMPARE(la.isCoveredBy(lb), aCoveredByB);
}

void TestMemoryRange::byteCount()
{
    MemoryRangeList list;
    QCOMPARE(list.byteCount(true), 0u);
    QCOMPARE(list.byteCount(false), 0u);
    list.add(0x100, 0x1ff, false);
    list.add(0x400, 0x40f, false);
    QCOMPARE(list.byteCount(false), 0x110u);
    // True counts the span from the lowest to the highest address, gap included: 0x40f - 0x100 + 1
    // = 0x310. False adds up the ranges: 0x100 + 0x10 = 0x110.
    QCOMPARE(list.byteCount(true), 0x310u);
    QCOMPARE(list.count(), 2);
}

void TestMemoryRange::eraseAndClear()
{
    MemoryRangeList list;
    addAll(list, "10:1f 30:3f 50:5f", false);
    QCOMPARE(list.erase(1), 1);
    QCOMPARE(describe(list), QStringLiteral("10:1f:r 50:5f:r"));
    list.clear();
    QCOMPARE(list.count(), 0);
}

void TestMemoryRange::image()
{
    MemoryRangeList list;
    list.addRange(0x1000, 0x100f, MemoryRange::ReadWrite, false, "data");
    list.addRange(0x2000, 0x200f, MemoryRange::ReadOnly, false);
    MemoryImage image(list, false);
    QCOMPARE(image.regionCount(), 2);
    // The region was added as "data", but its name is not carried into the image.
    QVERIFY(image.regionRange(0).name().isNull());
    // Writing to a readonly region succeeds. It comes before fillReadWrite() so that the later
    // read shows the fill left this region alone.
    QVERIFY(image.write(0x2000, 4, "\x01\x02\x03\x04"));
    image.fillReadWrite();
    uint8_t b = 0;
    QVERIFY(image.readUint8(0x100f, &b));
    QCOMPARE(b, 0xCD);
    uint32_t w = 0;
    QVERIFY(image.readUint32(0x2000, &w));
    QCOMPARE(w, 0x04030201u);
    QVERIFY(!image.readUint8(0x1010, &b));
    uint32_t offset = 0;
    QVERIFY(image.bufferFor(0x2004, 4, &offset));
    QCOMPARE(offset, 4u);
    // Four bytes from 0x200e would end at 0x2011, past the region's last byte 0x200f.
    QVERIFY(!image.bufferFor(0x200e, 4, &offset));
}

void TestMemoryRange::imageByteOrder()
{
    MemoryImage big(true);
    // The reversed bounds give the region 0x0 to 0x10, which is 17 bytes.
    big.addRegion(0x10, 0x0, MemoryRange::ReadWrite);
    QVERIFY(big.writeUint64(0x0, 0x0102030405060708ull));
    QVERIFY(big.writeUint16(0x8, 0xA0B0));
    unsigned char raw[10];
    QVERIFY(big.read(0, 10, raw));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(raw), 10), QByteArray::fromHex("0102030405060708A0B0"));
    uint16_t h = 0;
    QVERIFY(big.readUint16(0x1, &h));
    QCOMPARE(h, 0x0203);
    uint64_t d = 0;
    QVERIFY(big.readUint64(0x9, &d));  // 0x9..0x10 is inside [0, 0x10]
    // One byte further, the read would end at 0x11, outside the region.
    QVERIFY(!big.readUint64(0xA, &d));
}

void TestMemoryRange::imageSpansFail()
{
    // Contiguous regions still do not serve one access across their border.
    MemoryImage image(false);
    image.addRegion(0x0, 0x7, MemoryRange::ReadWrite);
    image.addRegion(0x8, 0xF, MemoryRange::ReadWrite);
    uint32_t v;
    // Bytes 0x4 to 0x7 end exactly at the border and still fit; the two accesses below cross it.
    QVERIFY(image.writeUint32(0x4, 1));
    QVERIFY(!image.readUint32(0x6, &v));
    QVERIFY(!image.write(0x7, 2, "ab"));
}

void TestMemoryRange::hugeRegionHasNoBuffer()
{
    MemoryImage image(false);
    // The region spans 8 GiB. It can be added, but reads and writes in it fail, and
    // fillReadWrite() has to cope with the absent buffer.
    image.addRegion(0x0, 0x1FFFFFFFFull, MemoryRange::ReadWrite);
    image.fillReadWrite();
    uint8_t b;
    QVERIFY(!image.readUint8(0x10, &b));
    QVERIFY(!image.writeUint8(0x10, 1));
}

QTEST_APPLESS_MAIN(TestMemoryRange)
#include "tst_memoryrange.moc"
