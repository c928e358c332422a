// The comparison words: their true flags (1, or -1 for < and WITHIN), the
// equality that never fails and the ordering that refuses mixed kinds.

#include "forthtestutil.h"

#include <QTest>

using namespace forthtest;

// One table drives the whole test: phrase() runs once per row with a new fixture, so no cell or
// definition carries over from one row to the next.
class ComparisonWordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void phrase_data();
    void phrase();
};

void ComparisonWordsTest::phrase_data()
{
    // Qt Test needs the columns before the first row is added, so this call has to stay first.
    addPhraseColumns();
    const QString invalid = QStringLiteral("-24 invalid operand combination");
    const QString notInteger = QStringLiteral("-24 unrelocated literal required");

    QTest::newRow("1 1 =") << "" << "1 1 =" << "I1" << "";
    QTest::newRow("1 2 =") << "" << "1 2 =" << "I0" << "";
    QTest::newRow("1 2 <>") << "" << "1 2 <>" << "I1" << "";
    QTest::newRow("1 1 <>") << "" << "1 1 <>" << "I0" << "";
    QTest::newRow("1 2 <") << "" << "1 2 <" << "I-1" << "";
    QTest::newRow("2 1 <") << "" << "2 1 <" << "I0" << "";
    QTest::newRow("-1 1 <") << "" << "-1 1 <" << "I-1" << "";
    QTest::newRow("2 1 >") << "" << "2 1 >" << "I1" << "";
    QTest::newRow("1 2 >") << "" << "1 2 >" << "I0" << "";
    QTest::newRow("3 3 >=") << "" << "3 3 >=" << "I1" << "";
    QTest::newRow("3 2 >=") << "" << "3 2 >=" << "I1" << "";
    QTest::newRow("2 3 >=") << "" << "2 3 >=" << "I0" << "";
    QTest::newRow("0 0=") << "" << "0 0=" << "I1" << "";
    QTest::newRow("5 0=") << "" << "5 0=" << "I0" << "";
    QTest::newRow("0 0<>") << "" << "0 0<>" << "I0" << "";
    QTest::newRow("-5 0<>") << "" << "-5 0<>" << "I1" << "";
    QTest::newRow("-1 0<") << "" << "-1 0<" << "I1" << "";
    QTest::newRow("0 0<") << "" << "0 0<" << "I0" << "";
    QTest::newRow("1 0>") << "" << "1 0>" << "I1" << "";
    QTest::newRow("0 0>") << "" << "0 0>" << "I0" << "";
    QTest::newRow("0 0>=") << "" << "0 0>=" << "I1" << "";
    QTest::newRow("-1 0>=") << "" << "-1 0>=" << "I0" << "";

    // Equality of other kinds: never an error, and never equal except for
    // integers and addresses of one cell.
    QTest::newRow("two equal floats =") << "F1.5 F1.5" << "=" << "I0" << "";
    // <> is the exact opposite of =, so two floats of the same value count as different.
    QTest::newRow("two equal floats <>") << "F1.5 F1.5" << "<>" << "I1" << "";
    QTest::newRow("two equal strings =") << "Sab Sab" << "=" << "I0" << "";
    QTest::newRow("two equal strings <>") << "Sab Sab" << "<>" << "I1" << "";
    // Even the token of the same word is not equal to itself, so = cannot be used to compare
    // execution tokens.
    QTest::newRow("one execution token twice =") << "C:DUP C:DUP" << "=" << "I0" << "";
    QTest::newRow("one execution token twice <>") << "C:DUP C:DUP" << "<>" << "I1" << "";
    QTest::newRow("two empty cells =") << "E E" << "=" << "I0" << "";
    QTest::newRow("address = its offset") << "AX+3 I3" << "=" << "I0" << "";
    QTest::newRow("one address twice =") << "AX+3 AX+3" << "=" << "I1" << "";
    // Both the region and the offset have to agree, and here only the offset does.
    QTest::newRow("one offset in two regions =") << "AX+3 AY+3" << "=" << "I0" << "";
    QTest::newRow("one offset in two regions <>") << "AX+3 AY+3" << "<>" << "I1" << "";

    // Ordering: integers, or addresses of one region by offset.
    QTest::newRow("addresses of one region <") << "AX+1 AX+2" << "<" << "I-1" << "";
    QTest::newRow("addresses of one region >") << "AX+1 AX+2" << ">" << "I0" << "";
    QTest::newRow("addresses of one region >=") << "AX+2 AX+2" << ">=" << "I1" << "";
    // Offsets compare as signed numbers, so -2 comes before 1.
    QTest::newRow("negative offsets order") << "AX+-2 AX+1" << "<" << "I-1" << "";
    // The refused rows expect an empty stack: both operands are gone when the error is thrown.
    QTest::newRow("addresses of two regions <") << "AX+1 AY+2" << "<" << "" << invalid;
    QTest::newRow("addresses of two regions >=") << "AX+1 AY+2" << ">=" << "" << invalid;
    QTest::newRow("floats <") << "F1 F2" << "<" << "" << invalid;
    QTest::newRow("address and integer >") << "AX+1 I0" << ">" << "" << invalid;
    QTest::newRow("strings >") << "Sa Sb" << ">" << "" << invalid;

    // The zero words: any cell for 0= and 0<>, integers only for the others.
    QTest::newRow("0= of an address at 0") << "AX+0" << "0=" << "I0" << "";
    // Only the integer 0 counts as zero. A float 0, an empty string, an empty cell and an address
    // at offset 0 all give 0 for 0=.
    QTest::newRow("0= of a float 0") << "F0" << "0=" << "I0" << "";
    QTest::newRow("0= of an empty string") << "S" << "0=" << "I0" << "";
    QTest::newRow("0= of an empty cell") << "E" << "0=" << "I0" << "";
    QTest::newRow("0<> of an address at 0") << "AX+0" << "0<>" << "I1" << "";
    QTest::newRow("0<> of a float 0") << "F0" << "0<>" << "I1" << "";
    QTest::newRow("0< of an address") << "AX+-1" << "0<" << "" << invalid;
    QTest::newRow("0> of a float") << "F1" << "0>" << "" << invalid;
    QTest::newRow("0>= of a string") << "Sx" << "0>=" << "" << invalid;

    // Read as unsigned, -1 is the largest number there is, so it is above 1.
    QTest::newRow("-1 1 U>") << "" << "-1 1 U>" << "I1" << "";
    QTest::newRow("1 -1 U>") << "" << "1 -1 U>" << "I0" << "";
    // Guards the full width: with only the low 32 bits compared, 2^32 would look like 0 and the
    // result would be 0.
    QTest::newRow("2^32 1 U>") << "" << "1 32 LSHIFT 1 U>" << "I1" << "";
    QTest::newRow("2 2 U>") << "" << "2 2 U>" << "I0" << "";
    // The upper operand is popped and checked first, so the float is gone and the 1 below it
    // remains. In the next row the upper operand passes and the address below fails, which leaves
    // nothing.
    QTest::newRow("U> checks u2 first") << "I1 F1" << "U>" << "I1" << notInteger;
    QTest::newRow("U> of an address") << "AX+2 I1" << "U>" << "" << notInteger;

    QTest::newRow("5 1 10 WITHIN") << "" << "5 1 10 WITHIN" << "I-1" << "";
    // The lower bound belongs to the range and the upper one does not: 1 is within 1 to 10, but 10
    // is not.
    QTest::newRow("1 1 10 WITHIN") << "" << "1 1 10 WITHIN" << "I-1" << "";
    QTest::newRow("10 1 10 WITHIN") << "" << "10 1 10 WITHIN" << "I0" << "";
    QTest::newRow("0 1 10 WITHIN") << "" << "0 1 10 WITHIN" << "I0" << "";
    // With lo above hi the range starts at lo, runs through the wrap-around and ends just below
    // hi. For 10 and 1 that takes in 10 and 0 but not 5.
    QTest::newRow("0 10 1 WITHIN wraps") << "" << "0 10 1 WITHIN" << "I-1" << "";
    QTest::newRow("10 10 1 WITHIN wraps") << "" << "10 10 1 WITHIN" << "I-1" << "";
    QTest::newRow("5 10 1 WITHIN wraps") << "" << "5 10 1 WITHIN" << "I0" << "";
    // Equal bounds describe an empty range, so not even the bound itself is within it.
    QTest::newRow("5 5 5 WITHIN is empty") << "" << "5 5 5 WITHIN" << "I0" << "";
    // Operands are checked from the top down, and what lies below the bad one stays. A bad hi
    // leaves x and lo, a bad lo leaves only x.
    QTest::newRow("WITHIN checks hi first") << "I5 I1 F1" << "WITHIN" << "I5 I1" << notInteger;
    QTest::newRow("WITHIN checks lo next") << "I5 AX+1 I9" << "WITHIN" << "I5" << notInteger;

    QTest::newRow("= of one cell") << "I1" << "=" << "" << "-3";
    QTest::newRow("0= of nothing") << "" << "0=" << "" << "-3";
    // U< is refused before its operands are looked at: the two integers stay, and on an empty
    // stack the code is still -267 and not the underflow code -3.
    QTest::newRow("U< leaves the stack") << "I1 I2" << "U<" << "I1 I2" << "-267 U<";
    QTest::newRow("U< of nothing") << "" << "U<" << "" << "-267 U<";
}

void ComparisonWordsTest::phrase()
{
    WordsFixture fixture;
    checkPhraseRow(fixture);
}

QTEST_APPLESS_MAIN(ComparisonWordsTest)
#include "tst_comparisonwords.moc"
