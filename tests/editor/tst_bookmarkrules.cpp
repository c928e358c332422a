// The bookmark rules on plain records: where a bookmark replaces another,
// the numbers handed out, how bookmarks follow inserted and deleted lines
// (also against a naive model of a file's lines under random edits), and
// where the navigation commands go with the messages they report.

#include "editor/companions/model/bookmarkrules.h"
#include "support/path.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

using bookmarkrules::Record;

// Held as plain text: indexAt takes this string directly, while the line-change calls and inFile
// get it wrapped in Path.
const QString file = QStringLiteral("/work/main.c");
const QString other = QStringLiteral("/work/other.c");

// Lines given here are 0-based, and the list keeps the order they were passed in, so a record's
// index is its position in that argument. The tests rely on this when they expect indexes.
QList<Record> recordsOnLines(const QList<int> &lines, const QString &path = file)
{
    QList<Record> records;
    for (int line : lines)
        records.append({path, line, 0, 0, 5});
    return records;
}

// The records left by a plan: the moved lines, without the removed ones.
QList<int> linesAfter(const bookmarkrules::LinePlan &plan)
{
    QList<int> lines;
    // plan.lines runs parallel to the records handed to the rule and still has an entry for each
    // removed one, so plan.removed holds indexes into that same list, not line numbers.
    for (int index = 0; index < plan.lines.size(); ++index) {
        if (!plan.removed.contains(index))
            lines.append(plan.lines.at(index));
    }
    return lines;
}

} // namespace

// Qt Test runs each private slot as a test; one with a matching _data slot runs once per row of
// that table, and QFETCH reads the row's columns by name and exact type.
class TestBookmarkRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lineChanges_data()
    {
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<int>("line");  // 1-based, as the editors report it
        QTest::addColumn<int>("delta");
        QTest::addColumn<QList<int>>("expected");
        QTest::addColumn<bool>("touched");
        QTest::newRow("lines 10 to 12 deleted") << QList<int>{9, 10, 11, 12, 13} << 11 << -3 << QList<int>{9, 10}
                                                << true;
        // The bookmark on 10 is on the reported line itself and stays; only the one below it
        // shifts, from 11 to 13.
        QTest::newRow("inserted at 10") << QList<int>{10, 11} << 11 << 2 << QList<int>{10, 13} << true;
        // touched is not the same as moved: a delta of 0 leaves both lines alone, yet the plan
        // counts as touched because the bookmark on 7 lies below the reported line. The next row
        // has no bookmark below and expects false.
        QTest::newRow("nothing deleted, bookmark below") << QList<int>{4, 7} << 5 << 0 << QList<int>{4, 7} << true;
        QTest::newRow("nothing deleted, none below") << QList<int>{1, 2} << 5 << 0 << QList<int>{1, 2} << false;
        QTest::newRow("inserted below all") << QList<int>{1, 2} << 9 << 4 << QList<int>{1, 2} << false;
    }
    void lineChanges()
    {
        QFETCH(QList<int>, lines);
        QFETCH(int, line);
        QFETCH(int, delta);
        QFETCH(QList<int>, expected);
        QFETCH(bool, touched);
        QList<Record> records = recordsOnLines(lines);
        // A bookmark of another file never moves.
        records.append({other, 0, 0, 0, 5});
        expected.append(0);
        const bookmarkrules::LinePlan plan = bookmarkrules::editorLinesChanged(records, Path(file), line, delta);
        QCOMPARE(linesAfter(plan), expected);
        QCOMPARE(plan.touched, touched);
    }

    // Random edits of a file whose lines carry their original numbers: the
    // bookmarks must stay on the lines they were set on, and those on
    // deleted lines go.
    void randomEditsFollowTheLines()
    {
        // A fixed seed gives the same sequence of edits on each run, so a failing round can be
        // reproduced.
        QRandomGenerator random(242);
        for (int round = 0; round < 200; ++round) {
            QList<int> text; // per line: its original number, or -1 for a typed one
            for (int line = 0; line < 30; ++line)
                text.append(line);
            QList<Record> records;
            for (int line = 0; line < 30; line += 1 + int(random.bounded(4)))
                records.append({file, line, 0, 0, 5});
            QList<int> original;
            for (const Record &record : records)
                original.append(record.line);
            // A copy from before the edits, because original shrinks as bookmarks are deleted. The
            // last check needs the full set.
            const QList<int> bookmarked = original;
            for (int step = 0; step < 12; ++step) {
                // The bound is exclusive, so at can equal the number of lines, one past the last.
                // An insertion may then append at the end, while a deletion has to clamp it.
                const int at = int(random.bounded(int(text.size()) + 1));
                bookmarkrules::LinePlan plan;
                if (random.bounded(2) == 0 || text.size() < 3) {
                    const int count = 1 + int(random.bounded(3));
                    // Lines typed after line `at` - 1: reported as a change at `at`.
                    const int after = std::max(at - 1, 0);
                    for (int n = 0; n < count; ++n)
                        text.insert(after + 1, -1);
                    plan = bookmarkrules::linesInserted(records, Path(file), after, count);
                } else {
                    const int from = std::min(at, int(text.size()) - 1);
                    // Cuts the range at the end of the text: with 10 lines, from 8 and a draw of
                    // 3, only 2 lines are deleted.
                    const int count = std::min(1 + int(random.bounded(3)), int(text.size()) - from);
                    text.remove(from, count);
                    plan = bookmarkrules::linesDeleted(records, Path(file), from, count);
                }
                // The plan's indexes refer to the list as it was before the edit, so the survivors
                // are collected in new lists instead of being erased in place. next and kept are
                // filled together, which keeps records and original parallel for the following
                // step.
                QList<Record> next;
                QList<int> kept;
                for (int index = 0; index < records.size(); ++index) {
                    if (plan.removed.contains(index))
                        continue;
                    next.append(records.at(index));
                    next.last().line = plan.lines.at(index);
                    kept.append(original.at(index));
                }
                records = next;
                original = kept;
            }
            // A bookmark's line must still carry the number it was set on. The fallback -2 matches
            // neither an original number nor the -1 of a typed line, so a bookmark past the end
            // fails the comparison instead of reading out of range.
            for (int index = 0; index < records.size(); ++index)
                QCOMPARE(text.value(records.at(index).line, -2), original.at(index));
            // Every original line still in the file that had a bookmark keeps it.
            for (int line = 0; line < text.size(); ++line) {
                // The opposite direction: the loop above looks only at surviving records and would
                // not notice one that was dropped although its line is still there.
                if (text.at(line) >= 0 && bookmarked.contains(text.at(line)))
                    QVERIFY(bookmarkrules::indexAt(records, file, line) >= 0);
            }
        }
    }

    void numbering()
    {
        // The caller owns the counter and assignNumber advances it. A request of 0 takes the next
        // serial, while -3 comes back as is and uses none up, which is why the last request gets
        // 3.
        int serial = 0;
        QCOMPARE(bookmarkrules::assignNumber(serial, 0), 1);
        QCOMPARE(bookmarkrules::assignNumber(serial, 0), 2);
        QCOMPARE(bookmarkrules::assignNumber(serial, -3), -3);
        // A positive number asked for is a new serial too: never reused.
        QCOMPARE(bookmarkrules::assignNumber(serial, 1), 3);
        QList<Record> records = recordsOnLines({3, 5, 7});
        records[1].number = -3;
        records[2].number = -3;
        // Two records carry -3, and the first in list order is the one found.
        QCOMPARE(bookmarkrules::indexOfNumber(records, -3), 1);
        QCOMPARE(bookmarkrules::indexOfNumber(records, -5), -1);
        QCOMPARE(bookmarkrules::indexAt(records, file, 5), 1);
        QCOMPARE(bookmarkrules::indexAt(records, other, 5), -1);
    }

    void inFileOrderedByLine()
    {
        QList<Record> records = recordsOnLines({8, 2, 5});
        records.insert(1, {other, 1, 0, 0, 5});
        // The same file under a text that is not normalised.
        records.append({QStringLiteral("/work/./main.c"), 0, 0, 0, 5});
        QCOMPARE(bookmarkrules::inFile(records, Path(file)), (QList<int>{4, 2, 3, 0}));
    }

    void listSteps_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("message");
        const QString first = QStringLiteral("Search wrapped, now at first bookmark");
        const QString last = QStringLiteral("Search wrapped, now at last bookmark");
        const QString none = QStringLiteral("No bookmarks");
        QTest::newRow("next, empty") << "next" << 0 << -1 << -1 << none;
        // A current of -1 means no bookmark has been visited yet. Going forward from there reaches
        // index 0 without a message, whereas going back lands on the last one and does report a
        // wrap.
        QTest::newRow("next, fresh") << "next" << 3 << -1 << 0 << QString();
        QTest::newRow("next, middle") << "next" << 3 << 1 << 2 << QString();
        // With a single bookmark the step returns to the same index, and this still counts as
        // wrapping.
        QTest::newRow("next, on the only one") << "next" << 1 << 0 << 0 << first;
        QTest::newRow("previous, empty") << "previous" << 0 << -1 << -1 << none;
        QTest::newRow("previous, fresh") << "previous" << 3 << -1 << 2 << last;
        QTest::newRow("previous, middle") << "previous" << 3 << 1 << 0 << QString();
        QTest::newRow("previous, first") << "previous" << 3 << 0 << 2 << last;
        QTest::newRow("first, empty") << "first" << 0 << -1 << -1 << none;
        QTest::newRow("first") << "first" << 3 << 2 << 0 << QString();
        QTest::newRow("last, empty") << "last" << 0 << -1 << -1 << none;
        QTest::newRow("last") << "last" << 3 << 0 << 2 << QString();
    }
    void listSteps()
    {
        QFETCH(QString, command);
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(int, index);
        QFETCH(QString, message);
        bookmarkrules::Step step;
        // Any command text other than the first three falls through to lastInList. The first and
        // last steps take only the count, so current has no effect in their rows.
        if (command == QLatin1String("next"))
            step = bookmarkrules::nextInList(count, current);
        else if (command == QLatin1String("previous"))
            step = bookmarkrules::previousInList(count, current);
        else if (command == QLatin1String("first"))
            step = bookmarkrules::firstInList(count);
        else
            step = bookmarkrules::lastInList(count);
        QCOMPARE(step.index, index);
        QCOMPARE(step.message, message);
    }

    void documentSteps_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QList<int>>("lines");
        // caret is a line in the same numbering as lines, while the expected index is a position
        // in the lines list, not a line.
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("message");
        const QString first = QStringLiteral("Search wrapped, now at first bookmark");
        const QString last = QStringLiteral("Search wrapped, now at last bookmark");
        const QString none = QStringLiteral("No bookmarks in document");
        QTest::newRow("next, none") << "next" << QList<int>{} << 4 << -1 << none;
        QTest::newRow("next, below") << "next" << QList<int>{2, 6, 9} << 4 << 1 << QString();
        // The search is strictly below the caret: a bookmark on the caret's own line is reached
        // only by wrapping round.
        QTest::newRow("next, on the only one") << "next" << QList<int>{4} << 4 << 0 << first;
        QTest::newRow("next, past the last") << "next" << QList<int>{2, 6} << 7 << 0 << first;
        QTest::newRow("previous, none") << "previous" << QList<int>{} << 4 << -1 << none;
        QTest::newRow("previous, above") << "previous" << QList<int>{2, 6, 9} << 6 << 0 << QString();
        QTest::newRow("previous, before the first") << "previous" << QList<int>{2, 6} << 2 << 1 << last;
        QTest::newRow("first, none") << "first" << QList<int>{} << 0 << -1 << none;
        QTest::newRow("first") << "first" << QList<int>{2, 6} << 9 << 0 << QString();
        QTest::newRow("last, none") << "last" << QList<int>{} << 0 << -1 << none;
        QTest::newRow("last") << "last" << QList<int>{2, 6} << 0 << 1 << QString();
    }
    void documentSteps()
    {
        QFETCH(QString, command);
        QFETCH(QList<int>, lines);
        QFETCH(int, caret);
        QFETCH(int, index);
        QFETCH(QString, message);
        bookmarkrules::Step step;
        if (command == QLatin1String("next"))
            step = bookmarkrules::nextInDocument(lines, caret);
        else if (command == QLatin1String("previous"))
            step = bookmarkrules::previousInDocument(lines, caret);
        else if (command == QLatin1String("first"))
            step = bookmarkrules::firstInDocument(lines);
        else
            step = bookmarkrules::lastInDocument(lines);
        QCOMPARE(step.index, index);
        QCOMPARE(step.message, message);
    }

    void restoredFills_data()
    {
        QTest::addColumn<int>("fill");
        QTest::addColumn<int>("expected");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("green") << 5 << 5;
        // 25 is the highest fill kept. Values outside the range, 26 and -1 alike, become 0 and are
        // not clamped to the nearest valid fill.
        QTest::newRow("last flag colour") << 25 << 25;
        QTest::newRow("beyond the fills") << 26 << 0;
        QTest::newRow("a thousand") << 1000 << 0;
        QTest::newRow("negative") << -1 << 0;
    }
    void restoredFills()
    {
        QFETCH(int, fill);
        QFETCH(int, expected);
        QCOMPARE(bookmarkrules::validFill(fill), expected);
    }
};

// The guiless main creates a QCoreApplication, so the test needs no display. The moc include below
// is required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestBookmarkRules)
#include "tst_bookmarkrules.moc"
