// The Project window's refresh queues: what scheduling does to each queue,
// how much one pass takes, and the end of a source-control status refresh,
// with rows that are plain records and a clock the test advances.

#include "projectexplorer/core/refreshqueues.h"

#include <QTest>

#include <map>

namespace {

// Stands in for a Project window row. The queues see it only as a void pointer and learn its flags
// through the host, so nothing here depends on a real tree item.
struct Row {
    int flags = 0;
    // Flags the row still has after one piece of its work.
    int flagsAfterWork = 0;
    // Rows the work queues urgently.
    QList<Row *> queuesUrgently;
};

// Plays the host that the queues call back into. It records what a pass does, and the tests set
// its public fields directly to choose the situation the next pass meets.
class RecordingQueueHost : public RefreshQueueHost
{
public:
    RefreshQueues *queues = nullptr;
    QList<Row *> processed;
    // Only counts the requests. No timer runs, so a test calls runPass itself and reads this count
    // to learn whether another pass was asked for.
    int timerStarts = 0;
    bool statusRunning = false;
    bool threadBusy = false;
    QStringList logLines;
    // Milliseconds the clock advances per processed row.
    qint64 msPerRow = 0;
    // Starts at zero and moves only when a row is processed, which makes the time budget tests
    // independent of the machine's speed.
    qint64 clock = 0;

    // The cast is valid because the tests hand the queues nothing but Row pointers.
    int refreshFlags(void *item) const override { return static_cast<Row *>(item)->flags; }
    void processRefreshItem(void *item) override
    {
        Row *row = static_cast<Row *>(item);
        processed.append(row);
        clock += msPerRow;
        row->flags = row->flagsAfterWork;
        // Runs in the middle of a pass, so the queues must cope with being changed while they are
        // worked through.
        for (Row *other : row->queuesUrgently)
            queues->scheduleUrgent(other);
        // A finished row is taken out by the host. A row that keeps flags is left alone here, and
        // it is up to the queues to keep it for a later pass.
        if (row->flags == 0)
            queues->unschedule(row);
    }
    void startRefreshTimer() override { ++timerStarts; }
    bool statusRefreshRunning() const override { return statusRunning; }
    bool statusThreadBusy() const override { return threadBusy; }
    void statusRefreshFinished() override
    {
        // Clearing the flag makes statusRefreshRunning false from now on, so a later pass has no
        // refresh left to end.
        statusRunning = false;
        logLines.append(QStringLiteral("Source control information is now up to date"));
    }
};

// The queues are given the address of host, and their clock reads host through this, so host is
// declared first and a fixture has to stay where it was created.
struct Fixture {
    RecordingQueueHost host;
    RefreshQueues queues{&host, [this] { return host.clock; }};
    // A std::map keeps its elements in place when others are added, so the Row pointers held by
    // the queues stay valid as rows are created.
    std::map<QString, Row> rows;

    Fixture() { host.queues = &queues; }
    // Creates the row on first use. A later call with the same name returns the same address but
    // sets the flags again.
    Row *row(const QString &name, int flags = RefreshOutputs)
    {
        Row &r = rows[name];
        r.flags = flags;
        return &r;
    }
};

// A list of Row pointers does not convert to a list of void pointers, so it is rebuilt element by
// element in the same order for QCOMPARE.
QList<void *> asItems(const QList<Row *> &rows)
{
    return QList<void *>(rows.begin(), rows.end());
}

} // namespace

class TestRefreshQueues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls the function ending in _data first to fill the table, then runs its partner
    // once for each table row. QFETCH finds a column by name, so names and types must agree in
    // both.
    void scheduling_data();
    void scheduling();
    void flagsAddedChooseTheQueue_data();
    void flagsAddedChooseTheQueue();
    void passTakesNoMoreThanTheQueuesHeld();
    void unfinishedRowWaitsBehindTheOthers();
    void budgetEndsThePass_data();
    void budgetEndsThePass();
    void statusRefreshEnds_data();
    void statusRefreshEnds();
    void unscheduledRowLeavesNoEntry();
};

// Each step: "u:a" urgent, "b:a" background, "x:a" unschedule; rows start
// with the outputs flag unless named "zero".
void TestRefreshQueues::scheduling_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("urgent");
    QTest::addColumn<QStringList>("background");
    // After the first two steps the background holds a and c. Scheduling a urgently moves it over,
    // leaving only c behind.
    QTest::newRow("urgent removes from background") << QStringList{"b:a", "b:c", "u:a"} << QStringList{"a"}
                                                    << QStringList{"c"};
    QTest::newRow("background of an urgent row adds nothing") << QStringList{"u:a", "b:a"} << QStringList{"a"}
                                                              << QStringList{};
    QTest::newRow("background twice keeps one entry") << QStringList{"b:a", "b:a"} << QStringList{}
                                                      << QStringList{"a"};
    QTest::newRow("urgent twice keeps one entry and its place") << QStringList{"u:a", "u:c", "u:a"}
                                                                << QStringList{"a", "c"} << QStringList{};
    QTest::newRow("no flags, not urgent") << QStringList{"u:zero"} << QStringList{} << QStringList{};
    QTest::newRow("no flags still go to the background") << QStringList{"b:zero"} << QStringList{}
                                                          << QStringList{"zero"};
    QTest::newRow("unschedule from either queue") << QStringList{"u:a", "b:c", "x:a", "x:c"} << QStringList{}
                                                  << QStringList{};
    QTest::newRow("unschedule of an unqueued row") << QStringList{"x:a", "b:c"} << QStringList{}
                                                   << QStringList{"c"};
}

void TestRefreshQueues::scheduling()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, urgent);
    QFETCH(QStringList, background);
    Fixture f;
    for (const QString &step : std::as_const(steps)) {
        // Skips the letter and the colon, so "u:zero" gives the row name "zero".
        const QString name = step.mid(2);
        Row *row = f.row(name, name == QLatin1String("zero") ? 0 : RefreshOutputs);
        switch (step.at(0).toLatin1()) {
        case 'u': f.queues.scheduleUrgent(row); break;
        case 'b': f.queues.scheduleBackground(row); break;
        default: f.queues.unschedule(row); break;
        }
    }
    // Looking names up in the map yields the same addresses that were scheduled, so the comparison
    // checks identity and order together.
    QList<Row *> expectedUrgent;
    for (const QString &name : std::as_const(urgent))
        expectedUrgent.append(&f.rows[name]);
    QList<Row *> expectedBackground;
    for (const QString &name : std::as_const(background))
        expectedBackground.append(&f.rows[name]);
    QCOMPARE(f.queues.urgentItems(), asItems(expectedUrgent));
    QCOMPARE(f.queues.backgroundItems(), asItems(expectedBackground));
    // Null must be accepted by all three calls and must not become an entry.
    f.queues.scheduleUrgent(nullptr);
    f.queues.scheduleBackground(nullptr);
    f.queues.unschedule(nullptr);
    QCOMPARE(f.queues.urgentItems(), asItems(expectedUrgent));
}

void TestRefreshQueues::flagsAddedChooseTheQueue_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("urgent");
    QTest::addColumn<bool>("background");
    QTest::newRow("outputs gained") << 0 << int(RefreshOutputs) << true << false;
    QTest::newRow("properties gained") << int(RefreshOutputs) << int(RefreshOutputs | RefreshProperties) << true
                                       << false;
    QTest::newRow("status gained") << 0 << int(RefreshSourceControl) << false << true;
    // With source control work already pending, gaining outputs does not make the row urgent,
    // unlike the first case, where outputs are gained from nothing.
    QTest::newRow("status pending, outputs gained") << int(RefreshSourceControl)
                                                    << int(RefreshSourceControl | RefreshOutputs) << false << true;
    QTest::newRow("nothing gained") << int(RefreshOutputs) << int(RefreshOutputs) << false << false;
}

void TestRefreshQueues::flagsAddedChooseTheQueue()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(bool, urgent);
    QFETCH(bool, background);
    Fixture f;
    Row *row = f.row(QStringLiteral("a"), after);
    f.queues.flagsAdded(row, before, after);
    QCOMPARE(f.queues.isUrgent(row), urgent);
    QCOMPARE(f.queues.isInBackground(row), background);
}

void TestRefreshQueues::passTakesNoMoreThanTheQueuesHeld()
{
    Fixture f;
    Row *first = f.row(QStringLiteral("1"));
    Row *second = f.row(QStringLiteral("2"));
    Row *third = f.row(QStringLiteral("3"));
    Row *late = f.row(QStringLiteral("late"));
    Row *later = f.row(QStringLiteral("later"));
    Row *slow = f.row(QStringLiteral("slow"));
    // Work that queues more urgent work while the pass runs.
    first->queuesUrgently = {late};
    second->queuesUrgently = {later};
    for (Row *row : {first, second, third})
        f.queues.scheduleUrgent(row);
    f.queues.scheduleBackground(slow);
    // Scheduling may have asked for the timer already. Resetting the count leaves only what the
    // pass itself requests.
    f.host.timerStarts = 0;
    f.queues.runPass();
    // Three urgent rows and one background row were queued at the start, so four are taken. The
    // rows late and later joined during the pass and wait, even though slow is handled after they
    // arrive.
    QCOMPARE(f.host.processed, (QList<Row *>{first, second, third, slow}));
    QCOMPARE(f.queues.urgentItems(), asItems({late, later}));
    QVERIFY(f.host.timerStarts > 0);
}

void TestRefreshQueues::unfinishedRowWaitsBehindTheOthers()
{
    Fixture f;
    Row *stubborn = f.row(QStringLiteral("stubborn"));
    // The row still has work after being processed, so the host does not unschedule it.
    stubborn->flagsAfterWork = RefreshProperties;
    Row *plain = f.row(QStringLiteral("plain"));
    f.queues.scheduleUrgent(stubborn);
    f.queues.scheduleUrgent(plain);
    f.queues.runPass();
    // It is handled once and not retried within the same pass, so plain gets its turn.
    QCOMPARE(f.host.processed, (QList<Row *>{stubborn, plain}));
    QCOMPARE(f.queues.urgentItems(), asItems({stubborn}));
    // Now the work completes, the host unschedules the row and the queues end up empty.
    stubborn->flagsAfterWork = 0;
    f.queues.runPass();
    QVERIFY(f.queues.isEmpty());
}

void TestRefreshQueues::budgetEndsThePass_data()
{
    QTest::addColumn<qint64>("msPerRow");
    QTest::addColumn<int>("expected");
    // The clock reads 200, 400 and then 600 after each row. A third row still starts at 400, and
    // none starts at 600.
    QTest::newRow("200 ms a row") << qint64(200) << 3;
    // One row is processed even when it alone uses up the budget, so a slow row cannot stop
    // progress.
    QTest::newRow("slower than the budget") << qint64(600) << 1;
    // Two rows take 498 ms, which still lets a third begin. It ends at 747 and the pass stops.
    QTest::newRow("just inside the budget twice") << qint64(249) << 3;
    // No time passes, so all six urgent and four background rows fit.
    QTest::newRow("instant") << qint64(0) << 10;
}

void TestRefreshQueues::budgetEndsThePass()
{
    QFETCH(qint64, msPerRow);
    QFETCH(int, expected);
    Fixture f;
    f.host.msPerRow = msPerRow;
    for (int i = 0; i < 6; ++i)
        f.queues.scheduleUrgent(f.row(QStringLiteral("u%1").arg(i)));
    for (int i = 0; i < 4; ++i)
        f.queues.scheduleBackground(f.row(QStringLiteral("b%1").arg(i)));
    f.host.timerStarts = 0;
    f.queues.runPass();
    QCOMPARE(int(f.host.processed.size()), expected);
    // Urgent rows go first.
    QCOMPARE(f.host.processed.constFirst(), &f.rows[QStringLiteral("u0")]);
    // Fewer than ten processed means rows are still queued, and they need another pass.
    if (expected < 10)
        QVERIFY(f.host.timerStarts > 0);
}

void TestRefreshQueues::statusRefreshEnds_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("timerAgain");
    QTest::newRow("running, thread idle") << true << false << 1 << false;
    QTest::newRow("running, thread busy") << true << true << 0 << true;
    QTest::newRow("not running") << false << false << 0 << false;
}

void TestRefreshQueues::statusRefreshEnds()
{
    QFETCH(bool, running);
    QFETCH(bool, busy);
    QFETCH(int, lines);
    QFETCH(bool, timerAgain);
    Fixture f;
    f.host.statusRunning = running;
    f.host.threadBusy = busy;
    // The row is finished in the first pass, so the queues are empty for the passes that follow.
    f.queues.scheduleUrgent(f.row(QStringLiteral("a")));
    f.queues.runPass();
    QCOMPARE(int(f.host.logLines.size()), lines);
    // With the queues empty, only waiting for the thread asks for a pass.
    f.host.timerStarts = 0;
    f.queues.runPass();
    QCOMPARE(f.host.timerStarts > 0, timerAgain);
    // Passes after the end add no second line.
    f.host.threadBusy = false;
    // Once the thread is free, the first of these passes ends a refresh that was waiting for it,
    // and the second must stay silent.
    f.queues.runPass();
    f.queues.runPass();
    QCOMPARE(int(f.host.logLines.size()), running ? 1 : 0);
}

void TestRefreshQueues::unscheduledRowLeavesNoEntry()
{
    Fixture f;
    Row *row = f.row(QStringLiteral("a"));
    // Goes through both queues before being removed, so an entry left behind in either one would
    // show up as a processed row.
    f.queues.scheduleBackground(row);
    f.queues.scheduleUrgent(row);
    f.queues.unschedule(row);
    QVERIFY(!f.queues.isQueued(row));
    f.queues.runPass();
    QVERIFY(f.host.processed.isEmpty());
}

// Runs the tests without creating an application object, which is enough because no event loop or
// real timer is used.
QTEST_APPLESS_MAIN(TestRefreshQueues)
#include "tst_refreshqueues.moc"
