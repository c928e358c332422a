// The two-way index between addresses and source lines: the claim rules for
// one address, the order of a file's lines, the path choice and the range
// look-ups.
#include "objectfile/sourceaddressmap.h"

#include <QTest>

#include <cstdio>

class TestSourceAddressMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameFileHighestLineWins();
    void firstFileKeepsAddress();
    void sameLineLaterAddedFirst();
    void fileRecordEmptyPath();
    void lineAtExactOnly();
    void lineAtLineZero();
    void lineInRange_data();
    void lineInRange();
    void pathChoice_data();
    void pathChoice();
    void firstSuffixMatchDecides();
    void lowestAddress();
    void moveLineStart();
    void clearKeepsNothing();
    void addAfterLookUp();
    void dumpLayout();
};

void TestSourceAddressMap::sameFileHighestLineWins()
{
    SourceAddressMap map;
    map.add(Path(QStringLiteral("/src/a.c")), 7, 0x100);
    map.add(Path(QStringLiteral("/src/a.c")), 9, 0x100);
    QList<std::uint64_t> addresses;
    QVERIFY(map.findAddresses(Path(QStringLiteral("/src/a.c")), 9, addresses));
    QCOMPARE(addresses, QList<std::uint64_t>{0x100});
    QVERIFY(!map.hasLine(Path(QStringLiteral("/src/a.c")), 7));
    map.add(Path(QStringLiteral("/src/a.c")), 3, 0x100);
    QVERIFY(!map.hasLine(Path(QStringLiteral("/src/a.c")), 3));
    QCOMPARE(map.addressTable().size(), std::size_t(1));
    QCOMPARE(map.addressTable().front()->line, 9);
}

void TestSourceAddressMap::firstFileKeepsAddress()
{
    SourceAddressMap map;
    map.add(Path(QStringLiteral("/src/a.c")), 7, 0x100);
    map.add(Path(QStringLiteral("/src/b.c")), 9, 0x100);
    QString path;
    std::int32_t line = 0;
    std::uint64_t start = 0, end = 0;
    QVERIFY(map.lineAt(0x100, path, line, start, end));
    QCOMPARE(path, QString("/src/a.c"));
    QCOMPARE(line, 7);
    QVERIFY(!map.hasLine(Path(QStringLiteral("/src/b.c")), 9));
}

void TestSourceAddressMap::sameLineLaterAddedFirst()
{
    SourceAddressMap map;
    map.add(Path(QStringLiteral("/src/a.c")), 5, 0x200);
    map.add(Path(QStringLiteral("/src/a.c")), 5, 0x100);
    map.add(Path(QStringLiteral("/src/a.c")), 4, 0x300);
    QList<std::uint64_t> addresses;
    QVERIFY(map.findAddresses(Path(QStringLiteral("/src/a.c")), 5, addresses));
    QCOMPARE(addresses, (QList<std::uint64_t>{0x100, 0x200}));
    QList<std::uint32_t> narrow{7};
    QVERIFY(map.findAddresses32(Path(QStringLiteral("/src/a.c")), 5, narrow));
    QCOMPARE(narrow, (QList<std::uint32_t>{7, 0x100, 0x200}));
    QVERIFY(!map.findAddresses(Path(QStringLiteral("/src/a.c")), 6, addresses));
}

void TestSourceAddressMap::fileRecordEmptyPath()
{
    SourceAddressMap map;
    bool created = true;
    QVERIFY(!map.fileRecord(Path(), true, created));
    QVERIFY(!created);
    QVERIFY(!map.fileRecord(Path(QStringLiteral("/x.c")), false, created));
    SourceFileRecord *record = map.fileRecord(Path(QStringLiteral("/x.c")), true, created);
    QVERIFY(record && created);
    QCOMPARE(map.fileRecord(Path(QStringLiteral("/x.c")), true, created), record);
    QVERIFY(!created);
    QVERIFY(!map.addLine(nullptr, 1, 0x10));
}

void TestSourceAddressMap::lineAtExactOnly()
{
    SourceAddressMap map;
    map.add(Path(QStringLiteral("/a.c")), 1, 0x100);
    map.add(Path(QStringLiteral("/a.c")), 2, 0x110);
    QString path;
    std::int32_t line = 0;
    std::uint64_t start = 0, end = 0;
    QVERIFY(!map.lineAt(0x108, path, line, start, end));
    QVERIFY(map.lineAt(0x100, path, line, start, end));
    QCOMPARE(end, std::uint64_t(0x10f));
    QVERIFY(map.lineAt(0x110, path, line, start, end));
    QCOMPARE(start, std::uint64_t(0x110));
    QCOMPARE(end, std::uint64_t(0x110));
    QCOMPARE(line, 2);
}

void TestSourceAddressMap::lineAtLineZero()
{
    SourceAddressMap map;
    bool created = false;
    SourceFileRecord *file = map.fileRecord(Path(QStringLiteral("/a.c")), true, created);
    map.addLine(file, 0, 0x100);
    map.addLine(file, 12, 0x104);
    QString path;
    std::int32_t line = -1;
    std::uint64_t start = 0, end = 0;
    QVERIFY(map.lineAt(0x100, path, line, start, end));
    QCOMPARE(line, 12);
    std::uint32_t start32 = 0, end32 = 0;
    QVERIFY(map.lineAt32(0x100, path, line, start32, end32));
    QCOMPARE(end32, 0x103u);
}

void TestSourceAddressMap::lineInRange_data()
{
    QTest::addColumn<quint64>("address");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("line");
    QTest::addColumn<quint64>("start");
    QTest::addColumn<quint64>("end");
    // Rows 0x0f0 (line 1), 0x100 (line 10), 0x110 (line 11), 0x200 (line 20);
    // the function occupies [0x0f8, 0x1ff].
    QTest::newRow("inside a row") << quint64(0x104) << true << 10 << quint64(0x100) << quint64(0x10f);
    QTest::newRow("last row of the function") << quint64(0x150) << true << 11 << quint64(0x110) << quint64(0x1ff);
    QTest::newRow("before the first row of the function")
        << quint64(0x0fa) << true << 10 << quint64(0x0f8) << quint64(0x0ff);
    QTest::newRow("below every row") << quint64(0x010) << false << 0 << quint64(0) << quint64(0);
}

void TestSourceAddressMap::lineInRange()
{
    SourceAddressMap map;
    map.add(Path(QStringLiteral("/a.c")), 1, 0x0f0);
    map.add(Path(QStringLiteral("/a.c")), 10, 0x100);
    map.add(Path(QStringLiteral("/a.c")), 11, 0x110);
    map.add(Path(QStringLiteral("/a.c")), 20, 0x200);
    QFETCH(quint64, address);
    QString path;
    std::int32_t line = 0;
    std::uint64_t start = 0, end = 0;
    QTEST(map.lineInRange(address, 0x0f8, 0x1ff, path, line, start, end), "found");
    QTEST(int(line), "line");
    QTEST(quint64(start), "start");
    QTEST(quint64(end), "end");
}

void TestSourceAddressMap::pathChoice_data()
{
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<QString>("requested");
    QTest::addColumn<bool>("found");
    QTest::newRow("equal") << "/src/main.c" << "/src/main.c" << true;
    QTest::newRow("relative suffix") << "main.c" << "/home/me/src/main.c" << true;
    QTest::newRow("relative directories") << "src/main.c" << "/home/me/src/main.c" << true;
    QTest::newRow("suffix inside a name") << "main.c" << "/home/me/src/xmain.c" << false;
    QTest::newRow("directory inside a name") << "src/main.c" << "/home/me/mysrc/main.c" << false;
    QTest::newRow("absolute records are not suffixes") << "/src/main.c" << "/other/src/main.c" << false;
}

void TestSourceAddressMap::pathChoice()
{
    QFETCH(QString, recorded);
    QFETCH(QString, requested);
    SourceAddressMap map;
    map.add(Path(recorded), 4, 0x100);
    QTEST(map.hasLine(Path(requested), 4), "found");
}

void TestSourceAddressMap::firstSuffixMatchDecides()
{
    SourceAddressMap map;
    map.add(Path(QStringLiteral("a/main.c")), 4, 0x100);
    map.add(Path(QStringLiteral("main.c")), 9, 0x200);
    // "a/main.c" sorts first and is chosen: it lacks line 9.
    QList<std::uint64_t> addresses;
    QVERIFY(!map.findAddresses(Path(QStringLiteral("/x/a/main.c")), 9, addresses));
    QVERIFY(map.findAddresses(Path(QStringLiteral("/x/a/main.c")), 4, addresses));
}

void TestSourceAddressMap::lowestAddress()
{
    SourceAddressMap map;
    map.add(Path(QStringLiteral("/a.c")), 3, 0x300);
    map.add(Path(QStringLiteral("/a.c")), 3, 0x120);
    map.add(Path(QStringLiteral("/a.c")), 3, 0x200);
    std::uint64_t address = 77;
    QVERIFY(map.lowestAddress(Path(QStringLiteral("/a.c")), 3, address));
    QCOMPARE(address, std::uint64_t(0x120));
    address = 77;
    QVERIFY(!map.lowestAddress(Path(QStringLiteral("/a.c")), 4, address));
    QCOMPARE(address, std::uint64_t(77));
}

void TestSourceAddressMap::moveLineStart()
{
    SourceAddressMap map;
    map.add(Path(QStringLiteral("/a.c")), 3, 0x108);
    map.add(Path(QStringLiteral("/a.c")), 4, 0x120);
    SourceLineRecord *record = map.moveLineStart(0x100, 0x110);
    QVERIFY(record);
    QCOMPARE(record->address, std::uint64_t(0x100));
    QString path;
    std::int32_t line = 0;
    std::uint64_t start = 0, end = 0;
    QVERIFY(map.lineAt(0x100, path, line, start, end));
    QCOMPARE(line, 3);
    QCOMPARE(map.moveLineStart(0x110, 0x112)->address, std::uint64_t(0x120)); // beyond the limit: kept
    QVERIFY(!map.moveLineStart(0x200, 0x300));
}

void TestSourceAddressMap::clearKeepsNothing()
{
    SourceAddressMap map;
    map.add(Path(QStringLiteral("/a.c")), 3, 0x108);
    map.clear();
    QVERIFY(map.addressTable().empty());
    QCOMPARE(map.fileCount(), std::size_t(0));
    map.add(Path(QStringLiteral("/a.c")), 5, 0x108);
    QVERIFY(map.hasLine(Path(QStringLiteral("/a.c")), 5));
}

void TestSourceAddressMap::addAfterLookUp()
{
    SourceAddressMap map;
    map.add(Path(QStringLiteral("/a.c")), 3, 0x108);
    QVERIFY(map.hasLine(Path(QStringLiteral("/a.c")), 3));
    map.add(Path(QStringLiteral("/a.c")), 2, 0x100);
    map.add(Path(QStringLiteral("/a.c")), 8, 0x108);
    QString path;
    std::int32_t line = 0;
    std::uint64_t start = 0, end = 0;
    QVERIFY(map.lineAt(0x100, path, line, start, end));
    QCOMPARE(end, std::uint64_t(0x107));
    QVERIFY(map.lineAt(0x108, path, line, start, end));
    QCOMPARE(line, 8);
    QVERIFY(!map.hasLine(Path(QStringLiteral("/a.c")), 3));
}

void TestSourceAddressMap::dumpLayout()
{
    SourceAddressMap map;
    map.add(Path(QStringLiteral("/b.c")), 2, 0x20);
    map.add(Path(QStringLiteral("/a.c")), 1, 0x10);
    char *buffer = nullptr;
    size_t size = 0;
    FILE *stream = open_memstream(&buffer, &size);
    QVERIFY(stream);
    map.dump(stream);
    std::fclose(stream);
    const QString text = QString::fromLatin1(buffer, qsizetype(size));
    std::free(buffer);
    QCOMPARE(text, QString("Addresses:\n0x10 1 /a.c\n0x20 2 /b.c\nSources:\nFile: /a.c\nLine: 1 0x10\n"
                           "File: /b.c\nLine: 2 0x20\n"));
}

QTEST_APPLESS_MAIN(TestSourceAddressMap)
#include "tst_sourceaddressmap.moc"
