// Breakpoints, the line table and disassembly through gdb. Real gdb on a
// program compiled at test time is checked against binutils: the lowest
// address readelf lists for a line, and the instructions objdump lists for
// main. A fake gdb shows the commands.

#include "debugger/host/gdbbreakpoint.h"
#include "debugger/expressions/debugvalue.h"
#include "debugger/host/gdbframe.h"
#include "debugger/symbolic/debuggerbreakpoint.h"
#include "support/path.h"
#include "tests/hostdebugger/testgdb.h"
#include "tests/hostdebugger/fakegdbfixture.h"
#include "tests/testrequire.h"

#include <QElapsedTimer>
#include <QFile>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace gdbsession;

namespace {

// The test debugger whose disassembly range the test sets, with labels
// shown or not.
class RangeDebugger : public TestDebugger
{
public:
    using TestDebugger::TestDebugger;
    using SymbolicDebuggerInterface::setDisassemblyRange;
    bool disassemblyShowLabels() override { return labels; }
    bool labels = false;
};

// The standard output of a program; empty when it fails.
QString outputOf(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// A session of a window's own: the host with the window's object (its
// commands wait for gdb a moment only, and its late answers are applied
// when they come) and the debugger.
struct WindowSession
{
    WindowSession() { host.window = &window; }

    TestHost host;
    QObject window;
    TestDebugger debugger{&host};
};

int occurrences(const QString &text, const QString &what)
{
    return int(text.count(what));
}

} // namespace

class TestGdbBreakpoints : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void linesAgainstTheLineTable();
    void breakpointsStopAndAreDeleted();
    void mainDisassembledAsObjdumpListsIt_data();
    void mainDisassembledAsObjdumpListsIt();
    void disassemblyRequests_data();
    void disassemblyRequests();
    void pathsAreQuoted();
    void foreignBreakpointsAreLeftAlone();
    void breakpointsOutliveTheirSession();
    void lateBreakpointsAreApplied_data();
    void lateBreakpointsAreApplied();
    void deletionGoesBehindWhatGdbOwes();
    void nextStatementWaitsForItsBreakpoint();
    void lateLineTableIsKept_data();
    void lateLineTableIsKept();
    void paintInsideTheLineTablesWaitWaitsForNothing_data();
    void paintInsideTheLineTablesWaitWaitsForNothing();
    void fileWithoutLinesSaysSo_data();
    void fileWithoutLinesSaysSo();

private:
    bool begin(TestHost &host, TestDebugger &debugger);
    // The session of the fake gdb with the rules, stopped after its first
    // run; false when it did not stop.
    bool stopWithWindow(WindowSession &session, const QByteArray &rules);
    int line(const char *marker) const { return m_lines.value(QLatin1String(marker)); }

    QTemporaryDir m_dir;
    FakeGdb m_fake;
    QString m_gdb;
    QString m_readelf;
    QString m_objdump;
    QString m_source;
    QString m_program;
    QMap<QString, int> m_lines;
};

namespace {

// The rule of the fake gdb for a command that runs the program to
// breakpoint 2, a temporary one. Defined below the test class: moc reads
// the escapes of a raw string as those of a plain one, and would miss a
// class after it.
QString runToTemporaryTwo(const QString &command)
{
    return QStringLiteral(R"({"match": "%1", "reply": ["{token}^running", "*running,thread-id=\"all\"",
        "*stopped,reason=\"breakpoint-hit\",disp=\"del\",bkptno=\"2\",thread-id=\"1\""]})")
        .arg(command);
}

} // namespace

void TestGdbBreakpoints::initTestCase()
{
    QVERIFY(m_dir.isValid());
    REQUIRE_PROGRAM(QStringLiteral("python3"), QStringLiteral("python3"));
    QVERIFY(m_fake.prepare(QFINDTESTDATA("data/fakegdb.py"), m_dir));
    const QString gcc = testrequire::requireProgram(QStringLiteral("gcc"), QStringLiteral("gcc"));
    m_gdb = gdbsession::requireGdb();
    m_readelf = testrequire::requireProgram(QStringLiteral("readelf"), QStringLiteral("binutils"));
    m_objdump = testrequire::requireProgram(QStringLiteral("objdump"), QStringLiteral("binutils"));
    if (gcc.isEmpty() || m_gdb.isEmpty())
        return;
    const QString error = buildFixtureProgram(gcc, QFINDTESTDATA("data/values.c"), m_dir.path(),
                                              QStringLiteral("values.c"), QStringLiteral("values"));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    m_source = m_dir.filePath(QStringLiteral("values.c"));
    m_program = m_dir.filePath(QStringLiteral("values"));
    m_lines = markerLines(m_source);
    QVERIFY(line("stop") > 0 && line("nocode") > 0 && line("after") > 0);
}

bool TestGdbBreakpoints::begin(TestHost &host, TestDebugger &debugger)
{
    if (m_gdb.isEmpty())
        return false;
    host.system.programPath = m_program;
    host.set("gdb_executable", m_gdb);
    host.set("load_gdbinit", QStringLiteral("No"));
    host.set("gdb_debug_output", QStringLiteral("Yes"));
    host.set("debug_command_arguments", QStringLiteral("program ") + m_dir.filePath(QStringLiteral("out.txt")));
    return debugger.startFor(host).isEmpty();
}

bool TestGdbBreakpoints::stopWithWindow(WindowSession &session, const QByteArray &rules)
{
    TestDebugger &debugger = session.debugger;
    const QByteArray run = R"([
        {"match": "-exec-run", "reply": ["{token}^running", "*running,thread-id=\"all\"", "*stopped,thread-id=\"1\""]},
        {"match": "-symbol-list-lines", "reply": ["{token}^done,lines=[{pc=\"0x1128\",line=\"12\"}]"]},)";
    if (!m_fake.start(session.host, debugger, run + rules.mid(1)).isEmpty())
        return false;
    debugger.start(QString(), false);
    return pollUntil(debugger, [&] { return debugger.isStopped(); });
}

// Before the program runs gdb lists the addresses of the file as linked,
// which readelf lists too.
void TestGdbBreakpoints::linesAgainstTheLineTable()
{
    QVERIFY(!m_readelf.isEmpty());
    TestHost host;
    TestDebugger debugger(&host);
    QVERIFY(begin(host, debugger));
    const QString table = outputOf(m_readelf, {QStringLiteral("--debug-dump=decodedline"), m_program});
    quint64 lowest = ~quint64(0);
    static const QRegularExpression row(QStringLiteral("^values\\.c\\s+(\\d+)\\s+(0x[0-9a-f]+)"),
                                        QRegularExpression::MultilineOption);
    for (auto match = row.globalMatch(table); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        if (found.captured(1).toInt() == line("stop"))
            lowest = std::min(lowest, found.captured(2).toULongLong(nullptr, 16));
    }
    QVERIFY(lowest != ~quint64(0));
    QCOMPARE(debugger.addressOfLine(QString(), Path(m_source), line("stop")), lowest);
    QCOMPARE(debugger.addressOfLine(QString(), Path(m_source), line("nocode")), ~quint64(0));
    QCOMPARE(occurrences(host.panes.debug(), QStringLiteral("-symbol-list-lines")), 1);
    QCOMPARE(debugger.setSourceBreakpoint(QString(), Path(m_source), line("nocode"), BreakpointOptions()), nullptr);
    QCOMPARE(occurrences(host.panes.debug(), QStringLiteral("-break-insert")), 0);
}

void TestGdbBreakpoints::breakpointsStopAndAreDeleted()
{
    TestHost host;
    TestDebugger debugger(&host);
    QVERIFY(begin(host, debugger));
    DebuggerBreakpoint *stop = debugger.setSourceBreakpoint(QString(), Path(m_source), line("stop"),
                                                            BreakpointOptions());
    QVERIFY(stop);
    DebuggerBreakpoint *inner = debugger.setExpressionBreakpoint(nullptr, QStringLiteral("inner"),
                                                                 BreakpointOptions());
    QVERIFY(inner);
    QCOMPARE(debugger.setExpressionBreakpoint(nullptr, QStringLiteral("no_such_function"), BreakpointOptions()),
             nullptr);
    debugger.start(QString(), false);
    QVERIFY(debugger.waitForStop(20000));
    QVERIFY(debugger.frameCount() > 0);
    const auto *frame = static_cast<const GDBFrame *>(debugger.frame(0));
    QCOMPARE(frame->line(), line("stop"));
    QCOMPARE(debugger.hitBreakpoints(), std::set<DebuggerBreakpoint *>{stop});

    // The libraries the program loaded empty the table: the next look-up
    // asks gdb again, and gets the addresses as loaded.
    const int asked = occurrences(host.panes.debug(), QStringLiteral("-symbol-list-lines"));
    QCOMPARE(debugger.addressOfLine(QString(), Path(m_source), line("stop")), frame->address());
    QCOMPARE(occurrences(host.panes.debug(), QStringLiteral("-symbol-list-lines")), asked + 1);

    debugger.deleteBreakpoint(inner);
    QVERIFY(host.panes.debug().contains(QStringLiteral("-break-delete 2\n")));
    // Set in the running program, it starts at the line's address as loaded.
    DebuggerBreakpoint *after = debugger.setSourceBreakpoint(QString(), Path(m_source), line("after"),
                                                             BreakpointOptions());
    QVERIFY(after);
    QCOMPARE(after->startAddress(), debugger.addressOfLine(QString(), Path(m_source), line("after")));
    debugger.go(0);
    QVERIFY(debugger.waitForStop(20000));
    QCOMPARE(static_cast<const GDBFrame *>(debugger.frame(0))->line(), line("after"));
}

// With labels, main's first instruction is headed "<main>", as objdump
// heads it "<main>:".
void TestGdbBreakpoints::mainDisassembledAsObjdumpListsIt_data()
{
    QTest::addColumn<bool>("labels");
    QTest::newRow("instructions only") << false;
    QTest::newRow("with labels") << true;
}

void TestGdbBreakpoints::mainDisassembledAsObjdumpListsIt()
{
    QFETCH(bool, labels);
    QVERIFY(!m_objdump.isEmpty());
    TestHost host;
    RangeDebugger debugger(&host);
    debugger.labels = labels;
    QVERIFY(begin(host, debugger));
    const QString listing =
        outputOf(m_objdump, {QStringLiteral("-d"), QStringLiteral("--no-show-raw-insn"), m_program});
    const QString mainPart = listing.section(QStringLiteral("<main>:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    QList<quint64> addresses;
    QStringList mnemonics;
    static const QRegularExpression instruction(QStringLiteral("^\\s*([0-9a-f]+):\\s+(\\S+)"));
    for (const QString &text : mainPart.split(u'\n')) {
        const QRegularExpressionMatch match = instruction.match(text);
        if (match.hasMatch()) {
            addresses << match.captured(1).toULongLong(nullptr, 16);
            mnemonics << match.captured(2);
        }
    }
    QVERIFY(addresses.size() > 10);

    debugger.setDisassemblyRange(addresses.first(), addresses.last() + 1);
    QStringList lines;
    QVERIFY(debugger.disassembly(lines));
    const int first = labels ? 1 : 0;
    if (labels) {
        QCOMPARE(lines.value(0), QStringLiteral("<main>"));
        QCOMPARE(debugger.disassemblyAddressOfLine(1), ~quint64(0));
    }
    QCOMPARE(lines.size(), first + addresses.size());
    for (int index = 0; index < addresses.size(); ++index) {
        QCOMPARE(debugger.disassemblyAddressOfLine(first + index + 1), addresses.at(index));
        QVERIFY(lines.at(first + index).startsWith(QLatin1String("  ") + mnemonics.at(index)));
    }
}

void TestGdbBreakpoints::disassemblyRequests_data()
{
    QTest::addColumn<quint64>("start");
    QTest::addColumn<quint64>("end");
    QTest::addColumn<QStringList>("requests");
    // The second request starts after the instruction that reached past
    // the first one's 64 bytes.
    QTest::newRow("100 bytes") << quint64(0x1000) << quint64(0x1064)
                               << QStringList{QStringLiteral("-data-disassemble -s 0x1000 -e 0x1040 -- 2"),
                                              QStringLiteral("-data-disassemble -s 0x1043 -e 0x1064 -- 2")};
    QTest::newRow("top of the address space")
        << quint64(0xFFFFFFFFFFFFFFC0) << quint64(0xFFFFFFFFFFFFFFFF)
        << QStringList{QStringLiteral("-data-disassemble -s 0xffffffffffffffc0 -e 0xffffffffffffffff -- 2")};
    QTest::newRow("above 4 GiB")
        << quint64(0x7FFF00001000) << quint64(0x7FFF00001010)
        << QStringList{QStringLiteral("-data-disassemble -s 0x7fff00001000 -e 0x7fff00001010 -- 2")};
    // Memory gdb cannot read below the code (a board's flash starts at
    // 0x1000 here): its request fails alone, up to the boundary, and the
    // code from the boundary on is listed.
    QTest::newRow("unreadable below the code")
        << quint64(0xFDE) << quint64(0x1064)
        << QStringList{QStringLiteral("-data-disassemble -s 0xfde -e 0x1000 -- 2"),
                       QStringLiteral("-data-disassemble -s 0x1000 -e 0x1040 -- 2"),
                       QStringLiteral("-data-disassemble -s 0x1043 -e 0x1064 -- 2")};
    QTest::newRow("longer than any listing") << quint64(0x1000) << quint64(0x1000 + 0x100001) << QStringList();
    QTest::newRow("end below start") << quint64(0x2000) << quint64(0x1000) << QStringList();
}

void TestGdbBreakpoints::disassemblyRequests()
{
    QFETCH(quint64, start);
    QFETCH(quint64, end);
    QFETCH(QStringList, requests);
    TestHost host;
    RangeDebugger debugger(&host);
    const QByteArray rules = R"([{"match": "-data-disassemble -s 0x1000 ", "reply": [
        "{token}^done,asm_insns=[{address=\"0x1000\",opcodes=\"48 89 e5\",inst=\"mov\\\\t%rsp,%rbp\"},{address=\"0x103e\",opcodes=\"0f 1f 44 00 00\",inst=\"nop\"}]"]},
        {"match": "-data-disassemble -s 0xf", "reply": ["{token}^error,msg=\"Cannot access memory at address 0xfde\""]}])";
    QCOMPARE(m_fake.start(host, debugger, rules), QString());
    debugger.setDisassemblyRange(start, end);
    QStringList lines;
    QVERIFY(debugger.disassembly(lines));
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-data-disassemble")), requests);
    if (!requests.filter(QStringLiteral("-s 0x1000 ")).isEmpty()) {
        QCOMPARE(lines, (QStringList{QStringLiteral("  mov\t%rsp,%rbp"), QStringLiteral("  nop")}));
        QCOMPARE(debugger.disassemblyAddressOfLine(2), quint64(0x103e));
    }
}

// A path holding a double quote reaches gdb as one quoted argument.
void TestGdbBreakpoints::pathsAreQuoted()
{
    TestHost host;
    TestDebugger debugger(&host);
    const QByteArray rules = R"([
        {"match": "-symbol-list-lines", "reply": ["{token}^done,lines=[{pc=\"0x1130\",line=\"12\"},{pc=\"0x1128\",line=\"12\"}]"]},
        {"match": "-break-insert", "reply": ["{token}^done,bkpt={number=\"1\",type=\"breakpoint\",addr=\"0x0000000000001128\"}"]}
    ])";
    QCOMPARE(m_fake.start(host, debugger, rules), QString());
    const Path file(QStringLiteral("/src/a\"b.c"));
    QCOMPARE(debugger.addressOfLine(QString(), file, 12), quint64(0x1128));
    auto *breakpoint = dynamic_cast<GDBBreakpoint *>(
        debugger.setSourceBreakpoint(QString(), file, 12, BreakpointOptions()));
    QVERIFY(breakpoint);
    QCOMPARE(breakpoint->number(), QStringLiteral("1"));
    QCOMPARE(breakpoint->address(), quint64(0x1128));
    const QString quoted = QStringLiteral("\"") + file.toString().replace(QLatin1String("\""), QLatin1String("\\\""))
                           + QStringLiteral("\"");
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-symbol-list-lines")),
             QStringList{QStringLiteral("-symbol-list-lines ") + quoted});
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-break-insert")),
             QStringList{QStringLiteral("-break-insert --source %1 --line 12").arg(quoted)});
}

void TestGdbBreakpoints::foreignBreakpointsAreLeftAlone()
{
    TestHost host;
    TestDebugger debugger(&host);
    QCOMPARE(m_fake.start(host, debugger, "[]"), QString());
    DebuggerBreakpoint foreign;
    debugger.deleteBreakpoint(&foreign);
    debugger.deleteBreakpoint(nullptr);
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-break-delete")), QStringList());
}

void TestGdbBreakpoints::lateLineTableIsKept_data()
{
    QTest::addColumn<QString>("held"); // the command gdb answers late
    QTest::addColumn<double>("delay");
    QTest::addColumn<QString>("asking"); // who asks for the line first
    QTest::newRow("the editor asks, gdb answers late") << "-symbol-list-lines" << 1.5 << "editor";
    QTest::newRow("F9 while the editor's read is owed") << "-symbol-list-lines" << 1.5 << "editor, then F9";
    QTest::newRow("F9 asks first") << "-symbol-list-lines" << 1.5 << "F9";
    QTest::newRow("not sent behind a value") << "-var-create" << 1.5 << "editor behind a value";
    QTest::newRow("never answered") << "-symbol-list-lines" << 3600.0 << "F9";
}

// A file's line table gdb answers later than the window waits is kept
// once it comes, never an empty table for the session: the editor's read
// fills the table when its answer comes (the window is asked to place its
// breakpoints and draw its marks again), F9 waits for the read gdb owes
// (or its own, shown as the start's steps are) and then sets the
// breakpoint, and a read not sent (gdb owed a value) is made when next
// asked. A table gdb never gives fails the breakpoint with why.
void TestGdbBreakpoints::lateLineTableIsKept()
{
    QFETCH(QString, held);
    QFETCH(double, delay);
    QFETCH(QString, asking);
    WindowSession session;
    TestHost &host = session.host;
    TestDebugger &debugger = session.debugger;
    const QString lines = QStringLiteral(R"({"match": "-symbol-list-lines", "delay": %1,
        "reply": ["{token}^done,lines=[{pc=\"0x1130\",line=\"12\"},{pc=\"0x1128\",line=\"12\"},{pc=\"0x1140\",line=\"13\"}]"]})")
                              .arg(held == QLatin1String("-symbol-list-lines") ? delay : 0.0);
    const QString rules = QStringLiteral(R"([%1,
        {"match": "-var-create", "delay": %2, "reply": ["{token}^done,name=\"var1\",numchild=\"0\",value=\"7\",type=\"int\""]},
        {"match": "-exec-run", "reply": ["{token}^running", "*running,thread-id=\"all\"", "*stopped,thread-id=\"1\""]},
        {"match": "-break-insert", "reply": ["{token}^done,bkpt={number=\"2\",type=\"breakpoint\",addr=\"0x1128\"}"]}])")
                              .arg(lines)
                              .arg(held == QLatin1String("-var-create") ? delay : 0.0);
    QCOMPARE(m_fake.start(host, debugger, rules.toUtf8()), QString());
    const bool mute = delay > 60;
    debugger.setCommandTimeout(mute ? 3000 : 20000);
    debugger.start(QString(), false);
    QVERIFY(pollUntil(debugger, [&] { return debugger.isStopped(); }));
    const Path file(QStringLiteral("/src/a.c"));
    const auto linesAsked = [&] { return m_fake.sentCommands(QStringLiteral("-symbol-list-lines")).size(); };
    if (asking.startsWith(QLatin1String("editor"))) {
        if (asking.endsWith(QLatin1String("behind a value"))) {
            DebugValue value;
            QVERIFY(!debugger.evaluate(nullptr, QStringLiteral("x"), value));
        }
        // The editor's paint holds the window a moment at most.
        QElapsedTimer painting;
        painting.start();
        QCOMPARE(debugger.addressOfLine(QString(), file, 12), ~quint64(0));
        QCOMPARE(debugger.addressOfLine(QString(), file, 13), ~quint64(0));
        QVERIFY2(painting.elapsed() < 1400, qPrintable(QString::number(painting.elapsed())));
        // The read gdb owes is not sent again.
        QVERIFY(linesAsked() <= 1);
    }
    if (asking.endsWith(QLatin1String("F9"))) {
        if (mute) {
            QString failure;
            try {
                debugger.setSourceBreakpoint(QString(), file, 12, BreakpointOptions());
            } catch (const DebuggerBreakpointFailure &refused) {
                failure = refused.message();
            }
            QVERIFY2(failure.startsWith(QLatin1String("cannot set a breakpoint at a.c:12: gdb did not give the lines")),
                     qPrintable(failure));
            // Offered from the event loop, once the action returned.
            QVERIFY(QTest::qWaitFor([&] { return !host.questions.endOffers.isEmpty(); }, 5000));
            QCOMPARE(host.questions.endOffers,
                     QStringList{QStringLiteral("gdb did not answer -symbol-list-lines \"/src/a.c\" within 3 s")});
            return;
        }
        // Those of the start (slow on a loaded machine) are not looked at.
        host.questions.watched = QStringLiteral("Waiting for gdb to answer -symbol-list-lines");
        host.questions.waits.clear();
        auto *set = dynamic_cast<GDBBreakpoint *>(debugger.setSourceBreakpoint(QString(), file, 12, BreakpointOptions()));
        QVERIFY(set);
        QCOMPARE(set->number(), QStringLiteral("2"));
        QCOMPARE(m_fake.sentCommands(QStringLiteral("-break-insert")),
                 QStringList{QStringLiteral("-break-insert --source \"/src/a.c\" --line 12")});
        // Waited for as the start's steps wait, shown once it lasts.
        QCOMPARE(host.questions.waits.value(0),
                 QStringLiteral("Waiting for gdb to answer -symbol-list-lines \"/src/a.c\"..."));
    }
    QVERIFY(pollUntil(debugger, [&] { return debugger.addressOfLine(QString(), file, 12) == 0x1128; }));
    QCOMPARE(debugger.addressOfLine(QString(), file, 13), quint64(0x1140));
    QCOMPARE(linesAsked(), 1);
    if (asking == QLatin1String("editor"))
        QVERIFY(QTest::qWaitFor([&] { return host.lateBreakpoints == 1; }, 5000));
    QCOMPARE(host.questions.endOffers, QStringList());
    QCOMPARE(debugger.errors, QStringList());
}

void TestGdbBreakpoints::paintInsideTheLineTablesWaitWaitsForNothing_data()
{
    QTest::addColumn<QString>("first"); // who asks gdb for the table: the editor's paint, or F9 itself
    QTest::addColumn<bool>("temporary"); // Run to Cursor's breakpoint, else F9's
    QTest::addColumn<bool>("cancel"); // the wait's box, while the paint asks
    QTest::newRow("F9 while the editor's read is owed") << "editor" << false << false;
    QTest::newRow("Run to Cursor while the editor's read is owed") << "editor" << true << false;
    QTest::newRow("F9 reads the table itself") << "F9" << false << false;
    QTest::newRow("cancelled while the paint asks") << "editor" << false << true;
}

// F9 (or Run to Cursor) waits for a line table gdb answers after 3 s; the
// window's events run in the wait and its gutter paints, asking for a line
// of the same file (as the editor's row painter does): the paint is
// answered from what is kept (no code marks yet) and begins no wait of its
// own, F9 returns its breakpoint within a moment of gdb's answer, with one
// "-symbol-list-lines" sent and no offer to end the session, and the
// window is asked to draw its marks again once the table has come. Cancel
// in the wait's box ends the wait at once.
void TestGdbBreakpoints::paintInsideTheLineTablesWaitWaitsForNothing()
{
    QFETCH(QString, first);
    QFETCH(bool, temporary);
    QFETCH(bool, cancel);
    WindowSession session;
    TestHost &host = session.host;
    TestDebugger &debugger = session.debugger;
    QCOMPARE(m_fake.start(host, debugger, R"([
        {"match": "-symbol-list-lines", "delay": 3.0,
         "reply": ["{token}^done,lines=[{pc=\"0x1130\",line=\"12\"},{pc=\"0x1128\",line=\"12\"},{pc=\"0x1140\",line=\"13\"}]"]},
        {"match": "-exec-run", "reply": ["{token}^running", "*running,thread-id=\"all\"", "*stopped,thread-id=\"1\""]},
        {"match": "-break-insert", "reply": ["{token}^done,bkpt={number=\"2\",type=\"breakpoint\",addr=\"0x1128\"}"]}])"),
             QString());
    debugger.setCommandTimeout(10000);
    debugger.start(QString(), false);
    QVERIFY(pollUntil(debugger, [&] { return debugger.isStopped(); }));
    const Path file(QStringLiteral("/src/a.c"));
    QStringList painted;
    host.questions.watched = QStringLiteral("Waiting for gdb to answer -symbol-list-lines");
    host.questions.duringWait = [&] {
        painted << QString::number(qint64(debugger.addressOfLine(QString(), file, 13)));
    };
    if (cancel)
        host.questions.cancelAfter = 3;
    QElapsedTimer asked;
    asked.start();
    if (first == QLatin1String("editor"))
        QCOMPARE(debugger.addressOfLine(QString(), file, 12), ~quint64(0));
    BreakpointOptions options;
    options.temporary = temporary;
    QString failure;
    GDBBreakpoint *set = nullptr;
    QElapsedTimer f9;
    f9.start();
    try {
        set = dynamic_cast<GDBBreakpoint *>(debugger.setSourceBreakpoint(QString(), file, 12, options));
    } catch (const DebuggerBreakpointFailure &refused) {
        failure = refused.message();
    }
    const qint64 tookSinceAsked = asked.elapsed();
    const qint64 tookF9 = f9.elapsed();
    // The paint ran inside the wait and was answered from what is kept.
    QVERIFY(!painted.isEmpty());
    QCOMPARE(painted.first(), QString::number(qint64(~quint64(0))));
    QCOMPARE(host.questions.waits.value(0), QStringLiteral("Waiting for gdb to answer -symbol-list-lines \"/src/a.c\"..."));
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-symbol-list-lines")).size(), 1);
    if (cancel) {
        QVERIFY2(tookF9 < 2000, qPrintable(QString::number(tookF9)));
        QVERIFY(!set);
        QVERIFY2(failure.startsWith(QLatin1String("cannot set a breakpoint at a.c:12: gdb did not give the lines")),
                 qPrintable(failure));
        QVERIFY(QTest::qWaitFor([&] { return !host.questions.endOffers.isEmpty(); }, 5000));
        QCOMPARE(host.questions.endOffers,
                 QStringList{QStringLiteral("the wait for gdb to answer -symbol-list-lines \"/src/a.c\" was cancelled")});
        QCOMPARE(m_fake.sentCommands(QStringLiteral("-break-insert")), QStringList());
        return;
    }
    QVERIFY2(set, qPrintable(failure));
    QVERIFY2(tookSinceAsked < 3500, qPrintable(QString::number(tookSinceAsked)));
    QCOMPARE(set->number(), QStringLiteral("2"));
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-break-insert")),
             QStringList{QStringLiteral("-break-insert %1--source \"/src/a.c\" --line 12")
                             .arg(temporary ? QStringLiteral("-t ") : QString())});
    // The marks the paint could not draw are drawn once the table is kept.
    QVERIFY(QTest::qWaitFor([&] { return host.lateBreakpoints > 0; }, 5000));
    QCOMPARE(debugger.addressOfLine(QString(), file, 13), quint64(0x1140));
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-symbol-list-lines")).size(), 1);
    QCOMPARE(host.statusLines, QStringList());
    QCoreApplication::processEvents();
    QCOMPARE(host.questions.endOffers, QStringList());
    QCOMPARE(debugger.errors, QStringList());
}

void TestGdbBreakpoints::fileWithoutLinesSaysSo_data()
{
    QTest::addColumn<QString>("name"); // of the file, in the test's directory
    QTest::addColumn<QString>("failure"); // what the disc's tip and the Breakpoints row then say
    QTest::newRow("a file not in the program")
        << "other.c" << "cannot set a breakpoint at other.c:3: gdb has no lines of the file";
    QTest::newRow("the program's file") << "values.c" << "";
}

// F9 on a line of a file gdb has no lines for (real gdb answers "Unknown
// source file name") fails with why, which the window shows on the line's
// disc and in its row; a line without code of the program's own file sets
// nothing and tells nothing. No breakpoint is sent either way.
void TestGdbBreakpoints::fileWithoutLinesSaysSo()
{
    QFETCH(QString, name);
    QFETCH(QString, failure);
    TestHost host;
    TestDebugger debugger(&host);
    QVERIFY(begin(host, debugger));
    const QString path = m_dir.filePath(name);
    if (!QFile::exists(path)) {
        QFile other(path);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("/* not built */\n\nint other(void) { return 1; }\n");
    }
    const int at = failure.isEmpty() ? line("nocode") : 3;
    QString told;
    DebuggerBreakpoint *set = nullptr;
    try {
        set = debugger.setSourceBreakpoint(QString(), Path(path), at, BreakpointOptions());
    } catch (const DebuggerBreakpointFailure &refused) {
        told = refused.message();
    }
    QCOMPARE(set, nullptr);
    QCOMPARE(told, failure);
    // Sent once (gdb's refusal names the command too).
    QCOMPARE(occurrences(host.panes.debug(), QStringLiteral("-symbol-list-lines \"")), 1);
    QCOMPARE(occurrences(host.panes.debug(), QStringLiteral("-break-insert")), 0);
}

QTEST_GUILESS_MAIN(TestGdbBreakpoints)
// The Breakpoints window forgets its placements when a session ends
// without deleting them: the debugger keeps them readable and frees them on
// deleteBreakpoint (without a command to the gdb that is gone) or with
// itself (the sanitizer build's leak check sees the second).
void TestGdbBreakpoints::breakpointsOutliveTheirSession()
{
    TestHost host;
    TestDebugger debugger(&host);
    const QByteArray rules = R"([
        {"match": "-symbol-list-lines", "reply": ["{token}^done,lines=[{pc=\"0x1128\",line=\"12\"},{pc=\"0x1130\",line=\"13\"}]"]},
        {"match": "-break-insert --source \"/src/a.c\" --line 12", "reply": ["{token}^done,bkpt={number=\"1\",type=\"breakpoint\",addr=\"0x1128\"}"]},
        {"match": "-break-insert --source \"/src/a.c\" --line 13", "reply": ["{token}^done,bkpt={number=\"2\",type=\"breakpoint\",addr=\"0x1130\"}"]}
    ])";
    QCOMPARE(m_fake.start(host, debugger, rules), QString());
    const Path file(QStringLiteral("/src/a.c"));
    auto *deleted = dynamic_cast<GDBBreakpoint *>(debugger.setSourceBreakpoint(QString(), file, 12, BreakpointOptions()));
    auto *kept = dynamic_cast<GDBBreakpoint *>(debugger.setSourceBreakpoint(QString(), file, 13, BreakpointOptions()));
    QVERIFY(deleted);
    QVERIFY(kept);
    debugger.stopDebugger();
    QCOMPARE(deleted->number(), QStringLiteral("1"));
    QCOMPARE(kept->address(), quint64(0x1130));
    debugger.deleteBreakpoint(deleted);
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-break-delete")), QStringList());
}

void TestGdbBreakpoints::lateBreakpointsAreApplied_data()
{
    QTest::addColumn<bool>("temporary"); // Run to Cursor's
    QTest::addColumn<bool>("askedAgain"); // the line asks for it again when the window places its breakpoints
    QTest::addColumn<bool>("run"); // the program continued at once (F5, Run to Cursor)
    QTest::addColumn<QStringList>("deleted");
    QTest::newRow("the line takes it") << false << true << false << QStringList();
    QTest::newRow("the line takes it, F5 pressed meanwhile") << false << true << true << QStringList();
    QTest::newRow("the line no longer wants it")
        << false << false << false << QStringList{QStringLiteral("-break-delete 2")};
    QTest::newRow("Run to Cursor's, run to at once") << true << false << true << QStringList();
}

// gdb sets a breakpoint later than the window waits (a big program's
// symbols take seconds to read): the breakpoint is not lost. Once gdb
// answers, the window is asked to place its breakpoints again, and the line
// that asked takes it without a second "-break-insert" (also while the
// program runs on, F5 having gone to gdb behind the breakpoint, which then
// stops it); one no line wants is deleted in gdb too. Run to Cursor's stands at once (gdb's answer then
// numbers it) and the run goes to gdb behind it, to stop there. None of
// them has the window show the stop again.
void TestGdbBreakpoints::lateBreakpointsAreApplied()
{
    QFETCH(bool, temporary);
    QFETCH(bool, askedAgain);
    QFETCH(bool, run);
    QFETCH(QStringList, deleted);
    WindowSession session;
    TestHost &host = session.host;
    TestDebugger &debugger = session.debugger;
    QVERIFY(stopWithWindow(session, QStringLiteral(R"([
        {"match": "-break-insert", "delay": 2, "reply": ["{token}^done,bkpt={number=\"2\",type=\"breakpoint\",addr=\"0x1128\"}"]},
        %1])").arg(runToTemporaryTwo(QStringLiteral("-exec-continue"))).toUtf8()));
    const Path file(QStringLiteral("/src/a.c"));
    GDBBreakpoint *taken = nullptr;
    host.placeBreakpointsAgain = [&] {
        if (askedAgain)
            taken = dynamic_cast<GDBBreakpoint *>(debugger.setSourceBreakpoint(QString(), file, 12, BreakpointOptions()));
    };
    const int stopsShown = host.stateChanges;
    BreakpointOptions options;
    options.temporary = temporary;
    auto *set = dynamic_cast<GDBBreakpoint *>(debugger.setSourceBreakpoint(QString(), file, 12, options));
    QCOMPARE(set != nullptr, temporary);
    if (run)
        debugger.go(0);
    if (temporary) {
        QVERIFY(pollUntil(debugger, [&] { return debugger.isStopped() && set->number() == QLatin1String("2"); }));
        QCOMPARE(debugger.hitBreakpoints(), std::set<DebuggerBreakpoint *>{set});
        QCOMPARE(host.lateBreakpoints, 0);
    } else {
        QVERIFY(pollUntil(debugger, [&] { return host.lateBreakpoints == 1 && (!run || debugger.isStopped()); }));
        QCOMPARE(taken != nullptr, askedAgain);
        if (taken)
            QCOMPARE(taken->number(), QStringLiteral("2"));
        if (run)
            QCOMPARE(debugger.hitBreakpoints(), std::set<DebuggerBreakpoint *>{taken});
    }
    // One "-break-insert", the run behind it.
    const QString insert = QStringLiteral("-break-insert %1--source \"/src/a.c\" --line 12")
                               .arg(temporary ? QStringLiteral("-t ") : QString());
    const QStringList sent = run ? QStringList{insert, QStringLiteral("-exec-continue")} : QStringList{insert};
    QCOMPARE(m_fake.sentCommands().filter(QRegularExpression(QStringLiteral("^-break-insert|^-exec-continue"))), sent);
    // What was sent before a command gdb answers has reached it.
    QCOMPARE(debugger.executeCommand(QStringLiteral("-thread-info")), QStringLiteral("done"));
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-break-delete")), deleted);
    // The stop is not shown again (the editor's caret stays where it is).
    QCOMPARE(host.stateChanges, stopsShown);
    QCOMPARE(debugger.errors, QStringList());
}

// A breakpoint the window deletes while gdb owes it another answer (a slow
// value) is deleted in gdb too: the deletion goes behind that answer
// instead of being refused, so no breakpoint leaves the window that gdb
// keeps.
void TestGdbBreakpoints::deletionGoesBehindWhatGdbOwes()
{
    WindowSession session;
    TestHost &host = session.host;
    TestDebugger &debugger = session.debugger;
    QVERIFY(stopWithWindow(session, R"([
        {"match": "-break-insert", "reply": ["{token}^done,bkpt={number=\"1\",type=\"breakpoint\",addr=\"0x1128\"}"]},
        {"match": "-var-create", "delay": 2, "reply": ["{token}^done,name=\"var1\",numchild=\"0\",value=\"7\",type=\"int\""]}])"));
    DebuggerBreakpoint *set = debugger.setSourceBreakpoint(QString(), Path(QStringLiteral("/src/a.c")), 12, BreakpointOptions());
    QVERIFY(set);
    DebugValue value;
    QVERIFY(!debugger.evaluate(nullptr, QStringLiteral("x"), value));
    debugger.deleteBreakpoint(set);
    QCOMPARE(host.statusLines, QStringList());
    QVERIFY(QTest::qWaitFor([&] { return !m_fake.sentCommands(QStringLiteral("-break-delete")).isEmpty(); }, 20000));
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-break-delete")), QStringList{QStringLiteral("-break-delete 1")});
}

// Set Next Statement puts a temporary breakpoint on the line and jumps
// there: a breakpoint gdb answers late is waited for (the jump and its
// stop are too), so that the program never moves after the window gave up.
void TestGdbBreakpoints::nextStatementWaitsForItsBreakpoint()
{
    WindowSession session;
    QVERIFY(stopWithWindow(session, QStringLiteral(R"([
        {"match": "-break-insert -t", "delay": 1.5, "reply": ["{token}^done,bkpt={number=\"2\",type=\"breakpoint\",disp=\"del\",addr=\"0x1128\"}"]},
        %1])").arg(runToTemporaryTwo(QStringLiteral("-exec-jump"))).toUtf8()));
    TestDebugger &debugger = session.debugger;
    QVERIFY(debugger.setNextStatement(QString(), Path(QStringLiteral("/src/a.c")), 12));
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-exec-jump")), QStringList{QStringLiteral("-exec-jump *0x1128")});
    QCOMPARE(session.host.questions.backgroundWaits, QStringList());
    QCOMPARE(debugger.errors, QStringList());
}

#include "tst_gdbbreakpoints.moc"
