/*
 * Drives a StudioProjectLoadProgress through begin, message, setProgress and end, then reads back
 * the entries a plain build log collected from those calls. Messages are expected under the
 * innermost open task, while step counts are expected on the outermost one. Each test builds its
 * own log before the progress object that points at it, so the log is destroyed last. The
 * remaining cases cover calls made with no task open and a null log.
 */
#include "framework/startup/studioprojectloadprogress.h"

#include "project/plainbuildlog.h"
#include "tests/guitest.h"

namespace {

// A plain log that also notes each change of a group's step counts, so that
// a report changing nothing is seen to change nothing.
class CountsLog : public PlainBuildLog
{
public:
    // Notes the call before forwarding it; without the forward the entry's own counts would stay
    // at zero and the later checks on doneSteps and totalSteps would fail.
    void setTotalSteps(BuildLogEntry *item, int count) override
    {
        changes.append(QStringLiteral("total %1").arg(count));
        PlainBuildLog::setTotalSteps(item, count);
    }
    void setDoneSteps(BuildLogEntry *item, int count) override
    {
        changes.append(QStringLiteral("done %1").arg(count));
        PlainBuildLog::setDoneSteps(item, count);
    }
    QStringList changes;
};

} // namespace

class TestLoadProgress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The outermost group's flags choose the rate unit by kind; a nested
    // group has its own flags whatever the kind.
    void nestedGroups_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("outerFlags");
        // The expected values differ from the "no unit" row in a single bit: 0x40000 for kind 0,
        // 0x20000 for kind 2 and 0x80000 for kind 3.
        QTest::newRow("projects") << 0 << 0x10446800;
        QTest::newRow("no unit") << 1 << 0x10406800;
        QTest::newRow("files") << 2 << 0x10426800;
        QTest::newRow("folders") << 3 << 0x10486800;
        // Kinds outside 0 to 3, on either side, must give the same flags as kind 1 rather than
        // index beyond the table.
        QTest::newRow("past the table") << 4 << 0x10406800;
        QTest::newRow("negative") << -1 << 0x10406800;
    }

    void nestedGroups()
    {
        QFETCH(int, kind);
        QFETCH(int, outerFlags);
        PlainBuildLog log;
        StudioProjectLoadProgress progress(&log);
        progress.begin(QStringLiteral("Expanding templated projects"), kind);
        progress.begin(QStringLiteral("Expanding project 'A'"), kind);
        QCOMPARE(progress.depth(), 2);
        progress.message(QStringLiteral("inner"));
        // Closes the inner task only, so the next message lands one level up: "inner" is indented
        // by four spaces and "outer" by two.
        progress.end();
        progress.message(QStringLiteral("outer"));
        progress.end();
        QCOMPARE(progress.depth(), 0);

        QCOMPARE(log.lines(), (QStringList{QStringLiteral("Expanding templated projects"),
                                           QStringLiteral("  Expanding project 'A'"),
                                           QStringLiteral("    inner"), QStringLiteral("  outer")}));
        // Borrowed pointers: the log owns its entries, and outer and inner are valid only while it
        // lives.
        const PlainBuildLog::Entry *outer = log.topLevel().front().get();
        QCOMPARE(outer->flags, outerFlags);
        QCOMPARE(outer->builderNumber, -1);
        QVERIFY(outer->finished);
        const PlainBuildLog::Entry *inner = outer->children.front().get();
        // The same value for every row, which shows that a nested task ignores the kind it was
        // given.
        QCOMPARE(inner->flags, 0x10402800);
        QVERIFY(inner->finished);
        // The kept messages form one flat list in order of arrival, without the indentation of the
        // log lines.
        QCOMPARE(progress.messages(), (QStringList{QStringLiteral("inner"), QStringLiteral("outer")}));
    }

    // Progress reaches the outermost group alone, and only what changed.
    void progressReports_data()
    {
        QTest::addColumn<QList<int>>("reports"); // done, total pairs
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        // The order of the strings matters: a report that changes both counts sets the total
        // before the done count.
        QTest::newRow("first report") << QList<int>{1, 4} << QStringList{"total 4", "done 1"} << 1 << 4;
        QTest::newRow("unchanged") << QList<int>{1, 4, 1, 4} << QStringList{"total 4", "done 1"} << 1 << 4;
        QTest::newRow("count only") << QList<int>{1, 4, 2, 4} << QStringList{"total 4", "done 1", "done 2"} << 2
                                    << 4;
        QTest::newRow("total only") << QList<int>{1, 4, 1, 5} << QStringList{"total 4", "done 1", "total 5"} << 1
                                    << 5;
        // Zero of zero equals the counts a new entry starts with, so even a first report makes no
        // call.
        QTest::newRow("nothing yet") << QList<int>{0, 0} << QStringList{} << 0 << 0;
    }

    void progressReports()
    {
        QFETCH(QList<int>, reports);
        QFETCH(QStringList, changes);
        CountsLog log;
        StudioProjectLoadProgress progress(&log);
        progress.begin(QStringLiteral("Populating dynamic folders"), 3);
        progress.begin(QStringLiteral("Populating folder 'src'"), 3);
        // Walks the list in pairs; an odd number left at the end would be skipped.
        for (qsizetype i = 0; i + 1 < reports.size(); i += 2)
            progress.setProgress(reports.at(i), reports.at(i + 1));
        QCOMPARE(log.changes, changes);
        const PlainBuildLog::Entry *outer = log.topLevel().front().get();
        QTEST(outer->doneSteps, "done");
        QTEST(outer->totalSteps, "total");
        const PlainBuildLog::Entry *inner = outer->children.front().get();
        // The inner task was the innermost one open when the reports came in, yet its counts stay
        // untouched.
        QCOMPARE(inner->totalSteps, 0);
        QCOMPARE(inner->doneSteps, 0);
    }

    // Calls out of order leave the log and the count sound: progress and an
    // end with no task open do nothing, messages with none open are kept.
    void withoutOpenTask()
    {
        CountsLog log;
        StudioProjectLoadProgress progress(&log);
        progress.setProgress(1, 2);
        progress.message(QStringLiteral("before"));
        // One end too many must not take the depth below zero; at -1 the next begin would give a
        // depth of 0 instead of 1.
        progress.end();
        QCOMPARE(progress.depth(), 0);
        progress.begin(QStringLiteral("Loading session data from file"), 2);
        QCOMPARE(progress.depth(), 1);
        progress.end();
        progress.end();
        QCOMPARE(progress.depth(), 0);
        QVERIFY(log.changes.isEmpty());
        QCOMPARE(log.lines(), (QStringList{QStringLiteral("before"),
                                           QStringLiteral("Loading session data from file")}));
        // Same flags as the "files" row above: after the stray end, this begin still counts as an
        // outermost task.
        QCOMPARE(log.topLevel().back()->flags, 0x10426800);
        QCOMPARE(progress.messages(), QStringList{QStringLiteral("before")});
    }

    // Without a log the tasks are still counted and the messages kept.
    void withoutLog()
    {
        // Every call below has to cope with the null log by itself; the depth and the messages are
        // all that is left to check.
        StudioProjectLoadProgress progress(nullptr);
        progress.begin(QStringLiteral("Preparing to load data"), 2);
        progress.setProgress(1, 3);
        progress.message(QStringLiteral("CMake Error at CMakeLists.txt:3"));
        progress.end();
        progress.processEvents();
        QCOMPARE(progress.depth(), 0);
        QCOMPARE(progress.messages(), QStringList{QStringLiteral("CMake Error at CMakeLists.txt:3")});
    }
};

// Q_OBJECT is used in a .cpp here, so the generated moc code has to be included after the class.
TESSARY_GUI_TEST_MAIN(TestLoadProgress)
#include "tst_loadprogress.moc"
