/*
 * Checks which button a command makes in a WidgetStrip, in a ribbon panel and in other containers,
 * and how that button follows the command afterwards. Commands get their texts directly and icons
 * of one flat colour, so nothing depends on GUI strings or image files. The command lists its live
 * buttons in buttons(), which the tests use to reach a button after addTo. A container is declared
 * after its command and so is destroyed before it.
 */
#include "widgets/actions/studioaction.h"

#include "framework/docking/widgetstrip.h"
#include "tests/guitest.h"
#include "widgets/menus/fluentribbon.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QPixmap>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <memory>

namespace {

// One flat colour lets a test recognise the icon by a single pixel. QPixmap needs a running GUI
// application, so this may only be called from within a test.
QIcon colourIcon(Qt::GlobalColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// A command with texts of its own (no GUI strings needed).
std::unique_ptr<StudioAction> command(const char *name, bool withIcon, bool toggle = false)
{
    // The menu text carries the mnemonic's ampersand and the first text does not, so buttons can
    // be checked for plain Step. With no parent given, the returned pointer is the sole owner.
    auto action = std::make_unique<StudioAction>(QStringLiteral("Step"), QStringLiteral("&Step"), QKeySequence(),
                                                 nullptr, name, toggle);
    if (withIcon)
        action->setIconSet(colourIcon(Qt::red));
    return action;
}

} // namespace

class TestStripCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The icon decides both the name and the style: with one, the button is named ToolButton- plus
    // the command's name and shows the icon alone; without one, it stays unnamed and shows its
    // text.
    void stripButtons_data()
    {
        QTest::addColumn<bool>("withIcon");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<int>("style");
        QTest::newRow("icon: named tool button") << true << QStringLiteral("ToolButton-StepOver")
                                                 << int(Qt::ToolButtonIconOnly);
        QTest::newRow("no icon: text beside icon") << false << QString() << int(Qt::ToolButtonTextBesideIcon);
    }
    void stripButtons()
    {
        QFETCH(bool, withIcon);
        QFETCH(QString, objectName);
        QFETCH(int, style);
        auto action = command("StepOver", withIcon);
        WidgetStrip strip;
        QVERIFY(action->addTo(&strip));
        QCOMPARE(action->buttons().size(), 1);
        auto *button = qobject_cast<StudioToolButton *>(action->buttons().constFirst());
        QVERIFY(button);
        QCOMPARE(button->parentWidget(), &strip);
        QCOMPARE(button->objectName(), objectName);
        QCOMPARE(int(button->toolButtonStyle()), style);
        QCOMPARE(button->text(), QStringLiteral("Step"));
        QVERIFY(button->autoRaise());
        // Being a child of the strip does not put a button into the row: indexOf gives -1 for a
        // widget that the layout does not manage.
        QVERIFY(strip.rowLayout()->indexOf(button) >= 0);
        // Off because this command has no shift command; shiftCommandThroughStripButton covers the
        // other case.
        QVERIFY(!button->shiftClickEnabled());
    }

    // Unlike addTo, createToolButton leaves the button unnamed and puts the text beside the icon
    // although the command has one. The button still joins the command's list and the strip's row.
    void createToolButtonInStrip()
    {
        auto action = command("Run", true, true);
        WidgetStrip strip;
        QToolButton *button = action->createToolButton(&strip, false);
        QVERIFY(qobject_cast<StudioToolButton *>(button));
        QVERIFY(button->objectName().isEmpty());
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QVERIFY(button->isCheckable());
        QCOMPARE(action->buttons(), QList<QToolButton *>{button});
        QVERIFY(strip.rowLayout()->indexOf(button) >= 0);
    }

    // The last row separates state from display: a disabled command shows its button unchecked but
    // stays on itself, so the button is compared with shownChecked and the command with on.
    void updateButtonsCarriesState_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("shownChecked");
        QTest::newRow("enabled and on") << true << true << true;
        QTest::newRow("enabled and off") << true << false << false;
        QTest::newRow("disabled and on shows unchecked") << false << true << false;
    }
    void updateButtonsCarriesState()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, on);
        QFETCH(bool, shownChecked);
        auto action = command("Toggle", true, true);
        WidgetStrip strip;
        QVERIFY(action->addTo(&strip));
        // Fetched before any setter runs, so the checks below show that later changes reach a
        // button that already exists.
        QToolButton *button = action->buttons().constFirst();
        action->setOn(on);
        action->setEnabled(enabled);
        action->setText(QStringLiteral("Toggled"));
        action->setIconText(QStringLiteral("Toggled"));
        action->setIconSet(colourIcon(Qt::blue));
        action->setToolTip(QStringLiteral("Switches it"));
        QCOMPARE(button->isEnabled(), enabled);
        QCOMPARE(button->isChecked(), shownChecked);
        QCOMPARE(action->isChecked(), on);
        QCOMPARE(button->text(), QStringLiteral("Toggled"));
        QCOMPARE(button->toolTip(), QStringLiteral("Switches it"));
        // The middle pixel was red when the button was made, so blue proves that the new icon
        // arrived.
        QCOMPARE(button->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    }

    // Adding a command twice to the same strip makes two buttons. Deleting one must take it off
    // the list, or updateButtons would follow a pointer to a destroyed button.
    void destroyedButtonLeavesList()
    {
        auto action = command("Gone", true);
        WidgetStrip strip;
        QVERIFY(action->addTo(&strip));
        QVERIFY(action->addTo(&strip));
        QCOMPARE(action->buttons().size(), 2);
        delete action->buttons().constFirst();
        QCOMPARE(action->buttons().size(), 1);
        action->updateButtons(); // reaches only the live one
    }

    void shiftCommandThroughStripButton_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("commandHits");
        QTest::addColumn<int>("shiftHits");
        QTest::newRow("plain click") << int(Qt::NoModifier) << 1 << 0;
        QTest::newRow("shift click") << int(Qt::ShiftModifier) << 0 << 1;
    }
    void shiftCommandThroughStripButton()
    {
        QFETCH(int, modifiers);
        QFETCH(int, commandHits);
        QFETCH(int, shiftHits);
        auto action = command("Build", true);
        auto shift = command("Rebuild", false);
        // Set before addTo, so the button is made with shift clicks enabled. Only a raw pointer is
        // passed; the shift command stays owned by this test.
        action->setShiftAction(shift.get());
        WidgetStrip strip;
        QVERIFY(action->addTo(&strip));
        auto *button = qobject_cast<StudioToolButton *>(action->buttons().constFirst());
        QVERIFY(button->shiftClickEnabled());
        strip.resize(100, 40);
        strip.show();
        // The simulated click needs a button that is shown and laid out, because it is aimed at
        // the middle of the button's rectangle.
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QSignalSpy commandSpy(action.get(), &StudioAction::activated);
        QSignalSpy shiftSpy(shift.get(), &StudioAction::activated);
        QTest::mouseClick(button, Qt::LeftButton, Qt::KeyboardModifiers(modifiers), button->rect().center());
        QCOMPARE(commandSpy.count(), commandHits);
        QCOMPARE(shiftSpy.count(), shiftHits);
    }

    // A panel makes three forms: addTo gives a plain button fixed at 22 x 22, createToolButton
    // with true gives a wide one with the text under a 32 x 32 icon, and with false one with the
    // text beside the icon.
    void panelButtons()
    {
        auto action = command("Cut", true, true);
        FluentRibbon ribbon;
        FluentPanel panel(QStringLiteral("Edit"), &ribbon);
        QVERIFY(action->addTo(&panel));
        QToolButton *small = action->buttons().constFirst();
        QVERIFY(!qobject_cast<StudioToolButton *>(small));
        QCOMPARE(small->size(), QSize(22, 22));
        QCOMPARE(small->minimumSize(), QSize(22, 22));
        QCOMPARE(small->maximumSize(), QSize(22, 22));
        QCOMPARE(small->text(), QStringLiteral("Step"));
        QCOMPARE(small->toolTip(), QStringLiteral("Step"));
        QVERIFY(small->isCheckable());
        // The panel's current column may be null, so it is tested before it is asked for the
        // button.
        QVERIFY(panel.currentColumn() && panel.currentColumn()->indexOf(small) >= 0);

        QToolButton *big = action->createToolButton(&panel, true);
        QVERIFY(qobject_cast<FluentToolButton *>(big));
        QCOMPARE(big->parentWidget(), &panel);
        QCOMPARE(big->iconSize(), QSize(32, 32));
        QCOMPARE(big->minimumWidth(), 60);
        QCOMPARE(big->maximumWidth(), 60);
        QCOMPARE(big->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QVERIFY(big->isCheckable());
        QCOMPARE(action->buttons().size(), 2);

        QToolButton *beside = action->createToolButton(&panel, false);
        QCOMPARE(beside->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    }

    // With no container both button forms come back as null and addTo reports false, and none of
    // these calls may leave an entry in the list.
    void createToolButtonWithoutContainer()
    {
        auto action = command("Nothing", true);
        QCOMPARE(action->createToolButton(nullptr, true), nullptr);
        QCOMPARE(action->createToolButton(nullptr, false), nullptr);
        QVERIFY(action->buttons().isEmpty());
        QVERIFY(!action->addTo(nullptr));
    }

    // A plain widget is neither strip nor panel nor menu, so the command refuses it. The list must
    // stay empty, which shows that no button was made and then abandoned.
    void otherContainersTakeNoButton()
    {
        auto action = command("Plain", true);
        QWidget plain;
        QVERIFY(!action->addTo(&plain));
        QCOMPARE(action->createToolButton(&plain, false), nullptr);
        QVERIFY(action->buttons().isEmpty());
    }
};

TESSARY_GUI_TEST_MAIN(TestStripCommands)
#include "tst_stripcommands.moc"
