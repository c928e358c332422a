#include "support/addresslineindex.h"

#include <QTest>

class TestAddressLineIndex : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lookups_data();
    void lookups();
    void zeroLength();
    void sharedAndNestedSpans_data();
    void sharedAndNestedSpans();
    void empty();
    void largeListing();
    void clear();
};

void TestAddressLineIndex::lookups_data()
{
    QTest::addColumn<quint64>("address");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("within"); // the line whose span holds it, 0 for none
    QTest::newRow("start of line 4") << quint64(0x102) << true << 4 << 4;
    QTest::newRow("inside line 4") << quint64(0x103) << false << 0 << 4;
    QTest::newRow("last byte of line 4") << quint64(0x105) << false << 0 << 4;
    QTest::newRow("just past line 4") << quint64(0x106) << false << 0 << 0;
    QTest::newRow("start of line 3") << quint64(0x100) << true << 3 << 3;
    QTest::newRow("inside line 3") << quint64(0x101) << false << 0 << 3;
    QTest::newRow("before all") << quint64(0xFF) << false << 0 << 0;
    QTest::newRow("after all") << quint64(0x200) << false << 0 << 0;
    QTest::newRow("highest address") << ~quint64(0) << false << 0 << 0;
}

void TestAddressLineIndex::lookups()
{
    QFETCH(quint64, address);
    QFETCH(bool, found);
    QFETCH(int, line);
    QFETCH(int, within);
    AddressLineIndex index;
    index.add(4, 0x102, 4);  // added out of order
    index.add(3, 0x100, 2);
    index.sort();
    int got = 0;
    QCOMPARE(index.lineOfAddress(address, &got), found);
    if (found)
        QCOMPARE(got, line);
    int holding = 0;
    QCOMPARE(index.lineContaining(address, &holding), within != 0);
    if (within != 0)
        QCOMPARE(holding, within);
    uint64_t a = 0;
    uint32_t length = 0;
    QVERIFY(index.addressOfLine(3, &a, &length));
    QCOMPARE(a, quint64(0x100));
    QCOMPARE(length, 2u);
    QVERIFY(!index.addressOfLine(5, &a, &length));
    QVERIFY(!index.addressOfLine(1, &a, &length));
}

void TestAddressLineIndex::zeroLength()
{
    AddressLineIndex index;
    index.add(7, 0x400, 0);
    index.sort();
    int line;
    QVERIFY(!index.lineOfAddress(0x400, &line));
    QVERIFY(!index.lineContaining(0x400, &line));
    uint64_t a;
    uint32_t length;
    QVERIFY(index.addressOfLine(7, &a, &length));
    QCOMPARE(a, quint64(0x400));
    QCOMPARE(length, 0u);
}

void TestAddressLineIndex::sharedAndNestedSpans_data()
{
    QTest::addColumn<quint64>("address");
    QTest::addColumn<int>("line");   // lineOfAddress, 0 for none
    QTest::addColumn<int>("within"); // lineContaining, 0 for none
    QTest::newRow("start of the outer span") << quint64(0x100) << 1 << 1;
    // A label line (length 0) at an instruction's address hides neither.
    QTest::newRow("start shared with a line of length 0") << quint64(0x102) << 2 << 2;
    QTest::newRow("in the outer span past the inner one") << quint64(0x105) << 0 << 1;
    QTest::newRow("past both") << quint64(0x108) << 0 << 0;
    QTest::newRow("length 0 added first") << quint64(0x200) << 5 << 5;
    QTest::newRow("inside it") << quint64(0x203) << 0 << 5;
    QTest::newRow("just past it") << quint64(0x204) << 0 << 0;
}

// Listings where entries share a start or one span lies inside another:
// each address is found in a span that holds it.
void TestAddressLineIndex::sharedAndNestedSpans()
{
    QFETCH(quint64, address);
    QFETCH(int, line);
    QFETCH(int, within);
    AddressLineIndex index;
    index.add(1, 0x100, 8);
    index.add(2, 0x102, 2);
    index.add(3, 0x102, 0);
    index.add(4, 0x200, 0);
    index.add(5, 0x200, 4);
    index.sort();
    int got = 0;
    QCOMPARE(index.lineOfAddress(address, &got), line != 0);
    if (line != 0)
        QCOMPARE(got, line);
    int holding = 0;
    QCOMPARE(index.lineContaining(address, &holding), within != 0);
    if (within != 0)
        QCOMPARE(holding, within);
}

void TestAddressLineIndex::empty()
{
    AddressLineIndex index;
    index.sort();
    int line;
    uint64_t a;
    uint32_t length;
    QVERIFY(index.isEmpty());
    QVERIFY(!index.lineOfAddress(0, &line));
    QVERIFY(!index.addressOfLine(0, &a, &length));
}

void TestAddressLineIndex::largeListing()
{
    AddressLineIndex index;
    const int count = 200000;
    for (int i = count - 1; i >= 0; --i)
        index.add(i * 2, 0x8000000ull + uint64_t(i) * 4, 4);
    index.sort();
    for (int i = 0; i < count; i += 997) {
        int line = -1;
        QVERIFY(index.lineOfAddress(0x8000000ull + uint64_t(i) * 4, &line));
        QCOMPARE(line, i * 2);
        uint64_t a;
        uint32_t length;
        QVERIFY(index.addressOfLine(i * 2, &a, &length));
        QCOMPARE(a, 0x8000000ull + uint64_t(i) * 4);
        QVERIFY(!index.addressOfLine(i * 2 + 1, &a, &length));
    }
}

void TestAddressLineIndex::clear()
{
    AddressLineIndex index;
    index.texts << QStringLiteral("  mov r0, r1");
    index.add(0, 0x10, 2);
    index.sort();
    QVERIFY(!index.isEmpty());
    index.clear();
    QVERIFY(index.isEmpty());
    QVERIFY(index.texts.isEmpty());
    int line;
    QVERIFY(!index.lineOfAddress(0x10, &line));
}

QTEST_APPLESS_MAIN(TestAddressLineIndex)
#include "tst_addresslineindex.moc"
