/*
 * Sends keys and button clicks to a find bar and checks which search calls it makes, whether it
 * hides and what it stores in the history setting. CountingFindBar replaces the search methods
 * with counters, so no editor is needed. init() gives each data row fresh settings in a temporary
 * directory, so the history starts empty and the toggles start at their defaults. The last test
 * calls addToHistoryList() directly on a value of its own, without a bar.
 */
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "tests/guitest.h"
#include "widgets/dialogs/studiofindincrementaldialog.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QKeyCombination>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace {

const QString historyKey = QStringLiteral("Text Editor/Find/History");

// A bar that counts what the search was asked to do.
class CountingFindBar : public StudioFindIncrementalDialog
{
public:
    using StudioFindIncrementalDialog::StudioFindIncrementalDialog;

    // Plain totals since construction; a test that reuses a bar has to add up its earlier steps.
    int nexts = 0;
    int previous = 0;
    int reruns = 0;

    // The overrides do not call the base class: a count says that the bar asked for a search, not
    // that something was found.
    void findNext() override { ++nexts; }
    void findPrev() override { ++previous; }
    void textChanged() override { ++reruns; }
};

// Packs key and modifiers into one int so that a data row can hold a QList<int>; keys() unpacks it
// with fromCombined().
int combined(QKeyCombination key)
{
    return key.toCombined();
}

} // namespace

class TestFindBar : public QObject
{
    Q_OBJECT

private:
    // Declared before m_settings, so that member destruction, like cleanup(), drops the settings
    // ahead of the directory their paths lie in.
    std::unique_ptr<QTemporaryDir> m_directory;
    std::unique_ptr<EnvironmentSettings> m_settings;

    // Reads the setting and not the bar, so it shows what was really stored, also after the bar
    // has closed. Needs m_settings, thus a finished init().
    QStringList history() const { return m_settings->setting(historyKey)->listValue(); }

private Q_SLOTS:
    void init()
    {
        m_directory = std::make_unique<QTemporaryDir>();
        QVERIFY(m_directory->isValid());
        m_settings = std::make_unique<EnvironmentSettings>(false, m_directory->filePath(QStringLiteral("shared")),
                                                           m_directory->filePath(QStringLiteral("version")),
                                                           QStringList{QStringLiteral("UTF-8")});
    }

    void cleanup()
    {
        m_settings.reset();
        m_directory.reset();
    }

    // The bar remembers whether the last key was a find key. Tab, F3, Ctrl+G and their backward
    // forms search and set that state; an arrow key closes the bar while it is set and is left to
    // the field otherwise. Return, Enter and the page keys close without a search.
    void keys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("nexts");
        QTest::addColumn<int>("previous");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("afterFindKey");
        const QString needle = QStringLiteral("needle");
        const int tab = combined(Qt::Key_Tab);
        const int f3 = combined(Qt::Key_F3);
        const int down = combined(Qt::Key_Down);
        QTest::newRow("Tab") << needle << QList<int>{tab} << 1 << 0 << false << true;
        QTest::newRow("F3") << needle << QList<int>{f3} << 1 << 0 << false << true;
        QTest::newRow("Ctrl+G") << needle << QList<int>{combined(Qt::CTRL | Qt::Key_G)} << 1 << 0 << false << true;
        QTest::newRow("Ctrl+Shift+G is another key")
            << needle << QList<int>{combined(Qt::CTRL | Qt::SHIFT | Qt::Key_G)} << 0 << 0 << false << false;
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, so it needs its own case beside
        // Tab.
        QTest::newRow("Backtab") << needle << QList<int>{combined(Qt::Key_Backtab)} << 0 << 1 << false << true;
        QTest::newRow("Shift+F3") << needle << QList<int>{combined(Qt::SHIFT | Qt::Key_F3)} << 0 << 1 << false
                                  << true;
        // F3 accounts for the one search. Ctrl+F3 adds none and resets the state, so modifiers
        // have to be compared exactly.
        QTest::newRow("Ctrl+F3 clears the find-key state")
            << needle << QList<int>{f3, combined(Qt::CTRL | Qt::Key_F3)} << 1 << 0 << false << false;
        QTest::newRow("Return") << needle << QList<int>{combined(Qt::Key_Return)} << 0 << 0 << true << false;
        // The keypad's Enter arrives with KeypadModifier, which must not keep it from matching.
        QTest::newRow("Enter") << needle << QList<int>{combined(Qt::KeypadModifier | Qt::Key_Enter)} << 0 << 0
                               << true << false;
        QTest::newRow("Page Up") << needle << QList<int>{combined(Qt::Key_PageUp)} << 0 << 0 << true << false;
        QTest::newRow("Page Down") << needle << QList<int>{combined(Qt::Key_PageDown)} << 0 << 0 << true << false;
        // The arrow closes the bar but leaves the state set, hence true in both end columns.
        QTest::newRow("F3 then Down") << needle << QList<int>{f3, down} << 1 << 0 << true << true;
        QTest::newRow("Tab then Left") << needle << QList<int>{tab, combined(Qt::Key_Left)} << 1 << 0 << true
                                       << true;
        QTest::newRow("Down alone stays") << needle << QList<int>{down} << 0 << 0 << false << false;
        // X resets the state that F3 had set, so Up no longer closes the bar.
        QTest::newRow("a typed key clears the find-key state")
            << needle << QList<int>{f3, combined(Qt::Key_X), combined(Qt::Key_Up)} << 1 << 0 << false << false;
        QTest::newRow("Return with an empty field") << "" << QList<int>{combined(Qt::Key_Return)} << 0 << 0 << true
                                                    << false;
    }
    void keys()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, keys);
        QFETCH(bool, closed);
        CountingFindBar bar;
        bar.findEdit()->setText(text);
        // Needed for the check below: closing is seen through isVisible(), and a bar that was not
        // shown would count as closed.
        bar.show();
        bar.findEdit()->setFocus();
        for (int key : keys) {
            const QKeyCombination combination = QKeyCombination::fromCombined(key);
            QTest::keyClick(bar.findEdit(), combination.key(), combination.keyboardModifiers());
        }
        QTEST(bar.nexts, "nexts");
        QTEST(bar.previous, "previous");
        QCOMPARE(!bar.isVisible(), closed);
        QTEST(bar.afterFindKey(), "afterFindKey");
        // The text is stored on closing, not on searching: F3 alone gives one search and an empty
        // history, F3 then Down gives {needle}. An empty field closes the bar but stores nothing.
        const QStringList expected = closed && !text.isEmpty() ? QStringList{text} : QStringList();
        QCOMPARE(history(), expected);
    }

    void altPressAndRelease_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keyBetween");
        QTest::newRow("with a text") << "needle" << false;
        QTest::newRow("with an empty field") << "" << false;
        QTest::newRow("other keys in between") << "needle" << true;
    }
    // Alt works as a pair: the press is only remembered, and the release closes the bar and stores
    // the text. A find key in between neither closes the bar nor cancels the pair.
    void altPressAndRelease()
    {
        QFETCH(QString, text);
        QFETCH(bool, keyBetween);
        CountingFindBar bar;
        bar.findEdit()->setText(text);
        bar.show();
        QTest::keyPress(bar.findEdit(), Qt::Key_Alt, Qt::AltModifier);
        QVERIFY(bar.altPressed());
        QVERIFY(bar.isVisible());
        if (keyBetween)
            QTest::keyClick(bar.findEdit(), Qt::Key_F3);
        QTest::keyRelease(bar.findEdit(), Qt::Key_Alt);
        QVERIFY(!bar.altPressed());
        QVERIFY(!bar.isVisible());
        QCOMPARE(history(), text.isEmpty() ? QStringList() : QStringList{text});
    }

    // A release counts only after a press that the bar itself has seen, for instance not when Alt
    // was already down as the bar opened.
    void altReleaseWithoutPressKeepsTheBar()
    {
        CountingFindBar bar;
        bar.findEdit()->setText(QStringLiteral("needle"));
        bar.show();
        QTest::keyRelease(bar.findEdit(), Qt::Key_Alt);
        QVERIFY(bar.isVisible());
        QVERIFY(history().isEmpty());
    }

    void historyGoesToTheFront()
    {
        CountingFindBar bar;
        for (const char *text : {"one", "two", "one"}) {
            bar.findEdit()->setText(QString::fromLatin1(text));
            // Return hid the bar in the round before, so it is shown again. The history grows from
            // {one} to {two, one}, and the repeated text then moves to the front: {one, two}.
            bar.show();
            QTest::keyClick(bar.findEdit(), Qt::Key_Return);
        }
        QCOMPARE(history(), (QStringList{"one", "two"}));
    }

    // The number is an index into the buttons array in toggles(), so both must keep the same
    // order.
    void toggles_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("key");
        QTest::newRow("Match Case") << 0 << "Text Editor/Find/Match Case";
        QTest::newRow("Match Whole Word") << 1 << "Text Editor/Find/Match Whole Word";
        QTest::newRow("Use Regular Expressions") << 2 << "Text Editor/Find/Use RegExp";
    }
    void toggles()
    {
        QFETCH(int, button);
        QFETCH(QString, key);
        PropertyValue *setting = m_settings->setting(key);
        QVERIFY(setting);
        // Switched on before the bar is built, so that the initial state of the buttons can be
        // checked.
        setting->setValue(true);
        CountingFindBar bar;
        StudioToolButton *buttons[] = {bar.matchCaseButton(), bar.matchWholeWordButton(),
                                       bar.regularExpressionButton()};
        // Also requires the other two buttons to be off, which holds as long as their settings
        // default to false.
        for (StudioToolButton *each : buttons)
            QCOMPARE(each->isChecked(), each == buttons[button]); // as their settings are
        // From here the setting follows the button: the first click turns it off, the second on,
        // and each click reruns the search once.
        buttons[button]->click();
        QVERIFY(!setting->booleanValue());
        QCOMPARE(bar.reruns, 1);
        buttons[button]->click();
        QVERIFY(setting->booleanValue());
        QCOMPARE(bar.reruns, 2);
        // The editor's find dialog reads the same IDE-wide setting.
        QVERIFY(m_settings->setting(key)->booleanValue());
    }

    void typingRerunsTheSearch()
    {
        CountingFindBar bar;
        bar.show();
        // One rerun for each typed character. Two in total also means that showing the bar
        // triggers none.
        QTest::keyClicks(bar.findEdit(), QStringLiteral("ab"));
        QCOMPARE(bar.reruns, 2);
        QCOMPARE(bar.findEdit()->text(), QStringLiteral("ab"));
    }

    void buttonsSearch()
    {
        // The bar stays hidden, since click() works without it being shown. The unequal counts, 1
        // and 2, would expose swapped buttons.
        CountingFindBar bar;
        bar.findNextButton()->click();
        bar.findPreviousButton()->click();
        bar.findPreviousButton()->click();
        QCOMPARE(bar.nexts, 1);
        QCOMPARE(bar.previous, 2);
    }

    // A text goes to the front, an equal entry further back is removed, and the list is then cut
    // to ten: adding "new" to 1 to 10 drops "10". Equality is case-sensitive, so "a" and "A" both
    // stay.
    void addToHistoryList_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("allowEmpty");
        QTest::addColumn<QStringList>("after");
        const QStringList ten{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
        QTest::newRow("into an empty list") << QStringList() << "a" << false << QStringList{"a"};
        QTest::newRow("to the front") << QStringList{"a", "b"} << "c" << false << QStringList{"c", "a", "b"};
        QTest::newRow("an earlier copy moves") << QStringList{"a", "b", "c"} << "c" << false
                                               << QStringList{"c", "a", "b"};
        QTest::newRow("exact comparison") << QStringList{"A"} << "a" << false << QStringList{"a", "A"};
        QTest::newRow("at most ten") << ten << "new" << false
                                     << QStringList{"new", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        QTest::newRow("empty text ignored") << QStringList{"a"} << "" << false << QStringList{"a"};
        QTest::newRow("empty text allowed") << QStringList{"a"} << "" << true << QStringList{"", "a"};
        // A semicolon or backslash inside an entry must neither split nor change it.
        QTest::newRow("separators survive") << QStringList{"x;y"} << "a\\b" << false
                                            << QStringList{"a\\b", "x;y"};
    }
    void addToHistoryList()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, text);
        QFETCH(bool, allowEmpty);
        // The value keeps using the definition, so the definition is declared first and destroyed
        // last.
        PropertyClass definition(QStringLiteral("History"), PropertyClass::StringList, 0);
        SimplePropertyValue value(&definition);
        value.setStringList(before);
        ::addToHistoryList(&value, text, allowEmpty);
        QTEST(value.listValue(true), "after");
        ::addToHistoryList(nullptr, text, allowEmpty); // no setting: nothing happens
    }
};

TESSARY_GUI_TEST_MAIN(TestFindBar)
#include "tst_findbar.moc"
