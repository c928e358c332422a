// The editor's document model: tab expansion, the fold visibility rule of
// each view, text between positions, selections, the line list and its
// longest-line cache, highlight matches, and the buffer changes that keep
// both views' collapsed folds in step with the lines.

#include "editor/core/codeedit.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editortest.h"
#include "tests/guitest.h"

#include <QTest>

#include <limits>

using namespace editortest;

namespace {

using Position = CodeEditBufferPosition;

// The positions of a test row as (line, column) pairs.
Position at(int line, int column)
{
    // Lines and columns count from 0; (-1, -1) stands for an unset position.
    return Position(line, column);
}

} // namespace

// Every data row gets a fresh editor or line list, so no row depends on what an earlier one left
// behind. Most checks go through inspect() to the buffer, the coordinates or the caret, and no
// window has to be shown.
class DocumentModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tabContraction_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tabSize");
        QTest::addColumn<int>("display");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<int>("column");
        // With tab size 4 the tab covers display columns 0 to 3, so display column 4 is the
        // position after it, column 1.
        QTest::newRow("tab only, end of the tab") << "\t" << 4 << 4 << true << 1;
        // Display column 2 lies within the tab and belongs to no character: the exact search
        // answers -1, the other one in the next row takes the column after the tab.
        QTest::newRow("tab only, inside the tab, exact") << "\t" << 4 << 2 << true << -1;
        QTest::newRow("tab only, inside the tab") << "\t" << 4 << 2 << false << 1;
        // The text ends at display column 4, which is column 1; the 3 display columns beyond it
        // are added one to one, 1 + 3 = 4.
        QTest::newRow("tab only, virtual space") << "\t" << 4 << 7 << true << 4;
        // The letter a takes display column 0, the tab 1 to 3 and b 4, so display column 5 is the
        // position after b.
        QTest::newRow("letter after a tab") << "a\tb" << 4 << 5 << true << 3;
        QTest::newRow("end of a mid-line tab") << "a\tb" << 4 << 4 << true << 2;
        // The text ends at display column 5, column 3, and the remaining 2 give column 5.
        QTest::newRow("beyond the text") << "a\tb" << 4 << 7 << true << 5;
        // A tab runs to the next multiple of the tab size, here over display columns 2 to 7, so 5
        // is inside it.
        QTest::newRow("inside a trailing tab, exact") << "ab\t" << 8 << 5 << true << -1;
        QTest::newRow("inside a trailing tab") << "ab\t" << 8 << 5 << false << 3;
        QTest::newRow("no tab maps one to one") << "abc" << 4 << 9 << true << 9;
        QTest::newRow("empty line") << "" << 4 << 3 << true << 3;
        // A tab one column wide behaves like any other character, so nothing is shifted.
        QTest::newRow("tab size 1") << "\t\tx" << 1 << 2 << true << 2;
    }
    void tabContraction()
    {
        QFETCH(QString, text);
        QFETCH(int, tabSize);
        QFETCH(int, display);
        QFETCH(bool, exact);
        QFETCH(int, column);
        CodeEdit editor;
        inspect(editor).fields().options.tabSize = tabSize;
        // The line stands alone and is in no buffer: the conversion needs only its text and the
        // editor's tab size.
        CodeEditLine line(text);
        QCOMPARE(inspect(editor).coordinates().unexpandedColumn(&line, display, exact), column);
    }

    void tabExpansion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("display");
        QTest::newRow("no tab, beyond the text") << "ab" << 10 << 10;
        // The text ends at column 3, display column 6; the 7 columns beyond it continue one to one
        // up to 13.
        QTest::newRow("tab and two letters, beyond the text") << "\tab" << 10 << 13;
        QTest::newRow("just after the tab") << "\tab" << 1 << 4;
        QTest::newRow("tab after a letter") << "a\tb" << 2 << 4;
        // The first tab runs from display column 1 to 4 and the second from 4 to 8, so the
        // position after b is 9.
        QTest::newRow("two tabs") << "a\t\tb" << 4 << 9;
        QTest::newRow("column 0") << "\tab" << 0 << 0;
    }
    void tabExpansion()
    {
        QFETCH(QString, text);
        QFETCH(int, column);
        QFETCH(int, display);
        CodeEdit editor;
        inspect(editor).fields().options.tabSize = 4;
        CodeEditLine line(text);
        QCOMPARE(inspect(editor).coordinates().expandedColumn(&line, column), display);
        // Without a line there are no tabs to expand, and the column comes back unchanged.
        QCOMPARE(inspect(editor).coordinates().expandedColumn(nullptr, column), column);
    }

    // The tab scan is cached per line; a new text must be scanned again.
    void tabCacheFollowsTheText()
    {
        CodeEdit editor;
        inspect(editor).fields().options.tabSize = 4;
        inspect(editor).buffer().setLines({QStringLiteral("ab")});
        // The pointer is used again after setLineText(), which has to change the text of this line
        // object and not put another in its place.
        CodeEditLine *line = inspect(editor).buffer().lineAt(0);
        // This first query scans the line and finds no tab. If that result outlived the new text
        // below, the next query would give 2 again and not 4 + 1 = 5.
        QCOMPARE(inspect(editor).coordinates().expandedColumn(line, 2), 2);
        inspect(editor).buffer().setLineText(0, QStringLiteral("\tab"));
        QCOMPARE(inspect(editor).coordinates().expandedColumn(line, 2), 5);
        QCOMPARE(inspect(editor).coordinates().displayColumn(at(0, 2)), 5);
        // The line is now xy, a tab and ab. The tab starts at display column 2 and ends at 4, so a
        // scan kept from the former text would show here.
        inspect(editor).buffer().insert(at(0, 0), QStringLiteral("xy"));
        QCOMPARE(inspect(editor).coordinates().displayColumn(at(0, 3)), 4);
    }

    // The end line is exclusive. A last line touched only at column 0 is left out when the
    // selection also starts at column 0, as whole lines are selected then; in the other rows it is
    // included.
    void selectedLineRange_data()
    {
        QTest::addColumn<Position>("first");
        QTest::addColumn<Position>("second");
        QTest::addColumn<int>("firstLine");
        QTest::addColumn<int>("endLine");
        QTest::newRow("both ends at line starts") << at(3, 0) << at(7, 0) << 3 << 7;
        QTest::newRow("start inside a line") << at(3, 2) << at(7, 0) << 3 << 8;
        QTest::newRow("ends in reverse order") << at(7, 0) << at(3, 2) << 3 << 8;
        QTest::newRow("one line") << at(4, 1) << at(4, 3) << 4 << 5;
        QTest::newRow("last line starts a collapsed fold") << at(1, 1) << at(12, 1) << 1 << 16;
        QTest::newRow("collapsed fold at a line start is left out") << at(1, 0) << at(12, 0) << 1 << 12;
    }
    void selectedLineRange()
    {
        QFETCH(Position, first);
        QFETCH(Position, second);
        QFETCH(int, firstLine);
        QFETCH(int, endLine);
        CodeEdit editor;
        // Line 12 starts a fold whose body is lines 13 to 15, collapsed in view 0.
        setFoldedDocument(editor, QStringLiteral("000000000000a1110000"));
        setCollapsed(editor, 0, {12});
        // The two ends are passed in the order of the row; the result is sorted by position.
        const auto range = editor.selectedLineRange({first, second});
        QCOMPARE(range.first, firstLine);
        QCOMPARE(range.second, endLine);
    }

    // Each row: fold levels and marks, the collapsed lines of view 0, the
    // lines that stay visible there. View 1 has no folds and shows all.
    void foldVisibility_data()
    {
        // One character per line: a digit is the line's level, and a letter is a line with a fold
        // mark, a at level 0 and b at level 1. A fold's body is the run of deeper lines right
        // below its start.
        QTest::addColumn<QString>("levels");
        QTest::addColumn<QList<int>>("collapsed");
        QTest::addColumn<QList<int>>("visible");
        QTest::newRow("line 5 collapsed over 6 to 9")
            << "00000a1111000" << QList<int>{5} << QList<int>{0, 1, 2, 3, 4, 5, 10, 11, 12};
        QTest::newRow("nested fold collapsed inside an open one")
            << "0ab2210" << QList<int>{2} << QList<int>{0, 1, 2, 5, 6};
        QTest::newRow("outer and inner collapsed")
            << "0ab2210" << QList<int>{1, 2} << QList<int>{0, 1, 6};
        QTest::newRow("a collapsed fold inside a hidden body is hidden with it")
            << "a1b2210" << QList<int>{0, 2} << QList<int>{0, 6};
        QTest::newRow("collapsed fold at the end of the document") << "000a11" << QList<int>{3}
                                                                  << QList<int>{0, 1, 2, 3};
        QTest::newRow("a collapsed line without a fold mark hides nothing")
            << "000111" << QList<int>{2} << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("body ends where the level comes back")
            << "a1b1a10" << QList<int>{0} << QList<int>{0, 4, 5, 6};
    }
    void foldVisibility()
    {
        QFETCH(QString, levels);
        QFETCH(QList<int>, collapsed);
        QFETCH(QList<int>, visible);
        CodeEdit editor;
        setFoldedDocument(editor, levels);
        setCollapsed(editor, 0, collapsed);
        const int lines = inspect(editor).buffer().lineCount();
        QCOMPARE(inspect(editor).buffer().visibleLineCount(0), int(visible.size()));
        QCOMPARE(inspect(editor).buffer().visibleLineCount(1), lines);
        // Goes both ways between rows and lines, so each visible line must come back from its own
        // row. View 1 runs along and must map every row to the same line, untouched by the folds
        // of view 0.
        for (int row = 0; row < visible.size(); ++row) {
            QCOMPARE(inspect(editor).coordinates().lineToVisibleLine(visible[row], 0), row);
            QCOMPARE(inspect(editor).coordinates().visibleLineToLine(row), visible[row]);
            QCOMPARE(inspect(editor).buffer().visibleLineToLine(row, 1), row);
        }
        for (int line = 0; line < lines; ++line) {
            QCOMPARE(inspect(editor).buffer().isHidden(line, 0), !visible.contains(line));
            QCOMPARE(inspect(editor).coordinates().lineToVisibleLine(line, 1), line);
        }
        // Rows and lines past the end continue one to one.
        QCOMPARE(inspect(editor).coordinates().visibleLineToLine(int(visible.size()) + 3), lines + 3);
        QCOMPARE(inspect(editor).coordinates().lineToVisibleLine(lines + 3, 0), int(visible.size()) + 3);
    }

    // The example of the document model: line 5 collapsed in view 0 over the
    // deeper lines 6 to 9; the conversions go through the current view.
    void displayPositionsFollowTheCurrentView()
    {
        CodeEdit editor;
        setFoldedDocument(editor, QStringLiteral("00000a1111000"));
        setCollapsed(editor, 0, {5});
        QCOMPARE(inspect(editor).coordinates().lineToVisibleLine(10, 0), 6);
        QCOMPARE(inspect(editor).coordinates().visibleLineToLine(6), 10);
        QCOMPARE(inspect(editor).coordinates().lineToVisibleLine(10, 1), 10);
        QCOMPARE(inspect(editor).coordinates().bufferToDisplayPosition(at(10, 3)), at(6, 3));
        QCOMPARE(inspect(editor).coordinates().displayToBufferPosition(at(6, 3)), at(10, 3));
        // An unset column makes the whole result unset, whatever the line is.
        QCOMPARE(inspect(editor).coordinates().bufferToDisplayPosition(at(10, -1)), at(-1, -1));
        editor.splitWindow();
        editor.setActiveView(editor.view(1));
        QCOMPARE(inspect(editor).coordinates().visibleLineToLine(6), 6);
        QCOMPARE(inspect(editor).coordinates().bufferToDisplayPosition(at(10, 3)), at(10, 3));
    }

    // The length counts the deeper lines right after the given one, whether or not the fold is
    // collapsed.
    void foldBodyLength_data()
    {
        QTest::addColumn<QString>("levels");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("length");
        QTest::newRow("body up to the level's return") << "a1110" << 0 << 3;
        QTest::newRow("body to the end of the document") << "0a11" << 1 << 2;
        QTest::newRow("nested body") << "ab2210" << 1 << 2;
        QTest::newRow("line without a fold mark") << "01110" << 0 << 0;
        // A mark alone makes no body: the next line is at the same level, so there is nothing to
        // hide.
        QTest::newRow("fold start with no deeper line") << "a000" << 0 << 0;
        QTest::newRow("line past the end") << "a1" << 5 << 0;
    }
    void foldBodyLength()
    {
        QFETCH(QString, levels);
        QFETCH(int, line);
        QFETCH(int, length);
        CodeEdit editor;
        setFoldedDocument(editor, levels);
        QCOMPARE(inspect(editor).buffer().foldBodyLength(line), length);
    }

    // The end position is exclusive and lines are joined with a single line feed.
    void textBetweenPositions_data()
    {
        QTest::addColumn<Position>("from");
        QTest::addColumn<Position>("to");
        QTest::addColumn<QString>("text");
        QTest::newRow("across three lines") << at(0, 2) << at(2, 3) << "pha\nbeta\ngam";
        QTest::newRow("whole lines") << at(0, 0) << at(2, 5) << "alpha\nbeta\ngamma";
        QTest::newRow("within a line") << at(1, 1) << at(1, 3) << "et";
        QTest::newRow("equal columns") << at(1, 2) << at(1, 2) << "";
        // Column 40 is cut to the length of the line, so the text runs from column 3 to the end of
        // alpha.
        QTest::newRow("columns beyond the text") << at(0, 3) << at(0, 40) << "ha";
        QTest::newRow("line past the end") << at(7, 0) << at(7, 3) << "";
        // A line past the last one stands for the end of the document, and no line break is added
        // there.
        QTest::newRow("end past the document") << at(1, 0) << at(9, 4) << "beta\ngamma";
        // From the end of one line to the start of the next lies nothing but the line break.
        QTest::newRow("ending at a line start") << at(0, 5) << at(1, 0) << "\n";
    }
    void textBetweenPositions()
    {
        QFETCH(Position, from);
        QFETCH(Position, to);
        QFETCH(QString, text);
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")});
        QCOMPARE(inspect(editor).buffer().text(from, to), text);
        // The editor's own text() must agree with the buffer's for every row.
        QCOMPARE(editor.text(from, to), text);
    }

    void lineTextsByRange_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // Line breaks stand between the lines only, with none after the last.
        QTest::newRow("two lines") << 0 << 2 << "alpha\nbeta";
        QTest::newRow("stops at the last line") << 1 << 5 << "beta\ngamma";
        QTest::newRow("one line") << 2 << 1 << "gamma";
        QTest::newRow("count below 1") << 0 << 0 << "";
        QTest::newRow("first line past the end") << 3 << 1 << "";
        QTest::newRow("negative first line") << -1 << 2 << "";
    }
    void lineTextsByRange()
    {
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(QString, text);
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")});
        QCOMPARE(inspect(editor).buffer().lineTexts(first, count), text);
    }

    // Mode 0 is the stream selection, which runs on across line ends, and mode 1 the block
    // selection, which takes the same columns of each line.
    void selectedText_data()
    {
        QTest::addColumn<Position>("anchor");
        QTest::addColumn<Position>("end");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::newRow("no selection") << at(-1, -1) << at(-1, -1) << 0 << "";
        // A selection needs both ends; one alone selects nothing.
        QTest::newRow("one end unset") << at(0, 1) << at(-1, -1) << 0 << "";
        QTest::newRow("stream") << at(0, 1) << at(1, 2) << 0 << "lpha\nbe";
        QTest::newRow("stream, ends reversed") << at(1, 2) << at(0, 1) << 0 << "lpha\nbe";
        // Columns 1 and 2 of each line: lp, et and am. Column 3 is the exclusive end.
        QTest::newRow("block") << at(0, 1) << at(2, 3) << 1 << "lp\net\nam";
        // The anchor is above but to the right. Lines and columns are ordered separately, so the
        // block is the same as in the row before.
        QTest::newRow("block, columns reversed") << at(0, 3) << at(2, 1) << 1 << "lp\net\nam";
    }
    void selectedText()
    {
        QFETCH(Position, anchor);
        QFETCH(Position, end);
        QFETCH(int, mode);
        QFETCH(QString, text);
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")});
        inspect(editor).caret().storeSelectionMode(mode);
        editor.setSelectionEndpoint(0, anchor);
        editor.setSelectionEndpoint(1, end);
        QCOMPARE(editor.selectedText(), text);
    }

    void endOfDocument()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("one"), QStringLiteral("three")});
        QCOMPARE(editor.endOfDocument(), at(1, 5));
        // A document never holds zero lines: no texts make one empty line.
        inspect(editor).buffer().setLines({});
        QCOMPARE(editor.endOfDocument(), at(0, 0));
    }

    void iteratorAt_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("first") << 0 << "0";
        // Of 11 lines, 5 and 6 lie on the two sides of half the count, where the walk changes its
        // direction; a slip there would give a neighbouring line.
        QTest::newRow("half the count, walked from the front") << 5 << "5";
        QTest::newRow("past half, walked from the back") << 6 << "6";
        QTest::newRow("last") << 10 << "10";
        QTest::newRow("the count is the end") << 11 << "";
        QTest::newRow("past the end") << 40 << "";
        QTest::newRow("negative is the end") << -1 << "";
        // The smallest int has no positive counterpart, so it has to be turned away before any
        // arithmetic on it.
        QTest::newRow("most negative is the end") << std::numeric_limits<int>::min() << "";
    }
    void iteratorAt()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        CodeEditLines lines;
        // Each line's text is its own index, so the text found tells which line was reached. An
        // empty text in a row stands for the end of the list.
        for (int line = 0; line <= 10; ++line)
            lines.append(std::make_unique<CodeEditLine>(QString::number(line)));
        const CodeEditLines::iterator node = lines.iteratorAt(index);
        if (text.isEmpty()) {
            QVERIFY(node == lines.end());
            // Where the iterator is the end, lineAt() gives a null pointer.
            QVERIFY(!lines.lineAt(index));
        } else {
            QVERIFY(node != lines.end());
            QCOMPARE((*node)->text, text);
        }
    }

    // The cache is raised by longer texts and found again by a scan once the
    // longest line was shortened or removed.
    void longestLineCache()
    {
        CodeEdit editor;
        CodeEditBuffer &buffer = inspect(editor).buffer();
        buffer.setLines({QStringLiteral("ab"), QStringLiteral("abcdef"), QStringLiteral("abc")});
        QCOMPARE(buffer.maxLineLength(), 6);
        buffer.setLineText(0, QStringLiteral("abcdefghij"));
        QCOMPARE(buffer.maxLineLength(), 10);
        // The longest line shrinks from 10 to 1, so the cached 10 is no longer true; the next
        // longest is abcdef with 6.
        buffer.setLineText(0, QStringLiteral("a"));
        QCOMPARE(buffer.maxLineLength(), 6);
        // The inserted text splits: its first part joins abc to make 3 + 10 = 13 characters, and x
        // becomes a line of its own.
        buffer.insert(at(2, 3), QStringLiteral("0123456789\nx"));
        QCOMPARE(buffer.maxLineLength(), 13);
        // Takes out abcdef and the line of 13; a and x are left, so the length falls to 1.
        buffer.remove(at(1, 0), at(3, 0));
        QCOMPARE(buffer.maxLineLength(), 1);
        buffer.appendLine(QStringLiteral("0123456"));
        QCOMPARE(buffer.maxLineLength(), 7);
        // Moving only changes the order, so the length has to stay 7.
        buffer.moveLines(0, 1, 2);
        QCOMPARE(buffer.maxLineLength(), 7);
        // With every line removed the length must be 0, not the last value cached.
        buffer.removeLines(0, buffer.lineCount());
        QCOMPARE(buffer.maxLineLength(), 0);
    }

    // The three lines hold foo 2, 1 and 2 times, 5 in all.
    void highlightMatches_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("count");
        QTest::newRow("every occurrence") << "foo" << false << true << 5;
        // The one inside barfoo is dropped. The one before -x stays, as a hyphen is no part of a
        // word.
        QTest::newRow("whole words") << "foo" << true << true << 4;
        QTest::newRow("case-insensitive") << "FOO" << false << false << 5;
        QTest::newRow("case-sensitive") << "FOO" << false << true << 0;
        // Read as a regular expression, o. would match in every line that has foo followed by
        // something, and also the two letters oo.
        QTest::newRow("regular-expression characters are literal") << "o." << false << true << 0;
        QTest::newRow("empty pattern") << "" << false << true << 0;
    }
    void highlightMatches()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, wholeWords);
        QFETCH(bool, matchCase);
        QFETCH(int, count);
        CodeEdit editor;
        inspect(editor).buffer().setLines(
            {QStringLiteral("foo bar foo"), QStringLiteral("foo"), QStringLiteral("barfoo foo-x")});
        inspect(editor).search().setHighlightPattern(pattern, wholeWords, matchCase);
        QCOMPARE(inspect(editor).search().highlightMatchCount(), count);
    }

    // Matches are numbered from 1 through the whole document, and 0 means that no match is
    // selected.
    void highlightMatchIndex_data()
    {
        QTest::addColumn<Position>("anchor");
        QTest::addColumn<Position>("end");
        QTest::addColumn<int>("index");
        QTest::newRow("first match") << at(0, 0) << at(0, 3) << 1;
        QTest::newRow("second match on the first line") << at(0, 8) << at(0, 11) << 2;
        QTest::newRow("selected backwards") << at(0, 11) << at(0, 8) << 2;
        QTest::newRow("match on a later line") << at(1, 0) << at(1, 3) << 3;
        QTest::newRow("last match") << at(2, 7) << at(2, 10) << 5;
        QTest::newRow("no selection") << at(-1, -1) << at(-1, -1) << 0;
    }
    void highlightMatchIndex()
    {
        QFETCH(Position, anchor);
        QFETCH(Position, end);
        QFETCH(int, index);
        CodeEdit editor;
        inspect(editor).buffer().setLines(
            {QStringLiteral("foo bar foo"), QStringLiteral("foo"), QStringLiteral("barfoo foo-x")});
        inspect(editor).search().setHighlightPattern(QStringLiteral("foo"), false, true);
        editor.setSelectionEndpoint(0, anchor);
        editor.setSelectionEndpoint(1, end);
        // The caret goes to the end of the selection, as it would after selecting by hand; without
        // a selection it needs a valid place, the start of the document.
        inspect(editor).caret().storePosition(end.column >= 0 ? end : at(0, 0));
        QCOMPARE(inspect(editor).search().highlightMatchIndex(), index);
    }

    // Each change is a short command that applyChange() reads. The last column is the position
    // insert returns, just after the new text; for the other commands it is always (0, 0).
    void bufferChanges_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<Position>("returned");
        const QStringList six{"l0", "l1", "l2", "l3", "l4", "l5"};
        QTest::newRow("insert with a line break in a line")
            << QStringList{"xy"} << "insert 0 1 a\nb" << QStringList{"xa", "by"} << at(1, 1);
        QTest::newRow("insert without a line break")
            << QStringList{"xy"} << "insert 0 1 ab" << QStringList{"xaby"} << at(0, 3);
        // The command ends in a blank, so its text is empty. The test still expects the changed
        // flag and a higher change count.
        QTest::newRow("insert an empty text") << QStringList{"xy"} << "insert 0 1 " << QStringList{"xy"} << at(0, 1);
        QTest::newRow("insert at the line count appends a line")
            << QStringList{"xy"} << "insert 1 0 z" << QStringList{"xy", "z"} << at(1, 1);
        QTest::newRow("insert lines past the end")
            << QStringList{"xy"} << "insert 1 0 a\nb" << QStringList{"xy", "a", "b"} << at(2, 1);
        QTest::newRow("insert ending in a line break")
            << QStringList{"xy"} << "insert 0 2 \n" << QStringList{"xy", ""} << at(1, 0);
        QTest::newRow("remove within a line") << QStringList{"abcdef"} << "remove 0 1 0 4"
                                              << QStringList{"aef"} << at(0, 0);
        // Columns 0 to 4 of the first line are kept, and the last one is kept from column 2 on;
        // the line between goes altogether.
        QTest::newRow("remove across lines joins them")
            << QStringList{"0123456", "mid", "abcdef", "next"} << "remove 0 5 2 2"
            << QStringList{"01234cdef", "next"} << at(0, 0);
        QTest::newRow("remove to a line past the end")
            << QStringList{"abc", "def"} << "remove 0 1 7 0" << QStringList{"a"} << at(0, 0);
        // The delta is the number of lines the block passes: l1 and l2 go below l3 and l4.
        QTest::newRow("move two lines down") << six << "move 1 2 2" << QStringList{"l0", "l3", "l4", "l1", "l2", "l5"}
                                             << at(0, 0);
        QTest::newRow("move a line up") << six << "move 4 1 -3" << QStringList{"l0", "l4", "l1", "l2", "l3", "l5"}
                                        << at(0, 0);
        // The block already ends at the last line, so the delta of 5 is cut to 0 and the order
        // stays. The changed flag is expected all the same.
        QTest::newRow("move beyond the end is cut to fit")
            << six << "move 4 2 5" << six << at(0, 0);
        QTest::newRow("set lines") << six << "set p;q" << QStringList{"p", "q"} << at(0, 0);
    }
    void bufferChanges()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, change);
        QFETCH(QStringList, expected);
        QFETCH(Position, returned);
        CodeEdit editor;
        inspect(editor).buffer().setLines(lines);
        const int changesBefore = inspect(editor).buffer().changeCount;
        // Filling the buffer above counts as a change as well, so the flag is cleared to show only
        // what the command does.
        inspect(editor).buffer().changed = false;
        const Position result = applyChange(inspect(editor).buffer(), change);
        QCOMPARE(lineTexts(editor), expected);
        QCOMPARE(result, returned);
        QVERIFY(inspect(editor).buffer().changed);
        // The change count is checked for insert and remove only; move and set have just the flag
        // to show.
        if (change.startsWith(QLatin1String("insert")) || change.startsWith(QLatin1String("remove")))
            QVERIFY(inspect(editor).buffer().changeCount > changesBefore);
    }

    // Line changes mark the lines the colouring must see again.
    void changesMarkLinesForColouring()
    {
        CodeEdit editor;
        CodeEditBuffer &buffer = inspect(editor).buffer();
        buffer.setLines({QStringLiteral("l0"), QStringLiteral("l1"), QStringLiteral("l2"), QStringLiteral("l3"),
                         QStringLiteral("l4")});
        // Overwrites all flags, which clears the colouring mark that new lines may carry and
        // leaves the inactive state alone.
        for (auto &line : buffer.lines)
            line->flags = CodeEditLine::InactiveCode;
        buffer.moveLines(1, 2, 1);
        // Now l0 l3 l1 l2 l4: the block's first line, the line that took its
        // place and the line the block went in before.
        QStringList marked;
        for (auto &line : buffer.lines) {
            if (line->flags & CodeEditLine::NeedsColouring)
                marked.append(line->text);
            // Resets the marks for the insertion that follows, so the second check sees only its
            // own.
            line->flags = CodeEditLine::InactiveCode;
        }
        QCOMPARE(marked, (QStringList{"l3", "l1", "l4"}));
        // The line l0 is split after its first letter: l takes the a, b is a new line and c goes
        // before the 0.
        buffer.insert(at(0, 1), QStringLiteral("a\nb\nc"));
        marked.clear();
        for (const auto &line : buffer.lines) {
            if (line->flags & CodeEditLine::NeedsColouring) {
                marked.append(line->text);
                // Lines split off inactive code stay inactive.
                QVERIFY(line->flags & CodeEditLine::InactiveCode);
            }
        }
        QCOMPARE(marked, (QStringList{"la", "b", "c0"}));
    }

    // While adjustFolds is set, the collapsed lines of both views move with
    // the text; while it is clear they stay where they are.
    void collapsedFoldsFollowTheLines_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("line break at a collapsed line's start") << "insert 3 0 \n" << QList<int>{3, 7}
                                                                << QList<int>{4, 8};
        QTest::newRow("two line breaks below the first fold") << "insert 5 2 x\ny\nz" << QList<int>{3, 7}
                                                             << QList<int>{3, 9};
        QTest::newRow("text without a line break") << "insert 3 0 abc" << QList<int>{3, 7} << QList<int>{3, 7};
        QTest::newRow("removing lines 3 and 4") << "remove 2 5 4 0" << QList<int>{2, 3, 4, 6}
                                                << QList<int>{2, 4};
        QTest::newRow("removing within a line") << "remove 2 1 2 3" << QList<int>{2, 3} << QList<int>{2, 3};
        QTest::newRow("moving lines 2 and 3 down") << "move 2 2 1" << QList<int>{3, 4} << QList<int>{2, 4};
        QTest::newRow("moving lines 4 and 5 up by 2") << "move 4 2 -2" << QList<int>{2, 4, 5}
                                                      << QList<int>{2, 3, 4};
        QTest::newRow("setting the lines forgets the folds") << "set a;b" << QList<int>{1} << QList<int>{};
    }
    void collapsedFoldsFollowTheLines()
    {
        QFETCH(QString, change);
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, after);
        for (const bool adjust : {true, false}) {
            CodeEdit editor;
            QStringList texts;
            for (int line = 0; line < 10; ++line)
                texts.append(QStringLiteral("line %1").arg(line));
            inspect(editor).buffer().setLines(texts);
            setCollapsed(editor, 0, before);
            // Both views get the same folds, so a change that adjusts only one of them is seen.
            setCollapsed(editor, 1, before);
            inspect(editor).buffer().setAdjustFolds(adjust);
            applyChange(inspect(editor).buffer(), change);
            // New lines have nothing in common with the old ones, so set drops the folds even
            // while adjustFolds is clear.
            const QList<int> expected = adjust || change.startsWith(QLatin1String("set")) ? after : before;
            QCOMPARE(collapsedList(editor, 0), expected);
            QCOMPARE(collapsedList(editor, 1), expected);
        }
    }

private:
    // "insert L C text", "remove L C L C", "move first count delta",
    // "set a;b;c".
    static Position applyChange(CodeEditBuffer &buffer, const QString &change)
    {
        // Only blanks separate the words, so a text may hold line breaks. The texts of set are
        // read from a single word and can't contain a blank.
        const QStringList words = change.split(QLatin1Char(' '));
        if (words[0] == QLatin1String("insert")) {
            // Takes everything from the fourth word on, blanks included, and gives an empty text
            // when nothing follows the column.
            const QString text = change.section(QLatin1Char(' '), 3);
            return buffer.insert(at(words[1].toInt(), words[2].toInt()), text);
        }
        if (words[0] == QLatin1String("remove"))
            buffer.remove(at(words[1].toInt(), words[2].toInt()), at(words[3].toInt(), words[4].toInt()));
        else if (words[0] == QLatin1String("move"))
            buffer.moveLines(words[1].toInt(), words[2].toInt(), words[3].toInt());
        else if (words[0] == QLatin1String("set"))
            buffer.setLines(words[1].split(QLatin1Char(';')));
        // Stands in for a result where the buffer's method is called for its effect alone.
        return at(0, 0);
    }
};

TESSARY_GUI_TEST_MAIN(DocumentModelTest)
#include "tst_documentmodel.moc"
