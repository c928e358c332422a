// Following the lines that the build log handed out while their files are
// edited: insertions and deletions above, across and below a tracked line,
// re-tracking, history replay, and many random edits against a plain array
// of lines.

#include "project/linetracker.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Runs one step of a script on the tracker: "track <file> <line>",
// "change <file> <line> <delta>" or "expect <file> <reported> <current>".
void runStep(FileLineTracker &tracker, const QString &step)
{
    const QStringList words = step.split(QLatin1Char(' '));
    const Path path(words.value(1));
    if (words.first() == QLatin1String("track")) {
        tracker.track(path, words.at(2).toInt());
    } else if (words.first() == QLatin1String("change")) {
        tracker.changed(path, words.at(2).toInt(), words.at(3).toInt());
    } else {
        QCOMPARE(words.first(), QStringLiteral("expect"));
        QVERIFY2(tracker.line(path, words.at(2).toInt()) == words.at(3).toInt(), qPrintable(step));
    }
}

// The file as an array of line identities: each original line is its
// reported number, inserted lines get identities no tool reported.
class NaiveFile
{
public:
    explicit NaiveFile(int lines)
    {
        for (int i = 1; i <= lines; ++i)
            m_ids.push_back(i);
    }
    int size() const { return int(m_ids.size()); }
    void insert(int line, int count)
    {
        for (int i = 0; i < count; ++i)
            m_ids.insert(m_ids.begin() + (line - 1), --m_nextInserted);
    }
    void remove(int line, int count)
    {
        m_ids.erase(m_ids.begin() + (line - 1), m_ids.begin() + (line - 1 + count));
    }
    // The tool reported the line now at `line`: it is known by that number.
    void track(int line) { m_reported[line] = m_ids.at(size_t(line - 1)); }
    // Where the line reported as `reported` is now; -1 when deleted.
    int current(int reported) const
    {
        const int id = m_reported.at(reported);
        const auto found = std::find(m_ids.begin(), m_ids.end(), id);
        return found == m_ids.end() ? -1 : int(found - m_ids.begin()) + 1;
    }
    const std::map<int, int> &reported() const { return m_reported; }

private:
    std::vector<int> m_ids;
    std::map<int, int> m_reported; // reported line -> identity
    int m_nextInserted = 0;
};

} // namespace

class TestLineTracker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void edits_data();
    void edits();
    void randomEdits_data();
    void randomEdits();
    void clearDeletesEveryTracker();
    void orderOfReportedLines_data();
    void orderOfReportedLines();
};

void TestLineTracker::edits_data()
{
    QTest::addColumn<bool>("keepHistory");
    QTest::addColumn<QStringList>("script");
    QTest::newRow("insert above, then below") << false
        << QStringList{"track a.c 10", "change a.c 5 3", "expect a.c 10 13", "change a.c 20 2", "expect a.c 10 13"};
    QTest::newRow("insert at the line moves it") << false
        << QStringList{"track a.c 10", "change a.c 10 1", "expect a.c 10 11"};
    QTest::newRow("delete across the line") << false
        << QStringList{"track a.c 10", "change a.c 9 -2", "expect a.c 10 -1", "change a.c 1 5", "expect a.c 10 -1"};
    QTest::newRow("delete below the line") << false
        << QStringList{"track a.c 10", "change a.c 11 -2", "expect a.c 10 10"};
    QTest::newRow("delete above, then track again") << false
        << QStringList{"track a.c 10", "change a.c 5 -1", "expect a.c 10 9", "track a.c 10", "expect a.c 10 10"};
    QTest::newRow("lines tracked out of order") << false
        << QStringList{"track a.c 30", "track a.c 10", "track a.c 20", "change a.c 15 2", "expect a.c 10 10",
                       "expect a.c 20 22", "expect a.c 30 32", "track a.c 20", "expect a.c 20 20",
                       "expect a.c 30 32", "expect a.c 15 -1"};
    QTest::newRow("file never tracked") << false
        << QStringList{"track a.c 3", "change b.c 1 5", "expect b.c 7 -1", "expect a.c 3 3"};
    QTest::newRow("untracked line without history") << false
        << QStringList{"track x 2", "change x 5 3", "expect x 8 -1"};
    QTest::newRow("history replays an untracked line") << true
        << QStringList{"track x 2", "change x 5 3", "expect x 8 11", "expect x 2 2"};
    QTest::newRow("history: a line tracked after edits is not moved back") << true
        << QStringList{"track x 2", "change x 5 3", "track x 20", "expect x 20 20"};
    QTest::newRow("history: a replayed line that was deleted") << true
        << QStringList{"track x 2", "change x 5 -3", "change x 1 10", "expect x 6 -1", "expect x 9 16"};
    QTest::newRow("paths equal once normalised share one tracker") << false
        << QStringList{"track /p/./a.c 10", "change /p/a.c 5 3", "expect /p//a.c 10 13",
                       "change /p/sub/../a.c 1 -1", "expect /p/a.c 10 12"};
}

void TestLineTracker::edits()
{
    QFETCH(bool, keepHistory);
    QFETCH(QStringList, script);
    FileLineTracker tracker(keepHistory);
    for (const QString &step : script) {
        runStep(tracker, step);
        if (QTest::currentTestFailed())
            return;
    }
    tracker.clear();
    QCOMPARE(tracker.line(Path(QStringLiteral("a.c")), 10), -1);
}

void TestLineTracker::randomEdits_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {1u, 7u, 42u, 2024u, 65537u})
        QTest::addRow("seed %u", seed) << seed;
}

void TestLineTracker::randomEdits()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    const Path path(QStringLiteral("/src/a.c"));
    FileLineTracker tracker(false);
    NaiveFile file(80);
    for (int line = 1; line <= file.size(); line += 3) {
        tracker.track(path, line);
        file.track(line);
    }
    for (int step = 0; step < 400; ++step) {
        const int choice = int(random.bounded(10));
        if (choice < 4) {
            const int line = 1 + int(random.bounded(file.size() + 1));
            const int count = 1 + int(random.bounded(5));
            tracker.changed(path, line, count);
            file.insert(line, count);
        } else if (choice < 8 && file.size() > 10) {
            const int line = 1 + int(random.bounded(file.size()));
            const int count = 1 + int(random.bounded(std::min(5, file.size() - line + 1)));
            tracker.changed(path, line, -count);
            file.remove(line, count);
        } else if (file.size() > 0) {
            // The tool reports a line of the edited file afresh.
            const int line = 1 + int(random.bounded(file.size()));
            tracker.track(path, line);
            file.track(line);
        }
        for (const auto &[reported, id] : file.reported()) {
            Q_UNUSED(id);
            const int expected = file.current(reported);
            if (tracker.line(path, reported) != expected)
                QFAIL(qPrintable(QStringLiteral("step %1: line %2 is at %3, tracked as %4")
                                     .arg(step).arg(reported).arg(expected).arg(tracker.line(path, reported))));
        }
    }
}

// Clearing deletes the trackers (made in an order unlike their paths') and
// nothing else among the children; tracking starts afresh after it.
void TestLineTracker::clearDeletesEveryTracker()
{
    FileLineTracker tracker(false);
    for (const char *file : {"z.c", "a.c", "m/b.c", "a.c", "b.c"})
        tracker.track(Path(QString::fromLatin1(file)), 4);
    QObject other(&tracker);
    QList<QPointer<QObject>> trackers;
    for (QObject *child : tracker.children()) {
        if (child != &other)
            trackers.append(child);
    }
    QCOMPARE(trackers.size(), 4);
    tracker.clear();
    for (const QPointer<QObject> &made : trackers)
        QVERIFY(made.isNull());
    QCOMPARE(tracker.children(), QObjectList{&other});
    QCOMPARE(tracker.line(Path(QStringLiteral("z.c")), 4), -1);
    tracker.track(Path(QStringLiteral("z.c")), 4);
    tracker.changed(Path(QStringLiteral("z.c")), 1, 2);
    QCOMPARE(tracker.line(Path(QStringLiteral("z.c")), 4), 6);
}


// A file's lines reported rising or falling (a tool that walks a file from
// its end) are only appended: no entry moves, however many lines; a line
// between others moves those after it, in either order. Each edit then
// reaches every line.
void TestLineTracker::orderOfReportedLines_data()
{
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<quint64>("moved");
    QList<int> rising;
    QList<int> falling;
    for (int line = 1; line <= 4000; ++line) {
        rising.append(line);
        falling.prepend(line);
    }
    QTest::newRow("rising") << rising << quint64(0);
    QTest::newRow("falling") << falling << quint64(0);
    QTest::newRow("falling, one between") << QList<int>{10, 8, 6, 4, 7} << quint64(2);
    QTest::newRow("rising, one between") << QList<int>{4, 6, 8, 10, 7} << quint64(2);
    QTest::newRow("falling, again and beyond both ends") << QList<int>{10, 8, 8, 12, 2} << quint64(2);
}

void TestLineTracker::orderOfReportedLines()
{
    QFETCH(QList<int>, lines);
    QFETCH(quint64, moved);
    LineTracker tracker(Path(QStringLiteral("/w/a.c")), false);
    const quint64 before = LineTracker::entriesMoved();
    for (int line : std::as_const(lines))
        tracker.track(line);
    QCOMPARE(LineTracker::entriesMoved() - before, moved);
    // Two lines inserted at line 5: those at and below it move down.
    tracker.changed(5, 2);
    for (int line : std::as_const(lines))
        QCOMPARE(tracker.line(line), line < 5 ? line : line + 2);
    QCOMPARE(tracker.line(5000), -1);
}

QTEST_GUILESS_MAIN(TestLineTracker)
#include "tst_linetracker.moc"
