// The line-range commands: line comments and their range, sorting lines and
// block rows by UTF-16 code units, columnizing words, indenting and
// outdenting one line; each change one undo step named by its kind.

#include "editor/core/codeedit.h"
#include "editor/document/codeedittransaction.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editortest.h"
#include "tests/guitest.h"

#include <QTest>

using editortest::lineTexts;

namespace {

using Position = CodeEditBufferPosition;

// Fills anchor and end in rows that only need a caret; prepare() then returns before it stores a
// selection.
const Position none(-1, -1);

// One command run on a document: its selection (none when the anchor is
// invalid; `block` for a block selection between display positions).
struct Run
{
    QStringList lines;
    Position anchor{-1, -1};
    Position end{-1, -1};
    Position caret{0, 0};
    bool block = false;
};

// Sets indentation to four spaces without tabs, on which the expected texts depend, then loads the
// lines before placing the caret in them. The selection is written last, directly into the caret's
// state.
void prepare(CodeEdit &editor, const Run &run)
{
    inspect(editor).fields().options.useTabs = false;
    inspect(editor).fields().options.tabSize = 4;
    inspect(editor).fields().options.indentSize = 4;
    inspect(editor).buffer().setLines(run.lines);
    editor.setCaretPosition(run.caret, true);
    if (!run.anchor.isValid())
        return;
    inspect(editor).caret().storeSelectionMode(run.block ? 1 : 0);
    // A block selection is stored twice, as display positions and as buffer positions. The same
    // numbers serve for both because the block rows use short texts without tabs.
    if (run.block) {
        inspect(editor).caret().storeDisplayEnds({run.anchor, run.end});
    }
    inspect(editor).caret().storeSelection({run.anchor, run.end});
}

} // namespace

// Needed for Run to be a test data column, and has to stand outside the unnamed namespace, since
// the macro specializes a Qt template.
Q_DECLARE_METATYPE(Run)

class LineRangeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Run>("run");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("step");   // the undo step's text; empty: no step

        const QStringList ifLines = {"if (a)", "", "    b();"};
        // The smallest indentation of the lines with text is 0, so the slashes go to column 0 on
        // each of them, even before the indented "b();". The blank line neither counts nor gets
        // slashes.
        QTest::newRow("comment at indentation 0")
            << "commentSelection" << Run{ifLines, {0, 0}, {2, 8}} << QStringList{"//if (a)", "", "//    b();"}
            << "Comment";
        // The common indentation is 4, so the second line, indented by 8, gets its slashes at
        // column 4 and keeps the other four spaces behind them.
        QTest::newRow("comment at indentation 4")
            << "commentSelection" << Run{{"    a", "        b"}, {0, 1}, {1, 3}}
            << QStringList{"    //a", "    //    b"} << "Comment";
        QTest::newRow("comment the caret line") << "commentSelection" << Run{{"x", "y"}, none, none, {1, 0}}
                                                << QStringList{"x", "//y"} << "Comment";
        // The blank line does not count as uncommented; otherwise this row would add comments
        // instead of removing them.
        QTest::newRow("toggle all commented")
            << "toggleCommentSelection" << Run{{"  //a", "", "  //b"}, {0, 0}, {2, 5}}
            << QStringList{"  a", "", "  b"} << "Uncomment";
        // One line without slashes is enough to comment the whole range, so "//a" gets a second
        // pair, and uncommenting once would give back the mix.
        QTest::newRow("toggle a mix") << "toggleCommentSelection" << Run{{"//a", "b"}, {0, 0}, {1, 1}}
                                      << QStringList{"////a", "//b"} << "Comment";
        // Just one pair goes, so "///x" keeps a slash, and the line without a comment is left
        // alone.
        QTest::newRow("uncomment one pair") << "uncommentSelection" << Run{{"   ///x", "y"}, {0, 0}, {1, 1}}
                                            << QStringList{"   /x", "y"} << "Uncomment";
        QTest::newRow("a later end at column 0 leaves its line")
            << "commentSelection" << Run{{"0", "1", "2", "a3", "a4", "a5"}, {3, 2}, {5, 0}}
            << QStringList{"0", "1", "2", "//a3", "//a4", "a5"} << "Comment";
        // The block has no width and lies at column 1 of rows 0 and 1. It only chooses the rows:
        // the slashes still go to the indentation, not to the caret's column.
        QTest::newRow("column caret rows")
            << "commentSelection" << Run{{"ab", "cd", "ef"}, {0, 1}, {1, 1}, {1, 1}, true}
            << QStringList{"//ab", "//cd", "ef"} << "Comment";

        QTest::newRow("sort by code units")
            << "sortAscending" << Run{{"b", "A", "a", "after"}, {0, 0}, {3, 0}} << QStringList{"A", "a", "b", "after"}
            << "Sort Ascending";
        QTest::newRow("sort is not by locale")
            << "sortAscending" << Run{{"z", "\u00c4", "a"}, {0, 0}, {2, 1}} << QStringList{"a", "z", "\u00c4"}
            << "Sort Ascending";
        QTest::newRow("sort descending") << "sortDescending" << Run{{"b", "A", "a"}, {0, 0}, {2, 1}}
                                         << QStringList{"b", "a", "A"} << "Sort Descending";
        // The block spans column 1 only: c, a, b become a, b, c while the digits around them stay
        // in their rows.
        QTest::newRow("sort a block's rows only")
            << "sortAscending" << Run{{"1c1", "2a2", "3b3"}, {0, 1}, {2, 2}, {2, 2}, true}
            << QStringList{"1a1", "2b2", "3c3"} << "Sort Ascending";
        QTest::newRow("sort without selection") << "sortAscending" << Run{{"b", "a"}} << QStringList{"b", "a"}
                                                << QString();

        // Each word is padded to the widest in its column plus one space: 4 + 1, 2 + 1 and 1 + 1.
        // The last word is padded too, hence the spaces at the line ends.
        QTest::newRow("columnize")
            << "columnize" << Run{{"a bb c", "dddd e", "rest"}, {0, 0}, {1, 3}}
            << QStringList{"a    bb c ", "dddd e  ", "rest"} << "Align";

        // Takes away a full indent size, 6 - 4 = 2, and does not stop at the multiple of four in
        // between.
        QTest::newRow("outdent 6 to 2") << "lineOutdent" << Run{{"      x"}, none, none, {0, 6}} << QStringList{"  x"}
                                        << "Outdent";
        QTest::newRow("outdent without indentation")
            << "lineOutdent" << Run{{"x"}, none, none, {0, 1}} << QStringList{"x"} << QString();
        QTest::newRow("indent") << "lineIndent" << Run{{"x"}} << QStringList{"    x"} << "Indent";
        // A line of nothing but spaces keeps its text, so there is no undo step;
        // indentMovesTheCaret() shows that the caret moves instead.
        QTest::newRow("indent a space-only line") << "lineIndent" << Run{{"       "}} << QStringList{"       "}
                                                  << QString();
    }
    void commands()
    {
        QFETCH(QString, command);
        QFETCH(Run, run);
        QFETCH(QStringList, after);
        QFETCH(QString, step);
        CodeEdit editor;
        prepare(editor, run);
        // Calls the command by its name; invokeMethod() returns false for a name it can't find, so
        // a misspelt row fails here.
        QVERIFY(QMetaObject::invokeMethod(&editor, command.toLatin1().constData(), Qt::DirectConnection));
        QCOMPARE(lineTexts(editor), after);
        // However many lines a command changes, it must leave a single step, so that one undo
        // brings all of them back.
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().size(), std::size_t(step.isEmpty() ? 0 : 1));
        if (step.isEmpty())
            return;
        QCOMPARE(CodeEditEditOperations::transactionDescription(
                     inspect(editor).document().undoHistory().undoSteps().front()->kind),
                 step);
        editor.undo();
        QCOMPARE(lineTexts(editor), run.lines);
    }

    void commentRangeStaysSelected()
    {
        CodeEdit editor;
        prepare(editor, Run{{"0", "1", "2", "a3", "a4", "a5"}, {3, 2}, {5, 0}});
        editor.commentSelection();
        // Compares the smaller and the larger end, so the test does not depend on which of them is
        // the anchor. The start widens from (3, 2) to (3, 0), which takes in the new slashes.
        QCOMPARE(std::min(inspect(editor).caret().selectionAnchor(), inspect(editor).caret().selectionEnd()),
                 Position(3, 0));
        QCOMPARE(std::max(inspect(editor).caret().selectionAnchor(), inspect(editor).caret().selectionEnd()),
                 Position(5, 0));
    }

    void indentMovesTheCaret()
    {
        CodeEdit editor;
        // Matters for the indentation options it sets; the line and the caret are replaced right
        // after.
        prepare(editor, Run{{"       x"}, none, none, {0, 2}});
        inspect(editor).buffer().setLines({QStringLiteral("       ")});
        editor.setCaretPosition(Position(0, 2));
        editor.lineIndent();
        QCOMPARE(inspect(editor).caret().position(), Position(0, 6));
        inspect(editor).buffer().setLines({QStringLiteral("      x")});
        editor.setCaretPosition(Position(0, 7));
        // The text loses four of its six spaces and the caret goes along, from 7 to 3.
        editor.lineOutdent();
        QCOMPARE(inspect(editor).caret().position(), Position(0, 3));
    }

    void commonIndent_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("indent");
        QTest::newRow("none") << QStringList{"a", "  b"} << 0 << 2 << 0;
        // The empty line and the one with just blanks are skipped; counted, they would pull the
        // result below 4.
        QTest::newRow("four") << QStringList{"    a", "", "  \t", "        b"} << 0 << 4 << 4;
        QTest::newRow("blank only") << QStringList{"  ", ""} << 0 << 2 << 0;
        // A range wholly behind the last line gives 0.
        QTest::newRow("outside") << QStringList{"  a"} << 3 << 9 << 0;
    }
    void commonIndent()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, first);
        QFETCH(int, end);
        QFETCH(int, indent);
        CodeEdit editor;
        inspect(editor).buffer().setLines(lines);
        QCOMPARE(inspect(editor).editOperations().commonIndent(first, end), indent);
    }

    void readOnlyChangesNothing()
    {
        CodeEdit editor;
        prepare(editor, Run{{"b", "a"}, {0, 0}, {1, 1}});
        // Set after prepare(), which still has to fill the document. The commands can be called as
        // usual, but must leave neither a changed line nor an undo step.
        editor.setModState(Edit::NeverEditable);
        for (const char *command : {"commentSelection", "uncommentSelection", "toggleCommentSelection",
                                    "sortAscending", "columnize", "lineIndent", "lineOutdent"})
            QVERIFY(QMetaObject::invokeMethod(&editor, command, Qt::DirectConnection));
        QCOMPARE(lineTexts(editor), (QStringList{"b", "a"}));
        QVERIFY(inspect(editor).document().undoHistory().undoSteps().empty());
    }
};

TESSARY_GUI_TEST_MAIN(LineRangeTest)
#include "tst_linerange.moc"
