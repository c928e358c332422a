/*
 * Checks two label widgets by what they paint and what they emit. The painting tests give a label
 * a black-on-white palette, grab it into an image without showing it, and then look for dark
 * columns or compare single pixels. The signal test sends events straight to the widget and counts
 * what signal spies record. The remaining tests set values and read them back, covering size
 * hints, limits on steps and the saved states.
 */
#include "widgets/controls/pixmaplabel.h"
#include "widgets/controls/progresslabel.h"

#include "tests/guitest.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

namespace {

// The leftmost and rightmost columns holding a dark pixel, (-1, -1) if none.
QPair<int, int> darkColumns(const QImage &image)
{
    // -1 stands for "no column yet"; since x only grows, the first hit fixes left and the latest
    // hit ends up in right.
    int left = -1;
    int right = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // Half-way grey is the limit, so faint anti-aliased edges of a glyph do not count as
            // text.
            if (qGray(image.pixel(x, y)) < 128) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
        }
    }
    return {left, right};
}

// Text comes out black under either the Link or the WindowText role, while the background stays
// white, so darkColumns sees the text alone.
void blackOnWhite(QWidget &widget)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Link, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Midlight, Qt::white);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestProgressLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pixmapLabelTextStart_data()
    {
        QTest::addColumn<int>("pixmapWidth");
        QTest::addColumn<int>("textX");
        QTest::newRow("no pixmap") << 0 << 2;
        // The start is the 2-pixel margin, the pixmap and a 4-pixel gap: 2 + 16 + 4 = 22. Without
        // a pixmap the gap goes too, leaving 2.
        QTest::newRow("16-pixel pixmap") << 16 << 22;
    }
    void pixmapLabelTextStart()
    {
        QFETCH(int, pixmapWidth);
        QFETCH(int, textX);
        PixmapLabel label;
        blackOnWhite(label);
        label.resize(200, 20);
        label.setText(QStringLiteral("HHH"));
        if (pixmapWidth > 0) {
            QPixmap pixmap(pixmapWidth, 16);
            pixmap.fill(Qt::white);  // invisible on the background
            label.setPixmap(pixmap);
        }
        // The same text drawn by hand from the expected start.
        QImage expected(200, 20, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, which could pass for dark columns.
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            painter.setFont(label.font());
            painter.setPen(Qt::black);
            painter.drawText(QRect(textX, 0, 200, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("HHH"));
        }
        const QImage image = label.grab().toImage();
        // An H may begin a little right of its drawing position, so the label is compared with
        // drawn text and not with textX itself.
        QCOMPARE(darkColumns(image).first, darkColumns(expected).first);
    }

    void pixmapLabelElides()
    {
        PixmapLabel label;
        blackOnWhite(label);
        label.resize(60, 20);
        // Forty W's are far wider than 60 pixels, which forces the text to be cut.
        label.setText(QString(40, QLatin1Char('W')));
        const QImage image = label.grab().toImage();
        const auto columns = darkColumns(image);
        QVERIFY(columns.first >= 2);
        // Columns run from 0 to 59; a right margin of 2 makes 57 the last one text may touch.
        QVERIFY2(columns.second <= 60 - 1 - 2, qPrintable(QString::number(columns.second)));
        QVERIFY(columns.second > 30);  // something beyond the dots is shown
    }

    void pixmapLabelSignals()
    {
        PixmapLabel label;
        label.setLink(QStringLiteral("ide://open"));
        QSignalSpy highlighted(&label, &PixmapLabel::linkHighlighted);
        QSignalSpy clicked(&label, &PixmapLabel::linkClicked);
        QSignalSpy context(&label, &PixmapLabel::contextMenuRequested);
        // sendEvent delivers at once, so the hover state can be read without running the event
        // loop.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&label, &enter);
        QVERIFY(label.isHovered());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&label, &leave);
        QVERIFY(!label.isHovered());
        QCOMPARE(highlighted.count(), 2);
        QCOMPARE(highlighted.at(0).at(0).toString(), QStringLiteral("ide://open"));
        // Leaving reports a null string, which tells listeners that no link is highlighted any
        // more.
        QVERIFY(highlighted.at(1).at(0).toString().isNull());

        QTest::mouseClick(&label, Qt::RightButton, {}, QPoint(5, 5));
        // The global position differs from the local one, so passing on the wrong one would show
        // in the comparison below.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(105, 205));
        QApplication::sendEvent(&label, &menu);
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(context.count(), 1);
        QCOMPARE(context.at(0).at(0).toPoint(), QPoint(105, 205));

        QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("ide://open"));
    }

    void pixmapLabelSizeHint()
    {
        PixmapLabel label;
        label.setText(QStringLiteral("abc"));
        const QFontMetrics metrics(label.font());
        // The 4 is two side margins of 2.
        QCOMPARE(label.sizeHint(), QSize(metrics.horizontalAdvance(QStringLiteral("abc")) + 4, metrics.lineSpacing()));
        // At 40 pixels the pixmap is meant to be taller than a text line, so it decides the
        // height; the width grows by 16 and the gap of 4.
        label.setPixmap(QPixmap(16, 40));
        QCOMPARE(label.sizeHint(), QSize(metrics.horizontalAdvance(QStringLiteral("abc")) + 16 + 4 + 4, 40));
    }

    void progressBarParts_data()
    {
        QTest::addColumn<int>("progress");
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("remaining");
        // The 100-pixel bar has a 1-pixel frame on both sides, leaving 98. A quarter is 24.5, cut
        // to 24, and the rest is 98 - 24 = 74.
        QTest::newRow("1 of 4") << 1 << 24 << 74;
        QTest::newRow("all") << 4 << 98 << 0;
        QTest::newRow("beyond the total") << 9 << 98 << 0;
    }
    void progressBarParts()
    {
        QFETCH(int, progress);
        QFETCH(int, done);
        QFETCH(int, remaining);
        ProgressLabel label;
        blackOnWhite(label);
        label.resize(300, 20);
        QCOMPARE(label.barWidth(), 100);
        // The total comes first because progress is limited to it, and a new label has a total of
        // 1.
        label.setTotalSteps(4);
        label.setProgress(progress);
        QCOMPARE(label.progress(), std::min(progress, 4));
        const QImage image = label.grab().toImage();
        QCOMPARE(label.doneWidth(), done);
        QCOMPARE(label.remainingWidth(), remaining);
        // The done part's colour reaches the last done pixel; the remaining
        // part starts just after it in another colour.
        const QColor doneColor = image.pixelColor(1, 10);
        // Column 0 is the frame, so for 1 of 4 the done part covers columns 1 to 24 and the
        // remaining part 25 to 98.
        QCOMPARE(image.pixelColor(done, 10), doneColor);
        // With nothing remaining, done + 1 is column 99, which belongs to the frame.
        if (remaining > 0) {
            QVERIFY(image.pixelColor(done + 1, 10) != doneColor);
            QCOMPARE(image.pixelColor(98, 10), image.pixelColor(done + 1, 10));
        }
        // Nothing of the bar beyond its frame.
        QCOMPARE(image.pixelColor(100, 10), QColor(Qt::white));
    }

    void totalStepsRules()
    {
        ProgressLabel label;
        label.resize(300, 20);
        label.setTotalSteps(4);
        label.setProgress(3);
        // Totals of zero or less are ignored and leave both values alone, whereas a smaller valid
        // total pulls progress down with it.
        label.setTotalSteps(0);
        label.setTotalSteps(-2);
        QCOMPARE(label.totalSteps(), 4);
        QCOMPARE(label.progress(), 3);
        label.setTotalSteps(2);
        QCOMPARE(label.progress(), 2);
        label.incrementProgress();
        QCOMPARE(label.progress(), 2);
    }

    void stateStack()
    {
        ProgressLabel label;
        label.resize(300, 20);
        // Popping with nothing pushed returns false and leaves the label at its defaults.
        QVERIFY(!label.popState());
        QCOMPARE(label.totalSteps(), 1);
        label.setTotalSteps(10);
        label.setProgress(3);
        label.setText(QStringLiteral("Copying"));
        label.pushState();
        label.setTotalSteps(50);
        label.setProgress(40);
        label.setText(QStringLiteral("Linking"));
        QVERIFY(label.popState());
        QCOMPARE(label.totalSteps(), 10);
        QCOMPARE(label.progress(), 3);
        QCOMPARE(label.text(), QStringLiteral("Copying"));
        // Progress 3 of 10 is back, yet the done width reads 0: nothing has been painted in this
        // test.
        QCOMPARE(label.doneWidth(), 0);
        QVERIFY(!label.popState());
    }
};

TESSARY_GUI_TEST_MAIN(TestProgressLabel)

#include "tst_progresslabel.moc"
