/*
 * Checks how DebugValue stores, converts, compares and shares its contents, and how
 * DebugMarkerType prints, orders and compares locations. Most tests are a pair: a _data() slot
 * fills a table and the slot of the same name checks one row, once for each locale row. Rows may
 * hold raw pointers to markers, so newMarker() keeps its markers in the test object, where they
 * outlive the tables. The two holder tests instead follow the reference count step by step through
 * copies, moves and assignments.
 */
#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/markertype.h"
#include "debugger/expressions/parserexception.h"

#include "tests/expressions/localerows.h"
#include "tests/expressions/testmarker.h"

#include <QTest>

#include <bit>
#include <cmath>
#include <deque>
#include <limits>

class TestDebugValue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase_data() { addLocaleRows(); }
    // The macro can return from init() early, so code added after it may not run.
    void init() { ENTER_ROW_LOCALE(); }
    void cleanup() { leaveRowLocale(); }

    void constructors_data();
    void constructors();
    void views_data();
    void views();
    void setKind_data();
    void setKind();
    void parsedFromText_data();
    void parsedFromText();
    void equality_data();
    void equality();
    void markerHolderIsShared();
    void markerHolderLetsGo();
    void editingAMarkerMovesIt();
    void resolve_data();
    void resolve();
    void markerText_data();
    void markerText();
    void markerOrder_data();
    void markerOrder();
    void markerEquality_data();
    void markerEquality();
    void parserException();

private:
    TestMarker *newMarker(const MarkerFields &fields = MarkerFields());

    // A deque, because emplace_back() leaves existing elements where they are. A vector would move
    // them as it grows and leave the pointers in table rows and values dangling.
    std::deque<TestMarker> m_markers;
};

// Without arguments the marker is at memory address 0x1000 with size 4. Each call makes a new
// object, so two calls with the same fields give markers that are equal but not identical.
TestMarker *TestDebugValue::newMarker(const MarkerFields &fields)
{
    TestMarker &marker = m_markers.emplace_back();
    fields.applyTo(marker);
    return &marker;
}

// The kind column holds the enum's numbers: 0 boolean, 1 signed, 2 unsigned, 3 string, 4 marker, 5
// floating, 6 none. Reordering the enum breaks these rows.
void TestDebugValue::constructors_data()
{
    QTest::addColumn<DebugValue>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("bitWidth");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::newRow("empty") << DebugValue() << 6 << 2 << 0 << QString() << false;
    QTest::newRow("boolean") << DebugValue(true) << 0 << 0 << 0 << QString() << false;
    QTest::newRow("signed") << DebugValue(qint64(-3), 4, 3) << 1 << 4 << 3 << QString() << true;
    QTest::newRow("unsigned") << DebugValue(quint64(3), 2) << 2 << 2 << 0 << QString() << true;
    QTest::newRow("string") << DebugValue(QStringLiteral("abc"), 3, 42) << 3 << 3 << 0 << QStringLiteral("abc") << false;
    // The text stops at the NUL and gains quotes, while the size still counts all 4 bytes passed
    // in.
    QTest::newRow("string from bytes") << DebugValue("ab\0c", 4, false, true) << 3 << 4 << 0 << QStringLiteral("\"ab\"")
                                       << false;
    QTest::newRow("marker") << DebugValue(newMarker()) << 4 << 0 << 0 << QString() << false;
    QTest::newRow("floating") << DebugValue(4, 1.5) << 5 << 4 << 0 << QString() << true;
}

void TestDebugValue::constructors()
{
    QFETCH(DebugValue, value);
    QFETCH(int, kind);
    QFETCH(int, size);
    QFETCH(int, bitWidth);
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QCOMPARE(int(value.kind()), kind);
    QCOMPARE(value.size(), size);
    QCOMPARE(value.bitWidth(), bitWidth);
    QCOMPARE(value.text(), text);
    QCOMPARE(value.isNumeric(), numeric);
    QCOMPARE(value.marker() != nullptr, kind == DebugValue::Marker);
    // The size can be overwritten whatever the kind. QFETCH made a copy, so the row itself keeps
    // its size for the next locale.
    value.setSize(16);
    QCOMPARE(value.size(), 16);
}

void TestDebugValue::views_data()
{
    QTest::addColumn<DebugValue>("value");
    QTest::addColumn<qint64>("asSigned");
    QTest::addColumn<quint64>("bits");
    QTest::addColumn<double>("asDouble");
    const double inf = std::numeric_limits<double>::infinity();
    const qint64 int64Max = std::numeric_limits<qint64>::max();
    const qint64 int64Min = std::numeric_limits<qint64>::min();
    QTest::newRow("empty") << DebugValue() << qint64(0) << quint64(0) << 0.0;
    QTest::newRow("true") << DebugValue(true) << qint64(1) << quint64(1) << 1.0;
    QTest::newRow("false") << DebugValue(false) << qint64(0) << quint64(0) << 0.0;
    QTest::newRow("signed byte 0x80") << DebugValue(qint64(0x80), 1) << qint64(-128) << quint64(0x80) << -128.0;
    QTest::newRow("unsigned byte 0x80") << DebugValue(quint64(0x80), 1) << qint64(-128) << quint64(0x80) << 128.0;
    // 5 is 101 in binary; in a 3-bit field its top bit is the sign, giving 5 - 8 = -3.
    QTest::newRow("signed 3-bit field") << DebugValue(qint64(5), 1, 3) << qint64(-3) << quint64(5) << -3.0;
    QTest::newRow("unsigned 3-bit field") << DebugValue(quint64(5), 1, 3) << qint64(-3) << quint64(5) << 5.0;
    QTest::newRow("field with its sign bit clear") << DebugValue(qint64(3), 1, 3) << qint64(3) << quint64(3) << 3.0;
    // The full width needs care in any mask, because shifting a 64-bit integer by 64 is undefined
    // in C++.
    QTest::newRow("64-bit field") << DebugValue(quint64(1) << 63, 8, 64) << int64Min << (quint64(1) << 63)
                                  << 9223372036854775808.0;
    // With a width of 1 the lone set bit is also the sign bit, hence -1.
    QTest::newRow("width 65 counts as 1") << DebugValue(qint64(1), 8, 65) << qint64(-1) << quint64(1) << -1.0;
    QTest::newRow("signed short") << DebugValue(qint64(0xFFFF8000), 2) << qint64(-32768) << quint64(0x8000) << -32768.0;
    QTest::newRow("signed int -1") << DebugValue(qint64(0xFFFFFFFF), 4) << qint64(-1) << quint64(0xFFFFFFFF) << -1.0;
    // Only the low byte of 0x1FF counts: 0xFF, which is -1 when signed.
    QTest::newRow("payload wider than size") << DebugValue(qint64(0x1FF), 1) << qint64(-1) << quint64(0xFF) << -1.0;
    // Size 3 gets neither mask nor sign extension, so 0xFFFFFF stays 16777215 instead of becoming
    // -1.
    QTest::newRow("size 3 keeps 64 bits") << DebugValue(qint64(0xFFFFFF), 3) << qint64(0xFFFFFF) << quint64(0xFFFFFF)
                                          << 16777215.0;
    // 2^64 - 1 has no exact double, and the nearest one is 2^64.
    QTest::newRow("unsigned long long") << DebugValue(~quint64(0), 8) << qint64(-1) << ~quint64(0)
                                        << 18446744073709551616.0;
    // The carried integer shows only through toSigned(); the other two views of a string are 0.
    QTest::newRow("string carries an integer") << DebugValue(QStringLiteral("x"), 1, 42) << qint64(42) << quint64(0)
                                               << 0.0;
    // The marker would answer 7, so the zeros show that the views do not ask it. That takes
    // resolve().
    QTest::newRow("marker") << DebugValue(newMarker()) << qint64(0) << quint64(0) << 0.0;
    // For floating values the size picks the encoding that rawBits() returns; the number itself is
    // the same in these three rows.
    QTest::newRow("double 1.0") << DebugValue(8, 1.0) << qint64(1) << quint64(0x3FF0000000000000) << 1.0;
    QTest::newRow("single 1.0") << DebugValue(4, 1.0) << qint64(1) << quint64(0x3F800000) << 1.0;
    QTest::newRow("half 1.0") << DebugValue(2, 1.0) << qint64(1) << quint64(0x3C00) << 1.0;
    // The largest finite half is 65504, so the encoding becomes infinity. The value is still held
    // as a double, and the other two views keep 70000.
    QTest::newRow("half 70000 is infinite") << DebugValue(2, 70000.0) << qint64(70000) << quint64(0x7C00) << 70000.0;
    QTest::newRow("half -0.1") << DebugValue(2, -0.1) << qint64(0) << quint64(0xAE66) << -0.1;
    // A 16-byte encoding does not fit the 64-bit result, so rawBits() gives 0.
    QTest::newRow("binary128 has no bits here") << DebugValue(16, 2.0) << qint64(2) << quint64(0) << 2.0;
    QTest::newRow("truncated toward zero") << DebugValue(8, -2.9) << qint64(-2) << quint64(0xC007333333333333)
                                           << -2.9;
    // Beyond the 64-bit range the integer view saturates; NaN gives 0.
    QTest::newRow("NaN") << DebugValue(8, std::nan("")) << qint64(0) << quint64(0x7FF8000000000000)
                         << std::nan("");
    QTest::newRow("infinity") << DebugValue(8, inf) << int64Max << quint64(0x7FF0000000000000) << inf;
    QTest::newRow("negative infinity") << DebugValue(8, -inf) << int64Min << quint64(0xFFF0000000000000) << -inf;
    QTest::newRow("1e300") << DebugValue(8, 1e300) << int64Max << std::bit_cast<quint64>(1e300) << 1e300;
    QTest::newRow("-1e300 as single") << DebugValue(4, -1e300) << int64Min << quint64(0xFF800000) << -1e300;
    // One more than the largest qint64, so it saturates. A plain C++ cast of it would be
    // undefined.
    QTest::newRow("2^63") << DebugValue(8, 9223372036854775808.0) << int64Max << quint64(0x43E0000000000000)
                          << 9223372036854775808.0;
    // Exactly the smallest qint64, so this is a true conversion and not saturation.
    QTest::newRow("-2^63 fits") << DebugValue(8, -9223372036854775808.0) << int64Min << quint64(0xC3E0000000000000)
                                << -9223372036854775808.0;
}

void TestDebugValue::views()
{
    QFETCH(DebugValue, value);
    QFETCH(qint64, asSigned);
    QFETCH(quint64, bits);
    QFETCH(double, asDouble);
    QCOMPARE(value.toSigned(), asSigned);
    QCOMPARE(value.rawBits(), bits);
    // NaN is unequal even to itself, so its row is checked with isnan().
    if (std::isnan(asDouble))
        QVERIFY(std::isnan(value.toDouble()));
    else
        QCOMPARE(value.toDouble(), asDouble);
}

// Changing the kind reinterprets bits and does not convert numbers. An integer made floating is
// read as a single when it is 32 bits wide and as a double when it is 64; other widths use the
// whole payload as a double's pattern.
void TestDebugValue::setKind_data()
{
    QTest::addColumn<DebugValue>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("asDouble");
    QTest::addColumn<quint64>("bits");
    QTest::newRow("4-byte pattern as single") << DebugValue(quint64(0x3F800000), 4) << 5 << 1.0 << quint64(0x3F800000);
    QTest::newRow("8-byte pattern as double") << DebugValue(quint64(0x3FF0000000000000), 8) << 5 << 1.0
                                              << quint64(0x3FF0000000000000);
    // The bit width alone selects the single here. With size 0 there is no encoding to return, so
    // rawBits() is 0.
    QTest::newRow("32-bit width of size 0") << DebugValue(qint64(0xC0490FDB), 0, 32) << 5 << -3.1415927410125732
                                            << quint64(0);
    QTest::newRow("only the low 32 bits count") << DebugValue(quint64(0xFFFFFFFF40000000), 4) << 5 << 2.0
                                                << quint64(0x40000000);
    // As a double's pattern 0x3C00 is a tiny subnormal, not the half 1.0, and it rounds to 0 when
    // encoded in 2 bytes.
    QTest::newRow("2-byte pattern stays bits") << DebugValue(qint64(0x3C00), 2) << 5 << std::bit_cast<double>(0x3C00ull)
                                               << quint64(0);  // far below the smallest half
    QTest::newRow("boolean stays bits") << DebugValue(true) << 5 << std::bit_cast<double>(1ull) << quint64(0);
    // The other direction: the double's encoding 0x3FF0000000000000 becomes the integer, so 1.0
    // turns into 4607182418800017408.
    QTest::newRow("double bits as integer") << DebugValue(8, 1.0) << 2 << 4607182418800017408.0
                                            << quint64(0x3FF0000000000000);
    // The payload stays and only its reading changes: 0xFFFF in 2 bytes is 65535 unsigned and -1
    // signed.
    QTest::newRow("signed made unsigned") << DebugValue(qint64(-1), 2) << 2 << 65535.0 << quint64(0xFFFF);
    QTest::newRow("unsigned made signed") << DebugValue(quint64(0xFFFF), 2) << 1 << -1.0 << quint64(0xFFFF);
    QTest::newRow("marker made unsigned") << DebugValue(newMarker()) << 2 << 0.0 << quint64(0);
    QTest::newRow("unsigned made marker") << DebugValue(quint64(5), 4) << 4 << 0.0 << quint64(0);
}

void TestDebugValue::setKind()
{
    QFETCH(DebugValue, value);
    QFETCH(int, kind);
    QFETCH(double, asDouble);
    QFETCH(quint64, bits);
    value.setKind(DebugValue::Kind(kind));
    QCOMPARE(int(value.kind()), kind);
    QCOMPARE(value.toDouble(), asDouble);
    QCOMPARE(value.rawBits(), bits);
    // A Marker value made otherwise has let go of its marker, and one made
    // a Marker has none to show.
    QCOMPARE(value.marker(), nullptr);
    // A marker kind without a marker prints as empty text; the other kinds tabled here print
    // something.
    QCOMPARE(value.toString(10, false, false, QString(), 0).isEmpty(), kind == DebugValue::Marker);
}

// The model supplies kind, size and bit width, and the text supplies only the value.
void TestDebugValue::parsedFromText_data()
{
    QTest::addColumn<DebugValue>("model");
    QTest::addColumn<QString>("text");
    QTest::addColumn<DebugValue>("expected");
    const DebugValue boolean(false);
    QTest::newRow("true") << boolean << QStringLiteral("true") << DebugValue(true);
    QTest::newRow("false") << DebugValue(true) << QStringLiteral("false") << DebugValue(false);
    // Only the exact text "true" gives true; any other text tried here gives false.
    QTest::newRow("1 is not true") << boolean << QStringLiteral("1") << DebugValue(false);
    QTest::newRow("TRUE is not true") << boolean << QStringLiteral("TRUE") << DebugValue(false);
    QTest::newRow("signed hexadecimal") << DebugValue(qint64(0), 4, 12) << QStringLiteral("-0x10")
                                        << DebugValue(qint64(-16), 4, 12);
    QTest::newRow("signed with apostrophes") << DebugValue(qint64(0), 8) << QStringLiteral("1'000")
                                             << DebugValue(qint64(1000), 8);
    QTest::newRow("unsigned binary") << DebugValue(quint64(9), 2) << QStringLiteral("0b101") << DebugValue(quint64(5), 2);
    // A leading 0 means octal: 1 * 8 + 7 = 15.
    QTest::newRow("unsigned octal") << DebugValue(quint64(9), 1) << QStringLiteral("017") << DebugValue(quint64(15), 1);
    // A minus is accepted for unsigned values and wraps modulo 2^64, so -1 sets all 64 bits.
    QTest::newRow("unsigned minus wraps") << DebugValue(quint64(9), 8) << QStringLiteral("-1")
                                          << DebugValue(~quint64(0), 8);
    QTest::newRow("double with a point") << DebugValue(8, 0.0) << QStringLiteral("1.5") << DebugValue(8, 1.5);
    QTest::newRow("single with an exponent") << DebugValue(4, 0.0) << QStringLiteral("-2.5e1") << DebugValue(4, -25.0);
    // Parsing stops at the comma in both locales. Under de_DE a locale-dependent conversion would
    // read 1.5 and fail this row.
    QTest::newRow("a comma ends the number") << DebugValue(8, 0.0) << QStringLiteral("1,5") << DebugValue(8, 1.0);
    // The carried integer is not taken from the model: 9 becomes 0.
    QTest::newRow("string") << DebugValue(QStringLiteral("old"), 3, 9) << QStringLiteral("new")
                            << DebugValue(QStringLiteral("new"), 3, 0);
    QTest::newRow("none") << DebugValue() << QStringLiteral("1") << DebugValue();
}

void TestDebugValue::parsedFromText()
{
    QFETCH(DebugValue, model);
    QFETCH(QString, text);
    QFETCH(DebugValue, expected);
    const DebugValue parsed(model, text);
    QVERIFY(parsed == expected);
    // Equality ignores the bit width, and for strings the size and the carried integer as well, so
    // these are compared one by one.
    QCOMPARE(parsed.kind(), model.kind());
    QCOMPARE(parsed.size(), model.size());
    QCOMPARE(parsed.bitWidth(), model.bitWidth());
    QCOMPARE(parsed.toSigned(), expected.toSigned());
}

// Two values are equal when their kinds match and then, for numbers, size and payload, for strings
// the text, and for markers the location they describe.
void TestDebugValue::equality_data()
{
    QTest::addColumn<DebugValue>("left");
    QTest::addColumn<DebugValue>("right");
    QTest::addColumn<bool>("equal");
    MarkerFields bigEndian;
    MarkerFields littleEndian;
    littleEndian.littleEndian = true;
    MarkerFields further;
    further.offset = 4;
    QTest::newRow("true, true") << DebugValue(true) << DebugValue(true) << true;
    QTest::newRow("true, false") << DebugValue(true) << DebugValue(false) << false;
    QTest::newRow("same integer") << DebugValue(qint64(-1), 4) << DebugValue(qint64(-1), 4) << true;
    QTest::newRow("bit width does not count") << DebugValue(qint64(5), 4, 3) << DebugValue(qint64(5), 4) << true;
    QTest::newRow("sizes differ") << DebugValue(qint64(1), 4) << DebugValue(qint64(1), 8) << false;
    // Both show 0xFF through rawBits(), but equality compares the stored payload, 0x1FF against
    // 0xFF.
    QTest::newRow("all 64 bits count") << DebugValue(qint64(0x1FF), 1) << DebugValue(qint64(0xFF), 1) << false;
    QTest::newRow("kinds differ") << DebugValue(qint64(1), 4) << DebugValue(quint64(1), 4) << false;
    QTest::newRow("strings by text") << DebugValue(QStringLiteral("a"), 1, 1) << DebugValue(QStringLiteral("a"), 2, 2)
                                     << true;
    QTest::newRow("strings differ") << DebugValue(QStringLiteral("a"), 1, 1) << DebugValue(QStringLiteral("b"), 1, 1)
                                    << false;
    QTest::newRow("same double") << DebugValue(8, 0.5) << DebugValue(8, 0.5) << true;
    // Compared as numbers, not as bits: the two encodings differ in the sign bit.
    QTest::newRow("zero and negative zero") << DebugValue(8, 0.0) << DebugValue(8, -0.0) << true;
    QTest::newRow("double sizes differ") << DebugValue(4, 0.5) << DebugValue(8, 0.5) << false;
    QTest::newRow("NaN equals nothing") << DebugValue(8, std::nan("")) << DebugValue(8, std::nan("")) << false;
    QTest::newRow("none, none") << DebugValue() << DebugValue() << true;
    QTest::newRow("none, false") << DebugValue() << DebugValue(false) << false;
    // Two separate objects, so equality here comes from the markers' fields and not from their
    // addresses.
    QTest::newRow("markers differing in byte order") << DebugValue(newMarker(bigEndian))
                                                     << DebugValue(newMarker(littleEndian)) << true;
    QTest::newRow("markers differing in offset") << DebugValue(newMarker(bigEndian)) << DebugValue(newMarker(further))
                                                 << false;
}

void TestDebugValue::equality()
{
    QFETCH(DebugValue, left);
    QFETCH(DebugValue, right);
    QFETCH(bool, equal);
    QCOMPARE(left == right, equal);
    // Checked both ways because equality must not depend on which side is asked.
    QCOMPARE(right == left, equal);
}

// Values of one marker share a counted holder. The count follows the values through copy,
// assignment and move, while the marker itself belongs to m_markers.
void TestDebugValue::markerHolderIsShared()
{
    // Markers from earlier tests are still alive in m_markers, so the count is only meaningful
    // relative to this start.
    const int aliveBefore = TestMarker::alive;
    TestMarker *marker = newMarker();
    {
        const DebugValue first(marker);
        QCOMPARE(first.markerRef()->count, 1u);
        {
            const DebugValue second(first);
            DebugValue third;
            third = second;
            QCOMPARE(first.markerRef(), second.markerRef());
            QCOMPARE(third.markerRef(), first.markerRef());
            // One each for first, second and third.
            QCOMPARE(first.markerRef()->count, 3u);
            QCOMPARE(third.marker(), marker);
            // Assigning the holder a value already has changes nothing.
            third = first;
            QCOMPARE(first.markerRef()->count, 3u);
            // Moving hands the holder on without counting.
            DebugValue moved(std::move(third));
            QCOMPARE(first.markerRef()->count, 3u);
            // Reading a moved-from value is deliberate: it must be None with no holder, or its
            // destructor would release the holder a second time.
            QCOMPARE(third.kind(), DebugValue::None);
            QCOMPARE(third.markerRef(), nullptr);
            DebugValue target(quint64(1), 4);
            // The target held an integer and so has no holder to release; it takes over the one
            // from moved.
            target = std::move(moved);
            QCOMPARE(first.markerRef()->count, 3u);
            QCOMPARE(target.marker(), marker);
        }
        // Leaving the block released second and target. The two moved-from values, third and
        // moved, held nothing, so 3 - 2 = 1.
        QCOMPARE(first.markerRef()->count, 1u);
    }
    // The last value freed its holder (the sanitizer build sees that) and
    // left the marker alone.
    QCOMPARE(TestMarker::alive, aliveBefore + 1);
    // Reads the marker after its last value is gone, which is valid only because values do not own
    // markers.
    QCOMPARE(marker->address, quint64(0x1000));
}

// Each way of overwriting a value must release its old holder exactly once, or the count of the
// values left behind would be wrong.
void TestDebugValue::markerHolderLetsGo()
{
    TestMarker *marker = newMarker();
    TestMarker *other = newMarker();
    const DebugValue kept(marker);
    DebugValue variable(kept);
    QCOMPARE(kept.markerRef()->count, 2u);
    // Overwriting with another kind lets go of the holder.
    variable = DebugValue(quint64(3), 4);
    QCOMPARE(kept.markerRef()->count, 1u);
    QCOMPARE(variable.markerRef(), nullptr);
    QCOMPARE(variable.rawBits(), quint64(3));
    // Overwriting with another marker's value moves to its holder.
    variable = kept;
    const DebugValue elsewhere(other);
    variable = elsewhere;
    // The assignment from kept had raised this count to 2; moving on to the other marker brings it
    // back to 1.
    QCOMPARE(kept.markerRef()->count, 1u);
    QCOMPARE(elsewhere.markerRef()->count, 2u);
    // Changing the kind lets go too.
    variable.setKind(DebugValue::Signed);
    QCOMPARE(elsewhere.markerRef()->count, 1u);
}

// Building a value from a marker model and a text passes the text to the marker's setFromText().
// Unlike with other kinds this changes the object the model refers to, so the model sees the move
// too.
void TestDebugValue::editingAMarkerMovesIt()
{
    TestMarker *marker = newMarker();
    const DebugValue model(marker);
    const DebugValue edited(model, QStringLiteral("0x2000"));
    QCOMPARE(edited.kind(), DebugValue::Marker);
    QCOMPARE(edited.marker(), marker);  // the same object, not a copy
    // The new value gets a holder of its own, so each holder counts one value even though both
    // point to the same marker.
    QVERIFY(edited.markerRef() != model.markerRef());
    QCOMPARE(edited.markerRef()->count, 1u);
    QCOMPARE(model.markerRef()->count, 1u);
    // The list has a single entry, so the text was handed on once and unchanged.
    QCOMPARE(marker->movedTo, QStringList{QStringLiteral("0x2000")});
}

void TestDebugValue::resolve_data()
{
    QTest::addColumn<DebugValue>("value");
    QTest::addColumn<DebugValue>("resolved");
    TestMarker *marker = newMarker();
    marker->current = DebugValue(qint64(-5), 2, 4);
    TestMarker *pointing = newMarker();
    pointing->current = DebugValue(marker);
    QTest::newRow("marker") << DebugValue(marker) << DebugValue(qint64(-5), 2);
    // The marker's value is itself a marker, and resolve() stops there. A second step would end at
    // the integer -5 and the comparison would fail.
    QTest::newRow("one step only") << DebugValue(pointing) << DebugValue(marker);
    QTest::newRow("integer stays") << DebugValue(quint64(3), 4) << DebugValue(quint64(3), 4);
    QTest::newRow("string stays") << DebugValue(QStringLiteral("s"), 1, 0) << DebugValue(QStringLiteral("s"), 1, 0);
}

void TestDebugValue::resolve()
{
    QFETCH(DebugValue, value);
    QFETCH(DebugValue, resolved);
    value.resolve();
    QVERIFY(value == resolved);
    // Equality does not look at the bit width, so the 4 set in the marker's value needs its own
    // check.
    if (value.kind() == DebugValue::Signed)
        QCOMPARE(value.bitWidth(), 4);
}

// The text is the address plus offsets in hexadecimal, padded to two digits per address byte, then
// a bit field's first and last bit counted from the lowest bit, then a colon and the symbol.
void TestDebugValue::markerText_data()
{
    QTest::addColumn<MarkerFields>("fields");
    QTest::addColumn<int>("extraOffset");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("text");
    MarkerFields field;
    field.offset = 4;
    field.addressSize = 2;
    field.size = 1;
    field.bitOffset = 5;
    field.bitSize = 2;
    // Offset 5 counts from the top of an 8-bit unit: 8 - 5 - 2 = 1 is the lowest bit, so the field
    // covers bits 1 to 2.
    QTest::newRow("bit field from the top") << field << 0 << QString() << QStringLiteral("0x1004 <1-2>");
    MarkerFields fromLsb = field;
    fromLsb.bitOffsetFromLsb = true;
    fromLsb.bitOffset = 3;
    fromLsb.bitSize = 4;
    // Counted from the bottom no conversion is needed: bits 3 to 3 + 4 - 1 = 6.
    QTest::newRow("bit field from the bottom") << fromLsb << 0 << QString() << QStringLiteral("0x1004 <3-6>");
    MarkerFields plain;
    QTest::newRow("address padded") << plain << 0 << QString() << QStringLiteral("0x00001000");
    QTest::newRow("extra offset") << plain << 12 << QString() << QStringLiteral("0x0000100c");
    // The offsets are added in 32 bits, where -1 is 0xFFFFFFFF, but adding that to the 64-bit
    // address carries: 0x1000 + 0xFFFFFFFF = 0x100000FFF.
    QTest::newRow("negative extra offset wraps in 32 bits") << plain << -1 << QString()
                                                             << QStringLiteral("0x100000fff");
    MarkerFields wide;
    wide.address = 0x123456789;
    wide.addressSize = 2;
    // The address size sets only a minimum number of digits; the nine digits here exceed the four
    // asked for and all are printed.
    QTest::newRow("never cut") << wide << 0 << QString() << QStringLiteral("0x123456789");
    MarkerFields wrapping = plain;
    wrapping.offset = 0xFFFFFFFF;
    // 0xFFFFFFFF + 1 wraps to 0 in 32 bits before the address is added.
    QTest::newRow("offset and extra offset wrap") << wrapping << 1 << QString() << QStringLiteral("0x00001000");
    QTest::newRow("symbol") << plain << 0 << QStringLiteral("main") << QStringLiteral("0x00001000:main");
    QTest::newRow("empty symbol is shown") << plain << 0 << QStringLiteral("") << QStringLiteral("0x00001000:");
    MarkerFields space = plain;
    space.location = DebugMarkerType::Space1;
    QTest::newRow("memory space") << space << 0 << QString() << QStringLiteral("0x00001000");
    MarkerFields reg;
    reg.location = DebugMarkerType::Register;
    reg.address = 3;
    reg.bitSize = 8;
    reg.bitOffsetFromLsb = true;
    // A register prints its name in place of an address, and a bit field follows it as in memory.
    QTest::newRow("register bit field") << reg << 0 << QString() << QStringLiteral("r3 <0-7>");
    MarkerFields constant;
    constant.location = DebugMarkerType::Constant;
    // A constant has no place to print, so only a symbol gives it any text.
    QTest::newRow("constant") << constant << 0 << QString() << QString();
    QTest::newRow("constant with symbol") << constant << 0 << QStringLiteral("k") << QStringLiteral(":k");
}

void TestDebugValue::markerText()
{
    QFETCH(MarkerFields, fields);
    QFETCH(int, extraOffset);
    QFETCH(QString, symbol);
    QFETCH(QString, text);
    TestMarker *marker = newMarker(fields);
    marker->symbol = symbol;
    QCOMPARE(marker->toString(extraOffset), text);
    // The value's toString() is given no extra offset, so it can match only the rows where that is
    // 0.
    if (extraOffset == 0)
        QCOMPARE(DebugValue(marker).toString(16, false, false, QString(), 4), text);
}

// The order is decided by location kind, then by register number or address, then by offset, then
// by bit offset. A later field counts only when the earlier ones are equal.
void TestDebugValue::markerOrder_data()
{
    QTest::addColumn<MarkerFields>("left");
    QTest::addColumn<MarkerFields>("right");
    QTest::addColumn<bool>("reverseRegisters");
    QTest::addColumn<bool>("less");
    MarkerFields memory;
    MarkerFields reg;
    reg.location = DebugMarkerType::Register;
    reg.address = 2;
    MarkerFields reg5 = reg;
    reg5.address = 5;
    MarkerFields regMinus1 = reg;
    regMinus1.address = 0xFFFFFFFF;
    MarkerFields higher;
    higher.address = 0x2000;
    MarkerFields offset4;
    offset4.offset = 4;
    MarkerFields reg2offset4 = reg;
    reg2offset4.offset = 4;
    MarkerFields bits2;
    bits2.bitOffset = 2;
    MarkerFields bits5;
    bits5.bitOffset = 5;
    MarkerFields bits2le = bits2;
    bits2le.littleEndian = true;
    MarkerFields bits5le = bits5;
    bits5le.littleEndian = true;
    MarkerFields space0;
    space0.location = DebugMarkerType::Space0;
    space0.address = 0xFFFF;
    // The left address 0xFFFF is above 0x1000, so only the location kind can make it less.
    QTest::newRow("location kinds first") << space0 << memory << false << true;
    QTest::newRow("location kinds first, reversed") << memory << space0 << false << false;
    QTest::newRow("memory before register") << memory << reg << false << true;
    QTest::newRow("register numbers") << reg << reg5 << false << true;
    QTest::newRow("register numbers, reversed") << reg5 << reg << false << false;
    // 0xFFFFFFFF is compared as -1 and so comes before register 2.
    QTest::newRow("register numbers are signed") << regMinus1 << reg << false << true;
    QTest::newRow("the marker orders its registers") << reg5 << reg << true << true;
    QTest::newRow("same register, offsets") << reg << reg2offset4 << false << true;
    QTest::newRow("addresses") << memory << higher << false << true;
    // The right side has the larger offset, but the address is compared first and 0x2000 is not
    // below 0x1000.
    QTest::newRow("addresses, reversed") << higher << offset4 << false << false;
    QTest::newRow("offsets") << memory << offset4 << false << true;
    QTest::newRow("offsets, reversed") << offset4 << memory << false << false;
    QTest::newRow("big-endian bit offsets") << bits2 << bits5 << false << true;
    QTest::newRow("big-endian bit offsets, reversed") << bits5 << bits2 << false << false;
    // For little-endian markers the bit order runs the other way, so offset 5 comes before offset
    // 2.
    QTest::newRow("little-endian bit offsets") << bits5le << bits2le << false << true;
    QTest::newRow("little-endian bit offsets, reversed") << bits2le << bits5le << false << false;
    // The order is strict: a marker is not less than an equal one, as sorting requires.
    QTest::newRow("equal") << memory << memory << false << false;
}

void TestDebugValue::markerOrder()
{
    QFETCH(MarkerFields, left);
    QFETCH(MarkerFields, right);
    QFETCH(bool, reverseRegisters);
    QFETCH(bool, less);
    TestMarker *a = newMarker(left);
    TestMarker *b = newMarker(right);
    // Set only on the left marker, because it is the one asked and its registerLess() decides.
    a->reverseRegisters = reverseRegisters;
    QCOMPARE(a->lessThan(b), less);
    PlainMarker plain;
    QVERIFY(!a->lessThan(&plain));
}

// Each row differs from the default marker in at most one field. The copy from left before a
// change undoes the previous one; without it a row could be unequal because of an earlier field.
void TestDebugValue::markerEquality_data()
{
    QTest::addColumn<MarkerFields>("right");
    QTest::addColumn<bool>("equal");
    const MarkerFields left;
    MarkerFields changed = left;
    QTest::newRow("same") << changed << true;
    changed.littleEndian = true;
    QTest::newRow("byte order does not count") << changed << true;
    changed = left;
    changed.addressSize = 8;
    QTest::newRow("address size does not count") << changed << true;
    changed = left;
    changed.bitOffsetFromLsb = true;
    QTest::newRow("bit-offset origin does not count") << changed << true;
    changed = left;
    changed.location = DebugMarkerType::Space2;
    QTest::newRow("location") << changed << false;
    changed = left;
    changed.address = 0x1001;
    QTest::newRow("address") << changed << false;
    changed = left;
    changed.offset = 1;
    QTest::newRow("offset") << changed << false;
    changed = left;
    changed.size = 8;
    QTest::newRow("size") << changed << false;
    changed = left;
    changed.bitOffset = 1;
    QTest::newRow("bit offset") << changed << false;
    changed = left;
    changed.bitSize = 1;
    QTest::newRow("bit size") << changed << false;
}

void TestDebugValue::markerEquality()
{
    QFETCH(MarkerFields, right);
    QFETCH(bool, equal);
    // Made with the default fields, the same as left in the table, so the rows describe every
    // difference.
    TestMarker *a = newMarker();
    TestMarker *b = newMarker(right);
    QCOMPARE(a->equals(b), equal);
    QCOMPARE(b->equals(a), equal);
    PlainMarker plain;
    QVERIFY(!a->equals(&plain));
    // A marker without a location still equals itself, but not a located one, whichever side is
    // asked.
    QVERIFY(plain.equals(&plain));
    QVERIFY(!plain.equals(a));
}

void TestDebugValue::parserException()
{
    try {
        throw ParserException(QStringLiteral("divide by zero"));
    } catch (const ParserException &error) {
        QCOMPARE(error.message(), QStringLiteral("divide by zero"));
        // Returning from the handler is the passing way out; control that gets beyond the try
        // statement fails the test.
        return;
    }
    QFAIL("not caught");
}

// Runs with a core application only, so no display is needed. The moc include that follows is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDebugValue)
#include "tst_debugvalue.moc"
