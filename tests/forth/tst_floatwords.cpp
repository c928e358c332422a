// The floating-point words: Floats on the one data stack, never made from
// an Integer.

#include "forthtestutil.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace forthtest;

// Runs FLOOR, FSIN, FCOS and FTAN and compares the whole data stack, as text, with the expected
// one. Each table row gives the stack before, the phrase, the stack after and the error, empty for
// success; phrase() hands it to the shared row check with a new fixture. The last slot feeds
// source lines to one fixture instead, so each line works on what the previous one left.
class FloatWordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void phrase_data();
    void phrase();
    void literalsShareTheDataStack();
};

void FloatWordsTest::phrase_data()
{
    addPhraseColumns();
    const QString required = QStringLiteral("-24 float required");
    const auto floatText = [](double value) { return cellText(ForthCell(value)); };

    QTest::newRow("FLOOR of 1.5") << "F1.5" << "FLOOR" << "F1" << "";
    // Rounds toward minus infinity; truncation would give F-1 here and zero for -0.5 below.
    QTest::newRow("FLOOR of -1.5") << "F-1.5" << "FLOOR" << "F-2" << "";
    QTest::newRow("FLOOR of 2.0") << "F2" << "FLOOR" << "F2" << "";
    QTest::newRow("FLOOR of -0.5") << "F-0.5" << "FLOOR" << "F-1" << "";
    QTest::newRow("FLOOR of infinity") << "Finf" << "FLOOR" << "Finf" << "";
    QTest::newRow("FSIN of 0") << "F0" << "FSIN" << "F0" << "";
    QTest::newRow("FCOS of 0") << "F0" << "FCOS" << "F1" << "";
    QTest::newRow("FTAN of 0") << "F0" << "FTAN" << "F0" << "";
    QTest::newRow("FSIN of 1.5") << "F1.5" << "FSIN" << floatText(std::sin(1.5)) << "";
    QTest::newRow("FCOS of -2") << "F-2" << "FCOS" << floatText(std::cos(-2.0)) << "";
    QTest::newRow("FTAN of 1") << "F1" << "FTAN" << floatText(std::tan(1.0)) << "";
    // Comparing as text lets a NaN match, which == on doubles never would.
    QTest::newRow("FSIN of infinity is NaN") << "Finf" << "FSIN" << floatText(std::sin(qInf())) << "";
    QTest::newRow("under other cells") << "I1 Sx F0.25" << "FLOOR" << "I1 Sx F0" << "";
    // The refused cell is consumed: I1 goes, I7 beneath it stays.
    QTest::newRow("FSIN of an Integer") << "I7 I1" << "FSIN" << "I7" << required;
    QTest::newRow("FLOOR of an Integer") << "I2" << "FLOOR" << "" << required;
    QTest::newRow("FCOS of a string") << "Sx" << "FCOS" << "" << required;
    QTest::newRow("FTAN of an address") << "AX+1" << "FTAN" << "" << required;
    QTest::newRow("FLOOR of nothing") << "" << "FLOOR" << "" << "-3";
}

void FloatWordsTest::phrase()
{
    WordsFixture fixture;
    checkPhraseRow(fixture);
}

// Numbers with an exponent are Floats beside the integers; the stack words
// move them like any cell.
void FloatWordsTest::literalsShareTheDataStack()
{
    WordsFixture fixture;
    // SWAP puts 1.5 above 2, so the first FLOOR leaves 2 1.0, and -2.5 then floors to -3.
    QCOMPARE(runLine(fixture.interpreter, QStringLiteral("1.5E0 2 SWAP FLOOR -2.5e0 FLOOR")), QString());
    QCOMPARE(fixture.stack(), QStringLiteral("I2 F1 F-3"));
    QCOMPARE(runLine(fixture.interpreter, QStringLiteral("FSIN")), QString());
    QCOMPARE(fixture.stack(), QStringLiteral("I2 F1 ") + cellText(ForthCell(std::sin(-3.0))));
    // The DROPs remove the sine and F1, so FSIN meets the Integer 2.
    QCOMPARE(runLine(fixture.interpreter, QStringLiteral("DROP DROP FSIN")),
             QStringLiteral("invalid argument: float required"));
    QCOMPARE(fixture.stack(), QString());
}

QTEST_APPLESS_MAIN(FloatWordsTest)
#include "tst_floatwords.moc"
