// One scripted session for each kind of MI command the IDE sends, with the
// first such command after the program's start held past the window's
// threshold by a stand-in gdb (tests/journeys/data/lategdb.py, passing
// everything else to the real gdb at once): each session ends in the state
// the same session ends in with nothing held. The window is a stand-in that
// does what the host window does: it places its breakpoints (again when the
// debugger asks), deletes the start's breakpoint at the first stop, runs,
// steps, writes, deletes a breakpoint, runs to a line, and at each
// stop shows Locals, a Watch, Memory, Registers, the code marks and the
// disassembly (again when the debugger asks).

#include "debugger/expressions/debugvalue.h"
#include "debugger/symbolic/debugcontext.h"
#include "debugger/symbolic/debuggerbreakpoint.h"
#include "debugger/symbolic/debuggerregister.h"
#include "debugger/host/gdbmiresult.h"
#include "support/path.h"
#include "tests/dwarf/recordingbuilder.h"
#include "tests/hostdebugger/gdbsessionfixture.h"
#include "tests/hostdebugger/testgdb.h"
#include "tests/testrequire.h"
#include "tests/testshard.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace gdbsession;

namespace {

// What the window shows of the stop, and where its breakpoints stand.
class ScriptedWindow : public QObject
{
    Q_OBJECT

public:
    ScriptedWindow(TestHost &host, TestDebugger &debugger, const QString &source)
        : m_debugger(debugger), m_source(source)
    {
        host.window = this;
        host.showStopAgain = [this] { show(); };
        host.placeBreakpointsAgain = [this] { place(); };
    }

    // F9 on the line: its breakpoint goes, or a new one is placed.
    void toggle(int line)
    {
        if (m_rows.contains(line)) {
            if (DebuggerBreakpoint *placed = m_rows.take(line))
                m_debugger.deleteBreakpoint(placed);
            return;
        }
        m_rows.insert(line, nullptr);
        place();
    }

    // Every row without a breakpoint in the debugger is placed again.
    void place()
    {
        for (auto row = m_rows.begin(); row != m_rows.end(); ++row) {
            if (row.value())
                continue;
            try {
                row.value() = m_debugger.setSourceBreakpoint(QString(), Path(m_source), row.key(), BreakpointOptions());
            } catch (const HException &failure) {
                m_told << failure.text();
            }
        }
    }

    // A run command of the user's; then the stop is shown, as the window's
    // poll shows it (its breakpoints placed first). False when the program
    // did not stop.
    bool run(const std::function<void()> &command)
    {
        m_running = true;
        try {
            command();
        } catch (const HException &failure) {
            m_told << failure.text();
        }
        return awaitStop();
    }

    // Run to Cursor: a temporary breakpoint on the line, the program run to it.
    bool runToLine(int line)
    {
        return run([&] {
            BreakpointOptions options;
            options.temporary = true;
            if (m_debugger.setSourceBreakpoint(QString(), Path(m_source), line, options))
                m_debugger.go(0);
        });
    }

    bool awaitStop()
    {
        if (!pollUntil(m_debugger, [&] { return m_debugger.isStopped(); }, 60000))
            return false;
        m_running = false;
        // As the host window's poll: the start's breakpoints first.
        m_debugger.handleStartupBreakpoints();
        place();
        show();
        return true;
    }

    // What the debug windows read at a stop.
    void show()
    {
        // A window whose program runs shows no stop.
        if (m_running)
            return;
        m_shown.clear();
        Frame *frame = m_debugger.frame(0);
        QString loadFile;
        Path file;
        QString function;
        int line = 0;
        quint64 pc = 0;
        quint64 sp = 0;
        if (m_debugger.frameLocation(frame, loadFile, file, function, line, pc, sp))
            m_shown << QStringLiteral("stopped in %1 at line %2").arg(function).arg(line);
        DebugContext context;
        context.frame = frame;
        shownValues(QStringLiteral("locals"), [&](RecordingBuilder &builder) { m_debugger.locals(frame, &builder); });
        shownValues(QStringLiteral("watch"), [&](RecordingBuilder &builder) {
            m_debugger.evaluateInto(&context, QStringLiteral("g_total"), QStringLiteral("g_total"), &builder);
        });
        try {
            DebugValue address;
            unsigned char bytes[4] = {};
            if (m_debugger.evaluate(&context, QStringLiteral("&g_total"), address)
                && m_debugger.readMemory(QString(), address.rawBits(), 4, bytes) == 4)
                m_shown << QStringLiteral("memory ")
                               + QString::fromLatin1(QByteArray(reinterpret_cast<char *>(bytes), 4).toHex());
        } catch (const HException &failure) {
            m_shown << QStringLiteral("memory failed: ") + failure.text();
        }
        if (const QList<DebuggerRegister *> *registers = m_debugger.registersOfGroup(QStringLiteral("CPU"))) {
            QStringList shown;
            // The general registers: gdb gives vector registers no number.
            for (DebuggerRegister *reg : registers->mid(0, 18)) {
                quint64 value = 0;
                const bool read = m_debugger.readRegister(nullptr, unsigned(reg->value), reg->size, true, value);
                // The stack's registers differ with gdb's environment; the
                // program counter does not.
                shown << reg->name + (!read ? QStringLiteral(" -") : reg->name == QLatin1String("rip")
                                                                       ? QStringLiteral(" %1").arg(value, 0, 16)
                                                                       : QString());
            }
            m_shown << QStringLiteral("registers ") + shown.join(u',');
        }
        QStringList code;
        for (int at = 1; at <= m_lineCount; ++at) {
            if (m_debugger.addressOfLine(QString(), Path(m_source), at) != ~quint64(0))
                code << QString::number(at);
        }
        m_shown << QStringLiteral("code marks ") + code.join(u',');
        if (pc) {
            m_debugger.setDisassemblyAddress(pc);
            QStringList listing;
            m_debugger.disassembly(listing);
            m_shown << QStringLiteral("disassembly ") + listing.join(u'|');
        }
    }

    // What the session ends in: what the window shows, its breakpoints and
    // gdb's, and what the user was told.
    QStringList endState()
    {
        QStringList state = m_shown;
        QStringList rows;
        for (auto row = m_rows.cbegin(); row != m_rows.cend(); ++row)
            rows << QStringLiteral("%1%2").arg(row.key()).arg(row.value() ? QString() : QStringLiteral("?"));
        state << QStringLiteral("window breakpoints ") + rows.join(u',');
        GDBMIResult results;
        QStringList gdb;
        if (m_debugger.executeCommand(QStringLiteral("-break-list"), &results) == QLatin1String("done")) {
            for (const GDBMIResult *row : results.findAll(u"BreakpointTable.body.bkpt"))
                gdb << row->stringValue(u"line") + QLatin1Char(' ') + row->stringValue(u"disp");
        } else {
            gdb << QStringLiteral("not listed");
        }
        state << QStringLiteral("gdb breakpoints ") + gdb.join(u',');
        state << QStringLiteral("told ") + (m_told + m_debugger.errors).join(u'|');
        return state;
    }

    void setLineCount(int count) { m_lineCount = count; }

    int ends = 0;

public Q_SLOTS:
    void debugStopClicked() { ++ends; }

private:
    // The values a window lists.
    void shownValues(const QString &window, const std::function<void(RecordingBuilder &)> &read)
    {
        RecordingBuilder builder;
        try {
            read(builder);
        } catch (const HException &failure) {
            m_shown << window + QStringLiteral(" failed: ") + failure.text();
            return;
        }
        QStringList values;
        for (const RecordingBuilder::Record &record : std::as_const(builder.records))
            values << record.name + QLatin1Char('=') + record.value;
        m_shown << window + QLatin1Char(' ') + values.join(u',');
    }

    TestDebugger &m_debugger;
    QString m_source;
    int m_lineCount = 0;
    bool m_running = false; // the program runs: the window polls for its stop
    QMap<int, DebuggerBreakpoint *> m_rows; // the Breakpoints window's rows: line, placement
    QStringList m_shown;
    QStringList m_told;
};

// The MI commands the IDE sends at a stop and in its run control, each a
// row: the first one after the program's start is held.
const char *const heldCommands[] = {
    "-exec-run", "-exec-next", "-exec-step", "-exec-finish", "-exec-continue",
    "-break-insert --source", "-break-insert -t", "-break-delete", "-symbol-list-lines",
    "-thread-info", "-thread-select", "-stack-list-frames", "-stack-list-arguments", "-stack-select-frame",
    "-stack-list-variables", "-var-create", "-var-assign", "-var-delete",
    "-data-evaluate-expression", "-data-list-changed-registers", "-data-list-register-names",
    "-data-list-register-values", "-data-read-memory-bytes", "-data-write-memory-bytes", "-data-disassemble",
};

// What the user was told, the last row of a session's state: nothing, for
// a complete one.
const QString nothingTold = QStringLiteral("told ");

// A window's state with every read answered: no value missing, nothing
// refused (a row that lists nothing is one not answered, but for the row
// of what was told, where nothing is what a good session tells).
bool isComplete(const QStringList &state)
{
    for (const QString &shown : state) {
        for (const char *missing : {" -,", "symbol not found", " failed: ", "not listed"}) {
            if (shown.contains(QLatin1String(missing)))
                return false;
        }
        if (shown == nothingTold)
            continue;
        if (shown.endsWith(QLatin1String(" -")) || shown.endsWith(u' '))
            return false;
    }
    return true;
}

} // namespace

class TestGdbLateAnswers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sessionEndsWhereGdbIs_data();
    void sessionEndsWhereGdbIs();

private:
    // The state a scripted session ends in, and whether it came to its end
    // (equal to what was expected, or complete) before the time was up.
    struct Ended
    {
        QStringList state;
        bool settled = false;
    };
    // The scripted session with the command held (none when empty): it
    // ends as soon as its state equals `expected` (when given) or, without
    // it, is complete.
    Ended session(const QString &held, const QStringList &expected = QStringList());
    int line(const char *marker) const { return m_lines.value(QLatin1String(marker)); }

    QTemporaryDir m_dir;
    QString m_gdb;
    QString m_standIn;
    QString m_source;
    QString m_program;
    QMap<QString, int> m_lines;
    int m_lineCount = 0;
    int m_case = 0;
    quint64 m_totalAddress = 0; // g_total's, as the session with nothing held found it
    QStringList m_reference;
};

void TestGdbLateAnswers::initTestCase()
{
    QVERIFY(m_dir.isValid());
    REQUIRE_PROGRAM(QStringLiteral("python3"), QStringLiteral("python3"));
    const QString gcc = testrequire::requireProgram(QStringLiteral("gcc"), QStringLiteral("gcc"));
    m_gdb = requireGdb();
    if (gcc.isEmpty() || m_gdb.isEmpty())
        return;
    m_standIn = m_dir.filePath(QStringLiteral("lategdb"));
    QVERIFY(QFile::copy(QFINDTESTDATA("../journeys/data/lategdb.py"), m_standIn));
    QVERIFY(QFile::setPermissions(m_standIn, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString error = buildFixtureProgram(gcc, QFINDTESTDATA("data/late.c"), m_dir.path(),
                                              QStringLiteral("late.c"), QStringLiteral("late"));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    m_source = m_dir.filePath(QStringLiteral("late.c"));
    m_program = m_dir.filePath(QStringLiteral("late"));
    m_lines = markerLines(m_source);
    QFile source(m_source);
    QVERIFY(source.open(QIODevice::ReadOnly));
    m_lineCount = int(source.readAll().count('\n'));
    QVERIFY(line("call") > 0 && line("add") > 0 && line("print") > 0);
    const Ended reference = session(QString());
    m_reference = reference.state;
    // A reference that never completes would be compared with every held row.
    QVERIFY2(reference.settled, qPrintable(QStringLiteral("incomplete: ") + m_reference.join(u'\n')));
    QVERIFY2(m_reference.contains(QStringLiteral("stopped in main at line %1").arg(line("print"))),
             qPrintable(m_reference.join(u'\n')));
    QVERIFY2(m_reference.contains(nothingTold), qPrintable(m_reference.join(u'\n')));
}

TestGdbLateAnswers::Ended TestGdbLateAnswers::session(const QString &held, const QStringList &expected)
{
    ++m_case;
    const QString armed = m_dir.filePath(QStringLiteral("armed%1").arg(m_case));
    qputenv("LATEGDB_GDB", m_gdb.toUtf8());
    qputenv("LATEGDB_HELD", held.toUtf8());
    qputenv("LATEGDB_LOG", m_dir.filePath(QStringLiteral("commands%1.txt").arg(m_case)).toUtf8());
    qputenv("LATEGDB_ARMED_BY", armed.toUtf8());
    qputenv("LATEGDB_TIMES", "1");
    TestHost host;
    TestDebugger debugger(&host);
    ScriptedWindow window(host, debugger, m_source);
    window.setLineCount(m_lineCount);
    host.system.programPath = m_program;
    host.set("gdb_executable", m_standIn);
    host.set("load_gdbinit", QStringLiteral("No"));
    // The stand-in is a python script: its start alone may take seconds on
    // a loaded machine.
    debugger.setCommandTimeout(30000);
    if (const QString failure = debugger.startFor(host); !failure.isEmpty())
        return {{failure}, false};
    // The start's breakpoints (the initial one at main, which the window
    // deletes at the first stop, and the user's), then the program runs:
    // from then on the stand-in holds the first command it is to hold.
    DebugContext scope;
    debugger.setInitialBreakpoint(
        debugger.setExpressionBreakpoint(&scope, QStringLiteral("main"), BreakpointOptions()));
    window.toggle(line("call"));
    QFile(armed).open(QIODevice::WriteOnly);
    window.run([&] { debugger.start(QString(), false); });
    window.toggle(line("add"));
    window.run([&] { debugger.stepOver(false); });
    window.run([&] { debugger.stepInto(false); });
    window.run([&] { debugger.stepOut(); });
    // Values written: a local in Locals, g_total in Memory.
    DebugContext context;
    context.frame = debugger.frame(0);
    debugger.assign(&context, QStringLiteral("count"), DebugValue(quint64(5), 4));
    window.show();
    // The user types g_total's address into the Memory window (the same in
    // every session: gdb runs the program at the addresses it was linked
    // for) and writes 100.
    DebugValue address;
    if (!m_totalAddress && debugger.evaluate(&context, QStringLiteral("&g_total"), address))
        m_totalAddress = address.rawBits();
    const unsigned char hundred[4] = {100, 0, 0, 0};
    debugger.writeMemory(QString(), m_totalAddress, 4, hundred);
    window.show();
    window.toggle(line("call"));
    window.run([&] { debugger.go(0); });
    window.runToLine(line("print"));
    // What gdb still owes comes, and the window shows what it then reads:
    // the state of the session with nothing held, or (for that session)
    // one with nothing missing.
    Ended ended;
    ended.settled = pollUntil(debugger, [&] {
        ended.state = window.endState();
        return expected.isEmpty() ? isComplete(ended.state) : ended.state == expected;
    }, 60000);
    debugger.stopDebugger();
    return ended;
}

void TestGdbLateAnswers::sessionEndsWhereGdbIs_data()
{
    QTest::addColumn<QString>("held");
    const TestShard shard;
    std::size_t index = 0;
    for (const char *command : heldCommands) {
        if (shard.contains(index++))
            QTest::newRow(command) << QString::fromLatin1(command);
    }
}

void TestGdbLateAnswers::sessionEndsWhereGdbIs()
{
    QFETCH(QString, held);
    QVERIFY(!m_reference.isEmpty());
    const QStringList ended = session(held, m_reference).state;
    // The stand-in held the command once the program had started.
    QFile log(m_dir.filePath(QStringLiteral("commands%1.txt").arg(m_case)));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray mark = "\n#held " + held.toUtf8();
    QVERIFY2(log.readAll().contains(mark), qPrintable(held));
    QCOMPARE(ended, m_reference);
}

QTEST_GUILESS_MAIN(TestGdbLateAnswers)
#include "tst_gdblateanswers.moc"
