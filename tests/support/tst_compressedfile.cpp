#include "support/compressedfile.h"
#include "support/digests.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <random>

static QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

static void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(data), data.size());
}

// Runs python3 with a short script; its standard output.
static QByteArray python(const QString &script, const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), script} + args);
    process.waitForFinished(60000);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return "python3 failed: " + process.readAllStandardError();
    return process.readAllStandardOutput();
}

static QByteArray sample(int n)
{
    std::mt19937 random(n);
    QByteArray data;
    // Text with repeats, so that deflate has something to do, and some noise.
    while (data.size() < n)
        data += QByteArray::number(quint32(random() % 1000)) + " lorem ipsum " + char(random());
    return data.left(n);
}

class TestCompressedFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void roundTrip_data();
    void roundTrip();
    void pythonReadsOurs();
    void weReadPython();
    void emptySourceFails();
    void damagedCopies_data();
    void damagedCopies();
    void failedUncompressKeepsDestination();
    void missingFiles();
    void digestsOfFilesAndTexts();
    void base64Texts();
    void randomDamage();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString path(const char *name) const { return dir->filePath(QLatin1String(name)); }
};

void TestCompressedFile::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void TestCompressedFile::roundTrip_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("one byte") << QByteArray("x");
    QTest::newRow("text") << sample(5000);
    QTest::newRow("large") << sample(3 << 20);
}

void TestCompressedFile::roundTrip()
{
    QFETCH(QByteArray, data);
    writeFile(path("plain"), data);
    QVERIFY(compressFile(path("plain"), path("packed")));
    QVERIFY(isCompressedFile(path("packed")));
    QVERIFY(!isCompressedFile(path("plain")));
    const QByteArray packed = readFile(path("packed"));
    QCOMPARE(packed.left(8), QByteArray::fromHex("7AF431B201000000"));
    QCOMPARE(packed.mid(8, 4), QByteArray::fromHex(QByteArray::number(quint32(data.size()), 16).rightJustified(8, '0')));
    QVERIFY(uncompressFile(path("packed"), path("back")));
    QCOMPARE(readFile(path("back")), data);
}

void TestCompressedFile::pythonReadsOurs()
{
    const QByteArray data = sample(200000);
    writeFile(path("plain"), data);
    QVERIFY(compressFile(path("plain"), path("packed")));
    const QString script = QStringLiteral(
        "import sys, zlib, struct, hashlib\n"
        "b = open(sys.argv[1], 'rb').read()\n"
        "assert b[:8] == bytes.fromhex('7AF431B201000000'), 'signature'\n"
        "n = struct.unpack('>I', b[8:12])[0]\n"
        "d = zlib.decompress(b[12:])\n"
        "assert n == len(d), 'length'\n"
        "print(hashlib.md5(d).hexdigest(), len(d))\n");
    const QByteArray out = python(script, {path("packed")}).trimmed();
    QCOMPARE(out, md5Hex(data).toLatin1() + ' ' + QByteArray::number(data.size()));
}

void TestCompressedFile::weReadPython()
{
    const QString script = QStringLiteral(
        "import sys, zlib, struct\n"
        "d = sys.argv[2].encode() * 5000\n"
        "open(sys.argv[1], 'wb').write(bytes.fromhex('7AF431B201000000') + struct.pack('>I', len(d)) + zlib.compress(d, 9))\n");
    QCOMPARE(python(script, {path("packed"), QStringLiteral("abc-\xe9")}), QByteArray());
    QVERIFY(isCompressedFile(path("packed")));
    QVERIFY(uncompressFile(path("packed"), path("plain")));
    QCOMPARE(readFile(path("plain")), QStringLiteral("abc-\xe9").toUtf8().repeated(5000));
}

void TestCompressedFile::emptySourceFails()
{
    writeFile(path("empty"), QByteArray());
    QVERIFY(!compressFile(path("empty"), path("packed")));
    QVERIFY(!QFile::exists(path("packed")));
}

void TestCompressedFile::damagedCopies_data()
{
    QTest::addColumn<QByteArray>("copy");
    const QByteArray data = sample(4000);
    const QByteArray good = compressedData(data);
    QCOMPARE(uncompressedData(good), data);
    const QByteArray sig = good.left(8);
    const QByteArray stream = good.mid(12);
    auto withLength = [&](quint32 n) -> QByteArray {
        QByteArray len(4, 0);
        len[0] = char(n >> 24); len[1] = char(n >> 16); len[2] = char(n >> 8); len[3] = char(n);
        return sig + len + stream;
    };
    QTest::newRow("signature only") << sig;
    QTest::newRow("signature and length") << good.left(12);
    QTest::newRow("other signature") << QByteArray::fromHex("7AF431B202000000") + good.mid(8);
    QTest::newRow("truncated stream") << good.left(good.size() / 2);
    QByteArray flipped = good;
    flipped[20] = char(flipped[20] ^ 0x55);
    QTest::newRow("corrupted stream") << flipped;
    QTest::newRow("length too small") << withLength(quint32(data.size() - 1));
    QTest::newRow("length too large") << withLength(quint32(data.size() + 1));
    QTest::newRow("length zero") << withLength(0);
    QTest::newRow("length huge") << withLength(0xFFFFFFFFu);
}

void TestCompressedFile::damagedCopies()
{
    QFETCH(QByteArray, copy);
    QVERIFY(uncompressedData(copy).isNull());
    writeFile(path("packed"), copy);
    QVERIFY(!uncompressFile(path("packed"), path("plain")));
    QVERIFY(!QFile::exists(path("plain")));
}

void TestCompressedFile::failedUncompressKeepsDestination()
{
    writeFile(path("packed"), QByteArray::fromHex("7AF431B201000000"));
    writeFile(path("plain"), "keep me");
    QVERIFY(!uncompressFile(path("packed"), path("plain")));
    QCOMPARE(readFile(path("plain")), QByteArray("keep me"));
}

void TestCompressedFile::missingFiles()
{
    QVERIFY(!isCompressedFile(path("none")));
    QVERIFY(!compressFile(path("none"), path("packed")));
    QVERIFY(!uncompressFile(path("none"), path("plain")));
    uint32_t crc = 1;
    QVERIFY(!fileCrc32(path("none"), &crc));
    QVERIFY(fileMd5Hex(path("none")).isNull());
    writeFile(path("short"), "\x7A\xF4");
    QVERIFY(!isCompressedFile(path("short")));
    writeFile(path("plain"), "x");
    QVERIFY(!compressFile(path("plain"), dir->filePath(QStringLiteral("no/such/dir/packed"))));
}

void TestCompressedFile::digestsOfFilesAndTexts()
{
    const QByteArray data = sample(3000000);
    writeFile(path("data"), data);
    uint32_t crc = 0;
    QVERIFY(fileCrc32(path("data"), &crc));
    QCOMPARE(crc, crc32(data.constData(), data.size()));
    writeFile(path("empty"), QByteArray());
    QVERIFY(fileCrc32(path("empty"), &crc));
    QCOMPARE(crc, 0u);

    QProcess md5sum;
    md5sum.start(QStringLiteral("md5sum"), {path("data")});
    QVERIFY(md5sum.waitForFinished());
    QCOMPARE(fileMd5Hex(path("data")).toLatin1(), md5sum.readAllStandardOutput().left(32));
    QCOMPARE(fileMd5Hex(path("empty")), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));

    QCOMPARE(textCrc32(QStringLiteral("abc")), crc32("\x61\x62\x63", 3));
    QCOMPARE(textCrc32(QStringLiteral("123456789")), 0xFC891918u);
    const QString latin = QStringLiteral("caf\u00e9 \u00ff");
    QCOMPARE(md5Hex(latin), md5Hex(latin.toLatin1()));
    QCOMPARE(md5Hex(QByteArray("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
}

void TestCompressedFile::base64Texts()
{
    QCOMPARE(base64Text(QByteArray("ab")), QStringLiteral("YWI="));
    QCOMPARE(base64Text(QByteArray()), QString());
    QCOMPARE(base64BytesFromText(QStringLiteral("YWJj")), QByteArray("abc"));
    QVERIFY(base64BytesFromText(QStringLiteral("YWJ")).isEmpty());
    QVERIFY(base64BytesFromText(QString()).isEmpty());
    const QByteArray binary = QByteArray::fromHex("00FF10EE7F80");
    QCOMPARE(base64BytesFromText(base64Text(binary)), binary);
}

void TestCompressedFile::randomDamage()
{
    // Flipped bytes, cut-offs and random headers: a clean refusal or, where
    // the damage missed the data, the original bytes; never anything else.
    const QByteArray data = sample(20000);
    const QByteArray good = compressedData(data);
    std::mt19937 random(99);
    for (int round = 0; round < 400; ++round) {
        QByteArray copy = good;
        const int kind = round % 3;
        if (kind == 0) {
            for (int k = 0; k < 3; ++k) {
                const int at = 8 + int(random() % (copy.size() - 8));
                copy[at] = char(copy[at] ^ (1 + random() % 255));
            }
        } else if (kind == 1) {
            copy.truncate(int(random() % copy.size()));
        } else {
            for (int at = 8; at < 12; ++at)
                copy[at] = char(random());
        }
        const QByteArray back = uncompressedData(copy);
        QVERIFY(back.isNull() || back == data);
    }
}

QTEST_APPLESS_MAIN(TestCompressedFile)
#include "tst_compressedfile.moc"
