// The diagram canvas for review: a page with its grid, a shadowed rectangle
// and diamond, a start and a plain state, a star, a cross, an attached and a
// loose connector with captions, and a selected shape with all its handles.
// Writes canvas.png to the directory given. Exits 1 when a pixel probe fails.

#include "tests/shots/shotsheet.h"
#include "widgets/diagram/shapecanvas.h"
#include "widgets/diagram/shapekinds.h"
#include "widgets/diagram/shapeobjectbeziercurve.h"
#include "widgets/diagram/shapeview.h"

#include <QApplication>
#include <QDir>

namespace {

class StarWithGrip : public ShapeStar
{
public:
    using ShapeStar::ShapeStar;
    int handleCount() const override { return 9; }
    // Only index 8 yields a handle, a grip on the outline's second point. The other indexes, and
    // an outline of fewer than two points, answer HandleNone, so the star shows no other handle.
    ShapeHandle handle(int index) const override
    {
        const QPolygon points = outline();
        if (index == 8 && points.size() > 1)
            return {points.at(1).x(), points.at(1).y(), HandleGrip};
        return {0, 0, HandleNone};
    }
};

class CrossWithGrips : public ShapeCross
{
public:
    using ShapeCross::ShapeCross;
    int handleCount() const override { return 10; }
    // The count above is fixed at 10 while the list is built anew on each call, so an index beyond
    // its end gets a default handle instead of reading past it.
    ShapeHandle handle(int index) const override
    {
        const QVector<ShapeHandle> handles = handleList();
        return index >= 0 && index < handles.size() ? handles.at(index) : ShapeHandle{};
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);

    ShapeCanvas canvas;
    // The page covers x from 10 to 610 and y from 10 to 450. It is created before the shapes that
    // lie on it, and the probes below expect to see them over it.
    new ShapePage(10, 10, 600, 440, &canvas);
    auto *rectangle = new ShapeRectangle(60, 60, 120, 60, &canvas);
    rectangle->setShadowColor(QColor(0x90, 0x90, 0x90));
    rectangle->setFillColor(QColor(0xFF, 0xF4, 0xD0));
    auto *diamond = new ShapeDiamond(300, 50, 120, 80, &canvas);
    diamond->setShadowColor(QColor(0x90, 0x90, 0x90));
    diamond->setFillColor(QColor(0xD8, 0xE8, 0xFF));
    auto *start = new ShapeOval(60, 220, 110, 60, &canvas);
    start->setStart(true);
    new ShapeOval(220, 220, 110, 60, &canvas);
    auto *star = new StarWithGrip(400, 200, 100, 100, 5, &canvas);
    star->setFillColor(QColor(0xFF, 0xE0, 0x40));
    star->setShadowColor(QColor(0xB0, 0xB0, 0xB0));
    auto *cross = new CrossWithGrips(480, 320, 90, 90, &canvas);
    cross->setFillColor(QColor(0xF0, 0xC0, 0xC0));
    auto *target = new ShapeRectangle(100, 340, 120, 50, &canvas);
    new ShapeRectangle(240, 150, 80, 40, &canvas); // unconnected: its mark shows

    auto *attached = new ShapeObjectBezierCurve(&canvas);
    // Handles 0 and 3 are the two ends of the curve, and both are tied to a shape here. The loose
    // curve ties only handle 0 and gets a fixed point for its other end.
    attached->connectHandle(0, rectangle, 4);
    attached->connectHandle(3, target, 4);
    // Both control points lie above their shapes: y = 10 against the rectangle's top at 60, and y
    // = 290 against the target's top at 340.
    attached->setStartControl(QPoint(119, 10));
    attached->setEndControl(QPoint(159, 290));
    attached->setCaption(QStringLiteral("attached"));
    auto *loose = new ShapeObjectBezierCurve(&canvas);
    loose->connectHandle(0, target, 4);
    loose->setEnd(QPoint(380, 400));
    loose->setStartControl(QPoint(160, 280));
    loose->setEndControl(QPoint(330, 430));
    loose->setCaption(QStringLiteral("loose"));
    loose->setCaptionPosition(40);

    ShapeView view(&canvas);
    view.resize(640, 470);
    view.setSelected(diamond);
    view.show();
    const QImage image = view.grab().toImage();
    // The result starts from the save, so a picture that cannot be written also gives exit code 1.
    // Each probe stands before "&& ok" and therefore runs even after an earlier one has failed.
    bool ok = image.save(output + QStringLiteral("/canvas.png"), "PNG");
    // The middle of the top edge of the unconnected rectangle: 240 + 80 / 2 = 280, at y = 150.
    ok = probe(image, QPoint(280, 150), Qt::blue, "connector mark of a rectangle", 0) && ok;
    ok = probe(image, QPoint(300, 50), Qt::green, "corner handle of the selected diamond", 0) && ok;
    // The rectangle ends at x = 60 + 120 = 180, so this point is 2 pixels outside it, in the
    // shadow.
    ok = probe(image, QPoint(182, 110), QColor(0x90, 0x90, 0x90), "rectangle shadow", 0) && ok;
    ok = probe(image, QPoint(120, 90), QColor(0xFF, 0xF4, 0xD0), "rectangle fill", 0) && ok;
    ok = probe(image, QPoint(600, 20), Qt::white, "page", 0) && ok;
    // The page's right edge is at 610, so 613 lies just past it.
    ok = probe(image, QPoint(613, 300), QColor(Qt::lightGray), "page shadow", 0) && ok;
    canvas.clear();
    return ok ? 0 : 1;
}
