/*
 * Drives docking drags with synthetic mouse and key events over three areas placed side by side:
 * left, right and an empty one. A drag runs from a press in an area through a move beyond the
 * start distance to a floating group, which then receives the further events until a release or
 * Escape lands the page in an area or in a new HUD frame. Progress is read from the shared record
 * DockDrag::gesture(), which has to be reset between tests. Further tests move tab buttons within
 * a header and drop files on an area, comparing the calls recorded by the fixture's host.
 */
#include "framework/docking/dockdrag.h"
#include "framework/docking/hud.h"
#include "framework/docking/pagestate.h"
#include "framework/docking/windowgroup.h"
#include "project/propertyvalue.h"
#include "tests/framework/dockingtest.h"
#include "tests/guitest.h"
#include "widgets/controls/flowlayout.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QRubberBand>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <memory>

using frameworktest::DockingFixture;
using frameworktest::TestDockWindow;
using frameworktest::TestEditor;

namespace {

// Sends a mouse event to `widget` at its local point; an event the widget
// leaves travels to its parents as a real one would.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &local,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
{
    // Follows Qt's convention for the two button fields: a left press has Left in both, a move has
    // no changed button but Left held, and a release has Left changed and nothing held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent event(type, local, widget->mapToGlobal(local), changed, held, modifiers);
    // sendEvent returns after the event has been handled, so callers can read the gesture on the
    // next line.
    QApplication::sendEvent(widget, &event);
}

// The same at a global point.
void sendMouseAt(QWidget *widget, QEvent::Type type, const QPoint &global,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The local point is worked out anew for each call, which matters for a floating group that
    // moves along with the pointer.
    sendMouse(widget, type, widget->mapFromGlobal(global), modifiers);
}

// Null until a page has been floated and again after the drop. Tests use it both to see whether a
// drag began and as the receiver of the next events.
WindowGroup *floatingArea()
{
    return DockDrag::gesture().floating;
}

// Reads the order of the layout items, not pixel positions, so it needs no layout pass. Items
// without a widget are skipped; the cast relies on the others being tool buttons.
QStringList tabOrder(WindowGroup *group)
{
    QStringList titles;
    FlowLayout *layout = group->tabLayout();
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget *button = layout->itemAt(i)->widget())
            titles.append(static_cast<QToolButton *>(button)->text());
    }
    return titles;
}

// processEvents() by itself leaves deleteLater() requests pending when no event loop has been
// re-entered, so the deferred deletions are sent explicitly first. The null receiver means those
// of every object.
void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

class TestDragging : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DockingFixture> m_fixture;
    // Assigned again by init for each row; not to be used outside a running test.
    WindowGroup *m_left = nullptr;
    WindowGroup *m_right = nullptr;
    WindowGroup *m_empty = nullptr;
    // The page that gets dragged, and the only one in the left area at the start.
    TestDockWindow *m_watch = nullptr;
    // Stays in the right area, which therefore remains visible when a drag ends elsewhere.
    TestDockWindow *m_calls = nullptr;

    QWidget *mainWindow() const { return m_fixture->mainWindow.get(); }

    // Null for any other name. pointIn relies on this for "none", and drop handles "hud" before it
    // asks for an area.
    WindowGroup *area(const QString &name) const
    {
        if (name == QLatin1String("left"))
            return m_left;
        if (name == QLatin1String("right"))
            return m_right;
        if (name == QLatin1String("empty"))
            return m_empty;
        return nullptr;
    }

    // A global point inside an area, or far off every area for "none".
    QPoint pointIn(const QString &name) const
    {
        if (WindowGroup *group = area(name))
            return group->mapToGlobal(group->rect().center());
        // The main window is 900 by 400, so this point lies well outside it.
        return mainWindow()->mapToGlobal(QPoint(1500, 1500));
    }

    // Shared with drop, which needs the exact press point to work out where a frame should appear.
    QPoint leftPressPoint() const { return m_left->mapToGlobal(QPoint(150, 200)); }

    // Presses in the left area's page and moves far enough to float it.
    WindowGroup *startFloating()
    {
        const QPoint press = leftPressPoint();
        sendMouseAt(m_left, QEvent::MouseButtonPress, press);
        // Goes 5 pixels beyond the start distance; with a distance of 10 that is a move of 15. It
        // is still sent to the left area, since the floating group exists only afterwards.
        sendMouseAt(m_left, QEvent::MouseMove, press + QPoint(QApplication::startDragDistance() + 5, 0));
        return floatingArea();
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<DockingFixture>();
        QWidget *window = mainWindow();
        // Away from the screen's origin, local and global coordinates differ, so mixing them up
        // changes the results.
        window->move(100, 100);
        window->resize(900, 400);
        m_left = new WindowGroup(window, "DockLeft", QStringLiteral("Left"));
        m_right = new WindowGroup(window, "DockRight", QStringLiteral("Right"));
        m_empty = new WindowGroup(window, "DockBottom", QStringLiteral("Bottom"));
        // The areas are placed by hand, each 300 wide: left covers x from 0 to 299, right from 300
        // to 599, and the empty one from 600 to 899.
        m_left->setGeometry(0, 0, 300, 400);
        m_right->setGeometry(300, 0, 300, 400);
        m_empty->setGeometry(600, 0, 300, 400);
        m_watch = new TestDockWindow(QStringLiteral("Watch"), "Watch", QStringLiteral("DockLeft"));
        m_calls = new TestDockWindow(QStringLiteral("Calls"), "Calls", QStringLiteral("DockRight"));
        m_left->addWidget(m_watch, PageActive);
        m_right->addWidget(m_calls, PageActive);
        // An area without pages hides itself here. The check at the end of init secures this,
        // because later tests expect a drag to bring the area back.
        m_empty->refresh();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(m_empty->isHidden());
    }

    void cleanup()
    {
        // A failed check may leave a gesture behind: end it.
        if (floatingArea())
            m_left->endDrag(nullptr);
        // The record outlives the fixture, so it is emptied before the widgets it may point to are
        // destroyed.
        DockDrag::gesture() = DockDrag::Gesture();
        // The dragging flag is held apart from the record and needs its own reset.
        DockDrag::setDragging(false);
        m_fixture.reset();
        // Runs after the fixture is gone, so that widgets waiting for deletion do not reach the
        // next row.
        flushDeletions();
    }

    void startDistance_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<int>("extra");
        QTest::addColumn<bool>("floats");
        const int distance = QApplication::startDragDistance();
        // The move of 40 would be long enough; it is the press on the outermost pixel that
        // prevents the drag.
        QTest::newRow("on the border") << QPoint(0, 200) << 40 << false;
        // The area is 400 high, so 399 is its last row.
        QTest::newRow("on the bottom border") << QPoint(150, 399) << 40 << false;
        // The move has to exceed the distance; reaching it is not enough.
        QTest::newRow("exactly the distance") << QPoint(150, 200) << distance << false;
        QTest::newRow("one pixel more") << QPoint(150, 200) << distance + 1 << true;
        // The border is one pixel wide, which makes (1, 1) the first point from which a drag can
        // start.
        QTest::newRow("inside the border") << QPoint(1, 1) << distance + 1 << true;
    }

    void startDistance()
    {
        QFETCH(QPoint, press);
        QFETCH(int, extra);
        QFETCH(bool, floats);
        // The move is split between the axes: the distance is a Manhattan one.
        const QPoint offset(extra / 2, extra - extra / 2);
        // With a distance of 10, "one pixel more" gives the offset (5, 6): 11 by the Manhattan
        // measure but only about 7.8 in a straight line, so a Euclidean test would fail this row.
        sendMouse(m_left, QEvent::MouseButtonPress, press);
        sendMouse(m_left, QEvent::MouseMove, press + offset);
        WindowGroup *floating = floatingArea();
        QCOMPARE(floating != nullptr, floats);
        if (!floats) {
            QCOMPARE(m_left->activeWidget(), m_watch);
            return;
        }
        QCOMPARE(floating->objectName(), QStringLiteral("Floating"));
        QCOMPARE(floating->windowTitle(), QStringLiteral("Watch"));
        QVERIFY(floating->windowFlags().testFlag(Qt::Dialog));
        QVERIFY(floating->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(qFuzzyCompare(floating->windowOpacity(), 0.8));
        QCOMPARE(floating->size(), m_left->size());
        // The group starts at the left area's origin shifted by the same offset, so the spot that
        // was pressed stays under the pointer.
        QCOMPARE(floating->pos(), m_left->mapToGlobal(QPoint(0, 0)) + offset);
        QCOMPARE(floating->activeWidget(), m_watch);
        QVERIFY(floating->isVisible());
        // Empty areas become drop targets.
        QVERIFY(m_empty->isVisible());
        // The left area has just lost its only page but stays up as a target while the drag lasts;
        // it hides after the drop if nothing came back.
        QVERIFY(m_left->isVisible());
    }

    // The move adds up to 80 pixels and starts well inside the area, so only the button differs
    // from a press that would float the page.
    void otherButtonsStartNothing()
    {
        const QPoint press(150, 200);
        sendMouse(m_left, QEvent::MouseButtonPress, press, Qt::NoModifier, Qt::RightButton);
        sendMouse(m_left, QEvent::MouseMove, press + QPoint(40, 40), Qt::NoModifier, Qt::RightButton);
        QVERIFY(!floatingArea());
        QCOMPARE(m_left->activeWidget(), m_watch);
    }

    void indicator()
    {
        WindowGroup *floating = startFloating();
        QVERIFY(floating);
        // The event goes to the floating group, not to the area beneath it; the target has to be
        // found from the global position.
        sendMouseAt(floating, QEvent::MouseMove, pointIn(QStringLiteral("right")));
        // Held by QPointer because the next target gets an indicator of its own and this one is
        // deleted.
        QPointer<QRubberBand> first = DockDrag::gesture().indicator;
        QVERIFY(first);
        QCOMPARE(first->parentWidget(), m_right);
        // The indicator is a child of its target, so its geometry is in the target's coordinates
        // and covers the whole area.
        QCOMPARE(first->geometry(), m_right->rect());
        QVERIFY(first->isVisible());

        sendMouseAt(floating, QEvent::MouseMove, pointIn(QStringLiteral("empty")));
        QCOMPARE(DockDrag::gesture().dropTarget, m_empty);
        QCOMPARE(DockDrag::gesture().indicator->parentWidget(), m_empty);
        // Lets a deletion that was only scheduled take place before the old indicator is checked.
        flushDeletions();
        QVERIFY(!first);

        // Control held while moving: no target.
        sendMouseAt(floating, QEvent::MouseMove, pointIn(QStringLiteral("right")), Qt::ControlModifier);
        QVERIFY(!DockDrag::gesture().indicator);
        QVERIFY(!DockDrag::gesture().dropTarget);

        // Control pressed drops the indicator; released, the area under the
        // pointer is the target again.
        sendMouseAt(floating, QEvent::MouseMove, pointIn(QStringLiteral("right")));
        QVERIFY(DockDrag::gesture().indicator);
        // No mouse event accompanies the key, so pressing Control has to clear the target by
        // itself.
        QTest::keyPress(floating, Qt::Key_Control);
        QVERIFY(!DockDrag::gesture().indicator);
        QVERIFY(!DockDrag::gesture().dropTarget);
        // A key event carries no pointer position. The real cursor is therefore moved first, to a
        // different area than before, so that the new target can only stem from it.
        QCursor::setPos(pointIn(QStringLiteral("empty")));
        QTest::keyRelease(floating, Qt::Key_Control);
        // Makes sure the platform did move the cursor; otherwise the next check would fail for a
        // reason unrelated to docking.
        QCOMPARE(QCursor::pos(), pointIn(QStringLiteral("empty")));
        QCOMPARE(DockDrag::gesture().dropTarget, m_empty);
        QVERIFY(DockDrag::gesture().indicator);
        // Other keys are taken while floating and change nothing.
        QTest::keyPress(floating, Qt::Key_A);
        QVERIFY(floatingArea());
    }

    // "over" is a name for pointIn, where "none" means outside the main window; "lands" tells
    // where the page should be afterwards.
    void drop_data()
    {
        QTest::addColumn<QString>("over");
        QTest::addColumn<bool>("control");
        QTest::addColumn<bool>("byEscape");
        QTest::addColumn<QString>("lands"); // an area's name or "hud"
        QTest::newRow("release over an area") << "right" << false << false << "right";
        QTest::newRow("release over an empty area") << "empty" << false << false << "empty";
        QTest::newRow("release over its own area") << "left" << false << false << "left";
        // Control suppresses the target, so the page goes into a frame of its own although the
        // pointer is over an area.
        QTest::newRow("release with control") << "right" << true << false << "hud";
        QTest::newRow("release over no area") << "none" << false << false << "hud";
        // Escape does not send the page back. It ends the drag where the last move left it, with
        // the same outcome as a release there.
        QTest::newRow("escape over an area") << "right" << false << true << "right";
        QTest::newRow("escape with control") << "right" << true << true << "hud";
        QTest::newRow("escape over no area") << "none" << false << true << "hud";
    }

    void drop()
    {
        QFETCH(QString, over);
        QFETCH(bool, control);
        QFETCH(bool, byEscape);
        QFETCH(QString, lands);
        // The list is shared by the whole program, so the result is compared with this snapshot
        // and not with a fixed count.
        const QList<HUD *> framesBefore = HUD::huds();
        QPointer<WindowGroup> floating = startFloating();
        QVERIFY(floating);
        const Qt::KeyboardModifiers modifiers = control ? Qt::ControlModifier : Qt::NoModifier;
        const QPoint end = pointIn(over);
        // This move settles the target for the Escape rows. Their key press is sent without
        // modifiers, so Control takes effect through the move alone.
        sendMouseAt(floating, QEvent::MouseMove, end, modifiers);
        // The frame keeps its distance from the pointer. For "none", the end (1500, 1500) less the
        // press at (150, 200) puts it at (1350, 1300) from the left area's origin.
        const QPoint expectedPlace = m_left->mapToGlobal(QPoint(0, 0)) + end - leftPressPoint();
        if (byEscape) {
            QTest::keyPress(floating, Qt::Key_Escape);
        } else {
            sendMouseAt(floating, QEvent::MouseButtonRelease, end, modifiers);
        }
        QVERIFY(!floatingArea());
        QVERIFY(!DockDrag::isDragging());
        QVERIFY(!DockDrag::gesture().source);
        QVERIFY(!DockDrag::gesture().indicator);
        // The gesture is already cleared at this point, but the floating group itself may still be
        // waiting for deletion.
        flushDeletions();
        QVERIFY(!floating);

        // Asks the page for its present group, which works the same for an area and for a frame.
        WindowGroup *holder = WindowGroup::groupOf(m_watch);
        QVERIFY(holder);
        QCOMPARE(holder->activeWidget(), m_watch);
        if (lands == QLatin1String("hud")) {
            const QList<HUD *> frames = HUD::huds();
            QCOMPARE(frames.size(), framesBefore.size() + 1);
            // A new frame is added at the end of the list.
            HUD *frame = frames.last();
            QCOMPARE(holder, frame->middleGroup());
            QVERIFY(frame->isVisible());
            QCOMPARE(frame->geometry().topLeft(), expectedPlace);
            QCOMPARE(frame->size(), m_left->size());
        } else {
            QCOMPARE(holder, area(lands));
            // Comparing the whole lists shows that no frame was added, removed or replaced.
            QCOMPARE(HUD::huds(), framesBefore);
        }
        // Its site is recorded where it landed.
        QCOMPARE(WindowGroup::dockSiteSetting(QStringLiteral("Standard"), m_watch)->propertyValue(),
                 holder->objectName());
        // The areas shown for the drag hide again once empty.
        QCOMPARE(m_empty->isVisible(), lands == QLatin1String("empty"));
        // Watch was the left area's only page, so the area shows only if the page returned. The
        // right one still holds Calls.
        QCOMPARE(m_left->isVisible(), lands == QLatin1String("left"));
        QVERIFY(m_right->isVisible());
    }

    // A page hidden during a drag loses its button from view at once, but the button object has to
    // live until the gesture ends.
    void buttonsDeletedAtTheEnd()
    {
        auto *memory = new TestDockWindow(QStringLiteral("Memory"), "Memory");
        m_right->addWidget(memory, PageShown);
        QPointer<QToolButton> button = m_right->buttons().value(memory);
        QVERIFY(button);
        WindowGroup *floating = startFloating();
        QVERIFY(floating);
        m_right->hideWidget(memory);
        // An ordinary deleteLater() would be carried out here, so the surviving button shows that
        // its deletion is held back by the drag itself.
        flushDeletions();
        QVERIFY(button);
        QVERIFY(button->isHidden());
        // Ending the drag releases the held buttons; the flush then deletes them and the pending
        // list must be empty.
        sendMouseAt(floating, QEvent::MouseButtonRelease, pointIn(QStringLiteral("right")));
        flushDeletions();
        QVERIFY(!button);
        QVERIFY(DockDrag::pendingDeletions().isEmpty());
    }

    void reorder_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QStringList>("over"); // the buttons passed, in order
        QTest::addColumn<QStringList>("order");
        // The dragged tab takes the place of the one it is moved onto: going right it ends up
        // behind the target, and going left, as in the next row, in front of it.
        QTest::newRow("first onto the third")
            << "a.c" << QStringList{"c.c"} << QStringList{"b.c", "c.c", "a.c"};
        QTest::newRow("third onto the first")
            << "c.c" << QStringList{"a.c"} << QStringList{"c.c", "a.c", "b.c"};
        // Two steps with the same outcome as the direct move: passing b.c gives b, a, c, and
        // passing c.c then gives b, c, a.
        QTest::newRow("first along every button")
            << "a.c" << QStringList{"b.c", "c.c"} << QStringList{"b.c", "c.c", "a.c"};
        QTest::newRow("onto itself") << "b.c" << QStringList{"b.c"} << QStringList{"a.c", "b.c", "c.c"};
    }

    void reorder()
    {
        QFETCH(QString, from);
        QFETCH(QStringList, over);
        QFETCH(QStringList, order);
        // Editors only: the dock window's button stays in the header strip.
        m_left->hideWidget(m_watch);
        // The rows name tabs by title while buttons() is keyed by page, so this map leads from one
        // to the other.
        QMap<QString, QWidget *> editors;
        for (const QString &name : {QStringLiteral("a.c"), QStringLiteral("b.c"), QStringLiteral("c.c")}) {
            auto *editor = new TestEditor(QStringLiteral("/src/") + name);
            editor->setWindowTitle(name);
            m_left->addWidget(editor, PageActive);
            editors.insert(name, editor);
        }
        // The buttons need their final geometry before points on them are taken, so pending events
        // and the layout are dealt with first.
        QCoreApplication::processEvents();
        m_left->layout()->activate();
        QCOMPARE(tabOrder(m_left), (QStringList{"a.c", "b.c", "c.c"}));

        QToolButton *pressed = m_left->buttons().value(editors.value(from));
        sendMouse(pressed, QEvent::MouseButtonPress, pressed->rect().center());
        for (const QString &name : over) {
            QToolButton *target = m_left->buttons().value(editors.value(name));
            const QPoint global = target->mapToGlobal(target->rect().center());
            // Sent to the pressed button, as a real mouse grab would do, even though the pointer
            // is over another tab.
            sendMouseAt(pressed, QEvent::MouseMove, global);
            // Each move can shift the tabs. Without this the next target's centre would be taken
            // from its old position.
            m_left->header()->layout()->activate();
        }
        // The pointer stayed within the header, where a drag reorders tabs and does not float the
        // page.
        QVERIFY(!floatingArea());
        QCOMPARE(tabOrder(m_left), order);
        sendMouse(pressed, QEvent::MouseButtonRelease, pressed->rect().center());
        QVERIFY(!DockDrag::gesture().source);
    }

    // Counterpart to reorder: the same gesture on the button of a dock window, not of an editor,
    // must leave the order alone.
    void dockButtonsKeepTheirOrder()
    {
        auto *memory = new TestDockWindow(QStringLiteral("Memory"), "Memory");
        m_left->addWidget(memory, PageShown);
        QCoreApplication::processEvents();
        m_left->layout()->activate();
        QToolButton *watchButton = m_left->buttons().value(m_watch);
        QToolButton *memoryButton = m_left->buttons().value(memory);
        const QPoint watchPlace = watchButton->pos();
        sendMouse(watchButton, QEvent::MouseButtonPress, watchButton->rect().center());
        sendMouseAt(watchButton, QEvent::MouseMove, memoryButton->mapToGlobal(memoryButton->rect().center()));
        // Over the header with a button held: neither floats nor moves.
        QVERIFY(!floatingArea());
        // Applies any pending change of order, so that an unchanged position really means that
        // nothing moved.
        m_left->header()->layout()->activate();
        QCOMPARE(watchButton->pos(), watchPlace);
        QVERIFY(watchButton->x() < memoryButton->x());
        sendMouse(watchButton, QEvent::MouseButtonRelease, watchButton->rect().center());
    }

    // Each expected call is the host's record as one line of text, in the order the calls were
    // made.
    void droppedFiles_data()
    {
        QTest::addColumn<QString>("loaded"); // the solution loaded before the drop, empty: none
        QTest::addColumn<QStringList>("files"); // relative to a temporary folder; "http:" kept as it is
        QTest::addColumn<QStringList>("calls"); // %1 stands for the folder
        QTest::addColumn<bool>("accepted");
        // The solution opens first although it is second in the drop; the other files keep their
        // order.
        QTest::newRow("solution first, then every other file")
            << QString() << QStringList{"main.c", "app.kwp", "other.c"}
            << QStringList{"openSolution %1/app.kwp 1", "openTextFile %1/main.c 0 [] no-pixmap group",
                           "openTextFile %1/other.c 0 [] no-pixmap group"}
            << true;
        QTest::newRow("older solution kind")
            << QString() << QStringList{"old.qxProject", "main.c"}
            << QStringList{"openSolution %1/old.qxProject 1", "openTextFile %1/main.c 0 [] no-pixmap group"} << true;
        // The solution already loaded is passed over silently, without a status message.
        QTest::newRow("the loaded solution is not loaded again")
            << QStringLiteral("app.kwp") << QStringList{"app.kwp", "main.c"}
            << QStringList{"openTextFile %1/main.c 0 [] no-pixmap group"} << true;
        // The first solution in the drop wins. The one left out is reported after the remaining
        // files have been opened.
        QTest::newRow("a second solution is named, not loaded")
            << QString() << QStringList{"app.kwp", "old.qxProject", "main.c"}
            << QStringList{"openSolution %1/app.kwp 1", "openTextFile %1/main.c 0 [] no-pixmap group",
                           "showStatusText Not opened: old.qxProject (one solution opens at a time)"}
            << true;
        // Files that can't be opened share one message, each with its own reason, and don't stop
        // the others.
        QTest::newRow("a missing file and a folder are named")
            << QString() << QStringList{"gone.kwp", "folder", "main.c"}
            << QStringList{"openTextFile %1/main.c 0 [] no-pixmap group",
                           "showStatusText Not opened: gone.kwp (not found), folder (not a file)"}
            << true;
        QTest::newRow("pages go to the web view")
            << QString() << QStringList{"index.html", "notes.htm"}
            << QStringList{"focusURL %1/index.html", "focusURL %1/notes.htm"} << true;
        // With no local file among the addresses the drop is refused, so the event stays
        // unaccepted.
        QTest::newRow("no local file") << QString() << QStringList{"http://example.invalid/a.c"} << QStringList{}
                                       << false;
        // A remote address is left out without a message, unlike a missing local file.
        QTest::newRow("remote address skipped")
            << QString() << QStringList{"http://example.invalid/a.c", "main.c"}
            << QStringList{"openTextFile %1/main.c 0 [] no-pixmap group"} << true;
    }

    void droppedFiles()
    {
        QFETCH(QString, loaded);
        QFETCH(QStringList, files);
        QFETCH(QStringList, calls);
        QFETCH(bool, accepted);
        const QString folder = m_fixture->directory.path();
        // Empty files are enough, since only their presence and names matter here. "gone.kwp" is
        // not created, so that it can be reported as not found.
        for (const QString &existing : {QStringLiteral("app.kwp"), QStringLiteral("old.qxProject"),
                                        QStringLiteral("main.c"), QStringLiteral("other.c"),
                                        QStringLiteral("index.html"), QStringLiteral("notes.htm")}) {
            QFile file(folder + QLatin1Char('/') + existing);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(folder).mkpath(QStringLiteral("folder")));
        QList<QUrl> urls;
        // A colon marks an entry as a complete address; the local names in the rows contain none.
        for (const QString &file : files)
            urls.append(file.contains(QLatin1Char(':')) ? QUrl(file) : QUrl::fromLocalFile(folder + QLatin1Char('/') + file));
        QMimeData data;
        data.setUrls(urls);
        // Discards calls recorded while the fixture was set up, so the comparison sees those of
        // the drop alone.
        m_fixture->host->calls.clear();
        m_fixture->host->solution = loaded.isEmpty() ? QString() : folder + QLatin1Char('/') + loaded;
        // The drag enters first: the application delivers a drop only to
        // the widget the drag is over.
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_right, &enter);
        QDropEvent event(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Cleared beforehand, so an accepted event at the end must have been accepted by its
        // receiver.
        event.setAccepted(false);
        QApplication::sendEvent(m_right, &event);
        QStringList expected;
        for (const QString &call : calls)
            expected.append(call.arg(folder));
        QCOMPARE(m_fixture->host->calls, expected);
        QCOMPARE(event.isAccepted(), accepted);
    }

    void dragEnter_data()
    {
        QTest::addColumn<bool>("withUrls");
        QTest::newRow("files") << true;
        QTest::newRow("text only") << false;
    }

    // The text row carries the same path as the file row, so acceptance depends on the kind of
    // data and not on its content. The file itself is never created.
    void dragEnter()
    {
        QFETCH(bool, withUrls);
        QMimeData data;
        if (withUrls)
            data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.c"))});
        else
            data.setText(QStringLiteral("/tmp/a.c"));
        QDragEnterEvent event(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        event.setAccepted(false);
        QApplication::sendEvent(m_right, &event);
        QCOMPARE(event.isAccepted(), withUrls);
    }
};

TESSARY_GUI_TEST_MAIN(TestDragging)
#include "tst_dragging.moc"
