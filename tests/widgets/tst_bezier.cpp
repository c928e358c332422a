// Bezier connectors: defaults, attached ends that follow their target,
// control points kept relative to their ends, the hit test, the caption's
// place on the curve, the curve's end points and the XML.

#include "widgets/diagram/shapecanvas.h"
#include "widgets/diagram/shapekinds.h"
#include "widgets/diagram/shapeobjectbeziercurve.h"

#include "tests/guitest.h"
#include "tests/widgets/shapetest.h"

#include <QDomDocument>

using namespace shapetest;

// Handles 0 and 3 are the curve's ends, 1 and 2 its control points, and the tests use these
// numbers throughout. Tests that need neither a repaint nor a list of shapes build the curve
// without a canvas.
class TestBezier : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newConnectorDefaults()
    {
        // The canvas is declared before the shapes on it, here and in the other tests, so the
        // shapes are destroyed first.
        ShapeCanvas canvas;
        ShapeObjectBezierCurve curve(&canvas);
        QCOMPARE(curve.handleCount(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(curve.handle(i).pos(), QPoint(0, 0));
        QCOMPARE(curve.handle(0).kind, int(HandleCurveEnd));
        QCOMPARE(curve.handle(1).kind, int(HandleCurveControl));
        QCOMPARE(curve.handle(2).kind, int(HandleCurveControl));
        QCOMPARE(curve.handle(3).kind, int(HandleCurveEnd));
        QCOMPARE(curve.captionPosition(), 25);
        QCOMPARE(curve.startAttachment().target, nullptr);
        QCOMPARE(curve.startAttachment().targetHandle, -1);
        QCOMPARE(curve.endAttachment().target, nullptr);
        QCOMPARE(curve.type(), 1024);
        // Degenerate: the arrow and the caption box sit at the origin.
        curve.setPenColor(Qt::red);
        // Moves the origin to the middle of the image, so that parts drawn at negative coordinates
        // are visible too.
        const QImage image = paintedImage(QSize(40, 40), [&](QPainter &p) {
            p.translate(20, 20);
            curve.paint(&p);
        });
        // Counts white pixels: fewer than 400 in the middle square means that something was drawn
        // there. The strip of 8 columns at the left must stay blank, which bounds the size of the
        // drawing.
        QVERIFY(pixelsNear(image, QRect(10, 10, 20, 20), Qt::white, 0) < 20 * 20);
        QCOMPARE(pixelsNear(image, QRect(0, 0, 8, 40), Qt::white, 0), 8 * 40);
    }

    void attachedEndFollowsItsTarget()
    {
        ShapeCanvas canvas;
        ShapeObjectBezierCurve curve(&canvas);
        // The control point lies (10, 20) from the end. That offset must survive the attachment
        // below.
        curve.setEnd(QPoint(5, 6));
        curve.setEndControl(QPoint(15, 26));
        // Created on the heap because the test deletes it while the curve is still attached.
        auto *rectangle = new ShapeRectangle(100, 100, 80, 40, &canvas);
        // Handle 4 of the rectangle is the middle of its top edge: x = 100 + 80 / 2 = 140, y =
        // 100.
        curve.connectHandle(3, rectangle, 4);
        QCOMPARE(curve.endPoint(), QPoint(140, 100));
        QCOMPARE(curve.endControl(), QPoint(150, 120)); // the offset stays with the end
        rectangle->setX(200);
        rectangle->setY(50);
        QCOMPARE(curve.endPoint(), QPoint(240, 50));
        // Attaching does not overwrite the stored end. Once the target is gone the link is cleared
        // and the old (5, 6) shows again.
        delete rectangle;
        QCOMPARE(curve.endAttachment().target, nullptr);
        QCOMPARE(curve.endPoint(), QPoint(5, 6));
        QCOMPARE(canvas.shapes(), QList<ShapeObject *>{&curve});
    }

    void controlPointIsKeptRelativeToItsEnd()
    {
        ShapeObjectBezierCurve curve(nullptr);
        curve.setStart(QPoint(10, 10));
        // The position passed in is absolute but is kept as the offset (20, 40) from the start.
        // With the start at (20, 0) the control point is then at (40, 40). The other end's control
        // point is not affected.
        curve.moveHandle(1, QPoint(30, 50));
        QCOMPARE(curve.startControl(), QPoint(30, 50));
        curve.setStart(QPoint(20, 0));
        QCOMPARE(curve.startControl(), QPoint(40, 40));
        QCOMPARE(curve.endControl(), QPoint(0, 0));
    }

    void movingTheShapeMovesTheControlPoints()
    {
        ShapeObjectBezierCurve curve(nullptr);
        curve.setStart(QPoint(10, 10));
        curve.setStartControl(QPoint(20, 30));
        curve.setEnd(QPoint(100, 10));
        // Fractions are cut towards zero, so 7.9 becomes 7 and -3.5 becomes -3.
        curve.setX(7.9);
        curve.setY(-3.5);
        QCOMPARE(curve.x(), 7);
        QCOMPARE(curve.y(), -3);
        // The position of the shape does not move the ends, but it is added to the control points:
        // (20, 30) becomes (27, 27). The end's control point was never set, so it starts from the
        // end itself and becomes (107, 7).
        QCOMPARE(curve.startPoint(), QPoint(10, 10));
        QCOMPARE(curve.endPoint(), QPoint(100, 10));
        QCOMPARE(curve.startControl(), QPoint(27, 27));
        QCOMPARE(curve.endControl(), QPoint(107, 7));
    }

    // All points of a new curve are at the origin, so the hit area is a single square of 20
    // pixels. It includes -10 and excludes 10 on both axes.
    void contains_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("inside");
        QTest::newRow("(9, 9)") << QPoint(9, 9) << true;
        QTest::newRow("(-10, -10)") << QPoint(-10, -10) << true;
        QTest::newRow("(10, 0)") << QPoint(10, 0) << false;
        QTest::newRow("(0, 10)") << QPoint(0, 10) << false;
        QTest::newRow("(-11, 0)") << QPoint(-11, 0) << false;
    }
    void contains()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, inside);
        ShapeObjectBezierCurve curve(nullptr);
        QCOMPARE(curve.contains(point), inside);
    }

    // The squares follow the curve; the last one lies around the point at
    // t = 49/50 (199, 0), not around the end.
    void containsFollowsTheCurve()
    {
        ShapeObjectBezierCurve curve(nullptr);
        curve.setEnd(QPoint(200, 0));
        // The curve passes through (100, 0) at t = 0.5, and the square there covers y from -10 to
        // 9.
        QVERIFY(curve.contains(QPoint(100, 0)));
        QVERIFY(curve.contains(QPoint(100, 9)));
        QVERIFY(!curve.contains(QPoint(100, 10)));
        // The square around x = 199 covers 189 to 208, so 207 is a hit and 209 is not, although
        // 209 is less than 10 from the end at 200.
        QVERIFY(curve.contains(QPoint(207, 0)));
        QVERIFY(!curve.contains(QPoint(209, 0)));
    }

    // Positions are limited to 1 to 50. A repaint is expected when the stored value really
    // changes, so a step against a limit or setting the same value must not cause one.
    void captionPosition_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("repaints");
        QTest::newRow("set 0") << 25 << QStringLiteral("set 0") << 1 << true;
        QTest::newRow("set 99") << 25 << QStringLiteral("set 99") << 50 << true;
        QTest::newRow("set the same") << 25 << QStringLiteral("set 25") << 25 << false;
        QTest::newRow("forward") << 25 << QStringLiteral("forward") << 26 << true;
        QTest::newRow("back") << 25 << QStringLiteral("back") << 24 << true;
        QTest::newRow("forward at 50") << 50 << QStringLiteral("forward") << 50 << false;
        QTest::newRow("back at 1") << 1 << QStringLiteral("back") << 1 << false;
    }
    void captionPosition()
    {
        QFETCH(int, start);
        QFETCH(QString, step);
        QFETCH(int, expected);
        QFETCH(bool, repaints);
        ShapeCanvas canvas;
        CountingView view(&canvas);
        ShapeObjectBezierCurve curve(&canvas);
        // Sets the starting position outside the counted step.
        curve.setCaptionPosition(start);
        const int paints = paintsAfter(view, [&] {
            if (step == QLatin1String("forward"))
                curve.moveCaptionForward();
            else if (step == QLatin1String("back"))
                curve.moveCaptionBack();
            else
                curve.setCaptionPosition(step.mid(4).toInt());
        });
        QCOMPARE(curve.captionPosition(), expected);
        // A negative count would pass the next check as "no repaint", so it is ruled out first.
        QVERIFY(paints >= 0);
        QCOMPARE(paints > 0, repaints);
    }

    void curveEndsAreExact_data()
    {
        QTest::addColumn<QPolygon>("points");
        QTest::newRow("plain") << QPolygon{{QPoint(0, 0), QPoint(10, 50), QPoint(90, -50), QPoint(100, 0)}};
        QTest::newRow("odd values") << QPolygon{{QPoint(-7, 13), QPoint(333, -91), QPoint(17, 5), QPoint(-129, 77)}};
        QTest::newRow("all equal") << QPolygon{{QPoint(3, 3), QPoint(3, 3), QPoint(3, 3), QPoint(3, 3)}};
    }
    void curveEndsAreExact()
    {
        QFETCH(QPolygon, points);
        ShapeObjectBezierCurve curve(nullptr);
        // The ends are set before the control points. Control points are kept relative to their
        // ends, so moving an end afterwards would shift them away from the row's values.
        curve.setStart(points.at(0));
        curve.setEnd(points.at(3));
        curve.setStartControl(points.at(1));
        curve.setEndControl(points.at(2));
        // At t = 0 and t = 1 there is no fraction to truncate, so the ends must come out exactly,
        // also for negative coordinates.
        QCOMPARE(curve.bezierPoint(0), points.at(0));
        QCOMPARE(curve.bezierPoint(1), points.at(3));
    }

    // Each level of the construction is truncated: x of (0,0) (1,0) (2,0)
    // (3,0) at t = 0.5 gives Q = 0, 1, 2, R = 0, 1 and 0 (not 1.5 -> 1); y
    // of (0,0) (1,0) (2,10) (3,10) gives Q = 0, 5, 10, R = 2, 7 and 4 where
    // the exact curve has 5.
    void curveTruncatesAtEveryLevel()
    {
        ShapeObjectBezierCurve curve(nullptr);
        curve.setStartControl(QPoint(1, 0));
        curve.setEnd(QPoint(3, 0));
        curve.setEndControl(QPoint(2, 0));
        QCOMPARE(curve.bezierPoint(0.5), QPoint(0, 0));
        // Moving the end takes its control point along, from (2, 0) to (2, 10). The next line
        // therefore sets the place it already has.
        curve.setEnd(QPoint(3, 10));
        curve.setEndControl(QPoint(2, 10));
        QCOMPARE(curve.bezierPoint(0.5), QPoint(0, 4));
    }

    // The expected source indices are the curve's own handles, 0 for the start and 3 for the end,
    // in the order in which the links are written.
    void saveWritesTheCurveAndItsAttachments_data()
    {
        QTest::addColumn<bool>("startAttached");
        QTest::addColumn<bool>("endAttached");
        QTest::addColumn<QStringList>("sourceIndices");
        QTest::newRow("end only") << false << true << QStringList{QStringLiteral("3")};
        QTest::newRow("none") << false << false << QStringList{};
        QTest::newRow("both") << true << true << QStringList{QStringLiteral("0"), QStringLiteral("3")};
    }
    void saveWritesTheCurveAndItsAttachments()
    {
        QFETCH(bool, startAttached);
        QFETCH(bool, endAttached);
        QFETCH(QStringList, sourceIndices);
        ShapeCanvas canvas;
        // Both rectangles are declared before the curve, so they outlive it and its attachments.
        ShapeRectangle source(0, 0, 40, 20, &canvas);
        ShapeRectangle target(100, 100, 80, 40, &canvas);
        ShapeObjectBezierCurve curve(&canvas);
        curve.setStart(QPoint(1, 2));
        curve.setEnd(QPoint(3, 4));
        // Both control points lie (10, 10) from their ends. Attaching an end later moves its
        // control point with it, which is why the expected values below are the end plus 10.
        curve.setStartControl(QPoint(11, 12));
        curve.setEndControl(QPoint(13, 14));
        if (startAttached)
            curve.connectHandle(0, &source, 4);
        if (endAttached)
            curve.connectHandle(3, &target, 4);
        curve.setCaptionPosition(7);
        QDomDocument document;
        QDomElement root = document.createElement(QStringLiteral("diagram"));
        document.appendChild(root);
        curve.save(document, root);

        QCOMPARE(root.elementsByTagName(QStringLiteral("bezier")).size(), 1);
        const QDomElement bezier = root.firstChildElement(QStringLiteral("bezier"));
        // The file holds the place where an end really is, not the stored point. Handle 4 of the
        // source is at (20, 0) and that of the target at (140, 100).
        const QPoint start = startAttached ? QPoint(20, 0) : QPoint(1, 2);
        const QPoint end = endAttached ? QPoint(140, 100) : QPoint(3, 4);
        const QList<QPair<QString, int>> numbers{
            {QStringLiteral("x"), 0}, {QStringLiteral("y"), 0},
            {QStringLiteral("startx"), start.x()}, {QStringLiteral("starty"), start.y()},
            {QStringLiteral("endx"), end.x()}, {QStringLiteral("endy"), end.y()},
            {QStringLiteral("captionpos"), 7},
            {QStringLiteral("startcontrolx"), start.x() + 10}, {QStringLiteral("startcontroly"), start.y() + 10},
            {QStringLiteral("endcontrolx"), end.x() + 10}, {QStringLiteral("endcontroly"), end.y() + 10}};
        // The extra one is the id. The exact count also catches an attribute that is written but
        // not listed here.
        QCOMPARE(bezier.attributes().size(), numbers.size() + 1);
        QCOMPARE(bezier.attribute(QStringLiteral("id")), curve.id().toString());
        for (const auto &[name, value] : numbers)
            QCOMPARE(bezier.attribute(name), QString::number(value));

        const QDomNodeList connects = root.elementsByTagName(QStringLiteral("connect"));
        QCOMPARE(connects.size(), sourceIndices.size());
        for (int i = 0; i < connects.size(); ++i) {
            // Links are written beside the curve's element, directly below the root. The search by
            // tag name also finds nested elements, so the parent is checked separately.
            const QDomElement connect = connects.at(i).toElement();
            QCOMPARE(connect.parentNode(), QDomNode(root));
            QCOMPARE(connect.attribute(QStringLiteral("source")), curve.id().toString());
            QCOMPARE(connect.attribute(QStringLiteral("sourceindex")), sourceIndices.at(i));
            const ShapeObject *expected = sourceIndices.at(i) == QLatin1String("0") ? &source : &target;
            QCOMPARE(connect.attribute(QStringLiteral("target")), expected->id().toString());
            QCOMPARE(connect.attribute(QStringLiteral("targetindex")), QStringLiteral("4"));
        }
    }

    // Handles outside 0 to 3 are ignored and answer nothing.
    void handleIndicesOutsideTheCurve_data()
    {
        // The values lie next to both ends of the valid range and far outside it. The smallest int
        // would also expose arithmetic done on the index before the range check.
        QTest::addColumn<int>("index");
        QTest::newRow("-1") << -1;
        QTest::newRow("4") << 4;
        QTest::newRow("1000") << 1000;
        QTest::newRow("min int") << std::numeric_limits<int>::min();
    }
    void handleIndicesOutsideTheCurve()
    {
        QFETCH(int, index);
        ShapeCanvas canvas;
        ShapeRectangle rectangle(100, 100, 80, 40, &canvas);
        ShapeObjectBezierCurve curve(&canvas);
        // The ends are not at the origin, so an ignored call that reset them to zero would be
        // noticed.
        curve.setStart(QPoint(1, 2));
        curve.setEnd(QPoint(3, 4));
        curve.connectHandle(index, &rectangle, 4);
        curve.moveHandle(index, QPoint(50, 50));
        // The answer for a bad index is an empty handle at (0, 0), which the kind tells apart from
        // a real handle at that place.
        QCOMPARE(curve.handle(index).pos(), QPoint(0, 0));
        QCOMPARE(curve.handle(index).kind, int(HandleNone));
        QCOMPARE(curve.startPoint(), QPoint(1, 2));
        QCOMPARE(curve.endPoint(), QPoint(3, 4));
        QCOMPARE(curve.startAttachment().target, nullptr);
        QCOMPARE(curve.endAttachment().target, nullptr);
    }

    // Two connectors attached to each other: the ends come out of the
    // stored points past a bounded depth instead of recursing for ever.
    void connectorsAttachedInARing()
    {
        ShapeCanvas canvas;
        ShapeObjectBezierCurve first(&canvas);
        ShapeObjectBezierCurve second(&canvas);
        first.setEnd(QPoint(10, 20));
        second.setStart(QPoint(30, 40));
        // The end of the first curve now asks for the start of the second, which asks for the end
        // of the first again.
        first.connectHandle(3, &second, 0);
        second.connectHandle(0, &first, 3);
        const QPoint end = first.endPoint();
        // Which of the two stored points comes out depends on the depth at which the search stops,
        // so both are accepted.
        QVERIFY(end == QPoint(10, 20) || end == QPoint(30, 40));
        QVERIFY(first.contains(end));
        // Painting and drawing the handles read the ends as well and must also finish. What they
        // draw is not compared.
        const QImage image = paintedImage(QSize(60, 60), [&](QPainter &p) {
            first.paint(&p);
            second.paint(&p);
            second.drawHandles(&p, ShapeAllHandles);
        });
        QVERIFY(!image.isNull());
        // A connector attached to itself counts as loose.
        ShapeObjectBezierCurve self(nullptr);
        self.setEnd(QPoint(5, 5));
        self.connectHandle(3, &self, 0);
        QCOMPARE(self.endPoint(), QPoint(5, 5));
        QDomDocument document;
        QDomElement root = document.createElement(QStringLiteral("diagram"));
        self.save(document, root);
        // Since the link to itself does not count, no connect element may be written for it.
        QCOMPARE(root.elementsByTagName(QStringLiteral("connect")).size(), 0);
    }
};

TESSARY_GUI_TEST_MAIN(TestBezier)

#include "tst_bezier.moc"
