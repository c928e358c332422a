// File-wide look-ups of DwarfFile and the readable dumps: type names of
// declarations compiled here, functions by address with high_pc exclusive,
// names through namespaces, the type-walk bound, and the dump layouts.
#include "objectfile/dwarfdump.h"
#include "objectfile/dwarffile.h"
#include "objectfile/dwarftags.h"
#include "objectfile/elffile.h"
#include "toolrun.h"
#include "tst_dwarfsupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char *const typeSource = R"(namespace outer { namespace inner { int counter = 3; struct Named { int v; }; } }
struct { int hidden; } anonymous;
typedef const char *text_t;
const char *pointerToConst = "x";
int array[4];
int value = 1;
int &reference = value;
int (*callback)(char, long);
volatile unsigned short port;
text_t label = "y";
outer::inner::Named named;
typedef outer::inner::Named Alias;
typedef Alias Alias2;
Alias2 aliased;
static int sum(int a, int b) { return a + b; }
struct Shape { virtual ~Shape() {} int area(int scale) const; };
int Shape::area(int scale) const { return scale * 2; }
void nothing() {}
int main() { Shape s; nothing(); callback = nullptr; return sum(outer::inner::counter, s.area(array[0])) + anonymous.hidden; }
)";

} // namespace

// Qt Test runs initTestCase before the other slots and a _data slot before the slot it feeds, so
// the tests can rely on m_built being filled. A test whose program is not available returns early
// after load() gives it a null pointer.
class TestDwarfLookup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void typeNames_data();
    void typeNames();
    void qualifiedNamesAreCached();
    void findTypeAndStripTypedefs();
    void functionsByAddress_data();
    void functionsByAddress();
    void describeAddressNames();
    void sourceFilesAndUnits();
    void typeNameCycleEnds();
    void entryDumpLayout();
    void abbreviationDump();
    void fileDumpSections();

private:
    // Opens one of the built programs by its key in m_built and reads its DWARF, or returns null
    // when requireBuilt turns the path down. Callers declare elf before they take the result, so
    // the ElfFile outlives the DwarfFile that was loaded from it.
    std::unique_ptr<RecordingDwarfFile> load(const QString &name, ElfFile &elf);
    QTemporaryDir m_dir;
    // Maps a build's key to the path that buildProgram returned for it. The key's text matters:
    // "clang" in it selects the short spellings of the base types, and a trailing ".o" keeps the
    // build out of the address tests.
    QMap<QString, QString> m_built;
};

void TestDwarfLookup::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(writeSourceFile(m_dir.filePath("t.cpp"), typeSource));
    // The source is passed by its relative name, so the compile unit is named t.cpp and not by a
    // full path. sourceFilesAndUnits looks the unit up by that short name and expects it to be
    // joined with the directory.
    auto build = [this](const QString &name, const QString &compiler, const QStringList &arguments) {
        m_built[name] = buildProgram(m_dir.path(), name, compiler, arguments + QStringList{"t.cpp"});
    };
    build("g++-dwarf4", "g++", {"-gdwarf-4", "-O0"});
    build("g++-dwarf5", "g++", {"-g", "-O0"});
    build("clang-dwarf5", "clang++-14", {"-g", "-O0"});
    // With -c the result stays an unlinked object for a 32-bit target, so load() also meets a file
    // that is not 64-bit. fileDumpSections needs this build for its address 0x0 and its DWARF 4
    // unit header.
    build("arm-clang-dwarf4.o", "clang++-14", {"--target=arm-none-eabi", "-gdwarf-4", "-O0", "-c"});
}

std::unique_ptr<RecordingDwarfFile> TestDwarfLookup::load(const QString &name, ElfFile &elf)
{
    const QString path = m_built.value(name);
    if (!requireBuilt(path, name))
        return nullptr;
    elf.load(path);
    auto file = std::make_unique<RecordingDwarfFile>(elf.isBigEndian(), !elf.is64Bit());
    // An e_type of 2 is ET_EXEC, a program linked at fixed addresses. The last argument is
    // therefore false for the relocatable object (type 1) and for a position-independent program
    // (type 3).
    file->load(elf, 0, false, false, elf.e_type == 2);
    return file;
}

void TestDwarfLookup::typeNames_data()
{
    QTest::addColumn<QString>("build");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("type");
    // The expected texts fix the naming rules: a reference is written like a pointer, an array
    // loses its bound, an unnamed struct is just its keyword, and a function pointer puts the star
    // after the parameter list. label keeps text_t because a typedef's own name ends the walk.
    const QList<std::pair<const char *, const char *>> cases{
        {"pointerToConst", "const char*"},
        {"array", "int[]"},
        {"anonymous", "struct"},
        {"reference", "int*"},
        {"callback", "int(char, long int)*"},
        {"port", "volatile short unsigned int"},
        {"label", "text_t"},
        {"value", "int"},
    };
    // Crosses the four builds with the eight variables, which gives 32 rows. The build is part of
    // the row name, as in "g++-dwarf5: array", so a failure shows which compiler and DWARF version
    // it belongs to.
    for (const QString &build : m_built.keys()) {
        for (const auto &[variable, type] : cases) {
            QString expected = QString::fromLatin1(type);
            if (build.contains("clang")) // clang spells the base types in their short form
                expected.replace("long int", "long").replace("short unsigned int", "unsigned short");
            QTest::newRow(qPrintable(build + ": " + variable)) << build << variable << expected;
        }
    }
}

void TestDwarfLookup::typeNames()
{
    QFETCH(QString, build);
    QFETCH(QString, variable);
    ElfFile elf;
    auto file = load(build, elf);
    if (!file)
        return;
    // A path of one name looks in the global scope. The fallback below walks the variable entries
    // of the units and compares plain names, which is how "anonymous" can still be reached when
    // this returns null.
    DwarfDebuggingInformationEntry *entry = file->findQualifiedEntry({variable});
    if (!entry) { // a variable of an unnamed type has no linkage: search the units
        for (const auto &unit : file->units()) {
            std::vector<const DwarfDebuggingInformationEntry *> variables;
            if (unit->firstEntry())
                unit->firstEntry()->collectByTag(DwarfTag::variable, variables);
            for (const DwarfDebuggingInformationEntry *candidate : variables)
                if (candidate->name() == variable)
                    entry = const_cast<DwarfDebuggingInformationEntry *>(candidate);
        }
    }
    QVERIFY(entry);
    QCOMPARE(entry->tag, DwarfTag::variable);
    QTEST(file->typeName(entry), "type");
}

void TestDwarfLookup::qualifiedNamesAreCached()
{
    ElfFile elf;
    auto file = load("g++-dwarf4", elf);
    if (!file)
        return;
    DwarfDebuggingInformationEntry *counter = file->findQualifiedEntry({"outer", "inner", "counter"});
    QVERIFY(counter);
    QCOMPARE(counter->name(), QString("counter"));
    // Asking again must give the very same entry pointer, not an equal copy. The next check leaves
    // out "inner" and must fail, so a path has to name each enclosing namespace and cannot skip
    // one.
    QCOMPARE(file->findQualifiedEntry({"outer", "inner", "counter"}), counter);
    QVERIFY(!file->findQualifiedEntry({"outer", "counter"}));
    QVERIFY(!file->findQualifiedEntry({"nowhere"}));
    QVERIFY(file->isNamespaceName("outer"));
    QVERIFY(!file->isNamespaceName("counter"));
}

void TestDwarfLookup::findTypeAndStripTypedefs()
{
    ElfFile elf;
    auto file = load("g++-dwarf4", elf);
    if (!file)
        return;
    int depth = 0;
    DwarfDebuggingInformationEntry *shape = file->findType("Shape", depth);
    QVERIFY(shape);
    QCOMPARE(shape->tag, DwarfTag::structure_type);
    // depth goes back to 0 before each findType, so no look-up starts with a count left over from
    // the one before.
    depth = 0;
    DwarfDebuggingInformationEntry *alias = file->findType("Alias2", depth);
    QVERIFY(alias);
    QCOMPARE(alias->tag, DwarfTag::structure_type); // both typedefs stripped
    // Alias2 leads to Alias and that to outer::inner::Named; name() gives the last part without
    // its namespaces. In contrast, typeName below must still answer Alias2 for the variable, since
    // it does not strip typedefs.
    QCOMPARE(alias->name(), QString("Named"));
    DwarfDebuggingInformationEntry *aliased = file->findQualifiedEntry({"aliased"});
    QVERIFY(aliased);
    QCOMPARE(file->typeName(aliased), QString("Alias2"));
    depth = 0;
    QVERIFY(!file->findType("NoSuchType", depth));
}

void TestDwarfLookup::functionsByAddress_data()
{
    // Linked programs only: the functions of an object file overlap at address 0.
    QMap<QString, QString> linked;
    for (auto it = m_built.cbegin(); it != m_built.cend(); ++it) {
        if (!it.key().endsWith(QLatin1String(".o")))
            linked.insert(it.key(), it.value());
    }
    addBuiltRows(linked, "build");
}

void TestDwarfLookup::functionsByAddress()
{
    QFETCH(QString, build);
    ElfFile elf;
    auto file = load(build, elf);
    if (!file)
        return;
    int checked = 0;
    for (const auto &unit : file->units()) {
        // The result is dropped because the call is made for its effect: the unit's entries have
        // to be read before its subprograms list is walked.
        unit->firstEntry();
        for (DwarfDebuggingInformationSubprogram *function : unit->subprograms) {
            const std::uint64_t low = function->getLowPc();
            const std::uint64_t high = function->getHighPc();
            // Declarations and other entries without a code range have no last byte to test, and
            // high - 1 would be meaningless for them. For a function from 0x1000 to 0x1010, the
            // look-ups below use 0x1000, 0x100f and 0x1010.
            if (high <= low)
                continue;
            QCOMPARE(file->findFunctionAt(low), function);
            QCOMPARE(file->findFunctionAt(high - 1), function);
            // high_pc is the first address after the function.
            QVERIFY(file->findFunctionAt(high) != function);
            ++checked;
        }
    }
    // sum, Shape::area, nothing and main are defined in the source, so at least four functions
    // must have been checked. Without this the test would also pass if the loops found no function
    // at all.
    QVERIFY(checked >= 4);
}

void TestDwarfLookup::describeAddressNames()
{
    ElfFile elf;
    auto file = load("g++-dwarf4", elf);
    if (!file)
        return;
    DwarfDebuggingInformationEntry *entry = file->findQualifiedEntry({"nothing"});
    // The tag is checked before the static_cast below, which is valid only for an entry that
    // really is a subprogram.
    QVERIFY(entry && entry->tag == DwarfTag::subprogram);
    auto *nothing = static_cast<DwarfDebuggingInformationSubprogram *>(entry);
    QString function, returned, path;
    std::int32_t line = 0;
    std::uint64_t start = 0, end = 0;
    QVERIFY(file->describeAddress(nothing->getLowPc(), function, returned, path, line, start, end));
    QCOMPARE(function, QString("nothing"));
    // A function returning void has no DW_AT_type in DWARF, so the word has to be supplied by
    // describeAddress.
    QCOMPARE(returned, QString("void"));
    QCOMPARE(path, m_dir.filePath("t.cpp"));
    QCOMPARE(line, 18);
    for (const auto &unit : file->units()) {
        for (DwarfDebuggingInformationSubprogram *candidate : unit->subprograms) {
            // area has a declaration inside Shape and a definition outside it. The declaration has
            // no code address and is passed over; the definition must be described with its class
            // in front.
            if (candidate->name() != QLatin1String("area") || candidate->getLowPc() == 0)
                continue;
            QVERIFY(file->describeAddress(candidate->getLowPc(), function, returned, path, line, start, end));
            QCOMPARE(function, QString("Shape::area"));
            QCOMPARE(returned, QString("int"));
        }
    }
}

void TestDwarfLookup::sourceFilesAndUnits()
{
    ElfFile elf;
    auto file = load("g++-dwarf5", elf);
    if (!file)
        return;
    const QStringList files = file->sourceFiles();
    QVERIFY(files.contains(m_dir.filePath("t.cpp")));
    // A set drops repeats, so equal sizes mean that no path is listed twice. This matters with
    // DWARF 5, where a line table can name the main source both as file 0 and as file 1.
    QCOMPARE(files.size(), QSet<QString>(files.begin(), files.end()).size());
    QVERIFY(file->findUnitByName("t.cpp"));
    QVERIFY(!file->findUnitByName("other.cpp"));
    QVERIFY(file->isUnitSourcePath("t.cpp", m_dir.filePath("t.cpp")));
    QString resolved;
    QVERIFY(file->resolveSourcePath("t.cpp", resolved));
    QCOMPARE(resolved, m_dir.path() + "/t.cpp");
    QVERIFY(!file->resolveSourcePath("missing.cpp", resolved));
    QVERIFY(file->globalNames().contains("main"));
}

void TestDwarfLookup::typeNameCycleEnds()
{
    // A pointer type whose DW_AT_type refers to itself, and a typedef chain
    // that loops: both end at the depth bound.
    Bytes abbrev;
    abbrev.uleb(1).uleb(DwarfTag::compile_unit).u8(1).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0);
    abbrev.uleb(2).uleb(0x0f).u8(0).uleb(0x49).uleb(DwarfForm::ref4).u8(0).u8(0);
    abbrev.uleb(3).uleb(DwarfTag::typedef_).u8(0).uleb(DwarfAt::name).uleb(DwarfForm::string)
        .uleb(0x49).uleb(DwarfForm::ref4).u8(0).u8(0);
    abbrev.u8(0);
    Bytes body;
    body.uleb(1).str("c.c");
    // A 32-bit DWARF 4 unit header takes 11 bytes: length 4, version 2, abbreviation offset 4 and
    // address size 1. The unit entry before this one takes 5 bytes, so the pointer lies at 16 and
    // refers to 16. As the unit starts the section, unit offsets and section offsets are the same.
    const std::uint32_t pointer = std::uint32_t(11 + body.size());
    body.uleb(2).u32(pointer);
    const std::uint32_t first = std::uint32_t(11 + body.size());
    // Typedef A takes 7 bytes: its code, "A" with the NUL, and a 4-byte reference. So first + 7 is
    // where B begins, and B refers back to A. A longer name here would need another number.
    body.uleb(3).str("A").u32(first + 7);
    body.uleb(3).str("B").u32(first);
    body.u8(0);
    MapSectionSource source;
    source.sections[".debug_abbrev"] = abbrev.data();
    source.sections[".debug_info"] = makeUnit(4, body.data(), 4);
    RecordingDwarfFile file(false, true);
    file.load(source, 0, false, true, true);
    DwarfDebuggingInformationEntry *loop = file.entryAtOffset(pointer);
    QVERIFY(loop);
    const QString name = file.typeName(loop);
    // A walk round the loop can lengthen the name at each turn, so its size shows that the walk
    // stopped. The check sets an upper limit and leaves the exact text open.
    QVERIFY(name.size() <= 110);
    DwarfDebuggingInformationEntry *a = file.entryAtOffset(first);
    QVERIFY(a);
    int depth = 0;
    // Stripping the looping typedefs must still return an entry instead of null. typeName(a) never
    // enters the loop, as the name of the first typedef is already the answer.
    QVERIFY(file.stripTypedefs(a, depth));
    QCOMPARE(file.typeName(a), QString("A"));
}

void TestDwarfLookup::entryDumpLayout()
{
    Bytes abbrev;
    abbrev.uleb(1).uleb(DwarfTag::compile_unit).u8(1).uleb(DwarfAt::name).uleb(DwarfForm::string)
        .uleb(0x13).uleb(DwarfForm::data1).u8(0).u8(0);
    abbrev.uleb(2).uleb(DwarfTag::variable).u8(0).uleb(DwarfAt::name).uleb(DwarfForm::strp)
        .uleb(DwarfAt::specification).uleb(DwarfForm::ref4).uleb(DwarfAt::location).uleb(DwarfForm::exprloc)
        .uleb(0x1c).uleb(DwarfForm::sdata).uleb(0x0b).uleb(DwarfForm::block1).u8(0).u8(0);
    abbrev.u8(0);
    Bytes body;
    body.uleb(1).str("u.c").u8(0x0c);
    // The values must follow the order of the attributes in abbreviation 2. Reference 0x400 lies
    // far outside this small unit, which provokes the failed specification in the dump. In the
    // expression, 0x91 is DW_OP_fbreg and 0x7c is its signed LEB128 operand, 0x7c - 0x80 = -4.
    body.uleb(2).u32(0).u32(0x400).uleb(2).u8(0x91).u8(0x7c).sleb(-3).u8(2).u8(0xab).u8(0x01);
    body.u8(0);
    MapSectionSource source;
    source.sections[".debug_abbrev"] = abbrev.data();
    source.sections[".debug_info"] = makeUnit(4, body.data(), 4);
    // The explicit length of 6 keeps the closing NUL as part of the section; without it the array
    // would end after "value".
    source.sections[".debug_str"] = QByteArray("value\0", 6);
    RecordingDwarfFile file(false, true);
    file.load(source, 0, false, true, true);
    DwarfCompilationUnit &unit = *file.units().front();
    const QString text = captured([&](FILE *s) { dumpUnit(unit, s); });
    // The comparison is exact, including the two extra spaces per nesting level, the blank line
    // after an entry and the trailing space after constants and blocks. The variable is at 0x11
    // because the 11-byte header is followed by a unit entry of 6 bytes: code, "u.c" with NUL, and
    // language.
    QCOMPARE(text, QString("  DW_TAG_compile_unit (0xB)\n"
                           "  DW_AT_name DW_FORM_string u.c\n"
                           "  DW_AT_language DW_FORM_data1 0xc DW_LANG_C99\n"
                           "\n"
                           "    DW_TAG_variable (0x11)\n"
                           "    DW_AT_name DW_FORM_strp value\n"
                           "    DW_AT_specification DW_FORM_ref4 0x400 getSpecification() failed\n"
                           "    DW_AT_location DW_FORM_exprloc 0x91 0x7c DW_OP_fbreg: -4\n"
                           "    DW_AT_const_value DW_FORM_sdata -3 \n"
                           "    DW_AT_byte_size DW_FORM_block1 0xab 0x01 \n"
                           "\n"));
}

void TestDwarfLookup::abbreviationDump()
{
    DwarfAbbreviation abbreviation;
    abbreviation.code = 3;
    abbreviation.tag = DwarfTag::subprogram;
    abbreviation.hasChildren = true;
    abbreviation.attributeSpecs = {{DwarfAt::name, DwarfForm::strp}, {DwarfAt::low_pc, DwarfForm::addr}};
    QCOMPARE(captured([&](FILE *s) { dumpAbbreviation(abbreviation, s); }),
             QString("0x3 DW_TAG_subprogram DW_CHILDREN_yes\n  DW_AT_name DW_FORM_strp\n  DW_AT_low_pc DW_FORM_addr\n"));
}

void TestDwarfLookup::fileDumpSections()
{
    ElfFile elf;
    auto file = load("arm-clang-dwarf4.o", elf);
    if (!file)
        return;
    const QString text = captured([&](FILE *s) { file->dump(s); });
    const QStringList headings{"\nLine\n", "\nFrame\n", "\nDebugging Information\n", "\nDebug Types\n",
                               "\nPubnames\n", "\nPubtypes\n", "\nAranges\n", "\nMacros\n", "\nMacinfo\n"};
    // Each search starts behind the start of the previous heading, so the headings must appear in
    // this order. A missing one gives -1, which is below at and fails too. Moving on by just 1
    // lets a heading's last newline serve as the first newline of the next.
    qsizetype at = 0;
    for (const QString &heading : headings) {
        const qsizetype found = text.indexOf(heading, at);
        QVERIFY2(found >= at, qPrintable(heading));
        at = found + 1;
    }
    QVERIFY(text.contains("Addresses:\n0x"));
    // 0xB is the length of the DWARF 4 unit header, so the first unit entry sits there. A DWARF 5
    // header is longer, and this offset would not fit such a build.
    QVERIFY(text.contains("DW_TAG_compile_unit (0xB)"));
    QVERIFY(text.contains("DW_CFA_def_cfa"));
    // No .debug_aranges in the object: the ranges come from the unit.
    QVERIFY(text.contains(QRegularExpression("\nAranges\ncuoffset 0x0 address 0x0 length \\d+\n")));
    // The object is built without -g3 and so carries no macro information; both headings are still
    // printed, with nothing under them.
    QVERIFY(text.endsWith("\nMacros\n\nMacinfo\n"));
}

// The tests need no GUI, so a QCoreApplication is enough. The moc file has to be included here
// because the Q_OBJECT class is defined in this .cpp file and not in a header.
QTEST_GUILESS_MAIN(TestDwarfLookup)
#include "tst_dwarflookup.moc"
