// Deleting, joining, duplicating and transposing, by key presses where a key
// is bound (Delete, Backspace) and by slot name elsewhere.

#include "editor/core/codeedit.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/keyboardtest.h"
#include "tests/guitest.h"

namespace {

using keyboardtest::None;
using keyboardtest::Position;
using Ends = QPair<Position, Position>;

} // namespace

// Most cases are rows of commands_data(), run by commands(), which also undoes them. Cases needing
// a fold, a selection, a cleared document or the keystroke recorder have functions of their own.
// Positions are line and column, both counted from 0.
class DeleteJoinTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so the state
    // that resetShared() covers does not carry over from one row to the next.
    void init() { keyboardtest::resetShared(); }

    // Each row: the lines, the caret, optional settings, the commands, then
    // the lines and caret after.
    void commands_data()
    {
        // The commands column mixes key names such as "Del" with slot names such as "joinLines";
        // runAll() takes both. In setup, "none" and "tabs" change an option, and an empty string
        // keeps what prepare() set.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Position>("start");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QStringList>("result");
        QTest::addColumn<Position>("caret");
        // The argument set first is the repeat count of the next command: three characters go from
        // column 1, leaving "a".
        QTest::newRow("delete three with the argument") << QStringList{"abcd"} << Position(0, 1) << ""
                                                        << QStringList{"setArgument3", "Del"} << QStringList{"a"}
                                                        << Position(0, 1);
        QTest::newRow("delete at the document end") << QStringList{"ab", "c"} << Position(1, 1) << ""
                                                    << QStringList{"Del"} << QStringList{"ab", "c"} << Position(1, 1);
        // Just the line break goes. The caret stays at column 2, which is now the seam between the
        // two texts.
        QTest::newRow("delete joins the next line") << QStringList{"ab", "c"} << Position(0, 2) << ""
                                                    << QStringList{"Del"} << QStringList{"abc"} << Position(0, 2);
        QTest::newRow("backspace by an indent level") << QStringList{"        x"} << Position(0, 8) << ""
                                                      << QStringList{"Backspace"} << QStringList{"    x"}
                                                      << Position(0, 4);
        // Backspace goes to the previous indent stop, not back by a fixed width: from column 6 it
        // removes two blanks and stops at 4, where a fixed step of four would end at 2.
        QTest::newRow("backspace from 6 to 4") << QStringList{"      x"} << Position(0, 6) << ""
                                               << QStringList{"Backspace"} << QStringList{"    x"} << Position(0, 4);
        // The same text as in the first indent row, but with indent mode 0 a single blank is
        // removed, from column 8 to 7.
        QTest::newRow("backspace without indent mode") << QStringList{"        x"} << Position(0, 8) << "none"
                                                       << QStringList{"Backspace"} << QStringList{"       x"}
                                                       << Position(0, 7);
        // The caret column counts characters, so column 2 is behind two tabs, and one whole tab is
        // removed.
        QTest::newRow("backspace over tabs") << QStringList{"\t\tx"} << Position(0, 2) << "tabs"
                                             << QStringList{"Backspace"} << QStringList{"\tx"} << Position(0, 1);
        // The caret stands three columns past the end of "ab". The line is first filled to column
        // 5 and then loses one blank, so two blanks stay in the text and the caret ends at 4.
        QTest::newRow("backspace in virtual space pads first")
            << QStringList{"ab"} << Position(0, 5) << "" << QStringList{"Backspace"} << QStringList{"ab  "}
            << Position(0, 4);
        QTest::newRow("backspace at the start") << QStringList{"ab"} << Position(0, 0) << ""
                                                << QStringList{"Backspace"} << QStringList{"ab"} << Position(0, 0);
        // The caret lands at the old end of the upper line, column 2, not at the end of the joined
        // text.
        QTest::newRow("backspace joins lines") << QStringList{"ab", "cd"} << Position(1, 0) << ""
                                               << QStringList{"Backspace"} << QStringList{"abcd"} << Position(0, 2);
        // The three leading blanks of the lower line are replaced by a single space. The caret
        // does not move to the seam.
        QTest::newRow("join skips the blanks") << QStringList{"foo", "   bar"} << Position(0, 0) << ""
                                               << QStringList{"joinLines"} << QStringList{"foo bar"} << Position(0, 0);
        // The space already there serves as separator; adding another would give two between the
        // words.
        QTest::newRow("join after a trailing space") << QStringList{"foo ", "bar"} << Position(0, 1) << ""
                                                     << QStringList{"joinLines"} << QStringList{"foo bar"}
                                                     << Position(0, 1);
        QTest::newRow("join without space") << QStringList{"foo", "   bar"} << Position(0, 0) << ""
                                            << QStringList{"joinLinesWithoutSpace"} << QStringList{"foobar"}
                                            << Position(0, 0);
        // "Without space" means that none is inserted. One that already ends the upper line is
        // kept, so the words stay apart here.
        QTest::newRow("join without space after a space") << QStringList{"foo ", "bar"} << Position(0, 0) << ""
                                                          << QStringList{"joinLinesWithoutSpace"}
                                                          << QStringList{"foo bar"} << Position(0, 0);
        // The separator is added even when the lower line has no text, which leaves a trailing
        // space.
        QTest::newRow("join an empty line") << QStringList{"foo", ""} << Position(0, 0) << ""
                                            << QStringList{"joinLines"} << QStringList{"foo "} << Position(0, 0);
        QTest::newRow("join on the last line does nothing") << QStringList{"a", "foo"} << Position(1, 1) << ""
                                                            << QStringList{"joinLines"} << QStringList{"a", "foo"}
                                                            << Position(1, 1);
        // The argument counts joins, not lines: two joins merge three lines and leave "d" alone.
        QTest::newRow("join with the argument") << QStringList{"a", "b", "c", "d"} << Position(0, 0) << ""
                                                << QStringList{"setArgument2", "joinLines"}
                                                << QStringList{"a b c", "d"} << Position(0, 0);
        // Unlike Delete at the same place, this command leaves the line break alone, so the lines
        // stay separate.
        QTest::newRow("delete to the end at the end") << QStringList{"ab", "c"} << Position(0, 2) << ""
                                                      << QStringList{"deleteEndOfLine"} << QStringList{"ab", "c"}
                                                      << Position(0, 2);
        QTest::newRow("delete to the end") << QStringList{"abcd"} << Position(0, 1) << ""
                                           << QStringList{"deleteEndOfLine"} << QStringList{"a"} << Position(0, 1);
        QTest::newRow("delete to the start") << QStringList{"abcd"} << Position(0, 3) << ""
                                             << QStringList{"deleteStartOfLine"} << QStringList{"d"}
                                             << Position(0, 0);
        QTest::newRow("delete the rest of the paragraph")
            << QStringList{"a b", "c d", "", "e"} << Position(0, 1) << "" << QStringList{"deleteSentence"}
            << QStringList{"a", "e"} << Position(0, 1);
        // The caret moves to the copy and keeps its column.
        QTest::newRow("duplicate the caret line") << QStringList{"abc"} << Position(0, 1) << ""
                                                  << QStringList{"duplicateLine"} << QStringList{"abc", "abc"}
                                                  << Position(1, 1);
        // From the end of the text the last two words are swapped, and the caret ends at column 5,
        // in front of the second word.
        QTest::newRow("transpose words") << QStringList{"alpha beta"} << Position(0, 10) << ""
                                         << QStringList{"transposeWords"} << QStringList{"beta alpha"}
                                         << Position(0, 5);
        // Letters such as ö and ß have to count as part of a word. If they split it, a fragment of
        // the first word would be swapped instead of the whole.
        QTest::newRow("transpose words beyond ASCII") << QStringList{QStringLiteral("größe wert")} << Position(0, 10)
                                                      << "" << QStringList{"transposeWords"}
                                                      << QStringList{QStringLiteral("wert größe")} << Position(0, 5);
        QTest::newRow("transpose one word") << QStringList{"alpha"} << Position(0, 5) << ""
                                            << QStringList{"transposeWords"} << QStringList{"alpha"} << Position(0, 5);
        QTest::newRow("transpose line 0") << QStringList{"a", "b", "c"} << Position(0, 0) << ""
                                          << QStringList{"transposeLines"} << QStringList{"b", "a", "c"}
                                          << Position(1, 0);
        QTest::newRow("transpose a middle line") << QStringList{"a", "b", "c"} << Position(1, 0) << ""
                                                 << QStringList{"transposeLines"} << QStringList{"b", "a", "c"}
                                                 << Position(1, 0);
        QTest::newRow("transpose the last line") << QStringList{"a", "b", "c"} << Position(2, 1) << ""
                                                 << QStringList{"transposeLines"} << QStringList{"a", "c", "b"}
                                                 << Position(2, 0);
        // Trailing blanks and tabs go from both lines, not just the caret line. The leading tab is
        // kept, so the caret behind it stays at (1, 1).
        QTest::newRow("trailing white space keeps the display column")
            << QStringList{"ab  ", "\tc \t"} << Position(1, 1) << "" << QStringList{"deleteTrailingWhitespace"}
            << QStringList{"ab", "\tc"} << Position(1, 1);
    }
    void commands()
    {
        QFETCH(QStringList, lines);
        QFETCH(Position, start);
        QFETCH(QString, setup);
        QFETCH(QStringList, commands);
        QFETCH(QStringList, result);
        QFETCH(Position, caret);
        CodeEdit editor;
        keyboardtest::prepare(editor, lines, start);
        // The options are written straight into this editor's fields after prepare() and before
        // the commands, so they apply to this row alone.
        if (setup == QLatin1String("none"))
            inspect(editor).fields().options.indentMode = 0;
        if (setup == QLatin1String("tabs"))
            inspect(editor).fields().options.useTabs = true;
        keyboardtest::runAll(editor, commands);
        QCOMPARE(editortest::lineTexts(editor), result);
        QCOMPARE(inspect(editor).caret().position(), caret);
        QVERIFY(!editor.isSelecting());
        // The history takes the command back.
        editor.undoAll();
        // Rows in which the command changes nothing run through here too; undoing must then leave
        // the text as it was.
        QCOMPARE(editortest::lineTexts(editor), lines);
    }

    // Delete at the end of a line whose next lines are folded away takes
    // the hidden lines with the line break.
    void deleteOverACollapsedFold()
    {
        CodeEdit editor;
        keyboardtest::prepare(editor, {});
        editortest::setFoldedDocument(editor, QStringLiteral("a110"));
        editortest::setCollapsed(editor, 0, {0});
        editor.setCaretPosition(Position(0, 6));
        keyboardtest::press(editor, QStringLiteral("Del"));
        QCOMPARE(editortest::lineTexts(editor), QStringList{"line 0line 3"});
    }

    // A selection from (2, 3) to (5, 0) joins three lines, to (5, 1) four.
    void joinCountsOfASelection_data()
    {
        QTest::addColumn<Position>("end");
        QTest::addColumn<QStringList>("result");
        QTest::newRow("ends at column 0") << Position(5, 0) << QStringList{"l0", "l1", "l2 l3 l4", "l5", "l6"};
        QTest::newRow("ends inside line 5") << Position(5, 1) << QStringList{"l0", "l1", "l2 l3 l4 l5", "l6"};
    }
    void joinCountsOfASelection()
    {
        QFETCH(Position, end);
        QFETCH(QStringList, result);
        CodeEdit editor;
        keyboardtest::prepare(editor, {"l0", "l1", "l2", "l3", "l4", "l5", "l6"}, Position(2, 1));
        editor.setSelection(CodeEditSelection{Position(2, 1), end}, true);
        // No argument is set, so the number of lines comes from the selection.
        editor.joinLines();
        QCOMPARE(editortest::lineTexts(editor), result);
    }

    void duplicateSelections_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("result");
        QTest::addColumn<Ends>("selection");
        // The selected "ab" is inserted again right behind itself, and the selection moves to the
        // copy, columns 2 to 4.
        QTest::newRow("stream selection") << "stream" << QStringList{"ababc", "cd"}
                                          << Ends{Position(0, 2), Position(0, 4)};
        // A block of zero width duplicates whole lines, each copy directly below its original. The
        // selection then grows from two lines to four, still at column 1.
        QTest::newRow("column caret") << "column" << QStringList{"ab", "ab", "cd", "cd"}
                                      << Ends{Position(0, 1), Position(3, 1)};
        // A block one column wide repeats its characters within the lines: "a" becomes "aa" and
        // "c" becomes "cc". The selection covers the second copy, columns 1 to 2.
        QTest::newRow("block") << "block" << QStringList{"aab", "ccd"} << Ends{Position(0, 1), Position(1, 2)};
    }
    void duplicateSelections()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, result);
        QFETCH(Ends, selection);
        CodeEdit editor;
        const QStringList lines{"abc", "cd"};
        // The column form starts at column 1 and the block form at 0, to match the block commands
        // below.
        keyboardtest::prepare(editor, form == QLatin1String("stream") ? lines : QStringList{"ab", "cd"},
                              Position(0, form == QLatin1String("column") ? 1 : 0));
        if (form == QLatin1String("stream")) {
            editor.setSelection(CodeEditSelection{Position(0, 0), Position(0, 2)}, true);
        } else {
            // One step right makes a block one column wide. A step right and back left keeps block
            // selection on but returns to column 1, so the width is zero.
            if (form == QLatin1String("block"))
                editor.charRightBlockExtend();
            else
                editor.charRightBlockExtend(), editor.charLeftBlockExtend();
            // Extends either form to the second line, so that both "ab" and "cd" are affected.
            editor.lineDownBlockExtend();
        }
        editor.duplicateLine();
        QCOMPARE(editortest::lineTexts(editor), result);
        QCOMPARE(keyboardtest::selection(editor), selection);
    }

    // After clear the document has one empty line, nothing to undo, and it
    // is unmodified.
    void clearLeavesOneEmptyLine()
    {
        CodeEdit editor;
        keyboardtest::prepare(editor, {"a", "b"}, Position(1, 1));
        // Creates an undo step and sets the modified flag, so that clear() has something to reset.
        keyboardtest::type(editor, QStringLiteral("x"));
        QVERIFY(editor.isModified());
        editor.clear();
        QCOMPARE(editortest::lineTexts(editor), QStringList{QString()});
        // Both directions are checked, so clear() must not leave itself behind as a step that
        // could be undone.
        QVERIFY(inspect(editor).document().undoHistory().undoSteps().empty()
                && inspect(editor).document().undoHistory().redoSteps().empty());
        QVERIFY(!editor.isModified());
        QCOMPARE(editor.endOfDocument(), Position(0, 0));
        keyboardtest::type(editor, QStringLiteral("y"));
        QCOMPARE(editortest::lineTexts(editor), QStringList{"y"});
    }

    // Commands that record their number do so also when nothing happens.
    void recordedNumbers()
    {
        CodeEdit editor;
        keyboardtest::prepare(editor, {"ab"}, Position(0, 0));
        // Started after prepare(), so that setting up the text and caret is not recorded, and
        // stopped before the numbers are read.
        keystrokeRecorder().start();
        // With a single line and the caret at its start, Backspace has nothing in front of it and
        // transposeLines no second line. Ctrl+End then moves to the document end, where Del has
        // nothing to remove.
        keyboardtest::runAll(editor, {"Backspace", "transposeLines", "duplicateLine", "Ctrl+End", "Del"});
        keystrokeRecorder().stop();
        // Five commands leave four numbers, in the order of the calls, so the list also checks
        // that a command without a recorded number adds no entry.
        QCOMPARE(keyboardtest::recordedNumbers(), (QList<int>{7, 118, 86, 8}));
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in this .cpp file and not
// in a header.
TESSARY_GUI_TEST_MAIN(DeleteJoinTest)
#include "tst_deletejoin.moc"
