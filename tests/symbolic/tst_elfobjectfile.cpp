// The object-file view of an ELF file: memory totals and the symbol walk
// (against a pyelftools reader on ARM and x86-64 programs), segments and
// sections from linker marker symbols, address texts, the call-graph texts
// and the lazy DWARF look-ups (against llvm-dwarfdump).

#include "armimagefixture.h"
#include "pyelftools.h"
#include "../objectfile/elfimagebuilder.h"

#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarfobjectfileinterface.h"
#include "debugger/symbolic/elfsymbolinformation.h"
#include "objectfile/elffile.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char *viewSource()
{
    return "int counter = 3;\n"
           "int zeroed[8];\n"
           "int shared;\n"
           "const int table[4] = {1, 2, 3, 4};\n"
           "static int helper(int x) { return x * counter; }\n"
           "int add(int a, int b) { return helper(a) + b + table[a & 3] + zeroed[b & 7] + shared; }\n"
           "void _start(void) { counter = add(1, 2); for (;;) {} }\n";
}

// The view's symbol walk in the oracle script's line format.
QStringList walk(ElfDwarfObjectFileInterface &view)
{
    // The first line holds the code, data and constant totals; the lines after it hold one symbol
    // each.
    QStringList lines{QStringLiteral("totals %1 %2 %3").arg(view.codeSize()).arg(view.dataSize()).arg(
        view.constDataSize())};
    // Starts from the first symbol whatever was read before, which lets a test call walk() twice
    // on one view.
    view.rewindSymbols();
    while (const SymbolInformation *s = view.nextSymbol()) {
        // Three fixed places for code, read-only data and read-write data, with a dash where a
        // marker is absent: "c--" is code, "--d" is writable data.
        const QString markers = QString(s->isCode() ? 'c' : '-') + (s->isReadOnlyData() ? 'r' : '-')
            + (s->isReadWriteData() ? 'd' : '-');
        // A local object called rw gives "4097 rw 2000 4 .data 1 --d": kind, name, hexadecimal
        // start, decimal size, section, local flag, markers. An empty section name leaves two
        // spaces in a row, which the expected lists have to reproduce.
        lines << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(s->getKind())
                     .arg(s->getName())
                     .arg(s->getStart(), 0, 16)
                     .arg(s->getSize())
                     .arg(s->getSectionName())
                     .arg(s->getIsLocal() ? 1 : 0)
                     .arg(markers);
    }
    return lines;
}

struct Built
{
    QString path;
    QString error;
};

// A symbol table entry: name, value, size, info, section index.
TestSymbol symbol(const char *name, quint64 value, quint64 size, quint8 info, quint16 section)
{
    // As ELF defines it, info holds the binding in the upper four bits and the type in the lower
    // four: 0x12 is a global function, 0x01 a local object. Section 0xfff1 marks an absolute
    // value, 0xfff2 a common symbol.
    return {name, value, size, info, section};
}

} // namespace

class TestElfObjectFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Looked up once in initTestCase() and used by the tests that need the pyelftools script.
    QString m_python;

    // Compiles viewSource() and returns the path of the result, or an empty string on failure,
    // with the reason in error. The kind is also the file name, so "arm.elf" ends up under that
    // name in m_dir. A kind that is not handled returns an empty string and leaves error as it
    // was.
    QString build(const QString &kind, QString &error)
    {
        const QString source = m_dir.filePath("view.c");
        if (!armimage::writeFile(source, viewSource())) {
            error = "cannot write the source";
            return QString();
        }
        const QString output = m_dir.filePath(kind);
        // Runs in m_dir and writes error only on failure, so a later successful step does not
        // clear or replace an earlier message.
        const auto run = [&](const QString &program, const QStringList &arguments) {
            const ToolResult r = runTool(program, arguments, m_dir.path());
            if (!r.ok)
                error = r.error;
            return r.ok;
        };
        // -fcommon asks for common symbols explicitly, since compilers differ in their default;
        // without it the uninitialised variables could land in .bss and the objects would hold no
        // commons.
        const QStringList arm{"--target=arm-none-eabi", "-mcpu=cortex-m4", "-mthumb", "-O1", "-g", "-fcommon"};
        if (kind == "arm.o")
            return run("clang-14", arm + QStringList{"-c", source, "-o", output}) ? output : QString();
        if (kind == "arm.elf") {
            // The intermediate object has a name of its own, so it does not overwrite the arm.o
            // that another row builds.
            const QString object = m_dir.filePath("arm-linked.o");
            if (!run("clang-14", arm + QStringList{"-c", source, "-o", object}))
                return QString();
            // The entry symbol is named explicitly and the code is placed at 0x8000, so the
            // executable has real addresses where the objects start from 0.
            return run("ld.lld-14", {"-e", "_start", "-Ttext=0x8000", object, "-o", output}) ? output : QString();
        }
        if (kind == "x86-64.o")
            return run("gcc", {"-O1", "-g", "-fcommon", "-c", source, "-o", output}) ? output : QString();
        return QString();
    }

    // The holder owns the file and the returned pointer is only borrowed. Tests declare the holder
    // before the view, so the view is destroyed first. "built.elf" is just a name: the bytes come
    // from the image, and addressTextsAndCallTexts() expects to read that name back.
    ElfDwarfFile *loadImage(const QByteArray &image, std::unique_ptr<ElfDwarfFile> &holder)
    {
        holder = std::make_unique<ElfDwarfFile>(Path(QStringLiteral("built.elf")));
        holder->loadImage(image, false, 0, false, false, false, 0);
        return holder.get();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_python = pythonWithElftools();
    }

    void walkAgainstPyelftools_data()
    {
        // Names the compiler that build() runs for the kind, so a row checks only for the compiler
        // it uses.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("compiler");
        QTest::newRow("ARM object") << "arm.o" << "clang-14";
        QTest::newRow("ARM executable") << "arm.elf" << "clang-14";
        QTest::newRow("x86-64 object") << "x86-64.o" << "gcc";
    }

    void walkAgainstPyelftools()
    {
        QFETCH(QString, kind);
        QFETCH(QString, compiler);
        REQUIRE_TOOL(m_python, "python3 with pyelftools", "python3-pyelftools");
        if (compiler == "gcc")
            REQUIRE_PROGRAM("gcc");
        else
            REQUIRE_PROGRAM("clang-14");
        REQUIRE_PROGRAM("ld.lld-14");
        QString error;
        const QString path = build(kind, error);
        // build() reports failure by an empty path, so its message is shown here instead of a
        // later, less clear mismatch.
        QVERIFY2(!path.isEmpty(), qPrintable(error));
        // The script prints the same line format as walk(), which lets the two lists be compared
        // as plain text.
        const ToolResult script = runTool(m_python, {QStringLiteral(TESSARY_TEST_DATA "/elfobjectview.py"), path});
        QVERIFY2(script.ok, qPrintable(script.error));
        // The trailing newline is trimmed first; split() would otherwise add an empty last entry
        // that walk() never produces.
        const QStringList expected = QString::fromUtf8(script.out).trimmed().split('\n');
        // One line is the totals, so at least eight symbols are required; an almost empty output
        // must not pass as a match.
        QVERIFY(expected.size() > 8);
        ElfDwarfFile file{Path(path)};
        file.load(false, 0, false, false, false, 0);
        ElfDwarfObjectFileInterface view(&file);
        QCOMPARE(walk(view), expected);
        // A second walk after a rewind gives the same list.
        QCOMPARE(walk(view), expected);
    }

    void totalsAndKinds_data()
    {
        QTest::addColumn<quint16>("machine");
        QTest::addColumn<quint64>("runAddress");
        // Sections come first, in the order they were added, followed by the symbols sorted by
        // name: func is added before common but listed after it. On ARM the data total is .data 4
        // + .bss 32 + common 12 = 48. The run section shares the address of .data there and is
        // neither listed nor counted a second time.
        QTest::addColumn<QStringList>("expected");
        // .text 0x10 (code), .rodata 8 (constant), .data 4 at 0x2000, .bss
        // 0x20 (data), .comment (no memory); commons of 12 and 0x100 (LTO:
        // listed, not counted). The mapping symbol "$t.0", the section and
        // file symbols, and the symbol in .comment are not listed; type 13 is
        // a function and 15 another symbol on ARM only.
        QTest::newRow("ARM, run section at .data's address")
            << quint16(40) << quint64(0x2000)
            << QStringList{"totals 16 48 8",
                           "4098 .text 1000 16  0 c--",
                           "4098 .rodata 1800 8  0 -r-",
                           "4098 .data 2000 4  0 --d",
                           "4098 .bss 3000 32  0 --d",
                           "4097 __gnu_lto_v1 0 256  0 --d",
                           "4097 common 0 12  0 --d",
                           "4101 func 1000 16 .text 0 c--",
                           "4099 hiproc 1008 0 .text 0 c--",
                           "4099 notype 1004 0 .text 0 c--",
                           "4097 ro 1800 8 .rodata 0 -r-",
                           "4097 rw 2000 4 .data 1 --d",
                           "4101 thumb13 100c 2 .text 0 c--"};
        // Here .data_run has an address of its own, so it is listed and adds 4 bytes: 4 + 4 + 32 +
        // 12 = 52. The hiproc and thumb13 symbols are built into this image as well, but are not
        // expected for this machine.
        QTest::newRow("x86-64, run section elsewhere")
            << quint16(62) << quint64(0x4000)
            << QStringList{"totals 16 52 8",
                           "4098 .text 1000 16  0 c--",
                           "4098 .rodata 1800 8  0 -r-",
                           "4098 .data 2000 4  0 --d",
                           "4098 .data_run 4000 4  0 --d",
                           "4098 .bss 3000 32  0 --d",
                           "4097 __gnu_lto_v1 0 256  0 --d",
                           "4097 common 0 12  0 --d",
                           "4101 func 1000 16 .text 0 c--",
                           "4099 notype 1004 0 .text 0 c--",
                           "4097 ro 1800 8 .rodata 0 -r-",
                           "4097 rw 2000 4 .data 1 --d"};
    }

    // Run sections, commons, type 13 and 15 by machine, non-memory sections.
    void totalsAndKinds()
    {
        QFETCH(quint16, machine);
        QFETCH(quint64, runAddress);
        QFETCH(QStringList, expected);
        // Machine 62 is the x86-64 row and is built as a 64-bit file; 40 is the ARM row and is
        // built as 32-bit.
        ElfImageBuilder builder(machine == 62, false, machine);
        // The value returned by addSection() is the section's index, which the symbols below need
        // to say where they belong. In the flags, 2 means that the section occupies memory, 1 that
        // it is writable and 4 that it is executable, so 6 is code.
        const auto text = quint16(builder.addSection({".text", 1, 6, 0x1000, QByteArray(16, '\0')}));
        const auto ro = quint16(builder.addSection({".rodata", 1, 2, 0x1800, QByteArray(8, '\0')}));
        const auto data = quint16(builder.addSection({".data", 1, 3, 0x2000, QByteArray(4, '\0')}));
        // Its index is not kept because no symbol refers to it; only its address matters, which
        // the row puts either on .data or elsewhere.
        builder.addSection({".data_run", 1, 3, runAddress, QByteArray(4, '\0')});
        // Type 8 has no bytes in the file, so the content is empty and the size of 0x20 is given
        // separately.
        builder.addSection({".bss", 8, 3, 0x3000, QByteArray(), 0x20});
        // The flags 0x30 lack the bit for memory, which keeps this section and its symbol out of
        // the list. The length 2 takes in the terminating null after the "x".
        const auto comment = quint16(builder.addSection({".comment", 1, 0x30, 0, QByteArray("x", 2)}));
        // ELF reserves entry 0 of a symbol table for an empty symbol, so one is added before the
        // real ones.
        builder.addSymbol({});
        builder.addSymbol(symbol("$t.0", 0x1000, 0, 0x00, text));
        builder.addSymbol(symbol("func", 0x1000, 16, 0x12, text));
        builder.addSymbol(symbol("notype", 0x1004, 0, 0x10, text));
        builder.addSymbol(symbol("hiproc", 0x1008, 0, 0x1f, text));
        // 0x1d is a global symbol of type 13 and the 0x1f above it one of type 15: the two types
        // whose treatment depends on the machine.
        builder.addSymbol(symbol("thumb13", 0x100c, 2, 0x1d, text));
        builder.addSymbol(symbol("ro", 0x1800, 8, 0x11, ro));
        // The only listed symbol with local binding, hence the single 1 in the local column of the
        // expected lines.
        builder.addSymbol(symbol("rw", 0x2000, 4, 0x01, data));
        builder.addSymbol(symbol("section", 0x2000, 0, 0x03, data));
        builder.addSymbol(symbol("file.c", 0, 0, 0x04, 0xfff1));
        // A common symbol has no address yet: its value is 0, it names no real section, and its
        // size of 12 is what goes into the data total.
        builder.addSymbol(symbol("common", 0, 12, 0x11, 0xfff2));
        builder.addSymbol(symbol("__gnu_lto_v1", 0, 0x100, 0x11, 0xfff2));
        builder.addSymbol(symbol("commented", 0, 1, 0x11, comment));
        std::unique_ptr<ElfDwarfFile> holder;
        ElfDwarfObjectFileInterface view(loadImage(builder.build(), holder));
        QCOMPARE(walk(view), expected);
        QCOMPARE(view.addressBits(), machine == 62 ? 64 : 32);
    }

    void findSymbolKinds_data()
    {
        QTest::addColumn<quint8>("type");
        QTest::addColumn<int>("kind");
        // Indexed by the ELF symbol type: 1 gives 4097; 2, 3, 4 and 13 give 4101; the rest give
        // 4099. Types 3 and 4, sections and files, are left out by the walk but still get a kind
        // when looked up by name.
        const int expected[16] = {4099, 4097, 4101, 4101, 4101, 4099, 4099, 4099,
                                  4099, 4099, 4099, 4099, 4099, 4101, 4099, 4099};
        for (int type = 0; type < 16; ++type)
            QTest::addRow("type %d", type) << quint8(type) << expected[type];
    }

    // Found by name: the kind by type alone, no markers, on any machine.
    void findSymbolKinds()
    {
        QFETCH(quint8, type);
        QFETCH(int, kind);
        // Built for x86-64 on purpose: type 13 still has to give 4101 here, although the walk in
        // totalsAndKinds() does not list such a symbol for this machine.
        ElfImageBuilder builder(true, false, 62);
        const auto data = quint16(builder.addSection({".data", 1, 3, 0x2000, QByteArray(8, '\0')}));
        builder.addSymbol({});
        // Puts the row's type into the low four bits beside a global binding, so type 13 becomes
        // 0x1d. The address 0x2004 lies inside .data, which runs from 0x2000 to 0x2007.
        builder.addSymbol(symbol("wanted", 0x2004, 4, quint8(0x10 | type), data));
        std::unique_ptr<ElfDwarfFile> holder;
        ElfDwarfObjectFileInterface view(loadImage(builder.build(), holder));
        const SymbolInformation *found = view.findSymbol("wanted");
        QVERIFY(found);
        QCOMPARE(found->getKind(), kind);
        QCOMPARE(found->getStart(), quint64(0x2004));
        QCOMPARE(found->getSectionName(), QStringLiteral(".data"));
        // The symbol lies in a writable section, for which the walk would set the data marker; a
        // look-up by name sets none of the three.
        QVERIFY(!found->isCode() && !found->isReadOnlyData() && !found->isReadWriteData());
        // An unknown name gives a null pointer, so callers have to check the result before using
        // it.
        QVERIFY(!view.findSymbol("absent"));
    }

    void segments_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");
        // A segment is reported only when all four of its markers are present: start, end, size
        // and used end.
        const QStringList flash{"__FLASH_segment_start__", "__FLASH_segment_end__", "__FLASH_segment_size__",
                                "__FLASH_segment_used_end__"};
        const QStringList ram{"__RAM_segment_start__", "__RAM_segment_end__", "__RAM_segment_size__",
                              "__RAM_segment_used_end__"};
        QTest::newRow("two segments") << flash + ram
                                      << QStringList{"FLASH 0x8000000 65536 4096", "RAM 0x20000000 8192 512"};
        // Taking the first three names drops the used end. FLASH is then left out, and RAM behind
        // it still has to be found.
        QTest::newRow("no used end") << flash.mid(0, 3) + ram << QStringList{"RAM 0x20000000 8192 512"};
        // Sorted by name, "t" falls between "start" and "used", so four neighbouring symbols share
        // the prefix but one of them is no marker. They must not be taken for a segment.
        QTest::newRow("a symbol between") << flash.mid(0, 2) + QStringList{"__FLASH_segment_t", "__FLASH_segment_used_end__"}
                                          << QStringList();
        QTest::newRow("none") << QStringList{"main"} << QStringList();
    }

    // Segments of a linker script's marker symbols (names sort the four of
    // one segment next to each other).
    void segments()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        // The numbers fit together: FLASH runs from 0x08000000 to 0x08010000, which is 0x10000 or
        // 65536 bytes, and its used part ends at 0x08001000, which makes 4096. For RAM, 0x2000 is
        // 8192 and 0x200 is 512.
        const QMap<QString, quint64> values{{"__FLASH_segment_start__", 0x08000000},
                                            {"__FLASH_segment_end__", 0x08010000},
                                            {"__FLASH_segment_size__", 0x10000},
                                            {"__FLASH_segment_used_end__", 0x08001000},
                                            {"__FLASH_segment_t", 0x08000004},
                                            {"__RAM_segment_start__", 0x20000000},
                                            {"__RAM_segment_end__", 0x20002000},
                                            {"__RAM_segment_size__", 0x2000},
                                            {"__RAM_segment_used_end__", 0x20000200},
                                            {"main", 0x08000100}};
        ElfImageBuilder builder(false, false);
        builder.addSection({".text", 1, 6, 0x08000000, QByteArray(16, '\0')});
        builder.addSymbol({});
        // The markers are absolute symbols of size 0: their value is the whole information, and
        // they belong to no section.
        for (const QString &name : names)
            builder.addSymbol(symbol(qPrintable(name), values.value(name), 0, 0x10, 0xfff1));
        std::unique_ptr<ElfDwarfFile> holder;
        ElfDwarfObjectFileInterface view(loadImage(builder.build(), holder));
        std::vector<const SegmentInformation *> segments;
        // The return value says whether at least one segment was found, so it has to be false for
        // the rows with an empty list.
        QCOMPARE(view.getSegments(segments), !expected.isEmpty());
        QStringList actual;
        for (const SegmentInformation *s : segments)
            actual << QStringLiteral("%1 0x%2 %3 %4").arg(s->getName()).arg(s->getStart(), 0, 16).arg(s->getSize()).arg(
                s->getUsed());
        QCOMPARE(actual, expected);
    }

    void sections_data()
    {
        QTest::addColumn<quint64>("loadStart");
        QTest::addColumn<quint64>("loadEnd");
        QTest::addColumn<QStringList>("expected");
        // The last number is 1 for data and 0 for code. .comment takes up no memory and is
        // expected in none of the rows.
        QTest::newRow("no load-start symbols")
            << quint64(0) << quint64(0)
            << QStringList{".text 0x1000 16 0", ".rodata 0x1800 8 1", ".bss 0x3000 32 1"};
        // The load address equals the run address, so there is no second copy to list. Once load
        // symbols exist, .rodata and .bss, which have none, are no longer expected either.
        QTest::newRow("load start at its own address")
            << quint64(0x1000) << quint64(0x1010) << QStringList{".text 0x1000 16 0"};
        // The load range is 0x9010 - 0x9000 = 16 bytes, the size of .text, so the image is listed
        // as an entry of its own at its load address.
        QTest::newRow("load image elsewhere")
            << quint64(0x9000) << quint64(0x9010)
            << QStringList{".text 0x1000 16 0", ".text (load image) 0x9000 16 0"};
        // Here the range is 0x14 = 20 bytes against 16 in .text. The sizes disagree, so no load
        // image is listed.
        QTest::newRow("load end of another size")
            << quint64(0x9000) << quint64(0x9014) << QStringList{".text 0x1000 16 0"};
    }

    void sections()
    {
        QFETCH(quint64, loadStart);
        QFETCH(quint64, loadEnd);
        QFETCH(QStringList, expected);
        ElfImageBuilder builder(false, false);
        builder.addSection({".text", 1, 6, 0x1000, QByteArray(16, '\0')});
        builder.addSection({".rodata", 1, 2, 0x1800, QByteArray(8, '\0')});
        builder.addSection({".bss", 8, 3, 0x3000, QByteArray(), 0x20});
        builder.addSection({".comment", 1, 0x30, 0, QByteArray("x", 2)});
        builder.addSymbol({});
        // A load start of 0 means that the row wants no such symbols at all. Their names carry the
        // section name without its dot: .text becomes __text_load_start__ and __text_load_end__.
        if (loadStart) {
            builder.addSymbol(symbol("__text_load_start__", loadStart, 0, 0x10, 0xfff1));
            builder.addSymbol(symbol("__text_load_end__", loadEnd, 0, 0x10, 0xfff1));
        }
        std::unique_ptr<ElfDwarfFile> holder;
        ElfDwarfObjectFileInterface view(loadImage(builder.build(), holder));
        std::vector<const SectionInformation *> sections;
        QVERIFY(view.getSections(sections));
        QStringList actual;
        for (const SectionInformation *s : sections)
            actual << QStringLiteral("%1 0x%2 %3 %4").arg(s->getName()).arg(s->getAddress(), 0, 16).arg(s->getSize()).arg(
                s->getIsData() ? 1 : 0);
        QCOMPARE(actual, expected);
    }

    void addressTextsAndCallTexts_data()
    {
        QTest::addColumn<bool>("is64");
        // Used as the type of the added section: 9 is REL, 4 is RELA, and 0 adds no relocation
        // section. The expected message tells a file without relocation sections from one whose
        // relocations contain no calls.
        QTest::addColumn<quint32>("relocationType");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("noCalls");
        QTest::newRow("32-bit, no relocations") << false << 0u << "0x00000800" << "No Relocation Sections Found";
        QTest::newRow("64-bit, REL") << true << 9u << "0x0000000000000800" << "No Static Call Relocations Found";
        QTest::newRow("32-bit, RELA") << false << 4u << "0x00000800" << "No Static Call Relocations Found";
    }

    void addressTextsAndCallTexts()
    {
        QFETCH(bool, is64);
        QFETCH(quint32, relocationType);
        QFETCH(QString, address);
        QFETCH(QString, noCalls);
        ElfImageBuilder builder(is64, false, is64 ? 62 : 40);
        const auto text = quint16(builder.addSection({".text", 1, 6, 0x800, QByteArray(16, '\0')}));
        // The entry is filled with zeros and so describes no call. The last value ties the
        // relocations to .text, the section they would apply to.
        if (relocationType)
            builder.addSection({".rel.text", relocationType, 0, 0, QByteArray(is64 ? 24 : 12, '\0'), 0, 0, text});
        builder.addSymbol({});
        builder.addSymbol(symbol("entry", 0x800, 4, 0x12, text));
        std::unique_ptr<ElfDwarfFile> holder;
        ElfDwarfObjectFileInterface view(loadImage(builder.build(), holder));
        const SymbolInformation *entry = view.findSymbol("entry");
        QVERIFY(entry);
        // The text is padded to the width of the file's addresses: 0x800 gets eight digits in a
        // 32-bit file and sixteen in a 64-bit one.
        QCOMPARE(entry->addressText(), address);
        QCOMPARE(view.callGraphMessage(), noCalls);
        QCOMPARE(view.getFileName(), QStringLiteral("built.elf"));
        // Without a call collector: every function is a root, no calls.
        QVERIFY(view.beginFunctions({}));
        const SymbolInformation *root = view.nextFunction();
        QVERIFY(root);
        QCOMPARE(root->getName(), QStringLiteral("entry"));
        QCOMPARE(root->getKind(), int(ElfSymbolFunction));
        // entry is the only function in the image, so the second request has to end the list with
        // a null pointer.
        QVERIFY(!view.nextFunction());
        std::vector<const SymbolInformation *> called;
        // True means that the question could be answered, not that calls exist; the list stays
        // empty.
        QVERIFY(view.getCalledFunctions(*root, called));
        QVERIFY(called.empty());
    }

    // Source positions and types from DWARF, against llvm-dwarfdump.
    void dwarfLookups_data()
    {
        // Handed to the compiler unchanged and also made part of the object's name, so the two
        // rows write different files, such as "lookup-gdwarf-4.o".
        QTest::addColumn<QString>("version");
        QTest::newRow("DWARF 4") << "-gdwarf-4";
        QTest::newRow("DWARF 5") << "-gdwarf-5";
    }

    void dwarfLookups()
    {
        QFETCH(QString, version);
        REQUIRE_PROGRAM("clang-14");
        REQUIRE_PROGRAM("llvm-dwarfdump-14");
        const QString source = m_dir.filePath("lookup.c");
        QVERIFY(armimage::writeFile(source, viewSource()));
        const QString object = m_dir.filePath("lookup" + version + ".o");
        // A relative source name: the unit's compilation directory completes it.
        const ToolResult compiled = runTool("clang-14", {"--target=arm-none-eabi", "-mcpu=cortex-m4", "-mthumb", "-O1",
                                                         version, "-c", "lookup.c", "-o", object},
                                            m_dir.path());
        QVERIFY2(compiled.ok, qPrintable(compiled.error));
        ElfDwarfFile file{Path(object)};
        file.load(true, 0, false, false, false, 0);
        ElfDwarfObjectFileInterface view(&file);
        RUN_TOOL(dump, "llvm-dwarfdump-14", {"--debug-info", object});
        const QString text = QString::fromUtf8(dump.out);
        // A variable: its decl_file and decl_line as llvm-dwarfdump gives them.
        static const QRegularExpression counter(
            QStringLiteral("DW_AT_name\\s+\\(\"counter\"\\)[^\\0]*?DW_AT_decl_file\\s+\\(\"([^\"]+)\"\\)\\s+"
                           "DW_AT_decl_line\\s+\\((\\d+)\\)"));
        // The pattern uses a negated class rather than a dot so that it can run across line ends,
        // and it is lazy so that it stops at the nearest decl_file after the name. Group 1 is the
        // file, group 2 the line.
        const QRegularExpressionMatch m = counter.match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text.left(3000)));
        view.rewindSymbols();
        // The loop runs on to the end after the match, so this pointer is used after further
        // nextSymbol() calls; symbols handed out by the walk have to stay valid that long.
        const SymbolInformation *variable = nullptr;
        while (const SymbolInformation *s = view.nextSymbol()) {
            if (s->getName() == "counter")
                variable = s;
        }
        QVERIFY(variable);
        QCOMPARE(variable->getFileName(), m.captured(1));
        QCOMPARE(variable->getLine(), m.captured(2).toInt());
        QCOMPARE(variable->getTypeText(), QStringLiteral("int"));
        // Stack usage makes sense for functions only, so a variable has to give an empty text.
        QVERIFY(variable->stackUsageText().isEmpty());
        // A function: the line-table row at its start, with the directory.
        const SymbolInformation *add = view.findSymbol("add");
        QVERIFY(add);
        // The compiler got the bare name "lookup.c" and ran in m_dir, so the directory in this
        // path can come only from the debug information.
        QCOMPARE(add->getFileName(), m_dir.path() + "/lookup.c");
        QCOMPARE(add->getLine(), 6);
    }
};

// No GUI application is created, as the tests only read files and run command-line tools.
QTEST_GUILESS_MAIN(TestElfObjectFile)
#include "tst_elfobjectfile.moc"
