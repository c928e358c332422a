// Run control with real gdb on a program compiled at test time: a start to
// main, steps into, over and out of a recursive function, the frames and
// their arguments against the source's marker lines, the two threads, a
// jump to a later line and a stop of a running loop by SIGINT.

#include "debugger/host/gdbframe.h"
#include "debugger/host/gdbthread.h"
#include "support/path.h"
#include "tests/hostdebugger/testgdb.h"
#include "tests/hostdebugger/gdbsessionfixture.h"
#include "tests/testrequire.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace gdbsession;

// Each test makes its own host and debugger, so no gdb session carries over to the next; the
// compiled program, gdb's path and the marker table that initTestCase fills are shared. A test
// gives one run command, waits for the stop it causes, and only then reads frames or threads.
// Expected lines are looked up by marker, so the tests hold no line numbers of the program.
class TestGdbRunControl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void stepsAndFrames();
    void threads();
    void jumpToALaterLine();
    void startStoppingAtTheFirstStatement();
    void interruptARunningLoop();

private:
    // A session of the program, not yet running.
    bool begin(TestHost &host, TestDebugger &debugger, const QString &arguments = QString());
    // A session stopped at the first line of main.
    bool startAtMain(TestHost &host, TestDebugger &debugger, const QString &arguments = QString());
    // A marker that is not in the table gives 0, which is no source line; initTestCase tests for
    // that.
    int line(const char *marker) const { return m_lines.value(QLatin1String(marker)); }
    // The cast is unchecked and callers use the result at once, so call this only after a stop
    // that has frames. It is asked for again after every step instead of being kept.
    const GDBFrame *innermost(TestDebugger &debugger) const
    {
        return static_cast<const GDBFrame *>(debugger.frame(0));
    }

    // Holds the program and its source for all tests, and deletes them when the test object goes.
    QTemporaryDir m_dir;
    QString m_gdb;
    QString m_program;
    QString m_source;
    QMap<QString, int> m_lines;
};

void TestGdbRunControl::initTestCase()
{
    const QString gcc = testrequire::requireProgram(QStringLiteral("gcc"), QStringLiteral("gcc"));
    m_gdb = gdbsession::requireGdb();
    // A helper cannot return from its caller, so an empty path has to end the function here.
    if (gcc.isEmpty() || m_gdb.isEmpty())
        return;
    QVERIFY(m_dir.isValid());
    const QString error = buildSessionProgram(gcc, QFINDTESTDATA("data/session.c"), m_dir.path());
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The copy in the temporary directory is the source gdb knows: breakpoints are set by this
    // path and the frames' files are compared with it.
    m_source = m_dir.filePath(QStringLiteral("session.c"));
    m_program = m_dir.filePath(QStringLiteral("session"));
    m_lines = markerLines(m_source);
    QVERIFY(line("first") > 0 && line("base") > 0 && line("worker") > 0 && line("spin") > 0);
}

bool TestGdbRunControl::begin(TestHost &host, TestDebugger &debugger, const QString &arguments)
{
    host.system.programPath = m_program;
    host.set("gdb_executable", m_gdb);
    // A user's own gdbinit could change how gdb runs or stops, and so the results.
    host.set("load_gdbinit", QStringLiteral("No"));
    if (!arguments.isEmpty())
        host.set("debug_command_arguments", arguments);
    // The program, gdb and the arguments are set in the host by now, before the session starts. A
    // failure comes back as text and is printed, because the caller sees only false.
    const QString failure = debugger.startFor(host);
    if (!failure.isEmpty()) {
        qWarning("%s", qPrintable(failure));
        return false;
    }
    return true;
}

bool TestGdbRunControl::startAtMain(TestHost &host, TestDebugger &debugger, const QString &arguments)
{
    if (!begin(host, debugger, arguments))
        return false;
    debugger.start(QStringLiteral("main"), false);
    // The frame count is checked as well, so that after true innermost() has a frame to return.
    return debugger.waitForStop(20000) && debugger.frameCount() > 0;
}

void TestGdbRunControl::stepsAndFrames()
{
    TestHost host;
    // The debugger is given the host's address, so the host is declared first and destroyed last.
    TestDebugger debugger(&host);
    QVERIFY(startAtMain(host, debugger));
    QCOMPARE(innermost(debugger)->function(), QStringLiteral("main"));
    QCOMPARE(innermost(debugger)->line(), line("first"));
    QCOMPARE(innermost(debugger)->file(), m_source);
    // An index past either end gives null.
    QCOMPARE(debugger.frame(-1), nullptr);
    QCOMPARE(debugger.frame(debugger.frameCount()), nullptr);
    // The outermost frame has nothing to finish into.
    QVERIFY_THROWS_EXCEPTION(HException, debugger.stepOut());

    debugger.stepOver(false);
    QVERIFY(debugger.waitForStop(10000));
    QCOMPARE(innermost(debugger)->line(), line("print"));
    for (int step = 0; step < 2; ++step) {
        debugger.stepOver(false);
        QVERIFY(debugger.waitForStop(10000));
    }
    QCOMPARE(innermost(debugger)->line(), line("depth"));
    debugger.stepInto(false);
    QVERIFY(debugger.waitForStop(10000));
    QCOMPARE(innermost(debugger)->function(), QStringLiteral("depth"));
    QCOMPARE(innermost(debugger)->line(), line("entry"));
    QCOMPARE(debugger.frameCount(), 2);
    // The list is in parentheses because the macro would otherwise split it at its commas; braces
    // do not prevent that.
    QCOMPARE(innermost(debugger)->arguments(), (QList<QPair<QString, QString>>{{QStringLiteral("n"), QStringLiteral("3")}}));
    // The caller selected (as in the Call Stack): Step Out still leaves the
    // innermost frame (finishing main would be refused).
    debugger.selectFrame(static_cast<GDBFrame *>(debugger.frame(1)));
    debugger.stepOut();
    QVERIFY(debugger.waitForStop(10000));
    QCOMPARE(innermost(debugger)->function(), QStringLiteral("main"));
    // Finishing depth(3) runs the deeper calls to their end too, so a single Step Out goes from
    // two frames to one.
    QCOMPARE(debugger.frameCount(), 1);
}

void TestGdbRunControl::threads()
{
    TestHost host;
    TestDebugger debugger(&host);
    QVERIFY(startAtMain(host, debugger));
    // Both breakpoints are set before the program goes on: the first go() ends at the bottom of
    // the recursion, the second in the worker.
    QCOMPARE(debugger.executeCommand(QStringLiteral("-break-insert %1:%2").arg(m_source).arg(line("base"))),
             QStringLiteral("done"));
    QCOMPARE(debugger.executeCommand(QStringLiteral("-break-insert %1:%2").arg(m_source).arg(line("worker"))),
             QStringLiteral("done"));
    debugger.go(0);
    QVERIFY(debugger.waitForStop(10000));
    // depth(3) .. depth(0) and main.
    QCOMPARE(debugger.frameCount(), 5);
    QCOMPARE(innermost(debugger)->line(), line("base"));
    QCOMPARE(innermost(debugger)->file(), m_source);
    // Levels count from the innermost frame and n falls by one with each call, so the two are
    // equal: level 0 is depth(0), level 3 is depth(3). Level 4 is main and is left out.
    for (int level = 0; level < 4; ++level) {
        const auto *frame = static_cast<const GDBFrame *>(debugger.frame(level));
        QCOMPARE(frame->level(), QString::number(level));
        QCOMPARE(frame->arguments().value(0).second, QString::number(level));
    }
    QString file;
    Path path;
    QString function;
    int frameLine = 0;
    quint64 pc = 0;
    // Starts at 1, so a call that left it alone could not pass for one that reported a stack
    // pointer of 0.
    quint64 second = 1;
    QVERIFY(debugger.frameLocation(debugger.frame(1), file, path, function, frameLine, pc, second));
    QCOMPARE(function, QStringLiteral("depth"));
    QVERIFY(pc != 0);
    // The second address is the frame's stack pointer: callers' lie higher,
    // and each call of the recursion takes the same stack.
    QCOMPARE(second, static_cast<const GDBFrame *>(debugger.frame(1))->stackPointer());
    QList<quint64> pointers;
    for (int level = 0; level < 5; ++level)
        pointers << static_cast<const GDBFrame *>(debugger.frame(level))->stackPointer();
    for (int level = 0; level < 4; ++level)
        QVERIFY2(pointers[level] != 0 && pointers[level] < pointers[level + 1], qPrintable(QString::number(level)));
    // Only levels 1 to 3 are used, all of them depth waiting in its recursive call. With pointers
    // 1000, 1048 and 1096 both differences would be 48.
    QCOMPARE(pointers[2] - pointers[1], pointers[3] - pointers[2]);

    debugger.go(0);
    QVERIFY(debugger.waitForStop(10000));
    QCOMPARE(innermost(debugger)->function(), QStringLiteral("worker"));
    QCOMPARE(debugger.threadCount(), 2);
    for (int index = 0; index < debugger.threadCount(); ++index) {
        const auto *thread = static_cast<const GDBThread *>(debugger.thread(index));
        QVERIFY2(!thread->targetId().isEmpty() && !thread->targetId().startsWith(QLatin1String("Thread ")),
                 qPrintable(thread->targetId()));
        // A breakpoint hit by one thread stops both.
        QCOMPARE(thread->text(3), QStringLiteral("stopped"));
    }
    QVERIFY(debugger.currentThread());
    // The other thread, selected, lists its own frames: main's.
    auto *other = static_cast<GDBThread *>(debugger.thread(0) == debugger.currentThread() ? debugger.thread(1)
                                                                                          : debugger.thread(0));
    debugger.selectThread(other);
    QCOMPARE(debugger.currentThread(), other);
    QVERIFY(debugger.frameCount() > 0);
    // The breakpoint stopped the worker, so frames still showing it would mean the list had not
    // followed the selection.
    QVERIFY(innermost(debugger)->function() != QLatin1String("worker"));
}

void TestGdbRunControl::jumpToALaterLine()
{
    TestHost host;
    TestDebugger debugger(&host);
    QVERIFY(startAtMain(host, debugger));
    QVERIFY(debugger.setNextStatement(QString(), Path(m_source), line("depth")));
    QCOMPARE(innermost(debugger)->line(), line("depth"));
    QCOMPARE(innermost(debugger)->function(), QStringLiteral("main"));
    // The print was jumped over.
    pollUntil(debugger, [] { return false; }, 200);
    // The condition polled above is never true, so that call is a plain wait of 200 ms in which
    // late output could still arrive.
    QVERIFY(!debugger.output.contains(QLatin1String("abc")));
    // No code at all: false, and no jump.
    QVERIFY(!debugger.setNextStatement(QString(), Path(m_source), 100000));
    QCOMPARE(innermost(debugger)->line(), line("depth"));
}

void TestGdbRunControl::startStoppingAtTheFirstStatement()
{
    TestHost host;
    TestDebugger debugger(&host);
    QVERIFY(begin(host, debugger));
    // With no function named, the flag alone asks for the stop, which is at the same line as a
    // start to main.
    debugger.start(QString(), true);
    QVERIFY(debugger.waitForStop(20000));
    QCOMPARE(innermost(debugger)->function(), QStringLiteral("main"));
    QCOMPARE(innermost(debugger)->line(), line("first"));
}

void TestGdbRunControl::interruptARunningLoop()
{
    TestHost host;
    TestDebugger debugger(&host);
    QVERIFY(startAtMain(host, debugger, QStringLiteral("session spin")));
    debugger.go(0);
    // The program's first output shows that it is running before input is sent, and the echo that
    // it has read the input before it is interrupted.
    QVERIFY(pollUntil(debugger, [&] { return debugger.output.contains(QLatin1String("abc")); }));
    debugger.targetInput(QStringLiteral("x\n"));
    QVERIFY(pollUntil(debugger, [&] { return debugger.output.contains(QLatin1String("got:x")); }));
    QVERIFY(!debugger.isStopped());
    // The signal may still find the program finishing its output: it is
    // let run on into the loop then.
    for (int attempt = 0; attempt < 5; ++attempt) {
        debugger.stop();
        QVERIFY(debugger.waitForStop(10000));
        // A stop inside a library call has another innermost function. The program then runs 100
        // ms more before the next of at most five tries; a stop in main leaves the loop still
        // stopped, so its frames can be read below.
        if (innermost(debugger)->function() == QLatin1String("main"))
            break;
        debugger.go(0);
        pollUntil(debugger, [] { return false; }, 100);
    }
    QCOMPARE(innermost(debugger)->function(), QStringLiteral("main"));
    QCOMPARE(innermost(debugger)->line(), line("spin"));
}

// Creates an application object without a GUI.
QTEST_GUILESS_MAIN(TestGdbRunControl)
#include "tst_gdbruncontrol.moc"
