/*
 * Tests a DES block cipher and the text scrambling built on it. Single blocks go through crypt, a
 * wrapper over desBlock, and are compared in both directions with known answers and with the
 * openssl program. The scramble tests then take crypt as their reference to show that the hex
 * digits are DES in ECB mode, and that unscrambleFromHex gives the text back. againstOpenssl needs
 * an openssl command that offers the legacy provider.
 */
#include "support/des.h"
#include "support/scramble.h"

#include <QProcess>
#include <QTest>

#include <random>

// Lends the array's own bytes, so the pointer is good only while the array lives. A temporary
// passed in place lasts until the end of the full expression.
static const unsigned char *u(const QByteArray &a)
{
    return reinterpret_cast<const unsigned char *>(a.constData());
}

// Key and block must have 8 bytes each. The text returned on failure has 6, so it can't equal an
// 8-byte result.
static QByteArray crypt(int mode, const QByteArray &key, const QByteArray &block)
{
    QByteArray out(8, '\0');
    if (!desBlock(mode, u(key), u(block), reinterpret_cast<unsigned char *>(out.data())))
        return QByteArray("failed");
    return out;
}

class TestDes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void knownAnswers_data();
    void knownAnswers();
    void parityBitsIgnored();
    void badModeRefused();
    void againstOpenssl();
    void scrambleLengths_data();
    void scrambleLengths();
    void scrambleIsDesEcb();
    void unscrambleOddInput();
    void scrambleNeedsEightByteKey();
};

void TestDes::knownAnswers_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");
    QTest::newRow("FIPS 46-3 example") << QByteArray::fromHex("133457799BBCDFF1")
                                       << QByteArray::fromHex("0123456789ABCDEF")
                                       << QByteArray::fromHex("85E813540F0AB405");
    QTest::newRow("zero result") << QByteArray::fromHex("0E329232EA6D0D73")
                                 << QByteArray::fromHex("8787878787878787")
                                 << QByteArray::fromHex("0000000000000000");
    // Variable-plaintext known-answer test: key 01..01, plaintext 80 00.. .
    QTest::newRow("variable plaintext") << QByteArray::fromHex("0101010101010101")
                                        << QByteArray::fromHex("8000000000000000")
                                        << QByteArray::fromHex("95F8A5E5DD31D900");
}

void TestDes::knownAnswers()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    QCOMPARE(crypt(DesEncrypt, key, plain).toHex(), cipher.toHex());
    QCOMPARE(crypt(DesDecrypt, key, cipher).toHex(), plain.toHex());
}

void TestDes::parityBitsIgnored()
{
    const QByteArray key = QByteArray::fromHex("133457799BBCDFF1");
    QByteArray flipped = key;
    // DES uses the upper seven bits of each key byte, and the lowest is for parity. Flipping it
    // turns 13 into 12 and 34 into 35, and the result must stay the same.
    for (char &c : flipped)
        c = char(c ^ 1);
    const QByteArray plain = QByteArray::fromHex("0123456789ABCDEF");
    QCOMPARE(crypt(DesEncrypt, flipped, plain), crypt(DesEncrypt, key, plain));
}

void TestDes::badModeRefused()
{
    unsigned char roundKeys[128];
    desKeySchedule(u(QByteArray(8, 'k')), roundKeys);
    // Filled beforehand so that a write by a refused call would show in the first byte.
    unsigned char out[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    QVERIFY(!desCryptBlock(0, u(QByteArray(8, 'a')), roundKeys, out));
    QVERIFY(!desCryptBlock(3, u(QByteArray(8, 'a')), roundKeys, out));
    QCOMPARE(out[0], 1);
}

void TestDes::againstOpenssl()
{
    // The fixed seed gives the same keys and texts on each run, so a failure can be repeated.
    std::mt19937 random(46);
    for (int k = 0; k < 6; ++k) {
        QByteArray key(8, Qt::Uninitialized), plain(8 * 32, Qt::Uninitialized);
        for (char &c : key)
            c = char(random());
        for (char &c : plain)
            c = char(random());
        QProcess openssl;
        // OpenSSL 3 keeps single DES in its legacy provider, and naming one provider stops the
        // default one from loading by itself, so both are named. -nopad keeps the output at 256
        // bytes, the length of the 32 blocks sent in.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("enc"), QStringLiteral("-des-ecb"), QStringLiteral("-provider"),
                       QStringLiteral("legacy"), QStringLiteral("-provider"), QStringLiteral("default"),
                       QStringLiteral("-nopad"), QStringLiteral("-K"), QString::fromLatin1(key.toHex())});
        QVERIFY(openssl.waitForStarted());
        openssl.write(plain);
        // openssl reads until its input ends; without this it would keep waiting and
        // waitForFinished would time out.
        openssl.closeWriteChannel();
        QVERIFY(openssl.waitForFinished());
        const QByteArray expected = openssl.readAllStandardOutput();
        QCOMPARE(expected.size(), plain.size());
        QByteArray ours;
        for (int at = 0; at < plain.size(); at += 8)
            ours += crypt(DesEncrypt, key, plain.mid(at, 8));
        QCOMPARE(ours.toHex(), expected.toHex());
        QByteArray back;
        for (int at = 0; at < ours.size(); at += 8)
            back += crypt(DesDecrypt, key, ours.mid(at, 8));
        QCOMPARE(back, plain);
    }
}

// At least one byte is added before the text is filled up to whole blocks: 7 characters fit in one
// block, or 16 digits, while 8 need a second, or 32 digits.
void TestDes::scrambleLengths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("digits");
    QTest::newRow("empty") << QString() << 16;
    QTest::newRow("7 characters") << QStringLiteral("secret7") << 16;
    QTest::newRow("8 characters") << QStringLiteral("secret88") << 32;
    QTest::newRow("Latin-1") << QStringLiteral("p\u00e4ssw\u00f6rd") << 32;
}

void TestDes::scrambleLengths()
{
    QFETCH(QString, text);
    QFETCH(int, digits);
    const QByteArray key = QByteArray::fromHex("0123456789ABCDEF");
    const QString hex = scrambleToHex(text, key);
    QCOMPARE(hex.size(), digits);
    QCOMPARE(hex, hex.toUpper());
    QCOMPARE(unscrambleFromHex(hex, key), text);
}

void TestDes::scrambleIsDesEcb()
{
    // Empty text: one block of zeros enciphered under the key.
    const QByteArray key = QByteArray::fromHex("133457799BBCDFF1");
    QCOMPARE(scrambleToHex(QString(), key),
             QString::fromLatin1(crypt(DesEncrypt, key, QByteArray(8, '\0')).toHex().toUpper()));
    // Blocks are independent: equal 8-byte blocks give equal digit groups.
    const QString hex = scrambleToHex(QStringLiteral("abcdefghabcdefgh"), key);
    // 16 characters and the added byte take three blocks of 16 digits each.
    QCOMPARE(hex.size(), 48);
    QCOMPARE(hex.mid(0, 16), hex.mid(16, 16));
    QCOMPARE(hex.mid(0, 16), QString::fromLatin1(crypt(DesEncrypt, key, "abcdefgh").toHex().toUpper()));
}

void TestDes::unscrambleOddInput()
{
    const QByteArray key = QByteArray::fromHex("133457799BBCDFF1");
    const QString hex = scrambleToHex(QStringLiteral("hello"), key);
    // A trailing part block is ignored; the result never runs past the bytes.
    QCOMPARE(unscrambleFromHex(hex + QStringLiteral("ABCD"), key), QStringLiteral("hello"));
    QCOMPARE(unscrambleFromHex(hex.left(10), key), QString());
    QCOMPARE(unscrambleFromHex(QString(), key), QString());
    // Another key: garbage of at most one block, no crash.
    QVERIFY(unscrambleFromHex(hex, QByteArray(8, 'x')).size() <= 8);
}

void TestDes::scrambleNeedsEightByteKey()
{
    // A null string marks the refused key. It can't be mistaken for the result of an empty text,
    // which gives 16 digits.
    QVERIFY(scrambleToHex(QStringLiteral("x"), QByteArray("short")).isNull());
    QVERIFY(unscrambleFromHex(QStringLiteral("00"), QByteArray()).isNull());
}

QTEST_APPLESS_MAIN(TestDes)
#include "tst_des.moc"
