// Target memory and registers through gdb: the transfers split into
// requests of 1024 bytes and their answers checked, the element dumps of
// the memory views, and the "CPU" register group with its cache. A fake
// gdb shows the commands; real gdb on a program compiled at test time
// shows the bytes.

#include "debugger/host/gdbframe.h"
#include "debugger/host/gdbregister.h"
#include "debugger/symbolic/memorydump.h"
#include "tests/hostdebugger/testgdb.h"
#include "tests/hostdebugger/fakegdbfixture.h"
#include "tests/testrequire.h"

#include <QTemporaryDir>
#include <QTest>

#include <tuple>

#include <vector>

using namespace gdbsession;

namespace {

// Keeps the dumped elements; may ask for another count.
class RecordingDump : public MemoryDump
{
public:
    // When unset, dumpStart leaves the debugger's count alone. When set, it replaces the count
    // whatever the size of the requested range.
    std::optional<quint32> askedCount;
    // Filled in the order dumpValue is called and not cleared by dumpStart, so a second dump into
    // the same object appends to the first one's elements.
    QList<QPair<quint64, quint64>> elements;
    quint32 offeredCount = 0;
    // The address digits the view is given.
    int addressDigits = 0;

    // unitCount goes both ways: it arrives holding the number of elements the debugger means to
    // report, and what is left in it on return is the view's answer. The offer is recorded before
    // it is replaced, so a test can check both.
    void dumpStart(quint64, int digits, int, quint32 &unitCount) override
    {
        addressDigits = digits;
        offeredCount = unitCount;
        if (askedCount)
            unitCount = *askedCount;
    }
    void dumpValue(quint64 address, quint64 value) override { elements.append({address, value}); }
};

// A "-data-read-memory-bytes" rule answering `count` bytes of 0x5A from
// `begin` for the request that names `address`.
QByteArray memoryRule(const char *address, const char *begin, int count)
{
    // The space after %1 ends the address, so a rule for 0x100 would not also match a request for
    // 0x1000. A byte is two hex digits, hence 2 * count fives: a count of 10 gives 20 digits,
    // which decode to ten bytes of 0x55, the value the tests compare with.
    const QString rule = QStringLiteral("{\"match\": \"-data-read-memory-bytes %1 \", \"reply\": [\"{token}^done,"
                                        "memory=[{begin=\\\"%2\\\",offset=\\\"0x0\\\",end=\\\"0x0\\\","
                                        "contents=\\\"%3\\\"}]\"]}")
                             .arg(QLatin1String(address), QLatin1String(begin), QString(2 * count, u'5'));
    return rule.toUtf8();
}

} // namespace

// Each test builds its own TestHost and TestDebugger and starts a session with its own rules, so
// no register cache or pointer size carries over from one test or row to the next. What they share
// is prepared once in initTestCase.
class TestGdbData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readsInRequestsOf1024Bytes();
    void answersNotCoveringTheRequestFail_data();
    void answersNotCoveringTheRequestFail();
    void writesAsUpperCaseDigits();
    void dumpsWholeElements();
    void dumpsGiveTheProgramsAddressWidth_data();
    void dumpsGiveTheProgramsAddressWidth();
    void dumpSizesOtherThan1248ReportNothing_data();
    void dumpSizesOtherThan1248ReportNothing();
    void aRaisedDumpCountIsBounded();
    void registerListCache();
    void registerWriteThroughAVariableObject();
    void registerWidthsFromGdb();
    void registerAssignmentsReadAgain_data();
    void registerAssignmentsReadAgain();
    void registersAfterTheCacheWasDropped_data();
    void registersAfterTheCacheWasDropped();
    void programMemoryAndRegisters();

private:
    // Holds the compiled program, its source and the values file of the real gdb run. It is
    // declared before m_fake, so it is destroyed after it, and the directory outlives the fake
    // that was prepared in it.
    QTemporaryDir m_dir;
    // Started anew for each session. The tests compare whole command lists and exact counts, which
    // holds only while sentCommands reports the current session alone.
    FakeGdb m_fake;
    QString m_gdb;
    QString m_source;
};

void TestGdbData::initTestCase()
{
    QVERIFY(m_dir.isValid());
    REQUIRE_PROGRAM(QStringLiteral("python3"), QStringLiteral("python3"));
    QVERIFY(m_fake.prepare(QFINDTESTDATA("data/fakegdb.py"), m_dir));
    const QString gcc = testrequire::requireProgram(QStringLiteral("gcc"), QStringLiteral("gcc"));
    m_gdb = gdbsession::requireGdb();
    // Nothing but programMemoryAndRegisters uses the compiled program and m_source; the tests on
    // the fake gdb need neither.
    if (gcc.isEmpty() || m_gdb.isEmpty())
        return;
    const QString error = buildFixtureProgram(gcc, QFINDTESTDATA("data/values.c"), m_dir.path(),
                                              QStringLiteral("values.c"), QStringLiteral("values"));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    m_source = m_dir.filePath(QStringLiteral("values.c"));
}

void TestGdbData::readsInRequestsOf1024Bytes()
{
    TestHost host;
    TestDebugger debugger(&host);
    // 2500 bytes split into 1024 + 1024 + 452. The second request starts at 0x1000 + 1024 = 0x1400
    // and the third at 0x1800. A request with another address would match none of these rules.
    const QByteArray rules = "[" + memoryRule("0x1000", "0x1000", 1024) + "," + memoryRule("0x1400", "0x1400", 1024)
                             + "," + memoryRule("0x1800", "0x1800", 452) + "]";
    // The setting makes the session write its commands to the debug pane, which is where this test
    // reads them, rather than from the fake's own record.
    QCOMPARE(m_fake.start(host, debugger, rules, {QStringLiteral("gdb_debug_output=Yes")}), QString());
    std::vector<unsigned char> bytes(2500);
    QVERIFY(debugger.readMemory(0x1000, 2500, bytes.data()));
    // The vector starts out as zeros, so a gap between two blocks, or a block copied to the wrong
    // offset, would leave a byte that is not 0x55.
    QVERIFY(std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0x55; }));
    // The debug pane's command log.
    QStringList logged;
    for (const QString &line : host.panes.debug().split(u'\n')) {
        // The text before the first dash is cut off, so the comparison below does not depend on
        // what the log puts in front of a command.
        if (line.contains(QLatin1String("-data-read-memory-bytes")))
            logged << line.mid(line.indexOf(u'-'));
    }
    QCOMPARE(logged, (QStringList{QStringLiteral("-data-read-memory-bytes 0x1000 1024"),
                                  QStringLiteral("-data-read-memory-bytes 0x1400 1024"),
                                  QStringLiteral("-data-read-memory-bytes 0x1800 452")}));
}

void TestGdbData::answersNotCoveringTheRequestFail_data()
{
    QTest::addColumn<QByteArray>("rule");
    QTest::addColumn<int>("goodBytes");
    // Ten of the sixteen bytes arrive, from the right address: those ten are kept although the
    // read as a whole fails.
    QTest::newRow("short block") << memoryRule("0x2000", "0x2000", 10) << 10;
    // The block begins four bytes after the requested address. None of it is used, not even the
    // part that overlaps the request, so the whole buffer is expected to be 0.
    QTest::newRow("block starting later") << memoryRule("0x2000", "0x2004", 16) << 0;
    QTest::newRow("no block") << QByteArray(R"({"match": "-data-read-memory-bytes", "reply": ["{token}^done"]})") << 0;
}

// gdb answers the readable part of a partly readable range: the read
// fails and the bytes it did not cover are 0, never left as they were.
void TestGdbData::answersNotCoveringTheRequestFail()
{
    QFETCH(QByteArray, rule);
    QFETCH(int, goodBytes);
    TestHost host;
    TestDebugger debugger(&host);
    QCOMPARE(m_fake.start(host, debugger, "[" + rule + "]"), QString());
    // 0xEE is neither the fake's 0x55 nor the 0 of an uncovered byte, so a byte the read never
    // touched shows up as a failure.
    std::vector<unsigned char> bytes(16, 0xEE);
    QVERIFY(!debugger.readMemory(0x2000, 16, bytes.data()));
    for (int index = 0; index < 16; ++index)
        QCOMPARE(bytes[std::size_t(index)], index < goodBytes ? 0x55 : 0x00);
    // This overload returns a byte count instead of a bool. A partial answer counts as nothing
    // read: 0 even in the row where ten bytes came.
    QCOMPARE(debugger.readMemory(QString(), 0x2000, 16, bytes.data()), 0u);
}

void TestGdbData::writesAsUpperCaseDigits()
{
    TestHost host;
    TestDebugger debugger(&host);
    QCOMPARE(m_fake.start(host, debugger, "[]"), QString());
    const unsigned char bytes[] = {0xAB, 0x01};
    // Each byte becomes exactly two digits, so 0x01 is sent as 01; without the leading zero gdb
    // would read the digits as other bytes.
    QVERIFY(debugger.writeMemory(0x20, 2, bytes));
    // The value goes out with its low byte first: 0x1234 in two bytes is 0x34, 0x12, so the digits
    // are 3412.
    debugger.writeMemoryValue(QString(), 0x30, 0x1234, 2, true);
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-data-write-memory-bytes")),
             (QStringList{QStringLiteral("-data-write-memory-bytes 0x20 AB01"),
                          QStringLiteral("-data-write-memory-bytes 0x30 3412")}));
}

void TestGdbData::dumpsWholeElements()
{
    TestHost host;
    TestDebugger debugger(&host);
    const QByteArray rules = R"([{"match": "-data-read-memory-bytes 0x40 12", "reply": [
        "{token}^done,memory=[{begin=\"0x40\",offset=\"0x0\",end=\"0x4c\",contents=\"010000000200000003000080\"}]"]}])";
    QCOMPARE(m_fake.start(host, debugger, rules), QString());
    RecordingDump dump;
    // Ten bytes do not divide into elements of four, so the count is rounded up: three elements,
    // and a request for 12 bytes rather than 10. The rule above matches that length alone.
    debugger.dumpMemory(QString(), 0x40, 10, 4, false, &dump);
    QCOMPARE(dump.offeredCount, 3u);
    // The bytes of an element are put together low byte first: 03 00 00 80 is 0x80000003. Its top
    // bit is set, and the value must reach the 64-bit argument without sign extension.
    QCOMPARE(dump.elements, (QList<QPair<quint64, quint64>>{{0x40, 1}, {0x44, 2}, {0x48, 0x80000003}}));
}

void TestGdbData::dumpsGiveTheProgramsAddressWidth_data()
{
    QTest::addColumn<QByteArray>("programStart");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("sizeQuestions");
    // The ELF identification alone tells a load file's class.
    QTest::newRow("64-bit host program") << QByteArray("\x7f" "ELF\x02\x01\x01", 7) << 16 << 0;
    // The byte after the letters ELF is the class: 2 for 64-bit, 1 for 32-bit. The literal is
    // split after \x7f because a hex escape takes in every hex digit that follows, and the E would
    // become part of it. The expected digits are two per address byte, 4 * 2 = 8.
    QTest::newRow("32-bit board program") << QByteArray("\x7f" "ELF\x01\x01\x01", 7) << 8 << 0;
    // Without an ELF header the width comes from gdb. The fake answers 8 bytes, so 16 digits, at
    // the cost of one question.
    QTest::newRow("no ELF file: gdb's sizeof(void*)") << QByteArray("#!/bin/sh\n") << 16 << 1;
}

// A memory view lists, reads and writes addresses as wide as the program's:
// a 64-bit program's stack (0x7fffffffe0bc) cut to 32 bits would be written
// at another address.
void TestGdbData::dumpsGiveTheProgramsAddressWidth()
{
    QFETCH(QByteArray, programStart);
    QFETCH(int, digits);
    QFETCH(int, sizeQuestions);
    QTemporaryDir directory;
    QFile program(directory.filePath(QStringLiteral("program")));
    QVERIFY(program.open(QIODevice::WriteOnly));
    QVERIFY(program.write(programStart + QByteArray(64, '\0')) > 0);
    // Closing flushes the buffered bytes to disk; the debugger opens the file by name and must
    // find the header there.
    program.close();
    TestHost host;
    TestDebugger debugger(&host);
    const QByteArray rules = R"([
        {"match": "sizeof(void*", "reply": ["{token}^done,name=\"var0\",numchild=\"0\",value=\"8\",type=\"unsigned long\""]},
        {"match": "-data-read-memory-bytes 0x7fffffffe0bc 4", "reply": [
        "{token}^done,memory=[{begin=\"0x7fffffffe0bc\",offset=\"0x0\",end=\"0x7fffffffe0c0\",contents=\"15000000\"}]"]}])";
    QCOMPARE(m_fake.start(host, debugger, rules, {}, program.fileName()), QString());
    RecordingDump dump;
    debugger.dumpMemory(QString(), 0x7fffffffe0bcULL, 4, 4, false, &dump);
    QCOMPARE(dump.addressDigits, digits);
    // The same full address is expected in every row, the 32-bit one included: the program's width
    // decides the digits told to dumpStart, while dumpValue still gets the address uncut. The
    // value 0x15 is 21.
    QCOMPARE(dump.elements, (QList<QPair<quint64, quint64>>{{0x7fffffffe0bcULL, 21}}));
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-var-create - * \"sizeof(void*)\"")).size(), sizeQuestions);
    // Asked once a session.
    debugger.dumpMemory(QString(), 0x7fffffffe0bcULL, 4, 4, false, &dump);
    // The second dump leaves the number of questions as it was, 0 or 1, so the width found first
    // is kept for the session.
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-var-create - * \"sizeof(void*)\"")).size(), sizeQuestions);
    QCOMPARE(dump.addressDigits, digits);
}

void TestGdbData::dumpSizesOtherThan1248ReportNothing_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("0") << 0;
    QTest::newRow("3") << 3;
    // A 16-byte element would not fit the quint64 that dumpValue carries.
    QTest::newRow("16") << 16;
    QTest::newRow("negative") << -4;
}

void TestGdbData::dumpSizesOtherThan1248ReportNothing()
{
    QFETCH(int, size);
    TestHost host;
    TestDebugger debugger(&host);
    QCOMPARE(m_fake.start(host, debugger, "[]"), QString());
    RecordingDump dump;
    debugger.dumpMemory(QString(), 0x40, 10, size, false, &dump);
    debugger.writeMemoryValue(QString(), 0x40, 1, size, true);
    QVERIFY(dump.elements.isEmpty());
    // The prefix covers both the read and the write commands, so a bad size is turned away before
    // anything is sent to gdb, by dumpMemory and writeMemoryValue alike.
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-data-")), QStringList());
}

void TestGdbData::aRaisedDumpCountIsBounded()
{
    TestHost host;
    TestDebugger debugger(&host);
    QCOMPARE(m_fake.start(host, debugger, "[]"), QString());
    RecordingDump dump;
    // With 8-byte elements this asks for 34359738360 bytes. That product does not fit in 32 bits,
    // so the limit has to be applied in wider arithmetic or before multiplying.
    dump.askedCount = 0xFFFFFFFFu;
    debugger.dumpMemory(QString(), 0x1000, 8, 8, false, &dump);
    qint64 requested = 0;
    // Field 2 of a command split at spaces is its length: "-data-read-memory-bytes 0x1000 1024"
    // gives 1024. The lengths are summed because one dump is sent as several requests.
    for (const QString &command : m_fake.sentCommands(QStringLiteral("-data-read-memory-bytes")))
        requested += command.section(u' ', 2).toLongLong();
    QCOMPARE(requested, qint64(GDBHostDebugger::maximumDumpBytes));
}

void TestGdbData::registerListCache()
{
    TestHost host;
    TestDebugger debugger(&host);
    // The empty name in the middle is gdb's way of numbering a register the target lacks. It is
    // left out of the group but still uses up number 1, so rbx stays number 2.
    const QByteArray rules = R"([
        {"match": "-data-list-register-names", "reply": ["{token}^done,register-names=[\"rax\",\"\",\"rbx\"]"]},
        {"match": "-data-list-register-values --skip-unavailable x 2", "reply": ["{token}^done,register-values=[{number=\"2\",value=\"0x2a\"}]"]},
        {"match": "-data-list-changed-registers", "reply": ["{token}^done,changed-registers=[\"2\"]"]},
        {"match": "-exec-next", "reply": ["{token}^running", "*running,thread-id=\"all\"", "*stopped,reason=\"end-stepping-range\",thread-id=\"1\""]}
    ])";
    QCOMPARE(m_fake.start(host, debugger, rules), QString());
    QCOMPARE(debugger.registerGroupNames(), QStringList{QStringLiteral("CPU")});
    QCOMPARE(debugger.registersOfGroup(QStringLiteral("FPU")), nullptr);
    const QList<DebuggerRegister *> *registers = debugger.registersOfGroup(QStringLiteral("CPU"));
    QVERIFY(registers);
    QCOMPARE(registers->size(), 2);
    QCOMPARE(registers->at(0)->name, QStringLiteral("rax"));
    QCOMPARE(registers->at(1)->name, QStringLiteral("rbx"));
    // The value field is gdb's register number, not the position in this list: rbx is at index 1
    // but has number 2. readRegister and writeRegister take this number.
    QCOMPARE(registers->at(1)->value, 2u);

    quint64 value = 0;
    // Number 1 is the nameless register, so the read fails.
    QVERIFY(!debugger.readRegister(nullptr, 1, 8, true, value));
    QVERIFY(debugger.readRegister(nullptr, 2, 8, true, value));
    QCOMPARE(value, 42u);
    QVERIFY(debugger.readRegister(nullptr, 2, 8, true, value));
    // Two successful reads of rbx cost one command: the second came from the cache.
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-data-list-register-values")).size(), 1);
    // A step changes rbx: it is read again.
    debugger.stepOver(false);
    QVERIFY(debugger.waitForStop(10000));
    QVERIFY(debugger.readRegister(nullptr, 2, 8, true, value));
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-data-list-register-values")).size(), 2);
}

void TestGdbData::registerWriteThroughAVariableObject()
{
    TestHost host;
    TestDebugger debugger(&host);
    const QByteArray rules = R"([
        {"match": "-data-list-register-names", "reply": ["{token}^done,register-names=[\"rax\",\"rbx\"]"]},
        {"match": "sizeof(void*", "reply": ["{token}^done,name=\"var0\",numchild=\"0\",value=\"8\",type=\"unsigned long\""]},
        {"match": "-var-create - * $rax", "reply": ["{token}^done,name=\"var1\",numchild=\"0\",value=\"0\",type=\"long\""]},
        {"match": "-var-create - * $rbx", "reply": ["{token}^done,name=\"var2\",numchild=\"0\",value=\"0\",type=\"long\""]},
        {"match": "-var-assign var2", "reply": ["{token}^error,msg=\"refused\""]}
    ])";
    QCOMPARE(m_fake.start(host, debugger, rules), QString());
    // Loads the names first: the writes below take a register number, and the variable object is
    // created from the name behind it, $rax for 0.
    QVERIFY(debugger.registersOfGroup(QStringLiteral("CPU")));
    QVERIFY(debugger.writeRegister(nullptr, 0, 8, 255, true));
    // gdb refuses the assignment, so the write reports failure, yet var2 is still deleted;
    // otherwise each refused write would leave an object behind in gdb.
    QVERIFY(!debugger.writeRegister(nullptr, 1, 8, 255, true));
    // No register has number 7. The write fails without a command, as the complete list below
    // shows.
    QVERIFY(!debugger.writeRegister(nullptr, 7, 8, 255, true));
    // The registers' width is the program's pointer size, asked once.
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-var-")).mid(2),
             (QStringList{QStringLiteral("-var-create - * $rax"), QStringLiteral("-var-assign var1 255"),
                          QStringLiteral("-var-delete var1"), QStringLiteral("-var-create - * $rbx"),
                          QStringLiteral("-var-assign var2 255"), QStringLiteral("-var-delete var2")}));
    // The size question comes before the first write, because loading the register group already
    // needs it. Its variable object is deleted as well.
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-var-")).mid(0, 2),
             (QStringList{QStringLiteral("-var-create - * \"sizeof(void*)\""), QStringLiteral("-var-delete var0")}));
    QCOMPARE(debugger.registersOfGroup(QStringLiteral("CPU"))->value(0)->size, 8);
}

// Each register is as wide as gdb's type of it: a Cortex-M4F's r0 has 4
// bytes, d0 8 and floating, pc (a code pointer, no arithmetic) its sizeof.
// A floating register is written with its bits as they are, not through a
// variable object that would convert the number.
void TestGdbData::registerWidthsFromGdb()
{
    TestHost host;
    TestDebugger debugger(&host);
    // One answer carries both width and kind: a fraction marks a floating register, so 8.25 means
    // 8 bytes and floating, while 4 means 4 bytes and not floating. For pc the sum is refused, and
    // the plain sizeof is asked instead. The quotes in that rule's match keep it apart from the
    // sum.
    const QByteArray rules = R"([
        {"match": "-data-list-register-names", "reply": ["{token}^done,register-names=[\"r0\",\"pc\",\"\",\"d0\",\"s0\"]"]},
        {"match": "sizeof($r0) +", "reply": ["{token}^done,value=\"4\""]},
        {"match": "sizeof($pc) +", "reply": ["{token}^error,msg=\"Argument to arithmetic operation not a number or boolean.\""]},
        {"match": "\"sizeof($pc)\"", "reply": ["{token}^done,value=\"4\""]},
        {"match": "sizeof($d0) +", "reply": ["{token}^done,value=\"8.25\""]},
        {"match": "sizeof($s0) +", "reply": ["{token}^done,value=\"4.25\""]},
        {"match": "-var-create - * $r0", "reply": ["{token}^done,name=\"var1\",numchild=\"0\",value=\"0\",type=\"int\""]}
    ])";
    QCOMPARE(m_fake.start(host, debugger, rules), QString());
    const QList<DebuggerRegister *> *registers = debugger.registersOfGroup(QStringLiteral("CPU"));
    QVERIFY(registers);
    QList<std::tuple<QString, int, bool>> described;
    for (const DebuggerRegister *reg : *registers)
        described.append({reg->name, reg->size, reg->isFloating});
    QCOMPARE(described, (QList<std::tuple<QString, int, bool>>{{"r0", 4, false}, {"pc", 4, false}, {"d0", 8, true},
                                                                {"s0", 4, true}}));
    // d0 is number 3 although it stands third in the list, since the nameless register keeps
    // number 2. As a double these bits are 2.0 plus the smallest possible step, so a conversion
    // that rounds would lose the last bit.
    QVERIFY(debugger.writeRegister(nullptr, 3, 8, 0x4000000000000001u, true));
    QVERIFY(debugger.writeRegister(nullptr, 0, 4, 255, true));
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-data-write-register-values")),
             QStringList{QStringLiteral("-data-write-register-values x 3 0x4000000000000001")});
    // A single assignment, for r0: the write of d0 did not take this way.
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-var-assign")), QStringList{QStringLiteral("-var-assign var1 255")});
}

// An expression that assigns to a register makes the cached values stale;
// a comparison does not.
void TestGdbData::registerAssignmentsReadAgain_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("reads");
    // A count of 2 means the value was fetched again after the expression, 1 that the cached value
    // was still used.
    QTest::newRow("assignment") << "$rbx = 1" << 2;
    QTest::newRow("compound assignment") << "$rbx += 1" << 2;
    // This operator ends in the same two characters as the "at most" row, yet it assigns. Looking
    // for "<=" alone cannot tell the two apart.
    QTest::newRow("shift assignment") << "$rbx <<= 1" << 2;
    QTest::newRow("comparison") << "$rbx == 1" << 1;
    QTest::newRow("inequality") << "$rbx != 1" << 1;
    QTest::newRow("at most") << "$rbx <= 1" << 1;
    QTest::newRow("no register") << "x = 1" << 1;
}

void TestGdbData::registerAssignmentsReadAgain()
{
    QFETCH(QString, expression);
    QFETCH(int, reads);
    TestHost host;
    TestDebugger debugger(&host);
    const QByteArray rules = R"([
        {"match": "-data-list-register-names", "reply": ["{token}^done,register-names=[\"rbx\"]"]},
        {"match": "-data-list-register-values --skip-unavailable x 0", "reply": ["{token}^done,register-values=[{number=\"0\",value=\"0x2a\"}]"]},
        {"match": "-var-create - * ", "reply": ["{token}^done,name=\"var1\",numchild=\"0\",value=\"1\",type=\"long\""]}
    ])";
    QCOMPARE(m_fake.start(host, debugger, rules), QString());
    QVERIFY(debugger.registersOfGroup(QStringLiteral("CPU")));
    quint64 value = 0;
    // Fills the cache, so that the read after the expression shows whether it was dropped.
    QVERIFY(debugger.readRegister(nullptr, 0, 8, true, value));
    debugger.evaluateExpression(expression);
    QVERIFY(debugger.readRegister(nullptr, 0, 8, true, value));
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-data-list-register-values")).size(), reads);
}

// gdb names the registers that changed since its own last answer to
// "-data-list-changed-registers", not since the debugger read them: after a
// write, a reset behind gdb's back or a refused comparison, every stop
// shows the values gdb has then. The stand-in's pc is 0x1c at first and
// 0x22 after the first step; then comes the event, and the steps that
// follow take pc to the row's values (a stop at main after a reset, then
// the breakpoint where the first step stopped).
void TestGdbData::registersAfterTheCacheWasDropped_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QList<quint64>>("steps");
    // The step stops at 0x22 again, the value gdb compared last. From gdb's side pc has not
    // changed, so its list would leave pc out while the cache holds the written 0x1e. Trusting the
    // list would show 0x1e at this stop.
    QTest::newRow("pc written") << "write" << QList<quint64>{0x22};
    // The first stop has the value just assigned, the second the value of the stop before the
    // assignment, so both ways of missing a change are covered.
    QTest::newRow("pc assigned in an expression") << "assign" << QList<quint64>{0x1e, 0x22};
    QTest::newRow("the board reset") << "reset" << QList<quint64>{0x1e, 0x22};
    // No command stands for this event: the rule added below makes the second comparison fail, and
    // the stop must then show 0x1e instead of the cached 0x22.
    QTest::newRow("the comparison refused") << "refuse" << QList<quint64>{0x1e};
}

void TestGdbData::registersAfterTheCacheWasDropped()
{
    QFETCH(QString, event);
    QFETCH(QList<quint64>, steps);
    TestHost host;
    TestDebugger debugger(&host);
    // Entry k is pc after step k, counted from 0. For the reset row the list is 0x22, 0x1e, 0x22.
    QList<quint64> stops{0x22};
    stops += steps;
    // The rule of the k-th step waits for k steps, the later ones first.
    QStringList rules{
        R"({"match": "-data-list-register-names", "reply": ["{token}^done,register-names=[\"pc\"]"], "registers": {"0": "0x1c"}})",
        R"({"match": "-var-create - * $pc", "reply": ["{token}^done,name=\"var1\",numchild=\"0\",value=\"0\",type=\"int\""]})",
        R"({"match": "-var-assign var1 30", "reply": ["{token}^done,value=\"30\""], "registers": {"0": "0x1e"}})",
        R"({"match": "$pc = 0x1e", "reply": ["{token}^done,name=\"var2\",numchild=\"0\",value=\"30\",type=\"int\""], "registers": {"0": "0x1e"}})",
        R"({"match": "monitor system_reset", "reply": ["{token}^done"], "registers": {"0": "0x4"}})"};
    // The first step still gets its normal comparison; the refusal starts with the one after it.
    if (event == QLatin1String("refuse"))
        rules << R"({"match": "-data-list-changed-registers", "after": 1, "reply": ["{token}^error,msg=\"no registers\""]})";
    // An early step's rule would also match the later steps, so the rules that wait longest have
    // to stand in front. The index is signed, which lets the loop end below 0.
    for (qsizetype step = stops.size() - 1; step >= 0; --step)
        rules << QStringLiteral(R"({"match": "-exec-next", "after": %1, "registers": {"0": "0x%2"}, "reply": )"
                                R"(["{token}^running", "*running,thread-id=\"all\"", )"
                                R"("*stopped,reason=\"end-stepping-range\",thread-id=\"1\""]})")
                     .arg(step)
                     .arg(stops.at(step), 0, 16);
    QCOMPARE(m_fake.start(host, debugger, (u'[' + rules.join(QStringLiteral(",\n")) + u']').toUtf8()), QString());
    QVERIFY(debugger.registersOfGroup(QStringLiteral("CPU")));
    quint64 pc = 0;
    QVERIFY(debugger.readRegister(nullptr, 0, 4, true, pc));
    QCOMPARE(pc, 0x1cu);
    // Runs one step and refreshes pc through the captured reference. It gives false when the step,
    // the wait or the read fails, and pc is then not to be relied on.
    const auto step = [&] {
        debugger.stepOver(false);
        return debugger.waitForStop(10000) && debugger.readRegister(nullptr, 0, 4, true, pc);
    };
    QVERIFY(step());
    QCOMPARE(pc, stops.first());
    if (event == QLatin1String("write")) {
        // 0x1e is sent as the decimal 30, which is what the rule for var1 matches.
        QVERIFY(debugger.writeRegister(nullptr, 0, 4, 0x1e, true));
    } else if (event == QLatin1String("assign")) {
        debugger.evaluateExpression(QStringLiteral("$pc = 0x1e"));
    } else if (event == QLatin1String("reset")) {
        QCOMPARE(debugger.executeCommand(QStringLiteral("monitor system_reset")), QStringLiteral("done"));
        // gdb takes the monitor command as text for the target and does not learn that the
        // registers changed, so the cache has to be dropped explicitly. Otherwise the read below
        // would still give 0x22 instead of the 0x4 after the reset.
        debugger.forgetRegisterValues();
    }
    // What the event left is read (and cached) before the program goes on.
    QVERIFY(debugger.readRegister(nullptr, 0, 4, true, pc));
    for (const quint64 expected : std::as_const(steps)) {
        QVERIFY(step());
        QCOMPARE(pc, expected);
    }
}

void TestGdbData::programMemoryAndRegisters()
{
    QVERIFY(!m_gdb.isEmpty());
    TestHost host;
    TestDebugger debugger(&host);
    const QString expectedFile = m_dir.filePath(QStringLiteral("expected.txt"));
    // The program runs to the line marked "stop" in its source. By then it has filled g_bytes and
    // written the expected values, which the following lines read from the file.
    const QString failure = runToLine(host, debugger, m_gdb, m_dir.filePath(QStringLiteral("values")), expectedFile,
                                      m_source, markerLines(m_source).value(QStringLiteral("stop")));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The address is stored as text with a 0x prefix, which mid(2) removes. A missing entry or
    // text that is not a number gives 0, which the next check catches.
    const quint64 bytesAddress =
        expectedValues(expectedFile).value(QStringLiteral("&g_bytes")).value(0).mid(2).toULongLong(nullptr, 16);
    QVERIFY(bytesAddress != 0);

    // The program filled g_bytes[i] with i * 7 + 3.
    std::vector<unsigned char> bytes(2500);
    QVERIFY(debugger.readMemory(bytesAddress, 2500, bytes.data()));
    // The cast keeps the low 8 bits, as the program's own bytes do: index 37 gives 262, stored as
    // 6.
    for (std::size_t index = 0; index < bytes.size(); ++index)
        QCOMPARE(bytes[index], static_cast<unsigned char>(index * 7 + 3));

    const unsigned char written[] = {0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x7F};
    // Overwrites part of the pattern, so it has to come after the loop that checks it. The dump
    // further down reads these same bytes.
    QVERIFY(debugger.writeMemory(bytesAddress + 1000, sizeof written, written));
    unsigned char back[sizeof written] = {};
    QVERIFY(debugger.readMemory(bytesAddress + 1000, sizeof back, back));
    // The lengths are given explicitly because the data contains a 0x00, which would end a
    // comparison of plain C strings early.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(back), sizeof back),
             QByteArray(reinterpret_cast<const char *>(written), sizeof written));

    RecordingDump dump;
    debugger.dumpMemory(QString(), bytesAddress + 1000, 4, 4, false, &dump);
    // The four bytes written were DE AD BE EF; read low byte first they make 0xEFBEADDE.
    QCOMPARE(dump.elements, (QList<QPair<quint64, quint64>>{{bytesAddress + 1000, 0xEFBEADDE}}));
    // The view is given the program's own pointer width.
    const int pointerSize = expectedValues(expectedFile).value(QStringLiteral("sizeof(void*)")).value(0).toInt();
    QVERIFY(pointerSize == 4 || pointerSize == 8);
    QCOMPARE(dump.addressDigits, 2 * pointerSize);

    const QList<DebuggerRegister *> *registers = debugger.registersOfGroup(QStringLiteral("CPU"));
    QVERIFY(registers);
    // rip exists on x86-64 alone, so this part of the test needs a program and gdb for that
    // processor.
    const auto rip = std::find_if(registers->begin(), registers->end(),
                                  [](const DebuggerRegister *reg) { return reg->name == QLatin1String("rip"); });
    QVERIFY(rip != registers->end());
    quint64 programCounter = 0;
    QVERIFY(debugger.readRegister(nullptr, unsigned((*rip)->value), 8, true, programCounter));
    // Two separate paths must agree: pc read as a register, by gdb's number for it, and the
    // address of the innermost frame. The cast is valid because the frames of this debugger are
    // GDBFrame objects.
    QCOMPARE(programCounter, static_cast<const GDBFrame *>(debugger.frame(0))->address());
}

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestGdbData)
#include "tst_gdbdata.moc"
