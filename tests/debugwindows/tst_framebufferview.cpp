// The frame-buffer view offscreen: sizes at a scale and fitted, the zoom
// steps, the pixel grid by pixel probes, the message in place of the
// picture, the pixel under a point, and Control with the wheel.

#include "debugwindows/framebufferview.h"

#include "tests/guitest.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

// Solid-colour pictures of known size are put into a FrameBufferView, and the tests read back its
// size, scale or grabbed pixels. Shown places the view in a visible scroll area with an exact
// viewport, which decides the view's size when it is fitted or has no picture; otherwise picture
// size times scale does. Input goes in through the view's setters or through controlWheel(), which
// sends its event to the area's viewport.
QPixmap picture(int width, int height, const QColor &color = Qt::white)
{
    QPixmap pixmap(width, height);
    pixmap.fill(color);
    return pixmap;
}

// A view in a shown scroll area whose viewport is `viewport`.
struct Shown
{
    explicit Shown(QSize viewport)
    {
        // Without a frame or scroll bars the viewport is exactly the requested size. Otherwise a
        // view larger than the area, such as 320x240 in 200x200, would bring up bars that shrink
        // it.
        area.setFrameShape(QFrame::NoFrame);
        area.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        // The scroll area takes ownership of the view, so nothing here deletes it.
        area.setWidget(view);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.resize(viewport);
        area.show();
        QPalette colours = view->palette();
        // A fixed text colour keeps the painted pixels independent of the desktop's palette.
        colours.setColor(QPalette::Text, Qt::black);
        view->setPalette(colours);
    }

    FrameBufferScrollArea area;
    FrameBufferView *view = new FrameBufferView;
};

// The delta is in Qt's wheel units, 120 to a notch. The event is delivered synchronously, so its
// effect can be checked right after the call.
void controlWheel(FrameBufferScrollArea &area, int delta)
{
    const QPointF at(10, 10);
    QWheelEvent event(at, area.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area.viewport(), &event);
}

} // namespace

class FrameBufferViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizeAtAScale_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSize>("size");
        QTest::newRow("1.0") << 1.0 << QSize(320, 240);
        QTest::newRow("0.2") << 0.2 << QSize(64, 48);
        QTest::newRow("2.5") << 2.5 << QSize(800, 600);
        // 320 * 0.001 and 240 * 0.001 are both below one, so each side is held at one pixel.
        QTest::newRow("below one pixel") << 0.001 << QSize(1, 1);
    }

    void sizeAtAScale()
    {
        QFETCH(double, scale);
        QFETCH(QSize, size);
        Shown shown(QSize(200, 200));
        shown.view->setPixmap(picture(320, 240));
        shown.view->setScale(scale);
        QCOMPARE(shown.view->size(), size);
    }

    void zoomSteps()
    {
        FrameBufferView view;
        view.setPixmap(picture(10, 10));
        QList<double> scales;
        for (int i = 0; i < 3; ++i) {
            view.zoomIn(1);
            scales.append(view.scale());
        }
        view.resetScale();
        for (int i = 0; i < 6; ++i) {
            view.zoomOut(1);
            scales.append(view.scale());
        }
        // Steps of 0.2: three up from 1.0, then after the reset four down to 0.2, where two
        // further steps change nothing.
        const QList<double> expected{1.2, 1.4, 1.6, 0.8, 0.6, 0.4, 0.2, 0.2, 0.2};
        QCOMPARE(scales.size(), expected.size());
        for (int i = 0; i < scales.size(); ++i)
            QVERIFY2(qFuzzyCompare(scales.at(i), expected.at(i)), qPrintable(QString::number(scales.at(i))));
        QCOMPARE(view.scale(), 0.2); // exactly the smallest scale, no drift
    }

    void fittedViews_data()
    {
        QTest::addColumn<bool>("keepAspect");
        QTest::addColumn<QSize>("size");
        // 100x50 fits 300x300 at min(3, 6) = 3, giving 300x150.
        QTest::newRow("keeping the aspect ratio") << true << QSize(300, 150);
        QTest::newRow("filling the viewport") << false << QSize(300, 300);
    }

    void fittedViews()
    {
        QFETCH(bool, keepAspect);
        QFETCH(QSize, size);
        Shown shown(QSize(300, 300));
        shown.view->beginUpdate();
        shown.view->setPixmap(picture(100, 50));
        shown.view->setKeepAspectRatio(keepAspect);
        shown.view->setZoomToFit(true);
        // The picture and both settings are changed inside one update, and the size is read only
        // after it ends.
        shown.view->endUpdate();
        QCOMPARE(shown.view->size(), size);
        // Zooming does nothing while fitted, and Control with the wheel
        // scrolls instead.
        shown.view->zoomIn(1);
        shown.view->zoomOut(1);
        shown.view->setScale(3.0);
        controlWheel(shown.area, 120);
        // scale() stays at 1.0 even though the fitted picture is shown larger; the fit does not
        // write to it, and setScale(3.0) was ignored.
        QCOMPARE(shown.view->scale(), 1.0);
        QCOMPARE(shown.view->size(), size);
        // The view follows the area's size.
        shown.area.resize(200, 400);
        // Keeping the aspect ratio, 200x400 allows min(2, 8) = 2, so 200x100.
        QCOMPARE(shown.view->size(), keepAspect ? QSize(200, 100) : QSize(200, 400));
    }

    void gridOnlyAboveTwoPixels_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("3.0") << 3.0 << true;
        QTest::newRow("2.0") << 2.0 << false;
    }

    void gridOnlyAboveTwoPixels()
    {
        QFETCH(double, scale);
        QFETCH(bool, drawn);
        Shown shown(QSize(100, 100));
        shown.view->setPixmap(picture(10, 10));
        shown.view->setScale(scale);
        shown.view->setShowGrid(true);
        QCOMPARE(shown.view->gridDrawn(), drawn);
        const QImage painted = shown.view->grab().toImage();
        const int line = int(scale); // the first vertical line
        // At scale 3 this probes (3, 7): on the vertical line at x = 3 but between the horizontal
        // ones at y = 6 and y = 9. The picture is white, so a darker pixel there must be the grid.
        const QColor onLine = painted.pixelColor(line, line * 2 + 1);
        const QColor inside = painted.pixelColor(1, 1);
        QVERIFY(guitest::colorsNear(inside, Qt::white, 2));
        QCOMPARE(onLine.lightness() < 250, drawn);
    }

    void messageReplacesThePicture()
    {
        Shown shown(QSize(240, 120));
        shown.view->setPixmap(picture(40, 30));
        shown.view->setScale(2.0);
        QCOMPARE(shown.view->size(), QSize(80, 60));
        shown.view->setMessage(QStringLiteral("Can't read memory"));
        QVERIFY(shown.view->pixmap().isNull());
        QCOMPARE(shown.view->size(), QSize(240, 120)); // without a picture the view takes the viewport
        const QImage painted = shown.view->grab().toImage();
        // This shows only that something was painted at the centre; the wording is not checked.
        QVERIFY(painted.pixelColor(painted.rect().center()) != shown.view->palette().color(QPalette::Base));
    }

    void pixelUnderAPoint()
    {
        Shown shown(QSize(200, 200));
        shown.view->setPixmap(picture(20, 20));
        shown.view->setScale(4.0);
        QRect cell;
        // The point is passed in global coordinates, while the cell comes back in the view's own.
        // At scale 4, (9, 5) divides down to pixel (2, 1), whose cell starts at (8, 4).
        const QPoint pixel = shown.view->pixelAt(shown.view->mapToGlobal(QPoint(9, 5)), &cell);
        QCOMPARE(pixel, QPoint(2, 1));
        QCOMPARE(cell, QRect(8, 4, 4, 4));
    }

    void controlWheelZooms()
    {
        Shown shown(QSize(200, 200));
        shown.view->setPixmap(picture(20, 20));
        // Two notches in one event count as two steps, 1.0 to 1.4.
        controlWheel(shown.area, 240);
        QVERIFY(qFuzzyCompare(shown.view->scale(), 1.4));
        controlWheel(shown.area, -120);
        QVERIFY(qFuzzyCompare(shown.view->scale(), 1.2));
        controlWheel(shown.area, 60); // less than a notch changes nothing
        QVERIFY(qFuzzyCompare(shown.view->scale(), 1.2));
        // The half notch left the scale at 1.2, so 20 * 1.2 = 24.
        QCOMPARE(shown.view->size(), QSize(24, 24));
    }
};

// The test class declares Q_OBJECT in a .cpp file, so moc's output has to be included after the
// class definition.
QTEST_MAIN(FrameBufferViewTest)
#include "tst_framebufferview.moc"
