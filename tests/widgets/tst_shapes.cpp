// Shapes on a canvas: membership, repainting, moving with children, hit
// tests, handle drawing, deletion, and the kinds' geometry, painting and XML.

#include "widgets/diagram/shapecanvas.h"
#include "widgets/diagram/shapekinds.h"
#include "widgets/diagram/shapeobjectbeziercurve.h"

#include "tests/guitest.h"
#include "tests/icons/icontest.h"
#include "tests/widgets/shapetest.h"

#include <QDomDocument>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

using namespace shapetest;

namespace {

// A rectangle that says when it is deleted.
class TracedRectangle : public ShapeRectangle
{
public:
    // The x position doubles as the shape's number in the deletion record, so a test gives each
    // traced shape its own x and must not move it.
    TracedRectangle(int x, ShapeCanvas *canvas, QList<int> *deleted)
        : ShapeRectangle(x, 0, 10, 10, canvas), m_deleted(deleted)
    {
    }
    // This body runs before the base class destructor. A parent therefore records itself before
    // the children that its base destructor deletes, and x() is still valid here.
    ~TracedRectangle() override { m_deleted->append(x()); }

private:
    // Not owned. The list must outlive every shape that writes to it, so tests declare it before
    // the canvas.
    QList<int> *m_deleted;
};

} // namespace

// Shapes that become children are created with new, because their parent deletes them. A top-level
// shape may live on the stack, and one on a canvas is declared after it so that it is destroyed
// first.
class TestShapes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameShapeIsListedOnce()
    {
        ShapeCanvas canvas;
        ShapeRectangle rectangle(&canvas);
        canvas.addShape(&rectangle);
        canvas.addShape(&rectangle);
        QCOMPARE(canvas.shapes(), QList<ShapeObject *>{&rectangle});
    }

    // Which setters repaint the views: comparing setters only on a change.
    void repaints_data()
    {
        QTest::addColumn<std::function<void(ShapeObject &)>>("change");
        QTest::addColumn<bool>("repaints");
        QTest::newRow("pen colour unchanged") << std::function<void(ShapeObject &)>(
            [](ShapeObject &s) { s.setPenColor(s.pen().color()); }) << false;
        QTest::newRow("pen colour changed") << std::function<void(ShapeObject &)>(
            [](ShapeObject &s) { s.setPenColor(Qt::red); }) << true;
        // setPen() and setBrush() repaint without comparing, unlike the setters for pen colour,
        // pen width and shadow colour, so even an equal value costs a repaint.
        QTest::newRow("same pen set again") << std::function<void(ShapeObject &)>(
            [](ShapeObject &s) { s.setPen(s.pen()); }) << true;
        QTest::newRow("pen width unchanged") << std::function<void(ShapeObject &)>(
            [](ShapeObject &s) { s.setPenWidth(s.pen().width()); }) << false;
        QTest::newRow("invalid shadow stays invalid") << std::function<void(ShapeObject &)>(
            [](ShapeObject &s) { s.setShadowColor(QColor()); }) << false;
        QTest::newRow("same brush set again") << std::function<void(ShapeObject &)>(
            [](ShapeObject &s) { s.setBrush(s.brush()); }) << true;
        QTest::newRow("user data") << std::function<void(ShapeObject &)>(
            [](ShapeObject &s) { s.setUserData(7); }) << false;
        // The user value repaints the views, whereas the user data in the row above does not.
        QTest::newRow("user value") << std::function<void(ShapeObject &)>(
            [](ShapeObject &s) { s.setUserValue(0); }) << true;
        QTest::newRow("movable") << std::function<void(ShapeObject &)>(
            [](ShapeObject &s) { s.setMovable(false); }) << false;
    }
    void repaints()
    {
        QFETCH(std::function<void(ShapeObject &)>, change);
        QFETCH(bool, repaints);
        ShapeCanvas canvas;
        CountingView view(&canvas);
        ShapeRectangle rectangle(10, 10, 50, 30, &canvas);
        const int paints = paintsAfter(view, [&] { change(rectangle); });
        // A negative result would otherwise pass for "no repaint" in the comparison below, so it
        // is ruled out first.
        QVERIFY(paints >= 0);
        QCOMPARE(paints > 0, repaints);
    }

    void fillColourAndBrush()
    {
        ShapeRectangle rectangle(nullptr);
        QCOMPARE(rectangle.brush(), QBrush(Qt::white, Qt::SolidPattern));
        rectangle.setFillColor(QColor(10, 20, 30));
        QCOMPARE(rectangle.brush(), QBrush(QColor(10, 20, 30), Qt::SolidPattern));
        rectangle.setBrush(QBrush(Qt::blue, Qt::Dense4Pattern));
        QCOMPARE(rectangle.brush(), QBrush(Qt::blue, Qt::Dense4Pattern));
        // The fill colour and the brush are kept apart: setBrush() replaces the brush but leaves
        // the remembered fill colour at (10, 20, 30).
        QCOMPARE(rectangle.fillColor(), QColor(10, 20, 30));
        // The same fill colour again leaves the later brush alone.
        rectangle.setFillColor(QColor(10, 20, 30));
        // setFillColor() compares with the remembered fill colour and not with the brush. As the
        // two colours are equal it does nothing, and the blue pattern stays.
        QCOMPARE(rectangle.brush(), QBrush(Qt::blue, Qt::Dense4Pattern));
    }

    void contains_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("inside");
        // A shape of no size contains nothing, not even the point it stands on.
        QTest::newRow("empty shape, its corner") << QSize(0, 0) << QPoint(0, 0) << false;
        QTest::newRow("top-left corner") << QSize(10, 10) << QPoint(0, 0) << true;
        QTest::newRow("last pixel") << QSize(10, 10) << QPoint(9, 9) << true;
        // The far edges are exclusive: a size of 10 starting at 0 covers 0 to 9 on each axis.
        QTest::newRow("one past") << QSize(10, 10) << QPoint(10, 10) << false;
        QTest::newRow("one past on x") << QSize(10, 10) << QPoint(10, 5) << false;
        QTest::newRow("left of it") << QSize(10, 10) << QPoint(-1, 5) << false;
    }
    void contains()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, point);
        QFETCH(bool, inside);
        ShapeRectangle rectangle(0, 0, size.width(), size.height(), nullptr);
        QCOMPARE(rectangle.contains(point), inside);
    }

    void childrenMoveWithTheirParent()
    {
        ShapeRectangle parent(40, 7, 10, 10, nullptr);
        auto *child = new ShapeRectangle(50, 8, 10, 10, nullptr);
        auto *grandchild = new ShapeRectangle(55, 9, 10, 10, nullptr);
        parent.addChild(child);
        child->addChild(grandchild);
        // Children shift by the parent's change and are not placed at its new position. From 40 to
        // 100 is +60, so the child goes from 50 to 110 and the grandchild from 55 to 115.
        parent.setX(100);
        QCOMPARE(parent.x(), 100);
        QCOMPARE(child->x(), 110);
        QCOMPARE(grandchild->x(), 115);
        // From 7 to 17 is +10, so 8 becomes 18 and 9 becomes 19.
        parent.setY(17);
        QCOMPARE(child->y(), 18);
        QCOMPARE(grandchild->y(), 19);
        QCOMPARE(child->parentShape(), &parent);
    }

    void childAddedTwiceIsListedOnce()
    {
        QList<int> deleted;
        {
            ShapeCanvas canvas;
            auto *parent = new TracedRectangle(1, &canvas, &deleted);
            auto *child = new TracedRectangle(2, &canvas, &deleted);
            parent->addChild(child);
            parent->addChild(child);
            QCOMPARE(parent->children().size(), 1);
            // The parent deletes its children, so a child listed twice would be deleted twice.
            delete parent;
            QCOMPARE(deleted, (QList<int>{1, 2}));
            // Deleted shapes must also leave the canvas's list, which would otherwise hold
            // dangling pointers.
            QVERIFY(canvas.shapes().isEmpty());
        }
    }

    void childMovesToItsNewParent()
    {
        QList<int> deleted;
        ShapeCanvas canvas;
        auto *first = new TracedRectangle(1, &canvas, &deleted);
        auto *second = new TracedRectangle(2, &canvas, &deleted);
        auto *child = new TracedRectangle(3, &canvas, &deleted);
        first->addChild(child);
        // Adding a child to a second parent takes it away from the first, so that exactly one
        // parent will delete it.
        second->addChild(child);
        QVERIFY(first->children().isEmpty());
        QCOMPARE(second->children(), QList<ShapeObject *>{child});
        QCOMPARE(child->parentShape(), second);
        delete first;
        // The child survives its former parent; it goes only with the second one, which makes the
        // full record 1, 2, 3.
        QCOMPARE(deleted, QList<int>{1});
        delete second;
        QCOMPARE(deleted, (QList<int>{1, 2, 3}));
    }

    void childDeletedAloneLeavesItsParent()
    {
        QList<int> deleted;
        ShapeCanvas canvas;
        auto *parent = new TracedRectangle(1, &canvas, &deleted);
        auto *child = new TracedRectangle(2, &canvas, &deleted);
        parent->addChild(child);
        // A child deleted on its own must take itself off its parent's list, or the parent would
        // delete it again. The record then reads 2, 1, with the child first.
        delete child;
        QVERIFY(parent->children().isEmpty());
        delete parent;
        QCOMPARE(deleted, (QList<int>{2, 1}));
    }

    // Five shapes, two of them children of a third: each is deleted once.
    void clearDeletesEveryShapeOnce()
    {
        QList<int> deleted;
        ShapeCanvas canvas;
        CountingView view(&canvas);
        TracedRectangle *shapes[5];
        for (int i = 0; i < 5; ++i)
            shapes[i] = new TracedRectangle(i, &canvas, &deleted);
        // One child was created before its parent and one after it, so deleting shape 2 also
        // removes entries on both sides of it in creation order. A clear() that walked a fixed
        // copy of the list would meet deleted shapes.
        shapes[2]->addChild(shapes[0]);
        shapes[2]->addChild(shapes[4]);
        // The selected shape is a child, so the view has to drop its selection even when the shape
        // is deleted through its parent.
        view.setSelected(shapes[4]);
        canvas.clear();
        QVERIFY(canvas.shapes().isEmpty());
        // The order of deletion is left open. Sorting keeps duplicates, so a shape deleted twice
        // would still make the comparison fail.
        std::sort(deleted.begin(), deleted.end());
        QCOMPARE(deleted, (QList<int>{0, 1, 2, 3, 4}));
        QCOMPARE(view.selectedShape(), nullptr);
        view.grab(); // paints a canvas without shapes
    }

    void drawHandles_data()
    {
        QTest::addColumn<uint>("mask");
        QTest::addColumn<bool>("connectorMark");
        QTest::addColumn<bool>("cornerSquares");
        QTest::newRow("nothing") << 0u << false << false;
        QTest::newRow("connectors only") << 2048u << true << false;
        QTest::newRow("every kind") << 0xffffffffu << true << true;
        // The mask has one bit for each handle kind, at the position given by the kind's value.
        // 0xffffffff sets all 32 bits, and 2048 above is 1u << 11.
        QTest::newRow("top-left corners only") << (1u << HandleTopLeft) << false << true;
    }
    void drawHandles()
    {
        QFETCH(uint, mask);
        QFETCH(bool, connectorMark);
        QFETCH(bool, cornerSquares);
        ShapeRectangle rectangle(20, 20, 40, 40, nullptr);
        const QImage image = paintedImage(QSize(80, 80), [&](QPainter &p) {
            rectangle.drawHandles(&p, mask);
        });
        // The connector mark is a blue cross at the middle of the top edge.
        QCOMPARE(image.pixelColor(40, 20) == QColor(Qt::blue), connectorMark);
        // The top edge runs from x = 20 for 40 pixels, so its middle is at (40, 20). This point
        // lies two right and two up from there, on a diagonal arm of the cross.
        QCOMPARE(image.pixelColor(42, 18) == QColor(Qt::blue), connectorMark);
        // A corner square is green with a black outline.
        QCOMPARE(image.pixelColor(20, 20) == QColor(Qt::green), cornerSquares);
        // Three pixels up and left of the corner at (20, 20) lies the outline of the square drawn
        // around it.
        QCOMPARE(image.pixelColor(17, 17) == QColor(Qt::black), cornerSquares);
        // With an empty mask the whole picture must stay white, all 80 * 80 = 6400 pixels.
        if (!connectorMark && !cornerSquares)
            QCOMPARE(pixelsNear(image, image.rect(), Qt::white, 0), 80 * 80);
        // Bottom-left and the edge middles are never drawn by these masks
        // unless every kind is asked for.
        QCOMPARE(image.pixelColor(20, 60) == QColor(Qt::green), mask == 0xffffffffu);
    }

    void rectangleHandles_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("kind");
        QTest::newRow("0") << 0 << QPoint(10, 20) << int(HandleTopLeft);
        QTest::newRow("1") << 1 << QPoint(10, 80) << int(HandleBottomLeft);
        // Right and bottom handles lie at position plus size, one past the last pixel: 10 + 101 =
        // 111 and 20 + 60 = 80. The middles use integer halves: 10 + 101 / 2 = 60 and 20 + 60 / 2
        // = 50.
        QTest::newRow("2") << 2 << QPoint(111, 20) << int(HandleTopRight);
        QTest::newRow("3") << 3 << QPoint(111, 80) << int(HandleBottomRight);
        QTest::newRow("4 connector") << 4 << QPoint(60, 20) << int(HandleConnector);
        QTest::newRow("5") << 5 << QPoint(111, 50) << int(HandleRight);
        QTest::newRow("6") << 6 << QPoint(60, 80) << int(HandleBottom);
        QTest::newRow("7") << 7 << QPoint(10, 50) << int(HandleLeft);
        // An index outside 0 to 7, negative ones included, gives a handle of kind HandleNone at
        // the origin.
        QTest::newRow("8") << 8 << QPoint(0, 0) << int(HandleNone);
        QTest::newRow("9") << 9 << QPoint(0, 0) << int(HandleNone);
        QTest::newRow("-1") << -1 << QPoint(0, 0) << int(HandleNone);
    }
    void rectangleHandles()
    {
        QFETCH(int, index);
        QFETCH(QPoint, point);
        QFETCH(int, kind);
        ShapeRectangle rectangle(10, 20, 101, 60, nullptr);
        QCOMPARE(rectangle.handleCount(), 8);
        QCOMPARE(rectangle.handle(index).pos(), point);
        QCOMPARE(rectangle.handle(index).kind, kind);
        ShapeDiamond diamond(10, 20, 101, 60, nullptr);
        QCOMPARE(diamond.handle(index).pos(), point);
        // The diamond shares the rectangle's handle positions, but its handle 4 is an ordinary top
        // handle where the rectangle has a connector.
        QCOMPARE(diamond.handle(index).kind, index == 4 ? int(HandleTop) : kind);
        ShapeOval oval(10, 20, 101, 60, nullptr);
        // An oval has only the four corner handles, so an index from 4 on already gives
        // HandleNone.
        QCOMPARE(oval.handleCount(), 4);
        QCOMPARE(oval.handle(index).kind, index >= 0 && index < 4 ? kind : int(HandleNone));
    }

    void rectangleShadowLiesUnderTheOutline()
    {
        ShapeRectangle rectangle(10, 20, 100, 60, nullptr);
        rectangle.setShadowColor(Qt::blue);
        rectangle.setPen(QPen(Qt::black));
        const QImage image = paintedImage(QSize(140, 110), [&](QPainter &p) { rectangle.paint(&p); });
        GUITEST_VERIFY_COLOR(image, QPoint(10, 20), Qt::black, 0);
        // The last pixel of the outline is at 10 + 100 - 1 = 109 and 20 + 60 - 1 = 79.
        GUITEST_VERIFY_COLOR(image, QPoint(109, 79), Qt::black, 0);
        GUITEST_VERIFY_COLOR(image, QPoint(50, 50), Qt::white, 0);   // the brush covers the shadow
        GUITEST_VERIFY_COLOR(image, QPoint(112, 82), Qt::blue, 0);   // shadow beyond the outline
        GUITEST_VERIFY_COLOR(image, QPoint(113, 30), Qt::blue, 0);
        GUITEST_VERIFY_COLOR(image, QPoint(20, 83), Qt::blue, 0);
        // The white probes from here on bound the shadow: it starts right of x = 14 and below y =
        // 24, and it ends before (116, 86).
        GUITEST_VERIFY_COLOR(image, QPoint(14, 83), Qt::white, 0);   // left of the shadow
        GUITEST_VERIFY_COLOR(image, QPoint(113, 24), Qt::white, 0);  // above it
        GUITEST_VERIFY_COLOR(image, QPoint(116, 86), Qt::white, 0);  // past its far corner
        GUITEST_VERIFY_COLOR(image, QPoint(112, 22), Qt::white, 0);
    }

    // Grid lines are dotted light grey: a column holds grey where a
    // vertical line runs and none between the lines.
    void pageGrid_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("lineColumns");
        QTest::addColumn<QList<int>>("plainColumns");
        // The expected spacings match width / 40 in integers: 400 / 40 = 10 and 80 / 40 = 2, while
        // 30 / 40 = 0 stands for no grid at all.
        QTest::newRow("400 wide: spacing 10") << 400 << QList<int>{10, 200, 390} << QList<int>{5, 15, 395};
        QTest::newRow("80 wide: spacing 2") << 80 << QList<int>{2, 40, 78} << QList<int>{};
        QTest::newRow("30 wide: no grid") << 30 << QList<int>{} << QList<int>{1, 10, 28};
        QTest::newRow("0 wide") << 0 << QList<int>{} << QList<int>{};
    }
    void pageGrid()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, lineColumns);
        QFETCH(QList<int>, plainColumns);
        ShapePage page(0, 0, width, 100, nullptr);
        QCOMPARE(page.type(), 1026);
        QCOMPARE(page.handleCount(), 0);
        const QImage image = paintedImage(QSize(420, 120), [&](QPainter &p) { page.paint(&p); });
        const QColor grey(Qt::lightGray);
        // The lines are dotted, so more than 10 grey pixels among the 98 in a column are enough.
        // Plain columns are probed only in rows 1 to 8, because horizontal lines would add grey to
        // them.
        for (int column : lineColumns)
            QVERIFY2(pixelsNear(image, QRect(column, 1, 1, 98), grey, 0) > 10, qPrintable(QString::number(column)));
        // Between two rows of the grid, away from the vertical lines.
        for (int column : plainColumns)
            QVERIFY2(pixelsNear(image, QRect(column, 1, 1, 8), grey, 0) == 0, qPrintable(QString::number(column)));
        // The page's shadow has the same grey as the grid, so the count covers only the inside of
        // the page, 28 by 98 pixels.
        if (width == 30) {
            QCOMPARE(pixelsNear(image, QRect(1, 1, 28, 98), grey, 0), 0);
            GUITEST_VERIFY_COLOR(image, QPoint(0, 0), Qt::black, 0);
            GUITEST_VERIFY_COLOR(image, QPoint(31, 50), grey, 0); // the page's shadow
        }
    }

    void ovalPenFollowsTheStartFlag()
    {
        ShapeOval oval(0, 0, 60, 40, nullptr);
        QCOMPARE(oval.pen().color(), QColor(Qt::gray));
        QCOMPARE(oval.pen().style(), Qt::DashLine);
        QCOMPARE(oval.pen().width(), 3);
        QVERIFY(!oval.isStart());
        oval.setStart(true);
        QCOMPARE(oval.pen().color(), QColor(0x00, 0xc0, 0x00));
        // Clearing the flag must bring back the default grey, so the green is tied to the flag and
        // does not stick.
        oval.setStart(false);
        QCOMPARE(oval.pen().color(), QColor(Qt::gray));
        // The constructor that takes only a canvas must set up the same pen width as the one with
        // a position and size.
        QCOMPARE(ShapeOval(nullptr).pen().width(), 3);
    }

    void starVertices()
    {
        TestStar star(0, 0, 100, 100, 5, nullptr);
        const QPolygon outline = star.outline();
        // Outer and inner vertices alternate, so five points give ten vertices.
        QCOMPARE(outline.size(), 10);
        QCOMPARE(outline.at(0), QPoint(50, 0));   // the top point
        // From the centre (50, 50) with an inner radius of 15, the offset at 36 degrees is 8.8
        // right and 12.1 up. Cut toward zero this gives 50 + 8 = 58 and 50 - 12 = 38.
        QCOMPARE(outline.at(1), QPoint(58, 38));  // inner, 0.3 of the radius at 36 degrees
        // The outer radius is 50 and the angle 72 degrees: 47.6 right and 15.5 up, cut to 47 and
        // 15, gives (97, 35).
        QCOMPARE(outline.at(2), QPoint(97, 35));  // outer, clockwise
        TestStar byCanvas(nullptr);
        QCOMPARE(byCanvas.pointCount(), 5);
        QCOMPARE(byCanvas.innerRatio(), 0.3);
    }

    void starRatioFromHandle_data()
    {
        QTest::addColumn<int>("handleX");
        QTest::addColumn<double>("ratio");
        // 2g / sin(36 degrees) / w for g = x - 50 on a star 100 wide.
        QTest::newRow("20 right of the centre") << 70 << 0.680520;
        // 2 * 5 / 0.587785 / 100 = 0.170130.
        QTest::newRow("5 right") << 55 << 0.170130;
        QTest::newRow("at the centre") << 50 << 0.0;
        // Here g is 10 - 50 = -40, and a negative ratio is raised to 0.
        QTest::newRow("left of the centre") << 10 << 0.0;
    }
    void starRatioFromHandle()
    {
        QFETCH(int, handleX);
        QFETCH(double, ratio);
        TestStar star(0, 0, 100, 100, 5, nullptr);
        star.moveHandle(8, QPoint(handleX, 30));
        // The table gives six decimals, so the match allows 1e-5; QCOMPARE on doubles would be far
        // stricter.
        QVERIFY2(std::abs(star.innerRatio() - ratio) < 1e-5, qPrintable(QString::number(star.innerRatio())));
        star.moveHandle(7, QPoint(90, 30)); // only handle 8 sets the ratio
        QVERIFY(std::abs(star.innerRatio() - ratio) < 1e-5);
    }

    // A star without points or width draws nothing and keeps its ratio.
    void degenerateStar_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("width");
        QTest::newRow("no points") << 0 << 60;
        QTest::newRow("negative points") << -3 << 60;
        QTest::newRow("no width") << 5 << 0;
    }
    void degenerateStar()
    {
        QFETCH(int, points);
        QFETCH(int, width);
        TestStar star(10, 10, width, 60, points, nullptr);
        // With a shadow colour set, painting the shadow is covered too: no blue may appear either.
        star.setShadowColor(Qt::blue);
        // The ratio formula divides by the width and by the sine of an angle that depends on the
        // number of points. When either is not positive, moving the handle must leave the ratio at
        // 0.3.
        star.moveHandle(8, QPoint(60, 10));
        QCOMPARE(star.innerRatio(), 0.3);
        const QImage image = paintedImage(QSize(90, 90), [&](QPainter &p) { star.paint(&p); });
        QCOMPARE(pixelsNear(image, image.rect(), Qt::white, 0), 90 * 90);
    }

    void crossBars_data()
    {
        QTest::addColumn<int>("handleX");
        QTest::addColumn<double>("barWidth");
        // The bar keeps equal gaps on both sides: a handle 10 right of x leaves 90 - 2 * 10 = 70.
        QTest::newRow("x + 10") << 30 << 70.0;
        QTest::newRow("at x") << 20 << 90.0;
        // The handle is held between x and the middle, 20 + 45 = 65. So 5 acts like 20 and gives
        // the full 90, and 100 acts like 65 and gives 0.
        QTest::newRow("left of x") << 5 << 90.0;
        QTest::newRow("at the middle") << 65 << 0.0;
        QTest::newRow("beyond the middle") << 100 << 0.0;
    }
    void crossBars()
    {
        QFETCH(int, handleX);
        QFETCH(double, barWidth);
        // Fractions of the position and size are dropped, so 20.7 becomes 20 and 90.9 becomes 90.
        // The bars start at a third of the size: 90 / 3 = 30 and 60 / 3 = 20.
        TestCross cross(20.7, 10.2, 90.9, 60.0, nullptr);
        QCOMPARE(cross.x(), 20);
        QCOMPARE(cross.width(), 90);
        QCOMPARE(cross.barWidth(), 30.0);
        QCOMPARE(cross.barHeight(), 20.0);
        // Grip 8 marks the left side of the upright bar, 20 + (90 - 30) / 2 = 50. Grip 9 marks the
        // top of the level bar, 10 + (60 - 20) / 2 = 30.
        QCOMPARE(cross.handle(8).pos(), QPoint(50, 10));
        QCOMPARE(cross.handle(9).pos(), QPoint(20, 30));
        QCOMPARE(cross.handle(8).kind, int(HandleGrip));
        cross.moveHandle(8, QPoint(handleX, 0));
        QCOMPARE(cross.barWidth(), barWidth);
        // Each grip changes one bar only, so the height is still 20 after grip 8 has moved.
        QCOMPARE(cross.barHeight(), 20.0);
        cross.moveHandle(9, QPoint(0, 25));
        // 25 is 15 below the top at 10, which leaves 60 - 2 * 15 = 30.
        QCOMPARE(cross.barHeight(), 30.0);
    }

    void crossOutline()
    {
        TestCross cross(0, 0, 90, 60, nullptr);
        // The far sides are last pixels and not one past: the upright bar spans 30 to 59, the
        // level one 20 to 39, and the shape ends at 89 and 59.
        const QPolygon expected{{QPoint(0, 20), QPoint(30, 20), QPoint(30, 0), QPoint(59, 0),
                                 QPoint(59, 20), QPoint(89, 20), QPoint(89, 39), QPoint(59, 39),
                                 QPoint(59, 59), QPoint(30, 59), QPoint(30, 39), QPoint(0, 39)}};
        QCOMPARE(cross.outline(), expected);
        TestCross byCanvas(nullptr);
        // A cross made without a size has bars of no width, as a third of 0 is 0.
        QCOMPARE(byCanvas.barWidth(), 0.0);
        QCOMPARE(byCanvas.barHeight(), 0.0);
    }

    void lineCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("empty") << QString();
        QTest::newRow("text") << QStringLiteral("XXXX");
    }
    void lineCaption()
    {
        QFETCH(QString, caption);
        TestLine line(nullptr);
        // The line is level at y = 100, so the area searched for text, rows 80 to 98 between x =
        // 60 and 159, holds neither the line nor the arrow head near x = 190.
        line.setStart(QPoint(10, 100));
        line.setEnd(QPoint(190, 100));
        line.setCaption(caption);
        const QImage image = paintedImage(QSize(220, 220), [&](QPainter &p) { line.paint(&p); });
        // Black away from the line is caption text.
        const int text = pixelsNear(image, QRect(60, 80, 100, 19), Qt::black, 64);
        QCOMPARE(text > 0, !caption.isEmpty());
        GUITEST_VERIFY_COLOR(image, QPoint(100, 100), Qt::black, 0);
        GUITEST_VERIFY_COLOR(image, QPoint(185, 100), Qt::black, 0); // the arrow head
    }

    void ovalSavesStateAndChildLinks()
    {
        ShapeCanvas canvas;
        // The oval is on the stack and its children on the heap: it is destroyed before the canvas
        // and deletes both children then.
        ShapeOval oval(12, 34, 56, 78, &canvas);
        auto *first = new ShapeOval(&canvas);
        auto *second = new ShapeRectangle(&canvas);
        oval.addChild(first);
        oval.addChild(second);
        QDomDocument document;
        QDomElement root = document.createElement(QStringLiteral("diagram"));
        document.appendChild(root);
        oval.save(document, root);

        // An indent of -1 writes the document without added line breaks or spaces.
        const QString text = document.toString(-1);
        const QString id = oval.id().toString();
        QVERIFY(QRegularExpression(QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"))
                    .match(id).hasMatch());
        // The attributes are set in the order id, x, y, width, height, start;
        // the order of the text is the DOM's.
        const QDomElement state = root.firstChildElement(QStringLiteral("state"));
        const QStringList names{QStringLiteral("id"), QStringLiteral("x"), QStringLiteral("y"),
                                QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("start")};
        const QStringList values{id, QStringLiteral("12"), QStringLiteral("34"), QStringLiteral("56"),
                                 QStringLiteral("78"), QStringLiteral("0")};
        // Comparing the number of attributes as well as each value makes an extra attribute fail,
        // while their order stays free.
        QCOMPARE(state.attributes().size(), names.size());
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(state.attribute(names.at(i)), values.at(i));
        QVERIFY2(text.contains(QStringLiteral("<state ")), qPrintable(text));
        const QDomNodeList children = root.childNodes();
        // One state element and two links: save() writes only references to the children, not the
        // children's own elements.
        QCOMPARE(children.size(), 3);
        QCOMPARE(children.at(0).nodeName(), QStringLiteral("state"));
        // The links follow the order of the addChild() calls, each going from the oval's id to a
        // child's id.
        for (int i = 1; i < 3; ++i) {
            const QDomElement link = children.at(i).toElement();
            QCOMPARE(link.tagName(), QStringLiteral("child"));
            QCOMPARE(link.attribute(QStringLiteral("source")), id);
            QCOMPARE(link.attribute(QStringLiteral("target")),
                     (i == 1 ? static_cast<ShapeObject *>(first) : second)->id().toString());
        }

        // The text passes xmllint and reads back with the same elements.
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        const QString path = directory.filePath(QStringLiteral("diagram.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(document.toByteArray());
        // Closing writes out any buffered data before another process reads the file.
        file.close();
        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        REQUIRE_TOOL(xmllint, "xmllint", "libxml2-utils");
        const icontest::ToolRun run = icontest::runTool(xmllint, {QStringLiteral("--noout"), path});
        // The exit code counts only if the tool ran to its end, so both are checked, and its
        // output is shown on failure.
        QVERIFY2(run.finished && run.exitCode == 0, run.output.constData());
        QDomDocument reread;
        QVERIFY(bool(reread.setContent(icontest::contents(path))));
        QCOMPARE(reread.documentElement().firstChildElement(QStringLiteral("state")).attribute(QStringLiteral("start")),
                 QStringLiteral("0"));
        QCOMPARE(reread.documentElement().elementsByTagName(QStringLiteral("child")).size(), 2);
    }

    void ovalWithoutChildrenWritesOneElement()
    {
        ShapeOval oval(nullptr);
        // A set start flag is written as "1", where the oval above, never marked as start, writes
        // "0".
        oval.setStart(true);
        QDomDocument document;
        QDomElement root = document.createElement(QStringLiteral("diagram"));
        document.appendChild(root);
        oval.save(document, root);
        QCOMPARE(root.childNodes().size(), 1);
        QCOMPARE(root.firstChildElement().attribute(QStringLiteral("start")), QStringLiteral("1"));
        // Other kinds write nothing.
        ShapeRectangle(nullptr).save(document, root);
        // The count must still be 1, the oval's own element, after the rectangle's save().
        QCOMPARE(root.childNodes().size(), 1);
    }
};

TESSARY_GUI_TEST_MAIN(TestShapes)

#include "tst_shapes.moc"
