// The editor's movement commands driven through their keys (the slot where
// no key is bound): character, word and row steps with their extending and
// block forms, the numeric argument, deleting words, the command numbers they
// record, and playing a recording back into another editor.

#include "editor/commands/keystrokerecorder.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditshared.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editortest.h"
#include "tests/editor/keyboardtest.h"
#include "tests/guitest.h"

#include <QFocusEvent>
#include <QKeySequence>
#include <QSignalSpy>
#include <QTest>

#include <limits>

namespace {

using Position = CodeEditBufferPosition;

// Runs one command: a key combination such as "Shift+Alt+Left" is pressed,
// any other text names the slot to run.
void run(CodeEdit &editor, const QString &command)
{
    if (command.front().isUpper()) {
        const QKeyCombination combination = QKeySequence::fromString(command)[0];
        QTest::keyClick(&editor, combination.key(), combination.keyboardModifiers());
        return;
    }
    QVERIFY2(QMetaObject::invokeMethod(&editor, command.toLatin1().constData()), qPrintable(command));
}

void runAll(CodeEdit &editor, const QStringList &commands)
{
    for (const QString &command : commands)
        run(editor, command);
}

// An editor shown with 20 rows, tab size 4 and the caret at `caret`.
void prepare(CodeEdit &editor, const QStringList &lines, Position caret = Position(0, 0))
{
    inspect(editor).buffer().setLines(lines);
    inspect(editor).fields().options.tabSize = 4;
    QVERIFY(editortest::showWithRows(editor, 20));
    editor.setCaretPosition(caret);
    QCOMPARE(inspect(editor).caret().position(), caret);
}

using keyboardtest::recordedNumbers;

} // namespace

class MovementTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        codeEditShared().marginsEnabled = false;
        codeEditShared().overwrite = false;
        keystrokeRecorder().cancel();
    }

    void steps_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("virtualSpace");
        QTest::addColumn<Position>("start");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<Position>("caret");
        QTest::addColumn<int>("preferred");
        const QStringList tabs{QStringLiteral("ab\tcd"), QStringLiteral("\tx")};
        const QStringList shortLine{QStringLiteral("0123456789ab"), QStringLiteral("abc"), QStringLiteral("0123456789ab")};
        const QStringList two{QStringLiteral("abc"), QStringLiteral("def")};
        QTest::newRow("down keeps the screen column over a tab")
            << tabs << false << Position(0, 2) << QStringList{"Down"} << Position(1, 1) << 1;
        QTest::newRow("down onto a short line") << shortLine << false << Position(0, 10) << QStringList{"Down"}
                                                << Position(1, 3) << 10;
        QTest::newRow("down and down again") << shortLine << false << Position(0, 10) << QStringList{"Down", "Down"}
                                             << Position(2, 10) << 10;
        QTest::newRow("up at the first row") << two << false << Position(0, 2) << QStringList{"Up"} << Position(0, 2)
                                             << 2;
        QTest::newRow("right at a line end, virtual space")
            << two << true << Position(0, 3) << QStringList{"Right"} << Position(0, 4) << 4;
        QTest::newRow("right at a line end wraps") << two << false << Position(0, 3) << QStringList{"Right"}
                                                   << Position(1, 0) << 0;
        QTest::newRow("right at the document end") << two << false << Position(1, 3) << QStringList{"Right"}
                                                   << Position(1, 3) << 3;
        QTest::newRow("right without wrapping") << two << false << Position(0, 3) << QStringList{"charRightNoWrap"}
                                                << Position(0, 3) << 4;
        QTest::newRow("left at column 0 wraps") << two << false << Position(1, 0) << QStringList{"Left"}
                                                << Position(0, 3) << 3;
        QTest::newRow("left at the document start") << two << false << Position(0, 0) << QStringList{"Left"}
                                                    << Position(0, 0) << 0;
        QTest::newRow("left without wrapping") << two << false << Position(1, 0) << QStringList{"charLeftNoWrap"}
                                               << Position(1, 0) << 0;
    }
    void steps()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, virtualSpace);
        QFETCH(Position, start);
        QFETCH(QStringList, commands);
        QFETCH(Position, caret);
        QFETCH(int, preferred);
        CodeEdit editor;
        prepare(editor, lines, start);
        inspect(editor).fields().options.virtualSpace = virtualSpace;
        runAll(editor, commands);
        QCOMPARE(inspect(editor).caret().position(), caret);
        QCOMPARE(inspect(editor).caret().preferredColumn(), preferred);
    }

    // Rows count visible lines: a collapsed fold is passed in one step, both
    // ways, and the caret never lands inside it.
    void rowStepsPassCollapsedFold()
    {
        CodeEdit editor;
        editortest::setFoldedDocument(editor, QStringLiteral("0a11110"));
        editortest::setCollapsed(editor, 0, {1});
        inspect(editor).fields().options.tabSize = 4;
        QVERIFY(editortest::showWithRows(editor, 20));
        run(editor, QStringLiteral("Down"));
        QCOMPARE(inspect(editor).caret().position(), Position(1, 0));
        run(editor, QStringLiteral("Down"));
        QCOMPARE(inspect(editor).caret().position(), Position(6, 0));
        run(editor, QStringLiteral("Up"));
        QCOMPARE(inspect(editor).caret().position(), Position(1, 0));
        QCOMPARE(editortest::collapsedList(editor, 0), QList<int>{1});
    }

    void words_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Position>("start");
        QTest::addColumn<QString>("command");
        QTest::addColumn<Position>("caret");
        const QStringList fooBar{QStringLiteral("foo  bar")};
        QTest::newRow("right over a word and two spaces") << fooBar << Position(0, 0) << "Alt+Right" << Position(0, 5);
        QTest::newRow("right over punctuation") << QStringList{"(x"} << Position(0, 0) << "Alt+Right" << Position(0, 1);
        QTest::newRow("right from white space") << fooBar << Position(0, 3) << "Alt+Right" << Position(0, 5);
        QTest::newRow("right at a line end to the next line's text")
            << QStringList{"foo", "  bar"} << Position(0, 3) << "Alt+Right" << Position(1, 2);
        QTest::newRow("right at the last line's end stays")
            << QStringList{"foo", "bar"} << Position(1, 3) << "Alt+Right" << Position(1, 3);
        QTest::newRow("left over a word") << QStringList{"foo.bar"} << Position(0, 7) << "Alt+Left" << Position(0, 4);
        QTest::newRow("left over punctuation") << QStringList{"foo.bar"} << Position(0, 4) << "Alt+Left"
                                               << Position(0, 3);
        QTest::newRow("left at column 0 to the line above")
            << QStringList{"foo bar  ", "x"} << Position(1, 0) << "Alt+Left" << Position(0, 4);
        QTest::newRow("left at the first line's start stays")
            << QStringList{"foo", "bar"} << Position(0, 0) << "Alt+Left" << Position(0, 0);
        QTest::newRow("left end onto a word's last letter")
            << QStringList{"foo bar"} << Position(0, 7) << "wordLeftEnd" << Position(0, 2);
        QTest::newRow("left end over punctuation and space")
            << QStringList{"ab ;; x"} << Position(0, 5) << "wordLeftEnd" << Position(0, 1);
        QTest::newRow("right end moves as right") << fooBar << Position(0, 0) << "wordRightEnd" << Position(0, 5);
    }
    void words()
    {
        QFETCH(QStringList, lines);
        QFETCH(Position, start);
        QFETCH(QString, command);
        QFETCH(Position, caret);
        CodeEdit editor;
        prepare(editor, lines, start);
        run(editor, command);
        QCOMPARE(inspect(editor).caret().position(), caret);
    }

    // A word move with nowhere to go runs no transaction at all.
    void wordMovesAtTheEdgesRunNothing_data()
    {
        QTest::addColumn<Position>("start");
        QTest::addColumn<QString>("command");
        QTest::newRow("left at the start") << Position(0, 0) << "Alt+Left";
        QTest::newRow("left end at the start") << Position(0, 0) << "wordLeftEnd";
        QTest::newRow("right at the end") << Position(1, 3) << "Alt+Right";
    }
    void wordMovesAtTheEdgesRunNothing()
    {
        QFETCH(Position, start);
        QFETCH(QString, command);
        CodeEdit editor;
        prepare(editor, {QStringLiteral("foo"), QStringLiteral("bar")}, start);
        QSignalSpy finished(&editor, &CodeEdit::finished);
        run(editor, command);
        QCOMPARE(inspect(editor).caret().position(), start);
        QCOMPARE(finished.count(), 0);
    }

    void selections_data()
    {
        QTest::addColumn<Position>("start");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<Position>("anchor");
        QTest::addColumn<Position>("end");
        QTest::addColumn<int>("mode");
        QTest::addColumn<Position>("caret");
        const Position none(-1, -1);
        QTest::newRow("shift left starts and extends") << Position(0, 3) << QStringList{"Shift+Left", "Shift+Left"}
                                                       << Position(0, 3) << Position(0, 1) << 0 << Position(0, 1);
        QTest::newRow("shift down") << Position(0, 2) << QStringList{"Shift+Down"} << Position(0, 2) << Position(1, 2)
                                    << 0 << Position(1, 2);
        QTest::newRow("shift alt right") << Position(0, 0) << QStringList{"Shift+Alt+Right"} << Position(0, 0)
                                         << Position(0, 4) << 0 << Position(0, 4);
        QTest::newRow("left goes to the earlier end") << Position(0, 1) << QStringList{"Shift+Right", "Shift+Right", "Left"}
                                                      << none << none << 0 << Position(0, 1);
        QTest::newRow("right goes to the later end") << Position(0, 3) << QStringList{"Shift+Left", "Shift+Left", "Right"}
                                                     << none << none << 0 << Position(0, 3);
        QTest::newRow("up from the earlier end") << Position(1, 2) << QStringList{"Shift+Down", "Up"} << none << none
                                                 << 0 << Position(0, 2);
        QTest::newRow("word move clears the selection")
            << Position(0, 0) << QStringList{"Shift+Right", "Alt+Right"} << none << none << 0 << Position(0, 4);
        QTest::newRow("block down") << Position(0, 2) << QStringList{"lineDownBlockExtend"} << Position(0, 2)
                                    << Position(1, 2) << 1 << Position(1, 2);
        QTest::newRow("block up") << Position(2, 1) << QStringList{"lineUpBlockExtend", "lineUpBlockExtend"}
                                  << Position(2, 1) << Position(0, 1) << 1 << Position(0, 1);
        QTest::newRow("block right into virtual space")
            << Position(1, 2) << QStringList{"charRightBlockExtend", "charRightBlockExtend"} << Position(1, 2)
            << Position(1, 4) << 1 << Position(1, 4);
        QTest::newRow("block left") << Position(0, 3) << QStringList{"charLeftBlockExtend"} << Position(0, 3)
                                    << Position(0, 2) << 1 << Position(0, 2);
        QTest::newRow("stream selection turns block")
            << Position(0, 1) << QStringList{"Shift+Right", "lineDownBlockExtend"} << Position(0, 1) << Position(1, 2)
            << 1 << Position(1, 2);
    }
    void selections()
    {
        QFETCH(Position, start);
        QFETCH(QStringList, commands);
        QFETCH(Position, anchor);
        QFETCH(Position, end);
        QFETCH(int, mode);
        QFETCH(Position, caret);
        CodeEdit editor;
        prepare(editor, {QStringLiteral("foo bar baz"), QStringLiteral("ab"), QStringLiteral("xyz")}, start);
        runAll(editor, commands);
        QCOMPARE(inspect(editor).caret().selectionAnchor(), anchor);
        QCOMPARE(inspect(editor).caret().selectionEnd(), end);
        QCOMPARE(inspect(editor).caret().selectionMode(), mode);
        QCOMPARE(inspect(editor).caret().position(), caret);
        if (mode == 1) {
            QCOMPARE(inspect(editor).caret().anchorDisplay(),
                     inspect(editor).coordinates().bufferToDisplayPosition(anchor));
            QCOMPARE(inspect(editor).caret().endDisplay(), inspect(editor).coordinates().bufferToDisplayPosition(end));
        }
    }

    void blockLeftAtColumnZeroDoesNothing()
    {
        CodeEdit editor;
        prepare(editor, {QStringLiteral("abc"), QStringLiteral("def")}, Position(1, 0));
        keystrokeRecorder().start();
        QSignalSpy finished(&editor, &CodeEdit::finished);
        run(editor, QStringLiteral("charLeftBlockExtend"));
        QVERIFY(keystrokeRecorder().keystrokes().isEmpty());
        QCOMPARE(finished.count(), 0);
        QCOMPARE(inspect(editor).caret().position(), Position(1, 0));
        QCOMPARE(inspect(editor).caret().selectionMode(), 0);
        QVERIFY(!editor.hasSelection());
    }

    void chunks_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("withSelection");
        QTest::addColumn<int>("transactions");
        QTest::addColumn<Position>("caret");
        QTest::addColumn<int>("code");
        QTest::newRow("up") << "lineUpChunk" << false << 5 << Position(7, 1) << 0x3E;
        QTest::newRow("down") << "lineDownChunk" << false << 5 << Position(17, 1) << 0x42;
        QTest::newRow("up from a selection") << "lineUpChunk" << true << 1 << Position(7, 1) << 0x3E;
        QTest::newRow("down from a selection") << "lineDownChunk" << true << 1 << Position(18, 1) << 0x42;
    }
    void chunks()
    {
        QFETCH(QString, command);
        QFETCH(bool, withSelection);
        QFETCH(int, transactions);
        QFETCH(Position, caret);
        QFETCH(int, code);
        CodeEdit editor;
        prepare(editor, editortest::numberedTexts(30), Position(12, 1));
        if (withSelection)
            run(editor, QStringLiteral("Shift+Down"));   // selects (12, 1) to (13, 1)
        keystrokeRecorder().start();
        QSignalSpy finished(&editor, &CodeEdit::finished);
        const std::size_t steps = inspect(editor).document().undoHistory().undoSteps().size();
        run(editor, command);
        QCOMPARE(finished.count(), transactions);
        QCOMPARE(inspect(editor).caret().position(), caret);
        QVERIFY(!editor.hasSelection());
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().size(), steps);
        QCOMPARE(recordedNumbers(), QList<int>{code});
    }

    void recordedCodes_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QList<int>>("codes");
        QTest::newRow("character keys") << QStringList{"Left", "Shift+Left", "Right", "Shift+Right"}
                                        << QList<int>{0x31, 0x32, 0x34, 0x35};
        QTest::newRow("non-wrapping forms share the codes") << QStringList{"charLeftNoWrap", "charRightNoWrap"}
                                                            << QList<int>{0x31, 0x34};
        QTest::newRow("block forms") << QStringList{"charRightBlockExtend", "charLeftBlockExtend"}
                                     << QList<int>{0x36, 0x33};
        QTest::newRow("word keys") << QStringList{"Alt+Left", "Shift+Alt+Left", "Alt+Right", "Shift+Alt+Right"}
                                   << QList<int>{0x37, 0x38, 0x39, 0x3A};
        QTest::newRow("word end forms") << QStringList{"wordLeftEnd", "wordLeftEndExtend", "wordRightEnd",
                                                       "wordRightEndExtend"}
                                        << QList<int>{0x37, 0x37, 0x39, 0x39};
        QTest::newRow("row commands") << QStringList{"Up", "Shift+Up", "lineUpBlockExtend", "Down", "Shift+Down",
                                                     "lineDownBlockExtend"}
                                      << QList<int>{0x3B, 0x3C, 0x3D, 0x3F, 0x40, 0x41};
        QTest::newRow("moving lines records nothing") << QStringList{"moveSelectedLineDown", "moveSelectedLineUp"}
                                                      << QList<int>{};
    }
    void recordedCodes()
    {
        QFETCH(QStringList, commands);
        QFETCH(QList<int>, codes);
        CodeEdit editor;
        prepare(editor, {QStringLiteral("foo bar"), QStringLiteral("foo bar"), QStringLiteral("foo bar")},
                Position(1, 3));
        keystrokeRecorder().start();
        runAll(editor, commands);
        QCOMPARE(recordedNumbers(), codes);
    }

    void argument_data()
    {
        QTest::addColumn<QString>("setter");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("records");
        QTest::newRow("three") << "setArgument3" << "" << "Argument: 3" << 17 << 3;
        QTest::newRow("digits append") << "setArgument1" << "2" << "Argument: 1" << 8 << 12;
        QTest::newRow("zero clears") << "setArgument0" << "" << "" << 19 << 1;
    }
    void argument()
    {
        QFETCH(QString, setter);
        QFETCH(QString, digits);
        QFETCH(QString, shown);
        QFETCH(int, column);
        QFETCH(int, records);
        CodeEdit editor;
        prepare(editor, {QStringLiteral("0123456789abcdefghij")}, Position(0, 20));
        QSignalSpy messages(&editor, &CodeEdit::message);
        run(editor, setter);
        for (const QChar digit : digits)
            QTest::keyClick(&editor, digit.toLatin1());
        QCOMPARE(editortest::lineTexts(editor), QStringList{"0123456789abcdefghij"});
        keystrokeRecorder().start();
        run(editor, QStringLiteral("Left"));
        QCOMPARE(inspect(editor).caret().position(), Position(0, column));
        QCOMPARE(recordedNumbers(), QList<int>(records, 0x31));
        QCOMPARE(messages.isEmpty(), shown.isEmpty());
        if (!shown.isEmpty())
            QCOMPARE(messages.first().first().toString(), shown);
        // The command took the argument: the next step is a single one and a
        // digit is typed again.
        QCOMPARE(inspect(editor).fields().argument, 0);
        QTest::keyClick(&editor, '7');
        QCOMPARE(inspect(editor).buffer().lineAt(0)->text.count(QLatin1Char('7')), 2);
    }

    void losingTheFocusClearsTheArgument()
    {
        CodeEdit editor;
        prepare(editor, {QStringLiteral("abc")}, Position(0, 3));
        run(editor, QStringLiteral("setArgument4"));
        QFocusEvent focusOut(QEvent::FocusOut);
        QApplication::sendEvent(&editor, &focusOut);
        QCOMPARE(inspect(editor).fields().argument, 0);
        QTest::keyClick(&editor, '5');   // typed, not a digit of an argument
        QCOMPARE(editortest::lineTexts(editor), QStringList{"abc5"});
    }

    void argumentDigitsStopShortOfOverflow()
    {
        CodeEdit editor;
        prepare(editor, {QStringLiteral("abc")});
        run(editor, QStringLiteral("setArgument9"));
        for (int digit = 0; digit < 12; ++digit)
            QTest::keyClick(&editor, '9');
        QCOMPARE(inspect(editor).fields().argument, 999999999);
        QCOMPARE(editortest::lineTexts(editor), QStringList{"abc"});
    }

    void deleteWords_data()
    {
        QTest::addColumn<Position>("start");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Position>("caret");
        QTest::addColumn<QList<int>>("codes");
        QTest::newRow("left at the end") << Position(0, 7) << "Ctrl+Backspace" << QStringList{"foo ", "x"}
                                         << Position(0, 4) << QList<int>{0x09, 0x38};
        QTest::newRow("right at the start") << Position(0, 0) << "Ctrl+Del" << QStringList{"bar", "x"}
                                            << Position(0, 0) << QList<int>{0x0A, 0x3A};
        QTest::newRow("left at column 0 joins") << Position(1, 0) << "Ctrl+Backspace" << QStringList{"foo x"}
                                                << Position(0, 4) << QList<int>{0x09, 0x38};
        QTest::newRow("left at the document start") << Position(0, 0) << "Ctrl+Backspace"
                                                    << QStringList{"foo bar", "x"} << Position(0, 0) << QList<int>{};
        QTest::newRow("right at the document end") << Position(1, 1) << "Ctrl+Del" << QStringList{"foo bar", "x"}
                                                   << Position(1, 1) << QList<int>{};
    }
    void deleteWords()
    {
        QFETCH(Position, start);
        QFETCH(QString, command);
        QFETCH(QStringList, lines);
        QFETCH(Position, caret);
        QFETCH(QList<int>, codes);
        CodeEdit editor;
        const QStringList before{QStringLiteral("foo bar"), QStringLiteral("x")};
        prepare(editor, before, start);
        keystrokeRecorder().start();
        run(editor, command);
        QCOMPARE(editortest::lineTexts(editor), lines);
        QCOMPARE(inspect(editor).caret().position(), caret);
        QCOMPARE(recordedNumbers(), codes);
        if (codes.isEmpty()) {
            QVERIFY(inspect(editor).document().undoHistory().undoSteps().empty());
            return;
        }
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().size(), std::size_t(1));
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().front()->kind, 3);
        QVERIFY(!editor.hasSelection());
        editor.undo();
        QCOMPARE(editortest::lineTexts(editor), before);
    }

    void deleteWordsLeaveReadOnlyDocument()
    {
        CodeEdit editor;
        prepare(editor, {QStringLiteral("foo bar")}, Position(0, 7));
        editor.setModState(Edit::NeverEditable);
        keystrokeRecorder().start();
        run(editor, QStringLiteral("Ctrl+Backspace"));
        run(editor, QStringLiteral("Ctrl+Del"));
        QCOMPARE(editortest::lineTexts(editor), QStringList{"foo bar"});
        QVERIFY(keystrokeRecorder().keystrokes().isEmpty());
        QVERIFY(inspect(editor).document().undoHistory().undoSteps().empty());
    }

    void deleteWordTakesTheSelectionFirst()
    {
        CodeEdit editor;
        prepare(editor, {QStringLiteral("one two three")}, Position(0, 13));
        runAll(editor, {QStringLiteral("Shift+Left"), QStringLiteral("Shift+Left")});   // "ee"
        run(editor, QStringLiteral("Ctrl+Backspace"));
        QCOMPARE(editortest::lineTexts(editor), QStringList{"one two "});
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().size(), std::size_t(1));
    }

    void playBack()
    {
        const QStringList start{QStringLiteral("alpha beta"), QStringLiteral("\tgamma delta"),
                                QStringLiteral("epsilon")};
        CodeEdit recorded;
        prepare(recorded, start, Position(0, 0));
        keystrokeRecorder().start();
        runAll(recorded, {"Alt+Right", "Shift+Alt+Right", "X", "Down", "Left", "Right", "Ctrl+Backspace",
                          "lineDownChunk", "Y", "Shift+Left", "Up", "Alt+Left", "Z", "charRightBlockExtend"});
        keystrokeRecorder().stop();
        QVERIFY(recordedNumbers().contains(134));
        QVERIFY(recordedNumbers().contains(0x09));

        CodeEdit replayed;
        prepare(replayed, start, Position(0, 0));
        inspect(replayed).commandOperations().playMacro();
        QCOMPARE(editortest::lineTexts(replayed), editortest::lineTexts(recorded));
        QCOMPARE(inspect(replayed).caret().position(), inspect(recorded).caret().position());
        QCOMPARE(inspect(replayed).caret().selectionMode(), inspect(recorded).caret().selectionMode());
    }

    // Deleting a word records its own number and that of the word step it
    // runs; the play-back runs the deletion once and not the step again.
    void playBackOfWordDeletion()
    {
        const QStringList start{QStringLiteral("foo bar baz")};
        CodeEdit recorded;
        prepare(recorded, start, Position(0, 11));
        keystrokeRecorder().start();
        run(recorded, QStringLiteral("Ctrl+Backspace"));
        keystrokeRecorder().stop();
        QCOMPARE(recordedNumbers(), (QList<int>{0x09, 0x38}));

        CodeEdit replayed;
        prepare(replayed, start, Position(0, 11));
        inspect(replayed).commandOperations().playMacro();
        QCOMPARE(editortest::lineTexts(replayed), QStringList{"foo bar "});
        QCOMPARE(inspect(replayed).caret().position(), Position(0, 8));
        QVERIFY(!replayed.hasSelection());
        QCOMPARE(inspect(replayed).document().undoHistory().undoSteps().size(), std::size_t(1));
    }

    void nothingPlaysWhileRecording_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::newRow("recording") << false;
        QTest::newRow("paused") << true;
    }
    void nothingPlaysWhileRecording()
    {
        QFETCH(bool, paused);
        CodeEdit recorded;
        prepare(recorded, {QStringLiteral("abc")});
        keystrokeRecorder().start();
        runAll(recorded, {"Right", "X"});
        keystrokeRecorder().stop();
        keystrokeRecorder().start();   // forgets and records anew
        QVERIFY(keystrokeRecorder().keystrokes().isEmpty());
        runAll(recorded, {"Y"});
        if (paused)
            keystrokeRecorder().pause();
        CodeEdit other;
        prepare(other, {QStringLiteral("abc")});
        inspect(other).commandOperations().playMacro();
        QCOMPARE(editortest::lineTexts(other), QStringList{"abc"});
        QCOMPARE(inspect(other).caret().position(), Position(0, 0));
    }

    // A number of a command the editor does not offer is passed over.
    void playBackSkipsUnknownCommands()
    {
        CodeEdit editor;
        prepare(editor, {QStringLiteral("abc")});
        keystrokeRecorder().start();
        recordMacroCommand(23);    // a command not built here
        recordMacroCommand(0);     // the empty item
        recordMacroCommand(0x34);  // charRight
        recordMacroText(134, QStringLiteral("!"));
        keystrokeRecorder().stop();
        inspect(editor).commandOperations().playMacro();
        QCOMPARE(editortest::lineTexts(editor), QStringList{"a!bc"});
    }
};


TESSARY_GUI_TEST_MAIN(MovementTest)
#include "tst_movement.moc"
