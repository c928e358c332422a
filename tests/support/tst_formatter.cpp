/*
 * Tests a printf and scanf engine whose arguments and destinations are reached through a
 * FormatArgumentReader. TestReader plays the target: it hands out prepared arguments, maps made-up
 * target addresses to local slots and records what was read and stored. Two large tests run the
 * engine and the host's C library on the same formats and collect the differences before failing,
 * while the smaller ones fix results by hand, including extensions the host lacks. Host and engine
 * slots start with the same fill pattern, so a missing or extra store shows up as a difference.
 * The last test feeds random formats to both directions and checks bounds rather than text.
 */
#include "support/formatter.h"
#include "tests/testrequire.h"

#include <QScopeGuard>
#include <QTest>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-extra-args"

namespace {

// One argument of a formatting request, in the form the target supplies it.
struct Arg
{
    // Int, Long, LongLong and Pointer all keep their value in i; the kind only records which
    // reader call is expected to fetch it.
    enum Kind { Int, Long, LongLong, Double, Pointer, String } kind;
    long long i = 0;
    double d = 0;
    const char *s = nullptr;
};

Arg intArg(long long v) { return {Arg::Int, v, 0, nullptr}; }
Arg longLongArg(long long v) { return {Arg::LongLong, v, 0, nullptr}; }
Arg doubleArg(double v) { return {Arg::Double, 0, v, nullptr}; }
Arg stringArg(const char *v) { return {Arg::String, 0, 0, v}; }
Arg pointerArg(unsigned v) { return {Arg::Pointer, v, 0, nullptr}; }
Arg longArg(long long v) { return {Arg::Long, v, 0, nullptr}; }

// Destinations of scanText: slot k lives at target address 0x1000 * (k + 1).
union Slot
{
    // All members start at the same address, so a store through one can be compared bytewise or
    // through the member that fits the conversion.
    signed char c;
    short h;
    int i;
    long long ll;
    float f;
    double d;
    long double ld;
    char buffer[64];
};

class TestReader : public FormatArgumentReader
{
public:
    // A reader built without arguments is in scanning mode, because nextPointer then hands out
    // slot addresses.
    explicit TestReader(std::vector<Arg> args = {}, bool long64 = true)
        : args(std::move(args)), long64(long64)
    {
        // The pattern marks untouched bytes. The host's slots in scanfAgainstHost get the same
        // fill, so destinations that neither side wrote compare equal.
        memset(slots, 0xAB, sizeof slots);
    }

    // Hands out the next argument and logs problems instead of failing. A wrong kind is logged but
    // still consumed, so later arguments stay in step; a missing one yields zero and does not
    // advance.
    const Arg &take(Arg::Kind kind)
    {
        // Static, because the function returns a reference that must outlive the call.
        static const Arg missing{Arg::Int, 0, 0, nullptr};
        if (next >= args.size()) {
            errors << QStringLiteral("argument %1 missing").arg(next);
            return missing;
        }
        if (args[next].kind != kind)
            errors << QStringLiteral("argument %1 read as kind %2").arg(next).arg(kind);
        return args[next++];
    }

    int nextInt() override { return int(take(Arg::Int).i); }
    int64_t nextLong() override { return take(Arg::Long).i; }
    int64_t nextLongLong() override { return take(Arg::LongLong).i; }
    double nextDouble() override { return take(Arg::Double).d; }
    uint64_t nextPointer() override
    {
        // The counter is raised first, so the first destination is addressBase + 0x1000 and
        // address 0 is not handed out. The choice depends on args being empty from the start, not
        // on being used up.
        if (args.empty())  // scanning: destinations are numbered slots
            return addressBase + 0x1000u * ++pointers;
        return uint64_t(take(Arg::Pointer).i);
    }
    const char *nextString() override { return take(Arg::String).s; }
    void storePrintedCountLong(int64_t count) override { printed << QStringLiteral("long %1").arg(count); }
    void storePrintedCountInt(int count) override { printed << QStringLiteral("int %1").arg(count); }

    // Turns a target address back into its slot: with base 0, 0x3004 gives 0x3004 / 0x1000 - 1 = 2
    // and offset 4. Addresses outside the eight slots, including those below 0x1000 whose index
    // wraps around, end in the last slot.
    Slot &slot(uint64_t address, uint32_t *offset = nullptr)
    {
        // Logged before the base is subtracted, so that tests see the full address the engine
        // passed.
        stored << address;
        address -= addressBase;
        const uint64_t k = address / 0x1000 - 1;
        if (offset)
            *offset = address % 0x1000;
        return slots[k < 8 ? k : 7];
    }
    // Char values go to the byte at the address's offset, which lets consecutive addresses fill a
    // string: 0x2000 and 0x2001 are bytes 0 and 1 of slot 1. Other sizes go on to storeInteger,
    // which logs the address a second time and also records the size.
    void storeCount(uint64_t address, IntegerSize size, int64_t value) override
    {
        uint32_t offset;
        Slot &s = slot(address, &offset);
        // Offsets past the buffer are clamped to its last byte, so a long scanned string cannot
        // write beyond the slot.
        if (size == IntegerSize::Char)
            s.buffer[offset < 64 ? offset : 63] = char(value);
        else
            storeInteger(address, size, uint64_t(value));
    }
    // Writes only the member of the given size and leaves the remaining bytes at the fill pattern.
    // The address offset is ignored here, unlike in storeCount.
    void storeInteger(uint64_t address, IntegerSize size, uint64_t value) override
    {
        Slot &s = slot(address);
        switch (size) {
        case IntegerSize::Char: s.c = static_cast<signed char>(value); break;
        case IntegerSize::Short: s.h = static_cast<short>(value); break;
        case IntegerSize::Int: s.i = static_cast<int>(value); break;
        // Long and LongLong both store 64 bits, which matches a host whose long is 64 bits wide.
        default: s.ll = static_cast<long long>(value); break;
        }
        intSizes << int(size);
    }
    void storeFloat(uint64_t address, float value) override { slot(address).f = value; }
    void storeDouble(uint64_t address, double value) override { slot(address).d = value; }
    void storeLongDouble(uint64_t address, long double value) override { slot(address).ld = value; }
    bool longIs64Bits() const override { return long64; }
    int intBits() const override { return bits; }

    std::vector<Arg> args;
    // Width of the target's int as reported to the engine; targetIntWidths sets it to 16 for some
    // rows.
    int bits = 32;
    // Destinations of scanText start here (a 64-bit target may put them above 4 GiB).
    uint64_t addressBase = 0;
    // Holds one entry for each call of slot, in order, so a scanned string adds one entry per
    // character.
    QList<uint64_t> stored;
    size_t next = 0;
    bool long64;
    // Number of destinations handed out so far in scanning mode.
    uint32_t pointers = 0;
    Slot slots[8];
    // Complaints of take. They fail a test only where it looks at them, as argumentKinds does.
    QStringList errors;
    // Counts reported by the storePrintedCount calls, prefixed with the call used, so that a test
    // sees which of the two was chosen.
    QStringList printed;
    // Sizes passed to storeInteger, in order; Char stores made through storeCount do not appear.
    QList<int> intSizes;
};

// Formats with the engine and returns the text up to the first zero byte. The formatted length
// goes to result if that is given, which lets callers check the return value apart from the text.
std::string ours(const char *format, std::vector<Arg> args, int *result = nullptr, bool long64 = true)
{
    TestReader reader(std::move(args), long64);
    // Large enough for the widest table case: DBL_MAX printed with %f has 309 digits before the
    // point.
    std::vector<char> buffer(4096);
    FormatSink sink;
    sink.buffer = buffer.data();
    sink.capacity = buffer.size();
    const int n = formatText(sink, format, reader);
    if (result)
        *result = n;
    return std::string(buffer.data());
}

// The host's answer for the same format. The arguments go through C varargs unchecked, so their
// types must fit the format exactly.
template <typename... A>
std::string host(const char *format, A... a)
{
    std::vector<char> buffer(4096);
    std::snprintf(buffer.data(), buffer.size(), format, a...);
    return std::string(buffer.data());
}

// The formats of the oracle table: flags, width, precision, size and
// conversion, skipping combinations C leaves undefined.
struct Conversion
{
    const char *text;  // size modifier and conversion character
    // Selects the value list and the C type passed to the host. 'L' also covers the plain l sizes,
    // which works where long is as wide as long long.
    char kind;         // 'i' int, 'L' long long, 'd' double, 's' string, 'c' char
};

// %p is not in this list, because the form expected of it in extensions, 16 digits without 0x,
// differs from glibc's.
const Conversion conversions[] = {
    {"d", 'i'},  {"i", 'i'},   {"u", 'i'},   {"x", 'i'},   {"X", 'i'},   {"o", 'i'},
    {"hhd", 'i'}, {"hd", 'i'}, {"hhu", 'i'}, {"hx", 'i'},  {"ld", 'L'},  {"lld", 'L'},
    {"lu", 'L'}, {"llx", 'L'}, {"lo", 'L'},  {"c", 'c'},   {"s", 's'},   {"e", 'd'},
    {"E", 'd'},  {"f", 'd'},   {"F", 'd'},   {"g", 'd'},   {"G", 'd'}};

} // namespace

class TestFormatter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void printfAgainstHost();
    void sinkLimits();
    void callbackOnly();
    void cutOffFormat();
    void partExamples_data();
    void partExamples();
    void extensions();
    void argumentKinds();
    void printedCounts();
    void targetIntWidths_data();
    void targetIntWidths();
    void addressesAbove4GiB();
    void scanfAgainstHost();
    void scanExamples();
    void scanHighBytes();
    void scanFloatsIgnoreTheLocale();
    void scanCallbacks();
    void scanStoresBySize();
    void digitValues();
    void randomFormatsAreSafe();
};

void TestFormatter::printfAgainstHost()
{
    // Some sets hold flags that cancel each other: '-' overrides '0', and '+' overrides the space.
    const char *flagSets[] = {"", "-", "+", " ", "#", "0", "-+", "+0", " 0", "-#", "#0", "- ", "-0", "+ ", "#+0"};
    // star is the int passed for a '*' in the text; 0 means that the format takes no such
    // argument.
    struct Width { const char *text; int star; };
    // A negative width from '*' means left-justified, so -9 acts like the flag '-' with width 9.
    const Width widths[] = {{"", 0}, {"1", 0}, {"12", 0}, {"*", 7}, {"*", -9}};
    struct Precision { const char *text; int star; };
    // A negative precision from '*' counts as no precision at all, while "." alone means precision
    // 0.
    const Precision precisions[] = {{"", 0}, {".", 0}, {".0", 0}, {".3", 0}, {".12", 0}, {".*", 2}, {".*", -1}};
    // 70000 does not fit a short, so %hd has to narrow it: 70000 - 65536 = 4464.
    const long long ints[] = {0, 1, -1, 7, -42, 255, 1000, 70000, 123456789, INT_MAX, INT_MIN};
    const long long longs[] = {0, -1, 1234567890123LL, LLONG_MIN, LLONG_MAX};
    // Chosen around rounding and range limits. 0.5 and 2.5 are exact ties at precision 0, 999999.5
    // and 9.9999996 carry into a new power of ten, and 5e-324 is the smallest denormal.
    const double doubles[] = {0.0, -0.0, 1.5, -2.25, 0.1, 3.14159265358979, 1e-5, 0.0001, 123456.789,
                              999999.5, 9.9999996, 1e20, 6.02214076e23, 1e-300, 5e-324, DBL_MAX, 100.0,
                              0.5, 2.5, 1e15 + 0.3, -987.654321,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    const char *strings[] = {"", "a", "hello world"};
    const long long chars[] = {'A', ' ', '~'};

    int checked = 0;
    QStringList mismatches;
    for (const char *flags : flagSets) {
        for (const Width &w : widths) {
            for (const Precision &p : precisions) {
                for (const Conversion &c : conversions) {
                    const QByteArray f(flags);
                    const QByteArray conv(c.text);
                    // Only the conversion character matters for the exclusions below, so "hhd" is
                    // treated like "d".
                    const char last = conv.back();
                    const bool integer = c.kind == 'i' || c.kind == 'L';
                    if (f.contains('#') && (last == 'd' || last == 'i' || last == 'u' || c.kind == 'c' || c.kind == 's'))
                        continue;
                    if (f.contains('0') && (c.kind == 'c' || c.kind == 's'))
                        continue;
                    if (*p.text && c.kind == 'c')
                        continue;
                    const QByteArray format = '%' + f + w.text + p.text + conv;
                    // Arguments for '*' come before the value, width first and then precision, as
                    // the format consumes them.
                    std::vector<Arg> prefix;
                    if (w.star)
                        prefix.push_back(intArg(w.star));
                    if (p.star)
                        prefix.push_back(intArg(p.star));
                    // Compares both the text and the returned length, since a wrong count could go
                    // along with correct text.
                    auto check = [&](const Arg &value, const std::string &expected) {
                        // glibc drops the zeros of "%#g" when rounding carries into a new
                        // power of ten ("1.e+06"); C keeps them, as this engine does.
                        if (f.contains('#') && (last == 'g' || last == 'G') && value.d == 999999.5)
                            return;
                        std::vector<Arg> args = prefix;
                        args.push_back(value);
                        int result = 0;
                        const std::string got = ours(format.constData(), args, &result);
                        ++checked;
                        if (got != expected || result != int(expected.size()))
                            mismatches << QStringLiteral("%1: got '%2' (%3), host '%4'")
                                              .arg(QLatin1String(format), QString::fromStdString(got))
                                              .arg(result)
                                              .arg(QString::fromStdString(expected));
                    };
                    // Takes the value twice: once in the C type that the host's varargs need and
                    // once as an Arg for the reader. The host must get exactly one extra int for
                    // each '*', hence the three branches; with a single '*' the nonzero star is
                    // the one to pass.
                    auto run = [&](auto value, const Arg &arg) {
                        if (w.star && p.star)
                            check(arg, host(format.constData(), w.star, p.star, value));
                        else if (w.star || p.star)
                            check(arg, host(format.constData(), w.star ? w.star : p.star, value));
                        else
                            check(arg, host(format.constData(), value));
                    };
                    if (integer && c.kind == 'i') {
                        for (long long v : ints)
                            run(int(v), intArg(v));
                    } else if (integer) {
                        for (long long v : longs)
                            run(v, longLongArg(v));
                    } else if (c.kind == 'd') {
                        for (double v : doubles)
                            run(v, doubleArg(v));
                    } else if (c.kind == 's') {
                        for (const char *v : strings)
                            run(v, stringArg(v));
                    } else {
                        for (long long v : chars)
                            run(int(v), intArg(v));
                    }
                }
            }
        }
    }
    // Shows at most 25 differences, since one defect can affect thousands of combinations.
    QVERIFY2(mismatches.isEmpty(),
             qPrintable(QStringLiteral("%1 of %2 differ, e.g.\n").arg(mismatches.size()).arg(checked)
                        + mismatches.mid(0, 25).join(QLatin1Char('\n'))));
    // Guards against exclusions that grow until hardly anything is compared.
    QVERIFY(checked > 10000);
}

// The result is the length of the whole text, however little of it fits, as with snprintf. One
// slot of the capacity is kept for the terminator.
void TestFormatter::sinkLimits()
{
    TestReader reader;
    char buffer[8];
    memset(buffer, 'x', sizeof buffer);
    FormatSink sink;
    sink.buffer = buffer;
    sink.capacity = 4;
    QCOMPARE(formatText(sink, "hello", reader), 5);
    QCOMPARE(QByteArray(buffer), QByteArray("hel"));
    // Capacity 4 covers indexes 0 to 3, so index 4 must keep its fill.
    QCOMPARE(buffer[4], 'x');
    QCOMPARE(sink.length, quint64(5));

    memset(buffer, 'x', sizeof buffer);
    sink.capacity = 1;
    // The same sink is used again and the result is 5, not 10, so counting starts afresh with each
    // call. Capacity 1 leaves room for the terminator only.
    QCOMPARE(formatText(sink, "hello", reader), 5);
    QCOMPARE(buffer[0], '\0');
    QCOMPARE(buffer[1], 'x');

    sink.capacity = 0;
    buffer[0] = 'x';
    // With capacity 0 not even the terminator is written, but the length is still counted.
    QCOMPARE(formatText(sink, "hi", reader), 2);
    QCOMPARE(buffer[0], 'x');
}

void TestFormatter::callbackOnly()
{
    TestReader reader;
    QByteArray received;
    FormatSink sink;
    sink.capacity = 3;
    sink.putChar = [&](char c) { received += c; };
    // Without a buffer no slot is kept for a terminator, so all three characters of the capacity
    // reach the callback.
    QCOMPARE(formatText(sink, "hello", reader), 5);
    QCOMPARE(received, QByteArray("hel"));

    // With a buffer too, the callback sees the terminator in the last slot.
    char buffer[3];
    received.clear();
    sink.buffer = buffer;
    QCOMPARE(formatText(sink, "hello", reader), 5);
    QCOMPARE(received, QByteArray("he\0", 3));
}

void TestFormatter::cutOffFormat()
{
    // The buffer is terminated even when the format ends inside a conversion.
    for (const char *format : {"abc%-", "abc%", "abc%5.", "abc%ll"}) {
        TestReader reader;
        char buffer[16];
        memset(buffer, 'x', sizeof buffer);
        FormatSink sink;
        sink.buffer = buffer;
        sink.capacity = sizeof buffer;
        // The result is -1 even though the three characters before the conversion have been
        // written.
        QCOMPARE(formatText(sink, format, reader), -1);
        QCOMPARE(QByteArray(buffer), QByteArray("abc"));
    }
    QCOMPARE(ours("%-", {}), std::string());
}

void TestFormatter::partExamples_data()
{
    QTest::addColumn<QByteArray>("format");
    // A double column serves integer and floating rows alike; partExamples converts the value back
    // for the integer formats.
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("%5d") << QByteArray("%5d") << -42.0 << QByteArray("  -42");
    QTest::newRow("%-5d") << QByteArray("%-5d") << -42.0 << QByteArray("-42  ");
    // The padding zeros go between the sign and the digits, and the sign counts toward the width
    // of 5.
    QTest::newRow("%05d") << QByteArray("%05d") << -42.0 << QByteArray("-0042");
    QTest::newRow("%#x") << QByteArray("%#x") << 255.0 << QByteArray("0xff");
    QTest::newRow("%e") << QByteArray("%e") << 12345.678 << QByteArray("1.234568e+04");
    QTest::newRow("%g small") << QByteArray("%g") << 0.0001 << QByteArray("0.0001");
    // %g switches to exponent form below an exponent of -4, so 0.0001 stays plain and 0.00001 does
    // not.
    QTest::newRow("%g smaller") << QByteArray("%g") << 0.00001 << QByteArray("1e-05");
    QTest::newRow("%+ f") << QByteArray("%+ f") << 1.5 << QByteArray("+1.500000");
    QTest::newRow("%E inf") << QByteArray("%E") << double(INFINITY) << QByteArray("INF");
    QTest::newRow("%5f -inf") << QByteArray("%5f") << -double(INFINITY) << QByteArray(" -inf");
    QTest::newRow("%e 1e100") << QByteArray("%e") << 1e100 << QByteArray("1.000000e+100");
}

void TestFormatter::partExamples()
{
    QFETCH(QByteArray, format);
    QFETCH(double, value);
    QFETCH(QByteArray, expected);
    // Looks only at the last character, so a new row with another integer conversion, such as %u,
    // has to be added here or its value is passed as a double.
    const bool integer = format.endsWith('d') || format.endsWith('x');
    const Arg arg = integer ? intArg((long long)value) : doubleArg(value);
    QCOMPARE(QByteArray::fromStdString(ours(format.constData(), {arg})), expected);
}

void TestFormatter::extensions()
{
    // Digit grouping.
    QCOMPARE(ours("%'d", {intArg(1234567)}), std::string("1,234,567"));
    QCOMPARE(ours("%'d", {intArg(-1234)}), std::string("-1,234"));
    // Three digits form a single group, so no comma appears.
    QCOMPARE(ours("%'u", {intArg(999)}), std::string("999"));
    QCOMPARE(ours("%'lld", {longLongArg(1000000)}), std::string("1,000,000"));
    // Grouping applies to decimal conversions; for hexadecimal the flag has no effect.
    QCOMPARE(ours("%'x", {intArg(0x123456)}), std::string("123456"));
    // Engineering notation: exponent a multiple of 3.
    QCOMPARE(ours("%^e", {doubleArg(12345.678)}), std::string("12.345678e+03"));
    QCOMPARE(ours("%^e", {doubleArg(1234.5)}), std::string("1.234500e+03"));
    QCOMPARE(ours("%^.2e", {doubleArg(123456)}), std::string("123.46e+03"));
    QCOMPARE(ours("%^.3E", {doubleArg(0.00012345)}), std::string("123.450E-06"));
    // 999.96 rounds to 1000.0 at one decimal. The mantissa must stay below 1000, so it becomes 1.0
    // and the exponent rises from 0 to 3.
    QCOMPARE(ours("%^.1e", {doubleArg(999.96)}), std::string("1.0e+03"));
    QCOMPARE(ours("%^.0e", {doubleArg(45000)}), std::string("45e+03"));
    QCOMPARE(ours("%^e", {doubleArg(0)}), std::string("0.000000e+00"));
    // '#' keeps the zeros of %g also when rounding reaches the next power of ten.
    QCOMPARE(ours("%#g", {doubleArg(999999.5)}), std::string("1.00000e+06"));
    // Pointers: at least 16 lower-case digits.
    QCOMPARE(ours("%p", {pointerArg(0x2000ABCD)}, nullptr, false), std::string("000000002000abcd"));
    QCOMPARE(ours("%#p", {pointerArg(0x10)}, nullptr, false), std::string("#0000000000000010"));
    QCOMPARE(ours("%p", {longLongArg(0x123456789ALL)}, nullptr, true), std::string("000000123456789a"));
    // Strings.
    QCOMPARE(ours("%.3s", {stringArg("abcdef")}), std::string("abc"));
    QCOMPARE(ours("%s", {stringArg(nullptr)}), std::string("(null)"));
    // The replacement text is padded like any other string: six characters in a width of 8.
    QCOMPARE(ours("%8s|", {stringArg(nullptr)}), std::string("  (null)|"));
    // Unknown conversions print nothing and take no argument; t and z are ignored.
    QCOMPARE(ours("[%k]%d", {intArg(5)}), std::string("[]5"));
    QCOMPARE(ours("%zd %td", {intArg(-3), intArg(4)}), std::string("-3 4"));
    QCOMPARE(ours("%jd", {longLongArg(-5)}), std::string("-5"));
    QCOMPARE(ours("100%%", {}), std::string("100%"));
}

void TestFormatter::argumentKinds()
{
    // A 32-bit target: l conversions read the target's long and keep 32 bits.
    TestReader reader({longArg(-1), longArg(-2)}, false);
    char buffer[64];
    FormatSink sink;
    sink.buffer = buffer;
    sink.capacity = sizeof buffer;
    // 10 digits, a space and "-2" make 13 characters.
    QCOMPARE(formatText(sink, "%lu %ld", reader), 13);
    QCOMPARE(QByteArray(buffer), QByteArray("4294967295 -2"));
    QVERIFY2(reader.errors.isEmpty(), qPrintable(reader.errors.join(QLatin1Char(';'))));
    // A 64-bit target: l conversions and %p read long long.
    TestReader wide({longLongArg(-1), longLongArg(0xABC)}, true);
    // 20 digits, a space and 16 digits make 37 characters.
    QCOMPARE(formatText(sink, "%lu %p", wide), 37);
    QCOMPARE(QByteArray(buffer), QByteArray("18446744073709551615 0000000000000abc"));
    QVERIFY(wide.errors.isEmpty());
    // Widths and precisions from '*' come as ints, before the value.
    TestReader stars({intArg(6), intArg(2), doubleArg(3.14159)});
    QCOMPARE(formatText(sink, "%*.*f", stars), 6);
    QCOMPARE(QByteArray(buffer), QByteArray("  3.14"));
    QVERIFY(stars.errors.isEmpty());
}

// The value column holds the word as the target would supply it, before the conversion gives it a
// sign.
void TestFormatter::targetIntWidths_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<long long>("value");
    QTest::addColumn<QByteArray>("expected");
    // A 16-bit int: the word arrives unsigned and is narrowed by the conversion.
    QTest::newRow("16 d of 0xFFFF") << 16 << QByteArray("%d") << 0xFFFFLL << QByteArray("-1");
    QTest::newRow("16 i of 0x8000") << 16 << QByteArray("%i") << 0x8000LL << QByteArray("-32768");
    QTest::newRow("16 u of 0xFFFF") << 16 << QByteArray("%u") << 0xFFFFLL << QByteArray("65535");
    // Bit 16 is above a 16-bit int and must be dropped: 0x1FFFF becomes 0xFFFF.
    QTest::newRow("16 x of 0x1FFFF") << 16 << QByteArray("%x") << 0x1FFFFLL << QByteArray("ffff");
    QTest::newRow("16 o of 0xFFFF") << 16 << QByteArray("%o") << 0xFFFFLL << QByteArray("177777");
    QTest::newRow("16 d of 0x7FFF") << 16 << QByteArray("%d") << 0x7FFFLL << QByteArray("32767");
    // hh narrows further than the int width: 0xFF is 255 as a 16-bit int but -1 as a signed char.
    QTest::newRow("16 hhd of 0xFF") << 16 << QByteArray("%hhd") << 0xFFLL << QByteArray("-1");
    // A 32-bit int keeps 32 bits.
    QTest::newRow("32 d of 0xFFFF") << 32 << QByteArray("%d") << 0xFFFFLL << QByteArray("65535");
    QTest::newRow("32 u of -1") << 32 << QByteArray("%u") << -1LL << QByteArray("4294967295");
}

void TestFormatter::targetIntWidths()
{
    QFETCH(int, bits);
    QFETCH(QByteArray, format);
    QFETCH(long long, value);
    QFETCH(QByteArray, expected);
    TestReader reader({intArg(value)}, false);
    // Must be set before formatText runs, since the engine asks the reader for the width.
    reader.bits = bits;
    char buffer[64];
    FormatSink sink;
    sink.buffer = buffer;
    sink.capacity = sizeof buffer;
    formatText(sink, format.constData(), reader);
    QCOMPARE(QByteArray(buffer), expected);
}

void TestFormatter::addressesAbove4GiB()
{
    // Destinations of a 64-bit target keep their upper half.
    TestReader reader;
    // An engine that cut addresses to 32 bits would lose 0x1234, and the check of the stored
    // addresses would fail.
    reader.addressBase = 0x123400000000ULL;
    ScanSource source = ScanSource::fromText("7 ab 2.5");
    QCOMPARE(scanText(source, "%d %2c %lf", reader), 3);
    QCOMPARE(reader.slots[0].i, 7);
    QCOMPARE(reader.slots[2].d, 2.5);
    for (uint64_t address : reader.stored)
        QVERIFY(address >> 32 == 0x1234);
    // One address for %d, two for the characters of %2c and one for %lf.
    QCOMPARE(reader.stored.size(), 4);
}

void TestFormatter::printedCounts()
{
    TestReader reader({stringArg("ab")});
    char buffer[32];
    FormatSink sink;
    sink.buffer = buffer;
    sink.capacity = sizeof buffer;
    // The counts at the five conversions are 2, 3, 4, 5 and 6. %hhn at count 4 makes no report
    // through either call, so the expected list goes from 3 to 5.
    formatText(sink, "%s%n-%hn-%hhn-%ln-%lln", reader);
    QCOMPARE(reader.printed, (QStringList{"int 2", "int 3", "long 5", "long 6"}));
}

namespace {

// Destination kinds of a scanf format, in order.
QList<QByteArray> destinations(const char *format)
{
    QList<QByteArray> kinds;
    for (const char *p = format; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        const bool suppressed = *p == '*';
        if (suppressed)
            ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        QByteArray size;
        while (*p == 'h' || *p == 'l' || *p == 'L')
            size += *p++;
        if (!suppressed)
            kinds << size + *p;
    }
    return kinds;
}

// Compares one destination slot of host and ours by its kind.
bool sameSlot(const QByteArray &kind, const Slot &a, const Slot &b, const Slot &pristine)
{
    const char conv = kind.back();
    const QByteArray size = kind.chopped(1);
    // Compares the whole buffer, so a write past the scanned characters is found too.
    if (conv == 'c' || conv == 's')
        return memcmp(a.buffer, b.buffer, sizeof a.buffer) == 0;
    if (conv == 'f' || conv == 'e' || conv == 'g') {
        // Compared as bytes, which also tells -0 from 0 and works for slots that still hold the
        // pattern.
        if (size == "l")
            return memcmp(&a.d, &b.d, sizeof(double)) == 0;
        // An x86 long double uses 10 bytes and the rest is padding, so it is compared by value,
        // with a separate test for two untouched slots.
        if (size == "L")
            return a.ld == b.ld || (memcmp(&a.ld, &pristine.ld, 10) == 0 && memcmp(&b.ld, &pristine.ld, 10) == 0);
        return memcmp(&a.f, &b.f, sizeof(float)) == 0;
    }
    if (size == "hh")
        return a.c == b.c;
    if (size == "h")
        return a.h == b.h;
    if (size == "l" || size == "ll")
        return a.ll == b.ll;
    // Reached by plain int conversions and by %n.
    return a.i == b.i;
}

} // namespace

void TestFormatter::scanfAgainstHost()
{
    const char *formats[] = {"%d", "%i", "%u", "%o", "%x", "%X", "%hhd", "%hd", "%ld", "%lld", "%hhu",
                             "%hu", "%lu", "%llx", "%3d", "%2x", "%1i", "%3i", "%5s", "%s", "%c", "%3c",
                             "%f", "%lf", "%Lf", "%e", "%g", "%4f", "%lg", "%d%n", "%s%n", "%*d%d",
                             "%d %s", "%d,%d", "x%d", "%%%d", "%c%c", "%i%i", "%d %d %d", "%*s %s",
                             "%2d%3d", "%hhn%d", " %c", "%d%c", "abc"};
    // The host writes %s without a limit into a 64-byte slot, so a word in these inputs has to
    // stay shorter than that.
    const char *inputs[] = {"42", "-42", "+7", "  13 rest", "0x1f", "0X1F", "017", "0", "-0x10", "abc", "",
                            "   ", "12abc", "0xg", "99999999999", "-2147483649", "3.25", "-1e10",
                            "1.5e-3x", ".5", "5.", "hello world", "x", "\xff\x01", "%5", "1,2", "1 2 3",
                            "x5y", "12345678", "1e+5", "7.25E-2", "019", "0x7fffffff", "4294967296",
                            "-.75", "+.", "1.2.3", "1e400", "1e-400", "  \t\n9"};
    int checked = 0;
    QStringList mismatches;
    for (const char *format : formats) {
        const QList<QByteArray> kinds = destinations(format);
        const bool floating = QByteArray(format).contains('f') || QByteArray(format).contains('e')
                              || QByteArray(format).contains('g');
        for (const char *input : inputs) {
            // C reads hexadecimal floating constants; this engine takes decimal ones only.
            if (floating && QByteArray(input).toLower().contains("0x"))
                continue;
            Slot host[4];
            memset(host, 0xAB, sizeof host);
            // Four destinations are always passed; sscanf ignores those a format does not use. A
            // format with more than four would need a larger array.
            const int hostCount = std::sscanf(input, format, &host[0], &host[1], &host[2], &host[3]);
            TestReader reader;
            ScanSource source = ScanSource::fromText(input);
            const int count = scanText(source, format, reader);
            ++checked;
            QString problem;
            if (count != hostCount)
                problem = QStringLiteral("count %1, host %2").arg(count).arg(hostCount);
            Slot pristine;
            memset(&pristine, 0xAB, sizeof pristine);
            // Goes through all destinations, not just the assigned ones, so a store made after a
            // failed match is noticed. It stops at the first problem, which leaves one message per
            // pair.
            for (int k = 0; k < kinds.size() && problem.isEmpty(); ++k) {
                if (!sameSlot(kinds[k], reader.slots[k], host[k], pristine))
                    problem = QStringLiteral("destination %1 (%2) differs").arg(k).arg(QLatin1String(kinds[k]));
            }
            if (!problem.isEmpty())
                mismatches << QStringLiteral("'%1' on '%2': %3")
                                  .arg(QLatin1String(format), QString::fromLatin1(input), problem);
        }
    }
    // Checked before the mismatches, so that an empty comparison cannot pass.
    QVERIFY(checked > 1500);
    QVERIFY2(mismatches.isEmpty(),
             qPrintable(QStringLiteral("%1 of %2 differ:\n").arg(mismatches.size()).arg(checked)
                        + mismatches.mid(0, 40).join(QLatin1Char('\n'))));
}

void TestFormatter::scanExamples()
{
    {
        TestReader r;
        ScanSource s = ScanSource::fromText("0x1f");
        QCOMPARE(scanText(s, "%i", r), 1);
        QCOMPARE(r.slots[0].i, 31);
    }
    {
        TestReader r;
        ScanSource s = ScanSource::fromText("-12");
        QCOMPARE(scanText(s, "%u", r), 1);
        // %u accepts a sign and stores the value modulo 2^32, so -12 becomes 4294967284.
        QCOMPARE(unsigned(r.slots[0].i), 0u - 12u);
    }
    {
        TestReader r;
        ScanSource s = ScanSource::fromText("abc");
        // Input that does not match gives 0 conversions, while input that ends before the first
        // conversion gives -1, as the next block shows.
        QCOMPARE(scanText(s, "%d", r), 0);
    }
    {
        TestReader r;
        ScanSource s = ScanSource::fromText("");
        QCOMPARE(scanText(s, "%d", r), -1);
    }
    {
        // %p: hexadecimal without sign, stored as int.
        TestReader r;
        ScanSource s = ScanSource::fromText("0x2000abcd -5");
        // The first number is stored; the sign of "-5" then stops the second %p, which leaves the
        // count at 1.
        QCOMPARE(scanText(s, "%p %p", r), 1);
        QCOMPARE(unsigned(r.slots[0].i), 0x2000abcdu);
        QCOMPARE(r.intSizes, QList<int>{int(IntegerSize::Int)});
    }
    {
        // A huge exponent stores infinity and sets ERANGE.
        TestReader r;
        ScanSource s = ScanSource::fromText("1e99999");
        // Cleared first because successful library calls do not reset it, and an old ERANGE would
        // make the check meaningless.
        errno = 0;
        QCOMPARE(scanText(s, "%lf", r), 1);
        QVERIFY(std::isinf(r.slots[0].d));
        QCOMPARE(errno, ERANGE);
    }
}

void TestFormatter::scanFloatsIgnoreTheLocale()
{
    // The decimal point of a scanned number is '.', as in C, also when the
    // program runs in a decimal-comma locale.
    if (!testrequire::require(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr,
                              QStringLiteral("the locale de_DE.UTF-8 is missing (tools/setup.sh makes it)")))
        return;
    // Set up only after the locale has changed. It also runs when a QCOMPARE returns early, so
    // later tests do not inherit the decimal comma.
    const auto restore = qScopeGuard([] { std::setlocale(LC_ALL, "C"); });
    TestReader r;
    // These values are exact in binary, so the comparisons need no tolerance.
    ScanSource s = ScanSource::fromText("1.5 -2.25e1 0.125");
    QCOMPARE(scanText(s, "%f %lf %Lf", r), 3);
    QCOMPARE(r.slots[0].f, 1.5f);
    QCOMPARE(r.slots[1].d, -22.5);
    QVERIFY(r.slots[2].ld == 0.125L);
}

void TestFormatter::scanHighBytes()
{
    // A byte 0xFF is a character like any other, not the end of the input.
    TestReader r;
    ScanSource s = ScanSource::fromText("\xff\xfe z");
    // %c takes the 0xFF, and %s takes the 0xFE and stops at the space.
    QCOMPARE(scanText(s, "%c%s", r), 2);
    QCOMPARE(r.slots[0].buffer[0], char(0xFF));
    QCOMPARE(QByteArray(r.slots[1].buffer), QByteArray("\xfe"));
    ScanSource t = ScanSource::fromText("\xff");
    // getChar returns bytes as 0 to 255, which keeps 0xFF apart from the -1 at the end. The end
    // can be read repeatedly.
    QCOMPARE(t.getChar(), 0xFF);
    QCOMPARE(t.getChar(), -1);
    QCOMPARE(t.getChar(), -1);
}

void TestFormatter::scanCallbacks()
{
    // The literal is split because the hex escape would otherwise take in the letters a, b and c
    // as further digits.
    const QByteArray input("  123 \xff" "abc");
    int at = 0;
    QList<int> givenBack;
    ScanSource s = ScanSource::fromCallbacks(
        [&]() { return at < input.size() ? static_cast<unsigned char>(input[at++]) : -1; },
        [&](int c) { givenBack << c; --at; });
    TestReader r;
    QCOMPARE(scanText(s, "%d %s%n", r), 2);
    QCOMPARE(r.slots[0].i, 123);
    QCOMPARE(QByteArray(r.slots[1].buffer), QByteArray("\xff" "abc"));
    // %n counts the skipped blanks too, and characters given back must not be counted twice: 2 + 3
    // + 1 + 4 = 10.
    QCOMPARE(r.slots[2].i, int(input.size()));
    // The blank after 123 has to be read to find the end of the number and is then given back.
    QVERIFY(givenBack.contains(' '));
}

void TestFormatter::scanStoresBySize()
{
    TestReader r;
    ScanSource s = ScanSource::fromText("1 2 3 4 5 6");
    // %*d reads the 6 without storing or counting it, so the result is 5.
    QCOMPARE(scanText(s, "%hhd %hd %d %ld %lld %*d", r), 5);
    QCOMPARE(r.intSizes, (QList<int>{int(IntegerSize::Char), int(IntegerSize::Short), int(IntegerSize::Int),
                                     int(IntegerSize::Long), int(IntegerSize::LongLong)}));
    // scanInteger on its own: consumed characters, end of input, no digit.
    TestReader q;
    ScanSource a = ScanSource::fromText(" -0x1Fz");
    // Counts the five characters of -0x1F; the leading blank is skipped without being counted, and
    // the z ends the number.
    QCOMPARE(scanInteger(a, q, 0, 16, 0, IntegerSize::Int), 5);
    QCOMPARE(q.slots[0].i, -31);
    ScanSource b = ScanSource::fromText("");
    QCOMPARE(scanInteger(b, q, 0, 10, 0), -1);
    ScanSource c = ScanSource::fromText("z");
    QCOMPARE(scanInteger(c, q, 0, 10, 0), -2);
}

void TestFormatter::digitValues()
{
    QCOMPARE(digitValue('7', 10), 7);
    QCOMPARE(digitValue('7', 8), 7);
    // A digit must be smaller than the base, so 8 is no octal digit.
    QCOMPARE(digitValue('8', 8), -1);
    QCOMPARE(digitValue('f', 16), 15);
    QCOMPARE(digitValue('F', 16), 15);
    QCOMPARE(digitValue('z', 36), 35);
    QCOMPARE(digitValue('g', 16), -1);
    QCOMPARE(digitValue('-', 16), -1);
    // 0xC1 is 'A' with the top bit set; it must not be taken for the letter.
    QCOMPARE(digitValue(0xC1, 36), -1);
}

void TestFormatter::randomFormatsAreSafe()
{
    // Arbitrary formats and inputs: no crash, buffer always terminated, and
    // the result is the length of the whole text.
    const char alphabet[] = "%%%%-+ #0'^*.19hlLjtzdiuxXopcsneEfFgGab\xff";
    std::mt19937 random(2024);
    for (int round = 0; round < 20000; ++round) {
        std::string format;
        const int length = 1 + int(random() % 12);
        for (int i = 0; i < length; ++i)
            format += alphabet[random() % (sizeof alphabet - 1)];
        std::vector<Arg> args;  // every kind a few times; a reader error is no failure here
        // The list is empty, so take answers with a zero value or a null string, and nextPointer
        // returns slot addresses.
        TestReader reader(args);
        char buffer[64];
        memset(buffer, 'x', sizeof buffer);
        FormatSink sink;
        sink.buffer = buffer;
        // Half of the buffer lies beyond the capacity and shows whether anything was written
        // there.
        sink.capacity = 32;
        const int n = formatText(sink, format.c_str(), reader);
        const void *terminator = memchr(buffer, 0, 32);
        QVERIFY2(terminator, format.c_str());
        if (n >= 0)  // %c of a zero byte may end the text earlier
            QCOMPARE(buffer[std::min(n, 31)], '\0');
        QCOMPARE(buffer[40], 'x');

        TestReader scanner;
        // The second half of the format serves as its own input, so some of its literal characters
        // may match.
        ScanSource source = ScanSource::fromText(format.c_str() + length / 2);
        const int stored = scanText(source, format.c_str(), scanner);
        // A conversion takes at least two characters of the format, so the count cannot exceed the
        // format's length.
        QVERIFY(stored >= -1 && stored <= length);
    }
}

QTEST_APPLESS_MAIN(TestFormatter)
#include "tst_formatter.moc"
