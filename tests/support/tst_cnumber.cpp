// C-notation numbers: decimal, 0x hexadecimal and leading-0 octal, in 32 and
// 64 bits, from texts and from bytes; anything else (blanks, signs, suffixes,
// "0b") is refused.

#include "support/cnumber.h"

#include <QTest>

class TestCNumber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok32");
        QTest::addColumn<quint32>("value32");
        QTest::addColumn<bool>("ok64");
        QTest::addColumn<quint64>("value64");
        QTest::newRow("decimal") << "65536" << true << 65536u << true << quint64(65536);
        QTest::newRow("hexadecimal") << "0x10000" << true << 65536u << true << quint64(65536);
        QTest::newRow("upper X") << "0XfF" << true << 255u << true << quint64(255);
        QTest::newRow("octal") << "010" << true << 8u << true << quint64(8);
        QTest::newRow("zero") << "0" << true << 0u << true << quint64(0);
        QTest::newRow("largest 32-bit") << "0xFFFFFFFF" << true << 0xFFFFFFFFu << true << quint64(0xFFFFFFFF);
        QTest::newRow("33 bits") << "0x100000000" << false << 0u << true << quint64(0x100000000);
        QTest::newRow("largest 64-bit") << "18446744073709551615" << false << 0u << true << ~quint64{0};
        QTest::newRow("65 bits") << "0x10000000000000000" << false << 0u << false << quint64(0);
        QTest::newRow("64-bit decimal overflow") << "18446744073709551616" << false << 0u << false << quint64(0);
        QTest::newRow("binary prefix") << "0b101" << false << 0u << false << quint64(0);
        QTest::newRow("octal digit 8") << "08" << false << 0u << false << quint64(0);
        QTest::newRow("empty") << "" << false << 0u << false << quint64(0);
        QTest::newRow("blank") << " 1" << false << 0u << false << quint64(0);
        QTest::newRow("sign") << "-1" << false << 0u << false << quint64(0);
        QTest::newRow("suffix") << "10u" << false << 0u << false << quint64(0);
        QTest::newRow("bare 0x") << "0x" << false << 0u << false << quint64(0);
        // Latin-1 superscript two: a digit to Unicode, none here.
        QTest::newRow("non-ASCII digit") << QString::fromUtf8("1\u00B2") << false << 0u << false << quint64(0);
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok32);
        QFETCH(quint32, value32);
        QFETCH(bool, ok64);
        QFETCH(quint64, value64);
        quint32 narrow = 0;
        QCOMPARE(parseCNumber(text, narrow), ok32);
        if (ok32)
            QCOMPARE(narrow, value32);
        // The bytes of the same text read the same (SVD files give bytes).
        quint32 fromBytes = 0;
        const QByteArray bytes = text.toLatin1();
        QCOMPARE(parseCNumber(QByteArrayView(bytes), fromBytes), ok32);
        QCOMPARE(fromBytes, ok32 ? value32 : 0u);
        quint64 wide = 0;
        QCOMPARE(parseCNumber(text, wide), ok64);
        if (ok64)
            QCOMPARE(wide, value64);
    }
};

QTEST_GUILESS_MAIN(TestCNumber)
#include "tst_cnumber.moc"
