// Package archives: the bytes of both layouts, checked against an
// independent reader and writer in python3 (data/kwq.py) and bzip2; the
// streams' edge cases; entries from files, links and bytes; hostile files
// refused quickly and without memory beyond what was decompressed; writes
// through a temporary file; the packaged-solution adapter.

#include "packages/archive/packagearchive.h"
#include "packages/archive/packagearchiveservice.h"
#include "support/hexception.h"
#include "tests/packages/kwqtest.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kwqtest;

namespace {

// Mixed bytes: text lines and binary runs, so both compressors work.
QByteArray sample(int size, int seed)
{
    // A small linear congruential generator in wrapping 32-bit arithmetic: the same size and seed
    // give the same bytes in every run, so a test can call this again for the expected data. Bits
    // from 16 up decide between a text line and a single byte.
    QByteArray bytes;
    bytes.reserve(size);
    quint32 x = quint32(seed) * 2654435761u + 1;
    while (bytes.size() < size) {
        x = x * 1103515245u + 12345u;
        if ((x >> 16) % 3 == 0)
            bytes += "line " + QByteArray::number(x % 1000) + " of text\n";
        else
            bytes += char(x >> 24);
    }
    // The last text line can run past the wanted size, so the surplus is cut off.
    bytes.truncate(size);
    return bytes;
}

qint64 peakResidentKiB()
{
    // VmHWM is the highest resident size the process has reached so far. It does not fall when
    // memory is released, so a reading also covers the tests that ran before.
    const QList<QByteArray> lines = readFile(QStringLiteral("/proc/self/status")).split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// The open descriptors of the process that name `path`.
int descriptorsOn(const QString &path)
{
    int count = 0;
    // The links under /proc/self/fd name resolved paths, so the path is resolved the same way
    // before comparing; a link in the temporary directory's own path would otherwise hide a match.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // QDir::System is needed to list descriptors that don't lead to ordinary files, such as pipes.
    for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
        if (fd.symLinkTarget() == canonical)
            ++count;
    return count;
}

struct Entry {
    QString name;
    // Holds the file type as well as the permissions where a test gives them: 0100644 is a regular
    // file with mode 0644.
    qint32 mode;
    // Seconds since 1970 as an unsigned 32-bit number, up to 0xFFFFFFFF.
    quint32 time;
    QByteArray data;
};

QList<Entry> sampleEntries()
{
    // The four entries cover a plain text, an empty read-only file, a name with a directory and a
    // larger body, and a name with a character outside ASCII. Other tests use their order, sizes
    // and count, so a change here reaches them.
    return {{QStringLiteral("a.txt"), 0100644, 1700000000u, "hello\n"},
            {QStringLiteral("empty"), 0100444, 1600000000u, QByteArray()},
            {QStringLiteral("sub/b.bin"), 0100755, 1234567890u, sample(70000, 1)},
            {QStringLiteral("caf\xe9.c"), 0100600, 1u, sample(3000, 2)}};
}

} // namespace

// Most tests write an archive with one side and read it with the other, so a mistake shared by our
// writer and reader can't cancel itself out. The rest drive the compressed streams directly,
// change entries in memory, or force a failure and look at what is left behind.
class TestArchive : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests and data rows. File names such as ours.kwq are used again, so a test
    // that checks that a file is absent removes it first.
    QTemporaryDir m_dir;
    Kwq m_kwq;
    // Stays empty when python3 is not found, and the tests that need it then return early.
    QString m_python;

    QString at(const QString &name) const { return m_dir.filePath(name); }

    QJsonObject kwqList(const QString &path) const { return m_kwq.list(path); }
    bool kwqWrite(const QString &path, const QJsonObject &description) const { return m_kwq.write(path, description); }

    static QJsonArray entriesSpec(const QList<Entry> &entries)
    {
        // The data travels as hexadecimal because JSON strings can't carry arbitrary bytes, and
        // the time is widened because it can exceed a signed 32-bit number.
        QJsonArray array;
        for (const Entry &entry : entries)
            array.append(QJsonObject {{"name", entry.name},
                                      {"mode", entry.mode},
                                      {"time", qint64(entry.time)},
                                      {"data", QString::fromLatin1(entry.data.toHex())}});
        return array;
    }

    // An archive of `entries` written by us.
    void writeOurs(const QString &path, const QList<Entry> &entries, int version, int compression, int level)
    {
        // An archive starts as layout 1 with compression 0, so both are set before writing. The
        // level is not a property of the archive and is passed to write().
        PackageArchive archive;
        archive.setVersion(version);
        archive.setCompression(compression);
        for (const Entry &entry : entries)
            archive.addData(entry.data, QDateTime::fromSecsSinceEpoch(entry.time, Qt::UTC), entry.mode, entry.name);
        archive.write(path, level);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The result is not checked here: the tests look at m_python instead, so those that don't
        // need the program still run.
        m_kwq.require();
        m_python = m_kwq.python();
    }

    void emptyLayoutOneBytes()
    {
        if (m_python.isEmpty())
            return;
        // Level -1 is zlib's own default level.
        writeOurs(at("empty.kwq"), {}, 1, 0, -1);
        const QByteArray bytes = readFile(at("empty.kwq"));
        // The fixed head takes 12 bytes and the zlib stream starts right after it, which is why
        // the script skips 12. The last four bytes of the head are the size hint, most significant
        // byte first.
        QCOMPARE(bytes.left(12).toHex(), QByteArray("7af431b2010000000000000d"));
        const QString check = QStringLiteral("import sys, zlib; print(zlib.decompress(open(sys.argv[1], 'rb').read()[12:]).hex())");
        QCOMPARE(run(m_python, {"-c", check, at("empty.kwq")}).trimmed(), QByteArray("c8c3524100000000"));
        PackageArchive back(at("empty.kwq"));
        QVERIFY(back.files().isEmpty());
        QCOMPARE(back.version(), 1);
    }

    // The size hint, the offsets and the read-only flag as the format fixes them.
    void layoutOneFields_data()
    {
        // Layout 1 keeps just whether a file is writable. A mode with a write bit comes back as
        // 0666, even 0200, and one without comes back as 0444, so the execute bits of 0555 are
        // lost.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("modeRead");
        QTest::newRow("0644") << 0644 << 0666;
        QTest::newRow("0444") << 0444 << 0444;
        QTest::newRow("0555") << 0555 << 0444;
        QTest::newRow("0200") << 0200 << 0666;
    }

    void layoutOneFields()
    {
        QFETCH(int, mode);
        QFETCH(int, modeRead);
        if (m_python.isEmpty())
            return;
        writeOurs(at("one.kwq"), {{QStringLiteral("x"), mode, 5u, sample(100, 3)}}, 1, 0, 6);
        QCOMPARE(readFile(at("one.kwq")).mid(8, 4).toHex(), QByteArray("000008a6"));
        const QJsonObject listed = kwqList(at("one.kwq"));
        const QJsonObject entry = listed["entries"].toArray().at(0).toObject();
        // An empty archive has 8 bytes of content, and with one entry the data begins at 1048, so
        // a table entry takes 1040 bytes whatever the length of its name.
        QCOMPARE(entry["offset"].toInt(), 1048);
        QCOMPARE(entry["mode"].toInt(), modeRead);
        PackageArchive back(at("one.kwq"));
        QCOMPARE(back.files().at(0)->mode(), modeRead);
        QCOMPARE(back.files().at(0)->isReadOnly(), modeRead == 0444);
    }

    void nameLimits_data()
    {
        // The lengths sit on both sides of each limit. In layout 2 the name's length is stored in
        // two bytes, which hold at most 65535.
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("error");
        QTest::newRow("v1 1023") << 1 << 1023 << QString();
        QTest::newRow("v1 1024") << 1 << 1024 << QStringLiteral("filename too long");
        QTest::newRow("v2 65535") << 2 << 65535 << QString();
        QTest::newRow("v2 65536") << 2 << 65536 << QStringLiteral("filename too long");
    }

    void nameLimits()
    {
        QFETCH(int, version);
        QFETCH(int, length);
        QFETCH(QString, error);
        const QString name(length, QLatin1Char('n'));
        const QString path = at("names.kwq");
        // A file left by the row before would make the check for absence fail.
        QFile::remove(path);
        // raised() gives an empty text when nothing was thrown, so one comparison covers the
        // accepted and the refused lengths.
        QCOMPARE(raised([&] { writeOurs(path, {{name, 0100644, 7u, "x"}}, version, 0, 1); }), error);
        if (!error.isEmpty()) {
            // A refused name must leave neither the archive nor the temporary file through which
            // it is written.
            QVERIFY(!QFile::exists(path));
            QVERIFY(!QFile::exists(PackageArchive::temporaryPathFor(path)));
            return;
        }
        PackageArchive back(path);
        QCOMPARE(back.files().at(0)->name(), name);
        QCOMPARE(back.fileContents(name), QByteArray("x"));
    }

    // Every archive we write is decoded by the independent reader, and every
    // archive it writes reads back here, to the same entries.
    void independentReader_data()
    {
        // Compression 0 is zlib and 1 is bzip2, and the latter is tried with layout 2 alone. The
        // bzip2 levels set the block size, from 100 kB at 1 to 900 kB at 9.
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("compression");
        QTest::addColumn<int>("level");
        QTest::newRow("v1") << 1 << 0 << 6;
        QTest::newRow("v2 zlib") << 2 << 0 << 6;
        for (int level : {1, 6, 9})
            QTest::newRow(qPrintable(QStringLiteral("v2 bzip2 %1").arg(level))) << 2 << 1 << level;
    }

    void independentReader()
    {
        QFETCH(int, version);
        QFETCH(int, compression);
        QFETCH(int, level);
        if (m_python.isEmpty())
            return;
        const QList<Entry> entries = sampleEntries();
        // First direction: our writer, their reader. The second half of the test turns it round
        // with the same entries.
        writeOurs(at("ours.kwq"), entries, version, compression, level);
        const QJsonObject listed = kwqList(at("ours.kwq"));
        QCOMPARE(listed["version"].toInt(), version);
        const QJsonArray array = listed["entries"].toArray();
        QCOMPARE(array.size(), entries.size());
        for (int i = 0; i < entries.size(); ++i) {
            const QJsonObject entry = array.at(i).toObject();
            QCOMPARE(entry["name"].toString(), entries.at(i).name);
            QCOMPARE(entry["size"].toInt(), entries.at(i).data.size());
            // Layout 2 returns the mode as given, file type included. Layout 1 reduces it: 0100755
            // becomes 0666 and 0100444 becomes 0444.
            const int mode = version == 1 ? ((entries.at(i).mode & 0222) ? 0666 : 0444) : entries.at(i).mode;
            QCOMPARE(entry["mode"].toInt(), mode);
            QCOMPARE(qint64(entry["time"].toDouble()), qint64(entries.at(i).time));
            QCOMPARE(QByteArray::fromHex(entry["data"].toString().toLatin1()), entries.at(i).data);
        }
        if (compression == 1) {
            const QString bzip2 = testrequire::requireProgram(QStringLiteral("bzip2"), QStringLiteral("bzip2"));
            if (bzip2.isEmpty())
                return;
            // The script copies the bare compressed stream into a file of its own, since the bzip2
            // program can't test it behind the archive's head.
            run(m_python, {Kwq::script(), QStringLiteral("stream"), at("ours.kwq"), at("ours.bz2")});
            int status = -1;
            run(bzip2, {QStringLiteral("-t"), at("ours.bz2")}, &status);
            QCOMPARE(status, 0);
        }

        // The entries are the same ones, so all that changes is who compresses and who lays out
        // the table.
        QJsonObject description {{"version", version}, {"compression", compression}, {"level", level},
                          {"entries", entriesSpec(entries)}};
        QVERIFY(kwqWrite(at("theirs.kwq"), description));
        PackageArchive back(at("theirs.kwq"));
        QCOMPARE(back.version(), version);
        const QList<PackageArchiveFile *> files = back.files();
        QCOMPARE(files.size(), entries.size());
        // Out of table order too: a step back restarts the decompression.
        for (int i : {2, 0, 3, 1}) {
            QCOMPARE(files.at(i)->name(), entries.at(i).name);
            QCOMPARE(files.at(i)->size(), entries.at(i).data.size());
            QCOMPARE(files.at(i)->modificationTime().toSecsSinceEpoch(), qint64(entries.at(i).time));
            QCOMPARE(back.fileContents(files.at(i)), entries.at(i).data);
        }
    }

    // The plain layout-1 form: data positions from the file's start, or from
    // the base at which the archive was found.
    void plainForm_data()
    {
        QTest::addColumn<int>("base");
        QTest::newRow("at 0") << 0;
        QTest::newRow("at 37") << 37;
    }

    void plainForm()
    {
        // With a base of 37 the archive follows 37 bytes of filler. The positions in its table
        // still count from the archive's own start, so the reader has to add the base.
        QFETCH(int, base);
        if (m_python.isEmpty())
            return;
        const QList<Entry> entries = sampleEntries();
        QVERIFY(kwqWrite(at("plain.kwq"), {{"version", 1}, {"plain", true}, {"entries", entriesSpec(entries)}}));
        const QByteArray plain = readFile(at("plain.kwq"));
        QCOMPARE(plain.left(4).toHex(), QByteArray("c8c35241"));
        QVERIFY(writeFile(at("based.kwq"), QByteArray(base, 'j') + plain));
        PackageArchive archive;
        archive.read(at("based.kwq"), quint32(base), false);
        QCOMPARE(archive.files().size(), entries.size());
        // Going from the last entry to the first makes the reader move backwards between entries.
        for (int i = entries.size() - 1; i >= 0; --i)
            QCOMPARE(archive.fileContents(archive.files().at(i)), entries.at(i).data);
        // Decompressing our layout-1 file gives the plain form.
        writeOurs(at("ours.kwq"), entries, 1, 0, 6);
        // The script also checks that the size hint in the head is not below the real length; for
        // one entry of 100 bytes the hint is 0x8a6 = 2214 and the content 1148.
        const QString check = QStringLiteral(
            "import sys, zlib, struct\n"
            "b = open(sys.argv[1], 'rb').read()\n"
            "d = zlib.decompress(b[12:])\n"
            "assert struct.unpack('>I', b[8:12])[0] >= len(d)\n"
            "sys.stdout.write(d.hex())\n");
        // Ties the two forms together: our compressed content must equal, byte for byte, the plain
        // file that the script wrote from the same entries.
        QCOMPARE(QByteArray::fromHex(run(m_python, {"-c", check, at("ours.kwq")})), plain);
    }

    // Damaged and hostile files: the message, quickly, without memory beyond
    // what was decompressed, and nothing left open.
    void badFiles_data()
    {
        QTest::addColumn<QJsonObject>("description");
        // True when read() succeeds and the damage shows up just when the contents are fetched;
        // false when read() itself must refuse the file.
        QTest::addColumn<bool>("tableReads");
        QTest::addColumn<QString>("error");
        // The small entry is enough where the table is wrong; the 200,000 bytes of the next one
        // leave room to damage the data behind an intact table.
        const QJsonArray one = entriesSpec({{QStringLiteral("f"), 0100644, 3u, sample(100, 4)}});
        const QJsonArray big = entriesSpec({{QStringLiteral("f"), 0100644, 3u, sample(200000, 5)}});
        QTest::newRow("v2 kind 2") << QJsonObject {{"version", 2}, {"kind", 2}, {"entries", one}} << false
                                   << "unsupported compression algorithm";
        QTest::newRow("v2 version 1") << QJsonObject {{"version", 2}, {"formatversion", 1}, {"entries", one}} << false
                                      << "unsupported package file format";
        QTest::newRow("v2 version 3") << QJsonObject {{"version", 2}, {"formatversion", 3}, {"entries", one}} << false
                                      << "unsupported package file format";
        // The fixed part of the layout 2 content is 20 bytes, so 19 is one too few for the header.
        QTest::newRow("v2 content of 19 bytes") << QJsonObject {{"version", 2}, {"entries", QJsonArray()}, {"cut", 19}}
                                                << false << "bad header";
        // With a name of one letter the table entry ends at 20 + 18 + 1 = 39, so a cut at 30 falls
        // inside it, past the header.
        QTest::newRow("v2 table cut") << QJsonObject {{"version", 2}, {"entries", one}, {"cut", 30}} << false
                                      << "bad table of contents";
        // The table of one entry reaches to 1048 in layout 1, so 1000 bytes of content end within
        // that entry.
        QTest::newRow("v1 table cut") << QJsonObject {{"version", 1}, {"entries", one}, {"cut", 1000}} << false
                                      << "bad table of contents";
        // At 1040 bytes an entry, such a table would need about 104 GB. The count can't be used to
        // reserve memory before the entries are really there.
        QTest::newRow("v1 count 100,000,000") << QJsonObject {{"version", 1}, {"count", 100000000}, {"entries", one}}
                                              << false << "bad table of contents";
        QTest::newRow("v2 count 100,000,000") << QJsonObject {{"version", 2}, {"count", 100000000}, {"entries", one}}
                                              << false << "bad table of contents";
        // Five entries need 8 + 5 * 1040 = 5208 bytes, while the content has 8 + 1040 + 100 =
        // 1148.
        QTest::newRow("v1 count beyond table") << QJsonObject {{"version", 1}, {"count", 5}, {"entries", one}}
                                               << false << "bad table of contents";
        QJsonArray hugeSize = one;
        // Qt's JSON types are values: the object is a copy, and the change has no effect until it
        // is stored back into the array.
        QJsonObject entry = hugeSize.at(0).toObject();
        entry["size"] = qint64(0xFFFFFFFF);
        hugeSize[0] = entry;
        QTest::newRow("size 0xFFFFFFFF") << QJsonObject {{"version", 1}, {"entries", hugeSize}} << false
                                         << "bad table of contents";
        // Negative as a signed size, although offset and size stay below 2^32.
        QJsonArray negativeSize = one;
        entry = negativeSize.at(0).toObject();
        entry["offset"] = 0;
        entry["size"] = qint64(0x80000000);
        negativeSize[0] = entry;
        QTest::newRow("size 2 GiB at 0") << QJsonObject {{"version", 2}, {"entries", negativeSize}} << false
                                         << "bad table of contents";
        QJsonArray farOffset = one;
        entry = farOffset.at(0).toObject();
        // Offset and size add up to 0x100000010, which wraps to 0x10 in 32 bits. A sum checked in
        // 32 bits would look small and let the entry through.
        entry["offset"] = qint64(0xFFFFFFF0);
        entry["size"] = 0x20;
        farOffset[0] = entry;
        QTest::newRow("offset 0xFFFFFFF0 size 0x20") << QJsonObject {{"version", 2}, {"entries", farOffset}} << false
                                                     << "bad table of contents";
        QJsonArray longName = one;
        entry = longName.at(0).toObject();
        // The name claims 60,000 bytes although the content ends long before that.
        entry["namelength"] = 60000;
        longName[0] = entry;
        QTest::newRow("v2 name beyond stream") << QJsonObject {{"version", 2}, {"entries", longName}} << false
                                               << "bad table of contents";
        // The table survives, the data does not.
        QTest::newRow("truncated zlib data") << QJsonObject {{"version", 2}, {"level", 0}, {"entries", big}, {"truncate", 1000}}
                                             << true << "error reading stream";
        // At level 0 zlib stores its input without shrinking it, so a cut after 500 bytes is sure
        // to land inside the 1048 bytes of the table.
        QTest::newRow("truncated zlib table") << QJsonObject {{"version", 1}, {"level", 0}, {"entries", one}, {"truncate", 500}}
                                              << false << "bad table of contents";
        QJsonArray past = one;
        entry = past.at(0).toObject();
        // The content ends at 1148, so the table is readable but seeking to 5000 runs out of data.
        // The error therefore comes with the contents and not from read().
        entry["offset"] = 5000;
        past[0] = entry;
        QTest::newRow("entry past the end") << QJsonObject {{"version", 1}, {"entries", past}} << true
                                            << "error reading stream";
        // Where the damage shows depends on the block: any clear message.
        QTest::newRow("bzip2 flipped byte") << QJsonObject {{"version", 2}, {"compression", 1}, {"entries", big}, {"flip", 400}}
                                            << true << QString();
    }

    void badFiles()
    {
        QFETCH(QJsonObject, description);
        QFETCH(bool, tableReads);
        QFETCH(QString, error);
        if (m_python.isEmpty())
            return;
        const QString path = at("bad.kwq");
        QVERIFY(kwqWrite(path, description));
        // Started after python has written the file, so the time is that of our reader alone.
        QElapsedTimer timer;
        timer.start();
        PackageArchive archive;
        const QString readError = raised([&] { archive.read(path, 0, true); });
        // An empty expected text means that the place of the damage is open: either read() or the
        // first failing entry must give one of the listed messages. When read() fails there are no
        // entries, and the loop does nothing.
        if (error.isEmpty()) {
            QString dataError;
            for (PackageArchiveFile *file : archive.files())
                if (dataError.isEmpty())
                    dataError = raised([&] { archive.fileContents(file); });
            const QStringList clear = {"bad header", "bad table of contents", "error reading stream",
                                       "error reading from compressed stream"};
            QVERIFY2(clear.contains(readError) || (readError.isEmpty() && clear.contains(dataError)),
                     qPrintable(readError + QLatin1Char('|') + dataError));
        } else if (tableReads) {
            QCOMPARE(readError, QString());
            QCOMPARE(raised([&] { archive.fileContents(archive.files().at(0)); }), error);
        } else {
            QCOMPARE(readError, error);
            QVERIFY(archive.files().isEmpty());
            // The archive object is still alive here, so the file must have been closed by the
            // failing read itself and not by the destructor.
            QCOMPARE(descriptorsOn(path), 0);
        }
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        // The limit applies to the peak of the whole process, so a test placed earlier that needs
        // much memory would make this check fail.
        QVERIFY2(peakResidentKiB() < 64 * 1024, qPrintable(QString::number(peakResidentKiB())));
    }

    // A failed read: no entries, no open stream, the header's version (0
    // when none was recognised), and no write until a version is set.
    void failedReadState_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("version");
        QTest::newRow("text") << QByteArray("just some text here") << 0;
        // The unsupported version number 3 is kept and reported, in contrast to the 0 of a file
        // that is not an archive at all.
        QTest::newRow("v2 version 3") << QByteArray::fromHex("b1c6f57103000000") + QByteArray(20, 0) << 3;
        // The layout is recognised before the compression kind is refused, so the version stays 2.
        QTest::newRow("v2 kind 5") << QByteArray::fromHex("b1c6f57102500000") << 2;
    }

    void failedReadState()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, version);
        const QString path = at("failed.kwq");
        QVERIFY(writeFile(path, bytes));
        PackageArchive archive;
        // An entry from before the read, which must be gone afterwards: a failed read may not
        // leave a mixture of old and new state.
        archive.addData("x", QDateTime(), 0100644, QStringLiteral("kept?"));
        QVERIFY(!raised([&] { archive.read(path, 0, false); }).isEmpty());
        QVERIFY(archive.files().isEmpty());
        QCOMPARE(descriptorsOn(path), 0);
        QCOMPARE(archive.version(), version);
        // Versions 0 and 3 have no writer. Version 2 does, so a write after that failure is not
        // expected to raise this message.
        if (version != 2)
            QCOMPARE(raised([&] { archive.write(at("out.kwq")); }), QStringLiteral("unsupported package file version"));
    }

    void missingFile()
    {
        const QString path = at("nothing-here.kwq");
        // The message begins with the path, and it comes from the constructor, so no archive
        // object exists afterwards.
        QCOMPARE(raised([&] { PackageArchive archive(path); }), path + QStringLiteral(" does not exist"));
    }

    void compressionSetting()
    {
        writeOurs(at("bz.kwq"), sampleEntries(), 2, 1, 1);
        writeOurs(at("v1.kwq"), sampleEntries(), 1, 0, 1);
        PackageArchive archive;
        // The defaults of a new archive: layout 1, zlib, and links followed.
        QCOMPARE(archive.version(), 1);
        QCOMPARE(archive.compression(), 0);
        QVERIFY(archive.followLinks());
        archive.read(at("bz.kwq"), 0, false);
        QCOMPARE(archive.version(), 2);
        QCOMPARE(archive.compression(), 1);
        archive.read(at("v1.kwq"), 0, false);
        QCOMPARE(archive.version(), 1);
        // Reading a layout 1 file sets the version but leaves the compression that the archive
        // before it had set, so 1 remains.
        QCOMPARE(archive.compression(), 1);
    }

    void recognition_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("recognised");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << QByteArray() << false << QString();
        QTest::newRow("text") << QByteArray("<?xml version=\"1.0\"?>\n<solution/>\n") << false << QString();
        // A known layout with an unknown compression kind raises an error here and does not simply
        // answer false. The adapter further down answers true for the same bytes.
        QTest::newRow("v2 kind 5") << QByteArray::fromHex("b1c6f57102500000") << false
                                   << QStringLiteral("unsupported compression algorithm");
        QTest::newRow("plain") << QByteArray::fromHex("c8c3524100000000") << true << QString();
    }

    void recognition()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, recognised);
        QFETCH(QString, error);
        QVERIFY(writeFile(at("r.kwq"), bytes));
        // Set beforehand because the assignment does not happen when the call throws; the expected
        // false then comes from here.
        bool answer = false;
        QCOMPARE(raised([&] { answer = PackageArchive::isPackageArchive(at("r.kwq")); }), error);
        QCOMPARE(answer, recognised);
        QCOMPARE(descriptorsOn(at("r.kwq")), 0);
    }

    // The streams themselves.
    void zeroLengthTransfers()
    {
        writeOurs(at("z.kwq"), sampleEntries(), 2, 0, 6);
        FILE *file = std::fopen(QFile::encodeName(at("z.kwq")).constData(), "rb");
        QVERIFY(file);
        // The compressed stream of layout 2 starts after 8 bytes of head, so the file has to stand
        // there before the stream object takes it.
        std::fseek(file, 8, SEEK_SET);
        PackageArchiveCompressedGzInputFile input(file);
        char byte = 'q';
        QCOMPARE(input.read(&byte, 0), 0);
        // A read of length 0 must not advance the position, or the next byte would not be the
        // first of the content.
        QCOMPARE(input.deliveredBytes(), 0u);
        QCOMPARE(input.read(&byte, 1), 1);
        // The content begins with the number of entries, lowest byte first, so this byte is 4.
        QCOMPARE(byte, char(sampleEntries().size()));
        PackageArchiveCompressedGzOutputFile output(std::tmpfile(), 6);
        QCOMPARE(output.write("x", 0), 0);
    }

    void lastByte_data()
    {
        QTest::addColumn<int>("compression");
        QTest::addColumn<QString>("error");
        // The two decompressors report the end of their data with different messages.
        QTest::newRow("zlib") << 0 << QStringLiteral("error reading stream");
        QTest::newRow("bzip2") << 1 << QStringLiteral("error reading from compressed stream");
    }

    void lastByte()
    {
        QFETCH(int, compression);
        QFETCH(QString, error);
        const QList<Entry> entries = sampleEntries();
        writeOurs(at("last.kwq"), entries, 2, compression, 6);
        // Works out the length of the decompressed content: 20 bytes of header, then for each
        // entry 18 bytes of table, its name and its data. For the samples that is 20 + 72 + 25 +
        // 73006 = 73123. Counting characters works because each character of these names takes one
        // byte.
        qint64 content = 20;
        for (const Entry &entry : entries)
            content += 18 + entry.name.size() + entry.data.size();
        FILE *file = std::fopen(QFile::encodeName(at("last.kwq")).constData(), "rb");
        QVERIFY(file);
        std::fseek(file, 8, SEEK_SET);
        std::unique_ptr<PackageArchiveCompressedInputFile> input;
        if (compression == 0)
            input = std::make_unique<PackageArchiveCompressedGzInputFile>(file);
        else
            input = std::make_unique<PackageArchiveCompressedBzInputFile>(file);
        // The last content byte is the last data byte of the last entry, as the data lies in table
        // order behind the table.
        input->seek(quint32(content - 1));
        char byte = 0;
        QCOMPARE(input->read(&byte, 1), 1);
        QCOMPARE(byte, entries.last().data.back());
        // Reading beyond the end has to raise, not return 0, so a short archive can't pass for a
        // complete one.
        QCOMPARE(raised([&] { input->read(&byte, 1); }), error);
        // A step back starts over and lands where asked.
        input->seek(20);
        QCOMPARE(input->deliveredBytes(), 20u);
        char length[2];
        QCOMPARE(input->read(length, 2), 2);
        // Position 20 is the start of the first table entry, which opens with the length of its
        // name: 5 for a.txt.
        QCOMPARE(int(length[0]), entries.at(0).name.size());
    }

    void bzipLevelZero()
    {
        // bzip2 knows levels 1 to 9, so 0 is refused when the stream is set up. For zlib 0 is
        // valid and means storing.
        QCOMPARE(raised([] { PackageArchiveCompressedBzOutputFile output(std::tmpfile(), 0); }),
                 QStringLiteral("cannot initialise deflate"));
    }

    void emptyOutputStream_data()
    {
        QTest::addColumn<int>("compression");
        QTest::newRow("zlib") << 0;
        QTest::newRow("bzip2") << 1;
    }

    void emptyOutputStream()
    {
        QFETCH(int, compression);
        if (m_python.isEmpty())
            return;
        const QString path = at("empty.stream");
        {
            FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
            QVERIFY(file);
            // The stream object lives in the inner block alone. Its destructor has to write the
            // compressor's end and bring the bytes to the file before python reads it.
            std::unique_ptr<PackageArchiveIOFile> output;
            if (compression == 0)
                output = std::make_unique<PackageArchiveCompressedGzOutputFile>(file, 6);
            else
                output = std::make_unique<PackageArchiveCompressedBzOutputFile>(file, 6);
        }
        // Prints the number of content bytes, whether the stream's end mark was reached, and how
        // many bytes follow it. "0 True 0" is a complete, empty stream with nothing behind it.
        const QString check = QStringLiteral(
            "import sys, zlib, bz2\n"
            "b = open(sys.argv[1], 'rb').read()\n"
            "d = zlib.decompressobj() if sys.argv[2] == '0' else bz2.BZ2Decompressor()\n"
            "out = d.decompress(b)\n"
            "print(len(out), d.eof, len(d.unused_data))\n");
        QCOMPARE(run(m_python, {"-c", check, path, QString::number(compression)}).trimmed(), QByteArray("0 True 0"));
    }

    // Entries from files, links and bytes.
    void addFileTwice()
    {
        QVERIFY(writeFile(at("first"), "1"));
        QVERIFY(writeFile(at("second"), "second"));
        ::chmod(QFile::encodeName(at("second")).constData(), 04755);
        PackageArchive archive;
        archive.addFile(at("first"), QStringLiteral("n"));
        // The second file takes the place of the first under the same name, so the archive still
        // has one entry, now with the new size, mode and path.
        PackageArchiveFile *file = archive.addFile(at("second"), QStringLiteral("n"));
        QCOMPARE(archive.files().size(), 1);
        QCOMPARE(file->size(), 6);
        // The file was given mode 04755. The set-user-ID bit is dropped and the regular file type
        // is added.
        QCOMPARE(file->mode(), 0100755);
        QCOMPARE(file->data()->kind(), PackageArchiveFileData::OnDisk);
        QCOMPARE(file->data()->path(), at("second"));
        QCOMPARE(archive.fileContents(file), QByteArray("second"));
    }

    void links_data()
    {
        QTest::addColumn<bool>("follow");
        QTest::newRow("followed") << true;
        QTest::newRow("kept") << false;
    }

    void links()
    {
        QFETCH(bool, follow);
        QVERIFY(writeFile(at("target.txt"), "the target"));
        // QFile::link does not replace an existing file, and the row before has left its link.
        QFile::remove(at("link"));
        // The link's target is relative, so a kept link stores this short text and not the full
        // path.
        QVERIFY(QFile::link(QStringLiteral("target.txt"), at("link")));
        PackageArchive archive;
        archive.setFollowLinks(follow);
        PackageArchiveFile *file = archive.addFile(at("link"), QStringLiteral("l"));
        if (follow) {
            QCOMPARE(file->data()->kind(), PackageArchiveFileData::OnDisk);
            // The mask selects the file type bits of a POSIX mode: 0x8000 is a regular file and
            // 0xA000 a symbolic link.
            QCOMPARE(file->mode() & 0xF000, 0x8000);
            QCOMPARE(archive.fileContents(file), QByteArray("the target"));
        } else {
            QCOMPARE(file->data()->kind(), PackageArchiveFileData::InMemory);
            QCOMPARE(file->mode() & 0xF000, 0xA000);
            // The content of a kept link is its target's name, 10 characters, held in memory
            // because there is no file to read it from later.
            QCOMPARE(archive.fileContents(file), QByteArray("target.txt"));
            QCOMPARE(file->size(), 10);
        }
    }

    void addFileFailures()
    {
        PackageArchive archive;
        QCOMPARE(raised([&] { archive.addFile(at("absent")); }), QStringLiteral("cannot read ") + at("absent"));
        // The setting chooses how the path is examined, and with it the message: a link that isn't
        // followed must be looked at with lstat.
        archive.setFollowLinks(false);
        QCOMPARE(raised([&] { archive.addFile(at("absent")); }), QStringLiteral("cannot lstat ") + at("absent"));
        // A sparse file of 2 GiB takes no room.
        QFile huge(at("huge"));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // 2^31 is one more than a signed 32-bit size can hold. archiveTooLarge uses one byte less,
        // which is accepted.
        QVERIFY(huge.resize(qint64(1) << 31));
        huge.close();
        QCOMPARE(raised([&] { archive.addFile(at("huge")); }), QStringLiteral("file too large ") + at("huge"));
        QVERIFY(archive.files().isEmpty());
    }

    void archiveTooLarge()
    {
        PackageArchive archive;
        // Two such files make 4294967294 bytes, just below 2^32, so a third is needed to pass what
        // a 32-bit position can express. They are sparse and take almost no disk space.
        for (const char *name : {"s1", "s2", "s3"}) {
            QFile sparse(at(name));
            QVERIFY(sparse.open(QIODevice::WriteOnly));
            QVERIFY(sparse.resize((qint64(1) << 31) - 1));
            sparse.close();
            archive.addFile(at(name), QString::fromLatin1(name));
        }
        // The sum is refused at write time, since each file by itself was acceptable when it was
        // added.
        QCOMPARE(raised([&] { archive.write(at("large.kwq")); }), QStringLiteral("archive too large"));
        QVERIFY(!QFile::exists(at("large.kwq")));
        QVERIFY(!QFile::exists(PackageArchive::temporaryPathFor(at("large.kwq"))));
    }

    void addDataAtFront()
    {
        PackageArchive archive;
        archive.addData("b", QDateTime(), 0100644, QStringLiteral("b"));
        archive.addData("a", QDateTime(), 0100644, QStringLiteral("a"), true);
        // The name b exists already, so the entry is replaced where it stands. Asking for the
        // front does not move it, and the order stays a, b.
        archive.addData("BB", QDateTime(), 0100600, QStringLiteral("b"), true);
        QStringList names;
        for (const PackageArchiveFile *file : archive.files())
            names.append(file->name());
        QCOMPARE(names, QStringList({"a", "b"}));
        QCOMPARE(archive.fileContents(QStringLiteral("b")), QByteArray("BB"));
        QCOMPARE(archive.findFile(QStringLiteral("b"))->size(), 2);
        // Removing a name that isn't there answers false and changes nothing.
        QVERIFY(!archive.removeEntry(QStringLiteral("c")));
        QCOMPARE(archive.files().size(), 2);
    }

    void matching_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("found");
        // The results come in the archive's order, not sorted by name or by closeness of the
        // match.
        QTest::newRow("description") << "*_package.xml" << QStringList({"doc/board_package.xml", "x_package.xml"});
        QTest::newRow("star crosses /") << "d*l" << QStringList({"doc/board_package.xml"});
        QTest::newRow("question mark") << "?_package.xml" << QStringList({"x_package.xml"});
        QTest::newRow("set") << "[cd]*" << QStringList({"doc/board_package.xml", "c.txt"});
        QTest::newRow("case") << "C.TXT" << QStringList();
    }

    void matching()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, found);
        PackageArchive archive;
        for (const char *name : {"doc/board_package.xml", "x_package.xml", "c.txt"})
            archive.addData(name, QDateTime(), 0100644, QString::fromLatin1(name));
        QStringList names;
        for (const PackageArchiveFile *file : archive.matchFiles(pattern))
            names.append(file->name());
        QCOMPARE(names, found);
        // With two descriptions in the archive, the first one in archive order is taken.
        QCOMPARE(archive.packageDescriptionFile()->name(), QStringLiteral("doc/board_package.xml"));
    }

    // The index of an indexed read follows every change: no deleted entry is
    // ever found.
    void indexInStep()
    {
        PackageArchive writer;
        // The name c is added twice, so the second replaces the first and the file has three
        // entries, in an order that is not alphabetical.
        for (const char *name : {"m", "c", "x", "c"})
            writer.addData(name, QDateTime(), 0100644, QString::fromLatin1(name));
        writer.write(at("index.kwq"));
        PackageArchive archive;
        // The last argument asks for the name index. Each step below changes the entries and looks
        // up again, since an index not updated would return an entry that is already deleted.
        archive.read(at("index.kwq"), 0, true);
        QCOMPARE(archive.findFile(QStringLiteral("x"))->name(), QStringLiteral("x"));
        QVERIFY(archive.removeEntry(QStringLiteral("x")));
        QVERIFY(!archive.findFile(QStringLiteral("x")));
        PackageArchiveFile *added = archive.addData("a", QDateTime(), 0100644, QStringLiteral("a"));
        QCOMPARE(archive.findFile(QStringLiteral("a")), added);
        // Entries can be removed by pointer as well as by name, and both ways must reach the
        // index.
        QVERIFY(archive.removeEntry(archive.findFile(QStringLiteral("m"))));
        QVERIFY(!archive.findFile(QStringLiteral("m")));
        QVERIFY(archive.findFile(QStringLiteral("c")));
        archive.close();
        QVERIFY(!archive.findFile(QStringLiteral("c")));
        // The same object is read again without an index, so the lookup must work on the entries
        // themselves and not on what is left of the old index.
        archive.read(at("index.kwq"), 0, false);
        QCOMPARE(archive.findFile(QStringLiteral("m"))->name(), QStringLiteral("m"));
    }

    // Written over the file it was read from: the old data still comes from
    // the open original; a failed write leaves the old file as it was.
    void writeOverOwnFile_data()
    {
        QTest::addColumn<bool>("blocked");
        QTest::newRow("replaced") << false;
        QTest::newRow("temporary name blocked") << true;
    }

    void writeOverOwnFile()
    {
        QFETCH(bool, blocked);
        const QString path = at("own.kwq");
        writeOurs(path, sampleEntries(), 1, 0, 6);
        const QByteArray before = readFile(path);
        const QString temporary = PackageArchive::temporaryPathFor(path);
        // Clears a directory that an earlier run of the test could have left under the temporary
        // name.
        QDir().rmdir(temporary);
        // A directory with the name of the temporary file makes opening it for writing fail, which
        // forces the error before the old archive is touched.
        if (blocked)
            QVERIFY(QDir().mkdir(temporary));
        PackageArchive archive(path);
        archive.addData("new", QDateTime::fromSecsSinceEpoch(9, Qt::UTC), 0100644, QStringLiteral("added"));
        // Without a path, write() goes to the file the archive was read from. The old entries are
        // still to be fetched from that file, so it can't be truncated first.
        const QString error = raised([&] { archive.write(); });
        if (blocked) {
            QCOMPARE(error, QStringLiteral("cannot open output file"));
            QCOMPARE(readFile(path), before);
            QVERIFY(QDir().rmdir(temporary));
            return;
        }
        QCOMPARE(error, QString());
        QVERIFY(!QFile::exists(temporary));
        PackageArchive back(path);
        QCOMPARE(back.files().size(), sampleEntries().size() + 1);
        // Proves that the old data was copied from the original while its replacement was being
        // written.
        for (const Entry &entry : sampleEntries())
            QCOMPARE(back.fileContents(entry.name), entry.data);
        QCOMPARE(back.fileContents(QStringLiteral("added")), QByteArray("new"));
    }

    // A file on disk that changed after it was added fails the write.
    void changedFileOnDisk_data()
    {
        QTest::addColumn<QByteArray>("later");
        // The size is fixed when the file is added, 5 bytes here, and the table depends on it. A
        // file that is now shorter or longer would shift the data behind it.
        QTest::newRow("shorter") << QByteArray("abc");
        QTest::newRow("longer") << QByteArray("abcdefgh");
        QTest::newRow("same size") << QByteArray("ABCDE");
    }

    void changedFileOnDisk()
    {
        QFETCH(QByteArray, later);
        QVERIFY(writeFile(at("changing"), "abcde"));
        PackageArchive archive;
        archive.addFile(at("changing"), QStringLiteral("c"));
        QVERIFY(writeFile(at("changing"), later));
        const QString path = at("changed.kwq");
        QFile::remove(path);
        const QString error = raised([&] { archive.write(path); });
        // With an unchanged size the change is not noticed: the bytes are read at write time, so
        // the archive gets the later text.
        if (later.size() == 5) {
            QCOMPARE(error, QString());
            QCOMPARE(PackageArchive(path).fileContents(QStringLiteral("c")), later);
            return;
        }
        QCOMPARE(error, QStringLiteral("cannot write file"));
        QVERIFY(!QFile::exists(path));
    }

    // The packaged-solution adapter of the Project window.
    void adapterRecognises_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("recognised");
        // The bytes behind the head are not valid zlib data, so recognising an archive must not
        // depend on decompressing it.
        QTest::newRow("v1") << QByteArray::fromHex("7af431b2010000000000000d") + QByteArray("junk") << true;
        QTest::newRow("plain") << QByteArray::fromHex("c8c3524100000000") << true;
        QTest::newRow("v2") << QByteArray::fromHex("b1c6f57102000000") << true;
        QTest::newRow("v2 kind 5") << QByteArray::fromHex("b1c6f57102500000") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("text") << QByteArray("<?xml version=\"1.0\"?>\n<solution/>\n") << false;
    }

    void adapterRecognises()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, recognised);
        QVERIFY(writeFile(at("adapter.kwr"), bytes));
        PackageArchiveService service;
        QCOMPARE(service.isPackageArchive(at("adapter.kwr")), recognised);
        // A missing file is simply not an archive; no error is raised.
        QVERIFY(!service.isPackageArchive(at("missing.kwr")));
    }

    void adapterListsAndWrites()
    {
        if (m_python.isEmpty())
            return;
        QList<Entry> entries = sampleEntries();
        // The largest 32-bit time must come back as 4294967295 and not as -1.
        entries.append({QStringLiteral("no time"), 0100644, 0xFFFFFFFFu, "t"});
        QVERIFY(kwqWrite(at("listed.kwr"), {{"version", 2}, {"compression", 1}, {"entries", entriesSpec(entries)}}));
        PackageArchiveService service;
        const QList<PackageEntry> listed = service.entries(at("listed.kwr"));
        QCOMPARE(listed.size(), entries.size());
        for (int i = 0; i < entries.size(); ++i) {
            QCOMPARE(listed.at(i).name, entries.at(i).name);
            QCOMPARE(listed.at(i).time, qint64(entries.at(i).time));
        }
        // Extraction through the checked one, over what is there.
        QVERIFY(writeFile(at("out/sub/b.bin"), "older"));
        // Entries are addressed by their position in the list that entries() returned. The
        // extraction has to create sub itself when it's absent and overwrite the older b.bin.
        for (int i = 0; i < entries.size(); ++i)
            service.extract(at("listed.kwr"), i, at("out"));
        for (const Entry &entry : entries)
            QCOMPARE(readFile(at("out/") + entry.name), entry.data);
        // The index equal to the count is the first invalid one, and its message names the
        // archive.
        QCOMPARE(raised([&] { service.extract(at("listed.kwr"), entries.size(), at("out")); }),
                 at("listed.kwr") + QStringLiteral(": no entry %1").arg(entries.size()));
        // A damaged archive passes its message on.
        QVERIFY(writeFile(at("damaged.kwr"), QByteArray::fromHex("b1c6f57102500000")));
        QCOMPARE(raised([&] { service.entries(at("damaged.kwr")); }), QStringLiteral("unsupported compression algorithm"));

        QVERIFY(writeFile(at("sol.kwp"), "<solution/>"));
        QVERIFY(writeFile(at("main.c"), "int main;"));
        // The pairs are the name inside the archive and the path of the file on disk; the two need
        // not agree, as src/main.c shows.
        service.write(at("written.kwr"), {{QStringLiteral("sol.kwp"), at("sol.kwp")},
                                          {QStringLiteral("src/main.c"), at("main.c")}});
        const QJsonObject written = kwqList(at("written.kwr"));
        QCOMPARE(written["version"].toInt(), 1);
        const QJsonArray array = written["entries"].toArray();
        QCOMPARE(array.size(), 2);
        QCOMPARE(array.at(0).toObject()["name"].toString(), QStringLiteral("sol.kwp"));
        QCOMPARE(array.at(1).toObject()["name"].toString(), QStringLiteral("src/main.c"));
        QCOMPARE(QByteArray::fromHex(array.at(1).toObject()["data"].toString().toLatin1()), QByteArray("int main;"));
        // Written again over the archive it listed: the new table is read.
        QCOMPARE(service.entries(at("written.kwr")).size(), 2);
        // The service listed this file a moment ago. If it kept that table after writing, the next
        // call would still report two entries.
        service.write(at("written.kwr"), {{QStringLiteral("only"), at("main.c")}});
        QCOMPARE(service.entries(at("written.kwr")).size(), 1);
        QCOMPARE(raised([&] { service.write(at("written.kwr"), {{QStringLiteral("gone"), at("no-such-file")}}); }),
                 at("written.kwr") + QStringLiteral(": cannot read ") + at("no-such-file"));
        // The failed write has left the earlier archive with its single entry in place.
        QCOMPARE(service.entries(at("written.kwr")).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestArchive)
#include "tst_archive.moc"
