// Commands and controls bound to settings, through real environment settings
// of a temporary root: a command standing for one choice of a setting, a
// check box and a history combo box. Writes are counted with a spy on the
// settings' settingChanged, which announces every stored change and nothing
// else, so a control that writes back what it was shown is caught.

#include "framework/guibuilder/propertycheckbox.h"
#include "framework/guibuilder/propertyhistorycombobox.h"
#include "framework/guibuilder/propertyvalueaction.h"
#include "tests/framework/boundsettings.h"

#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "tests/guitest.h"

#include <QSignalSpy>

#include <memory>

// Checks that controls bound to a setting show its value and store the user's choice without
// echoing back what they were shown. Before each test and each data row, init() builds fresh
// settings and a parent window. The slots reach two ready-made settings through m_flag and
// m_colour, and the history slots add a list setting of their own with listSetting(). A slot then
// acts on one side, the control or the setting, and compares the other. Where writes are counted,
// the spy starts after the stored value is prepared, so that the preparation is not counted.
class TestPropertyBound : public QObject
{
    Q_OBJECT

private:
    // Declared before the window, so that implicit destruction, which runs in reverse order, also
    // takes the window first.
    std::unique_ptr<BoundSettings> m_bound;
    std::unique_ptr<QWidget> m_window;
    // Both pointers are borrowed from m_bound and dangle once cleanup() has reset it; init()
    // assigns them again for the next run.
    EnvironmentPropertyValue *m_flag = nullptr;
    EnvironmentPropertyValue *m_colour = nullptr;

    // Hands a new string list setting over to the settings and returns a borrowed pointer to it,
    // usable until cleanup(). The default is one text with its items joined by ';'. The same key
    // can serve in every test because the settings are rebuilt for each run.
    EnvironmentPropertyValue *listSetting(const QString &key, const QString &defaultText)
    {
        return m_bound->settings.adoptSetting(std::make_unique<PropertyClass>(key, PropertyClass::StringList,
                                                                        QStringLiteral("(Internal)"),
                                                                        QStringLiteral("Test"),
                                                                        QStringLiteral("History"),
                                                                        QStringLiteral("Recent texts"),
                                                                        defaultText, 0),
                                        EnvironmentSettings::VersionStore);
    }

    // Collects the item texts in index order, so a comparison covers order and length as well as
    // content.
    QStringList entries(const QComboBox &box) const
    {
        QStringList list;
        for (int index = 0; index < box.count(); ++index)
            list.append(box.itemText(index));
        return list;
    }

private Q_SLOTS:
    void init()
    {
        m_bound = std::make_unique<BoundSettings>();
        // A failed check returns from init() at once, leaving the pointers below unassigned;
        // QtTest then does not run the test function.
        QVERIFY(m_bound->directory.isValid());
        m_flag = m_bound->flag;
        m_colour = m_bound->choice;
        m_window = std::make_unique<QWidget>();
    }

    void cleanup()
    {
        // The window goes before the settings, so a child still bound to a setting would be
        // destroyed while that setting exists.
        m_window.reset();
        m_bound.reset();
    }

    // ---- a command for one choice

    // Whoever groups the choices makes them checkable; the command reads
    // nothing until a setting changes.
    void valueActionWaitsForTheFirstChange()
    {
        // Stored before the command exists, so the command gets no change signal for it and must
        // still be unchecked below.
        m_colour->setPropertyValue(QStringLiteral("Green"));
        PropertyValueAction green(m_colour, QStringLiteral("Green"), QStringLiteral("&Green"), QKeySequence(),
                                  m_window.get(), "Green");
        green.setCheckable(true);
        QVERIFY(!green.isChecked());
        // Changes a setting the command is not bound to. That is enough to make it compare its own
        // setting with its choice, and it turns on without altering the stored colour.
        m_flag->setPropertyValue(QStringLiteral("Yes")); // any setting
        QVERIFY(green.isChecked());
        QCOMPARE(m_colour->propertyValue(), QStringLiteral("Green"));
    }

    void valueActionFollowsItsChoiceOnly()
    {
        PropertyValueAction red(m_colour, QStringLiteral("Red"), QStringLiteral("&Red"), QKeySequence(),
                                m_window.get(), "Red");
        // Needed before any check of the mark: a QAction that is not checkable does not take a
        // checked state.
        red.setCheckable(true);
        m_colour->setPropertyValue(QStringLiteral("Green"));
        QVERIFY(!red.isChecked());
        m_colour->setPropertyValue(QStringLiteral("Red"));
        QVERIFY(red.isChecked());
        // Another choice taken elsewhere leaves turning this one off to the group.
        m_colour->setPropertyValue(QStringLiteral("Blue"));
        // The command turns itself on when its choice is stored but does not turn itself off.
        // Exclusivity is left to an action group, and there is none here, so Red stays marked
        // while the setting holds Blue.
        QVERIFY(red.isChecked());
    }

    void valueActionStoresItsChoice_data()
    {
        // The two rows take the same steps, once through setOn() and once through trigger(), which
        // for a checkable action flips the mark as a menu click does.
        QTest::addColumn<bool>("throughMenu");
        QTest::newRow("setOn") << false;
        QTest::newRow("menu entry") << true;
    }
    void valueActionStoresItsChoice()
    {
        QFETCH(bool, throughMenu);
        PropertyValueAction red(m_colour, QStringLiteral("Red"), QStringLiteral("&Red"), QKeySequence(),
                                m_window.get(), "Red");
        red.setCheckable(true);
        QSignalSpy writes(&m_bound->settings, &EnvironmentSettings::settingChanged);
        if (throughMenu)
            red.trigger();
        else
            red.setOn(true);
        QCOMPARE(m_colour->propertyValue(), QStringLiteral("Red"));
        // Exactly one write: the change signal that comes back from the store must not make the
        // command store its choice again.
        QCOMPARE(writes.size(), 1);
        // Turning it off stores nothing.
        if (throughMenu)
            red.trigger();
        else
            red.setOn(false);
        QVERIFY(!red.isChecked());
        QCOMPARE(m_colour->propertyValue(), QStringLiteral("Red"));
        // Still the single write from turning it on. A command that stored on every toggle would
        // have made it two.
        QCOMPARE(writes.size(), 1);
    }

    // The text is the setting's short title in every form.
    void valueActionTexts_data()
    {
        QTest::addColumn<int>("form");
        // One row for each constructor overload, numbered as in the switch of the test: with or
        // without an icon, and with or without a separate text.
        for (int form = 0; form < 4; ++form)
            QTest::newRow(qPrintable(QStringLiteral("form %1").arg(form))) << form;
    }
    void valueActionTexts()
    {
        QFETCH(int, form);
        const QString choice = QStringLiteral("Blue");
        const QString text = QStringLiteral("Ignored");
        const QString menu = QStringLiteral("&Blue");
        const QIcon icon;
        QObject *parent = m_window.get();
        // The action has both a parent and a unique_ptr. That works because the pointer goes out
        // of scope before cleanup() deletes the window, and a dying QObject takes itself off its
        // parent's list of children.
        std::unique_ptr<PropertyValueAction> action;
        switch (form) {
        case 0:
            action = std::make_unique<PropertyValueAction>(m_colour, choice, icon, menu, QKeySequence(), parent, "B");
            break;
        case 1:
            action = std::make_unique<PropertyValueAction>(m_colour, choice, menu, QKeySequence(), parent, "B");
            break;
        case 2:
            action = std::make_unique<PropertyValueAction>(m_colour, choice, text, icon, menu, QKeySequence(), parent,
                                                           "B");
            break;
        // Form 3, the overload with a text but no icon. As the default branch it also ensures that
        // the action is never null below.
        default:
            action = std::make_unique<PropertyValueAction>(m_colour, choice, text, menu, QKeySequence(), parent, "B");
            break;
        }
        // Neither the menu text nor the extra text shows up here: "Colour" and "The colour" come
        // from the setting, whichever overload was used.
        QCOMPARE(action->iconText(), QStringLiteral("Colour"));
        QCOMPARE(action->statusTip(), QStringLiteral("The colour"));
        QCOMPARE(action->choice(), choice);
        // No overload makes the action checkable, which is why the other tests call
        // setCheckable(true) themselves.
        QVERIFY(!action->isCheckable());
    }

    // ---- the check box

    void checkBoxShowsWithoutWriting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("checked");
        QTest::newRow("Yes") << "Yes" << true;
        QTest::newRow("No") << "No" << false;
        QTest::newRow("default") << "" << false;
    }
    void checkBoxShowsWithoutWriting()
    {
        QFETCH(QString, stored);
        QFETCH(bool, checked);
        m_flag->setPropertyValue(stored);
        // Placed between the stored value and the box, so that a write made while the box is being
        // constructed would be counted.
        QSignalSpy writes(&m_bound->settings, &EnvironmentSettings::settingChanged);
        PropertyCheckBox box(m_flag, QStringLiteral("Wrap"), m_window.get());
        QCOMPARE(box.isChecked(), checked);
        QCOMPARE(box.text(), QStringLiteral("Wrap"));
        // This text is not passed to the box; it comes from the setting's own description.
        QCOMPARE(box.whatsThis(), QStringLiteral("Wrap long lines at the window edge"));
        QCOMPARE(writes.size(), 0);
    }

    void checkBoxFollowsOutsideChanges()
    {
        m_flag->setPropertyValue(QStringLiteral("Yes"));
        PropertyCheckBox box(m_flag, QStringLiteral("Wrap"), m_window.get());
        QSignalSpy writes(&m_bound->settings, &EnvironmentSettings::settingChanged);
        // Watches the box's own signal. The mark changes from on to off below, yet no stateChanged
        // may come out, since listeners would take it for a click by the user.
        QSignalSpy marks(&box, &QCheckBox::stateChanged);
        m_flag->setPropertyValue(QStringLiteral("No"));
        QVERIFY(!box.isChecked());
        QCOMPARE(writes.size(), 1); // the outside change alone, nothing written back
        QCOMPARE(marks.size(), 0);
        QCOMPARE(m_flag->propertyValue(), QStringLiteral("No"));
    }

    void checkBoxStoresTheUsersMark_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("stored");
        // The states are cast to int because the column is declared as int, and QtTest requires
        // the streamed type to match the column's type.
        QTest::newRow("checked") << int(Qt::Checked) << "Yes";
        QTest::newRow("partial counts as checked") << int(Qt::PartiallyChecked) << "Yes";
        QTest::newRow("unchecked") << int(Qt::Unchecked) << "No";
    }
    void checkBoxStoresTheUsersMark()
    {
        QFETCH(int, state);
        QFETCH(QString, stored);
        // Starts from the opposite value, so that the new mark is a real change. For the partial
        // row the setting starts at "No" and the box unchecked; the partial mark then stores "Yes"
        // with one write.
        m_flag->setPropertyValue(state == Qt::Unchecked ? QStringLiteral("Yes") : QStringLiteral("No"));
        PropertyCheckBox box(m_flag, QStringLiteral("Wrap"), m_window.get());
        box.setTristate(true);
        QSignalSpy writes(&m_bound->settings, &EnvironmentSettings::settingChanged);
        box.setCheckState(Qt::CheckState(state));
        QCOMPARE(m_flag->propertyValue(), stored);
        QCOMPARE(writes.size(), 1);
    }

    // ---- the history combo box

    void historyShowsTheStoredList_data()
    {
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("keepEmpty");
        QTest::addColumn<QStringList>("expected");
        // Each row gives the setting's default, the stored text, whether empty items are kept, and
        // the entries the box should list.
        QTest::newRow("empty setting: the default list") << "one;two" << "" << false << QStringList{"one", "two"};
        QTest::newRow("empty setting, empty default") << "" << "" << false << QStringList{};
        QTest::newRow("stored list") << "one" << "x;y" << false << QStringList{"x", "y"};
        // The backslash is itself escaped in C++, so the stored text is a\;b;c. Only the second
        // ';' separates, giving the two entries "a;b" and "c".
        QTest::newRow("escaped ';' keeps an entry whole") << "" << "a\\;b;c" << false << QStringList{"a;b", "c"};
        QTest::newRow("empty items dropped") << "" << "a;;b" << false << QStringList{"a", "b"};
        // Same stored text as the row above, but the empty item between the two separators stays,
        // so there are three entries instead of two.
        QTest::newRow("empty items kept") << "" << "a;;b" << true << QStringList{"a", "", "b"};
    }
    void historyShowsTheStoredList()
    {
        QFETCH(QString, defaultText);
        QFETCH(QString, stored);
        QFETCH(bool, keepEmpty);
        QFETCH(QStringList, expected);
        EnvironmentPropertyValue *history = listSetting(QStringLiteral("Test/History"), defaultText);
        history->setPropertyValue(stored);
        // The box reads the setting while it is constructed, so the stored text has to be in place
        // before this line.
        PropertyHistoryComboBox box(history, m_window.get(), keepEmpty, "history");
        QVERIFY(box.isEditable());
        QCOMPARE(entries(box), expected);
        // The first entry, being the most recent, is selected at once; a box without entries has
        // no current index, which Qt reports as -1.
        QCOMPARE(box.currentIndex(), expected.isEmpty() ? -1 : 0);
        // value(0) yields an empty string for an empty list, where first() would not be allowed.
        QCOMPARE(box.currentText(), expected.value(0));
        QCOMPARE(box.insertPolicy(), QComboBox::InsertAtTop);
        QVERIFY(!box.duplicatesEnabled());
    }

    void historyFollowsTheSetting()
    {
        EnvironmentPropertyValue *history = listSetting(QStringLiteral("Test/History"), QString());
        PropertyHistoryComboBox box(history, m_window.get(), false, "history");
        // Changed after the box was built, so the entries below can only come from the box
        // refilling itself on the setting's change.
        history->setStringList({QStringLiteral("later"), QStringLiteral("earlier")});
        // The extra parentheses keep the preprocessor from splitting the macro argument at the
        // comma inside the braces.
        QCOMPARE(entries(box), (QStringList{"later", "earlier"}));
        QCOMPARE(box.currentText(), QStringLiteral("later"));
        QVERIFY(!box.popupWidthSet());
    }

    void historyWidthHint()
    {
        EnvironmentPropertyValue *history = listSetting(QStringLiteral("Test/History"), QString());
        // An entry of 200 wide letters would push a combo box's usual size hint far beyond 150, so
        // the check shows that the contents do not drive the width.
        history->setStringList({QString(200, QLatin1Char('w'))});
        PropertyHistoryComboBox box(history, m_window.get(), false, "history");
        QCOMPARE(box.sizeHint().width(), 150);
    }

    void addToHistory()
    {
        EnvironmentPropertyValue *history = listSetting(QStringLiteral("Test/History"), QString());
        QStringList ten;
        for (int index = 0; index < 10; ++index)
            ten.append(QStringLiteral("t%1").arg(index));
        // Ten entries, t0 to t9, fill the history to its limit, so the next new text has to push
        // one out.
        history->setStringList(ten);
        PropertyHistoryComboBox box(history, m_window.get(), false, "history");
        // A new text goes first and the oldest falls off.
        box.setEditText(QStringLiteral("new"));
        box.addToHistory();
        // The list is now new, t0 to t8: the first nine old entries move down one place and t9 is
        // gone.
        QCOMPARE(history->listValue(), QStringList{"new"} + ten.mid(0, 9));
        QCOMPARE(entries(box), history->listValue());
        // A repeat moves to the front; the list keeps its length.
        box.setEditText(QStringLiteral("t5"));
        box.addToHistory();
        // From new, t0 to t8, the entry t5 is taken out and put in front, giving t5, new, t0 and
        // so on. Nothing falls off, as the old copy has made the room.
        QCOMPARE(history->listValue().mid(0, 3), (QStringList{"t5", "new", "t0"}));
        QCOMPARE(history->listValue().size(), 10);
        QCOMPARE(history->listValue().count(QStringLiteral("t5")), 1);
        // A text holding ';' is stored escaped and comes back whole.
        box.setEditText(QStringLiteral("a;b"));
        box.addToHistory();
        // Read from the box and not from the setting, so the text has been through the stored form
        // and back. Without the escape it would return as two entries.
        QCOMPARE(box.itemText(0), QStringLiteral("a;b"));
        // An empty text goes in only when empty entries are kept.
        box.setEditText(QString());
        box.addToHistory();
        // The box was built with keepEmpty false, so the call leaves the list as it was and the
        // previous text is still first.
        QCOMPARE(box.itemText(0), QStringLiteral("a;b"));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included after it;
// otherwise its meta-object code would be missing when linking.
TESSARY_GUI_TEST_MAIN(TestPropertyBound)
#include "tst_propertybound.moc"
