// The arithmetic words: symmetric division, 64-bit wrap, address arithmetic
// and the kinds each word refuses.

#include "forthtestutil.h"

#include <QTest>

using namespace forthtest;

namespace {

// The most negative and the largest integer, made from 32-bit literals as a
// user types them.
const QString minimum = QStringLiteral("1 63 LSHIFT ");
// Relies on 1- wrapping: 1 below -2^63 is 2^63 - 1. The trailing blank lets a row append further
// words directly.
const QString maximum = QStringLiteral("1 63 LSHIFT 1- ");

} // namespace

// phrase_data() supplies the rows and phrase() runs once for each. A row pushes its cells, runs
// its line word by word, and then compares first the throw and then the data stack.
class ArithmeticWordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with phrase() by the _data suffix, so the two names must change together.
    void phrase_data();
    void phrase();
};

// Columns are the cells before, the line, the stack after (bottom first) and the throw. A row that
// throws still states the stack, which shows what the word had popped by then.
void ArithmeticWordsTest::phrase_data()
{
    // The columns must exist before the first newRow().
    addPhraseColumns();
    // These are expected cells in the notation of cellText, whereas minimum and maximum are Forth
    // phrases to be run.
    const QString min = QStringLiteral("I-9223372036854775808");
    const QString max = QStringLiteral("I9223372036854775807");
    // Both refusals carry code -24, so only the message tells which check turned the operand down.
    const QString invalid = QStringLiteral("-24 invalid operand combination");
    const QString notInteger = QStringLiteral("-24 unrelocated literal required");

    QTest::newRow("+") << "" << "2 3 +" << "I5" << "";
    QTest::newRow("+ wraps") << "" << maximum + "1 +" << min << "";
    QTest::newRow("- ") << "" << "5 3 -" << "I2" << "";
    QTest::newRow("- wraps") << "" << minimum + "1 -" << max << "";
    QTest::newRow("*") << "" << "-6 7 *" << "I-42" << "";
    // 2^32 * 2^32 is 2^64, whose low 64 bits are all 0.
    QTest::newRow("* wraps") << "" << "1 32 LSHIFT DUP *" << "I0" << "";
    // Quotients are cut towards zero and the remainder takes the sign of the dividend: -3 * -2 + 1
    // = 7. Floored division would give -4 and -1 here.
    QTest::newRow("7 -2 /") << "" << "7 -2 /" << "I-3" << "";
    QTest::newRow("7 -2 MOD") << "" << "7 -2 MOD" << "I1" << "";
    QTest::newRow("-7 2 /") << "" << "-7 2 /" << "I-3" << "";
    QTest::newRow("-7 2 MOD") << "" << "-7 2 MOD" << "I-1" << "";
    // /MOD leaves the remainder below the quotient, so the remainder comes first in the text.
    QTest::newRow("-7 2 /MOD") << "" << "-7 2 /MOD" << "I-1 I-3" << "";
    QTest::newRow("-7 -2 /MOD") << "" << "-7 -2 /MOD" << "I-1 I3" << "";
    QTest::newRow("1 2 3 */") << "" << "1 2 3 */" << "I0" << "";
    QTest::newRow("4 3 2 */MOD") << "" << "4 3 2 */MOD" << "I0 I6" << "";
    // -7 * 3 = -21, and -21 / 2 is -10 with remainder -1.
    QTest::newRow("-7 3 2 */MOD") << "" << "-7 3 2 */MOD" << "I-1 I-10" << "";
    // (2^62 + 1) * 4 is 2^64 + 4: in 64 bits only the 4 is left to divide.
    QTest::newRow("*/ wraps the product") << "" << "1 62 LSHIFT 1+ 4 1 */" << "I4" << "";
    QTest::newRow("*/MOD wraps the product") << "" << "1 62 LSHIFT 1+ 4 3 */MOD" << "I1 I1" << "";
    QTest::newRow("/ by 0") << "" << "1 0 /" << "" << "-10";
    // The I9 underneath shows that a failing division takes its own two operands and nothing more.
    // The -10 comes without a message, so thrownCode gives the bare number.
    QTest::newRow("MOD by 0") << "I9" << "1 0 MOD" << "I9" << "-10";
    QTest::newRow("/MOD by 0") << "" << "1 0 /MOD" << "" << "-10";
    QTest::newRow("*/ by 0") << "" << "1 2 0 */" << "" << "-10";
    QTest::newRow("*/MOD by 0") << "" << "1 2 0 */MOD" << "" << "-10";
    // The one quotient that does not fit wraps, remainder 0.
    QTest::newRow("min -1 /") << "" << minimum + "-1 /" << min << "";
    // In C++ both / and % are undefined for this pair of operands, so the words need a path of
    // their own for a divisor of -1.
    QTest::newRow("min -1 MOD") << "" << minimum + "-1 MOD" << "I0" << "";
    QTest::newRow("min -1 /MOD") << "" << minimum + "-1 /MOD" << "I0 " + min << "";
    QTest::newRow("min 1 -1 */") << "" << minimum + "1 -1 */" << min << "";
    QTest::newRow("min 1 -1 */MOD") << "" << minimum + "1 -1 */MOD" << "I0 " + min << "";
    QTest::newRow("min 1 /") << "" << minimum + "1 /" << min << "";
    QTest::newRow("1+") << "" << "41 1+" << "I42" << "";
    QTest::newRow("1-") << "" << "-41 1-" << "I-42" << "";
    QTest::newRow("2*") << "" << "-3 2*" << "I-6" << "";
    QTest::newRow("2* wraps") << "" << "1 62 LSHIFT 2*" << min << "";
    // 2/ rounds down, unlike /: -3 2/ gives -2, while division cut towards zero would give -1.
    QTest::newRow("2/ of -1") << "" << "-1 2/" << "I-1" << "";
    QTest::newRow("2/ of -3") << "" << "-3 2/" << "I-2" << "";
    QTest::newRow("2/ of 5") << "" << "5 2/" << "I2" << "";
    QTest::newRow("2/ of min") << "" << minimum + "2/" << "I-4611686018427387904" << "";
    QTest::newRow("ABS") << "" << "-5 ABS 6 ABS" << "I5 I6" << "";
    // 2^63 has no positive 64-bit form, so ABS answers a negative number here.
    QTest::newRow("ABS of min") << "" << minimum + "ABS" << min << "";
    QTest::newRow("NEGATE") << "" << "5 NEGATE" << "I-5" << "";
    QTest::newRow("NEGATE of min") << "" << minimum + "NEGATE" << min << "";
    QTest::newRow("MAX") << "" << "-1 2 MAX" << "I2" << "";
    QTest::newRow("MIN") << "" << "-1 2 MIN" << "I-1" << "";

    // Addresses: moved by integers, a distance within one region.
    QTest::newRow("address + integer") << "AX+0" << "3 +" << "AX+3" << "";
    QTest::newRow("integer + address") << "I3 AY+1" << "+" << "AY+4" << "";
    // Address arithmetic does not check the range: 5 - 7 gives offset -2 without a throw.
    QTest::newRow("address - integer") << "AX+5" << "7 -" << "AX+-2" << "";
    // From AX+2 the stack goes to AX+2 AX+5, then AX+5 AX+2, and the difference is the plain
    // integer 3.
    QTest::newRow("address + 3 - address") << "AX+2" << "DUP 3 + SWAP -" << "I3" << "";
    QTest::newRow("1+ of an address") << "AX+2" << "1+" << "AX+3" << "";
    QTest::newRow("1- of an address") << "AX+2" << "1-" << "AX+1" << "";
    QTest::newRow("integer - address") << "I1 AX+0" << "-" << "" << invalid;
    QTest::newRow("addresses of two regions -") << "AX+1 AY+1" << "-" << "" << invalid;
    QTest::newRow("address + address") << "AX+1 AX+1" << "+" << "" << invalid;
    QTest::newRow("MAX of two addresses") << "AX+2 AX+5" << "MAX" << "AX+5" << "";
    QTest::newRow("MIN of two addresses") << "AX+2 AX+5" << "MIN" << "AX+2" << "";
    QTest::newRow("MAX of two regions") << "AX+2 AY+5" << "MAX" << "" << invalid;
    QTest::newRow("MAX of an address and an integer") << "AX+2 I5" << "MAX" << "" << invalid;
    // ABS and NEGATE refuse an address with different messages, and these two rows hold them to
    // that.
    QTest::newRow("ABS of an address") << "AX+1" << "ABS" << "" << invalid;
    QTest::newRow("NEGATE of an address") << "AX+1" << "NEGATE" << "" << notInteger;
    QTest::newRow("* of an address") << "AX+1 I2" << "*" << "" << notInteger;
    QTest::newRow("2* of an address") << "AX+1" << "2*" << "" << notInteger;

    // Floats take part in none of these words.
    QTest::newRow("float +") << "F1.5 I1" << "+" << "" << invalid;
    QTest::newRow("float *") << "F1.5 I1" << "*" << "" << notInteger;
    // The divisor is 0 as well, so -24 instead of -10 proves that the kind check comes before the
    // zero check.
    QTest::newRow("float / checks x1 first") << "F1.5 I0" << "/" << "" << notInteger;
    QTest::newRow("string MOD") << "I1 Sx" << "MOD" << "" << notInteger;
    QTest::newRow("float 2/") << "F4" << "2/" << "" << notInteger;
    QTest::newRow("float 1+") << "F4" << "1+" << "" << invalid;
    QTest::newRow("float MIN") << "F4 F5" << "MIN" << "" << invalid;
    // */ checks each operand as it pops it: a bad x3 leaves x1 and x2.
    QTest::newRow("*/ with a float x3") << "I1 I2 F1.5" << "*/" << "I1 I2" << notInteger;
    // I3 is popped and accepted, F2 is popped and refused, and I1 has not been reached.
    QTest::newRow("*/MOD with a float x2") << "I1 F2 I3" << "*/MOD" << "I1" << notInteger;
    QTest::newRow("*/ by a code address") << "I1 I2 C:DUP" << "*/" << "I1 I2" << notInteger;

    // With too few cells the word throws -3, and the cells that were there are gone too.
    QTest::newRow("+ of one cell") << "I1" << "+" << "" << "-3";
    QTest::newRow("*/ of two cells") << "I1 I2" << "*/" << "" << "-3";
    QTest::newRow("NEGATE of nothing") << "" << "NEGATE" << "" << "-3";
}

void ArithmeticWordsTest::phrase()
{
    // A new fixture for each row keeps cells left behind by a throw out of the next row's stack.
    WordsFixture fixture;
    checkPhraseRow(fixture);
}

QTEST_APPLESS_MAIN(ArithmeticWordsTest)
#include "tst_arithmeticwords.moc"
