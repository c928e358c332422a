// The Qt 3 interface layer: dynamic tool tips, widget menu actions, popup
// menus, rows that refuse to open on a double click, and the meta-object,
// window-flag and background-mode helpers.

#include "widgets/kernel/qtxhelpers.h"
#include "widgets/itemviews/qtxlistview.h"
#include "widgets/menus/qtxpopupmenu.h"
#include "widgets/menus/qtxtooltip.h"

#include "tests/guitest.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QToolTip>

namespace {

// Counts the hook's calls; asks for a second tip while answering the first.
class CountingTip : public QTx::ToolTip
{
public:
    using QTx::ToolTip::ToolTip;
    // Counted before anything else in the hook, so a nested request that got through would show up
    // as a second call.
    int calls = 0;
    bool reenter = false;
    // Keeps what sendEvent returned for the nested request, which tells a consumed event apart
    // from one that was passed on without a tip.
    bool innerConsumed = false;
    QPoint lastPosition;

protected:
    // While reenter is set, each run of this hook sends another request to the same widget. Only a
    // filter that stops the nested event keeps this from recursing without end, so calls staying
    // at 1 is the proof that it did.
    void maybeTip(const QPoint &position) override
    {
        ++calls;
        lastPosition = position;
        if (reenter) {
            // Sent synchronously from inside the hook, so the filter is still busy with the outer
            // request when this one arrives.
            QHelpEvent inner(QEvent::ToolTip, position, parentWidget()->mapToGlobal(position));
            innerConsumed = QApplication::sendEvent(parentWidget(), &inner);
        }
        // The 50 by 50 rectangle at the origin contains all the points the tests ask at, from (5,
        // 5) to (20, 22).
        tip(QRect(0, 0, 50, 50), QStringLiteral("tip"));
    }
};

// Remembers the keys that reach it.
class KeyWidget : public QWidget
{
public:
    int keys = 0;

protected:
    // Leaves out the base class call, which would ignore the key and so offer it to a parent.
    void keyPressEvent(QKeyEvent *) override { ++keys; }
};

// Has one slot of its own and no property, so any other member that ownMembers finds by name must
// come from QObject.
class SlotHolder : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void ownSlot() {}
};

// Takes the position in widget coordinates and derives the global one the event also needs. The
// event passes the widget's event filters before the widget itself, and all of that is over when
// this returns, so callers can compare counts at once.
void sendToolTip(QWidget *widget, QPoint pos)
{
    QHelpEvent event(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &event);
}

// Plays a double click as Qt delivers it: press, release, then the double-click event in place of
// the second press, then the last release. QTest sends the plain presses and releases; the
// double-click event is built by hand, with a local and a global position.
void doubleClick(QWidget *widget, QPoint pos)
{
    // Qt's item views match a double click against the item pressed last. Without this first click
    // the event would be handled as a plain press.
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, pos);
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, pos);
}

} // namespace

// Every test builds its own widgets, so none depends on what another left behind. Qt Test runs a
// slot once for each row that the slot of the same name with _data added.
class TestQtxLayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toolTipAsksOncePerEvent();
    void toolTipSwallowsReentrantEvent();
    void keyPressHidesTipAndPasses();
    void singleWidgetActionReportsClose();
    void popupMenuInsertsWidget();
    void doubleClickRespectsRowFlag_data();
    void doubleClickRespectsRowFlag();
    void expanderAndKeyboardStillOpen();
    void ownMembers_data();
    void ownMembers();
    void windowFlags();
    void backgroundModes_data();
    void backgroundModes();
};

void TestQtxLayer::toolTipAsksOncePerEvent()
{
    QWidget widget;
    widget.resize(100, 100);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // Needs no delete: the tip becomes a child of the widget, as the two checks below confirm, and
    // is destroyed with it.
    auto *tip = new CountingTip(&widget);
    QCOMPARE(tip->parentWidget(), &widget);
    QCOMPARE(tip->parent(), &widget);
    sendToolTip(&widget, QPoint(10, 12));
    QCOMPARE(tip->calls, 1);
    QCOMPARE(tip->lastPosition, QPoint(10, 12));
    // A second request at another point must reach the hook again, so answering the first one may
    // not leave it blocked.
    sendToolTip(&widget, QPoint(20, 22));
    QCOMPARE(tip->calls, 2);
    // Other events pass untouched.
    QEvent other(QEvent::Enter);
    // Asks the filter directly, because the result of sendEvent would also depend on what the
    // widget does. False means that the event goes on to the widget.
    QVERIFY(!tip->eventFilter(&widget, &other));
}

void TestQtxLayer::toolTipSwallowsReentrantEvent()
{
    QWidget widget;
    widget.resize(100, 100);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    auto *tip = new CountingTip(&widget);
    tip->reenter = true;
    sendToolTip(&widget, QPoint(5, 5));
    // The outer request makes the count 1. The nested one must not reach the hook, yet
    // innerConsumed must be true: it was stopped, not handed on to the widget.
    QCOMPARE(tip->calls, 1);
    QVERIFY(tip->innerConsumed);
    // The hook is free again afterwards.
    tip->reenter = false;
    sendToolTip(&widget, QPoint(5, 5));
    // One call from the first request and one from this. A busy mark left set after the nested
    // event would keep the count at 1.
    QCOMPARE(tip->calls, 2);
}

void TestQtxLayer::keyPressHidesTipAndPasses()
{
    KeyWidget widget;
    widget.resize(100, 100);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    new CountingTip(&widget);
    sendToolTip(&widget, QPoint(10, 10));
    // Has to hold before the key is sent, or the last check would pass with no tip ever shown.
    // Both checks poll, since Qt may show and hide a tip with a delay.
    QTRY_VERIFY(QToolTip::isVisible());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&widget, &key);
    // Hiding the tip must not use up the key: the widget still gets it, and just once.
    QCOMPARE(widget.keys, 1);
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestQtxLayer::singleWidgetActionReportsClose()
{
    QWidget owner;
    auto *shown = new QLabel(QStringLiteral("shown"), &owner);
    auto *action = new QTx::SingleWidgetAction(shown);
    // The constructor was given only the label, so this parent can only have been taken from the
    // label's own.
    QCOMPARE(action->parent(), &owner);
    QCOMPARE(action->defaultWidget(), shown);
    QSignalSpy closed(action, &QTx::SingleWidgetAction::widgetClosed);
    shown->show();
    shown->close();
    QCOMPARE(closed.size(), 1);
    // Another widget's close says nothing.
    QLabel other;
    // Brings the close event of a foreign widget to the action. The count then stays at 1 because
    // the action compares the widget, not because it heard nothing.
    other.installEventFilter(action);
    other.show();
    other.close();
    QCOMPARE(closed.size(), 1);
}

void TestQtxLayer::popupMenuInsertsWidget()
{
    QTx::PopupMenu menu(nullptr, "recent");
    QCOMPARE(menu.objectName(), QStringLiteral("recent"));
    auto *label = new QLabel(QStringLiteral("entry"));
    // The id passed in comes back as the result, and the plain label ends up wrapped in one action
    // of the menu.
    QCOMPARE(menu.insertItem(label, 42), 42);
    QCOMPARE(menu.actions().size(), 1);
    // The cast gives null for any other kind of action, so the check after it guards the calls
    // through this pointer.
    auto *action = qobject_cast<QTx::SingleWidgetAction *>(menu.actions().first());
    QVERIFY(action);
    QCOMPARE(action->parent(), &menu);
    QCOMPARE(action->defaultWidget(), label);
    // A negative id is also returned as given and not replaced by a generated one.
    QCOMPARE(menu.insertItem(new QLabel, -7), -7);
}

void TestQtxLayer::doubleClickRespectsRowFlag_data()
{
    // With the flag on, the expected state is the opposite of the initial one; with it off, the
    // two are equal. Both starting states are needed, since a refused double click must neither
    // open nor close the row.
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("initiallyOpen");
    QTest::addColumn<bool>("expectedOpen");
    QTest::newRow("allowed opens") << true << false << true;
    QTest::newRow("allowed closes") << true << true << false;
    QTest::newRow("refused stays closed") << false << false << false;
    QTest::newRow("refused stays open") << false << true << true;
}

void TestQtxLayer::doubleClickRespectsRowFlag()
{
    QFETCH(bool, allowed);
    QFETCH(bool, initiallyOpen);
    QFETCH(bool, expectedOpen);
    QTx::ListView view;
    view.addColumn(QStringLiteral("Name"), 150);
    view.resize(300, 200);
    auto *row = new QTx::ListViewItem(&view, nullptr, QStringLiteral("parent"));
    // The child gives the row something to open.
    new QTx::ListViewItem(row, nullptr, QStringLiteral("child"));
    QVERIFY(row->openOnDoubleClick());
    row->setOpenOnDoubleClick(allowed);
    // The flag is already set here, so the row "refused stays open" also relies on setOpen()
    // working while double clicks are refused.
    row->setOpen(initiallyOpen);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // visualItemRect() gives viewport coordinates, so the events go to the viewport and not to the
    // view.
    doubleClick(view.viewport(), view.visualItemRect(row).center());
    QCOMPARE(row->isOpen(), expectedOpen);
}

void TestQtxLayer::expanderAndKeyboardStillOpen()
{
    QTx::ListView view;
    view.addColumn(QStringLiteral("Name"), 150);
    // Without this a top-level row has no expander to click.
    view.setRootIsDecorated(true);
    view.resize(300, 200);
    auto *row = new QTx::ListViewItem(&view, nullptr, QStringLiteral("parent"));
    new QTx::ListViewItem(row, nullptr, QStringLiteral("child"));
    row->setOpenOnDoubleClick(false);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QRect rect = view.visualItemRect(row);
    // The item's rectangle starts right of its indentation, so half an indentation to the left is
    // the middle of the expander. With a left edge at 20 and an indentation of 20, the click lands
    // at x = 10.
    const QPoint expander(rect.left() - view.indentation() / 2, rect.center().y());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, expander);
    QVERIFY(row->isOpen());
    view.setFocus();
    // The arrow keys act on the current item, so the row must be current before Left closes it and
    // Right opens it again.
    view.setCurrentItem(row);
    QTest::keyClick(&view, Qt::Key_Left);
    QVERIFY(!row->isOpen());
    QTest::keyClick(&view, Qt::Key_Right);
    QVERIFY(row->isOpen());
    // Outside a double click the view's setOpen obeys.
    view.setOpen(row, false);
    QVERIFY(!row->isOpen());
}

void TestQtxLayer::ownMembers_data()
{
    QTest::addColumn<bool>("slot");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("allowInherited");
    QTest::addColumn<bool>("found");
    QTest::newRow("own slot") << true << QByteArray("ownSlot()") << false << true;
    // QObject declares deleteLater(), so this row and the next differ only in allowInherited, and
    // that alone must turn "not found" into "found".
    QTest::newRow("QObject slot, own only") << true << QByteArray("deleteLater()") << false << false;
    QTest::newRow("QObject slot, inherited") << true << QByteArray("deleteLater()") << true << true;
    // The extra spaces must be normalised away before the lookup, since a meta-object stores
    // signatures without them.
    QTest::newRow("unnormalised signature") << true << QByteArray(" ownSlot ( ) ") << false << true;
    // Searches with inherited members allowed, so the name is missing from the base class as well.
    QTest::newRow("unknown slot") << true << QByteArray("missing()") << true << false;
    QTest::newRow("QObject property, own only") << false << QByteArray("objectName") << false << false;
    QTest::newRow("QObject property, inherited") << false << QByteArray("objectName") << true << true;
    QTest::newRow("unknown property") << false << QByteArray("missing") << true << false;
}

void TestQtxLayer::ownMembers()
{
    QFETCH(bool, slot);
    QFETCH(QByteArray, name);
    QFETCH(bool, allowInherited);
    QFETCH(bool, found);
    const QMetaObject *meta = &SlotHolder::staticMetaObject;
    const int index = slot ? indexOfOwnSlot(meta, name.constData(), allowInherited)
                           : indexOfOwnProperty(meta, name.constData(), allowInherited);
    // A negative index means that nothing was found.
    QCOMPARE(index >= 0, found);
    // Method indexes count the base classes first, and methodOffset() is the first index of the
    // class itself. This shows that the index is absolute: one relative to SlotHolder would be 0
    // for ownSlot() and fall below the offset.
    if (found && slot && !allowInherited)
        QVERIFY(index >= meta->methodOffset());
}

void TestQtxLayer::windowFlags()
{
    QWidget widget;
    widget.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // The result is the part of the window's flags that lies in the mask. The tool window type is
    // dropped here, and a flag that isn't set gives an empty value in the next check.
    QCOMPARE(maskedWindowFlags(&widget, Qt::FramelessWindowHint), Qt::WindowFlags(Qt::FramelessWindowHint));
    QCOMPARE(maskedWindowFlags(&widget, Qt::WindowStaysOnTopHint), Qt::WindowFlags());
    // Adding or removing one flag must leave the others alone, so both flags are checked after
    // each change.
    addWindowFlags(&widget, Qt::WindowStaysOnTopHint);
    QVERIFY(widget.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(widget.windowFlags() & Qt::FramelessWindowHint);
    removeWindowFlags(&widget, Qt::FramelessWindowHint);
    QVERIFY(!(widget.windowFlags() & Qt::FramelessWindowHint));
    QVERIFY(widget.windowFlags() & Qt::WindowStaysOnTopHint);
}

void TestQtxLayer::backgroundModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("role");
    // Pairs of mode and expected role. The mapping is no fixed offset: up to mode 10 the role is
    // the mode less 3, but 11 gives 9 and 16 gives 8. The last five modes lie outside 3 to 18 and
    // share role 10, the one mode 12 has.
    const std::pair<int, int> rows[] = {
        {3, 0}, {4, 1}, {5, 2}, {6, 3}, {7, 4}, {8, 5}, {9, 6}, {10, 7}, {11, 9}, {12, 10},
        {13, 11}, {14, 12}, {15, 13}, {16, 8}, {17, 14}, {18, 15}, {0, 10}, {1, 10}, {2, 10}, {19, 10}, {-1, 10},
    };
    for (const auto &[mode, role] : rows)
        QTest::addRow("mode %d", mode) << mode << role;
}

void TestQtxLayer::backgroundModes()
{
    QFETCH(int, mode);
    QFETCH(int, role);
    QCOMPARE(int(paletteRoleOfBackgroundMode(mode)), role);
}

TESSARY_GUI_TEST_MAIN(TestQtxLayer)
#include "tst_qtxlayer.moc"
