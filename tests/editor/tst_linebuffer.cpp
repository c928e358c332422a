// The editor's line store: inserting and removing text across lines with
// the collapsed folds and the line marks kept in step, the longest-line
// cache, the server's view of positions, moving blocks of lines, the flag
// word of a changed line, the one-line floor of a document, and the
// annotation queries against a plain scan.

#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editortest.h"
#include "tests/guitest.h"

#include <QRandomGenerator>
#include <QTest>

using editortest::collapsedList;
using editortest::lineTexts;
using editortest::setCollapsed;

namespace {

using Position = CodeEditBufferPosition;

// Appends without sorting, so the list is in start order only if the caller adds marks that way;
// the edit tests here put a single mark on a line. The annotation list is created on demand, hence
// ensureAnnotations() before the pointer is used.
void addMark(CodeEditLine *line, int start, int length, int kind = 2)
{
    line->ensureAnnotations();
    line->annotations->items.push_back(std::make_unique<CodeEditLineAnnotation>(start, length, kind));
}

// Writes each mark as start+length in list order, for example "4+3". A line with no list and a
// line with an empty list both give an empty string, so a test that cares about the difference has
// to look at the pointer itself.
QString marks(const CodeEditLine *line)
{
    QStringList texts;
    if (line->annotations) {
        for (const auto &annotation : line->annotations->items)
            texts.append(QStringLiteral("%1+%2").arg(annotation->start).arg(annotation->length));
    }
    return texts.join(QLatin1Char(' '));
}

// The plain answers the bounded queries must give.
bool covers(const CodeEditLineAnnotation &a, int column)
{
    // Half-open: a mark 4+3 covers columns 4, 5 and 6 but not 7.
    return a.start <= column && column < a.start + a.length;
}
// Here `to` belongs to the range while the mark's end stays exclusive. A mark 4+3 therefore
// overlaps 2..4, which touches its first column, but not 7..9. With from == to the answer is the
// same as covers() for that column.
bool overlaps(const CodeEditLineAnnotation &a, int from, int to)
{
    return a.start <= to && from < a.start + a.length;
}

} // namespace

// Qt Test runs each private slot as a test and takes the rows for a slot from the slot of the same
// name ending in _data. The class has no members and every test builds its own editor or line, so
// no test depends on what another one left behind.
class LineBufferTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void insertAcrossLines()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("xy")});
        // The result is the position just behind the inserted text: "xy" split at column 1 becomes
        // "xa" and "by", and (1, 1) lies between the inserted b and the old y.
        QCOMPARE(inspect(editor).buffer().insert(Position(0, 1), QStringLiteral("a\nb")), Position(1, 1));
        QCOMPARE(lineTexts(editor), (QStringList{QStringLiteral("xa"), QStringLiteral("by")}));
        // Inserting an empty string still counts as one change, although the text stays as it was
        // and the position comes back unmoved.
        const int changes = inspect(editor).buffer().changeCount;
        QCOMPARE(inspect(editor).buffer().insert(Position(1, 1), QString()), Position(1, 1));
        QCOMPARE(inspect(editor).buffer().changeCount, changes + 1);
        QCOMPARE(lineTexts(editor), (QStringList{QStringLiteral("xa"), QStringLiteral("by")}));
    }

    // A line split off an inactive line is inactive too; a text change
    // clears the caches of the old text and marks the line for colouring.
    void flagsOfChangedLines()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("abcd")});
        // The pointer is taken before the split and read after it, so the test also relies on the
        // first half keeping the line object it had.
        CodeEditLine *line = inspect(editor).buffer().lineAt(0);
        // Two flags that describe the line (inactive, bookmarked) are mixed with three that
        // describe its old text, to tell apart what survives the edit.
        line->flags = CodeEditLine::InactiveCode | CodeEditLine::WidthChecked | CodeEditLine::TabScanned
            | CodeEditLine::LinksScanned | CodeEditLine::Bookmarked;
        inspect(editor).buffer().insert(Position(0, 2), QStringLiteral("\n"));
        // The width, tab and link bits are gone since the text is now "ab"; the inactive and
        // bookmark bits stay.
        QCOMPARE(line->flags, quint32(CodeEditLine::InactiveCode | CodeEditLine::Bookmarked
                                      | CodeEditLine::NeedsColouring));
        // The new line "cd" takes over the inactive bit but not the bookmark, which would
        // otherwise appear twice after a split.
        QCOMPARE(inspect(editor).buffer().lineAt(1)->flags,
                 quint32(CodeEditLine::InactiveCode | CodeEditLine::NeedsColouring));
    }

    // Insert rows leave `to` at its default because only the removing branch reads it. An empty
    // `joined` means that the text of the line is not compared.
    void collapsedFoldsFollow_data()
    {
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<Position>("from");
        QTest::addColumn<Position>("to");
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<QString>("joined");
        QTest::newRow("line break at a collapsed line") << true << Position(3, 0) << Position() << QList<int>{3}
                                                        << QList<int>{4} << QString();
        // The break comes after the collapsed line, so its index must not move.
        QTest::newRow("line break below it") << true << Position(4, 0) << Position() << QList<int>{3}
                                             << QList<int>{3} << QString();
        QTest::newRow("remove over lines") << false << Position(2, 5) << Position(4, 0) << QList<int>{2, 3, 4}
                                           << QList<int>{2} << QStringLiteral("line line 4");
    }
    void collapsedFoldsFollow()
    {
        QFETCH(bool, inserting);
        QFETCH(Position, from);
        QFETCH(Position, to);
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, after);
        QFETCH(QString, joined);
        CodeEdit editor;
        inspect(editor).buffer().setLines(editortest::numberedTexts(6));
        // Both collapsed lists start out equal and are compared separately afterwards, so an edit
        // that updates just one of them fails.
        setCollapsed(editor, 0, before);
        setCollapsed(editor, 1, before);
        if (inserting)
            inspect(editor).buffer().insert(from, QStringLiteral("\n"));
        else
            inspect(editor).buffer().remove(from, to);
        QCOMPARE(collapsedList(editor, 0), after);
        QCOMPARE(collapsedList(editor, 1), after);
        if (!joined.isEmpty())
            QCOMPARE(inspect(editor).buffer().lineAt(from.line)->text, joined);
    }

    void marksFollowEdits_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("count");   // > 0 insert that many, < 0 delete that many
        QTest::addColumn<QString>("after");
        // The mark covers columns 4 to 6; two characters put in at column 5 fall within it and
        // stretch it to length 5.
        QTest::newRow("insert inside") << 4 << 3 << 5 << 2 << QStringLiteral("4+5");
        // Text inserted exactly at the start goes before the mark: it shifts from 4 to 6 and keeps
        // its length of 3.
        QTest::newRow("insert at its start") << 4 << 3 << 4 << 2 << QStringLiteral("6+3");
        // Columns 2 to 5 are deleted and the mark held just 3 and 4, so nothing of it remains.
        QTest::newRow("delete over it") << 3 << 2 << 2 << -4 << QString();
        // The mark covers columns 1 to 3 and the deletion starts at 2, which leaves column 1
        // alone.
        QTest::newRow("delete its tail") << 1 << 3 << 2 << -4 << QStringLiteral("1+1");
    }
    void marksFollowEdits()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(int, column);
        QFETCH(int, count);
        QFETCH(QString, after);
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("0123456789")});
        addMark(inspect(editor).buffer().lineAt(0), start, length);
        // A negative count is subtracted from the column to get the end of the deletion: column 2
        // with -4 removes from 2 up to, not including, 6.
        if (count > 0)
            inspect(editor).buffer().insert(Position(0, column), QString(count, QLatin1Char('+')));
        else
            inspect(editor).buffer().remove(Position(0, column), Position(0, column - count));
        QCOMPARE(marks(inspect(editor).buffer().lineAt(0)), after);
        // An emptied list goes with its diagnostic bits.
        if (after.isEmpty())
            QVERIFY(!inspect(editor).buffer().lineAt(0)->annotations);
    }

    void longestLineCache()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("abc"), QStringLiteral("abcdefgh"), QStringLiteral("abcde")});
        // Asking here matters: it makes the buffer work out a longest length of 8 before the
        // edits, so the later answers show whether that value is renewed.
        QCOMPARE(inspect(editor).buffer().maxLineLength(), 8);
        // Cuts the longest line itself down to "ab". The answer must then come from another line,
        // "abcde" with 5.
        inspect(editor).buffer().remove(Position(1, 2), Position(1, 8));
        QCOMPARE(inspect(editor).buffer().maxLineLength(), 5);
        // A line that was not the longest grows past the others: 10 new characters and the 3 of
        // "abc" make 13.
        inspect(editor).buffer().insert(Position(0, 0), QStringLiteral("0123456789"));
        QCOMPARE(inspect(editor).buffer().maxLineLength(), 13);
    }

    void languageServerPositions_data()
    {
        QTest::addColumn<Position>("position");
        // The character comes before the line in these rows, as in LanguageServer::Position,
        // whereas a buffer position is written line first.
        QTest::addColumn<int>("character");
        QTest::addColumn<int>("line");
        QTest::newRow("past the document") << Position(7, 99) << 4 << 2;
        // The line is kept and just the column is limited, to the 5 characters of "first".
        QTest::newRow("past a line") << Position(0, 99) << 5 << 0;
        QTest::newRow("inside") << Position(1, 1) << 1 << 1;
        // A column below zero becomes 0 on the same line.
        QTest::newRow("negative column") << Position(1, -3) << 0 << 1;
    }
    void languageServerPositions()
    {
        QFETCH(Position, position);
        QFETCH(int, character);
        QFETCH(int, line);
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("first"), QStringLiteral("xy"), QStringLiteral("last")});
        QCOMPARE(inspect(editor).buffer().toLanguageServerPosition(position),
                 (LanguageServer::Position{character, line}));
    }

    // Moving lines 2 and 3 down by 1 marks the block's first line, the line
    // that moves into its place and the line the block goes before.
    void moveLinesMarksAndFolds()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines(editortest::numberedTexts(6));
        // Drops whatever flags the lines have after setLines(), so that the colouring bits
        // collected below come from the steps that follow.
        for (const auto &line : inspect(editor).buffer().lines)
            line->flags = 0;
        setCollapsed(editor, 0, {3, 4});
        inspect(editor).buffer().moveLines(2, 2, 1);
        QCOMPARE(lineTexts(editor), (QStringList{QStringLiteral("line 0"), QStringLiteral("line 1"),
                                                 QStringLiteral("line 4"), QStringLiteral("line 2"),
                                                 QStringLiteral("line 3"), QStringLiteral("line 5")}));
        QList<int> marked;
        for (int index = 0; index < inspect(editor).buffer().lineCount(); ++index) {
            if (inspect(editor).buffer().lineFlags(index) & CodeEditLine::NeedsColouring)
                marked.append(index);
        }
        QCOMPARE(marked, (QList<int>{2, 3, 5}));
        QCOMPARE(collapsedList(editor, 0), (QList<int>{2, 4}));
    }

    void lineServices()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("hello"), QStringLiteral("world")});
        QCOMPARE(inspect(editor).buffer().textAt(Position(1, 1), 3), QStringLiteral("orl"));
        // A length beyond the line's end gives what is there, and a line beyond the document, as
        // in the next check, gives an empty string.
        QCOMPARE(inspect(editor).buffer().textAt(Position(1, 3), 30), QStringLiteral("ld"));
        QCOMPARE(inspect(editor).buffer().textAt(Position(5, 0), 3), QString());
        // The count stops at the end of the line: "hello" loses "lo", and the line break and
        // "world" stay.
        inspect(editor).buffer().removeAt(Position(0, 3), 30);
        QCOMPARE(inspect(editor).buffer().lineList(), (QStringList{QStringLiteral("hel"), QStringLiteral("world")}));
        QCOMPARE(inspect(editor).buffer().firstLine(), inspect(editor).buffer().lineAt(0));
        inspect(editor).buffer().replaceLineText(1, inspect(editor).buffer().lineAt(1), QStringLiteral("there"));
        QCOMPARE(inspect(editor).buffer().lineList(), (QStringList{QStringLiteral("hel"), QStringLiteral("there")}));
        // The count may exceed the document; removing everything still leaves one empty line, as
        // does setLines() with an empty list below.
        inspect(editor).buffer().removeLines(0, 99);
        QCOMPARE(inspect(editor).buffer().lineList(), QStringList{QString()});
        inspect(editor).buffer().setLines({});
        QCOMPARE(inspect(editor).buffer().lineCount(), 1);
        inspect(editor).buffer().setLines({QStringLiteral("a"), QStringLiteral("b")});
        // Sets a fold so that the reset has one to drop; a fold left behind would belong to text
        // that is gone.
        setCollapsed(editor, 1, {0});
        inspect(editor).buffer().resetToOneEmptyLine();
        QCOMPARE(inspect(editor).buffer().lineList(), QStringList{QString()});
        QVERIFY(collapsedList(editor, 1).isEmpty());
        QCOMPARE(inspect(editor).buffer().maxLineLength(), 0);
    }

    // Every query over a line of 50 random marks answers what a scan of the
    // whole list answers.
    void queriesMatchAScan()
    {
        // The fixed seed gives the same sequence on every run, so a failing probe can be repeated.
        QRandomGenerator random(154);
        for (int round = 0; round < 20; ++round) {
            CodeEditLine line(QString(200, QLatin1Char('x')));
            std::vector<std::unique_ptr<CodeEditLineAnnotation>> items;
            for (int index = 0; index < 50; ++index)
                items.push_back(std::make_unique<CodeEditLineAnnotation>(random.bounded(150), random.bounded(1, 30),
                                                                         random.bounded(6)));
            // Random starts come unordered, so the list is put in start order before the line gets
            // it. The stable sort keeps marks with equal starts in the order they were made.
            std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) { return a->start < b->start; });
            line.ensureAnnotations();
            line.annotations->items = std::move(items);
            // A reference to the line's own list: the expected and the actual results hold
            // pointers to the same objects, so the comparisons below test identity and order, not
            // just equal values.
            const auto &all = line.annotations->items;
            for (int probe = 0; probe < 40; ++probe) {
                const int kind = random.bounded(6);
                // Kinds run from 0 to 5, and a mask from 1 to 63 has at least one of those six
                // bits set, so it is never empty.
                const quint32 mask = quint32(random.bounded(1, 64));
                // Columns from -2 to 189 reach past both sides of the marks, whose ends are at
                // most 149 + 29 = 178.
                const int column = random.bounded(-2, 190);
                // The distance can be 0, which asks about a range of a single column.
                const int to = column + random.bounded(0, 20);
                CodeEditLineAnnotationRefs at, kindAt, inRange, kindInRange, ofKind, expectAt, expectKindAt,
                    expectInRange, expectKindInRange, expectOfKind;
                // These stay null when nothing matches, and the single-result queries must then
                // return null too. Otherwise the first match in list order counts, which is why
                // each is set just once.
                CodeEditLineAnnotation *firstKindAt = nullptr, *firstKindsAt = nullptr, *firstKindIn = nullptr,
                                       *firstKindsIn = nullptr;
                for (const auto &item : all) {
                    const bool ofThisKind = item->kind == kind;
                    const bool inMask = mask & (1u << item->kind);
                    if (covers(*item, column)) {
                        expectAt.append(item.get());
                        if (ofThisKind)
                            expectKindAt.append(item.get());
                        if (ofThisKind && !firstKindAt)
                            firstKindAt = item.get();
                        if (inMask && !firstKindsAt)
                            firstKindsAt = item.get();
                    }
                    if (overlaps(*item, column, to)) {
                        expectInRange.append(item.get());
                        if (ofThisKind)
                            expectKindInRange.append(item.get());
                        if (ofThisKind && !firstKindIn)
                            firstKindIn = item.get();
                        if (inMask && !firstKindsIn)
                            firstKindsIn = item.get();
                    }
                    if (ofThisKind)
                        expectOfKind.append(item.get());
                }
                // The result lists are declared anew for each probe and so are empty when the
                // queries fill them.
                line.annotationsAt(column, at);
                line.annotationsOfKindAt(kind, column, kindAt);
                line.annotationsInRange(column, to, inRange);
                line.annotationsOfKindInRange(kind, column, to, kindInRange);
                line.annotationsOfKind(kind, ofKind);
                QCOMPARE(at, expectAt);
                QCOMPARE(kindAt, expectKindAt);
                QCOMPARE(inRange, expectInRange);
                QCOMPARE(kindInRange, expectKindInRange);
                QCOMPARE(ofKind, expectOfKind);
                QCOMPARE(line.annotationOfKindAt(kind, column), firstKindAt);
                QCOMPARE(line.annotationOfKindsAt(mask, column), firstKindsAt);
                QCOMPARE(line.annotationOfKindInRange(kind, column, to), firstKindIn);
                QCOMPARE(line.annotationOfKindsInRange(mask, column, to), firstKindsIn);
                QCOMPARE(line.hasAnnotationOfKind(kind), !expectOfKind.isEmpty());
            }
        }
    }
};

TESSARY_GUI_TEST_MAIN(LineBufferTest)
#include "tst_linebuffer.moc"
