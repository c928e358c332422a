#include "widgets/kernel/studiolineargradient.h"

#include "tests/guitest.h"
#include "tests/widgets/gradienttest.h"

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <QRectF>

#include <initializer_list>
#include <utility>

namespace {

// How a preset gives out its edge colour besides the edge bits.
enum Unconditional { ByBits, AllEdgesAlways, TopAlways };

QColor none()
{
    return QColor();
}

Stops two(QColor top, QColor bottom)
{
    return {{0.0f, top}, {1.0f, bottom}};
}

Stops one(float position, QColor color)
{
    return {{position, color}};
}

Stops four(QColor a, float first, QColor b, float second, QColor c, QColor d)
{
    return {{0.0f, a}, {first, b}, {second, c}, {1.0f, d}};
}

QImage paintedImage(const StudioLinearGradient &gradient, const QSize &size, const QRectF &rect, bool vertical,
                    int radius)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    gradient.paint(&painter, rect, vertical, radius);
    painter.end();
    return image;
}

} // namespace

class TestGradient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void presets_data()
    {
        QTest::addColumn<int>("fill");
        QTest::addColumn<int>("storedFill");
        QTest::addColumn<Stops>("stops");
        QTest::addColumn<QColor>("edge");
        QTest::addColumn<int>("unconditional");
        QTest::addColumn<QColor>("text");
        const QColor white(255, 255, 255);
        const QColor black(0, 0, 0);
        auto row = [](int fill, const Stops &stops, QColor edge, QColor text, int unconditional = ByBits,
                      int stored = -1) {
            QTest::addRow("%d", fill) << fill << (stored < 0 ? fill : stored) << stops << edge << unconditional
                                      << text;
        };
        row(1, two(QColor(242, 177, 177), QColor(229, 106, 111)), QColor(167, 29, 35), white);
        row(2, two(QColor(249, 204, 167), QColor(244, 151, 88)), QColor(173, 77, 13), QColor(32, 32, 32));
        row(3, two(QColor(255, 233, 168), QColor(255, 204, 83)), QColor(180, 128, 2), none());
        row(4, two(QColor(255, 252, 179), QColor(255, 249, 89)), QColor(154, 149, 25), none());
        row(5, two(QColor(196, 232, 190), QColor(134, 210, 126)), QColor(55, 126, 45), none());
        row(6, two(QColor(185, 232, 218), QColor(127, 211, 183)), QColor(44, 126, 101), none());
        row(7, two(QColor(216, 225, 198), QColor(179, 195, 142)), QColor(100, 116, 62), none());
        row(8, two(QColor(183, 201, 238), QColor(118, 157, 218)), QColor(40, 81, 142), none());
        row(9, two(QColor(202, 187, 232), QColor(149, 123, 210)), QColor(77, 49, 141), white);
        row(10, two(QColor(227, 196, 210), QColor(197, 135, 165)), QColor(129, 61, 95), white);
        row(11, two(QColor(235, 233, 237), QColor(199, 206, 222)), QColor(69, 86, 119), none());
        row(12, two(QColor(124, 137, 164), QColor(75, 89, 120)), QColor(47, 57, 77), none());
        row(13, two(QColor(209, 209, 209), QColor(168, 168, 168)), QColor(79, 79, 79), black);
        row(14, two(QColor(128, 128, 128), QColor(80, 80, 80)), QColor(51, 51, 51), white);
        row(15, two(QColor(91, 91, 91), QColor(7, 7, 7)), QColor(0, 0, 0), white);
        row(16, two(QColor(214, 36, 48), QColor(170, 29, 36)), QColor(102, 18, 23), white);
        row(17, two(QColor(240, 109, 21), QColor(177, 79, 13)), QColor(102, 46, 8), white);
        row(18, two(QColor(216, 170, 64), QColor(171, 123, 5)), QColor(102, 73, 1), none());
        row(19, two(QColor(202, 196, 0), QColor(153, 148, 0)), QColor(122, 122, 29), none());
        row(20, two(QColor(68, 166, 57), QColor(53, 121, 43)), QColor(44, 102, 37), white);
        row(21, two(QColor(60, 176, 139), QColor(46, 125, 100)), QColor(38, 102, 82), none());
        row(22, two(QColor(134, 154, 85), QColor(95, 108, 58)), QColor(67, 77, 41), none());
        row(23, two(QColor(52, 103, 184), QColor(42, 81, 145)), QColor(31, 58, 102), white);
        row(24, two(QColor(105, 74, 179), QColor(80, 50, 143)), QColor(43, 27, 77), white);
        row(25, two(QColor(164, 79, 121), QColor(130, 55, 95)), QColor(77, 37, 57), white);
        row(26, Stops(), none(), none());
        row(27, two(QColor(250, 251, 253), QColor(235, 243, 253)), QColor(184, 214, 251), black, AllEdgesAlways);
        row(28, two(QColor(220, 235, 252), QColor(193, 219, 252)), QColor(125, 162, 206), QColor(8, 33, 99));
        row(29, one(0.0f, QColor(255, 255, 255)), QColor(125, 162, 206), black, AllEdgesAlways);
        row(30, two(QColor(239, 243, 249), QColor(185, 214, 252)), QColor(125, 162, 206), black);
        row(31, one(0.0f, QColor(255, 255, 255)), QColor(192, 192, 192), QColor(64, 64, 64));
        row(32, one(0.0f, QColor(240, 240, 240)), QColor(224, 224, 224), QColor(96, 96, 96));
        row(33, one(0.0f, QColor(232, 232, 232)), QColor(224, 224, 224), QColor(96, 96, 96));
        row(34, one(0.0f, QColor(80, 80, 80)), QColor(88, 88, 88), QColor(160, 160, 160));
        row(35, one(0.0f, QColor(110, 202, 98)), none(), white);
        row(36, one(1.0f, QColor(255, 211, 74)), none(), black);
        row(37, one(0.0f, QColor(173, 0, 0)), none(), white);
        row(38, one(0.0f, QColor(51, 153, 255)), none(), white);
        row(39, one(0.0f, QColor(255, 255, 255)), QColor(173, 0, 0), QColor(173, 0, 0));
        row(40, two(QColor(255, 245, 204), QColor(255, 218, 117)), QColor(255, 218, 117), black, TopAlways);
        row(41, one(0.0f, QColor(227, 237, 255)), none(), black);
        row(42, two(QColor(23, 119, 21), QColor(64, 177, 60)), none(), white);
        row(43, two(QColor(242, 177, 0), QColor(254, 205, 72)), none(), black);
        row(44, two(QColor(172, 0, 0), QColor(221, 0, 0)), none(), white);
        row(45, two(QColor(168, 168, 168), QColor(209, 209, 209)), none(), black);
        row(46, two(QColor(8, 65, 115), QColor(24, 121, 156)), none(), white);
        row(47, two(QColor(247, 178, 0), QColor(255, 211, 74)), none(), black);
        row(48, two(QColor(173, 0, 0), QColor(235, 2, 0)), none(), white);
        row(49, two(QColor(226, 246, 252), QColor(184, 200, 217)), QColor(101, 147, 207), none());
        row(50, two(QColor(93, 148, 213), QColor(25, 86, 173)), QColor(69, 128, 200), white);
        row(51, two(QColor(245, 245, 245), QColor(214, 214, 214)), QColor(189, 189, 189), none());
        row(52, four(QColor(138, 176, 228), 0.49f, QColor(156, 204, 239), 0.5f, QColor(90, 174, 230),
                     QColor(130, 222, 249)),
            none(), none());
        const Stops progressGreen = four(QColor(197, 255, 194), 0.4f, QColor(142, 220, 152), 0.41f,
                                         QColor(34, 207, 29), QColor(40, 200, 35));
        const Stops progressGrey = four(QColor(240, 240, 240), 0.4f, QColor(209, 209, 209), 0.41f,
                                        QColor(189, 181, 189), QColor(229, 229, 229));
        row(53, two(QColor(249, 252, 253), QColor(211, 219, 233)), QColor(158, 182, 206), none());
        row(54, progressGreen, none(), white);
        row(55, four(QColor(255, 197, 194), 0.4f, QColor(249, 160, 131), 0.41f, QColor(228, 23, 7),
                     QColor(247, 31, 15)),
            none(), none());
        row(56, four(QColor(206, 221, 240), 0.4f, QColor(146, 188, 237), 0.41f, QColor(84, 156, 230),
                     QColor(174, 219, 250)),
            none(), none());
        row(57, progressGrey, none(), none());
        row(58, progressGreen, none(), white, ByBits, 54);
        row(59, progressGrey, none(), none(), ByBits, 57);
        row(60, two(QColor(175, 252, 165), QColor(175, 252, 165)), none(), white);
        row(61, two(QColor(255, 229, 229), QColor(255, 229, 229)), none(), none());
        row(62, one(0.0f, QColor(135, 206, 235)), none(), white);
    }
    // Each preset, fresh, without edge bits and then with all four.
    void presets()
    {
        QFETCH(int, fill);
        QFETCH(int, storedFill);
        QFETCH(Stops, stops);
        QFETCH(QColor, edge);
        QFETCH(int, unconditional);
        QFETCH(QColor, text);

        const StudioLinearGradient plain(fill);
        QCOMPARE(plain.fill(), storedFill);
        QCOMPARE(stopsOf(plain), stops);
        QCOMPARE(plain.textColor(), text);
        const QColor always = unconditional == AllEdgesAlways ? edge : none();
        QCOMPARE(plain.topColor(), unconditional == ByBits ? none() : edge);
        QCOMPARE(plain.bottomColor(), always);
        QCOMPARE(plain.leftColor(), always);
        QCOMPARE(plain.rightColor(), always);

        const StudioLinearGradient bordered(fill | StudioLinearGradient::AllEdges);
        QCOMPARE(bordered.fill(), fill == storedFill ? fill | 0xF00 : storedFill);
        QCOMPARE(stopsOf(bordered), stops);
        QCOMPARE(bordered.textColor(), text);
        const QColor others = unconditional == TopAlways ? none() : edge;
        QCOMPARE(bordered.topColor(), edge);
        QCOMPARE(bordered.bottomColor(), others);
        QCOMPARE(bordered.leftColor(), others);
        QCOMPARE(bordered.rightColor(), others);
    }

    void edgeBits_data()
    {
        QTest::addColumn<int>("fill");
        QTest::addColumn<QColor>("top");
        QTest::addColumn<QColor>("bottom");
        QTest::addColumn<QColor>("left");
        QTest::addColumn<QColor>("right");
        const QColor red(167, 29, 35);
        const QColor blue(40, 81, 142);
        const QColor amber(255, 218, 117);
        QTest::newRow("1: no edges") << 1 << none() << none() << none() << none();
        QTest::newRow("1 + 0xF00: all four") << 1 + 0xF00 << red << red << red << red;
        QTest::newRow("0x100 + 1: top only") << 0x100 + 1 << red << none() << none() << none();
        QTest::newRow("256 + 1 is preset 1 with its top") << 256 + 1 << red << none() << none() << none();
        QTest::newRow("0x200 + 1: bottom only") << 0x200 + 1 << none() << red << none() << none();
        QTest::newRow("0x400 + 0x800 + 8: left and right")
            << 0x400 + 0x800 + 8 << none() << none() << blue << blue;
        QTest::newRow("27 without bits: all") << 27 << QColor(184, 214, 251) << QColor(184, 214, 251)
                                              << QColor(184, 214, 251) << QColor(184, 214, 251);
        QTest::newRow("29 without bits: all") << 29 << QColor(125, 162, 206) << QColor(125, 162, 206)
                                              << QColor(125, 162, 206) << QColor(125, 162, 206);
        QTest::newRow("40: top") << 40 << amber << none() << none() << none();
        QTest::newRow("40 + 0x200: still only the top") << 40 + 0x200 << amber << none() << none() << none();
        QTest::newRow("bits above 0x800 mean nothing") << 0x1000 + 0x400 + 1 << none() << none() << red << none();
    }
    void edgeBits()
    {
        QFETCH(int, fill);
        QFETCH(QColor, top);
        QFETCH(QColor, bottom);
        QFETCH(QColor, left);
        QFETCH(QColor, right);
        const StudioLinearGradient gradient(fill);
        QCOMPARE(gradient.fill(), fill);
        QCOMPARE(gradient.topColor(), top);
        QCOMPARE(gradient.bottomColor(), bottom);
        QCOMPARE(gradient.leftColor(), left);
        QCOMPARE(gradient.rightColor(), right);
        QCOMPARE(stopsOf(gradient), stopsOf(StudioLinearGradient(fill & 0xFF)));
    }

    void noPresetKeepsEarlierColours_data()
    {
        QTest::addColumn<int>("fill");
        QTest::newRow("26") << 26;
        QTest::newRow("0") << 0;
        QTest::newRow("63") << 63;
        QTest::newRow("26 with all edge bits") << 26 + 0xF00;
        QTest::newRow("0xFF") << 0xFF;
    }
    void noPresetKeepsEarlierColours()
    {
        QFETCH(int, fill);
        StudioLinearGradient gradient(1 + 0xF00);
        gradient.setFill(fill);
        QCOMPARE(gradient.fill(), fill);
        QVERIFY(gradient.stops().isEmpty());
        QCOMPARE(gradient.topColor(), QColor(167, 29, 35));
        QCOMPARE(gradient.bottomColor(), QColor(167, 29, 35));
        QCOMPARE(gradient.leftColor(), QColor(167, 29, 35));
        QCOMPARE(gradient.rightColor(), QColor(167, 29, 35));
        QCOMPARE(gradient.textColor(), QColor(255, 255, 255));
    }

    void aliasesDropTheirEdgeBits_data()
    {
        QTest::addColumn<int>("fill");
        QTest::addColumn<int>("stored");
        QTest::newRow("58 -> 54") << 58 << 54;
        QTest::newRow("59 -> 57") << 59 << 57;
        QTest::newRow("58 with edges -> 54") << 58 + 0xF00 << 54;
        QTest::newRow("59 with high bits -> 57") << 59 + 0x3000 << 57;
    }
    void aliasesDropTheirEdgeBits()
    {
        QFETCH(int, fill);
        QFETCH(int, stored);
        const StudioLinearGradient gradient(fill);
        QCOMPARE(gradient.fill(), stored);
        QCOMPARE(stopsOf(gradient), stopsOf(StudioLinearGradient(stored)));
        QCOMPARE(gradient.textColor(), StudioLinearGradient(stored).textColor());
    }

    // A second preset without edge colours keeps the first one's edges.
    void secondFillKeepsWhatItDoesNotSet()
    {
        StudioLinearGradient gradient(28 + 0xF00);
        gradient.setFill(42 + 0xF00);
        QCOMPARE(gradient.fill(), 42 + 0xF00);
        QCOMPARE(stopsOf(gradient), two(QColor(23, 119, 21), QColor(64, 177, 60)));
        QCOMPARE(gradient.textColor(), QColor(255, 255, 255));
        QCOMPARE(gradient.topColor(), QColor(125, 162, 206));
        QCOMPARE(gradient.bottomColor(), QColor(125, 162, 206));
        QCOMPARE(gradient.leftColor(), QColor(125, 162, 206));
        QCOMPARE(gradient.rightColor(), QColor(125, 162, 206));

        // A preset without a text colour keeps the earlier one too.
        gradient.setFill(3);
        QCOMPARE(gradient.textColor(), QColor(255, 255, 255));
    }

    void defaultIsEmpty()
    {
        const StudioLinearGradient gradient;
        QCOMPARE(gradient.fill(), 0);
        QVERIFY(gradient.stops().isEmpty());
        for (const QColor &color : {gradient.leftColor(), gradient.rightColor(), gradient.topColor(),
                                    gradient.bottomColor(), gradient.textColor()})
            QVERIFY(!color.isValid());
    }

    void setColorAtReplacesExactPosition()
    {
        StudioLinearGradient gradient(1);
        gradient.setColorAt(1.0f, QColor(1, 2, 3));
        gradient.setColorAt(0.5f, QColor(4, 5, 6));
        QCOMPARE(stopsOf(gradient),
                 Stops({{0.0f, QColor(242, 177, 177)}, {0.5f, QColor(4, 5, 6)}, {1.0f, QColor(1, 2, 3)}}));
    }

    void copiesShareStopsUntilOneChanges()
    {
        const StudioLinearGradient original(1 + 0xF00);
        StudioLinearGradient copy = original;
        QVERIFY(copy.stops().isSharedWith(original.stops()));
        QCOMPARE(copy.fill(), original.fill());
        QCOMPARE(copy.topColor(), original.topColor());
        QCOMPARE(copy.textColor(), original.textColor());

        copy.setColorAt(0.25f, QColor(9, 9, 9));
        QVERIFY(!copy.stops().isSharedWith(original.stops()));
        QCOMPARE(original.stops().size(), 2);
        QCOMPARE(copy.stops().size(), 3);

        StudioLinearGradient assigned;
        assigned = original;
        QVERIFY(assigned.stops().isSharedWith(original.stops()));
        assigned.setFill(5);
        QCOMPARE(stopsOf(original), two(QColor(242, 177, 177), QColor(229, 106, 111)));
    }

    void brushHoldsStopsAscending()
    {
        StudioLinearGradient gradient;
        gradient.setColorAt(1.0f, QColor(0, 0, 255));
        gradient.setColorAt(0.0f, QColor(255, 0, 0));
        gradient.setColorAt(0.41f, QColor(0, 255, 0));
        gradient.setColorAt(0.4f, QColor(0, 0, 0));
        const QBrush brush = gradient.brush(QPointF(1, 2), QPointF(3, 40));
        QCOMPARE(brush.style(), Qt::LinearGradientPattern);
        const auto *linear = static_cast<const QLinearGradient *>(brush.gradient());
        QCOMPARE(linear->start(), QPointF(1, 2));
        QCOMPARE(linear->finalStop(), QPointF(3, 40));
        const QGradientStops stops = linear->stops();
        QCOMPARE(stops.size(), 4);
        QCOMPARE(stops.at(0), QGradientStop(0.0, QColor(255, 0, 0)));
        QCOMPARE(float(stops.at(1).first), 0.4f);
        QCOMPARE(float(stops.at(2).first), 0.41f);
        QCOMPARE(stops.at(2).second, QColor(0, 255, 0));
        QCOMPARE(stops.at(3), QGradientStop(1.0, QColor(0, 0, 255)));
    }

    void paintDirection_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<QPoint>("nearStart");
        QTest::addColumn<QPoint>("nearEnd");
        QTest::newRow("vertical runs top to bottom") << true << QPoint(20, 0) << QPoint(20, 39);
        QTest::newRow("horizontal runs left to right") << false << QPoint(0, 20) << QPoint(39, 20);
    }
    void paintDirection()
    {
        QFETCH(bool, vertical);
        QFETCH(QPoint, nearStart);
        QFETCH(QPoint, nearEnd);
        const QImage image = paintedImage(StudioLinearGradient(1), QSize(40, 40), QRectF(0, 0, 40, 40), vertical, 0);
        GUITEST_VERIFY_COLOR(image, nearStart, QColor(242, 177, 177), 4);
        GUITEST_VERIFY_COLOR(image, nearEnd, QColor(229, 106, 111), 4);
        // Across the direction the colour does not change.
        const QPoint across = vertical ? QPoint(0, nearEnd.y()) : QPoint(nearEnd.x(), 0);
        GUITEST_VERIFY_COLOR(image, across, image.pixelColor(nearEnd), 0);
    }

    void singleStopPaintsFlat_data()
    {
        QTest::addColumn<int>("fill");
        QTest::addColumn<QColor>("color");
        QTest::newRow("36, stop at 1") << 36 << QColor(255, 211, 74);
        QTest::newRow("41, stop at 0") << 41 << QColor(227, 237, 255);
        QTest::newRow("62, stop at 0") << 62 << QColor(135, 206, 235);
    }
    void singleStopPaintsFlat()
    {
        QFETCH(int, fill);
        QFETCH(QColor, color);
        const QImage image = paintedImage(StudioLinearGradient(fill), QSize(20, 20), QRectF(0, 0, 20, 20), true, 0);
        for (const QPoint point : {QPoint(10, 0), QPoint(10, 10), QPoint(10, 19), QPoint(0, 0), QPoint(19, 19)})
            GUITEST_VERIFY_COLOR(image, point, color, 0);
    }

    // Square corners: each valid edge colour draws its line, left, bottom,
    // top, right in that order (so the later ones own the corners). The
    // rectangle sits on half pixels so that every line covers whole pixels.
    void squareEdgesInOrder()
    {
        StudioLinearGradient gradient(29);
        gradient.setLeftColor(QColor(255, 0, 0));
        gradient.setBottomColor(QColor(0, 255, 0));
        gradient.setTopColor(QColor(0, 0, 255));
        gradient.setRightColor(QColor(255, 0, 255));
        const QImage image = paintedImage(gradient, QSize(24, 14), QRectF(0.5, 0.5, 20, 10), true, 0);
        GUITEST_VERIFY_COLOR(image, QPoint(0, 5), QColor(255, 0, 0), 2);
        GUITEST_VERIFY_COLOR(image, QPoint(10, 10), QColor(0, 255, 0), 2);
        GUITEST_VERIFY_COLOR(image, QPoint(10, 0), QColor(0, 0, 255), 2);
        GUITEST_VERIFY_COLOR(image, QPoint(20, 5), QColor(255, 0, 255), 2);
        GUITEST_VERIFY_COLOR(image, QPoint(10, 5), QColor(255, 255, 255), 2);
        GUITEST_VERIFY_COLOR(image, QPoint(0, 0), QColor(0, 0, 255), 2);
        GUITEST_VERIFY_COLOR(image, QPoint(0, 10), QColor(0, 255, 0), 2);
        GUITEST_VERIFY_COLOR(image, QPoint(20, 0), QColor(255, 0, 255), 2);
        GUITEST_VERIFY_COLOR(image, QPoint(20, 10), QColor(255, 0, 255), 2);

        // An invalid edge colour draws no line.
        gradient.setTopColor(QColor());
        const QImage withoutTop = paintedImage(gradient, QSize(24, 14), QRectF(0.5, 0.5, 20, 10), true, 0);
        GUITEST_VERIFY_COLOR(withoutTop, QPoint(10, 0), QColor(255, 255, 255, 128), 3);
    }

    void roundedOutline_data()
    {
        QTest::addColumn<bool>("outlined");
        QTest::addColumn<QColor>("rightEdge");
        QTest::newRow("four equal edges") << true << QColor(173, 0, 0);
        QTest::newRow("right edge different") << false << QColor(0, 0, 173);
        QTest::newRow("right edge missing") << false << QColor();
    }
    void roundedOutline()
    {
        QFETCH(bool, outlined);
        QFETCH(QColor, rightEdge);
        StudioLinearGradient gradient(39 + 0xF00);
        gradient.setRightColor(rightEdge);
        const QRectF rect(0.5, 0.5, 30, 20);
        const QImage image = paintedImage(gradient, QSize(32, 22), rect, true, 4);
        const QImage bare = paintedImage(StudioLinearGradient(39), QSize(32, 22), rect, true, 4);
        // The left side, half covered by the fill: the outline tints it red.
        const QColor edge = image.pixelColor(0, 10);
        const QColor plain = bare.pixelColor(0, 10);
        if (outlined) {
            QVERIFY2(edge.green() + 20 < plain.green(), qPrintable(edge.name(QColor::HexArgb)));
            QVERIFY(edge.red() > edge.green() + 20);
        } else {
            QCOMPARE(edge, plain);
            QCOMPARE(image.pixelColor(31, 10), bare.pixelColor(31, 10));
        }
        // The rounded corner stays clear either way.
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        GUITEST_VERIFY_COLOR(image, QPoint(15, 10), QColor(255, 255, 255), 0);
    }

    void pixmapIsTransparentAtItsCorners()
    {
        const QPixmap pixmap = StudioLinearGradient(1 + 0xF00).pixmap(40, 20, 6);
        QCOMPARE(pixmap.size(), QSize(40, 20));
        const QImage image = pixmap.toImage();
        for (const QPoint corner : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 19), QPoint(39, 19)})
            QCOMPARE(image.pixelColor(corner).alpha(), 0);
        QCOMPARE(image.pixelColor(20, 10).alpha(), 255);
        // Vertical: lighter at the top than at the bottom.
        QVERIFY(image.pixelColor(20, 2).green() > image.pixelColor(20, 17).green());
    }
};

TESSARY_GUI_TEST_MAIN(TestGradient)

#include "tst_gradient.moc"
