// CPU register groups from the project's register-description file: group
// names and display defaults, registers with their numbers, sizes, access
// and formats, bit fields and named values, the owner's filter, failed
// loads, and the end of a session, which frees everything before the
// documents go back.

#include "tests/symbolic/groupfiles.h"
#include "tests/symbolic/recordingowner.h"
#include "tests/symbolic/testdebugger.h"

#include "debugger/symbolic/debuggerregister.h"
#include "debugger/symbolic/registergrouptable.h"

#include <QHash>
#include <QTest>

#include <memory>

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(TESSARY_TEST_DATA "/") + QLatin1String(name);
}

// "name value size access floating [description]" of each register.
QStringList registerTexts(const QList<DebuggerRegister *> &registers)
{
    // Values and sizes are printed in decimal, so a start written as "0x10" shows as 16. Each arg
    // call fills the lowest marker left, which ties the order of the calls to the order of the
    // words.
    QStringList texts;
    for (const DebuggerRegister *reg : registers) {
        texts.append(QStringLiteral("%1 %2 %3 %4 %5 [%6]")
                         .arg(reg->name)
                         .arg(reg->value)
                         .arg(reg->size)
                         .arg(reg->access)
                         .arg(reg->isFloating)
                         .arg(reg->description));
    }
    return texts;
}

// A register that counts how often each of its kind is deleted, by name.
class CountedRegister : public DebuggerRegister
{
public:
    // Keeps a reference to the caller's table, which must therefore outlive the register. The name
    // is a member of the base class and so is assigned in the body, not in the initializer list.
    CountedRegister(QHash<QString, int> &deletions, const QString &registerName) : m_deletions(deletions)
    {
        name = registerName;
    }
    // The first deletion of a name inserts a zero and makes it 1. The name can still be read here
    // because the base part is destroyed after this body, and the override means that deleting
    // through a DebuggerRegister pointer is counted too.
    ~CountedRegister() override { ++m_deletions[name]; }

private:
    QHash<QString, int> &m_deletions;
};

} // namespace

// Most tests follow one path: name the description file and the "variant" property on a
// RecordingOwner, ask the debugger for its group names, then look at one group. The variant is
// what the owner's filter goes by, so rows for "A" and "B" read the same file and expect different
// groups, registers and fields. The last two tests leave that path, one for the standard owner and
// one for a RegisterGroup on its own.
class TestRegisterGroups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groupNames_data();
    void groupNames();
    void groupDisplay_data();
    void groupDisplay();
    void registers_data();
    void registers();
    void bitFields_data();
    void bitFields();
    void failedLoadShownOnce_data();
    void failedLoadShownOnce();
    void resetGivesEverythingBack();
    void standardOwnerAnswers();
    void releaseDeletesEachRegisterOnce();
};

void TestRegisterGroups::groupNames_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QStringList>("expected");

    // The second "CPU" is dropped; the walk ends at the first child that is
    // no element.
    QTest::newRow("variant A") << QStringLiteral("A")
                               << QStringList{QStringLiteral("CPU"), QStringLiteral("FPU"), QStringLiteral("Late")};
    // VariantB appears between FPU and Late: the filter takes entries out without changing the
    // order of the rest.
    QTest::newRow("variant B") << QStringLiteral("B")
                               << QStringList{QStringLiteral("CPU"), QStringLiteral("FPU"), QStringLiteral("VariantB"),
                                              QStringLiteral("Late")};
}

void TestRegisterGroups::groupNames()
{
    QFETCH(QString, variant);
    QFETCH(QStringList, expected);

    RecordingOwner owner;
    owner.cpuRegisterFile = fixture("cpu_registers.xml");
    // Set before the first request for names, because the file is loaded just once in this
    // session.
    owner.properties.insert(QStringLiteral("variant"), variant);
    TestDebugger debugger(&owner);
    QCOMPARE(debugger.registerGroupNames(), expected);
    // The repeated call must give the same names without a second load, which the single event
    // below confirms.
    QCOMPARE(debugger.registerGroupNames(), expected);
    QCOMPARE(owner.events, QStringList{QStringLiteral("load cpu")});
    // A name that is not among the listed groups answers null, not an empty list.
    QCOMPARE(debugger.registersOfGroup(QStringLiteral("AfterData")), nullptr);
}

void TestRegisterGroups::groupDisplay_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("open");

    QTest::newRow("first of two groups of a name") << QStringLiteral("CPU") << true << true;
    QTest::newRow("only Yes counts") << QStringLiteral("FPU") << false << false;
    // The two defaults are independent: this group starts hidden but open.
    QTest::newRow("one of two") << QStringLiteral("Late") << false << true;
    QTest::newRow("unknown") << QStringLiteral("GPU") << false << false;
    // With variant A this group is not listed, and it answers just like a name that does not
    // exist.
    QTest::newRow("filtered out") << QStringLiteral("VariantB") << false << false;
}

void TestRegisterGroups::groupDisplay()
{
    QFETCH(QString, group);
    QFETCH(bool, visible);
    QFETCH(bool, open);

    RecordingOwner owner;
    owner.cpuRegisterFile = fixture("cpu_registers.xml");
    owner.properties.insert(QStringLiteral("variant"), QStringLiteral("A"));
    TestDebugger debugger(&owner);
    // Called for its effect, not its answer: the groups are loaded before one of them is looked
    // up.
    debugger.registerGroupNames();
    // Both outputs start as the opposite of what is expected, so the call has to write them. For
    // "GPU" true and true must become false and false, unlike peripheralGroupDisplay, which leaves
    // its outputs alone for an unknown name.
    bool isVisible = !visible;
    bool isOpen = !open;
    debugger.registerGroupDisplay(group, isVisible, isOpen);
    QCOMPARE(isVisible, visible);
    QCOMPARE(isOpen, open);
}

void TestRegisterGroups::registers_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("expected");

    // "@name" through registerIndex; "0x10" and "4*4" are both 16; sizes read
    // as strtoul reads them ("010" octal, "4x" 4); only "fp" is floating;
    // unknown access words read and write; no start evaluates to 0.
    const QStringList common{QStringLiteral("r0 0 4 0 0 [General register 0]"),
                             QStringLiteral("r3 3 4 0 0 []"),
                             QStringLiteral("hex 16 4 1 0 []"),
                             QStringLiteral("product 16 4 2 0 []"),
                             QStringLiteral("fp 1 8 0 1 []"),
                             QStringLiteral("FP 2 8 3 0 []"),
                             QStringLiteral("bad 0 4 0 0 []")};
    // The variant's own register stands between the common ones and flags. Keep flags last in the
    // file's group, since the bit-field test takes the last register.
    QTest::newRow("variant A") << QStringLiteral("A") << QStringLiteral("CPU")
                               << common + QStringList{QStringLiteral("onlyA 3 4 0 0 []"),
                                                       QStringLiteral("flags 5 4 0 0 []")};
    QTest::newRow("variant B") << QStringLiteral("B") << QStringLiteral("CPU")
                               << common + QStringList{QStringLiteral("onlyB 4 4 0 0 []"),
                                                       QStringLiteral("flags 5 4 0 0 []")};
    QTest::newRow("register reference") << QStringLiteral("A") << QStringLiteral("FPU")
                                        << QStringList{QStringLiteral("s0 16 4 0 1 []")};
    // The expected list is empty but must exist; the test rejects a null list before it compares.
    QTest::newRow("group without registers") << QStringLiteral("A") << QStringLiteral("Late") << QStringList();
}

void TestRegisterGroups::registers()
{
    QFETCH(QString, variant);
    QFETCH(QString, group);
    QFETCH(QStringList, expected);

    RecordingOwner owner;
    owner.cpuRegisterFile = fixture("cpu_registers.xml");
    owner.properties.insert(QStringLiteral("variant"), variant);
    TestDebugger debugger(&owner);
    debugger.registerGroupNames();
    const QList<DebuggerRegister *> *registers = debugger.registersOfGroup(group);
    QVERIFY(registers);
    QCOMPARE(registerTexts(*registers), expected);
    // The register's name is the failure message, since the loop would not otherwise tell which
    // one had the wrong flags.
    for (const DebuggerRegister *reg : *registers)
        QVERIFY2(reg->isCPURegister && !reg->isMapped, qPrintable(reg->name));
    // The same pointer again: the list is made once and kept, so callers may hold it while the
    // session lasts.
    QCOMPARE(debugger.registersOfGroup(group), registers);
}

void TestRegisterGroups::bitFields_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QStringList>("expected");

    // Named values from "value" as strtoul reads them: "0b1" is 0, "021"
    // octal, blanks skipped. A field without "start2"/"size2" has 0 for both.
    const QString n = QStringLiteral("N 31 1 0 0 [Negative] {}");
    // Five bits from bit 0 and a second piece of two bits from bit 8. The octal "021" is 2 * 8 + 1
    // = 17, the value of fiq.
    const QString mode = QStringLiteral("mode 0 5 8 2 [] {user=16,fiq=17,binary=0,spaced=7}");
    const QString t = QStringLiteral("T 5 1 0 0 [] {}");
    QTest::newRow("variant A") << QStringLiteral("A") << QStringList{n, mode, t};
    // The field for variant B sits at its place in the file, before the last one, not at the end.
    QTest::newRow("variant B") << QStringLiteral("B")
                               << QStringList{n, mode, QStringLiteral("onlyB 6 1 0 0 [] {}"), t};
}

void TestRegisterGroups::bitFields()
{
    QFETCH(QString, variant);
    QFETCH(QStringList, expected);

    RecordingOwner owner;
    owner.cpuRegisterFile = fixture("cpu_registers.xml");
    owner.properties.insert(QStringLiteral("variant"), variant);
    TestDebugger debugger(&owner);
    debugger.registerGroupNames();
    const QList<DebuggerRegister *> *registers = debugger.registersOfGroup(QStringLiteral("CPU"));
    QVERIFY(registers && !registers->isEmpty());
    // Relies on flags being the last register in both variants; the name check that follows fails
    // clearly if the file's order changes.
    DebuggerRegister *flags = registers->last();
    QCOMPARE(flags->name, QStringLiteral("flags"));
    QCOMPARE(bitFieldTexts(flags), expected);
    // A register without fields gives an empty list of texts.
    QVERIFY(bitFieldTexts(registers->first()).isEmpty());
}

// The CPU-side counterpart for the shared failed-load check: the event to expect, the owner's file
// and error members, and the call that triggers the load.
const GroupFileKind cpuRegisterKind{QStringLiteral("load cpu"), &RecordingOwner::cpuRegisterFile,
                                    &RecordingOwner::cpuRegisterError, &TestDebugger::registerGroupNames};

void TestRegisterGroups::failedLoadShownOnce_data()
{
    addFailedLoadRows(cpuRegisterKind.loadEvent, QStringLiteral("Failed to load cpu.xml"), "file that does not parse",
                      fixture("broken.xml"));
}

// After the session the file is read again.
void TestRegisterGroups::failedLoadShownOnce()
{
    // The 3 stands for CPU, FPU and Late. No variant is set here, so VariantB is not counted.
    checkFailedLoadShownOnce(cpuRegisterKind, fixture("cpu_registers.xml"), 3);
}

void TestRegisterGroups::resetGivesEverythingBack()
{
    RecordingOwner owner;
    owner.cpuRegisterFile = fixture("cpu_registers.xml");
    owner.memoryMapFile = fixture("peripherals.xml");
    owner.properties.insert(QStringLiteral("variant"), QStringLiteral("A"));
    TestDebugger debugger(&owner);
    // The owner gets the debugger and one group of each kind to probe, so that its release events
    // can tell whether the groups were already freed.
    owner.debugger = &debugger;
    owner.probeGroup = QStringLiteral("CPU");
    owner.probePeripheralGroup = QStringLiteral("UART");

    debugger.registerGroupNames();
    // Registers of both kinds must exist before the reset, or the order of freeing them and
    // releasing their documents would not be tested.
    QVERIFY(debugger.registersOfGroup(QStringLiteral("CPU")));
    debugger.peripheralGroupNames();
    quint64 start = 0;
    QVERIFY(debugger.registersOfPeripheralGroup(QStringLiteral("UART"), start));
    TestBreakpoint *completion = debugger.makeBreakpoint(QStringLiteral("C"));
    TestBreakpoint *initial = debugger.makeBreakpoint(QStringLiteral("I"));
    debugger.setStartupCompletionBreakpoint(completion);
    debugger.setInitialBreakpoint(initial);
    // Four bytes of memory and a range of the same length give the disassembly one block, so the
    // later check for no blocks has something to lose.
    debugger.memory = QByteArray::fromHex("01000100");
    debugger.setRange(0, 4);
    QStringList lines;
    debugger.disassembly(lines);
    QCOMPARE(debugger.disassemblyBlocks().size(), size_t(1));

    debugger.reset();
    // Each document comes back after the registers made from it are gone.
    QCOMPARE(owner.events, (QStringList{QStringLiteral("load cpu"), QStringLiteral("load map"),
                                        QStringLiteral("release cpu (groups freed)"),
                                        QStringLiteral("release map (groups freed)")}));
    // After the release the owner holds neither document any more.
    QVERIFY(!owner.cpuDocument);
    QVERIFY(!owner.memoryMap);
    // The reset drops the startup completion breakpoint but keeps the initial one, which carries
    // over to the next session.
    QCOMPARE(debugger.startupCompletionBreakpoint(), nullptr);
    QCOMPARE(debugger.initialBreakpoint(), initial);
    QVERIFY(debugger.disassemblyBlocks().empty());

    // A second reset has nothing to give back; the next session reads again.
    owner.events.clear();
    // The events were cleared first, so any entry now would be a second release of a document
    // already given back.
    debugger.reset();
    QVERIFY(owner.events.isEmpty());
    // The variant is still A, which gives three CPU groups; the memory map has its four as before.
    QCOMPARE(debugger.registerGroupNames().size(), 3);
    QCOMPARE(debugger.peripheralGroupNames().size(), 4);
    QCOMPARE(owner.events, (QStringList{QStringLiteral("load cpu"), QStringLiteral("load map")}));
}

void TestRegisterGroups::standardOwnerAnswers()
{
    // Without environment settings the switches are off; the documents and
    // the filter answer nothing, so no group is listed.
    StudioWindowDebuggerHelperFunctions owner;
    QCOMPARE(owner.callbackObject(), nullptr);
    QVERIFY(!owner.disassemblyShowLabels());
    QVERIFY(!owner.disassemblyShowSource());
    QVERIFY(!owner.stepUsingHardwareStep());
    QCOMPARE(owner.maximumBacktraceCalls(), 0);
    QVERIFY(owner.sourceLineText(Path(QStringLiteral("f.c")), 1).isEmpty());
    // Both loaders answer null and leave the error empty, so having no document is distinct from a
    // load that failed.
    QString error;
    QCOMPARE(owner.loadCPURegisters(error), nullptr);
    QCOMPARE(owner.loadRegisterDescription(error), nullptr);
    QVERIFY(error.isEmpty());
    XMLElement element("Group");
    QVERIFY(!owner.elementApplies(&element));
    QCOMPARE(owner.threadLocalStorage(), quint64(0));
    QVERIFY(owner.threadName(0x20000000).isEmpty());
    // With no documents to read, the debugger lists no groups of either kind.
    TestDebugger debugger(&owner);
    QVERIFY(debugger.registerGroupNames().isEmpty());
    QVERIFY(debugger.peripheralGroupNames().isEmpty());
}

// The macro needs only the class declaration, so the body of the last test may follow it.
QTEST_APPLESS_MAIN(TestRegisterGroups)
// The release deletes what the group owns, each register once, passes over
// null entries, and leaves the shown list empty rather than dangling; a
// second release and the group's own end have nothing left to delete.
void TestRegisterGroups::releaseDeletesEachRegisterOnce()
{
    // Declared outside the inner block because the registers refer to it; it also has to be there
    // after the group is gone.
    QHash<QString, int> deletions;
    {
        RegisterGroup group;
        group.addRegister(std::make_unique<CountedRegister>(deletions, QStringLiteral("R0")));
        // The null goes straight into the owning list, between the two registers. With the repeat
        // below, owned holds R0, null, R1 and registers shows R0, R1, R0.
        group.owned.push_back(nullptr);
        group.addRegister(std::make_unique<CountedRegister>(deletions, QStringLiteral("R1")));
        group.registers.append(group.registers.first()); // shown twice, owned once
        group.release();
        // R0 counts 1 although it was shown twice: deletion follows the owning list, not the shown
        // one.
        QCOMPARE(deletions, (QHash<QString, int>{{QStringLiteral("R0"), 1}, {QStringLiteral("R1"), 1}}));
        QVERIFY(group.owned.empty());
        // Zero capacity means that the storage itself was given back, which clearing the vector
        // alone would not do.
        QCOMPARE(group.owned.capacity(), size_t(0));
        QVERIFY(group.registers.isEmpty());
        group.release();
    }
    // The block's end has run the group's destructor, and the counts must still be 1 after that
    // and the second release.
    QCOMPARE(deletions, (QHash<QString, int>{{QStringLiteral("R0"), 1}, {QStringLiteral("R1"), 1}}));
}

#include "tst_registergroups.moc"
