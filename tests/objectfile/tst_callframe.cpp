// Call-frame information: hand-made CIEs and FDEs for the rules of the
// interpreter and the pointer encodings, the rules at every row of frames
// built here against readelf --debug-dump=frames-interp (.debug_frame of ARM
// objects from clang, .eh_frame of x86-64 programs from gcc), and the
// eh_frame_hdr and LSDA dumps.
#include "objectfile/callframe.h"
#include "objectfile/dwarffile.h"
#include "objectfile/ehframe.h"
#include "objectfile/elffile.h"
#include "toolrun.h"
#include "tst_dwarfsupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// many() needs several values after later calls, which makes the compiler save registers, and has
// an early return; big() needs a frame of more than 300 bytes. noipa keeps gcc from inlining ext()
// or using what it knows of its body, so the calls remain real.
const char *const frameSource = R"(extern int ext(int);
int many(int a, int b, int c)
{
    int x = ext(a), y = ext(b), z = ext(c), w = ext(x + y);
    if (a == 42)
        return ext(w);
    return ext(x) + ext(y) + ext(z) + w;
}
int big(int n)
{
    volatile char buffer[300];
    buffer[n] = 1;
    return buffer[n / 2] + ext(n);
}
__attribute__((noipa)) int ext(int v) { return v * 2; }
int main(void) { return many(1, 2, 3) + big(4); }
)";

// guarded() has three handlers, the last one catching everything. realEhFrameHdrAndLsda() counts
// on exactly these three type entries.
const char *const exceptionSource = R"(#include <stdexcept>
struct E1 {}; struct E2 {};
__attribute__((noipa)) int risky(int v) { if (v > 2) throw std::runtime_error("x"); if (v < 0) throw E1(); return v; }
int guarded(int v)
{
    try { return risky(v); }
    catch (const std::runtime_error &) { return -1; }
    catch (E1 &) { return -2; }
    catch (...) { return -3; }
}
int main(int argc, char **) { return guarded(argc); }
)";

// Ends a capture begun with open_memstream(). The stream is closed first because buffer and size
// are reliable only after a flush or close; that is also why both come in by reference. The buffer
// belongs to the caller of open_memstream() and is freed here, after which the same variables can
// serve another capture.
QString captured(FILE *stream, char *&buffer, size_t &size)
{
    std::fclose(stream);
    const QString text = QString::fromLatin1(buffer, qsizetype(size));
    std::free(buffer);
    buffer = nullptr;
    return text;
}

// A CIE of .debug_frame (id 0xffffffff) or .eh_frame (id 0).
QByteArray cie(bool eh, const char *augmentation, const QByteArray &augmentationData, std::int64_t dataAlignment,
               const QByteArray &instructions)
{
    Bytes b;
    // The length is a placeholder until the end is known. Then come the id, version 1, the
    // augmentation, code alignment 1, the data alignment and return register 16.
    b.u32(0).u32(eh ? 0 : 0xffffffff).u8(1).str(augmentation).uleb(1).sleb(dataAlignment).u8(16);
    // The augmentation data and its length are present only when the string starts with 'z'.
    if (augmentation[0] == 'z')
        b.uleb(std::uint64_t(augmentationData.size())).raw(augmentationData);
    b.raw(instructions);
    // The padding counts from behind the length field. In dumpLayout() the CIE has 9 bytes of
    // fields and 5 of instructions, so two nops bring it to 16.
    while ((b.size() - 4) % 8)
        b.u8(0); // DW_CFA_nop padding
    // The length does not count its own four bytes.
    b.patch32(0, std::uint32_t(b.size() - 4));
    return b.data();
}

// A .debug_frame FDE with 8-byte addresses.
QByteArray fde(std::uint32_t cieOffset, std::uint64_t start, std::uint64_t range, const QByteArray &instructions)
{
    // cieOffset is the CIE's offset from the start of the section, as .debug_frame has it;
    // .eh_frame stores a backward distance, so those tests build their FDEs by hand. There is no
    // padding here, so the length varies with the instructions.
    Bytes b;
    b.u32(0).u32(cieOffset).u64(start).u64(range).raw(instructions);
    b.patch32(0, std::uint32_t(b.size() - 4));
    return b.data();
}

// Takes int so that opcodes from 0x80 up can be listed without a narrowing error.
QByteArray ops(std::initializer_list<int> bytes)
{
    QByteArray result;
    for (int byte : bytes)
        result.append(char(byte));
    return result;
}

// Parses one hand-made section as little-endian with 8-byte addresses. The bytes are copied into
// data first, so what parse() is given lives as long as the table; owner is declared before table
// because table is constructed from it.
struct Table
{
    QByteArray data;
    RecordingDwarfFile owner{false, false};
    CallFrameTable table{owner};
    explicit Table(const QByteArray &bytes, bool eh = false, std::uint64_t sectionAddress = 0) : data(bytes)
    {
        // The section address matters for pc-relative pointers, which are counted from the field's
        // own address.
        table.parse(reinterpret_cast<const std::uint8_t *>(data.constData()), std::uint32_t(data.size()),
                    sectionAddress, eh);
    }
    // The rule for a register after the last findPc(); register -1 stands for the CFA. The -99
    // values mark a register without any entry, which a test can thus tell from a recorded rule.
    CallFrameRule rule(std::int32_t reg) const
    {
        const auto found = table.rules().find(reg);
        return found == table.rules().end() ? CallFrameRule{CallFrameRule::Undef, -99, -99} : found->second;
    }
};

QString ruleText(const CallFrameRule &rule)
{
    return QString::fromStdString(rule.text()).trimmed();
}

// Register names as readelf prints them.
QString registerName(int reg, bool arm, int returnRegister)
{
    // Column heads call the return-address register "ra". Where a register is named as a value or
    // as the CFA base, callers pass -1 here to get its ordinary name.
    if (reg == returnRegister)
        return QStringLiteral("ra");
    if (arm)
        return QStringLiteral("r%1").arg(reg);
    // This is the DWARF numbering of x86-64, which differs from the order in instruction
    // encodings: 1 is rdx, 6 is rbp and 7 is rsp.
    static const char *const names[] = {"rax", "rdx", "rcx", "rbx", "rsi", "rdi", "rbp", "rsp", "r8",
                                        "r9",  "r10", "r11", "r12", "r13", "r14", "r15", "rip"};
    return reg >= 0 && reg < 17 ? QString::fromLatin1(names[reg]) : QStringLiteral("r%1").arg(reg);
}

} // namespace

// The first tests use hand-made bytes and check exact values; the last two need compiled programs,
// and rulesMatchReadelf() also needs readelf. Qt Test runs initTestCase() before all of them, and
// runs a slot ending in _data first to supply the rows of the slot it is named after.
class TestCallFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void fdeCoverage();
    void zeroFdesNotRecorded();
    void maxCfaOffset();
    void restoreGoesToInitialRules();
    void rememberAndRestoreState();
    void savedStatesDoNotLeakBetweenLookUps();
    void fdeUsesItsOwnCie();
    void pointerEncodings_data();
    void pointerEncodings();
    void ehFrameAugmentationSkipsLsda();
    void cutEntriesAreSafe();
    void dumpLayout();

    void encodingNames_data();
    void encodingNames();
    void ehFrameHdrDump();
    void lsdaWithoutTypes();
    void lsdaTypeEntriesBounded();

    void rulesMatchReadelf_data();
    void rulesMatchReadelf();
    void realEhFrameHdrAndLsda();

private:
    QTemporaryDir m_dir;
    // Maps a program's name to its path, which is empty when the build failed.
    QMap<QString, QString> m_built;
};

void TestCallFrame::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const auto &[name, text] : {std::pair{"f.c", frameSource}, std::pair{"x.cpp", exceptionSource}})
        QVERIFY(writeSourceFile(m_dir.filePath(name), text));
    auto build = [this](const QString &name, const QString &compiler, const QStringList &arguments) {
        // The entry is stored even when the path is empty, so the program still gets its row and
        // requireBuilt() can report it.
        m_built[name] = buildProgram(m_dir.path(), name, compiler, arguments);
    };
    build("x64-gcc-O0", "gcc", {"-g", "-O0", "f.c"});
    build("x64-gcc-O2", "gcc", {"-g", "-O2", "f.c"});
    build("x64-gcc-cpp-O2", "g++", {"-g", "-O2", "x.cpp"});
    // The ARM sources are compiled but not linked, so the test reads their frames from object
    // files.
    build("arm-clang-O0.o", "clang-14", {"--target=arm-none-eabi", "-g", "-O0", "-c", "f.c"});
    build("arm-clang-O2.o", "clang-14", {"--target=arm-none-eabi", "-g", "-O2", "-c", "f.c"});
    build("thumb-clang-O2.o", "clang-14", {"--target=arm-none-eabi", "-mthumb", "-g", "-O2", "-c", "f.c"});
}

void TestCallFrame::fdeCoverage()
{
    // 0x0c is DW_CFA_def_cfa, here register 7 plus 8, the rule the CIE hands to its FDEs.
    QByteArray data = cie(false, "", {}, -8, ops({0x0c, 7, 8}));
    data += fde(0, 0x1000, 0x20, {});
    Table t(data);
    QVERIFY(t.table.findPc(0x1000));
    // The range 0x20 covers 0x1000 to 0x101f; the address after it already belongs to no FDE.
    QVERIFY(t.table.findPc(0x101f));
    QCOMPARE(ruleText(t.rule(-1)), QString("regoffs(7, 8)"));
    QVERIFY(!t.table.findPc(0x1020));
    QVERIFY(!t.table.findPc(0xfff));
    // Without a matching FDE the answer is 0xffffffff, not 0, which could be a real offset.
    QCOMPARE(t.table.maxCfaOffset(0x1020), 0xffffffffu);
}

void TestCallFrame::zeroFdesNotRecorded()
{
    QByteArray data = cie(false, "", {}, -8, {});
    // One FDE starts at address 0 and the other has an empty range; the table must keep neither.
    data += fde(0, 0, 0x20, {});
    data += fde(0, 0x2000, 0, {});
    Table t(data);
    QVERIFY(t.table.fdes().empty());
}

void TestCallFrame::maxCfaOffset()
{
    QByteArray data = cie(false, "", {}, -8, ops({0x0c, 7, 8}));
    // 0x0e sets the CFA offset and 0x41 advances by one byte, so the offset is 16 at 0x1000, 32 at
    // 0x1001 and 8 from 0x1002 on.
    data += fde(0, 0x1000, 0x40, ops({0x0e, 16, 0x41, 0x0e, 32, 0x41, 0x0e, 8}));
    Table t(data);
    // The maximum is taken over the whole FDE: 0x1010 lies in the last row, where the offset is 8,
    // and still the answer is 32.
    QCOMPARE(t.table.maxCfaOffset(0x1010), 32u);
    QVERIFY(t.table.findPc(0x1000));
    QCOMPARE(t.rule(-1).offset, 16);
    QVERIFY(t.table.findPc(0x1001));
    QCOMPARE(t.rule(-1).offset, 32);
    QVERIFY(t.table.findPc(0x1003));
    QCOMPARE(t.rule(-1).offset, 8);
}

void TestCallFrame::restoreGoesToInitialRules()
{
    // The CIE saves register 6 at CFA-16; the FDE moves it and register 3,
    // then restores both.
    QByteArray data = cie(false, "", {}, -8, ops({0x0c, 7, 8, 0x86, 2}));
    // 0x86 and 0x83 save registers 6 and 3 at 4 * -8 = -32 and 3 * -8 = -24; after one byte 0xc6
    // and 0xc3 restore them. Register 6 returns to the CIE's -16. Register 3 has no rule in the
    // CIE and becomes "same".
    data += fde(0, 0x1000, 0x40, ops({0x86, 4, 0x83, 3, 0x41, 0xc6, 0xc3}));
    Table t(data);
    QVERIFY(t.table.findPc(0x1000));
    QCOMPARE(ruleText(t.rule(6)), QString("offs(-32)"));
    QCOMPARE(ruleText(t.rule(3)), QString("offs(-24)"));
    QVERIFY(t.table.findPc(0x1001));
    QCOMPARE(ruleText(t.rule(6)), QString("offs(-16)"));
    QCOMPARE(ruleText(t.rule(3)), QString("same"));
}

void TestCallFrame::rememberAndRestoreState()
{
    QByteArray data = cie(false, "", {}, -8, ops({0x0c, 7, 8}));
    // 0x0a remembers the state with offset 16. From 0x1001 the offset is 48 and register 3 is
    // saved at 2 * -8 = -16; 0x0b at 0x1002 must undo both, which includes removing the rule for
    // register 3.
    data += fde(0, 0x1000, 0x40, ops({0x0e, 16, 0x0a, 0x41, 0x0e, 48, 0x83, 2, 0x41, 0x0b}));
    Table t(data);
    QVERIFY(t.table.findPc(0x1001));
    QCOMPARE(t.rule(-1).offset, 48);
    QCOMPARE(ruleText(t.rule(3)), QString("offs(-16)"));
    QVERIFY(t.table.findPc(0x1002));
    QCOMPARE(t.rule(-1).offset, 16);
    QCOMPARE(t.rule(3).reg, -99); // no rule: as before the change
}

void TestCallFrame::savedStatesDoNotLeakBetweenLookUps()
{
    // FDE A remembers a state and the look-up stops before its restore; FDE B
    // restores without remembering, which must change nothing.
    QByteArray data = cie(false, "", {}, -8, ops({0x0c, 7, 8}));
    const std::uint32_t cieOffset = 0;
    // The look-up at 0x1001 ends with the state of offset 99 still saved. If it survived into the
    // next look-up, the lone 0x0b of the second FDE would bring back 99 instead of leaving 32.
    data += fde(cieOffset, 0x1000, 0x40, ops({0x0e, 99, 0x0a, 0x41, 0x0e, 16, 0x41, 0x0b}));
    data += fde(cieOffset, 0x2000, 0x40, ops({0x0e, 32, 0x0b}));
    Table t(data);
    // The order matters: the first FDE has to be looked up before the second for a saved state to
    // be left over.
    QVERIFY(t.table.findPc(0x1001));
    QCOMPARE(t.rule(-1).offset, 16);
    QVERIFY(t.table.findPc(0x2000));
    QCOMPARE(t.rule(-1).offset, 32);
}

void TestCallFrame::fdeUsesItsOwnCie()
{
    // The first CIE has data alignment -4, the second -8; an FDE after the
    // second that names the first scales by -4.
    QByteArray data = cie(false, "", {}, -4, ops({0x0c, 13, 0}));
    // The second CIE starts where the first one ends, and this offset is what its FDE names.
    const std::uint32_t second = std::uint32_t(data.size());
    data += cie(false, "", {}, -8, ops({0x0c, 7, 8}));
    // Both FDEs hold the same instruction, save register 5 at factor 1, so the different results
    // come from the CIE alone: 1 * -4 and 1 * -8.
    data += fde(0, 0x1000, 0x10, ops({0x85, 1}));
    data += fde(second, 0x2000, 0x10, ops({0x85, 1}));
    Table t(data);
    QVERIFY(t.table.findPc(0x1000));
    QCOMPARE(ruleText(t.rule(5)), QString("offs(-4)"));
    QCOMPARE(ruleText(t.rule(-1)), QString("regoffs(13, 0)"));
    QVERIFY(t.table.findPc(0x2000));
    QCOMPARE(ruleText(t.rule(5)), QString("offs(-8)"));
}

void TestCallFrame::pointerEncodings_data()
{
    // The low four bits of an encoding give the format and the next three how the value is
    // applied; 0x10 there means relative to the field's own address.
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("start");  // the initial-location field
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<quint64>("expected"); // the FDE's start
    // The section lies at 0x10000; the initial-location field of the FDE is at
    // offset 0x1c (after a 0x14-byte CIE and the FDE's length and id).
    auto le = [](std::uint64_t v, int n) {
        Bytes b;
        // Keeps the low n bytes, so -0x10 in two bytes becomes f0 ff and has to be sign-extended
        // by the reader.
        for (int i = 0; i < n; ++i)
            b.u8(unsigned(v >> (8 * i)));
        return b.data();
    };
    auto uleb = [](std::uint64_t v) { return Bytes().uleb(v).data(); };
    auto sleb = [](std::int64_t v) { return Bytes().sleb(v).data(); };
    QTest::newRow("absptr") << 0x00 << le(0x4000, 8) << le(0x20, 8) << quint64(0x4000);
    QTest::newRow("udata2") << 0x02 << le(0x4000, 2) << le(0x20, 2) << quint64(0x4000);
    QTest::newRow("udata4") << 0x03 << le(0x4000, 4) << le(0x20, 4) << quint64(0x4000);
    QTest::newRow("udata8") << 0x04 << le(0x4000, 8) << le(0x20, 8) << quint64(0x4000);
    QTest::newRow("uleb128") << 0x01 << uleb(0x4000) << uleb(0x20) << quint64(0x4000);
    // The field's address is 0x10000 + 0x1c = 0x1001c, and the pc-relative rows add their value to
    // it: -0x10 gives 0x1000c, 0x100 gives 0x1011c. The range is a plain length in the same format
    // and is not relocated.
    QTest::newRow("sleb128 pcrel") << 0x19 << sleb(-0x100) << sleb(0x20) << quint64(0x10000 + 0x1c - 0x100);
    QTest::newRow("sdata2 pcrel") << 0x1a << le(std::uint64_t(-0x10), 2) << le(0x20, 2) << quint64(0x1000c);
    QTest::newRow("sdata4 pcrel") << 0x1b << le(0x100, 4) << le(0x20, 4) << quint64(0x1011c);
    QTest::newRow("sdata8 pcrel") << 0x1c << le(std::uint64_t(-0x1c), 8) << le(0x20, 8) << quint64(0x10000);
    QTest::newRow("udata4 pcrel") << 0x13 << le(0x4, 4) << le(0x20, 4) << quint64(0x10020);
}

void TestCallFrame::pointerEncodings()
{
    QFETCH(int, encoding);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, range);
    QFETCH(quint64, expected);
    Bytes c;
    // "zR" announces one byte of augmentation data, the pointer encoding of the FDEs. A default
    // rule of register 7 plus 8 follows.
    c.u32(0).u32(0).u8(1).str("zR").uleb(1).sleb(-8).u8(16).uleb(1).u8(encoding).u8(0x0c).u8(7).u8(8);
    while ((c.size() - 4) % 4)
        c.u8(0);
    c.patch32(0, std::uint32_t(c.size() - 4));
    // The expected addresses rest on this size: 0x14 plus the FDE's length and id fields puts the
    // initial location at 0x1c.
    QCOMPARE(c.size(), 0x14);
    Bytes f;
    // In .eh_frame the id field holds the distance back to the CIE: the field is at 0x14 + 4 =
    // 0x18 and the CIE at 0. The uleb(0) says that this FDE has no augmentation data.
    f.u32(0).u32(0x18).raw(start).raw(range).uleb(0).u8(0x0e).u8(24);
    f.patch32(0, std::uint32_t(f.size() - 4));
    Table t(c.data() + f.data(), true, 0x10000);
    QCOMPARE(t.table.fdes().size(), std::size_t(1));
    QCOMPARE(quint64(t.table.fdes().front().start), expected);
    // The stored end is inclusive, so a range of 0x20 ends at start + 0x1f.
    QCOMPARE(quint64(t.table.fdes().front().end), expected + 0x1f);
    QVERIFY(t.table.findPc(expected + 4));
    // The FDE's own instruction replaces the CIE's offset 8, which shows that the instructions
    // were found behind start, range and augmentation length.
    QCOMPARE(t.rule(-1).offset, 24);
}

void TestCallFrame::ehFrameAugmentationSkipsLsda()
{
    // Augmentation "zPLR": personality (udata4), LSDA encoding udata4, FDE
    // encoding udata4; the FDE's augmentation data holds a 4-byte LSDA pointer
    // that looks like CFA instructions.
    Bytes c;
    c.u32(0).u32(0).u8(1).str("zPLR").uleb(1).sleb(-8).u8(16);
    // The 7 bytes follow the letters P, L and R: one byte for the personality's encoding, four for
    // its pointer, one for the LSDA encoding and one for the FDE encoding.
    c.uleb(7).u8(0x03).u32(0xabcd).u8(0x03).u8(0x03);
    c.u8(0x0c).u8(7).u8(8);
    c.patch32(0, std::uint32_t(c.size() - 4));
    Bytes f;
    // With the CIE at offset 0, the position of the id field is also its distance back to the CIE.
    const std::uint32_t idField = std::uint32_t(c.size() + 4);
    // After start and range comes a length of 4 and the LSDA pointer 0e 7f 0e 7f; the real
    // instruction is the last pair, which sets the offset to 40.
    f.u32(0).u32(idField).u32(0x3000).u32(0x10).uleb(4).u8(0x0e).u8(0x7f).u8(0x0e).u8(0x7f).u8(0x0e).u8(40);
    f.patch32(0, std::uint32_t(f.size() - 4));
    Table t(c.data() + f.data(), true);
    QVERIFY(t.table.findPc(0x3004));
    QCOMPARE(t.rule(-1).offset, 40);
    QCOMPARE(t.table.currentCie().personality, quint64(0xabcd));
    QCOMPARE(t.table.currentCie().lsdaEncoding, 0x03);
}

void TestCallFrame::cutEntriesAreSafe()
{
    QByteArray data = cie(false, "", {}, -8, ops({0x0c, 7, 8}));
    // The last instruction, 0x12 (DW_CFA_def_cfa_sf), lacks its second operand, so the interpreter
    // runs out of bytes in the middle of an instruction.
    data += fde(0, 0x1000, 0x40, ops({0x0e, 16, 0x0a, 0x41, 0x12, 7}));
    // Tries the section cut at each length below the full one. Nothing is compared: look-up,
    // maximum and dump merely have to return, and a bad read shows as a crash or a sanitizer
    // report.
    for (int cut = 0; cut < data.size(); ++cut) {
        Table t(data.left(cut));
        t.table.findPc(0x1001);
        t.table.maxCfaOffset(0x1001);
        char *buffer = nullptr;
        size_t size = 0;
        FILE *stream = open_memstream(&buffer, &size);
        t.table.dump(stream);
        captured(stream, buffer, size);
    }
    // An FDE whose length claims more than the section is not read.
    QByteArray longer = data;
    longer[longer.size() - 24] = char(0x7f);
    Table t(longer);
    QVERIFY(t.table.fdes().size() <= 1);
}

void TestCallFrame::dumpLayout()
{
    // 0x90 with operand 1 saves register 16, the return address, at 1 * -8.
    QByteArray data = cie(false, "", {}, -8, ops({0x0c, 7, 8, 0x90, 1}));
    data += fde(0, 0x1000, 0x40, ops({0x41, 0x0e, 16, 0x86, 2}));
    Table t(data);
    char *buffer = nullptr;
    size_t size = 0;
    FILE *stream = open_memstream(&buffer, &size);
    t.table.dump(stream);
    const QString text = captured(stream, buffer, size);
    // The CIE takes 4 + 16 bytes, so the FDE is at 0x14; its length 25 is 4 for the id, 16 for
    // start and range and 5 for the instructions. The data alignment -8 is printed as an unsigned
    // 64-bit number, while the last operand of DW_CFA_offset is the signed product.
    QCOMPARE(text, QString("\noffset: 0x0 length: 16 cie_id: 0xffffffff CIE\nversion: 1\naugmentation : \n"
                           "code_alignment_factor: 0x1\ndata_alignment_factor: 0xFFFFFFFFFFFFFFF8\n"
                           "return_address_register: 16\n\n"
                           "DW_CFA_def_cfa(7, 8)\nDW_CFA_offset(16, 1, -8)\nDW_CFA_nop\nDW_CFA_nop\n"
                           "\noffset: 0x14 length: 25 cie_id: 0x0 FDE\ninitial_location: 0x1000 address_range: 0x40\n"
                           "DW_CFA_advance_loc(1)\nDW_CFA_def_cfa_offset(16)\nDW_CFA_offset(6, 2, -16)\n"));
}

void TestCallFrame::encodingNames_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("application");
    // 0x1b splits into format 0x0b and application 0x10. The other rows pin the fallback texts:
    // application 0 has no name, 0x9c fails because its 0x80 bit is not masked off, and 7 is no
    // known format.
    QTest::newRow("0x1b") << 0x1b << "DW_EH_PE_sdata4" << "DW_EH_PE_pcrel";
    QTest::newRow("0x03") << 0x03 << "DW_EH_PE_udata4" << "unexpected DW_EH_PE_format 0x3";
    QTest::newRow("0x9c") << 0x9c << "DW_EH_PE_sdata8" << "unexpected DW_EH_PE_format 0x9c";
    QTest::newRow("0x37") << 0x37 << "unexpected DW_EH_PE_value 0x37" << "DW_EH_PE_datarel";
    QTest::newRow("0x51") << 0x51 << "DW_EH_PE_uleb128" << "DW_EH_PE_aligned";
}

void TestCallFrame::encodingNames()
{
    QFETCH(int, encoding);
    QTEST(QString::fromLatin1(ehEncodingFormatName(encoding)), "format");
    QTEST(QString::fromLatin1(ehEncodingApplicationName(encoding)), "application");
}

void TestCallFrame::ehFrameHdrDump()
{
    Bytes b;
    // After the version come three encodings: 0x1b for the frame pointer, 0x03 for the count and
    // 0x3b for the table. The signed 4-byte values are sign-extended but not relocated, so
    // 0xfffffff0 is printed as -16 in 64 bits.
    b.u8(1).u8(0x1b).u8(0x03).u8(0x3b).u32(0xfffffff0).u32(2);
    b.u32(0xffffff00).u32(0x40).u32(0x10).u32(0x80).u16(7); // two entries and a cut one
    RecordingDwarfFile owner(false, false);
    char *buffer = nullptr;
    size_t size = 0;
    FILE *stream = open_memstream(&buffer, &size);
    dumpEhFrameHdr(stream, owner, reinterpret_cast<const std::uint8_t *>(b.data().constData()),
                   std::uint32_t(b.size()));
    // Missing data must print nothing. It writes to the same stream, so any output would break the
    // comparison below.
    dumpEhFrameHdr(stream, owner, nullptr, 10);
    QCOMPARE(captured(stream, buffer, size),
             QString("\nversion: 1\neh_frame_ptr: 0xFFFFFFFFFFFFFFF0\nfde_count: 2\n"
                     "location 0xFFFFFFFFFFFFFF00 address 0x40\nlocation 0x10 address 0x80\n"));
}

void TestCallFrame::lsdaWithoutTypes()
{
    Bytes b;
    // The two 0xff bytes say that landing-pad base and type table are omitted; 0x01 makes the call
    // sites ULEB128, and their table is 8 bytes long, two records of four one-byte values.
    b.u8(0xff).u8(0xff).u8(0x01).uleb(8);
    b.uleb(0x10).uleb(0x8).uleb(0x30).uleb(0);
    b.uleb(0x20).uleb(0x4).uleb(0).uleb(0);
    RecordingDwarfFile owner(false, false);
    char *buffer = nullptr;
    size_t size = 0;
    FILE *stream = open_memstream(&buffer, &size);
    dumpLsda(stream, owner, reinterpret_cast<const std::uint8_t *>(b.data().constData()), std::uint32_t(b.size()));
    QCOMPARE(captured(stream, buffer, size),
             QString("start 16 length 8 landingPad 48 action 0\nstart 32 length 4 landingPad 0 action 0\n"));
}

void TestCallFrame::lsdaTypeEntriesBounded()
{
    // A type filter of 50 asks for 50 four-byte entries before the type-table
    // base, which lies 5 bytes into the data: none may be read.
    Bytes b;
    // The single call site has action 1, a one-based offset that leads to the first action record:
    // filter 50, then 0 for the end of the chain. Fifty entries of four bytes would start 200
    // bytes before the base, far outside these few bytes.
    b.u8(0xff).u8(0x03).uleb(1).u8(0x01).uleb(4).uleb(1).uleb(2).uleb(3).uleb(1);
    b.sleb(50).sleb(0);
    RecordingDwarfFile owner(false, false);
    char *buffer = nullptr;
    size_t size = 0;
    FILE *stream = open_memstream(&buffer, &size);
    dumpLsda(stream, owner, reinterpret_cast<const std::uint8_t *>(b.data().constData()), std::uint32_t(b.size()));
    const QString text = captured(stream, buffer, size);
    // The filter itself is still printed; only the type entry behind it is left out.
    QVERIFY(text.startsWith("start 1 length 2 landingPad 3 action 1\naction type filter 50\n"));
    QVERIFY(!text.contains("type info"));
}

void TestCallFrame::rulesMatchReadelf_data()
{
    addBuiltRows(m_built);
}

// Reads readelf's text line by line and compares its rule tables with the project's own. A section
// line selects the table, a CIE line the return register, an FDE line the address range. The rows
// of an FDE are collected in pending and checked when the next entry or section begins, since the
// end of a row is known only from the row after it.
void TestCallFrame::rulesMatchReadelf()
{
    QFETCH(QString, name);
    const QString path = m_built.value(name);
    if (!requireBuilt(path, name))
        return;
    ElfFile elf;
    elf.load(path);
    // 40 is EM_ARM; it decides which register names are expected.
    const bool arm = elf.e_machine == 40;
    RecordingDwarfFile file(elf.isBigEndian(), !elf.is64Bit());
    file.load(elf, 0, false, false, elf.e_type == 2);
    RUN_TOOL(dump, "readelf", {"--debug-dump=frames-interp", path});

    static const QRegularExpression sectionLine(R"(^Contents of the (\.\w+) section)");
    static const QRegularExpression cieLine(R"(^[0-9a-f]+ [0-9a-f]+ [0-9a-f]+ CIE .* ra=(\d+))");
    static const QRegularExpression fdeLine(R"(FDE cie=[0-9a-f]+ pc=([0-9a-f]+)\.\.([0-9a-f]+))");
    static const QRegularExpression headerLine(R"(^\s+LOC\s+CFA(.*)$)");
    static const QRegularExpression rowLine(R"(^([0-9a-f]+) (\S+)(.*)$)");
    static const QRegularExpression cfaText(R"(^([a-z]+\d*)([+-]\d+)$)");
    CallFrameTable *table = nullptr;
    int returnRegister = 0;
    QStringList columns;
    QList<QStringList> cieRows;
    QList<QStringList> *rows = nullptr;
    quint64 fdeEnd = 0;
    int checked = 0;
    QStringList mismatches;

    // Checks the rules at `address` against one readelf row.
    auto check = [&](quint64 address, const QStringList &row) {
        // findPc() also runs the instructions up to this address, so it must come before rules()
        // is read.
        if (!table->findPc(address)) {
            mismatches << QStringLiteral("0x%1: no FDE").arg(address, 0, 16);
            return;
        }
        const CallFrameRules &rules = table->rules();
        const QString cfa = row.at(0);
        // readelf prints "exp" when the CFA is given by an expression; that cell is skipped, but
        // the other columns of the row are still compared.
        if (cfa != QLatin1String("exp")) {
            const auto m = cfaText.match(cfa);
            const auto found = rules.find(-1);
            // Builds readelf's form, such as "rsp+16". A negative offset brings its own sign.
            const QString mine = found == rules.end()
                ? QStringLiteral("none")
                : registerName(found->second.reg, arm, -1) + QStringLiteral("%1%2")
                                                               .arg(found->second.offset < 0 ? "" : "+")
                                                               .arg(found->second.offset);
            if (!m.hasMatch() || mine != cfa)
                mismatches << QStringLiteral("0x%1 CFA %2, readelf %3").arg(address, 0, 16).arg(mine, cfa);
        }
        // The first cell of a row is the CFA, so column i belongs to cell i + 1.
        for (int i = 0; i < columns.size() && i + 1 < row.size(); ++i) {
            const QString &value = row.at(i + 1);
            int reg = -1;
            // Finds the DWARF number behind a column head by trying the names in turn: with return
            // register 16, "ra" gives 16.
            for (int r = 0; r < 300 && reg < 0; ++r)
                if (registerName(r, arm, returnRegister) == columns.at(i))
                    reg = r;
            const auto found = rules.find(reg);
            // A register without a rule counts as "u", readelf's mark for undefined.
            QString mine = QStringLiteral("u");
            if (found != rules.end()) {
                const CallFrameRule &rule = found->second;
                // readelf writes "c-16" for a register saved at CFA-16.
                if (rule.kind == CallFrameRule::Offs)
                    mine = QStringLiteral("c%1").arg(rule.offset);
                else if (rule.kind == CallFrameRule::Reg)
                    mine = registerName(rule.reg, arm, -1);
                else if (rule.kind == CallFrameRule::Same)
                    mine = value == QLatin1String("s") ? QStringLiteral("s") : QStringLiteral("u");
            }
            if (mine != value)
                mismatches << QStringLiteral("0x%1 %2: %3, readelf %4").arg(address, 0, 16).arg(columns.at(i), mine,
                                                                                                 value);
        }
        ++checked;
    };
    QList<std::pair<quint64, QStringList>> pending; // rows of the FDE being read
    auto finishFde = [&]() {
        // An fdeEnd of 0 means that no FDE is open, for instance after a CIE.
        if (!table || fdeEnd == 0)
            return;
        if (pending.isEmpty()) { // no instructions: the CIE's rules hold
            for (const QStringList &row : cieRows)
                pending.append({0, row});
            if (!pending.isEmpty())
                pending.first().first = ~0ull;
        }
        for (int i = 0; i < pending.size(); ++i) {
            const quint64 at = pending.at(i).first;
            if (at == ~0ull)
                continue;
            check(at, pending.at(i).second);
            // A row holds up to the next row or the end of the FDE, so its first and last address
            // are both checked: rows at 0x1000 and 0x1004 make the first one tested at 0x1000 and
            // 0x1003. A one-byte row is tested once.
            const quint64 next = i + 1 < pending.size() ? pending.at(i + 1).first : fdeEnd;
            if (next > at + 1)
                check(next - 1, pending.at(i).second);
        }
        pending.clear();
        fdeEnd = 0;
    };
    bool inCie = false;
    for (const QString &line : QString::fromLatin1(dump.out).split('\n')) {
        QRegularExpressionMatch m;
        // The order of these tests matters: the row pattern is loose enough to match CIE and FDE
        // lines too, so it comes last and has to exclude the zero terminator by its text.
        if ((m = sectionLine.match(line)).hasMatch()) {
            finishFde();
            table = m.captured(1) == QLatin1String(".eh_frame") ? &file.ehFrame() : &file.debugFrame();
        } else if ((m = cieLine.match(line)).hasMatch()) {
            finishFde();
            returnRegister = m.captured(1).toInt();
            cieRows.clear();
            rows = &cieRows;
            inCie = true;
        } else if ((m = fdeLine.match(line)).hasMatch()) {
            finishFde();
            inCie = false;
            // The end in readelf's pc range is exclusive.
            fdeEnd = m.captured(2).toULongLong(nullptr, 16);
            const quint64 start = m.captured(1).toULongLong(nullptr, 16);
            // An FDE with an empty range is not in the table, so its rows are ignored.
            if (start == fdeEnd)
                fdeEnd = 0;
        } else if ((m = headerLine.match(line)).hasMatch()) {
            columns = m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        } else if (!line.contains("ZERO terminator") && (m = rowLine.match(line)).hasMatch() && table) {
            const QStringList row = QStringList{m.captured(2)} + m.captured(3).split(' ', Qt::SkipEmptyParts);
            // Rows below a CIE are its initial rules and have no code address to look up, so they
            // are kept apart.
            if (inCie)
                rows->append(row);
            else if (fdeEnd)
                pending.append({m.captured(1).toULongLong(nullptr, 16), row});
        }
    }
    // The last FDE has no following line that would close it.
    finishFde();
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.mid(0, 20).join('\n')));
    // Without this, output that none of the patterns matched would pass as free of mismatches.
    QVERIFY(checked > 4);
}

void TestCallFrame::realEhFrameHdrAndLsda()
{
    const QString path = m_built.value("x64-gcc-cpp-O2");
    if (!requireBuilt(path, QStringLiteral("x64-gcc-cpp-O2")))
        return;
    ElfFile elf;
    elf.load(path);
    RecordingDwarfFile owner(elf.isBigEndian(), !elf.is64Bit());
    owner.load(elf, 0, false, false, true);
    const ElfSection *hdr = elf.findSection(".eh_frame_hdr");
    const ElfSection *lsda = elf.findSection(".gcc_except_table");
    // Both pointers are used below, so a program without one of these sections has to stop the
    // test here.
    QVERIFY(hdr && lsda);
    char *buffer = nullptr;
    size_t size = 0;
    FILE *stream = open_memstream(&buffer, &size);
    dumpEhFrameHdr(stream, owner, hdr->bytes().data(), std::uint32_t(hdr->bytes().size()));
    const QString text = captured(stream, buffer, size);
    QVERIFY(text.startsWith("\nversion: 1\n"));
    // The search table lists every FDE: its "location" is the function start
    // relative to the header's address.
    const int entries = int(text.count("location 0x"));
    // The two counts come from different sections, the search table in .eh_frame_hdr and the
    // entries parsed from .eh_frame.
    QCOMPARE(quint64(entries), quint64(owner.ehFrame().fdes().size()));
    stream = open_memstream(&buffer, &size);
    dumpLsda(stream, owner, lsda->bytes().data(), std::uint32_t(lsda->bytes().size()));
    const QString lsdaText = captured(stream, buffer, size);
    // guarded(): three handlers, the last catch (...) with a null type.
    QVERIFY2(lsdaText.contains("action type filter 3\n"), qPrintable(lsdaText));
    // One type entry for each handler of guarded(): std::runtime_error, E1 and the catch-all.
    QCOMPARE(lsdaText.count("type info 0x"), 3);
    QVERIFY(lsdaText.contains("type info 0x0\n"));
}

// A main() without a GUI application, so the test runs without a display. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCallFrame)
#include "tst_callframe.moc"
