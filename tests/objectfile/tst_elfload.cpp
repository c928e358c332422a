// Loading of ELF images written byte by byte: layouts, counts taken from
// section 0, symbol lists, ARM addresses, and malformed images, which must
// give a clear HException naming the file.
#include "elfimagebuilder.h"

#include "objectfile/elffile.h"
#include "support/hexception.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>
#include <memory>

namespace {
// Code at 0x8000, data at 0x20000000, a note without flags, .bss.
ElfImageBuilder standardBuilder(bool is64, bool big, std::uint16_t machine = 40)
{
    // Sections added here get indexes 1 to 4, because index 0 is the null section. The symbol
    // table, its string table and the section name table follow as 5, 6 and 7, so a standard image
    // has 8 sections. The tests below use these numbers directly, so adding or moving a section
    // here shifts them.
    ElfImageBuilder b(is64, big, machine);
    b.addSection({".text", 1, 0x6, 0x8000, QByteArray(32, '\x11')});
    b.addSection({".data", 1, 0x3, 0x20000000, QByteArray(16, '\x22')});
    b.addSection({".comment", 1, 0, 0, QByteArray("made by hand", 13)});
    b.addSection({".bss", 8, 0x3, 0x20000010, QByteArray(), 64});
    // The fields are name, value, size, st_info and section index. In st_info the high four bits
    // are the binding and the low four the type: 0x12 is a global function, 0x11 a global object,
    // 0x10 a global without type, 0x00 a local without type. Symbol 0 is the null entry, so "main"
    // is symbol 1 and "extended" symbol 11.
    b.addSymbol({"main", 0x8001, 20, 0x12, 1});
    b.addSymbol({"counter", 0x20000000, 4, 0x11, 2});
    b.addSymbol({".Llocal", 0x8004, 0, 0x00, 1});
    b.addSymbol({"!odd", 0x8006, 0, 0x00, 1});
    b.addSymbol({"$t", 0x8000, 0, 0x00, 1});
    b.addSymbol({"$d", 0x20000000, 0, 0x00, 2});
    b.addSymbol({"$x", 0, 0, 0x00, 3});   // a section without program content
    // 0xfff1 marks an absolute symbol, which belongs to no section.
    b.addSymbol({"$a", 0, 0, 0x00, 0xfff1});
    b.addSymbol({"undefinedThing", 0, 0, 0x10, 0});
    b.addSymbol({"absoluteThing", 0x1234, 0, 0x11, 0xfff1});
    // 0xffff says that the real section index is kept in ".symtab_shndx". This image has no such
    // section, so the symbol stays without a section while the load still succeeds.
    b.addSymbol({"extended", 0x8010, 0, 0x12, 0xffff});
    b.setEntry(0x8001);
    return b;
}

// Reduces a symbol list to its names in list order, so one comparison checks both which symbols
// are present and how they are sorted.
QStringList names(const std::vector<const ElfSymbol *> &list)
{
    QStringList out;
    for (const ElfSymbol *s : list)
        out << s->name;
    return out;
}

// Writes the image to path, loads it from there and returns the text of the HException, or an
// empty string when the load succeeds. A failed write comes back as a text too, so it shows up as
// a mismatch in the caller and is not taken for a clean load.
QString loadError(const QByteArray &image, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
        return QStringLiteral("cannot write fixture");
    // Closing flushes the bytes to disk; without it the loader could see a shorter file and report
    // a truncation that the image does not have.
    file.close();
    try {
        ElfFile elf;
        elf.load(path);
    } catch (const HException &e) {
        return QString::fromStdString(e.message);
    }
    return QString();
}
} // namespace

using Mutation = std::function<void(const ElfImageBuilder &, QByteArray &)>;
// Lets QVariant carry the function object, which addColumn and QFETCH need to hand a Mutation from
// malformed_data() to malformed(). The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Mutation)

class TestElfLoad : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once for
    // each row it added. The two are tied by name alone, so they must be renamed together, and so
    // must the column names used by QFETCH.
    void classAndByteOrder_data();
    void classAndByteOrder();
    void sectionCountsFromSectionZero();
    void symbolLists_data();
    void symbolLists();
    void armAddresses_data();
    void armAddresses();
    void demangledLookup();
    void extendedSectionIndexes();
    void malformed_data();
    void malformed();
    void emptyFileIsNotElf();
    void withoutSectionTable();
    void nobitsAtEndOfImage();
    void reloadReplaces();
    void clearEmpties();
    void saveRoundTrip_data();
    void saveRoundTrip();
};

void TestElfLoad::classAndByteOrder_data()
{
    // eiClass and eiData are the bytes written into the image; is64 and big are the layout the
    // builder uses and also the answer expected from the loader. They are separate columns because
    // the odd values 0 and 3 cannot be produced from two flags.
    QTest::addColumn<int>("eiClass");
    QTest::addColumn<int>("eiData");
    QTest::addColumn<bool>("is64");
    QTest::addColumn<bool>("big");
    // Class 1 is the 32-bit layout, every other value the 64-bit one; data 1
    // is little-endian, every other value big-endian.
    QTest::newRow("32 le") << 1 << 1 << false << false;
    QTest::newRow("32 be") << 1 << 2 << false << true;
    QTest::newRow("64 le") << 2 << 1 << true << false;
    QTest::newRow("64 be") << 2 << 2 << true << true;
    // The body is built in the 64-bit layout and then labelled class 0. A loader that took 0 for
    // 32-bit would read the header fields at wrong offsets and fail the later checks, not just the
    // is64Bit() one.
    QTest::newRow("class 0") << 0 << 1 << true << false;
    QTest::newRow("class 3") << 3 << 1 << true << false;
    QTest::newRow("data 0") << 1 << 0 << false << true;
    QTest::newRow("data 3") << 2 << 3 << true << true;
}

void TestElfLoad::classAndByteOrder()
{
    QFETCH(int, eiClass);
    QFETCH(int, eiData);
    QFETCH(bool, is64);
    QFETCH(bool, big);
    QByteArray image = standardBuilder(is64, big).build();
    // Bytes 4 and 5 of the identification are the class and the data encoding. They are single
    // bytes, so they can be overwritten without regard to byte order.
    image[4] = char(eiClass);
    image[5] = char(eiData);
    ElfFile file;
    QVERIFY(file.loadImage(image));
    QCOMPARE(file.is64Bit(), is64);
    QCOMPARE(file.isBigEndian(), big);
    // The entry point is reported as stored, with its low bit still set; the clearing done for
    // function symbols does not apply to it.
    QCOMPARE(file.e_entry, std::uint64_t(0x8001));
    QCOMPARE(file.e_machine, std::uint16_t(40));
    QCOMPARE(file.getSectionCount(), 8u);
    QCOMPARE(file.getSection(1)->name, QStringLiteral(".text"));
    QCOMPARE(file.getSection(2)->sh_addr, std::uint64_t(0x20000000));
    // A section of type 8 has a size in memory but no bytes in the file, so the size is 64 while
    // the data pointer is null. Code that walks section data has to test the pointer and not the
    // size.
    QCOMPARE(file.getSection(4)->sh_size, std::uint64_t(64));
    QVERIFY(!file.getSection(4)->data);
    QCOMPARE(file.getSection(1)->data[0], std::uint8_t(0x11));
    QVERIFY(file.findSymbol(QStringLiteral("counter")));
    QCOMPARE(file.findSymbol(QStringLiteral("counter"))->st_size, std::uint64_t(4));
    // An image loaded from memory has no file behind it, so the path is empty. The error messages
    // of such a load end in an empty path for the same reason.
    QCOMPARE(file.path(), QString());
}

void TestElfLoad::sectionCountsFromSectionZero()
{
    ElfImageBuilder b = standardBuilder(false, false);
    QByteArray image = b.build();
    // e_shnum 0: the count is section 0's sh_size; e_shstrndx 0xffff: the
    // name table index is section 0's sh_link.
    b.patch(image, b.e_shnumAt(), 0, 2);
    b.patch(image, b.e_shstrndxAt(), 0xffff, 2);
    // The last argument of patch() is the field width in bytes: 2 for the counts in the ELF
    // header, 4 for the 32-bit section header fields here. The 8 is the true number of sections,
    // so the image means the same as before, expressed through section 0.
    b.patch(image, b.sectionHeaderOffset(0) + b.sh_sizeAt(), 8, 4);
    b.patch(image, b.sectionHeaderOffset(0) + b.sh_linkAt(), std::uint64_t(b.shstrtabIndex()), 4);
    ElfFile file;
    file.loadImage(image);
    QCOMPARE(file.getSectionCount(), 8u);
    QCOMPARE(file.getSection(7)->name, QStringLiteral(".shstrtab"));
    QVERIFY(file.findSection(QStringLiteral(".text")));

    // A name table index past the count leaves every section unnamed.
    b.patch(image, b.sectionHeaderOffset(0) + b.sh_linkAt(), 99, 4);
    ElfFile unnamed;
    unnamed.loadImage(image);
    QCOMPARE(unnamed.getSectionCount(), 8u);
    QVERIFY(unnamed.sectionsByName().empty());
    QVERIFY(unnamed.getSection(1)->name.isEmpty());
    // The symbol table is looked up by its name, so losing the names also loses the symbols,
    // though the table itself is still in the image.
    QCOMPARE(unnamed.getSymbolCount(), 0u); // no ".symtab" by name
}

void TestElfLoad::symbolLists_data()
{
    QTest::addColumn<bool>("is64");
    QTest::addColumn<bool>("big");
    QTest::newRow("32 le") << false << false;
    QTest::newRow("64 be") << true << true;
}

void TestElfLoad::symbolLists()
{
    QFETCH(bool, is64);
    QFETCH(bool, big);
    ElfFile file;
    file.loadImage(standardBuilder(is64, big).build());
    // Eleven symbols were added, and the null entry at index 0 is counted as well.
    QCOMPARE(file.getSymbolCount(), 12u);
    QCOMPARE(file.getSymbol(0)->name, QString());
    QCOMPARE(file.getSymbol(3)->name, QStringLiteral(".Llocal"));
    QCOMPARE(file.getSymbol(11)->index, 11u);
    // Valid indexes run from 0 to 11; an index equal to the count gives null and does not throw.
    QVERIFY(!file.getSymbol(12));
    // '.' and '!' names and mapping symbols stay out of the name and address
    // lists; an undefined symbol is in section 0, an absolute one and an
    // extended index without ".symtab_shndx" in none.
    QCOMPARE(names(file.symbolsByName()),
             QStringList({"absoluteThing", "counter", "extended", "main", "undefinedThing"}));
    // Sorted by address: "undefinedThing" at 0, "main" at 0x8000 after its low bit is cleared,
    // "counter" at 0x20000000. "extended" and "absoluteThing" are missing because they have no
    // section, although both can be found by name.
    QCOMPARE(names(file.symbolsByAddress()), QStringList({"undefinedThing", "main", "counter"}));
    // Accepted mapping symbols: those in sections with program content.
    QCOMPARE(names(file.mappingSymbols()), QStringList({"$t", "$d"}));
    QCOMPARE(names(file.getSection(1)->mappingSymbols), QStringList({"$t"}));
    QCOMPARE(names(file.getSection(2)->mappingSymbols), QStringList({"$d"}));
    QVERIFY(file.getSection(3)->mappingSymbols.empty());
    QVERIFY(!file.sectionOf(*file.findSymbol(QStringLiteral("extended"))));
    QVERIFY(!file.sectionOf(*file.findSymbol(QStringLiteral("absoluteThing"))));
    // An undefined symbol has section index 0, so it yields the null section and not a null
    // pointer. Callers that want to know whether a symbol is defined cannot rely on a null test
    // alone.
    QCOMPARE(file.sectionOf(*file.findSymbol(QStringLiteral("undefinedThing"))), file.getSection(0));
    QCOMPARE(file.stringTable(), file.findSection(QStringLiteral(".strtab")));
    // Offset 0 of the string table is the NUL of the empty name, so the first added name starts at
    // offset 1.
    QCOMPARE(file.stringAt(1).toByteArray(), QByteArray("main"));
    QVERIFY(file.getSection(1)->hasProgramContent);
    QVERIFY(file.getSection(4)->hasProgramContent);
    QVERIFY(!file.getSection(3)->hasProgramContent);
    QVERIFY(file.findSymbol(QStringLiteral("main"))->isNotGnuLto());
}

void TestElfLoad::armAddresses_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<quint64>("offset");
    QTest::addColumn<quint64>("limit");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<quint64>("address");
    // codeKind as the rows use it: 0 for an ARM function, 1 for a Thumb one, 2 for an object, and
    // -1 when the symbol is not an ARMElfSymbol at all.
    QTest::addColumn<int>("codeKind");

    // For a function the low bit selects Thumb and is removed from the address: 0x8001 becomes
    // 0x8000 with kind 1. An object at the same value keeps it, since there an odd address is
    // simply an odd address.
    QTest::newRow("thumb function") << 40 << quint64(0) << quint64(0) << quint64(0x8001) << 2 << quint64(0x8000) << 1;
    QTest::newRow("arm function") << 40 << quint64(0) << quint64(0) << quint64(0x8000) << 2 << quint64(0x8000) << 0;
    QTest::newRow("object") << 40 << quint64(0) << quint64(0) << quint64(0x8001) << 1 << quint64(0x8001) << 2;
    // Type 13 is Thumb by its type alone, so the low bit carries no information and stays in the
    // address.
    QTest::newRow("type 13") << 40 << quint64(0) << quint64(0) << quint64(0x8001) << 13 << quint64(0x8001) << 1;
    QTest::newRow("type 15") << 40 << quint64(0) << quint64(0) << quint64(0x8000) << 15 << quint64(0x8000) << 1;
    // A value below the limit is moved by the offset: 0x8000 is under 0x10000, so it becomes
    // 0x8000 + 0x1000 = 0x9000. The next row lies at 0x20000, above the limit, and stays where it
    // is.
    QTest::newRow("below limit moved") << 40 << quint64(0x1000) << quint64(0x10000) << quint64(0x8000) << 1
                                       << quint64(0x9000) << 2;
    QTest::newRow("above limit kept") << 40 << quint64(0x1000) << quint64(0x10000) << quint64(0x20000) << 1
                                      << quint64(0x20000) << 2;
    // A limit of 0 means no limit, not that nothing is moved. The sum 0xfffff000 + 0x1000 needs 33
    // bits, so the row also shows that addresses are computed in 64 bits and do not wrap to 0 for
    // a 32-bit file.
    QTest::newRow("no limit moves all") << 40 << quint64(0x1000) << quint64(0) << quint64(0xfffff000) << 1
                                        << quint64(0x100000000) << 2;
    // For another machine neither the offset nor the low-bit rule applies, even though an offset
    // was passed in and the symbol is a function.
    QTest::newRow("not arm: raw value") << 3 << quint64(0x1000) << quint64(0) << quint64(0x8001) << 2
                                        << quint64(0x8001) << -1;
}

void TestElfLoad::armAddresses()
{
    QFETCH(int, machine);
    QFETCH(quint64, offset);
    QFETCH(quint64, limit);
    QFETCH(quint64, value);
    QFETCH(int, type);
    QFETCH(quint64, address);
    QFETCH(int, codeKind);
    ElfImageBuilder b(false, false, std::uint16_t(machine));
    b.addSection({".text", 1, 0x6, 0x8000, QByteArray(8, '\0')});
    // 0x10 makes the symbol global and the low four bits take the type from the row, so type 13
    // gives 0x1d. The value is kept even where the row's address differs from it.
    b.addSymbol({"thing", value, 4, std::uint8_t(0x10 | type), 1});
    // Offset and limit are given to the constructor, so they are in place before loadImage() reads
    // the symbols.
    ElfFile file(false, offset, limit);
    file.loadImage(b.build());
    const ElfSymbol *symbol = file.findSymbol(QStringLiteral("thing"));
    QVERIFY(symbol);
    QCOMPARE(quint64(symbol->address()), address);
    // address() is the adjusted value; st_value must remain what the file holds, or saving and
    // dumping would show something else.
    QCOMPARE(quint64(symbol->st_value), value);
    const auto *arm = dynamic_cast<const ARMElfSymbol *>(symbol);
    QCOMPARE(arm != nullptr, codeKind >= 0);
    if (arm)
        QCOMPARE(int(arm->codeKind), codeKind);
}

void TestElfLoad::demangledLookup()
{
    ElfImageBuilder b(true, false, 62);
    b.addSection({".text", 1, 0x6, 0x1000, QByteArray(8, '\0')});
    b.addSymbol({"_Z3addii", 0x1000, 4, 0x12, 1});
    b.addSymbol({"_ZN2ns5twiceEi", 0x1004, 4, 0x12, 1});
    const QByteArray image = b.build();
    // The constructor flag turns demangling on. The demangled text then takes the place of the
    // symbol's name, which is why the mangled name is no longer found; with the flag off it is the
    // other way round.
    ElfFile on(true);
    on.loadImage(image);
    QVERIFY(on.findSymbol(QStringLiteral("add(int, int)")));
    QVERIFY(on.findSymbol(QStringLiteral("ns::twice(int)")));
    QVERIFY(!on.findSymbol(QStringLiteral("_Z3addii")));
    ElfFile off(false);
    off.loadImage(image);
    QVERIFY(off.findSymbol(QStringLiteral("_Z3addii")));
    QVERIFY(!off.findSymbol(QStringLiteral("add(int, int)")));
}

void TestElfLoad::extendedSectionIndexes()
{
    // Symbols with st_shndx 0xffff keep their section index in
    // ".symtab_shndx", one 32-bit word (file byte order) per symbol.
    for (bool big : {false, true}) {
        // Builds the same image with the index table cut to the given number of words. Symbols are
        // null (0), "near" (1), "far" (2) and "plain" (3), so "far" needs word 2, and therefore a
        // table of at least three words.
        const auto build = [big](int words) {
            ElfImageBuilder b(false, big);
            b.addSection({".text", 1, 0x6, 0x8000, QByteArray(8, '\0')});
            b.addSection({".data", 1, 0x3, 0x20000000, QByteArray(8, '\0')});
            QByteArray table;
            // Word 2 holds section index 2, ".data", for "far". Written byte by byte, the value 2
            // becomes 00 00 00 02 in a big-endian file and 02 00 00 00 in a little-endian one.
            for (std::uint32_t v : {0u, 0u, 2u, 0u}) {
                for (int i = 0; i < 4; ++i)
                    table += char(v >> (8 * (big ? 3 - i : i)));
            }
            // Type 18 is the extended index section. Its link field is 4, the index the symbol
            // table gets after the three added sections, so adding another section to this image
            // means changing that number.
            b.addSection({".symtab_shndx", 18, 0, 0, table.left(4 * words), 0, 4, 0, 4, 4});
            b.addSymbol({"near", 0x8000, 4, 0x12, 1});
            b.addSymbol({"far", 0x20000000, 4, 0x11, 0xffff});
            b.addSymbol({"plain", 0x20000004, 4, 0x11, 2});
            return b.build();
        };
        ElfFile file;
        file.loadImage(build(4));
        const ElfSymbol *far = file.findSymbol(QStringLiteral("far"));
        QVERIFY(far);
        QCOMPARE(file.sectionOf(*far), file.getSection(2));
        // With its section resolved, "far" takes its place in the address list, unlike "extended"
        // in the standard image.
        QCOMPARE(names(file.symbolsByAddress()), QStringList({"near", "far", "plain"}));

        // A table too short for the symbol that needs it.
        try {
            ElfFile bad;
            // Two words cover symbols 0 and 1, so the word for "far" lies past the end.
            bad.loadImage(build(2));
            QFAIL("no exception");
        } catch (const HException &e) {
            QCOMPARE(QString::fromStdString(e.message), QStringLiteral("invalid extended section index in ELF file: "));
        }
        // Shorter still, but only for symbols that do not need it: fine.
        ElfFile fine;
        // Three words reach up to "far". "plain" has index 3 but an ordinary section number, so
        // its missing word must not matter.
        fine.loadImage(build(3));
        QCOMPARE(fine.sectionOf(*fine.findSymbol(QStringLiteral("far"))), fine.getSection(2));
    }
}

void TestElfLoad::malformed_data()
{
    // Each row damages one thing in a sound 32-bit little-endian image. The message column is the
    // text before the path; malformed() adds the path where one is expected.
    QTest::addColumn<Mutation>("mutate");
    QTest::addColumn<QString>("message");
    const QString truncated = QStringLiteral("truncated ELF file: ");

    // The 32-bit ELF header is 52 bytes long, so 40 bytes pass the identification but end inside
    // the header.
    QTest::newRow("shorter than header") << Mutation([](const ElfImageBuilder &, QByteArray &i) { i.truncate(40); })
                                         << truncated;
    QTest::newRow("ident only") << Mutation([](const ElfImageBuilder &, QByteArray &i) { i.truncate(16); }) << truncated;
    // An offset equal to the image size is already outside, even though the standard image adds no
    // program header.
    QTest::newRow("phoff past end") << Mutation([](const ElfImageBuilder &b, QByteArray &i) {
        b.patch(i, b.e_phoffAt(), std::uint64_t(i.size()), 4);
    }) << truncated;
    // 65535 entries of 32 bytes each would need about 2 MB, far more than the image holds.
    QTest::newRow("huge program count") << Mutation([](const ElfImageBuilder &b, QByteArray &i) {
        b.patch(i, b.e_phnumAt(), 0xffff, 2);
    }) << truncated;
    // The eight headers take 8 * 40 = 0x140 bytes. A 32-bit sum of 0xfffffff0 + 0x140 would wrap
    // to 0x130 and seem to fit, so this row guards the width of the range check.
    QTest::newRow("shoff past end") << Mutation([](const ElfImageBuilder &b, QByteArray &i) {
        b.patch(i, b.e_shoffAt(), 0xfffffff0, 4);
    }) << truncated;
    // The table starts inside the image, but there is room for two headers and not for the eight
    // that the header announces.
    QTest::newRow("section table runs past end") << Mutation([](const ElfImageBuilder &b, QByteArray &i) {
        b.patch(i, b.e_shoffAt(), std::uint64_t(i.size()) - b.sectionHeaderSize() * 2, 4);
    }) << truncated;
    // With e_shnum 0 the count comes from section 0. 0xffffffff headers of 40 bytes would be over
    // 170 GB, so the count has to be held against the image size before it is used.
    QTest::newRow("huge count from section 0") << Mutation([](const ElfImageBuilder &b, QByteArray &i) {
        b.patch(i, b.e_shnumAt(), 0, 2);
        b.patch(i, b.sectionHeaderOffset(0) + b.sh_sizeAt(), 0xffffffff, 4);
    }) << truncated;
    // A section with file contents must start inside the image even when its size is 0.
    // nobitsAtEndOfImage() shows the exception for sections without contents.
    QTest::newRow("section at image end") << Mutation([](const ElfImageBuilder &b, QByteArray &i) {
        b.patch(i, b.sectionHeaderOffset(3) + b.sh_offsetAt(), std::uint64_t(i.size()), 4);
        b.patch(i, b.sectionHeaderOffset(3) + b.sh_sizeAt(), 0, 4);
    }) << truncated;
    QTest::newRow("section runs past end") << Mutation([](const ElfImageBuilder &b, QByteArray &i) {
        b.patch(i, b.sectionHeaderOffset(1) + b.sh_sizeAt(), 0xfffffff0, 4);
    }) << truncated;
    // sh_name is the first field of a section header, so the header's own offset is the place to
    // patch.
    QTest::newRow("section name past table") << Mutation([](const ElfImageBuilder &b, QByteArray &i) {
        b.patch(i, b.sectionHeaderOffset(2), 0x7fffffff, 4);
    }) << QStringLiteral("string offset outside its string table in ELF file: ");
    QTest::newRow("section name unterminated") << Mutation([](const ElfImageBuilder &b, QByteArray &i) {
        // The last byte of the name table is the NUL after ".shstrtab".
        const auto at = b.sectionDataOffset(b.shstrtabIndex());
        // ".shstrtab" has nine characters, so adding 9 to where it starts gives the position of
        // its NUL. The result is an index into the image, not a length.
        const int size = i.indexOf(QByteArray(".shstrtab"), int(at)) + 9;
        i[size] = 'x';
    }) << QStringLiteral("unterminated string in ELF file: ");
    // Section 1 is ".text", a real section of the wrong type. This message carries no path, so
    // malformed() treats it apart.
    QTest::newRow("name table not a string table") << Mutation([](const ElfImageBuilder &b, QByteArray &i) {
        b.patch(i, b.e_shstrndxAt(), 1, 2);
    }) << QStringLiteral("not a string section");
    // The number of symbols is the table size divided by the entry size, so 0 must be refused
    // before any division.
    QTest::newRow("symbol entry size 0") << Mutation([](const ElfImageBuilder &b, QByteArray &i) {
        b.patch(i, b.sectionHeaderOffset(b.symtabIndex()) + b.sh_entsizeAt(), 0, 4);
    }) << QStringLiteral("invalid symbol table in ELF file: ");
    // A 32-bit symbol takes 16 bytes; entries of 8 would make the reader run into the next one.
    QTest::newRow("symbol entry too small") << Mutation([](const ElfImageBuilder &b, QByteArray &i) {
        b.patch(i, b.sectionHeaderOffset(b.symtabIndex()) + b.sh_entsizeAt(), 8, 4);
    }) << QStringLiteral("invalid symbol table in ELF file: ");
    QTest::newRow("symbol table without bits") << Mutation([](const ElfImageBuilder &b, QByteArray &i) {
        b.patch(i, b.sectionHeaderOffset(b.symtabIndex()) + b.sh_typeAt(), 8, 4);
    }) << QStringLiteral("invalid symbol table in ELF file: ");
    // One symbol size past the table start is symbol 1, since symbol 0 is the null entry; st_name
    // is its first field.
    QTest::newRow("symbol name past table") << Mutation([](const ElfImageBuilder &b, QByteArray &i) {
        b.patch(i, b.sectionDataOffset(b.symtabIndex()) + b.symbolSize(), 0x10000, 4);
    }) << QStringLiteral("string offset outside the string table in ELF file: ");
    QTest::newRow("symbol name unterminated") << Mutation([](const ElfImageBuilder &b, QByteArray &i) {
        const int nul = int(b.sectionDataOffset(b.strtabIndex() + 1)) - 1;
        // Padding may follow the table: find its last NUL from the start.
        int last = int(b.sectionDataOffset(b.strtabIndex()));
        // Each NUL followed by another byte marks the start of a new string, so last ends up at
        // the final name. For "\0main\0counter\0" it goes from 0 to 1 and then 6; adding the
        // length 7 gives 13, the closing NUL, which is then overwritten so that the name runs out
        // of the table.
        for (int k = last; k < nul; ++k) {
            if (i[k] == '\0' && k + 1 < nul && i[k + 1] != '\0')
                last = k + 1;
        }
        i[last + int(qstrlen(i.constData() + last))] = 'x';
    }) << QStringLiteral("unterminated string in ELF file: ");
}

void TestElfLoad::malformed()
{
    QFETCH(Mutation, mutate);
    QFETCH(QString, message);
    // Fixed to 32-bit little-endian because the rows patch four-byte fields.
    ElfImageBuilder b = standardBuilder(false, false);
    QByteArray image = b.build();
    mutate(b, image);
    QTemporaryDir dir;
    const QString path = dir.path() + QLatin1String("/bad.elf");
    const QString error = loadError(image, path);
    QCOMPARE(error, message == QLatin1String("not a string section") ? message : message + path);

    // Loaded from memory the message carries an empty path.
    ElfFile file;
    try {
        file.loadImage(image);
        QFAIL("no exception");
    } catch (const HException &e) {
        QCOMPARE(QString::fromStdString(e.message), message);
    }

    // The form that answers instead of throwing reports the same fault.
    auto copy = std::make_unique<std::uint8_t[]>(std::size_t(image.size()));
    std::memcpy(copy.get(), image.constData(), std::size_t(image.size()));
    ElfFile answered;
    // parseImage() takes over the buffer, hence the copy: the QByteArray keeps its own memory and
    // could not give it away.
    const Expected<void> outcome = answered.parseImage(std::move(copy), std::uint64_t(image.size()));
    QVERIFY(!outcome);
    QCOMPARE(QString::fromStdString(outcome.error().message), message);
}

void TestElfLoad::emptyFileIsNotElf()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QLatin1String("/empty.elf");
    // Fewer than four bytes, or none, cannot hold the magic, so the file is not ELF. As soon as
    // the whole magic is there, the fault is called a truncation instead.
    QCOMPARE(loadError(QByteArray(), path), QStringLiteral("invalid ELF file: ") + path);
    // The literal is split because a hex escape takes as many hex digits as follow; in one piece
    // the E would become part of the escape.
    QCOMPARE(loadError(QByteArray("\x7f" "EL", 3), path), QStringLiteral("invalid ELF file: ") + path);
    QCOMPARE(loadError(QByteArray("\x7f" "ELF", 4), path), QStringLiteral("truncated ELF file: ") + path);
    const QString missing = dir.path() + QLatin1String("/missing.elf");
    ElfFile file;
    try {
        file.load(missing);
        QFAIL("no exception");
    } catch (const HException &e) {
        QCOMPARE(QString::fromStdString(e.message), QStringLiteral("cannot open ") + missing);
    }
    try {
        // A directory must be refused as such, with its own reason after the path.
        file.load(dir.path());
        QFAIL("no exception");
    } catch (const HException &e) {
        QCOMPARE(QString::fromStdString(e.message), QStringLiteral("cannot open ") + dir.path()
                                                        + QStringLiteral(": not a regular file"));
    }
    bool is64 = false;
    QVERIFY(!ElfFile::isElfFile(missing, &is64));
    QVERIFY(!ElfFile::isElfFile(dir.path(), &is64));
    // path now holds the four magic bytes from the last loadError() call. isElfFile() wants more
    // than these, while isElfImage() below is satisfied by the magic alone.
    QVERIFY(!ElfFile::isElfFile(path, &is64));
    QVERIFY(ElfFile::isElfImage(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t *>("\x7f" "ELF"), 4)));
    QVERIFY(!ElfFile::isElfImage(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t *>("\x7f" "EL"), 3)));
}

void TestElfLoad::withoutSectionTable()
{
    ElfImageBuilder b = standardBuilder(true, false);
    QByteArray image = b.build();
    // With no table offset there is no section 0 to ask, so a count of 0 really means no sections
    // here, in contrast to sectionCountsFromSectionZero(). The offset field is 8 bytes wide in the
    // 64-bit layout.
    b.patch(image, b.e_shoffAt(), 0, 8);
    b.patch(image, b.e_shnumAt(), 0, 2);
    ElfFile file;
    file.loadImage(image);
    QCOMPARE(file.getSectionCount(), 0u);
    QCOMPARE(file.getSymbolCount(), 0u);
    QVERIFY(!file.getSection(0));
}

void TestElfLoad::nobitsAtEndOfImage()
{
    ElfImageBuilder b = standardBuilder(false, false);
    QByteArray image = b.build();
    // Section 4 is ".bss". Its offset points at no bytes, so one equal to the image size is
    // accepted.
    b.patch(image, b.sectionHeaderOffset(4) + b.sh_offsetAt(), std::uint64_t(image.size()), 4);
    ElfFile file;
    file.loadImage(image);
    QCOMPARE(file.getSection(4)->sh_offset, std::uint64_t(image.size()));
}

void TestElfLoad::reloadReplaces()
{
    ElfFile file;
    file.loadImage(standardBuilder(false, false).build());
    // The second image differs in class, byte order and machine, so any of these left over from
    // the first load would make it unreadable.
    ElfImageBuilder other(true, true, 62);
    other.addSection({".other", 1, 0x2, 0x100, QByteArray(4, 'o')});
    file.loadImage(other.build());
    QCOMPARE(file.e_machine, std::uint16_t(62));
    QVERIFY(!file.findSection(QStringLiteral(".text")));
    QVERIFY(file.findSection(QStringLiteral(".other")));
    // What remains is the null entry of the new image, which has no symbols of its own.
    QCOMPARE(file.getSymbolCount(), 1u);
}

void TestElfLoad::clearEmpties()
{
    ElfFile file;
    file.loadImage(standardBuilder(false, false).build());
    file.clearSymbols();
    QCOMPARE(file.getSymbolCount(), 0u);
    QVERIFY(file.mappingSymbols().empty());
    // The lists in the sections hold plain pointers to symbols, so they have to be emptied
    // together with the symbols. The sections themselves stay until clear().
    QVERIFY(file.getSection(1)->mappingSymbols.empty());
    QCOMPARE(file.getSectionCount(), 8u);
    file.clear();
    QCOMPARE(file.getSectionCount(), 0u);
    QVERIFY(file.programs().empty());
    QVERIFY(!file.stringTable());
    QCOMPARE(file.imageLength(), std::uint64_t(0));
}

void TestElfLoad::saveRoundTrip_data()
{
    QTest::addColumn<bool>("is64");
    QTest::addColumn<bool>("big");
    QTest::newRow("32 le") << false << false;
    QTest::newRow("32 be") << false << true;
    QTest::newRow("64 le") << true << false;
    QTest::newRow("64 be") << true << true;
}

void TestElfLoad::saveRoundTrip()
{
    QFETCH(bool, is64);
    QFETCH(bool, big);
    ElfImageBuilder b = standardBuilder(is64, big);
    // The final 1 ties the program header to section 1, and the zero offset and sizes are filled
    // in from that section. The round trip thus covers program headers as well.
    b.addProgram({1, 5, 0, 0x8000, 0x8000, 0, 0, 4, 1});
    const QByteArray image = b.build();
    QTemporaryDir dir;
    const QString path = dir.path() + QLatin1String("/saved.elf");
    ElfFile file;
    file.loadImage(image);
    // Unchanged fields are written back as they were read.
    file.save(path);
    QFile unchanged(path);
    QVERIFY(unchanged.open(QIODevice::ReadOnly));
    QCOMPARE(unchanged.readAll(), image);

    file.e_entry = 0x0a0b0c0d;
    file.save(path);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray after = saved.readAll();
    QByteArray expected = image;
    // e_entry lies at offset 24 in both classes: 16 identification bytes, two 2-byte fields and
    // one 4-byte field. Only its width differs.
    b.patch(expected, 24, 0x0a0b0c0d, is64 ? 8 : 4);
    QCOMPARE(after, expected);
    // Checks the byte order without relying on patch(): the lowest byte, 0x0d, is first in a
    // little-endian field and last in a big-endian one, at 27 or 31.
    QCOMPARE(std::uint8_t(after[big ? 24 + (is64 ? 7 : 3) : 24]), std::uint8_t(0x0d));

    ElfFile reread;
    reread.load(path);
    QCOMPARE(reread.e_entry, std::uint64_t(0x0a0b0c0d));
    QCOMPARE(reread.getSymbolCount(), file.getSymbolCount());

    try {
        // save() does not create missing directories; it must throw and not fail silently.
        file.save(dir.path() + QLatin1String("/no/such/dir/x.elf"));
        QFAIL("no exception");
    } catch (const HException &e) {
        QVERIFY(QString::fromStdString(e.message).startsWith(QLatin1String("cannot open ")));
    }
}

QTEST_GUILESS_MAIN(TestElfLoad)
#include "tst_elfload.moc"
