// The built-in Cortex-M core register groups: per core and view, each
// group's registers (name, start, size, access) and their fields (name,
// start, size), compared with rows written out here by hand.

#include "project/memorymap.h"
#include "settings/macros/macrotable.h"
#include "svd/cortexmsvdfile.h"
#include "support/xmldocument.h"
#include "coreoutline.h"

#include <QTest>

using namespace coretest;

// Adds one register group at a time to an empty device by calling its method directly, so presence
// flags and group selection play no part. In the expected rows a register line is "name start size
// access", with "-" for an attribute that is not set, and the indented lines after it are its
// fields.
class TestCoreRegisters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mpu_data();
    void mpu();
    void fpu_data();
    void fpu();
    void sysTickNonSecure();
    void sau();
    void nvic_data();
    void nvic();
    void nvicDescriptions();
    void noRootAddsNothing();

private:
    // The qualified call is needed: inside the class the plain name finds this member, which takes
    // no argument, and hides the helper in coretest.
    std::unique_ptr<CortexMSVDFile> emptyDevice() { return coretest::emptyDevice(m_macros); }

    MacroTable m_macros;
};

// Rows are put together from a common head and one of two region layouts. Both layouts use
// 0xE000ED9C and 0xE000EDA0, so the names and fields, not the addresses, tell them apart.
void TestCoreRegisters::mpu_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("nonSecure");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QStringList>("rows");
    const QStringList common = {
        "MPU_TYPE 0xE000ED90 - ReadOnly", "  IREGION 16 8", "  DREGION 8 8", "  SEPARATE 0 1",
        "MPU_CTRL 0xE000ED94 - -", "  PRIVDEFENA 2 1", "  HFNMIENA 1 1", "  ENABLE 0 1",
        "MPU_RNR 0xE000ED98 - -", "  REGION 0 8",
    };
    // Region described by address and size: the second register is MPU_RASR, and the region number
    // and its VALID bit are part of MPU_RBAR.
    const QStringList sizeForm = {
        "MPU_RBAR 0xE000ED9C - -", "  ADDR 5 27", "  VALID 4 1", "  REGION 0 4",
        "MPU_RASR 0xE000EDA0 - -", "  XN 28 1", "  AP 24 3", "  TEX 19 3", "  S 18 1", "  C 17 1", "  B 16 1",
        "  SRD 8 8", "  SIZE 1 5", "  ENABLE 0 1",
    };
    // Region described by base and limit: the second register is MPU_RLAR. Two attribute registers
    // follow at 0xE000EDC0, leaving a gap in the addresses after 0xE000EDA0.
    const QStringList limitForm = {
        "MPU_RBAR 0xE000ED9C - -", "  BASE 5 27", "  SH 3 2", "  AP 1 2", "  XN 0 1",
        "MPU_RLAR 0xE000EDA0 - -", "  LIMIT 5 27", "  AttrIndx 1 3", "  EN 0 1",
        "MPU_MAIR0 0xE000EDC0 - -", "  Attr3 24 8", "  Attr2 16 8", "  Attr1 8 8", "  Attr0 0 8",
        "MPU_MAIR1 0xE000EDC4 - -", "  Attr7 24 8", "  Attr6 16 8", "  Attr5 8 8", "  Attr4 0 8",
    };
    for (int kind : {0, 3, 4, 7, 55})
        QTest::newRow(qPrintable(QStringLiteral("CM%1").arg(kind))) << kind << false << "MPU 0xE000ED90" << common + sizeForm;
    for (int kind : {23, 33})
        QTest::newRow(qPrintable(QStringLiteral("CM%1").arg(kind))) << kind << false << "MPU 0xE000ED90" << common + limitForm;
    // Written out in full instead of derived, so the suffix and the shifted addresses are checked
    // against literal text. Register names gain "_NS" and starts move by 0x20000, while field
    // names, positions and access stay as in the secure view.
    QTest::newRow("CM33 non-secure") << 33 << true << "MPU_NS 0xE002ED90"
                                     << QStringList{
                                            "MPU_TYPE_NS 0xE002ED90 - ReadOnly", "  IREGION 16 8", "  DREGION 8 8",
                                            "  SEPARATE 0 1", "MPU_CTRL_NS 0xE002ED94 - -", "  PRIVDEFENA 2 1",
                                            "  HFNMIENA 1 1", "  ENABLE 0 1", "MPU_RNR_NS 0xE002ED98 - -",
                                            "  REGION 0 8", "MPU_RBAR_NS 0xE002ED9C - -", "  BASE 5 27", "  SH 3 2",
                                            "  AP 1 2", "  XN 0 1", "MPU_RLAR_NS 0xE002EDA0 - -", "  LIMIT 5 27",
                                            "  AttrIndx 1 3", "  EN 0 1", "MPU_MAIR0_NS 0xE002EDC0 - -",
                                            "  Attr3 24 8", "  Attr2 16 8", "  Attr1 8 8", "  Attr0 0 8",
                                            "MPU_MAIR1_NS 0xE002EDC4 - -", "  Attr7 24 8", "  Attr6 16 8",
                                            "  Attr5 8 8", "  Attr4 0 8"};
}

// Comparing the heads with a one-element list also proves that a single group was added. The
// description is the same in both views, so it is checked here and not carried in the rows.
void TestCoreRegisters::mpu()
{
    QFETCH(int, kind);
    QFETCH(bool, nonSecure);
    QFETCH(QString, head);
    QFETCH(QStringList, rows);
    auto file = emptyDevice();
    QVERIFY(file);
    file->addMPURegisters(kind, nonSecure);
    QCOMPARE(groupHeads(*file), QStringList{head});
    QCOMPARE(outline(lastGroup(*file)), rows);
    QCOMPARE(QString::fromUtf8(lastGroup(*file)->attribute("description")), QStringLiteral("Memory Protection Unit"));
}

void TestCoreRegisters::fpu_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("nonSecure");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QStringList>("rows");
    // The short form for cores 4, 7 and 23: three registers and no MVFR registers.
    const QStringList base = {
        "FPCCR 0xE000EF34 - -", "  ASPEN 31 1", "  LSPEN 30 1", "  MONRDY 8 1", "  BFRDY 6 1", "  MMRDY 5 1",
        "  HFRDY 4 1", "  THREAD 3 1", "  USER 1 1", "  LSPACT 0 1",
        "FPCAR 0xE000EF38 - -", "  ADDRESSS 3 29",
        "FPDSCR 0xE000EF3C - -", "  AHP 26 1", "  DN 25 1", "  FZ 24 1", "  RMode 22 2",
    };
    for (int kind : {4, 7, 23})
        QTest::newRow(qPrintable(QStringLiteral("CM%1").arg(kind))) << kind << false << "FPU 0xE000EF34" << base;
    // The longer FPCCR adds fields such as LSPENS, TS and S between those of the short form. The
    // order within the list counts, since the rows are compared as one sequence.
    const QStringList fpccr33 = {
        "FPCCR 0xE000EF34 - -", "  ASPEN 31 1", "  LSPEN 30 1", "  LSPENS 29 1", "  CLRONRET 28 1",
        "  CLRONRETS 27 1", "  TS 26 1", "  UFRDY 10 1", "  SPLIMVIOL 9 1", "  MONRDY 8 1", "  SFRDY 7 1",
        "  BFRDY 6 1", "  MMRDY 5 1", "  HFRDY 4 1", "  THREAD 3 1", "  S 2 1", "  USER 1 1", "  LSPACT 0 1",
        "FPCAR 0xE000EF38 - -", "  ADDRESSS 3 29",
    };
    const QStringList mvfr = {
        "MVFR0 0xE000EF40 - -", "  FPRound 28 4", "  FPSqrt 20 4", "  FPDivide 16 4", "  FPDP 8 4", "  FPSP 4 4",
        "  SIMDReg 0 4",
        "MVFR1 0xE000EF44 - -", "  FMAC 28 4", "  FPHP 24 4", "  FP16 20 4", "  MVE 8 4", "  FPDNaN 4 4",
        "  FPFtZ 0 4",
        "MVFR2 0xE000EF48 - -", "  FPMisc 4 4",
    };
    const QStringList fpdscr = {"FPDSCR 0xE000EF3C - -", "  AHP 26 1", "  DN 25 1", "  FZ 24 1", "  RMode 22 2"};
    QTest::newRow("CM33") << 33 << false << "FPU 0xE000EF34" << fpccr33 + fpdscr + mvfr;
    // A field line belongs to the register line before it. LTPSIZE therefore has to be inserted
    // between the FPDSCR rows and the MVFR rows; put at the end it would count as a field of
    // MVFR2.
    QTest::newRow("CM55") << 55 << false << "FPU 0xE000EF34" << fpccr33 + fpdscr + QStringList{"  LTPSIZE 16 3"} + mvfr;
    QStringList nonSecure;
    // Taken by value because register lines are rewritten in place before being appended.
    for (QString line : fpccr33 + fpdscr + mvfr) {
        // A leading space marks a field line, which is the same in both views. A register line is
        // cut at its first space, so "FPCCR 0xE000EF34 - -" becomes "FPCCR_NS 0xE002EF34 - -".
        if (!line.startsWith(' '))
            line = line.section(' ', 0, 0) + "_NS " + line.section(' ', 1).replace("0xE000", "0xE002");
        nonSecure.append(line);
    }
    QTest::newRow("CM33 non-secure") << 33 << true << "FPU_NS 0xE002EF34" << nonSecure;
}

// The method is called with the core number alone, on a device with no cpu element, so it builds
// the group without consulting fpuPresent.
void TestCoreRegisters::fpu()
{
    QFETCH(int, kind);
    QFETCH(bool, nonSecure);
    QFETCH(QString, head);
    QFETCH(QStringList, rows);
    auto file = emptyDevice();
    QVERIFY(file);
    file->addFPURegisters(kind, nonSecure);
    QCOMPARE(groupHeads(*file), QStringList{head});
    QCOMPARE(outline(lastGroup(*file)), rows);
}

// Adds the secure group first and then the non-secure one, which makes the latter the last group
// that the row comparison reads. The heads check confirms that the second call adds a group beside
// the first and does not replace it.
void TestCoreRegisters::sysTickNonSecure()
{
    auto file = emptyDevice();
    QVERIFY(file);
    file->addSysTickRegisters(false);
    file->addSysTickRegisters(true);
    QCOMPARE(groupHeads(*file), (QStringList{"SysTick 0xE000E010", "SysTick_NS 0xE002E010"}));
    const QStringList rows = {
        "SYST_CSR_NS 0xE002E010 - -", "  COUNTFLAG 16 1", "  CLKSOURCE 2 1", "  TICKINT 1 1", "  ENABLE 0 1",
        "SYST_RVR_NS 0xE002E014 - -", "  RELOAD 0 24",
        "SYST_CVR_NS 0xE002E018 - -", "  CURRENT 0 24",
        "SYST_CALIB_NS 0xE002E01C - ReadOnly", "  NOREF 31 1", "  SKEW 30 1", "  TENMS 0 24",
    };
    QCOMPARE(outline(lastGroup(*file)), rows);
    // Reaches the third register by position. The comparison above has already fixed the order as
    // CSR, RVR, CVR.
    const auto *cvr = static_cast<const XMLElement *>(lastGroup(*file)->firstChild()->nextSibling()->nextSibling());
    QCOMPARE(QByteArray(cvr->attribute("description")), QByteArray("SysTick Current Value Register Register"));
}

// This group takes neither core nor view and has one fixed set of rows. SFAR ends the list as a
// register line with no field lines, so a field added to it would fail the comparison.
void TestCoreRegisters::sau()
{
    auto file = emptyDevice();
    QVERIFY(file);
    file->addSAURegisters();
    QCOMPARE(groupHeads(*file), QStringList{"SAU 0xE000EDD0"});
    const QStringList rows = {
        "SAU_CTRL 0xE000EDD0 - -", "  ALLNS 1 1", "  ENABLE 0 1",
        "SAU_TYPE 0xE000EDD4 - -", "  SREGION 0 8",
        "SAU_RNR 0xE000EDD8 - -", "  REGION 0 8",
        "SAU_RBAR 0xE000EDDC - -", "  BADDR 5 27",
        "SAU_RLAR 0xE000EDE0 - -", "  LADDR 5 27", "  NSC 1 1", "  ENABLE 0 1",
        "SFSR 0xE000EDE4 - -", "  LSERR 7 1", "  SFARVALID 6 1", "  LSPERR 5 1", "  INVTRAN 4 1", "  AUVIOL 3 1",
        "  INVER 2 1", "  INVIS 1 1", "  INVEP 0 1",
        "SFAR 0xE000EDE8 - -",
    };
    QCOMPARE(outline(lastGroup(*file)), rows);
}

void TestCoreRegisters::nvic_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("nonSecure");
    QTest::addColumn<QList<int>>("named");
    QTest::addColumn<QStringList>("rows");
    // Interrupts 5 and 39 named (H = 39), three priority bits.
    const QStringList cm4 = {
        "NVIC_ISER0 0xE000E100 - -", "  IRQ5 5 1", "NVIC_ISER1 0xE000E104 - -", "  IRQ39 7 1",
        "NVIC_ICER0 0xE000E180 - -", "  IRQ5 5 1", "NVIC_ICER1 0xE000E184 - -", "  IRQ39 7 1",
        "NVIC_ISPR0 0xE000E200 - -", "  IRQ5 5 1", "NVIC_ISPR1 0xE000E204 - -", "  IRQ39 7 1",
        "NVIC_ICPR0 0xE000E280 - -", "  IRQ5 5 1", "NVIC_ICPR1 0xE000E284 - -", "  IRQ39 7 1",
        "NVIC_IABR0 0xE000E300 - ReadOnly", "  IRQ5 5 1", "NVIC_IABR1 0xE000E304 - ReadOnly", "  IRQ39 7 1",
    };
    // Priority registers hold four interrupts each, so 39 needs registers 0 to 9, and those with
    // no named interrupt still appear, empty. Interrupt 5 is byte 1 of register 1 and starts at 8
    // + 8 - 3 = 13; interrupt 39 is byte 3 of register 9 and starts at 24 + 8 - 3 = 29.
    const QStringList ipr = {
        "NVIC_IPR0 0xE000E400 - -", "NVIC_IPR1 0xE000E404 - -", "  IRQ5 13 3", "NVIC_IPR2 0xE000E408 - -",
        "NVIC_IPR3 0xE000E40C - -", "NVIC_IPR4 0xE000E410 - -", "NVIC_IPR5 0xE000E414 - -",
        "NVIC_IPR6 0xE000E418 - -", "NVIC_IPR7 0xE000E41C - -", "NVIC_IPR8 0xE000E420 - -",
        "NVIC_IPR9 0xE000E424 - -", "  IRQ39 29 3",
    };
    QTest::newRow("CM4 H=39") << 4 << 3 << false << QList<int>{5, 39} << cm4 + ipr;
    // The ITNS registers stand between IABR and IPR, which is why the expected rows were split
    // into two lists.
    QTest::newRow("CM33 H=39 secure has ITNS")
        << 33 << 3 << false << QList<int>{5, 39}
        << cm4 + QStringList{"NVIC_ITNS0 0xE000E380 - -", "  IRQ5 5 1", "NVIC_ITNS1 0xE000E384 - -", "  IRQ39 7 1"} + ipr;
    // The non-secure group for the same core leaves out ITNS. With two priority bits interrupt 0
    // starts at 8 - 2 = 6.
    QTest::newRow("CM33 non-secure, no ITNS")
        << 33 << 2 << true << QList<int>{0}
        << QStringList{"NVIC_ISER0_NS 0xE002E100 - -", "  IRQ0 0 1", "NVIC_ICER0_NS 0xE002E180 - -", "  IRQ0 0 1",
                       "NVIC_ISPR0_NS 0xE002E200 - -", "  IRQ0 0 1", "NVIC_ICPR0_NS 0xE002E280 - -", "  IRQ0 0 1",
                       "NVIC_IABR0_NS 0xE002E300 - ReadOnly", "  IRQ0 0 1", "NVIC_IPR0_NS 0xE002E400 - -",
                       "  IRQ0 6 2"};
    // With no named interrupt there are no registers, yet the group itself is still added: the
    // test goes on to expect its head.
    QTest::newRow("none named") << 4 << 3 << false << QList<int>{} << QStringList{};
    // With zero priority bits a field starts at the end of its byte: 8, 16, 24 and 32 for
    // interrupts 0 to 3, each with width 0. The last start is one past bit 31 and is kept as it
    // is.
    QTest::newRow("P=0 keeps width-0 fields up to bit 32")
        << 3 << 0 << false << QList<int>{0, 1, 2, 3}
        << QStringList{"NVIC_ISER0 0xE000E100 - -", "  IRQ0 0 1", "  IRQ1 1 1", "  IRQ2 2 1", "  IRQ3 3 1",
                       "NVIC_ICER0 0xE000E180 - -", "  IRQ0 0 1", "  IRQ1 1 1", "  IRQ2 2 1", "  IRQ3 3 1",
                       "NVIC_ISPR0 0xE000E200 - -", "  IRQ0 0 1", "  IRQ1 1 1", "  IRQ2 2 1", "  IRQ3 3 1",
                       "NVIC_ICPR0 0xE000E280 - -", "  IRQ0 0 1", "  IRQ1 1 1", "  IRQ2 2 1", "  IRQ3 3 1",
                       "NVIC_IABR0 0xE000E300 - ReadOnly", "  IRQ0 0 1", "  IRQ1 1 1", "  IRQ2 2 1", "  IRQ3 3 1",
                       "NVIC_IPR0 0xE000E400 - -", "  IRQ0 8 0", "  IRQ1 16 0", "  IRQ2 24 0", "  IRQ3 32 0"};
    // More than eight priority bits are treated as eight, so a field fills its whole byte:
    // interrupt 3 starts at 24 with width 8. Without the limit the start, 24 + 8 - 12, would fall
    // into the byte below.
    QTest::newRow("P=12 clamped to 8")
        << 3 << 12 << false << QList<int>{0, 3}
        << QStringList{"NVIC_ISER0 0xE000E100 - -", "  IRQ0 0 1", "  IRQ3 3 1",
                       "NVIC_ICER0 0xE000E180 - -", "  IRQ0 0 1", "  IRQ3 3 1",
                       "NVIC_ISPR0 0xE000E200 - -", "  IRQ0 0 1", "  IRQ3 3 1",
                       "NVIC_ICPR0 0xE000E280 - -", "  IRQ0 0 1", "  IRQ3 3 1",
                       "NVIC_IABR0 0xE000E300 - ReadOnly", "  IRQ0 0 1", "  IRQ3 3 1",
                       "NVIC_IPR0 0xE000E400 - -", "  IRQ0 0 8", "  IRQ3 24 8"};
}

void TestCoreRegisters::nvic()
{
    QFETCH(int, kind);
    QFETCH(int, bits);
    QFETCH(bool, nonSecure);
    QFETCH(QList<int>, named);
    QFETCH(QStringList, rows);
    auto file = emptyDevice();
    QVERIFY(file);
    // Names go in before the group is built, because both the fields and the number of registers
    // are derived from them.
    for (int n : named)
        file->setInterruptName(n, QStringLiteral("IRQ%1").arg(n));
    file->addNVICRegisters(kind, bits, 0, true, nonSecure);
    QCOMPARE(groupHeads(*file), QStringList{nonSecure ? "NVIC_NS 0xE002E100" : "NVIC 0xE000E100"});
    QCOMPARE(outline(lastGroup(*file)), rows);
}

// One late interrupt, 64, shows how numbers get into names and descriptions. It needs three
// registers in the 32-bit families, as 64 / 32 = 2, and seventeen priority registers, as 64 / 4 =
// 16.
void TestCoreRegisters::nvicDescriptions()
{
    auto file = emptyDevice();
    QVERIFY(file);
    file->setInterruptName(64, QStringLiteral("LATE"));
    file->addNVICRegisters(4, 2, 0, true, false);
    const XMLElement *group = lastGroup(*file);
    QCOMPARE(QByteArray(group->attribute("description")), QByteArray("Nested Vectored Interrupt Controller"));
    // The third child is ISER2 because the set-enable registers come first in the group.
    const auto *iser2 = static_cast<const XMLElement *>(group->firstChild()->nextSibling()->nextSibling());
    QCOMPARE(QByteArray(iser2->attribute("name")), QByteArray("NVIC_ISER2"));
    QCOMPARE(QByteArray(iser2->attribute("description")), QByteArray("Interrupt Set-Enable Register 2"));
    QVERIFY(!group->firstChild()->firstChild()); // ISER0 and ISER1 have no fields
    // The priority registers are the last family, so the last child is the highest of them. Its
    // start is 0xE000E400 + 16 * 4 = 0xE000E440.
    const auto *ipr16 = static_cast<const XMLElement *>(group->lastChild());
    QCOMPARE(QByteArray(ipr16->attribute("name")), QByteArray("NVIC_IPR16"));
    QCOMPARE(QByteArray(ipr16->attribute("start")), QByteArray("0xE000E440"));
    QCOMPARE(QByteArray(ipr16->attribute("description")), QByteArray("Interrupt Priority Register 16"));
    // Fields made from interrupt names carry no description attribute at all, which differs from
    // an attribute with empty text.
    QVERIFY(!static_cast<const XMLElement *>(ipr16->firstChild())->hasAttribute("description"));
}

// Calls the five group methods on a file without a document. The named interrupt gives the NVIC
// call something to build, so it is the missing root that makes it do nothing.
void TestCoreRegisters::noRootAddsNothing()
{
    CortexMSVDFile file(m_macros);
    file.allocateInterruptNames(496);
    file.setInterruptName(3, QStringLiteral("X"));
    file.addNVICRegisters(33, 3, 0, true, false);
    file.addSysTickRegisters(true);
    file.addFPURegisters(33, false);
    file.addMPURegisters(33, true);
    file.addSAURegisters();
    QVERIFY(!file.root());
}

// Expands to a main() for this class, so the source has to be built as a test program of its own.
QTEST_GUILESS_MAIN(TestCoreRegisters)
#include "tst_coreregisters.moc"
