// The Execution Counts window over a debugger with scripted samples: rows
// grouped by function with totals and percentages (none below 1%, none for
// a total of 0, no overflow for counts beyond 2^31), samples by address,
// the bars scaled by the largest total, "Trace disabled", the auto refresh
// timer, clearing, and a double click that goes to the sample's address.

#include "debugwindows/executioncountwindow.h"
#include "debugwindows/model/executioncounts.h"
#include "tests/debugwindows/testdebugwindowhost.h"
#include "tests/guitest.h"
#include "tests/symbolic/testdebugger.h"
#include "widgets/itemviews/studiolistview.h"

#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

// Every case scripts a SampleDebugger, hangs it on a TestDebugWindowHost and lets
// ExecutionCountWindow read the samples through the debugger's overridden methods. init() installs
// the host before a test builds its window, and cleanup() takes it out again before the host and
// the debugger are destroyed. Tests set the debugger's fields before calling stoppedWindow(),
// because that call fills the list from them. rowTexts() then flattens the tree into strings, so
// one comparison covers grouping, order and wording.
struct Sample
{
    quint64 address;
    quint64 count;
};

class SampleDebugger : public TestDebugger
{
public:
    SampleDebugger() : TestDebugger(nullptr) {}
    bool traceOn = true;
    int total = 0;
    QList<Sample> samples;
    // [start, end) -> name
    QList<std::tuple<quint64, quint64, QString>> functions;
    // Index of the next sample to hand out. beginExecutionCounts() rewinds it, so a later refresh
    // reads the list from its start again.
    int cursor = 0;
    int clears = 0;

    bool isTraceEnabled() override { return traceOn; }
    int executionCountTotal() override { return total; }
    void beginExecutionCounts() override { cursor = 0; }
    // Returning false ends the walk and leaves the output arguments untouched; with no samples
    // that happens on the first call.
    bool nextExecutionCount(quint64 &address, bool &flag, quint64 &count) override
    {
        if (cursor >= samples.size())
            return false;
        address = samples[cursor].address;
        count = samples[cursor].count;
        flag = false;
        ++cursor;
        return true;
    }
    // Only the call is counted and the samples stay, so a refill after clearing would bring the
    // rows back and show up in the test.
    void clearExecutionCounts() override { ++clears; }
    // When no range holds the address, name and start keep what the caller put in them. That is
    // how 0x900 comes to be shown under its own address.
    void functionAt(quint64 address, QString &name, quint64 &start) override
    {
        for (const auto &[from, to, function] : functions) {
            // The end is exclusive: 0x200 belongs to "idle", not to "work", although the two
            // ranges touch.
            if (address >= from && address < to) {
                name = function;
                start = from;
            }
        }
    }
};

// Each function row as "count text|function|sample counts by row order".
QStringList rowTexts(const StudioListView *list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = list->topLevelItem(i);
        QStringList samples;
        // Column 0 holds the count and column 2 the function or address; column 1 is left out of
        // the comparison. Children are read in display order, so a wrong sort fails too.
        for (int j = 0; j < row->childCount(); ++j)
            samples << row->child(j)->text(0) + QLatin1Char('@') + row->child(j)->text(2);
        rows << row->text(0) + QLatin1Char('|') + row->text(2) + QLatin1Char('|') + samples.join(QLatin1Char(','));
    }
    return rows;
}

} // namespace

class TestExecutionCounts : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDebugWindowHost> host;
    // The host keeps a plain pointer to this object, so it has to live as long as a window may ask
    // the host for its debugger.
    std::unique_ptr<SampleDebugger> debugger;

    // The caller owns the window and keeps it in a local variable, so it is gone before cleanup()
    // removes the host and debugger it reads from.
    std::unique_ptr<ExecutionCountWindow> stoppedWindow()
    {
        host->currentDebugger = debugger.get();
        host->targetConnected = true;
        // autoRefreshTimer() later changes this to 2 for its running target.
        host->state = 3;
        auto window = std::make_unique<ExecutionCountWindow>(QStringLiteral("Execution Counts"), QIcon(),
                                                             "ExecutionCountWindow", nullptr);
        window->show();
        window->refresh();
        return window;
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test calls this before each data row, so the cursor, the clear count and the trace
        // flag start from their defaults every time.
        host = std::make_unique<TestDebugWindowHost>();
        debugger = std::make_unique<SampleDebugger>();
        debugger->functions = {{0x100, 0x200, QStringLiteral("work")}, {0x200, 0x300, QStringLiteral("idle")}};
        setDebugWindowHost(host.get());
    }
    void cleanup()
    {
        setDebugWindowHost(nullptr);
        debugger.reset();
        host.reset();
    }

    void groups_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<Sample>>("samples");
        QTest::addColumn<QStringList>("rows");
        // The samples come in descending address order and are expected in ascending order. 7 + 3
        // = 10, and 10 of 40 is 25%.
        QTest::newRow("two samples of one function out of 40")
            << 40 << QList<Sample>{{0x120, 7}, {0x110, 3}} << QStringList{"10 (25%)|work|3@0x00000110,7@0x00000120"};
        // 995 of 1000 is 99.5%, cut to 99 and not rounded up; 5 of 1000 is 0.5%, so the percentage
        // is dropped.
        QTest::newRow("below one percent shows no percentage")
            << 1000 << QList<Sample>{{0x110, 995}, {0x210, 5}}
            << QStringList{"995 (99%)|work|995@0x00000110", "5|idle|5@0x00000210"};
        QTest::newRow("a total of 0 shows no percentage")
            << 0 << QList<Sample>{{0x110, 4}} << QStringList{"4|work|4@0x00000110"};
        QTest::newRow("an address outside every function is its own group")
            << 10 << QList<Sample>{{0x900, 10}} << QStringList{"10 (100%)|0x00000900|10@0x00000900"};
        // The function's total keeps all 64 bits, while the sample row stops at 2^31 - 1. Against
        // a total of 100 the share would be 2^33 percent, too large for an int, so none is shown.
        QTest::newRow("counts beyond 2^31")
            << 100 << QList<Sample>{{0x110, quint64(1) << 33}}
            << QStringList{"8,589,934,592|work|2147483647@0x00000110"};
    }
    void groups()
    {
        QFETCH(int, total);
        QFETCH(QList<Sample>, samples);
        QFETCH(QStringList, rows);
        debugger->total = total;
        debugger->samples = samples;
        auto window = stoppedWindow();
        // The expected strings have no digit grouping. The other sample counts are below 1000, so
        // only the capped one needs its separators removed.
        QStringList shown = rowTexts(window->list());
        // Sample rows show their count grouped; the huge one is capped.
        shown.replaceInStrings(QStringLiteral("2,147,483,647@"), QStringLiteral("2147483647@"));
        QCOMPARE(shown, rows);
    }

    void percentTexts_data()
    {
        QTest::addColumn<quint64>("groupTotal");
        QTest::addColumn<double>("all");
        QTest::addColumn<QString>("text");
        QTest::newRow("quarter") << quint64(10) << 40.0 << "10 (25%)";
        // 2 of 3 is 66.67%, which is truncated to 66.
        QTest::newRow("truncated") << quint64(2) << 3.0 << "2 (66%)";
        QTest::newRow("below one percent") << quint64(9) << 1000.0 << "9";
        QTest::newRow("no total") << quint64(7) << 0.0 << "7";
        QTest::newRow("negative total") << quint64(7) << -5.0 << "7";
        QTest::newRow("share too large for an int") << (quint64(1) << 40) << 1.0 << "1,099,511,627,776";
    }
    void percentTexts()
    {
        QFETCH(quint64, groupTotal);
        QFETCH(double, all);
        QFETCH(QString, text);
        // The formatter is called directly, which allows totals, such as a negative one, to be
        // tried without filling a window.
        QCOMPARE(executionCountText(groupTotal, all), text);
    }

    // The bars compare with the busiest function; the scale is kept from
    // the fill, also for totals beyond an int.
    void barsScaledByLargest_data()
    {
        QTest::addColumn<quint64>("busy");
        QTest::addColumn<quint64>("quiet");
        QTest::newRow("small") << quint64(40) << quint64(10);
        // 2^36 to 2^34 is 4 to 1, the same ratio as 40 to 10, so both rows expect the same bar
        // lengths.
        QTest::newRow("beyond an int") << (quint64(1) << 36) << (quint64(1) << 34);
    }
    void barsScaledByLargest()
    {
        QFETCH(quint64, busy);
        QFETCH(quint64, quiet);
        debugger->total = 100;
        debugger->samples = {{0x110, busy}, {0x210, quiet}};
        auto window = stoppedWindow();
        auto *work = dynamic_cast<TopLevelCountItem *>(window->list()->topLevelItem(0));
        auto *idle = dynamic_cast<TopLevelCountItem *>(window->list()->topLevelItem(1));
        // The cast gives null for a missing row as well as for one of another type, so this stops
        // the test before either pointer is used.
        QVERIFY(work && idle);
        // For a width of 104 the busiest function's bar is 100 long; the other gets 100 * 10 / 40
        // = 25.
        QCOMPARE(work->barLength(104), 100);
        QCOMPARE(idle->barLength(104), 25);
        // Another window's rows would not change this window's scale.
        const int kept = window->largestTotal();
        // There is no refresh after this, so a scale worked out from the debugger on demand would
        // change here.
        debugger->samples.clear();
        QCOMPARE(window->largestTotal(), kept);
    }

    void traceDisabled()
    {
        debugger->traceOn = false;
        // A sample is present, so the empty list can only come from the trace being off.
        debugger->samples = {{0x110, 3}};
        auto window = stoppedWindow();
        QCOMPARE(window->list()->topLevelItemCount(), 0);
        QCOMPARE(window->list()->emptyMessage(), QStringLiteral("Trace disabled"));
        QCOMPARE(window->list()->emptyMessageFill(), 3873);
    }

    void noSamples()
    {
        auto window = stoppedWindow();
        QCOMPARE(window->list()->emptyMessage(), QStringLiteral("No trace data"));
        QCOMPARE(window->dockSite(QStringLiteral("Debug")), QStringLiteral("DockBottom"));
    }

    void autoRefreshTimer()
    {
        auto window = stoppedWindow();
        QTimer *timer = window->findChild<QTimer *>(QStringLiteral("execution-count-update-timer"));
        QCOMPARE(timer, window->timer());
        QVERIFY(!timer->isActive());
        window->start(nullptr, QString());
        // Starting alone does not run the timer while auto refresh is off.
        QVERIFY(!timer->isActive());
        QMenu menu;
        window->addContextMenuItems(&menu);
        QCOMPARE(menu.actions().size(), 2);
        QCOMPARE(menu.actions()[0]->text(), QStringLiteral("&Auto Refresh"));
        QVERIFY(!menu.actions()[0]->isChecked());
        menu.actions()[0]->trigger();
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 1000);
        // The target runs: each tick refills.
        host->state = 2;
        debugger->samples = {{0x110, 3}};
        debugger->total = 3;
        // Emitting the signal by hand spares the test a one-second wait. Everything runs in one
        // thread, so the refill is done when the call returns.
        QMetaObject::invokeMethod(timer, "timeout");
        QCOMPARE(rowTexts(window->list()), QStringList{"3 (100%)|work|3@0x00000110"});
        // reset() stops the timer but keeps the setting, so the next start() runs it again.
        // autoRefresh() then switches the setting off, and start() no longer does.
        window->reset();
        QVERIFY(!timer->isActive());
        window->start(nullptr, QString());
        QVERIFY(timer->isActive());
        window->autoRefresh();
        QVERIFY(!timer->isActive());
        window->start(nullptr, QString());
        QVERIFY(!timer->isActive());
    }

    void clearEmptiesAndClearsTheDebugger()
    {
        debugger->samples = {{0x110, 3}};
        auto window = stoppedWindow();
        QMenu menu;
        window->addContextMenuItems(&menu);
        QCOMPARE(menu.actions()[1]->text(), QStringLiteral("Clear"));
        menu.actions()[1]->trigger();
        QCOMPARE(window->list()->topLevelItemCount(), 0);
        QCOMPARE(debugger->clears, 1);
    }

    void doubleClickGoesToTheAddress()
    {
        debugger->samples = {{0x120, 7}, {0x110, 3}};
        auto window = stoppedWindow();
        QTreeWidgetItem *function = window->list()->topLevelItem(0);
        // Drops calls recorded while the window was filled, so the comparison below sees only what
        // the click caused.
        host->calls.clear();
        // A function row leads nowhere: the host must not receive a call for it.
        window->gotoSource(function);
        QVERIFY(host->calls.isEmpty());
        // Children are sorted by address, so child(1) is 0x120 although it was scripted first.
        // Emitting the signal avoids depending on where the row is painted.
        Q_EMIT window->list()->itemDoubleClicked(function->child(1), 0);
        QCOMPARE(host->calls, QStringList{"locateToPC 0x120"});
        QCOMPARE(window->list()->currentItem(), function->child(1));
    }
};

TESSARY_GUI_TEST_MAIN(TestExecutionCounts)
#include "tst_executioncounts.moc"
