// Package lists: the plain and the compressed container (the compressed twin
// made by python3's zlib and struct), bounded inflation of hostile headers
// and streams, and the lists added to the package table: requirements,
// records across lists, sub-packages, replacements and the Supported
// Targets page.

#include "packages/model/installedpackages.h"
#include "packages/model/packagelist.h"
#include "packages/model/packagetable.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/studiomacros.h"
#include "support/domreader.h"
#include "tests/deepxml.h"
#include "tests/packages/kwqtest.h"
#include "tests/packages/packagesystemtest.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

#include <QDomElement>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

using namespace kwqtest;

namespace {

// No trailing slash here, yet the records expect one: "a-1.2.kwq" resolves to ".../repo/a-1.2.kwq"
// and an element without a path to ".../repo/". Changing this address means changing the expected
// lines in sampleFields.
const QUrl source(QStringLiteral("https://packages.example.org/repo"));

// The packages text goes in unescaped, so callers write their own entities, such as &lt; in an
// attribute value.
QString listOf(const QString &packages)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<packages>\n") + packages
           + QStringLiteral("\n</packages>\n");
}

// Takes the text through the byte reader, so each use also covers parsing. Nothing is cleared
// first: a second call on the same table merges into the records already there, which
// recordsAcrossLists relies on.
void addList(PackageTable &table, const QString &text, bool compatibleOnly = true, bool targets = true)
{
    const QDomDocument document = readPackageListBytes(text.toUtf8(), QStringLiteral("list"));
    addPackageList(table, source, document.documentElement(), compatibleOnly, targets);
}

// Every record of the table as one line: fields and versions.
QStringList tableDump(const PackageTable &table)
{
    // Lines follow the order of byName(), so two dumps are equal only if the order of records
    // matches too. Description, deprecated and installed are left out; sampleFields looks at those
    // separately.
    QStringList lines;
    for (const PackageSystemPackageInfo *record : table.byName()) {
        QStringList versions;
        // Within the brackets the order is dependencies, dependents, dependent types, uninstalls,
        // notes, url, md5, date and product code, split by '|'. A version with nothing but a path
        // therefore reads "1.1.0[|||||url|||0]": an invalid date gives an empty string and an
        // absent requirement gives product 0.
        for (const auto &entry : record->versions)
            versions.append(versionToString(entry->version) + '[' + entry->dependencies.join(',') + '|'
                            + entry->dependents.join(',') + '|' + entry->dependentTypes.join(',') + '|'
                            + entry->uninstalls.join(',') + '|' + entry->notes.join(',') + '|'
                            + entry->url.toString() + '|' + entry->md5 + '|' + entry->date.toString(Qt::ISODate)
                            + '|' + QString::number(entry->requirement.productCode()) + ']');
        QStringList replaces;
        for (const PackageSystemPackageInfo *other : record->replaces)
            replaces.append(other->name);
        QStringList replacedBy;
        for (const PackageSystemPackageInfo *other : record->replacedBy)
            replacedBy.append(other->name);
        lines.append(record->name + " title=" + record->title + " kind=" + QString::number(record->kind)
                     + " unique=" + QString::number(record->titleUnique) + " base="
                     + (record->base ? record->base->name : QString()) + " keywords=" + record->keywords.join(',')
                     + " replaces=" + replaces.join(',') + " replacedBy=" + replacedBy.join(',') + " pages="
                     + QString::number(record->pages.size()) + " versions=" + versions.join(' '));
    }
    return lines;
}

// Each oddity has a counterpart in the result sampleFields expects. "Old;;Ghost;Old" holds an
// empty, an unknown and a repeated name and leaves one link to Old. The second vers block (9.9.9)
// adds no version. The nameless sub and pkg, the pkg without versions and the one for product 3
// get no record, so four records remain: Board_A, its sub-package, Core and Old.
const char *const sampleList =
    "<pkg name=\"Board_A\" title=\"Board A\" type=\"board\" board_manufacturer=\"M\" board_name=\"A\" "
    "replaces=\"Old;;Ghost;Old\">"
    "<devs><dev name=\"A1\"/></devs>"
    "<vers><ver name=\"1.2.0\" studio-versions=\"8:5.0-\" date=\"2024-01-02T03:04:05\" path=\"a-1.2.kwq\" "
    "md5=\"aa\" dependencies=\"Core;;\" dependents=\"x*\" dependent_types=\"board\" uninstalls=\"Old\">"
    "<note>first</note><note></note><note>second <b>bold</b></note>"
    "<sub name=\"Board_A_Extra\" title=\"Extras\" description=\"More\" path=\"ax.kwq\" md5=\"bb\" dependencies=\"Core\"/>"
    "<sub title=\"nameless\"/>"
    "</ver><ver name=\"1.1.0\" path=\"a-1.1.kwq\"><sub name=\"Board_A_Extra\" path=\"ax1.kwq\"/></ver></vers>"
    "<vers><ver name=\"9.9.9\"/></vers></pkg>"
    "<pkg name=\"Old\" title=\"Old\" deprecated=\"true\"><vers><ver name=\"0.9\"/></vers></pkg>"
    "<pkg name=\"Core\" type=\"core\" title=\"Core\" replaces=\"Old\"><vers><ver name=\"3.0\"/></vers></pkg>"
    "<pkg title=\"no name\"><vers><ver name=\"1.0\"/></vers></pkg>"
    "<pkg name=\"NoVersions\"/>"
    "<pkg name=\"Elsewhere\"><vers><ver name=\"1.0\" studio-versions=\"3:5.0-6.0\"/></vers></pkg>";

// A zlib stream of 1 GiB of zeros (about 1 MiB), made piecewise so that the
// test itself stays small.
const QByteArray &deflatedZeros()
{
    // A function-local static, so the gigabyte is deflated once per process and then shared by the
    // data rows and the memory test. The returned reference stays valid until the program ends.
    static const QByteArray stream = [] {
        QByteArray deflated;
        z_stream z {};
        deflateInit(&z, 9);
        // One 1 MiB block is fed again and again and the output leaves through a 64 KiB buffer, so
        // only the compressed result grows. The memory test measures the whole process, and a
        // gigabyte held here would spoil its figure.
        const QByteArray zeros(1 << 20, '\0');
        QByteArray out(1 << 16, '\0');
        // Rounds 0 to 1023 feed 1 MiB each, 1 GiB in all. Round 1024 feeds nothing and passes
        // Z_FINISH, which writes out what zlib still holds and the stream's trailer.
        for (int i = 0; i <= 1024; ++i) {
            z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
            z.avail_in = i < 1024 ? uInt(zeros.size()) : 0;
            // A full output buffer means zlib may have more to give, so it is called again until
            // it leaves room. next_in is set outside this loop because deflate advances it;
            // setting it here would feed the same block twice.
            do {
                z.next_out = reinterpret_cast<Bytef *>(out.data());
                z.avail_out = uInt(out.size());
                deflate(&z, i < 1024 ? Z_NO_FLUSH : Z_FINISH);
                // avail_out is what was left unused: with 65536 offered and 65000 left, 536 bytes
                // are appended.
                deflated.append(out.constData(), out.size() - qsizetype(z.avail_out));
            } while (z.avail_out == 0);
        }
        deflateEnd(&z);
        return deflated;
    }();
    return stream;
}

} // namespace

// Qt Test runs the slots in the order they are declared, initTestCase first, and calls a slot
// named x_data to fill the rows for x. The order matters for hostileCompressedStaysSmall, whose
// reading covers whatever ran before it.
class TestPackageLists : public QObject
{
    Q_OBJECT

private:
    // Shared by the slots and removed with the object. Files written here outlive the slot that
    // made them, so each slot uses names of its own.
    QTemporaryDir m_dir;
    // Set in initTestCase. When it is empty, compressedTwinFillsTheSame returns without comparing
    // anything.
    QString m_python;

    // The compressed twin of a plain file, made by python3.
    QString compressedTwin(const QString &plain, const QString &name)
    {
        const QString target = m_dir.filePath(name);
        // Starts as a failure, so the path is returned only when a status of 0 was reported. On
        // anything else the caller gets an empty string.
        int status = -1;
        // The container is four magic bytes, the plain length as a big-endian 32-bit number, then
        // a zlib stream. Its header is 8 bytes long, so the stream starts at offset 8. Making it
        // in python3 keeps the sample independent of the C++ reader.
        run(m_python,
            {QStringLiteral("-c"),
             QStringLiteral("import sys, zlib, struct\n"
                            "d = open(sys.argv[1], 'rb').read()\n"
                            "open(sys.argv[2], 'wb').write(b'\\xe0\\xcf\\xc8\\x2d' + struct.pack('>I', len(d)) + "
                            "zlib.compress(d))\n"),
             plain, target},
            &status);
        return status == 0 ? target : QString();
    }

    static qint64 peakMemoryKiB()
    {
        // VmHWM is the largest resident size the process has had so far; it does not fall when
        // memory is freed. A line such as "VmHWM:   51200 kB" loses its six-character label, is
        // trimmed and split, and gives 51200. Where /proc or the line is absent the result is -1,
        // which the caller treats as a failure.
        const QByteArray status = readFile(QStringLiteral("/proc/self/status"));
        for (const QByteArray &line : status.split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        return -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
    }

    void compressedTwinFillsTheSame()
    {
        if (m_python.isEmpty())
            return;
        const QString plain = m_dir.filePath(QStringLiteral("package.lst"));
        // The added name has letters outside ASCII, so both paths must also decode the bytes as
        // UTF-8; find() below looks the name up in its decoded form.
        QVERIFY(writeFile(plain, listOf(QString::fromUtf8(sampleList) + "<pkg name=\"Gr\u00fc\u00df\"><vers><ver name=\"1\"/></vers></pkg>").toUtf8()));
        const QString compressed = compressedTwin(plain, QStringLiteral("compressed.lst"));
        QVERIFY(!compressed.isEmpty());
        // Offset 8 is the first byte of the zlib stream. 0x78 there is part of how the reader
        // recognises the compressed container, as the rows of plainWhenNotCompressed show.
        QCOMPARE(uchar(readFile(compressed).at(8)), uchar(0x78));
        PackageTable fromPlain;
        addPackageList(fromPlain, source, readPackageListFile(plain).documentElement(), true, true);
        PackageTable fromCompressed;
        addPackageList(fromCompressed, source, readPackageListFile(compressed).documentElement(), true, true);
        // Without this, two empty dumps would compare equal and hide a reader that loads nothing.
        QVERIFY(!tableDump(fromPlain).isEmpty());
        QCOMPARE(tableDump(fromCompressed), tableDump(fromPlain));
        QVERIFY(fromPlain.find(QStringLiteral("Gr\u00fc\u00df")));
    }

    void plainWhenNotCompressed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");

        const QByteArray magic = QByteArray::fromHex("e0cfc82d");
        // Four magic, four length and two stream bytes make ten. Even with 0x78 in place, that is
        // too short to count as compressed, so the bytes go to the XML parser and fail there.
        QTest::newRow("ten bytes with the magic") << magic + QByteArray::fromHex("0000000278aa") << false;
        // Long enough at 13 bytes and with the right magic, but 0x79 at offset 8 keeps it out of
        // the inflater.
        QTest::newRow("byte 8 not 0x78") << magic + QByteArray::fromHex("0000000a79") + "<a/>" << false;
        QTest::newRow("plain XML") << QByteArray("<packages/>") << true;
        QTest::newRow("plain with a BOM") << QByteArray("\xef\xbb\xbf<packages/>") << true;
    }

    void plainWhenNotCompressed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        const QString message = raised([&] { readPackageListBytes(bytes, QStringLiteral("x.lst")); });
        // Read as plain text: a parse error, never the inflate refusal.
        QVERIFY2(!message.contains(QLatin1String("invalid compressed data")), qPrintable(message));
        // An empty message means nothing was raised, so the column can be compared with it
        // directly.
        QCOMPARE(message.isEmpty(), readable);
        if (!readable)
            QVERIFY2(message.startsWith(QStringLiteral("cannot load packages list file: x.lst - ")), qPrintable(message));
    }

    void hostileCompressed_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        const QByteArray magic = QByteArray::fromHex("e0cfc82d");
        const QByteArray bomb = deflatedZeros();
        // 0x7FFFFFFF claims one byte less than 2 GiB. The next row's 0x04000001 is 67,108,865, one
        // byte over 64 MiB. The third claims just 256 bytes for a stream that inflates to 1 GiB,
        // so there the refusal has to come from the inflation and not from the size claimed.
        QTest::newRow("header length 0x7FFFFFFF") << magic + QByteArray::fromHex("7fffffff") + bomb;
        QTest::newRow("header length above 64 MiB") << magic + QByteArray::fromHex("04000001") + bomb;
        QTest::newRow("inflates past its header") << magic + QByteArray::fromHex("00000100") + bomb;
        // qCompress puts its own four-byte length before the zlib stream. mid(4) drops it, since
        // the container header carries the length instead.
        const QByteArray whole = qCompress(QByteArray("<packages/>")).mid(4);
        // 0x0b is 11, the length of "<packages/>", so the header is right. A zlib stream ends in a
        // four-byte checksum; cutting three bytes leaves the data complete but the stream without
        // an end.
        QTest::newRow("stream cut short") << magic + QByteArray::fromHex("0000000b") + whole.left(whole.size() - 3);
        // 0x78 at offset 8 sends this to the inflater. The first two bytes of a zlib stream must
        // form a multiple of 31; 0x78FF is 30975, which leaves 6, so the stream fails at its
        // header.
        QTest::newRow("damaged stream") << magic + QByteArray::fromHex("0000000b") + QByteArray::fromHex("78ffffffff");
        // The stream is intact and gives 11 bytes where the header promises 5. The mismatch alone
        // is enough to refuse it.
        QTest::newRow("more than the header") << magic + QByteArray::fromHex("00000005") + whole;
    }

    void hostileCompressed()
    {
        QFETCH(QByteArray, bytes);
        const QString message = raised([&] { readPackageListBytes(bytes, QStringLiteral("/d/package.lst")); });
        // Whatever the cause, the wording is the same and names the file passed in, so the rows
        // need no expected text of their own.
        QCOMPARE(message, QStringLiteral("cannot load packages list file: /d/package.lst - invalid compressed data"));
    }

    void hostileCompressedStaysSmall()
    {
        // Every refusal above, and the bombs here, ran in this process.
        const QByteArray magic = QByteArray::fromHex("e0cfc82d");
        // 03ffffff is one byte under 64 MiB, the costly case: the length is within the limit, so
        // the reader may inflate nearly that much before it finds that the stream does not fit.
        for (const char *length : {"7fffffff", "03ffffff", "00000100"}) {
            const QString message = raised([&] {
                readPackageListBytes(magic + QByteArray::fromHex(length) + deflatedZeros(), QStringLiteral("bomb.lst"));
            });
            QVERIFY(message.endsWith(QLatin1String(" - invalid compressed data")));
        }
        // The limit of 200 * 1024 KiB is 200 MiB, well below the 1 GiB the stream would give. It
        // covers the process's whole peak, so a slot placed earlier in the class that uses much
        // memory can make this one fail.
        const qint64 peak = peakMemoryKiB();
        QVERIFY2(peak > 0 && peak < 200 * 1024, qPrintable(QString::number(peak)));
    }

    void nestingLimit_data()
    {
        // Supplies the columns as well as the common rows, so it has to come before the extra row.
        nestingDepthRows();
        // An entity the reader puts in place of itself comes before the depth.
        QTest::newRow("entity first, then 1,000 deep") << -1000 << false;
    }

    // A list nested deeper than 256 levels is refused at the first element
    // past the limit, with the file and the line of that element. The line
    // is 257 at every depth: the reader never went past it, so the work done
    // does not grow with what lies deeper.
    void nestingLimit()
    {
        // The sign is a flag and the absolute value the depth: -1000 means 1,000 levels with an
        // undeclared entity in the root's start tag.
        QFETCH(int, depth);
        QFETCH(bool, readable);
        const QString file = m_dir.filePath(QStringLiteral("deep/package.lst"));
        QByteArray text = nestedXml("packages", std::abs(depth));
        // &nbsp; is not one of XML's five predefined entities, so the reader has to substitute it.
        // That must not keep the depth limit from being applied to the same text.
        if (depth < 0)
            text.replace("<packages>", "<packages title=\"a&nbsp;b\">");
        QVERIFY(writeFile(file, text));
        const QString message = raised([&] { readPackageListFile(file); });
        if (readable) {
            QCOMPARE(message, QString());
            return;
        }
        QVERIFY2(message.startsWith(QStringLiteral("cannot load packages list file: ") + file
                                    + QStringLiteral(" - elements nested deeper than 256 levels ")),
                 qPrintable(message));
        QVERIFY2(message.contains(QRegularExpression(QStringLiteral(" \\d+:257$"))), qPrintable(message));
    }

    void openAndParseMessages()
    {
        const QString missing = m_dir.filePath(QStringLiteral("none/package.lst"));
        QCOMPARE(raised([&] { readPackageListFile(missing); }), QStringLiteral("cannot open packages list file: ") + missing);
        const QString broken = m_dir.filePath(QStringLiteral("broken.lst"));
        QVERIFY(writeFile(broken, "<packages>\n <pkg name=\"a\"\n"));
        const QString message = raised([&] { readPackageListFile(broken); });
        QVERIFY2(message.startsWith(QStringLiteral("cannot load packages list file: ") + broken + " - "), qPrintable(message));
        QVERIFY2(message.contains(QRegularExpression(QStringLiteral(" \\d+:3$"))), qPrintable(message));
        // Undeclared entities read as their characters.
        const QDomDocument entities = readPackageListBytes("<packages><pkg name=\"e\" title=\"a&nbsp;b\"/></packages>", "e");
        QCOMPARE(entities.documentElement().firstChildElement().attribute("title"), QStringLiteral("a\u00a0b"));
    }

    void requirements_data()
    {
        QTest::addColumn<QString>("requirement");
        QTest::addColumn<bool>("accepted");

        // The form is product, colon, then a version range open at either end; 0 stands for any
        // product and 8 is this one. Together the rows place the running version above 5.2 and
        // still within 5.3, so they have to move along when it does.
        QTest::newRow("another product") << "3:5.0-6.0" << false;
        QTest::newRow("this product, too old a range") << "8:5.0-5.2" << false;
        QTest::newRow("this product from 5.0") << "8:5.0-" << true;
        QTest::newRow("any product to 5.3") << "0:-5.3" << true;
        QTest::newRow("bare version") << "5.3" << true;
        QTest::newRow("none") << "" << true;
    }

    void requirements()
    {
        QFETCH(QString, requirement);
        QFETCH(bool, accepted);
        PackageTable table;
        addList(table, listOf(QStringLiteral("<pkg name=\"p\"><vers><ver name=\"1.0\" studio-versions=\"%1\"/></vers></pkg>")
                                  .arg(requirement)));
        // The package's single version decides whether there is a record at all: when it is turned
        // down, find() gives null instead of a record without versions.
        QCOMPARE(bool(table.find("p")), accepted);
        PackageTable all;
        addList(all, listOf(QStringLiteral("<pkg name=\"p\"><vers><ver name=\"1.0\" studio-versions=\"%1\"/></vers></pkg>")
                                .arg(requirement)),
                false);
        QVERIFY(all.find("p")); // without the compatible-only flag every version counts
    }

    void sampleFields()
    {
        PackageTable table;
        addList(table, listOf(QString::fromUtf8(sampleList)));
        // The sub-package gets one entry for each enclosing version that names it. It takes notes,
        // date and requirement from that version, but path, md5 and dependencies from its own
        // element, and its kind and base from Board_A. Empty names and notes vanish, "<b>" inside
        // a note leaves its text, and the device name A1 becomes the keyword a1.
        QCOMPARE(tableDump(table),
                 (QStringList {
                     "Board_A title=Board A kind=1 unique=1 base= keywords=a1 replaces=Old replacedBy= pages=1 versions="
                     "1.2.0[Core|x*|board|Old|first,second bold|https://packages.example.org/repo/a-1.2.kwq|aa|"
                     "2024-01-02T03:04:05|8] 1.1.0[|||||https://packages.example.org/repo/a-1.1.kwq|||0]",
                     "Board_A_Extra title=Extras kind=1 unique=1 base=Board_A keywords= replaces= replacedBy= pages=0 "
                     "versions=1.2.0[Core||||first,second bold|https://packages.example.org/repo/ax.kwq|bb|"
                     "2024-01-02T03:04:05|8] 1.1.0[|||||https://packages.example.org/repo/ax1.kwq|||0]",
                     "Core title=Core kind=3 unique=1 base= keywords= replaces=Old replacedBy= pages=0 "
                     "versions=3.0[|||||https://packages.example.org/repo/|||0]",
                     "Old title=Old kind=0 unique=1 base= keywords= replaces= replacedBy=Board_A,Core pages=0 "
                     "versions=0.9[|||||https://packages.example.org/repo/|||0]"}));
        // These fields are not part of the dump above, so a change to them would go unnoticed
        // without the lines here.
        QCOMPARE(table.find("Board_A_Extra")->description, QStringLiteral("More"));
        QVERIFY(table.find("Old")->deprecated);
        QVERIFY(!table.find("Board_A")->installed);
    }

    void recordsAcrossLists()
    {
        PackageTable table;
        // An installed package: its record comes first, with its own fields.
        auto installed = std::make_unique<PackageSystemPackageInfo>();
        installed->name = "Kept";
        installed->title = "Installed Title";
        installed->setInstalledVersion(Version(1, 0, 0), ProductRequirement(), {}, {}, {}, {});
        table.insert(std::move(installed));
        const QString first = listOf(
            "<pkg name=\"Kept\" title=\"List Title\"><devs><dev name=\"D\"/></devs><vers><ver name=\"2.0\"/></vers></pkg>"
            "<pkg name=\"Twice\" title=\"T\"><vers><ver name=\"1.0\" md5=\"early\"/></vers></pkg>"
            "<pkg name=\"Twice\" title=\"Other\"><vers><ver name=\"1.0\" md5=\"later\"/><ver name=\"0.5\"/></vers></pkg>"
            "<pkg name=\"New\" replaces=\"Twice\"><vers><ver name=\"1\"/></vers></pkg>");
        const QString second = listOf(
            "<pkg name=\"Twice\"><vers><ver name=\"1.0\" md5=\"second list\"/></vers></pkg>"
            "<pkg name=\"New\" replaces=\"Twice\"><vers><ver name=\"2\"/></vers></pkg>");
        // The order of the two calls is part of the result: titles come from the first record
        // seen, while of equal versions the one added last stands in front.
        addList(table, first);
        addList(table, second);
        const PackageSystemPackageInfo *kept = table.find("Kept");
        QCOMPARE(kept->title, QStringLiteral("Installed Title"));
        // The record was there before the list, so the list adds neither its targets page nor its
        // device keywords. Its version 2.0 is added all the same and is the one entry in versions;
        // the installed 1.0.0 is kept apart.
        QVERIFY(kept->pages.isEmpty() && kept->keywords.isEmpty());
        QCOMPARE(kept->versions.size(), size_t(1));
        const PackageSystemPackageInfo *twice = table.find("Twice");
        QCOMPARE(twice->title, QStringLiteral("T"));
        QStringList md5s;
        for (const auto &entry : twice->versions)
            md5s.append(entry->md5);
        // Versions run from newest to oldest, and an equal version goes before those already
        // there. The three entries for 1.0 thus appear in reverse order of arrival, and the empty
        // string at the end is 0.5, which has no md5.
        QCOMPARE(md5s, (QStringList {"second list", "later", "early", ""}));
        // Both lists say that New replaces Twice, yet the link exists once in each direction.
        QCOMPARE(twice->replacedBy.size(), 1);
        QCOMPARE(table.find("New")->replaces.size(), 1);
        QCOMPARE(table.byName().size(), 3);
    }

    void supportedTargets()
    {
        PackageTable table;
        addList(table, listOf("<pkg name=\"p\" keywords=\"Kw\"><devs><dev name=\"A\"/><grp name=\"G\"><dev name=\"B\"/>"
                              "<dev name=\"C\" alt=\"c1\"/></grp></devs><vers><ver name=\"1\"/></vers></pkg>"
                              "<pkg name=\"q\"><devs><dev name=\"x&lt;y\"/><grp name=\"&lt;b&gt;\"/></devs>"
                              "<vers><ver name=\"1\"/></vers></pkg>"));
        const PackageSystemPackageInfo *p = table.find("p");
        const QString head = QStringLiteral("<table width=\"100%\" bgcolor=\"#f0f0f0\"><tr bgcolor=\"#cccccc\"><td "
                                            "colspan=\"2\"><h3>Supported Targets</h3></td></tr>");
        // The page is compared character by character. The group's rows open inside the paragraph
        // begun for the ungrouped device A; B and C are joined by a comma and closed with a full
        // stop, and the outer paragraph then gets its own.
        QCOMPARE(p->page("Supported Targets"),
                 head + "<tr><td><p>A<tr bgcolor=\"#dedede\"><td><h4>G</h4></td></tr><tr><td><p>B, C.</p></td></tr>"
                        ".</p></td></tr></table>");
        // Keywords from the attribute keep their case, while device names and alternative names
        // are lowercased. The group name G adds none.
        QCOMPARE(p->keywords, (QStringList {"Kw", "a", "b", "c", "c1"}));
        // Names are escaped for the page but stay raw as keywords, hence "x<y" below. A group
        // without devices still gets its heading, though no device row.
        QCOMPARE(table.find("q")->page("Supported Targets"),
                 head + "<tr><td><p>x&lt;y<tr bgcolor=\"#dedede\"><td><h4>&lt;b&gt;</h4></td></tr>.</p></td></tr></table>");
        QCOMPARE(table.find("q")->keywords, QStringList {"x<y"});
        QVERIFY(table.find("p")->matches("C1"));

        PackageTable without;
        // With targets off, the devices are ignored altogether: no page is made and "a" does not
        // become a keyword.
        addList(without, listOf("<pkg name=\"p\"><devs><dev name=\"A\"/></devs><vers><ver name=\"1\"/></vers></pkg>"), true,
                false);
        QVERIFY(without.find("p")->pages.isEmpty());
        QVERIFY(without.find("p")->keywords.isEmpty());
    }

    void installedRequirements_data()
    {
        QTest::addColumn<QString>("versions");
        QTest::addColumn<bool>("check");
        QTest::addColumn<bool>("read");

        // The same value with and without the check: unchecked, a description for another product
        // is read as well. An empty value passes even when checked.
        QTest::newRow("another product, checked") << "9:5.0-" << true << false;
        QTest::newRow("another product, unchecked") << "9:5.0-" << false << true;
        QTest::newRow("empty always") << "" << true << true;
        QTest::newRow("this product, too new") << "8:5.4-" << true << false;
        QTest::newRow("any product in range") << "0:5.0-5.3" << true << true;
    }

    void installedRequirements()
    {
        QFETCH(QString, versions);
        QFETCH(bool, check);
        QDomDocument document;
        document.setContent(QStringLiteral("<package name=\"p\" version=\"1.0\" lumora_versions=\"%1\"/>").arg(versions));
        PackageTable table;
        PackageSystemPackageInfo *record = addInstalledPackage(table, document, check, false);
        // QTEST compares with the "read" column of the current row. A refused description returns
        // null, and the next line makes sure that it left no record in the table either.
        QTEST(bool(record), "read");
        QCOMPARE(bool(table.find("p")), bool(record));
    }

    void installedFields()
    {
        QDomDocument document;
        // A common root holds several package elements and one call reads them all. The nameless
        // one is dropped, which leaves the five records counted below; the returned pointer is the
        // record of the last element.
        document.setContent(QStringLiteral(
            "<r><package name=\"Base\" version=\"2.0\" type=\"core\"/>"
            "<package name=\"Sol\" filetype=\"KWR\" base=\"Base\" version=\"1.2.3\" title=\"Solution\" "
            "installation_directory=\"/opt/sol\" dependencies=\"Base;;x\" dependents=\"*\" dependent_types=\"cpu\" "
            "uninstalls=\"Gone\" replaces=\"Base\"><history><version name=\"1.0\"/></history>"
            "<installed_file file_name=\"a.c\" crc32=\"0x10\"/></package>"
            "<package name=\"NoVersion\"/><package title=\"nameless\" version=\"1\"/>"
            "<package name=\"Pack\" filetype=\"qxPackage\"/><package name=\"Plain\"/></r>"));
        PackageTable table;
        PackageSystemPackageInfo *last = addInstalledPackage(table, document, true, false);
        QCOMPARE(last, table.find("Plain"));
        QCOMPARE(table.byName().size(), 5);
        const PackageSystemPackageInfo *sol = table.find("Sol");
        QVERIFY(sol->packagedSolution);
        QCOMPARE(sol->base, table.find("Base"));
        QCOMPARE(sol->title, QStringLiteral("Solution"));
        QCOMPARE(versionToString(sol->installed->version), QStringLiteral("1.2.3"));
        QCOMPARE(sol->installed->dependencies, (QStringList {"Base", "x"}));
        QCOMPARE(sol->installed->dependents, QStringList {"*"});
        QCOMPARE(sol->installed->dependentTypes, QStringList {"cpu"});
        QCOMPARE(sol->installed->uninstalls, QStringList {"Gone"});
        QCOMPARE(sol->installationDirectory, QStringLiteral("/opt/sol"));
        // The checksum is read as hexadecimal with its 0x prefix, so "0x10" is 16.
        QCOMPARE(sol->installedFiles.value("a.c"), 0x10u);
        QVERIFY(sol->releaseNotes.contains(QLatin1String("<h4>1.0</h4>")));
        QCOMPARE(table.find("Base")->replacedBy.size(), 1);
        // A package without a version attribute still counts as installed; its version reads
        // -1.-1. Code that tests the installed pointer alone will therefore meet packages without
        // a usable version.
        QCOMPARE(table.find("NoVersion")->installed->version.major(), -1);
        QCOMPARE(table.find("NoVersion")->installed->version.minor(), -1);
        QVERIFY(!table.find("Pack")->packagedSolution);
        QVERIFY(!table.find("Plain")->packagedSolution);
        // The comparison ignores case for ASCII letters only. U+212A lowercases to a plain k in
        // Unicode, so lowercasing the text before comparing would wrongly accept the next line's
        // value.
        QVERIFY(isPackagedSolutionType("qXaRcHiVe"));
        QVERIFY(!isPackagedSolutionType(QString::fromUtf8("\u212Awr"))); // a Kelvin sign is no K
    }

    void secondElementOfOneName()
    {
        QDomDocument document;
        document.setContent(QStringLiteral(
            "<r><package name=\"p\" version=\"1.0\" title=\"First\" installation_directory=\"/a\">"
            "<installed_file file_name=\"x\" crc32=\"1\"/><installed_file file_name=\"y\" crc32=\"2\"/></package>"
            "<package name=\"p\" version=\"2.0\" title=\"Second\"><installed_file file_name=\"y\" crc32=\"3\"/>"
            "</package></r>"));
        PackageTable table;
        PackageSystemPackageInfo *record = addInstalledPackage(table, document, true, false);
        QCOMPARE(record, table.find("p"));
        QCOMPARE(table.byName().size(), 1);
        // The second element updates the record in part. The title stays, while version and
        // installation directory are taken from the new element, so the directory becomes empty
        // because it names none. The files are merged: x keeps 1 and y changes from 2 to 3.
        QCOMPARE(record->title, QStringLiteral("First"));
        QCOMPARE(versionToString(record->installed->version), QStringLiteral("2.0"));
        QVERIFY(record->installationDirectory.isEmpty());
        QCOMPARE(record->installedFiles.value("x"), 1u);
        QCOMPARE(record->installedFiles.value("y"), 3u);
    }

    void missingDependencies()
    {
        MacroTable macros;
        macros.setSystemMacro("Chip", "STM32");
        // The table is held by pointer outside this function, and macros is a local object, so it
        // has to be taken back before the function ends.
        setPackageMacroTable(&macros);
        PackageTable table;
        addList(table, listOf("<pkg name=\"Offered\"><vers><ver name=\"1\"/></vers></pkg>"));
        QDomDocument document;
        document.setContent(QStringLiteral(
            "<r><package name=\"a\" dependencies=\"$(Chip)_Pack;Offered;;b\"/>"
            "<package name=\"b\" dependencies=\"STM32_Pack;Missing\" lumora_versions=\"9\"/></r>"));
        // Names are appended, so an entry already present stays in front. From a, "$(Chip)_Pack"
        // expands to STM32_Pack and is missing, Offered is in the table, the empty name is skipped
        // and b has no record. From b, STM32_Pack is already noted and Missing is new.
        QStringList missing {"Earlier"};
        addInstalledPackage(table, document, true, false, &missing);
        // Comes before the comparison because a failing QCOMPARE returns at once, which would
        // leave the pointer aimed at a destroyed object.
        setPackageMacroTable(nullptr);
        // b's element was passed over, yet its dependencies count; b itself has no record.
        QCOMPARE(missing, (QStringList {"Earlier", "STM32_Pack", "b", "Missing"}));
    }

    void installedBeforeLists()
    {
        QDomDocument document;
        document.setContent(QStringLiteral("<package name=\"p\" version=\"1.0\" type=\"os\" title=\"Installed\"/>"));
        PackageTable table;
        addInstalledPackage(table, document, true, false);
        addList(table, listOf("<pkg name=\"p\" type=\"cpu\" title=\"Listed\"><vers><ver name=\"1.1\"/></vers></pkg>"));
        const PackageSystemPackageInfo *record = table.find("p");
        // What the installed description gave for title and type stays: kind 5 comes from "os",
        // not from the list's "cpu". The list still adds version 1.1, which is above the installed
        // 1.0, and so an update is reported.
        QCOMPARE(record->title, QStringLiteral("Installed"));
        QCOMPARE(record->kind, 5);
        QVERIFY(record->isUpdateAvailable());
    }

    void systemRefresh()
    {
        using namespace packagesystemtest;
        QTemporaryDir root;
        MacroTable macros;
        PackageSystem system(nullptr, macros);
        // The interval is in milliseconds: 86,400,000 is 24 hours.
        QCOMPARE(system.refreshTimer()->interval(), 86400000);
        QVERIFY(system.refreshTimer()->isActive());
        RecordingDownloader downloader;
        system.setDownloader(&downloader);
        // The callback captures this variable by reference, so setting it to true near the end
        // changes the answer without installing a new callback.
        bool checkPackages = false;
        system.setDownloadsAllowed([&checkPackages] { return checkPackages; });
        // Before a packages directory: no downloads directory (not
        // "/downloads"), and a forced refresh fetches nothing.
        system.addRepositories({"https://early.example.org/p"});
        QCOMPARE(system.downloadsDirectory("one"), QString());
        system.downloadPackageLists(true);
        QVERIFY(downloader.requests.isEmpty());
        // Drops the early remote entry; otherwise the forced refresh further down would ask for
        // two lists instead of one.
        system.clearRepositories();
        const QString destination = root.filePath("packages");
        QVERIFY(system.setDestinationDirectory(destination, true));
        QCOMPARE(macros.expandMacros("$(PackagesDir)"), destination);

        // An installed package, a local repository and a remote one with its cache.
        QVERIFY(writeFile(destination + "/packages/inst_package.xml", "<package name=\"Inst\" version=\"1.0\"/>"));
        // This description is cut off in its start tag. It must not keep Inst, read from the same
        // directory, out of the table.
        QVERIFY(writeFile(destination + "/packages/broken_package.xml", "<package name="));
        const QString local = root.filePath("local");
        QVERIFY(writeFile(local + "/package.lst", listText(onePackage("FromLocal")).toUtf8()));
        // The part after '|' is the repository's name, and it also names its cache directory,
        // downloads/one. The local repository has no name and no cache.
        system.addRepositories({QUrl::fromLocalFile(local).toString(), "https://remote.example.org/p|one"});
        QCOMPARE(system.downloadsDirectory("one"), destination + "/downloads/one");
        QVERIFY(!system.packageListsDate().isValid()); // the remote cache is missing
        QVERIFY(writeFile(destination + "/downloads/one/package.lst", listText(onePackage("FromCache")).toUtf8()));
        QVERIFY(system.packageListsDate().isValid());

        // Set up only now, so that signals from the preparation above are not counted and the
        // single refresh shows as exactly one.
        QSignalSpy changed(&system, &PackageSystem::packageListChanged);
        system.refreshPackageList();
        QCOMPARE(tableNames(system), (QStringList {"FromCache", "FromLocal", "Inst"}));
        QVERIFY(downloader.requests.isEmpty());
        QCOMPARE(changed.size(), 1);
        QVERIFY(system.findPackage("FromCache").known);
        QVERIFY(!system.findPackage("FromCache").installed);
        QVERIFY(system.findPackage("Inst").installed);
        QVERIFY(!system.findPackage("Nothing").known);

        // Forced (or allowed by the setting): the remote list is downloaded,
        // the local one read in place.
        system.downloadPackageLists(true);
        QCOMPARE(downloader.requests.size(), 1);
        QCOMPARE(downloader.requests[0].url.toString(), QStringLiteral("https://remote.example.org/p/package.lst"));
        QCOMPARE(downloader.requests[0].directory, destination + "/downloads/one");
        QVERIFY(downloader.requests[0].overwrite);
        // FromCache is gone as soon as the download is requested: the table is rebuilt without the
        // remote list, which returns only when the download finishes.
        QCOMPARE(tableNames(system), (QStringList {"FromLocal", "Inst"}));
        downloader.finish(0, listText(onePackage("Downloaded")).toUtf8());
        QCOMPARE(tableNames(system), (QStringList {"Downloaded", "FromLocal", "Inst"}));
        // The entry has no path of its own, so its url is the repository's address with a slash.
        // It points at the remote repository and not at the cached copy the list was read from.
        QCOMPARE(system.table().find("Downloaded")->versions.front()->url.toString(),
                 QStringLiteral("https://remote.example.org/p/"));
        checkPackages = true;
        // Not forced this time: the callback now answers true, and that alone brings the second
        // request.
        system.refreshPackageList();
        QCOMPARE(downloader.requests.size(), 2);
    }

    // An installed description that does not read is left out and said so,
    // naming the file and, for a parse failure, the line; the others load.
    // One nested far past the limit is refused at its first element too
    // deep, quickly. Mended, it reads at the next load and is no longer
    // named.
    void refusedInstalledDescriptions_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason"); // after "<file>: "
        const QByteArray deep = deepXml("<package name=\"Deep\" version=\"1.0\">\n", "</package>\n", 100000);
        // The e's from line 2: level 257 on line 257.
        QTest::newRow("100,000 deep") << deep << xmlNestingMessage() + QStringLiteral(" line: 257 column: ");
        QTest::newRow("syntax error") << QByteArray("<package name=\"Broken\">\n<e></package>")
                                      << QStringLiteral("Opening and ending tag mismatch. line: 2 column: ");
    }
    void refusedInstalledDescriptions()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        using namespace packagesystemtest;
        QTemporaryDir root;
        MacroTable macros;
        PackageSystem system(nullptr, macros);
        const QString destination = root.filePath("packages");
        // Both descriptions are written before the directory is set, because
        // setDestinationDirectory itself loads them. The spy is connected before that call for the
        // same reason.
        QVERIFY(writeFile(destination + "/packages/inst_package.xml", "<package name=\"Inst\" version=\"1.0\"/>"));
        const QString bad = destination + "/packages/bad_package.xml";
        QVERIFY(writeFile(bad, content));
        QSignalSpy refused(&system, &PackageSystem::descriptionRefused);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(system.setDestinationDirectory(destination, true));
        // Reading all 100,000 levels could take far longer than stopping at level 257; the
        // generous limit catches the former without depending on a fast machine.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
        QCOMPARE(tableNames(system), QStringList {"Inst"});
        const QString expected = bad + QStringLiteral(": ") + reason;
        QCOMPARE(system.refusedDescriptions().size(), 1);
        // Only the start is compared, since the reason ends in a column number that the rows leave
        // open.
        QVERIFY2(system.refusedDescriptions().front().startsWith(expected),
                 qPrintable(system.refusedDescriptions().front()));
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.front().front().toString(), system.refusedDescriptions().front());

        QVERIFY(writeFile(bad, "<package name=\"Mended\" version=\"1.0\"/>"));
        // Each load starts the list of refusals afresh, so the mended file is no longer in it. The
        // spy's count stays at 1, as a clean load sends no further signal.
        QVERIFY(system.loadInstalledPackages());
        QCOMPARE(tableNames(system), (QStringList {"Inst", "Mended"}));
        QVERIFY(system.refusedDescriptions().isEmpty());
        QCOMPARE(refused.size(), 1);
    }

    void repositories()
    {
        MacroTable macros;
        PackageSystem system(nullptr, macros);
        QVERIFY(system.destinationDirectory().isNull());
        // Returns false rather than falling back to a path built from an empty directory name.
        QVERIFY(!system.loadInstalledPackages()); // no directory yet: nothing read, not "/packages"
        system.addRepositories({"https://a.example.org/x", "file:///srv/local"});
        QCOMPARE(raised([&] { system.addRepositories({"file:///other", "https://b.example.org/y"}); }),
                 QStringLiteral("only one anonymous remote repository permitted"));
        QCOMPARE(system.repositories().size(), 3); // those before stay
        // Named remotes do not fall under the limit of one. They land at positions 3 and 4, after
        // a, local and other.
        system.addRepositories({"https://c.example.org/z|one", "https://d.example.org/w|two"});
        QCOMPARE(system.repositories().size(), 5);
        QCOMPARE(system.repositories().at(3).name, QStringLiteral("one"));
        system.addDefaultRepository();
        QCOMPARE(system.repositories().last().url.scheme(), QStringLiteral("https"));
        QVERIFY(system.repositories().last().url.path().endsWith(QLatin1String("/arm/packages")));
    }

    void unreadableListLogged()
    {
        using namespace packagesystemtest;
        MacroTable macros;
        PackageSystem system(nullptr, macros);
        QTemporaryDir root;
        // Unlike readPackageListFile, which raises for a missing file, this call reports it by
        // returning false, and the same system can go on to read the next list.
        QVERIFY(!system.readPackageList(QUrl("file:///x"), root.filePath("none.lst")));
        QVERIFY(writeFile(root.filePath("ok.lst"), listText(onePackage("p")).toUtf8()));
        QVERIFY(system.readPackageList(QUrl("file:///x"), root.filePath("ok.lst")));
        QVERIFY(system.packageByName("p"));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPackageLists)
#include "tst_packagelists.moc"
