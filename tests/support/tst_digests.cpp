/*
 * Checks the MD5, CRC-32 and Base64 routines against published values, a slow reference
 * calculation and the host's md5sum and base64 programs. Random inputs come from generators with
 * fixed seeds, so a failure repeats with the same bytes. The MD5 and CRC tests also feed data in
 * pieces, since a running digest must not depend on how its input is split.
 */
#include "support/digests.h"
#include "support/md5sum.h"

#include <QProcess>
#include <QTest>

#include <random>

// Runs a host tool with the bytes on its standard input; its standard output.
static QByteArray runTool(const QString &program, const QStringList &args, const QByteArray &input)
{
    QProcess process;
    process.start(program, args);
    // The message takes the place of the tool's output, so a missing program shows up as a
    // readable mismatch in the caller's comparison.
    if (!process.waitForStarted())
        return QByteArray("<cannot start ") + program.toLatin1() + '>';
    process.write(input);
    // The tools read until end of input. Without this they would keep waiting, and so would the
    // next line until its 60 seconds ran out.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

// The generator is passed by reference so that successive calls continue its sequence instead of
// repeating the same bytes. Each byte is the low 8 bits of one generated number.
static QByteArray randomBytes(std::mt19937 &random, int n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (char &c : b)
        c = static_cast<char>(random());
    return b;
}

// The checksum worked out bit by bit, straight from its definition.
static quint32 bitwiseCrc32Bzip2(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFF;
    for (char ch : data) {
        // The byte enters at the top and bits leave from the top, so this is the unreflected form
        // of the CRC. Empty data skips the loop and gives ~0xFFFFFFFF = 0, as crcCheckValue()
        // expects of crc32().
        crc ^= quint32(static_cast<unsigned char>(ch)) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return ~crc;
}

class TestDigests : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void md5Rfc1321_data();
    void md5Rfc1321();
    void md5AgainstMd5sum();
    void md5Pieces();
    void md5UpdateAfterDigest();
    void crcCheckValue();
    void crcRunning();
    void crcAgainstBitwise();
    void base64Edges();
    void base64AgainstCoreutils();
    void base64DecodeLenient();
};

void TestDigests::md5Rfc1321_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("digest");
    // The test suite of RFC 1321, appendix A.5.
    QTest::newRow("empty") << QByteArray("") << QByteArray("d41d8cd98f00b204e9800998ecf8427e");
    QTest::newRow("a") << QByteArray("a") << QByteArray("0cc175b9c0f1b6a831c399e269772661");
    QTest::newRow("abc") << QByteArray("abc") << QByteArray("900150983cd24fb0d6963f7d28e17f72");
    QTest::newRow("message digest") << QByteArray("message digest")
                                    << QByteArray("f96b697d7cb7938d525a2f31aaf161d0");
    QTest::newRow("alphabet") << QByteArray("abcdefghijklmnopqrstuvwxyz")
                              << QByteArray("c3fcd3d76192e4007dfb496cca67e13b");
    QTest::newRow("alnum")
        << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
        << QByteArray("d174ab98d277d9f5a5611c2c9f419d9f");
    QTest::newRow("digits")
        << QByteArray("12345678901234567890123456789012345678901234567890123456789012345678901234567890")
        << QByteArray("57edf4a22be3c955ac49da2e2107b67a");
}

void TestDigests::md5Rfc1321()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, digest);
    MD5Sum sum(input.constData(), input.size());
    QCOMPARE(QByteArray(sum.hexDigest()), digest);
    // Asking for the digest finishes the sum, and a second request must not run the padding again.
    QCOMPARE(QByteArray(sum.hexDigest()), digest);  // same text again
}

void TestDigests::md5AgainstMd5sum()
{
    std::mt19937 random(7);
    // Lengths round the 56- and 64-byte padding borders and a large run.
    for (int n : {1, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 1000, 100003}) {
        const QByteArray data = randomBytes(random, n);
        MD5Sum sum(data.constData(), data.size());
        // md5sum prints a file name after the 32 hexadecimal digits.
        const QByteArray expected = runTool(QStringLiteral("md5sum"), {}, data).left(32);
        QCOMPARE(QByteArray(sum.hexDigest()), expected);
    }
}

void TestDigests::md5Pieces()
{
    std::mt19937 random(11);
    const QByteArray data = randomBytes(random, 5000);
    MD5Sum whole(data.constData(), data.size());
    MD5Sum pieces;
    int at = 0;
    // The steps leave the internal block empty, partly filled and exactly full in turn. The 1, 3
    // and 60 byte pieces end at 192 = 3 * 64, so the 64-byte pieces start on a block border, and
    // later ones do not. The loops cover 3 * 461 = 1383 bytes; the remaining 3617 go in one call
    // that starts 39 bytes into a block.
    for (int step : {1, 3, 60, 64, 5, 127, 200, 1})
        for (int k = 0; k < 3 && at < data.size(); ++k) {
            const int n = std::min(step, int(data.size()) - at);
            pieces.update(data.constData() + at, n);
            at += n;
        }
    pieces.update(data.constData() + at, data.size() - at);
    QCOMPARE(QByteArray(pieces.hexDigest()), QByteArray(whole.hexDigest()));
}

void TestDigests::md5UpdateAfterDigest()
{
    MD5Sum sum("abc", 3);
    // A copy of the text, so that the comparison below does not depend on what update() does to
    // the sum's own storage.
    const QByteArray first(sum.hexDigest());
    // Once the digest has been taken, further data must leave it unchanged.
    sum.update("more", 4);
    QCOMPARE(QByteArray(sum.hexDigest()), first);
}

void TestDigests::crcCheckValue()
{
    QCOMPARE(crc32("123456789", 9), 0xFC891918u);
    QCOMPARE(crc32("", 0), 0u);
    QCOMPARE(crc32Init(), 0xFFFFFFFFu);
    // The final step is a plain complement.
    QCOMPARE(crc32Final(0x12345678u), 0xEDCBA987u);
    // A zero length returns the running value untouched, whatever the pointer refers to.
    QCOMPARE(crc32Update("abc", 0, 0x1234u), 0x1234u);
}

void TestDigests::crcRunning()
{
    const QByteArray data("The quick brown fox jumps over the lazy dog, 0123456789");
    uint32_t running = crc32Init();
    for (int i = 0; i < data.size(); i += 5)
        running = crc32Update(data.constData() + i, std::min<int>(5, data.size() - i), running);
    // The complement is applied once, after the last piece; applying it between pieces would give
    // another checksum.
    QCOMPARE(crc32Final(running), crc32(data.constData(), data.size()));
}

void TestDigests::crcAgainstBitwise()
{
    std::mt19937 random(3);
    // Lengths on both sides of 8 and 16 exercise the leftover bytes of an implementation that
    // takes several bytes per step.
    for (int n : {1, 7, 8, 9, 15, 16, 17, 1000, 4099}) {
        const QByteArray data = randomBytes(random, n);
        QCOMPARE(crc32(data.constData(), data.size()), bitwiseCrc32Bzip2(data));
    }
}

void TestDigests::base64Edges()
{
    char out[16];
    QVERIFY(base64Encode(out, reinterpret_cast<const unsigned char *>("abc"), 3));
    QCOMPARE(QByteArray(out), QByteArray("YWJj"));
    base64Encode(out, reinterpret_cast<const unsigned char *>("ab"), 2);
    QCOMPARE(QByteArray(out), QByteArray("YWI="));
    base64Encode(out, reinterpret_cast<const unsigned char *>("a"), 1);
    QCOMPARE(QByteArray(out), QByteArray("YQ=="));
    QCOMPARE(out[4], '\0');
    // The size is 4 characters for each started group of 3 bytes, plus the terminating zero: 4
    // bytes make two groups, 2 * 4 + 1 = 9.
    QCOMPARE(base64EncodedSize(0), 1);
    QCOMPARE(base64EncodedSize(1), 5);
    QCOMPARE(base64EncodedSize(3), 5);
    QCOMPARE(base64EncodedSize(4), 9);
    // Empty text, or a length that is no multiple of 4, is reported as -1. Otherwise each group
    // counts 3 bytes, less one for each '=' at the end.
    QCOMPARE(base64DecodedLength("abcde"), -1);
    QCOMPARE(base64DecodedLength(""), -1);
    QCOMPARE(base64DecodedLength("YWI="), 2);
    QCOMPARE(base64DecodedLength("YQ=="), 1);
    QCOMPARE(base64DecodedLength("YWJj"), 3);
    unsigned char bytes[4] = {9, 9, 9, 9};
    QVERIFY(!base64Decode(bytes, "YWJj", 0));
    QVERIFY(base64Decode(bytes, "YWI=", 2));
    QCOMPARE(bytes[0], 'a');
    QCOMPARE(bytes[1], 'b');
    // Decoding stops at the requested count, so the third byte keeps its old value.
    QCOMPARE(bytes[2], 9);
}

void TestDigests::base64AgainstCoreutils()
{
    std::mt19937 random(5);
    // 57 bytes encode to exactly 76 characters, the width at which base64 wraps its lines by
    // default; 58 go past it.
    for (int n : {1, 2, 3, 4, 5, 57, 58, 59, 1000, 30001}) {
        const QByteArray data = randomBytes(random, n);
        QByteArray text(base64EncodedSize(n), Qt::Uninitialized);
        base64Encode(text.data(), reinterpret_cast<const unsigned char *>(data.constData()), n);
        // The encoded size includes the terminating zero, which the tool does not print.
        text.chop(1);
        QCOMPARE(text, runTool(QStringLiteral("base64"), {QStringLiteral("-w0")}, data));

        const int length = base64DecodedLength(text.constData());
        QCOMPARE(length, n);
        QByteArray back(length, Qt::Uninitialized);
        QVERIFY(base64Decode(reinterpret_cast<unsigned char *>(back.data()), text.constData(), length));
        QCOMPARE(back, runTool(QStringLiteral("base64"), {QStringLiteral("-d")}, text));
    }
}

void TestDigests::base64DecodeLenient()
{
    // Characters outside the alphabet count as 0; a count beyond the text
    // never reads past its end.
    unsigned char bytes[6];
    // A fill value other than 0 makes it visible that the zeros checked below were really written.
    memset(bytes, 0xEE, sizeof bytes);
    QVERIFY(base64Decode(bytes, "Y!Jj", 3));
    // 'Y' stands for 24 and '!' counts as 0, so the first byte is 24 << 2 = 0x60.
    QCOMPARE(bytes[0], 0x60);
    QVERIFY(base64Decode(bytes, "YW", 6));
    QCOMPARE(bytes[0], 'a');
    QCOMPARE(bytes[3], 0);
    QCOMPARE(bytes[5], 0);
}

QTEST_APPLESS_MAIN(TestDigests)
#include "tst_digests.moc"
