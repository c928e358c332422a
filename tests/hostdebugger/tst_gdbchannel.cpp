// The command channel to gdb and the start of a session, against a fake
// gdb (a python script given as the project's gdb) that replays scripted
// transcripts: asynchronous records, errors, split lines, silence, gdb
// dying, malformed and endless output, late answers and refused commands.

#include "debugger/expressions/debugvalue.h"
#include "debugger/host/gdbbreakpoint.h"
#include "debugger/host/gdbcommandtext.h"
#include "debugger/host/gdbframe.h"
#include "debugger/host/gdbmiresult.h"
#include "debugger/host/gdbthread.h"
#include "debugger/host/gdbwaitdisplay.h"
#include "debugger/symbolic/debugcontext.h"
#include "tests/childprocesses.h"
#include "tests/dwarf/recordingbuilder.h"
#include "tests/hostdebugger/fakegdbfixture.h"
#include "support/hexception.h"
#include "support/path.h"
#include "tests/peakresident.h"
#include "tests/testrequire.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <memory>

using namespace gdbsession;

namespace {

class StopCounter : public QObject
{
    Q_OBJECT
public:
    int stops = 0;
public Q_SLOTS:
    void debugStopClicked() { ++stops; }
};

// What a deep line or a flood may add to the peak resident size. AddressSanitizer
// keeps freed memory in its quarantine and pads every allocation.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 maximumGrowthKilobytes = 1024 * 1024;
#else
constexpr qint64 maximumGrowthKilobytes = 100 * 1024;
#endif

} // namespace

class TestGdbChannel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void asynchronousRecordsBeforeTheAnswer();
    void errorAnswerCarriesItsMessage();
    void linesSplitAndWithCarriageReturns();
    void silenceTimesOutAndTheLateAnswerIsDropped();
    void unansweredCommandIsToldOnce_data();
    void unansweredCommandIsToldOnce();
    void gdbExitingAnswersAtOnce();
    void malformedOutput_data();
    void malformedOutput();
    void endlessLineEndsTheSession();
    void recordFloodHoldsNoCommandAndNoPoll();
    void endingAFloodingSessionTellsNothing();
    void floodWhileIdleEndsTheSession_data();
    void floodWhileIdleEndsTheSession();
    void floodWhileRunningEndsTheSession_data();
    void floodWhileRunningEndsTheSession();
    void burstsCaughtUpWithKeepTheSession();
    void gdbExitWhileRunningIsNoticed();
    void gdbKilledWhileStoppedIsToldOnce_data();
    void gdbKilledWhileStoppedIsToldOnce();
    void gdbExitDuringAReadIsToldOnce_data();
    void gdbExitDuringAReadIsToldOnce();
    void deepLineIsRefusedWithinItsBudget();
    void refusedCommands_data();
    void refusedCommands();
    void recordsChangeTheState();
    void streams();
    void nestedAccessStopsAndResumesOnce();
    void failedStopRestoresTheAccessDepth();
    void accessStopOnABreakpoint_data();
    void accessStopOnABreakpoint();
    void startFailures_data();
    void startFailures();
    void startCommands();
    void remoteStartCommands();
    void connectionWaitIsShown_data();
    void connectionWaitIsShown();
    void slowCommandWaitIsShown_data();
    void slowCommandWaitIsShown();
    void slowRefreshAfterAStopWaitsInLaterPolls_data();
    void slowRefreshAfterAStopWaitsInLaterPolls();
    void unacknowledgedStepWaitsInLaterPolls_data();
    void unacknowledgedStepWaitsInLaterPolls();
    void unacknowledgedBreakWaitsInLaterPolls_data();
    void unacknowledgedBreakWaitsInLaterPolls();
    void breakStopsARunThatGoesOn_data();
    void breakStopsARunThatGoesOn();
    void breakBeforeALateAcknowledgementWaitsForTheInterrupt();
    void stepOutAwaitsOneAnswer_data();
    void stepOutAwaitsOneAnswer();
    void windowCommandHoldsTheWindowAMoment_data();
    void windowCommandHoldsTheWindowAMoment();
    void stepWaitsAMomentForAWindowsLateAnswer();
    void startsBreakpointsWaitForTheirAnswers();
    void lateWritesAreCarriedOut_data();
    void lateWritesAreCarriedOut();
    void refusedWritesInTimeAreToldOnce();
    void lateChangeHasTheStopShownAgain_data();
    void lateChangeHasTheStopShownAgain();
    void answerAfterATimeOutShowsTheStopAgain_data();
    void answerAfterATimeOutShowsTheStopAgain();
    void programsEndSendsNothingMore_data();
    void programsEndSendsNothingMore();
    void stopEndsAGdbThatIgnoresIt_data();
    void stopEndsAGdbThatIgnoresIt();
    void lostBoardAsksNothingMore();
    void argumentsSplitBeforeTheirMacrosExpand();
    void localAttach();
    void stopListsThreadsAndFrames();
    void commandTexts_data();
    void commandTexts();

private:
    // A session of the fake gdb with the rules (a JSON list) and property
    // settings ("key=value"); empty on success, else the failure.
    QString startFake(TestHost &host, TestDebugger &debugger, const QByteArray &rules,
                      const QStringList &settings = QStringList());
    QStringList sentCommands() const;

    QTemporaryDir m_dir;
    FakeGdb m_fake;
};

void TestGdbChannel::initTestCase()
{
    REQUIRE_PROGRAM(QStringLiteral("python3"), QStringLiteral("python3"));
    QVERIFY(m_dir.isValid());
    QVERIFY(m_fake.prepare(QFINDTESTDATA("data/fakegdb.py"), m_dir));
}

QString TestGdbChannel::startFake(TestHost &host, TestDebugger &debugger, const QByteArray &rules,
                                  const QStringList &settings)
{
    return m_fake.start(host, debugger, rules, settings);
}

QStringList TestGdbChannel::sentCommands() const
{
    return m_fake.sentCommands();
}

void TestGdbChannel::asynchronousRecordsBeforeTheAnswer()
{
    TestHost host;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, R"([{"match": "-probe", "reply": [
        "=thread-group-started,id=\"i1\",pid=\"4242\"",
        "=thread-created,id=\"1\",group-id=\"i1\"",
        "=library-loaded,id=\"/lib/x.so\"",
        "*running,thread-id=\"all\"",
        "~\"console text\\n\"",
        "{token}^done,value=\"42\""]}])"),
             QString());
    GDBMIResult results;
    QCOMPARE(debugger.executeCommand(QStringLiteral("-probe"), &results), QStringLiteral("done"));
    QCOMPARE(results.stringValue(u"value"), QStringLiteral("42"));
    QCOMPARE(debugger.programProcessId(), quint64(4242));
    QCOMPARE(debugger.threadCount(), 1);
    QVERIFY(debugger.librariesLoaded());
    QVERIFY(!debugger.stoppedFlag());
    QVERIFY(host.panes.console().contains(QStringLiteral("console text\n")));
}

void TestGdbChannel::errorAnswerCarriesItsMessage()
{
    TestHost host;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, R"([{"match": "-probe", "reply": ["{token}^error,msg=\"No symbol \\\"x\\\".\""]}])"),
             QString());
    GDBMIResult results;
    QCOMPARE(debugger.executeCommand(QStringLiteral("-probe"), &results), QStringLiteral("error"));
    QCOMPARE(results.stringValue(u"msg"), QStringLiteral("No symbol \"x\"."));
}

void TestGdbChannel::linesSplitAndWithCarriageReturns()
{
    TestHost host;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, R"([{"match": "-probe", "pause": 0.2,
        "chunks": ["~\"par", "t\\n\"\r\n{token}^do", "ne,v=\"1\"\r\n"]}])"),
             QString());
    GDBMIResult results;
    QCOMPARE(debugger.executeCommand(QStringLiteral("-probe"), &results), QStringLiteral("done"));
    QCOMPARE(results.stringValue(u"v"), QStringLiteral("1"));
    QVERIFY(host.panes.console().endsWith(QStringLiteral("part\n")));
}

void TestGdbChannel::silenceTimesOutAndTheLateAnswerIsDropped()
{
    TestHost host;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, R"([
        {"match": "-slow", "delay": 0.8, "reply": ["{token}^done,value=\"late\""]},
        {"match": "-next", "delay": 0.9, "reply": ["{token}^done,value=\"mine\""]}])"),
             QString());
    debugger.setCommandTimeout(300);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(debugger.executeCommand(QStringLiteral("-slow")), QStringLiteral("timeout"));
    QVERIFY(timer.elapsed() < 3000);
    QVERIFY(!debugger.isAnswering());
    // Until gdb answers, a command is not sent at all.
    QCOMPARE(debugger.executeCommand(QStringLiteral("-next")), QStringLiteral("timeout"));
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-next")), QStringList());
    // The late "done" of -slow shows gdb answers again; it answers nothing.
    QVERIFY(pollUntil(debugger, [&] { return debugger.isAnswering(); }));
    debugger.setCommandTimeout(5000);
    GDBMIResult results;
    QCOMPARE(debugger.executeCommand(QStringLiteral("-next"), &results), QStringLiteral("done"));
    QCOMPARE(results.stringValue(u"value"), QStringLiteral("mine"));
    QCOMPARE(debugger.errors, QStringList{QStringLiteral("gdb did not answer -slow within 0.3 s")});
}

void TestGdbChannel::unansweredCommandIsToldOnce_data()
{
    QTest::addColumn<bool>("window");
    QTest::addColumn<bool>("endSession");
    QTest::newRow("no window: reported as an error") << false << false;
    QTest::newRow("window, the session kept") << true << false;
    QTest::newRow("window, the session ended") << true << true;
}

// A gdb that stops answering costs one time-out: the user hears of it once
// (asked whether to end the session when a window can ask), and every later
// command of the action, and of the next, fails at once, unsent. With a
// window the command holds it a moment only: its answer is then awaited
// beside the window (nothing is sent meanwhile) until the time-out.
void TestGdbChannel::unansweredCommandIsToldOnce()
{
    QFETCH(bool, window);
    QFETCH(bool, endSession);
    TestHost host;
    StopCounter stops;
    if (window)
        host.window = &stops;
    host.questions.endSession = endSession;
    TestDebugger debugger(&host);
    // The program stopped at main ("-make" reports it): the start is over.
    QCOMPARE(startFake(host, debugger, R"([{"match": "-make", "reply": ["*stopped,thread-id=\"1\"", "{token}^done"]},
        {"match": "-stack-list-frames", "delay": 3600}])"), QString());
    QCOMPARE(debugger.executeCommand(QStringLiteral("-make")), QStringLiteral("done"));
    const int timeout = 2000;
    debugger.setCommandTimeout(timeout);
    QElapsedTimer timer;
    timer.start();
    if (window) {
        QCOMPARE(debugger.executeCommand(QStringLiteral("-stack-list-frames")), QStringLiteral("deferred"));
        QVERIFY2(timer.elapsed() >= GDBWaitDisplay::shownAfter && timer.elapsed() < timeout,
                 qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(host.questions.backgroundWaits,
                 QStringList{QStringLiteral("Waiting for gdb to answer -stack-list-frames...")});
        QCOMPARE(debugger.executeCommand(QStringLiteral("-thread-info")), QStringLiteral("busy"));
        QVERIFY2(host.statusLines.contains(
                     QStringLiteral("gdb has not answered -stack-list-frames yet: -thread-info was not sent")),
                 qPrintable(host.statusLines.join(u'|')));
        QVERIFY(QTest::qWaitFor([&] { return !debugger.isAnswering(); }, 3 * timeout));
        QCOMPARE(host.questions.backgroundWaits,
                 (QStringList{QStringLiteral("Waiting for gdb to answer -stack-list-frames..."),
                              QStringLiteral("ended")}));
    } else {
        QCOMPARE(debugger.executeCommand(QStringLiteral("-stack-list-frames")), QStringLiteral("timeout"));
    }
    QVERIFY(timer.elapsed() >= timeout);
    const QString message = QStringLiteral("gdb did not answer -stack-list-frames within 2 s");
    // The next action: its commands and its wait for a stop give up at once.
    timer.restart();
    QCOMPARE(debugger.executeCommand(QStringLiteral("-thread-info")), QStringLiteral("timeout"));
    QCOMPARE(debugger.executeCommand(QStringLiteral("-data-evaluate-expression x")), QStringLiteral("timeout"));
    QVERIFY(!debugger.waitForRun(timeout));
    QVERIFY2(timer.elapsed() < timeout / 2, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(sentCommands().filter(QStringLiteral("-thread-info")), QStringList());
    // The window's status line names what was not sent.
    QVERIFY2(host.statusLines.contains(QStringLiteral("gdb is not answering: -thread-info was not sent")),
             qPrintable(host.statusLines.join(u'|')));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (window) {
        QCOMPARE(host.questions.endOffers, QStringList{message});
        QVERIFY(debugger.errors.isEmpty());
    } else {
        QCOMPARE(debugger.errors, QStringList{message});
        QVERIFY(host.questions.endOffers.isEmpty());
    }
    QCOMPARE(stops.stops, endSession ? 1 : 0);
    // Ending the session does not wait for a gdb that does not answer.
    timer.restart();
    debugger.stopDebugger();
    QVERIFY2(timer.elapsed() < timeout, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!debugger.process());
    QCOMPARE(debugger.errors.size() + host.questions.endOffers.size(), 1);
}

void TestGdbChannel::gdbExitingAnswersAtOnce()
{
    TestHost host;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, R"([{"match": "-die", "reply": ["~\"bye\""], "exit": true}])"), QString());
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(debugger.executeCommand(QStringLiteral("-die")), QStringLiteral("gdb-stopped"));
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(debugger.executeCommand(QStringLiteral("-after")), QStringLiteral("write-failed"));
}

void TestGdbChannel::malformedOutput_data()
{
    QTest::addColumn<QByteArray>("rules");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("nextAnswer");
    QTest::newRow("garbage") << QByteArray(R"([{"match": "-probe", "reply": ["^^^", "*stopped,[[[", "=,,,",
        "~\"unclosed", "12345", "&", "{token}^done"]}])") << "done" << "done";
    QTest::newRow("unbalanced brackets") << QByteArray(
        R"([{"match": "-probe", "reply": ["*stopped,frame={a=[{b=\"c\"}", "{token}^done,a={b=[\"c\""]}])")
                                         << "done" << "done";
    // No answer comes: the next command is not sent.
    QTest::newRow("a megabyte without a line feed") << QByteArray(
        R"([{"match": "-probe", "raw": "x", "repeat": 1048576}, {"match": "-next", "reply": ["", "{token}^done"]}])")
                                                    << "timeout" << "timeout";
    QTest::newRow("a megabyte line, then the answer") << QByteArray(
        R"([{"match": "-probe", "raw": "x", "repeat": 1048576, "tail": "\n{token}^done\n"}])") << "done" << "done";
}

void TestGdbChannel::malformedOutput()
{
    QFETCH(QByteArray, rules);
    QFETCH(QString, answer);
    QFETCH(QString, nextAnswer);
    TestHost host;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, rules), QString());
    debugger.setCommandTimeout(2000);
    QCOMPARE(debugger.executeCommand(QStringLiteral("-probe")), answer);
    QCOMPARE(debugger.executeCommand(QStringLiteral("-next")), nextAnswer);
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-next")).size(), nextAnswer == QLatin1String("done") ? 1 : 0);
}

void TestGdbChannel::endlessLineEndsTheSession()
{
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    const qsizetype chunk = 1 << 20;
    QCOMPARE(startFake(host, debugger,
                       QStringLiteral(R"([{"match": "-probe", "raw": "%1", "repeat": %2}])")
                           .arg(QString(chunk, u'y'))
                           .arg(GDBHostDebugger::maximumLineLength / chunk + 2)
                           .toUtf8()),
             QString());
    // Waited for in full: the line is read within the command's own wait
    // (a window's command would be left to the later polls after a moment).
    QCOMPARE(debugger.executeWaited(QStringLiteral("-probe")), QStringLiteral("gdb-stopped"));
    QCOMPARE(debugger.errors, QStringList{QStringLiteral("gdb output line too long")});
    QCoreApplication::processEvents();
    QCOMPARE(window.stops, 1);
}

void TestGdbChannel::recordFloodHoldsNoCommandAndNoPoll()
{
    TestHost host;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, R"([{"match": "-probe", "flood": "=thread-group-added,id=\"i9\""}])"),
             QString());
    debugger.setCommandTimeout(300);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(debugger.executeCommand(QStringLiteral("-probe")), QStringLiteral("timeout"));
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    for (int n = 0; n < 5; ++n) {
        timer.restart();
        debugger.poll();
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        // Stopped: the lists are asked for again, each command timing out.
        timer.restart();
        QVERIFY(debugger.isStopped());
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    }
    // The flood never ends by itself: the session's end must not wait for it.
    debugger.process()->kill();
    debugger.process()->waitForFinished(1000);
}

// gdb writing without end reads no more commands: the session's end waits
// one time-out for "-gdb-exit" and no more, and tells nothing.
void TestGdbChannel::endingAFloodingSessionTellsNothing()
{
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, R"([{"match": "-flood", "reply": ["{token}^done"], "flood": "~\"x\""}])"),
             QString());
    QCOMPARE(debugger.executeCommand(QStringLiteral("-flood")), QStringLiteral("done"));
    const int timeout = 1000;
    debugger.setCommandTimeout(timeout);
    QElapsedTimer timer;
    timer.start();
    debugger.stopDebugger();
    QVERIFY2(timer.elapsed() < 3 * timeout, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!debugger.process());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(host.questions.endOffers.isEmpty());
    QVERIFY(debugger.errors.isEmpty());
    QCOMPARE(window.stops, 0);
}

void TestGdbChannel::floodWhileIdleEndsTheSession_data()
{
    QTest::addColumn<QString>("flood");
    QTest::newRow("console output") << QStringLiteral(R"(~\"Reading symbols from a very long list of files...\\n\")");
    QTest::newRow("records") << QStringLiteral(R"(=thread-group-added,id=\"i9\")");
}

// gdb writing without end while nobody reads its records (the event loop
// moves its output into the process's buffer): past the cap the session
// ends with the message, and the memory stays bounded.
void TestGdbChannel::floodWhileIdleEndsTheSession()
{
    QFETCH(QString, flood);
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger,
                       QStringLiteral(R"([{"match": "-flood", "reply": ["{token}^done"], "flood": "%1"}])")
                           .arg(flood)
                           .toUtf8()),
             QString());
    QCOMPARE(debugger.executeCommand(QStringLiteral("-flood")), QStringLiteral("done"));
    QVERIFY(peakresident::reset());
    const qint64 before = peakresident::kilobytes();
    QDeadlineTimer deadline(60000);
    while (window.stops == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCOMPARE(window.stops, 1);
    QCOMPARE(debugger.errors, QStringList{QStringLiteral("gdb output exceeds 64 MiB")});
    const qint64 growth = peakresident::kilobytes() - before;
    QVERIFY2(growth < 2 * GDBHostDebugger::maximumHeldOutput / 1024 + maximumGrowthKilobytes,
             qPrintable(QStringLiteral("%1 kB").arg(growth)));
    // Nothing more is read or kept, and the session ends without a word more.
    QVERIFY(debugger.process()->state() != QProcess::Running);
    QCOMPARE(debugger.process()->bytesAvailable(), 0);
    QCOMPARE(debugger.executeCommand(QStringLiteral("-after")), QStringLiteral("write-failed"));
    debugger.stopDebugger();
    QCOMPARE(debugger.errors.size(), 1);
}

void TestGdbChannel::floodWhileRunningEndsTheSession_data()
{
    floodWhileIdleEndsTheSession_data();
}

// gdb writing without end while the program runs and the window's timer
// polls: every poll runs out its slice with output waiting, so the
// debugger never catches up; once it has taken the cap's worth that way
// the session ends with the message, and the memory stays bounded. The
// panes are emptied between polls as the window's line limit would.
void TestGdbChannel::floodWhileRunningEndsTheSession()
{
    QFETCH(QString, flood);
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger,
                       QStringLiteral(R"([{"match": "-exec-run", "reply": ["{token}^running", "*running,thread-id=\"all\""], "flood": "%1"}])")
                           .arg(flood)
                           .toUtf8()),
             QString());
    QCOMPARE(debugger.executeCommand(QStringLiteral("-exec-run")), QStringLiteral("running"));
    QVERIFY(!debugger.stoppedFlag());
    QVERIFY(peakresident::reset());
    const qint64 before = peakresident::kilobytes();
    QDeadlineTimer deadline(120000);
    while (window.stops == 0 && !deadline.hasExpired()) {
        debugger.poll();
        host.panes.clear();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCOMPARE(window.stops, 1);
    QCOMPARE(debugger.errors, QStringList{QStringLiteral("gdb output exceeds 64 MiB")});
    const qint64 growth = peakresident::kilobytes() - before;
    QVERIFY2(growth < 2 * GDBHostDebugger::maximumHeldOutput / 1024 + maximumGrowthKilobytes,
             qPrintable(QStringLiteral("%1 kB").arg(growth)));
    QVERIFY(debugger.process()->state() != QProcess::Running);
    QCOMPARE(debugger.process()->bytesAvailable(), 0);
    debugger.poll();
    QCOMPARE(debugger.executeCommand(QStringLiteral("-after")), QStringLiteral("write-failed"));
    debugger.stopDebugger();
    QCOMPARE(debugger.errors.size(), 1);
}

// Two bursts of 40 MiB each, together past the cap but more than ten
// seconds apart: the polls catch up with the first before the second
// comes, and neither rule counts the two together, so the session goes on.
void TestGdbChannel::burstsCaughtUpWithKeepTheSession()
{
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    const QString burst = QStringLiteral(R"("reply": ["{token}^done"], "raw": "~\"%1\\n\"\n", "repeat": %2, "tail": "~\"burst end\\n\"\n")")
                              .arg(QString(1000, u'x'))
                              .arg(40 * 1024);
    QCOMPARE(startFake(host, debugger,
                       QStringLiteral(R"([{"match": "-burst-later", "delay": 10.5, %1}, {"match": "-burst", %1}])")
                           .arg(burst)
                           .toUtf8()),
             QString());
    for (const char *command : {"-burst", "-burst-later"}) {
        // Waited for in full, as the session's own steps are (a window's
        // command would be awaited beside the window after a moment).
        QCOMPARE(debugger.executeWaited(QString::fromLatin1(command)), QStringLiteral("done"));
        QDeadlineTimer deadline(120000);
        bool ended = false;
        while (!ended && window.stops == 0 && !deadline.hasExpired()) {
            debugger.poll();
            ended = host.panes.console().contains(QStringLiteral("burst end"));
            host.panes.clear();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QVERIFY2(ended, qPrintable(debugger.errors.join(u'|')));
    }
    QCOMPARE(debugger.errors, QStringList());
    QCOMPARE(window.stops, 0);
    QCOMPARE(debugger.executeCommand(QStringLiteral("-probe")), QStringLiteral("done"));
    debugger.stopDebugger();
}

namespace {

// Waits until the process has exited: a zombie its parent has not reaped
// yet, or gone (reaped at once by a SIGCHLD handler).
bool waitForExit(qint64 pid)
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        // "pid (name) S ...": the state follows the name's closing bracket.
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        if (close >= 0 && text.mid(close + 2, 1) == "Z")
            return true;
        QThread::msleep(10);
    }
    return false;
}

} // namespace

void TestGdbChannel::gdbExitWhileRunningIsNoticed()
{
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, R"([{"match": "-exec-continue", "stderr": "fake gdb: out of luck\n",
        "reply": ["{token}^running", "*running,thread-id=\"all\""], "exit": true, "status": 3}])"),
             QString());
    QCOMPARE(debugger.executeCommand(QStringLiteral("-exec-continue")), QStringLiteral("running"));
    QVERIFY(!debugger.stoppedFlag());
    // gdb is gone (a zombie nobody reaped yet) before the window's timer
    // polls.
    QVERIFY(waitForExit(debugger.process()->processId()));
    debugger.poll();
    debugger.poll();
    QVERIFY(debugger.stoppedFlag());
    QVERIFY(debugger.isStopped());
    // The window ends the session and then shows the message, with what
    // gdb said last on its standard error.
    QVERIFY(debugger.errors.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(window.stops, 1);
    QCOMPARE(debugger.errors,
             QStringList{QStringLiteral("gdb exited unexpectedly (exit status 3):\nfake gdb: out of luck")});
    // Told once: later polls and commands add nothing.
    debugger.poll();
    QVERIFY(debugger.isStopped());
    QCOMPARE(debugger.executeCommand(QStringLiteral("-after")), QStringLiteral("write-failed"));
    QCoreApplication::processEvents();
    QCOMPARE(debugger.errors.size(), 1);
    QCOMPARE(window.stops, 1);
    // The window's stop ends the session without a word more.
    debugger.stopDebugger();
    QCOMPARE(debugger.errors.size(), 1);
}

// gdb killed while the program is stopped, when nothing polls: the event
// loop alone notices it, or a step is the first to meet its end. Either
// way the window's stop comes first and then the one message; the step
// adds no failure of its own.
void TestGdbChannel::gdbKilledWhileStoppedIsToldOnce_data()
{
    QTest::addColumn<bool>("stepFirst");
    QTest::newRow("noticed by the event loop") << false;
    QTest::newRow("met by a step") << true;
}

void TestGdbChannel::gdbKilledWhileStoppedIsToldOnce()
{
    QFETCH(bool, stepFirst);
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, "[]"), QString());
    QVERIFY(debugger.isStopped());
    const qint64 gdb = debugger.process()->processId();
    QCOMPARE(::kill(pid_t(gdb), SIGKILL), 0);
    QVERIFY(waitForExit(gdb));
    const QString told = QStringLiteral("gdb exited unexpectedly (killed by a signal)");
    if (!stepFirst) {
        QTRY_COMPARE_WITH_TIMEOUT(window.stops, 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(debugger.errors, QStringList{told}, 10000);
    }
    QString failure;
    try {
        debugger.stepOver(false);
    } catch (const HException &exception) {
        failure = exception.text();
    }
    QCOMPARE(failure, QString());
    QTRY_COMPARE_WITH_TIMEOUT(debugger.errors, QStringList{told}, 10000);
    QCOMPARE(window.stops, 1);
    QVERIFY(debugger.isStopped());
}

void TestGdbChannel::gdbExitDuringAReadIsToldOnce_data()
{
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("command");
    QTest::newRow("memory") << QStringLiteral("memory") << QStringLiteral("-data-read-memory-bytes");
    QTest::newRow("register") << QStringLiteral("register") << QStringLiteral("-data-list-register-values");
    QTest::newRow("value") << QStringLiteral("value") << QStringLiteral("-var-create");
}

void TestGdbChannel::gdbExitDuringAReadIsToldOnce()
{
    QFETCH(QString, read);
    QFETCH(QString, command);
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger,
                       QStringLiteral(R"([{"match": "-data-list-register-names",
                           "reply": ["{token}^done,register-names=[\"r0\",\"sp\"]"]},
                           {"match": "%1", "exit": true, "status": 4}])")
                           .arg(command)
                           .toUtf8()),
             QString());
    const auto readOnce = [&] {
        unsigned char bytes[4] = {};
        quint64 value = 0;
        if (read == QLatin1String("memory"))
            return debugger.readMemory(0x1000, 4, bytes);
        if (read == QLatin1String("register"))
            return debugger.registersOfGroup(QStringLiteral("CPU"))->size() == 2
                   && debugger.readRegister(nullptr, 1, 4, true, value);
        return !debugger.evaluateExpression(QStringLiteral("x")).isEmpty();
    };
    QVERIFY(!readOnce());
    QVERIFY(!readOnce());
    QCoreApplication::processEvents();
    QCOMPARE(debugger.errors, QStringList{QStringLiteral("gdb exited unexpectedly (exit status 4)")});
    QCOMPARE(window.stops, 1);
    QVERIFY(debugger.isStopped());
}

// One line of 15 MB nested 400 deep, repeated: its tree would take
// gigabytes; it is refused at the node budget and the session goes on.
void TestGdbChannel::deepLineIsRefusedWithinItsBudget()
{
    TestHost host;
    TestDebugger debugger(&host);
    const QString unit = QString(400, u'[') + QString(400, u']') + u',';
    const int repeat = int(15'000'000 / unit.size());
    QCOMPARE(startFake(host, debugger,
                       QStringLiteral(R"([{"match": "-deep", "chunks": ["{token}^done,v=["], "raw": "%1",
                           "repeat": %2, "tail": "[]]\n"}])")
                           .arg(unit)
                           .arg(repeat)
                           .toUtf8()),
             QString());
    QVERIFY(peakresident::reset());
    const qint64 before = peakresident::kilobytes();
    QVERIFY(before > 0);
    GDBMIResult results;
    QCOMPARE(debugger.executeCommand(QStringLiteral("-deep"), &results), QStringLiteral("record-too-large"));
    const qint64 growth = peakresident::kilobytes() - before;
    QVERIFY2(growth < maximumGrowthKilobytes, qPrintable(QStringLiteral("%1 kB").arg(growth)));
    QCOMPARE(results.entryCount(), 0);
    QCOMPARE(debugger.executeCommand(QStringLiteral("-next")), QStringLiteral("done"));
    QVERIFY(debugger.errors.isEmpty());
}

void TestGdbChannel::refusedCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("line feed in a watch expression") << QStringLiteral("-var-create - * \"a\n-gdb-exit\"");
    QTest::newRow("carriage return") << QStringLiteral("-data-evaluate-expression \"a\r-exec-run\"");
    QTest::newRow("NUL") << QStringLiteral("-data-evaluate-expression a") + QChar(0) + QStringLiteral("b");
}

void TestGdbChannel::refusedCommands()
{
    QFETCH(QString, command);
    TestHost host;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, "[]"), QString());
    QCOMPARE(debugger.executeCommand(command), QStringLiteral("invalid-command"));
    QCOMPARE(debugger.executeCommand(QStringLiteral("-after")), QStringLiteral("done"));
    const QStringList sent = sentCommands();
    QCOMPARE(sent.last(), QStringLiteral("-after"));
    for (const QString &line : sent)
        QVERIFY2(!line.startsWith(QLatin1String("-var-create")) && !line.startsWith(QLatin1String("-data-eval"))
                     && !line.startsWith(QLatin1String("b")),
                 qPrintable(line));
}

void TestGdbChannel::recordsChangeTheState()
{
    TestHost host;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, R"([
        {"match": "-make", "reply": ["=thread-created,id=\"1\"", "=thread-created,id=\"2\"", "{token}^done"]},
        {"match": "-hit", "reply": ["*stopped,reason=\"breakpoint-hit\",bkptno=\"7\",thread-id=\"2\"", "{token}^done"]},
        {"match": "-other", "reply": ["*stopped,reason=\"breakpoint-hit\",bkptno=\"8\",thread-id=\"9\"", "{token}^done"]},
        {"match": "-gone", "reply": ["=thread-exited,id=\"2\"", "=thread-exited,id=\"77\"", "{token}^done"]}])"),
             QString());
    GDBBreakpoint *known =
        debugger.addBreakpoint(std::make_unique<GDBBreakpoint>(QStringLiteral("7"), QStringLiteral("0x401000")));
    QCOMPARE(debugger.executeCommand(QStringLiteral("-make")), QStringLiteral("done"));
    QCOMPARE(debugger.executeCommand(QStringLiteral("-hit")), QStringLiteral("done"));
    QCOMPARE(debugger.hitBreakpoints(), std::set<DebuggerBreakpoint *>{known});
    QVERIFY(debugger.currentThread());
    QCOMPARE(debugger.currentThread()->id(), QStringLiteral("2"));
    QCOMPARE(debugger.executeCommand(QStringLiteral("-gone")), QStringLiteral("done"));
    QCOMPARE(debugger.currentThread(), nullptr);
    QCOMPARE(debugger.threadCount(), 1);
    QCOMPARE(debugger.executeCommand(QStringLiteral("-other")), QStringLiteral("done"));
    QVERIFY(debugger.hitBreakpoints().empty());
    QCOMPARE(debugger.currentThread(), nullptr);
}

void TestGdbChannel::streams()
{
    const QByteArray rules = R"([{"match": "-probe", "reply": ["~\"a\\tb\\n\"", "@\"typed \\\"x\\\"\\n\"",
        "&\"remote out\\n\"", "{token}^done"]}])";
    TestHost host;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, rules, {QStringLiteral("gdb_debug_output=Yes")}), QString());
    QCOMPARE(debugger.executeCommand(QStringLiteral("-probe")), QStringLiteral("done"));
    QVERIFY(host.panes.console().endsWith(QStringLiteral("a\tb\n")));
    // Target output decoded; the log stream is a local session's own.
    QCOMPARE(debugger.output, QStringLiteral("typed \"x\"\n"));
    QVERIFY(host.panes.debug().contains(QStringLiteral("-probe\n")));
    QVERIFY(host.panes.debug().contains(QStringLiteral("< ~\"a\\tb\\n\"\n")));

    TestHost quiet;
    TestDebugger silent(&quiet);
    QCOMPARE(startFake(quiet, silent, rules, {QStringLiteral("gdb_console_output=No")}), QString());
    QCOMPARE(silent.executeCommand(QStringLiteral("-probe")), QStringLiteral("done"));
    QCOMPARE(quiet.panes.console(), QString());
    QCOMPARE(quiet.panes.debug(), QString());
}

namespace {

// A remote session whose program runs and stops when told.
const QByteArray remoteRunRules = R"([
    {"match": "-exec-continue", "reply": ["{token}^running", "*running,thread-id=\"all\""]},
    {"match": "-exec-interrupt", "reply": ["{token}^done", "*stopped,reason=\"signal-received\""]},
    {"match": "-go", "reply": ["{token}^running", "*running,thread-id=\"all\""]}])";

} // namespace

void TestGdbChannel::nestedAccessStopsAndResumesOnce()
{
    TestHost host;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, remoteRunRules,
                       {QStringLiteral("remote_target=host:1"), QStringLiteral("remote_protocol=GDB Server")}),
             QString());
    QCOMPARE(debugger.executeCommand(QStringLiteral("-go")), QStringLiteral("running"));
    QVERIFY(pollUntil(debugger, [&] { return !debugger.stoppedFlag(); }));
    debugger.beginDebugAccess();
    QVERIFY(debugger.stoppedFlag());
    debugger.beginDebugAccess();
    debugger.endDebugAccess();
    QVERIFY(debugger.stoppedFlag());
    debugger.endDebugAccess();
    QVERIFY(!debugger.stoppedFlag());
    QCOMPARE(debugger.accessDepth(), 0);
    const QStringList sent = sentCommands();
    QCOMPARE(sent.count(QStringLiteral("-exec-interrupt --all")), 1);
    QCOMPARE(sent.count(QStringLiteral("-exec-continue")), 1);
}

void TestGdbChannel::failedStopRestoresTheAccessDepth()
{
    TestHost host;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, R"([
        {"match": "-go", "reply": ["{token}^running", "*running,thread-id=\"all\""]},
        {"match": "-exec-interrupt", "reply": ["{token}^done"]}])",
                       {QStringLiteral("remote_target=host:1"), QStringLiteral("remote_protocol=GDB Server")}),
             QString());
    QCOMPARE(debugger.executeCommand(QStringLiteral("-go")), QStringLiteral("running"));
    debugger.setCommandTimeout(300);
    qsizetype interrupts = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        QVERIFY_THROWS_EXCEPTION(HException, debugger.beginDebugAccess());
        QCOMPARE(debugger.accessDepth(), 0);
        // Each access tried to stop the program again (and interrupted
        // again while it waited).
        const qsizetype sent = sentCommands().count(QStringLiteral("-exec-interrupt --all"));
        QVERIFY2(sent > interrupts, qPrintable(QString::number(sent)));
        interrupts = sent;
    }
    // The access's failure is the one told.
    QCOMPARE(debugger.errors, QStringList());
}

// The stop an access asks for, by where it lands: on a breakpoint's address
// (by the interrupt or by the breakpoint itself) the stop is the program's
// own and the access leaves it there; elsewhere the program runs on.
void TestGdbChannel::accessStopOnABreakpoint_data()
{
    QTest::addColumn<QByteArray>("stop");
    QTest::addColumn<bool>("onBreakpoint");
    QTest::newRow("interrupt at the breakpoint")
        << QByteArray(R"(*stopped,reason=\"signal-received\",signal-name=\"SIGINT\",frame={addr=\"0x00401000\"})")
        << true;
    QTest::newRow("breakpoint before the interrupt")
        << QByteArray(R"(*stopped,reason=\"breakpoint-hit\",bkptno=\"7\",frame={addr=\"0x00401000\"})") << true;
    QTest::newRow("interrupt elsewhere")
        << QByteArray(R"(*stopped,reason=\"signal-received\",signal-name=\"SIGINT\",frame={addr=\"0x00401004\"})")
        << false;
    QTest::newRow("another signal at the breakpoint")
        << QByteArray(R"(*stopped,reason=\"signal-received\",signal-name=\"SIGSEGV\",frame={addr=\"0x00401000\"})")
        << false;
}

void TestGdbChannel::accessStopOnABreakpoint()
{
    QFETCH(QByteArray, stop);
    QFETCH(bool, onBreakpoint);
    TestHost host;
    TestDebugger debugger(&host);
    const QByteArray rules = R"([
        {"match": "-exec-continue", "reply": ["{token}^running", "*running,thread-id=\"all\""]},
        {"match": "-exec-interrupt", "reply": ["{token}^done", ")" + stop + R"("]},
        {"match": "-go", "reply": ["{token}^running", "*running,thread-id=\"all\""]}])";
    QCOMPARE(startFake(host, debugger, rules,
                       {QStringLiteral("remote_target=host:1"), QStringLiteral("remote_protocol=GDB Server")}),
             QString());
    GDBBreakpoint *known =
        debugger.addBreakpoint(std::make_unique<GDBBreakpoint>(QStringLiteral("7"), QStringLiteral("0x401000")));
    QCOMPARE(debugger.executeCommand(QStringLiteral("-go")), QStringLiteral("running"));
    QVERIFY(pollUntil(debugger, [&] { return !debugger.stoppedFlag(); }));
    debugger.beginDebugAccess();
    debugger.endDebugAccess();
    QCOMPARE(debugger.stoppedFlag(), onBreakpoint);
    QCOMPARE(debugger.hitBreakpoints(),
             onBreakpoint ? std::set<DebuggerBreakpoint *>{known} : std::set<DebuggerBreakpoint *>{});
    QCOMPARE(sentCommands().count(QStringLiteral("-exec-continue")), onBreakpoint ? 0 : 1);
}

void TestGdbChannel::startFailures_data()
{
    QTest::addColumn<QByteArray>("rules");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("message");
    const QStringList remote{QStringLiteral("remote_target=127.0.0.1:1"), QStringLiteral("remote_protocol=GDB Server")};
    const QString hint = QStringLiteral("\n\nSee GDB console output window for more information.");
    // The program, why it did not start, and the package that brings it.
    QTest::newRow("no such gdb") << QByteArray("[]")
                                 << QStringList{QStringLiteral("gdb_executable=/nonexistent/gdb")}
                                 << QStringLiteral("cannot start gdb /nonexistent/gdb: execvp: No such file or directory"
                                                   " (install gdb)");
    QTest::newRow("no such gdb-multiarch")
        << QByteArray("[]") << QStringList{QStringLiteral("gdb_executable=/nonexistent/gdb-multiarch")}
        << QStringLiteral("cannot start gdb /nonexistent/gdb-multiarch: execvp: No such file or directory"
                          " (install gdb-multiarch)");
    // A gdb mute from its first command: the start's failure alone says so.
    QTest::newRow("first command unanswered")
        << QByteArray(R"([{"match": "set target-async", "delay": 3600}])") << QStringList()
        << QStringLiteral("cannot enable asynchronous execution: gdb did not answer set target-async on within 1 s");
    QTest::newRow("asynchronous execution refused")
        << QByteArray(R"([{"match": "set target-async", "reply": ["{token}^error,msg=\"no\""]}])") << QStringList()
        << QStringLiteral("cannot enable asynchronous execution");
    QTest::newRow("remote sysroot refused")
        << QByteArray(R"([{"match": "set sysroot remote:", "reply": ["{token}^error"]}])")
        << (remote + QStringList{QStringLiteral("remote_sysroot=/r")}) << QStringLiteral("cannot set remote sysroot");
    QTest::newRow("local sysroot refused")
        << QByteArray(R"([{"match": "set sysroot /", "reply": ["{token}^error"]}])")
        << (remote + QStringList{QStringLiteral("local_sysroot=/l")}) << QStringLiteral("cannot set local sysroot");
    QTest::newRow("connection failed with a message")
        << QByteArray(R"([{"match": "target remote", "reply": ["{token}^error,msg=\"127.0.0.1:1: Connection refused.\""]}])")
        << remote
        << QStringLiteral("Connection to gdbserver failed: \"127.0.0.1:1: Connection refused.\"\n\ntarget remote 127.0.0.1:1")
               + hint;
    QTest::newRow("connection failed without a message")
        << QByteArray(R"([{"match": "target remote", "reply": ["{token}^error"]}])") << remote
        << QStringLiteral("Connection to gdbserver failed.\n\ntarget remote 127.0.0.1:1") + hint;
    QTest::newRow("connection timed out")
        << QByteArray(R"([{"match": "target remote", "reply": []}])") << remote
        << QStringLiteral("Connection to gdbserver failed.\n\ntarget remote 127.0.0.1:1") + hint;
    QTest::newRow("executable refused")
        << QByteArray(R"([{"match": "-file-exec-and-symbols", "reply": ["{token}^error,msg=\"x\""]}])")
        << QStringList() << QStringLiteral("cannot set executable /tmp/prog");
    QTest::newRow("arguments refused")
        << QByteArray(R"([{"match": "-exec-arguments", "reply": ["{token}^error"]}])")
        << QStringList{QStringLiteral("debug_command_arguments=prog a")} << QStringLiteral("cannot set arguments");
    QTest::newRow("argument with a line feed")
        << QByteArray("[]") << QStringList{QStringLiteral("debug_command_arguments=prog \"a\nb\"")}
        << QStringLiteral("cannot set arguments");
    QTest::newRow("tty refused") << QByteArray(R"([{"match": "-inferior-tty-set", "reply": ["{token}^error"]}])")
                                 << QStringList() << QStringLiteral("cannot set tty /tmp/prog");
    // A gdb that ends during the start: that is the failure, with its exit
    // status and what it said last on standard error (a bounded tail of
    // it, however much it wrote), at whichever step it ended.
    QTest::newRow("gdb ends at its first command")
        << QByteArray(R"([{"match": "set target-async", "stderr": "fake gdb: no board here\n", "exit": true,
                           "status": 1}])")
        << QStringList() << QStringLiteral("gdb exited during the start (exit status 1):\nfake gdb: no board here");
    QTest::newRow("gdb ends on a command whose answer is not examined")
        << QByteArray(R"([{"match": "set print object", "stderr": "last words", "exit": true, "status": 7}])")
        << QStringList{QStringLiteral("remote_target=127.0.0.1:1"), QStringLiteral("remote_protocol=GDB Server")}
        << QStringLiteral("gdb exited during the start (exit status 7):\nlast words");
    QTest::newRow("gdb floods its standard error, then ends")
        << QByteArray(R"([{"match": "set target-async", "stderr": "warning: something\n", "stderrRepeat": 200000,
                           "exit": true, "status": 2}])")
        << QStringList()
        << QStringLiteral("gdb exited during the start (exit status 2):\n")
               + QStringList(GDBErrorTail::maximumLines, QStringLiteral("warning: something")).join(u'\n');
}

void TestGdbChannel::startFailures()
{
    QFETCH(QByteArray, rules);
    QFETCH(QStringList, settings);
    QFETCH(QString, message);
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    // A gdb that stays silent is waited for a second; one that answers gets
    // long enough that its slow start on a loaded machine is no silence.
    const bool silent = rules.contains("\"delay\"") || rules.contains("\"reply\": []");
    debugger.setCommandTimeout(silent ? 1000 : 20000);
    QCOMPARE(startFake(host, debugger, rules, settings), message);
    debugger.stopDebugger();
    QVERIFY(!debugger.isRunning());
    QCOMPARE(debugger.inferiorPtyFd(), -1);
    // Nothing more is asked or told: the failure is the one message.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY2(host.questions.endOffers.isEmpty(), qPrintable(host.questions.endOffers.join(u'|')));
    QVERIFY2(debugger.errors.isEmpty(), qPrintable(debugger.errors.join(u'|')));
}

void TestGdbChannel::startCommands()
{
    TestHost host;
    TestDebugger debugger(&host);
    debugger.setMIVersion(2);
    QCOMPARE(startFake(host, debugger, "[]",
                       {QStringLiteral("debug_command_arguments=prog \"a b\" it's"),
                        QStringLiteral("gdb_pretty_printing=No"), QStringLiteral("load_gdbinit=No"),
                        QStringLiteral("gdb_additional_options=-q;;--eval-command=a b")}),
             QString());
    QVERIFY(debugger.inferiorPtyFd() >= 0);
    const QStringList sent = sentCommands();
    const QStringList expected{QStringLiteral("set target-async on"),
                               QStringLiteral("-file-exec-and-symbols \"/tmp/prog\""),
                               QStringLiteral("set print object on"),
                               QStringLiteral("set startup-with-shell on"),
                               QStringLiteral("-exec-arguments 'a b' 'it'\\''s'")};
    QCOMPARE(sent.mid(0, 5), expected);
    QVERIFY(sent.value(5).startsWith(QLatin1String("-inferior-tty-set \"/dev/pts/")));
    QCOMPARE(debugger.process()->arguments(),
             (QStringList{QStringLiteral("--interpreter=mi2"), QStringLiteral("-n"), QStringLiteral("-q"),
                          QStringLiteral("--eval-command=a b")}));
    debugger.stopDebugger();
    // The stop does not wait for gdb to read its last command: gdb ends
    // after the stop has returned.
    QVERIFY2(pollUntil(debugger, [this] { return sentCommands().endsWith(QStringLiteral("-gdb-exit")); }, 10000),
             qPrintable(sentCommands().join(u'|')));
    QCOMPARE(debugger.inferiorPtyFd(), -1);
}

void TestGdbChannel::remoteStartCommands()
{
    TestHost host;
    TestDebugger debugger(&host);
    // The interrupt's answer lets the session end at once once the program runs (unanswered, the end waits
    // out the command time-out).
    QCOMPARE(startFake(host, debugger, R"([{"match": "-exec-continue", "reply": ["{token}^running"]},
        {"match": "-exec-interrupt", "reply": ["{token}^done", "*stopped,reason=\"signal-received\""]}])",
                       {QStringLiteral("remote_target=host:1"), QStringLiteral("remote_protocol=GDB Server"),
                        QStringLiteral("remote_sysroot=/r"), QStringLiteral("local_sysroot=/l"),
                        QStringLiteral("debug_command_arguments=prog a")}),
             QString());
    // Neither arguments nor a terminal: gdbserver made the process.
    QCOMPARE(sentCommands(),
             (QStringList{QStringLiteral("set target-async on"), QStringLiteral("set sysroot remote:/r"),
                          QStringLiteral("set sysroot /l"), QStringLiteral("target remote host:1"),
                          QStringLiteral("-file-exec-and-symbols \"/tmp/prog\""), QStringLiteral("set print object on"),
                          QStringLiteral("-enable-pretty-printing")}));
    QCOMPARE(debugger.inferiorPtyFd(), -1);
    debugger.start(QString(), false);
    QCOMPARE(sentCommands().last(), QStringLiteral("-exec-continue"));
}

void TestGdbChannel::connectionWaitIsShown_data()
{
    QTest::addColumn<int>("cancelAfter");
    QTest::addColumn<double>("delay");
    QTest::addColumn<QString>("failure");
    const QString failed = QStringLiteral("Connection to gdbserver failed.\n\ntarget remote host:1\n\n"
                                          "See GDB console output window for more information.");
    QTest::newRow("connected") << 0 << 0.5 << QString();
    QTest::newRow("cancelled") << 3 << 3600.0 << QStringLiteral("Connection to gdbserver cancelled.\n\ntarget remote host:1");
    // The start's failure is all the user hears.
    QTest::newRow("no answer in time") << 0 << 3600.0 << failed;
}

// The connection to a remote target may take long: the wait is shown (the
// window's events run between its slices), whatever the window asks of gdb
// meanwhile is refused rather than nested, and Cancel ends the wait at once.
void TestGdbChannel::connectionWaitIsShown()
{
    QFETCH(int, cancelAfter);
    QFETCH(double, delay);
    QFETCH(QString, failure);
    TestHost host;
    TestDebugger debugger(&host);
    const int timeout = 3000;
    debugger.setCommandTimeout(timeout);
    host.questions.watched = QStringLiteral("Connecting to");
    host.questions.cancelAfter = cancelAfter;
    QStringList nested;
    host.questions.duringWait = [&] {
        if (nested.isEmpty())
            nested << debugger.executeCommand(QStringLiteral("-thread-info"));
        debugger.poll();
    };
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(startFake(host, debugger,
                       QStringLiteral(R"([{"match": "target remote", "delay": %1, "reply": ["{token}^done"]}])")
                           .arg(delay)
                           .toUtf8(),
                       {QStringLiteral("remote_target=host:1"), QStringLiteral("remote_protocol=GDB Server")}),
             failure);
    QCOMPARE(host.questions.waits, (QStringList{QStringLiteral("Connecting to host:1..."), QStringLiteral("ended")}));
    QVERIFY(host.questions.waitSlices >= (cancelAfter ? cancelAfter : 1));
    QCOMPARE(nested, QStringList{QStringLiteral("busy")});
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-thread-info")), QStringList());
    QVERIFY(debugger.errors.isEmpty());
    QVERIFY(host.questions.endOffers.isEmpty());
    if (cancelAfter) {
        QCOMPARE(host.questions.waitSlices, cancelAfter);
        QVERIFY2(timer.elapsed() < timeout, qPrintable(QString::number(timer.elapsed())));
    }
    if (!failure.isEmpty()) {
        // The session's end does not wait for the gdb that did not answer.
        timer.restart();
        debugger.stopDebugger();
        QVERIFY2(timer.elapsed() < timeout, qPrintable(QString::number(timer.elapsed())));
    } else {
        QCOMPARE(m_fake.sentCommands().last(), QStringLiteral("-enable-pretty-printing"));
    }
}

void TestGdbChannel::slowCommandWaitIsShown_data()
{
    QTest::addColumn<double>("delay");
    QTest::addColumn<int>("cancelAfter");
    QTest::addColumn<bool>("endDuringWait"); // the window ends the session from the wait's events
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("statusLines");
    const QString busy = QStringLiteral("gdb is busy: -thread-info was not sent");
    QTest::newRow("answered at once: nothing shown") << 0.0 << 0 << false << "done" << QStringList();
    QTest::newRow("answered late: shown") << 1.5 << 0 << false << "done" << QStringList{busy};
    QTest::newRow("cancelled") << 3600.0 << 3 << false << "cancelled"
                               << QStringList{busy, QStringLiteral("The wait for gdb was cancelled: -slow")};
    QTest::newRow("session ended from the wait's events") << 3600.0 << 0 << true << "cancelled" << QStringList{busy};
}

// A command whose answer takes long is shown as a wait once it lasts: the
// window's events run between its slices, whatever they ask of gdb is
// refused (the status line names it), Cancel ends the wait, and an end of
// the session asked meanwhile is made once the wait has returned.
void TestGdbChannel::slowCommandWaitIsShown()
{
    QFETCH(double, delay);
    QFETCH(int, cancelAfter);
    QFETCH(bool, endDuringWait);
    QFETCH(QString, answer);
    QFETCH(QStringList, statusLines);
    TestHost host;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger,
                       QStringLiteral(R"([{"match": "-slow", "delay": %1, "reply": ["{token}^done"]}])")
                           .arg(delay)
                           .toUtf8()),
             QString());
    debugger.setCommandTimeout(20000);
    // The start's waits, shown on a loaded machine, are not this one.
    host.questions.waits.clear();
    host.questions.watched = QStringLiteral("Waiting for gdb to answer -slow");
    host.questions.cancelAfter = cancelAfter;
    QStringList nested;
    host.questions.duringWait = [&] {
        if (!nested.isEmpty())
            return;
        nested << debugger.executeCommand(QStringLiteral("-thread-info"));
        // A poll of the window's timer reads nothing and sees no stop.
        nested << (debugger.isStopped() ? QStringLiteral("stopped") : QStringLiteral("not known"));
        if (endDuringWait) {
            debugger.stopDebugger();
            nested << (debugger.process() ? QStringLiteral("held") : QStringLiteral("ended"));
        }
    };
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(debugger.executeCommand(QStringLiteral("-slow")), answer);
    const qint64 took = timer.elapsed();
    QVERIFY2(took < 10000, qPrintable(QString::number(took)));
    if (delay == 0.0) {
        // Shown only once it lasts: on a loaded machine even this answer
        // may come late, and then its wait is rightly shown.
        if (took < GDBWaitDisplay::shownAfter) {
            QCOMPARE(host.questions.waits, QStringList());
            QCOMPARE(host.statusLines, QStringList());
        }
        return;
    }
    QCOMPARE(host.statusLines, statusLines);
    QCOMPARE(host.questions.waits,
             (QStringList{QStringLiteral("Waiting for gdb to answer -slow..."), QStringLiteral("ended")}));
    QStringList expectedNested{QStringLiteral("busy"), QStringLiteral("not known")};
    if (endDuringWait)
        expectedNested << QStringLiteral("held");
    QCOMPARE(nested, expectedNested);
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-thread-info")), QStringList());
    QCOMPARE(debugger.process() == nullptr, endDuringWait);
    QVERIFY(debugger.errors.isEmpty());
}

void TestGdbChannel::slowRefreshAfterAStopWaitsInLaterPolls_data()
{
    QTest::addColumn<double>("delay");
    QTest::addColumn<int>("frames");
    QTest::newRow("answered late") << 1.5 << 1;
    QTest::newRow("never answered") << 3600.0 << 0;
}

// The refresh after a stop does not hold the window for a slow gdb: the
// polls answer at once that the program has not stopped yet, send nothing
// more meanwhile, and list the frames once gdb has answered; a gdb that
// does not answer within the time-out is told once and the stop shown
// with what is known.
void TestGdbChannel::slowRefreshAfterAStopWaitsInLaterPolls()
{
    QFETCH(double, delay);
    QFETCH(int, frames);
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger,
                       QStringLiteral(R"([{"match": "-stack-list-frames", "delay": %1,
                           "reply": ["{token}^done,stack=[frame={level=\"0\",addr=\"0x10\",func=\"main\"}]"]}])")
                           .arg(delay)
                           .toUtf8()),
             QString());
    const int timeout = 4000;
    debugger.setCommandTimeout(timeout);
    QElapsedTimer poll;
    poll.start();
    QVERIFY(!debugger.isStopped());
    QVERIFY2(poll.elapsed() < 1500, qPrintable(QString::number(poll.elapsed())));
    qint64 longestPoll = 0;
    bool stopped = false;
    QElapsedTimer waited;
    waited.start();
    while (!stopped && waited.elapsed() < 3 * timeout) {
        poll.restart();
        stopped = debugger.isStopped();
        if (!stopped)
            longestPoll = std::max(longestPoll, poll.elapsed());
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    QVERIFY(stopped);
    QVERIFY2(longestPoll < 200, qPrintable(QString::number(longestPoll)));
    QCOMPARE(debugger.frameCount(), frames);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (frames == 0) {
        QVERIFY2(waited.elapsed() >= timeout - 1500, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(host.questions.endOffers,
                 QStringList{QStringLiteral("gdb did not answer -stack-list-frames 0 1023 within 4 s")});
        QCOMPARE(m_fake.sentCommands(QStringLiteral("-stack-list-frames")).size(), 1);
        QCOMPARE(m_fake.sentCommands(QStringLiteral("-thread-info")), QStringList());
    } else {
        QVERIFY(host.questions.endOffers.isEmpty());
        QCOMPARE(debugger.frame(0) ? static_cast<GDBFrame *>(debugger.frame(0))->function() : QString(),
                 QStringLiteral("main"));
    }
}

namespace {

// A stop at main with one frame and one register, then the step's rule.
QByteArray stepScenario(const QString &stepRule)
{
    return QStringLiteral(R"([
        {"match": "-make", "reply": ["=thread-created,id=\"1\"", "*stopped,thread-id=\"1\"", "{token}^done"]},
        {"match": "-stack-list-frames", "reply": ["{token}^done,stack=[frame={level=\"0\",addr=\"0x10\",func=\"main\"}]"]},
        {"match": "-data-list-register-names", "reply": ["{token}^done,register-names=[\"rax\"]"]},
        {"match": "-data-list-register-values", "reply": ["{token}^done,register-values=[{number=\"0\",value=\"0x2a\"}]"]},
        %1])")
        .arg(stepRule)
        .toUtf8();
}

// The scenario's stop at main ("-make" reports it; the start is then
// over), the command time-out set first; false when the program did not
// stop.
bool stopAtMain(TestDebugger &debugger, int timeout)
{
    debugger.setCommandTimeout(timeout);
    return debugger.executeCommand(QStringLiteral("-make")) == QLatin1String("done")
           && pollUntil(debugger, [&] { return debugger.isStopped(); });
}

} // namespace

void TestGdbChannel::unacknowledgedStepWaitsInLaterPolls_data()
{
    QTest::addColumn<QString>("command"); // -exec-next: F10, -exec-continue: F5
    QTest::addColumn<QString>("stepRule");
    QTest::addColumn<int>("cancel"); // 0: none, 1: the wait's box, 2: Break
    QTest::addColumn<bool>("waitShown");
    QTest::addColumn<QStringList>("offers");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<bool>("stopKnown");
    const QString ran = QStringLiteral(R"("{token}^running", "*running,thread-id=\"all\"",
        "*stopped,reason=\"end-stepping-range\",thread-id=\"1\",frame={addr=\"0x14\",func=\"main\"}")");
    QTest::newRow("acknowledged at once")
        << "-exec-next" << QStringLiteral(R"({"match": "-exec-next", "reply": [%1]})").arg(ran) << 0 << false
        << QStringList() << QStringList() << true;
    QTest::newRow("acknowledged late")
        << "-exec-next" << QStringLiteral(R"({"match": "-exec-next", "delay": 1.5, "reply": [%1]})").arg(ran) << 0
        << true << QStringList() << QStringList() << true;
    QTest::newRow("refused late")
        << "-exec-next"
        << QStringLiteral(R"({"match": "-exec-next", "delay": 1.5, "reply": ["{token}^error,msg=\"Cannot find bounds of current function\""]})")
        << 0 << true << QStringList() << QStringList{QStringLiteral("cannot step over: Cannot find bounds of current function")}
        << true;
    const QString mute = QStringLiteral(R"({"match": "-exec-next", "delay": 3600})");
    QTest::newRow("never acknowledged")
        << "-exec-next" << mute << 0 << true
        << QStringList{QStringLiteral("cannot step over: gdb did not answer -exec-next within 4 s")} << QStringList()
        << false;
    const QStringList cancelled{QStringLiteral("cannot step over: the wait for gdb to answer -exec-next was cancelled")};
    QTest::newRow("cancelled in its box") << "-exec-next" << mute << 1 << true << cancelled << QStringList() << false;
    QTest::newRow("continue never acknowledged")
        << "-exec-continue" << QStringLiteral(R"({"match": "-exec-continue", "delay": 3600})") << 0 << true
        << QStringList{QStringLiteral("cannot continue: gdb did not answer -exec-continue within 4 s")} << QStringList()
        << false;
    QTest::newRow("cancelled by Break") << "-exec-next" << mute << 2 << true << cancelled << QStringList() << false;
}

// A step that gdb does not acknowledge at once holds no window: the step
// returns once the shown-wait threshold has passed, the program counts as
// running, the wait is shown beside the window, and nothing is sent to gdb
// behind the step. The polls end the wait: with the answer (the stop then
// refreshed as any other, or gdb's refusal told), or with the time-out or
// a cancel, told once in the offer to end the session (naming the
// command), and the stop then shows nothing it could not ask gdb about.
void TestGdbChannel::unacknowledgedStepWaitsInLaterPolls()
{
    QFETCH(QString, command);
    QFETCH(QString, stepRule);
    QFETCH(int, cancel);
    QFETCH(bool, waitShown);
    QFETCH(QStringList, offers);
    QFETCH(QStringList, errors);
    QFETCH(bool, stopKnown);
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, stepScenario(stepRule)), QString());
    const int timeout = 4000;
    QVERIFY(stopAtMain(debugger, timeout));
    quint64 value = 0;
    QVERIFY(debugger.registersOfGroup(QStringLiteral("CPU")));
    QVERIFY(debugger.readRegister(nullptr, 0, 8, true, value));
    QCOMPARE(value, quint64(0x2a));

    QElapsedTimer stepping;
    stepping.start();
    if (command == QLatin1String("-exec-continue"))
        debugger.go(0);
    else
        debugger.stepOver(false);
    QVERIFY2(stepping.elapsed() < timeout, qPrintable(QString::number(stepping.elapsed())));
    if (waitShown) {
        QCOMPARE(host.questions.backgroundWaits,
                 QStringList{QStringLiteral("Waiting for gdb to answer %1...").arg(command)});
        QVERIFY(!debugger.isStopped());
        // Nothing goes to gdb behind the step, and no access begins.
        QCOMPARE(debugger.executeCommand(QStringLiteral("-data-evaluate-expression x")), QStringLiteral("busy"));
        QCOMPARE(m_fake.sentCommands(QStringLiteral("-data-evaluate-expression x")), QStringList());
        QVERIFY(host.statusLines.contains(
            QStringLiteral("gdb has not answered %1 yet: -data-evaluate-expression x was not sent").arg(command)));
        QVERIFY_THROWS_EXCEPTION(HException, debugger.beginDebugAccess());
        QCOMPARE(debugger.accessDepth(), 0);
    }
    if (cancel == 1)
        host.questions.cancelBackgroundWait = true;
    else if (cancel == 2)
        debugger.stop();
    // Each poll answers at once, whatever gdb does.
    qint64 longestPoll = 0;
    QVERIFY(pollUntil(debugger, [&] {
        QElapsedTimer poll;
        poll.start();
        const bool stopped = debugger.isStopped();
        longestPoll = std::max(longestPoll, poll.elapsed());
        return stopped;
    }, 3 * timeout));
    QVERIFY2(longestPoll < timeout / 2, qPrintable(QString::number(longestPoll)));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (waitShown)
        QCOMPARE(host.questions.backgroundWaits,
                 (QStringList{QStringLiteral("Waiting for gdb to answer %1...").arg(command),
                              QStringLiteral("ended")}));
    QCOMPARE(host.questions.endOffers, offers);
    QCOMPARE(debugger.errors, errors);
    QCOMPARE(debugger.framesKnown(), stopKnown);
    QCOMPARE(debugger.isAnswering(), stopKnown);
    QCOMPARE(debugger.frameCount(), stopKnown ? 1 : 0);
    // A register's last value is not shown as the stop's.
    QCOMPARE(debugger.readRegister(nullptr, 0, 8, true, value), stopKnown);
    QCOMPARE(window.stops, 0);
}

void TestGdbChannel::unacknowledgedBreakWaitsInLaterPolls_data()
{
    QTest::addColumn<QString>("interruptRule");
    QTest::addColumn<bool>("remote"); // else local, gdb naming no process: gdb interrupts it
    QTest::addColumn<bool>("cancel"); // in the wait's box
    QTest::addColumn<bool>("waitShown");
    QTest::addColumn<bool>("stopped"); // once the wait has ended
    QTest::addColumn<QStringList>("offers");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<bool>("stopKnown");
    const QString stop = QStringLiteral(R"("{token}^done",
        "*stopped,reason=\"signal-received\",signal-name=\"SIGINT\",thread-id=\"1\",frame={addr=\"0x14\",func=\"main\"}")");
    QTest::newRow("acknowledged at once")
        << QStringLiteral(R"({"match": "-exec-interrupt", "reply": [%1]})").arg(stop) << true << false << false << true
        << QStringList() << QStringList() << true;
    QTest::newRow("acknowledged late")
        << QStringLiteral(R"({"match": "-exec-interrupt", "delay": 1.5, "reply": [%1]})").arg(stop) << true << false
        << true << true << QStringList() << QStringList() << true;
    QTest::newRow("refused late: the program runs on")
        << QStringLiteral(R"({"match": "-exec-interrupt", "delay": 1.5, "reply": ["{token}^error,msg=\"Cannot interrupt\""]})")
        << true << false << true << false << QStringList() << QStringList{QStringLiteral("cannot break: Cannot interrupt")}
        << true;
    const QString mute = QStringLiteral(R"({"match": "-exec-interrupt", "delay": 3600})");
    const QStringList timedOut{QStringLiteral("cannot break: gdb did not answer -exec-interrupt --all within 4 s")};
    QTest::newRow("never acknowledged") << mute << true << false << true << true << timedOut << QStringList() << false;
    QTest::newRow("local, never acknowledged")
        << mute << false << false << true << true << timedOut << QStringList() << false;
    QTest::newRow("cancelled in its box")
        << mute << true << true << true << true
        << QStringList{QStringLiteral("cannot break: the wait for gdb to answer -exec-interrupt --all was cancelled")}
        << QStringList() << false;
}

// Break while the program runs holds no window for longer than the
// shown-wait threshold: an interrupt gdb does not acknowledge by then is
// looked for in the later polls (the program counts as running, the wait
// is shown beside the window, nothing is sent behind it), and a stop that
// follows the answer is a stop as any other. A refusal is told and the
// program runs on; the time-out or a cancel is told once in the offer to
// end the session (naming the command), and the stop then shows nothing
// it could not ask gdb about.
void TestGdbChannel::unacknowledgedBreakWaitsInLaterPolls()
{
    QFETCH(QString, interruptRule);
    QFETCH(bool, remote);
    QFETCH(bool, cancel);
    QFETCH(bool, waitShown);
    QFETCH(bool, stopped);
    QFETCH(QStringList, offers);
    QFETCH(QStringList, errors);
    QFETCH(bool, stopKnown);
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    const QString run = QStringLiteral(R"({"match": "-exec-continue", "reply": ["{token}^running", "*running,thread-id=\"all\""]})");
    QCOMPARE(startFake(host, debugger, stepScenario(run + QLatin1Char(',') + interruptRule),
                       remote ? QStringList{QStringLiteral("remote_target=host:1"),
                                            QStringLiteral("remote_protocol=GDB Server")}
                              : QStringList()),
             QString());
    const int timeout = 4000;
    QVERIFY(stopAtMain(debugger, timeout));
    debugger.go(0);
    QVERIFY(!debugger.isStopped());

    QElapsedTimer breaking;
    breaking.start();
    debugger.stop();
    QVERIFY2(breaking.elapsed() < timeout / 2, qPrintable(QString::number(breaking.elapsed())));
    const QString waiting = QStringLiteral("Waiting for gdb to answer -exec-interrupt --all...");
    if (waitShown) {
        QCOMPARE(host.questions.backgroundWaits, QStringList{waiting});
        QVERIFY(!debugger.isStopped());
        QCOMPARE(debugger.executeCommand(QStringLiteral("-data-evaluate-expression x")), QStringLiteral("busy"));
        QCOMPARE(m_fake.sentCommands(QStringLiteral("-data-evaluate-expression x")), QStringList());
    }
    if (cancel)
        host.questions.cancelBackgroundWait = true;
    // Each poll answers at once, whatever gdb does, until the wait ends.
    qint64 longestPoll = 0;
    const auto timedPoll = [&] {
        QElapsedTimer poll;
        poll.start();
        const bool isStopped = debugger.isStopped();
        longestPoll = std::max(longestPoll, poll.elapsed());
        return isStopped;
    };
    QVERIFY(pollUntil(debugger, [&] { return timedPoll() || host.questions.backgroundWaits.contains(u"ended"); },
                      3 * timeout));
    QCOMPARE(pollUntil(debugger, timedPoll, stopped ? 3 * timeout : 500), stopped);
    QVERIFY2(longestPoll < timeout / 2, qPrintable(QString::number(longestPoll)));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (waitShown)
        QCOMPARE(host.questions.backgroundWaits, (QStringList{waiting, QStringLiteral("ended")}));
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-exec-interrupt")), QStringList{QStringLiteral("-exec-interrupt --all")});
    QCOMPARE(host.questions.endOffers, offers);
    QCOMPARE(debugger.errors, errors);
    QCOMPARE(debugger.isAnswering(), stopKnown);
    QCOMPARE(debugger.framesKnown(), stopKnown);
    if (stopped)
        QCOMPARE(debugger.frameCount(), stopKnown ? 1 : 0);
    QCOMPARE(window.stops, 0);
}

void TestGdbChannel::breakStopsARunThatGoesOn_data()
{
    QTest::addColumn<QString>("command"); // what runs on
    QTest::addColumn<bool>("remote"); // else local, gdb naming no process: gdb interrupts it
    QTest::addColumn<double>("acknowledged"); // after how many seconds gdb answers the run command
    QTest::addColumn<int>("dropped"); // interrupts gdb acknowledges without a stop
    QTest::newRow("step over, the first interrupt dropped") << "-exec-next" << true << 0.0 << 1;
    QTest::newRow("step over, two dropped") << "-exec-next" << true << 0.0 << 2;
    QTest::newRow("step into") << "-exec-step" << true << 0.0 << 1;
    QTest::newRow("step out") << "-exec-finish" << true << 0.0 << 1;
    QTest::newRow("run to a line (a continue)") << "-exec-continue" << true << 0.0 << 1;
    QTest::newRow("local, gdb naming no process") << "-exec-next" << false << 0.0 << 1;
    // Break before gdb acknowledged the step: the interrupt follows the
    // acknowledgement.
    QTest::newRow("step acknowledged late") << "-exec-next" << true << 0.8 << 0;
    QTest::newRow("step acknowledged late, an interrupt dropped") << "-exec-next" << true << 0.8 << 1;
}

// Break stops a program whatever runs it: a step that does not end (gdb
// steps on inside the line's own range) or a continue. gdb acknowledges
// an interrupt it may then drop (one that comes between the single steps
// of a step on an emulated board): the interrupt is sent again until the
// stop comes, well within a second. A Break asked before gdb acknowledged
// the step interrupts once gdb has. The stop is a stop as any other.
void TestGdbChannel::breakStopsARunThatGoesOn()
{
    QFETCH(QString, command);
    QFETCH(bool, remote);
    QFETCH(double, acknowledged);
    QFETCH(int, dropped);
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    const QString runs = QStringLiteral(R"({"match": "%1", "delay": %2, "reply": ["{token}^running", "*running,thread-id=\"all\""]})")
                             .arg(command)
                             .arg(acknowledged);
    const QString stop = QStringLiteral(R"({"match": "-exec-interrupt", "after": %1, "reply": ["{token}^done",
        "*stopped,reason=\"signal-received\",signal-name=\"SIGINT\",thread-id=\"1\",frame={addr=\"0x14\",func=\"main\"}"]},
        {"match": "-exec-interrupt", "reply": ["{token}^done"]})")
                             .arg(dropped);
    QCOMPARE(startFake(host, debugger, stepScenario(runs + QLatin1Char(',') + stop),
                       remote ? QStringList{QStringLiteral("remote_target=host:1"),
                                            QStringLiteral("remote_protocol=GDB Server")}
                              : QStringList()),
             QString());
    QVERIFY(stopAtMain(debugger, 10000));
    if (command == QLatin1String("-exec-next"))
        debugger.stepOver(false);
    else if (command == QLatin1String("-exec-step"))
        debugger.stepInto(false);
    else if (command == QLatin1String("-exec-finish"))
        debugger.stepOut();
    else
        debugger.go(0);
    QVERIFY(!debugger.isStopped());
    QElapsedTimer breaking;
    breaking.start();
    debugger.stop();
    QVERIFY(pollUntil(debugger, [&] { return debugger.isStopped(); }, 15000));
    const qint64 took = breaking.elapsed();
    qInfo("stopped %lld ms after Break", took);
    QVERIFY2(took < 1000 * (1 + acknowledged), qPrintable(QString::number(took)));
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-exec-interrupt")).size(), dropped + 1);
    QCOMPARE(debugger.frameCount(), 1);
    QVERIFY(debugger.isAnswering());
    QCoreApplication::processEvents();
    QCOMPARE(host.questions.endOffers, QStringList());
    QCOMPARE(debugger.errors, QStringList());
}

// Break while gdb has not acknowledged a continue: the interrupt follows
// the acknowledgement, and an interrupt gdb then never answers is awaited
// to its time-out as any other (told once in the offer), not cancelled as
// a Break of the user's would cancel it.
void TestGdbChannel::breakBeforeALateAcknowledgementWaitsForTheInterrupt()
{
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, stepScenario(QStringLiteral(R"(
        {"match": "-exec-continue", "delay": 0.8, "reply": ["{token}^running", "*running,thread-id=\"all\""]},
        {"match": "-exec-interrupt", "delay": 3600})")),
                       {QStringLiteral("remote_target=host:1"), QStringLiteral("remote_protocol=GDB Server")}),
             QString());
    const int timeout = 4000;
    QVERIFY(stopAtMain(debugger, timeout));
    debugger.go(0);
    debugger.stop();
    const QString interrupting = QStringLiteral("Waiting for gdb to answer -exec-interrupt --all...");
    QVERIFY(pollUntil(debugger, [&] { return debugger.isStopped(); }, 3 * timeout));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(host.questions.backgroundWaits,
             (QStringList{QStringLiteral("Waiting for gdb to answer -exec-continue..."), QStringLiteral("ended"),
                          interrupting, QStringLiteral("ended")}));
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-exec-interrupt")), QStringList{QStringLiteral("-exec-interrupt --all")});
    QCOMPARE(host.questions.endOffers,
             QStringList{QStringLiteral("cannot break: gdb did not answer -exec-interrupt --all within 4 s")});
    QCOMPARE(debugger.errors, QStringList());
    QVERIFY(debugger.process() && debugger.process()->state() == QProcess::Running);
}

void TestGdbChannel::stepOutAwaitsOneAnswer_data()
{
    QTest::addColumn<bool>("outerSelected"); // the Call Stack's caller selected
    QTest::addColumn<QString>("finish");
    QTest::newRow("innermost frame selected") << false << "-exec-finish";
    QTest::newRow("caller selected") << true << "-exec-finish --thread 1 --frame 0";
}

// Step Out with a gdb that answers nothing more: the innermost frame
// needs no select before the finish, and a caller selected is left in the
// finish itself, so Step Out returns within the shown-wait threshold and
// the finish alone is awaited in the later polls, until its time-out.
void TestGdbChannel::stepOutAwaitsOneAnswer()
{
    QFETCH(bool, outerSelected);
    QFETCH(QString, finish);
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    // The stop's refresh selects frame 0 twice (to read its stack pointer,
    // and again after the caller's); gdb is mute on any later select of it.
    QCOMPARE(startFake(host, debugger, R"([
        {"match": "-make", "reply": ["=thread-created,id=\"1\"", "*stopped,thread-id=\"1\"", "{token}^done"]},
        {"match": "-stack-list-frames", "reply": ["{token}^done,stack=[frame={level=\"0\",addr=\"0x10\",func=\"inner\"},frame={level=\"1\",addr=\"0x20\",func=\"main\"}]"]},
        {"match": "-stack-select-frame 0", "after": 2, "delay": 3600},
        {"match": "-exec-finish", "delay": 3600}])"),
             QString());
    const int timeout = 4000;
    QVERIFY(stopAtMain(debugger, timeout));
    QCOMPARE(debugger.frameCount(), 2);
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-stack-select-frame 0")).size(), 2);
    if (outerSelected)
        debugger.selectFrame(static_cast<GDBFrame *>(debugger.frame(1)));
    QElapsedTimer stepping;
    stepping.start();
    debugger.stepOut();
    QVERIFY2(stepping.elapsed() < timeout / 2, qPrintable(QString::number(stepping.elapsed())));
    QCOMPARE(host.questions.backgroundWaits, QStringList{QStringLiteral("Waiting for gdb to answer %1...").arg(finish)});
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-stack-select-frame 0")).size(), 2);
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-exec-finish")), QStringList{finish});
    QVERIFY(pollUntil(debugger, [&] { return debugger.isStopped(); }, 3 * timeout));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(host.questions.endOffers,
             QStringList{QStringLiteral("cannot step out: gdb did not answer %1 within 4 s").arg(finish)});
    QCOMPARE(window.stops, 0);
}

void TestGdbChannel::windowCommandHoldsTheWindowAMoment_data()
{
    QTest::addColumn<double>("delay"); // of gdb's answer to the window's command
    QTest::addColumn<bool>("cancel"); // the wait's box
    QTest::addColumn<QStringList>("offers");
    QTest::addColumn<bool>("stopKnown");
    QTest::newRow("answered late") << 1.8 << false << QStringList() << true;
    QTest::newRow("never answered")
        << 3600.0 << false << QStringList{QStringLiteral("gdb did not answer -var-create - * \"x\" within 4 s")} << false;
    QTest::newRow("cancelled in its box")
        << 3600.0 << true << QStringList{QStringLiteral("the wait for gdb to answer -var-create - * \"x\" was cancelled")}
        << false;
}

// A command of the window's own (a watch's value, a memory window's
// address) holds the window for a moment at most when gdb is slow or mute:
// it then fails, and gdb's answer is awaited beside the window, with
// nothing sent behind it. A late answer lets the window show the stop
// again (reading what it could not); without one within the time-out (or
// once the box is cancelled) gdb is not answering: the offer to end the
// session comes once and the stop is shown as one gdb could not be asked
// about.
void TestGdbChannel::windowCommandHoldsTheWindowAMoment()
{
    QFETCH(double, delay);
    QFETCH(bool, cancel);
    QFETCH(QStringList, offers);
    QFETCH(bool, stopKnown);
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    const QString mute = QStringLiteral(R"({"match": "-var-create - * \"x\"", "delay": %1,
        "reply": ["{token}^done,name=\"var1\",numchild=\"0\",value=\"7\",type=\"int\""]})")
                             .arg(delay);
    QCOMPARE(startFake(host, debugger, stepScenario(mute)), QString());
    const int timeout = 4000;
    QVERIFY(stopAtMain(debugger, timeout));
    QVERIFY(debugger.registersOfGroup(QStringLiteral("CPU")));
    quint64 value = 0;
    QVERIFY(debugger.readRegister(nullptr, 0, 8, true, value));

    QElapsedTimer holding;
    holding.start();
    DebugValue result;
    QVERIFY(!debugger.evaluate(nullptr, QStringLiteral("x"), result));
    const qint64 held = holding.elapsed();
    QVERIFY2(held < timeout / 2, qPrintable(QString::number(held)));
    const QString waiting = QStringLiteral("Waiting for gdb to answer -var-create - * \"x\"...");
    QCOMPARE(host.questions.backgroundWaits, QStringList{waiting});
    // Nothing goes to gdb behind it meanwhile; the status line names it.
    QCOMPARE(debugger.executeCommand(QStringLiteral("-data-evaluate-expression y")), QStringLiteral("busy"));
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-data-evaluate-expression y")), QStringList());
    QVERIFY(host.statusLines.contains(
        QStringLiteral("gdb has not answered -var-create - * \"x\" yet: -data-evaluate-expression y was not sent")));
    QCOMPARE(host.stateChanges, 0);
    if (cancel)
        host.questions.cancelBackgroundWait = true;
    // The event loop looks for the answer (the window runs no polls while stopped).
    QVERIFY(QTest::qWaitFor([&] { return host.questions.backgroundWaits.size() == 2; }, 3 * timeout));
    QVERIFY(QTest::qWaitFor([&] { return host.stateChanges == 1; }, 5000));
    QCOMPARE(host.questions.backgroundWaits, (QStringList{waiting, QStringLiteral("ended")}));
    QCOMPARE(host.questions.endOffers, offers);
    QCOMPARE(debugger.isAnswering(), stopKnown);
    QCOMPARE(debugger.framesKnown(), stopKnown);
    QCOMPARE(debugger.frameCount(), stopKnown ? 1 : 0);
    QCOMPARE(debugger.readRegister(nullptr, 0, 8, true, value), stopKnown);
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-var-create - * \"x\"")).size(), 1);
    QCOMPARE(debugger.errors, QStringList());
    QCOMPARE(window.stops, 0);
}

// A step asked while gdb owes a window's command its answer (a loaded
// machine answers late) waits for it instead of being refused: the step
// is sent once the answer has come, and ends as any step (the window shows
// its stop; the one before it is not shown again once the program runs).
void TestGdbChannel::stepWaitsAMomentForAWindowsLateAnswer()
{
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, stepScenario(QStringLiteral(R"(
        {"match": "-var-create - * \"x\"", "delay": 0.7,
         "reply": ["{token}^done,name=\"var1\",numchild=\"0\",value=\"7\",type=\"int\""]},
        {"match": "-exec-next", "reply": ["{token}^running", "*running,thread-id=\"all\"",
         "*stopped,reason=\"end-stepping-range\",thread-id=\"1\",frame={addr=\"0x14\",func=\"main\"}"]})"))),
             QString());
    QVERIFY(stopAtMain(debugger, 4000));
    DebugValue result;
    QVERIFY(!debugger.evaluate(nullptr, QStringLiteral("x"), result));
    QVERIFY(m_fake.sentCommands(QStringLiteral("-exec-next")).isEmpty());
    debugger.stepOver(false);
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-exec-next")), QStringList{QStringLiteral("-exec-next")});
    QVERIFY(pollUntil(debugger, [&] { return debugger.isStopped(); }));
    QCOMPARE(debugger.frameCount(), 1);
    QCoreApplication::processEvents();
    QVERIFY(host.stateChanges <= 1);
    QCOMPARE(host.questions.endOffers, QStringList());
    QCOMPARE(debugger.errors, QStringList());
}

// The start's breakpoints (the initial one at main, the user's), set
// between gdb's start and the program's first run, are steps of the start:
// an answer gdb gives late is waited for, the wait shown as the start's
// other steps show theirs, and the program then runs.
void TestGdbChannel::startsBreakpointsWaitForTheirAnswers()
{
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, R"([
        {"match": "-break-insert main", "delay": 1.5,
         "reply": ["{token}^done,bkpt={number=\"1\",type=\"breakpoint\",addr=\"0x1130\"}"]},
        {"match": "-exec-run", "reply": ["{token}^running", "*running,thread-id=\"all\""]}])"),
             QString());
    host.questions.watched = QStringLiteral("Waiting for gdb to answer -break-insert");
    DebugContext scope;
    auto *initial = dynamic_cast<GDBBreakpoint *>(
        debugger.setExpressionBreakpoint(&scope, QStringLiteral("main"), BreakpointOptions()));
    QVERIFY(initial);
    QCOMPARE(initial->number(), QStringLiteral("1"));
    QCOMPARE(host.questions.waits,
             (QStringList{QStringLiteral("Waiting for gdb to answer -break-insert main..."), QStringLiteral("ended")}));
    debugger.start(QString(), false);
    QVERIFY(!debugger.stoppedFlag());
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-exec-run")), QStringList{QStringLiteral("-exec-run")});
    QCOMPARE(host.questions.backgroundWaits, QStringList());
    QCOMPARE(debugger.errors, QStringList());
}

void TestGdbChannel::lateWritesAreCarriedOut_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QStringList>("sent"); // what reaches gdb, in order
    QTest::addColumn<QStringList>("errors"); // what the user is told
    const QString lateAssign = QStringLiteral(R"({"match": "-var-assign", "delay": 1.5, "reply": ["{token}^done,value=\"5\""]})");
    const QString refusedAssign = QStringLiteral(
        R"({"match": "-var-assign", "delay": 1.5, "reply": ["{token}^error,msg=\"Left operand of assignment is not an lvalue.\""]})");
    const QString variableX = QStringLiteral(
        R"({"match": "-var-create - * \"x\"", "reply": ["{token}^done,name=\"var1\",numchild=\"0\",value=\"7\",type=\"int\""]})");
    const QString variableRax = QStringLiteral(
        R"({"match": "-var-create - * $rax", "reply": ["{token}^done,name=\"var1\",numchild=\"0\",value=\"0x2a\""]})");
    const QStringList memoryRequests{QStringLiteral("-data-write-memory-bytes 0x1000 "),
                                     QStringLiteral("-data-write-memory-bytes 0x1400 ")};
    QTest::newRow("memory in two requests")
        << "memory" << QStringLiteral(R"({"match": "-data-write-memory-bytes 0x1000 ", "delay": 1.5, "reply": ["{token}^done"]})")
        << memoryRequests << QStringList();
    QTest::newRow("register")
        << "register" << variableRax + QStringLiteral(", ") + lateAssign
        << QStringList{QStringLiteral("-var-assign var1 5"), QStringLiteral("-var-delete var1")} << QStringList();
    QTest::newRow("value")
        << "value" << variableX + QStringLiteral(", ") + lateAssign
        << QStringList{QStringLiteral("-var-assign var1 \"5\""), QStringLiteral("-var-delete var1")} << QStringList();
    // Refused late: told once, with gdb's message.
    QTest::newRow("memory refused late")
        << "memory"
        << QStringLiteral(R"({"match": "-data-write-memory-bytes 0x1000 ", "delay": 1.5,
               "reply": ["{token}^error,msg=\"Cannot access memory at address 0x1000\""]})")
        << memoryRequests
        << QStringList{QStringLiteral("cannot write memory at 0x1000: Cannot access memory at address 0x1000")};
    QTest::newRow("register refused late")
        << "register" << variableRax + QStringLiteral(", ") + refusedAssign
        << QStringList{QStringLiteral("-var-assign var1 5"), QStringLiteral("-var-delete var1")}
        << QStringList{QStringLiteral("cannot write register rax: Left operand of assignment is not an lvalue.")};
    QTest::newRow("value refused late")
        << "value" << variableX + QStringLiteral(", ") + refusedAssign
        << QStringList{QStringLiteral("-var-assign var1 \"5\""), QStringLiteral("-var-delete var1")}
        << QStringList{QStringLiteral("cannot assign to x: Left operand of assignment is not an lvalue.")};
}

// A write gdb answers later than the window waits is not reported failed:
// gdb carries it out (the requests that follow go to gdb behind it, the
// variable of a value or register is deleted again), and once its answer
// has come the window shows the stop again, with gdb's values.
void TestGdbChannel::lateWritesAreCarriedOut()
{
    QFETCH(QString, write);
    QFETCH(QString, rules);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, errors);
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, stepScenario(rules)), QString());
    QVERIFY(stopAtMain(debugger, 20000));
    QVERIFY(debugger.registersOfGroup(QStringLiteral("CPU")));
    const int changesBefore = host.stateChanges;
    bool carriedOut = true;
    if (write == QLatin1String("memory")) {
        const std::vector<unsigned char> bytes(1500, 0xab);
        carriedOut = debugger.writeMemory(QString(), 0x1000, 1500, bytes.data()) == 1500;
    } else if (write == QLatin1String("register")) {
        carriedOut = debugger.writeRegister(nullptr, 0, 8, 5, true);
    } else {
        debugger.assign(nullptr, QStringLiteral("x"), DebugValue(quint64(5), 4));
    }
    QVERIFY(carriedOut);
    const auto reached = [&] {
        QStringList found;
        for (const QString &command : m_fake.sentCommands()) {
            for (const QString &prefix : sent) {
                if (command.startsWith(prefix))
                    found << prefix;
            }
        }
        return found;
    };
    QVERIFY2(QTest::qWaitFor([&] { return reached() == sent; }, 20000), qPrintable(reached().join(u'|')));
    QVERIFY(QTest::qWaitFor([&] { return host.stateChanges > changesBefore; }, 20000));
    QVERIFY(QTest::qWaitFor([&] { return debugger.errors.size() >= errors.size(); }, 5000));
    QCoreApplication::processEvents();
    QCOMPARE(host.statusLines, QStringList());
    QCOMPARE(debugger.errors, errors);
}

// A write gdb refuses at once is told as a late refusal is, once, with
// gdb's message; the variable's deletion gdb refuses too tells nothing.
void TestGdbChannel::refusedWritesInTimeAreToldOnce()
{
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, stepScenario(QStringLiteral(R"(
        {"match": "-var-create - * \"x\"", "reply": ["{token}^done,name=\"var1\",numchild=\"0\",value=\"7\",type=\"int\""]},
        {"match": "-var-assign", "reply": ["{token}^error,msg=\"Left operand of assignment is not an lvalue.\""]},
        {"match": "-var-delete", "reply": ["{token}^error,msg=\"Variable object not found\""]},
        {"match": "-data-write-memory-bytes", "reply": ["{token}^error,msg=\"Cannot access memory at address 0x0\""]})"))),
             QString());
    QVERIFY(stopAtMain(debugger, 20000));
    debugger.assign(nullptr, QStringLiteral("x"), DebugValue(quint64(5), 4));
    const unsigned char byte = 1;
    QCOMPARE(debugger.writeMemory(QString(), 0, 1, &byte), quint32(0));
    QVERIFY(QTest::qWaitFor([&] { return debugger.errors.size() >= 2; }, 5000));
    QCoreApplication::processEvents();
    QCOMPARE(debugger.errors, (QStringList{QStringLiteral("cannot assign to x: Left operand of assignment is not an lvalue."),
                                           QStringLiteral("cannot write memory at 0x0: Cannot access memory at address 0x0")}));
    QCOMPARE(host.stateChanges, 0);
}

void TestGdbChannel::lateChangeHasTheStopShownAgain_data()
{
    QTest::addColumn<QString>("answer"); // gdb's late answer to the deletion
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("answered late") << "{token}^done" << QStringList();
    QTest::newRow("refused late") << R"({token}^error,msg=\"No breakpoint number 1.\")"
                                  << QStringList{QStringLiteral("cannot delete breakpoint 1: No breakpoint number 1.")};
}

// The start's breakpoint deleted at the stop, gdb answering the deletion
// later than the window waits: the window's reads at the stop (Locals
// among them) are not sent behind it, and once gdb has answered the stop
// is shown again in full, Locals listing gdb's locals, and the status
// line that named the owed answer is taken away. A refusal is told once.
void TestGdbChannel::lateChangeHasTheStopShownAgain()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, errors);
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, stepScenario(QStringLiteral(R"(
        {"match": "-break-insert", "reply": ["{token}^done,bkpt={number=\"1\",type=\"breakpoint\",addr=\"0x10\"}"]},
        {"match": "-break-delete", "delay": 1.5, "reply": ["%1"]},
        {"match": "-stack-list-variables", "reply": ["{token}^done,variables=[{name=\"count\"},{name=\"result\"}]"]},
        {"match": "-var-create - * \"count\"", "reply": ["{token}^done,name=\"var1\",numchild=\"0\",value=\"21\",type=\"int\""]},
        {"match": "-var-create - * \"result\"", "reply": ["{token}^done,name=\"var2\",numchild=\"0\",value=\"42\",type=\"int\""]})")
                                                               .arg(answer))),
             QString());
    DebugContext scope;
    DebuggerBreakpoint *initial = debugger.setExpressionBreakpoint(&scope, QStringLiteral("main"), BreakpointOptions());
    QVERIFY(initial);
    QVERIFY(stopAtMain(debugger, 20000));
    RecordingBuilder shownAgain;
    host.showStopAgain = [&] {
        shownAgain.records.clear();
        debugger.locals(nullptr, &shownAgain);
    };
    debugger.deleteBreakpoint(initial);
    RecordingBuilder atTheStop;
    debugger.locals(nullptr, &atTheStop);
    QCOMPARE(atTheStop.records.size(), 0);
    const QString refusal =
        QStringLiteral("gdb has not answered -break-delete 1 yet: -stack-list-variables 0 was not sent");
    QCOMPARE(host.statusLines, QStringList{refusal});
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-stack-list-variables")), QStringList());
    QVERIFY(QTest::qWaitFor([&] { return host.stateChanges == 1; }, 20000));
    QStringList names;
    for (const RecordingBuilder::Record &record : std::as_const(shownAgain.records))
        names << record.name + QLatin1Char('=') + record.value;
    QCOMPARE(names, (QStringList{QStringLiteral("count=21"), QStringLiteral("result=42")}));
    QCOMPARE(host.clearedStatusLines, QStringList{refusal});
    QVERIFY(QTest::qWaitFor([&] { return debugger.errors.size() >= errors.size(); }, 5000));
    QCOMPARE(debugger.errors, errors);
    QCOMPARE(host.questions.endOffers, QStringList());
}

void TestGdbChannel::answerAfterATimeOutShowsTheStopAgain_data()
{
    QTest::addColumn<QString>("held"); // the command gdb answers after its time-out
    QTest::addColumn<QString>("reply"); // its answer
    QTest::addColumn<double>("delay");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<QString>("unanswered"); // as the offer names it
    QTest::newRow("the stop's line table")
        << "-symbol-list-lines" << R"("{token}^done,lines=[{pc=\"0x10\",line=\"12\"}]")" << 12.0 << 10000
        << "-symbol-list-lines \"/src/a.c\"";
    QTest::newRow("the refresh's frames")
        << "-stack-list-frames" << R"("{token}^done,stack=[frame={level=\"0\",addr=\"0x10\",func=\"main\"}]")" << 6.0
        << 4000 << "-stack-list-frames 0 1023";
}

// gdb answers a command of the stop (the line table the editor's paint
// asks for, or the refresh's frames) only after its time-out: the window
// showed the stop as one gdb could not be asked about ("Not Answering",
// no frames, no locals), and gdb's answer, read from the event loop (the
// window runs no polls while stopped), has the stop shown again in full:
// the frames listed again, the host told, Locals listing gdb's locals,
// the registers read. One offer to end the session, for the time-out.
void TestGdbChannel::answerAfterATimeOutShowsTheStopAgain()
{
    QFETCH(QString, held);
    QFETCH(QString, reply);
    QFETCH(double, delay);
    QFETCH(int, timeout);
    QFETCH(QString, unanswered);
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    // Only the first such command is held: the refresh made again is
    // answered at once.
    const QString rules = QStringLiteral(R"([
        {"match": "%1", "after": 1, "reply": [%2]},
        {"match": "%1", "delay": %3, "reply": [%2]},
        {"match": "-make", "reply": ["=thread-created,id=\"1\"", "*stopped,thread-id=\"1\"", "{token}^done"]},
        {"match": "-stack-list-frames", "reply": ["{token}^done,stack=[frame={level=\"0\",addr=\"0x10\",func=\"main\"}]"]},
        {"match": "-data-list-register-names", "reply": ["{token}^done,register-names=[\"rax\"]"]},
        {"match": "-data-list-register-values", "reply": ["{token}^done,register-values=[{number=\"0\",value=\"0x2a\"}]"]},
        {"match": "-stack-list-variables", "reply": ["{token}^done,variables=[{name=\"count\"},{name=\"result\"}]"]},
        {"match": "-var-create - * \"count\"", "reply": ["{token}^done,name=\"var1\",numchild=\"0\",value=\"21\",type=\"int\""]},
        {"match": "-var-create - * \"result\"", "reply": ["{token}^done,name=\"var2\",numchild=\"0\",value=\"42\",type=\"int\""]}])")
                              .arg(held, reply)
                              .arg(delay);
    QCOMPARE(startFake(host, debugger, rules.toUtf8()), QString());
    QStringList shown;
    host.showStopAgain = [&] {
        RecordingBuilder locals;
        debugger.locals(nullptr, &locals);
        shown.clear();
        for (const RecordingBuilder::Record &record : std::as_const(locals.records))
            shown << record.name + QLatin1Char('=') + record.value;
    };
    // The stop, its refresh's answer late or not; then the editor's paint.
    QVERIFY(stopAtMain(debugger, timeout));
    QCOMPARE(debugger.addressOfLine(QString(), Path(QStringLiteral("/src/a.c")), 12), ~quint64(0));
    const QString offer = QStringLiteral("gdb did not answer %1 within %2 s").arg(unanswered).arg(timeout / 1000);
    QVERIFY(QTest::qWaitFor([&] { return !host.questions.endOffers.isEmpty(); }, 3 * timeout));
    QCOMPARE(host.questions.endOffers, QStringList{offer});
    QVERIFY(!debugger.isAnswering());
    QCOMPARE(debugger.frameCount(), 0);
    QCOMPARE(shown, QStringList());
    // gdb's late answer.
    QVERIFY2(QTest::qWaitFor([&] { return debugger.isAnswering() && !shown.isEmpty(); }, 3 * timeout),
             qPrintable(QStringLiteral("answering %1, %2 stops shown").arg(debugger.isAnswering()).arg(host.stateChanges)));
    QCOMPARE(shown, (QStringList{QStringLiteral("count=21"), QStringLiteral("result=42")}));
    QCOMPARE(debugger.frameCount(), 1);
    QVERIFY(debugger.framesKnown());
    quint64 value = 0;
    QVERIFY(debugger.registersOfGroup(QStringLiteral("CPU")));
    QVERIFY(debugger.readRegister(nullptr, 0, 8, true, value));
    QCOMPARE(value, quint64(0x2a));
    QCoreApplication::processEvents();
    QCOMPARE(host.questions.endOffers, QStringList{offer});
    QCOMPARE(debugger.errors, QStringList());
    QCOMPARE(window.stops, 0);
}

void TestGdbChannel::programsEndSendsNothingMore_data()
{
    QTest::addColumn<QString>("end"); // gdb's records of the program's end
    QTest::addColumn<QStringList>("told"); // the status lines
    QTest::newRow("exited") << R"("=thread-group-exited,id=\"i1\",exit-code=\"0\"", "*stopped,reason=\"exited-normally\"")"
                            << QStringList();
    QTest::newRow("killed by a signal")
        << R"("=thread-group-exited,id=\"i1\"", "*stopped,reason=\"exited-signalled\",signal-name=\"SIGKILL\",signal-meaning=\"Killed\"")"
        << QStringList{QStringLiteral("The program was ended by signal SIGKILL (Killed)")};
}

// Once the program has ended nothing more goes to gdb (the session ends
// from the window's event loop): a continue, a step, the window's reads
// and a breakpoint are not sent, and none is told as a failure. A signal's
// end is told once, in the status line and the GDB Console.
void TestGdbChannel::programsEndSendsNothingMore()
{
    QFETCH(QString, end);
    QFETCH(QStringList, told);
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, stepScenario(QStringLiteral(R"(
        {"match": "-exec-continue", "reply": ["{token}^running", "*running,thread-id=\"all\"", %1]})")
                                                               .arg(end))),
             QString());
    QVERIFY(stopAtMain(debugger, 20000));
    debugger.go(0);
    QVERIFY(pollUntil(debugger, [&] { return debugger.isStopped() && window.stops == 1; }));
    const qsizetype sent = sentCommands().size();
    debugger.go(0);
    debugger.stepOver(false);
    QVERIFY(debugger.isStopped());
    QCOMPARE(debugger.executeCommand(QStringLiteral("-thread-info")), QStringLiteral("program-ended"));
    QCOMPARE(debugger.setSourceBreakpoint(QString(), Path(QStringLiteral("/src/a.c")), 12, BreakpointOptions()),
             nullptr);
    debugger.beginDebugAccess();
    debugger.endDebugAccess();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(sentCommands().mid(sent), QStringList());
    QCOMPARE(host.statusLines, told);
    QCOMPARE(host.panes.console().count(QStringLiteral("ended by signal")), told.size());
    QCOMPARE(debugger.errors, QStringList());
    QCOMPARE(window.stops, 1);
}

void TestGdbChannel::stopEndsAGdbThatIgnoresIt_data()
{
    QTest::addColumn<QByteArray>("rules");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("before"); // what the user did before the end
    const QStringList remote{QStringLiteral("remote_target=host:1"), QStringLiteral("remote_protocol=GDB Server")};
    QTest::newRow("answers its exit") << QByteArray("[]") << QStringList() << QString();
    QTest::newRow("ignores its exit, its signals and the end of its input")
        << QByteArray(R"([{"match": "-gdb-exit", "stubborn": true, "delay": 3600}])") << QStringList() << QString();
    QTest::newRow("never acknowledged a step")
        << QByteArray(R"([{"match": "-exec-next", "stubborn": true, "delay": 3600}])") << QStringList() << "step";
    QTest::newRow("ignores its exit and leaves a child that ignores SIGTERM")
        << QByteArray(R"([{"match": "-spawn", "spawn": "trap '' TERM; exec sleep 3600", "reply": ["{token}^done"]},
                         {"match": "-gdb-exit", "stubborn": true, "delay": 3600}])")
        << QStringList() << "spawn";
    QTest::newRow("ignores the interrupt of a remote program that runs")
        << QByteArray(R"([{"match": "-exec-continue", "reply": ["{token}^running", "*running,thread-id=\"all\""]},
                         {"match": "-exec-interrupt", "stubborn": true, "delay": 3600}])")
        << remote << "continue";
}

// The session's end asks gdb to exit, closes its input and kills it once
// its grace has passed, however it answers: the end itself returns within
// that grace (no wait of the command's time-out is shown), and gdb is gone
// soon after, while the event loop runs.
void TestGdbChannel::stopEndsAGdbThatIgnoresIt()
{
    QFETCH(QByteArray, rules);
    QFETCH(QStringList, settings);
    QFETCH(QString, before);
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, rules, settings), QString());
    debugger.setCommandTimeout(20000);
    if (before == QLatin1String("step"))
        debugger.stepOver(false);
    else if (before == QLatin1String("continue"))
        debugger.go(0);
    else if (before == QLatin1String("spawn"))
        QCOMPARE(debugger.executeCommand(QStringLiteral("-spawn")), QStringLiteral("done"));
    // gdb is held in a command that runs the program: it reads no more.
    const bool held = before == QLatin1String("step") || before == QLatin1String("continue");
    QCOMPARE(debugger.stoppedFlag(), !held);
    const qint64 gdb = debugger.process()->processId();
    QList<qint64> left;
    if (before == QLatin1String("spawn"))
        QVERIFY(pollUntil(debugger, [&] {
            return !(left = testprocess::descendantsNamed(gdb, QStringLiteral("sleep"))).isEmpty();
        }, 10000));
    host.questions.waits.clear(); // the connection's
    QElapsedTimer ending;
    ending.start();
    debugger.stopDebugger();
    const qint64 returned = ending.elapsed();
    QVERIFY(!debugger.process());
    // What gdb left goes after it, however it takes SIGTERM.
    QVERIFY(pollUntil(debugger, [&] {
        return !testprocess::isRunning(gdb)
               && std::none_of(left.begin(), left.end(), [](qint64 pid) { return testprocess::isRunning(pid); });
    }, 10000));
    const qint64 gone = ending.elapsed();
    qInfo("the end returned after %lld ms, gdb was gone after %lld ms", returned, gone);
    QVERIFY2(returned < 5000, qPrintable(QString::number(returned)));
    QVERIFY2(gone < 5000, qPrintable(QString::number(gone)));
    QVERIFY2(held || m_fake.sentCommands().contains(QStringLiteral("-gdb-exit")),
             qPrintable(m_fake.sentCommands().join(u'|')));
    QVERIFY2(host.questions.waits.isEmpty(), qPrintable(host.questions.waits.join(u'|')));
    QCoreApplication::processEvents();
    QVERIFY(host.questions.endOffers.isEmpty());
    QVERIFY(debugger.errors.isEmpty());
}

// A board lost in the middle of a step is told once; the step's command,
// which gdb no longer answers, asks nothing more (however long the
// message's box was open) and the session ends.
void TestGdbChannel::lostBoardAsksNothingMore()
{
    TestHost host;
    StopCounter window;
    host.window = &window;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, R"([{"match": "-exec-next",
        "reply": ["&\"Remote connection closed\\n\"", "=thread-group-exited,id=\"i1\""]}])",
                       {QStringLiteral("remote_target=host:1"), QStringLiteral("remote_protocol=GDB Server")}),
             QString());
    debugger.setCommandTimeout(1000);
    debugger.stepOver(false);
    QTest::qWait(300);
    QCoreApplication::processEvents();
    QCOMPARE(debugger.errors, QStringList{QStringLiteral("Remote connection closed")});
    QVERIFY2(host.questions.endOffers.isEmpty(), qPrintable(host.questions.endOffers.join(u'|')));
    QCOMPARE(window.stops, 1);
}

void TestGdbChannel::argumentsSplitBeforeTheirMacrosExpand()
{
    TestHost host;
    host.project->setDisplayName(QStringLiteral("My Project"));
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, "[]",
                       {QStringLiteral("debug_command_arguments=$(ProjectName) $(ProjectName)"),
                        QStringLiteral("gdb_additional_options=--eval-command=echo $(ProjectName)")}),
             QString());
    QVERIFY(sentCommands().contains(QStringLiteral("-exec-arguments 'My Project'")));
    QCOMPARE(debugger.process()->arguments().last(), QStringLiteral("--eval-command=echo My Project"));
}

void TestGdbChannel::localAttach()
{
    const QByteArray rules = R"([{"match": "-target-attach 4242", "reply": ["{token}^done"]},
        {"match": "-target-attach", "reply": ["{token}^error,msg=\"No such process.\""]},
        {"match": "-exec-continue", "reply": ["{token}^running", "*running,thread-id=\"all\""]}])";
    TestHost host;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, rules, {QStringLiteral("debug_command_arguments=prog a")}), QString());
    debugger.stopDebugger();
    // Started to attach: neither arguments nor a terminal.
    QCOMPARE(debugger.startFor(host, true), QString());
    QVERIFY(debugger.isAttach());
    QCOMPARE(sentCommands().last(), QStringLiteral("-enable-pretty-printing"));
    QCOMPARE(debugger.inferiorPtyFd(), -1);

    const auto attachFailure = [&debugger]() {
        try {
            debugger.attach();
        } catch (const HException &failure) {
            return failure.text();
        }
        return QString();
    };
    host.questions.processId = std::nullopt;
    QCOMPARE(attachFailure(), QStringLiteral("attach cancelled"));
    QCOMPARE(host.questions.offered.last(), QStringLiteral("prog"));
    host.questions.processId = 77;
    QCOMPARE(attachFailure(), QStringLiteral("cannot attach to process 77"));
    host.questions.processId = 4242;
    debugger.attach();
    QCOMPARE(sentCommands().mid(sentCommands().size() - 2),
             (QStringList{QStringLiteral("-target-attach 4242"), QStringLiteral("-exec-continue")}));
}

void TestGdbChannel::stopListsThreadsAndFrames()
{
    const QByteArray rules = R"([
        {"match": "-make", "reply": ["=thread-created,id=\"1\"", "=thread-created,id=\"2\"", "{token}^done"]},
        {"match": "-thread-info", "reply": ["{token}^done,threads=[{id=\"1\",target-id=\"Thread 0x1203 of process 77\",frame={level=\"0\",addr=\"0x10\",func=\"f\"},state=\"stopped\"},{id=\"2\",target-id=\"LWP 5\",state=\"running\"},{id=\"9\",target-id=\"x\"}]"]},
        {"match": "-stack-list-frames", "reply": ["{token}^done,stack=[frame={level=\"0\",addr=\"0x100000010\",func=\"f\",fullname=\"/src/a.c\",line=\"12\"},frame={level=\"1\",addr=\"0x20\",func=\"main\"}]"]},
        {"match": "-stack-list-arguments", "reply": ["{token}^done,stack-args=[frame={level=\"0\",args=[{name=\"n\",value=\"3\"}]},frame={level=\"1\",args=[]}]"]}])";
    TestHost host;
    TestDebugger debugger(&host);
    QCOMPARE(startFake(host, debugger, rules), QString());
    // No thread known: the frames are listed without a thread selected.
    QVERIFY(debugger.isStopped());
    QCOMPARE(sentCommands().filter(QStringLiteral("-thread-select")), QStringList());
    QCOMPARE(sentCommands().filter(QStringLiteral("-stack-list-frames")),
             QStringList{QStringLiteral("-stack-list-frames 0 1023")});

    QCOMPARE(debugger.executeCommand(QStringLiteral("-make")), QStringLiteral("done"));
    QVERIFY(debugger.isStopped());
    QCOMPARE(debugger.currentThread(), debugger.thread(0));
    const auto *first = static_cast<const GDBThread *>(debugger.thread(0));
    const auto *second = static_cast<const GDBThread *>(debugger.thread(1));
    QCOMPARE(first->targetId(), QStringLiteral("0x1203 of process 77"));
    QCOMPARE(first->function(), QStringLiteral("f"));
    QCOMPARE(first->address(), QStringLiteral("0x10"));
    QCOMPARE(first->text(3), QStringLiteral("stopped"));
    QCOMPARE(second->targetId(), QStringLiteral("LWP 5"));
    QCOMPARE(second->function(), QString());
    QCOMPARE(second->address(), QString());
    QCOMPARE(second->text(3), QStringLiteral("running"));
    QCOMPARE(debugger.threadCount(), 2);

    QCOMPARE(debugger.frameCount(), 2);
    const auto *innermost = static_cast<const GDBFrame *>(debugger.frame(0));
    QCOMPARE(innermost->address(), quint64(0x100000010));
    QCOMPARE(innermost->arguments(), (QList<QPair<QString, QString>>{{QStringLiteral("n"), QStringLiteral("3")}}));
    QCOMPARE(static_cast<const GDBFrame *>(debugger.frame(1))->line(), 0);

    // Selecting the current thread again sends nothing and keeps the frames.
    const qsizetype sent = sentCommands().size();
    debugger.selectThread(debugger.thread(0));
    QCOMPARE(sentCommands().size(), sent);
    QCOMPARE(debugger.frame(0), static_cast<Frame *>(const_cast<GDBFrame *>(innermost)));
    debugger.selectThread(debugger.thread(1));
    QCOMPARE(sentCommands().mid(sent, 2),
             (QStringList{QStringLiteral("-thread-select 2"), QStringLiteral("-stack-list-frames 0 1023")}));
    // Null clears the thread and lists the frames without a selection.
    debugger.selectThread(static_cast<DebuggerThread *>(nullptr));
    QCOMPARE(debugger.currentThread(), nullptr);
    QVERIFY(!sentCommands().mid(sent + 3).contains(QStringLiteral("-thread-select")));

    QString loadFile = QStringLiteral("kept");
    Path file(QStringLiteral("/kept"));
    QString function = QStringLiteral("kept");
    int line = 5;
    quint64 pc = 6;
    quint64 second64 = 7;
    QVERIFY(!debugger.frameLocation(nullptr, loadFile, file, function, line, pc, second64));
    QCOMPARE(function, QStringLiteral("kept"));
    QCOMPARE(line, 5);
    QCOMPARE(pc, quint64(6));
}

void TestGdbChannel::commandTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mi");
    QTest::addColumn<QString>("shell");
    QTest::addColumn<QString>("spaces");
    const auto row = [](const char *name, const QString &text, const QString &mi, const QString &shell,
                        const QString &spaces) { QTest::newRow(name) << text << mi << shell << spaces; };
    row("plain", "/usr/bin/prog", "\"/usr/bin/prog\"", "/usr/bin/prog", "/usr/bin/prog");
    row("empty", "", "\"\"", "''", "");
    row("blanks", "a b", "\"a b\"", "'a b'", "a\\ b");
    row("quotes and backslash", "say \"hi\" \\n it's", "\"say \\\"hi\\\" \\\\n it's\"",
        "'say \"hi\" \\n it'\\''s'", "say\\ \"hi\"\\ \\n\\ it's");
    row("shell specials", "$HOME;`x`|&*", "\"$HOME;`x`|&*\"", "'$HOME;`x`|&*'", "$HOME;`x`|&*");
    // gdb's MI parser knows no escape for a line end.
    row("line feed", "a\nb", QString(), "'a\nb'", "a\nb");
    row("carriage return", "a\rb", QString(), "'a\rb'", "a\rb");
}

void TestGdbChannel::commandTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, mi);
    QFETCH(QString, shell);
    QFETCH(QString, spaces);
    QCOMPARE(gdbcommandtext::miQuoted(text).value_or(QString()), mi);
    QCOMPARE(gdbcommandtext::miQuoted(text).has_value(), !mi.isNull());
    QCOMPARE(gdbcommandtext::shellQuoted(text), shell);
    QCOMPARE(gdbcommandtext::escapeSpaces(text), spaces);
}

QTEST_GUILESS_MAIN(TestGdbChannel)
#include "tst_gdbchannel.moc"
