// The load-file writers: exact texts of each format, failures reported as
// errors, files put in place only when finished, and round trips through our
// readers and through srec_cat/srec_cmp.

#include "support/hexception.h"
#include "target/codebuffer.h"
#include "target/loadfilefactory.h"
#include "target/loadfilewriters.h"
#include "tests/permissionbound.h"
#include "tests/target/loadfiletestutil.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One run of bytes: setAddress(address), then putByte for each byte.
struct Chunk
{
    quint32 address;
    QByteArray bytes;
};
using Chunks = std::vector<Chunk>;

void feed(CodeBuffer &buffer, const Chunks &chunks)
{
    for (const Chunk &chunk : chunks) {
        buffer.setAddress(chunk.address);
        for (char byte : chunk.bytes)
            buffer.putByte(static_cast<std::uint8_t>(byte));
    }
}

QByteArray counting(int from, int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += static_cast<char>(from + i);
    return bytes;
}

// An image with gaps, records crossing 64 KiB and addresses above 16 MiB.
Chunks roundTripImage()
{
    return {{0x100, randomBytes(100, 1)},
            {0xFFF0, randomBytes(40, 2)},
            {0x00FFFFF0, randomBytes(70000, 3)},
            {0x08000000, randomBytes(33, 4)},
            {0x08000040, randomBytes(1, 5)},
            {0xFFFFFF00, randomBytes(0x80, 6)}};
}

} // namespace

Q_DECLARE_METATYPE(Chunks)

class TestLoadFileWriters : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Relative paths: the S-record header holds the path as given.
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }

    void exactText_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<Chunks>("chunks");
        QTest::addColumn<quint32>("start");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("S-records, empty") << "srec" << Chunks{} << 0u << QByteArray("S006612E7331398D\nS9030000FC\n");
        QTest::newRow("S-records, S1/S2/S3 boundaries")
            << "srec"
            << Chunks{{0x1000000, "\x04"}, {0xFFFFFF, "\x03"}, {0x10000, "\x02"}, {0xFFFF, "\x01"}} << 0x1234u
            << QByteArray("S006612E7331398D\nS3060100000004F4\nS205FFFFFF03FA\nS20501000002F7\nS104FFFF01FC\n"
                          "S9031234B6\n");
        QTest::newRow("Intel HEX, empty") << "hex" << Chunks{} << 0u << QByteArray(":00000001FF\n");
        QTest::newRow("Intel HEX, crossing 64 KiB")
            << "hex" << Chunks{{0x0FFF8, counting(0, 20)}} << 0u
            << QByteArray(":08FFF8000001020304050607E5\n:020000040001F9\n:0C00000008090A0B0C0D0E0F1011121352\n"
                          ":00000001FF\n");
        QTest::newRow("Intel HEX, 16 bytes a record")
            << "hex" << Chunks{{0x10, counting(0, 17)}} << 0u
            << QByteArray(":10001000000102030405060708090A0B0C0D0E0F68\n:0100200010CF\n:00000001FF\n");
        QTest::newRow("hex listing")
            << "lst" << Chunks{{0x1000, counting(0, 18)}, {0x80000000, "\xAB"}} << 0u
            << QByteArray("00001000 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n00001010 10 11\n"
                          "80000000 AB\n");
        QTest::newRow("TI-TXT")
            << "txt" << Chunks{{0x1000, counting(0, 32)}, {0x2000, "\x41\x42"}} << 0u
            << QByteArray("@00001000\n00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n"
                          "10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F\n@00002000\n41 42\nq\n");
        QTest::newRow("TI-TXT, setAddress to the same address continues")
            << "txt" << Chunks{{0, "\x01"}, {1, "\x02"}} << 0u << QByteArray("@00000000\n01 02\nq\n");
        QTest::newRow("Tektronix")
            << "" << Chunks{{0, "\x41"}, {0x80000000, "\x42\x43"}} << 0x80000000u
            << QByteArray("%096151041\n%126268800000004243\n%0E826880000000\n");
        QTest::newRow("Tektronix, empty") << "" << Chunks{} << 0u << QByteArray("%0781010\n");
        QTest::newRow("binary, one byte at 0x2000")
            << "bin" << Chunks{{0x2000, "\x5A"}} << 0u << QByteArray(0x2000, '\0') + "\x5A";
        QTest::newRow("binary, 0xFF between bytes of one page")
            << "bin" << Chunks{{0, "\x01"}, {0x10, "\x02"}} << 0u
            << QByteArray("\x01") + QByteArray(15, '\xFF') + "\x02";
        QTest::newRow("binary, nothing written") << "bin" << Chunks{} << 0u << QByteArray(1, '\0');
    }

    void exactText()
    {
        QFETCH(QString, extension);
        QFETCH(Chunks, chunks);
        QFETCH(quint32, start);
        QFETCH(QByteArray, expected);
        // Five characters, as the S-record header rows expect.
        const QString path = QStringLiteral("a.s19");
        QFile::remove(path);
        std::unique_ptr<CodeBuffer> buffer = makeCodeBuffer(extension, path);
        QVERIFY(buffer);
        feed(*buffer, chunks);
        buffer->finish(start);
        buffer.reset();
        QCOMPARE(readTestFile(path), expected);
    }

    void makeCodeBufferUnknown()
    {
        QVERIFY(!makeCodeBuffer(QStringLiteral("HEX"), m_dir.filePath(QStringLiteral("x"))));
        QVERIFY(!makeCodeBuffer(QStringLiteral("s19"), m_dir.filePath(QStringLiteral("x"))));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("x"))));
    }

    void longPathHeader()
    {
        // The S0 count is one byte: the header keeps 254 bytes of the path.
        const QString directory = m_dir.filePath(QString(120, QLatin1Char('d')));
        QVERIFY(QDir().mkpath(directory));
        const QString path = directory + QLatin1Char('/') + QString(140, QLatin1Char('f'));
        QVERIFY(QFile::encodeName(path).size() > 254);
        {
            SRecordBuffer buffer(path);
            buffer.finish(0);
        }
        const QByteArray first = readTestFile(path).split('\n').value(0);
        QCOMPARE(first.left(4), QByteArray("S0FF"));
        QCOMPARE(first.size(), 4 + 2 * 254 + 2);
        QCOMPARE(QByteArray::fromHex(first.mid(4, 2 * 254)), QFile::encodeName(path).left(254));
        // Our reader takes it back.
        LoadFileFactory factory;
        QVERIFY(factory.open(path, "srec"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("extension");
        for (const char *extension : {"hex", "lst", "srec", "bin", "txt", ""})
            QTest::newRow(*extension ? extension : "tek") << QString::fromLatin1(extension);
    }

    void failures()
    {
        QFETCH(QString, extension);
        const QString missing = m_dir.filePath(QStringLiteral("no/such/dir/out"));
        try {
            makeCodeBuffer(extension, missing);
            QFAIL("no exception");
        } catch (const HException &e) {
            QCOMPARE(e.text(), QStringLiteral("cannot open ") + missing);
        }
        // A device that takes no byte.
        const QString full = QStringLiteral("/dev/full");
        if (QFile::exists(full)) {
            try {
                std::unique_ptr<CodeBuffer> buffer = makeCodeBuffer(extension, full);
                feed(*buffer, {{0x100, randomBytes(5000, 9)}});
                buffer->finish(0);
                QFAIL("no exception");
            } catch (const HException &e) {
                QCOMPARE(e.text(), QStringLiteral("cannot write ") + full);
            }
        }
        // A directory where the file should go.
        const QString directory = m_dir.filePath(QStringLiteral("taken"));
        QVERIFY(QDir().mkpath(directory));
        try {
            std::unique_ptr<CodeBuffer> buffer = makeCodeBuffer(extension, directory);
            feed(*buffer, {{0x100, "abc"}});
            buffer->finish(0);
            QFAIL("no exception");
        } catch (const HException &e) {
            QCOMPARE(e.text(), QStringLiteral("cannot open ") + directory);
        }
        QVERIFY(QFileInfo(directory).isDir());
    }

    void unwritable_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("existing"); // a read-only file, else a read-only directory
        for (const char *extension : {"hex", "lst", "srec", "bin", "txt", ""}) {
            const char *name = *extension ? extension : "tek";
            QTest::addRow("%s, read-only directory", name) << QString::fromLatin1(extension) << false;
            QTest::addRow("%s, read-only file", name) << QString::fromLatin1(extension) << true;
        }
    }

    // Nothing is written where the permission bits forbid it, and what was
    // there stays as it was.
    void unwritable()
    {
        RUN_BOUND_BY_PERMISSIONS();
        QFETCH(QString, extension);
        QFETCH(bool, existing);
        const QString directory = m_dir.filePath(QStringLiteral("closed"));
        QVERIFY(QDir().mkpath(directory));
        const QString path = directory + QStringLiteral("/out");
        if (existing) {
            QVERIFY(writeTestFile(path, "before"));
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
        } else {
            QVERIFY(QFile::setPermissions(directory, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        QString error;
        try {
            std::unique_ptr<CodeBuffer> buffer = makeCodeBuffer(extension, path);
            feed(*buffer, {{0x100, "abc"}});
            buffer->finish(0);
        } catch (const HException &e) {
            error = e.text();
        }
        QVERIFY(QFile::setPermissions(directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                     | QFileDevice::ExeOwner));
        QCOMPARE(error, QStringLiteral("cannot open ") + path);
        QCOMPARE(QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 existing ? QStringList{QStringLiteral("out")} : QStringList{});
        if (existing)
            QCOMPARE(readTestFile(path), QByteArray("before"));
        QVERIFY(QDir(directory).removeRecursively());
    }

    void noPartialFile_data() { failures_data(); }

    void noPartialFile()
    {
        QFETCH(QString, extension);
        const QString path = m_dir.filePath(QStringLiteral("partial"));
        QVERIFY(writeTestFile(path, "old contents"));
        {
            std::unique_ptr<CodeBuffer> buffer = makeCodeBuffer(extension, path);
            feed(*buffer, {{0x100, randomBytes(5000, 10)}});
        }
        QCOMPARE(readTestFile(path), QByteArray("old contents"));
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("partial*")}, QDir::Files),
                 QStringList{"partial"});
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("Intel HEX") << "hex" << QByteArray("ihex");
        QTest::newRow("hex listing") << "lst" << QByteArray("hex");
        QTest::newRow("S-records") << "srec" << QByteArray("srec");
        QTest::newRow("TI-TXT") << "txt" << QByteArray("tihex");
    }

    void roundTrip()
    {
        QFETCH(QString, extension);
        QFETCH(QByteArray, format);
        const QString path = m_dir.filePath(QStringLiteral("roundtrip.") + extension);
        const Chunks chunks = roundTripImage();
        {
            std::unique_ptr<CodeBuffer> buffer = makeCodeBuffer(extension, path);
            feed(*buffer, chunks);
            buffer->finish(0);
        }
        LoadFileFactory factory;
        std::unique_ptr<LoadFileInterface> file = factory.open(path, format.constData());
        QVERIFY(file);
        file->sortSections();
        // Sections of the reader may be cut differently: compare each chunk's bytes.
        for (const Chunk &chunk : chunks) {
            QByteArray read;
            for (int i = 0; i < chunk.bytes.size(); ++i) {
                LoadFileSectionInterface *section = file->sections().findSection(chunk.address + quint64(i), 1);
                QVERIFY2(section, qPrintable(QString::number(chunk.address + quint64(i), 16)));
                read += static_cast<char>(section->data(false)[chunk.address + i - section->address()]);
            }
            QCOMPARE(read, chunk.bytes);
        }
        quint64 total = 0;
        for (const Chunk &chunk : chunks)
            total += quint64(chunk.bytes.size());
        QCOMPARE(quint64(file->sections().totalSize()), total);
    }

    void binaryRoundTrip()
    {
        const QString path = m_dir.filePath(QStringLiteral("image.bin"));
        {
            BinaryBuffer buffer(path);
            feed(buffer, {{0x1000, "abc"}, {0x3000, "de"}});
            buffer.finish(0);
        }
        LoadFileFactory factory;
        std::unique_ptr<LoadFileInterface> file = factory.open(path, "bin");
        QVERIFY(file);
        const QByteArray expected = QByteArray(0x1000, '\0') + "abc" + QByteArray(0x1000 - 3, '\xFF')
                                    + QByteArray(0x1000, '\0') + "de";
        QCOMPARE(flatImage(*file, 0), expected);
    }

    void srecCat_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("srecFormat");
        QTest::newRow("Intel HEX") << "hex" << "-Intel";
        QTest::newRow("S-records") << "srec" << "-Motorola";
        QTest::newRow("TI-TXT") << "txt" << "-TI_TXT";
        QTest::newRow("Tektronix extended") << "" << "-Tektronix_Extended";
    }

    void srecCat()
    {
        QFETCH(QString, extension);
        QFETCH(QString, srecFormat);
        if (testrequire::requireProgram(QStringLiteral("srec_cmp"), QStringLiteral("srecord")).isEmpty())
            return;
        const QString path = m_dir.filePath(QStringLiteral("oracle") + extension);
        const Chunks chunks = roundTripImage();
        {
            std::unique_ptr<CodeBuffer> buffer = makeCodeBuffer(extension, path);
            feed(*buffer, chunks);
            buffer->finish(0);
        }
        // The image as binary pieces at their addresses, compared with srec_cmp.
        QStringList reference{QStringLiteral("(")};
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            const QString piece = m_dir.filePath(QStringLiteral("piece%1.bin").arg(i));
            QVERIFY(writeTestFile(piece, chunks[i].bytes));
            reference << piece << QStringLiteral("-binary") << QStringLiteral("-offset")
                      << QStringLiteral("0x") + QString::number(chunks[i].address, 16);
        }
        reference << QStringLiteral(")");
        QProcess process;
        process.start(QStringLiteral("srec_cmp"), QStringList{path, srecFormat} + reference);
        QVERIFY(process.waitForFinished(60000));
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 qPrintable(QString::fromLocal8Bit(process.readAllStandardError())));
    }
};

QTEST_GUILESS_MAIN(TestLoadFileWriters)
#include "tst_loadfilewriters.moc"
