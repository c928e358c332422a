// Peripheral register groups from the device's memory map: a memory-map file
// of the project model's format and the maps the SVD reader makes from real
// device files, compared with an independent reading by python3's
// ElementTree (data/registergroups.py), and the details the listing does
// not show (bit fields, named values, access, display defaults, failures).

#include "svd/svdfile.h"
#include "tests/expressions/pythonoracle.h"
#include "tests/symbolic/groupfiles.h"
#include "tests/symbolic/recordingowner.h"
#include "tests/symbolic/testdebugger.h"
#include "tests/testrequire.h"

#include "debugger/symbolic/debuggerregister.h"

#include <QSet>
#include <QStandardPaths>
#include <QTest>

namespace {

// The macro must expand to a string literal, because QStringLiteral joins it with "/" at compile
// time.
QString fixture(const char *name)
{
    return QStringLiteral(TESSARY_TEST_DATA "/") + QLatin1String(name);
}

// Lower-case digits without padding, the form the oracle's lines must have: zero gives "0x0".
QString hex(quint64 value)
{
    return QStringLiteral("0x%1").arg(value, 0, 16);
}

// The debugger's groups and registers in the oracle's format.
QStringList debuggerListing(TestDebugger &debugger, bool svd, const QSet<QString> &registerGroups)
{
    // Group lines and register lines are gathered apart and joined at the end, so the oracle has
    // to print all groups before the first register.
    QStringList groups;
    QStringList registers;
    for (const QString &name : debugger.peripheralGroupNames()) {
        quint64 start = 0;
        const QList<DebuggerRegister *> *list = debugger.registersOfPeripheralGroup(name, start);
        // A listed group that has no list ends the listing with this one line, so the failed
        // comparison shows the group's name.
        if (!list)
            return {QLatin1String("no registers for ") + name};
        // Both flags need a start value, as peripheralGroupDisplay leaves them alone for a name it
        // does not know.
        bool visible = false;
        bool open = false;
        debugger.peripheralGroupDisplay(name, visible, open);
        groups.append(svd ? QStringLiteral("group %1 %2").arg(name, hex(start))
                          : QStringLiteral("group %1 %2 %3 %4").arg(name, hex(start)).arg(visible).arg(open));
        // The group's own line is already in, so a group for which the oracle gives no registers
        // is still compared by name, order and start address.
        if (svd && !registerGroups.contains(name))
            continue;
        for (const DebuggerRegister *reg : *list) {
            QString line = QStringLiteral("register %1 %2 %3 %4").arg(name, reg->name, hex(reg->value), hex(reg->size));
            if (!svd)
                line += QStringLiteral(" %1 %2").arg(reg->isCPURegister).arg(reg->isFloating);
            registers.append(line);
        }
    }
    return groups + registers;
}

QString fieldsText(DebuggerRegister *reg)
{
    return bitFieldTexts(reg).join(QLatin1String("; "));
}

} // namespace

// Qt Test calls the slot ending in _data first and then runs the slot of the same name once for
// each row. Tests that set up a debugger here declare the owner before it, so that the owner
// outlives the debugger holding its address.
class TestMemoryMapGroups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void agreesWithOracle_data();
    void agreesWithOracle();
    void registerDetails_data();
    void registerDetails();
    void unknownGroupLeavesOutputs();
    void failedLoadShownOnce_data();
    void failedLoadShownOnce();
};

void TestMemoryMapGroups::agreesWithOracle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("svd");

    QTest::newRow("memory-map file") << fixture("peripherals.xml") << false;
    // SVD files of the shared corpus, by their path inside it.
    for (const char *name : {"ARM_Example.svd", "nrf51.svd"})
        QTest::newRow(name) << QStringLiteral("svd/") + QLatin1String(name) << true;
}

void TestMemoryMapGroups::agreesWithOracle()
{
    QFETCH(QString, path);
    QFETCH(bool, svd);

    // For SVD rows the path inside the corpus is replaced by the one requireCorpus answers; an
    // empty answer ends the row before the oracle is started.
    if (svd && (path = testrequire::requireCorpus(path)).isEmpty())
        return;
    REQUIRE_PROGRAM("python3");
    QString error;
    const QList<QByteArrayList> oracle = pythonOracleLines(
        "registergroups.py", {svd ? QStringLiteral("svd") : QStringLiteral("map"), path}, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QStringList expected;
    // Groups with at least one register line from the oracle, taken from the second word of that
    // line. For SVD rows they decide which registers the debugger's side lists.
    QSet<QString> registerGroups;
    for (const QByteArrayList &words : oracle) {
        expected.append(QString::fromUtf8(words.join(' ')));
        if (words.first() == "register")
            registerGroups.insert(QString::fromUtf8(words.at(1)));
    }

    RecordingOwner owner;
    if (svd) {
        // The lambda holds its own copy of path. Addresses are resolved only after a successful
        // load, since that step works on the loaded root element.
        owner.makeMemoryMap = [path](MacroTable &macros) {
            auto file = std::make_unique<SVDFile>(macros);
            if (file->loadFile(path, 0))
                file->resolveAddresses(file->rootElement(), 0);
            return std::unique_ptr<MemoryMap>(std::move(file));
        };
    } else {
        owner.memoryMapFile = path;
    }
    TestDebugger debugger(&owner);
    QCOMPARE(debuggerListing(debugger, svd, registerGroups), expected);
    // Without this check an oracle that printed no register lines could pass on group lines alone,
    // as SVD rows would then skip all registers.
    QVERIFY(!registerGroups.isEmpty());
    // One load serves the whole listing, although names, registers and display defaults are asked
    // for group by group.
    QCOMPARE(owner.events, QStringList{QStringLiteral("load map")});
}

void TestMemoryMapGroups::registerDetails_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("index");
    // "name access [description]", then the bit fields.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("fields");

    // A field reads name, start, size, second start, second size, description, named values. MODE
    // thus takes bits 4 to 6 and, as its second piece, bit 12.
    QTest::newRow("named values read from start")
        << QStringLiteral("UART") << 1 << QStringLiteral("CTRL 1 []")
        << QStringLiteral("MODE 4 3 12 1 [Line mode] {OFF=0,FAST=5}");
    QTest::newRow("no second piece: zeros") << QStringLiteral("UART") << 0
                                            << QStringLiteral("DATA 0 [Data register]")
                                            << QStringLiteral("VALUE 0 8 0 0 [] {}");
    QTest::newRow("group inside a group: its registers count")
        << QStringLiteral("UART") << 2 << QStringLiteral("FIFO 0 []") << QString();
    QTest::newRow("merged group: second element's register")
        << QStringLiteral("UART") << 3 << QStringLiteral("STATUS 0 []") << QString();
}

void TestMemoryMapGroups::registerDetails()
{
    QFETCH(QString, group);
    QFETCH(int, index);
    QFETCH(QString, expected);
    QFETCH(QString, fields);

    RecordingOwner owner;
    owner.memoryMapFile = fixture("peripherals.xml");
    TestDebugger debugger(&owner);
    QVERIFY(debugger.peripheralGroupNames().contains(group));
    quint64 start = 0;
    const QList<DebuggerRegister *> *registers = debugger.registersOfPeripheralGroup(group, start);
    // A null list or an index past the end stops the test here, before at() is reached.
    QVERIFY(registers && index < registers->size());
    DebuggerRegister *reg = registers->at(index);
    QCOMPARE(QStringLiteral("%1 %2 [%3]").arg(reg->name).arg(reg->access).arg(reg->description), expected);
    QCOMPARE(fieldsText(reg), fields);
    QVERIFY(!reg->isMapped);
    QVERIFY(reg->showsAddress);
    // Made once and kept.
    QCOMPARE(debugger.registersOfPeripheralGroup(group, start), registers);
}

void TestMemoryMapGroups::unknownGroupLeavesOutputs()
{
    RecordingOwner owner;
    owner.memoryMapFile = fixture("peripherals.xml");
    TestDebugger debugger(&owner);
    QCOMPARE(debugger.peripheralGroupNames(),
             (QStringList{QStringLiteral("UART"), QStringLiteral("TIMER"), QStringLiteral("Core"),
                          QStringLiteral("EMPTY")}));
    // A group inside a group is no group of its own.
    for (const QString &name : {QStringLiteral("UART_FIFO"), QStringLiteral("none")}) {
        // An odd start value shows that the failed lookup does not write to its output; with 0 a
        // stray reset would go unseen.
        quint64 start = 0x1234;
        QCOMPARE(debugger.registersOfPeripheralGroup(name, start), nullptr);
        QCOMPARE(start, quint64(0x1234));
        // Both begin as true, so a call that wrote false for an unknown name would be caught.
        bool visible = true;
        bool open = true;
        debugger.peripheralGroupDisplay(name, visible, open);
        QVERIFY(visible && open);
    }
    quint64 start = 0;
    const QList<DebuggerRegister *> *empty = debugger.registersOfPeripheralGroup(QStringLiteral("EMPTY"), start);
    // A known group without registers answers an empty list, not null, and its start address is
    // still written.
    QVERIFY(empty && empty->isEmpty());
    QCOMPARE(start, quint64(0x50000000));
}

// Ties the load event's text to the owner's file and error members and to the call that triggers
// the load, so that the shared failed-load check can run on memory maps.
const GroupFileKind memoryMapKind{QStringLiteral("load map"), &RecordingOwner::memoryMapFile,
                                  &RecordingOwner::memoryMapError, &TestDebugger::peripheralGroupNames};

void TestMemoryMapGroups::failedLoadShownOnce_data()
{
    addFailedLoadRows(memoryMapKind.loadEvent, QStringLiteral("Cannot access chip.svd"), "file that does not load",
                      fixture("broken.xml"));
}

void TestMemoryMapGroups::failedLoadShownOnce()
{
    // The 4 is the number of top-level groups in peripherals.xml: UART, TIMER, Core and EMPTY.
    checkFailedLoadShownOnce(memoryMapKind, fixture("peripherals.xml"), 4);
}

QTEST_APPLESS_MAIN(TestMemoryMapGroups)
#include "tst_memorymapgroups.moc"
