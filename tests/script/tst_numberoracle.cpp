// ToNumber of texts and ToString of numbers against node, over generated
// values where the engine follows the language: integers in every radix,
// decimal and hexadecimal texts, fractions and exponents, padded with
// blanks. The engine's deliberate differences are listed in their own table,
// each with what the language answers instead.
#include "tests/objectfile/toolrun.h"
#include "tests/script/scripttestutil.h"
#include "tests/testrequire.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QJsonValue>
#include <QStandardPaths>

#include <bit>
#include <cmath>

namespace {

// Compares the engine's conversions between numbers and texts with node's answers. The generators
// build a batch of numbers or texts, askNode sends the whole batch through a JSON file to a single
// node process, and the test walks the answers in the order of the inputs. Number results are
// compared by their bits, so zeros of different sign or neighbouring doubles do not pass as equal.
// Inputs on which engine and language disagree are kept out of the generators and have tables of
// their own, where both answers are checked.
struct NumberCase
{
    double value;
    int radix;
};

// What node answered for one batch of inputs.
struct OracleAnswers
{
    // One text per number asked, in the same order.
    QStringList strings;
    // Bit patterns in the form bitsOf writes, one per text asked.
    QStringList numberBits;
    // Empty on success. Callers check it before they index the lists, whose sizes are guaranteed
    // only then.
    QString error;
};

// The numbers have to be finite, because JSON has no notation for NaN or the infinities.
OracleAnswers askNode(const std::vector<NumberCase> &numbers, const QStringList &texts)
{
    OracleAnswers answers;
    // Removes itself with the input file on every return, so it has to live until node has
    // finished.
    QTemporaryDir dir;
    QJsonArray numberArray;
    for (const NumberCase &c : numbers)
        numberArray.append(QJsonArray{c.value, c.radix});
    const QByteArray json = QJsonDocument(QJsonObject{{"numbers", numberArray},
                                                      {"texts", QJsonArray::fromStringList(texts)}})
                                .toJson(QJsonDocument::Compact);
    QFile input(dir.filePath(QStringLiteral("input.json")));
    // A short write counts as a failure too, and flush brings out errors that buffering would hide
    // until later.
    if (!input.open(QIODevice::WriteOnly) || input.write(json) != json.size() || !input.flush()) {
        answers.error = QStringLiteral("cannot write the oracle's input");
        return answers;
    }
    input.close();
    const ToolResult result = runTool(QStringLiteral("node"),
                                      {QStringLiteral(TESSARY_TEST_DATA "/numberoracle.js"), input.fileName()});
    if (!result.ok) {
        answers.error = result.error;
        return answers;
    }
    // Output that is not a JSON object yields empty lists here; the size check below then reports
    // it as an error.
    const QJsonObject output = QJsonDocument::fromJson(result.out).object();
    for (const QJsonValue &v : output.value(QStringLiteral("strings")).toArray())
        answers.strings.append(v.toString());
    for (const QJsonValue &v : output.value(QStringLiteral("numbers")).toArray())
        answers.numberBits.append(v.toString());
    if (answers.strings.size() != qsizetype(numbers.size()) || answers.numberBits.size() != texts.size())
        answers.error = QStringLiteral("node answered %1 strings and %2 numbers")
                            .arg(answers.strings.size())
                            .arg(answers.numberBits.size());
    return answers;
}

// All NaN patterns fold into one text, since the payload does not matter. Anything else becomes 16
// hexadecimal digits: 1.0 gives 3ff0000000000000, and -0 differs from 0 in its first digit.
QString bitsOf(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return QStringLiteral("%1").arg(std::bit_cast<quint64>(value), 16, 16, QLatin1Char('0'));
}

// An integer of up to `bits` bits (at most 53), with a random sign.
double randomInteger(QRandomGenerator &random, int bits)
{
    // Zero bits are handled apart because shifting a 64-bit value by 64 is undefined. With 3 bits
    // the shift is 61, which leaves 0 to 7.
    const quint64 magnitude = bits == 0 ? 0 : random.generate64() >> (64 - bits);
    return random.bounded(2) ? -double(magnitude) : double(magnitude);
}

QString randomBlanks(QRandomGenerator &random)
{
    static const QString blanks = QStringLiteral(" \t\n\r\f\v");
    QString text;
    // Draws no, one or two blanks.
    for (int n = int(random.bounded(3)); n > 0; --n)
        text += blanks[random.bounded(int(blanks.size()))];
    return text;
}

QString padded(QRandomGenerator &random, const QString &text)
{
    return randomBlanks(random) + text + randomBlanks(random);
}

// The numeric value also seeds the generators, so reordering the kinds changes the generated
// inputs.
enum class Kind { IntegersRadix10, IntegersOtherRadices, DecimalTexts, HexadecimalTexts, FractionTexts, Fractions };

// Number kinds exercise toString; the others are texts for toNumber.
bool isNumberKind(Kind kind)
{
    return kind == Kind::IntegersRadix10 || kind == Kind::IntegersOtherRadices || kind == Kind::Fractions;
}

// A finite value with a fraction: any bit pattern (every exponent), or a
// quotient of small integers (the plain decimal forms).
double randomFraction(QRandomGenerator &random)
{
    // Draws again until the value is finite and not whole: 7 / 2 is kept, 6 / 3 is thrown away.
    // Random bit patterns can also be NaN or infinite.
    for (;;) {
        const double value = random.bounded(2) ? std::bit_cast<double>(random.generate64())
                                               : randomInteger(random, 40) / double(1 + random.bounded(100000));
        double integral = 0;
        if (std::isfinite(value) && std::modf(value, &integral) != 0)
            return value;
    }
}

std::vector<NumberCase> generatedNumbers(Kind kind)
{
    // A fixed seed per kind gives the same cases in each run, so a mismatch can be reproduced.
    QRandomGenerator random(int(kind) + 17);
    // Besides zero, these are 2^53 and its negative, the end of the range in which a double holds
    // every integer.
    std::vector<NumberCase> cases = {{0, 10}, {9007199254740992.0, 10}, {-9007199254740992.0, 10}};
    if (kind == Kind::Fractions) {
        // Chosen for their digits and exponents: 0.1 + 0.2 needs 17 digits, 0.000001 is the last
        // power of ten the language writes without an exponent and 1e-7 the first with one, and
        // the final value is the smallest positive double.
        cases.insert(cases.end(), {{0.1 + 0.2, 10}, {1.0 / 3, 10}, {1e-7, 10}, {123456789.5, 10}, {0.000001, 10},
                                   {-1.5e-300, 10}, {4.9406564584124654e-324, 10}});
        for (int i = 0; i < 2000; ++i)
            cases.push_back({randomFraction(random), 10});
        return cases;
    }
    for (int i = 0; i < 2000; ++i) {
        const int radix = kind == Kind::IntegersRadix10 ? 10 : 2 + int(random.bounded(35));
        // Drawing the bit count first, from 0 to 53, makes short numbers as common as long ones.
        cases.push_back({randomInteger(random, int(random.bounded(54))), radix});
    }
    return cases;
}

QStringList generatedTexts(Kind kind)
{
    QRandomGenerator random(int(kind) + 71);
    QStringList texts;
    for (int i = 0; i < 2000; ++i) {
        QString text;
        switch (kind) {
        case Kind::DecimalTexts: {
            const double value = randomInteger(random, int(random.bounded(54)));
            // The sign is written apart from the magnitude so that zeros can go between them: -7
            // with two zeros becomes "-007".
            const QString sign = value < 0 ? QStringLiteral("-") : random.bounded(4) == 0 ? QStringLiteral("+") : QString();
            text = sign + QString(int(random.bounded(3)), QLatin1Char('0'))
                   + QString::number(quint64(std::fabs(value)));
            break;
        }
        case Kind::HexadecimalTexts: {
            // At most 16 digits, so the value fits 64 bits. For two digits the shift is 56, which
            // leaves 8 bits.
            const int digits = 1 + int(random.bounded(16));
            QString hex = QString::number(random.generate64() >> (64 - 4 * digits), 16);
            // Puts back the leading zeros that number() leaves out, so the text has the drawn
            // count of digits.
            hex = QString(digits - int(hex.size()), QLatin1Char('0')) + hex;
            for (QChar &c : hex)
                if (random.bounded(2))
                    c = c.toUpper();
            text = (random.bounded(2) ? QStringLiteral("0x") : QStringLiteral("0X")) + hex;
            break;
        }
        default: {
            const QString digits = QString::number(random.generate64() >> int(random.bounded(64)));
            // The point may fall before the first digit or after the last, so forms such as ".25"
            // and "25." occur.
            const int point = int(random.bounded(int(digits.size()) + 1));
            text = digits.left(point) + QLatin1Char('.') + digits.mid(point);
            if (text == QLatin1String("."))
                text = QStringLiteral("0.5");
            // Exponents run from -280 to 279. With at most 20 digits the value stays within the
            // range of normal doubles, away from the overflow and underflow on which engine and
            // language differ.
            if (random.bounded(2))
                text += QStringLiteral("e%1").arg(int(random.bounded(560)) - 280);
            if (random.bounded(2))
                text.prepend(QLatin1Char('-'));
        }
        }
        texts.append(padded(random, text));
    }
    return texts;
}

} // namespace

class TestNumberOracle : public QObject
{
    Q_OBJECT

private:
private Q_SLOTS:
    void agreesWithTheLanguage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("integers, radix 10") << int(Kind::IntegersRadix10);
        QTest::newRow("integers, radix 2 to 36") << int(Kind::IntegersOtherRadices);
        QTest::newRow("fractions, radix 10") << int(Kind::Fractions);
        QTest::newRow("decimal integer texts") << int(Kind::DecimalTexts);
        QTest::newRow("hexadecimal texts") << int(Kind::HexadecimalTexts);
        QTest::newRow("fraction and exponent texts") << int(Kind::FractionTexts);
    }

    void agreesWithTheLanguage()
    {
        QFETCH(int, kind);
        REQUIRE_PROGRAM("node", "nodejs");
        const bool numbers = isNumberKind(Kind(kind));
        // Only one of the two lists is filled, so one of the loops below does nothing.
        const std::vector<NumberCase> numberCases = numbers ? generatedNumbers(Kind(kind)) : std::vector<NumberCase>{};
        const QStringList texts = numbers ? QStringList() : generatedTexts(Kind(kind));
        const OracleAnswers answers = askNode(numberCases, texts);
        QVERIFY2(answers.error.isEmpty(), qPrintable(answers.error));
        auto context = newContext();
        // Mismatches are collected instead of stopping at the first, and the first ten are shown.
        // Numbers are printed with 17 significant digits, enough to identify the double.
        QStringList mismatches;
        for (size_t i = 0; i < numberCases.size(); ++i) {
            const QString ours = context->toString(ESValue::number(numberCases[i].value), numberCases[i].radix);
            if (ours != answers.strings[qsizetype(i)])
                mismatches.append(QStringLiteral("%1 radix %2: %3, language %4")
                                      .arg(numberCases[i].value, 0, 'g', 17)
                                      .arg(numberCases[i].radix)
                                      .arg(ours, answers.strings[qsizetype(i)]));
        }
        for (qsizetype i = 0; i < texts.size(); ++i) {
            ESValue value = ESValue::fromText(texts[i]);
            // Converts the value in place, so the result is read from the same variable.
            context->toNumber(&value);
            if (bitsOf(value.numberValue()) != answers.numberBits[i])
                mismatches.append(QStringLiteral("\"%1\": %2, language %3")
                                      .arg(texts[i], bitsOf(value.numberValue()), answers.numberBits[i]));
        }
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.mid(0, 10).join(QLatin1Char('\n'))));
    }

    void toStringDifferences_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("radix");
        QTest::addColumn<QString>("ours");
        QTest::addColumn<QString>("language");
        // The radix applies to whole numbers only: 255.5 stays decimal, where the language writes
        // ff.8.
        QTest::newRow("fractions ignore the radix") << 255.5 << 16 << "255.5" << "ff.8";
        QTest::newRow("1e21 in full") << 1e21 << 10 << "1000000000000000000000" << "1e+21";
        // The engine writes all digits of the exact value. The language stops at the shortest
        // digits that identify the double and fills up with zeros.
        QTest::newRow("2^63 exactly") << 9223372036854775808.0 << 10 << "9223372036854775808"
                                      << "9223372036854776000";
        QTest::newRow("2^60 exactly") << 1152921504606846976.0 << 10 << "1152921504606846976"
                                      << "1152921504606847000";
    }

    void toStringDifferences()
    {
        QFETCH(double, value);
        QFETCH(int, radix);
        QFETCH(QString, ours);
        QFETCH(QString, language);
        auto context = newContext();
        QCOMPARE(context->toString(ESValue::number(value), radix), ours);
        // The engine's own answer is checked before node is needed. Asking node afterwards keeps
        // the language column from being a mere claim.
        REQUIRE_PROGRAM("node", "nodejs");
        const OracleAnswers answers = askNode({{value, radix}}, {});
        QVERIFY2(answers.error.isEmpty(), qPrintable(answers.error));
        QCOMPARE(answers.strings.value(0), language);
    }

    void toNumberDifferences_data()
    {
        const double nan = std::bit_cast<double>(ESValue::NaNBits);
        const double inf = std::numeric_limits<double>::infinity();
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("ours");
        QTest::addColumn<double>("language");
        QTest::newRow("empty text") << "" << nan << 0.0;
        QTest::newRow("blanks") << " \t " << nan << 0.0;
        QTest::newRow("Infinity") << "Infinity" << nan << inf;
        QTest::newRow("-Infinity") << "-Infinity" << nan << -inf;
        // The engine takes "inf" but not "Infinity", the reverse of the language.
        QTest::newRow("inf") << "inf" << inf << nan;
        // A decimal text out of range in either direction gives NaN, not infinity or zero.
        QTest::newRow("exponent overflow") << "1e400" << nan << inf;
        QTest::newRow("exponent underflow") << "1e-400" << nan << 0.0;
        // A one and sixteen zeros is 2^64, the first value that needs more than 64 bits.
        QTest::newRow("hexadecimal beyond 64 bits") << "0x10000000000000000" << nan << 18446744073709551616.0;
        QTest::newRow("binary prefix") << "0b101" << nan << 5.0;
        QTest::newRow("octal prefix") << "0o17" << nan << 15.0;
    }

    void toNumberDifferences()
    {
        QFETCH(QString, text);
        QFETCH(double, ours);
        QFETCH(double, language);
        auto context = newContext();
        ESValue value = ESValue::fromText(text);
        context->toNumber(&value);
        // Comparing the bit texts is exact, whereas QCOMPARE on doubles tolerates small
        // differences.
        QCOMPARE(bitsOf(value.numberValue()), bitsOf(ours));
        REQUIRE_PROGRAM("node", "nodejs");
        const OracleAnswers answers = askNode({}, {text});
        QVERIFY2(answers.error.isEmpty(), qPrintable(answers.error));
        QCOMPARE(answers.numberBits.value(0), bitsOf(language));
    }
};

QTEST_GUILESS_MAIN(TestNumberOracle)
#include "tst_numberoracle.moc"
