/*
 * Paints one label cell offscreen for each mix of outline and text, then reads single pixels back
 * to check it. cell_data() supplies two colours per row, cell() hands them to cellImage(), and
 * inkBox() finds where the text landed. The cell is QRect(10, 10, 100, 40) in a 120 x 60 image,
 * and the checked points follow from these numbers, so change them together.
 */
#include "widgets/itemviews/labelcell.h"

#include "tests/guitest.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>

namespace {

const QColor fillTop(0, 180, 0);
const QColor fillBottom(0, 0, 180);

QImage cellImage(const QColor &border, const QColor &text)
{
    QImage image(120, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    painter.setFont(font);
    StudioLinearGradient gradient;
    gradient.setColorAt(0.0f, fillTop);
    gradient.setColorAt(1.0f, fillBottom);
    paintLabelCell(&painter, QRect(10, 10, 100, 40), gradient, border, text, QStringLiteral("MM"));
    painter.end();
    return image;
}

// The bounding box of the pixels near `color`.
QRect inkBox(const QImage &image, const QColor &color)
{
    // Starts null, and uniting a null rectangle with a pixel gives that pixel. With no match it
    // stays null, so isValid() is false, which cell() reads as no text.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (guitest::colorsNear(image.pixelColor(x, y), color, 40))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

class TestLabelCell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cell_data()
    {
        QTest::addColumn<QColor>("border");
        QTest::addColumn<QColor>("text");
        // A default QColor is invalid; cell() takes that as no outline or no text to expect.
        QTest::newRow("fill only") << QColor() << QColor();
        QTest::newRow("outline") << QColor(255, 0, 0) << QColor();
        QTest::newRow("text") << QColor() << QColor(Qt::black);
        QTest::newRow("outline and text") << QColor(255, 0, 0) << QColor(Qt::black);
    }
    void cell()
    {
        QFETCH(QColor, border);
        QFETCH(QColor, text);
        const QImage image = cellImage(border, text);
        // The fill runs top to bottom and stays inside the rectangle.
        GUITEST_VERIFY_COLOR(image, QPoint(14, 12), fillTop, 24);
        // Row 47 is about 2.5 of the 40 rows from the end, so a channel is still off by some 180 x
        // 2.5 / 40 = 11, within the tolerance of 24.
        GUITEST_VERIFY_COLOR(image, QPoint(14, 47), fillBottom, 24);
        GUITEST_VERIFY_COLOR(image, QPoint(5, 30), QColor(Qt::white), 0);
        GUITEST_VERIFY_COLOR(image, QPoint(60, 55), QColor(Qt::white), 0);
        if (border.isValid()) {
            GUITEST_VERIFY_COLOR(image, QPoint(10, 30), border, 0);
            GUITEST_VERIFY_COLOR(image, QPoint(60, 10), border, 0);
        } else {
            QVERIFY(!guitest::colorsNear(image.pixelColor(10, 30), QColor(255, 0, 0), 40));
        }
        const QRect ink = inkBox(image, Qt::black);
        QCOMPARE(ink.isValid(), text.isValid());
        if (text.isValid()) {
            // Centred both ways (within the glyphs' own bearings).
            QVERIFY2(qAbs(ink.center().x() - 60) <= 2, qPrintable(QString::number(ink.center().x())));
            QVERIFY2(qAbs(ink.center().y() - 30) <= 3, qPrintable(QString::number(ink.center().y())));
        }
    }
};

TESSARY_GUI_TEST_MAIN(TestLabelCell)
#include "tst_labelcell.moc"
