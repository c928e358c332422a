// The console's input line through real key events: editing keys, history
// recall at both ends, submission rules, pasting across a carriage return,
// Tab completion and its pop-up, and clear().

#include "console/autocompleteinterface.h"
#include "console/consolewidget.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

#include "tests/console/environmentfixture.h"
#include "tests/guitest.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Names the setting that holds the console's recall list. Both the per-test reset and the history
// tests look it up by this key, so they work on one shared value.
const QString historyKey = QStringLiteral("Environment/ForthScript/Console History");

// Completes from a fixed word list, case-insensitively.
class WordList : public AutocompleteInterface
{
public:
    // The parameter hides the member of the same name, so the initialiser moves from the parameter
    // into the member.
    explicit WordList(QStringList words) : words(std::move(words)) {}
    QStringList completions(const QString &prefix) override
    {
        QStringList matches;
        // Matches keep the order of the word list. Tests rely on that order, because the first
        // match decides the letter case of a completed prefix.
        for (const QString &word : words) {
            if (word.startsWith(prefix, Qt::CaseInsensitive))
                matches.append(word);
        }
        return matches;
    }
    QStringList words;
};

// The console's parent: records the keys that travel on to it.
class KeyRecorder : public QWidget
{
public:
    // Key codes in order of arrival, limited to presses that the console passed on, since a key
    // event goes to the parent after the focused child has ignored it.
    QList<int> keys;

protected:
    // Does not call the base class, so the event stays accepted and goes no further up.
    void keyPressEvent(QKeyEvent *event) override { keys.append(event->key()); }
};

// One console under a recording parent, already taking input. The prompt is a single character,
// which is why the tests expect the cursor one column to the right of the input position.
struct Fixture
{
    // Both arguments are raw pointers that the caller keeps alive. Tests declare the word list
    // before the fixture so that it is destroyed after the console.
    explicit Fixture(AutocompleteInterface *completion = nullptr, EnvironmentPropertyValue *history = nullptr)
        : console(new ConsoleWidget(&parent, history, completion))
    {
        parent.resize(400, 200);
        console->resize(400, 200);
        console->startInput(QStringLiteral(">"));
    }
    KeyRecorder parent;
    // Owned by the parent widget through Qt's object tree, so the fixture must not delete it. The
    // parent is declared first because the console's construction needs it.
    ConsoleWidget *console;
};

} // namespace

// Registers the key list with the meta-type system, through which addColumn and QFETCH pass their
// values. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<int>)

class ConsoleWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_environment = std::make_unique<consoletest::EnvironmentFixture>();
        m_settings = m_environment->settings();
        // The fixture leaves the settings null if its temporary folder could not be made. Failing
        // here stops the run before a test dereferences the pointer.
        QVERIFY(m_settings);
        QVERIFY(m_settings->setting(historyKey));
    }
    // Runs before each test and each data row, so lines submitted by one test cannot appear in the
    // recall list of the next.
    void init() { m_settings->setting(historyKey)->setStringList({}); }

    void editingKeys_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("cursor");
        using K = QList<int>;
        QTest::newRow("typing") << "abc" << K{} << "abc" << 3;
        // The cursor goes from 3 to 1, so Backspace removes "a" and ends at 0.
        QTest::newRow("left twice, backspace") << "abc" << K{Qt::Key_Left, Qt::Key_Left, Qt::Key_Backspace} << "bc" << 0;
        QTest::newRow("left stops at the start") << "ab" << K{Qt::Key_Left, Qt::Key_Left, Qt::Key_Left} << "ab" << 0;
        // Home puts the cursor at 0. Two of the three steps right reach the end of "ab" and the
        // third has to be ignored.
        QTest::newRow("right stops at the end") << "ab" << K{Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}
                                                 << "ab" << 2;
        QTest::newRow("home, delete") << "abc" << K{Qt::Key_Home, Qt::Key_Delete} << "bc" << 0;
        QTest::newRow("delete at the end changes nothing") << "abc" << K{Qt::Key_Delete} << "abc" << 3;
        QTest::newRow("backspace at the start changes nothing") << "abc" << K{Qt::Key_Home, Qt::Key_Backspace}
                                                                 << "abc" << 0;
        QTest::newRow("end after home") << "abc" << K{Qt::Key_Home, Qt::Key_End} << "abc" << 3;
        QTest::newRow("modifier keys change nothing")
            << "ab" << K{Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta, Qt::Key_CapsLock} << "ab" << 2;
        QTest::newRow("escape changes nothing") << "ab" << K{Qt::Key_Escape} << "ab" << 2;
        // The fixture is built with a null completion source here, so this row also shows that Tab
        // copes with having nothing to ask.
        QTest::newRow("tab without a completion source") << "ab" << K{Qt::Key_Tab} << "ab" << 2;
    }
    void editingKeys()
    {
        QFETCH(QString, typed);
        QFETCH(QList<int>, keys);
        Fixture f;
        QTest::keyClicks(f.console, typed);
        for (int key : keys)
            QTest::keyClick(f.console, Qt::Key(key));
        QFETCH(QString, input);
        QFETCH(int, cursor);
        QCOMPARE(f.console->inputString(), input);
        QCOMPARE(f.console->inputCursor(), cursor);
        // Checks the drawn line against the stored input, since the two could drift apart: with
        // "abc" typed, the last line must read ">abc" and the cursor stand in column 4.
        QCOMPARE(f.console->lineText(f.console->lineCount() - 1), QStringLiteral(">") + f.console->inputString());
        QCOMPARE(f.console->cursorPosition().x(), 1 + f.console->inputCursor());
    }

    void keysTravelToTheParentButEscape()
    {
        Fixture f;
        QTest::keyClick(f.console, Qt::Key_A);
        QTest::keyClick(f.console, Qt::Key_Left);
        QTest::keyClick(f.console, Qt::Key_Escape);
        // The letter and the cursor key reach the parent although the console has already acted on
        // them. Escape is held back.
        QCOMPARE(f.parent.keys, (QList<int>{Qt::Key_A, Qt::Key_Left}));
    }

    void accentedLetterRefused()
    {
        Fixture f;
        QTest::keyClicks(f.console, QStringLiteral("a"));
        // Built by hand so that the event carries exactly this text. The "b" typed afterwards
        // shows that a refused character leaves the line usable.
        QKeyEvent accented(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("\u00e9"));
        QApplication::sendEvent(f.console, &accented);
        QTest::keyClicks(f.console, QStringLiteral("b"));
        QCOMPARE(f.console->inputString(), QStringLiteral("ab"));
        // A paste drops the unsuitable characters one by one and keeps the rest. The line feed is
        // dropped too and does not submit the line, unlike the carriage return in
        // pasteAcrossCarriageReturn().
        f.console->pasteText(QStringLiteral("c\u00fc\nd"));
        QCOMPARE(f.console->inputString(), QStringLiteral("abcd"));
    }

    void insertChoosesCursorAndOverwrites()
    {
        Fixture f;
        QTest::keyClicks(f.console, QStringLiteral("abc"));
        QCOMPARE(f.console->cursorStyle(), int(TextLogWidget::UnderlineCursor));
        QTest::keyClick(f.console, Qt::Key_Insert);
        QVERIFY(f.console->overwriteMode());
        QCOMPARE(f.console->cursorStyle(), int(TextLogWidget::BlockCursor));
        QTest::keyClick(f.console, Qt::Key_Home);
        QTest::keyClicks(f.console, QStringLiteral("XY"));
        // Overwriting replaces from the cursor on: from Home, "XY" covers "ab" and leaves "c".
        QCOMPARE(f.console->inputString(), QStringLiteral("XYc"));
        QTest::keyClick(f.console, Qt::Key_End);
        QTest::keyClicks(f.console, QStringLiteral("Z"));
        // At the end there is nothing to replace, so the same mode extends the line.
        QCOMPARE(f.console->inputString(), QStringLiteral("XYcZ"));
        QTest::keyClick(f.console, Qt::Key_Insert);
        QVERIFY(!f.console->overwriteMode());
        QCOMPARE(f.console->cursorStyle(), int(TextLogWidget::UnderlineCursor));
    }

    void outOfInputModeKeysDoNothing()
    {
        Fixture f;
        QTest::keyClicks(f.console, QStringLiteral("ab"));
        QTest::keyClick(f.console, Qt::Key_Return);
        // Return ends input mode, and nobody in this test calls startInput() again. Later keys
        // must then leave both the submitted text and the drawn line alone.
        QVERIFY(!f.console->inputMode());
        QTest::keyClicks(f.console, QStringLiteral("cd"));
        QCOMPARE(f.console->inputString(), QStringLiteral("ab"));
        QCOMPARE(f.console->lineText(0), QStringLiteral(">ab"));
    }

    void submissionRules()
    {
        auto *setting = m_settings->setting(historyKey);
        Fixture f(nullptr, setting);
        QSignalSpy ready(f.console, &ConsoleWidget::inputReady);
        // Restarting inside the handler is what lets the loop below type line after line; without
        // it everything after the first Return would be ignored.
        connect(f.console, &ConsoleWidget::inputReady, f.console, [&f] { f.console->startInput(QStringLiteral(">")); });
        for (const char *line : {"one", "one", "", "two", "one"}) {
            QTest::keyClicks(f.console, QLatin1String(line));
            QTest::keyClick(f.console, Qt::Key_Return);
        }
        // Each Return is reported, including the repeated and the empty line. What is stored in
        // the history is decided separately.
        QCOMPARE(ready.count(), 5);
        QCOMPARE(ready.at(2).at(0).toString(), QString());
        // The second "one" repeats its predecessor and the empty line is skipped. The last "one"
        // is stored again because "two" lies between.
        const QStringList expected{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("one")};
        QCOMPARE(f.console->history(), expected);
        QCOMPARE(setting->listValue(), expected);
        // The index rests one past the newest entry, so with three entries it is 3 and the next Up
        // would recall entry 2.
        QCOMPARE(f.console->historyIndex(), 3);
        // A new console over the same setting starts with that history.
        Fixture again(nullptr, setting);
        QCOMPARE(again.console->history(), expected);
        QCOMPARE(again.console->historyIndex(), 3);
        // The typed line stays on its own line, the prompt on the next.
        QCOMPARE(f.console->lineText(0), QStringLiteral(">one"));
        QCOMPARE(f.console->lineText(f.console->lineCount() - 1), QStringLiteral(">"));
    }

    void historyAtBothEnds()
    {
        auto *setting = m_settings->setting(historyKey);
        // Filled before the console is made, because the console takes its starting history from
        // the setting.
        setting->setStringList({QStringLiteral("first"), QStringLiteral("second")});
        Fixture f(nullptr, setting);
        QCOMPARE(f.console->historyIndex(), 2);
        QTest::keyClick(f.console, Qt::Key_Up);
        QCOMPARE(f.console->inputString(), QStringLiteral("second"));
        QTest::keyClick(f.console, Qt::Key_Up);
        QCOMPARE(f.console->inputString(), QStringLiteral("first"));
        // Recalling an entry puts the cursor behind its last character, ready for further typing.
        QCOMPARE(f.console->inputCursor(), 5);
        QTest::keyClick(f.console, Qt::Key_Up); // at the oldest: nothing
        QCOMPARE(f.console->inputString(), QStringLiteral("first"));
        QCOMPARE(f.console->historyIndex(), 0);
        QTest::keyClick(f.console, Qt::Key_Down);
        QTest::keyClick(f.console, Qt::Key_Down); // past the newest: empty
        // Down moves the index from 0 to 1 and then to 2, the position past the newest entry,
        // where the input is empty.
        QCOMPARE(f.console->inputString(), QString());
        QCOMPARE(f.console->historyIndex(), 2);
        QTest::keyClick(f.console, Qt::Key_Down); // and no further
        QCOMPARE(f.console->historyIndex(), 2);
        // Takes an index into the history, oldest first, so 0 is "first".
        f.console->historySelected(0);
        QCOMPARE(f.console->inputString(), QStringLiteral("first"));
    }

    void historyWithoutSource()
    {
        Fixture f;
        // With no setting behind it the index starts at -1. Up finds nothing and keeps the typed
        // text, while Down moves to 0, the position past the end of an empty history, and so
        // empties the line.
        QCOMPARE(f.console->historyIndex(), -1);
        QTest::keyClicks(f.console, QStringLiteral("ab"));
        QTest::keyClick(f.console, Qt::Key_Up);
        QCOMPARE(f.console->inputString(), QStringLiteral("ab"));
        QTest::keyClick(f.console, Qt::Key_Down);
        QCOMPARE(f.console->inputString(), QString());
        QCOMPARE(f.console->historyIndex(), 0);
    }

    void historyMenu()
    {
        Fixture f;
        QMenu menu;
        f.console->addHistoryMenu(&menu);
        // An empty history adds no submenu. The same menu is used again below, so the later count
        // of 1 also confirms that this call left nothing behind.
        QVERIFY(menu.actions().isEmpty());
        for (const char *line : {"old", "new"}) {
            f.console->startInput(QStringLiteral(">"));
            f.console->setInputString(QLatin1String(line));
            QTest::keyClick(f.console, Qt::Key_Return);
        }
        f.console->startInput(QStringLiteral(">"));
        f.console->addHistoryMenu(&menu);
        QCOMPARE(menu.actions().size(), 1);
        QMenu *history = menu.actions().first()->menu();
        QVERIFY(history);
        QCOMPARE(menu.actions().first()->text(), QStringLiteral("History"));
        // The submenu lists the newest entry first, the reverse of the history's own order, so
        // action 1 is "old".
        QCOMPARE(history->actions().at(0)->text(), QStringLiteral("new"));
        history->actions().at(1)->trigger();
        QCOMPARE(f.console->inputString(), QStringLiteral("old"));
    }

    void pasteAcrossCarriageReturn_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::addColumn<QString>("after");
        // The text after the carriage return goes to whatever input is open once the handler
        // returns. If the owner has not restarted by then, "cd" is lost and does not turn up in a
        // later line.
        QTest::newRow("owner restarts inside its handler") << true << "cd";
        QTest::newRow("owner restarts later") << false << "";
    }
    void pasteAcrossCarriageReturn()
    {
        QFETCH(bool, restart);
        Fixture f;
        QStringList lines;
        connect(f.console, &ConsoleWidget::inputReady, f.console, [&](const QString &line) {
            lines.append(line);
            if (restart)
                f.console->startInput(QStringLiteral(">"));
        });
        f.console->pasteText(QStringLiteral("ab\rcd"));
        QCOMPARE(lines, QStringList{QStringLiteral("ab")});
        if (!restart)
            f.console->startInput(QStringLiteral(">"));
        QFETCH(QString, after);
        QCOMPARE(f.console->inputString(), after);
    }

    void tabCompletion_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("lefts");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("popup");
        // Just the word before the cursor is completed: "du" becomes "DUP" with a blank, and the
        // "1 " ahead of it stays.
        QTest::newRow("one candidate adds a blank") << QStringList{"DUP", "DROP"} << "1 du" << 0 << "1 DUP " << false;
        // Both words share four letters when case is ignored, two more than were typed. The input
        // grows to "Swap" without a blank, since the choice is still open.
        QTest::newRow("common prefix in the first candidate's case")
            << QStringList{"Swap", "SWAPX"} << "sw" << 0 << "Swap" << false;
        // The shared prefix "DUP" is no longer than the typed text, so the input keeps its lower
        // case and the list opens.
        QTest::newRow("several without a longer prefix: pop-up")
            << QStringList{"DUP", "DUPX", "DROP"} << "dup" << 0 << "dup" << true;
        // Five steps left from the end of "ov tail" put the cursor at 2, right behind "ov".
        QTest::newRow("text after the cursor is dropped") << QStringList{"OVER"} << "ov tail" << 5 << "OVER " << false;
        QTest::newRow("no candidate") << QStringList{"OVER"} << "x" << 0 << "x" << false;
    }
    void tabCompletion()
    {
        QFETCH(QStringList, words);
        QFETCH(int, lefts);
        QFETCH(QString, typed);
        QFETCH(QString, input);
        QFETCH(bool, popup);
        WordList source(words);
        Fixture f(&source);
        QTest::keyClicks(f.console, typed);
        for (int i = 0; i < lefts; ++i)
            QTest::keyClick(f.console, Qt::Key_Left);
        QTest::keyClick(f.console, Qt::Key_Tab);
        QCOMPARE(f.console->inputString(), input);
        QCOMPARE(f.console->inputCursor(), int(f.console->inputString().size()));
        // The pop-up pointer may be null, which counts as not shown.
        const bool shown = f.console->completionPopup() && f.console->completionPopup()->isVisible();
        QCOMPARE(shown, popup);
    }

    void popupHides_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("alt+down") << int(Qt::Key_Down) << int(Qt::AltModifier);
        QTest::newRow("alt+up") << int(Qt::Key_Up) << int(Qt::AltModifier);
    }
    void popupHides()
    {
        WordList source({QStringLiteral("DUP"), QStringLiteral("DUPX")});
        Fixture f(&source);
        QTest::keyClicks(f.console, QStringLiteral("d"));
        // Two Tabs are needed: the first extends "d" to the shared prefix, and just the second
        // finds nothing to add and opens the list.
        QTest::keyClick(f.console, Qt::Key_Tab); // completes "DUP"
        QTest::keyClick(f.console, Qt::Key_Tab); // ambiguous now
        StudioListBox *popup = f.console->completionPopup();
        QVERIFY(popup && popup->isVisible());
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // Sent to the pop-up itself, as it handles its closing keys. Closing this way must leave
        // the input unchanged.
        QTest::keyClick(popup, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(!popup->isVisible());
        QCOMPARE(f.console->inputString(), QStringLiteral("DUP"));
        // The next ambiguous Tab reuses the one pop-up.
        QTest::keyClick(f.console, Qt::Key_Tab);
        QCOMPARE(f.console->completionPopup(), popup);
        QVERIFY(popup->isVisible());
    }

    void popupSelects()
    {
        WordList source({QStringLiteral("DUP"), QStringLiteral("DUPX")});
        Fixture f(&source);
        QTest::keyClicks(f.console, QStringLiteral("1 DUP"));
        QTest::keyClick(f.console, Qt::Key_Tab);
        StudioListBox *popup = f.console->completionPopup();
        QVERIFY(popup && popup->isVisible());
        QCOMPARE(popup->count(), 2);
        // The qualified call picks the QListWidget version of item(), whose result
        // visualItemRect() accepts. The rectangle is in viewport coordinates, hence the click on
        // the viewport.
        const QRect row = popup->visualItemRect(popup->QListWidget::item(1));
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, row.center());
        QVERIFY(!popup->isVisible());
        QCOMPARE(f.console->inputString(), QStringLiteral("1 DUPX "));
        // Return in the list chooses the current row.
        QTest::keyClick(f.console, Qt::Key_Backspace);
        // The two Backspaces remove the blank and the "X", so "1 DUPX " is "1 DUP" again and the
        // next Tab is ambiguous.
        QTest::keyClick(f.console, Qt::Key_Backspace);
        QTest::keyClick(f.console, Qt::Key_Tab);
        QVERIFY(popup->isVisible());
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(f.console->inputString(), QStringLiteral("1 DUP "));
    }

    void clearReentersInput()
    {
        Fixture f;
        f.console->appendText(QStringLiteral("output"));
        QTest::keyClicks(f.console, QStringLiteral("ab"));
        QTest::keyClick(f.console, Qt::Key_Return);
        QVERIFY(!f.console->inputMode());
        f.console->clear();
        // clear() opens input again with the last prompt, even though Return had ended it. The
        // single remaining line is that prompt.
        QVERIFY(f.console->inputMode());
        QCOMPARE(f.console->lineCount(), 1);
        QCOMPARE(f.console->lineText(0), QStringLiteral(">"));
        QTest::keyClicks(f.console, QStringLiteral("x"));
        QCOMPARE(f.console->lineText(0), QStringLiteral(">x"));
    }

    void startInputOpensFreshLine()
    {
        Fixture f;
        f.console->appendText(QStringLiteral("answer"));
        f.console->startInput(QStringLiteral("> "));
        // The appended text lands behind the open prompt, so startInput() has to begin a new line
        // to keep the two apart.
        QCOMPARE(f.console->lineText(f.console->lineCount() - 2), QStringLiteral(">answer"));
        QCOMPARE(f.console->lineText(f.console->lineCount() - 1), QStringLiteral("> "));
        QCOMPARE(f.console->cursorPosition(), QPoint(2, f.console->lineCount() - 1));
    }

private:
    std::unique_ptr<consoletest::EnvironmentFixture> m_environment;
    // Borrowed from m_environment and valid as long as that lives.
    EnvironmentSettings *m_settings = nullptr;
};

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
TESSARY_GUI_TEST_MAIN(ConsoleWidgetTest)
#include "tst_consolewidget.moc"
