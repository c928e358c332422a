// Keyboard input driven by key presses on the editor's view: snippet places,
// automatic surround and comment, the grouping of typed characters into undo
// steps, the suggestion popup's keys, Escape, control characters, a recorded
// session played back, the command-enabled table, long input-method text and
// the deletion of an editor during the host's nested event processing.

#include "editor/commands/editorpopup.h"
#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/keyboardtest.h"
#include "tests/editor/stubsuggestions.h"
#include "tests/guitest.h"

#include <QInputMethodEvent>

namespace {

using keyboardtest::None;
using keyboardtest::Position;
using Ends = QPair<Position, Position>;

using editortest::StubPopup;

// An editor that offers Copy Link (bound to a key here), which only records
// its number and counts its runs.
class LinkEditor : public CodeEdit
{
    Q_OBJECT
public:
    // The binding maps the key code combined with its modifiers to a slot signature. The leading 1
    // is what Qt's SLOT() macro puts before a slot's name, and the slot is found by that name, so
    // renaming copyLink() means changing this string too.
    LinkEditor() { fields.keyBindings.insert(int(Qt::Key_L) | int(Qt::ControlModifier | Qt::ShiftModifier), "1copyLink()"); }
public Q_SLOTS:
    // Recording the number is what lets a played-back session reach this slot again. The counter
    // rises in both cases, so typed and played runs can be told apart from the totals.
    void copyLink()
    {
        recordMacroCommand(23);
        ++copiedLinks;
    }

public:
    int copiedLinks = 0;
};

// Annotations are created on first use, as a line may have none. The line owns the added place;
// start and length are columns. The tests use length 0 with the value 2147483647 for a final
// place.
void addSnippetPlace(CodeEditLine *line, int start, int length, int value)
{
    if (!line->annotations)
        line->annotations = std::make_unique<CodeEditLineAnnotations>();
    line->annotations->items.push_back(std::make_unique<CodeEditLineSnippetAnnotation>(start, length, value));
}

using keyboardtest::recordedNumbers;

} // namespace

// The tests send key events to the editor's current view, or to the editor itself, and then read
// the lines, the caret and the undo history through the inspector. An editor lives for one test or
// one data row, but the settings, the recorder and the suggestion popup outlive it. init() and
// cleanup() bring those back to a known state, and a test that needs another setting changes it
// after init().
class KeyboardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_settings = std::make_unique<editortest::TemporarySettings>(); }
    void init()
    {
        // Runs before each data row as well, so a setting or a recording from one row cannot reach
        // the next. The settings below are those that single tests override: surround and comment
        // off, selection key 0, undo mode 1.
        keyboardtest::resetShared();
        editortest::setSetting("Text Editor/Auto Surround", QStringLiteral("false"));
        editortest::setSetting("Text Editor/Auto Comment", QStringLiteral("false"));
        keyboardtest::setChoice("Text Editor/Suggestion Selection Key", 0);
        keyboardtest::setChoice("Text Editor/Undo Mode", 1);
    }
    // Called after failed tests too. The suggestion tests leave their stub in the shared slot, and
    // it would take the keys of the next test.
    void cleanup() { closeEditorPopup(); }

    // Places at 4 and 10: Tab goes to the next one after the caret (or the
    // selection's start), wrapping; Shift+Tab to the one before, wrapping.
    void snippetPlaces_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<Ends>("selection");
        // The caret starts on the place at 4, so the next one after it is 10. The whole place is
        // selected, one character long, hence columns 10 to 11.
        QTest::newRow("tab from 4 to 10") << QStringList{"Tab"} << Ends{Position(0, 10), Position(0, 11)};
        // After the first Tab the selection starts at 10, and no place lies beyond that, so the
        // search wraps to the first one.
        QTest::newRow("tab again wraps to 4") << QStringList{"Tab", "Tab"} << Ends{Position(0, 4), Position(0, 5)};
        // No place lies before column 4, so going back wraps to the last one.
        QTest::newRow("shift tab from 4 wraps to 10") << QStringList{"Shift+Backtab"}
                                                      << Ends{Position(0, 10), Position(0, 11)};
    }
    void snippetPlaces()
    {
        QFETCH(QStringList, keys);
        QFETCH(Ends, selection);
        CodeEdit editor;
        keyboardtest::prepare(editor, {QStringLiteral("for (a; b; c) x")}, Position(0, 4));
        CodeEditLine *line = inspect(editor).buffer().lineAt(0);
        addSnippetPlace(line, 4, 1, 0);
        addSnippetPlace(line, 10, 1, 0);
        // Tab moves between places while this field points at the line that holds them. The line
        // still belongs to the buffer.
        inspect(editor).fields().snippetLine = line;
        for (const QString &key : keys) {
            // Qt delivers Shift+Tab as the key Backtab with Shift, so this entry is sent directly
            // and not as a Tab with a modifier.
            if (key == QLatin1String("Shift+Backtab"))
                QTest::keyClick(inspect(editor).fields().currentView, Qt::Key_Backtab, Qt::ShiftModifier);
            else
                keyboardtest::press(editor, key);
        }
        QCOMPARE(keyboardtest::selection(editor), selection);
        // Moving between places must not type anything: a Tab that reached the key map would have
        // put blanks into the line.
        QCOMPARE(editortest::lineTexts(editor), QStringList{"for (a; b; c) x"});
    }

    // The final place puts the caret there and ends the snippet.
    void snippetFinalPlace()
    {
        CodeEdit editor;
        keyboardtest::prepare(editor, {QStringLiteral("f(a) ")}, Position(0, 2));
        CodeEditLine *line = inspect(editor).buffer().lineAt(0);
        // The line is five characters long, so column 5 is its end. An empty place there leaves a
        // bare caret and no selection.
        addSnippetPlace(line, 5, 0, 2147483647);
        inspect(editor).fields().snippetLine = line;
        keyboardtest::press(editor, QStringLiteral("Tab"));
        QCOMPARE(inspect(editor).caret().position(), Position(0, 5));
        // With the field cleared, a further Tab is an ordinary key again.
        QCOMPARE(inspect(editor).fields().snippetLine, nullptr);
    }

    void autoSurroundAndComment_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QChar>("key");
        QTest::addColumn<QString>("result");
        // The closing character works like the opening one: the pair is put round the selection in
        // the right order, and the text does not start with a closing parenthesis.
        QTest::newRow("closing parenthesis surrounds") << "Text Editor/Auto Surround" << QChar(')') << "x (bc) y";
        QTest::newRow("opening brace surrounds") << "Text Editor/Auto Surround" << QChar('{') << "x {bc} y";
        // The setting is on here too, but a letter has no partner, so it replaces the selection as
        // usual.
        QTest::newRow("a letter replaces") << "Text Editor/Auto Surround" << QChar('a') << "x a y";
        // An empty setting name leaves both options off, as init() set them.
        QTest::newRow("surround off: replaces") << "" << QChar(')') << "x ) y";
        // The comment command toggles line comments; the text is never
        // replaced by the slash.
        QTest::newRow("slash with auto comment") << "Text Editor/Auto Comment" << QChar('/') << "//x bc y";
    }
    void autoSurroundAndComment()
    {
        QFETCH(QString, setting);
        QFETCH(QChar, key);
        QFETCH(QString, result);
        if (!setting.isEmpty())
            editortest::setSetting(setting.toLatin1().constData(), QStringLiteral("true"));
        CodeEdit editor;
        keyboardtest::prepare(editor, {QStringLiteral("x bc y")}, Position(0, 2));
        // Two steps from column 2 select "bc", which is what each expected result surrounds,
        // replaces or keeps.
        keyboardtest::press(editor, QStringLiteral("Shift+Right"));
        keyboardtest::press(editor, QStringLiteral("Shift+Right"));
        QTest::keyClick(inspect(editor).fields().currentView, key.toLatin1());
        QCOMPARE(editortest::lineTexts(editor), QStringList{result});
    }

    void undoGrouping_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("steps");
        // Typing "ab cd" gives five steps when nothing is joined. In mode 1 the blank opens a
        // second step, which "cd" then joins, so the steps are "ab" and " cd". In mode 2 all five
        // characters share one.
        QTest::newRow("never joined") << 0 << 5;
        QTest::newRow("a space starts a step") << 1 << 2;
        QTest::newRow("always joined") << 2 << 1;
    }
    void undoGrouping()
    {
        QFETCH(int, mode);
        QFETCH(int, steps);
        keyboardtest::setChoice("Text Editor/Undo Mode", mode);
        CodeEdit editor;
        keyboardtest::prepare(editor, {QString()});
        keyboardtest::type(editor, QStringLiteral("ab cd"));
        QCOMPARE(editortest::lineTexts(editor), QStringList{"ab cd"});
        QCOMPARE(int(inspect(editor).document().undoHistory().undoSteps().size()), steps);
        editor.undo();
        // One undo takes back the last step: " cd" in mode 1, everything in mode 2, and the single
        // "d" in mode 0.
        QCOMPARE(editortest::lineTexts(editor), QStringList{mode == 1 ? "ab" : mode == 2 ? "" : "ab c"});
        // Whatever the size of the steps, undoing the rest must end at the empty line the test
        // began with.
        editor.undoAll();
        QCOMPARE(editortest::lineTexts(editor), QStringList{QString()});
    }

    // A caret moved away and back, or something to redo, ends the group.
    void noJoinAfterAMoveOrWithRedo()
    {
        // Mode 2 joins whatever it can, so a second step in this test can come only from the moved
        // caret or from the redo.
        keyboardtest::setChoice("Text Editor/Undo Mode", 2);
        CodeEdit editor;
        keyboardtest::prepare(editor, {QString()});
        keyboardtest::type(editor, QStringLiteral("ab"));
        keyboardtest::press(editor, QStringLiteral("Left"));
        keyboardtest::type(editor, QStringLiteral("c"));
        // Left put the caret at column 1, so "c" lands between "a" and "b" and begins a step of
        // its own.
        QCOMPARE(editortest::lineTexts(editor), QStringList{"acb"});
        QCOMPARE(int(inspect(editor).document().undoHistory().undoSteps().size()), 2);
        editor.undo();
        keyboardtest::type(editor, QStringLiteral("d"));
        // The undo took "c" back and left one step, "ab". Had "d" joined it, the count would be 1;
        // with something to redo it starts a new step, so there are two.
        QCOMPARE(int(inspect(editor).document().undoHistory().undoSteps().size()), 2);
    }

    void specialTexts_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("result");
        // The event carries a plain blank, but this chord types a middle dot in its place.
        QTest::newRow("shift control space") << int(Qt::Key_Space) << " " << int(Qt::ShiftModifier | Qt::ControlModifier)
                                             << QStringLiteral("\u00B7");
        // Alt alone does not turn a printable character into a command: the sharp s goes in as it
        // came.
        QTest::newRow("alt sharp s") << int(Qt::Key_ssharp) << QStringLiteral("\u00DF") << int(Qt::AltModifier)
                                     << QStringLiteral("\u00DF");
        // A chord nothing binds types no control character: the user meant
        // a command and would never see what went in.
        const int controlAlt = int(Qt::ControlModifier | Qt::AltModifier);
        const int control = int(Qt::ControlModifier);
        QTest::newRow("control a ignored") << int(Qt::Key_A) << QStringLiteral("\x01") << control << QString();
        QTest::newRow("control q ignored") << int(Qt::Key_Q) << QStringLiteral("\x11") << control << QString();
        QTest::newRow("control alt a ignored") << int(Qt::Key_A) << QStringLiteral("\x01") << controlAlt << QString();
        QTest::newRow("control alt q ignored") << int(Qt::Key_Q) << QStringLiteral("\x11") << controlAlt << QString();
        QTest::newRow("control alt y ignored") << int(Qt::Key_Y) << QStringLiteral("\x19") << controlAlt << QString();
        QTest::newRow("control alt d ignored") << int(Qt::Key_D) << QStringLiteral("\x04") << controlAlt << QString();
        // A line feed is a control character as well. If it were typed, the result would be two
        // lines and not one empty one.
        QTest::newRow("control alt j breaks no line") << int(Qt::Key_J) << QStringLiteral("\n") << controlAlt
                                                      << QString();
        // The delete character 0x7F lies above the printable ASCII range, so a test for codes
        // below the blank would miss it.
        QTest::newRow("control shift ? types no delete") << int(Qt::Key_Question) << QStringLiteral("\x7f")
                                                         << int(Qt::ControlModifier | Qt::ShiftModifier) << QString();
        // Where Control and Alt stand for AltGr, its characters are typed.
        QTest::newRow("control alt @ typed") << int(Qt::Key_At) << QStringLiteral("@") << controlAlt
                                             << QStringLiteral("@");
        // No modifier is held here, so it is the character itself, an escape code, that keeps the
        // text out of the document.
        QTest::newRow("an unbound special key") << int(Qt::Key_F13) << QStringLiteral("\x1b") << 0 << QString();
    }
    void specialTexts()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(QString, result);
        CodeEdit editor;
        keyboardtest::prepare(editor, {QString()});
        // The event is built by hand because the rows need key, modifiers and text in combinations
        // that a simulated click would not produce by itself.
        QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QCoreApplication::sendEvent(inspect(editor).fields().currentView, &event);
        QCOMPARE(editortest::lineTexts(editor), QStringList{result});
        // What is not typed goes on to the parents (the main window's keys).
        QCOMPARE(event.isAccepted(), !result.isEmpty());
    }

    // Five rows, row 2 current: paging by ten lands on row 2 again.
    void suggestionPaging_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("row");
        // Moving wraps round the five rows: 2 + 10 = 12 leaves 2 after division by 5, and 2 - 10 =
        // -8 comes to 2 as well. Stopping at the ends would give rows 4 and 0.
        QTest::newRow("page down") << "PgDown" << 2;
        QTest::newRow("page up") << "PgUp" << 2;
        QTest::newRow("down") << "Down" << 3;
        QTest::newRow("up") << "Up" << 1;
        QTest::newRow("home") << "Home" << 0;
        QTest::newRow("end") << "End" << 4;
    }
    void suggestionPaging()
    {
        QFETCH(QString, key);
        QFETCH(int, row);
        CodeEdit editor;
        keyboardtest::prepare(editor, {QStringLiteral("abc"), QStringLiteral("def")}, Position(0, 1));
        auto *popup = new StubPopup;
        popup->current = 2;
        editorPopup() = popup;
        keyboardtest::press(editor, key);
        QCOMPARE(popup->current, row);
        // The keys went to the list, not to the caret.
        QCOMPARE(inspect(editor).caret().position(), Position(0, 1));
    }

    void suggestionSelectionKey_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("result");
        // With setting 1, Return is not a selection key: it breaks the line as if no popup were
        // open.
        QTest::newRow("key 1: Return goes to the key map") << 1 << "Return" << QStringList{"ab", ""};
        // No row is current, yet Tab takes the first one. The stub's text is added at the caret,
        // after "ab".
        QTest::newRow("key 1: Tab takes the first row") << 1 << "Tab" << QStringList{"abitem0"};
        // With setting 0, Return accepts a suggestion if a row is current. None is, so the key
        // falls through and breaks the line.
        QTest::newRow("key 0: Return without a current row") << 0 << "Return" << QStringList{"ab", ""};
        // Under setting 0, Tab is not a selection key and indents from column 2 with two blanks.
        QTest::newRow("key 0: Tab goes to the key map") << 0 << "Tab" << QStringList{"ab  "};
    }
    void suggestionSelectionKey()
    {
        QFETCH(int, setting);
        QFETCH(QString, key);
        QFETCH(QStringList, result);
        keyboardtest::setChoice("Text Editor/Suggestion Selection Key", setting);
        CodeEdit editor;
        inspect(editor).fields().options.indentMode = 0;
        keyboardtest::prepare(editor, {QStringLiteral("ab")}, Position(0, 2));
        // Unlike in the paging test, no current row is set on the stub, and the expected results
        // depend on that.
        editorPopup() = new StubPopup;
        keyboardtest::press(editor, key);
        QCOMPARE(editortest::lineTexts(editor), result);
    }

    void escapeWithBlockSelections_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<bool>("kept");
        // Both steps go right, so the block covers columns 1 to 3 of one line, and Escape leaves
        // it alone.
        QTest::newRow("on one line kept") << QStringList{"charRightBlockExtend", "charRightBlockExtend"} << true;
        // The second step goes down, so the block spans both lines, and Escape drops it.
        QTest::newRow("over two lines dropped") << QStringList{"charRightBlockExtend", "lineDownBlockExtend"} << false;
    }
    void escapeWithBlockSelections()
    {
        QFETCH(QStringList, commands);
        QFETCH(bool, kept);
        CodeEdit editor;
        keyboardtest::prepare(editor, {QStringLiteral("abcd"), QStringLiteral("efgh")}, Position(0, 1));
        keyboardtest::runAll(editor, commands);
        // Without this check the row that expects no selection would also pass if the commands had
        // never made one.
        QVERIFY(editor.hasSelection());
        keyboardtest::press(editor, QStringLiteral("Esc"));
        QCOMPARE(editor.hasSelection(), kept);
    }

    // Forty keys of typing, Copy Link, deletes, moves and Enter; after undoing
    // everything the recording played back gives the same text and caret.
    void recordedSessionPlaysBack()
    {
        const QStringList start{QStringLiteral("alpha beta"), QStringLiteral("    gamma"), QStringLiteral("delta")};
        LinkEditor editor;
        keyboardtest::prepare(editor, start, Position(0, 0));
        // Recording begins after the text and the caret are set, so the recording holds just the
        // session and can be played from the same start.
        keystrokeRecorder().start();
        const QStringList keys{"End", "Return", "x", "y", "Ctrl+Shift+L", "Up", "Home", "Alt+Right", "Ctrl+Delete",
                               "z", "Down", "Down", "End", "Ctrl+Backspace", "q", "Return", "Return", "w",
                               "Ctrl+Home", "Shift+End", "k", "Left", "Right", "Ctrl+Return", "m", "Shift+Return",
                               "Ctrl+Shift+Return", "n", "Ctrl+End", "Alt+Left", "Shift+Alt+Right", "p", "PgUp",
                               "End", "Space", "r", "Alt+Home", "s", "Ctrl+Shift+L", "Return"};
        QCOMPARE(keys.size(), 40);
        for (const QString &key : keys) {
            // One-character entries are typed as text and longer ones are pressed as named keys,
            // which is why the blank is listed as "Space".
            if (key.size() == 1)
                keyboardtest::type(editor, key);
            else
                keyboardtest::press(editor, key);
        }
        // Stopped before the undo below, which would otherwise be part of the recorded session.
        keystrokeRecorder().stop();
        const QStringList text = editortest::lineTexts(editor);
        const Position caret = inspect(editor).caret().position();
        QCOMPARE(editor.copiedLinks, 2);
        QCOMPARE(recordedNumbers().count(23), 2);
        // Each command once: the line commands that run Enter record only
        // their own numbers.
        QCOMPARE(recordedNumbers().count(46), 4);

        editor.undoAll();
        QCOMPARE(editortest::lineTexts(editor), start);
        // Recorded moves are relative to the caret, so it has to be back at (0, 0), where the
        // recording began.
        editor.setCaretPosition(Position(0, 0));
        inspect(editor).commandOperations().playMacro();
        QCOMPARE(editortest::lineTexts(editor), text);
        QCOMPARE(inspect(editor).caret().position(), caret);
        // Undoing does not lower the counter: two typed runs and two played ones make four.
        QCOMPARE(editor.copiedLinks, 4);
    }

    void startingTwiceKeepsTheItems()
    {
        CodeEdit editor;
        keyboardtest::prepare(editor, {QString()});
        keystrokeRecorder().start();
        keyboardtest::type(editor, QStringLiteral("a"));
        keystrokeRecorder().start();
        keyboardtest::type(editor, QStringLiteral("b"));
        // A typed character is recorded under number 134. If the second start() had emptied the
        // recording, a single entry would be left.
        QCOMPARE(recordedNumbers(), (QList<int>{134, 134}));
    }

    void playBackWhileRecordingDoesNothing()
    {
        CodeEdit editor;
        keyboardtest::prepare(editor, {QString()});
        keystrokeRecorder().start();
        keyboardtest::type(editor, QStringLiteral("a"));
        inspect(editor).commandOperations().playMacro();
        keystrokeRecorder().pause();
        // A paused recording still counts as under way. Had either call played it, a second "a"
        // would be in the text.
        inspect(editor).commandOperations().playMacro();
        QCOMPARE(editortest::lineTexts(editor), QStringList{"a"});
    }

    void commandEnabled_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("editReadOnly");
        QTest::addColumn<QList<int>>("enabled");
        QTest::addColumn<QList<int>>("disabled");
        // These numbers are off in all the states below, whereas the "editing" ones need a
        // document that may be changed and the "always" ones do not.
        const QList<int> never{1, 29, 30, 127, 128, 129, 130};
        const QList<int> editing{7, 8, 16, 31, 46, 47, 71, 72, 74, 75, 77, 78, 90, 102, 112, 115, 116, 118, 119, 120,
                                 124, 125};
        const QList<int> always{17, 23, 49, 87, 89, 103, 110, 113, 114, 126, 134};
        // The new editor has no history yet, so the undo and redo numbers 42 to 45 are off
        // although the document is writable.
        QTest::newRow("writable") << 0 << false << (editing + always) << (never + QList<int>{42, 43, 44, 45, 131});
        QTest::newRow("read-only") << 1 << false << always << (never + editing);
        // The option opens a read-only document (state 1) to editing. The next row shows that it
        // does nothing for state 2.
        QTest::newRow("read-only, edit read only") << 1 << true << (editing + always) << never;
        QTest::newRow("never editable") << 2 << true << always << (never + editing);
    }
    void commandEnabled()
    {
        QFETCH(int, state);
        QFETCH(bool, editReadOnly);
        QFETCH(QList<int>, enabled);
        QFETCH(QList<int>, disabled);
        CodeEdit editor;
        editor.setModState(Edit::ModState(state));
        inspect(editor).fields().options.editReadOnly = editReadOnly;
        for (const int number : enabled)
            QVERIFY2(editor.isCommandEnabled(number), qPrintable(QString::number(number)));
        for (const int number : disabled)
            QVERIFY2(!editor.isCommandEnabled(number), qPrintable(QString::number(number)));
    }

    // Undo and redo follow the histories.
    void undoCommandsFollowTheHistory()
    {
        CodeEdit editor;
        keyboardtest::prepare(editor, {QString()});
        keyboardtest::type(editor, QStringLiteral("a"));
        // 42 and 44 depend on there being something to undo, 43 and 45 on there being something to
        // redo.
        QVERIFY(editor.isCommandEnabled(42) && editor.isCommandEnabled(44));
        QVERIFY(!editor.isCommandEnabled(43) && !editor.isCommandEnabled(45));
        editor.undo();
        QVERIFY(!editor.isCommandEnabled(42) && editor.isCommandEnabled(43) && editor.isCommandEnabled(45));
    }

    // Bad input: 10,000 characters committed by an input method are one
    // undo step.
    void longInputMethodText()
    {
        CodeEdit editor;
        keyboardtest::prepare(editor, {QStringLiteral("ab")}, Position(0, 1));
        QInputMethodEvent event;
        event.setCommitString(QString(10000, QLatin1Char('w')));
        QCoreApplication::sendEvent(&editor, &event);
        // The caret was between "a" and "b", so the line holds the 10,000 new characters and the
        // two old ones. The text arrives as one commit, not as key presses.
        QCOMPARE(inspect(editor).buffer().lineAt(0)->text.size(), 10002);
        QCOMPARE(int(inspect(editor).document().undoHistory().undoSteps().size()), 1);
        editor.undo();
        QCOMPARE(editortest::lineTexts(editor), QStringList{"ab"});
    }

    // Tab never moves the focus out of the editor.
    void tabKeepsTheFocus()
    {
        QWidget window;
        auto *editor = new CodeEdit(&window);
        auto *other = new QWidget(&window);
        // A second widget that accepts focus by Tab gives the focus somewhere to go; without it
        // the test would prove nothing.
        other->setFocusPolicy(Qt::StrongFocus);
        window.show();
        editor->setFocus();
        // The wait just gives the window time to become active. Its result is discarded, and the
        // focus check on the next line decides.
        QVERIFY(QTest::qWaitForWindowActive(&window) || true);
        // The focus may sit on a widget inside the editor, so a descendant counts as well as the
        // editor itself.
        QTRY_VERIFY(editor->hasFocus() || editor->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(editor->hasFocus() || editor->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(!other->hasFocus());
    }

    // A deletion asked for while the host runs a nested loop waits for its
    // end and then happens once; the loop is not kept busy by re-posts.
    void deletionWaitsForTheNestedLoop()
    {
        // Allocated without a parent or a smart pointer, because the deletion under test frees it;
        // a second owner would delete it twice. The helper gets the request as a callback and runs
        // it while its nested loop is active, so the pointer must not be used after this call.
        auto *editor = new CodeEdit;
        keyboardtest::verifyDeletedOnceAfterNestedLoop(editor, [editor] { editor->deleteLater(); });
    }

private:
    std::unique_ptr<editortest::TemporarySettings> m_settings;
};

// Both LinkEditor and the test class use Q_OBJECT in this source file, so the .moc include below
// serves the two of them.
TESSARY_GUI_TEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
