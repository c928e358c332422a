// The load-file readers: Intel HEX, S-records and raw binary images read from
// hand-made files, including malformed ones with their error texts.

#include "support/hexception.h"
#include "target/binaryloadfile.h"
#include "target/intelhexloadfile.h"
#include "target/loadfilefactory.h"
#include "target/srecordloadfile.h"
#include "tests/permissionbound.h"
#include "tests/target/loadfiletestutil.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Most slots are tables: a row gives the text of a file, read() turns it into a list of
// "address:bytes" entries or a single error entry, and checkRead() compares that with the row.
// Addresses and bytes are in hexadecimal, so "10:aabb" is two bytes from 0x10. The remaining slots
// work on raw images, on files that cannot be read and on stored fixtures.
class TestLoadFileReaders : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Reads the text in the named format; the sections, or the error text.
    QStringList read(const char *format, const QByteArray &text, QString *entry = nullptr)
    {
        const QString file = path(QStringLiteral("input"));
        // QVERIFY cannot be used here, since it returns without a value. A marker entry that no
        // row expects makes the comparison in checkRead() fail instead.
        if (!writeTestFile(file, text))
            return {QStringLiteral("<cannot write fixture>")};
        LoadFileFactory factory;
        try {
            std::unique_ptr<LoadFileInterface> loaded = factory.open(file, format);
            if (!loaded)
                return {QStringLiteral("<no reader>")};
            // This is reached only when the file was read without an exception, so after an error
            // the caller's string stays as it was. "none" keeps a missing entry point apart from
            // one at address 0.
            if (entry)
                *entry = loaded->hasEntryPoint() ? QString::number(loaded->entryPoint(), 16) : QStringLiteral("none");
            // The description is taken first, because ownership passes to the factory in the next
            // step and the pointer is empty afterwards.
            QStringList sections = describeSections(*loaded);
            factory.close(std::move(loaded));
            return sections;
        } catch (const HException &e) {
            // checkRead() recognises errors by this prefix, so the two must be changed together.
            return {QStringLiteral("error: ") + e.text()};
        }
    }

    // Reads the row's text in the format and compares sections, errors and
    // (for files read without error) the entry point.
    void checkRead(const char *format)
    {
        // The names fetched here must match the columns that addColumns() declares, and the types
        // too.
        QFETCH(QByteArray, text);
        QFETCH(QStringList, expected);
        QFETCH(QString, entry);
        QString readEntry;
        // A failed QCOMPARE returns only from this helper, not from the slot, which is why the
        // slots do nothing after calling it.
        QCOMPARE(read(format, text, &readEntry), expected);
        // value(0) gives an empty string for an empty list, so rows that expect no sections still
        // have their entry point compared.
        if (!expected.value(0).startsWith(QStringLiteral("error")))
            QCOMPARE(readEntry, entry);
    }

    // Must be called before the first row is added, as rows are filled in the order of these
    // columns.
    static void addColumns()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("entry");
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void intelHex_data()
    {
        addColumns();
        const QString none = QStringLiteral("none");
        // In an Intel HEX record the count, address, type, data and checksum bytes add up to 0
        // modulo 256. The type 04 record sets the upper address half to 0xFFFF, and offset 0xFFFF
        // then gives 0xFFFFFFFF. In the next row a second byte would need address 0x100000000.
        QTest::newRow("last byte of the address space")
            << QByteArray(":02000004FFFFFC\n:01FFFF000100\n:00000001FF\n") << QStringList{"ffffffff:01"} << none;
        QTest::newRow("data beyond the address space")
            << QByteArray(":02000004FFFFFC\n:02FFFF000102FD\n:00000001FF\n")
            << QStringList{"error: data beyond address 0xFFFFFFFF : line 2"} << none;
        QTest::newRow("only end record") << QByteArray(":00000001FF\n") << QStringList() << none;
        QTest::newRow("empty file") << QByteArray()
                                    << QStringList{"error: invalid end of file in hex file : line 1"} << none;
        QTest::newRow("no end record")
            << QByteArray(":0100000041BE\n") << QStringList{"error: invalid end of file in hex file : line 2"} << none;
        QTest::newRow("extended linear address")
            << QByteArray(":020000040800F2\n:0400000001020304F2\n:00000001FF\n") << QStringList{"8000000:01020304"}
            << none;
        // The first record holds 0x10 bytes from 0, so the second, at 0x10, begins exactly where
        // it ends and is appended.
        QTest::newRow("consecutive records form one section")
            << QByteArray(":10000000000102030405060708090A0B0C0D0E0F78\n:02001000AABB89\n:00000001FF\n")
            << QStringList{"0:000102030405060708090a0b0c0d0e0faabb"} << none;
        // The first section ends at 0x12 and the second at 1. The record at 0x11 continues
        // neither, so it opens a third section, although that address already lies in the first.
        // Sections stay in file order and may overlap.
        QTest::newRow("going back starts a new section")
            << QByteArray(":02001000AABB89\n:0100000041BE\n:0100110042AC\n:00000001FF\n")
            << QStringList{"10:aabb", "0:41", "11:42"} << none;
        QTest::newRow("start linear address")
            << QByteArray(":040000058000000077\n:00000001FF\n") << QStringList() << QStringLiteral("80000000");
        // The four bytes are not combined as segment and offset, which would give 0x12340 + 0x5678
        // = 0x179B8. They are kept as one 32-bit number.
        QTest::newRow("start segment address is one value")
            << QByteArray(":0400000312345678E5\n:00000001FF\n") << QStringList() << QStringLiteral("12345678");
        // The segment is multiplied by 16: 0x1000 becomes 0x10000, and the offset 4 is added.
        QTest::newRow("extended segment address")
            << QByteArray(":020000021000EC\n:0100040041BA\n:00000001FF\n") << QStringList{"10004:41"} << none;
        // Neither base replaces the other. Segment 0x1000 gives 0x10000, linear 0x0001 gives
        // another 0x10000, and with offset 4 the byte lands at 0x20004.
        QTest::newRow("segment and linear together")
            << QByteArray(":020000021000EC\n:020000040001F9\n:0100040041BA\n:00000001FF\n")
            << QStringList{"20004:41"} << none;
        QTest::newRow("lower-case digits, CR LF")
            << QByteArray(":0100000041be\r\n:00000001ff\r\n") << QStringList{"0:41"} << none;
        // The second line has no record mark and would be an error if it were read.
        QTest::newRow("nothing read after the end record")
            << QByteArray(":00000001FF\nrubbish\n") << QStringList() << none;
        // Type 0A with count 0 is followed by F6, and 0x0A + 0xF6 = 0x100, so the checksum holds
        // and the record is passed over.
        QTest::newRow("unknown record type: next byte is the checksum")
            << QByteArray(":0000000AF6\n:00000001FF\n") << QStringList() << none;
        QTest::newRow("data record of 0 bytes starts an empty section")
            << QByteArray(":00010000FF\n:00000001FF\n") << QStringList{"100:"} << none;
        QTest::newRow("missing record mark")
            << QByteArray(":00000001FF\n").prepend(' ') << QStringList{"error: missing record mark in hex file : line 1"}
            << none;
        // The right checksum is BE, as 0x01 + 0x41 + 0xBE = 0x100; BF is one too many.
        QTest::newRow("bad checksum") << QByteArray(":0100000041BF\n:00000001FF\n")
                                      << QStringList{"error: invalid checksum : line 1"} << none;
        QTest::newRow("bad digit") << QByteArray(":0100000041BE\n:0100010G41BD\n:00000001FF\n")
                                   << QStringList{"error: invalid ASCII encoded byte : line 2"} << none;
        // The count promises four bytes but the line ends after one, so the line end is taken for
        // a digit and refused.
        QTest::newRow("line shorter than its count")
            << QByteArray(":0400000041\n:00000001FF\n") << QStringList{"error: invalid ASCII encoded byte : line 1"}
            << none;
        QTest::newRow("cut off at the end of the file")
            << QByteArray(":0400000001") << QStringList{"error: invalid ASCII encoded byte : line 1"} << none;
        // The NUL is appended as a single character, because inside the literal it would end the
        // text there. It stands in place of the 4 of 41.
        QTest::newRow("NUL byte in a record")
            << QByteArray(":01000000").append('\0').append("1BE\n") << QStringList{"error: invalid ASCII encoded byte : line 1"}
            << none;
        // A line longer than the line buffer (529 characters) is read in
        // pieces: the second piece is a line of its own without a record mark.
        QTest::newRow("long line read in pieces")
            << QByteArray(":0100000041BE" + QByteArray(600, ' ') + "\n:00000001FF\n")
            << QStringList{"error: missing record mark in hex file : line 2"} << none;
        // The record takes 1 + 2 * 260 = 521 characters: the mark, then count, two address bytes,
        // type, 255 data bytes and checksum in two digits each. The sum 0xFF + 255 * 0x11 is
        // 0x11EE, and 0xEE + 0x12 gives the zero low byte.
        QTest::newRow("longest record fits one piece")
            << QByteArray(":FF000000" + QByteArray(255, '\x11').toHex().toUpper() + "12\n:00000001FF\n")
            << QStringList{"0:" + QString::fromLatin1(QByteArray(255, '\x11').toHex())} << none;
    }

    void intelHex() { checkRead("ihex"); }

    void sRecords_data()
    {
        addColumns();
        const QString none = QStringLiteral("none");
        // Unlike Intel HEX, S-records need no end record, so an empty file is valid and has no
        // sections.
        QTest::newRow("empty file") << QByteArray() << QStringList() << none;
        // In an S-record the count, address, data and checksum bytes add up to 0xFF in the low
        // byte. Here 0x06 + 4 * 0xFF + 0x01 + 0xFC = 0x4FF.
        QTest::newRow("S3 at the last byte of the address space")
            << QByteArray("S306FFFFFFFF01FC\n") << QStringList{"ffffffff:01"} << none;
        QTest::newRow("S3 data beyond the address space")
            << QByteArray("S307FFFFFFFF0102F9\n") << QStringList{"error: data beyond address 0xFFFFFFFF : line 1"}
            << none;
        // The count covers all that follows it: 2 address bytes, 16 data bytes and the checksum
        // make 19, or 0x13.
        QTest::newRow("S1 with count 0x13 carries 16 bytes")
            << QByteArray("S1130000000102030405060708090A0B0C0D0E0F74\n")
            << QStringList{"0:000102030405060708090a0b0c0d0e0f"} << none;
        // The S5 record counts two data records, the S2 and the S3; the S0 header is left out of
        // the count and makes no section.
        QTest::newRow("header, S2, S3, S5, S9")
            << QByteArray("S00600004844521B\nS20501000041B8\nS3070800000041426D\nS5030002FA\nS9031000EC\n")
            << QStringList{"10000:41", "8000000:4142"} << QStringLiteral("1000");
        // The S1 line after the termination record must still give a section, whereas Intel HEX
        // stops at its end record.
        QTest::newRow("S9 does not stop reading")
            << QByteArray("S9031000EC\nS1050000414277\n") << QStringList{"0:4142"} << QStringLiteral("1000");
        // The entry address has four bytes in S7, three in S8 and two in S9, so the counts are 05,
        // 04 and 03 with the checksum.
        QTest::newRow("S7 and S8 addresses")
            << QByteArray("S705800000007A\n") << QStringList() << QStringLiteral("80000000");
        QTest::newRow("S8 address") << QByteArray("S8041234565F\n") << QStringList() << QStringLiteral("123456");
        QTest::newRow("records continue one section")
            << QByteArray("S1050000414277\nS1050002434471\n")
            << QStringList{"0:41424344"} << none;
        // Only one data record came before, but the S5 record claims two.
        QTest::newRow("S5 wrong count") << QByteArray("S1050000414277\nS5030002FA\n")
                                        << QStringList{"error: incorrect data record count : line 2"} << none;
        // The blanks only make the text readable here and are removed before it is written, which
        // leaves S400FF and S600FF.
        QTest::newRow("S4 and S6 are not interpreted") << QByteArray("S4 00FF\nS6 00FF\n").replace(' ', "")
                                                      << QStringList() << none;
        // An empty line is not skipped: it lacks the leading S like any other bad line.
        QTest::newRow("no leading S") << QByteArray("S1050000414277\n\n")
                                      << QStringList{"error: no leading 'S' character : line 2"} << none;
        QTest::newRow("bad checksum") << QByteArray("S1050000414278\n")
                                      << QStringList{"error: invalid checksum : line 1"} << none;
        QTest::newRow("cut short") << QByteArray("S10500004142\n")
                                   << QStringList{"error: invalid ASCII encoded byte : line 1"} << none;
        QTest::newRow("only S") << QByteArray("S") << QStringList{"error: invalid ASCII encoded byte : line 1"} << none;
        // An S1 record needs a count of at least 3, for two address bytes and the checksum. With 2
        // the data length would be below zero, and the expected error is that of a line which ends
        // too early.
        QTest::newRow("count below address length wraps")
            << QByteArray("S102000000\n") << QStringList{"error: invalid ASCII encoded byte : line 1"} << none;
        QTest::newRow("long line read in pieces")
            << QByteArray("S1050000414277" + QByteArray(600, ' ') + "\n")
            << QStringList{"error: no leading 'S' character : line 2"} << none;
    }

    void sRecords() { checkRead("srec"); }

    void hexListing_data()
    {
        addColumns();
        const QString none = QStringLiteral("none");
        // Eighteen bytes are the most one listing line holds. The rows below use this text as it
        // is and with a nineteenth byte added.
        const QByteArray eighteen = "00001000 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12";
        QTest::newRow("one line") << QByteArray("00001000 01 02 03\n") << QStringList{"1000:010203"} << none;
        QTest::newRow("address only starts an empty section") << QByteArray("00001000\n") << QStringList{"1000:"}
                                                               << none;
        // Address 0x1001 is where the section already ends, so the line with no data neither opens
        // a section nor breaks the run.
        QTest::newRow("address only where the section ends")
            << QByteArray("00001000 01\n00001001\n00001001 02\n") << QStringList{"1000:0102"} << none;
        QTest::newRow("lines continue and restart")
            << QByteArray("00001000 01\n00001001 02\n00000000 03\n") << QStringList{"1000:0102", "0:03"} << none;
        QTest::newRow("trailing blank and CR LF")
            << QByteArray("00001000 01 \n00001001 02\r\n") << QStringList{"1000:0102"} << none;
        QTest::newRow("no line end at the end") << QByteArray("FFFFFFFF ab") << QStringList{"ffffffff:ab"} << none;
        QTest::newRow("data beyond the address space")
            << QByteArray("FFFFFFFF ab cd\n") << QStringList{"error: data beyond address 0xFFFFFFFF : line 1"} << none;
        QTest::newRow("18 bytes fill a line") << eighteen + "\n"
                                              << QStringList{"1000:0102030405060708090a0b0c0d0e0f101112"} << none;
        QTest::newRow("19 bytes: the rest is a line of its own")
            << eighteen + " 13\n" << QStringList{"error: invalid address : line 2"} << none;
        QTest::newRow("blank last line") << QByteArray("00001000 01\n\n")
                                         << QStringList{"error: invalid address : line 2"} << none;
        // Without a line end the text has only seven characters, too few for an address. In the
        // next row the line end counts as the eighth character, so it fails as a digit instead.
        QTest::newRow("short line") << QByteArray("0000100") << QStringList{"error: invalid address : line 1"}
                                    << none;
        QTest::newRow("seven digits and a line end") << QByteArray("0000100\n")
                                           << QStringList{"error: invalid ASCII encoded byte : line 1"} << none;
        QTest::newRow("bad address digit") << QByteArray("0000100G 01\n")
                                           << QStringList{"error: invalid ASCII encoded byte : line 1"} << none;
        // The character after the address must be a blank, unlike in TI-TXT, where other
        // separators pass.
        QTest::newRow("bad separator") << QByteArray("00001000 01\n00001001-02\n")
                                       << QStringList{"error: invalid separator : line 2"} << none;
        QTest::newRow("bad data digit") << QByteArray("00001000 0x\n")
                                        << QStringList{"error: invalid ASCII encoded byte : line 1"} << none;
    }

    void hexListing() { checkRead("hex"); }

    void tiTxt_data()
    {
        addColumns();
        const QString none = QStringLiteral("none");
        const QByteArray sixteen = "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n";
        QTest::newRow("address, 16 bytes, q") << QByteArray("@1000\n" + sixteen + "q\n")
                                              << QStringList{"1000:000102030405060708090a0b0c0d0e0f"} << none;
        QTest::newRow("no q") << QByteArray("@1000\n" + sixteen)
                              << QStringList{"error: unexpected end of file : line 3"} << none;
        QTest::newRow("empty file") << QByteArray() << QStringList{"error: unexpected end of file : line 1"} << none;
        // The second line would be an invalid address, so the row passes only if reading stops at
        // q.
        QTest::newRow("only q, rest unread") << QByteArray("q\n@zz\n") << QStringList() << none;
        QTest::newRow("data without address line start at 0") << QByteArray("01 02\nq\n") << QStringList{"0:0102"}
                                                             << none;
        // The lines after @10 fill 0x10 to 0x12. @13 would continue that section, but @0 has
        // opened another since, so a new one starts.
        QTest::newRow("lines continue, address lines restart")
            << QByteArray("@10\n01 02\n03\n@0\n04\n@13\n05\nq\n") << QStringList{"10:010203", "0:04", "13:05"}
            << none;
        QTest::newRow("empty line continues") << QByteArray("01 02\n\n03\nq\n") << QStringList{"0:010203"} << none;
        // After an address line an empty line counts as data of zero bytes and so opens a section.
        // In the row before, the section was already open and stayed unchanged.
        QTest::newRow("empty line after an address starts a section")
            << QByteArray("@20\n\nq\n") << QStringList{"20:"} << none;
        QTest::newRow("any separator, CR LF") << QByteArray("01,02;03\r\nq\n") << QStringList{"0:010203"} << none;
        QTest::newRow("address ends at a blank") << QByteArray("@1000 rest\n01\nq\n") << QStringList{"1000:01"}
                                                 << none;
        // Nine digits do not fit in 32 bits; the leading 1 drops out and 0x23456789 remains,
        // without an error.
        QTest::newRow("address keeps its last eight digits")
            << QByteArray("@123456789\n01\nq\n") << QStringList{"23456789:01"} << none;
        QTest::newRow("last address of the space") << QByteArray("@FFFFFFFF\n01\nq\n") << QStringList{"ffffffff:01"}
                                                   << none;
        QTest::newRow("line running beyond the address space")
            << QByteArray("@FFFFFFFF\n01 02\nq\n") << QStringList{"error: data beyond address 0xFFFFFFFF : line 2"}
            << none;
        QTest::newRow("next line after the last address")
            << QByteArray("@FFFFFFFE\n01 02\n03\nq\n")
            << QStringList{"error: data beyond address 0xFFFFFFFF : line 3"} << none;
        QTest::newRow("lower-case address") << QByteArray("@abcd\n01\nq\n") << QStringList{"abcd:01"} << none;
        QTest::newRow("address with a non-digit") << QByteArray("01\n@10G0\n01\nq\n")
                                                  << QStringList{"error: invalid address : line 2"} << none;
        QTest::newRow("address without digits") << QByteArray("@\n01\nq\n")
                                                << QStringList{"error: invalid address : line 1"} << none;
        QTest::newRow("bad data digit") << QByteArray("0G\nq\n")
                                        << QStringList{"error: invalid ASCII encoded byte : line 1"} << none;
        // The line end stands where the second digit should be, so the byte is refused rather than
        // read as 01.
        QTest::newRow("single digit") << QByteArray("1\nq\n") << QStringList{"error: invalid ASCII encoded byte : line 1"}
                                      << none;
    }

    void tiTxt() { checkRead("tihex"); }

    void binary()
    {
        const QString file = path(QStringLiteral("image.bin"));
        QVERIFY(writeTestFile(file, QByteArray("\x01\x02\x03", 3)));
        BinaryLoadFile image(file);
        // A raw image carries no addresses, so its one section starts at 0 until a load address is
        // set.
        QVERIFY(!image.hasAddresses());
        QCOMPARE(describeSections(image), QStringList{"0:010203"});
        QCOMPARE(QByteArray(image.sections().at(0).name()), QByteArray("data"));
        // Setting the address after the sections were described must move the same bytes, not add
        // a second section.
        image.setLoadAddress(0x8000000);
        QCOMPARE(describeSections(image), QStringList{"8000000:010203"});
    }

    void emptyBinary()
    {
        const QString file = path(QStringLiteral("empty.bin"));
        QVERIFY(writeTestFile(file, QByteArray()));
        BinaryLoadFile image(file);
        // An empty file still gives one section, of zero bytes, and that section takes the load
        // address.
        image.setLoadAddress(0x400);
        QCOMPARE(describeSections(image), QStringList{"400:"});
    }

    void unreadable_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QString>("name"); // in the temporary directory, or absolute
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("reason"); // after the file's name, for a file that is there
        // The four failures are repeated for each format, as every reader must report them with
        // the same words.
        for (const char *format : {"bin", "ihex", "hex", "tihex", "srec"}) {
            // The lambda returns a pointer because its deduced return type would drop a reference,
            // while the values must be streamed into the very row that addRow() made.
            const auto row = [format](const char *what) {
                return &(QTest::addRow("%s, %s", format, what) << QByteArray(format));
            };
            *row("missing") << "missing" << "cannot open" << QString();
            // A directory is refused before it is opened.
            *row("a directory") << "adirectory" << "cannot open" << ": not a regular file";
            *row("a file of mode 0") << "closed" << "cannot open" << ": Permission denied";
            // Opens, but reading from address 0 of the own memory fails.
            *row("opens, but reading fails") << "/proc/self/mem" << "cannot read" << QString();
        }
    }

    void unreadable()
    {
        QFETCH(QByteArray, format);
        QFETCH(QString, name);
        QFETCH(QString, error);
        QFETCH(QString, reason);
        // Names from the table are placed in the temporary directory, except /proc/self/mem, which
        // is a real path on Linux.
        const QString file = name.startsWith(QLatin1Char('/')) ? name : path(name);
        if (name == QLatin1String("adirectory")) {
            QVERIFY(QDir().mkpath(file));
        } else if (name == QLatin1String("closed")) {
            // Root can open a file of mode 0, so this row makes sense only for a process that file
            // permissions hold back.
            RUN_BOUND_BY_PERMISSIONS();
            // A file of mode 0 cannot be opened for writing again, but removing it needs only
            // write access to its directory.
            QFile::remove(file); // left by an earlier row
            QVERIFY(writeTestFile(file, ":00000001FF\n"));
            QVERIFY(QFile::setPermissions(file, QFileDevice::Permissions()));
        }
        LoadFileFactory factory;
        try {
            // The returned pointer is not needed: the failure must come out of open() itself, even
            // where the file opens and only reading fails.
            factory.open(file, format.constData());
            QFAIL("no exception");
        } catch (const HException &e) {
            // The text is put together as error, blank, path and reason, for example "cannot
            // open", the path of adirectory and ": not a regular file".
            QCOMPARE(e.text(), error + QLatin1Char(' ') + file + reason);
        }
    }

    void binaryOf4GiB()
    {
        // A sparse file of 4 GiB takes no disk space; it is refused before
        // a byte is read, not cut.
        const QString file = path(QStringLiteral("huge.bin"));
        QFile huge(file);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // The cast comes before the shift, as shifting a 32-bit int by 32 is undefined. The size,
        // 4294967296, is one more than 32 bits can hold.
        if (!huge.resize(qint64(1) << 32))
            QSKIP("the file system holds no file of 4 GiB");
        // The file is closed before the reader opens the same path.
        huge.close();
        try {
            // The constructor must throw, so the size is checked there and not when the sections
            // are first used.
            BinaryLoadFile image(file);
            QFAIL("no exception");
        } catch (const HException &e) {
            QCOMPARE(e.text(), QStringLiteral("cannot open ") + file + QStringLiteral(": file too large"));
        }
        // A check that fails above returns before this line; the file then goes with the temporary
        // directory.
        QFile::remove(file);
    }

    void fixtures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        // Both fixtures hold the same image, so the rows expect the same sections. The first ends
        // at 0x08000010 and the next starts at 0x08000100, a gap that must keep them apart.
        QTest::newRow("Intel HEX") << QStringLiteral("blink.hex")
                                   << QStringList{"8000000:00500020c1000008c3000008c5000008", "8000100:0120"};
        QTest::newRow("S-records") << QStringLiteral("blink.s19")
                                   << QStringList{"8000000:00500020c1000008c3000008c5000008", "8000100:0120"};
    }

    void fixtures()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        LoadFileFactory factory;
        const QString file = QStringLiteral(TESSARY_TEST_DATA "/") + name;
        // The format is not part of the row: formatForFile() has to find it, so this slot also
        // tests that choice.
        std::unique_ptr<LoadFileInterface> loaded = factory.open(file, factory.formatForFile(file));
        QVERIFY(loaded);
        QCOMPARE(describeSections(*loaded), expected);
        QVERIFY(loaded->hasEntryPoint());
        // The same number stands in the image as its second word, c1000008 in little-endian order.
        QCOMPARE(loaded->entryPoint(), quint64(0x080000C1));
    }
};

QTEST_GUILESS_MAIN(TestLoadFileReaders)
#include "tst_loadfilereaders.moc"
