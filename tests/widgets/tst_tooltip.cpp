/*
 * Exercises a tooltip widget through its public calls and hand-built events, checking its resting
 * state, its look, its position on the screen and what makes it go away. A typical test shows the
 * tip with showText, delivers one event through sendEvent and then reads the tip's hide timer. The
 * timer is the evidence, because a hiding event leaves the tip on screen until a delay runs out.
 * The data functions feed the tests of the same name, with the expected outcome as a column of the
 * row. Clicking a link takes another path: through the tip's own handler to the installed GUI
 * host.
 */
#include "widgets/menus/studiotooltip.h"

#include "support/gui/guihost.h"

#include "tests/guitest.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPalette>
#include <QStringList>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Stands in for the application's host and keeps the links passed to it, in order, so a test can
// check both the text and the number of calls.
class LinkHost : public WindowOnlyGuiHost
{
public:
    void openLink(const QString &text) override { links.append(text); }
    QStringList links;
};

// Notes each link that reaches the tip's handler and then runs the real handler, so one click can
// be checked at both ends: here and in the host.
class CountingToolTip : public StudioToolTip
{
public:
    void linkActivated(const QString &link) override
    {
        activated.append(link);
        StudioToolTip::linkActivated(link);
    }
    QStringList activated;
};

// The test rows carry these values as int, hence the casts there. MoveOverWidget and MoveElsewhere
// build the same event; what separates them is the target the caller passes.
enum EventKind {
    MousePress, MouseRelease, DoubleClick, Wheel, FocusIn, FocusOut, WindowActivate, WindowDeactivate,
    KeyPress, KeyRelease, MoveOverWidget, MoveElsewhere, Enter,
};

// Sends one event of the kind to `target` (which the tip watches through
// the application).
void sendEvent(QWidget *target, int kind, int key, Qt::KeyboardModifiers modifiers, const QPoint &position)
{
    const QPointF local(position);
    // The global point is derived from the local one, so code reading either position of the event
    // sees the same spot.
    const QPointF global(target->mapToGlobal(position));
    switch (kind) {
    case MousePress:
    case MouseRelease:
    case DoubleClick: {
        const QEvent::Type type = kind == MousePress     ? QEvent::MouseButtonPress
                                  : kind == MouseRelease ? QEvent::MouseButtonRelease
                                                         : QEvent::MouseButtonDblClick;
        QMouseEvent event(type, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // Delivery is synchronous: when sendEvent returns, the tip has already reacted and its
        // timer can be read without waiting.
        QApplication::sendEvent(target, &event);
        break;
    }
    case Wheel: {
        // An angle of 120 is one notch of an ordinary wheel.
        QWheelEvent event(local, global, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(target, &event);
        break;
    }
    case FocusIn:
    case FocusOut: {
        QFocusEvent event(kind == FocusIn ? QEvent::FocusIn : QEvent::FocusOut);
        QApplication::sendEvent(target, &event);
        break;
    }
    case WindowActivate:
    case WindowDeactivate: {
        QEvent event(kind == WindowActivate ? QEvent::WindowActivate : QEvent::WindowDeactivate);
        QApplication::sendEvent(target, &event);
        break;
    }
    case KeyPress:
    case KeyRelease: {
        // Only the key events use `key` and `modifiers`; for the other kinds both arguments are
        // ignored.
        QKeyEvent event(kind == KeyPress ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(target, &event);
        break;
    }
    case MoveOverWidget:
    case MoveElsewhere: {
        // No button is held, so this is plain hovering. QApplication runs such a move through the
        // application's event filters even when the target has no mouse tracking, so the watched
        // widgets need no setup.
        QMouseEvent event(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
        break;
    }
    case Enter: {
        // The second argument is the position in the window. The local point serves for it because
        // the targets are top-level widgets.
        QEnterEvent event(local, local, global);
        QApplication::sendEvent(target, &event);
        break;
    }
    }
}

} // namespace

class TestToolTip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so none of them begins with
    // a window that an earlier one left active.
    void init() { QApplication::setActiveWindow(nullptr); }

    void newTip()
    {
        QWidget owner;
        StudioToolTip tip(&owner);
        QVERIFY(tip.isHidden());
        QVERIFY(!tip.watchedWidget());
        QVERIFY(tip.tipRect().isNull());
        QCOMPARE(tip.windowType(), Qt::ToolTip);
        QVERIFY(tip.windowFlags().testFlag(Qt::BypassGraphicsProxyWidget));
        // A box without shadow bits.
        QCOMPARE(tip.frameStyle(), int(QFrame::Box));
        QCOMPARE(tip.lineWidth(), 1);
        QCOMPARE(tip.layout()->contentsMargins(), QMargins(4, 4, 4, 4));
        QCOMPARE(tip.layout()->spacing(), 0);
        QCOMPARE(tip.label()->parentWidget(), &tip);
        // The label has to be a plain child and not a window of its own, or it would not move with
        // the tip.
        QCOMPARE(tip.label()->windowType(), Qt::Widget);
        QVERIFY(tip.hideTimer()->isSingleShot());
        QVERIFY(!tip.hideTimer()->isActive());
        QVERIFY(tip.hasMouseTracking());
        // The colour is checked in all three groups because a tip is normally not the active
        // window and would otherwise be drawn with an unchecked group.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            QCOMPARE(tip.palette().color(group, tip.backgroundRole()), owner.palette().color(QPalette::Base));

        // Shown, the label sits 4 pixels inside the one-pixel border.
        tip.showText(QPoint(50, 60), QStringLiteral("Hint"), &owner, QRect());
        QVERIFY(tip.isVisible());
        QCOMPARE(tip.label()->text(), QStringLiteral("Hint"));
        QCOMPARE(tip.label()->geometry(), tip.rect().adjusted(5, 5, -5, -5));
        const QImage shot = tip.grab().toImage();
        // Pixel 0 is the border and the label starts at pixel 5, so (2, 2) samples the bare
        // background between them.
        GUITEST_VERIFY_COLOR(shot, QPoint(2, 2), owner.palette().color(QPalette::Base), 0);
    }

    void placement_data()
    {
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QString>("text");
        // -1: the screen's far edge minus the tip's size; -2: the screen's
        // near edge (0).
        QTest::addColumn<int>("expectedX");
        QTest::addColumn<int>("expectedY");
        // The nobr tag keeps the 300 letters on one line; wrapped text might fit the screen and
        // miss the case.
        const QString wide = QStringLiteral("<nobr>%1</nobr>").arg(QString(300, QLatin1Char('W')));
        // 120 lines pass 800 pixels as soon as a line is 7 pixels high.
        const QString tall = QStringList(QList<QString>(120, QStringLiteral("line"))).join(QStringLiteral("<br>"));
        QTest::newRow("fits") << QPoint(100, 120) << "Tip" << 100 << 120;
        // Border and margins alone take 10 pixels each way, so at 790 a label of any width already
        // pushes the tip over the edge at 800.
        QTest::newRow("bottom right moves left and up") << QPoint(790, 795) << "Tip" << -1 << -1;
        QTest::newRow("right edge only") << QPoint(795, 100) << "Tip" << -1 << 100;
        QTest::newRow("bottom edge only") << QPoint(100, 799) << "Tip" << 100 << -1;
        QTest::newRow("wider than the screen stops at the left") << QPoint(700, 10) << wide << -2 << 10;
        QTest::newRow("taller than the screen stops at the top") << QPoint(10, 700) << tall << 10 << -2;
    }
    void placement()
    {
        QFETCH(QPoint, position);
        QFETCH(QString, text);
        QFETCH(int, expectedX);
        QFETCH(int, expectedY);
        QWidget owner;
        StudioToolTip tip(&owner);
        tip.showText(position, text, &owner, QRect());
        // The tip's size depends on the font, so the markers become coordinates only after the tip
        // is shown. With a width of 40, -1 gives 800 - 40 = 760.
        const auto expect = [](int expected, int edge, int size) {
            return expected == -1 ? edge - size : expected == -2 ? 0 : expected;
        };
        QCOMPARE(tip.pos(), QPoint(expect(expectedX, 800, tip.width()), expect(expectedY, 800, tip.height())));
        // Makes sure the row tests what it claims. A tip 900 wide aligned to the far edge would
        // start at -100, and the expected 0 shows that the near edge wins.
        if (expectedX == -2)
            QVERIFY(tip.width() > 800);
        if (expectedY == -2)
            QVERIFY(tip.height() > 800);
    }

    void hideRules_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("onWatched");
        QTest::addColumn<QRect>("hotRect");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<bool>("hides");
        // The hot rectangle and the positions are in the target's coordinates: (10, 10) lies
        // within the 50 by 50 area, (80, 80) does not.
        const QRect hot(0, 0, 50, 50);
        const QPoint inside(10, 10);
        const QPoint outside(80, 80);
        const int none = Qt::NoModifier;
        // Rows for events other than moves mostly use the inside point, so a hide there cannot be
        // due to leaving the hot rectangle.
        QTest::newRow("mouse press elsewhere") << int(MousePress) << 0 << none << false << hot << inside << true;
        QTest::newRow("mouse release") << int(MouseRelease) << 0 << none << true << hot << inside << true;
        QTest::newRow("double click") << int(DoubleClick) << 0 << none << true << hot << inside << true;
        QTest::newRow("wheel") << int(Wheel) << 0 << none << false << hot << inside << true;
        QTest::newRow("focus in") << int(FocusIn) << 0 << none << false << hot << inside << true;
        QTest::newRow("focus out") << int(FocusOut) << 0 << none << false << hot << inside << true;
        QTest::newRow("activation") << int(WindowActivate) << 0 << none << false << hot << inside << true;
        QTest::newRow("deactivation") << int(WindowDeactivate) << 0 << none << false << hot << inside << true;
        QTest::newRow("Escape") << int(KeyPress) << int(Qt::Key_Escape) << none << false << hot << inside << true;
        // Escape hides even with a modifier held, unlike the letter with Shift further down.
        QTest::newRow("Escape with Shift held")
            << int(KeyPress) << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << false << hot << inside << true;
        QTest::newRow("plain letter") << int(KeyPress) << int(Qt::Key_A) << none << false << hot << inside << true;
        QTest::newRow("plain letter released")
            << int(KeyRelease) << int(Qt::Key_A) << none << false << hot << inside << true;
        QTest::newRow("Shift alone") << int(KeyPress) << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << false << hot
                                     << inside << false;
        // The release of Shift carries no modifier, so the key itself has to be recognised; the
        // modifier state would not tell it from a plain key.
        QTest::newRow("Shift released") << int(KeyRelease) << int(Qt::Key_Shift) << none << false << hot << inside
                                        << false;
        QTest::newRow("Control alone") << int(KeyPress) << int(Qt::Key_Control) << int(Qt::ControlModifier) << false
                                       << hot << inside << false;
        QTest::newRow("Alt alone") << int(KeyPress) << int(Qt::Key_Alt) << none << false << hot << inside << false;
        QTest::newRow("Meta alone") << int(KeyPress) << int(Qt::Key_Meta) << none << false << hot << inside << false;
        QTest::newRow("letter with Control") << int(KeyPress) << int(Qt::Key_A) << int(Qt::ControlModifier) << false
                                             << hot << inside << false;
        QTest::newRow("letter with Shift") << int(KeyPress) << int(Qt::Key_A) << int(Qt::ShiftModifier) << false
                                           << hot << inside << false;
        QTest::newRow("move over the widget outside the hot rectangle")
            << int(MoveOverWidget) << 0 << none << true << hot << outside << true;
        QTest::newRow("move inside the hot rectangle")
            << int(MoveOverWidget) << 0 << none << true << hot << inside << false;
        // A null rectangle sets no limit: the same point that hides the tip with a real rectangle
        // leaves it alone here.
        QTest::newRow("move with a null hot rectangle")
            << int(MoveOverWidget) << 0 << none << true << QRect() << outside << false;
        QTest::newRow("move over another widget")
            << int(MoveElsewhere) << 0 << none << false << hot << outside << false;
        QTest::newRow("other events") << int(Enter) << 0 << none << true << hot << outside << false;
    }
    void hideRules()
    {
        QFETCH(int, kind);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, onWatched);
        QFETCH(QRect, hotRect);
        QFETCH(QPoint, position);
        QFETCH(bool, hides);
        QWidget watched;
        QWidget other;
        StudioToolTip tip(&watched);
        QWidget *target = onWatched ? &watched : &other;

        // Hidden, the tip ignores everything.
        sendEvent(target, kind, key, Qt::KeyboardModifiers(modifiers), position);
        QVERIFY(!tip.hideTimer()->isActive());

        tip.showText(QPoint(10, 10), QStringLiteral("Tip"), &watched, hotRect);
        sendEvent(target, kind, key, Qt::KeyboardModifiers(modifiers), position);
        QCOMPARE(tip.hideTimer()->isActive(), hides);
        if (hides) {
            // Hiding is delayed by 300 ms, so right after the event the tip must still be visible.
            QCOMPARE(tip.hideTimer()->interval(), 300);
            QVERIFY(tip.isVisible());
        }
    }

    // The first event starts the timer; later ones leave it running.
    void laterEventsDoNotRestart()
    {
        QWidget watched;
        StudioToolTip tip(&watched);
        tip.showText(QPoint(10, 10), QStringLiteral("Tip"), &watched, QRect());
        sendEvent(&watched, MousePress, 0, Qt::NoModifier, QPoint(1, 1));
        QVERIFY(tip.hideTimer()->isActive());
        // Lets at least 20 of the 300 ms pass, so that a restart would lift the remaining time
        // clearly above the value read next.
        QTRY_VERIFY_WITH_TIMEOUT(tip.hideTimer()->remainingTime() < 280 || !tip.isVisible(), 250);
        const int remaining = tip.hideTimer()->remainingTime();
        sendEvent(&watched, KeyPress, Qt::Key_Escape, Qt::NoModifier, QPoint());
        sendEvent(&watched, Wheel, 0, Qt::NoModifier, QPoint(1, 1));
        // Should the timer have fired meanwhile, remainingTime is -1 and the comparison still
        // holds.
        QVERIFY(tip.hideTimer()->remainingTime() <= remaining);
        QTRY_VERIFY_WITH_TIMEOUT(!tip.isVisible(), 2000);
    }

    void movesOverTheTip_data()
    {
        QTest::addColumn<QRect>("hotRect");
        QTest::addColumn<QPoint>("global");
        QTest::addColumn<bool>("hides");
        const QRect hot(0, 0, 50, 50);
        // With the watched widget at (300, 300), global (310, 310) is its local (10, 10), inside
        // the hot rectangle, while (700, 700) is (400, 400), outside. (105, 105) is outside the
        // rectangle as well but lies on the tip, which is enough to keep it.
        QTest::newRow("null hot rectangle") << QRect() << QPoint(700, 700) << false;
        QTest::newRow("inside the tip") << hot << QPoint(105, 105) << false;
        QTest::newRow("inside the hot rectangle") << hot << QPoint(310, 310) << false;
        QTest::newRow("outside both") << hot << QPoint(700, 700) << true;
    }
    void movesOverTheTip()
    {
        QFETCH(QRect, hotRect);
        QFETCH(QPoint, global);
        QFETCH(bool, hides);
        QWidget watched;
        watched.setGeometry(300, 300, 100, 100);
        watched.show();
        QVERIFY(QTest::qWaitForWindowExposed(&watched));
        StudioToolTip tip(&watched);
        tip.showText(QPoint(100, 100), QStringLiteral("Tip"), &watched, hotRect);
        QCOMPARE(tip.pos(), QPoint(100, 100));
        // The event goes to the tip itself, even for points beyond it: with the tip at (100, 100),
        // global (310, 310) becomes local (210, 210).
        QMouseEvent move(QEvent::MouseMove, QPointF(tip.mapFromGlobal(global)), QPointF(global), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&tip, &move);
        QCOMPARE(tip.hideTimer()->isActive(), hides);
    }

    void linkClick()
    {
        LinkHost host;
        setGuiHost(&host);
        QWidget owner;
        CountingToolTip tip;
        tip.showText(QPoint(100, 100), QStringLiteral("<a href=\"sw://open/this\">open</a>"), &owner, QRect());
        QVERIFY(QTest::qWaitForWindowExposed(&tip));
        QLabel *label = tip.label();
        // The link is the whole text, so a point 4 pixels in from the left at mid-height falls on
        // it.
        const QPoint onLink(label->contentsRect().left() + 4, label->contentsRect().center().y());
        QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, onLink);
        // The host is a local object and a failing comparison returns at once, so it is
        // uninstalled before the comparisons.
        setGuiHost(nullptr);
        QCOMPARE(tip.activated, QStringList{QStringLiteral("sw://open/this")});
        // Nothing waits between the click and this check, so a link has to close the tip directly
        // and not through the 300 ms timer.
        QVERIFY(!tip.isVisible());
        QCOMPARE(host.links, QStringList{QStringLiteral("sw://open/this")});
    }
};

TESSARY_GUI_TEST_MAIN(TestToolTip)

#include "tst_tooltip.moc"
