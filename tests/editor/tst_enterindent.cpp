// Enter and the line-break commands by key presses: the indentation of the
// indent modes (none, like the line above, smart from the parser's nesting),
// virtual space after Enter, overwrite mode, breaking a line, surrounding a
// word, the numeric argument and the word around the caret.

#include "editor/core/codeedit.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/keyboardtest.h"
#include "tests/editor/testparser.h"
#include "tests/guitest.h"

namespace {

using keyboardtest::Position;

// The test parser with smart indentation: its braces give the nesting.
class SmartParser : public editortest::TestParser
{
public:
    // Returning true lets indent mode 2 take the depth from the braces; with no parser set, that
    // mode copies the line above, as smartWithoutParserIndents() shows.
    bool supportsSmartIndent() const override { return true; }
};

} // namespace

// Each test builds its own CodeEdit, drives it with key presses and reads the lines, the caret and
// the undo steps back through inspect(). Positions are line and column, both counted from 0.
class EnterIndentTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so a row starts
    // from the same shared state in whatever order the rows run.
    void init() { keyboardtest::resetShared(); }

    // The mode column is the raw indentMode value: 0 for none, 1 for the indentation of the line
    // above, 2 for smart. Here lines and start describe the editor before Return, result and caret
    // after it.
    void enter_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Position>("start");
        QTest::addColumn<QStringList>("result");
        QTest::addColumn<Position>("caret");
        const QStringList foobar{QStringLiteral("    foobar")};
        // Column 7 lies behind four blanks and "foo". "bar" goes down, gets the four blanks of the
        // line above, and the caret stands in front of it at column 4.
        QTest::newRow("indent: split keeps the indentation")
            << 1 << foobar << Position(0, 7) << QStringList{"    foo", "    bar"} << Position(1, 4);
        // The break at column 2 leaves two blanks above and takes "  foobar" down. Two more blanks
        // are copied in front of it, which makes four again, and the caret stops after the copied
        // ones.
        QTest::newRow("indent: inside the leading white space")
            << 1 << foobar << Position(0, 2) << QStringList{"  ", "    foobar"} << Position(1, 2);
        // The new line stays empty although the caret is at column 8: no blanks are written until
        // something is typed there.
        QTest::newRow("indent: at the end, nothing inserted")
            << 1 << QStringList{"        x"} << Position(0, 9) << QStringList{"        x", ""} << Position(1, 8);
        // The caret line has no indentation of its own, so the four columns come from the line
        // with text above it.
        QTest::newRow("indent: empty line below an indented one")
            << 1 << QStringList{"    abc", ""} << Position(1, 0) << QStringList{"    abc", "", ""} << Position(2, 4);
        QTest::newRow("none: only the line break")
            << 0 << foobar << Position(0, 7) << QStringList{"    foo", "bar"} << Position(1, 0);
        // The test presses Shift+Right three times for this row, which selects "bcd" from column
        // 3. Return removes it and then breaks between "a" and "ef".
        QTest::newRow("a selection goes first")
            << 1 << QStringList{"  abcdef"} << Position(0, 3) << QStringList{"  a", "  ef"} << Position(1, 2);
    }
    void enter()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, lines);
        QFETCH(Position, start);
        QFETCH(QStringList, result);
        QFETCH(Position, caret);
        CodeEdit editor;
        inspect(editor).fields().options.indentMode = mode;
        keyboardtest::prepare(editor, lines, start);
        // The row is recognised by its name. Renamed in one place only, it would run without the
        // selection and give "  bcdef" as its second line.
        if (QTest::currentDataTag() == QLatin1String("a selection goes first")) {
            keyboardtest::press(editor, QStringLiteral("Shift+Right"));
            keyboardtest::press(editor, QStringLiteral("Shift+Right"));
            keyboardtest::press(editor, QStringLiteral("Shift+Right"));
        }
        keyboardtest::press(editor, QStringLiteral("Return"));
        QCOMPARE(editortest::lineTexts(editor), result);
        QCOMPARE(inspect(editor).caret().position(), caret);
        // One undo step brings the line back.
        editor.undo();
        QCOMPARE(editortest::lineTexts(editor), lines);
    }

    // The caret stands in virtual space until text is typed there.
    void typingInVirtualSpace()
    {
        CodeEdit editor;
        keyboardtest::prepare(editor, {QStringLiteral("        x")}, Position(0, 9));
        keyboardtest::press(editor, QStringLiteral("Return"));
        QCOMPARE(inspect(editor).caret().position(), Position(1, 8));
        keyboardtest::type(editor, QStringLiteral("y"));
        // The eight blanks became real text together with the typed letter; before that the second
        // line was empty.
        QCOMPARE(editortest::lineTexts(editor), (QStringList{"        x", "        y"}));
    }

    // In overwrite mode Return is a caret movement: it changes no text and leaves no undo step.
    void overwriteModeMovesOnly()
    {
        CodeEdit editor;
        keyboardtest::prepare(editor, {QStringLiteral("    abc"), QStringLiteral("def")}, Position(0, 5));
        keyboardtest::press(editor, QStringLiteral("Ins"));
        QVERIFY(editor.overwriteMode());
        keyboardtest::press(editor, QStringLiteral("Return"));
        QCOMPARE(editortest::lineTexts(editor), (QStringList{"    abc", "def"}));
        // The caret takes the four columns of the line it left, although "def" ends at column 3,
        // so it stands in virtual space.
        QCOMPARE(inspect(editor).caret().position(), Position(1, 4));
        QVERIFY(inspect(editor).document().undoHistory().undoSteps().empty());
        // Ins toggles the mode, so a second press leaves overwrite mode again.
        keyboardtest::press(editor, QStringLiteral("Ins"));
    }

    // Smart indentation from the braces: Enter after an opening brace
    // indents one level more; typing the closing brace takes it back.
    void smartIndentation()
    {
        // Declared before the editor, the parser is destroyed after it, so the editor's pointer
        // cannot outlive the object.
        SmartParser parser;
        CodeEdit editor;
        inspect(editor).fields().options.indentMode = 2;
        keyboardtest::prepare(editor, {QStringLiteral("    if (x) {")}, Position(0, 12));
        editor.setParser(&parser);
        keyboardtest::press(editor, QStringLiteral("Return"));
        // The line above is indented by 4 and its open brace adds one level of 4, which gives
        // column 8.
        QCOMPARE(inspect(editor).caret().position(), Position(1, 8));
        // The caret waits in virtual space at column 8. Typing the brace must place it at column
        // 4, under the "if", with the caret right behind it at column 5.
        keyboardtest::type(editor, QStringLiteral("}"));
        QCOMPARE(editortest::lineTexts(editor), (QStringList{"    if (x) {", "    }"}));
        QCOMPARE(inspect(editor).caret().position(), Position(1, 5));
        // Inside the block again: Enter on a plain line keeps its depth.
        editor.setCaretPosition(Position(0, 12));
        // The caret is behind the opening brace again, so this Return puts a new line between the
        // two braces. "a;" lands at column 8, and the next Return has no brace to react to and
        // stays at 8.
        keyboardtest::press(editor, QStringLiteral("Return"));
        keyboardtest::type(editor, QStringLiteral("a;"));
        keyboardtest::press(editor, QStringLiteral("Return"));
        QCOMPARE(inspect(editor).caret().position(), Position(2, 8));
        editor.setParser(nullptr);
    }

    // Without a smart parser the smart mode indents like the line above.
    void smartWithoutParserIndents()
    {
        CodeEdit editor;
        inspect(editor).fields().options.indentMode = 2;
        keyboardtest::prepare(editor, {QStringLiteral("    if (x) {")}, Position(0, 12));
        keyboardtest::press(editor, QStringLiteral("Return"));
        // The same line gave column 8 with SmartParser; here only its own four blanks count.
        QCOMPARE(inspect(editor).caret().position(), Position(1, 4));
    }

    // The caret starts at column 5, between "abc" and "def", in each row.
    void lineCommands_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("result");
        QTest::addColumn<Position>("caret");
        // The text breaks as with Return, but the caret stays at the end of the first half instead
        // of going down.
        QTest::newRow("break line keeps the caret") << "Ctrl+Return" << QStringList{"  abc", "  def"}
                                                    << Position(0, 5);
        // The line is not split: an empty one is added below, with the caret in virtual space at
        // the copied indentation of 2.
        QTest::newRow("line below") << "Shift+Return" << QStringList{"  abcdef", ""} << Position(1, 2);
        QTest::newRow("line above") << "Ctrl+Shift+Return" << QStringList{"", "  abcdef"} << Position(0, 0);
    }
    void lineCommands()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, result);
        QFETCH(Position, caret);
        CodeEdit editor;
        keyboardtest::prepare(editor, {QStringLiteral("  abcdef")}, Position(0, 5));
        keystrokeRecorder().start();
        keyboardtest::press(editor, key);
        keystrokeRecorder().stop();
        QCOMPARE(editortest::lineTexts(editor), result);
        QCOMPARE(inspect(editor).caret().position(), caret);
        // One item: the inner Enter and moves are not recorded.
        QCOMPARE(keystrokeRecorder().keystrokes().size(), 1);
        // The text change and the caret moves of one command must be undone together.
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().size(), std::size_t(1));
    }

    void surround_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caret");
        // The whole word is enclosed, not only the part behind the caret. The caret keeps its
        // place between "f" and "o", which the opening text shifts from 1 to 2.
        QTest::newRow("around the word at the caret") << "foo bar" << 1 << "(foo) bar" << 2;
        // Column 4 is between the two blanks and touches no word, so both texts go in at the
        // caret, which ends between them at 5.
        QTest::newRow("on white space between the texts") << "foo  bar" << 4 << "foo () bar" << 5;
    }
    void surround()
    {
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(QString, result);
        QFETCH(int, caret);
        CodeEdit editor;
        keyboardtest::prepare(editor, {line}, Position(0, column));
        editor.surround(QStringLiteral("("), QStringLiteral(")"));
        QCOMPARE(editortest::lineTexts(editor), QStringList{result});
        QCOMPARE(inspect(editor).caret().position(), Position(0, caret));
        QVERIFY(!editor.hasSelection());
        // Opening and closing text are two insertions but one undo step.
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().size(), std::size_t(1));
    }

    // Surround does nothing while a recording runs.
    void surroundWhileRecording()
    {
        CodeEdit editor;
        keyboardtest::prepare(editor, {QStringLiteral("foo")}, Position(0, 1));
        keystrokeRecorder().start();
        editor.surround(QStringLiteral("("), QStringLiteral(")"));
        // The recorder is reached through a function and not owned by this editor, so the
        // recording has to be ended here.
        keystrokeRecorder().cancel();
        QCOMPARE(editortest::lineTexts(editor), QStringList{"foo"});
    }

    void wordAroundCaret_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("word");
        // Digits and the underscore belong to the word, the dot ends it: columns 2 to 7 are
        // "foo_1".
        QTest::newRow("inside") << "a foo_1.b" << 4 << "foo_1";
        QTest::newRow("at the end of a word") << "foo bar" << 3 << "foo";
        // Column 4 is directly in front of "bar", yet no word is found: a word that only begins at
        // the caret does not count, while one that ends there does.
        QTest::newRow("after a space") << "foo bar" << 4 << "";
        QTest::newRow("letters beyond ASCII") << QStringLiteral("x größe") << 4 << QStringLiteral("größe");
        QTest::newRow("beyond the line") << "foo" << 9 << "";
    }
    void wordAroundCaret()
    {
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(QString, word);
        CodeEdit editor;
        // Without virtual space the caret could not stand at column 9 of a line with three
        // letters.
        inspect(editor).fields().options.virtualSpace = true;
        keyboardtest::prepare(editor, {line}, Position(0, column));
        // The odd start values show what the call writes: without a word the text is emptied, but
        // start must still be -7.
        QString text = QStringLiteral("stale");
        int start = -7;
        int end = -7;
        // The end is exclusive, so end - start is the length of the word.
        const bool found = inspect(editor).commandOperations().wordAroundCaret(text, start, end);
        QCOMPARE(text, word);
        QCOMPARE(found, !word.isEmpty());
        if (found)
            QCOMPARE(line.mid(start, end - start), word);
        else
            QCOMPARE(start, -7);
    }

    // The argument repeats the next command: three lines go, one undo step
    // each, and the argument is spent.
    void argumentRepeatsDeleteLine()
    {
        CodeEdit editor;
        keyboardtest::prepare(editor, editortest::numberedTexts(5), Position(1, 2));
        editor.setArgument3();
        editor.deleteLine();
        QCOMPARE(editortest::lineTexts(editor), (QStringList{"line 0", "line 4"}));
        // 0 means that no argument is pending; a value left here would repeat the next command
        // too.
        QCOMPARE(inspect(editor).fields().argument, 0);
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().size(), std::size_t(3));
    }

    void argumentMessage()
    {
        CodeEdit editor;
        QStringList messages;
        connect(&editor, &CodeEdit::message, this, [&messages](const QString &text) { messages.append(text); });
        editor.setArgument3();
        // Digits do not add up to a number: 3 followed by 0 gives 0, not 30, and clearing the
        // argument sends no message.
        editor.setArgument0();
        QCOMPARE(messages, QStringList{"Argument: 3"});
        QCOMPARE(inspect(editor).fields().argument, 0);
    }
};

TESSARY_GUI_TEST_MAIN(EnterIndentTest)
#include "tst_enterindent.moc"
