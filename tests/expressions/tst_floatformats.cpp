/*
 * Checks the conversions between float and 16-bit half and between double and binary128 against
 * three judges: bit patterns written by hand, Python's answers and the compiler's own __float128.
 * A slot ending in _data fills a table and the slot it is named after fetches one row at a time;
 * the two sweeps bring their own values. Results are mostly compared as bit patterns, because
 * comparing numbers would miss the sign of zero and could never match a NaN. Narrowing to half
 * rounds to nearest with ties to even, while narrowing binary128 to double cuts the surplus bits
 * off, and the tables pin down both rules.
 */
#include "debugger/expressions/floatformats.h"

#include "tests/expressions/localerows.h"
#include "tests/expressions/pythonoracle.h"

#include <QRandomGenerator>
#include <QTest>
#include <QByteArrayList>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The exponent field begins at bit 48 of the high word and is biased by 16383 (0x3FFF), so 48 of
// the 112 fraction bits lie below it and 64 in the low word. Rows for 2^n write 16383 + n into the
// same place.
constexpr quint64 oneHigh = quint64(0x3FFF) << 48;  // binary128 1.0
// Serves as the sign of a double and of a binary128 high word, since both keep it in bit 63. One
// row also uses it as the top fraction bit of a low word.
constexpr quint64 signBit = quint64(1) << 63;

// The compiler's own binary128: exact for every double.
Binary128 compilerBinary128(double value)
{
    const __float128 wide = value;
    quint64 words[2];
    static_assert(sizeof wide == sizeof words);
    // The copy puts the low half first only on a little-endian machine; compilerDouble relies on
    // the same order.
    std::memcpy(words, &wide, sizeof words);
    return Binary128{words[0], words[1]};
}

// This cast rounds to nearest, whereas binary128ToDouble truncates. The two can be compared only
// for values that started as doubles, where nothing is left to round.
double compilerDouble(const Binary128 &value)
{
    const quint64 words[2] = {value.low, value.high};
    __float128 wide;
    std::memcpy(&wide, words, sizeof wide);
    return double(wide);
}

// Comparing these texts instead of the numbers makes a failed QCOMPARE print hexadecimal, where
// sign, exponent and fraction can be read off.
QString bitsText(quint64 bits)
{
    return QStringLiteral("0x%1").arg(bits, 16, 16, QLatin1Char('0'));
}

} // namespace

class TestFloatFormats : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Rows added here are global: Qt Test repeats each test function for each of them, combined
    // with the function's own rows. init and cleanup run around each combination, so a row's
    // locale is left before the next one starts.
    void initTestCase_data() { addLocaleRows(); }
    void init() { ENTER_ROW_LOCALE(); }
    void cleanup() { leaveRowLocale(); }

    void floatToHalf_data();
    void floatToHalf();
    void halfToFloat_data();
    void halfToFloat();
    void halvesLikePython();
    void toBinary128_data();
    void toBinary128();
    void fromBinary128_data();
    void fromBinary128();
    void binary128LikeTheCompiler();
};

// A half has 5 exponent bits, biased by 15, and 10 fraction bits, so 13 of a float's 23 fraction
// bits must go. The rows sit on the edges where rounding, overflow, underflow or NaN handling
// changes the answer.
void TestFloatFormats::floatToHalf_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<quint16>("half");
    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("one") << 1.0f << quint16(0x3C00);
    QTest::newRow("minus two") << -2.0f << quint16(0xC000);
    QTest::newRow("0.1 rounds up") << 0.1f << quint16(0x2E66);
    QTest::newRow("largest half") << 65504.0f << quint16(0x7BFF);
    QTest::newRow("just below the overflow tie") << 65519.996f << quint16(0x7BFF);
    // Above 65504 the next step would be 65536, so 65520 is the exact middle. The tie goes to the
    // even neighbour, which is 65536 and no longer fits, hence infinity. The row before is the
    // closest float below the middle and falls back to 65504.
    QTest::newRow("overflow tie goes to infinity") << 65520.0f << quint16(0x7C00);
    QTest::newRow("70000 overflows") << 70000.0f << quint16(0x7C00);
    QTest::newRow("-70000 overflows") << -70000.0f << quint16(0xFC00);
    QTest::newRow("1e30 overflows") << 1e30f << quint16(0x7C00);
    QTest::newRow("tie rounds to even, down") << 1.00048828125f << quint16(0x3C00);   // 1 + 2^-11
    // The value lies midway between 0x3C01 and 0x3C02 and goes to the even one, here upwards. The
    // row before lies midway between 0x3C00 and 0x3C01, where even means down; rounding halves
    // always up would fail there.
    QTest::newRow("tie rounds to even, up") << 1.00146484375f << quint16(0x3C02);     // 1 + 3 * 2^-11
    QTest::newRow("smallest normal") << 6.103515625e-05f << quint16(0x0400);          // 2^-14
    QTest::newRow("smallest subnormal") << 5.9604644775390625e-08f << quint16(0x0001); // 2^-24
    QTest::newRow("half the smallest subnormal is zero") << 2.98023223876953125e-08f << quint16(0x0000);
    QTest::newRow("above half the smallest subnormal") << 2.9802326e-08f << quint16(0x0001);
    // Subnormal halves are multiples of 2^-24. At 1.5 steps the tie is between 1 and 2 and goes to
    // 2, while 0.5 steps went to 0 above.
    QTest::newRow("1.5 smallest subnormals rounds to even") << 8.940696716308594e-08f << quint16(0x0002);
    // This is 1023.5 steps of 2^-24, midway between 0x03FF and 0x0400. Rounding up carries out of
    // the fraction into the exponent field, which yields the smallest normal without a special
    // case.
    QTest::newRow("subnormal tie rounds up into the normals") << 6.10053539276123046875e-05f << quint16(0x0400);
    QTest::newRow("tiny negative keeps its sign") << -1e-30f << quint16(0x8000);
    QTest::newRow("negative zero") << -0.0f << quint16(0x8000);
    QTest::newRow("infinity") << inf << quint16(0x7C00);
    QTest::newRow("negative infinity") << -inf << quint16(0xFC00);
    QTest::newRow("quiet NaN") << std::bit_cast<float>(0x7FC00000u) << quint16(0x7E00);
    // Payload only in bits a half cannot hold: still a NaN.
    QTest::newRow("NaN with a low payload") << std::bit_cast<float>(0x7F800001u) << quint16(0x7E00);
    // The float's fraction 0x202000 shifted right by 13 leaves 0x101. With the quiet bit 0x200 and
    // the sign and exponent 0xFC00 that makes 0xFF01.
    QTest::newRow("negative NaN keeps top payload") << std::bit_cast<float>(0xFFA02000u) << quint16(0xFF01);
}

void TestFloatFormats::floatToHalf()
{
    QFETCH(float, value);
    QFETCH(quint16, half);
    // The leading :: is needed because the test slot of the same name hides the free function
    // inside the class.
    QCOMPARE(::floatToHalf(value), half);
}

void TestFloatFormats::halfToFloat_data()
{
    QTest::addColumn<quint16>("half");
    QTest::addColumn<quint32>("single");
    QTest::newRow("one") << quint16(0x3C00) << quint32(0x3F800000);
    QTest::newRow("largest") << quint16(0x7BFF) << quint32(0x477FE000);
    // Every half fits a float, but a subnormal half becomes a normal float and must be normalised.
    // 0x0001 is 2^-24, so the float's exponent field is 127 - 24 = 103, which gives 0x33800000.
    QTest::newRow("smallest subnormal") << quint16(0x0001) << quint32(0x33800000);
    QTest::newRow("largest subnormal") << quint16(0x03FF) << quint32(0x387FC000);
    QTest::newRow("negative subnormal") << quint16(0x8200) << quint32(0xB8000000);
    QTest::newRow("negative zero") << quint16(0x8000) << quint32(0x80000000);
    QTest::newRow("infinity") << quint16(0x7C00) << quint32(0x7F800000);
    QTest::newRow("NaN keeps its payload") << quint16(0x7E01) << quint32(0x7FC02000);
}

void TestFloatFormats::halfToFloat()
{
    QFETCH(quint16, half);
    QFETCH(quint32, single);
    QCOMPARE(std::bit_cast<quint32>(::halfToFloat(half)), single);
}

// A line starting with H gives a half and the bits of its float, or the word nan. The other lines
// give the bits of a float and the half it should narrow to.
void TestFloatFormats::halvesLikePython()
{
    QString error;
    const QList<QByteArrayList> lines = pythonOracleLines("half_floats.py", {}, error);
    if (!error.isEmpty())
        QFAIL(qPrintable(error));
    int halves = 0;
    int singles = 0;
    for (const QByteArrayList &words : lines) {
        QCOMPARE(words.size(), 3);
        bool ok = false;
        if (words[0] == "H") {
            ++halves;
            const quint16 half = quint16(words[1].toUInt(&ok, 16));
            const float single = ::halfToFloat(half);
            if (words[2] == "nan") {
                QVERIFY2(std::isnan(single), qPrintable(bitsText(half)));
                // Narrowing sets the quiet bit, so a signalling pattern such as 0x7C01 returns as
                // 0x7E01 and only the other payload bits can be expected unchanged.
                QCOMPARE(::floatToHalf(single), quint16(half | 0x0200));  // a NaN comes back quiet
            } else if (std::bit_cast<quint32>(single) != words[2].toUInt(nullptr, 16)) {
                QFAIL(qPrintable(bitsText(half) + QLatin1String(" gives ") + bitsText(std::bit_cast<quint32>(single))
                                 + QLatin1String(", python ") + QString::fromLatin1(words[2])));
            } else {
                QCOMPARE(::floatToHalf(single), half);  // every half comes back unchanged
            }
        } else {
            ++singles;
            const quint32 bits = words[1].toUInt(&ok, 16);
            const quint16 half = ::floatToHalf(std::bit_cast<float>(bits));
            if (half != words[2].toUInt(nullptr, 16))
                QFAIL(qPrintable(bitsText(bits) + QLatin1String(" gives ") + bitsText(half) + QLatin1String(", python ")
                                 + QString::fromLatin1(words[2])));
        }
        QVERIFY(ok);
    }
    // There are 2^16 half patterns. Counting the lines keeps a script that stopped early from
    // passing for a full sweep.
    QCOMPARE(halves, 65536);
    QVERIFY2(singles > 60000, "the sweep of single-precision values is missing");
}

// Widening appends 60 zero bits to the 52 fraction bits of a double. The upper 48 land in the high
// word and the last 4 in bits 60 to 63 of the low word.
void TestFloatFormats::toBinary128_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<quint64>("low");
    QTest::addColumn<quint64>("high");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("one") << 1.0 << quint64(0) << oneHigh;
    QTest::newRow("negative zero") << -0.0 << quint64(0) << signBit;
    QTest::newRow("zero") << 0.0 << quint64(0) << quint64(0);
    // 1 + 2^-52: the lowest fraction bit lands in the top bits of the low word.
    QTest::newRow("lowest fraction bit") << std::nextafter(1.0, 2.0) << (quint64(1) << 60) << oneHigh;
    QTest::newRow("minus 1.5") << -1.5 << quint64(0) << (signBit | oneHigh | quint64(1) << 47);
    QTest::newRow("infinity") << inf << quint64(0) << (quint64(0x7FFF) << 48);
    QTest::newRow("negative infinity") << -inf << quint64(0) << (signBit | quint64(0x7FFF) << 48);
    QTest::newRow("quiet NaN") << std::bit_cast<double>(0x7FF8000000000001ull) << (quint64(1) << 60)
                               << (quint64(0x7FFF8) << 44);
    // 2^-1074 is 2^(16383 - 1074) in binary128, fraction 0.
    QTest::newRow("smallest subnormal") << std::bit_cast<double>(quint64(1)) << quint64(0)
                                        << (quint64(16383 - 1074) << 48);
    // The value is a run of 52 ones. Normalising turns the first into the implicit leading bit and
    // leaves 51: 48 fill the high word's fraction and 3 become the 0xE at the top of the low word.
    QTest::newRow("negative largest subnormal") << -std::bit_cast<double>(0x000FFFFFFFFFFFFFull)
                                                << (quint64(0xE) << 60)
                                                << (signBit | quint64(16383 - 1023) << 48 | 0xFFFFFFFFFFFFull);
}

void TestFloatFormats::toBinary128()
{
    QFETCH(double, value);
    QFETCH(quint64, low);
    QFETCH(quint64, high);
    const Binary128 wide = doubleToBinary128(value);
    QCOMPARE(bitsText(wide.high), bitsText(high));
    QCOMPARE(bitsText(wide.low), bitsText(low));
}

void TestFloatFormats::fromBinary128_data()
{
    QTest::addColumn<quint64>("low");
    QTest::addColumn<quint64>("high");
    QTest::addColumn<quint64>("bits");
    const quint64 one = std::bit_cast<quint64>(1.0);
    const quint64 infinity = quint64(0x7FF) << 52;
    QTest::newRow("one") << quint64(0) << oneHigh << one;
    // Bit 63 of the low word follows the 48 fraction bits of the high word, so it becomes bit 3 of
    // the double, worth 8.
    QTest::newRow("low word's top bit") << signBit << oneHigh << (one | 8);
    QTest::newRow("dropped bits are not rounded") << quint64(0x0FFFFFFFFFFFFFFF) << oneHigh << one;
    // All 112 fraction bits are set. Rounding to nearest would give 2.0; truncation stays at the
    // largest double below it.
    QTest::newRow("largest fraction, truncated") << ~quint64(0) << (oneHigh | 0xFFFFFFFFFFFFull)
                                                 << std::bit_cast<quint64>(std::nextafter(2.0, 1.0));
    QTest::newRow("negative zero") << quint64(0) << signBit << signBit;
    QTest::newRow("largest double") << (quint64(0xF) << 60) << (quint64(16383 + 1023) << 48 | 0xFFFFFFFFFFFFull)
                                    << std::bit_cast<quint64>(std::numeric_limits<double>::max());
    // Truncation applies to the fraction only. An exponent of 1024 or more gives infinity with the
    // sign kept, not the largest double.
    QTest::newRow("too large") << quint64(0) << (quint64(16383 + 1024) << 48) << infinity;
    QTest::newRow("too large, negative") << quint64(0) << (signBit | quint64(0x7FFE) << 48) << (signBit | infinity);
    QTest::newRow("infinity") << quint64(0) << (quint64(0x7FFF) << 48) << infinity;
    QTest::newRow("NaN in the kept bits") << quint64(0) << (quint64(0x7FFF8) << 44) << (infinity | quint64(1) << 51);
    // Payload only in bits a double cannot hold: still a NaN, not an infinity.
    QTest::newRow("NaN in the dropped bits") << quint64(1) << (quint64(0x7FFF) << 48) << (infinity | quint64(1) << 51);
    QTest::newRow("smallest normal double") << quint64(0) << (quint64(16383 - 1022) << 48) << (quint64(1) << 52);
    QTest::newRow("largest subnormal double, truncated")
        << ~quint64(0) << (quint64(16383 - 1023) << 48 | 0xFFFFFFFFFFFFull) << ((quint64(1) << 52) - 1);
    QTest::newRow("half the smallest normal") << quint64(0) << (quint64(16383 - 1023) << 48) << (quint64(1) << 51);
    QTest::newRow("smallest subnormal double") << quint64(0) << (quint64(16383 - 1074) << 48) << quint64(1);
    // 2^-1075 is half the smallest subnormal, so no bit of it survives the shift and only the sign
    // remains.
    QTest::newRow("below the subnormals") << quint64(0) << (signBit | quint64(16383 - 1075) << 48) << signBit;
    QTest::newRow("binary128 subnormal") << quint64(1) << quint64(0) << quint64(0);
}

void TestFloatFormats::fromBinary128()
{
    QFETCH(quint64, low);
    QFETCH(quint64, high);
    QFETCH(quint64, bits);
    QCOMPARE(bitsText(std::bit_cast<quint64>(binary128ToDouble(low, high))), bitsText(bits));
}

void TestFloatFormats::binary128LikeTheCompiler()
{
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    QRandomGenerator random(20261216);
    for (int i = 0; i < 200000; ++i) {
        // Random patterns cover every exponent, subnormals included; fewer
        // near 1.0 would prove little.
        double value = std::bit_cast<double>(random.generate64());
        if (std::isnan(value))
            value = std::bit_cast<double>(random.generate64() & 0x7FEFFFFFFFFFFFFFull);  // NaNs are by hand
        const Binary128 expected = compilerBinary128(value);
        const Binary128 wide = doubleToBinary128(value);
        if (wide.low != expected.low || wide.high != expected.high)
            QFAIL(qPrintable(bitsText(std::bit_cast<quint64>(value)) + QLatin1String(": ") + bitsText(wide.high)
                             + bitsText(wide.low) + QLatin1String(", the compiler ") + bitsText(expected.high)
                             + bitsText(expected.low)));
        // A value the double holds exactly comes back exactly.
        const double back = binary128ToDouble(wide.low, wide.high);
        QCOMPARE(std::bit_cast<quint64>(back), std::bit_cast<quint64>(compilerDouble(expected)));
        QCOMPARE(std::bit_cast<quint64>(back), std::bit_cast<quint64>(value));
    }
}

// The test needs no GUI application object. The moc file is included below because the Q_OBJECT
// class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestFloatFormats)
#include "tst_floatformats.moc"
