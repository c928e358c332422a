/*
 * Tests the table that keeps one entry per distinct text, so that equal texts can be compared by
 * pointer. The checks intern a text, often in a second spelling or conversion mode, and expect the
 * very same entry back. The table lasts for the whole run and is shared by the slots, which
 * therefore compare pointers they have just obtained and do not count entries. Decimal numbers,
 * hex text and source locations are tested on top of it.
 */
#include "support/internedtext.h"

#include <QTest>

#include <sstream>

static QByteArray textOf(const InternedText *t)
{
    // Uses the stored length, since an entry may contain zero bytes at which a C string would end.
    return QByteArray(t->text, t->length);
}

class TestInternedText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void samePointer();
    void conversions_data();
    void conversions();
    void bytesAfterZero();
    void hexText();
    void decimal_data();
    void decimal();
    void manyTexts();
    void sourceLocation();
};

void TestInternedText::samePointer()
{
    const InternedText *a = internText("ab", 2, internTakeAsGiven);
    QCOMPARE(internText("ab", 2, internTakeAsGiven), a);
    // The conversion comes before the lookup: "AB" in lower case is "ab" and finds the entry made
    // above, while "AB" taken as given is an entry of its own.
    QCOMPARE(internText("AB", 2, internLowerCase), a);
    // A length of -1 means the text runs up to its terminating zero.
    QCOMPARE(internText("ab", -1, internKeepCase), a);
    // Entries are stored with a zero after the text, outside the counted length.
    QCOMPARE(a->text[2], '\0');
    QVERIFY(internText("AB", 2, internTakeAsGiven) != a);
}

void TestInternedText::conversions_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("expected");
    // The low hex digit of the mode selects the case and the high one the separator. In 0x11 the
    // first turns C and D to lower case and the second turns the backslash into a slash; 0x22
    // keeps case and goes the other way.
    QTest::newRow("0x11") << QByteArray("C:\\Dir") << 0x11 << QByteArray("c:/dir");
    QTest::newRow("0x22") << QByteArray("a/B") << 0x22 << QByteArray("a\\B");
    // Zero is not a neutral mode: it converts to upper case and leaves separators alone.
    QTest::newRow("upper") << QByteArray("main.c") << 0x00 << QByteArray("MAIN.C");
    QTest::newRow("keep") << QByteArray("a\\b/C") << 0x03 << QByteArray("a\\b/C");
    QTest::newRow("upper, to backslash") << QByteArray("x/y") << 0x20 << QByteArray("X\\Y");
    // A converting mode ends the text at a zero byte even if the length goes further: 5 bytes
    // given, 2 kept.
    QTest::newRow("stops at zero") << QByteArray("ab\0cd", 5) << 0x03 << QByteArray("ab");
    // Case conversion touches ASCII letters only, so the bytes of a UTF-8 sequence stay intact.
    QTest::newRow("high bytes kept") << QByteArray("\xc3\xa9") << 0x00 << QByteArray("\xc3\xa9");
}

void TestInternedText::conversions()
{
    QFETCH(QByteArray, input);
    QFETCH(int, mode);
    QFETCH(QByteArray, expected);
    const InternedText *t = internText(input.constData(), int(input.size()), mode);
    QCOMPARE(textOf(t), expected);
    // A converted text must share the entry of the same text interned directly, or comparing
    // pointers would fail between the two.
    QCOMPARE(t, internText(expected.constData(), int(expected.size()), internTakeAsGiven));
}

void TestInternedText::bytesAfterZero()
{
    // Taken as given, all 3 bytes count, the zero included. Hashing or comparing only up to the
    // zero would merge these two into one "x".
    const InternedText *a = internText("x\0a", 3, internTakeAsGiven);
    const InternedText *b = internText("x\0b", 3, internTakeAsGiven);
    QVERIFY(a != b);
    QCOMPARE(a->length, 3);
    QCOMPARE(textOf(b), QByteArray("x\0b", 3));
}

void TestInternedText::hexText()
{
    const InternedText *t = internHexText("414243", 6);
    QCOMPARE(t, internText("ABC", 3, internTakeAsGiven));
    // The separator ends a half byte, so "4:1" gives the two bytes 04 and 01.
    QCOMPARE(textOf(internHexText("4:1", 3)), QByteArray("\x04\x01", 2));
    QCOMPARE(internHexText("", 0)->length, 0);
}

void TestInternedText::decimal_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("-120") << qint64(-120) << QByteArray("-120");
    QTest::newRow("0") << qint64(0) << QByteArray("0");
    QTest::newRow("max") << qint64(INT64_MAX) << QByteArray("9223372036854775807");
    // The magnitude of the smallest value does not fit in a qint64, so simply negating it before
    // writing the digits would overflow.
    QTest::newRow("min") << qint64(INT64_MIN) << QByteArray("-9223372036854775808");
}

void TestInternedText::decimal()
{
    QFETCH(qint64, value);
    QFETCH(QByteArray, text);
    QCOMPARE(decimalText(value), internText(text.constData(), int(text.size()), internTakeAsGiven));
}

void TestInternedText::manyTexts()
{
    // Enough entries to make the table grow; every one stays findable.
    QList<const InternedText *> entries;
    for (int i = 0; i < 50000; ++i) {
        const QByteArray name = "symbol_" + QByteArray::number(i);
        entries << internText(name.constData(), int(name.size()), internTakeAsGiven);
    }
    for (int i = 0; i < 50000; i += 7) {
        const QByteArray name = "symbol_" + QByteArray::number(i);
        // Comparing with the pointer saved earlier also shows that growing the table moves no
        // entry; callers hold on to these pointers.
        QCOMPARE(internText(name.constData(), int(name.size()), internTakeAsGiven), entries[i]);
        QCOMPARE(textOf(entries[i]), name);
    }
    // A text far longer than the symbols above must be stored whole as well.
    const QByteArray large(10000, 'z');
    QCOMPARE(textOf(internText(large.constData(), int(large.size()), internTakeAsGiven)), large);
}

void TestInternedText::sourceLocation()
{
    SourceLocation at{12, internText("main.c", -1, internTakeAsGiven)};
    QCOMPARE(at.toString(), std::string("main.c(12)"));
    std::ostringstream out;
    out << at;
    QCOMPARE(out.str(), std::string("main.c(12)"));
    // A location without a file is legal, and both the stream operator and toString put a
    // placeholder where the name would be.
    SourceLocation nowhere{12, nullptr};
    std::ostringstream none;
    none << nowhere;
    QCOMPARE(none.str(), std::string("<no file>(12)"));
    QCOMPARE(nowhere.toString(), std::string("<no file>(12)"));
}

QTEST_APPLESS_MAIN(TestInternedText)
#include "tst_internedtext.moc"
