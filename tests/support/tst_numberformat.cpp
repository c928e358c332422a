// Counts with thousands separators and byte sizes in the three size styles.

#include "support/numberformat.h"

#include <QTest>

#include <limits>

// Each _data slot fills the table for the test slot of the same name. The expected strings fix the
// exact text, including separators, spaces and unit case, so a change in wording or rounding shows
// up as a failed row.
class TestNumberFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numbers_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<bool>("withSign");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << false << "0";
        QTest::newRow("999") << qint64(999) << false << "999";
        QTest::newRow("1000") << qint64(1000) << false << "1,000";
        QTest::newRow("1234567") << qint64(1234567) << false << "1,234,567";
        QTest::newRow("1000000 keeps inner zeros") << qint64(1000000) << false << "1,000,000";
        QTest::newRow("1002003") << qint64(1002003) << false << "1,002,003";
        QTest::newRow("signed 5") << qint64(5) << true << "+5";
        QTest::newRow("signed -1234") << qint64(-1234) << true << "-1,234";
        QTest::newRow("signed 0 has no sign") << qint64(0) << true << "0";
        // Without the sign option a negative value gets no separators, although its minus is still
        // written.
        QTest::newRow("unsigned -1234 is not grouped") << qint64(-1234) << false << "-1234";
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << false
                                 << "9,223,372,036,854,775,807";
        // The magnitude 9223372036854775808 does not fit in qint64, so negating the value as a
        // signed number would overflow.
        QTest::newRow("most negative with sign") << std::numeric_limits<qint64>::min() << true
                                                 << "-9,223,372,036,854,775,808";
    }
    void numbers()
    {
        QFETCH(qint64, value);
        QFETCH(bool, withSign);
        QFETCH(QString, expected);
        QCOMPARE(formatNumber(value, withSign), expected);
    }

    void sizes_data()
    {
        // Style 0 counts in steps of 1000, styles 1 and 2 in steps of 1024, with different
        // prefixes. The three flags are passed to formatSize in the order of these columns.
        QTest::addColumn<uint>("value");
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("space");
        QTest::addColumn<bool>("exactBelowKilo");
        QTest::addColumn<bool>("byteWords");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0 style 0") << 0u << 0 << true << false << false << "0.0 kB";
        // The one decimal is cut, not rounded: 0.999 becomes 0.9, where rounding would give 1.0.
        QTest::newRow("999 style 0 truncates") << 999u << 0 << true << false << false << "0.9 kB";
        QTest::newRow("1536 style 1") << 1536u << 1 << true << false << false << "1.5 KB";
        // The mega unit starts above 1048576, not at it, so this value is still 1,024.0 kilo units
        // and the next row, one byte more, is 1.0 MiB.
        QTest::newRow("one mega unit stays in kilo") << 1048576u << 1 << true << false << false << "1,024.0 KB";
        QTest::newRow("1048577 style 2") << 1048577u << 2 << true << false << false << "1.0 MiB";
        QTest::newRow("12345678 style 0") << 12345678u << 0 << true << false << false << "12.3 MB";
        // 4294967295 / 1048576 is just under 4096, so the cut decimal gives 4,095.9. Mega is the
        // largest unit even here.
        QTest::newRow("largest style 1") << 0xFFFFFFFFu << 1 << true << false << false << "4,095.9 MB";
        QTest::newRow("one byte") << 1u << 0 << true << true << true << "1 byte";
        QTest::newRow("no bytes") << 0u << 0 << true << true << true << "0 bytes";
        QTest::newRow("512 bytes") << 512u << 0 << true << true << true << "512 bytes";
        // With the exact count but without byte words, the number stands alone, with no unit.
        QTest::newRow("512 plain") << 512u << 0 << true << true << false << "512";
        // 1000 is no longer below the kilo unit of style 0, so the exact form does not apply.
        QTest::newRow("exact only below the unit") << 1000u << 0 << true << true << true << "1.0 kB";
        QTest::newRow("no space") << 2048u << 2 << false << false << false << "2.0kiB";
    }
    void sizes()
    {
        QFETCH(uint, value);
        QFETCH(int, style);
        QFETCH(bool, space);
        QFETCH(bool, exactBelowKilo);
        QFETCH(bool, byteWords);
        QFETCH(QString, expected);
        QCOMPARE(formatSize(value, style, 0, QStringLiteral("B"), space, exactBelowKilo, byteWords), expected);
    }

    // Styles outside the table take the caller's base as the kilo unit,
    // without a prefix; a base of 0 must not divide by zero.
    void sizeWithBase_data()
    {
        QTest::addColumn<uint>("value");
        QTest::addColumn<uint>("base");
        QTest::addColumn<QString>("expected");
        QTest::newRow("base 100") << 250u << 100u << "2.5 B";
        // 25000 is above 100 * 100, so it is divided by 10000 and reads the same as 250 does with
        // one division by 100.
        QTest::newRow("base 100 above its mega unit") << 25000u << 100u << "2.5 B";
        // With base 0 the value comes out undivided and without the unit text.
        QTest::newRow("base 0") << 250u << 0u << "250";
    }
    void sizeWithBase()
    {
        QFETCH(uint, value);
        QFETCH(uint, base);
        QFETCH(QString, expected);
        // 7 stands for a style outside the table, which makes the base argument count; sizes()
        // passes 0 there.
        QCOMPARE(formatSize(value, 7, base, QStringLiteral("B"), true, false, false), expected);
    }

    void memorySizes_data()
    {
        QTest::addColumn<uint>("value");
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("exactBelowKilo");
        QTest::addColumn<QString>("expected");
        // Unlike formatSize, a zero decimal is dropped: "2 MB", not "2.0 MB".
        QTest::newRow("2000000 style 0") << 2000000u << 0 << false << "2 MB";
        QTest::newRow("2500000 style 0") << 2500000u << 0 << false << "2.5 MB";
        // The decimal is cut here too, so one byte less than a megabyte does not round up to 1,000
        // kB.
        QTest::newRow("999999 style 0") << 999999u << 0 << false << "999.9 kB";
        // Exactly one mega unit already reads as mega here, while formatSize keeps the same value
        // in kilo units.
        QTest::newRow("1048576 style 2") << 1048576u << 2 << false << "1 MiB";
        QTest::newRow("1572864 style 2") << 1572864u << 2 << false << "1.5 MiB";
        QTest::newRow("100 style 1 exact") << 100u << 1 << true << "100 bytes";
        QTest::newRow("1 style 1 exact") << 1u << 1 << true << "1 byte";
        QTest::newRow("4000 MB grouped") << 4000000000u << 0 << false << "4,000 MB";
    }
    // Sizes of 4 GiB and more keep their high bits.
    void largeMemorySizes_data()
    {
        QTest::addColumn<quint64>("value");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("expected");
        // 4 GiB is 2^32, which would become 0 if it were cut to 32 bits.
        QTest::newRow("4 GiB binary") << quint64(4) * 1024 * 1024 * 1024 << 1 << "4,096 MB";
        // 5 * 1024 MiB is 5120, and 512 KiB adds the half. Larger sizes stay in mega units with
        // grouped digits.
        QTest::newRow("5 GiB and a half MiB") << quint64(5) * 1024 * 1024 * 1024 + 512 * 1024 << 2 << "5,120.5 MiB";
        QTest::newRow("10 GB decimal") << quint64(10000000000) << 0 << "10,000 MB";
        QTest::newRow("small through 64 bits") << quint64(1536) << 1 << "1.5 KB";
    }
    void largeMemorySizes()
    {
        QFETCH(quint64, value);
        QFETCH(int, style);
        QFETCH(QString, expected);
        // quint64 is unsigned long long, which on some platforms is a different type from
        // std::uint64_t, so the cast makes the argument exactly std::uint64_t.
        QCOMPARE(formatMemorySize(std::uint64_t(value), style, false), expected);
    }
    void memorySizes()
    {
        // The value stays a 32-bit uint here, while largeMemorySizes() passes 64 bits.
        QFETCH(uint, value);
        QFETCH(int, style);
        QFETCH(bool, exactBelowKilo);
        QFETCH(QString, expected);
        QCOMPARE(formatMemorySize(value, style, exactBelowKilo), expected);
    }
};

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"
