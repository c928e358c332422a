// The find and replace entries: their history settings, the shortcut menus
// chosen through the real menu, the arrow button that follows the
// regular-expression setting, and the flat look.

#include "editor/companions/findcombobox.h"
#include "framework/guibuilder/propertyhistorycombobox.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

#include "tests/editor/editorsettings.h"
#include "tests/guitest.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// Turns a slash-separated key into the setting object itself. Some tests hand this pointer to
// FindComboBox, so the entry under test and the assertions work on the same setting.
EnvironmentPropertyValue *setting(const char *key)
{
    return environmentSettings->setting(QString::fromLatin1(key));
}

void setList(const char *key, const QStringList &entries)
{
    setting(key)->setStringList(entries);
}

QStringList list(const char *key)
{
    return setting(key)->listValue(true);
}

// Clicks the arrow button and chooses the entry with the label from the
// menu that opens; answers the menu's entries (separators as "-").
QStringList chooseFromMenu(FindComboBox &combo, const QString &label)
{
    // Filled by reference from the timer's lambda and returned right after the click, so the
    // lambda has to run while mouseClick() is still being handled, inside the menu's own event
    // loop. That is why the timer is armed before the click.
    QStringList entries;
    QTimer::singleShot(0, &combo, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *chosen = nullptr;
        // The loop doesn't stop at the match, because it also collects all the entries for the
        // caller; of several equal labels the last one would be triggered.
        for (QAction *action : menu->actions()) {
            entries.append(action->isSeparator() ? QStringLiteral("-") : action->text());
            if (action->text() == label)
                chosen = action;
        }
        if (chosen)
            chosen->trigger();
        // trigger() alone doesn't take the menu down. Closing it, also when no label matched, ends
        // the popup so that the click can return.
        menu->close();
    });
    QTest::mouseClick(combo.button(), Qt::LeftButton);
    return entries;
}

} // namespace

class FindCombosTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_settings = std::make_unique<editortest::TemporarySettings>(); }
    void init()
    {
        setList("Text Editor/Find/History", {});
        setList("Text Editor/Replace/History", {});
        // The arrow button is hidden while this setting is "No", and the menu tests have to click
        // it. Setting it before each test also undoes what arrowButtonFollowsTheSetting() changes.
        editortest::setSetting("Text Editor/Find/Use RegExp", QStringLiteral("Yes"));
    }

    void historyKeepsTenNewestFirst()
    {
        FindStringComboBox combo;
        // Eleven texts are one more than the history holds, so "t1" drops off the end and "t2" is
        // the oldest left.
        for (int index = 1; index <= 11; ++index) {
            combo.setText(QStringLiteral("t%1").arg(index));
            combo.addToHistory();
        }
        QCOMPARE(list("Text Editor/Find/History"),
                 (QStringList{"t11", "t10", "t9", "t8", "t7", "t6", "t5", "t4", "t3", "t2"}));
        // An existing text moves to the front, not duplicated.
        combo.setText(QStringLiteral("t6"));
        // "t6" stood sixth. It moves to the front, the five before it shift down by one, and the
        // list stays at ten because nothing new came in.
        combo.addToHistory();
        QCOMPARE(list("Text Editor/Find/History"),
                 (QStringList{"t6", "t11", "t10", "t9", "t8", "t7", "t5", "t4", "t3", "t2"}));
        // The box refilled itself from the setting, first entry current.
        QCOMPARE(combo.count(), 10);
        QCOMPARE(combo.currentText(), QStringLiteral("t6"));
    }

    void emptyTextRecordedOnlyWhenAllowed_data()
    {
        QTest::addColumn<bool>("allowEmpty");
        QTest::addColumn<QStringList>("history");
        QTest::newRow("find window replace: not recorded") << false << QStringList{"old"};
        QTest::newRow("editor replace: recorded") << true << QStringList{"", "old"};
    }

    void emptyTextRecordedOnlyWhenAllowed()
    {
        QFETCH(bool, allowEmpty);
        setList("Text Editor/Replace/History", {QStringLiteral("old")});
        FindComboBox combo(setting("Text Editor/Replace/History"), setting("Text Editor/Find/Use RegExp"), nullptr,
                           allowEmpty, "replace");
        // The entry can come up holding "old" from the history, so it is cleared to make the empty
        // text the one being recorded.
        combo.lineEdit()->clear();
        combo.addToHistory();
        QTEST(list("Text Editor/Replace/History"), "history");
    }

    // The counterpart of the "recorded" row above: ReplaceStringComboBox allows the empty text by
    // itself, without the caller passing a flag.
    void editorReplaceEntryRecordsEmpty()
    {
        setList("Text Editor/Replace/History", {QStringLiteral("x")});
        ReplaceStringComboBox combo;
        combo.lineEdit()->clear();
        combo.addToHistory();
        QCOMPARE(list("Text Editor/Replace/History"), (QStringList{"", "x"}));
    }

    // "cursor" is the absolute position after the insertion. In the last row, start 1 and length 2
    // select "bc" in "abcd"; "()" takes its place, giving "a()d", and cursor 2 lies between the
    // parentheses.
    void findShortcutsThroughTheMenu_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursor");
        QTest::newRow("character in range: inside the brackets") << "" << 0 << 0 << "Character in Range" << "[]" << 1;
        QTest::newRow("not in range") << "" << 0 << 0 << "Character Not in Range" << "[^]" << 2;
        QTest::newRow("at least n: after the brace") << "" << 0 << 0 << "At Least n Matches" << "{,}" << 1;
        QTest::newRow("at most n: after the comma") << "" << 0 << 0 << "At Most n Matches" << "{,}" << 2;
        QTest::newRow("digit: after the text") << "ab" << 2 << 0 << "Digit Character" << "ab\\d" << 4;
        QTest::newRow("negative lookahead") << "" << 0 << 0 << "Negative Lookahead" << "(?!=)" << 4;
        QTest::newRow("a selection is replaced") << "abcd" << 1 << 2 << "Capture Text" << "a()d" << 2;
    }

    void findShortcutsThroughTheMenu()
    {
        QFETCH(QString, before);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(QString, label);
        FindStringComboBox combo;
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        combo.lineEdit()->setText(before);
        // With length 0 there is no selection, and selectionStart is simply the place where the
        // cursor stands before the shortcut is inserted.
        if (selectionLength > 0)
            combo.lineEdit()->setSelection(selectionStart, selectionLength);
        else
            combo.lineEdit()->setCursorPosition(selectionStart);
        chooseFromMenu(combo, label);
        QTEST(combo.currentText(), "after");
        QTEST(combo.lineEdit()->cursorPosition(), "cursor");
    }

    // A shortcut's id is its index in the list, and separators, which have an empty label, use up
    // an index too: 7 is a separator, so "Character in Range" is 8. A negative cursorOffset counts
    // back from the end of the inserted text: in the three characters of "{,}", -2 gives cursor 1
    // and -1 gives cursor 2.
    void separatorsTakeIds()
    {
        FindStringComboBox combo;
        const QList<FindComboBox::Shortcut> &shortcuts = combo.shortcuts();
        QCOMPARE(shortcuts.size(), 25);
        QCOMPARE(shortcuts.at(7).label, QString());
        QCOMPARE(shortcuts.at(8).label, QStringLiteral("Character in Range"));
        QCOMPARE(shortcuts.at(21).cursorOffset, -2);
        QCOMPARE(shortcuts.at(22).cursorOffset, -1);
        combo.shortcutSelected(8);
        QCOMPARE(combo.currentText(), QStringLiteral("[]"));
        QCOMPARE(combo.lineEdit()->cursorPosition(), 1);
    }

    void replaceShortcutsAndTheirMenu()
    {
        ReplaceStringComboBox combo;
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        combo.lineEdit()->clear();
        const QStringList entries = chooseFromMenu(combo, QStringLiteral("Captured Text 3"));
        // "Entire Match" and nine more entries, with no separator among them; choosing "Captured
        // Text 3" inserts the back-reference \3.
        QCOMPARE(entries.size(), 10);
        QCOMPARE(entries.first(), QStringLiteral("Entire Match"));
        QVERIFY(!entries.contains(QStringLiteral("-")));
        QCOMPARE(combo.currentText(), QStringLiteral("\\3"));
    }

    // A bare FindComboBox brings no shortcuts of its own. chooseFromMenu() answers an empty list
    // both when no popup opens and when the popup has no entries, so either passes.
    void withoutShortcutsTheMenuIsEmpty()
    {
        FindComboBox combo(setting("Text Editor/Find/History"), setting("Text Editor/Find/Use RegExp"), nullptr, false,
                           "plain");
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        QCOMPARE(chooseFromMenu(combo, QString()), QStringList());
    }

    void arrowButtonFollowsTheSetting()
    {
        editortest::setSetting("Text Editor/Find/Use RegExp", QStringLiteral("No"));
        FindStringComboBox first;
        ReplaceStringComboBox second;
        // Both entries must be shown first: isVisible() is false for a child of a hidden widget,
        // which would make the checks for a hidden button pass for the wrong reason.
        first.show();
        second.show();
        QVERIFY(!first.button()->isVisible());
        QVERIFY(!second.button()->isVisible());
        // Changed elsewhere in the IDE: every entry bound to it follows.
        editortest::setSetting("Text Editor/Find/Use RegExp", QStringLiteral("Yes"));
        // No event loop runs between the change and these checks, so the buttons have to follow
        // the setting at once.
        QVERIFY(first.button()->isVisible());
        QVERIFY(second.button()->isVisible());
    }

    void flatNamesAutoRaise_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("autoRaise");
        QTest::newRow(":flat") << "find-combo:flat" << true;
        QTest::newRow("no ending") << "find-combo" << false;
        QTest::newRow("case-sensitive") << "find-combo:FLAT" << false;
    }

    void flatNamesAutoRaise()
    {
        QFETCH(QString, name);
        // Kept in a named variable so that the bytes behind constData() live as long as the entry
        // built from them.
        const QByteArray latin = name.toLatin1();
        FindStringComboBox combo(nullptr, latin.constData());
        QTEST(combo.button()->autoRaise(), "autoRaise");
        // The ":flat" ending is read for the look but stays part of the inner combo's object name.
        QCOMPARE(combo.combo()->objectName(), name);
        QCOMPARE(combo.button()->width(), 18);
        QCOMPARE(combo.focusProxy(), static_cast<QWidget *>(combo.combo()));
    }

    void textChangedRelaysTheEditText()
    {
        FindStringComboBox combo;
        QStringList seen;
        connect(&combo, &FindComboBox::textChanged, this, [&](const QString &text) { seen.append(text); });
        combo.lineEdit()->setText(QStringLiteral("abc"));
        // Only the last text counts, since setText() may be relayed more than once. value()
        // answers an empty string for index -1, so a missing signal fails the comparison instead
        // of asserting.
        QCOMPARE(seen.value(seen.size() - 1), QStringLiteral("abc"));
    }

private:
    // Created once in initTestCase() and kept until the test object goes, so the tests share one
    // set of settings and changes carry over unless init() resets them.
    std::unique_ptr<editortest::TemporarySettings> m_settings;
};

TESSARY_GUI_TEST_MAIN(FindCombosTest)
#include "tst_findcombos.moc"
