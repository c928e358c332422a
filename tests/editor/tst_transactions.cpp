// The edit bracket of the code editor: nesting into one undo step, the redo
// history, undo and redo over random edits, the update flags, the scroll
// margins at the end of a bracket, the line and column signals, and the
// texts of the undo records and step kinds.

#include "editor/core/codeedit.h"
#include "editor/core/codeeditshared.h"
#include "editor/document/codeedittransaction.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editortest.h"
#include "tests/guitest.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using editortest::lineTexts;

namespace {

using Position = CodeEditBufferPosition;

} // namespace

// A test column holds its value in a QVariant, so the shared pointer needs a metatype before
// descriptions_data() can store one and descriptions() can fetch it. The macro has to stand
// outside any namespace and ahead of the first use.
Q_DECLARE_METATYPE(std::shared_ptr<CodeEditAction>)

class TransactionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init() before each test function and again before each of its data rows. The
    // margins setting is shared and outlives the editor of a single test, so without this reset
    // the value set by scrollMargins() would leak into whatever runs next.
    void init() { codeEditShared().marginsEnabled = false; }

    // The inner bracket asks for kind 2 and the outer one for kind 8. Only the outermost bracket
    // makes the step, so its kind is the one that must be found in the history.
    void nestedBracketsAreOneStep()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("abc")});
        editor.beginTransaction(0, 8);
        editor.beginTransaction(0, 2);
        editor.insertTextAt(Position(0, 1), QStringLiteral("XY"), true);
        editor.endTransaction(0);
        editor.endTransaction(0);
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().size(), std::size_t(1));
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().front()->kind, 8);
        // The caret was never moved before the edit, so the step remembers the start of the text.
        // Two characters inserted at column 1 leave the caret at 1 + 2 = 3.
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().front()->caretBefore, Position(0, 0));
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().front()->caretAfter, Position(0, 3));
        editor.undo();
        QCOMPARE(lineTexts(editor), QStringList{QStringLiteral("abc")});
        // An undo takes the step off the undo list; a single step for both brackets means that one
        // undo empties it.
        QVERIFY(inspect(editor).document().undoHistory().undoSteps().empty());
    }

    // Script consoles reach the editor by name: the text goes in at the caret
    // as one undoable step.
    void insertTextByName()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("abc")});
        editor.setCaretPosition(Position(0, 1));
        // invokeMethod() looks the method up by name and argument types at run time and returns
        // false if there is no match. Renaming insertText() or changing its parameter would
        // therefore still compile and only fail here. The direct connection makes the call finish
        // before the text is compared.
        QVERIFY(QMetaObject::invokeMethod(&editor, "insertText", Qt::DirectConnection,
                                          Q_ARG(QString, QStringLiteral("XY"))));
        QCOMPARE(lineTexts(editor), QStringList{QStringLiteral("aXYbc")});
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().size(), std::size_t(1));
        editor.undo();
        QCOMPARE(lineTexts(editor), QStringList{QStringLiteral("abc")});
    }

    void redoHistory_data()
    {
        // Both rows start from the same undone insertion, so the only difference is whether the
        // last action changes the text or just moves the caret.
        QTest::addColumn<bool>("typeAfterUndo");
        QTest::addColumn<bool>("keepsRedo");
        QTest::newRow("typing clears it") << true << false;
        QTest::newRow("moving the caret keeps it") << false << true;
    }
    void redoHistory()
    {
        QFETCH(bool, typeAfterUndo);
        QFETCH(bool, keepsRedo);
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("one"), QStringLiteral("two")});
        editor.insertText(QStringLiteral("A"));
        editor.undo();
        QVERIFY(editor.canRedo());
        // An outer bracket that records nothing leaves the history alone.
        editor.beginTransaction(0, 0);
        // A caret move is all that happens inside this bracket. It must not count as a change, or
        // closing the bracket would drop the redo step.
        editor.setCaretPosition(Position(1, 2));
        editor.endTransaction(0);
        QVERIFY(editor.canRedo());
        if (typeAfterUndo)
            editor.insertText(QStringLiteral("B"));
        else
            editor.setCaretPosition(Position(0, 1));
        QCOMPARE(editor.canRedo(), keepsRedo);
    }

    // Compares the history with a plain list of texts kept beside it: states holds the text after
    // each edit that changed something, and carets the matching caret positions under the same
    // index.
    void randomEditsUndoAndRedo()
    {
        CodeEdit editor;
        const QStringList loaded{QStringLiteral("alpha beta"), QStringLiteral("\tgamma"), QString(),
                                 QStringLiteral("delta epsilon zeta")};
        inspect(editor).buffer().setLines(loaded);
        // The fixed seed gives the same edits on every run, so a failure can be repeated.
        QRandomGenerator random(119);
        QList<QStringList> states{loaded};
        QList<Position> carets{inspect(editor).caret().position()};
        for (int step = 0; step < 100; ++step) {
            const int lines = inspect(editor).buffer().lineCount();
            const int line = random.bounded(lines);
            // bounded(n) gives 0 to n - 1. Adding one to the length lets the column reach the end
            // of the line, and makes an empty line give column 0 instead of asking for an empty
            // range.
            const int length = int(inspect(editor).buffer().lineAt(line)->text.size());
            const int column = random.bounded(length + 1);
            switch (random.bounded(3)) {
            case 0:
                // About one insertion in four holds a line break, so splitting a line is undone as
                // well as plain text.
                editor.insertTextAt(Position(line, column), random.bounded(4) == 0 ? QStringLiteral("x\ny") : QStringLiteral("ab"), true);
                break;
            case 1: {
                // The selection ends on the same line or the next one, held to the last line of
                // the text. On the same line the end column may lie before the start column, so
                // selections running backwards are covered too.
                const int toLine = std::min(lines - 1, line + random.bounded(2));
                const int toColumn = random.bounded(int(inspect(editor).buffer().lineAt(toLine)->text.size()) + 1);
                const Position to(toLine, toColumn);
                editor.setSelection({Position(line, column), to}, true);
                editor.deleteSelection();
                // Leaves no selection behind for the next step of the loop to work on.
                editor.clearSelection();
                break;
            }
            default:
                // The last line has no line below it and is sent up instead. If the text has
                // shrunk to one line, that move has nowhere to go and must leave the text alone.
                editor.moveLines(line, 1, line + 1 < lines ? 1 : -1, true);
                break;
            }
            // An edit without effect, such as deleting an empty selection, adds no entry here. The
            // undo loop below then only lines up if such an edit records no step either.
            if (lineTexts(editor) != states.last()) {
                states.append(lineTexts(editor));
                carets.append(inspect(editor).caret().position());
            }
        }
        const QStringList edited = lineTexts(editor);
        // Step by step back: each undo gives the text before that step.
        for (qsizetype index = states.size() - 2; index >= 0 && editor.canUndo(); --index) {
            // The last entry of states is the text as it is now, which is why the loop starts at
            // size - 2, the text that the first undo should bring back.
            editor.undo();
            QCOMPARE(lineTexts(editor), states[index]);
        }
        // A step left over here would mean that an edit recorded more than one step, or recorded
        // one without changing the text.
        QVERIFY(!editor.canUndo());
        editor.redoAll();
        QCOMPARE(lineTexts(editor), edited);
        // Redoing has to bring back the caret as well as the text; the last entry is where it
        // stood after the last edit that changed something.
        QCOMPARE(inspect(editor).caret().position(), carets.last());
        editor.undoAll();
        QCOMPARE(lineTexts(editor), loaded);
        // Undoing everything moves the steps to the redo side and must not discard them, so the
        // whole run can be redone a second time.
        QVERIFY(editor.canRedo());
        editor.redoAll();
        QCOMPARE(lineTexts(editor), edited);
    }

    void undoRestoresCaret()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("hello"), QStringLiteral("world")});
        editor.setCaretPosition(Position(1, 2));
        editor.insertText(QStringLiteral("--"));
        // The caret stood at column 2 and two characters went in, so it ends at 4. Undo must
        // return it to 2, the place before the edit, and redo to 4 again.
        QCOMPARE(inspect(editor).caret().position(), Position(1, 4));
        editor.undo();
        QCOMPARE(inspect(editor).caret().position(), Position(1, 2));
        editor.redo();
        QCOMPARE(inspect(editor).caret().position(), Position(1, 4));
        QCOMPARE(inspect(editor).buffer().lineAt(1)->text, QStringLiteral("wo--rld"));
    }

    void nothingRecorded_data()
    {
        // The number picks the case in the switch of nothingRecorded(). Each edit changes no text
        // and must therefore leave no undo step, which would otherwise look to the user like an
        // undo that does nothing.
        QTest::addColumn<int>("edit");
        QTest::newRow("zero-width block deleted") << 0;
        QTest::newRow("move of no lines") << 1;
        QTest::newRow("move from past the end") << 2;
        QTest::newRow("move from the line count") << 3;
    }
    void nothingRecorded()
    {
        QFETCH(int, edit);
        CodeEdit editor;
        const QStringList texts{QStringLiteral("abcd"), QStringLiteral("efgh"), QStringLiteral("ijkl")};
        inspect(editor).buffer().setLines(texts);
        switch (edit) {
        case 0:
            inspect(editor).caret().storeSelectionMode(1);
            editor.setSelectionEndpoint(0, Position(0, 2));
            editor.setSelectionEndpoint(1, Position(2, 2));
            editor.deleteSelection();
            // The delete found nothing to remove, so the zero-width block stays in place.
            QVERIFY(editor.hasSelection());
            break;
        case 1:
            editor.moveLines(0, 0, 1, true);
            break;
        case 2:
            editor.moveLines(7, 1, -1, true);
            break;
        default:
            editor.moveLines(3, 1, -1, true);
            break;
        }
        QCOMPARE(lineTexts(editor), texts);
        QVERIFY(!editor.canUndo());
    }

    void updateFlags_data()
    {
        // Each row gives one flag and the state expected once the bracket has closed. The two
        // 0x800 rows differ only in the selection mode, which shows that the flag drops a block
        // over several lines but not a stream selection over the same lines.
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("blockSelection");
        QTest::addColumn<bool>("selectedAfter");
        QTest::addColumn<bool>("viewKept");
        QTest::addColumn<bool>("finishedEmitted");
        QTest::newRow("0x08 extends") << 0x08 << false << true << false << true;
        QTest::newRow("0x10 clears") << 0x10 << false << false << false << true;
        QTest::newRow("0x800 drops a multi-line block") << 0x800 << true << false << false << true;
        QTest::newRow("0x800 keeps a stream selection") << 0x800 << false << true << false << true;
        QTest::newRow("0x20 keeps the view") << 0x20 << false << true << true << true;
        QTest::newRow("0x40 is silent") << 0x40 << false << true << false << false;
    }
    void updateFlags()
    {
        QFETCH(int, flags);
        QFETCH(bool, blockSelection);
        QFETCH(bool, selectedAfter);
        QFETCH(bool, viewKept);
        QFETCH(bool, finishedEmitted);
        CodeEdit editor;
        // The first line is long enough for column 250 to lie outside the visible columns, so a
        // view that follows the caret has to scroll sideways.
        inspect(editor).buffer().setLines(
            {QString(300, QLatin1Char('a')), QStringLiteral("bbbb"), QStringLiteral("cccc")});
        QVERIFY(editortest::showWithRows(editor, 3, 300));
        if (flags != 0x08) {
            inspect(editor).caret().storeSelectionMode(blockSelection ? 1 : 0);
            editor.setSelectionEndpoint(0, Position(1, 0));
            editor.setSelectionEndpoint(1, Position(2, 2));
        }
        QSignalSpy finished(&editor, &CodeEdit::finished);
        editor.beginTransaction(flags, 0);
        inspect(editor).caret().storePosition(Position(0, 250));
        editor.endTransaction(flags);
        QCOMPARE(editor.hasSelection(), selectedAfter);
        if (flags == 0x08) {
            // The anchor is where the caret stood when the bracket opened, and the end is where it
            // stood when the bracket closed.
            QCOMPARE(inspect(editor).caret().selectionAnchor(), Position(0, 0));
            QCOMPARE(inspect(editor).caret().selectionEnd(), Position(0, 250));
        }
        // A left column of 0 means that the view did not scroll to the caret at column 250. Only
        // the 0x20 row expects that.
        QCOMPARE(editor.leftColumn() == 0, viewKept);
        // Only whether the signal came is compared, not how often.
        QCOMPARE(!finished.isEmpty(), finishedEmitted);
    }

    void caretMoveRepaintsCaretLinesOnly_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("whole");
        QTest::newRow("caret only") << 0 << false;
        QTest::newRow("repaint asked") << 0x02 << true;
    }
    void caretMoveRepaintsCaretLinesOnly()
    {
        QFETCH(int, flags);
        QFETCH(bool, whole);
        CodeEdit editor;
        inspect(editor).buffer().setLines(editortest::numberedTexts(5));
        bool wholePainted = false;
        bool linesPainted = false;
        // The hook is told whether the whole editor or only some lines are repainted, and sets the
        // matching variable. Both could become true in one run, so the two checks at the end also
        // rule out a mixture.
        inspect(editor).paintState().rowRepaint.setPaintHook(
            [&](bool wholeEditor) { (wholeEditor ? wholePainted : linesPainted) = true; });
        editor.beginTransaction(0, 0);
        inspect(editor).caret().storePosition(Position(3, 1));
        // The bracket is opened with 0 and the flags are given only on closing, so a repaint asked
        // for at the end has to be enough.
        editor.endTransaction(flags);
        QCOMPARE(wholePainted, whole);
        QCOMPARE(linesPainted, !whole);
    }

    void scrollMargins_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("rowsBelowTop");
        QTest::newRow("30 rows") << 30 << 6;
        QTest::newRow("12 rows: no scroll") << 12 << 2;
    }
    void scrollMargins()
    {
        QFETCH(int, rows);
        QFETCH(int, rowsBelowTop);
        CodeEdit editor;
        inspect(editor).buffer().setLines(editortest::numberedTexts(200));
        QVERIFY(editortest::showWithRows(editor, rows));
        // These settings apply to every editor through the shared object; init() turns the margins
        // off again before the next row.
        codeEditShared().marginsEnabled = true;
        codeEditShared().topMargin = 5;
        codeEditShared().bottomMargin = 5;
        const int top = 50;
        editor.setTopLine(top);
        inspect(editor).caret().storePosition(Position(top + 10, 0));
        editor.beginTransaction(0, 0);
        inspect(editor).caret().storePosition(Position(top + 2, 0));
        editor.endTransaction(0);
        QCOMPARE(inspect(editor).caret().position().line - editor.topLine(), rowsBelowTop);
    }

    void lineAndColumnSignals()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("ab"), QStringLiteral("cd")});
        QSignalSpy lines(&editor, &CodeEdit::numberOfLinesChanged);
        QSignalSpy columns(&editor, &CodeEdit::numberOfColumnsChanged);
        // "ab" is split around the inserted text, which gives "ax", "y" and "longer textb" ahead
        // of "cd".
        editor.insertTextAt(Position(0, 1), QStringLiteral("x\ny\nlonger text"), true);
        // One insertion with two line breaks gives one signal, whose second value is the change in
        // the line count: 4 - 2 = 2. The undo reports -2.
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first(), (QList<QVariant>{1, 2}));
        QCOMPARE(columns.size(), 1);
        // The longest line is now "longer textb" with 12 characters, 10 more than before. After
        // the undo the width is 2 again, a change of -10.
        QCOMPARE(columns.first(), (QList<QVariant>{12, 10}));
        editor.undo();
        QCOMPARE(lines.last(), (QList<QVariant>{2, -2}));
        QCOMPARE(columns.last(), (QList<QVariant>{2, -10}));
    }

    void insertBeyondTheEnd()
    {
        CodeEdit editor;
        // The gap before the inserted text is filled with indentation, and the expected text has
        // spaces there, so tabs are switched off.
        inspect(editor).fields().options.useTabs = false;
        inspect(editor).buffer().setLines({QStringLiteral("a"), QStringLiteral("b")});
        editor.insertTextAt(Position(5, 3), QStringLiteral("z"), true);
        QCOMPARE(lineTexts(editor), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QString(), QString(),
                                                 QString(), QStringLiteral("   z")}));
        editor.undo();
        QCOMPARE(lineTexts(editor), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }

    void descriptions_data()
    {
        // QtTest compares the type of each streamed value with that of its column, so the rows
        // name the pointer to the base class explicitly; a shared pointer to a derived action
        // would not match.
        QTest::addColumn<std::shared_ptr<CodeEditAction>>("action");
        QTest::addColumn<QString>("text");
        // The line and the column differ so that the caret row can tell them apart: its text gives
        // the column first, "7, 4".
        const Position at(4, 7);
        QTest::newRow("insert short") << std::shared_ptr<CodeEditAction>(new CodeEditInsertAction(QStringLiteral("abc"), at, at))
                                      << QStringLiteral("Insert \"abc\"");
        QTest::newRow("insert 10") << std::shared_ptr<CodeEditAction>(new CodeEditInsertAction(QStringLiteral("0123456789"), at, at))
                                   << QStringLiteral("Insert \"0123456789\"");
        // Ten characters are shown in full, as in the row above. From a longer text the first ten
        // are kept and dots follow, so the last two of these twelve are cut.
        QTest::newRow("insert 12") << std::shared_ptr<CodeEditAction>(new CodeEditInsertAction(QStringLiteral("0123456789ab"), at, at))
                                   << QStringLiteral("Insert \"0123456789...\"");
        QTest::newRow("delete") << std::shared_ptr<CodeEditAction>(new CodeEditDeleteAction(QStringLiteral("removed text"), at, at))
                                << QStringLiteral("Delete \"removed te...\"");
        QTest::newRow("replace") << std::shared_ptr<CodeEditAction>(new CodeEditReplaceAction(QStringLiteral("old"), QStringLiteral("new"), at))
                                 << QStringLiteral("Replace \"old\"");
        // The arguments are the first line, the number of lines and the distance. A negative
        // distance reads as "up", and the text shows it without its sign.
        QTest::newRow("move up") << std::shared_ptr<CodeEditAction>(new CodeEditMoveLinesAction(10, 3, -2))
                                 << QStringLiteral("Move 3 lines from 10 up 2 lines");
        QTest::newRow("move down") << std::shared_ptr<CodeEditAction>(new CodeEditMoveLinesAction(0, 1, 4))
                                   << QStringLiteral("Move 1 lines from 0 down 4 lines");
        QTest::newRow("caret") << std::shared_ptr<CodeEditAction>(new CodeEditCaretRestorePointAction(at))
                               << QStringLiteral("Caret positioned at 7, 4");
        QTest::newRow("selection") << std::shared_ptr<CodeEditAction>(new CodeEditSelectionRestorePointAction({at, at}, 1))
                                   << QStringLiteral("Text Selected");
    }
    void descriptions()
    {
        QFETCH(std::shared_ptr<CodeEditAction>, action);
        QFETCH(QString, text);
        QCOMPARE(action->description(), text);
    }

    void kindTexts_data()
    {
        // The position in the list is the kind number, so inserting or reordering a text shifts
        // the kinds after it. Kinds 8 and 9 share "Typing", and 0 and 23 share "Macro".
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        const QStringList texts{QStringLiteral("Macro"), QStringLiteral("Cut"), QStringLiteral("Paste"),
                                QStringLiteral("Delete"), QStringLiteral("Move"), QStringLiteral("Copy"),
                                QStringLiteral("Indent"), QStringLiteral("Outdent"), QStringLiteral("Typing"),
                                QStringLiteral("Typing"), QStringLiteral("Make Uppercase"),
                                QStringLiteral("Make Lowercase"), QStringLiteral("Switch Case"),
                                QStringLiteral("Comment"), QStringLiteral("Uncomment"),
                                QStringLiteral("Sort Ascending"), QStringLiteral("Sort Descending"),
                                QStringLiteral("Transpose Lines"), QStringLiteral("Transpose Words"),
                                QStringLiteral("Template Expansion"), QStringLiteral("Tabify"),
                                QStringLiteral("Untabify"), QStringLiteral("Align"), QStringLiteral("Macro")};
        for (int kind = 0; kind < texts.size(); ++kind)
            QTest::addRow("kind %d", kind) << kind << texts[kind];
        // The list covers 0 to 23. The values just outside it, -1 and 24, must fall back to
        // "Macro" and not read beyond the table.
        QTest::newRow("negative") << -1 << QStringLiteral("Macro");
        QTest::newRow("past the table") << 24 << QStringLiteral("Macro");
    }
    void kindTexts()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QCOMPARE(CodeEditEditOperations::transactionDescription(kind), text);
    }

    // The texts are those a keyboard sends: Control with a letter gives a
    // control character, which is not typed; Alt alone types the letter.
    void typedText_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("texts");
        QTest::addColumn<QString>("result");
        QTest::newRow("plain") << Qt::KeyboardModifiers() << QStringLiteral("xy") << QStringLiteral("xyab");
        QTest::newRow("shift") << Qt::KeyboardModifiers(Qt::ShiftModifier) << QStringLiteral("xy")
                               << QStringLiteral("xyab");
        // Control with X and Y sends the characters 0x18 and 0x19, X and Y being the 24th and 25th
        // letters.
        QTest::newRow("control") << Qt::KeyboardModifiers(Qt::ControlModifier) << QStringLiteral("\x18\x19")
                                 << QStringLiteral("ab");
        QTest::newRow("alt") << Qt::KeyboardModifiers(Qt::AltModifier) << QStringLiteral("xy")
                             << QStringLiteral("xyab");
    }
    void typedText()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, texts);
        QFETCH(QString, result);
        CodeEdit editor;
        // With bindings in place a combination such as Control with X could run a command;
        // clearing them leaves only the typing of text to be tested.
        inspect(editor).fields().keyBindings.clear();
        inspect(editor).buffer().setLines({QStringLiteral("ab")});
        // Each keystroke its own undo step.
        inspect(editor).fields().options.undoMode = 0;
        // The text is passed separately from the key and the modifiers, so each row decides
        // exactly what arrives with the key press.
        QTest::sendKeyEvent(QTest::Click, &editor, Qt::Key_X, texts.at(0), modifiers);
        QTest::sendKeyEvent(QTest::Click, &editor, Qt::Key_Y, texts.at(1), modifiers);
        QCOMPARE(inspect(editor).buffer().lineAt(0)->text, result);
        // In the control row nothing was typed and there is no step to look at. In the others two
        // characters were added, and one undo takes back only the "y".
        if (result.size() > 2) {
            QCOMPARE(inspect(editor).document().undoHistory().undoSteps().front()->kind, 9);
            editor.undo();
            QCOMPARE(inspect(editor).buffer().lineAt(0)->text, QStringLiteral("xab"));
        }
    }

    void restorePoints()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("first line"), QStringLiteral("second")});
        editor.setSelection({Position(0, 1), Position(0, 5)}, true);
        editor.beginTransaction(0, 3);
        // Both restore points go in before the deletion, while the selection and the caret still
        // have the values that the undo should bring back. Added after it, they would record the
        // state without the selection.
        inspect(editor).editOperations().addSelectionRestorePoint(inspect(editor).caret().selection(),
                                                                  inspect(editor).caret().selectionMode());
        inspect(editor).editOperations().addCaretRestorePoint(inspect(editor).caret().position());
        editor.deleteSelection();
        editor.endTransaction(0);
        QVERIFY(!editor.hasSelection());
        editor.undo();
        QCOMPARE(inspect(editor).buffer().lineAt(0)->text, QStringLiteral("first line"));
        QCOMPARE(inspect(editor).caret().position(), Position(0, 5));
        QCOMPARE(inspect(editor).caret().selectionAnchor(), Position(0, 1));
        QCOMPARE(inspect(editor).caret().selectionEnd(), Position(0, 5));
    }
};

// Q_OBJECT is used in a source file here, so the output of moc has to be included after the class;
// without it the test class has no meta-object code to link.
TESSARY_GUI_TEST_MAIN(TransactionsTest)
#include "tst_transactions.moc"
