// The debug and trace register groups per core kind: every group, register,
// bit field and enumerated value with all its attributes, compared with rows
// written out here by hand, and the properties that hold across the kinds.

#include "project/memorymap.h"
#include "settings/macros/macrotable.h"
#include "svd/cortexmsvdfile.h"
#include "support/xmldocument.h"
#include "coreoutline.h"
#include "svddump.h"

#include <QTest>

#include <memory>

namespace {

// The dump lines of svddump.h, one level per element below the root.
QString group(const char *name, const char *start, const char *description)
{
    // A group sits directly below the root and has no indentation; each level below adds two
    // spaces. The spaces are part of the compared line, so these helpers must keep to the layout
    // of the dump.
    return QStringLiteral("RegisterGroup name=\"%1\" start=\"%2\" description=\"%3\"")
        .arg(QLatin1String(name), QLatin1String(start), QLatin1String(description));
}
QString reg(const QString &name, const QString &start, const QString &description)
{
    return QStringLiteral("  Register name=\"%1\" start=\"%2\" description=\"%3\"").arg(name, start, description);
}
QString field(const char *name, int start, int size)
{
    // Start and size are printed in decimal, unlike the register addresses, which are hexadecimal
    // texts.
    return QStringLiteral("    BitField name=\"%1\" start=\"%2\" size=\"%3\"")
        .arg(QLatin1String(name))
        .arg(start)
        .arg(size);
}
// The arguments run in the order of the tables, value first, but the meaning goes into the name
// attribute and the value into start.
QString value(const char *start, const char *meaning)
{
    return QStringLiteral("      Enum name=\"%1\" start=\"%2\"").arg(QLatin1String(meaning), QLatin1String(start));
}
// Digits come out in lower case and without padding. Addresses are compared as text, so a computed
// 0xe0001030 and a typed 0xE0001030 are different; use this only where the document has the
// lower-case form.
QString hex(quint32 address)
{
    return QStringLiteral("0x") + QString::number(address, 16);
}

// A plain aggregate, so that rows can be written as {"HALTED", 0, 1}. The name is a borrowed
// pointer, which suits the string literals passed here.
struct Field
{
    const char *name;
    int start;
    int size;
};

QStringList fields(std::initializer_list<Field> rows)
{
    // Lines keep the order of the rows. This matters because the expected dump is an ordered list
    // and not a set.
    QStringList lines;
    for (const Field &f : rows)
        lines.append(field(f.name, f.start, f.size));
    return lines;
}

QStringList values(std::initializer_list<std::pair<const char *, const char *>> rows)
{
    // The result carries no reference to its field. It has to be appended directly after the field
    // line it belongs to, as position alone ties values to a field.
    QStringList lines;
    for (const auto &[start, meaning] : rows)
        lines.append(value(start, meaning));
    return lines;
}

QStringList maskFunctionValues()
{
    // These strings are the expected text, down to spacing and the two-digit "0x00" form. The
    // value-mask table further down writes "0x0" instead, so the two are not interchangeable.
    return values({
        {"0x00", "Disabled"},
        {"0x01", "EMITRANGE=0 Data trace PC value packet, EMITRANGE=1 Data trace address packet"},
        {"0x02", "EMITRANGE=0 Data trace data value packet, EMITRANGE=1  Data trace address and data value packet"},
        {"0x03", "EMITRANGE=0 Data trace PC value and data value packet, EMITRANGE=1 Data trace address and data "
                 "value packet"},
        {"0x04", "Watchpoint on PC match"},
        {"0x05", "Watchpoint on read"},
        {"0x06", "Watchpoint on write"},
        {"0x07", "Watchpoint on read or write"},
        {"0x08", "ETM trigger on PC match"},
        {"0x09", "ETM trigger on read"},
        {"0x0A", "ETM trigger on write"},
        {"0x0B", "ETM trigger on read or write"},
        {"0x0C", "EMITRANGE=0 Data trace data value packet on read, EMITRANGE=1 Data trace address packet on read"},
        {"0x0D",
         "EMITRANGE=0 Data trace data value packet on write, EMITRANGE=1 Data trace address packet on write"},
        {"0x0E", "EMITRANGE=0 Data trace PC value and data value packet on read, EMITRANGE=1 Data trace address "
                 "and data value on read"},
        {"0x0F", "EMITRANGE=0 Data trace PC value and data value packet on write, EMITRANGE=1 Data trace address "
                 "and data value on write"},
    });
}

// DEMCR to DWT_PCSR.
QStringList debugControl(bool m0)
{
    // Registers follow the order in which the document holds them, not their addresses: DEMCR at
    // 0xE000EDFC comes before DFSR at 0xE000ED30. Sorting them would break the comparison.
    QStringList lines{reg("DEMCR", "0xE000EDFC", "Debug Exception and Monitor Control Register")};
    if (m0) {
        // The short form keeps three fields, and bit 24 is called DWTENA here but TRCENA in the
        // full form.
        lines << fields({{"VC_CORERESET", 0, 1}, {"VC_HARDERR", 10, 1}, {"DWTENA", 24, 1}});
    } else {
        lines << fields({{"VC_CORERESET", 0, 1}, {"VC_MMERR", 4, 1}, {"VC_NOCPERR", 5, 1}, {"VC_CHKERR", 6, 1},
                         {"VC_STATERR", 7, 1}, {"VC_BUSERR", 8, 1}, {"VC_INTERR", 9, 1}, {"VC_HARDERR", 10, 1},
                         {"MON_EN", 16, 1}, {"MON_PEND", 17, 1}, {"MON_STEP", 18, 1}, {"MON_REQ", 19, 1},
                         {"TRCENA", 24, 1}});
    }
    lines << reg("DFSR", "0xE000ED30", "Debug Fault Status Register")
          << fields({{"HALTED", 0, 1}, {"BKPT", 1, 1}, {"DWTTRAP", 2, 1}, {"VCATCH", 3, 1}, {"EXTERNAL", 4, 1}});
    lines << reg("DHCSR", "0xE000EDF0", "Debug Halting Control and Status Register")
          << fields({{"C_DEBUGEN", 0, 1}, {"C_HALT", 1, 1}, {"C_STEP", 2, 1}, {"C_MASKINTS", 3, 1}});
    // Added between the two field lists so that the fields stay in bit order: 3, then 5, then 16.
    if (!m0)
        lines << field("C_SNAPSTALL", 5, 1);
    lines << fields({{"S_REGRDY", 16, 1}, {"S_HALT", 17, 1}, {"S_SLEEP", 18, 1}, {"S_LOCKUP", 19, 1},
                     {"S_RETIRE_ST", 24, 1}, {"S_RESET_ST", 25, 1}});
    lines << reg("DWT_CTRL", "0xE0001000", "DWT Control Register");
    if (!m0) {
        // Bits 13 to 15 and bit 23 have no field, so the list jumps from PCSAMPLENA at 12 to
        // EXCTRCENA at 16 and from CYCEVTENA at 22 to NOPRFCNT at 24.
        lines << fields({{"CYCCNTENA", 0, 1},   {"POSTPRESET", 1, 4}, {"POSTINIT", 5, 4},   {"CYCTAP", 9, 1},
                         {"SYNCTAP", 10, 2},    {"PCSAMPLENA", 12, 1}, {"EXCTRCENA", 16, 1}, {"CPIEVTENA", 17, 1},
                         {"EXCEVTENA", 18, 1},  {"SLEEPEVTENA", 19, 1}, {"LSUEVTENA", 20, 1}, {"FOLDEVTENA", 21, 1},
                         {"CYCEVTENA", 22, 1},  {"NOPRFCNT", 24, 1},  {"NOCYCCNT", 25, 1},  {"NOEXTTRIG", 26, 1},
                         {"NOTRCPKT", 27, 1}});
    }
    // NUMCOMP covers bits 28 to 31 and is the one DWT_CTRL field that kind 0 has too.
    lines << field("NUMCOMP", 28, 4);
    if (!m0) {
        // These addresses are typed in lower case, unlike DWT_CTRL just above, because the text in
        // the document differs in the same way.
        lines << reg("DWT_CYCNT", "0xe0001004", "Cycle Count Register")
              << reg("DWT_CPICNT", "0xe0001008", "CPI Count Register")
              << reg("DWT_EXCCNT", "0xe000100c", "Exception Overhead Count Register")
              << reg("DWT_SLEEPCNT", "0xe0001010", "Sleep Count Register")
              << reg("DWT_LSUCNT", "0xe0001014", "LSU Count Registers")
              << reg("DWT_FOLDCNT", "0xe0001018", "Folded-instruction Count Register");
    }
    lines << reg("DWT_PCSR", "0xe000101c", "Program Counter Sample Register");
    return lines;
}

QString numbered(const char *name, int n)
{
    // The number is appended without padding and serves both names and descriptions, so a
    // description prefix has to bring its own trailing space.
    return QString::fromLatin1(name) + QString::number(n);
}

QStringList maskComparators(int count, bool m0)
{
    QStringList lines;
    for (int n = 0; n < count; ++n) {
        // Comparators lie 16 bytes apart, with the compare register at +0, the mask at +4 and the
        // function at +8. For n = 3 that gives 0xe0001050, 0xe0001054 and 0xe0001058.
        const quint32 base = 0xE0001020 + 16 * n;
        lines << reg(numbered("DWT_COMP", n), hex(base), numbered("DWT Comparator Register ", n))
              << reg(numbered("DWT_MASK", n), hex(base + 4), numbered("DWT Comparator Mask Register ", n))
              << reg(numbered("DWT_FUNCTION", n), hex(base + 8), numbered("DWT Comparator Function Register ", n))
              << field("FUNCTION", 0, 4) << maskFunctionValues();
        if (!m0) {
            lines << field("EMITRANGE", 5, 1);
            // Only comparator 0 has CYCMATCH. The field is added between EMITRANGE at bit 5 and
            // DATAVMATCH at bit 8 to keep the bit order.
            if (n == 0)
                lines << field("CYCMATCH", 7, 1);
            lines << fields({{"DATAVMATCH", 8, 1}, {"LNK1ENA", 9, 1}, {"DATAVSIZE", 10, 2}, {"DATAVADDR0", 12, 4},
                             {"DATAVADDR1", 16, 4}});
        }
        // Both forms end with MATCHED, so it stands outside the condition, after the fields that
        // kind 0 lacks.
        lines << field("MATCHED", 24, 1);
    }
    return lines;
}

QStringList valueMaskComparators(int count)
{
    QStringList lines;
    for (int n = 0; n < count; ++n) {
        // The spacing is the same as in the mask form, but +4 stays empty and a value mask follows
        // at +12. For n = 1 the base is 0xe0001030 and DWT_VMASK1 lands on 0xe000103c.
        const quint32 base = 0xE0001020 + 16 * n;
        // Single lines and whole lists are chained into one flat list, so each values() block has
        // to stand right behind its field. MATCHED has no values and is followed at once by ID,
        // whose eight values are a sparse selection from a five-bit range.
        lines << reg(numbered("DWT_COMP", n), hex(base), numbered("DWT Comparator Register ", n))
              << reg(numbered("DWT_FUNCTION", n), hex(base + 8), numbered("DWT Comparator Function Register ", n))
              << field("FUNCTION", 0, 4)
              << values({{"0x0", "Disabled"},
                         {"0x1", "Cycle Counter"},
                         {"0x2", "Instruction Address"},
                         {"0x3", "Instruction Address Limit"},
                         {"0x4", "Data Address"},
                         {"0x5", "Data Address, writes"},
                         {"0x6", "Data Address, reads"},
                         {"0x7", "Data Address Limit"},
                         {"0x8", "Data Value"},
                         {"0x9", "Data Value, writes"},
                         {"0xA", "Data Value, reads"},
                         {"0xB", "Linked Data Value"},
                         {"0xC", "Data Address With Value"},
                         {"0xD", "Data Address With Value, writes"},
                         {"0xE", "Data Address With Value, reads"}})
              << field("ACTION", 4, 2)
              << values({{"0x0", "Trigger only"},
                         {"0x1", "Debug event"},
                         {"0x2", "Data Trace Match packet/Data Trace Data Value packet"},
                         {"0x3", "Data Trace Data Address packet/Data Trace PC Value packet/Data Trace PC Value "
                                 "and Data Trace Data Value packets"}})
              << field("DATAVSIZE", 10, 2) << values({{"0x0", "1 byte"}, {"0x1", "2 bytes"}, {"0x2", "4 bytes"}})
              << field("MATCHED", 24, 1) << field("ID", 27, 5)
              << values({{"0x8", "Data Address and Data Address With Value"},
                         {"0x9", "Cycle Counter Data Address, and Data Address With Value"},
                         {"0xA", "Instruction Address, Data Address and Data Address With Value"},
                         {"0xB", "Cycle Counter, Instruction Address, Data Address and Data Address With Value"},
                         {"0x18", "Data Address, Data Address Limit and Data Address With Value"},
                         {"0x1A", "Instruction Address, Instruction Address Limit, Data Address, Data Address "
                                  "Limit and Data Address With Value"},
                         {"0x1C", "Data Address, Data Address Limit, Data Value, Linked Data Value and Data "
                                  "Address With Value"},
                         {"0x1E", "Instruction Address, Instruction Address Limit, Data Address, Data Address "
                                  "Limit, Data Value, Linked Data Value and Data Address With Value"}})
              << reg(numbered("DWT_VMASK", n), hex(base + 12), numbered("DWT Comparator Value Mask Register ", n));
    }
    return lines;
}

QStringList plainComparators(int count)
{
    QStringList lines;
    // Only the compare registers are described for these kinds. They have no fields and no
    // function or mask register, but use the same 16-byte spacing.
    for (int n = 0; n < count; ++n)
        lines << reg(numbered("DWT_COMP", n), hex(0xE0001020 + 16 * n), numbered("DWT Comparator Register ", n));
    return lines;
}

QStringList flashPatch(int count)
{
    // The two fixed registers are present whatever the count, so flashPatch(0) still returns
    // FP_CTRL with its fields and FP_REMAP.
    QStringList lines{reg("FP_CTRL", "0xE0002000", "Flash Patch Control Register")};
    // The code comparator count is split over two fields, bits 4 to 7 and bits 12 to 14, with
    // NUM_LIT in between at bits 8 to 11.
    lines << fields({{"ENABLE", 0, 1}, {"KEY", 1, 1}, {"NUM_CODE[3:0]", 4, 4}, {"NUM_LIT", 8, 4},
                     {"NUM_CODE[4:6]", 12, 3}, {"REV", 28, 4}});
    lines << reg("FP_REMAP", "0xE0002004", "Flash Patch Remap Register");
    // Comparators are one word apart: FP_COMP7 is at 0xE0002008 + 28, which is 0xe0002024.
    for (int n = 0; n < count; ++n)
        lines << reg(numbered("FP_COMP", n), hex(0xE0002008 + 4 * n), numbered("Flash Patch Comparator Register ", n));
    return lines;
}

QStringList breakpointUnit()
{
    // This takes the place of flashPatch() for kind 0 and covers the same addresses under other
    // names. There is no remap register at 0xE0002004, and the number of comparators is fixed at
    // four.
    QStringList lines{reg("BP_CTRL", "0xE0002000", "Breakpoint Control Register")};
    lines << fields({{"ENABLE", 0, 1}, {"KEY", 1, 1}, {"NUM_CODE", 4, 4}});
    for (int n = 0; n < 4; ++n)
        lines << reg(numbered("BP_COMP", n), hex(0xE0002008 + 4 * n), numbered("Breakpoint Comparator Register ", n));
    return lines;
}

QStringList traceGroup()
{
    // Unlike the debug pieces, this list brings its own group line. It can therefore only go at
    // the end of an expected dump; registers appended after it would count as part of the trace
    // group.
    QStringList lines{group("Trace", "0xE0000000", "Trace Registers")};
    // The 32 ports are one word apart, from 0xe0000000 for port 0 to 0xe000007c for port 31.
    for (int n = 0; n < 32; ++n)
        lines << reg(numbered("ITM_STIM", n), hex(0xE0000000 + 4 * n), numbered("Stimulus Port Register ", n));
    // The value texts are plain decimal digits here, without the 0x used for the comparator
    // fields. TraceBusID fills bits 16 to 22, which puts BUSY directly behind it at bit 23.
    lines << reg("ITM_TCR", "0xe0000e80", "Trace Control Register")
          << fields({{"ITMENA", 0, 1}, {"TSENA", 1, 1}, {"SYNCENA", 2, 1}, {"TXENA", 3, 1}, {"SWOENA", 4, 1}})
          << field("TSPrescale", 8, 2)
          << values({{"0", "No prescaling"}, {"1", "Divide by 4"}, {"2", "Divide by 16"}, {"3", "Divide by 64"}})
          << field("GTSFREQ", 10, 2)
          << values({{"0", "Disable"}, {"1", "Every 128 cycles"}, {"2", "Every 8192 cycles"}, {"3", "When possible"}})
          << field("TraceBusID", 16, 7) << field("BUSY", 23, 1);
    lines << reg("ITM_TER0", "0xe0000e00", "Trace Enable Register 0")
          << reg("ITM_TPR", "0xE0000E40", "Trace Priviledge Register")
          << reg("TPIU_SSPPR", "0xE0040000", "Supported Parallel Port Sizes Register")
          << reg("TPIU_CSPSR", "0xE0040004", "Current Parallel Port Size Register")
          << reg("TPIU_ACPR", "0xE0040010", "Asynchronous Clock Prescaler Register")
          << reg("TPIU_SPPR", "0xE00400F0", "Selected Pin Protocol Register")
          << reg("TPIU_FFSR", "0xE0040300", "Formatter and Flush Status Register")
          << reg("TPIU_FFCR", "0xE0040304", "Formatter and Flush Control Register")
          << reg("TPIU_FSCR", "0xE0040308", "Formatter Synchronization Counter Register");
    return lines;
}

QStringList debugGroupHead()
{
    // The group line is separate because the registers below it are put together from pieces that
    // depend on the kind. Its start is DHCSR's address and not the lowest in the group: DFSR and
    // the DWT registers lie below it.
    return {group("Debug", "0xE000EDF0", "Debug Registers")};
}

} // namespace

// Every test adds the debug groups to a document and looks at the result as text or through the
// element lookup. The expected rows come from the helpers above, joined in document order, while
// debugDump() builds a fresh device for each call so that no state passes between kinds. Further
// tests compare kinds with each other, check literal addresses, and cover repeated calls, existing
// content and a document without a root.
class TestDebugRegisters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groupsPerKind_data();
    void groupsPerKind();
    void sameDocuments_data();
    void sameDocuments();
    void addressTexts_data();
    void addressTexts();
    void attributesAcrossKinds_data();
    void attributesAcrossKinds();
    void twoCallsAddTwice();
    void followsExistingGroups();
    void noRootAddsNothing();

private:
    // The pointer can be null when no device could be made, so callers test it before use. The
    // document refers to m_macros, which as a member outlives the local files.
    std::unique_ptr<CortexMSVDFile> emptyDevice() { return coretest::emptyDevice(m_macros); }
    // The dump of everything under the root.
    QStringList debugDump(int kind)
    {
        // QVERIFY cannot be used here, as it returns from the function without a value. A failed
        // setup is reported as a line of text that matches no expected dump.
        auto file = emptyDevice();
        if (!file)
            return {QStringLiteral("no document")};
        file->addDebugRegisters(kind);
        return childDump(*file);
    }
    static QStringList childDump(const MemoryMap &map)
    {
        // The root itself is left out, so the groups start at indentation zero as group() writes
        // them. The map must have a root, because rootElement() is dereferenced without a test.
        QStringList lines;
        for (const XMLNode *child = map.rootElement()->firstChild(); child; child = child->nextSibling())
            lines << svdtest::dumpLines(child);
        return lines;
    }

    MacroTable m_macros;
};

void TestDebugRegisters::groupsPerKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("expected");

    // Kind 0 is the only one listed here without a trace group. It also has just two comparators
    // and the breakpoint unit in place of the flash patch.
    QTest::newRow("kind 0") << 0 << debugGroupHead() + debugControl(true) + maskComparators(2, true)
                                        + breakpointUnit();
    for (int kind : {3, 4, 7}) {
        QTest::newRow(qPrintable(QStringLiteral("kind %1").arg(kind)))
            << kind << debugGroupHead() + debugControl(false) + maskComparators(4, false) + flashPatch(8) + traceGroup();
    }
    // Kind 23 has the same comparator form as kind 33 but half the number: two DWT comparators and
    // four flash patch comparators.
    QTest::newRow("kind 23") << 23 << debugGroupHead() + debugControl(false) + valueMaskComparators(2)
                                          + flashPatch(4) + traceGroup();
    QTest::newRow("kind 33") << 33 << debugGroupHead() + debugControl(false) + valueMaskComparators(4)
                                          + flashPatch(8) + traceGroup();
    for (int kind : {55, 85}) {
        QTest::newRow(qPrintable(QStringLiteral("kind %1").arg(kind)))
            << kind << debugGroupHead() + debugControl(false) + plainComparators(4) + flashPatch(8) + traceGroup();
    }
    // Kinds with no description of their own are not rejected. They get the full control
    // registers, no DWT comparators, a flash patch without comparators, and the trace group.
    for (int kind : {1, 100, -1, 2, 5}) {
        QTest::newRow(qPrintable(QStringLiteral("kind %1").arg(kind)))
            << kind << debugGroupHead() + debugControl(false) + flashPatch(0) + traceGroup();
    }
}

void TestDebugRegisters::groupsPerKind()
{
    QFETCH(int, kind);
    QFETCH(QStringList, expected);
    QString difference;
    // On a mismatch sameLines() leaves its finding in difference, which becomes the failure
    // message; dumping two whole lists would be unreadable.
    QVERIFY2(svdtest::sameLines(debugDump(kind), expected, difference), qPrintable(difference));
}

void TestDebugRegisters::sameDocuments_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("sameAs");
    // These pairs compare two generated documents directly, so they do not depend on the
    // handwritten rows. The last two show that 100 and -1 fall into the same default case as 1.
    QTest::newRow("4 as 3") << 4 << 3;
    QTest::newRow("7 as 3") << 7 << 3;
    QTest::newRow("85 as 55") << 85 << 55;
    QTest::newRow("100 as 1") << 100 << 1;
    QTest::newRow("-1 as 1") << -1 << 1;
}

void TestDebugRegisters::sameDocuments()
{
    QFETCH(int, kind);
    QFETCH(int, sameAs);
    QCOMPARE(debugDump(kind), debugDump(sameAs));
}

void TestDebugRegisters::addressTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("start");
    // The addresses are written out in full as a check on the base and step arithmetic that the
    // expected rows use. DWT_COMP1, for example, is 0xe0001020 + 16. Upper and lower case follow
    // the document.
    QTest::newRow("DWT_CYCNT") << 4 << "DWT_CYCNT" << "0xe0001004";
    QTest::newRow("DWT_COMP1") << 4 << "DWT_COMP1" << "0xe0001030";
    QTest::newRow("DWT_VMASK1") << 33 << "DWT_VMASK1" << "0xe000103c";
    QTest::newRow("ITM_STIM31") << 7 << "ITM_STIM31" << "0xe000007c";
    QTest::newRow("DEMCR") << 0 << "DEMCR" << "0xE000EDFC";
    QTest::newRow("FP_CTRL") << 55 << "FP_CTRL" << "0xE0002000";
    QTest::newRow("FP_COMP7") << 3 << "FP_COMP7" << "0xe0002024";
    QTest::newRow("BP_COMP3") << 0 << "BP_COMP3" << "0xe0002014";
    QTest::newRow("TPIU_SPPR") << 1 << "TPIU_SPPR" << "0xE00400F0";
}

void TestDebugRegisters::addressTexts()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, start);
    auto file = emptyDevice();
    QVERIFY(file);
    file->addDebugRegisters(kind);
    // The lookup starts at the root and is limited to registers, so a group or field of the same
    // name cannot be returned.
    const MemoryMapElement *found = file->findElementByName(file->rootElement(), name, MemoryMapElement::Register);
    QVERIFY2(found, qPrintable(name));
    QCOMPARE(QString::fromUtf8(found->attribute("start")), start);
}

void TestDebugRegisters::attributesAcrossKinds_data()
{
    QTest::addColumn<int>("kind");
    // Kind 1 and kind -1 stand for the default case, next to the kinds that have a description of
    // their own.
    for (int kind : {0, 3, 4, 7, 23, 33, 55, 85, 1, -1})
        QTest::newRow(qPrintable(QStringLiteral("kind %1").arg(kind))) << kind;
}

// No size, access or reset attribute anywhere; no description below the
// registers; DWT_CTRL has no field at bit 23 and DEMCR none at bits 1 to 3;
// DATAVSIZE has values only in the value-mask form; an enumerated value
// follows its field or a sibling value.
void TestDebugRegisters::attributesAcrossKinds()
{
    QFETCH(int, kind);
    const QStringList lines = debugDump(kind);
    QVERIFY(!lines.isEmpty());
    // The dump is flat, so the current register and field are carried from line to line to know
    // where a field or value belongs.
    QString previous;
    QString registerName;
    QString fieldName;
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        // Only bit fields have a size.
        if (!trimmed.startsWith(QLatin1String("BitField")))
            QVERIFY2(!trimmed.contains(QLatin1String(" size=")), qPrintable(line));
        QVERIFY2(!trimmed.contains(QLatin1String(" access=")), qPrintable(line));
        // There is no equals sign here, so every attribute beginning with "reset" is caught,
        // whatever follows.
        QVERIFY2(!trimmed.contains(QLatin1String(" reset")), qPrintable(line));
        if (trimmed.startsWith(QLatin1String("BitField")) || trimmed.startsWith(QLatin1String("Enum")))
            QVERIFY2(!trimmed.contains(QLatin1String("description=")), qPrintable(line));
        // RegisterGroup lines match this prefix too and store the group name. That does no harm,
        // because a register line replaces it before the first field arrives.
        if (trimmed.startsWith(QLatin1String("Register")))
            registerName = trimmed.section(u'"', 1, 1);
        if (trimmed.startsWith(QLatin1String("BitField"))) {
            // Splitting at the quotes puts the attribute texts at odd positions: in BitField
            // name="HALTED" start="0" size="1", part 1 is HALTED and part 3 is 0. This relies on
            // name and start being the first two attributes.
            fieldName = trimmed.section(u'"', 1, 1);
            const int start = trimmed.section(u'"', 3, 3).toInt();
            if (registerName == QLatin1String("DWT_CTRL"))
                QVERIFY2(start != 23, qPrintable(line));
            if (registerName == QLatin1String("DEMCR"))
                QVERIFY2(start < 1 || start > 3, qPrintable(line));
        }
        if (trimmed.startsWith(QLatin1String("Enum"))) {
            const QString before = previous.trimmed();
            QVERIFY2(before.startsWith(QLatin1String("BitField")) || before.startsWith(QLatin1String("Enum")),
                     qPrintable(line));
            if (fieldName == QLatin1String("DATAVSIZE"))
                QVERIFY2(kind == 23 || kind == 33, qPrintable(line));
        }
        // Updated last, so that the checks above still see the line before the current one.
        previous = line;
    }
    const bool valueMask = kind == 23 || kind == 33;
    // The loop can only show that the values are absent for other kinds. This line shows that they
    // are present for 23 and 33; "4 bytes" occurs only under DATAVSIZE, and the whole line
    // including its indentation has to match.
    QCOMPARE(lines.contains(value("0x2", "4 bytes")), valueMask);
}

void TestDebugRegisters::twoCallsAddTwice()
{
    for (int kind : {0, 4}) {
        auto file = emptyDevice();
        QVERIFY(file);
        file->addDebugRegisters(kind);
        const QStringList once = childDump(*file);
        file->addDebugRegisters(kind);
        // A call appends without looking for groups that are already there, so a second one
        // doubles the content. Code that wants a single set has to call it once per document.
        QCOMPARE(childDump(*file), once + once);
        // The group lines are counted in the first dump, to show that the doubling comes from the
        // second call and is not already there after one.
        QCOMPARE(once.count(group("Debug", "0xE000EDF0", "Debug Registers")), 1);
        QCOMPARE(once.count(group("Trace", "0xE0000000", "Trace Registers")), kind == 0 ? 0 : 1);
    }
}

// The groups come after what the root holds; the device's own groups and
// the core peripherals stay as they were.
void TestDebugRegisters::followsExistingGroups()
{
    auto file = emptyDevice();
    QVERIFY(file);
    // Something has to be in the root beforehand, or the comparison of the first part would hold
    // trivially.
    file->addSysTickRegisters(false);
    const QStringList before = childDump(*file);
    file->addDebugRegisters(3);
    const QStringList after = childDump(*file);
    QCOMPARE(after.mid(0, before.size()), before);
    // What follows the old lines must equal the dump of an empty device, so existing content has
    // no influence on the added groups.
    QCOMPARE(after.mid(before.size()), debugDump(3));
}

void TestDebugRegisters::noRootAddsNothing()
{
    CortexMSVDFile file(m_macros);
    QVERIFY(!file.rootElement());
    // A document that was never loaded has a null root. The call has to return quietly and must
    // not create a root of its own.
    file.addDebugRegisters(4);
    QVERIFY(!file.rootElement());
}

// This main creates no application object, so tests added here cannot rely on an event loop or on
// QCoreApplication.
QTEST_APPLESS_MAIN(TestDebugRegisters)
#include "tst_debugregisters.moc"
