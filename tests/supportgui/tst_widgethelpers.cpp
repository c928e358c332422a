// The shared widget helpers: the box layout that turns into a column, sizes
// of a fixed aspect ratio, rectangles kept as property text, eliding, the
// contrasting colour, SVG and PNG images and the object-tree queries.

#include "support/gui/autoboxlayout.h"
#include "support/gui/widgethelpers.h"

#include "project/propertyvalue.h"

#include "tests/guitest.h"

#include <QBuffer>
#include <QLabel>
#include <QBoxLayout>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QFrame>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace {

// The size is given in pixels, so the measured widths do not vary with the screen's resolution as
// a point size would.
QFont dejaVu()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    return font;
}

// A filled red square of 10 x 10 user units.
const char redSquare[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\">"
    "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>";

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, so the array holds the encoded image once save()
    // returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// The tests share no fixture: each builds its own widgets, images and values and can run alone. No
// window is shown; layouts are driven by calling setGeometry() directly.
class TestWidgetHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void autoBoxLayoutSwitches_data()
    {
        QTest::addColumn<int>("switchWidth");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("direction");
        // Three items of minimum width 50: they fit side by side from 150.
        QTest::newRow("summed minimum, fits") << -1 << 150 << int(QBoxLayout::LeftToRight);
        // A switch width of -1 selects the sum of the items' minimum widths, here 3 * 50 = 150, so
        // 149 is the widest rectangle that still gives a column.
        QTest::newRow("summed minimum, one short") << -1 << 149 << int(QBoxLayout::TopToBottom);
        // The switch width itself still counts as wide enough; the column starts one pixel below
        // it.
        QTest::newRow("switch width 100, at it") << 100 << 100 << int(QBoxLayout::LeftToRight);
        QTest::newRow("switch width 100, below") << 100 << 99 << int(QBoxLayout::TopToBottom);
        // The test sets 100 before the row's own value. If that 100 lingered, a width of 120 would
        // give a row; with the sum of 150 back in force it gives a column.
        QTest::newRow("switch width set back") << -1 << 120 << int(QBoxLayout::TopToBottom);
    }
    void autoBoxLayoutSwitches()
    {
        QFETCH(int, switchWidth);
        QFETCH(int, width);
        QFETCH(int, direction);
        QWidget window;
        auto *layout = new QTx::AutoBoxLayout(&window);
        // Without margins and spacing the needed width is exactly the sum of the labels' minimum
        // widths; the style's defaults would shift the 149 and 150 boundary.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        QList<QLabel *> labels;
        for (int i = 0; i < 3; ++i) {
            auto *label = new QLabel(QStringLiteral("x"), &window);
            label->setMinimumSize(50, 20);
            layout->addWidget(label);
            labels.append(label);
        }
        QCOMPARE(layout->direction(), QBoxLayout::LeftToRight);
        // Leaves an explicit value behind for the next call to replace, which is what the rows
        // with -1 rely on.
        layout->setSwitchWidth(100);
        layout->setSwitchWidth(switchWidth);
        // The direction is decided while the geometry is being set, so no shown window or event
        // loop is needed.
        layout->setGeometry(QRect(0, 0, width, 200));
        QCOMPARE(int(layout->direction()), direction);
        // The base layout really placed the items that way.
        if (direction == int(QBoxLayout::LeftToRight))
            QVERIFY(labels[1]->geometry().left() > labels[0]->geometry().left());
        else
            QVERIFY(labels[1]->geometry().top() > labels[0]->geometry().top());
        // And back: a wide rectangle lays out in a row again.
        layout->setGeometry(QRect(0, 0, 400, 200));
        // 400 is above both thresholds in use, 150 and 100, so every row must end as a row of
        // labels whichever direction it had before.
        QCOMPARE(layout->direction(), QBoxLayout::LeftToRight);
    }

    void sizesOfShapes_data()
    {
        QTest::addColumn<bool>("fromWidth");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("shape");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("width 400, 4:3") << true << 400 << 0 << QSize(400, 300);
        // The derived side is cut, not rounded, and the ratio has three decimals: 400 / 1.778 is
        // 224.97 and becomes 224, although an exact 16:9 would be 225.
        QTest::newRow("width 400, 16:9") << true << 400 << 1 << QSize(400, 224);
        QTest::newRow("width 400, golden") << true << 400 << 2 << QSize(400, 247);
        // Shapes 0, 1 and 2 are 4:3, 16:9 and golden; a number outside them is treated as 4:3.
        QTest::newRow("width 400, unknown shape") << true << 400 << 7 << QSize(400, 300);
        // From a height the ratio multiplies: 100 * 1.618 is 161.8, cut to 161.
        QTest::newRow("height 100, golden") << false << 100 << 2 << QSize(161, 100);
        QTest::newRow("height 100, 16:9") << false << 100 << 1 << QSize(177, 100);
        QTest::newRow("height 100, 4:3") << false << 100 << 0 << QSize(133, 100);
        QTest::newRow("width 0") << true << 0 << 0 << QSize(0, 0);
    }
    void sizesOfShapes()
    {
        QFETCH(bool, fromWidth);
        QFETCH(int, side);
        QFETCH(int, shape);
        QFETCH(QSize, expected);
        QCOMPARE(fromWidth ? sizeForWidth(side, shape) : sizeForHeight(side, shape), expected);
    }

    void sizesOfCharsAndLines_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("ratio");
        QTest::newRow("40, 4:3") << 40 << 0 << 1.333;
        QTest::newRow("80, 16:9") << 80 << 1 << 1.778;
        QTest::newRow("25, golden") << 25 << 2 << 1.618;
        QTest::newRow("none") << 0 << 0 << 1.333;
    }
    void sizesOfCharsAndLines()
    {
        QFETCH(int, count);
        QFETCH(int, shape);
        QFETCH(double, ratio);
        const QFont font = dejaVu();
        const QFontMetricsF metrics(font);
        const int width = int(metrics.horizontalAdvance(QLatin1Char('T')) * count);
        // The width is cut to whole pixels first and the height is derived from that cut width.
        // Dividing the unrounded width instead could differ by a pixel.
        QCOMPARE(sizeForChars(font, count, shape), QSize(width, int(width / ratio)));
        const int height = int(count * metrics.lineSpacing());
        // The same order the other way round: the height is cut first, then multiplied by the
        // ratio. A count of 0 gives 0 x 0 in both functions.
        QCOMPARE(sizeForLines(font, count, shape), QSize(int(height * ratio), height));
        // The width helpers measure in the same floating-point metrics.
        const QFontMetrics integerMetrics(font);
        // The helper is handed integer metrics and must still answer in fractions: an advance
        // rounded by 0.4 pixels would be 32 pixels off over 80 characters.
        QCOMPARE(charsWidth(integerMetrics, count), metrics.horizontalAdvance(QLatin1Char('T')) * count);
        QCOMPARE(charWidth(integerMetrics, QLatin1Char('W')), metrics.horizontalAdvance(QLatin1Char('W')));
        QCOMPARE(textWidth(integerMetrics, QStringLiteral("Window")),
                 metrics.horizontalAdvance(QStringLiteral("Window")));
    }

    void rectangleTextRoundTrip()
    {
        SimplePropertyValue value(nullptr);
        setPropertyRect(value, QRect(10, 20, 300, 200));
        // The text holds top, left, height, width, which is neither the order of QRect's
        // constructor nor that of its usual printing. The four different numbers expose any swap.
        QCOMPARE(value.propertyValue(), QStringLiteral("20,10,200,300"));
        const QRect read = propertyRect(value);
        QCOMPARE(read, QRect(10, 20, 300, 200));
        // Negative positions are valid, and the second write replaces the text of the first.
        setPropertyRect(value, QRect(-5, -7, 1, 2));
        QCOMPARE(value.propertyValue(), QStringLiteral("-7,-5,2,1"));
        QCOMPARE(propertyRect(value), QRect(-5, -7, 1, 2));
    }

    void rectangleTextInvalid_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("three parts") << QStringLiteral("1,2,3");
        QTest::newRow("not a number") << QStringLiteral("1,2,x,4");
        QTest::newRow("empty") << QString();
        QTest::newRow("five parts") << QStringLiteral("1,2,3,4,5");
        QTest::newRow("empty part") << QStringLiteral("1,,3,4");
        // Parts are read as plain decimal integers, so a prefix that C++ would accept makes the
        // text invalid.
        QTest::newRow("hexadecimal") << QStringLiteral("0x10,2,3,4");
        // One unreadable part rejects the whole text; the three good numbers are not used.
        QTest::newRow("fraction") << QStringLiteral("1,2,3.5,4");
    }
    void rectangleTextInvalid()
    {
        QFETCH(QString, text);
        SimplePropertyValue value(nullptr, text);
        const QRect rect = propertyRect(value);
        // isNull() looks at the width and height only, so a rectangle with a stray position would
        // pass it. The left and top edges are therefore checked on their own.
        QVERIFY(rect.isNull());
        QCOMPARE(rect.left(), 0);
        QCOMPARE(rect.top(), 0);
        QCOMPARE(rect.width(), 0);
        QCOMPARE(rect.height(), 0);
    }

    void contrastingColors_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("expected");
        // The number in the row names is the weighted brightness 0.299 R + 0.587 G + 0.114 B: for
        // yellow 0.886 * 255 = 225.9. Above 186 the answer is black, otherwise white.
        QTest::newRow("yellow (225.9)") << QColor(255, 255, 0) << QColor(Qt::black);
        QTest::newRow("red (76.2)") << QColor(255, 0, 0) << QColor(Qt::white);
        // For a grey the weights add up to 1, so the brightness is the grey value itself and these
        // two rows sit on either side of the limit.
        QTest::newRow("grey 186 (not above)") << QColor(186, 186, 186) << QColor(Qt::white);
        QTest::newRow("grey 187") << QColor(187, 187, 187) << QColor(Qt::black);
        // Alpha takes no part in the brightness, and the answer is opaque even for a translucent
        // colour.
        QTest::newRow("white, half transparent") << QColor(255, 255, 255, 100) << QColor(Qt::black);
    }
    void contrastingColors()
    {
        QFETCH(QColor, color);
        QFETCH(QColor, expected);
        const QColor answer = contrastingColor(color);
        QCOMPARE(answer, expected);
        QCOMPARE(answer.alpha(), 255);
    }

    void elidingToWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("endsInDots");
        const QString longText = QStringLiteral("The quick brown fox jumps over the lazy dog").repeated(20);
        QTest::newRow("fits") << QStringLiteral("Short") << 500 << QStringLiteral("Short") << false;
        // A width of zero or less gives an empty string, without even the dots.
        QTest::newRow("width 0") << QStringLiteral("Short") << 0 << QString() << false;
        QTest::newRow("negative width") << QStringLiteral("Short") << -3 << QString() << false;
        // The expected text stays empty here because it depends on the font; the test checks the
        // properties of the result instead.
        QTest::newRow("long text") << longText << 120 << QString() << true;
        QTest::newRow("empty text") << QString() << 10 << QString() << false;
    }
    void elidingToWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QFETCH(bool, endsInDots);
        const QFontMetrics metrics(dejaVu());
        const QString elided = elideRight(text, metrics, width);
        if (!endsInDots) {
            QCOMPARE(elided, expected);
            return;
        }
        QVERIFY2(elided.endsWith(QLatin1String("...")), qPrintable(elided));
        QVERIFY(elided.size() > 3);
        // Without its three dots the result must be an unchanged beginning of the text.
        QVERIFY(text.startsWith(elided.chopped(3)));
        QVERIFY(metrics.horizontalAdvance(elided) <= width);
        // Not shorter than needed: one more character would no longer fit.
        const QString longer = text.left(elided.size() - 2) + QStringLiteral("...");
        // The longer text keeps elided.size() - 2 characters, one more than the result does: a
        // result of 15 characters keeps 12, and this one takes 13 and the dots.
        QVERIFY(metrics.horizontalAdvance(longer) > width);
    }

    // Even "..." is too wide: the dots are eaten down to two characters.
    void elidingBelowTheDots()
    {
        const QFontMetrics metrics(dejaVu());
        const int dotsWidth = metrics.horizontalAdvance(QStringLiteral("..."));
        // Guards the premise of the test: the width of 1 used below really is less than the dots
        // need.
        QVERIFY(dotsWidth > 2);
        const QString elided = elideRight(QStringLiteral("Wide text here"), metrics, 1);
        QCOMPARE(elided.size(), 2);
        // One letter and one dot remain, so for a tiny positive width the result can be wider than
        // asked. Callers cannot rely on the limit there, unlike at width 0, where nothing is
        // returned.
        QCOMPARE(elided, QStringLiteral("W."));
    }

    void svgIntoWiderImage()
    {
        const QImage image = renderSvgImage(QByteArray(redSquare), QSize(64, 32));
        QCOMPARE(image.size(), QSize(64, 32));
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        // The picture keeps its proportions and is centred: the scale is the smaller of 64 / 10
        // and 32 / 10, so 3.2, which gives a 32 x 32 square starting at (64 - 32) / 2 = 16.
        // Columns 0 to 15 and 48 to 63 stay transparent.
        for (int x : {0, 15, 48, 63})
            GUITEST_VERIFY_COLOR(image, QPoint(x, 16), QColor(0, 0, 0, 0), 0);
        // Red covers columns 16 to 47; the top and bottom rows are probed to show that the full
        // height is used.
        for (int x : {16, 17, 31, 46, 47}) {
            GUITEST_VERIFY_COLOR(image, QPoint(x, 0), QColor(255, 0, 0), 2);
            GUITEST_VERIFY_COLOR(image, QPoint(x, 31), QColor(255, 0, 0), 2);
        }
    }

    void svgFailures_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QSize>("size");
        QTest::newRow("not SVG") << QByteArray("this is no picture <") << QSize(20, 12);
        QTest::newRow("empty") << QByteArray() << QSize(16, 16);
        // Well-formed, but a size of zero leaves nothing to derive a scale from; it has to end
        // like the unreadable texts.
        QTest::newRow("zero size document")
            << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"/>") << QSize(8, 8);
    }
    void svgFailures()
    {
        QFETCH(QByteArray, text);
        QFETCH(QSize, size);
        const QImage image = renderSvgImage(text, size);
        // A failure is not reported by a null image: the caller gets the requested size and
        // format, fully transparent.
        QCOMPARE(image.size(), size);
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        // Every pixel is looked at because a new QImage has uninitialised contents; an image that
        // was never filled could pass a few samples by luck.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(qAlpha(image.pixel(x, y)), 0);
    }

    void pngImages_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QImage blue(5, 3, QImage::Format_ARGB32);
        blue.fill(Qt::blue);
        const QByteArray png = pngOf(blue);
        QTest::newRow("valid") << png << QSize(5, 3);
        // An invalid size marks the rows where a null image is expected.
        QTest::newRow("garbage") << QByteArray("\x89PNG but nothing else") << QSize();
        // Half a file must give no image at all, not one with its upper rows decoded.
        QTest::newRow("cut short") << png.left(png.size() / 2) << QSize();
        QTest::newRow("empty") << QByteArray() << QSize();
    }
    void pngImages()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        // The length is passed along because PNG data contains zero bytes and cannot be measured
        // as a C string.
        const QImage image = imageFromPng(reinterpret_cast<const unsigned char *>(bytes.constData()),
                                          int(bytes.size()));
        QCOMPARE(image.isNull(), !size.isValid());
        if (size.isValid()) {
            QCOMPARE(image.size(), size);
            // The last pixel of the 5 x 3 image, so the decoding has to have reached the end.
            GUITEST_VERIFY_COLOR(image, QPoint(4, 2), QColor(Qt::blue), 0);
        }
    }

    void desktopIsTheOffscreenScreen()
    {
        // These are the figures of the offscreen platform's default screen, so the test holds on
        // that platform only.
        QCOMPARE(desktopGeometry(), QRect(0, 0, 800, 800));
    }

    void ancestorQueries()
    {
        // Parents are declared before their children, so the children are destroyed first and
        // detach themselves. In the opposite order a parent would delete an object that lives on
        // the stack.
        QWidget window;
        QFrame frame(&window);
        QLabel label(&frame);
        QObject plain(&label);
        QCOMPARE(findAncestorByClassName(&plain, "QFrame"), static_cast<QObject *>(&frame));
        // The class name is compared exactly, without regard to inheritance: the label and the
        // frame are QWidgets too, yet the search passes them and ends at the window.
        QCOMPARE(findAncestorByClassName(&plain, "QWidget"), static_cast<QObject *>(&window));
        // The object itself is not considered, only its ancestors.
        QCOMPARE(findAncestorByClassName(&frame, "QFrame"), nullptr);
        QCOMPARE(findAncestorByClassName(&label, "QLabel"), nullptr);
        QCOMPARE(findAncestorByClassName(&window, "QWidget"), nullptr);
        QCOMPARE(findAncestorByClassName(&plain, "QDialog"), nullptr);
        // A null start is accepted and finds nothing.
        QCOMPARE(findAncestorByClassName(nullptr, "QWidget"), nullptr);

        QVERIFY(isSelfOrAncestor(&plain, &plain));
        QVERIFY(isSelfOrAncestor(&plain, &frame));
        QVERIFY(isSelfOrAncestor(&plain, &window));
        // The second argument is the supposed ancestor. The label is a child of the frame, so
        // asking this way round is false.
        QVERIFY(!isSelfOrAncestor(&frame, &label));
        QVERIFY(!isSelfOrAncestor(&plain, nullptr));
        QObject stranger;
        QVERIFY(!isSelfOrAncestor(&plain, &stranger));
    }

    void smallAnswers()
    {
        QCOMPARE(controlModifierSymbol(), QString(QChar(0x2303)));
        // Compared with the live setting, as the number of lines can be configured.
        QCOMPARE(wheelScrollLineCount(), QApplication::wheelScrollLines());
        QWidget widget;
        QCOMPARE(setNativeAppearance(&widget, true), 0);
        // A null widget is accepted and gets the same 0 as a real one.
        QCOMPARE(setNativeAppearance(nullptr, false), 0);
    }

    void iconsOfSeveralSizes()
    {
        // Each size has its own colour, so a pixel shows which pixmap an icon has delivered.
        QPixmap small(16, 16), middle(22, 22), large(32, 32);
        small.fill(Qt::red);
        middle.fill(Qt::green);
        large.fill(Qt::blue);
        const QIcon two = iconFromPixmaps(small, large);
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        QCOMPARE(two.availableSizes(QIcon::Normal, QIcon::Off), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
        const QIcon three = iconFromPixmaps(small, middle, large);
        QCOMPARE(three.availableSizes(QIcon::Normal, QIcon::Off),
                 (QList<QSize>{QSize(16, 16), QSize(22, 22), QSize(32, 32)}));
        // Green proves that the middle pixmap itself is used; a scaled small or large one would be
        // red or blue.
        GUITEST_VERIFY_COLOR(three.pixmap(QSize(22, 22)).toImage(), QPoint(10, 10), QColor(Qt::green), 0);
    }

    void backgroundColorInEveryGroup_data()
    {
        QTest::addColumn<int>("role");
        QTest::newRow("window role") << int(QPalette::Window);
        QTest::newRow("base role") << int(QPalette::Base);
    }
    // The background role's brush in every group; the second call wins, and
    // the other roles, the font and auto-fill stay.
    void backgroundColorInEveryGroup()
    {
        QFETCH(int, role);
        QFrame widget;
        // Set before the colour, because the helper changes the brush of whichever role the widget
        // has at the time of the call.
        widget.setBackgroundRole(QPalette::ColorRole(role));
        // The role that is not under test: Window when Base is coloured and Base when Window is.
        const QPalette::ColorRole other = role == QPalette::Base ? QPalette::Window : QPalette::Base;
        const QColor otherBefore = widget.palette().color(QPalette::Inactive, other);
        const QColor textBefore = widget.palette().color(QPalette::Disabled, QPalette::WindowText);
        setBackgroundColor(&widget, QColor(10, 20, 30));
        // A different colour from the first call, so a helper that kept the earlier brush would be
        // caught.
        setBackgroundColor(&widget, QColor(200, 100, 50));
        // The groups are checked one by one, since a colour set for the active group alone would
        // vanish when the window loses focus or the widget is disabled.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const QBrush brush = widget.palette().brush(group, QPalette::ColorRole(role));
            QCOMPARE(brush.color(), QColor(200, 100, 50));
            QCOMPARE(brush.style(), Qt::SolidPattern);
        }
        QCOMPARE(widget.palette().color(QPalette::Inactive, other), otherBefore);
        QCOMPARE(widget.palette().color(QPalette::Disabled, QPalette::WindowText), textBefore);
        QVERIFY(!widget.autoFillBackground());
    }
};

TESSARY_GUI_TEST_MAIN(TestWidgetHelpers)

#include "tst_widgethelpers.moc"
