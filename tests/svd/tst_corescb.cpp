// The implementation control and system control blocks, per core and view.

#include "settings/macros/macrotable.h"
#include "svd/cortexmsvdfile.h"
#include "coreoutline.h"

#include <QTest>

using namespace coretest;

namespace {

// Split from the rest after ICSR, because that is where the 0+ variant has VTOR. Joined without
// it, the two lists form the nine registers of core 0.
const QStringList m0Common = {
    "CPUID 0xE000ED00 - ReadOnly", "  IMPLEMENTER 24 8", "  VARIANT 20 4", "  PARTNO 4 12", "  REVISION 0 4",
    "ICSR 0xE000ED04 - -", "  NMIPENDSET 31 1", "  PENDSVSET 28 1", "  PENDSVCLR 27 1", "  PENDSTSET 26 1",
    "  PENDSTCLR 25 1", "  ISRPREEMPT 23 1", "  ISRPENDING 22 1", "  VECTPENDING 12 9", "  VECTACTIVE 0 9",
};
// The priority fields hold for two priority bits only: PRI_15 starts at 24 + 8 - 2 = 30 and PRI_14
// at 16 + 8 - 2 = 22. A test using these rows must pass that width.
const QStringList m0Rest = {
    "AIRCR 0xE000ED0C - -", "  VECTKEY 16 16", "  ENDIANESS 15 1", "  SYSRESETREQ 2 1", "  VECTCLRACTIVE 1 1",
    "SCR 0xE000ED10 - -", "  SEVONPEND 4 1", "  SLEEPDEEP 2 1", "  SLEEPONEXIT 1 1",
    "CCR 0xE000ED14 - -", "  STKALIGN 9 1", "  UNALIGN_TRP 3 1",
    "SHPR2 0xE000ED1C - -", "  PRI_11(SVCall) 30 2",
    "SHPR3 0xE000ED20 - -", "  PRI_15(SysTick) 30 2", "  PRI_14(PendSV) 22 2",
    "SHCSR 0xE000ED24 - -", "  SVCALLPENDED 15 1",
    "DFSR 0xE000ED30 - -", "  EXTERNAL 4 1", "  VCATCH 3 1", "  DWTTRAP 2 1", "  BKPT 1 1", "  HALTED 0 1",
};

} // namespace

// Calls addSCBRegisters directly and checks its result in layers: complete rows for core 0, then
// register lines per core, then the fields of chosen registers, and last the descriptions and size
// attributes. One call can add two groups, ICB and SCB, in that order.
class TestCoreSCB : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cortexM0_data();
    void cortexM0();
    void registersByCore_data();
    void registersByCore();
    void fieldsByCore_data();
    void fieldsByCore();
    void emptyDescriptions();
    void sizesAndDescriptions();

private:
    // Loads a document with no cpu element and states the core through setCore. That call is the
    // one way the 0+ variant gets in, since addSCBRegisters takes a core number, a width and a
    // view but no such flag. Interrupt names are not allocated, as these groups have no fields
    // made from them. Returns null on a failed load.
    std::unique_ptr<CortexMSVDFile> device(int kind, bool m0Plus, int bits)
    {
        auto file = std::make_unique<CortexMSVDFile>(m_macros);
        XMLDocument source(true);
        if (!source.parse("<device><name>D</name></device>") || !file->loadDocument(source, 0))
            return nullptr;
        file->setCore(kind, m0Plus, bits, false, false);
        return file;
    }

    MacroTable m_macros;
};

void TestCoreSCB::cortexM0_data()
{
    QTest::addColumn<bool>("m0Plus");
    QTest::addColumn<bool>("nonSecure");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("CM0: nine registers") << false << false << "SCB 0xE000ED00" << m0Common + m0Rest;
    QTest::newRow("CM0+: VTOR after ICSR")
        << true << false << "SCB 0xE000ED00"
        << m0Common + QStringList{"VTOR 0xE000ED08 - -", "  TBLOFF 7 25"} + m0Rest;
    QStringList nonSecure;
    // Derives the non-secure rows from the secure ones. Field lines pass unchanged, and so do the
    // register lines of SHCSR and DFSR, which keep both name and address on this core. Other
    // register lines gain "_NS" and the 0xE002 prefix.
    for (const QString &line : m0Common + m0Rest) {
        const QString name = line.section(' ', 0, 0);
        if (line.startsWith(' ') || name == "SHCSR" || name == "DFSR")
            nonSecure.append(line);
        else
            nonSecure.append(name + "_NS " + line.section(' ', 1).replace("0xE000", "0xE002"));
    }
    // Checks the derivation itself on one literal line. If it fails, QCOMPARE returns from this
    // function and the non-secure row is not added.
    QCOMPARE(nonSecure[0], QStringLiteral("CPUID_NS 0xE002ED00 - ReadOnly"));
    QTest::newRow("CM0 non-secure: SHCSR and DFSR unchanged") << false << true << "SCB_NS 0xE002ED00" << nonSecure;
}

void TestCoreSCB::cortexM0()
{
    QFETCH(bool, m0Plus);
    QFETCH(bool, nonSecure);
    QFETCH(QString, head);
    QFETCH(QStringList, rows);
    auto file = device(0, m0Plus, 2);
    QVERIFY(file);
    // The core number is 0 for both variants, so whether VTOR appears depends on what setCore
    // stored in the file. The width of 2 matches the priority fields written in the shared rows.
    file->addSCBRegisters(0, 2, nonSecure);
    QCOMPARE(groupHeads(*file), QStringList{head}); // no ICB for 0 and 0+
    QCOMPARE(outline(lastGroup(*file)), rows);
}

// Lists the register lines alone, without fields, to show which registers a core has, where they
// stand and what the non-secure view changes. Starts are compared as text.
void TestCoreSCB::registersByCore_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("nonSecure");
    QTest::addColumn<QStringList>("heads");
    QTest::addColumn<QStringList>("icb");
    QTest::addColumn<QStringList>("scb");
    // CFSR is followed by registers that overlay parts of it: MMFSR is byte 0 at 0xE000ED28, BFSR
    // byte 1 at 0xE000ED29, and UFSR the upper two bytes at 0xE000ED2A. Sizes 1 + 1 + 2 cover the
    // word. These three state a size; the other registers show "-".
    const QStringList v7Common = {
        "CPUID 0xE000ED00 - ReadOnly", "ICSR 0xE000ED04 - -", "VTOR 0xE000ED08 - -", "AIRCR 0xE000ED0C - -",
        "SCR 0xE000ED10 - -", "CCR 0xE000ED14 - -", "SHPR1 0xE000ED18 - -", "SHPR2 0xE000ED1C - -",
        "SHPR3 0xE000ED20 - -", "SHCSR 0xE000ED24 - -", "CFSR 0xE000ED28 - -", "MMFSR 0xE000ED28 1 -",
        "BFSR 0xE000ED29 1 -", "UFSR 0xE000ED2A 2 -", "HFSR 0xE000ED2C - -", "DFSR 0xE000ED30 - -",
        "MMFAR 0xE000ED34 - -", "BFAR 0xE000ED38 - -", "AFSR 0xE000ED3C - -", "ID_PFR0 0xE000ED40 - ReadOnly",
        "ID_PFR1 0xE000ED44 - ReadOnly", "ID_DFR0 0xE000ED48 - ReadOnly", "ID_AFR0 0xE000ED4C - ReadOnly",
        "ID_MMFR0 0xE000ED50 - ReadOnly", "ID_MMFR1 0xE000ED54 - ReadOnly", "ID_MMFR2 0xE000ED58 - ReadOnly",
        "ID_MMFR3 0xE000ED5C - ReadOnly", "ID_ISAR0 0xE000ED60 - ReadOnly", "ID_ISAR1 0xE000ED64 - ReadOnly",
        "ID_ISAR2 0xE000ED68 - ReadOnly", "ID_ISAR3 0xE000ED6C - ReadOnly", "ID_ISAR4 0xE000ED70 - ReadOnly",
        "ID_ISAR5 0xE000ED74 - ReadOnly",
    };
    // Follows ID_ISAR5 directly, at 0xE000ED78 to 0xE000ED84, and is used for cores 7, 23, 33 and
    // 55 but not for 3 and 4.
    const QStringList cache = {"CLIDR 0xE000ED78 - ReadOnly", "CTR 0xE000ED7C - ReadOnly",
                               "CCSIDR 0xE000ED80 - ReadOnly", "CSSLER 0xE000ED84 - -"};
    const QStringList cm7Tail = {
        "CM7_ITCMCR 0xE000EF90 - -", "CM7_DTCMCR 0xE000EF94 - -", "CM7_AHBPCR 0xE000EF98 - -",
        "CM7_CACR 0xE000EF9C - -",   "CM7_AHBSCR 0xE000EFA0 - -", "CM7_ABFSR 0xE000EFA8 - -",
        "IEBR0 0xE000EFB0 - -",      "IEBR1 0xE000EFB4 - -",      "DEBR0 0xE000EFB8 - -",
        "DEBR1 0xE000EFBC - -",
    };
    const QStringList icb = {"ICTR 0xE000E004 - -", "ACTLR 0xE000E008 - -"};
    const QStringList heads = {"ICB 0xE000E000", "SCB 0xE000ED00"};
    // The lower-case digits matter: the outline shows the start as stored, and the comparison with
    // it is exact.
    const QString stir = "STIR 0xe000ef00 - -";
    QTest::newRow("CM3") << 3 << false << heads << icb << v7Common + QStringList{stir};
    QTest::newRow("CM4") << 4 << false << heads << icb
                         << v7Common + QStringList{"CPACR 0xE000ED88 - -", stir};
    QTest::newRow("CM7") << 7 << false << heads << icb
                         << v7Common + cache + QStringList{"CPACR 0xE000ED88 - -", stir} + cm7Tail;
    QTest::newRow("CM23") << 23 << false << heads << icb << v7Common + cache + QStringList{stir};
    QTest::newRow("CM33") << 33 << false << heads << icb + QStringList{"CPPWR 0xE000E00C - -"}
                          << v7Common + cache
                                 + QStringList{"CPACR 0xE000ED88 - -", "NSACR 0xE000ED8C - -", stir};
    // REVIDR lies at 0xE000ECFC, four bytes below the group's own start of 0xE000ED00. It comes
    // first in the group, and the head keeps its address, so a group's start is not the lowest
    // address among its registers.
    QTest::newRow("CM55: REVIDR below the group")
        << 55 << false << heads << icb + QStringList{"CPPWR 0xE000E00C - -"}
        << QStringList{"REVIDR 0xE000ECFC - -"} + v7Common + cache
               + QStringList{"CPACR 0xE000ED88 - -", "NSACR 0xE000ED8C - -", stir};

    // Meant for register lines only. A field line starts with spaces, so its first section would
    // be empty and the result would be malformed.
    const auto alias = [](const QStringList &lines) {
        QStringList out;
        for (const QString &line : lines)
            out.append(line.section(' ', 0, 0) + "_NS " + line.section(' ', 1).replace("0xE000", "0xE002"));
        return out;
    };
    // NSACR exists in the secure group alone, while CPPWR has a non-secure copy. STIR is appended
    // after the call to alias because it keeps its name and address in both views.
    QTest::newRow("CM33 non-secure: no NSACR, STIR unchanged")
        << 33 << true << QStringList{"ICB_NS 0xE002E000", "SCB_NS 0xE002ED00"}
        << QStringList{"ICTR_NS 0xE002E004 - -", "ACTLR_NS 0xE002E008 - -", "CPPWR_NS 0xE002E00C - -"}
        << alias(v7Common + cache + QStringList{"CPACR 0xE000ED88 - -"}) + QStringList{stir};
    // The ten registers after STIR also bypass alias, so the non-secure group repeats them with
    // their secure names and addresses.
    QTest::newRow("CM7 non-secure: its registers keep names and texts")
        << 7 << true << QStringList{"ICB_NS 0xE002E000", "SCB_NS 0xE002ED00"} << alias(icb)
        << alias(v7Common + cache + QStringList{"CPACR 0xE000ED88 - -"}) + QStringList{stir} + cm7Tail;
}

void TestCoreSCB::registersByCore()
{
    QFETCH(int, kind);
    QFETCH(bool, nonSecure);
    QFETCH(QStringList, heads);
    QFETCH(QStringList, icb);
    QFETCH(QStringList, scb);
    auto file = device(kind, false, 3);
    QVERIFY(file);
    // For the cores listed here this adds ICB and then SCB. The checks below depend on that order,
    // reading ICB as the first child of the root and SCB as the last group.
    file->addSCBRegisters(kind, 3, nonSecure);
    QCOMPARE(groupHeads(*file), heads);
    const auto *root = file->rootElement();
    QCOMPARE(registerLines(outline(static_cast<const XMLElement *>(root->firstChild()))), icb);
    QCOMPARE(registerLines(outline(lastGroup(*file))), scb);
}

// Rows follow the order in which the fields are stored. Most registers run from the high bits
// down, but CLIDR, CTR, NSACR and CPPWR run upwards, and sorting either side would hide a change
// of order.
void TestCoreSCB::fieldsByCore_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("registerName");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("ACTLR CM3") << 3 << 3 << "ACTLR" << QStringList{"DISFOLD 2 1", "DISDEFWBUF 1 1", "DISMCYCINT 0 1"};
    QTest::newRow("ACTLR CM4") << 4 << 3 << "ACTLR"
                               << QStringList{"DISOOFP 9 1", "DISFPCA 8 1", "DISFOLD 2 1", "DISDEFWBUF 1 1",
                                              "DISMCYCINT 0 1"};
    QTest::newRow("ACTLR CM7") << 7 << 3 << "ACTLR"
                               << QStringList{"DISDYNADD 26 1", "DISISSCH1 21 5", "DISDI 16 5",
                                              "DISCRITAXIRUR 15 1", "DISBTACALLOC 14 1", "DISBTACREAD 13 1",
                                              "DISITMATBFLUSH 12 1", "DISRAMODE 11 1", "FPEXCODIS 10 1",
                                              "DISFOLD 2 1"};
    QTest::newRow("ACTLR CM23") << 23 << 3 << "ACTLR" << QStringList{"EXTEXCLALL 29 1"};
    QTest::newRow("ACTLR CM33") << 33 << 3 << "ACTLR"
                                << QStringList{"EXTEXCLALL 29 1", "DISITMATBFLUSH 12 1", "FPEXCODIS 10 1",
                                               "DISOOFP 9 1", "DISFOLD 2 1", "DISMCYCINT 0 1"};
    QTest::newRow("ACTLR CM55") << 55 << 3 << "ACTLR"
                                << QStringList{"DISCRITAXIRUW 27 1", "DISDI 16 2", "DISCRITAXIRUR 15 1",
                                               "EVENTBUSEN 14 1", "EVENTBUSEN_S 13 1", "DISITMATBFLUSH 12 1",
                                               "DISNWAMODE 11 1", "FPEXCODIS 10 1", "DISOLAP 7 1", "DISOLAPS 6 1",
                                               "DISLOBR 5 1", "DISLO 4 1", "DISLOLEP 3 1", "DISFOLD 2 1"};
    // STTNS at bit 24 fits between PENDSTCLR and ISRPREEMPT. The core 0 rows above have neither it
    // nor RETTOBASE.
    QTest::newRow("ICSR CM33: STTNS after PENDSTCLR")
        << 33 << 3 << "ICSR"
        << QStringList{"NMIPENDSET 31 1", "PENDSVSET 28 1", "PENDSVCLR 27 1", "PENDSTSET 26 1", "PENDSTCLR 25 1",
                       "STTNS 24 1", "ISRPREEMPT 23 1", "ISRPENDING 22 1", "VECTPENDING 12 9", "RETTOBASE 11 1",
                       "VECTACTIVE 0 9"};
    // Each handler has one byte and its priority bits sit at the top: with two bits, bytes 2, 1
    // and 0 give starts 16 + 6 = 22, 8 + 6 = 14 and 6.
    QTest::newRow("SHPR1 CM3 P=2") << 3 << 2 << "SHPR1"
                                   << QStringList{"PRI_6(UsageFault) 22 2", "PRI_5(BusFault) 14 2",
                                                  "PRI_4(MemManage) 6 2"};
    // Byte 3 is in use on this core, for SecureFault, at 24 + 8 - 3 = 29. The CM3 row above has no
    // field there.
    QTest::newRow("SHPR1 CM33 P=3") << 33 << 3 << "SHPR1"
                                    << QStringList{"PRI_7(SecureFault) 29 3", "PRI_6(UsageFault) 21 3",
                                                   "PRI_5(BusFault) 13 3", "PRI_4(MemManage) 5 3"};
    // The DebugMonitor field in byte 0 starts at 8 - 3 = 5. It is present for core 7, while the
    // CM3 row that follows has none.
    QTest::newRow("SHPR3 CM7 P=3") << 7 << 3 << "SHPR3"
                                   << QStringList{"PRI_15(SysTick) 29 3", "PRI_14(PendSV) 21 3",
                                                  "PRI_12(DebugMonitor) 5 3"};
    // Zero priority bits put the start at the end of the byte: 24 + 8 = 32 and 16 + 8 = 24, both
    // with width 0. The fields are kept and not dropped.
    QTest::newRow("SHPR3 CM3 P=0 keeps the width-0 fields")
        << 3 << 0 << "SHPR3" << QStringList{"PRI_15(SysTick) 32 0", "PRI_14(PendSV) 24 0"};
    // A width of 12 is cut to 8, so the fields fill bytes 2, 1 and 0 and start at 16, 8 and 0.
    QTest::newRow("SHPR1 CM3 P=12 clamped to 8")
        << 3 << 12 << "SHPR1" << QStringList{"PRI_6(UsageFault) 16 8", "PRI_5(BusFault) 8 8", "PRI_4(MemManage) 0 8"};
    QTest::newRow("AIRCR CM55") << 55 << 3 << "AIRCR"
                                << QStringList{"VECTKEY 16 16", "ENDIANESS 15 1", "PRIS 14 1", "BFHFNMINS 13 1",
                                               "PRIGROUP 8 3", "SYSRESETREQS 3 1", "SYSRESETREQ 2 1",
                                               "VECTCLRACTIVE 1 1", "VECTRESET 0 1"};
    QTest::newRow("CCR CM55") << 55 << 3 << "CCR"
                              << QStringList{"TRD 20 1", "LOB 19 1", "BP 18 1", "IC 17 1", "DC 16 1",
                                             "STKOFHFNMIGN 10 1", "STKALIGN 9 1", "BFHFNMIGN 8 1", "DIV_0_TRP 4 1",
                                             "UNALIGN_TRP 3 1", "USERSETMPEND 1 1", "NONBASETHRDENA 0 1"};
    QTest::newRow("MMFSR CM3 without MLSPERR")
        << 3 << 3 << "MMFSR"
        << QStringList{"MMARVALID 7 1", "MSTKERR 4 1", "MUNSTKERR 3 1", "DACCVIOL 1 1", "IACCVIOL 0 1"};
    // Field positions count from the start of UFSR itself, not from CFSR. DIVBYZERO is bit 9 here,
    // which is bit 25 of the word because UFSR begins two bytes in.
    QTest::newRow("UFSR CM33") << 33 << 3 << "UFSR"
                               << QStringList{"DIVBYZERO 9 1", "UNALIGNED 8 1", "STKOF 4 1", "NOCP 3 1",
                                              "INVPC 2 1", "INVSTATE 1 1", "UNDEFINSTR 0 1"};
    // Ctype n starts at 3 * (n - 1), so Ctype7 is at 18. The three fields after it are also 3
    // wide, and the 2-bit field at 30 completes the 32 bits. That field is named ICB like the
    // register group, but it is a field of CLIDR.
    QTest::newRow("CLIDR CM33") << 33 << 3 << "CLIDR"
                                << QStringList{"Ctype1 0 3", "Ctype2 3 3", "Ctype3 6 3", "Ctype4 9 3", "Ctype5 12 3",
                                               "Ctype6 15 3", "Ctype7 18 3", "LoUIS 21 3", "LoC 24 3", "LoUU 27 3",
                                               "ICB 30 2"};
    QTest::newRow("CTR CM7") << 7 << 3 << "CTR" << QStringList{"IminLine 0 4", "DminLine 16 4", "ERG 20 4"};
    QTest::newRow("CPACR CM4") << 4 << 3 << "CPACR" << QStringList{"CP11 22 2", "CP10 20 2"};
    // CP n is bit n. Numbers 8 and 9 have no field, so bits 8 and 9 stay uncovered between CP7 and
    // CP10.
    QTest::newRow("NSACR CM55") << 55 << 3 << "NSACR"
                                << QStringList{"CP0 0 1", "CP1 1 1", "CP2 2 1", "CP3 3 1", "CP4 4 1", "CP5 5 1",
                                               "CP6 6 1", "CP7 7 1", "CP10 10 1", "CP11 11 1"};
    // SU n is bit 2 * n and SUS n the bit above it, so SU7 and SUS7 are 14 and 15. Numbers 8 and 9
    // are left out here as well, and the list goes on with SU10 at bit 20.
    QTest::newRow("CPPWR CM33") << 33 << 3 << "CPPWR"
                                << QStringList{"SU0 0 1", "SUS0 1 1", "SU1 2 1", "SUS1 3 1", "SU2 4 1", "SUS2 5 1",
                                               "SU3 6 1", "SUS3 7 1", "SU4 8 1", "SUS4 9 1", "SU5 10 1",
                                               "SUS5 11 1", "SU6 12 1", "SUS6 13 1", "SU7 14 1", "SUS7 15 1",
                                               "SU10 20 1", "SUS10 21 1", "SU11 22 1", "SUS11 23 1"};
    QTest::newRow("CM7_ABFSR") << 7 << 3 << "CM7_ABFSR"
                               << QStringList{"AXIMTYPE 8 2", "EPPB 4 1", "AXIM 3 1", "AHBP 2 1", "DTCM 1 1",
                                              "ITCM 0 1"};
    // Field names may contain spaces. In "Type of error 17 1" the start and size are the last two
    // words, so such a line cannot be split from the left.
    QTest::newRow("DEBR1") << 7 << 3 << "DEBR1"
                           << QStringList{"User-defined 30 2", "Type of error 17 1", "RAM bank 16 1",
                                          "RAM location 2 14", "Locked 1 1", "Valid 0 1"};
}

void TestCoreSCB::fieldsByCore()
{
    QFETCH(int, kind);
    QFETCH(int, bits);
    QFETCH(QString, registerName);
    QFETCH(QStringList, fields);
    auto file = device(kind, false, bits);
    QVERIFY(file);
    file->addSCBRegisters(kind, bits, false);
    // ACTLR and CPPWR are in ICB and the other registers in SCB, so the outlines of both groups
    // are joined before the lookup. This works because no register name occurs in both groups.
    QStringList all;
    for (const XMLNode *g = file->rootElement()->firstChild(); g; g = g->nextSibling())
        all += outline(static_cast<const XMLElement *>(g));
    QCOMPARE(fieldLines(all, registerName), fields);
}

// These fields carry a description attribute whose text is empty. That is a different state from
// having no attribute, and code that skips empty texts when writing would change the document.
void TestCoreSCB::emptyDescriptions()
{
    auto file = device(3, false, 3);
    QVERIFY(file);
    file->addSCBRegisters(3, 3, false);
    const XMLElement *scb = lastGroup(*file);
    const QList<QPair<QByteArray, QByteArray>> empty = {
        {"ICSR", "ISRPREEMPT"}, {"AIRCR", "VECTCLRACTIVE"}, {"AIRCR", "VECTRESET"}, {"HFSR", "DEBUGEVT"},
        {"DFSR", "EXTERNAL"},   {"DFSR", "HALTED"},
    };
    for (const auto &[reg, field] : empty) {
        const XMLElement *element = childNamed(childNamed(scb, reg), field);
        QVERIFY2(element, field.constData());
        // Checked before the text because a null QByteArray equals an empty one, so the comparison
        // below could not tell a missing attribute from an empty one.
        QVERIFY2(element->hasAttribute("description"), field.constData());
        QCOMPARE(QByteArray(element->attribute("description")), QByteArray());
    }
}

void TestCoreSCB::sizesAndDescriptions()
{
    auto file = device(4, false, 3);
    QVERIFY(file);
    file->addSCBRegisters(4, 3, false);
    const XMLElement *scb = lastGroup(*file);
    QCOMPARE(QByteArray(scb->attribute("description")), QByteArray("System Control Block"));
    // Neither the group nor CFSR below states a size, in contrast to MMFSR, BFSR and UFSR. This
    // looks at the attribute itself and not at the "-" in an outline line.
    QVERIFY(!scb->hasAttribute("size"));
    QCOMPARE(QByteArray(childNamed(scb, "ID_AFR0")->attribute("description")),
             QByteArray("Auxilliary Feature Register 0"));
    QCOMPARE(QByteArray(childNamed(scb, "ID_MMFR2")->attribute("description")),
             QByteArray("Memory Model Feature Register 2"));
    QVERIFY(!childNamed(scb, "CFSR")->hasAttribute("size"));
    // ACTLR belongs to ICB, the first group under the root, so it is not found through the SCB
    // pointer used above. Core 4 is chosen because its ACTLR has DISFPCA, which the CM3 rows lack.
    const XMLElement *actlr = childNamed(static_cast<const XMLElement *>(file->rootElement()->firstChild()), "ACTLR");
    QCOMPARE(QByteArray(childNamed(actlr, "DISFOLD")->attribute("description")),
             QByteArray("When set to 1, disables IT folding"));
    QCOMPARE(QByteArray(childNamed(actlr, "DISFPCA")->attribute("description")),
             QByteArray("When set to 1, disables automatic update of CONTROL.FPCA"));
    QCOMPARE(QByteArray(childNamed(actlr, "DISDEFWBUF")->attribute("description")),
             QByteArray("When set to 1, disables write buffer use during default memory map accesses"));
}

QTEST_GUILESS_MAIN(TestCoreSCB)
#include "tst_corescb.moc"
