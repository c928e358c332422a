// Column tidy, align left and right and centre, of whole lines and of block
// selections (also dragged from the lower right to the upper left), and the
// column tokens of a line.

#include "editor/commands/codeeditlinelayout.h"
#include "editor/core/codeedit.h"
#include "editor/document/codeedittransaction.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editortest.h"
#include "tests/guitest.h"

#include <QTest>

using editortest::lineTexts;

namespace {

using Position = CodeEditBufferPosition;

// The whole document selected as a stream, from its start to the end of
// its last line.
void selectAll(CodeEdit &editor)
{
    // Mode 0 makes the selection a stream; blockCommands stores mode 1 for a block. The mode is
    // set before the ends so that both describe the same kind of selection.
    inspect(editor).caret().storeSelectionMode(0);
    inspect(editor).caret().storeSelection({Position(0, 0), editor.endOfDocument()});
}

} // namespace

class AlignmentTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tokens_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("tokens");
        // The two spaces inside the quotes come back as one, yet they do not split the token; the
        // trailing comment stays one token with its space.
        QTest::newRow("quoted spaces") << "name = \"a  b\"; // note"
                                       << QStringList{"name", "=", "\"a b\";", "// note"};
        // A comment glued to the code before it does not start a token of its own, while the space
        // after the comma still splits the call.
        QTest::newRow("glued comment") << "x = f(a, b);//c" << QStringList{"x", "=", "f(a,", "b);//c"};
        // The line reads 'a\' b' once C++ has resolved the escapes. The escaped quote does not
        // close the string, so the space after it stays inside the token.
        QTest::newRow("escaped quote") << "s = 'a\\' b' end" << QStringList{"s", "=", "'a\\' b'", "end"};
        QTest::newRow("unterminated") << "s = \"open end" << QStringList{"s", "=", "\"open end"};
        QTest::newRow("blank") << " \t " << QStringList{};
    }
    void tokens()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, tokens);
        QCOMPARE(CodeEditLineLayout::tokenizeForColumns(line), tokens);
    }

    void streamCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("after");
        // A column is as wide as its widest token plus one space: long and char give 4 and bb
        // gives 2, so "int" gets two spaces after it and "a" gets two as well.
        QTest::newRow("tidy three lines") << "columnTidy" << QStringList{"int a = 1;", "long bb = 22;", "char c = 3;"}
                                          << QStringList{"int  a  = 1;", "long bb = 22;", "char c  = 3;"};
        QTest::newRow("tidy a trailing comment") << "columnTidy" << QStringList{"a = 1; // x", "bbb = 2;"}
                                                 << QStringList{"a   = 1; // x", "bbb = 2;"};
        // The expected indent is two spaces for the two leading tabs of the first line, not the
        // eight columns that a tab size of 4 would give.
        QTest::newRow("tidy two tabs") << "columnTidy" << QStringList{"\t\ta = 1;", "\t\t\tbb = 2;"}
                                       << QStringList{"  a  = 1;", "  bb = 2;"};
        // The empty line stays empty and does not pull the common indent down to 0; the line of
        // three spaces shrinks to the common indent of two.
        QTest::newRow("tidy empty and blank lines") << "columnTidy" << QStringList{"  a b", "", "   ", "  cc d"}
                                                    << QStringList{"  a  b", "", "  ", "  cc d"};
        QTest::newRow("align left") << "alignLeft" << QStringList{"    a", "        b", "  c"}
                                    << QStringList{"  a", "  b", "  c"};
        // Unlike in the tidy rows, an empty line counts here as an indent of 0, so the other lines
        // move to column 0.
        QTest::newRow("align left with an empty line") << "alignLeft" << QStringList{"    a", "", "  c"}
                                                       << QStringList{"a", "", "c"};
        QTest::newRow("align right") << "alignRight" << QStringList{"ab", "abcd"} << QStringList{"  ab", "abcd"};
        // The empty line is padded to the full width of the longest line, four spaces.
        QTest::newRow("align right and an empty line") << "alignRight" << QStringList{"ab", "", "abcd"}
                                                       << QStringList{"  ab", "    ", "abcd"};
        // The left margin is half of the difference, (6 - 2) / 2 = 2, and nothing is added on the
        // right.
        QTest::newRow("centre") << "center" << QStringList{"ab", "abcdef"} << QStringList{"  ab", "abcdef"};
    }
    void streamCommands()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, after);
        CodeEdit editor;
        // Tab size and space indentation are fixed here because the expected lines are spelled out
        // in spaces.
        inspect(editor).fields().options.tabSize = 4;
        inspect(editor).fields().options.useTabs = false;
        inspect(editor).buffer().setLines(lines);
        selectAll(editor);
        // The command is called by name; invokeMethod returns false when the editor has no such
        // invokable method, so a renamed command fails on this line.
        QVERIFY(QMetaObject::invokeMethod(&editor, command.toLatin1().constData(), Qt::DirectConnection));
        QCOMPARE(lineTexts(editor), after);
        // The change of several lines has to be a single undo step, or the one undo below could
        // not bring back the original lines.
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().size(), std::size_t(1));
        QCOMPARE(inspect(editor).caret().position().column, 0);
        editor.undo();
        QCOMPARE(lineTexts(editor), lines);
    }

    void blockCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("dragBackwards");
        QTest::addColumn<QStringList>("after");
        // The block is columns 1 to 7 of three rows.
        for (const bool backwards : {false, true}) {
            const char *way = backwards ? " dragged up" : "";
            // The cell is six columns wide and the brackets lie outside it. Its text is trimmed,
            // inner runs of spaces shrink to one, and the rest is padded: "c  d  " becomes "c d"
            // and three spaces.
            QTest::newRow(qPrintable(QStringLiteral("left%1").arg(way)))
                << "alignLeft" << backwards << QStringList{"[ab    ]", "[c d   ]", "[xyzuvw]"};
            QTest::newRow(qPrintable(QStringLiteral("right%1").arg(way)))
                << "alignRight" << backwards << QStringList{"[    ab]", "[   c d]", "[xyzuvw]"};
            // An odd remainder goes to the right: "c d" leaves three free columns, one before it
            // and two after it.
            QTest::newRow(qPrintable(QStringLiteral("centre%1").arg(way)))
                << "center" << backwards << QStringList{"[  ab  ]", "[ c d  ]", "[xyzuvw]"};
        }
    }
    void blockCommands()
    {
        QFETCH(QString, command);
        QFETCH(bool, dragBackwards);
        QFETCH(QStringList, after);
        CodeEdit editor;
        inspect(editor).fields().options.useTabs = false;
        const QStringList lines = {"[  ab  ]", "[c  d  ]", "[xyzuvw]"};
        inspect(editor).buffer().setLines(lines);
        const Position topLeft(0, 1);
        const Position bottomRight(2, 7);
        inspect(editor).caret().storeSelectionMode(1);
        // The display ends carry the direction of the drag. Dragged up, the anchor is the lower
        // right corner, and the result must be the same as for the forward drag.
        inspect(editor).caret().storeDisplayEnds(
            {dragBackwards ? bottomRight : topLeft, dragBackwards ? topLeft : bottomRight});
        inspect(editor).caret().storeSelection(
            {inspect(editor).caret().anchorDisplay(), inspect(editor).caret().endDisplay()});
        QVERIFY(QMetaObject::invokeMethod(&editor, command.toLatin1().constData(), Qt::DirectConnection));
        QCOMPARE(lineTexts(editor), after);
        QCOMPARE(CodeEditEditOperations::transactionDescription(
                     inspect(editor).document().undoHistory().undoSteps().front()->kind),
                 QStringLiteral("Align"));
        editor.undo();
        QCOMPARE(lineTexts(editor), lines);
    }

    void nothingWithoutSelection()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("  a"), QStringLiteral("b")});
        for (const char *command : {"columnTidy", "alignLeft", "alignRight", "center"})
            QVERIFY(QMetaObject::invokeMethod(&editor, command, Qt::DirectConnection));
        // Without a selection the calls still succeed but must not leave even an empty undo step.
        QVERIFY(inspect(editor).document().undoHistory().undoSteps().empty());
    }
};

TESSARY_GUI_TEST_MAIN(AlignmentTest)
#include "tst_alignment.moc"
