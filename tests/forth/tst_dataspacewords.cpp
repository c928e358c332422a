// Data-space words: fetching and storing cells of every kind, reserving
// cells in the current region and the order of their steps when one fails.

#include "forthtestutil.h"

#include <QTest>

using namespace forthtest;

class DataSpaceWordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void words_data();
    void words();
    void hugeAllotReservesNothing_data();
    void hugeAllotReservesNothing();
    void largestRegionsCostWhatIsStored();
    void commaOnEmptyStackStillReserves();
    void hereAfterVariableIsAnonymous();
};

void DataSpaceWordsTest::words_data()
{
    addConsoleColumns();

    QTest::newRow("! and @") << "VARIABLE X\n5 X ! X @" << "I5" << "";
    QTest::newRow("a float comes back") << "VARIABLE X\n2.5E0 X ! X @" << "F2.5" << "";
    QTest::newRow("a string comes back") << "VARIABLE X\nS\" ab\" X ! X @" << "Sab" << "";
    QTest::newRow("an execution token comes back") << "VARIABLE X\n' DUP X ! X @" << "C:DUP" << "";
    QTest::newRow("a fresh variable holds an empty cell") << "VARIABLE X\nX @" << "E" << "";
    QTest::newRow("+!") << "VARIABLE X\n0 X ! 5 X +! X @" << "I5" << "";
    // The fetch stands on a second line because an error ends its own line while later lines still
    // run; it shows that the failed +! left 1.5 in X.
    QTest::newRow("+! of an integer onto a float")
        << "VARIABLE X\n1.5E0 X ! 1 X +!\nX @" << "F1.5" << "invalid argument: invalid operand combination";
    QTest::newRow("+! advances an address") << "CREATE P 3 ALLOT\nVARIABLE X P X ! 2 X +! X @" << "AP+2" << "";
    // 3 is taken as the address and 2 as the value before the address is checked, so 1 alone
    // remains.
    QTest::newRow("! pops both before checking") << "1 2 3 !" << "I1" << "invalid address: not a data address";
    QTest::newRow("2! and 2@") << "CREATE P 2 ALLOT\n1 2 P 2! P 2@" << "I1 I2" << "";
    QTest::newRow("2! puts the top cell first") << "CREATE P 2 ALLOT\n1 2 P 2! P @" << "I2" << "";
    // P and 2 are popped and 2 is stored before the second value is asked for, so the underflow
    // leaves the first cell already changed.
    QTest::newRow("2! with two cells stores one, then underflows")
        << "CREATE P 2 ALLOT\n2 P 2!\nP @" << "I2" << "stack underflow";
    QTest::newRow("2@ of an integer") << "3 2@" << "" << "invalid address: not a data address";
    QTest::newRow("2@ of a float") << "1.0E0 2@" << "" << "invalid argument: invalid operand combination";
    // HERE is taken before the comma reserves its cell, so the address points at the 7.
    QTest::newRow("HERE then ,") << "HERE 7 , @" << "I7" << "";
    QTest::newRow("HERE moves with ALLOT") << "HERE 3 ALLOT HERE SWAP -" << "I3" << "";
    QTest::newRow("negative ALLOT") << "HERE 3 ALLOT -2 ALLOT HERE SWAP -" << "I1" << "";
    QTest::newRow("ALLOT of a float") << "1.0E0 ALLOT" << "" << "invalid argument: unrelocated literal required";
    // CREATE reserves no cells, so even offset 0 lies outside the region.
    QTest::newRow("@ outside the allotted part")
        << "CREATE P\nP @" << "" << "invalid address: cell fetch outside allotted region";
    QTest::newRow("! outside the allotted part")
        << "CREATE P\n1 P !" << "" << "invalid address: cell store outside allotted region";
    QTest::newRow("3 @") << "3 @" << "" << "invalid address: not a data address";
    QTest::newRow("CHARS") << "5 CHARS" << "I5" << "";
    QTest::newRow("CHARS of a string") << "S\" a\" CHARS" << "Sa" << "";
    QTest::newRow("CHAR+ of an address") << "VARIABLE X\nX CHAR+" << "AX+1" << "";
    QTest::newRow("CHAR+ of an integer") << "4 CHAR+" << "I5" << "";
    QTest::newRow("CHAR+ of a string") << "S\" a\" CHAR+" << "" << "invalid argument: invalid operand combination";
    QTest::newRow("MOVE leaves its cells") << "1 2 3 MOVE" << "I1 I2 I3" << "unimplemented word: MOVE";
    QTest::newRow("UNUSED") << "UNUSED" << "" << "unimplemented word: UNUSED";
}

void DataSpaceWordsTest::words()
{
    WordsFixture fixture;
    checkConsoleRow(fixture);
}

void DataSpaceWordsTest::hugeAllotReservesNothing_data()
{
    QTest::addColumn<QString>("count");

    QTest::newRow("2^62") << QStringLiteral("1 62 LSHIFT");
    // P already holds 2 cells, so 1048575 more would make 1048577, one above the 1048576 that
    // largestRegionsCostWhatIsStored() allots successfully.
    QTest::newRow("2^20 - 1") << QStringLiteral("1 20 LSHIFT 1 -");
    QTest::newRow("-2^62") << QStringLiteral("1 62 LSHIFT NEGATE");
}

void DataSpaceWordsTest::hugeAllotReservesNothing()
{
    QFETCH(QString, count);

    WordsFixture fixture;
    const QString error = fixture.console(QStringLiteral("CREATE P 2 ALLOT\n") + count + QStringLiteral(" ALLOT"));
    QVERIFY2(error.startsWith(QLatin1String("invalid argument: cannot allot ")), qPrintable(error));
    // A refused ALLOT must leave the region as it was: HERE still stands just after the first 2
    // cells.
    QCOMPARE(fixture.console(QStringLiteral("HERE")), QString());
    QCOMPARE(fixture.stack(), QStringLiteral("AP+2"));
}

// Sixteen regions of the largest size (a gigabyte had every cell been made):
// the cells at both ends keep what was stored, the others read as empty.
void DataSpaceWordsTest::largestRegionsCostWhatIsStored()
{
    WordsFixture fixture;
    // R takes the next name from the line and gives it 2^20 cells; LAST adds 1048575 to an
    // address, reaching the final cell. Offset 999 of R9 and the last cell of R0 were never stored
    // to, hence the two E entries.
    QCOMPARE(fixture.console(QStringLiteral(": R CREATE 1 20 LSHIFT ALLOT ;\n"
                                            ": LAST 1 20 LSHIFT 1 - + ;\n"
                                            "R R0 R R1 R R2 R R3 R R4 R R5 R R6 R R7\n"
                                            "R R8 R R9 R RA R RB R RC R RD R RE R RF\n"
                                            "5 R0 ! 6 RF LAST ! 7 R9 1000 + !\n"
                                            "R0 @ RF LAST @ R9 1000 + @ R9 999 + @ R0 LAST @")),
             QString());
    QCOMPARE(fixture.stack(), QStringLiteral("I5 I6 I7 E E"));
    // One past LAST is offset 1048576, the first that is out of range.
    QCOMPARE(fixture.console(QStringLiteral("RF LAST 1 + @")),
             QStringLiteral("invalid address: cell fetch outside allotted region"));
}

void DataSpaceWordsTest::commaOnEmptyStackStillReserves()
{
    WordsFixture fixture;
    // The comma reserves its cell before popping a value, so the underflow still moves HERE from
    // P+0 to P+1. HERE needs its own line to run after the error.
    QCOMPARE(fixture.console(QStringLiteral("CREATE P\n,\nHERE")), QStringLiteral("stack underflow"));
    QCOMPARE(fixture.stack(), QStringLiteral("AP+1"));
}

void DataSpaceWordsTest::hereAfterVariableIsAnonymous()
{
    WordsFixture fixture;
    QCOMPARE(fixture.console(QStringLiteral("VARIABLE X\nHERE")), QString());
    const QString here = fixture.stack();
    // The number after ANON# is left open; the name's start and the offset 0 are what show a fresh
    // region.
    QVERIFY2(here.startsWith(QLatin1String("A(ANON#")) && here.endsWith(QLatin1String("+0")), qPrintable(here));
}

QTEST_APPLESS_MAIN(DataSpaceWordsTest)
#include "tst_dataspacewords.moc"
