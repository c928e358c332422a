// The undo history: typed characters joined by the undo mode, the modified
// state by the saved step's serial, cast(), the reports of undoing and
// redoing all, and long random runs of every recorded primitive undone and
// redone byte for byte.

#include "editor/core/codeedit.h"
#include "editor/document/codeedittransaction.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editortest.h"
#include "tests/editor/randomedits.h"
#include "tests/guitest.h"

#include <QSignalSpy>
#include <QTest>

using editortest::lineTexts;

namespace {

using Position = CodeEditBufferPosition;

// What the keyboard does for one typed character: ask whether the step may
// join the typing before it, type in a step of its own, then join.
void typeKey(CodeEdit &editor, QChar character)
{
    const QString typed(character);
    // Read before the bracket opens, because deleting the selection inside it would make the
    // answer false.
    const bool hadSelection = editor.isSelecting();
    // The target depends on the history and the caret as they were before this key, so it must be
    // asked for before the typing changes both.
    const quint64 target = inspect(editor).editOperations().typingJoinTarget(typed, hadSelection);
    editor.beginTransaction(0, CodeEditTransaction::TypingCharacter);
    // Deleting inside the same bracket makes replacing a selection one step, so a single undo
    // brings the selected text back.
    if (hadSelection)
        editor.deleteSelection();
    editor.insertText(typed);
    editor.endTransaction(0);
    // Joining comes last, as the new step exists only once its bracket has closed.
    inspect(editor).editOperations().joinTypingStep(target);
}

void typeKeys(CodeEdit &editor, const QString &text)
{
    for (const QChar character : text)
        typeKey(editor, character);
}

} // namespace

class UndoHistoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void undoModes_data()
    {
        // The text "ab cd" has five characters. Mode 0 gives a step for each, mode 1 starts a new
        // step at the space, which makes "ab" and " cd", and mode 2 keeps everything in one step.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("steps");
        QTest::newRow("never join") << 0 << 5;
        QTest::newRow("not over a space") << 1 << 2;
        QTest::newRow("always") << 2 << 1;
    }
    void undoModes()
    {
        QFETCH(int, mode);
        QFETCH(int, steps);
        CodeEdit editor;
        inspect(editor).fields().options.undoMode = mode;
        typeKeys(editor, QStringLiteral("ab cd"));
        QCOMPARE(lineTexts(editor), QStringList{QStringLiteral("ab cd")});
        QCOMPARE(int(inspect(editor).document().undoHistory().undoSteps().size()), steps);
        editor.undo();
        // The last step takes its whole run of characters.
        const QStringList left = {QStringLiteral("ab c"), QStringLiteral("ab"), QString()};
        // The list is indexed by the mode. One undo removes "d" in mode 0, " cd" in mode 1 and the
        // whole text in mode 2.
        QCOMPARE(lineTexts(editor), QStringList{left[mode]});
    }

    void noJoinAcrossAMoveOrARedo()
    {
        CodeEdit editor;
        // Mode 2 joins whenever it may, so any new step in this test comes from the move, the redo
        // or the selection and not from the mode.
        inspect(editor).fields().options.undoMode = 2;
        inspect(editor).buffer().setLines({QStringLiteral("0123")});
        typeKeys(editor, QStringLiteral("ab"));
        editor.setCaretPosition(Position(0, 5));
        typeKey(editor, QLatin1Char('c'));
        // After "ab" the caret was at column 2. Moving it to 5 breaks the run, so "c" gets a step
        // of its own.
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().size(), std::size_t(2));
        // Typing where the undone step's head ended, with a redo waiting.
        editor.undo();
        // Column 2 is where the remaining step "ab" ended, so the position alone would allow a
        // join. The waiting redo must prevent it: one step is left after the undo, and "d" makes
        // the second.
        editor.setCaretPosition(Position(0, 2));
        typeKey(editor, QLatin1Char('d'));
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().size(), std::size_t(2));
        QVERIFY(inspect(editor).document().undoHistory().redoSteps().empty());
        // A selection typed over starts a step too.
        inspect(editor).caret().storeSelection({Position(0, 0), Position(0, 1)});
        editor.setCaretPosition(Position(0, 1));
        typeKey(editor, QLatin1Char('e'));
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().size(), std::size_t(3));
    }

    void modifiedFollowsTheSavedStep()
    {
        CodeEdit editor;
        editor.insertText(QStringLiteral("a"));
        editor.setUnmodified();
        QVERIFY(!editor.isModified());
        editor.insertText(QStringLiteral("b"));
        QVERIFY(editor.isModified());
        editor.undo();
        // The undo leads back to the step that was current at the save, so the text counts as
        // unmodified again.
        QVERIFY(!editor.isModified());
        editor.redo();
        QVERIFY(editor.isModified());
        editor.undo();
        // This gives up the saved state altogether. Redo and undo then return to the very step
        // that once matched, and the editor must still report a change.
        editor.setModified();
        QVERIFY(editor.isModified());
        editor.redo();
        editor.undo();
        QVERIFY(editor.isModified());
    }

    // A step joined by typing is a new state: the save before it no longer
    // matches.
    void joinedTypingIsModified()
    {
        CodeEdit editor;
        inspect(editor).fields().options.undoMode = 2;
        typeKey(editor, QLatin1Char('a'));
        editor.setUnmodified();
        typeKey(editor, QLatin1Char('b'));
        // The number of steps is the same as at the save, so it cannot reveal the change; the
        // joined step has to differ from the saved one in its serial.
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().size(), std::size_t(1));
        QVERIFY(editor.isModified());
    }

    // The saved step is deleted by a change made after undoing it; a new
    // step that lives where it lived must not count as saved.
    void deletedSavedStepNeverMatches()
    {
        CodeEdit editor;
        editor.insertText(QStringLiteral("a"));
        editor.setUnmodified();
        editor.undo();
        // Each round frees a step and creates another, which gives the allocator many chances to
        // reuse the address of the saved step. A comparison by address could then match by
        // accident, while one by serial cannot.
        for (int round = 0; round < 1000; ++round) {
            editor.insertText(QStringLiteral("x"));
            QVERIFY2(editor.isModified(), qPrintable(QString::number(round)));
            editor.undo();
            QVERIFY(editor.isModified());
        }
    }

    void castWrapsTheSelection()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("x")});
        inspect(editor).caret().storeSelection({Position(0, 0), Position(0, 1)});
        editor.cast(QStringLiteral("int"));
        QCOMPARE(lineTexts(editor), QStringList{QStringLiteral("(int)(x)")});
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().size(), std::size_t(1));
        // The whole cast is a single step of kind 23, which is shown to the user as "Macro".
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().front()->kind, 23);
        QCOMPARE(CodeEditEditOperations::transactionDescription(
                     inspect(editor).document().undoHistory().undoSteps().front()->kind),
                 QStringLiteral("Macro"));
        QVERIFY(!editor.hasSelection());
        editor.undo();
        QCOMPARE(lineTexts(editor), QStringList{QStringLiteral("x")});
        // No selection is there after the undo, so this cast takes the other path: the type goes
        // in with a space after it and without parentheses.
        editor.cast(QStringLiteral("int"));
        QCOMPARE(lineTexts(editor), QStringList{QStringLiteral("int x")});
    }

    void undoAndRedoAllReport()
    {
        CodeEdit editor;
        QSignalSpy messages(&editor, &CodeEdit::message);
        // With nothing to undo the report is still sent, with a count of 0.
        editor.undoAll();
        QCOMPARE(messages.takeFirst().first().toString(), QStringLiteral("Undone 0 actions"));
        // Text put in through insertText() is not joined as typed keys are, so three calls in a
        // row leave three steps to count.
        for (const char *text : {"a", "b", "c"})
            editor.insertText(QString::fromLatin1(text));
        editor.undoAll();
        QCOMPARE(messages.takeLast().first().toString(), QStringLiteral("Undone 3 actions"));
        QCOMPARE(lineTexts(editor), QStringList{QString()});
        editor.redoAll();
        QCOMPARE(messages.takeLast().first().toString(), QStringLiteral("Redone 3 actions"));
        QCOMPARE(lineTexts(editor), QStringList{QStringLiteral("abc")});
        editor.setUnmodified();
        // Clearing the list also removes the step that marked the saved state. The text has not
        // changed, but nothing is left to match it with, so the editor counts as modified.
        inspect(editor).document().undoHistory().clearUndoList();
        QVERIFY(!editor.canUndo());
        QVERIFY(editor.isModified());
    }

    void emptyHistoryDoesNothing()
    {
        CodeEdit editor;
        QSignalSpy finished(&editor, &CodeEdit::finished);
        editor.undo();
        editor.redo();
        QCOMPARE(finished.count(), 0);
    }

    void delDeletesForward()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("ab"), QStringLiteral("c")});
        editor.setCaretPosition(Position(0, 1));
        // The first call removes "b". The caret is then at the end of the line, so the second
        // removes the line break and joins "c" to "a". They are separate steps, and the undo
        // restores only the break.
        editor.del();
        editor.del();
        QCOMPARE(lineTexts(editor), QStringList{QStringLiteral("ac")});
        editor.undo();
        QCOMPARE(lineTexts(editor), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    }

    void randomRunsUndoAndRedo_data()
    {
        QTest::addColumn<bool>("useTabs");
        QTest::addColumn<int>("seed");
        QTest::newRow("spaces") << false << 154;
        QTest::newRow("tabs") << true << 155;
    }
    void randomRunsUndoAndRedo()
    {
        QFETCH(bool, useTabs);
        QFETCH(int, seed);
        CodeEdit editor;
        inspect(editor).fields().options.useTabs = useTabs;
        inspect(editor).fields().options.tabSize = 4;
        const QStringList start = randomedits::foldedStart(editor, 40);
        QRandomGenerator random{quint32(seed)};
        // The text before each recorded step, to name the first step whose
        // undo goes wrong.
        std::vector<QStringList> before;
        for (int step = 0; step < 10000; ++step) {
            const QStringList texts = lineTexts(editor);
            const std::size_t steps = inspect(editor).document().undoHistory().undoSteps().size();
            randomedits::randomPrimitive(editor, random);
            // Only primitives that recorded a step get an entry, so before and the undo steps stay
            // in pairs even when a primitive did nothing.
            if (inspect(editor).document().undoHistory().undoSteps().size() > steps)
                before.push_back(texts);
        }
        const QStringList end = lineTexts(editor);
        for (auto expected = before.rbegin(); expected != before.rend(); ++expected) {
            QStringList actions;
            // The front of the list is the newest step, the one undone next. Its descriptions are
            // collected first because the undo takes it off the list.
            for (const auto &action : inspect(editor).document().undoHistory().undoSteps().front()->actions)
                actions.append(action->description());
            editor.undo();
            if (lineTexts(editor) != *expected) {
                // The distance to rend() counts steps from 1 for the oldest, so the message names
                // the step in the order it was made. QFAIL leaves the test at the first mismatch,
                // before later ones that merely follow from it. The texts share one arg() call so
                // that a percent sign in them is not taken for a placeholder.
                QFAIL(qPrintable(QStringLiteral("undoing step %1 (%2)\nwanted %3\ngot    %4")
                                     .arg(before.rend() - expected)
                                     .arg(actions.join(QStringLiteral(", ")), expected->join(QLatin1Char('|')),
                                          lineTexts(editor).join(QLatin1Char('|')))));
            }
        }
        QCOMPARE(lineTexts(editor), start);
        editor.redoAll();
        QCOMPARE(lineTexts(editor), end);
        // This second pass undoes steps that have already been undone and redone once, so a redo
        // that damages its record shows up here.
        editor.undoAll();
        QCOMPARE(lineTexts(editor), start);
    }
};

TESSARY_GUI_TEST_MAIN(UndoHistoryTest)
#include "tst_undohistory.moc"
