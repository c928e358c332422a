// The ELF load file: the load image from the program headers, from the
// sections and moved by an offset with the ARM relocations applied (compared
// with the GNU tools' own relink), peeks (compared with a pyelftools
// reader), and hostile relocation and segment records.

#include "armimagefixture.h"
#include "pyelftools.h"
#include "../objectfile/elfimagebuilder.h"

#include "debugger/symbolic/elfdwarffile.h"
#include "objectfile/dwarffile.h"
#include "objectfile/elffile.h"
#include "support/hexception.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The fixture is linked at these two addresses. A limit of 0x20000000 therefore sits exactly on
// ramBase, and since limits are exclusive it leaves RAM where it is.
constexpr quint64 flashBase = 0x08000000;
constexpr quint64 ramBase = 0x20000000;
// All ones is what peekUint answers when it cannot read the bytes. The wrapping tests also use it
// as the highest 64-bit address.
constexpr quint64 none64 = ~quint64{0};

// A copy of one section by value, so that sections read from the loaded file and sections worked
// out from readelf can be compared in the same form.
struct ListedSection
{
    QByteArray name;
    quint64 address = 0;
    quint32 size = 0;
    QByteArray bytes;
};

// Copies in list order, because the order of the sections is part of what the tests compare. A
// section without data is kept with empty bytes, so it shows up as a difference and does not
// vanish from the list.
QList<ListedSection> listed(ElfDwarfFile &file)
{
    QList<ListedSection> sections;
    LoadFileSections &list = file.sections();
    for (int i = 0; i < list.count(); ++i) {
        const LoadFileSectionInterface &s = list.at(i);
        const char *data = reinterpret_cast<const char *>(s.data(false));
        sections.append({QByteArray(s.name()), s.address(), s.size(), data ? QByteArray(data, s.size()) : QByteArray()});
    }
    return sections;
}

// One line per section: name, address, size and bytes.
QByteArray describe(const QList<ListedSection> &sections)
{
    // Turning the whole list into one text lets a single QCOMPARE cover count, order, names,
    // addresses, sizes and bytes.
    QByteArray text;
    for (const ListedSection &s : sections)
        text += "[" + s.name + "] 0x" + QByteArray::number(s.address, 16) + " 0x" + QByteArray::number(s.size, 16)
            + ": " + s.bytes.toHex(' ') + "\n";
    return text;
}

// The rows of "readelf -lSW" that the image is built from.
struct ReadelfSection
{
    QByteArray name, type, flags;
    quint64 address = 0, offset = 0, size = 0;
};
// The members stand in the column order of a LOAD line, because parseReadelf fills them by
// position.
struct ReadelfProgram
{
    QByteArray type;
    quint64 offset = 0, vaddr = 0, paddr = 0, filesz = 0;
};

// Readelf prints program header numbers with a 0x prefix and section numbers without one, so both
// forms are taken. Text that is not a number gives 0.
quint64 hex(const QByteArray &text)
{
    return text.startsWith("0x") ? text.mid(2).toULongLong(nullptr, 16) : text.toULongLong(nullptr, 16);
}

// Appends to both lists and does not clear them. Lines that are neither a numbered section row nor
// a LOAD row are passed over, so headings and the section-to-segment map do no harm.
void parseReadelf(const QByteArray &out, QList<ReadelfSection> &sections, QList<ReadelfProgram> &programs)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QByteArray &line : out.split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.startsWith(QLatin1Char('[')) && !text.startsWith(QLatin1String("[Nr]"))) {
            // Cutting after the bracket comes first because readelf pads the index: "[ 1]" would
            // otherwise split into two words and shift each later column.
            const QStringList t = text.mid(text.indexOf(QLatin1Char(']')) + 1).trimmed().split(blanks);
            if (t.size() < 9)
                continue; // the null section
            // The flags column is blank for sections without flags, and splitting on blanks loses
            // it. Ten words mean name, type, address, offset, size, entry size, flags and three
            // more; nine mean the flags are missing, and t[6] would then be the link column.
            const bool hasFlags = t.size() >= 10;
            sections.append({t[0].toUtf8(), t[1].toUtf8(), hasFlags ? t[6].toUtf8() : QByteArray(), hex(t[2].toUtf8()),
                             hex(t[3].toUtf8()), hex(t[4].toUtf8())});
        } else if (text.startsWith(QLatin1String("LOAD "))) {
            // Only the first five words are used. The flags further right may be printed as "R E"
            // and split in two, which does not disturb the columns before them.
            const QStringList t = text.split(blanks);
            programs.append({t[0].toUtf8(), hex(t[1].toUtf8()), hex(t[2].toUtf8()), hex(t[3].toUtf8()),
                             hex(t[4].toUtf8())});
        }
    }
}

// Works out where an address should land. The limit is exclusive: with offset 0x1000 and limit
// 0x08000010, 0x08000000 becomes 0x08001000 while 0x08000040 stays. Limit 0 means no limit,
// because limit - 1 wraps to all ones and each address passes the test.
quint64 moved(quint64 address, quint64 offset, quint64 limit)
{
    return address <= limit - 1 ? address + offset : address;
}

} // namespace

// Each test loads an image through ElfDwarfFile and compares the result with an answer obtained
// another way: a relink, readelf, a Python script or bytes written out by hand. A slot ending in
// _data supplies the rows for the slot of the same name.
class TestElfDwarfFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Looked up once in initTestCase; only peeks needs it.
    QString m_python;

    // The fixture linked with relocations kept at the usual addresses.
    QString baseImage(bool bigEndian)
    {
        // The error text stays in this method, so callers learn of a failure only from an empty
        // path and must check for it. The file name depends on the byte order, which keeps the two
        // images apart in the shared directory.
        QString error;
        const QString object = armimage::assemble(m_dir.path(), bigEndian, error);
        if (object.isEmpty())
            return QString();
        return armimage::link(object, m_dir.filePath(bigEndian ? "base-be.elf" : "base-le.elf"), flashBase, ramBase,
                              true, bigEndian, error);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the remaining tests, so they can use m_dir without
        // checking it again.
        QVERIFY(m_dir.isValid());
        m_python = pythonWithElftools();
    }

    void relocatedImage_data()
    {
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<quint32>("offset");
        QTest::addColumn<quint32>("limit");
        // 0x1000 changes the low 16 bits of an address (0x08000000 becomes 0x08001000), while
        // 0x10000 in the next row changes only the high 16 bits (0x08010000). Together they
        // exercise both halves of a relocated address.
        QTest::newRow("small offset, no limit") << false << 0x1000u << 0u;
        QTest::newRow("upper half moves, no limit") << false << 0x10000u << 0u;
        QTest::newRow("flash only") << false << 0x10000u << 0x20000000u;
        // Flash ends up at 0x08f00000, above the limit of 0x08010000. The limit must therefore be
        // compared with the address as linked, not with the moved one.
        QTest::newRow("flash only, limit just above flash") << false << 0x00f00000u << 0x08010000u;
        QTest::newRow("big-endian, no limit") << true << 0x10000u << 0u;
        QTest::newRow("big-endian, flash only") << true << 0x1000u << 0x20000000u;
    }

    // The moved image equals the tools' image of the same program linked
    // at the moved addresses (with RAM moved only when there is no limit).
    void relocatedImage()
    {
        QFETCH(bool, bigEndian);
        QFETCH(quint32, offset);
        QFETCH(quint32, limit);
        REQUIRE_PROGRAM("arm-none-eabi-as");
        REQUIRE_PROGRAM("arm-none-eabi-ld");
        REQUIRE_PROGRAM("arm-none-eabi-objcopy");
        QString error;
        const QString object = armimage::assemble(m_dir.path(), bigEndian, error);
        QVERIFY2(!object.isEmpty(), qPrintable(error));
        const QString base = armimage::link(object, m_dir.filePath("reloc-base.elf"), flashBase, ramBase, true,
                                            bigEndian, error);
        QVERIFY2(!base.isEmpty(), qPrintable(error));
        // The relink has to move RAM exactly when the loader does. Both nonzero limits in the rows
        // are at or below ramBase, so testing for 0 is enough; a row with a higher limit would
        // need a real comparison here.
        const quint64 ram = limit == 0 ? ramBase + offset : ramBase;
        // Linking the same object again keeps the code identical, so the two images can differ
        // only through addresses. This one is linked without kept relocations, as it is only the
        // reference.
        const QString relinked = armimage::link(object, m_dir.filePath("reloc-moved.elf"), flashBase + offset, ram,
                                                false, bigEndian, error);
        QVERIFY2(!relinked.isEmpty(), qPrintable(error));
        const QString binary = m_dir.filePath("reloc-moved.bin");
        // The binary format is a flat dump that starts at the lowest load address, so its first
        // byte corresponds to flashBase + offset.
        RUN_TOOL(copied, "arm-none-eabi-objcopy", {QStringLiteral("-O"), QStringLiteral("binary"), relinked, binary});
        const QByteArray expected = armimage::readFile(binary);
        // The stored .data starts 0x40 bytes into flash, so a longer dump shows that the reference
        // holds data as well as code.
        QVERIFY(expected.size() > 0x40);

        ElfDwarfFile file{Path(base)};
        // The arguments are loadDwarf, offset, ignoreAranges, ignoreFrame, useSections and limit.
        // With useSections false the image comes from the program headers.
        file.load(false, offset, false, false, false, limit);
        QCOMPARE(file.sections().count(), 2); // one per loadable segment
        // The same segment is expected under the name ".text" when sectionPaths loads it without
        // an offset; the moved one is expected to have no name.
        QCOMPARE(file.sections().at(0).name(), "");
        // The reference dump is one flat block, so the two segments have to be joined before the
        // bytes can be compared. The section reference below is taken after the join for that
        // reason.
        file.makeContiguous(0);
        const LoadFileSectionInterface &image = file.sections().at(0);
        QCOMPARE(image.address(), flashBase + offset);
        const QByteArray actual(reinterpret_cast<const char *>(image.data(false)), int(image.size()));
        QCOMPARE(actual.toHex(' '), expected.toHex(' '));
        QCOMPARE(file.entryPoint(), flashBase + offset);
        QCOMPARE(file.loadOffset(), offset);
        // The offset depends on the address asked about. With limit 0x20000000, ramBase is not
        // below the limit and gets 0, although flash in the same file has moved.
        QCOMPARE(file.loadOffsetAt(ramBase), limit == 0 ? offset : 0u);
    }

    void sectionPaths_data()
    {
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<bool>("useSections");
        QTest::addColumn<quint32>("offset");
        QTest::addColumn<quint32>("limit");
        QTest::newRow("program headers") << false << false << 0u << 0u;
        QTest::newRow("program headers, big-endian") << true << false << 0u << 0u;
        QTest::newRow("sections") << false << true << 0u << 0u;
        QTest::newRow("sections moved") << false << true << 0x1000u << 0u;
        // .text moves, the stored .data (at 0x08000040) does not.
        QTest::newRow("sections moved below the limit") << false << true << 0x1000u << 0x08000010u;
    }

    // Both ways of taking the image from the file, against readelf's view of
    // the same file.
    void sectionPaths()
    {
        QFETCH(bool, bigEndian);
        QFETCH(bool, useSections);
        QFETCH(quint32, offset);
        QFETCH(quint32, limit);
        REQUIRE_PROGRAM("arm-none-eabi-as");
        REQUIRE_PROGRAM("arm-none-eabi-ld");
        REQUIRE_PROGRAM("arm-none-eabi-readelf");
        const QString path = baseImage(bigEndian);
        QVERIFY(!path.isEmpty());
        RUN_TOOL(readelf, "arm-none-eabi-readelf", {QStringLiteral("-lSW"), path});
        QList<ReadelfSection> sections;
        QList<ReadelfProgram> programs;
        parseReadelf(readelf.out, sections, programs);
        // The checks further down index the first two entries, so the count has to be settled
        // first.
        QCOMPARE(programs.size(), 2);
        const QByteArray bytes = armimage::readFile(path);

        QList<ListedSection> expected;
        // The rows that use program headers all have offset 0, so this branch does not call
        // moved(). A row that moves them would need it here, and would also have to allow for the
        // missing name.
        if (!useSections) {
            for (const ReadelfProgram &p : programs) {
                if (p.filesz == 0)
                    continue;
                QByteArray name;
                for (const ReadelfSection &s : sections) {
                    // A segment takes a section's name only if the section starts at the segment's
                    // load address and has exactly its stored size. The fixture's .data fails the
                    // first condition, as its own address is in RAM and its load address in flash.
                    if (s.flags.contains('A') && s.address == p.paddr && s.size == p.filesz) {
                        name = s.name;
                        break;
                    }
                }
                expected.append({name, p.paddr, quint32(p.filesz), bytes.mid(int(p.offset), int(p.filesz))});
            }
            QCOMPARE(expected.at(0).name, QByteArray(".text"));
            QCOMPARE(expected.at(1).name, QByteArray()); // .data is stored away from its run address
        } else {
            for (const ReadelfSection &s : sections) {
                // Only sections that occupy memory and have bytes in the file belong to the image.
                if (!s.flags.contains('A') || s.size == 0 || s.type == "NOBITS")
                    continue;
                quint64 address = s.address;
                for (const ReadelfProgram &p : programs) {
                    // The segment is found by file offset, because a section's own address says
                    // where it runs and not where it is stored. The section is then shifted by the
                    // segment's distance between the two: 0x20000000 + 0x08000040 - 0x20000000
                    // gives 0x08000040.
                    if (p.filesz && p.offset <= s.offset && s.offset < p.offset + p.filesz) {
                        if (p.paddr != p.vaddr)
                            address = s.address + p.paddr - p.vaddr;
                        break;
                    }
                }
                expected.append({s.name, moved(address, offset, limit), quint32(s.size),
                                 bytes.mid(int(s.offset), int(s.size))});
            }
            QCOMPARE(expected.size(), 2); // .text and .data; .bss is left out
            QCOMPARE(expected.at(1).name, QByteArray(".data"));
            // This checks the expectation itself: if the shift above were not applied, .data would
            // still be in RAM.
            QVERIFY(expected.at(1).address < ramBase); // at its load address
        }
        ElfDwarfFile file{Path(path)};
        file.load(false, offset, false, false, useSections, limit);
        QCOMPARE(describe(listed(file)), describe(expected));
    }

    void peeks_data()
    {
        QTest::addColumn<bool>("bigEndian");
        QTest::newRow("little-endian") << false;
        QTest::newRow("big-endian") << true;
    }

    // Reads of the image at virtual addresses against a pyelftools reader.
    void peeks()
    {
        QFETCH(bool, bigEndian);
        REQUIRE_PROGRAM("arm-none-eabi-as");
        REQUIRE_PROGRAM("arm-none-eabi-ld");
        REQUIRE_TOOL(m_python, "python3 with pyelftools", "python3-pyelftools");
        const QString path = baseImage(bigEndian);
        QVERIFY(!path.isEmpty());
        // The addresses crowd around 0x08000040, so that wider reads run across it: four bytes
        // from 0x0800003e reach 0x08000041. The last two make the address sum wrap, for example
        // none64 - 3 plus 8 gives 4.
        const QList<quint64> addresses{0x08000000, 0x08000001, 0x08000002, 0x0800003c, 0x0800003d, 0x0800003e,
                                       0x0800003f, 0x08000040, 0x20000000, 0x20000004, 0x20000008, 0x2000000a,
                                       0x2000000c, 0x07ffffff, 0, none64 - 3, none64 - 1};
        const QList<int> counts{1, 2, 4, 8};
        // Each question is passed as hex address and decimal count, such as "800003c:4", and the
        // script answers with one line per question in the same order.
        QStringList arguments{QStringLiteral(TESSARY_TEST_DATA "/elfpeeks.py"), path};
        for (quint64 address : addresses) {
            for (int count : counts)
                arguments << QStringLiteral("%1:%2").arg(address, 0, 16).arg(count);
        }
        const ToolResult script = runTool(m_python, arguments);
        QVERIFY2(script.ok, qPrintable(script.error));
        // Trimming drops the final newline, which would otherwise count as one more answer.
        const QList<QByteArray> answers = script.out.trimmed().split('\n');
        QCOMPARE(answers.size(), addresses.size() * counts.size());

        ElfDwarfFile file{Path(path)};
        file.load(false, 0x1000, false, false, false, 0); // peeks ignore the offset
        int row = 0;
        int found = 0;
        // These loops must nest as the ones that built the arguments do, because row pairs answers
        // with questions by position alone.
        for (quint64 address : addresses) {
            for (int count : counts) {
                const QByteArray answer = answers.at(row++);
                const quint64 expected = answer == "none" ? none64 : answer.toULongLong(nullptr, 16);
                found += answer != "none";
                const QString where = QStringLiteral("0x%1 count %2").arg(address, 0, 16).arg(count);
                QVERIFY2(file.peekUint(address, unsigned(count)) == expected, qPrintable(where));
                // The narrow reads report failure as 32 one bits whatever their width. A byte 0xff
                // is thus distinct from a failed peekUint8, but a word of all ones looks the same
                // as a failed peekUint32.
                const quint32 narrow = answer == "none" ? 0xFFFFFFFFu : quint32(expected);
                if (count == 1)
                    QVERIFY2(file.peekUint8(address) == narrow, qPrintable(where));
                if (count == 2)
                    QVERIFY2(file.peekUint16(address) == narrow, qPrintable(where));
                if (count == 4)
                    QVERIFY2(file.peekUint32(address) == narrow, qPrintable(where));
            }
        }
        // Without this the test would also pass if the script and the loader both found nothing.
        // There are 68 questions, 17 addresses with 4 counts each.
        QVERIFY(found > 20);
    }

    void hostileRelocations_data()
    {
        QTest::addColumn<quint32>("type");
        QTest::addColumn<quint32>("site");
        QTest::addColumn<int>("relSizeSlack");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<quint32>("sectionType");
        // .text holds 12 bytes at 0x1000: words 0x1004, 0x2000, 0x3000.
        const QByteArray untouched = QByteArray::fromHex("04100000 00200000 00300000");
        // The load offset is 0x100, so the word 0x2000 becomes 0x2100, stored low byte first as 00
        // 21 00 00. The first word, 0x1004, has no record and must stay.
        QTest::newRow("ABS32 inside") << 2u << 0x1004u << 0 << QByteArray::fromHex("04100000 00210000 00300000") << 9u;
        QTest::newRow("TARGET1 at the last word") << 38u << 0x1008u << 0 << QByteArray::fromHex("04100000 00200000 00310000") << 9u;
        // The copy ends at 0x100c. Four bytes from 0x100a would reach 0x100e, and the MOVW pairs
        // below take eight: from 0x1008 to 0x1010 and from 0x1006 to 0x100e. Each starts inside
        // the copy and ends outside it.
        QTest::newRow("ABS32 two bytes from the end") << 2u << 0x100au << 0 << untouched << 9u;
        QTest::newRow("ARM MOVW pair past the end") << 43u << 0x1008u << 0 << untouched << 9u;
        QTest::newRow("Thumb MOVW pair past the end") << 47u << 0x1006u << 0 << untouched << 9u;
        // The site lies just below the copy, so subtracting 0x1000 without a check would wrap to a
        // huge index.
        QTest::newRow("site before the copy") << 2u << 0x0ffcu << 0 << untouched << 9u;
        QTest::newRow("site past the copy") << 2u << 0x100cu << 0 << untouched << 9u;
        QTest::newRow("unknown type") << 3u << 0x1004u << 0 << untouched << 9u;
        // RELA sections (12-byte entries with an addend) are not applied.
        QTest::newRow("RELA") << 2u << 0x1004u << 4 << untouched << 4u;
        // A REL section of 8 + 5 bytes: the entry is applied, the torn rest is not read.
        QTest::newRow("REL size not a multiple of 8") << 2u << 0x1004u << 5 << QByteArray::fromHex("04100000 00210000 00300000") << 9u;
    }

    // Relocation records of a damaged file change only bytes inside the copy.
    void hostileRelocations()
    {
        QFETCH(quint32, type);
        QFETCH(quint32, site);
        QFETCH(int, relSizeSlack);
        QFETCH(QByteArray, expected);
        QFETCH(quint32, sectionType);
        ElfImageBuilder builder(false, false);
        // The index returned here links the other records to .text: the relocation section and the
        // program header both refer to it.
        const int text = builder.addSection({".text", 1, 6, 0x1000, QByteArray::fromHex("04100000 00200000 00300000")});
        QByteArray rel;
        for (quint32 v : {site, type, 0x3004u, 2u}) // the second entry starts a torn one
            rel.append(reinterpret_cast<const char *>(&v), 4);
        // The four words make 16 bytes, cut to the length the row wants. Slack 0 leaves one entry
        // of 8 bytes, slack 4 makes 12 bytes with 0x3004 in the place of an addend, and slack 5
        // leaves a second entry of only 5 bytes.
        rel.truncate(8 + relSizeSlack);
        const int relIndex = builder.addSection({".rel.text", sectionType, 0, 0, rel, 0, 0, quint32(text)});
        builder.addProgram({1, 5, 0, 0x1000, 0x1000, 0, 0, 4, text});
        builder.setEntry(0x1000);
        const QByteArray image = builder.build();
        QCOMPARE(int(relIndex), 2);

        ElfDwarfFile file{Path(QStringLiteral("hostile.elf"))};
        // The image is handed over in memory, so the path above needs no file on disk. Sites in
        // the records are addresses as linked, before the 0x100 is added.
        file.loadImage(image, false, 0x100, false, false, false, 0);
        QCOMPARE(file.sections().count(), 1);
        const LoadFileSectionInterface &copy = file.sections().at(0);
        // The copy moves even in the rows where no relocation is applied.
        QCOMPARE(copy.address(), quint64(0x1100));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(copy.data(false)), int(copy.size())).toHex(' '),
                 expected.toHex(' '));
    }

    void wrappingSegments_data()
    {
        QTest::addColumn<quint64>("address");
        QTest::addColumn<unsigned>("count");
        QTest::addColumn<quint64>("expected");
        // The segment holds 8 bytes 01..08 at the top of the 64-bit space.
        QTest::newRow("first byte") << (none64 - 7) << 1u << quint64(0x01);
        // The read covers the fourth to the seventh byte, 04 05 06 07, low byte first. It ends one
        // short of the top, so its end address still fits in 64 bits.
        QTest::newRow("word below the top") << (none64 - 4) << 4u << quint64(0x07060504);
        QTest::newRow("seven bytes") << (none64 - 7) << 7u << quint64(0x07060504030201);
        // A read whose end would be 2^64 wraps: all ones, even inside the segment.
        QTest::newRow("last byte") << none64 << 1u << none64;
        QTest::newRow("eight bytes to the top") << (none64 - 7) << 8u << none64;
        QTest::newRow("sum wraps") << none64 << 2u << none64;
        QTest::newRow("wraps to zero") << (none64 - 3) << 8u << none64;
        QTest::newRow("address 0 is outside") << quint64(0) << 4u << none64;
        // Counts outside 1 to 8 are refused, since the result is a 64-bit value.
        QTest::newRow("count 0") << (none64 - 7) << 0u << none64;
        QTest::newRow("count 9") << (none64 - 7) << 9u << none64;
    }

    // A segment at the very top of the address space: no sum may wrap.
    void wrappingSegments()
    {
        QFETCH(quint64, address);
        QFETCH(unsigned, count);
        QFETCH(quint64, expected);
        ElfImageBuilder builder(true, false, 62);
        const int data = builder.addSection({".data", 1, 3, none64 - 7, QByteArray::fromHex("0102030405060708")});
        builder.addProgram({1, 6, 0, none64 - 7, none64 - 7, 0, 0, 8, data});
        ElfDwarfFile file{Path(QStringLiteral("top.elf"))};
        file.loadImage(builder.build(), false, 0, false, false, true, 0);
        QCOMPARE(file.peekUint(address, count), expected);
        // The section path keeps its address; nothing reads past the image.
        QCOMPARE(file.sections().count(), 1);
        // With offset 0 and no limit, even a section at the top of the address space has to come
        // through unchanged.
        QCOMPARE(file.sections().at(0).address(), none64 - 7);
    }

    void readerFailures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // Empty bytes mean that no file is written, which is how the second row gets its missing
        // file.
        QTest::newRow("not ELF") << QByteArray("hello, world") << QStringLiteral("invalid ELF file: ");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("cannot open ");
    }

    void readerFailures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        // The row's tag is part of the name, so the missing file cannot be one that another row
        // has written.
        const QString path = m_dir.filePath(QStringLiteral("failure-%1").arg(QTest::currentDataTag()));
        if (!bytes.isEmpty())
            QVERIFY(armimage::writeFile(path, bytes));
        ElfDwarfFile file{Path(path)};
        try {
            file.load(true, 0, false, false, false, 0);
            QFAIL("no exception");
        } catch (const HException &e) {
            // Only the start of the message and the file name at its end are checked, which leaves
            // the spelling of the directory open.
            QVERIFY2(QString::fromStdString(e.message).startsWith(message), e.message.c_str());
            QVERIFY(QString::fromStdString(e.message).endsWith(QFileInfo(path).fileName()));
        }
    }
};

QTEST_GUILESS_MAIN(TestElfDwarfFile)
#include "tst_elfdwarffile.moc"
