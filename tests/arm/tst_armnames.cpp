// ARM architecture, core and FPU names: every conversion between names and
// numbers, the relations, the predicates, and what choosing a core implies.

#include "projectsystems/arm/armnames.h"

#include <QTest>

#include <set>

// Numbers are written out as plain integers instead of enumerators, so a test fails if an
// enumerator is renumbered. The functions take and return values without shared state, so the
// slots may run in any order.
class tst_ARMNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void architectures_data();
    void architectures();
    void architectureOutOfRange_data();
    void architectureOutOfRange();
    void architectureFromUnknownName_data();
    void architectureFromUnknownName();
    void cores_data();
    void cores();
    void coreOutOfRange_data();
    void coreOutOfRange();
    void coreFromUnknownName_data();
    void coreFromUnknownName();
    void arm968ESHasItsOwnIdentity();
    void predicates_data();
    void predicates();
    void coreCompletion_data();
    void coreCompletion();
};

void tst_ARMNames::architectures_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("displayName");
    // Filled only where a second accepted spelling exists; architectures() skips the check for an
    // empty one.
    QTest::addColumn<QString>("lowerCaseName"); // empty: none besides the display name
    QTest::addColumn<QString>("gccName");
    QTest::addColumn<QString>("gccVariantName");
    QTest::addColumn<int>("representativeCore");

    QTest::newRow("v4T") << 1 << "v4T" << "v4t" << "armv4t" << "armv4t" << 2;
    QTest::newRow("v5TE") << 2 << "v5TE" << "v5te" << "armv5te" << "armv5te" << 8;
    // The display name is already lower case, so there is no second spelling to test.
    QTest::newRow("v6") << 3 << "v6" << "" << "armv6" << "armv6" << 9;
    // The one row whose representative core does not lead back: core 9 belongs to architecture 3
    // (v6), not 4. Do not assume that going from architecture to core and back returns the same
    // number.
    QTest::newRow("v6T2") << 4 << "v6T2" << "v6t2" << "armv6t2" << "armv6t2" << 9;
    QTest::newRow("v6M") << 5 << "v6M" << "v6m" << "armv6-m" << "armv6-m" << 13;
    QTest::newRow("v7M") << 6 << "v7M" << "v7m" << "armv7-m" << "armv7-m" << 17;
    QTest::newRow("v7EM") << 7 << "v7EM" << "v7em" << "armv7e-m" << "armv7e-m" << 19;
    // Only v7R and v7A have a variant name that differs from the plain one: "armv7-r+idiv" here
    // and "armv7ve" for v7A.
    QTest::newRow("v7R") << 8 << "v7R" << "v7r" << "armv7-r" << "armv7-r+idiv" << 25;
    QTest::newRow("v7A") << 9 << "v7A" << "v7a" << "armv7-a" << "armv7ve" << 30;
    QTest::newRow("v8A") << 10 << "v8A" << "v8a" << "armv8-a" << "armv8-a" << 37;
    QTest::newRow("v8R") << 11 << "v8R" << "v8r" << "armv8-r" << "armv8-r" << 28;
    QTest::newRow("v8M_Baseline") << 12 << "v8M_Baseline" << "v8m_baseline" << "armv8-m.base" << "armv8-m.base"
                                  << 16;
    QTest::newRow("v8M_Mainline") << 13 << "v8M_Mainline" << "v8m_mainline" << "armv8-m.main" << "armv8-m.main"
                                  << 18;
    QTest::newRow("v8.1M_Mainline") << 14 << "v8.1M_Mainline" << "v8.1m_mainline" << "armv8.1-m.main"
                                    << "armv8.1-m.main" << 20;
    // Number 0 has a display name of its own but no GCC name, so both GCC forms answer "error".
    QTest::newRow("unknown") << 0 << "unknownArchitecture" << "" << "error" << "error" << 0;
}

void tst_ARMNames::architectures()
{
    QFETCH(int, number);
    QFETCH(QString, displayName);
    QFETCH(QString, lowerCaseName);
    QFETCH(QString, gccName);
    QFETCH(QString, gccVariantName);
    QFETCH(int, representativeCore);

    QCOMPARE(armArchitectureName(number), displayName);
    // For the "unknown" row this holds because an unrecognised name gives 0, not because the name
    // is a known one.
    QCOMPARE(int(armArchitectureFromName(displayName)), number);
    // An empty name converts to 0, so without this condition the v6 row would compare 0 with 3 and
    // fail.
    if (!lowerCaseName.isEmpty())
        QCOMPARE(int(armArchitectureFromName(lowerCaseName)), number);
    QCOMPARE(gccArchitectureName(number, false), gccName);
    QCOMPARE(gccArchitectureName(number, true), gccVariantName);
    QCOMPARE(int(armArchitectureDefaultCore(number)), representativeCore);
}

void tst_ARMNames::architectureOutOfRange_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("-1") << -1;
    // The first number past v8.1M_Mainline, which is 14. It has to move when an architecture is
    // added.
    QTest::newRow("15") << 15;
    QTest::newRow("min") << std::numeric_limits<int>::min();
    QTest::newRow("max") << std::numeric_limits<int>::max();
}

void tst_ARMNames::architectureOutOfRange()
{
    QFETCH(int, number);
    // Out of range gives "error", while 0, which is in range, gives "unknownArchitecture".
    QCOMPARE(armArchitectureName(number), QStringLiteral("error"));
    QCOMPARE(gccArchitectureName(number, false), QStringLiteral("error"));
    QCOMPARE(gccArchitectureName(number, true), QStringLiteral("error"));
    QCOMPARE(int(armArchitectureDefaultCore(number)), 0);
}

void tst_ARMNames::architectureFromUnknownName_data()
{
    QTest::addColumn<QString>("name");
    // Two spellings are accepted, the display name and its lower-case form, and they must match
    // exactly: "v7EM" and "v7em" are found, "V7EM" is not.
    QTest::newRow("upper case") << "V7EM";
    QTest::newRow("leading space") << " v7EM";
    QTest::newRow("trailing space") << "v7EM ";
    QTest::newRow("prefixed") << "ARMv7EM";
    QTest::newRow("None") << "None";
    QTest::newRow("empty") << "";
    // A null string must give the same answer as the empty one above.
    QTest::newRow("null") << QString();
    QTest::newRow("unknownArchitecture") << "unknownArchitecture";
    // The GCC spelling is output only; it does not convert back.
    QTest::newRow("gcc name") << "armv7e-m";
    // Half display form, half lower case, so it equals neither accepted spelling.
    QTest::newRow("mixed lower form") << "V8m_mainline";
}

void tst_ARMNames::architectureFromUnknownName()
{
    QFETCH(QString, name);
    QCOMPARE(int(armArchitectureFromName(name)), 0);
}

void tst_ARMNames::cores_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("architecture");
    // Empty means that the core has no default FPU name.
    QTest::addColumn<QString>("defaultFPU");
    QTest::addColumn<QString>("gccName");

    QTest::newRow("1") << 1 << "ARM7TDMI" << 1 << "" << "arm7tdmi";
    QTest::newRow("2") << 2 << "ARM7TDMI-S" << 1 << "" << "arm7tdmi-s";
    QTest::newRow("3") << 3 << "ARM720T" << 1 << "" << "arm720t";
    QTest::newRow("4") << 4 << "ARM920T" << 1 << "" << "arm920t";
    QTest::newRow("5") << 5 << "ARM946E-S" << 2 << "" << "arm946e-s";
    QTest::newRow("6") << 6 << "ARM966E-S" << 2 << "" << "arm966e-s";
    QTest::newRow("7") << 7 << "ARM968E-S" << 2 << "" << "arm968e-s";
    QTest::newRow("8") << 8 << "ARM926EJ-S" << 2 << "" << "arm926ej-s";
    QTest::newRow("9") << 9 << "ARM1136J-S" << 3 << "" << "arm1136j-s";
    QTest::newRow("10") << 10 << "ARM1136JF-S" << 3 << "VFP" << "arm1136jf-s";
    QTest::newRow("11") << 11 << "ARM1176JZ-S" << 3 << "" << "arm1176jz-s";
    QTest::newRow("12") << 12 << "ARM1176JZF-S" << 3 << "VFP" << "arm1176jzf-s";
    QTest::newRow("13") << 13 << "Cortex-M0" << 5 << "" << "cortex-m0";
    // The only row whose GCC name is not simply the lower-cased core name: "+" becomes "plus".
    QTest::newRow("14") << 14 << "Cortex-M0+" << 5 << "" << "cortex-m0plus";
    QTest::newRow("15") << 15 << "Cortex-M1" << 5 << "" << "cortex-m1";
    // Numbers do not follow the architecture. Cores 16 to 19 have architectures 12, 6, 13 and 7,
    // so a range of core numbers cannot stand for an architecture.
    QTest::newRow("16") << 16 << "Cortex-M23" << 12 << "" << "cortex-m23";
    QTest::newRow("17") << 17 << "Cortex-M3" << 6 << "" << "cortex-m3";
    QTest::newRow("18") << 18 << "Cortex-M33" << 13 << "FPv5-SP-D16" << "cortex-m33";
    QTest::newRow("19") << 19 << "Cortex-M4" << 7 << "FPv4-SP-D16" << "cortex-m4";
    QTest::newRow("20") << 20 << "Cortex-M55" << 14 << "FPv5-SP-D16" << "cortex-m55";
    QTest::newRow("21") << 21 << "Cortex-M7" << 7 << "FPv5-SP-D16" << "cortex-m7";
    QTest::newRow("22") << 22 << "Cortex-M85" << 14 << "FPv5-D16" << "cortex-m85";
    // Cortex-R4 and Cortex-R4F share the same default FPU although only one name has the F. The
    // ARM1136 and ARM1176 pairs differ: there only the JF and JZF names have one.
    QTest::newRow("23") << 23 << "Cortex-R4" << 8 << "VFPv3-D16" << "cortex-r4";
    QTest::newRow("24") << 24 << "Cortex-R4F" << 8 << "VFPv3-D16" << "cortex-r4f";
    QTest::newRow("25") << 25 << "Cortex-R5" << 8 << "VFPv3-D16" << "cortex-r5";
    QTest::newRow("26") << 26 << "Cortex-R7" << 8 << "VFPv3-D16" << "cortex-r7";
    QTest::newRow("27") << 27 << "Cortex-R8" << 8 << "VFPv3-D16" << "cortex-r8";
    QTest::newRow("28") << 28 << "Cortex-R52" << 11 << "FPv5-SP-D16" << "cortex-r52";
    QTest::newRow("29") << 29 << "Cortex-A5" << 9 << "VFPv4-D16" << "cortex-a5";
    QTest::newRow("30") << 30 << "Cortex-A7" << 9 << "VFPv4-D16" << "cortex-a7";
    QTest::newRow("31") << 31 << "Cortex-A8" << 9 << "VFPv3-D32" << "cortex-a8";
    QTest::newRow("32") << 32 << "Cortex-A9" << 9 << "VFPv3-D32" << "cortex-a9";
    QTest::newRow("33") << 33 << "Cortex-A15" << 9 << "VFPv4-D32" << "cortex-a15";
    QTest::newRow("34") << 34 << "Cortex-A17" << 9 << "VFPv4-D32" << "cortex-a17";
    QTest::newRow("35") << 35 << "Cortex-A32" << 10 << "FP-ARMv8" << "cortex-a32";
    QTest::newRow("36") << 36 << "Cortex-A35" << 10 << "FP-ARMv8" << "cortex-a35";
    // The only v8A core in the table without a default FPU name; its neighbours have "FP-ARMv8".
    QTest::newRow("37") << 37 << "Cortex-A53" << 10 << "FP-ARMv8" << "cortex-a53";
    QTest::newRow("38") << 38 << "Cortex-A55" << 10 << "" << "cortex-a55";
    QTest::newRow("39") << 39 << "Cortex-A57" << 10 << "FP-ARMv8" << "cortex-a57";
    QTest::newRow("40") << 40 << "Cortex-A72" << 10 << "FP-ARMv8" << "cortex-a72";
    QTest::newRow("41") << 41 << "Cortex-A73" << 10 << "FP-ARMv8" << "cortex-a73";
    QTest::newRow("42") << 42 << "Cortex-A75" << 10 << "FP-ARMv8" << "cortex-a75";
    // The highest core number. coreOutOfRange_data() starts its upper end at 44, so a new core
    // changes both tables, and the lists in predicates_data() may need it too.
    QTest::newRow("43") << 43 << "XScale" << 2 << "" << "xscale";
}

void tst_ARMNames::cores()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    QFETCH(int, architecture);
    QFETCH(QString, defaultFPU);
    QFETCH(QString, gccName);

    QCOMPARE(armCoreTypeName(number), name);
    // Converting back from the name also proves that no two cores share a name, since each row
    // must return its own number.
    QCOMPARE(int(armCoreTypeFromName(name)), number);
    QCOMPARE(int(armCoreArchitecture(number)), architecture);
    // QString equality treats null and empty alike, so a core without an FPU may return either.
    QCOMPARE(armCoreDefaultFPUName(number), defaultFPU);
    QCOMPARE(gccCoreName(number), gccName);
}

void tst_ARMNames::coreOutOfRange_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("gccName");
    // Unlike architecture 0, whose GCC name is "error", core 0 gets its own name in lower case.
    QTest::newRow("0") << 0 << "unknownCoreType" << "unknowncoretype";
    QTest::newRow("44") << 44 << "error" << "error";
    QTest::newRow("-1") << -1 << "error" << "error";
    QTest::newRow("min") << std::numeric_limits<int>::min() << "error" << "error";
}

void tst_ARMNames::coreOutOfRange()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    QFETCH(QString, gccName);
    QCOMPARE(armCoreTypeName(number), name);
    QCOMPARE(gccCoreName(number), gccName);
    // Architecture 0 and no FPU name are the answers both for core 0 and for numbers out of range,
    // so these two results cannot tell the cases apart.
    QCOMPARE(int(armCoreArchitecture(number)), 0);
    QCOMPARE(armCoreDefaultFPUName(number), QString());
}

void tst_ARMNames::coreFromUnknownName_data()
{
    QTest::addColumn<QString>("name");
    // Architecture names also match in lower case; core names do not.
    QTest::newRow("lower case") << "cortex-m4";
    QTest::newRow("gcc name of M0+") << "cortex-m0plus";
    QTest::newRow("trailing space") << "Cortex-M4 ";
    QTest::newRow("None") << "None";
    QTest::newRow("empty") << "";
    QTest::newRow("unknownCoreType") << "unknownCoreType";
    // Macro text is not expanded; it is just another unknown name.
    QTest::newRow("macro") << "$(Core)";
    // "error" is what armCoreTypeName() returns for a bad number, and it must not turn into a core
    // on the way back.
    QTest::newRow("error") << "error";
    // This row and the next two guard against loose matching: by length, by a core name at the
    // start ("Cortex-M33" plus "X"), and by a mere beginning of a name.
    QTest::newRow("same length as a core") << "Cortex-M9";
    QTest::newRow("a core and more") << "Cortex-M33X";
    QTest::newRow("a core's prefix") << "Cortex-M";
    // The low byte of U+0434 is 0x34, the code of "4". A comparison that cut characters to 8 bits
    // would read this as "Cortex-M4" and return 19.
    QTest::newRow("beyond Latin-1") << QString::fromUtf8("Cortex-M\u0434");
}

void tst_ARMNames::coreFromUnknownName()
{
    QFETCH(QString, name);
    QCOMPARE(int(armCoreTypeFromName(name)), 0);
}

// The name once gave the number of ARM966E-S, so projects for it were compiled
// with -mcpu=arm966e-s; no stored value holds the number.
void tst_ARMNames::arm968ESHasItsOwnIdentity()
{
    QCOMPARE(int(armCoreTypeFromName(QStringLiteral("ARM968E-S"))), 7);
    QCOMPARE(int(armCoreTypeFromName(QStringLiteral("ARM966E-S"))), 6);
    // Goes from name to number to compiler name, the path on which a shared number would show up
    // as "arm966e-s".
    QCOMPARE(gccCoreName(armCoreTypeFromName(QStringLiteral("ARM968E-S"))), QStringLiteral("arm968e-s"));
    QCOMPARE(int(armCoreArchitecture(7)), 2);
}

void tst_ARMNames::predicates_data()
{
    QTest::addColumn<QString>("predicate");
    // Architecture numbers for the predicates on architectures, core numbers for those on cores.
    // Both kinds are tested over the same range, so for architectures 15 to 46 are simply out of
    // range.
    QTest::addColumn<QList<int>>("trueFor"); // numbers -2 .. 46 not listed are false
    QTest::addColumn<bool>("complement");     // true: the list names the false ones instead

    // With the complement set, every number outside the list is expected to be true, including 0,
    // negative numbers and those past the table.
    QTest::newRow("isNotArchitectureV4T") << "isNotArchitectureV4T" << QList<int>{1} << true;
    // Same list as isMProfileArchitecture but complemented, so the two must be exact opposites,
    // also for unknown numbers: 0 has the ARM instruction set and is not M profile.
    QTest::newRow("hasARMInstructionSet") << "hasARMInstructionSet" << QList<int>{5, 6, 7, 12, 13, 14} << true;
    // Leaves out 5 (v6M) and 12 (v8M_Baseline), the other two M-profile architectures.
    QTest::newRow("isMainlineMProfileArchitecture")
        << "isMainlineMProfileArchitecture" << QList<int>{6, 7, 13, 14} << false;
    QTest::newRow("isNotCortexMOrXScaleCore")
        << "isNotCortexMOrXScaleCore" << QList<int>{13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 43} << true;
    // Includes the v8.1M cores 20 and 22, so isARMv81MCore picks a subset of these and the two are
    // not alternatives.
    QTest::newRow("isARMv8MCore") << "isARMv8MCore" << QList<int>{16, 18, 20, 22} << false;
    QTest::newRow("isARMv81MCore") << "isARMv81MCore" << QList<int>{20, 22} << false;
    // Core 28 and the run 35 to 39; Cortex-A72, number 40, is already outside.
    QTest::newRow("isCortexR52OrA32ToA57Core")
        << "isCortexR52OrA32ToA57Core" << QList<int>{28, 35, 36, 37, 38, 39} << false;
    // The ARM9 cores are split: 4 and 8 have an MMU, 5 to 7 do not. No Cortex-M or Cortex-R core
    // (13 to 28) is listed.
    QTest::newRow("coreHasMMU") << "coreHasMMU"
                                << QList<int>{3,  4,  8,  9,  10, 11, 12, 29, 30, 31, 32,
                                              33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43}
                                << false;
    QTest::newRow("isMProfileArchitecture") << "isMProfileArchitecture" << QList<int>{5, 6, 7, 12, 13, 14} << false;
}

void tst_ARMNames::predicates()
{
    QFETCH(QString, predicate);
    QFETCH(QList<int>, trueFor);
    QFETCH(bool, complement);

    // A predicate added to the data must be added here too: at() throws for a name that is not in
    // the map.
    const std::map<QString, bool (*)(int)> functions = {
        {"isNotArchitectureV4T", isNotArchitectureV4T},
        {"hasARMInstructionSet", hasARMInstructionSet},
        {"isMainlineMProfileArchitecture", isMainlineMProfileArchitecture},
        {"isNotCortexMOrXScaleCore", isNotCortexMOrXScaleCore},
        {"isARMv8MCore", isARMv8MCore},
        {"isARMv81MCore", isARMv81MCore},
        {"isCortexR52OrA32ToA57Core", isCortexR52OrA32ToA57Core},
        {"coreHasMMU", coreHasMMU},
        {"isMProfileArchitecture", isMProfileArchitecture},
    };
    const auto function = functions.at(predicate);
    const std::set<int> listed(trueFor.cbegin(), trueFor.cend());
    // Runs past both ends of the core numbers (1 to 43), so the unlisted values around the table
    // are checked as well.
    for (int number = -2; number <= 46; ++number) {
        // For isNotArchitectureV4T the list is {1} with the complement set: 1 is expected false, 2
        // and -2 true.
        const bool expected = listed.count(number) ? !complement : complement;
        QVERIFY2(function(number) == expected, qPrintable(QStringLiteral("%1(%2)").arg(predicate).arg(number)));
    }
    // The extreme values appear in no list, so they get the answer of an unlisted number.
    const bool farOut = complement;
    QCOMPARE(function(std::numeric_limits<int>::min()), farOut);
    QCOMPARE(function(std::numeric_limits<int>::max()), farOut);
}

void tst_ARMNames::coreCompletion_data()
{
    QTest::addColumn<QString>("core");
    QTest::addColumn<QString>("instructionSet");
    QTest::addColumn<QString>("architecture"); // empty: left as it is
    QTest::addColumn<QString>("completedInstructionSet");

    // "None" is replaced according to the core: Thumb for the Cortex-M rows, ARM for the others.
    QTest::newRow("Cortex-M4, None") << "Cortex-M4" << "None" << "v7EM" << "Thumb";
    QTest::newRow("Cortex-M0+, None") << "Cortex-M0+" << "None" << "v6M" << "Thumb";
    QTest::newRow("Cortex-M23, None") << "Cortex-M23" << "None" << "v8M_Baseline" << "Thumb";
    QTest::newRow("Cortex-M85, None") << "Cortex-M85" << "None" << "v8.1M_Mainline" << "Thumb";
    QTest::newRow("ARM926EJ-S, None") << "ARM926EJ-S" << "None" << "v5TE" << "ARM";
    QTest::newRow("Cortex-A53, None") << "Cortex-A53" << "None" << "v8A" << "ARM";
    QTest::newRow("Cortex-R52, None") << "Cortex-R52" << "None" << "v8R" << "ARM";
    QTest::newRow("XScale, None") << "XScale" << "None" << "v5TE" << "ARM";
    QTest::newRow("ARM968E-S, None") << "ARM968E-S" << "None" << "v5TE" << "ARM";
    // An instruction set that was chosen explicitly is kept, even ARM on an M-profile core, for
    // which hasARMInstructionSet() is false.
    QTest::newRow("Cortex-M3 keeps ARM") << "Cortex-M3" << "ARM" << "v7M" << "ARM";
    QTest::newRow("Cortex-A9 keeps Thumb") << "Cortex-A9" << "Thumb" << "v7A" << "Thumb";
    // Only the exact spelling "None" counts as not chosen, so "none" passes through like any other
    // value.
    QTest::newRow("lower-case none stays") << "Cortex-M4" << "none" << "v7EM" << "none";
    // Without a recognised core nothing is completed: the architecture is empty and even "None"
    // stays.
    QTest::newRow("no core") << "None" << "None" << "" << "None";
    // Core names are case-sensitive, so this is an unknown core although "Cortex-M4" exists.
    QTest::newRow("unknown core") << "cortex-m4" << "ARM" << "" << "ARM";
}

void tst_ARMNames::coreCompletion()
{
    QFETCH(QString, core);
    QFETCH(QString, instructionSet);
    QFETCH(QString, architecture);
    QFETCH(QString, completedInstructionSet);

    const ARMCoreCompletion completion = completeFromCoreType(core, instructionSet);
    // An empty result means that no architecture follows from the core, so a caller must not store
    // it as a name.
    QCOMPARE(completion.architecture, architecture);
    QCOMPARE(completion.instructionSet, completedInstructionSet);
}

QTEST_APPLESS_MAIN(tst_ARMNames)
#include "tst_armnames.moc"
