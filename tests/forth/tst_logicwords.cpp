// The bitwise and shift words: integers, one data address, and the shift
// distance taken modulo 64.

#include "forthtestutil.h"

#include <QTest>

using namespace forthtest;

// Pushes operands, runs a line of bitwise or shift words and compares the resulting stack and
// throw text. A row of phrase_data holds the cells pushed first, the line, the expected stack and
// the expected throw; phrase runs once per row with a fixture of its own, so rows share no stack.
// Rows that fail also state which operands have been taken by then.
class LogicWordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void phrase_data();
    void phrase();
};

void LogicWordsTest::phrase_data()
{
    addPhraseColumns();
    const QString min = QStringLiteral("I-9223372036854775808");
    const QString invalid = QStringLiteral("-24 invalid operand combination");
    const QString notInteger = QStringLiteral("-24 unrelocated literal required");

    QTest::newRow("AND") << "" << "12 10 AND" << "I8" << "";
    QTest::newRow("OR") << "" << "12 10 OR" << "I14" << "";
    QTest::newRow("XOR") << "" << "12 10 XOR" << "I6" << "";
    QTest::newRow("0 INVERT") << "" << "0 INVERT" << "I-1" << "";
    QTest::newRow("INVERT") << "" << "5 INVERT" << "I-6" << "";
    QTest::newRow("1 63 LSHIFT") << "" << "1 63 LSHIFT" << min << "";
    QTest::newRow("1 64 LSHIFT") << "" << "1 64 LSHIFT" << "I1" << "";
    // The distance -1 modulo 64 is 63, so the result is that of the row for 63, while 64 becomes 0
    // and leaves x1 as it was.
    QTest::newRow("1 -1 LSHIFT") << "" << "1 -1 LSHIFT" << min << "";
    QTest::newRow("3 0 LSHIFT") << "" << "3 0 LSHIFT" << "I3" << "";
    QTest::newRow("-1 1 RSHIFT") << "" << "-1 1 RSHIFT" << "I9223372036854775807" << "";
    // The shift fills with zeros: -8 is 2^64 - 8 as an unsigned value, and half of that is
    // 9223372036854775804. An arithmetic shift would give -4.
    QTest::newRow("-8 1 RSHIFT") << "" << "-8 1 RSHIFT" << "I9223372036854775804" << "";
    QTest::newRow("min 63 RSHIFT") << "" << "1 63 LSHIFT 63 RSHIFT" << "I1" << "";
    QTest::newRow("-1 64 RSHIFT") << "" << "-1 64 RSHIFT" << "I-1" << "";
    QTest::newRow("-1 -1 RSHIFT") << "" << "-1 -1 RSHIFT" << "I1" << "";

    // One data address keeps its region; its offset takes part.
    QTest::newRow("address AND -8") << "AX+13" << "-8 AND" << "AX+8" << "";
    QTest::newRow("-8 AND address") << "I-8 AY+13" << "AND" << "AY+8" << "";
    QTest::newRow("address OR") << "AX+1" << "4 OR" << "AX+5" << "";
    QTest::newRow("address XOR") << "AX+5" << "1 XOR" << "AX+4" << "";
    // The region X stays and the offset 5 becomes -5 - 1 = -6.
    QTest::newRow("INVERT of an address") << "AX+5" << "INVERT" << "AX+-6" << "";
    // Both operands are gone when the pair is refused, hence the empty stack.
    QTest::newRow("AND of two addresses") << "AX+1 AX+3" << "AND" << "" << invalid;
    QTest::newRow("AND of a float") << "F1.5 I1" << "AND" << "" << invalid;
    QTest::newRow("OR of a string") << "I1 Sx" << "OR" << "" << invalid;
    QTest::newRow("XOR of a code address") << "C:DUP I1" << "XOR" << "" << invalid;
    QTest::newRow("INVERT of a float") << "F1" << "INVERT" << "" << invalid;
    QTest::newRow("INVERT of an empty cell") << "E" << "INVERT" << "" << invalid;

    // LSHIFT and RSHIFT check u before they pop x1.
    QTest::newRow("LSHIFT by a float") << "I1 F1" << "LSHIFT" << "I1" << notInteger;
    QTest::newRow("RSHIFT of a float") << "F1 I1" << "RSHIFT" << "" << notInteger;
    QTest::newRow("LSHIFT of an address") << "AX+1 I1" << "LSHIFT" << "" << notInteger;
    // The single cell is taken before the second is found missing, so the throw leaves an empty
    // stack.
    QTest::newRow("AND of one cell") << "I1" << "AND" << "" << "-3";
    QTest::newRow("RSHIFT of one cell") << "I1" << "RSHIFT" << "" << "-3";
}

void LogicWordsTest::phrase()
{
    WordsFixture fixture;
    checkPhraseRow(fixture);
}

QTEST_APPLESS_MAIN(LogicWordsTest)
#include "tst_logicwords.moc"
