// Commands whose buttons carry a drop-down menu, and separators in widget
// strips.

#include "framework/guibuilder/dropdownaction.h"

#include "framework/guibuilder/objectnames.h"
#include "framework/docking/widgetstrip.h"
#include "framework/docking/widgetstripseparator.h"
#include "widgets/menus/qtxpopupmenu.h"

#include "tests/guitest.h"

#include <QBoxLayout>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

// QPixmap needs a running GUI application object, so this may be called from a test body but not
// from a static initialiser. The filled pixmap gives a non-null icon without an image file.
QIcon runIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::darkGreen);
    return QIcon(pixmap);
}

// Builds the command through its text constructor. `menu` may be null, and it stays the caller's:
// the tests declare the menu before the action, so the action is destroyed first.
// menuDestroyedFirst() reverses that order on purpose.
std::unique_ptr<DropdownAction> runAction(QMenu *menu, int delay = 300)
{
    return std::make_unique<DropdownAction>(QStringLiteral("Run"), runIcon(), QStringLiteral("&Run Target"),
                                            QKeySequence(QStringLiteral("F5")), nullptr, menu, "DropdownRun",
                                            false, delay);
}

// The tool button the command last put into `container`.
QToolButton *lastButton(const DropdownAction &action)
{
    // constLast() requires a non-empty list, so a command without buttons gives null here instead.
    const QList<QToolButton *> buttons = action.dropdownButtons();
    return buttons.isEmpty() ? nullptr : buttons.constLast();
}

// Closes the menu from its own event loop once it shows, counting shows.
class MenuCloser : public QObject
{
public:
    // Create it after the menu and before the click that opens the menu. A menu run through exec()
    // blocks its caller in a nested event loop, and the closer has to be connected by then to end
    // it.
    explicit MenuCloser(QMenu *menu)
    {
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            ++shown;
            // aboutToShow arrives before the menu is on screen, so closing it here directly would
            // come too early. The zero timer fires once the event loop runs with the menu open.
            // With `menu` as context the call is dropped if the menu is deleted first.
            QTimer::singleShot(0, menu, &QMenu::close);
        });
    }
    int shown = 0;
};

} // namespace

// Qt Test runs each private slot as a test and calls the slot with the same name plus `_data`
// first to fill its table. Helpers therefore belong outside the slots section, as
// action_placeholder() does.
class TestDropdownAction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textConstructor()
    {
        QMenu menu;
        // 250 differs from the default of runAction(), so the check of popupDelay() shows that the
        // argument arrives and not some built-in value.
        auto action = runAction(&menu, 250);
        QVERIFY(!action->clickPopsUp());
        QCOMPARE(action->popupDelay(), 250);
        QCOMPARE(action->dropdownMenu(), &menu);
        QVERIFY(action->dropdownButtons().isEmpty());
        QCOMPARE(action->iconText(), QStringLiteral("Run"));
        QCOMPARE(action->text(), QStringLiteral("&Run Target"));
        QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("F5")));
        // Compares addresses: the lookup has to return this very command, registered under the
        // name given to the constructor.
        QCOMPARE(objectForName(QStringLiteral("DropdownRun")), action.get());
    }

    void popupMenuEntry_data()
    {
        QTest::addColumn<bool>("withMenu");
        QTest::newRow("with a menu: a submenu entry") << true;
        QTest::newRow("without a menu: a plain entry") << false;
    }
    void popupMenuEntry()
    {
        QFETCH(bool, withMenu);
        QMenu menu;
        auto action = runAction(withMenu ? &menu : nullptr);
        QTx::PopupMenu popup;
        QVERIFY(action->addTo(&popup));
        QCOMPARE(popup.actions().size(), 1);
        QAction *entry = popup.actions().constFirst();
        // The popup gets an entry of its own that shows the command's text, so code looking for
        // the command among popup.actions() will not find it there.
        QVERIFY(entry != action.get());
        QCOMPARE(entry->text(), QStringLiteral("&Run Target"));
        QCOMPARE(entry->menu(), withMenu ? &menu : nullptr);
        // An entry in a popup menu does not count as a button, so the list walked by the setters
        // stays empty.
        QVERIFY(action->dropdownButtons().isEmpty());
    }

    void stripButton()
    {
        QMenu menu;
        auto action = runAction(&menu);
        WidgetStrip strip;
        QVERIFY(action->addTo(&strip));
        QToolButton *button = lastButton(*action);
        QVERIFY(button);
        QCOMPARE(button->parentWidget(), &strip);
        // Being a child of the strip does not put a button into its row. indexOf() gives -1 for a
        // widget that the layout does not hold.
        QVERIFY(strip.rowLayout()->indexOf(button) >= 0);
        QCOMPARE(button->menu(), &menu);
        QCOMPARE(action->buttons(), QList<QToolButton *>{button});
    }

    // Tool bars get a separate menu arrow; elsewhere a delay of 0 pops the
    // menu up on press and any other delay keeps Qt's delayed menu, as does
    // click-opens-menu (so that a click stays a click).
    void popupMode_data()
    {
        QTest::addColumn<bool>("toolBar");
        QTest::addColumn<int>("delay");
        QTest::addColumn<bool>("clickPopsUp");
        // The mode is kept as int, and popupMode() casts the button's value to int too, so both
        // sides of the comparison have the same type.
        QTest::addColumn<int>("mode");
        QTest::newRow("strip, delay 300") << false << 300 << false << int(QToolButton::DelayedPopup);
        QTest::newRow("strip, delay 0") << false << 0 << false << int(QToolButton::InstantPopup);
        // With delay 0 alone the strip button would get InstantPopup, as in the row above. The
        // third column overrides that.
        QTest::newRow("strip, delay 0, click opens") << false << 0 << true << int(QToolButton::DelayedPopup);
        QTest::newRow("tool bar, delay 300") << true << 300 << false << int(QToolButton::MenuButtonPopup);
        QTest::newRow("tool bar, delay 0") << true << 0 << false << int(QToolButton::MenuButtonPopup);
    }
    void popupMode()
    {
        QFETCH(bool, toolBar);
        QFETCH(int, delay);
        QFETCH(bool, clickPopsUp);
        QFETCH(int, mode);
        QMenu menu;
        DropdownAction action(nullptr, &menu, "DropdownMode", false, clickPopsUp, delay);
        action.setIconSet(runIcon());
        QCOMPARE(action.clickPopsUp(), clickPopsUp);
        QCOMPARE(action.popupDelay(), delay);
        // Locals are destroyed in reverse order: the bar and the strip go first, with the button,
        // then the action, and the menu last.
        WidgetStrip strip;
        QToolBar bar;
        // The cast gives both branches of the conditional the common type QWidget *, so one call
        // serves both containers.
        QVERIFY(action.addTo(toolBar ? static_cast<QWidget *>(&bar) : &strip));
        QToolButton *button = lastButton(action);
        QVERIFY(button);
        QCOMPARE(button->parentWidget(), toolBar ? static_cast<QWidget *>(&bar) : &strip);
        QCOMPARE(int(button->popupMode()), mode);
        QCOMPARE(button->menu(), &menu);
        // A fresh QToolButton supplies Qt's own default, which ties the result to that default and
        // not only to the enum value in the table.
        if (!toolBar && delay != 0)
            QCOMPARE(button->popupMode(), QToolButton().popupMode());
    }

    // What a plain click on a strip button does: with click-opens-menu it
    // runs the command and opens the menu; with a delay of 0 the press opens
    // the menu and the command does not run; otherwise it only runs.
    void clickOpensMenuAndRuns_data()
    {
        QTest::addColumn<bool>("clickPopsUp");
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("runs");
        QTest::newRow("click opens the menu") << true << 300 << 1 << 1;
        // Here the delay makes no difference: the click still runs the command once and shows the
        // menu once, the same as with 300.
        QTest::newRow("click opens the menu, delay 0") << true << 0 << 1 << 1;
        QTest::newRow("plain click") << false << 300 << 0 << 1;
        // The press is used up by the menu, so no click is completed and `activated` is not
        // emitted.
        QTest::newRow("delay 0: the menu on press") << false << 0 << 1 << 0;
    }
    void clickOpensMenuAndRuns()
    {
        QFETCH(bool, clickPopsUp);
        QFETCH(int, delay);
        QFETCH(int, shown);
        QFETCH(int, runs);
        QMenu menu;
        menu.addAction(QStringLiteral("Flash"));
        MenuCloser closer(&menu);
        DropdownAction action(nullptr, &menu, "DropdownClick", false, clickPopsUp, delay);
        action.setIconSet(runIcon());
        QSignalSpy ran(&action, &StudioAction::activated);
        WidgetStrip strip;
        QVERIFY(action.addTo(&strip));
        strip.show();
        // The button needs its final place in an exposed window before a simulated click is sent
        // to it.
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QToolButton *button = lastButton(action);
        QVERIFY(button);
        // Press and release follow each other without a pause by default, so a popup delay of 300
        // ms does not run out in between. That keeps the "plain click" row at 0 shows and 1 run.
        QTest::mouseClick(button, Qt::LeftButton);
        // Polls while processing events, because the menu may open only after mouseClick() has
        // returned.
        QTRY_COMPARE(closer.shown, shown);
        QCOMPARE(ran.count(), runs);
        QVERIFY(!menu.isVisible());
    }

    // The command's tool tip changes; its buttons keep theirs.
    void toolTipStaysOnButtons()
    {
        QMenu menu;
        auto action = runAction(&menu);
        WidgetStrip strip;
        QVERIFY(action->addTo(&strip));
        QToolButton *button = lastButton(*action);
        const QString before = button->toolTip();
        // If both tips were empty, the comparison at the end would pass without showing anything.
        QVERIFY(!before.isEmpty());
        action->setToolTip(QStringLiteral("Runs the target"));
        action->setStatusTip(QStringLiteral("Runs the program on the target"));
        QCOMPARE(action->toolTip(), QStringLiteral("Runs the target"));
        QCOMPARE(action->statusTip(), QStringLiteral("Runs the program on the target"));
        QCOMPARE(button->toolTip(), before);
    }

    void stateReachesEveryButton()
    {
        QMenu menu;
        QMenu other;
        auto action = runAction(&menu);
        WidgetStrip first;
        WidgetStrip second;
        QToolBar bar;
        QVERIFY(action->addTo(&first));
        QVERIFY(action->addTo(&second));
        QVERIFY(action->addTo(&bar));
        // This copy is taken once, so the loops below check the same three buttons after each
        // setter, two in strips and one in a tool bar.
        const QList<QToolButton *> buttons = action->dropdownButtons();
        QCOMPARE(buttons.size(), 3);
        QSignalSpy enableChanges(action.get(), &StudioAction::enableChanged);

        action->setEnabled(false);
        QVERIFY(!action->isEnabled());
        for (QToolButton *button : buttons)
            QVERIFY(!button->isEnabled());
        action->setEnabled(true);
        for (QToolButton *button : buttons)
            QVERIFY(button->isEnabled());
        // Two real changes of the enabled state have happened by now, off and on, and neither
        // emitted enableChanged.
        QCOMPARE(enableChanges.count(), 0);

        action->setVisible(false);
        QVERIFY(!action->isVisible());
        // The containers are never shown, so isVisible() would be false for the buttons in any
        // case. isHidden() reads the explicit flag that setVisible(false) sets on the widget
        // itself.
        for (QToolButton *button : buttons)
            QVERIFY(button->isHidden());
        action->setVisible(true);
        for (QToolButton *button : buttons)
            QVERIFY(!button->isHidden());

        action->setDropdownMenu(&other);
        QCOMPARE(action->dropdownMenu(), &other);
        for (QToolButton *button : buttons)
            QCOMPARE(button->menu(), &other);
    }

    // A button destroyed before the command is forgotten: the setters that
    // walk the buttons touch only live ones.
    void destroyedButtonsAreForgotten_data()
    {
        QTest::addColumn<bool>("toolBar");
        QTest::newRow("strip button") << false;
        QTest::newRow("tool-bar button") << true;
    }
    void destroyedButtonsAreForgotten()
    {
        QFETCH(bool, toolBar);
        QMenu menu;
        QMenu other;
        auto action = runAction(&menu);
        WidgetStrip kept;
        QVERIFY(action->addTo(&kept));
        QToolButton *survivor = lastButton(*action);
        {
            // Both containers live only inside this block, but just the chosen one receives a
            // button. The closing brace deletes that button while the command lives on.
            auto strip = std::make_unique<WidgetStrip>();
            auto bar = std::make_unique<QToolBar>();
            QVERIFY(action->addTo(toolBar ? static_cast<QWidget *>(bar.get()) : strip.get()));
            QCOMPARE(action->dropdownButtons().size(), 2);
        }
        // The count falls from two to one, and the one left has to be the button in `kept`, not
        // merely any button.
        QCOMPARE(action->dropdownButtons(), QList<QToolButton *>{survivor});
        action->setEnabled(false);
        action->setVisible(false);
        action->setDropdownMenu(&other);
        QVERIFY(!survivor->isEnabled());
        QVERIFY(survivor->isHidden());
        QCOMPARE(survivor->menu(), &other);
    }

    void menuDestroyedFirst()
    {
        auto menu = std::make_unique<QMenu>();
        auto action = runAction(menu.get());
        WidgetStrip strip;
        QVERIFY(action->addTo(&strip));
        // Deletes the menu while the command and its button still refer to it. Both have to answer
        // null afterwards instead of returning the old address.
        menu.reset();
        QVERIFY(!action->dropdownMenu());
        QVERIFY(!lastButton(*action)->menu());
    }

    void stripSeparator()
    {
        WidgetStrip strip;
        // The placeholder takes layout index 0, so the separator added next is expected at index 1
        // and the count at 2.
        QVERIFY(action_placeholder(strip));
        strip.addSeparator();
        QCOMPARE(strip.rowLayout()->count(), 2);
        // qobject_cast gives null for any other widget type, so the check after it also proves the
        // class of the item.
        auto *separator = qobject_cast<WidgetStripSeparator *>(strip.rowLayout()->itemAt(1)->widget());
        QVERIFY(separator);
        QCOMPARE(separator->parentWidget(), &strip);
        QVERIFY(!separator->isEnabled());
        QCOMPARE(separator->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        QCOMPARE(separator->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
        // Stretch 0 keeps the row from giving spare width to the separator ahead of stretched
        // items.
        QCOMPARE(strip.rowLayout()->stretch(1), 0);
        QStyleOption option;
        option.initFrom(separator);
        // initFrom() copies the general widget state but sets no orientation, so it is added by
        // hand before the style is asked.
        option.state |= QStyle::State_Horizontal;
        const int extent = separator->style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, &option, separator);
        // With an extent of 0 the size comparison below would say little. An extent of 6, for
        // instance, has to give a hint of 6 by 6.
        QVERIFY(extent > 0);
        QCOMPARE(separator->sizeHint(), QSize(extent, extent));
    }

    // The style's vertical divider: marks in the middle of the widget, from
    // top to bottom, none at its left and right edges.
    void separatorPaint()
    {
        WidgetStripSeparator separator(nullptr, "divider");
        QCOMPARE(separator.objectName(), QStringLiteral("divider"));
        // At 12 pixels wide, columns 4 to 7 surround the centre and columns 0 and 11 are the outer
        // edges. The loops below depend on these numbers, so change them together.
        separator.resize(12, 40);
        // grab() renders the widget into a pixmap without it being shown.
        const QImage image = separator.grab().toImage();
        const QColor background = separator.palette().color(QPalette::Window);
        int marked = 0;
        for (int y = 0; y < image.height(); ++y) {
            bool middle = false;
            for (int x = 4; x <= 7; ++x)
                middle = middle || !guitest::colorsNear(image.pixelColor(x, y), background, 12);
            // Counts a row once, however many of its four middle pixels differ from the
            // background.
            marked += middle ? 1 : 0;
            GUITEST_VERIFY_COLOR(image, QPoint(0, y), background, 12);
            GUITEST_VERIFY_COLOR(image, QPoint(11, y), background, 12);
        }
        // Half of the 40 rows are enough, so a style may leave gaps or margins in its line. On
        // failure the count is printed.
        QVERIFY2(marked >= 20, qPrintable(QString::number(marked)));
        bool centre = false;
        for (int x = 4; x <= 7; ++x)
            centre = centre || !guitest::colorsNear(image.pixelColor(x, 20), background, 12);
        // Row 20 is the vertical middle. This rules out marks that appear only near the top and
        // bottom.
        QVERIFY(centre);
    }

private:
    // A button before the separator, as strips have.
    static bool action_placeholder(WidgetStrip &strip)
    {
        // The strip is the button's parent and deletes it. The result is true only if the row was
        // empty before, which the fixed indices in stripSeparator() rely on.
        strip.rowLayout()->addWidget(new QToolButton(&strip));
        return strip.rowLayout()->count() == 1;
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc output is included below, after the
// full declaration.
TESSARY_GUI_TEST_MAIN(TestDropdownAction)
#include "tst_dropdownaction.moc"
