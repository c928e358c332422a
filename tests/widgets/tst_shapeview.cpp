// The shape view: selection by clicking, moving shapes past the drag
// threshold, handle drags, drawing connectors out of a rectangle and
// attaching them, the keys, and shapes or views that go away.

#include "widgets/diagram/shapecanvas.h"
#include "widgets/diagram/shapekinds.h"
#include "widgets/diagram/shapeobjectbeziercurve.h"
#include "widgets/diagram/shapeview.h"

#include "tests/guitest.h"
#include "tests/widgets/shapetest.h"

#include <QSignalSpy>

#include <memory>

using namespace shapetest;

namespace {

// The connectors of the canvas.
QList<ShapeObjectBezierCurve *> connectors(const ShapeCanvas &canvas)
{
    // The result is a snapshot in the order of shapes(). The canvas keeps the curves, so an entry
    // dangles as soon as its curve is deleted or the canvas is cleared.
    QList<ShapeObjectBezierCurve *> curves;
    for (ShapeObject *shape : canvas.shapes())
        if (auto *curve = dynamic_cast<ShapeObjectBezierCurve *>(shape))
            curves.append(curve);
    return curves;
}

// A canvas with a page under a rectangle at (100, 100) sized 80 x 40 (its
// connector handle at (140, 100)) and a second one at (300, 300) (its
// connector handle at (340, 300)), shown in a view.
struct Scene
{
    // Members are initialised in declaration order: the canvas has to exist before the shapes and
    // the view that take its address, and the spy needs the finished view. Destruction runs the
    // other way, so the view goes before its canvas.
    ShapeCanvas canvas;
    ShapePage *page = new ShapePage(0, 0, 480, 380, &canvas);
    ShapeRectangle *source = new ShapeRectangle(100, 100, 80, 40, &canvas);
    ShapeRectangle *target = new ShapeRectangle(300, 300, 80, 40, &canvas);
    CountingView view{&canvas};
    QSignalSpy selections{&view, &ShapeView::shapeSelected};

    Scene() { view.resize(500, 400); }
    // Nothing here deletes the shapes one by one; clear() empties the canvas. The destructor body
    // runs before any member is destroyed, so the view is still there to be reset. Shapes a test
    // has deleted itself must already have left the canvas by then.
    ~Scene() { canvas.clear(); }

    // Null means either that no signal came or that the last one reported an empty selection. A
    // test that expects null has to check the number of signals as well.
    ShapeObject *lastSelection() const
    {
        return selections.isEmpty() ? nullptr : selections.last().at(0).value<ShapeObject *>();
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Tests that need a scene build a fresh one, so no selection, drag or shape
// carries over between tests or rows.
class TestShapeView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clickingEmptySpaceClearsTheSelectionOnce()
    {
        Scene scene;
        // This point is inside the source and 20 pixels from its nearest edges, so the press lands
        // on the body and not on a handle.
        press(scene.view, QPoint(120, 120));
        release(scene.view, QPoint(120, 120));
        QCOMPARE(scene.view.selectedShape(), scene.source);
        QCOMPARE(scene.selections.size(), 1);
        scene.selections.clear();
        for (int click = 0; click < 2; ++click) {
            press(scene.view, QPoint(250, 20)); // on the page only
            release(scene.view, QPoint(250, 20));
        }
        // The first click changes the selection from the source to nothing and emits once. The
        // second finds nothing selected and stays silent, so two clicks give one signal.
        QCOMPARE(scene.selections.size(), 1);
        QCOMPARE(scene.lastSelection(), nullptr);
        QCOMPARE(scene.view.selectedShape(), nullptr);
    }

    void clickingTheSelectedShapeEmitsNothing()
    {
        Scene scene;
        press(scene.view, QPoint(120, 120));
        release(scene.view, QPoint(120, 120));
        scene.selections.clear();
        press(scene.view, QPoint(150, 130));
        release(scene.view, QPoint(150, 130));
        QCOMPARE(scene.selections.size(), 0);
        QCOMPARE(scene.view.selectedShape(), scene.source);
    }

    void pageIsNeverSelected()
    {
        Scene scene;
        ShapeObject *shape = nullptr;
        int index = 0;
        // The point is the page's own corner, where a rectangle would offer a handle. The index
        // starts at 0 so that the -1 shows handleAt() writes its outputs even when it finds
        // nothing.
        scene.view.handleAt(QPoint(0, 0), &shape, &index, ShapeAllHandles);
        QCOMPARE(shape, nullptr);
        QCOMPARE(index, -1);
        press(scene.view, QPoint(5, 5));
        release(scene.view, QPoint(60, 60));
        QCOMPARE(scene.selections.size(), 0);
        QCOMPARE(scene.page->position(), QPoint(0, 0));
    }

    // After a press on the body, moves up to a Manhattan length of 10 do
    // nothing; the first beyond moves the shape by the whole distance.
    void moveThreshold_data()
    {
        QTest::addColumn<QList<QPoint>>("moves");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("10 across") << QList<QPoint>{QPoint(130, 120)} << QPoint(100, 100);
        QTest::newRow("5 and 5") << QList<QPoint>{QPoint(125, 125)} << QPoint(100, 100);
        // Both points are 10 from the press at (120, 120), the second as 8 + 2, although the
        // pointer has travelled 30 in all. The distance counts from the press and is not summed
        // along the path.
        QTest::newRow("back and forth") << QList<QPoint>{QPoint(110, 120), QPoint(128, 118)} << QPoint(100, 100);
        // The second point is 6 + 5 = 11 away. The shape moves by all of (6, 5), including the
        // part covered while nothing happened, so it doesn't lag behind the pointer.
        QTest::newRow("11: the whole distance") << QList<QPoint>{QPoint(125, 125), QPoint(126, 125)}
                                                << QPoint(106, 105);
        // Once the drag has begun, steps of any size count: the second move is only 1 + 2 long,
        // yet the total of (21, -2) takes the shape to (121, 98).
        QTest::newRow("then step by step") << QList<QPoint>{QPoint(140, 120), QPoint(141, 118)}
                                           << QPoint(121, 98);
        // The last point is 1 away from the press. The threshold applies only until it is first
        // crossed, so the shape follows back to (101, 100) and doesn't stay at (120, 100) or jump
        // to its old place.
        QTest::newRow("back within the threshold") << QList<QPoint>{QPoint(140, 120), QPoint(121, 120)}
                                                   << QPoint(101, 100);
    }
    void moveThreshold()
    {
        QFETCH(QList<QPoint>, moves);
        QFETCH(QPoint, position);
        Scene scene;
        press(scene.view, QPoint(120, 120));
        for (const QPoint &point : moves)
            move(scene.view, point);
        QCOMPARE(scene.source->position(), position);
        release(scene.view, moves.last());
        // The release is at the point of the last move and must add no further step, nor start a
        // move that stayed below the threshold.
        QCOMPARE(scene.source->position(), position);
    }

    void immovableShapeStaysPut()
    {
        Scene scene;
        scene.source->setMovable(false);
        // The drag goes far beyond the threshold, so only the movable flag can hold the shape
        // back. The press still selects it.
        drag(scene.view, QPoint(120, 120), {QPoint(200, 200)});
        QCOMPARE(scene.source->position(), QPoint(100, 100));
        QCOMPARE(scene.view.selectedShape(), scene.source);
    }

    // A corner handle reaches 5 pixels in x and y, inside and outside the shape. The last row is
    // (4, 3) off the corner at (180, 140).
    void pressNearACornerHandle_data()
    {
        QTest::addColumn<QPoint>("pressAt");
        QTest::newRow("on the corner") << QPoint(100, 100);
        QTest::newRow("5 outside both ways") << QPoint(95, 95);
        QTest::newRow("5 inside") << QPoint(105, 104);
        QTest::newRow("bottom-right") << QPoint(184, 143);
    }
    void pressNearACornerHandle()
    {
        QFETCH(QPoint, pressAt);
        Scene scene;
        // A corner handle takes the press ahead of the body: (105, 104) lies inside the rectangle,
        // yet a drag from there neither moves nor resizes it. Nor does it draw a connector, which
        // only the connector handle does.
        drag(scene.view, pressAt, {pressAt + QPoint(30, 40), QPoint(250, 250)});
        QCOMPARE(scene.view.selectedShape(), scene.source);
        QCOMPARE(scene.source->position(), QPoint(100, 100));
        QCOMPARE(scene.source->width(), 80);
        QCOMPARE(scene.source->height(), 40);
        QVERIFY(connectors(scene.canvas).isEmpty());
    }

    void pressJustOutsideAHandleMissesIt()
    {
        Scene scene;
        // Six pixels left of the corner is one beyond the reach of the handle and also outside the
        // body, so the press selects nothing.
        press(scene.view, QPoint(94, 100));
        QCOMPARE(scene.view.selectedShape(), nullptr);
    }

    void drawingAConnectorOverEmptySpace()
    {
        Scene scene;
        press(scene.view, QPoint(140, 100));
        QCOMPARE(scene.view.selectedShape(), scene.source);
        move(scene.view, QPoint(140, 105));
        move(scene.view, QPoint(140, 110)); // 10: not yet
        QVERIFY(connectors(scene.canvas).isEmpty());
        // The distance is now 50, beyond the same threshold of 10 that holds for moving, and the
        // curve is created. The later moves must reuse it and not add another.
        move(scene.view, QPoint(140, 150));
        QCOMPARE(connectors(scene.canvas).size(), 1);
        ShapeObjectBezierCurve *curve = connectors(scene.canvas).first();
        // Set in the middle of the drag to show that the next step clears it, because the end is
        // still free.
        curve->setCaption(QStringLiteral("label"));
        move(scene.view, QPoint(140, 200));
        release(scene.view, QPoint(140, 200));

        QCOMPARE(connectors(scene.canvas), QList<ShapeObjectBezierCurve *>{curve});
        QCOMPARE(curve->startPoint(), QPoint(140, 100));
        QCOMPARE(curve->endPoint(), QPoint(140, 200));
        // The distance is 100, so the control points are 100 / 5 + 20 = 40 above their ends: 100 -
        // 40 = 60 here and 200 - 40 = 160 for the end. The x of 139 is part of the expected
        // result; the free end keeps 140.
        QCOMPARE(curve->startControl(), QPoint(139, 60));
        QCOMPARE(curve->endControl(), QPoint(140, 160));
        QCOMPARE(curve->startAttachment().target, scene.source);
        QCOMPARE(curve->startAttachment().targetHandle, 4);
        QCOMPARE(curve->endAttachment().target, nullptr);
        QVERIFY(!curve->isMovable());
        QCOMPARE(curve->caption(), QString());
        QCOMPARE(scene.view.selectedShape(), curve);
        QCOMPARE(scene.lastSelection(), curve);
        // The pen is checked after a paint. It is red while an end is free, and black in the next
        // test, where both ends are attached.
        scene.view.grab();
        QCOMPARE(curve->pen().color(), QColor(Qt::red));
        // The start follows the rectangle it was drawn from.
        scene.source->setX(0);
        // The handle is halfway along the top edge, 0 + 80 / 2 = 40.
        QCOMPARE(curve->startPoint(), QPoint(40, 100));
    }

    void droppingAConnectorOnAConnectorHandleAttachesIt()
    {
        Scene scene;
        // The drop is (2, 3) off the target's connector handle. The end must snap to the handle
        // itself, and the curve is measured from there: from the raw pointer position the length
        // would be 77 and not 76.
        drag(scene.view, QPoint(140, 100), {QPoint(200, 200), QPoint(342, 303)});
        QCOMPARE(connectors(scene.canvas).size(), 1);
        ShapeObjectBezierCurve *curve = connectors(scene.canvas).first();
        QCOMPARE(curve->endAttachment().target, scene.target);
        QCOMPARE(curve->endAttachment().targetHandle, 4);
        QCOMPARE(curve->endPoint(), QPoint(340, 300));
        // L = trunc(sqrt(200^2 + 200^2) / 5 + 20) = 76; the end's control
        // point leaves upwards like the start's.
        QCOMPARE(curve->startControl(), QPoint(139, 24));
        QCOMPARE(curve->endControl(), QPoint(339, 224));
        scene.view.grab();
        QCOMPARE(curve->pen().color(), QColor(Qt::black));
        // The end follows the target.
        scene.target->setY(320);
        QCOMPARE(curve->endPoint(), QPoint(340, 320));
    }

    void draggingAnAttachedEndAwayDetachesIt()
    {
        Scene scene;
        drag(scene.view, QPoint(140, 100), {QPoint(200, 200), QPoint(340, 300)});
        ShapeObjectBezierCurve *curve = connectors(scene.canvas).first();
        QCOMPARE(curve->endAttachment().target, scene.target);
        curve->setCaption(QStringLiteral("label"));
        // The press is close to both the curve's end and the target's connector handle beneath it.
        // The curve's end must win, otherwise a second connector would be drawn out of the target.
        drag(scene.view, QPoint(341, 301), {QPoint(300, 250), QPoint(250, 250)});
        QCOMPARE(connectors(scene.canvas).size(), 1);
        QCOMPARE(curve->endAttachment().target, nullptr);
        QCOMPARE(curve->endPoint(), QPoint(250, 250));
        // Freeing the end drops the caption, whereas freeing the start, in the next test, keeps
        // it.
        QCOMPARE(curve->caption(), QString());
        scene.view.grab();
        QCOMPARE(curve->pen().color(), QColor(Qt::red));
        QCOMPARE(scene.target->position(), QPoint(300, 300));
    }

    void droppingTheStartOnEmptySpaceKeepsTheCaption()
    {
        Scene scene;
        drag(scene.view, QPoint(140, 100), {QPoint(200, 200), QPoint(340, 300)});
        ShapeObjectBezierCurve *curve = connectors(scene.canvas).first();
        curve->setCaption(QStringLiteral("label"));
        // The curve's start lies exactly on the source's connector handle. As with the end, the
        // press takes hold of the existing curve, so the count stays at one.
        drag(scene.view, QPoint(140, 100), {QPoint(60, 30), QPoint(50, 20)});
        QCOMPARE(connectors(scene.canvas).size(), 1);
        QCOMPARE(curve->startAttachment().target, nullptr);
        QCOMPARE(curve->startPoint(), QPoint(50, 20));
        QCOMPARE(curve->caption(), QStringLiteral("label"));
        QCOMPARE(curve->endAttachment().target, scene.target);
        QCOMPARE(scene.source->position(), QPoint(100, 100));
    }

    // The caption position starts at 25, and Right and Left shift it by one. Tab is accepted but
    // leaves the caption alone and switches the connector marks off.
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("caption");
        QTest::addColumn<bool>("connectorsShown");
        QTest::newRow("Right") << int(Qt::Key_Right) << true << 26 << true;
        QTest::newRow("Left") << int(Qt::Key_Left) << true << 24 << true;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << true << 25 << false;
        QTest::newRow("Up") << int(Qt::Key_Up) << false << 25 << true;
        QTest::newRow("A") << int(Qt::Key_A) << false << 25 << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false << 25 << true;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(bool, accepted);
        QFETCH(int, caption);
        QFETCH(bool, connectorsShown);
        Scene scene;
        auto *curve = new ShapeObjectBezierCurve(&scene.canvas);
        curve->setEnd(QPoint(200, 50));
        scene.view.setSelected(curve);
        QCOMPARE(sendKey(scene.view, key), accepted);
        QCOMPARE(curve->captionPosition(), caption);
        QCOMPARE(scene.view.showsConnectors(), connectorsShown);
        scene.view.setSelected(nullptr);
        // Whether a key is accepted depends on the key and not on the selection: Right still
        // returns true with no curve to act on.
        QCOMPARE(sendKey(scene.view, key), accepted); // nothing selected: no crash
    }

    // Tab twice shows the marks again; with the marks hidden the connector
    // handle is not drawn.
    void tabTogglesTheConnectorMarks()
    {
        Scene scene;
        GUITEST_VERIFY_COLOR(scene.view.grab().toImage(), QPoint(140, 100), Qt::blue, 0);
        sendKey(scene.view, Qt::Key_Tab);
        const QImage hidden = scene.view.grab().toImage();
        QVERIFY(hidden.pixelColor(140, 100) != QColor(Qt::blue));
        sendKey(scene.view, Qt::Key_Tab);
        GUITEST_VERIFY_COLOR(scene.view.grab().toImage(), QPoint(140, 100), Qt::blue, 0);
    }

    void keyDuringADragRepeatsTheLastStep()
    {
        Scene scene;
        press(scene.view, QPoint(140, 100));
        move(scene.view, QPoint(140, 200));
        ShapeObjectBezierCurve *curve = connectors(scene.canvas).first();
        curve->setStartControl(QPoint(0, 0));
        curve->setCaption(QStringLiteral("label"));
        // The key itself is refused, yet during a drag it runs the last step again. That puts back
        // the start control computed for a distance of 100 and clears the caption, since the end
        // is free.
        QVERIFY(!sendKey(scene.view, Qt::Key_A));
        QCOMPARE(curve->startControl(), QPoint(139, 60));
        QCOMPARE(curve->caption(), QString());
        release(scene.view, QPoint(140, 200));
        QCOMPARE(connectors(scene.canvas).size(), 1);
        // No drag: a key changes nothing.
        curve->setStartControl(QPoint(0, 0));
        sendKey(scene.view, Qt::Key_A);
        QCOMPARE(curve->startControl(), QPoint(0, 0));
    }

    // The angles are multiples of half of 3.1415926535. QCOMPARE allows doubles a relative
    // difference of about 1e-12, so handleAngle() has to use pi to those same ten decimals; a
    // value from M_PI would fail these rows.
    void handleAngles_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("angle");
        QTest::newRow("0") << 0 << 1.57079632675;
        QTest::newRow("5") << 5 << 3.1415926535;
        QTest::newRow("6") << 6 << 4.71238898025;
        QTest::newRow("7") << 7 << 6.283185307;
        QTest::newRow("-1") << -1 << 0.0;
        QTest::newRow("-4") << -4 << 1.57079632675;
    }
    void handleAngles()
    {
        QFETCH(int, index);
        QFETCH(double, angle);
        QCOMPARE(ShapeView::handleAngle(index), angle);
    }

    // Shapes that go away while a view points at them: the next paint,
    // press, move or key finds nothing stale.
    void removedShapes_data()
    {
        QTest::addColumn<QString>("victim");
        QTest::newRow("selected shape") << QStringLiteral("selected");
        QTest::newRow("shape being moved") << QStringLiteral("moved");
        QTest::newRow("connector being drawn") << QStringLiteral("connector");
        QTest::newRow("attach target") << QStringLiteral("target");
        QTest::newRow("source of the connector") << QStringLiteral("source");
    }
    void removedShapes()
    {
        QFETCH(QString, victim);
        Scene scene;
        // The view is really shown so that deleting a shape can lead to paint events, which
        // processEvents() delivers further down.
        scene.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.view));
        if (victim == QLatin1String("selected")) {
            // The only move goes to the point of the press, so this selects the target without
            // moving it.
            drag(scene.view, QPoint(320, 320), {QPoint(320, 320)});
            QCOMPARE(scene.view.selectedShape(), scene.target);
            delete scene.target;
        } else if (victim == QLatin1String("moved")) {
            // There is no release before the delete, so the view is still in the middle of the
            // move when its shape disappears. The connector cases below do the same with a drawing
            // in progress.
            press(scene.view, QPoint(320, 320));
            move(scene.view, QPoint(340, 340));
            delete scene.target;
        } else {
            press(scene.view, QPoint(140, 100));
            move(scene.view, QPoint(200, 200));
            move(scene.view, QPoint(340, 300));
            ShapeObjectBezierCurve *curve = connectors(scene.canvas).first();
            QCOMPARE(curve->endAttachment().target, scene.target);
            if (victim == QLatin1String("connector"))
                delete curve;
            else if (victim == QLatin1String("target"))
                delete scene.target;
            else
                delete scene.source;
        }
        QCOMPARE(scene.view.selectedShape() == scene.target, false);
        scene.view.grab();
        QCoreApplication::processEvents();
        move(scene.view, QPoint(360, 310));
        sendKey(scene.view, Qt::Key_Right);
        release(scene.view, QPoint(360, 310));
        press(scene.view, QPoint(20, 20));
        release(scene.view, QPoint(20, 20));
        scene.view.grab();
        // The scene has three shapes and the drawing adds one, so four is the limit. More would
        // mean that the moves after the deletion had drawn another connector.
        QVERIFY(scene.canvas.shapes().size() <= 4);
        QVERIFY(connectors(scene.canvas).size() <= 1);
    }

    void clearResetsTheViewsSilently()
    {
        Scene scene;
        // A connector is being drawn when the canvas is cleared, so the view has to forget both
        // its selection and the new connector, without a signal.
        press(scene.view, QPoint(140, 100));
        move(scene.view, QPoint(140, 200));
        scene.selections.clear();
        scene.canvas.clear();
        QVERIFY(scene.canvas.shapes().isEmpty());
        QCOMPARE(scene.view.selectedShape(), nullptr);
        QCOMPARE(scene.view.newConnector(), nullptr);
        QCOMPARE(scene.selections.size(), 0);
        // This continues the interrupted drag well past the threshold. With its state reset, the
        // view must not create a connector on the empty canvas.
        move(scene.view, QPoint(140, 250));
        release(scene.view, QPoint(140, 250));
        QVERIFY(scene.canvas.shapes().isEmpty());
        scene.view.grab();
    }

    // A destroyed view leaves its canvas: later changes repaint the views
    // that remain.
    void destroyedViewLeavesItsCanvas()
    {
        ShapeCanvas canvas;
        auto *rectangle = new ShapeRectangle(10, 10, 50, 30, &canvas);
        CountingView remaining(&canvas);
        {
            auto doomed = std::make_unique<ShapeView>(&canvas);
            doomed->show();
            QCOMPARE(canvas.views().size(), 2);
        }
        QCOMPARE(canvas.views(), QList<ShapeView *>{&remaining});
        // Moving the rectangle makes the canvas go through its views, which would reach the
        // destroyed one if it were still listed.
        const int paints = paintsAfter(remaining, [&] { rectangle->setX(40); });
        QVERIFY(paints > 0);
        canvas.clear();
        // Clearing removes the shapes but leaves the views registered.
        QVERIFY(canvas.views().size() == 1);
    }

    void paintsShapesSelectionAndBackground()
    {
        Scene scene;
        scene.source->setShadowColor(Qt::darkGray);
        scene.view.setSelected(scene.source);
        const QImage image = scene.view.grab().toImage();
        QCOMPARE(image.size(), QSize(500, 400));
        // The page ends at (480, 380), so this point shows the view's own background.
        GUITEST_VERIFY_COLOR(image, QPoint(490, 390), scene.view.palette().color(QPalette::Base), 0);
        GUITEST_VERIFY_COLOR(image, QPoint(100, 100), Qt::green, 0);   // a corner handle
        GUITEST_VERIFY_COLOR(image, QPoint(140, 100), Qt::blue, 0);    // the connector mark
        // The rectangle's right edge is at 180, so this is two pixels outside it, where only the
        // shadow can give the colour.
        GUITEST_VERIFY_COLOR(image, QPoint(182, 130), Qt::darkGray, 0); // the shadow
        GUITEST_VERIFY_COLOR(image, QPoint(300, 300), Qt::black, 0);   // unselected: no handle
    }
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// here, after the class.
TESSARY_GUI_TEST_MAIN(TestShapeView)

#include "tst_shapeview.moc"
