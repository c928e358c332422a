// Source-control status of the Project window's rows: the state's text and
// fill, the provider output's log lines, the lock protocol with its depth
// and bounded waits, and the window's status steps, background answers,
// full refresh and saving against a scripted provider.

#include "tests/guitest.h"
#include "tests/projectexplorer/scriptedprovider.h"

#include "projectexplorer/core/sourcecontrolbackgroundupdatethread.h"
#include "projectexplorer/core/sourcecontrollock.h"
#include "projectexplorer/core/sourcecontrolregistry.h"
#include "projectexplorer/core/sourcecontrolstatusupdateevent.h"
#include "projectexplorer/core/sourcecontrolstate.h"
#include "projectexplorer/core/vcsoutputlines.h"
#include "projectexplorer/sourcecontrol/sourcecodecontrolmultidialog.h"
#include "widgets/itemviews/studiotreewidget.h"
#include "projectexplorer/tree/projectexplorerimages.h"
#include "projectexplorer/tree/projectlistview.h"
#include "widgets/actions/studioaction.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QRecursiveMutex>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <thread>

using namespace projecttreetest;
using namespace scstatustest;

namespace {

using F = SourceControlFileStatus;
using S = SourceControlStatus;

// A lock host whose thread runs until `threadEnds` on the injected clock
// and whose query is answered when the events are processed `answerAfter`
// times.
struct FakeLockHost : SourceControlLockHost
{
    // Milliseconds of pretended time. It moves only when one of the two waiting methods below adds
    // its argument, so the lock's long limits pass without real waiting.
    qint64 clock = 0;
    // With the default 0 the thread counts as ended from the start, because the clock also begins
    // at 0.
    qint64 threadEnds = 0;
    // Counts calls of processPendingEvents(). It matters only while busy is set; with 0 the first
    // call already clears it.
    int answerAfter = 0;
    int stops = 0;
    int restarts = 0;
    int threadWaits = 0;
    int eventRounds = 0;
    bool busy = false;
    // Runs inside each wait for the thread, before the clock moves, so a test can act in the
    // middle of a take.
    std::function<void()> duringWait;

    void stopRefreshTimer() override { ++stops; }
    void restartRefreshTimer() override { ++restarts; }
    // Lets the pretended thread end by the clock. With threadEnds at 50 and slices of 10 ms, the
    // fifth call brings the clock to 50 and returns true. A thread that has already ended costs no
    // time.
    bool waitForStatusThread(int milliseconds) override
    {
        ++threadWaits;
        if (duringWait)
            duringWait();
        if (clock >= threadEnds)
            return true;
        clock += milliseconds;
        return clock >= threadEnds;
    }
    bool queryBusy() const override { return busy; }
    // Plays the event loop that would deliver the query's answer. The clock moves in each round,
    // so a query that is not answered still runs into the lock's deadline.
    void processPendingEvents(int milliseconds) override
    {
        ++eventRounds;
        clock += milliseconds;
        if (eventRounds >= answerAfter)
            busy = false;
    }
};

// Copies of one QPixmap share their cache key, so equal keys mean the same image without comparing
// pixels.
QString pixmapKey(const QPixmap &pixmap)
{
    return QString::number(pixmap.cacheKey());
}

// An unknown name gives an empty string, which no pixmapKey() result equals, so a misspelt image
// name fails the comparison instead of matching a null pixmap.
QString imageKey(const char *name)
{
    const QPixmap *pixmap = projectExplorerImage(QString::fromLatin1(name));
    return pixmap ? pixmapKey(*pixmap) : QString();
}

// Works the refresh queues until a background status query is on its way
// (a few steps at most); whether one is.
bool queryUnderWay(ConnectedFixture &f)
{
    // The steps are worked directly and not through the event loop, so the test decides when an
    // answer can be delivered. The loop stops at the first query, and the bound of 50 keeps a
    // failure from hanging the test.
    for (int i = 0; i < 50 && !f.w()->sourceControl().statusQueryBusy; ++i)
        f.w()->refreshNext();
    return f.w()->sourceControl().statusQueryBusy;
}

// After a hung provider was let go: forgets its calls, lets the hung query
// end and refreshes all rows again.
void wakeAndRefresh(ConnectedFixture &f)
{
    // Cleared before the provider wakes, so that any call recorded afterwards was made after the
    // disconnection. The callers then expect an empty list.
    f.provider.forgetCalls();
    f.provider.wake();
    // The check returns from this helper only. The test is marked as failed, but the calling test
    // function goes on.
    QVERIFY(f.w()->sourceControl().statusThread()->wait(5000));
    f.w()->refreshSourceControlStatus();
    // Runs the queues to their end, so a status step that still reached the provider would have
    // left its call by now.
    QVERIFY(f.settle());
}

} // namespace

// The headless tests drive the lock with pretended time. The window tests build a ConnectedFixture
// whose provider answers from a table and records its calls, so both the row's look and the exact
// questions asked can be checked. Environment settings, the version control log and the list of
// hung providers are shared by all tests, and init() resets what they depend on.
class TestSourceControlStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Made once for all tests; only the settings that init() writes are put back between them.
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }
    void init();

    // The headless pieces.
    void stateLook_data();
    void stateLook();
    void outputLines_data();
    void outputLines();
    void outputLinesReachTheLog();
    void registryKeepsEachRowOncePerPath();
    void lockNestsWithoutWaiting();
    void lockWaitsForThreadThenAnswer();
    void lockGivesUpAtItsDeadline();
    void lockEndsOnStop();

    // The window.
    void notConnectedAsksNothing();
    void outsideWorkingCopyIsNotControllable();
    void rowsOfOneFileShareAnAnswer();
    void stepWhileLockHeldRequeues();
    void probeAndLaunchGroups();
    void sameDirectoryAnsweredAfterOneQuery();
    void answerShowsOnTheRow_data();
    void answerShowsOnTheRow();
    void slowQueryAndUpdateAreReported();
    void fullRefreshDropsLateAnswer();
    void outputOfQueryIsLogged();
    void fileSavedRequeuesRowsOfThePath();
    void fileSavedFailureShowsBox();
    void deletedRowLeavesRegistry();
    void refreshEndsUpToDate();
    void refreshAgainRequeuesWaitingRows();

    // By the user's hand: dialogs open under the lock, hung providers.
    void dialogUnderLockLaunchesNothing();
    void hungProviderIsDisconnected();
    void stopEndsTheWait();

private:
    std::unique_ptr<EnvironmentFixture> m_environment;
};

void TestSourceControlStatus::init()
{
    // answerShowsOnTheRow ends with this setting off, so it is written again before each test and
    // each data row.
    m_environment->setFlag(QStringLiteral("Show Source Control Annotation"), true);
    m_environment->setFlag(QStringLiteral("Show Source Control Column"), true);
    m_environment->setNumber(QStringLiteral("Properties Display"), 0);
    // The two tests with a hung provider leave it remembered as such. Without this call, a later
    // test could not connect to a provider that is refused for having hung.
    ProjectWindowSourceControl::forgetHungProviders();
    // The log belongs to a single shared object. Emptying it makes sure that the entries found,
    // and the counts of lines, come from the test at hand.
    SourceControl::instance().clearLog();
}

// ---- headless

void TestSourceControlStatus::stateLook_data()
{
    // The states are written as numbers: 0 is not controllable, 1 unknown, 2 controlled and 3 not
    // controlled. Renumbering SourceControlStatus therefore shows up here.
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fill");
    const int c = F::controlled;
    QTest::newRow("not controllable") << 0 << 0 << "Not Controllable" << 0;
    QTest::newRow("unknown") << 1 << 0 << "Unknown at Present" << 0;
    QTest::newRow("not controlled") << 3 << 0 << "Not Controlled" << 0;
    // Flags count only in state 2; in the others they change neither text nor fill.
    QTest::newRow("not controlled ignores flags") << 3 << (c | F::modified) << "Not Controlled" << 0;
    QTest::newRow("clean") << 2 << c << "Clean" << 0;
    QTest::newRow("locked is clean") << 2 << (c | F::locked) << "Clean" << 0;
    QTest::newRow("modified") << 2 << (c | F::modified) << "Modified" << 2;
    // From here the rows fix which flag names the state when several are set: modified, then
    // update available, then added, then removed.
    QTest::newRow("modified before update") << 2 << (c | F::modified | F::updateAvailable) << "Modified" << 2;
    QTest::newRow("update available") << 2 << (c | F::updateAvailable) << "Update Available" << 13;
    QTest::newRow("update before added") << 2 << (c | F::updateAvailable | F::added) << "Update Available" << 13;
    QTest::newRow("added") << 2 << (c | F::added) << "Added" << 0;
    QTest::newRow("added before removed") << 2 << (c | F::added | F::removed) << "Added" << 0;
    QTest::newRow("removed") << 2 << (c | F::removed) << "Removed" << 0;
    // A conflict has no text of its own. Text and fill are chosen separately, so the row reads
    // "Clean" and is still filled.
    QTest::newRow("conflict fills red, text clean") << 2 << (c | F::inConflict) << "Clean" << 1;
    // The conflict's fill 1 beats the 2 of a modified file, while the text still follows the
    // modified flag.
    QTest::newRow("conflict wins the fill") << 2 << (c | F::inConflict | F::modified) << "Modified" << 1;
}

void TestSourceControlStatus::stateLook()
{
    QFETCH(int, state);
    QFETCH(int, flags);
    QFETCH(QString, text);
    QFETCH(int, fill);
    QCOMPARE(sourceControlStatusText(state, flags), text);
    QCOMPARE(sourceControlColumnFill(state, flags), fill);
}

void TestSourceControlStatus::outputLines_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("lines"); // "W text" or "E text"
    QTest::newRow("warning") << "svn: warning: x" << QStringList{"W x"};
    // Only "svn: " is cut here, so the code stays readable in the log, and the line counts as a
    // warning although it does not say so.
    QTest::newRow("unversioned keeps its code") << "svn: E200009: x" << QStringList{"W E200009: x"};
    // Any other text after the prefix is an error, logged without the prefix.
    QTest::newRow("other svn text") << "svn: other" << QStringList{"E other"};
    QTest::newRow("without the prefix") << "Cannot connect" << QStringList{"E Cannot connect"};
    QTest::newRow("prefix is case-sensitive") << "SVN: warning: x" << QStringList{"E SVN: warning: x"};
    // Empty lines at the start, in the middle and at the end are dropped, so a trailing newline
    // adds no entry.
    QTest::newRow("empty lines give nothing") << "\n\nsvn: warning: a\n\n\nb\n" << QStringList{"W a", "E b"};
    QTest::newRow("empty output") << "" << QStringList{};
    // Unlike an empty line, a line holding just the prefix is kept: it becomes an error with empty
    // text.
    QTest::newRow("bare prefix") << "svn: " << QStringList{"E "};
    // Without the blank after the colon the warning form does not match. Only "svn: " is cut, and
    // the rest is an error.
    QTest::newRow("warning prefix needs its blank") << "svn: warning:x" << QStringList{"E warning:x"};
}

void TestSourceControlStatus::outputLines()
{
    QFETCH(QString, output);
    QFETCH(QStringList, lines);
    QStringList got;
    // Kind and text are joined into one string, so a failed comparison shows both at once.
    for (const VcsOutputLine &line : classifyVcsOutput(output))
        got.append(QLatin1String(line.kind == VcsOutputLine::Warning ? "W " : "E ") + line.text);
    QCOMPARE(got, lines);
}

void TestSourceControlStatus::outputLinesReachTheLog()
{
    BuildLogModel log;
    log.beginGroup(QStringLiteral("g"), 0);
    // The result is the number of entries added, 2 here: the newline at the end makes no third.
    QCOMPARE(addVcsOutputToLog(log, QStringLiteral("svn: warning: w\nplain\n")), 2);
    // Each line shows the entry's kind and text, indented below its group: a warning is kind 3 and
    // an error kind 4.
    QCOMPARE(logLines(log), (QStringList{"0 g", "  3 w", "  4 plain"}));
}

void TestSourceControlStatus::registryKeepsEachRowOncePerPath()
{
    SourceControlRegistry registry;
    // The registry takes untyped pointers, so the addresses of two local variables will do as
    // rows.
    int a = 0;
    int b = 0;
    QVERIFY(registry.add(QStringLiteral("src/a.c"), &a));
    // The same row under the same path is refused, and the false result tells the caller so.
    // Another row or another path is a new entry.
    QVERIFY(!registry.add(QStringLiteral("src/a.c"), &a));
    QVERIFY(registry.add(QStringLiteral("src/a.c"), &b));
    QVERIFY(registry.add(QStringLiteral("lib/a.c"), &a));
    QCOMPARE(registry.items(QStringLiteral("src/a.c")), (QList<void *>{&a, &b}));
    QCOMPARE(registry.first(QStringLiteral("src/a.c")), &a);
    registry.remove(&a);
    QCOMPARE(registry.items(QStringLiteral("src/a.c")), (QList<void *>{&b}));
    QVERIFY(registry.items(QStringLiteral("lib/a.c")).isEmpty());
    // lib/a.c held only this row, so the path goes with it and the count falls from two to one.
    QCOMPARE(registry.pathCount(), 1);
    QCOMPARE(registry.first(QStringLiteral("none")), nullptr);
}

void TestSourceControlStatus::lockNestsWithoutWaiting()
{
    FakeLockHost host;
    QRecursiveMutex mutex;
    // The lock reads the host's pretended clock, so its deadline is measured in the time that the
    // host's waits add up.
    SourceControlLock lock(host, mutex, [&host] { return host.clock; });
    QCOMPARE(lock.take(Cancellation()), SourceControlLock::Result::Taken);
    QCOMPARE(host.stops, 1);
    // Kept so that the nested take can be shown to add no wait, whatever number the first one
    // needed.
    const int waits = host.threadWaits;
    // A nested holder: deeper, no timer stop, no wait for the thread.
    host.threadEnds = 1000000;
    {
        // The thread now counts as running far beyond the lock's limit. A nested take that waited
        // for it would give up instead of succeeding.
        SourceControlLockHolder inner(lock, Cancellation());
        QVERIFY(inner.taken());
        QCOMPARE(lock.depth(), 2);
        QCOMPARE(host.threadWaits, waits);
        QCOMPARE(host.stops, 1);
    }
    // The inner holder has given back its level at the end of the block. The timer stays stopped
    // as long as one level is left.
    QCOMPARE(lock.depth(), 1);
    QVERIFY(lock.isHeld());
    QCOMPARE(host.restarts, 0);
    lock.release();
    QCOMPARE(lock.depth(), 0);
    QVERIFY(!lock.isHeld());
    QCOMPARE(host.restarts, 1);
    // The mutex is free again for another thread.
    bool other = false;
    // A second thread is needed: the mutex is recursive, so tryLock() on this one would succeed
    // even if the lock still held it.
    std::thread([&] {
        other = mutex.tryLock();
        // Unlocked in the same thread, because a mutex may only be released by the thread that
        // locked it.
        if (other)
            mutex.unlock();
    }).join();
    QVERIFY(other);
}

void TestSourceControlStatus::lockWaitsForThreadThenAnswer()
{
    FakeLockHost host;
    // Both waits are needed here: 50 ms until the thread ends, and then three rounds of events
    // until its answer is delivered.
    host.threadEnds = 50;
    host.busy = true;
    host.answerAfter = 3;
    QRecursiveMutex mutex;
    SourceControlLock lock(host, mutex, [&host] { return host.clock; });
    QCOMPARE(lock.take(Cancellation()), SourceControlLock::Result::Taken);
    // Five waits or more for 50 ms show that the lock waits in short slices, between which it can
    // look at the clock and the cancellation.
    QVERIFY(host.threadWaits >= 5);
    // Exactly three rounds: events are no longer processed once the query is answered.
    QCOMPARE(host.eventRounds, 3);
    QVERIFY(!host.busy);
    lock.release();
}

void TestSourceControlStatus::lockGivesUpAtItsDeadline()
{
    FakeLockHost host;
    host.threadEnds = 1000000; // never within the limit
    QRecursiveMutex mutex;
    SourceControlLock lock(host, mutex, [&host] { return host.clock; });
    QCOMPARE(lock.take(Cancellation()), SourceControlLock::Result::Hung);
    // The clock moves on by whole slices, so it may pass the limit a little. The two checks allow
    // less than 100 ms of that.
    QVERIFY(host.clock >= SourceControlLock::waitLimit);
    QVERIFY(host.clock < SourceControlLock::waitLimit + 100);
    QVERIFY(!lock.isHeld());
    // The failed take had stopped the refresh timer and must start it again, as no release() will
    // follow.
    QCOMPARE(host.restarts, 1);
    // A query never answered gives up the same way.
    FakeLockHost answerless;
    answerless.busy = true;
    // A number of rounds that cannot be reached within the limit. The thread itself counts as
    // ended, so only the missing answer holds up the take.
    answerless.answerAfter = 1 << 30;
    SourceControlLock second(answerless, mutex, [&answerless] { return answerless.clock; });
    QCOMPARE(second.take(Cancellation()), SourceControlLock::Result::Hung);
    // And a mutex another thread keeps (the mutex-only form, too).
    FakeLockHost idle;
    SourceControlLock third(idle, mutex, [&idle] { return idle.clock; });
    std::mutex gate;
    std::condition_variable released;
    bool locked = false;
    bool done = false;
    // The mutex has to be held by another thread, since a recursive mutex would let this one in.
    // The thread keeps it until done is set, and unlocks it itself.
    std::thread holder([&] {
        mutex.lock();
        {
            // The flags locked and done are written and read only under gate, which is what the
            // condition variable needs to miss no change.
            std::lock_guard<std::mutex> g(gate);
            locked = true;
        }
        released.notify_all();
        std::unique_lock<std::mutex> wait(gate);
        released.wait(wait, [&] { return done; });
        mutex.unlock();
    });
    {
        std::unique_lock<std::mutex> wait(gate);
        // Waits until the other thread really has the mutex; otherwise takeMutex() could get it
        // first. The condition is checked before sleeping, so a notification sent earlier is not
        // lost.
        released.wait(wait, [&] { return locked; });
    }
    idle.clock = 0;
    // Each failed try advances the fake clock by hand.
    SourceControlLock fourth(idle, mutex, [&idle] { return idle.clock += 1000; });
    // Every reading of this clock adds 1000 ms, so the deadline arrives after a number of readings
    // and not after the real time.
    QCOMPARE(fourth.takeMutex(Cancellation()), SourceControlLock::Result::Hung);
    QVERIFY(!fourth.isHeld());
    {
        // The thread is let go and joined before the function ends. It uses gate, released and
        // mutex by reference, and destroying a thread that has not been joined would end the
        // program.
        std::lock_guard<std::mutex> g(gate);
        done = true;
    }
    released.notify_all();
    holder.join();
}

void TestSourceControlStatus::lockEndsOnStop()
{
    FakeLockHost host;
    host.threadEnds = 1000000;
    Cancellation stop;
    int rounds = 0;
    host.duringWait = [&] {
        // The stop comes during the third wait, from inside the take, as it would when the user
        // cancels a wait in progress.
        if (++rounds == 3)
            stop.cancel();
    };
    QRecursiveMutex mutex;
    SourceControlLock lock(host, mutex, [&host] { return host.clock; });
    // Stopped is told apart from Hung, so a caller can tell a cancellation from a reached limit.
    QCOMPARE(lock.take(stop), SourceControlLock::Result::Stopped);
    // The thread would run for 1000000 ms. A clock below 100 shows that the cancellation is
    // noticed after a few slices.
    QVERIFY(host.clock < 100);
    // Nothing was taken, so there is nothing to release.
    QVERIFY(!lock.isHeld());
}

// ---- the window

void TestSourceControlStatus::notConnectedAsksNothing()
{
    ConnectedFixture f(m_environment.get());
    // The project's files lie under /w, outside this root, so the provider does not accept the
    // solution and the window stays unconnected.
    f.provider.root = "/elsewhere";
    ProjectElement *project = f.addProject(QStringLiteral("P"));
    ProjectElement *file = f.addFile(project, QStringLiteral("/w/src/a.c"));
    f.connect();
    QVERIFY(!f.w()->state().sourceControlConnected);
    // Connecting may have asked the provider about the directory. Only calls made after this point
    // count.
    f.provider.forgetCalls();
    SourceControl::instance().clearLog();
    f.w()->refreshSourceControlStatus();
    // Taken before the queues run, so that the lines written by the steps can be told from those
    // of the refresh.
    const int linesAfterRefresh = int(logLines(versionControlLog()).size());
    QVERIFY(f.settle());
    // The solution's own row is checked too: it goes through the same status steps as a file.
    for (ProjectItem *row : {f.row(f.window.tree.solution), f.row(file)}) {
        QCOMPARE(row->sourceControlStatus().state, int(S::NotControllable));
        QCOMPARE(row->sourceControlStatus().statusText, QStringLiteral("Not Controllable"));
        QVERIFY(row->badge().isNull());
    }
    QCOMPARE(f.provider.calls(), QStringList());
    // The steps wrote nothing; only the refresh's own group and its end are there.
    const QStringList lines = logLines(versionControlLog());
    // One line more than before: the closing message checked next.
    QCOMPARE(lines.size(), linesAfterRefresh + 1);
    QVERIFY(lines.last().endsWith(QLatin1String("Source control information is now up to date")));
    QVERIFY(!findEntry(versionControlLog(), QStringLiteral("VCS")));
    // Without a connection, a saved file must not reach the provider either.
    f.w()->fileSaved(Path(QStringLiteral("/w/src/a.c")));
    QCOMPARE(f.provider.calls(), QStringList());
    // The counterpart, with a connection and the action enabled, is in refreshEndsUpToDate.
    QVERIFY(!f.w()->actions().sourceControlFilterAction->isEnabled());
}

void TestSourceControlStatus::outsideWorkingCopyIsNotControllable()
{
    ConnectedFixture f(m_environment.get());
    ProjectElement *project = f.addProject(QStringLiteral("P"));
    // /wx begins with the characters of the root /w but is another directory. Comparing the bare
    // start of the path would take this file for one inside the working copy.
    ProjectElement *outside = f.addFile(project, QStringLiteral("/wx/a.c"));
    ProjectElement *inside = f.addFile(project, QStringLiteral("/w/a.c"));
    f.provider.answers["a.c"] = {F::controlled};
    f.connect();
    QVERIFY(f.w()->state().sourceControlConnected);
    QVERIFY(f.settle());
    const S &status = f.row(outside)->sourceControlStatus();
    QCOMPARE(status.state, int(S::NotControllable));
    QCOMPARE(status.relativePath, QString());
    // A row without a relative path must not be registered under the empty string, where all such
    // rows would be found together.
    QCOMPARE(f.w()->sourceControl().itemForRelativePath(QString()), nullptr);
    QCOMPARE(f.row(inside)->sourceControlStatus().state, int(S::Controlled));
    QCOMPARE(f.w()->sourceControl().itemForRelativePath(QStringLiteral("a.c")), f.row(inside));
    QCOMPARE(f.provider.count(QStringLiteral("getStatus /wx")), 0);
}

void TestSourceControlStatus::rowsOfOneFileShareAnAnswer()
{
    ConnectedFixture f(m_environment.get());
    ProjectElement *p1 = f.addProject(QStringLiteral("P1"));
    ProjectElement *p2 = f.addProject(QStringLiteral("P2"));
    // One file in two projects gives two rows with the same relative path, src/a.c.
    ProjectElement *one = f.addFile(p1, QStringLiteral("/w/src/a.c"));
    ProjectElement *two = f.addFile(p2, QStringLiteral("/w/src/a.c"));
    // After the flags come the provider's own status text, the local and the remote revision and
    // the last author, as the checks below read them back.
    f.provider.answers["src/a.c"] = {F::controlled | F::modified, "M", "7", "9", "ann"};
    f.connect();
    QVERIFY(f.settle());
    for (ProjectElement *element : {one, two}) {
        const S &status = f.row(element)->sourceControlStatus();
        QCOMPARE(status.state, int(S::Controlled));
        QCOMPARE(status.statusText, QStringLiteral("Modified"));
        QCOMPARE(status.localRevision, QStringLiteral("7"));
        QCOMPARE(status.remoteRevision, QStringLiteral("9"));
        QCOMPARE(status.lastAuthor, QStringLiteral("ann"));
        QCOMPARE(status.providerStatus, QStringLiteral("M"));
    }
    // Both rows are listed under the one path, which is how a single answer finds them.
    QCOMPARE(f.w()->sourceControl().statusRegistry().items(QStringLiteral("src/a.c")).size(), 2);
    // One background query served the directory: both rows from it.
    QCOMPARE(f.provider.count(QStringLiteral("getStatus src/a.c record thread")), 1);
    // The text looked for stops at "in P", so it fits the entry whether the update names P1 or P2.
    const BuildLogEntry *updates = findEntry(versionControlLog(), QStringLiteral("Updating status for trunk/src/a.c in P"));
    QVERIFY(updates);
}

void TestSourceControlStatus::stepWhileLockHeldRequeues()
{
    ConnectedFixture f(m_environment.get());
    ProjectElement *project = f.addProject(QStringLiteral("P"));
    ProjectElement *file = f.addFile(project, QStringLiteral("/w/src/a.c"));
    f.connect();
    ProjectItem *row = f.row(file);
    // Taken by the test itself, as an operation on the provider would, while a status step comes
    // in.
    QVERIFY(f.w()->sourceControl().takeSourceControlLock());
    f.provider.forgetCalls();
    // The step must not call the provider while the lock is held, not even from the same thread.
    // It logs that it was put off, sets the row's flag again and queues it.
    f.w()->sourceControl().refreshSourceControlItem(row);
    QCOMPARE(f.provider.calls(), QStringList());
    QVERIFY(findEntry(versionControlLog(), QStringLiteral("VCS lock held when refreshing src/a.c")));
    QVERIFY(row->hasRefreshFlags(RefreshSourceControl));
    QVERIFY(f.w()->refreshQueues().isQueued(row));
    QCOMPARE(row->sourceControlStatus().state, int(S::UnknownAtPresent));
    // A nested holder keeps it held; only the outermost release lets the queue go on.
    QVERIFY(f.w()->sourceControl().takeSourceControlLock());
    // This gives back only the inner level, so the provider is still reserved.
    f.w()->sourceControl().releaseSourceControlLock();
    QVERIFY(f.w()->sourceControl().sourceControlLockHeld());
    // While the lock is held the timer either rests or has a delay. An interval of 0 would work
    // the queue without pause, putting the same row off again and again.
    QVERIFY(!f.w()->refreshTimer()->isActive() || f.w()->refreshTimer()->interval() > 0);
    f.w()->sourceControl().releaseSourceControlLock();
    QVERIFY(!f.w()->sourceControl().sourceControlLockHeld());
    // The last release starts the timer with interval 0, so the row put off is taken up on the
    // next turn of the event loop.
    QVERIFY(f.w()->refreshTimer()->isActive());
    QCOMPARE(f.w()->refreshTimer()->interval(), 0);
    QVERIFY(f.settle());
    // The provider has no answer prepared for src/a.c, and the row ends as not controlled.
    QCOMPARE(row->sourceControlStatus().state, int(S::NotControlled));
}

void TestSourceControlStatus::probeAndLaunchGroups()
{
    ConnectedFixture f(m_environment.get());
    ProjectElement *project = f.addProject(QStringLiteral("P"));
    ProjectElement *known = f.addFile(project, QStringLiteral("/w/src/k.c"));
    ProjectElement *asked = f.addFile(project, QStringLiteral("/w/lib/q.c"));
    ProjectElement *other = f.addFile(project, QStringLiteral("/w/tmp/z.c"));
    // For a known path the provider can answer at once. For the others the probe fails and a
    // background query is needed.
    f.provider.known = {"src/k.c"};
    f.provider.answers["src/k.c"] = {F::controlled};
    f.provider.answers["lib/q.c"] = {F::controlled | F::added};
    // Long enough to keep the query running until the test calls wake(), so the checks in between
    // see it unfinished.
    f.provider.backgroundDelayMs = 60000;
    f.connect();
    // The step is called directly and not through the queue, so it is certain which row is asked
    // first.
    f.w()->sourceControl().refreshSourceControlItem(f.row(known));
    const BuildLogEntry *probe = findEntry(versionControlLog(), QStringLiteral("Probing VCS successful for src/k.c"));
    QVERIFY(probe);
    // The mask tests that both bits are set and leaves the others open.
    QCOMPARE(probe->flags() & 0x10004000u, 0x10004000u);
    QVERIFY(probe->isFinished());
    QCOMPARE(f.row(known)->sourceControlStatus().state, int(S::Controlled));
    // Two calls in a row: the probe without a record, and after its success the reading into one.
    QCOMPARE(f.provider.calls().mid(f.provider.calls().indexOf(QStringLiteral("getStatus src/k.c null")), 2),
             (QStringList{"getStatus src/k.c null", "getStatus src/k.c record"}));

    // lib/q.c is not known, so the probe fails and the step starts a query for its directory and
    // returns without an answer.
    f.w()->sourceControl().refreshSourceControlItem(f.row(asked));
    const BuildLogEntry *launch =
        findEntry(versionControlLog(), QStringLiteral("Launching background VCS status query in trunk/lib"));
    QVERIFY(launch);
    QCOMPARE(launch->flags() & 0x10024000u, 0x10024000u);
    // The group stays open and current while the query runs, so what is logged meanwhile falls
    // under it.
    QVERIFY(!launch->isFinished());
    QCOMPARE(f.w()->sourceControl().statusQueryGroup, launch);
    QCOMPARE(versionControlLog().currentGroup(), launch);
    QVERIFY(f.w()->sourceControl().statusQueryBusy);
    // While it runs the queues leave the status steps waiting.
    ProjectItem *again = f.row(asked);
    ProjectItem *waiting = f.row(other);
    f.w()->requestRefresh(waiting, RefreshSourceControl);
    f.w()->refreshNext();
    // A second query cannot start beside the first. The row stays queued and the provider is not
    // even probed for it.
    QVERIFY(f.w()->refreshQueues().isQueued(waiting));
    QCOMPARE(f.provider.count(QStringLiteral("getStatus tmp/z.c")), 0);
    f.provider.wake();
    // Waiting for the thread only makes sure that the answer has been posted. It is not applied
    // before events are delivered, so busy changes only after the next call.
    QVERIFY(f.w()->sourceControl().statusThread()->wait(5000));
    // Only the answer is delivered, no timer runs in between.
    QCoreApplication::sendPostedEvents(nullptr, SourceControlStatusUpdateEvent::eventType);
    QVERIFY(!f.w()->sourceControl().statusQueryBusy);
    // The row of the other directory is taken up at once, not after the delay of a busy thread.
    QVERIFY(f.w()->refreshQueues().isQueued(waiting));
    QVERIFY(f.w()->refreshTimer()->isActive());
    // An interval of 0 means that the next directory follows at once.
    QCOMPARE(f.w()->refreshTimer()->interval(), 0);
    QCOMPARE(again->sourceControlStatus().statusText, QStringLiteral("Added"));
    QVERIFY(launch->isFinished());
    // The group counted one step, the directory's query, and its answer completed it.
    QCOMPARE(launch->totalSteps(), 1);
    QCOMPARE(launch->doneSteps(), 1);
    QVERIFY(findEntry(versionControlLog(), QStringLiteral("Received VCS results for trunk/lib")));
}

void TestSourceControlStatus::sameDirectoryAnsweredAfterOneQuery()
{
    ConnectedFixture f(m_environment.get());
    ProjectElement *project = f.addProject(QStringLiteral("P"));
    QList<ProjectElement *> files;
    for (const char *name : {"a.c", "b.c", "c.c"})
        files.append(f.addFile(project, QStringLiteral("/w/src/") + QLatin1String(name)));
    for (const char *name : {"src/a.c", "src/b.c", "src/c.c"})
        f.provider.answers[name] = {F::controlled};
    f.connect();
    QVERIFY(f.settle());
    for (ProjectElement *file : files)
        QCOMPARE(f.row(file)->sourceControlStatus().statusText, QStringLiteral("Clean"));
    // One query went to the thread; the other rows were read at once.
    QCOMPARE(f.provider.count(QStringLiteral("getStatus src/a.c record thread")), 1);
    // Counts the threaded calls for all files of the directory. Checking a.c alone would miss a
    // second query started for b.c or c.c.
    int threaded = 0;
    for (const QString &call : f.provider.calls())
        threaded += call.startsWith(QLatin1String("getStatus src/")) && call.endsWith(QLatin1String(" thread"));
    QCOMPARE(threaded, 1);
    // No "thread" at the end: once the directory's answer is there, the other rows are read
    // directly on the window's thread.
    QVERIFY(f.provider.calls().contains(QStringLiteral("getStatus src/b.c record")));
    QVERIFY(f.provider.calls().contains(QStringLiteral("getStatus src/c.c record")));
    // The probe without a record is left out for these rows, since the directory is already known
    // to be answered.
    QCOMPARE(f.provider.count(QStringLiteral("getStatus src/b.c null")), 0);
}

void TestSourceControlStatus::answerShowsOnTheRow_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fill");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("badge");
    const int c = F::controlled;
    // An answer without any flag means that the file is not controlled. The column then has no
    // icon, and the row still has a badge.
    QTest::newRow("flags 0") << 0 << int(S::NotControlled) << "Not Controlled" << 0 << "" << "badgeNotControlledPixmap";
    // The two flags show in different places: text, fill and badge follow the modification, the
    // column's icon the update.
    QTest::newRow("modified and update")
        << (c | F::modified | F::updateAvailable) << int(S::Controlled) << "Modified" << 2
        << "statusUpdateAvailablePixmap" << "badgeModifiedPixmap";
    QTest::newRow("clean") << c << int(S::Controlled) << "Clean" << 0 << "statusCleanPixmap" << "badgeCleanPixmap";
    // The lock shows nowhere, and the badge stays clean as an update has no badge of its own.
    QTest::newRow("locked, update available")
        << (c | F::locked | F::updateAvailable) << int(S::Controlled) << "Update Available" << 13
        << "statusUpdateAvailablePixmap" << "badgeCleanPixmap";
    // Fill and badge show the conflict, while text and column icon stay those of a clean file.
    QTest::newRow("conflict") << (c | F::inConflict) << int(S::Controlled) << "Clean" << 1 << "statusCleanPixmap"
                              << "badgeConflictPixmap";
}

void TestSourceControlStatus::answerShowsOnTheRow()
{
    QFETCH(int, flags);
    ConnectedFixture f(m_environment.get());
    ProjectElement *project = f.addProject(QStringLiteral("P"));
    ProjectElement *file = f.addFile(project, QStringLiteral("/w/a.c"));
    f.provider.known = {"a.c"};
    // The row is first given the full look of a modified file. Without that, an icon, fill or text
    // left over from an earlier state would go unnoticed.
    f.provider.answers["a.c"] = {F::controlled | F::modified};
    f.connect();
    QVERIFY(f.settle());
    ProjectItem *row = f.row(file);
    QCOMPARE(row->sourceControlStatus().state, int(S::Controlled));
    // Now the scripted answer.
    f.provider.answers["a.c"] = {flags, "st", "1", "2", "bob"};
    // The first round has settled, so the row must be requested again to take the new answer.
    f.w()->requestRefresh(row, RefreshSourceControl);
    QVERIFY(f.settle());
    QFETCH(int, state);
    QFETCH(QString, text);
    QFETCH(int, fill);
    QFETCH(QString, column);
    QFETCH(QString, badge);
    QCOMPARE(row->sourceControlStatus().state, state);
    QCOMPARE(row->sourceControlStatus().statusText, text);
    // Column 3 is the status column: both its fill and its icon are checked there.
    QCOMPARE(row->columnFill(3), fill);
    if (!column.isEmpty())
        QCOMPARE(pixmapKey(row->pixmap(3)), imageKey(column.toLatin1().constData()));
    else
        QVERIFY(row->pixmap(3).isNull()); // not the icon of its earlier state
    QCOMPARE(pixmapKey(row->badge()), imageKey(badge.toLatin1().constData()));
    // The answer carried the revision "1", but a file that is not controlled keeps neither
    // revision nor flags.
    if (flags == 0) {
        QCOMPARE(row->sourceControlStatus().localRevision, QString());
        QCOMPARE(row->sourceControlStatus().flags, 0);
    }
    // The annotation setting takes the badge away.
    m_environment->setFlag(QStringLiteral("Show Source Control Annotation"), false);
    // The badge goes as soon as the setting changes, without another status query.
    QVERIFY(row->badge().isNull());
}

void TestSourceControlStatus::slowQueryAndUpdateAreReported()
{
    ConnectedFixture f(m_environment.get());
    qint64 clock = 0;
    ProjectElement *project = f.addProject(QStringLiteral("P"));
    ProjectElement *first = f.addFile(project, QStringLiteral("/w/src/a.c"));
    f.addFile(project, QStringLiteral("/w/src/b.c"));
    f.provider.answers["src/a.c"] = {F::controlled};
    f.provider.answers["src/b.c"] = {F::controlled};
    // The window is made, filled and connected in single steps here, so that the clock can be put
    // in before the first query starts.
    f.window.make();
    f.w()->sourceControl().setSourceControlClock([&clock] { return clock; });
    f.window.build();
    f.w()->connectSourceControl();
    // The thread's answer waits in the event queue until the clock moved on.
    f.w()->sourceControl().setStatusEventReceiver(nullptr);
    // The query starts at clock 0, which makes the time reported below equal to the clock at
    // delivery.
    f.w()->sourceControl().refreshSourceControlItem(f.row(first));
    QVERIFY(f.w()->sourceControl().statusQueryBusy);
    // The thread is finished, but its answer is not handled yet, because no events have been
    // processed since.
    QVERIFY(f.w()->sourceControl().statusThread()->wait(5000));
    // From 0 to 1234: the entry below reports these milliseconds, with a separator for the
    // thousands.
    clock = 1234;
    // Reading the other row of the directory takes 501 ms.
    f.provider.onSynchronousStatus = [&clock] { clock += 501; };
    // Runs the event loop, which delivers the answer. Handling it reads b.c on this thread and so
    // moves the clock by 501 ms.
    QTRY_VERIFY_WITH_TIMEOUT(!f.w()->sourceControl().statusQueryBusy, 5000);
    QVERIFY(findEntry(versionControlLog(), QStringLiteral("Threaded VCS query took 1,234 ms to deliver results")));
    // Searched without the number, so that a wrong time shows up in the text comparison and not as
    // a missing entry.
    const BuildLogEntry *update = findEntry(versionControlLog(), QStringLiteral("Project system VCS status took "));
    QVERIFY(update);
    // Only one synchronous reading, that of b.c, falls into the update: a.c was answered by the
    // thread.
    QCOMPARE(update->messageText(), QStringLiteral("Project system VCS status took 501 ms to update"));
    QCOMPARE(update->kind(), 3);
}

void TestSourceControlStatus::fullRefreshDropsLateAnswer()
{
    ConnectedFixture f(m_environment.get());
    ProjectElement *project = f.addProject(QStringLiteral("P"));
    ProjectElement *file = f.addFile(project, QStringLiteral("/w/src/a.c"));
    f.provider.answers["src/a.c"] = {F::controlled | F::modified};
    f.connect();
    // Started directly, so that one query is surely under way before the refresh.
    f.w()->sourceControl().refreshSourceControlItem(f.row(file));
    QVERIFY(f.w()->sourceControl().statusQueryBusy);
    const BuildLogEntry *launch = f.w()->sourceControl().statusQueryGroup;
    // The launch has to have opened a group; otherwise the check for null after the refresh would
    // prove nothing.
    QVERIFY(launch);
    QVERIFY(f.w()->sourceControl().statusThread()->wait(5000));
    // The answer is posted but not delivered; a full refresh comes first.
    f.provider.answers["src/a.c"] = {F::controlled | F::added};
    f.w()->refreshSourceControlStatus();
    // The refresh ends the old query without using its answer, so new queries may start again.
    QVERIFY(!f.w()->sourceControl().statusQueryBusy);
    QCOMPARE(f.w()->sourceControl().statusQueryGroup, nullptr);
    // Gives the late answer its chance to arrive. It must be recognised as belonging to a dropped
    // query and change nothing.
    QCoreApplication::processEvents();
    QCOMPARE(f.row(file)->sourceControlStatus().state, int(S::UnknownAtPresent));
    QVERIFY(!findEntry(versionControlLog(), QStringLiteral("Received VCS results")));
    // The rows are asked again and take the new answer, not the late one.
    QVERIFY(f.settle());
    // The late answer said "Modified" and the new one says "Added", so the text tells which of
    // them was applied.
    QCOMPARE(f.row(file)->sourceControlStatus().statusText, QStringLiteral("Added"));
}

void TestSourceControlStatus::outputOfQueryIsLogged()
{
    ConnectedFixture f(m_environment.get());
    ProjectElement *project = f.addProject(QStringLiteral("P"));
    f.addFile(project, QStringLiteral("/w/src/a.c"));
    f.provider.answers["src/a.c"] = {F::controlled};
    // One line of each sort: a warning, the unversioned code that counts as a warning, and a text
    // without prefix that counts as an error.
    f.provider.threadOutput = "svn: warning: W155010: gone\nsvn: E200009: not versioned\nbroken pipe\n";
    f.connect();
    QVERIFY(f.settle());
    const QStringList lines = logLines(versionControlLog());
    // Anchored at both ends, so that only the launch for trunk/src itself matches, as an
    // unindented line.
    const qsizetype launch = lines.indexOf(QRegularExpression(QStringLiteral("^0 Launching background VCS status query in trunk/src$")));
    QVERIFY2(launch >= 0, qPrintable(lines.join(QLatin1Char('\n'))));
    // The three lines follow the launch directly, in the order of the output and indented as its
    // children.
    QCOMPARE(lines.mid(launch + 1, 3),
             (QStringList{"  3 W155010: gone", "  3 E200009: not versioned", "  4 broken pipe"}));
    QVERIFY(lines.last().endsWith(QLatin1String("Source control information is now up to date")));
}

void TestSourceControlStatus::fileSavedRequeuesRowsOfThePath()
{
    ConnectedFixture f(m_environment.get());
    ProjectElement *p1 = f.addProject(QStringLiteral("P1"));
    ProjectElement *p2 = f.addProject(QStringLiteral("P2"));
    ProjectElement *one = f.addFile(p1, QStringLiteral("/w/src/a.c"));
    ProjectElement *two = f.addFile(p2, QStringLiteral("/w/src/a.c"));
    ProjectElement *other = f.addFile(p2, QStringLiteral("/w/src/b.c"));
    // Known paths are answered by the probe, so this test needs no background query.
    f.provider.known = {"src/a.c", "src/b.c"};
    f.provider.answers["src/a.c"] = {F::controlled};
    f.provider.answers["src/b.c"] = {F::controlled};
    f.connect();
    QVERIFY(f.settle());
    f.provider.forgetCalls();
    f.provider.answers["src/a.c"] = {F::controlled | F::modified};
    f.w()->fileSaved(Path(QStringLiteral("/w/src/a.c")));
    // The provider is told once, although two rows show the file, and saving asks for no status by
    // itself.
    QCOMPARE(f.provider.calls(), QStringList{"fileSaved src/a.c"});
    // The rows are only marked. The status is read when the queues run, so both rows get it from
    // the usual step.
    QVERIFY(f.row(one)->hasRefreshFlags(RefreshSourceControl));
    QVERIFY(f.row(two)->hasRefreshFlags(RefreshSourceControl));
    // b.c lies in the same directory, but rows are chosen by path and not by directory.
    QVERIFY(!f.row(other)->hasRefreshFlags(RefreshSourceControl));
    // Success shows no box. The first condition makes sure that a box would have reached this
    // test's own ui.
    QVERIFY(SourceControl::instance().ui() == &f.ui && f.ui.boxes.isEmpty());
    QVERIFY(f.settle());
    QCOMPARE(f.row(one)->sourceControlStatus().statusText, QStringLiteral("Modified"));
    QCOMPARE(f.row(two)->sourceControlStatus().statusText, QStringLiteral("Modified"));
}

void TestSourceControlStatus::fileSavedFailureShowsBox()
{
    ConnectedFixture f(m_environment.get());
    ProjectElement *project = f.addProject(QStringLiteral("P"));
    ProjectElement *file = f.addFile(project, QStringLiteral("/w/src/a.c"));
    f.provider.known = {"src/a.c"};
    f.provider.answers["src/a.c"] = {F::controlled};
    // Only the notice of saving fails; the status queries still succeed.
    f.provider.fileSavedAnswer = false;
    // the texts come from the command that failed
    f.connect();
    QVERIFY(f.settle());
    f.w()->fileSaved(Path(QStringLiteral("/w/src/a.c")));
    QCOMPARE(f.ui.boxes.size(), 1);
    QCOMPARE(f.ui.boxes[0].text, QStringLiteral("Source control operation failed"));
    // The box gives both the failed command and the provider's error text, each below its own
    // heading.
    QCOMPARE(f.ui.boxes[0].detail,
             QStringLiteral("Command:\n\nsvn status src/a.c\n\nError:\n\nsvn: E155007: not a working copy"));
    QCOMPARE(f.ui.boxes[0].buttons.size(), 1);
    QCOMPARE(f.ui.boxes[0].buttons[0].text, QStringLiteral("OK"));
    // The status is asked again all the same.
    QVERIFY(f.row(file)->hasRefreshFlags(RefreshSourceControl));
}

void TestSourceControlStatus::deletedRowLeavesRegistry()
{
    ConnectedFixture f(m_environment.get());
    ProjectElement *project = f.addProject(QStringLiteral("P"));
    ProjectElement *file = f.addFile(project, QStringLiteral("/w/src/a.c"));
    f.provider.known = {"src/a.c"};
    f.provider.answers["src/a.c"] = {F::controlled};
    f.connect();
    QVERIFY(f.settle());
    ProjectItem *row = f.row(file);
    QCOMPARE(f.w()->sourceControl().itemForRelativePath(QStringLiteral("src/a.c")), row);
    // Deleting the row is enough: nobody tells the registry separately. An entry left behind would
    // be a dangling pointer for the next answer.
    delete row;
    QCOMPARE(f.w()->sourceControl().itemForRelativePath(QStringLiteral("src/a.c")), nullptr);
    // An answer for the path now finds no row.
    SourceControlFileStatus answer{F::controlled, "", "", "", ""};
    // There is no result to compare. The call must come back without touching the deleted row, as
    // happens when a row goes while its query is running.
    f.w()->sourceControl().applySourceControlStatus(QStringLiteral("src/a.c"), answer);
}

void TestSourceControlStatus::refreshEndsUpToDate()
{
    ConnectedFixture f(m_environment.get());
    ProjectElement *project = f.addProject(QStringLiteral("P"));
    f.addFile(project, QStringLiteral("/w/src/a.c"));
    f.addFile(project, QStringLiteral("/w/lib/b.c"));
    f.provider.answers["src/a.c"] = {F::controlled};
    f.provider.answers["lib/b.c"] = {F::controlled | F::modified};
    f.connect();
    QVERIFY(f.w()->actions().sourceControlFilterAction->isEnabled());
    // Connecting has refreshed the provider, and it did so once for the whole solution.
    QCOMPARE(f.provider.count(QStringLiteral("refresh")), 1);
    QVERIFY(f.settle());
    QVERIFY(!f.w()->sourceControl().statusRefreshPending);
    // The closing message is counted over the whole log: two directories are queried, but the
    // message comes once, after the last of them.
    int upToDate = 0;
    for (const QString &line : logLines(versionControlLog()))
        upToDate += line.endsWith(QLatin1String("Source control information is now up to date"));
    QCOMPARE(upToDate, 1);
    // The solution row counts as well: solution file, a.c and b.c.
    QCOMPARE(SourceControl::statusUpdateCount, 2);
}

void TestSourceControlStatus::refreshAgainRequeuesWaitingRows()
{
    ConnectedFixture f(m_environment.get());
    ProjectElement *project = f.addProject(QStringLiteral("P"));
    ProjectElement *file = f.addFile(project, QStringLiteral("/w/a.c"));
    // With these paths known the rows are answered without a thread, so the second refresh has no
    // running query to wait for.
    f.provider.known = {"a.c", "s.kwp"};
    f.provider.answers["a.c"] = {F::controlled | F::modified};
    f.connect();
    // The rows still wait with their status flag when the next refresh
    // empties the queues: they are queued again, not left behind.
    QVERIFY(f.row(file)->hasRefreshFlags(RefreshSourceControl));
    f.w()->refreshSourceControlStatus();
    // The flag alone would not do: a row that is flagged but in no queue would wait for a step
    // that does not come.
    QVERIFY(f.w()->refreshQueues().isQueued(f.row(file)));
    QVERIFY(f.settle());
    QCOMPARE(f.row(file)->sourceControlStatus().statusText, QStringLiteral("Modified"));
}

// ---- by the user's hand

void TestSourceControlStatus::dialogUnderLockLaunchesNothing()
{
    // Measures the whole test, so that a wait running to its limit unnoticed shows as a failure at
    // the end.
    QElapsedTimer elapsed;
    elapsed.start();
    ConnectedFixture f(m_environment.get());
    ProjectElement *project = f.addProject(QStringLiteral("P"));
    ProjectElement *a = f.addFile(project, QStringLiteral("/w/src/a.c"));
    f.addFile(project, QStringLiteral("/w/src/b.c"));
    ProjectElement *c = f.addFile(project, QStringLiteral("/w/lib/c.c"));
    for (const char *name : {"src/a.c", "src/b.c", "lib/c.c"})
        f.provider.answers[name] = {F::controlled | F::modified};
    // Two seconds keep the query running when the lock is asked for, yet stay short enough for the
    // lock to wait it out.
    f.provider.backgroundDelayMs = 2000;
    f.connect();
    // A query is on its way when the user commits.
    QVERIFY(queryUnderWay(f));

    // Commit: the lock is taken for the whole dialog.
    SourceControlLockHolder commit(f.w()->sourceControl().sourceControlLock(), Cancellation());
    QVERIFY(commit.taken());
    // Taking the lock has waited for the running query and its answer, so the dialog starts with
    // the provider idle.
    QVERIFY(!f.w()->sourceControl().statusQueryBusy);
    // Threaded calls for the three files up to now. The same sum after the dialog must be equal:
    // any difference is a query started under the lock.
    const int threadedBefore = f.provider.count(QStringLiteral("getStatus lib/c.c record thread"))
                               + f.provider.count(QStringLiteral("getStatus src/a.c record thread"))
                               + f.provider.count(QStringLiteral("getStatus src/b.c record thread"));
    // The status of a.c is asked again while the dialog is open (its file
    // saved, say): the queues run while the lock is held.
    f.w()->clearRefreshFlags(f.row(a), RefreshSourceControl);
    SourceCodeControlMultiDialog dialog(nullptr, SourceControl::Commit, false);
    for (ProjectElement *file : {a, c})
        dialog.addItem(f.row(file), f.w()->sourceControl().sourceControlConnectionTexts());
    int compared = 0;
    int depthSeen = 0;
    QObject::connect(&dialog, &SourceCodeControlMultiDialog::compareRequested, [&] {
        // The comparison hook calls the provider under the lock, nested.
        QVERIFY(f.w()->sourceControl().takeSourceControlLock());
        // The holder around the dialog is the first level and the take just above the second, so 2
        // is expected.
        depthSeen = f.w()->sourceControl().sourceControlLock().depth();
        ++compared;
        f.w()->sourceControl().releaseSourceControlLock();
    });
    // The timers fire in the dialog's own event loop inside exec(). With the dialog as their
    // context they are dropped if it is destroyed first.
    QTimer::singleShot(100, &dialog, [&] { f.w()->requestRefresh(f.row(a), RefreshSourceControl); });
    QTimer::singleShot(300, &dialog, [&] {
        QTreeWidget *list = dialog.fileList();
        // visualItemRect() is in the viewport's coordinates, so the mouse events go to the
        // viewport and not to the tree widget.
        const QPoint centre = list->visualItemRect(list->topLevelItem(1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    });
    // Later than both other timers, so the new request and the comparison have taken place before
    // the dialog closes.
    QTimer::singleShot(1500, &dialog, &QDialog::accept);
    dialog.exec();
    QCOMPARE(compared, 1);
    QCOMPARE(depthSeen, 2);
    // The nested take and release of the comparison must leave the outer level alone.
    QVERIFY(f.w()->sourceControl().sourceControlLockHeld());
    const int threadedAfter = f.provider.count(QStringLiteral("getStatus lib/c.c record thread"))
                              + f.provider.count(QStringLiteral("getStatus src/a.c record thread"))
                              + f.provider.count(QStringLiteral("getStatus src/b.c record thread"));
    QCOMPARE(threadedAfter, threadedBefore);
    QVERIFY(!f.w()->sourceControl().statusQueryBusy);
    // Shows that a step did come up during the dialog and was put off. Without it, the equal
    // counts could just mean that nothing was tried.
    QVERIFY(findEntry(versionControlLog(), QStringLiteral("VCS lock held when refreshing ")));
    // Released by hand before the end of the scope, because the queued rows can only go on once
    // the lock is free.
    commit.release();
    // More time than usual: each background query now takes two seconds.
    QVERIFY(f.settle(15000));
    QCOMPARE(f.row(a)->sourceControlStatus().statusText, QStringLiteral("Modified"));
    QVERIFY(elapsed.elapsed() < 20000);
}

void TestSourceControlStatus::hungProviderIsDisconnected()
{
    QElapsedTimer elapsed;
    ConnectedFixture f(m_environment.get());
    ProjectElement *project = f.addProject(QStringLiteral("P"));
    f.addFile(project, QStringLiteral("/w/src/a.c"));
    // Far longer than the lock's limit, so within this test the provider counts as hung.
    f.provider.backgroundDelayMs = 60000;
    f.connect();
    QVERIFY(queryUnderWay(f));
    // Started only now, so that the time for connecting and launching is not counted.
    elapsed.start();
    // The refresh needs the lock and blocks here until the limit is reached, since the query does
    // not end.
    f.w()->refreshSourceControlStatus();
    QVERIFY(elapsed.elapsed() <= 16000);
    // The lower bound shows that the provider really was given its time; the upper one above shows
    // that the wait is not repeated for each row.
    QVERIFY(elapsed.elapsed() >= SourceControlLock::waitLimit - 100);
    QCOMPARE(f.ui.boxes.size(), 1);
    QCOMPARE(f.ui.boxes[0].text, QStringLiteral("Source control operation failed"));
    QVERIFY2(f.ui.boxes[0].detail.contains(QLatin1String("\"Scripted\" does not answer")),
             qPrintable(f.ui.boxes[0].detail));
    QVERIFY(!f.w()->state().sourceControlConnected);
    // The global pointer must be cleared as well, or other callers would still reach the hung
    // provider through it.
    QCOMPARE(currentSourceControlInterface, nullptr);
    // The thread's late answer and a later refresh reach the provider no more.
    wakeAndRefresh(f);
    // The helper emptied the record before waking the provider, so neither the end of the query
    // nor the refresh has called it.
    QCOMPARE(f.provider.calls(), QStringList());
    QVERIFY(!findEntry(versionControlLog(), QStringLiteral("Received VCS results")));
    // Nor is it chosen when the solution connects again.
    f.w()->connectSourceControl();
    // The provider is remembered as hung, beyond this window's connection, until init() calls
    // forgetHungProviders().
    QVERIFY(!f.w()->state().sourceControlConnected);
    QCOMPARE(f.provider.count(QStringLiteral("connect")), 0);
}

void TestSourceControlStatus::stopEndsTheWait()
{
    ConnectedFixture f(m_environment.get());
    ProjectElement *project = f.addProject(QStringLiteral("P"));
    f.addFile(project, QStringLiteral("/w/src/a.c"));
    f.provider.backgroundDelayMs = 60000;
    Cancellation stop;
    // Handed over before connecting, so the waits that follow can be ended through it.
    f.system->setCancellation(stop);
    f.connect();
    QVERIFY(queryUnderWay(f));
    QElapsedTimer elapsed;
    // Stays at -1 if the timer does not fire, which the check after the refresh detects.
    qint64 cancelledAt = -1;
    // Nothing but the refresh runs after this, so the timer can only fire if events are processed
    // while the lock waits.
    QTimer::singleShot(200, [&] {
        cancelledAt = elapsed.elapsed();
        stop.cancel();
    });
    elapsed.start();
    f.w()->refreshSourceControlStatus();
    QVERIFY(cancelledAt >= 0);
    // Measured from the stop and not from the start: the wait has to end within a second of it
    // instead of going on to the limit.
    QVERIFY2(elapsed.elapsed() - cancelledAt < 1000, qPrintable(QString::number(elapsed.elapsed())));
    // For the window, a stopped wait ends like a hung provider, with one box and the connection
    // gone, because the query is still running.
    QCOMPARE(f.ui.boxes.size(), 1);
    QVERIFY(f.ui.boxes[0].detail.contains(QLatin1String("does not answer")));
    QVERIFY(!f.w()->state().sourceControlConnected);
    wakeAndRefresh(f);
    QCOMPARE(f.provider.calls(), QStringList());
    // Replaces the cancelled object, so no later wait of this system ends at once.
    f.system->setCancellation(Cancellation());
}

// These tests need widgets and an event loop, so a full application object is created, unlike in
// the headless provider tests.
QTEST_MAIN(TestSourceControlStatus)
#include "tst_scstatus.moc"
