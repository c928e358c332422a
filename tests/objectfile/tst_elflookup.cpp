// Look-ups by address and reads of the memory image, on hand-built images
// and, for the image reads, against objcopy -O binary on compiled programs.
#include "elfimagebuilder.h"
#include "fixtures.h"

#include "objectfile/elffile.h"
#include "support/hexception.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// Gives each byte a value that tells its position, so a read from a wrong offset cannot match by
// chance: pattern(16, 0x60) from offset 4 on equals the start of pattern(16, 0x64).
QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i);
    return bytes;
}

// Code 0x8000-0x801f, a gap, constants 0x8028-0x8037, initialised data at
// 0x20000000 stored at 0x8040, .bss after it, a relocation section for .text.
ElfImageBuilder lookupBuilder(bool withPrograms)
{
    ElfImageBuilder b(false, false, 40, withPrograms ? 2 : 1);
    b.addSection({".text", 1, 0x6, 0x8000, pattern(32, 0x10)});
    b.addSection({".rodata", 1, 0x2, 0x8028, pattern(16, 0x40)});
    b.addSection({".data", 1, 0x3, 0x20000000, pattern(16, 0x60)});
    b.addSection({".bss", 8, 0x3, 0x20000010, QByteArray(), 64});
    // Type 9 is a relocation section. The 1 among the last fields is sh_info, the index of the
    // section it applies to; for ".rel.data" it is 3. relocationSectionFor() is tested against
    // these links and not against the names.
    b.addSection({".rel.text", 9, 0x40, 0, QByteArray(8, '\0'), 0, 0, 1, 4, 8});
    b.addSection({".rel.data", 9, 0x40, 0, QByteArray(8, '\0'), 0, 0, 3, 4, 8});
    b.addSymbol({"f1", 0x8000, 8, 0x12, 1});
    // Shares its address with "f1" but has no type and no size, so look-ups can show which of the
    // two they prefer.
    b.addSymbol({"f1alias", 0x8000, 0, 0x10, 1});
    b.addSymbol({"label", 0x8010, 0, 0x10, 1});
    b.addSymbol({"localLabel", 0x8012, 0, 0x00, 1});
    b.addSymbol({"f2", 0x8018, 8, 0x12, 1});
    b.addSymbol({"obj1", 0x8028, 4, 0x11, 2});
    b.addSymbol({"obj2", 0x20000000, 4, 0x11, 3});
    // The mapping symbols switch at 0x8000, 0x8014 and 0x8018 in ".text" and at 0x8028 in
    // ".rodata". ".data" has none.
    b.addSymbol({"$a", 0x8000, 0, 0x00, 1});
    b.addSymbol({"$d", 0x8014, 0, 0x00, 1});
    b.addSymbol({"$a", 0x8018, 0, 0x00, 1});
    b.addSymbol({"$d", 0x8028, 0, 0x00, 2});
    if (withPrograms) {
        b.addProgram({1, 5, 0, 0x8000, 0x8000, 0, 0, 4, 1});
        b.addProgram({1, 4, 0, 0x8028, 0x8028, 0, 0, 4, 2});
        // The data segment runs at 0x20000000 but is stored at 0x8040, so virtual and physical
        // reads give different answers. Its 0x50 bytes of memory are the 16 bytes of ".data" plus
        // the 64 of ".bss"; the file holds the first 16.
        b.addProgram({1, 6, 0, 0x20000000, 0x8040, 0, 0x50, 4, 3});
        // Type 0 is not loadable. The entry has a memory range all the same, so that programAt()
        // and containsRange() can be told apart.
        b.addProgram({0, 0, 0, 0x30000000, 0x30000000, 0, 0x100, 4});
    }
    return b;
}

// Turns a missing symbol into text, so a failed comparison prints a name and a null pointer is
// never followed.
QString nameOf(const ElfSymbol *symbol)
{
    return symbol ? symbol->name : QStringLiteral("(none)");
}

// Gives an empty array when the file cannot be opened, so callers have to check for that before
// comparing.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestElfLookup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once before the other slots. The two files it loads are shared by the
    // tests below, which only query them; a test that changes one would affect those that run
    // after it.
    void initTestCase();
    void symbolAtOrBefore_data();
    void symbolAtOrBefore();
    void objectAndFunction_data();
    void objectAndFunction();
    void symbolsAt();
    void describeAddress();
    void mappingSymbolAt_data();
    void mappingSymbolAt();
    void distanceToNextSymbol();
    void programs();
    void containsRangeChecksTheEnd_data();
    void containsRangeChecksTheEnd();
    void relocationSectionFor();
    void readImageWithBuffer_data();
    void readImageWithBuffer();
    void readImageWithoutBuffer_data();
    void readImageWithoutBuffer();
    void readImageClampsToFile();
    void readImageMatchesObjcopy_data();
    void readImageMatchesObjcopy();

private:
    ElfFile m_exec;
    ElfFile m_object;
    QTemporaryDir m_dir;
};

void TestElfLookup::initTestCase()
{
    m_exec.loadImage(lookupBuilder(true).build());
    m_object.loadImage(lookupBuilder(false).build());
    QVERIFY(m_dir.isValid());
}

void TestElfLookup::symbolAtOrBefore_data()
{
    QTest::addColumn<quint64>("address");
    QTest::addColumn<QString>("symbol");
    // "f1" at 0x8000 is the lowest entry. The null symbol at address 0 must not turn up as an
    // answer here.
    QTest::newRow("below lowest") << quint64(0x7fff) << "(none)";
    QTest::newRow("exact: first of its address") << quint64(0x8000) << "f1";
    QTest::newRow("between") << quint64(0x8011) << "label";
    QTest::newRow("exact local") << quint64(0x8012) << "localLabel";
    // The size of a symbol plays no part: "obj2" covers four bytes but still answers for an
    // address far above it.
    QTest::newRow("above highest") << quint64(0xffffffff) << "obj2";
}

void TestElfLookup::symbolAtOrBefore()
{
    QFETCH(quint64, address);
    QFETCH(QString, symbol);
    QCOMPARE(nameOf(m_exec.symbolAtOrBefore(address)), symbol);
}

void TestElfLookup::objectAndFunction_data()
{
    QTest::addColumn<quint64>("address");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<bool>("globalCode");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("function");
    QTest::newRow("function only, exact") << quint64(0x8018) << false << false << "(none)" << "f2";
    // The backward search passes over symbols of the wrong kind. From 0x20000004 the nearest
    // object is "obj2", while the function search goes on down to "f2" at 0x8018, across the
    // section border.
    QTest::newRow("function only, backward") << quint64(0x20000004) << true << false << "obj2" << "f2";
    QTest::newRow("object exact") << quint64(0x8028) << false << false << "obj1" << "(none)";
    // "label" has no type, so it counts as a function only when globalCode is set, and then only
    // because it is global; "localLabel" is refused even with the flag.
    QTest::newRow("global label, no flag") << quint64(0x8010) << false << false << "(none)" << "(none)";
    QTest::newRow("global label, flag") << quint64(0x8010) << false << true << "(none)" << "label";
    QTest::newRow("local label, flag") << quint64(0x8012) << false << true << "(none)" << "(none)";
    // The search steps over "localLabel" at 0x8012 and stops at "label". Without the flag, in the
    // next row, it steps over both and reaches "f1".
    QTest::newRow("backward to label") << quint64(0x8014) << true << true << "(none)" << "label";
    QTest::newRow("backward to function") << quint64(0x8014) << true << false << "(none)" << "f1";
    QTest::newRow("below all") << quint64(0x100) << true << true << "(none)" << "(none)";
}

void TestElfLookup::objectAndFunction()
{
    QFETCH(quint64, address);
    QFETCH(bool, backward);
    QFETCH(bool, globalCode);
    QFETCH(QString, object);
    QFETCH(QString, function);
    QCOMPARE(nameOf(m_exec.objectAt(address, backward)), object);
    QCOMPARE(nameOf(m_exec.functionAt(address, backward, globalCode)), function);
}

void TestElfLookup::symbolsAt()
{
    std::vector<const ElfSymbol *> found;
    QVERIFY(m_exec.symbolsAt(0x8000, nullptr, found));
    QCOMPARE(found.size(), std::size_t(2));
    QCOMPARE(found[0]->name, QStringLiteral("f1"));
    QCOMPARE(found[1]->name, QStringLiteral("f1alias"));
    // The vector is not emptied; a section filter keeps other sections' out.
    QVERIFY(m_exec.symbolsAt(0x8028, m_exec.getSection(1), found));
    QCOMPARE(found.size(), std::size_t(2));
    std::vector<const ElfSymbol *> none;
    QVERIFY(!m_exec.symbolsAt(0x8004, nullptr, none));
    QVERIFY(m_exec.symbolsAt(0x8028, m_exec.getSection(2), none));
    QCOMPARE(none.size(), std::size_t(1));
}

void TestElfLookup::describeAddress()
{
    bool isCode = false;
    std::int32_t distance = -1;
    QVERIFY(m_exec.describeAddress(0x8004, isCode, distance));
    QVERIFY(isCode);
    // The distance runs to the next function or object: from 0x8004 to "f2" at 0x8018 is 20 bytes.
    // The untyped labels at 0x8010 and 0x8012 between them are passed over.
    QCOMPARE(distance, std::int32_t(0x8018 - 0x8004));
    QVERIFY(m_exec.describeAddress(0x802a, isCode, distance));
    QVERIFY(!isCode);
    QCOMPARE(distance, std::int32_t(0x20000000 - 0x802a));
    // Both outputs are set to values a successful call would not leave here, so the checks below
    // prove that a failed call does not touch them.
    isCode = true;
    distance = 7;
    QVERIFY(!m_exec.describeAddress(0x10, isCode, distance));
    QVERIFY(isCode);
    QCOMPARE(distance, 7);
}

void TestElfLookup::mappingSymbolAt_data()
{
    QTest::addColumn<bool>("executable");
    QTest::addColumn<quint64>("address");
    QTest::addColumn<int>("section");
    QTest::addColumn<quint64>("found"); // 0: none
    // The mapping symbol in force is the last one at or below the address,
    // also between two of them in an object without program headers.
    QTest::newRow("object exact") << false << quint64(0x8014) << 1 << quint64(0x8014);
    QTest::newRow("object between") << false << quint64(0x8016) << 1 << quint64(0x8014);
    QTest::newRow("object after last") << false << quint64(0x801c) << 1 << quint64(0x8018);
    QTest::newRow("object below first") << false << quint64(0x7ff0) << 1 << quint64(0);
    // Without program headers there is nothing to derive a section from, so the caller has to name
    // it. The executable in the next row finds the same symbol from the address alone.
    QTest::newRow("object without section") << false << quint64(0x8016) << 0 << quint64(0);
    QTest::newRow("exec without section") << true << quint64(0x8016) << 0 << quint64(0x8014);
    QTest::newRow("exec in constants") << true << quint64(0x8030) << 0 << quint64(0x8028);
    // The given section wins over the address: 0x8030 belongs to the constants, but within section
    // 1 the last mapping symbol at or below it is the one at 0x8018.
    QTest::newRow("exec other section") << true << quint64(0x8030) << 1 << quint64(0x8018);
    // 0x8024 falls in the gap between two segments. The symbol at 0x8018 is below it but must not
    // reach out of its own segment.
    QTest::newRow("exec outside segments") << true << quint64(0x8024) << 0 << quint64(0);
}

void TestElfLookup::mappingSymbolAt()
{
    QFETCH(bool, executable);
    QFETCH(quint64, address);
    QFETCH(int, section);
    QFETCH(quint64, found);
    const ElfFile &file = executable ? m_exec : m_object;
    // A section number of 0 in the row stands for a null pointer, not for the null section.
    const ElfSymbol *symbol = file.mappingSymbolAt(address, section ? file.getSection(section) : nullptr);
    QCOMPARE(symbol ? quint64(symbol->address()) : quint64(0), found);
}

void TestElfLookup::distanceToNextSymbol()
{
    // The next symbol must have a higher address, so "f1" at the same address does not count and
    // the untyped "label" at 0x8010 does, unlike in describeAddress(). The highest symbol has
    // nothing after it and gives 0.
    QCOMPARE(m_exec.distanceToNextSymbol(*m_exec.findSymbol(QStringLiteral("f1alias"))), 0x10u);
    QCOMPARE(m_exec.distanceToNextSymbol(*m_exec.findSymbol(QStringLiteral("obj2"))), 0u);
}

void TestElfLookup::programs()
{
    QCOMPARE(m_exec.programAt(0x8004), m_exec.programs()[0].get());
    // 0x2000004f is the last byte of the segment's 0x50 bytes of memory, well past its 16 bytes in
    // the file. Look-up by address goes by the memory size.
    QCOMPARE(m_exec.programAt(0x2000004f), m_exec.programs()[2].get());
    QVERIFY(!m_exec.programAt(0x20000050));
    QVERIFY(!m_exec.programAt(0x8024));
    QVERIFY(!m_exec.programAt(0x30000000)); // not loadable
    const std::uint64_t dataOffset = m_exec.programs()[2]->p_offset;
    // Look-up by file offset goes by the file size instead, so offset 15 is the last one that
    // belongs to the data segment.
    QCOMPARE(m_exec.programAtOffset(dataOffset + 15), m_exec.programs()[2].get());
    QVERIFY(!m_exec.programAtOffset(dataOffset + 16));
    QVERIFY(m_exec.containsRange(0x8000, 32));
    QVERIFY(!m_exec.containsRange(0x8000, 33));
    QVERIFY(m_exec.containsRange(0x30000010, 16)); // any program type counts
    QVERIFY(m_exec.containsRange(0x20000040, 16));
}

void TestElfLookup::containsRangeChecksTheEnd_data()
{
    QTest::addColumn<quint64>("address");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("contained");

    // Segments: 0x1000-0x10ff, and one at the top of the address space.
    QTest::newRow("inside") << quint64(0x1000) << 0x100 << true;
    // A range is allowed to end exactly at the segment's end, so an empty one may also start
    // there.
    QTest::newRow("empty range at the end") << quint64(0x1100) << 0 << true;
    QTest::newRow("one byte past") << quint64(0x1000) << 0x101 << false;
    // Added as it stands, -1 would give the end 0x107f, which lies inside the segment. The sign
    // therefore has to be checked on its own.
    QTest::newRow("negative length") << quint64(0x1080) << -1 << false;
    QTest::newRow("most negative length") << quint64(0x1080) << INT_MIN << false;
    // The sum wraps to 0x1001, an address inside the first segment. Checking the end alone would
    // accept this range.
    QTest::newRow("end wraps past zero") << quint64(0xffffffffffffffff) << 0x1002 << false;
    QTest::newRow("top segment, inside") << quint64(0xfffffffffffff000) << 0xfff << true;
    // The end would be 2^64, which wraps to 0. The row above stops one byte earlier, at the
    // highest end that can be represented.
    QTest::newRow("top segment, to the last byte") << quint64(0xfffffffffffff000) << 0x1000 << false;
}

void TestElfLookup::containsRangeChecksTheEnd()
{
    QFETCH(quint64, address);
    QFETCH(int, length);
    QFETCH(bool, contained);
    ElfImageBuilder b(true, false, 62, 2);
    b.addProgram({1, 5, 0, 0x1000, 0x1000, 0, 0x100, 4});
    // p_vaddr + p_memsz is 2^64 - 1: its last byte is outside.
    b.addProgram({1, 5, 0, 0xfffffffffffff000, 0xfffffffffffff000, 0, 0xfff, 4});
    ElfFile file;
    file.loadImage(b.build());
    // Makes sure both segments were read; without them the rows that expect false would pass for
    // the wrong reason.
    QCOMPARE(file.programs().size(), std::size_t(2));
    QCOMPARE(file.containsRange(address, length), contained);
}

void TestElfLookup::relocationSectionFor()
{
    QCOMPARE(m_exec.relocationSectionFor(m_exec.getSection(1)), m_exec.getSection(5));
    QCOMPARE(m_exec.relocationSectionFor(m_exec.getSection(3)), m_exec.getSection(6));
    QVERIFY(!m_exec.relocationSectionFor(m_exec.getSection(2)));
    QVERIFY(!m_exec.relocationSectionFor(nullptr));
    // A file that was never loaded has no sections to search and must answer null too.
    ElfFile empty;
    QVERIFY(!empty.relocationSectionFor(nullptr));
}

void TestElfLookup::readImageWithBuffer_data()
{
    QTest::addColumn<quint64>("address");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("virtualAddress");
    QTest::addColumn<bool>("useSegments");
    QTest::addColumn<QByteArray>("expected");
    // The fill byte 0xee appears in none of the patterns, so bytes that were read and bytes that
    // were left alone cannot be confused.
    const QByteArray fill(8, '\xee');
    // The 16 bytes from 0x801c are the last 4 of the code, the 8 of the gap at 0x8020 to 0x8027,
    // and the first 4 of the constants. One read may thus gather several pieces, with the fill
    // between them.
    QTest::newRow("segments straddle gap") << quint64(0x801c) << 16 << true << true
                                           << pattern(32, 0x10).mid(28) + fill + pattern(16, 0x40).left(4);
    QTest::newRow("sections straddle gap") << quint64(0x801c) << 16 << true << false
                                           << pattern(32, 0x10).mid(28) + fill + pattern(16, 0x40).left(4);
    // Four bytes come from ".data"; the other four are in the segment's memory but not in the
    // file, so they keep the fill and are not set to zero.
    QTest::newRow("segment, virtual data") << quint64(0x2000000c) << 8 << true << true
                                           << pattern(16, 0x60).mid(12) + QByteArray(4, '\xee');
    QTest::newRow("segment, physical data") << quint64(0x8040) << 4 << false << true << pattern(16, 0x60).left(4);
    // Sections have no physical address of their own. 0x8040 is found through the segment that
    // holds ".data", even when the read goes by sections.
    QTest::newRow("section, physical data") << quint64(0x8040) << 4 << false << false << pattern(16, 0x60).left(4);
    QTest::newRow("section, virtual data") << quint64(0x20000000) << 4 << true << false << pattern(16, 0x60).left(4);
    QTest::newRow("bss keeps fill") << quint64(0x20000010) << 4 << true << false << QByteArray(4, '\xee');
    QTest::newRow("nothing there") << quint64(0x10) << 4 << true << true << QByteArray(4, '\xee');
    QTest::newRow("empty") << quint64(0x8000) << 0 << true << true << QByteArray();
}

void TestElfLookup::readImageWithBuffer()
{
    QFETCH(quint64, address);
    QFETCH(int, length);
    QFETCH(bool, virtualAddress);
    QFETCH(bool, useSegments);
    QFETCH(QByteArray, expected);
    // Four extra bytes behind the requested length act as a guard. Their value differs from the
    // fill, so an overrun by either data or fill is seen.
    QByteArray buffer(length + 4, '\x55');
    const std::uint8_t *result = m_exec.readImage(address, length, virtualAddress,
                                                  reinterpret_cast<std::uint8_t *>(buffer.data()), 0xee, useSegments);
    // With a buffer the result is that buffer, even when nothing was found. Both pointers are cast
    // because they have different types and have to be compared as addresses.
    QCOMPARE(static_cast<const void *>(result), static_cast<const void *>(buffer.constData()));
    QCOMPARE(buffer.left(length), expected);
    QCOMPARE(buffer.mid(length), QByteArray(4, '\x55')); // nothing past the length
}

void TestElfLookup::readImageWithoutBuffer_data()
{
    QTest::addColumn<quint64>("address");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("virtualAddress");
    QTest::addColumn<bool>("useSegments");
    // Without a buffer the result points at stored bytes, so the whole range must lie in one piece
    // that the file holds. Otherwise the answer is null, since there is no place to put a fill.
    QTest::addColumn<QByteArray>("expected"); // empty: null
    QTest::newRow("inside code") << quint64(0x8004) << 8 << true << true << pattern(32, 0x10).mid(4, 8);
    QTest::newRow("to segment end") << quint64(0x8018) << 8 << true << true << pattern(32, 0x10).mid(24);
    // Nine bytes from 0x8018 end at 0x8021, one past the code. Nothing is shortened: a partly
    // covered range gives null.
    QTest::newRow("past segment end") << quint64(0x8018) << 9 << true << true << QByteArray();
    QTest::newRow("straddle gap") << quint64(0x801c) << 16 << true << true << QByteArray();
    QTest::newRow("section physical") << quint64(0x8044) << 4 << false << false << pattern(16, 0x64).left(4);
    QTest::newRow("bss never") << quint64(0x20000010) << 4 << true << false << QByteArray();
    // The segment covers this address in memory, but there are no file bytes to point at.
    QTest::newRow("bss in segment memory") << quint64(0x20000010) << 4 << true << true << QByteArray();
    QTest::newRow("negative length") << quint64(0x8004) << -4 << true << true << QByteArray();
    // The end wraps around to 2, so a test of the end alone could take the range for a low one.
    QTest::newRow("wraps") << quint64(0xfffffffffffffffeull) << 4 << true << true << QByteArray();
}

void TestElfLookup::readImageWithoutBuffer()
{
    QFETCH(quint64, address);
    QFETCH(int, length);
    QFETCH(bool, virtualAddress);
    QFETCH(bool, useSegments);
    QFETCH(QByteArray, expected);
    const std::uint8_t *result = m_exec.readImage(address, length, virtualAddress, nullptr, 0, useSegments);
    if (expected.isEmpty()) {
        QVERIFY(!result);
        return;
    }
    QVERIFY(result);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(result), length), expected);
}

void TestElfLookup::readImageClampsToFile()
{
    // A segment that claims more file bytes than the file holds: only the
    // bytes the file has are read, the rest keeps the fill.
    ElfImageBuilder b(false, false);
    b.addSection({".text", 1, 0x6, 0x8000, pattern(16, 0x10)});
    b.addProgram({1, 5, 0, 0x8000, 0x8000, 0, 0, 4, 1});
    QByteArray image = b.build();
    const std::uint64_t offset = b.sectionDataOffset(1);
    // The program header follows the 52-byte ELF header directly. In the 32-bit layout p_filesz is
    // at offset 16 of it and p_memsz at offset 20. Unlike a section that runs past the end, such a
    // segment does not make the load fail.
    b.patch(image, 52 + 16, 0x100000, 4); // p_filesz
    b.patch(image, 52 + 20, 0x100000, 4); // p_memsz
    ElfFile file;
    file.loadImage(image);
    const ElfProgram &p = *file.programs()[0];
    // fileBytes() is the usable size: from the segment's offset to the end of the image. Code that
    // reads segment contents should go by it and not by p_filesz.
    QCOMPARE(p.fileBytes(), std::uint64_t(image.size()) - offset);
    QByteArray buffer(0x1000, '\0');
    file.readImage(0x8000, buffer.size(), true, reinterpret_cast<std::uint8_t *>(buffer.data()), 0xaa, true);
    const int available = int(image.size() - offset);
    // The bytes after ".text" belong to other parts of the image, but the segment claims them, so
    // they are read as its contents.
    QCOMPARE(buffer.left(available), image.mid(int(offset)));
    QCOMPARE(buffer.mid(available), QByteArray(buffer.size() - available, '\xaa'));
    // The limit is exact: one byte more than the file has gives null, the full amount gives a
    // pointer.
    QVERIFY(!file.readImage(0x8000, available + 1, true, nullptr, 0, true));
    QVERIFY(file.readImage(0x8000, available, true, nullptr, 0, true));
}

void TestElfLookup::readImageMatchesObjcopy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("objcopy");
    QTest::addColumn<bool>("useSegments");
    QTest::newRow("arm le, segments") << "arm-le.elf" << "llvm-objcopy-14" << true;
    QTest::newRow("arm le, sections") << "arm-le.elf" << "llvm-objcopy-14" << false;
    QTest::newRow("arm be, segments") << "arm-be.elf" << "llvm-objcopy-14" << true;
    QTest::newRow("x86-64, sections") << "x64-exec" << "objcopy" << false;
}

void TestElfLookup::readImageMatchesObjcopy()
{
    QFETCH(QString, kind);
    QFETCH(QString, objcopy);
    QFETCH(bool, useSegments);
    // The segment and section rows use the same kind, so the suffix gives each row a directory of
    // its own and the built files do not mix.
    const QString dir = m_dir.path() + QLatin1Char('/') + QString(kind).replace(QLatin1Char('.'), QLatin1Char('_'))
        + (useSegments ? QLatin1String("_s") : QLatin1String("_c"));
    QDir().mkpath(dir);
    QString error;
    const QString path = fixtures::build(dir, kind, error);
    QVERIFY2(!path.isEmpty(), qPrintable(error));
    const QString binary = path + QLatin1String(".bin");
    const ToolResult r = runTool(objcopy, {QStringLiteral("-O"), QStringLiteral("binary"), path, binary});
    QVERIFY2(r.ok, qPrintable(r.error));
    const QByteArray expected = readFile(binary);
    // An empty array would let the loop over the expected bytes pass without comparing anything.
    QVERIFY(!expected.isEmpty());

    ElfFile file;
    file.load(path);
    // objcopy's output starts at the lowest load address of the allocated
    // sections with contents, and fills gaps with zero.
    std::uint64_t start = ~std::uint64_t{0};
    for (std::uint32_t i = 0; i < file.getSectionCount(); ++i) {
        const ElfSection *s = file.getSection(i);
        // Flag 2 means the section occupies memory and type 8 that it has no file contents; such
        // sections and empty ones add nothing to the binary, so they must not lower the start
        // address.
        if ((s->sh_flags & 2) && s->sh_type != 8 && s->sh_size != 0) {
            std::uint64_t load = s->sh_addr;
            for (const auto &p : file.programs()) {
                // The segment is found by file offset, because virtual and load addresses may
                // differ. A section that no segment holds keeps its own address.
                if (p->p_type == 1 && p->p_filesz && p->p_offset <= s->sh_offset && s->sh_offset < p->p_offset + p->p_filesz) {
                    // Moves the section by the distance between the segment's physical and virtual
                    // address. With the numbers of the hand-built image, 0x20000000 + 0x8040 -
                    // 0x20000000 gives 0x8040. The unsigned arithmetic comes out right even if a
                    // step wraps.
                    load = s->sh_addr + p->p_paddr - p->p_vaddr;
                    break;
                }
            }
            start = std::min(start, load);
        }
    }
    // Preset to 1 while the read fills gaps with 0, so a byte that readImage() left untouched
    // differs from objcopy's zero.
    QByteArray image(expected.size(), '\x01');
    // Reads by physical address, because objcopy lays out its output by load address.
    file.readImage(start, std::int32_t(image.size()), false, reinterpret_cast<std::uint8_t *>(image.data()), 0,
                   useSegments);
    if (useSegments) {
        // Segments may also hold headers beside the sections; compare where
        // objcopy has section bytes (not zero).
        for (int i = 0; i < expected.size(); ++i) {
            if (expected[i] != '\0')
                QCOMPARE(image[i], expected[i]);
        }
    } else {
        QCOMPARE(image, expected);
    }
}

QTEST_GUILESS_MAIN(TestElfLookup)
#include "tst_elflookup.moc"
