// The threads script contract, run by the project's script engine through
// the Threads window: the default columns without init, rows from ids and
// register arrays, state marks and numeric sorting, the thread maximum
// (its box once per switch), queue lists, the step limit and the time
// budget, the reports of failed runs with Go To, and hostile indexes and
// sizes refused with a script Error.

#include "debugwindows/model/threadsscript.h"
#include "script/esexception.h"
#include "script/esname.h"
#include "support/diagnosticlog.h"
#include "tests/debugwindows/threadstestrig.h"
#include "tests/guitest.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

namespace {

// The "Host" object of the slow-call fixture: Host.slow() sleeps 1 ms (the
// engine reads the clock every 1,024 polls).
class SlowHostClass : public ESClass
{
public:
    SlowHostClass() : ESClass("Host") {}
    void install(ESContext *context)
    {
        ESObject *host = makeGlobalObject(context, "Host");
        const ESMethodRow rows[] = {{"slow", "Host.slow", 0, 0}};
        defineMethods(context, host, rows, 1);
    }
    void call(ESContext *, ESObject *, ESObject *, int, ESValue *arguments) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++calls;
        arguments[0] = ESValue::undefined();
    }
    int calls = 0;
};

// The "Host" object of the uncaught fixture: Host.raise(value) raises the
// value itself, as no script can (the engine has no throw statement).
class RaisingHostClass : public ESClass
{
public:
    RaisingHostClass() : ESClass("Host") {}
    void install(ESContext *context)
    {
        ESObject *host = makeGlobalObject(context, "Host");
        const ESMethodRow rows[] = {{"raise", "Host.raise", 1, 0}};
        defineMethods(context, host, rows, 1);
    }
    void call(ESContext *, ESObject *, ESObject *, int, ESValue *arguments) override
    {
        throw ESException(arguments[0]);
    }
};

// Lists that only count what a run makes.
class CountingLists : public ThreadsScriptLists
{
public:
    void beginRun() override {}
    void clearAll() override {}
    void addHeading(const QString &) override {}
    int lastThreadPosition() const override { return -1; }
    void addThread(const QStringList &, quint32, std::vector<quint64>) override { ++threads; }
    void addThreadName(const QString &) override {}
    void addColumns(const QStringList &) override {}
    QStringList columnTitles() const override { return {}; }
    void addQueueColumns(int, const QStringList &, bool) override {}
    void addQueueHeading(int, const QString &) override {}
    void addQueueRow(int, const QStringList &) override {}
    int threads = 0;
};

QString markName(ThreadStateMark mark)
{
    switch (mark) {
    case ThreadStateMark::Runnable:
        return QStringLiteral("yellow");
    case ThreadStateMark::Executing:
        return QStringLiteral("green");
    case ThreadStateMark::Waiting:
        return QStringLiteral("red");
    case ThreadStateMark::Other:
        break;
    }
    return QStringLiteral("blue");
}

QString registersOf(const ThreadsWindowListViewItem *row)
{
    QStringList texts;
    for (quint64 value : row->registers)
        texts << QStringLiteral("0x%1").arg(value, 0, 16);
    return texts.join(QLatin1Char(','));
}

} // namespace

class TestThreadsScript : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Without init: "Id", "Priority", "State", and update still runs.
    void rowsWithoutInit_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<quint32>("id");
        QTest::addColumn<QString>("registers");
        QTest::addColumn<QString>("mark");
        QTest::newRow("a number gives the id") << 0 << QStringList{"main", "10", "executing"} << 7u << "" << "green";
        QTest::newRow("an array of two numbers gives id 2")
            << 1 << QStringList{"idle", "1", "runnable"} << 2u << "0x1000,0x2000" << "yellow";
        QTest::newRow("bytes 0x34, 0x12 give 0x1234") << 2 << QStringList{"uart", "5", "wait"} << 2u << "0x1234,0x3"
                                                     << "red";
    }
    void rowsWithoutInit()
    {
        ThreadsRig rig;
        rig.load(QStringLiteral("noinit.js"));
        QCOMPARE(rig.columnTitles(rig.window->threadList()), (QStringList{"Id", "Priority", "State"}));
        QVERIFY(!rig.window->threadList()->isHeaderHidden());
        const QList<ThreadsWindowListViewItem *> rows = rig.rows();
        QCOMPARE(rows.size(), 3);
        QFETCH(int, index);
        const ThreadsWindowListViewItem *row = rows.at(index);
        QStringList texts;
        for (int column = 0; column < 3; ++column)
            texts << row->text(column);
        QTEST(texts, "texts");
        QTEST(row->threadId, "id");
        QTEST(registersOf(row), "registers");
        QTEST(markName(row->stateMark()), "mark");
        QCOMPARE(row->position, quint32(index + 1));
        QCOMPARE(rig.window->threadNames(), (QStringList{"main", "idle", "uart"}));
        QVERIFY(MessageBoxAnswerQueue::log().isEmpty());
    }

    void ownColumnsMarksAndNumbers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mark");
        QTest::newRow("ready is runnable") << "a" << "yellow";
        QTest::newRow("running is executing") << "b" << "green";
        QTest::newRow("blocked is waiting") << "c" << "red";
        QTest::newRow("anything else") << "d" << "blue";
    }
    void ownColumnsMarksAndNumbers()
    {
        ThreadsRig rig;
        rig.load(QStringLiteral("columns.js"));
        QCOMPARE(rig.columnTitles(rig.window->threadList()), (QStringList{"Name", "Priority", "Status"}));
        QCOMPARE(ThreadsDisplaySettings::instance().stateColumn, 2);
        QCOMPARE(ThreadsDisplaySettings::instance().numericSortMask, 2u);
        QFETCH(QString, name);
        for (ThreadsWindowListViewItem *row : rig.rows())
            if (row->text(0) == name)
                QTEST(markName(row->stateMark()), "mark");
        QTreeWidgetItem *heading = rig.window->threadList()->topLevelItem(0);
        QCOMPARE(heading->text(0), QStringLiteral("Tasks"));
        QCOMPARE(heading->childCount(), 4);
        auto order = [heading] {
            QStringList names;
            for (int i = 0; i < heading->childCount(); ++i)
                names << heading->child(i)->text(1);
            return names;
        };
        QCOMPARE(order(), (QStringList{"10", "9", "100", "2"}));
        rig.window->threadList()->sortItems(1, Qt::AscendingOrder);
        QCOMPARE(order(), (QStringList{"2", "9", "10", "100"}));
        rig.window->threadList()->sortItems(0, Qt::AscendingOrder);
        QCOMPARE(order(), (QStringList{"10", "9", "100", "2"}));
        // The settings stay until the next reload puts them back.
        rig.window->resetColumns();
        QCOMPARE(ThreadsDisplaySettings::instance().numericSortMask, 0u);
        QCOMPARE(ThreadsDisplaySettings::instance().executingText, QStringLiteral("executing"));
    }

    // The 26th add throws; the box comes once per switch.
    void threadMaximum()
    {
        ThreadsRig rig;
        MessageBoxAnswerQueue::push({1, 1, 1});
        rig.load(QStringLiteral("maximum.js"));
        QCOMPARE(rig.rows().size(), 25);
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"Threads Window"});
        rig.window->update();
        rig.window->update();
        QCOMPARE(MessageBoxAnswerQueue::log().size(), 1);
        rig.load(QStringLiteral("maximum.js"), 10);
        QCOMPARE(rig.rows().size(), 10);
        QCOMPARE(MessageBoxAnswerQueue::log().size(), 2);
    }

    // After a new heading the last row is still the previous heading's.
    void maximumAcrossHeadings()
    {
        ThreadsRig rig;
        MessageBoxAnswerQueue::push({1});
        rig.load(QStringLiteral("secondheading.js"));
        QCOMPARE(rig.window->threadList()->topLevelItem(0)->childCount(), 25);
        QTreeWidgetItem *second = rig.window->threadList()->topLevelItem(1);
        QCOMPARE(second->text(0), QStringLiteral("Second"));
        QCOMPARE(second->childCount(), 0);
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"Threads Window"});
    }

    // `shown` is false until the user ticks the queue; then the list shows.
    void queueLists()
    {
        ThreadsRig rig;
        rig.load(QStringLiteral("queues.js"));
        const auto &lists = rig.window->queueLists();
        QCOMPARE(ThreadsDisplaySettings::instance().queueNames, (QStringList{"Ready", "Timers"}));
        QCOMPARE(rig.window->queueMenu()->actions().size(), 2);
        QVERIFY(lists.at(0)->isHidden());
        QCOMPARE(lists.at(1)->topLevelItem(0)->text(0), QStringLiteral("hidden"));
        QTreeWidgetItem *heading = lists.at(0)->topLevelItem(0);
        QCOMPARE(heading->text(0), QStringLiteral("Priority 1"));
        QCOMPARE(heading->childCount(), 2);
        QCOMPARE(heading->child(1)->text(1), QStringLiteral("0"));
        rig.window->activated(1);
        QCOMPARE(ThreadsDisplaySettings::instance().shownQueues, QStringList{"Timers"});
        QTRY_COMPARE(lists.at(1)->topLevelItem(0) ? lists.at(1)->topLevelItem(0)->text(0) : QString(),
                     QStringLiteral("shown"));
        QVERIFY(!lists.at(1)->isHidden());
        QVERIFY(lists.at(0)->isHidden());
        QVERIFY(rig.window->queueMenu()->actions().at(1)->isChecked());
    }

    // A "Threads" object kept from the first run of a context still works
    // in the second: its class lives with the context.
    void objectKeptAcrossRuns()
    {
        ThreadsRig rig;
        rig.load(QStringLiteral("keep.js"));
        QCOMPARE(rig.columnTitles(rig.window->threadList()), QStringList{"Kept"});
        QVERIFY(MessageBoxAnswerQueue::log().isEmpty());
    }

    // A script that never ends stops at the step limit, silently.
    void stepLimit()
    {
        ThreadsRig rig;
        rig.load(QStringLiteral("forever.js"));
        QCOMPARE(rig.rows().size(), 1);
        QVERIFY(MessageBoxAnswerQueue::log().isEmpty());
        QVERIFY(!rig.host.calls.join(QLatin1Char('\n')).contains(QStringLiteral("showError")));

        ThreadsWindowESContext context;
        ESContext::create(nullptr, &context);
        CountingLists lists;
        ThreadsScriptSetup setup;
        setup.scriptPath = ThreadsRig::fixture(QStringLiteral("forever.js"));
        setup.lists = &lists;
        setup.settings = &ThreadsDisplaySettings::instance();
        const ThreadsScriptRun run = runThreadsScript(context, setup, QStringLiteral("update()\n"));
        QCOMPARE(run.completion.type, ESCompletion::Normal);
        QCOMPARE(run.report.kind, ThreadsScriptReport::None);
        // The engine may ask once more on its way out of the run.
        QVERIFY2(context.steps >= ThreadsWindowESContext::stepLimit
                     && context.steps <= ThreadsWindowESContext::stepLimit + 2,
                 qPrintable(QString::number(context.steps)));
    }

    // Slow host calls never reach the step limit: the run's deadline ends
    // them with the engine's budget error, reported in the diagnostic log.
    void timeBudget()
    {
        SlowHostClass slow;
        ThreadsWindowESContext context;
        ESContext::create(nullptr, &context);
        CountingLists lists;
        ThreadsScriptSetup setup;
        setup.scriptPath = ThreadsRig::fixture(QStringLiteral("slow.js"));
        setup.lists = &lists;
        setup.settings = &ThreadsDisplaySettings::instance();
        setup.installHostObjects = [&slow](ESContext *made) { slow.install(made); };
        setup.timeBudget = std::chrono::milliseconds(200);
        QElapsedTimer clock;
        clock.start();
        const ThreadsScriptRun run = runThreadsScript(context, setup, QStringLiteral("update()\n"));
        QVERIFY2(clock.elapsed() >= 200 && clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(run.completion.type, ESCompletion::Throw);
        QCOMPARE(run.report.kind, ThreadsScriptReport::Budget);
        QVERIFY2(run.report.text.contains(QStringLiteral("time budget")), qPrintable(run.report.text));
        QVERIFY(slow.calls >= 5);
        QVERIFY(context.steps < ThreadsWindowESContext::stepLimit);
        // The token is the run's: the context holds none afterwards.
        QVERIFY(!context.cancellation().stopped());
    }

    void reports_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("textStart");
        QTest::addColumn<QString>("call");
        QTest::newRow("an error at line 12, Go To") << "error.js" << QList<int>{23} << "Script runtime error - "
                                                    << "At line 12 of " << "locateBookmark";
        QTest::newRow("an error at line 12, OK") << "error.js" << QList<int>{1} << "Script runtime error - "
                                                 << "At line 12 of " << "";
        QTest::newRow("a thrown text") << "uncaught.js" << QList<int>{1} << "Script runtime error"
                                       << "Uncaught exception: plain text" << "";
    }
    void reports()
    {
        QFETCH(QString, script);
        QFETCH(QList<int>, answers);
        QFETCH(QString, heading);
        QFETCH(QString, textStart);
        QFETCH(QString, call);
        ThreadsRig rig;
        RaisingHostClass raising;
        rig.host.scriptObjects = [&raising](ESContext *made) { raising.install(made); };
        rig.window->setScript(ThreadsRig::fixture(script), 25);
        ThreadsWindowESContext context;
        ESContext::create(nullptr, &context);
        MessageBoxAnswerQueue::push(answers);
        const ESCompletion completion = rig.window->runScript(context, QStringLiteral("update()\n"));
        QCOMPARE(completion.type, ESCompletion::Throw);
        QCOMPARE(MessageBoxAnswerQueue::log().size(), 1);
        QVERIFY2(MessageBoxAnswerQueue::log().first().startsWith(heading), qPrintable(MessageBoxAnswerQueue::log().first()));

        ThreadsWindowESContext again;
        ESContext::create(nullptr, &again);
        CountingLists lists;
        ThreadsScriptSetup setup;
        setup.scriptPath = ThreadsRig::fixture(script);
        setup.lists = &lists;
        setup.settings = &ThreadsDisplaySettings::instance();
        setup.installHostObjects = rig.host.scriptObjects;
        const ThreadsScriptRun run = runThreadsScript(again, setup, QStringLiteral("update()\n"));
        QVERIFY2(run.report.text.startsWith(textStart), qPrintable(run.report.text));
        if (script == QLatin1String("error.js")) {
            QCOMPARE(run.report.line, 12);
            QVERIFY(run.report.text.contains(QStringLiteral("\n\nSource line in error: ")));
            QVERIFY(run.report.text.contains(QStringLiteral("missing.field = 3")));
        }
        const QStringList located = rig.host.calls.filter(QStringLiteral("locateBookmark"));
        if (call.isEmpty()) {
            QVERIFY(located.isEmpty());
        } else {
            QCOMPARE(located.size(), 1);
            QVERIFY2(located.first().endsWith(QStringLiteral("error.js 12")), qPrintable(located.first()));
        }
    }

    // A file that cannot be opened: reported, a normal completion, so a
    // reload shows the default columns.
    void cannotOpen()
    {
        ThreadsRig rig;
        QTemporaryDir directory;
        const Path missing(directory.filePath(QStringLiteral("missing.js")));
        rig.window->setScript(missing, 25);
        rig.window->reload();
        QVERIFY(rig.host.calls.contains(QStringLiteral("showError Cannot open: ") + missing.absoluteFilePath()));
        QCOMPARE(rig.columnTitles(rig.window->threadList()), (QStringList{"Id", "Priority", "State"}));
        QVERIFY(rig.window->isActive());
    }

    void failingInitLeavesTheWindowInactive()
    {
        ThreadsRig rig;
        MessageBoxAnswerQueue::push({1});
        rig.load(QStringLiteral("failinginit.js"));
        QVERIFY(!rig.window->isActive());
        rig.window->update();
        QVERIFY(rig.rows().isEmpty());
    }

    // Hostile indexes and sizes: each throws an Error; nothing past the
    // bounds is read or allocated and the lists stay as they were.
    void hostileValues_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("queueRows");
        QTest::newRow("17 queues") << "queues" << "Too many queues" << 16;
        QTest::newRow("a 9-byte register") << "longRegister" << "Register value too long" << 0;
        QTest::newRow("length -1") << "negativeCount" << "Too many registers" << 0;
        QTest::newRow("length 1e9") << "hugeCount" << "Too many registers" << 0;
    }
    void hostileValues()
    {
        QFETCH(QString, call);
        QFETCH(int, queueRows);
        ThreadsRig rig;
        rig.load(QStringLiteral("hostile.js"));
        QCOMPARE(rig.rows().size(), 1);
        ThreadsWindowESContext context;
        ESContext::create(nullptr, &context);
        MessageBoxAnswerQueue::push({1});
        const ESCompletion completion = rig.window->runScript(context, call + QStringLiteral("()\n"));
        QCOMPARE(completion.type, ESCompletion::Throw);
        QFETCH(QString, message);
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{QStringLiteral("Script runtime error - ") + message});
        QCOMPARE(rig.rows().size(), 1);
        QVERIFY(ThreadsDisplaySettings::instance().queueNames.size() <= 16);
        int rows = 0;
        for (StudioListView *list : rig.window->queueLists()) {
            QVERIFY(list->topLevelItemCount() <= 1);
            rows += list->topLevelItemCount();
        }
        QCOMPARE(rows, queueRows);
    }

    // The "Threads" object's methods and their declared counts.
    void methodLengths()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("lengths.js"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("function update() {\n"
                   "  var names = ['clear', 'newqueue', 'add', 'setColumns', 'setSortByNumber', 'setColor',\n"
                   "               'setColumns2', 'newqueue2', 'add2', 'shown'];\n"
                   "  var out = [];\n"
                   "  for (var i = 0; i < names.length; i++) out.push(names[i] + '=' + Threads[names[i]].length);\n"
                   "  return out.join(' ');\n"
                   "}\n");
        file.close();
        ThreadsWindowESContext context;
        ESContext::create(nullptr, &context);
        CountingLists lists;
        ThreadsScriptSetup setup;
        setup.scriptPath = Path(path);
        setup.lists = &lists;
        setup.settings = &ThreadsDisplaySettings::instance();
        const ThreadsScriptRun run = runThreadsScript(context, setup, QStringLiteral("update()\n"));
        QCOMPARE(run.completion.type, ESCompletion::Normal);
        QCOMPARE(context.toString(run.completion.value),
                 QStringLiteral("clear=0 newqueue=1 add=1 setColumns=1 setSortByNumber=1 setColor=1 setColumns2=1 "
                                "newqueue2=1 add2=1 shown=1"));
    }
};

TESSARY_GUI_TEST_MAIN(TestThreadsScript)
#include "tst_threadsscript.moc"
