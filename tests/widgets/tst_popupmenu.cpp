/*
 * Tests the popup menu: its caption from the string table, hidden shortcut texts, title rows
 * skipped by the arrow keys, badges switched by Control, and tips that are shown when they add
 * something to the entry's text. Captions are looked up through StringProvider, which init()
 * points at the table of the test object and cleanup() resets around each run. The badge switch
 * and the visible tool tip are shared by the whole application, so the tests that use them turn
 * them off again at their end. Tests that send keys or mouse events first show the menu and wait
 * for it.
 */
#include "widgets/menus/studiopopupmenu.h"

#include "framework/guibuilder/menutitle.h"
#include "project/stringprovider.h"
#include "tests/guitest.h"
#include "tests/project/tablestrings.h"
#include "widgets/menus/qtxmenuitems.h"
#include "widgets/actions/studioaction.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMargins>
#include <QPoint>
#include <QSignalSpy>
#include <QString>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace {

// Stands between the text of an entry and its badge while badges are shown.
const QChar badgeMark(0x21E5);

// Exposes the text an entry is painted with.
class ProbedMenu : public StudioPopupMenu
{
public:
    using StudioPopupMenu::StudioPopupMenu;
    QString paintedText(const QAction *action) const
    {
        QStyleOptionMenuItem option;
        // This is the hook through which QMenu describes an entry for painting, so the text can be
        // read without drawing. QMenu appends the key after a tab, as in "&Help\tF1". The hook is
        // protected, which is why a subclass is needed.
        initStyleOption(&option, action);
        return option.text;
    }
};

} // namespace

class TestPopupMenu : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so strings set in one function are still there in the
    // next. Each function sets the keys it relies on.
    TableStrings m_strings;

private Q_SLOTS:
    void init() { StringProvider::setInstance(&m_strings); }
    // Runs after each data row, so the provider does not keep pointing at the table once the test
    // object is gone.
    void cleanup() { StringProvider::setInstance(nullptr); }

    void caption_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("caption");
        // The part from the colon on is not used for the lookup: "Name:x" finds its title under
        // "Name.caption".
        QTest::newRow("suffix after colon") << QByteArray("Name:x") << "Named Menu";
        QTest::newRow("plain name") << QByteArray("Name") << "Named Menu";
        QTest::newRow("undefined caption") << QByteArray("Unknown:x") << "";
        QTest::newRow("empty caption") << QByteArray("Empty") << "";
        QTest::newRow("no name") << QByteArray() << "";
    }

    void caption()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, caption);
        m_strings.set(QStringLiteral("Name.caption"), QStringLiteral("Named Menu"));
        m_strings.set(QStringLiteral("Empty.caption"), QString::fromUtf8(""));
        // constData() of a null byte array points to an empty string and is not null, so the case
        // without a name has to pass nullptr explicitly.
        StudioPopupMenu menu(nullptr, name.isNull() ? nullptr : name.constData());
        QCOMPARE(menu.windowTitle(), caption);
        // Unlike the caption lookup, the object name keeps the suffix after the colon.
        QCOMPARE(menu.objectName(), QString::fromLatin1(name));
        QVERIFY(menu.itemTip());
        QCOMPARE(menu.contentsMargins(), QMargins(0, 0, 0, 0));
    }

    // A menu that keeps no shortcuts shows no key texts; the command keeps
    // its key everywhere else.
    void keepShortcuts()
    {
        QWidget window;
        window.resize(200, 100);
        StudioAction help(QStringLiteral("Help"), QStringLiteral("&Help"), QKeySequence(QStringLiteral("F1")),
                          &window, "HelpCommand");
        // Registers the command with the window itself, so its key can work there without the
        // menus.
        window.addAction(&help);
        QSignalSpy activations(&help, &StudioAction::activated);

        ProbedMenu keeping(&window);
        keeping.addAction(&help);
        ProbedMenu dropping(&window);
        dropping.setKeepShortcuts(false);
        dropping.addAction(&help);
        // Switching the setting off hides nothing yet. The texts go when the menu is shown, which
        // is why the same question is asked again after exec().
        QVERIFY(!dropping.shortcutTextsHidden());
        QCOMPARE(keeping.paintedText(&help), QStringLiteral("&Help\tF1"));

        for (ProbedMenu *menu : {&keeping, &dropping}) {
            // exec() blocks in its own event loop, so the timer that closes the menu has to be
            // started beforehand. The menu is the timer's context object, which cancels the call
            // should the menu be destroyed first.
            QTimer::singleShot(50, menu, [menu] { menu->close(); });
            menu->exec(QPoint(10, 10));
        }
        QVERIFY(dropping.shortcutTextsHidden());
        QVERIFY(!keeping.shortcutTextsHidden());
        // Both menus hold the same action yet paint it differently. The text is therefore hidden
        // per menu, and the action's shortcut stays as it was.
        QCOMPARE(dropping.paintedText(&help), QStringLiteral("&Help"));
        QCOMPARE(keeping.paintedText(&help), QStringLiteral("&Help\tF1"));
        QCOMPARE(help.shortcut(), QKeySequence(QStringLiteral("F1")));

        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        // Shortcuts are delivered to the active window, so the key press has to wait for the
        // activation.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F1);
        // Exactly one activation: the menu that dropped its key texts has not disabled the key,
        // and showing the menus has not triggered the command.
        QCOMPARE(activations.count(), 1);

        // Called directly it hides the texts at once.
        ProbedMenu direct(&window);
        direct.addAction(&help);
        direct.removeShortcuts();
        QCOMPARE(direct.paintedText(&help), QStringLiteral("&Help"));
    }

    void titleRowsAreSkipped_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // The title sits between the two entries. Down from "First" would land on it, so the menu
        // has to move one row further to "Second".
        QTest::newRow("down onto a title") << int(Qt::Key_Down) << "First" << "Second";
        QTest::newRow("up onto a title") << int(Qt::Key_Up) << "Second" << "First";
    }

    void titleRowsAreSkipped()
    {
        QFETCH(int, key);
        QFETCH(QString, from);
        QFETCH(QString, to);
        StudioPopupMenu menu;
        QAction *first = menu.addAction(QStringLiteral("First"));
        QVERIFY(addMenuTitle(&menu, QStringLiteral("Title")));
        QAction *second = menu.addAction(QStringLiteral("Second"));
        // popup() returns at once, unlike exec(), so the test can send keys while the menu is open
        // and closes it itself at the end.
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        menu.setActiveAction(from == QLatin1String("First") ? first : second);
        QTest::keyClick(&menu, Qt::Key(key));
        QVERIFY(menu.activeAction());
        QCOMPARE(menu.activeAction()->text(), to);
        menu.close();
    }

    void controlSwitchesBadges()
    {
        StudioAction::showMenuBadges(true);
        // The switch is static and applies to all actions, so the test starts from a known state
        // with badges off.
        StudioAction::showMenuBadges(false);
        m_strings.set(QStringLiteral("BadgeMenuCommand.menu"), QStringLiteral("Find"));
        m_strings.set(QStringLiteral("BadgeMenuCommand.badge"), QStringLiteral("F"));
        StudioAction action(nullptr, "BadgeMenuCommand");
        action.setMenuText(QStringLiteral("Find"));
        StudioPopupMenu menu;
        menu.addAction(&action);
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));

        // With badges off, releasing an ordinary key must not change the text.
        QTest::keyRelease(&menu, Qt::Key_A);
        QCOMPARE(action.text(), QStringLiteral("Find"));

        QTest::keyPress(&menu, Qt::Key_Control, Qt::ControlModifier);
        QVERIFY(StudioAction::menuBadgesShown());
        QCOMPARE(action.text(), QStringLiteral("Find") + badgeMark + QStringLiteral("F"));

        // This release carries no Control modifier although Control was pressed before. The badges
        // have to stay, so the menu must go by which key is released and not by the modifiers
        // alone.
        QTest::keyRelease(&menu, Qt::Key_A);
        QVERIFY(StudioAction::menuBadgesShown());

        // Releasing Control restores the plain text and also leaves the shared switch off for
        // later tests.
        QTest::keyRelease(&menu, Qt::Key_Control, Qt::ControlModifier);
        QVERIFY(!StudioAction::menuBadgesShown());
        QCOMPARE(action.text(), QStringLiteral("Find"));
    }

    void itemTips_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("shown");
        // The comparison ignores the mnemonic mark and the trailing dots, so "&Open..." counts as
        // "Open" and the tip adds nothing.
        QTest::newRow("repeats the text") << "&Open..." << "Open" << "";
        QTest::newRow("says more") << "&Open..." << "Open a file from disk" << "Open a file from disk";
        QTest::newRow("default tip") << "&Save" << "" << "";
        // A doubled ampersand stands for a literal one, so it becomes "&" and is not removed like
        // a mnemonic mark.
        QTest::newRow("doubled ampersand") << "Find && Replace" << "Find & Replace" << "";
        QTest::newRow("blanks around") << "  Close  " << "Close" << "";
    }

    void itemTips()
    {
        QFETCH(QString, text);
        QFETCH(QString, tip);
        QFETCH(QString, shown);
        StudioPopupMenu menu;
        const int id = QTx::insertMenuItem(&menu, text);
        menu.setItemToolTip(id, tip);
        // Tips are set by item id but read from the action, so the id is resolved first.
        QAction *entry = QTx::menuItemAction(&menu, id);
        QVERIFY(entry);
        QCOMPARE(MenuItemTip::tipFor(entry), shown);
    }

    // A real tool-tip event over the entry shows the tip that says more.
    void itemTipEvent()
    {
        StudioPopupMenu menu;
        const int id = QTx::insertMenuItem(&menu, QStringLiteral("&Open..."));
        menu.setItemToolTip(id, QStringLiteral("Open a file from disk"));
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        // An entry has a usable rectangle once the menu is laid out, hence the popup and the wait
        // before asking for it.
        const QRect geometry = menu.actionGeometry(QTx::menuItemAction(&menu, id));
        QHelpEvent event(QEvent::ToolTip, geometry.center(), menu.mapToGlobal(geometry.center()));
        QApplication::sendEvent(&menu, &event);
        // The tip may appear with a delay, so the check is repeated while events are processed.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Open a file from disk"));
        // The tool tip belongs to the application, not to this menu, and would stay visible into
        // the next test.
        QToolTip::hideText();
        menu.close();
    }

    void setItemToolTipUnknownId()
    {
        StudioPopupMenu menu;
        const int id = QTx::insertMenuItem(&menu, QStringLiteral("Open"));
        QAction *entry = QTx::menuItemAction(&menu, id);
        // No entry has this id, so the call must have no effect. The real entry still reports
        // "Open", which QAction derives from the text when no tip is set.
        menu.setItemToolTip(id - 1000, QStringLiteral("elsewhere"));
        QCOMPARE(entry->toolTip(), QStringLiteral("Open"));
        QCOMPARE(QTx::menuItemAction(&menu, id - 1000), nullptr);
        QCOMPARE(QTx::menuItemIndex(&menu, id), 0);
    }

    void checkableFlag()
    {
        StudioPopupMenu menu;
        QVERIFY(!menu.isCheckable());
        menu.setCheckable(true);
        QVERIFY(menu.isCheckable());
    }
};

TESSARY_GUI_TEST_MAIN(TestPopupMenu)
#include "tst_popupmenu.moc"
