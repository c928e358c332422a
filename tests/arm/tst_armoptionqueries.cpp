// The ARM option queries: how each reads its property, the fallbacks for
// texts outside the choices, and the unaligned-access decision.

#include "armargumentsfixture.h"

#include <QTest>

#include <functional>

// Feeds property texts to an ARM part and compares what its query methods return. Most tests come
// in pairs: a _data slot fills a table and the slot of the same name runs once per row, reading
// its cells with QFETCH. Each run builds a fresh ARMArgumentsFixture, so a value set for one row
// cannot reach another. Architectures and cores are compared as plain ints, which pins their
// enumeration values: renumbering either enumeration fails these rows even when the behaviour is
// unchanged.
class tst_ARMOptionQueries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a table with its test by name alone, so renaming one slot of a pair means
    // renaming the other as well.
    void nothingSet_data();
    void nothingSet();
    void architecture_data();
    void architecture();
    void byteOrder_data();
    void byteOrder();
    void floatingPointABI_data();
    void floatingPointABI();
    void fpu_data();
    void fpu();
    void flags_data();
    void flags();
    void textQueries();
    void setCoreTypeWritesThroughProjectSystem();
    void coreTypeChoices_data();
    void coreTypeChoices();
    void unalignedAccess_data();
    void unalignedAccess();
};

void tst_ARMOptionQueries::nothingSet_data()
{
    QTest::addColumn<bool>("cortexMOnly");
    QTest::addColumn<int>("architecture");
    // The unset answer comes from the registered default: 1 stands for v4T in the full table, 0
    // for None in the Cortex-M one.
    QTest::newRow("full table") << false << 1;
    QTest::newRow("Cortex-M-only table") << true << 0;
}

void tst_ARMOptionQueries::nothingSet()
{
    QFETCH(bool, cortexMOnly);
    QFETCH(int, architecture);
    ARMArgumentsFixture f(cortexMOnly);
    ARMPlatformProjectSystem &part = *f.part;
    QCOMPARE(int(part.architecture(f.project, f.configuration)), architecture);
    QCOMPARE(int(part.coreType(f.project, f.configuration)), 0);
    QVERIFY(!part.isBigEndian(f.project, f.configuration));
    QVERIFY(!part.isBE8(f.project, f.configuration));
    QVERIFY(!part.hasFPU(f.project, f.configuration));
    QCOMPARE(part.floatingPointABI(f.project, f.configuration, 1), QStringLiteral("Soft"));
    // These three capabilities count as present until a project says No, while the flags around
    // them count as absent until set.
    QVERIFY(part.hasMonitorMode(f.project, f.configuration));
    QVERIFY(part.hasHypervisorMode(f.project, f.configuration));
    QVERIFY(part.hasVectorCatch(f.project, f.configuration));
    QVERIFY(!part.displayDCC(f.project, f.configuration));
    QVERIFY(!part.useAlternativeLDRDisassembly(f.project, f.configuration));
    QVERIFY(!part.hasCMSE(f.project, f.configuration));
    QVERIFY(!part.hasMVE(f.project, f.configuration));
    QCOMPARE(part.debugIOImplementation(f.project, f.configuration), QStringLiteral("None"));
    QCOMPARE(part.coprocessorDisassembly(f.project, f.configuration), QStringLiteral("None"));
    QCOMPARE(part.instructionSet(f.project, f.configuration),
             cortexMOnly ? QStringLiteral("Thumb") : QStringLiteral("ARM"));
}

void tst_ARMOptionQueries::architecture_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("architecture");
    QTest::addColumn<int>("core");
    // The core decides first. v7M alone would give 6, but Cortex-M33 gives 13 (v8M_Mainline). The
    // core number 18 is its one-based place in the full list of core choices.
    QTest::newRow("core wins") << "arm_core_type=Cortex-M33;arm_architecture=v7M" << 13 << 18;
    QTest::newRow("Cortex-M4 over v4T") << "arm_core_type=Cortex-M4;arm_architecture=v4T" << 7 << 19;
    // Core names match case-sensitively. This text yields core 0, so the architecture property is
    // used instead and v7M gives 6.
    QTest::newRow("lower-case core names nothing") << "arm_core_type=cortex-m33;arm_architecture=v7M" << 6 << 0;
    QTest::newRow("none and none") << "arm_core_type=None;arm_architecture=None" << 0 << 0;
    // The stored text is compared as it is, so a macro reference is just another unknown core and
    // v7R supplies the 8.
    QTest::newRow("macro reference not expanded") << "arm_core_type=$(Core);arm_architecture=v7R" << 8 << 0;
    QTest::newRow("ARM968E-S has its own number") << "arm_core_type=ARM968E-S" << 2 << 7;
}

void tst_ARMOptionQueries::architecture()
{
    QFETCH(QString, settings);
    QFETCH(int, architecture);
    QFETCH(int, core);
    ARMArgumentsFixture f;
    f.setAll(settings);
    QCOMPARE(int(f.part->architecture(f.project, f.configuration)), architecture);
    QCOMPARE(int(f.part->coreType(f.project, f.configuration)), core);
}

void tst_ARMOptionQueries::byteOrder_data()
{
    QTest::addColumn<QString>("endian");
    QTest::addColumn<bool>("big");
    QTest::addColumn<bool>("be8");
    // BE-8 answers true to both queries, so isBigEndian() alone cannot tell it from plain Big.
    QTest::newRow("BE-8") << "BE-8" << true << true;
    QTest::newRow("Big") << "Big" << true << false;
    // An unmatched text falls back to little endian, and so does a known choice in the wrong case.
    QTest::newRow("big") << "big" << false << false;
    QTest::newRow("Little") << "Little" << false << false;
    QTest::newRow("None") << "None" << false << false;
}

void tst_ARMOptionQueries::byteOrder()
{
    QFETCH(QString, endian);
    QFETCH(bool, big);
    QFETCH(bool, be8);
    ARMArgumentsFixture f;
    f.set(QStringLiteral("arm_endian"), endian);
    QCOMPARE(f.part->isBigEndian(f.project, f.configuration), big);
    QCOMPARE(f.part->isBE8(f.project, f.configuration), be8);
}

void tst_ARMOptionQueries::floatingPointABI_data()
{
    QTest::addColumn<QString>("abi");
    QTest::addColumn<int>("architecture");
    QTest::addColumn<QString>("expected");
    // Hard becomes Soft for architectures 1, 5 and 12, while the neighbouring rows keep it. These
    // numbers are not places in the choice list: v6M is the fourth choice there but has the number
    // 5.
    QTest::newRow("Hard, v4T") << "Hard" << 1 << "Soft";
    QTest::newRow("Hard, v6M") << "Hard" << 5 << "Soft";
    QTest::newRow("Hard, v8M_Baseline") << "Hard" << 12 << "Soft";
    QTest::newRow("Hard, v7M") << "Hard" << 6 << "Hard";
    QTest::newRow("Hard, none") << "Hard" << 0 << "Hard";
    QTest::newRow("Hard, v5TE") << "Hard" << 2 << "Hard";
    // A number outside the known architectures leaves the text alone; 15 and -1 check both ends,
    // so a lookup by number needs a bounds check.
    QTest::newRow("Hard, beyond the table") << "Hard" << 15 << "Hard";
    QTest::newRow("Hard, negative") << "Hard" << -1 << "Hard";
    // None is answered as Soft even on an architecture that would keep Hard, such as 7.
    QTest::newRow("None, v7EM") << "None" << 7 << "Soft";
    QTest::newRow("None, v8A") << "None" << 10 << "Soft";
    QTest::newRow("SoftFP, v8M_Mainline") << "SoftFP" << 13 << "SoftFP";
    // Texts outside the choices are returned unchanged, so a caller can receive something other
    // than Soft, SoftFP or Hard.
    QTest::newRow("unknown text kept") << "hard" << 7 << "hard";
}

void tst_ARMOptionQueries::floatingPointABI()
{
    QFETCH(QString, abi);
    QFETCH(int, architecture);
    QFETCH(QString, expected);
    ARMArgumentsFixture f;
    f.set(QStringLiteral("arm_fp_abi"), abi);
    QCOMPARE(f.part->floatingPointABI(f.project, f.configuration, architecture), expected);
}

void tst_ARMOptionQueries::fpu_data()
{
    QTest::addColumn<QString>("fpu");
    QTest::addColumn<bool>("has");
    QTest::addColumn<bool>("d16");
    QTest::addColumn<bool>("single");
    // The three answers are independent: this name gives both D16 and single precision, FPv5-D16
    // gives D16 only, and VFPv3-D32 gives neither.
    QTest::newRow("FPv4-SP-D16") << "FPv4-SP-D16" << true << true << true;
    QTest::newRow("FPv5-D16") << "FPv5-D16" << true << true << false;
    QTest::newRow("VFPv3-D32") << "VFPv3-D32" << true << false << false;
    QTest::newRow("VFP") << "VFP" << true << false << false;
    // hasFPU() asks only whether the text differs from None, so a misspelt type still counts as an
    // FPU. The other two queries need the exact spelling and answer false.
    QTest::newRow("lower case") << "fpv4-sp-d16" << true << false << false;
    QTest::newRow("None") << "None" << false << false << false;
    QTest::newRow("empty") << "" << true << false << false;
}

void tst_ARMOptionQueries::fpu()
{
    QFETCH(QString, fpu);
    QFETCH(bool, has);
    QFETCH(bool, d16);
    QFETCH(bool, single);
    ARMArgumentsFixture f;
    f.set(QStringLiteral("arm_fpu_type"), fpu);
    QCOMPARE(f.part->hasFPU(f.project, f.configuration), has);
    QCOMPARE(f.part->hasD16FPU(f.project, f.configuration), d16);
    QCOMPARE(f.part->hasSinglePrecisionFPU(f.project, f.configuration), single);
}

void tst_ARMOptionQueries::flags_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("expected");
    QTest::newRow("MVE.FP") << "arm_v81M_mve_type" << "MVE.FP" << true;
    QTest::newRow("MVE") << "arm_v81M_mve_type" << "MVE" << true;
    QTest::newRow("MVE none") << "arm_v81M_mve_type" << "None" << false;
    // The vector extension follows the not-None rule, so unknown text means present. The Yes/No
    // flags below work the other way round: anything but an exact Yes is false.
    QTest::newRow("MVE other text") << "arm_v81M_mve_type" << "mve" << true;
    QTest::newRow("CMSE Yes") << "arm_v8M_has_cmse" << "Yes" << true;
    QTest::newRow("CMSE yes") << "arm_v8M_has_cmse" << "yes" << false;
    QTest::newRow("monitor No") << "arm_has_monitor_mode" << "No" << false;
    // The default of Yes applies only while nothing is set. Once a text is stored it must be
    // exactly Yes, so True reads as false.
    QTest::newRow("monitor other") << "arm_has_monitor_mode" << "True" << false;
    QTest::newRow("hypervisor No") << "arm_has_hypervisor_mode" << "No" << false;
    QTest::newRow("vector catch No") << "arm_has_vector_catch" << "No" << false;
    QTest::newRow("DCC Yes") << "arm_display_DCC" << "Yes" << true;
    QTest::newRow("alternative LDR Yes") << "debug_alternative_ldr_dis" << "Yes" << true;
}

void tst_ARMOptionQueries::flags()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, expected);
    ARMArgumentsFixture f;
    f.set(key, value);
    ARMPlatformProjectSystem &p = *f.part;
    // Maps each property key to the query that reads it, so one table can drive seven methods. The
    // lambdas capture locals by reference and must not outlive this call.
    const QMap<QString, std::function<bool()>> queries = {
        {"arm_v81M_mve_type", [&] { return p.hasMVE(f.project, f.configuration); }},
        {"arm_v8M_has_cmse", [&] { return p.hasCMSE(f.project, f.configuration); }},
        {"arm_has_monitor_mode", [&] { return p.hasMonitorMode(f.project, f.configuration); }},
        {"arm_has_hypervisor_mode", [&] { return p.hasHypervisorMode(f.project, f.configuration); }},
        {"arm_has_vector_catch", [&] { return p.hasVectorCatch(f.project, f.configuration); }},
        {"arm_display_DCC", [&] { return p.displayDCC(f.project, f.configuration); }},
        {"debug_alternative_ldr_dis", [&] { return p.useAlternativeLDRDisassembly(f.project, f.configuration); }},
    };
    // A key without an entry yields an empty std::function, and calling that throws. A new key in
    // flags_data() therefore needs an entry in the map too.
    QCOMPARE(queries.value(key)(), expected);
}

void tst_ARMOptionQueries::textQueries()
{
    ARMArgumentsFixture f;
    // ARM64 is not among the registered instruction set choices, which shows that this query hands
    // back the stored text without checking it.
    f.setAll(QStringLiteral("arm_instruction_set=ARM64;arm_debugIO_Implementation=DCC;debug_custom_cp_dis=RP2350"));
    QCOMPARE(f.part->instructionSet(f.project, f.configuration), QStringLiteral("ARM64"));
    QCOMPARE(f.part->debugIOImplementation(f.project, f.configuration), QStringLiteral("DCC"));
    QCOMPARE(f.part->coprocessorDisassembly(f.project, f.configuration), QStringLiteral("RP2350"));
}

void tst_ARMOptionQueries::setCoreTypeWritesThroughProjectSystem()
{
    ARMArgumentsFixture f;
    f.part->setCoreType(f.project, f.configuration, QStringLiteral("Cortex-M7"));
    QCOMPARE(int(f.part->coreType(f.project, f.configuration)), 21);
    // The write touches one configuration only; Release still reads the default None, which is 0.
    QCOMPARE(int(f.part->coreType(f.project, QStringLiteral("Release"))), 0);
    // Reads the node's own value from the project system, which proves the setter stored it there
    // rather than inside the part.
    QCOMPARE(f.host.tree.system.ownPropertyValue(f.project, f.part->definition(ARMPlatformProjectSystem::CoreType),
                                                 f.configuration),
             QStringLiteral("Cortex-M7"));
}

void tst_ARMOptionQueries::coreTypeChoices_data()
{
    QTest::addColumn<bool>("cortexMOnly");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("choice");
    QTest::newRow("Cortex-M7") << false << "Cortex-M7" << true;
    QTest::newRow("None") << false << "None" << true;
    QTest::newRow("cortex-m7") << false << "cortex-m7" << false;
    QTest::newRow("ARM968E-S") << false << "ARM968E-S" << true;
    // The choice list follows the table the part was built with, so a core valid in the full table
    // can be refused here.
    QTest::newRow("M only, ARM7TDMI") << true << "ARM7TDMI" << false;
    QTest::newRow("M only, Cortex-M85") << true << "Cortex-M85" << true;
}

void tst_ARMOptionQueries::coreTypeChoices()
{
    QFETCH(bool, cortexMOnly);
    QFETCH(QString, name);
    QFETCH(bool, choice);
    ARMArgumentsFixture f(cortexMOnly);
    QCOMPARE(f.part->isCoreTypeChoice(name), choice);
}

void tst_ARMOptionQueries::unalignedAccess_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("architecture");
    QTest::addColumn<bool>("recognised");
    QTest::addColumn<bool>("allowed");
    // v6T2 is not offered as an architecture choice, yet the decision knows it when it is stored
    // as text.
    const char *allowedArchitectures[] = {"v6",  "v7M", "v7EM", "v7R", "v7A", "v8A", "v8R", "v8M_Mainline",
                                          "v8.1M_Mainline", "v6T2"};
    for (const char *architecture : allowedArchitectures)
        QTest::addRow("Auto, %s", architecture) << "Auto" << architecture << true << true;
    // Without a known architecture, Auto takes the cautious answer, so None stands with the strict
    // ones.
    const char *strictArchitectures[] = {"v4T", "v5TE", "v6M", "v8M_Baseline", "None"};
    for (const char *architecture : strictArchitectures)
        QTest::addRow("Auto, %s", architecture) << "Auto" << architecture << true << false;
    // An explicit Yes or No overrides the architecture in both directions.
    QTest::newRow("Yes on v4T") << "Yes" << "v4T" << true << true;
    QTest::newRow("No on v7A") << "No" << "v7A" << true << false;
    QTest::newRow("None") << "None" << "v7A" << false << false;
    QTest::newRow("unknown text") << "auto" << "v7A" << false << false;
}

void tst_ARMOptionQueries::unalignedAccess()
{
    QFETCH(QString, value);
    QFETCH(QString, architecture);
    QFETCH(bool, recognised);
    QFETCH(bool, allowed);
    ARMArgumentsFixture f;
    f.set(QStringLiteral("arm_unaligned_access"), value);
    f.set(QStringLiteral("arm_architecture"), architecture);
    // Starts as true so that the rows expecting false prove the query writes its output even when
    // it returns false for an unrecognised text.
    bool answer = true;
    QCOMPARE(f.part->unalignedAccess(f.project, f.configuration, answer), recognised);
    QCOMPARE(answer, allowed);
}

// Runs without creating an application object, so tests added here cannot rely on one, for example
// for an event loop.
QTEST_APPLESS_MAIN(tst_ARMOptionQueries)

#include "tst_armoptionqueries.moc"
