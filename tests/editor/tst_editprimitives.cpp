// The recorded edit primitives: positions made to exist before an insertion,
// white space made and merged with tabs, typing into a column caret, block
// paste, overwriting and deleting on several rows, trimming white space at a
// column edge, rewriting a document from a list, the record texts, and a
// document that may not be changed.

#include "editor/core/codeedit.h"
#include "editor/document/codeedittransaction.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editortest.h"
#include "tests/guitest.h"

#include <QTest>

using editortest::lineTexts;

// addColumn() and QFETCH pass values through Qt's meta-type system, which has to know this pointer
// type for recordTexts(). The macro specialises a Qt template, so it stands outside the anonymous
// namespace.
Q_DECLARE_METATYPE(std::shared_ptr<CodeEditAction>)

namespace {

using Position = CodeEditBufferPosition;

// Gives one text per action in the order the step recorded them, so a test can compare both what
// was recorded and in which order.
QStringList descriptions(const CodeEditTransaction &step)
{
    QStringList texts;
    for (const auto &action : step.actions)
        texts.append(action->description());
    return texts;
}

// Sets the tab options before the text, then writes the lines straight into the buffer. This adds
// no undo step, so the history starts with the first edit a test makes, and undoing that edit
// returns to these lines.
void setText(CodeEdit &editor, const QStringList &lines, bool useTabs = false, int tabSize = 4)
{
    inspect(editor).fields().options.useTabs = useTabs;
    inspect(editor).fields().options.tabSize = tabSize;
    inspect(editor).buffer().setLines(lines);
}

// A block selection between two display positions.
void selectBlock(CodeEdit &editor, const Position &anchor, const Position &end)
{
    inspect(editor).caret().storeBlockSelection({anchor, end});
}

} // namespace

// Most tests follow one pattern: setText() prepares a document, an editing primitive changes it,
// the lines are compared, and undo() must bring the first text back. The primitives that are
// called between beginTransaction() and endTransaction() are gathered into one undo step there;
// typeCharacter(), overwriteText() and insertPlainText() are called without that and still undo or
// record as a step.
class EditPrimitivesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void insertBeyondTheEnd()
    {
        CodeEdit editor;
        setText(editor, {QStringLiteral("one"), QStringLiteral("two")});
        // The transaction holds the padding and the text together. Without it the single undo()
        // below could not remove all three insertions.
        editor.beginTransaction(0, CodeEditTransaction::Typing);
        editor.insertTextAt(Position(5, 3), QStringLiteral("T"), true);
        editor.endTransaction(0);
        QCOMPARE(lineTexts(editor), (QStringList{QStringLiteral("one"), QStringLiteral("two"), QString(), QString(),
                                                 QString(), QStringLiteral("   T")}));
        // The order matters: the line must exist before it can be padded, and the column before
        // the text can go in. Undo takes the actions back from the end.
        QCOMPARE(descriptions(*inspect(editor).document().undoHistory().undoSteps().front()),
                 (QStringList{QStringLiteral("Insert \"\n\n\n\n\""), QStringLiteral("Insert \"   \""),
                              QStringLiteral("Insert \"T\"")}));
        editor.undo();
        QCOMPARE(lineTexts(editor), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    }

    void makeWhitespace_data()
    {
        QTest::addColumn<bool>("useTabs");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("made");
        // Tab stops lie at 4, 8 and so on. From column 2, six columns end at 8: the first tab
        // covers 2 to 4, the second 4 to 8.
        QTest::newRow("to two tab stops") << true << 6 << 2 << QStringLiteral("\t\t");
        // Five columns from column 2 end at 7. The tab reaches 4, and the three columns left stop
        // short of 8, so they have to be spaces.
        QTest::newRow("a tab and three spaces") << true << 5 << 2 << QStringLiteral("\t   ");
        // From column 2 to column 3 no stop is reached. A tab would go on to 4 and make the gap
        // too wide.
        QTest::newRow("short of the stop") << true << 1 << 2 << QStringLiteral(" ");
        QTest::newRow("without tabs") << false << 6 << 2 << QStringLiteral("      ");
        // A width of zero gives an empty string, even with tabs allowed.
        QTest::newRow("nothing") << true << 0 << 3 << QString();
    }
    void makeWhitespace()
    {
        QFETCH(bool, useTabs);
        QFETCH(int, width);
        QFETCH(int, start);
        QFETCH(QString, made);
        CodeEdit editor;
        inspect(editor).fields().options.tabSize = 4;
        QCOMPARE(inspect(editor).editOperations().makeWhitespace(useTabs, 4, width, start), made);
    }

    // White space inserted after a run of spaces is made again over the
    // whole run, so that tabs can cover it.
    void whitespaceMergesWithTheRun()
    {
        // The spaces fill columns 2 to 6 and the new ones 6 to 10. Made again from column 2, the
        // run becomes a tab to 4, a tab to 8 and two spaces to 10. Treating the new part alone
        // would leave the four old spaces in place.
        CodeEdit editor;
        setText(editor, {QStringLiteral("ab    ")}, true, 4);
        editor.beginTransaction(0, 0);
        inspect(editor).editOperations().insertWhitespace(true, Position(0, 6), 4, true);
        editor.endTransaction(0);
        QCOMPARE(lineTexts(editor), QStringList{QStringLiteral("ab\t\t  ")});
        // Ten columns, as many as the six old and four new ones: merging changes the characters
        // but not the width.
        QCOMPARE(inspect(editor).editOperations().displayColumnAfter(inspect(editor).buffer().lineAt(0)->text, 0), 10);
        // The old spaces were replaced as well, so undo has to restore them besides removing the
        // new white space.
        editor.undo();
        QCOMPARE(lineTexts(editor), QStringList{QStringLiteral("ab    ")});
    }

    void typingIntoAColumnCaret()
    {
        CodeEdit editor;
        setText(editor, {QStringLiteral("abcd"), QStringLiteral("efgh"), QStringLiteral("ijkl")});
        // Both corners are at column 2, so the block has no width: nothing is selected, but rows 0
        // to 2 all receive the typed character.
        selectBlock(editor, Position(0, 2), Position(2, 2));
        editor.setCaretPosition(Position(2, 2), true);
        inspect(editor).editOperations().typeCharacter(QLatin1Char('x'));
        QCOMPARE(lineTexts(editor),
                 (QStringList{QStringLiteral("abxcd"), QStringLiteral("efxgh"), QStringLiteral("ijxkl")}));
        QCOMPARE(inspect(editor).caret().selectionMode(), 1);
        // The block moves right with the typed character, from column 2 to 3 at both corners, so
        // that the next character would land behind this one on the same rows.
        QCOMPARE(inspect(editor).caret().anchorDisplay().column, 3);
        QCOMPARE(inspect(editor).caret().endDisplay().column, 3);
        // The smaller and larger row are compared, so it does not matter which corner is the
        // anchor.
        QCOMPARE(std::min(inspect(editor).caret().anchorDisplay().line, inspect(editor).caret().endDisplay().line), 0);
        QCOMPARE(std::max(inspect(editor).caret().anchorDisplay().line, inspect(editor).caret().endDisplay().line), 2);
        // Three rows were changed by one key, and one undo takes them all back.
        editor.undo();
        QCOMPARE(lineTexts(editor), (QStringList{QStringLiteral("abcd"), QStringLiteral("efgh"), QStringLiteral("ijkl")}));
    }

    void blockPaste()
    {
        CodeEdit editor;
        setText(editor, {QStringLiteral("x"), QStringLiteral("y")});
        editor.setCaretPosition(Position(0, 4), true);
        // Column 4 lies beyond both one-character lines, so each is padded with three spaces
        // first. The two lines of the text then go to rows 0 and 1 at that same column, not into
        // new lines.
        inspect(editor).editOperations().insertColumnText(Position(0, 4), -1, QStringLiteral("ab\ncde"), true, true);
        QCOMPARE(lineTexts(editor), (QStringList{QStringLiteral("x   ab"), QStringLiteral("y   cde")}));
        // The caret stays on the first row and moves by the widest pasted line: 4 plus the three
        // characters of "cde" is 7. That is one past the end of row 0, which has six characters.
        QCOMPARE(inspect(editor).caret().position(), Position(0, 7));
    }

    void overwriteAndDeleteOnRows()
    {
        CodeEdit editor;
        setText(editor, {QStringLiteral("abcdef"), QStringLiteral("ghijkl"), QStringLiteral("mn")});
        editor.beginTransaction(0, 0);
        // Two characters are replaced from column 1 on each row. The last row has only "n" there,
        // so V replaces it and U is appended, giving "mVU".
        inspect(editor).editOperations().overwriteColumnText(Position(0, 1), -1, QStringLiteral("XY\nZW\nVU"), true);
        editor.endTransaction(0);
        QCOMPARE(lineTexts(editor), (QStringList{QStringLiteral("aXYdef"), QStringLiteral("gZWjkl"),
                                                 QStringLiteral("mVU")}));
        editor.setCaretPosition(Position(0, 4), true);
        editor.beginTransaction(0, 0);
        // Removes the two columns to the left of column 4, that is 2 and 3, on three rows. The
        // first row loses "Yd". The last has just "U" in that range and loses that one character.
        inspect(editor).editOperations().deleteColumnText(Position(0, 4), 3, 2, true);
        editor.endTransaction(0);
        QCOMPARE(lineTexts(editor), (QStringList{QStringLiteral("aXef"), QStringLiteral("gZkl"),
                                                 QStringLiteral("mV")}));
        // The caret moves left by the two deleted columns, from 4 to 2.
        QCOMPARE(inspect(editor).caret().position(), Position(0, 2));
        // One undo for each of the two transactions, the deletion first.
        editor.undo();
        editor.undo();
        QCOMPARE(lineTexts(editor), (QStringList{QStringLiteral("abcdef"), QStringLiteral("ghijkl"),
                                                 QStringLiteral("mn")}));
    }

    // From column 4 the text covers "ef" and its third character extends the line. No transaction
    // is opened here, yet one undo restores the line.
    void overwriteTyping()
    {
        CodeEdit editor;
        setText(editor, {QStringLiteral("abcdef")});
        editor.setCaretPosition(Position(0, 4));
        inspect(editor).editOperations().overwriteText(QStringLiteral("XYZ"));
        QCOMPARE(lineTexts(editor), QStringList{QStringLiteral("abcdXYZ")});
        editor.undo();
        QCOMPARE(lineTexts(editor), QStringList{QStringLiteral("abcdef")});
    }

    void blockWhitespaceEdge()
    {
        CodeEdit editor;
        setText(editor, {QStringLiteral("ab  z"), QStringLiteral("    z")});
        editor.beginTransaction(0, 0);
        // Within columns 0 to 4, row 0 has two blanks after its text and row 1 has four. The
        // smaller number is removed from both rows, so their text keeps its relative position; the
        // result is the number of columns removed.
        QCOMPARE(inspect(editor).editOperations().deleteBlockWhitespace(Position(0, 0), 4, 2, true), 2);
        editor.endTransaction(0);
        QCOMPARE(lineTexts(editor), (QStringList{QStringLiteral("abz"), QStringLiteral("  z")}));
        // A range its text fills deletes nothing.
        QCOMPARE(inspect(editor).editOperations().deleteBlockWhitespace(Position(0, 0), 2, 2, true), 0);
        // One undo returns to the first text, so the call that deleted nothing left no step
        // behind.
        editor.undo();
        QCOMPARE(lineTexts(editor), (QStringList{QStringLiteral("ab  z"), QStringLiteral("    z")}));
    }

    // The rows cover a list that changes a line in place, one that drops lines and one that adds
    // them. An empty list is a case of its own: the document is left with a single empty line,
    // never with none.
    void updateLines_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("same length") << QStringList{"a", "b", "c"} << QStringList{"a", "B", "c"};
        QTest::newRow("shorter") << QStringList{"a", "b", "c"} << QStringList{"a"};
        QTest::newRow("longer") << QStringList{"a"} << QStringList{"x", "y", "z"};
        QTest::newRow("empty list") << QStringList{"a", "b"} << QStringList{};
    }
    void updateLines()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        CodeEdit editor;
        setText(editor, before);
        editor.beginTransaction(0, 0);
        inspect(editor).editOperations().updateLines(after, true);
        editor.endTransaction(0);
        QCOMPARE(lineTexts(editor), after.isEmpty() ? QStringList{QString()} : after);
        editor.undo();
        QCOMPARE(lineTexts(editor), before);
        // Redo must reach the same lines again. This checks that the recorded actions hold enough
        // to run in both directions, including when the number of lines changes.
        editor.redo();
        QCOMPARE(lineTexts(editor), after.isEmpty() ? QStringList{QString()} : after);
    }

    void pasteAndLines()
    {
        CodeEdit editor;
        setText(editor, {QStringLiteral("end")});
        // The three kinds of line break each count as one, with "\r\n" not taken for two. The
        // final break puts the old text "end" on a line of its own.
        inspect(editor).editOperations().insertPlainText(QStringLiteral("a\r\nb\rc\n"));
        QCOMPARE(lineTexts(editor), (QStringList{"a", "b", "c", "end"}));
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().front()->kind, int(CodeEditTransaction::Paste));
        inspect(editor).editOperations().insertLines(1, {QStringLiteral("one"), QStringLiteral("two")});
        QCOMPARE(lineTexts(editor), (QStringList{"a", "one", "two", "b", "c", "end"}));
        // Counts characters and not columns: a space, a tab and a space give 3. The space after
        // the "x" is not leading and does not count.
        QCOMPARE(CodeEditEditOperations::leadingWhitespaceLength(QStringLiteral(" \t x ")), 3);
        inspect(editor).fields().options.tabSize = 4;
        // The second argument is the column the text starts at. From 2 the "a" ends at 3, the tab
        // goes to the stop at 4 and the "b" ends at 5.
        QCOMPARE(inspect(editor).editOperations().displayColumnAfter(QStringLiteral("a\tb"), 2), 5);
    }

    void recordTexts_data()
    {
        QTest::addColumn<std::shared_ptr<CodeEditAction>>("action");
        QTest::addColumn<QString>("text");
        QTest::newRow("three characters") << std::shared_ptr<CodeEditAction>(new CodeEditInsertAction("abc", {}, {}))
                                          << QStringLiteral("Insert \"abc\"");
        // Ten characters are the longest text shown whole. The twelve-character row below keeps
        // its first ten and gets three dots.
        QTest::newRow("ten characters")
            << std::shared_ptr<CodeEditAction>(new CodeEditDeleteAction("0123456789", {}, {}))
            << QStringLiteral("Delete \"0123456789\"");
        QTest::newRow("twelve characters")
            << std::shared_ptr<CodeEditAction>(new CodeEditInsertAction("0123456789ab", {}, {}))
            << QStringLiteral("Insert \"0123456789...\"");
        // A replacement is described by the text it removed, not by the new one.
        QTest::newRow("replace") << std::shared_ptr<CodeEditAction>(new CodeEditReplaceAction("old", "new", {}))
                                 << QStringLiteral("Replace \"old\"");
        // The sign of the last number chooses "up" or "down", and the text prints its size without
        // the sign.
        QTest::newRow("move up") << std::shared_ptr<CodeEditAction>(new CodeEditMoveLinesAction(10, 3, -2))
                                 << QStringLiteral("Move 3 lines from 10 up 2 lines");
        QTest::newRow("move down") << std::shared_ptr<CodeEditAction>(new CodeEditMoveLinesAction(0, 1, 4))
                                   << QStringLiteral("Move 1 lines from 0 down 4 lines");
        QTest::newRow("caret") << std::shared_ptr<CodeEditAction>(new CodeEditCaretRestorePointAction({7, 3}))
                               << QStringLiteral("Caret positioned at 3, 7");
    }
    void recordTexts()
    {
        QFETCH(std::shared_ptr<CodeEditAction>, action);
        QFETCH(QString, text);
        QCOMPARE(action->description(), text);
    }

    // A document that may never be changed ignores every primitive and its
    // history stays as it was.
    void readOnlyDocument()
    {
        CodeEdit editor;
        setText(editor, {QStringLiteral("abc  "), QStringLiteral("def")});
        // Makes one undo step while the document can still be changed. With an empty history the
        // undo() at the end of the list would do nothing anyway and show nothing about the lock.
        editor.insertText(QStringLiteral("k"));
        editor.setModState(Edit::NeverEditable);
        const QStringList before = lineTexts(editor);
        // Taken after the lock is set, so the counts compared at the end cover the calls below and
        // not the insertion above.
        const std::size_t steps = inspect(editor).document().undoHistory().undoSteps().size();
        const int edits = inspect(editor).fields().editCount;
        inspect(editor).editOperations().deleteText(Position(0, 0), Position(1, 1), true);
        inspect(editor).editOperations().insertColumnText(Position(0, 1), 2, QStringLiteral("x"), false, true);
        inspect(editor).editOperations().overwriteColumnText(Position(0, 1), 2, QStringLiteral("x"), true);
        inspect(editor).editOperations().deleteBlock(Position(0, 0), Position(1, 2), true);
        inspect(editor).editOperations().deleteColumnText(Position(0, 2), 2, 1, true);
        // Row 0 reads "kabc  " by now and has a blank at column 4, inside the range, so the 0
        // comes from the lock and not from a lack of white space.
        QCOMPARE(inspect(editor).editOperations().deleteBlockWhitespace(Position(0, 3), 2, 1, true), 0);
        inspect(editor).editOperations().updateLines({QStringLiteral("z")}, true);
        inspect(editor).editOperations().overwriteText(QStringLiteral("q"));
        inspect(editor).editOperations().typeCharacter(QLatin1Char('q'));
        editor.typeText(QStringLiteral("q"));
        inspect(editor).editOperations().insertPlainText(QStringLiteral("q"));
        inspect(editor).editOperations().insertLines(0, {QStringLiteral("q")});
        editor.insertTextAt(Position(0, 0), QStringLiteral("q"), true);
        editor.del();
        editor.undo();
        QCOMPARE(lineTexts(editor), before);
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().size(), steps);
        // An undo that had run would have moved its step to the redo list. An empty list shows
        // that undo() was refused as well.
        QVERIFY(inspect(editor).document().undoHistory().redoSteps().empty());
        QCOMPARE(inspect(editor).fields().editCount, edits);
    }

    // Changing the line keeps the column: from (0, 3) to (1, 3). A move by (1, -1) then gives (2,
    // 2), the end of the short line "mn", and a move far beyond the start stops at (0, 0) instead
    // of going negative.
    void caretServices()
    {
        CodeEdit editor;
        setText(editor, {QStringLiteral("abcdef"), QStringLiteral("ghijkl"), QStringLiteral("mn")});
        inspect(editor).editOperations().setCaretColumn(3);
        QCOMPARE(inspect(editor).caret().position(), Position(0, 3));
        inspect(editor).editOperations().setCaretLine(1);
        QCOMPARE(inspect(editor).caret().position(), Position(1, 3));
        inspect(editor).editOperations().moveCaretBy(1, -1);
        QCOMPARE(inspect(editor).caret().position(), Position(2, 2));
        inspect(editor).editOperations().moveCaretBy(-5, -9);
        QCOMPARE(inspect(editor).caret().position(), Position(0, 0));
    }

    // The placeholders of a snippet go; the line's other marks stay.
    void clearSnippetKeepsOtherMarks()
    {
        CodeEdit editor;
        setText(editor, {QStringLiteral("abcdef")});
        // The buffer keeps ownership of the line. The pointer stays usable after clearSnippet(),
        // which removes marks from the line but not the line itself.
        CodeEditLine *line = inspect(editor).buffer().lineAt(0);
        // The annotation list is created on demand, so this has to run before items are added
        // through the pointer.
        line->ensureAnnotations();
        line->annotations->items.push_back(std::make_unique<CodeEditLineSnippetAnnotation>(0, 2, 1));
        line->annotations->items.push_back(std::make_unique<CodeEditLineAnnotation>(3, 2, 2));
        inspect(editor).fields().snippetLine = line;
        inspect(editor).editOperations().clearSnippet();
        // The editor's pointer to the snippet line must be cleared along with the placeholders, or
        // it would go on naming a line that has no snippet.
        QVERIFY(!inspect(editor).fields().snippetLine);
        QVERIFY(line->hasAnnotationOfKind(2));
        QVERIFY(!line->hasAnnotationOfKind(1));
    }
};

TESSARY_GUI_TEST_MAIN(EditPrimitivesTest)
#include "tst_editprimitives.moc"
