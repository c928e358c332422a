/*
 * Paints badges into transparent off-screen images and checks the returned plate rectangle and
 * single pixels. Expected sizes are computed from the metrics of the same font that paints, so
 * they hold whatever font family the machine supplies. The paintBadge tests go through one helper,
 * which gives back both the image and the plate. Later tests cover the pixmap variant, whose size
 * is truncated instead of rounded, and the gradients chosen for selection states.
 */
#include "widgets/kernel/badge.h"
#include "widgets/kernel/studiolineargradient.h"

#include "tests/guitest.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRect>

#include <cmath>

namespace {

// Painting and measuring both take their font from here. If they differed, the expected plate
// sizes would no longer match. The size is set in pixels, so it does not depend on the screen's
// resolution.
QFont badgeFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(12);
    return font;
}

// Returns the unrounded advance. Callers add the paddings first and round or truncate the sum, as
// rounding earlier could shift a result by a pixel.
qreal textWidth(const QString &text)
{
    return QFontMetricsF(badgeFont()).horizontalAdvance(text);
}

qreal fontHeight()
{
    return QFontMetricsF(badgeFont()).height();
}

// The badge painted on a transparent image; `rect` receives the plate.
QImage paintOne(const StudioLinearGradient &gradient, const QString &text, const QRect &bounds, int alignment,
                double fraction, int horizontalPadding, int verticalPadding, int radius, int minimumWidth,
                QRect *rect = nullptr, const QSize &imageSize = QSize(200, 60))
{
    // The format needs an alpha channel, because the tests tell painted from unpainted pixels by
    // their alpha.
    QImage image(imageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRect plate = paintBadge(gradient, &painter, text, badgeFont(), bounds, alignment, fraction,
                                   horizontalPadding, verticalPadding, radius, minimumWidth);
    // Ends the painting before the image is handed to the caller.
    painter.end();
    if (rect)
        *rect = plate;
    return image;
}

// Rounds halves towards positive infinity: -0.5 gives 0 and -1.5 gives -1. std::round would go
// away from zero and give -1 and -2.
int roundHalfUp(qreal value)
{
    return int(std::floor(value + 0.5));
}

// Whether any pixel of the column range [from, to) is not transparent.
bool anyPaintedIn(const QImage &image, int from, int to)
{
    // The range is cut to the image, so callers may pass columns beyond its edges. An empty range
    // counts as unpainted.
    for (int x = qMax(0, from); x < qMin(to, image.width()); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y).alpha() != 0)
                return true;
    return false;
}

} // namespace

class TestBadges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected width is the text's advance plus twice the horizontal padding, but at least the
    // minimum width. The height is the font height plus 1 plus twice the vertical padding, so a
    // padding of 2 adds 5 and a padding of 10 adds 21.
    void plateSize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("horizontalPadding");
        QTest::addColumn<int>("verticalPadding");
        QTest::addColumn<int>("minimumWidth");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("height");
        QTest::newRow("row badge 5/0") << "Build" << 5 << 0 << 0 << textWidth("Build") + 10 << fontHeight() + 1;
        // A single digit plus 6 pixels of padding stays below 30, so the minimum width decides.
        QTest::newRow("counter grows to 30") << "7" << 3 << 2 << 30 << qreal(30) << fontHeight() + 5;
        QTest::newRow("wide text passes the minimum")
            << "a much longer text" << 3 << 2 << 30 << textWidth("a much longer text") + 6 << fontHeight() + 5;
        QTest::newRow("empty text: the paddings") << "" << 5 << 0 << 0 << qreal(10) << fontHeight() + 1;
        QTest::newRow("empty notice") << "" << 15 << 10 << 0 << qreal(30) << fontHeight() + 21;
        // The paddings alone would give a width of 6. The minimum raises that to 30, while the
        // height has no minimum.
        QTest::newRow("empty text, minimum width") << "" << 3 << 6 << 30 << qreal(30) << fontHeight() + 13;
    }
    void plateSize()
    {
        QFETCH(QString, text);
        QFETCH(int, horizontalPadding);
        QFETCH(int, verticalPadding);
        QFETCH(int, minimumWidth);
        QFETCH(qreal, width);
        QFETCH(qreal, height);
        QRect plate;
        // A fraction of -1 paints the whole plate.
        const QImage image = paintOne(StudioLinearGradient(37), text, QRect(0, 0, 200, 60),
                                      Qt::AlignLeft | Qt::AlignTop, -1, horizontalPadding, verticalPadding, 7,
                                      minimumWidth, &plate);
        QCOMPARE(plate, QRect(0, 0, roundHalfUp(width), roundHalfUp(height)));
        // Even an empty text paints its plate.
        GUITEST_VERIFY_COLOR(image, QPoint(2, plate.height() / 2), QColor(173, 0, 0), 0);
        // Looks a little past the plate's right edge, for a width of 30 at column 32, so a partly
        // covered edge pixel cannot disturb the check.
        QCOMPARE(image.pixelColor(int(width) + 2, plate.height() / 2).alpha(), 0);
    }

    // The columns hold an index per axis instead of coordinates, and places() looks the
    // coordinates up. The last four rows fix the precedence: left before centre before right, and
    // top before centre before bottom. With no bit set for an axis, the plate goes to the right or
    // to the bottom.
    void places_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("horizontal");  // 0 left, 1 centre, 2 right
        QTest::addColumn<int>("vertical");    // 0 top, 1 centre, 2 bottom
        QTest::newRow("left top") << int(Qt::AlignLeft | Qt::AlignTop) << 0 << 0;
        QTest::newRow("left centre") << int(Qt::AlignLeft | Qt::AlignVCenter) << 0 << 1;
        QTest::newRow("left bottom") << int(Qt::AlignLeft | Qt::AlignBottom) << 0 << 2;
        QTest::newRow("centre top") << int(Qt::AlignHCenter | Qt::AlignTop) << 1 << 0;
        QTest::newRow("centre") << int(Qt::AlignCenter) << 1 << 1;
        QTest::newRow("centre bottom") << int(Qt::AlignHCenter | Qt::AlignBottom) << 1 << 2;
        QTest::newRow("right top") << int(Qt::AlignRight | Qt::AlignTop) << 2 << 0;
        QTest::newRow("right centre") << int(Qt::AlignRight | Qt::AlignVCenter) << 2 << 1;
        QTest::newRow("right bottom") << int(Qt::AlignRight | Qt::AlignBottom) << 2 << 2;
        QTest::newRow("no bits: bottom right") << 0 << 2 << 2;
        // Without any vertical bit the plate lands at the bottom, hence the 2.
        QTest::newRow("left wins over right") << int(Qt::AlignLeft | Qt::AlignRight) << 0 << 2;
        QTest::newRow("centre wins over right") << int(Qt::AlignHCenter | Qt::AlignRight) << 1 << 2;
        QTest::newRow("top wins over centre") << int(Qt::AlignTop | Qt::AlignVCenter) << 2 << 0;
    }
    void places()
    {
        QFETCH(int, alignment);
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        // A plate of 40 pixels (the minimum width) in bounds 101 x 50 at (20, 5).
        const QRect bounds(20, 5, 101, 50);
        // Font height plus 1, plus the vertical padding of 2 above and below.
        const qreal height = fontHeight() + 1 + 4;
        // Start positions for left, centre and right. The centre one is 50.5, which rounds up to
        // 51. QRect's right edge is inclusive, so bounds ending at 120 need the + 1, which puts
        // the plate at 81.
        const qreal xs[] = {20, 20 + (101 - 40) * 0.5, 120 + 1 - 40};
        const qreal ys[] = {5, 5 + (50 - height) * 0.5, 54 + 1 - height};
        QRect plate;
        // The short text keeps the plate at its minimum width of 40, so the horizontal positions
        // do not depend on the font.
        paintOne(StudioLinearGradient(37), "x", bounds, alignment, -1, 3, 2, 4, 40, &plate, QSize(160, 70));
        QCOMPARE(plate, QRect(roundHalfUp(xs[horizontal]), roundHalfUp(ys[vertical]), 40, roundHalfUp(height)));
    }

    // The plate's left rounds halves upward, also below zero.
    void roundsHalvesUpward_data()
    {
        QTest::addColumn<int>("boundsLeft");
        QTest::addColumn<int>("left");
        // The plate is half a pixel in from the left of the bounds, so the exact start is
        // boundsLeft + 0.5: 10 gives 10.5 and then 11, while -2 gives -1.5 and then -1.
        QTest::newRow("10.5") << 10 << 11;
        QTest::newRow("-0.5") << -1 << 0;
        QTest::newRow("-1.5") << -2 << -1;
        QTest::newRow("0.5") << 0 << 1;
    }
    void roundsHalvesUpward()
    {
        QFETCH(int, boundsLeft);
        QFETCH(int, left);
        QRect plate;
        // Centred: a 40-pixel plate in 41 pixels starts half a pixel in.
        paintOne(StudioLinearGradient(37), "x", QRect(boundsLeft, 0, 41, 30), Qt::AlignHCenter | Qt::AlignTop, -1, 3,
                 2, 4, 40, &plate);
        QCOMPARE(plate.left(), left);
        QCOMPARE(plate.width(), 40);
    }

    // Fractions from 0 to 1 paint that share from the left. Values outside that range, on either
    // side, paint the whole plate.
    void fraction_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<bool>("leftPainted");
        QTest::addColumn<bool>("rightPainted");
        QTest::newRow("half") << 0.5 << true << false;
        QTest::newRow("zero") << 0.0 << false << false;
        QTest::newRow("one") << 1.0 << true << true;
        QTest::newRow("negative: all") << -1.0 << true << true;
        QTest::newRow("above one: all") << 1.5 << true << true;
    }
    // Only the leading part of the plate is painted, text and outline too.
    void fraction()
    {
        QFETCH(double, fraction);
        QFETCH(bool, leftPainted);
        QFETCH(bool, rightPainted);
        // Wide letters without gaps at the ends make sure that text falls into both halves.
        const QString text = QStringLiteral("WWWWWWWW");
        QRect plate;
        const QImage image = paintOne(StudioLinearGradient(39 + 0xF00), text, QRect(0, 0, 200, 60),
                                      Qt::AlignLeft | Qt::AlignTop, fraction, 5, 0, 7, 0, &plate);
        // The column where a fraction of 0.5 cuts the plate, taken from the unrounded width. In
        // the "half" row nothing may be painted from this column on.
        const int half = int(0.5 * (textWidth(text) + 10));
        QCOMPARE(anyPaintedIn(image, 0, half), leftPainted);
        QCOMPARE(anyPaintedIn(image, half, image.width()), rightPainted);
        // The loops leave out the right padding and the top and bottom rows, so the red outline
        // cannot be mistaken for text. The fill is white, so a green value below 100 must come
        // from a letter.
        if (rightPainted) {
            // The text reaches into the right half.
            bool redText = false;
            for (int x = half; x < plate.right() - 5; ++x)
                for (int y = 2; y < plate.height() - 2; ++y)
                    redText = redText || image.pixelColor(x, y).green() < 100;
            QVERIFY(redText);
        }
    }

    // The edges are given by the bits of 0xF00 added to the fill number, with 0x400 for the left
    // one. An outline appears when all four are set. Even the left edge alone leaves the left side
    // white.
    void outline_data()
    {
        QTest::addColumn<int>("fill");
        QTest::addColumn<bool>("outlined");
        QTest::newRow("four equal edges") << 39 + 0xF00 << true;
        QTest::newRow("left edge alone") << 39 + 0x400 << false;
        QTest::newRow("three edges") << 39 + 0x700 << false;
        QTest::newRow("no edges") << 39 << false;
    }
    void outline()
    {
        QFETCH(int, fill);
        QFETCH(bool, outlined);
        QRect plate;
        // An empty text with paddings 15 and 10 still gives a plate 30 pixels wide, with no
        // letters near the pixel that is examined.
        const QImage image = paintOne(StudioLinearGradient(fill), QString(), QRect(0, 0, 200, 60),
                                      Qt::AlignLeft | Qt::AlignTop, -1, 15, 10, 7, 0, &plate);
        // The left side of the plate: white fill, tinted red by the outline.
        const QColor side = image.pixelColor(0, plate.height() / 2);
        // The outline blends with the white fill, so the pixel is tinted and has no exact colour.
        // Without an outline it must be pure white.
        if (outlined)
            QVERIFY2(side.green() < 230 && side.red() > side.green() + 30, qPrintable(side.name()));
        else
            GUITEST_VERIFY_COLOR(image, QPoint(0, plate.height() / 2), QColor(255, 255, 255), 0);
    }

    void invalidTextColourIsBlack()
    {
        // A default gradient that gets a colour stop but no text colour, so the painting has to
        // fall back to black.
        StudioLinearGradient gradient;
        gradient.setColorAt(0.0f, QColor(255, 255, 255));
        QRect plate;
        const QImage image = paintOne(gradient, "MMMM", QRect(0, 0, 200, 60), Qt::AlignLeft | Qt::AlignTop, -1, 5,
                                      0, 7, 0, &plate);
        // Starts at white and keeps the darkest grey found. Smoothed strokes may not reach pure
        // black, so the limit below is 40 and not 0.
        int darkest = 255;
        for (int x = 0; x < plate.width(); ++x)
            for (int y = 0; y < plate.height(); ++y)
                darkest = qMin(darkest, qGray(image.pixel(x, y)));
        QVERIFY2(darkest < 40, qPrintable(QString::number(darkest)));
    }

    void pixmapOfThePlate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("horizontalPadding");
        QTest::addColumn<int>("verticalPadding");
        QTest::newRow("row badge") << "Badge" << 5 << 0;
        QTest::newRow("combo box") << "Badge" << 15 << 0;
        QTest::newRow("logo plate") << "Maker" << 20 << 15;
    }
    void pixmapOfThePlate()
    {
        QFETCH(QString, text);
        QFETCH(int, horizontalPadding);
        QFETCH(int, verticalPadding);
        const StudioLinearGradient gradient(37);
        const QPixmap pixmap = badgePixmap(gradient, text, badgeFont(), horizontalPadding, verticalPadding, 7);
        // Here the size is truncated, unlike the plate of paintBadge: a width of 40.7 gives a
        // pixmap of 40 pixels, where the plate would be 41.
        const QSize size(int(textWidth(text) + 2 * horizontalPadding), int(fontHeight() + 1 + 2 * verticalPadding));
        QCOMPARE(pixmap.size(), size);
        const QImage image = pixmap.toImage();
        // With a corner radius of 7 the four corner pixels lie outside the rounded plate and must
        // stay transparent.
        for (const QPoint corner : {QPoint(0, 0), QPoint(size.width() - 1, 0), QPoint(0, size.height() - 1),
                                    QPoint(size.width() - 1, size.height() - 1)})
            QCOMPARE(image.pixelColor(corner).alpha(), 0);
        GUITEST_VERIFY_COLOR(image, QPoint(2, size.height() / 2), QColor(173, 0, 0), 0);
        // The white text stands on the plate.
        bool whiteText = false;
        // The plate colour has no green at all, so a green value above 200 can only come from the
        // white text. The paddings are skipped because no text stands there.
        for (int x = horizontalPadding; x < size.width() - horizontalPadding; ++x)
            for (int y = 0; y < size.height(); ++y)
                whiteText = whiteText || image.pixelColor(x, y).green() > 200;
        QVERIFY(whiteText);
    }

    // Focused and selected together give the orange look, whether hovered or not. Otherwise
    // selected or hovered gives blue, also with focus. Focus alone looks the same as no state at
    // all.
    void selection_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<int>("fill");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("edge");
        const QColor orangeEdge(173, 77, 13);
        const QColor blueEdge(125, 162, 206);
        const QColor greyEdge(224, 224, 224);
        QTest::newRow("focused, selected") << true << true << false << 3842 << QColor(32, 32, 32) << orangeEdge;
        QTest::newRow("focused, selected, hovered") << true << true << true << 3842 << QColor(32, 32, 32)
                                                    << orangeEdge;
        QTest::newRow("selected, hovered") << false << true << true << 3868 << QColor(8, 33, 99) << blueEdge;
        QTest::newRow("selected") << false << true << false << 3868 << QColor(8, 33, 99) << blueEdge;
        QTest::newRow("focused, hovered") << true << false << true << 3868 << QColor(8, 33, 99) << blueEdge;
        QTest::newRow("hovered") << false << false << true << 3868 << QColor(8, 33, 99) << blueEdge;
        QTest::newRow("focused") << true << false << false << 3873 << QColor(48, 48, 48) << greyEdge;
        QTest::newRow("nothing") << false << false << false << 3873 << QColor(48, 48, 48) << greyEdge;
    }
    void selection()
    {
        QFETCH(bool, focused);
        QFETCH(bool, selected);
        QFETCH(bool, hovered);
        QFETCH(int, fill);
        QFETCH(QColor, text);
        QFETCH(QColor, edge);
        const StudioLinearGradient gradient = StudioLinearGradient::selectionGradient(focused, selected, hovered);
        QCOMPARE(gradient.fill(), fill);
        QCOMPARE(gradient.textColor(), text);
        for (const QColor &color : {gradient.leftColor(), gradient.rightColor(), gradient.topColor(),
                                    gradient.bottomColor()})
            QCOMPARE(color, edge);
        // The text and edge colours are set apart from the stops, so the stops must equal those of
        // a gradient built from the fill number alone.
        QCOMPARE(gradient.stops(), StudioLinearGradient(fill).stops());
        // Copies of gradients made once: every call shares the same stops.
        QVERIFY(gradient.stops().isSharedWith(
            StudioLinearGradient::selectionGradient(focused, selected, hovered).stops()));
    }

    // A caller's change to its copy leaves the kept gradients alone.
    void selectionCopiesAreIndependent()
    {
        // Changes both a plain colour and the list of stops. The list is shared between copies, so
        // it must detach on the write.
        StudioLinearGradient copy = StudioLinearGradient::selectionGradient(true, false, false);
        copy.setTextColor(QColor(1, 2, 3));
        copy.setColorAt(0.5f, QColor(4, 5, 6));
        const StudioLinearGradient again = StudioLinearGradient::selectionGradient(true, false, false);
        QCOMPARE(again.textColor(), QColor(48, 48, 48));
        // The kept gradient has a single stop. If the stop added at 0.5 had leaked into it, there
        // would be two.
        QCOMPARE(again.stops().size(), 1);
    }
};

TESSARY_GUI_TEST_MAIN(TestBadges)

#include "tst_badges.moc"
