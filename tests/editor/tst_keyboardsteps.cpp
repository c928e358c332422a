// The steps of a key press built on a document without an editor: the key
// map and the repeat count, the surround of a typed delimiter, the typing
// over of overwrite mode and the suggestion a key accepts, as the calls the
// keyboard makes on a recording stand-in for the editor (bareparts.h).

#include "editor/commands/editorpopup.h"
#include "tests/editor/bareparts.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/keyboardtest.h"
#include "tests/editor/stubsuggestions.h"
#include "tests/guitest.h"

#include <QKeyEvent>
#include <QTest>

using bareparts::Ends;
using bareparts::noSelection;
using bareparts::Position;

namespace {

// Presses a key with its text on the keyboard; answers whether the press was
// taken.
bool press(CodeEditKeyboard &keyboard, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    // The event goes straight to the keyboard object, with no widget or event loop between. Qt
    // creates events as accepted, so a false answer means that the keyboard explicitly refused the
    // key.
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    keyboard.keyPress(&event);
    return event.isAccepted();
}

} // namespace

class KeyboardStepsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_settings = std::make_unique<editortest::TemporarySettings>(); }
    void init()
    {
        // Some tests change the surround setting, so it is put back before each row. Selection key
        // 0 is what lets Return accept a suggestion below.
        editortest::setSetting("Text Editor/Auto Surround", QStringLiteral("false"));
        keyboardtest::setChoice("Text Editor/Suggestion Selection Key", 0);
    }
    void cleanup() { closeEditorPopup(); }

    void keyMapAndCount_data()
    {
        QTest::addColumn<int>("argument");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("argumentAfter");
        QTest::addColumn<bool>("taken");
        const int control = int(Qt::ControlModifier);
        // The binding wins over the event's text, so the control character is never looked at. The
        // command is noted once, and the count of 3 is used up.
        QTest::newRow("a bound chord runs its command and takes the count")
            << 3 << int(Qt::Key_L) << control << "\x0c" << QStringList{"command copyLink()"} << 0 << true;
        // While a count is pending, a digit is appended to it: 2 * 10 + 5 = 25. Nothing is
        // inserted, yet the key is taken.
        QTest::newRow("a digit extends the count")
            << 2 << int(Qt::Key_5) << 0 << "5" << QStringList{} << 25 << true;
        // Ten times this count no longer fits an int, whose largest value is 2147483647. The count
        // stays as it was, and the digit is still taken, so it is not typed either.
        QTest::newRow("a digit that overflows the count is dropped")
            << 2147483640 << int(Qt::Key_9) << 0 << "9" << QStringList{} << 2147483640 << true;
        // Not taken means that the key stays available to whoever handles it next.
        QTest::newRow("a control character from Control alone is not typed")
            << 0 << int(Qt::Key_A) << control << "\x01" << QStringList{} << 0 << false;
        QTest::newRow("a key without text is not typed")
            << 0 << int(Qt::Key_F7) << 0 << "" << QStringList{} << 0 << false;
    }
    void keyMapAndCount()
    {
        QFETCH(int, argument);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QStringList, calls);
        QFETCH(int, argumentAfter);
        QFETCH(bool, taken);
        bareparts::Fixture fixture(Position(0, 0), noSelection, false);
        fixture.state.keyBindings.insert(int(Qt::Key_L) | int(Qt::ControlModifier), "1copyLink()");
        fixture.state.argument = argument;
        QCOMPARE(press(fixture.keyboard, key, Qt::KeyboardModifiers(modifiers), text), taken);
        QCOMPARE(fixture.editor.calls, calls);
        QCOMPARE(fixture.state.argument, argumentAfter);
    }

    void surroundTyped_data()
    {
        QTest::addColumn<bool>("surround");
        QTest::addColumn<Ends>("selection");
        QTest::addColumn<bool>("typed");
        // Columns 1 to 3 of "alpha", that is "lp", on one line.
        const Ends stream{Position(0, 1), Position(0, 3)};
        QTest::newRow("surround on, stream selection") << true << stream << false;
        QTest::newRow("surround off") << false << stream << true;
        QTest::newRow("surround on, no selection") << true << noSelection << true;
    }
    // A typed parenthesis surrounds a stream selection when the setting says
    // so; otherwise it is typed.
    void surroundTyped()
    {
        QFETCH(bool, surround);
        QFETCH(Ends, selection);
        QFETCH(bool, typed);
        editortest::setSetting("Text Editor/Auto Surround", surround ? QStringLiteral("true") : QStringLiteral("false"));
        bareparts::Fixture fixture(Position(0, 3), selection, false);
        // Calls the typing step directly, so neither the key map nor the count takes part.
        fixture.keyboard.typeText(QStringLiteral("("), Qt::NoModifier, Qt::Key_ParenLeft);
        // The two checks are opposites: the parenthesis either surrounds or is inserted, never
        // both.
        QCOMPARE(fixture.editor.calls.contains(QStringLiteral("surround ( )")), !typed);
        QCOMPARE(fixture.editor.calls.contains(QStringLiteral("insert (")), typed);
    }

    void overwrite_data()
    {
        QTest::addColumn<Position>("caret");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("inside the line") << Position(0, 1) << QStringList{"aha", "beta", "gamma"};
        // One character is left to cover, the last "a". The second typed one finds the line break
        // and must not remove it.
        QTest::newRow("one character short of the end") << Position(0, 4) << QStringList{"alph", "beta", "gamma"};
        // Nothing is left to cover at column 4 of "beta". Deleting the break would have joined it
        // with "gamma".
        QTest::newRow("at the line's end the break stays") << Position(1, 4)
                                                           << QStringList{"alpha", "beta", "gamma"};
    }
    // Overwrite mode deletes what the typed text covers, never the line
    // break, and has the editor insert the text.
    void overwrite()
    {
        QFETCH(Position, caret);
        QFETCH(QStringList, lines);
        bareparts::Fixture fixture(caret, noSelection, false);
        fixture.editor.overwrite = true;
        fixture.keyboard.insertTypedText(QStringLiteral("XY"), Qt::NoModifier);
        QCOMPARE(fixture.lines(), lines);
        QVERIFY(fixture.editor.calls.contains(QStringLiteral("insert XY")));
    }

    void acceptSuggestion_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("callableRow");
        QTest::addColumn<QStringList>("calls");
        // A callable row of -1 means that no row is callable, so the end of the bracket carries
        // just the flag 0x10000 that closes the list.
        QTest::newRow("the current row, closing the list")
            << 2 << -1 << QStringList{"begin", "apply item2", "end 0x10000"};
        // 0x30000 is 0x10000 with 0x20000 added: the list closes as before, and the extra bit asks
        // for the signatures.
        QTest::newRow("a callable one asks for signatures too")
            << 1 << 1 << QStringList{"begin", "apply item1", "end 0x30000"};
    }
    // Enter takes the current row's suggestion inside one bracket, whose end
    // closes the list.
    void acceptSuggestion()
    {
        QFETCH(int, current);
        QFETCH(int, callableRow);
        QFETCH(QStringList, calls);
        bareparts::Fixture fixture(Position(0, 2), noSelection, false);
        auto *popup = new editortest::StubPopup(callableRow);
        popup->current = current;
        // The keyboard finds the list through the shared slot; cleanup() closes it after the row.
        editorPopup() = popup;
        QVERIFY(press(fixture.keyboard, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
        QCOMPARE(fixture.editor.calls, calls);
        QCOMPARE(fixture.lines(), (QStringList{"alpha", "beta", "gamma"}));
    }

private:
    std::unique_ptr<editortest::TemporarySettings> m_settings;
};

TESSARY_GUI_TEST_MAIN(KeyboardStepsTest)
#include "tst_keyboardsteps.moc"
