/*
 * Exercises a tool button that adds modified clicks, right-press checking, its own context menu
 * and gradient badges to QToolButton. Input tests send events to a shown button and look at
 * signals, the checked state and whether the event was accepted. Paint tests grab the button and
 * compare pixels with a badge painted separately or with another button. Gradients matter beyond
 * the colours: a checked gradient switches on gradient mode, which changes the size hint, and a
 * hover gradient changes how setButtonText() treats the tool tip.
 */
#include "widgets/menus/studiotoolbutton.h"

#include "framework/docking/widgetstrip.h"
#include "support/gui/guihost.h"
#include "tests/guitest.h"
#include "tests/widgets/paintcounter.h"
#include "widgets/kernel/badge.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

// A shown button of a fixed size, so that presses land on it.
std::unique_ptr<StudioToolButton> shownButton(const QString &text = QStringLiteral("Go"))
{
    // Has no parent, so the button is a window of its own and the caller's unique_ptr is its sole
    // owner.
    auto button = std::make_unique<StudioToolButton>();
    button->setText(text);
    button->setFixedSize(40, 24);
    button->show();
    return button;
}

// The colour at the centre of the badge a gradient paints into a widget of
// that size with that font and text: what the button must show there.
QColor badgeCentre(const StudioLinearGradient &gradient, const QSize &size, const QFont &font, const QString &text)
{
    // A white ground of the button's full size, while the badge gets a rectangle one pixel smaller
    // each way. For 80 x 30 that is 79 x 29, and the pixel read is (40, 15).
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintBadge(gradient, &painter, text, font, QRect(0, 0, size.width() - 1, size.height() - 1), Qt::AlignCenter,
               -1, 6, 2, 8, 0);
    // Finishes the painting before the image is read.
    painter.end();
    return image.pixelColor(size.width() / 2, size.height() / 2);
}

} // namespace

// Tests with several cases take them from the _data function of the same name. The buttons are
// built anew for each case, so no checked state or gradient carries over.
class TestToolButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test and data row, also when a check returned early.
    // iconSizeFollowsMainWindow() installs a host that lives on its stack, and the global pointer
    // must not outlast it.
    void cleanup() { setGuiHost(nullptr); }

    void rightPress_data()
    {
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<bool>("checkedBefore");
        QTest::addColumn<bool>("checkedAfter");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("unchecked becomes checked") << true << false << true << true;
        // A right press checks but does not toggle, so a button that is already checked stays so
        // and still takes the event.
        QTest::newRow("checked stays checked") << true << true << true << true;
        // QAbstractButton ignores presses of other buttons than the left one, hence the event
        // comes back not accepted.
        QTest::newRow("not checkable goes to the base") << false << false << false << false;
    }
    void rightPress()
    {
        QFETCH(bool, checkable);
        QFETCH(bool, checkedBefore);
        QFETCH(bool, checkedAfter);
        QFETCH(bool, accepted);
        auto button = shownButton();
        button->setCheckable(checkable);
        // Has no effect on a button that is not checkable, so this must follow setCheckable().
        button->setChecked(checkedBefore);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        // Starts out accepted, so a false at the end can come only from the handling of the press.
        press.setAccepted(true);
        QApplication::sendEvent(button.get(), &press);
        QCOMPARE(button->isChecked(), checkedAfter);
        QCOMPARE(press.isAccepted(), accepted);
    }

    void modifiedClick_data()
    {
        QTest::addColumn<bool>("flag");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("releaseInside");
        QTest::addColumn<int>("shiftClicks");
        QTest::addColumn<int>("clicks");
        QTest::newRow("flag, shift") << true << int(Qt::ShiftModifier) << true << 1 << 0;
        QTest::newRow("flag, control") << true << int(Qt::ControlModifier) << true << 1 << 0;
        // A modified press released outside gives neither signal: it does not fall back to a plain
        // click.
        QTest::newRow("flag, shift, released outside") << true << int(Qt::ShiftModifier) << false << 0 << 0;
        QTest::newRow("flag, plain click") << true << int(Qt::NoModifier) << true << 0 << 1;
        // Without the flag the modifiers mean nothing and the ordinary clicked() comes through.
        QTest::newRow("no flag, shift is a click") << false << int(Qt::ShiftModifier) << true << 0 << 1;
        QTest::newRow("no flag, control is a click") << false << int(Qt::ControlModifier) << true << 0 << 1;
    }
    void modifiedClick()
    {
        QFETCH(bool, flag);
        QFETCH(int, modifiers);
        QFETCH(bool, releaseInside);
        QFETCH(int, shiftClicks);
        QFETCH(int, clicks);
        auto button = shownButton();
        QVERIFY(QTest::qWaitForWindowExposed(button.get()));
        button->setShiftClickEnabled(flag);
        // Both signals are counted, since a modified click must replace the plain one and not come
        // on top of it.
        QSignalSpy shiftSpy(button.get(), &StudioToolButton::shiftClicked);
        QSignalSpy clickSpy(button.get(), &QAbstractButton::clicked);
        const auto keys = Qt::KeyboardModifiers(modifiers);
        QTest::mousePress(button.get(), Qt::LeftButton, keys, QPoint(10, 10));
        // The button is 40 x 24: (12, 10) is still inside, though moved by 2 pixels, and (200,
        // 200) is well outside.
        QTest::mouseRelease(button.get(), Qt::LeftButton, keys, releaseInside ? QPoint(12, 10) : QPoint(200, 200));
        QCOMPARE(shiftSpy.count(), shiftClicks);
        QCOMPARE(clickSpy.count(), clicks);
    }

    void iconSizeFollowsMainWindow_data()
    {
        QTest::addColumn<bool>("inStrip");
        QTest::newRow("in a widget strip") << true;
        QTest::newRow("elsewhere") << false;
    }
    void iconSizeFollowsMainWindow()
    {
        QFETCH(bool, inStrip);
        QMainWindow window;
        // Set before the button is made: in a strip the button picks up 22 x 22 from the host's
        // main window on creation.
        window.setIconSize(QSize(22, 22));
        WindowOnlyGuiHost host(&window);
        setGuiHost(&host);
        WidgetStrip strip;
        QWidget plain;
        QWidget *parent = inStrip ? static_cast<QWidget *>(&strip) : &plain;
        plain.resize(10, 10);
        auto *button = new StudioToolButton(parent);
        // Changes nothing in the strip, where the button keeps the size it took by itself.
        // Elsewhere it sets 16 x 16, a size the window never has here, so a button that followed
        // the window by mistake would show.
        button->setIconSize(inStrip ? button->iconSize() : QSize(16, 16));
        const QSize before = button->iconSize();
        QCOMPARE(before, inStrip ? QSize(22, 22) : QSize(16, 16));
        window.setIconSize(QSize(32, 32));
        QCOMPARE(button->iconSize(), inStrip ? QSize(32, 32) : before);
        // Back to the first size, so that following is proved both for growing and for shrinking.
        window.setIconSize(QSize(22, 22));
        QCOMPARE(button->iconSize(), inStrip ? QSize(22, 22) : before);
    }

    void gradientSizeHint_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withIcon");
        QTest::newRow("short text") << QStringLiteral("A") << false;
        QTest::newRow("long text with an icon") << QStringLiteral("Breakpoints 12") << true;
    }
    void gradientSizeHint()
    {
        QFETCH(QString, text);
        QFETCH(bool, withIcon);
        StudioToolButton button(StudioLinearGradient(StudioLinearGradient::Gray),
                                StudioLinearGradient(StudioLinearGradient::Blue), text, nullptr);
        // This constructor puts the button into gradient mode at once, with auto-raise on, and
        // leaves the tool tip empty although a text is given.
        QVERIFY(button.gradientMode());
        QCOMPARE(button.objectName(), QStringLiteral("tool-no-background"));
        QVERIFY(button.toolTip().isEmpty());
        QVERIFY(button.autoRaise());
        if (withIcon) {
            QPixmap pixmap(48, 48);
            pixmap.fill(Qt::red);
            button.setIcon(QIcon(pixmap));
        }
        // The text alone sets the size, plus 19 across and 11 down: a text box of 10 x 14 gives 29
        // x 25. The 48 x 48 icon of the second row adds nothing.
        QCOMPARE(button.sizeHint(), button.fontMetrics().boundingRect(text).size() + QSize(19, 11));
    }

    void noGradientModeWithoutCheckedPreset()
    {
        StudioToolButton button;
        QVERIFY(!button.gradientMode());
        button.setText(QStringLiteral("Plain"));
        // Outside gradient mode the size hint must be that of an ordinary QToolButton with the
        // same text.
        QToolButton reference;
        reference.setText(QStringLiteral("Plain"));
        QCOMPARE(button.sizeHint(), reference.sizeHint());
        // A normal gradient by itself does not switch the mode on; the checked one set below does.
        button.setNormalGradient(StudioLinearGradient(StudioLinearGradient::Red));
        QVERIFY(!button.gradientMode());
        button.setCheckedGradient(StudioLinearGradient(StudioLinearGradient::Red | StudioLinearGradient::AllEdges));
        QVERIFY(button.gradientMode());
    }

    void gradientPaint_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("normal") << QStringLiteral("normal");
        QTest::newRow("hover") << QStringLiteral("hover");
        QTest::newRow("checked") << QStringLiteral("checked");
    }
    void gradientPaint()
    {
        QFETCH(QString, state);
        const StudioLinearGradient normal(StudioLinearGradient::Red);
        // Expected in none of the three states. It has a colour of its own, so painting it by
        // mistake would fail the comparison.
        const StudioLinearGradient third(StudioLinearGradient::Yellow);
        const StudioLinearGradient hover(StudioLinearGradient::Green);
        const StudioLinearGradient checked(StudioLinearGradient::Blue);
        // Blanks only: the centre shows the plate, not a glyph.
        const QString text = QStringLiteral("      ");
        StudioToolButton button;
        button.setGradients(normal, third, hover, checked, text);
        button.setCheckable(true);
        button.resize(80, 30);
        const StudioLinearGradient *expected = &normal;
        if (state == QLatin1String("hover")) {
            // Set by hand, so the result does not hang on where the real mouse pointer is.
            button.setAttribute(Qt::WA_UnderMouse, true);
            expected = &hover;
        } else if (state == QLatin1String("checked")) {
            // Under the mouse as well as checked: the checked gradient must win over the hover
            // one.
            button.setAttribute(Qt::WA_UnderMouse, true);
            button.setChecked(true);
            expected = &checked;
        }
        const QImage image = button.grab().toImage();
        const QPoint centre(button.width() / 2, button.height() / 2);
        // The last argument is the tolerance for the colour comparison, the same 8 that the loop
        // below uses to show that the other presets are further off.
        GUITEST_VERIFY_COLOR(image, centre, badgeCentre(*expected, button.size(), button.font(), text), 8);
        // The three presets differ there, so the probe tells them apart.
        for (const StudioLinearGradient *other : {&normal, &hover, &checked}) {
            if (other != expected)
                QVERIFY(!guitest::colorsNear(image.pixelColor(centre),
                                             badgeCentre(*other, button.size(), button.font(), text), 8));
        }
    }

    void noMenuIndicator()
    {
        QMenu menu;
        menu.addAction(QStringLiteral("Entry"));
        StudioToolButton withMenu;
        StudioToolButton without;
        for (StudioToolButton *button : {&withMenu, &without}) {
            button->setText(QStringLiteral("Go"));
            // A fixed size keeps the two pictures comparable, even if a menu were to change the
            // size hint.
            button->setFixedSize(48, 24);
        }
        withMenu.setMenu(&menu);
        // Equal pictures mean that the menu leaves no arrow or other mark on the button.
        QCOMPARE(withMenu.grab().toImage(), without.grab().toImage());
    }

    void equalGradientsDoNotRepaint()
    {
        const StudioLinearGradient normal(StudioLinearGradient::Gray);
        const StudioLinearGradient other(StudioLinearGradient::Blue);
        StudioToolButton button(normal, other, QStringLiteral("Tab"), nullptr);
        button.resize(60, 24);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        // Lets the paints caused by showing the button pass before the counter is attached;
        // otherwise they would be counted below.
        QCoreApplication::processEvents();
        PaintCounter counter(&button);
        button.setGradients(normal, other);
        // A new object with the same preset: gradients are compared by value, so this must not
        // cause a repaint either.
        button.setNormalGradient(StudioLinearGradient(StudioLinearGradient::Gray));
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 0);
        // The counter-check: a different preset does repaint, so the zero above is not owed to a
        // counter that sees nothing.
        button.setNormalGradient(StudioLinearGradient(StudioLinearGradient::Red));
        QTRY_VERIFY(counter.paints > 0);
    }

    void setButtonText_data()
    {
        QTest::addColumn<bool>("hoverFill");
        QTest::addColumn<bool>("alsoToolTip");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("plain, with tool tip") << false << true << QStringLiteral("New") << QStringLiteral("New");
        QTest::newRow("plain, text only") << false << false << QStringLiteral("New") << QStringLiteral("Tip");
        QTest::newRow("badge, changed text drops the tip") << true << true << QStringLiteral("New") << QString();
        // The tip starts as "Tip" and ends as "Old", the text itself. With a hover gradient the
        // tip is emptied when the text changes and set to the text when it does not.
        QTest::newRow("badge, same text keeps the tip") << true << true << QStringLiteral("Old")
                                                        << QStringLiteral("Old");
    }
    void setButtonText()
    {
        QFETCH(bool, hoverFill);
        QFETCH(bool, alsoToolTip);
        QFETCH(QString, newText);
        QFETCH(QString, toolTip);
        StudioToolButton button;
        button.setText(QStringLiteral("Old"));
        button.setToolTip(QStringLiteral("Tip"));
        if (hoverFill)
            button.setHoverGradient(StudioLinearGradient(StudioLinearGradient::Teal));
        StudioToolButton::setButtonText(&button, newText, alsoToolTip);
        QCOMPARE(button.text(), newText);
        QCOMPARE(button.toolTip(), toolTip);
        StudioToolButton::setButtonText(nullptr, newText, true); // nothing to do, no crash
    }

    void contextMenu_data()
    {
        QTest::addColumn<bool>("withMenu");
        QTest::newRow("own menu") << true;
        QTest::newRow("none: passed on") << false;
    }
    void contextMenu()
    {
        QFETCH(bool, withMenu);
        auto button = shownButton();
        QMenu menu;
        menu.addAction(QStringLiteral("Entry"));
        if (withMenu)
            button->setContextMenu(&menu);
        QCOMPARE(button->contextMenu(), withMenu ? &menu : nullptr);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
        // Starts out not accepted, so a true afterwards shows that the button handled the event.
        event.setAccepted(false);
        QApplication::sendEvent(button.get(), &event);
        QCOMPARE(event.isAccepted(), withMenu);
        // Checked right after the event returns: the menu is opened without waiting for it to
        // close.
        QCOMPARE(menu.isVisible(), withMenu);
        // Closes the popup before the menu and the button go out of scope.
        menu.hide();
    }

    void openPopupKeepsCommandKeys()
    {
        auto button = shownButton();
        StudioPopupMenu menu;
        QAction *action = menu.addAction(QStringLiteral("Entry"));
        action->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
        button->setMenu(&menu);
        // Started before openPopup(), so that the menu is closed again even if that call waits for
        // it. The timer fires from whatever event loop runs then.
        QTimer::singleShot(50, &menu, [&menu] { menu.hide(); });
        button->openPopup();
        QVERIFY(menu.shortcutTextsHidden());
        // The popup hides the shortcut texts, but the action must keep its shortcut, or Ctrl+E
        // would stop working once the menu had been opened.
        QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    }
};

TESSARY_GUI_TEST_MAIN(TestToolButton)
#include "tst_toolbutton.moc"
