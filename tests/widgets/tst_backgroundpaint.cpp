/*
 * Checks a widget and a frame that keep their background in an image: when they ask for it to be
 * drawn, when they reuse it and when they drop it. Small subclasses count the calls of
 * paintBackground() and draw a known pattern, and the tests then repaint, resize or invalidate and
 * compare the count, the painted state and the image. Most cases run on both kinds through one
 * table. The rest look at the frame alone, where the image covers the contents and leaves the
 * border out, apart from one that uses the plain widget.
 */
#include "widgets/kernel/backgroundpaint.h"

#include "tests/guitest.h"

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRect>

#include <functional>
#include <memory>

namespace {

// What a test subclass does when asked for its background.
struct Recorder
{
    int calls = 0;
    // When false, backgroundImage() is never called. That call is what brings the image into
    // being, so none exists afterwards.
    bool useImage = true;
    // Fills the whole image unless a test puts in its own drawing.
    std::function<void(QImage *)> draw = [](QImage *image) { image->fill(QColor(200, 30, 30)); };
};

class RecordingWidget : public BackgroundPaintWidget
{
public:
    Recorder recorder;

    void paintBackground() override
    {
        // Counted before anything is drawn, so a call that leaves the image alone counts too.
        ++recorder.calls;
        if (recorder.useImage)
            recorder.draw(backgroundImage());
    }
};

class RecordingFrame : public BackgroundPaintFrame
{
public:
    // A plain box one pixel wide: the contents, and with them the image, are two pixels smaller
    // each way, 38 by 28 for a frame of 40 by 30.
    RecordingFrame()
    {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    }

    Recorder recorder;

    void paintBackground() override
    {
        ++recorder.calls;
        if (recorder.useImage)
            recorder.draw(backgroundImage());
    }
};

// Either kind behind one face, so that one table runs both.
struct Subject
{
    // Owns the object. The two pointers below point into it and are valid only as long as this is.
    std::unique_ptr<QWidget> widget;
    BackgroundPaintDevice *device = nullptr;
    Recorder *recorder = nullptr;
};

Subject makeSubject(bool frame)
{
    Subject subject;
    if (frame) {
        auto *made = new RecordingFrame;
        subject.widget.reset(made);
        // Converted while the concrete type is known; the QWidget pointer kept above could not be
        // assigned to a BackgroundPaintDevice pointer.
        subject.device = made;
        subject.recorder = &made->recorder;
    } else {
        auto *made = new RecordingWidget;
        subject.widget.reset(made);
        subject.device = made;
        subject.recorder = &made->recorder;
    }
    subject.widget->resize(40, 30);
    // Moving the subject out leaves the widget where it is on the heap, so the pointers into it
    // stay good.
    return subject;
}

bool showAndExpose(QWidget *widget)
{
    widget->show();
    return QTest::qWaitForWindowExposed(widget);
}

} // namespace

class TestBackgroundPaint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kinds_data()
    {
        QTest::addColumn<bool>("frame");
        QTest::newRow("widget") << false;
        QTest::newRow("frame") << true;
    }

    // QTest looks for a data slot named after the test, so each test that runs on both kinds has
    // its own, forwarding to the shared table.
    void paintsOncePerImage_data() { kinds_data(); }
    void paintsOncePerImage()
    {
        QFETCH(bool, frame);
        Subject subject = makeSubject(frame);
        QVERIFY(showAndExpose(subject.widget.get()));
        // repaint() paints at once, unlike update(), so together with the paint on showing there
        // are several paints to set against a single drawing.
        subject.widget->repaint();
        subject.widget->repaint();
        QCOMPARE(subject.recorder->calls, 1);
        QVERIFY(subject.device->isBackgroundPainted());
        QVERIFY(subject.device->hasBackgroundImage());
        const QSize expected = frame ? QSize(38, 28) : QSize(40, 30);
        QCOMPARE(subject.device->backgroundImage()->size(), expected);
    }

    void resizeDiscardsTheImage_data() { kinds_data(); }
    void resizeDiscardsTheImage()
    {
        QFETCH(bool, frame);
        Subject subject = makeSubject(frame);
        QVERIFY(showAndExpose(subject.widget.get()));
        subject.widget->repaint();
        QCOMPARE(subject.recorder->calls, 1);
        subject.widget->resize(60, 50);
        // Checked before the next paint: the resize itself drops the image and the painted state.
        QVERIFY(!subject.device->hasBackgroundImage());
        QVERIFY(!subject.device->isBackgroundPainted());
        subject.widget->repaint();
        QCOMPARE(subject.recorder->calls, 2);
        const QSize expected = frame ? QSize(58, 48) : QSize(60, 50);
        QCOMPARE(subject.device->backgroundImage()->size(), expected);
    }

    void resizeBeforeTheFirstPaint_data() { kinds_data(); }
    void resizeBeforeTheFirstPaint()
    {
        QFETCH(bool, frame);
        Subject subject = makeSubject(frame);
        // The widget is never shown, so nothing paints. The test asks hasBackgroundImage(), as
        // backgroundImage() would create the image that must not be there.
        subject.widget->resize(70, 20);
        QCOMPARE(subject.recorder->calls, 0);
        QVERIFY(!subject.device->hasBackgroundImage());
        QVERIFY(!subject.device->isBackgroundPainted());
        QCOMPARE(subject.widget->size(), QSize(70, 20));
    }

    // A background that never asks for the image is drawn once; only
    // invalidateBackground asks again, since a resize without an image keeps
    // the painted state.
    void withoutImageOnlyInvalidationRepaints_data() { kinds_data(); }
    void withoutImageOnlyInvalidationRepaints()
    {
        QFETCH(bool, frame);
        Subject subject = makeSubject(frame);
        subject.recorder->useImage = false;
        QVERIFY(showAndExpose(subject.widget.get()));
        subject.widget->repaint();
        QCOMPARE(subject.recorder->calls, 1);
        // With no image to discard, the resize leaves the painted state set and the next repaint
        // draws nothing new.
        subject.widget->resize(50, 45);
        subject.widget->repaint();
        QCOMPARE(subject.recorder->calls, 1);
        QVERIFY(subject.device->isBackgroundPainted());
        subject.device->invalidateBackground();
        subject.widget->repaint();
        QCOMPARE(subject.recorder->calls, 2);
        QVERIFY(!subject.device->hasBackgroundImage());
    }

    // Invalidation keeps the image: the next paint draws into the same one.
    void invalidationKeepsTheImage()
    {
        RecordingWidget widget;
        widget.resize(20, 20);
        QVERIFY(showAndExpose(&widget));
        widget.repaint();
        // Keeps the address. After the invalidation the same object has to come back, not an equal
        // copy.
        const QImage *first = widget.backgroundImage();
        widget.invalidateBackground();
        QVERIFY(!widget.isBackgroundPainted());
        widget.repaint();
        QCOMPARE(widget.recorder.calls, 2);
        QCOMPARE(widget.backgroundImage(), first);
        // Discarding goes further than invalidating: the image goes along with the painted state.
        widget.discardBackground();
        QVERIFY(!widget.hasBackgroundImage());
        QVERIFY(!widget.isBackgroundPainted());
    }

    void borderOnlyPaintDrawsNoBackground()
    {
        RecordingFrame frame;
        frame.resize(40, 30);
        QVERIFY(showAndExpose(&frame));
        frame.repaint();
        QCOMPARE(frame.recorder.calls, 1);
        // Needed for the test to say anything: with the background still marked as painted, no
        // repaint would ask for it in any case.
        frame.invalidateBackground();
        // The frame's top line, then its right column at x 39. Neither touches the contents, which
        // start at (1, 1).
        frame.repaint(QRect(0, 0, 40, 1));
        frame.repaint(QRect(39, 0, 1, 30));
        QCOMPARE(frame.recorder.calls, 1);
        QVERIFY(!frame.isBackgroundPainted());
        // Two by two pixels from the corner include (1, 1), the first pixel of the contents, and
        // that is enough to ask for the background.
        frame.repaint(QRect(0, 0, 2, 2));
        QCOMPARE(frame.recorder.calls, 2);
    }

    // The image covers exactly the contents rectangle: its first pixel on
    // the contents' first pixel, its last on the contents' last, and the
    // border stays the frame's.
    void imageSitsOnTheContents()
    {
        RecordingFrame frame;
        frame.resize(20, 16);
        QPalette palette = frame.palette();
        // A black border differs from the red, blue and grey of the image, so any image pixel that
        // strays onto it is noticed.
        palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
        frame.setPalette(palette);
        // Red along the top and left, then blue along the bottom and right. An image shifted or
        // cut by a single pixel would lose one of these lines.
        frame.recorder.draw = [](QImage *image) {
            image->fill(QColor(200, 200, 200));
            QPainter painter(image);
            painter.fillRect(0, 0, image->width(), 1, QColor(255, 0, 0));
            painter.fillRect(0, 0, 1, image->height(), QColor(255, 0, 0));
            painter.fillRect(0, image->height() - 1, image->width(), 1, QColor(0, 0, 255));
            painter.fillRect(image->width() - 1, 0, 1, image->height(), QColor(0, 0, 255));
        };
        QCOMPARE(frame.contentsRect(), QRect(1, 1, 18, 14));
        const QImage shot = frame.grab().toImage();
        GUITEST_VERIFY_COLOR(shot, QPoint(1, 1), QColor(255, 0, 0), 0);
        GUITEST_VERIFY_COLOR(shot, QPoint(1, 8), QColor(255, 0, 0), 0);
        GUITEST_VERIFY_COLOR(shot, QPoint(10, 1), QColor(255, 0, 0), 0);
        GUITEST_VERIFY_COLOR(shot, QPoint(10, 8), QColor(200, 200, 200), 0);
        GUITEST_VERIFY_COLOR(shot, QPoint(18, 8), QColor(0, 0, 255), 0);
        GUITEST_VERIFY_COLOR(shot, QPoint(10, 14), QColor(0, 0, 255), 0);
        // Image pixel (17, 13), the last one of 18 by 14, lands here after the one-pixel border.
        GUITEST_VERIFY_COLOR(shot, QPoint(18, 14), QColor(0, 0, 255), 0);
        // The border is the frame's own.
        for (const QPoint border : {QPoint(0, 0), QPoint(0, 8), QPoint(10, 0), QPoint(19, 8), QPoint(10, 15)})
            QVERIFY2(shot.pixelColor(border) != QColor(255, 0, 0) && shot.pixelColor(border) != QColor(0, 0, 255)
                         && shot.pixelColor(border) != QColor(200, 200, 200),
                     qPrintable(shot.pixelColor(border).name()));
    }

    // Pixels the background leaves alone show what lies under the widget,
    // never leftover memory.
    void imageStartsTransparent()
    {
        {
            // Leave bright memory behind for the next image to land on.
            QImage litter(18, 14, QImage::Format_ARGB32_Premultiplied);
            // The same size and bytes per pixel as an image for the frame's 18 by 14 contents, and
            // freed just before that is made, so its memory is likely to be reused.
            litter.fill(QColor(255, 255, 0));
        }
        RecordingFrame frame;
        frame.resize(20, 16);
        QPalette palette = frame.palette();
        palette.setColor(QPalette::Window, QColor(10, 150, 10));
        frame.setPalette(palette);
        // Draws only the 3 by 3 corner; everything else in the image is as it was created.
        frame.recorder.draw = [](QImage *image) {
            QPainter painter(image);
            painter.fillRect(0, 0, 3, 3, QColor(255, 0, 0));
        };
        const QImage shot = frame.grab().toImage();
        const QImage *image = frame.backgroundImage();
        // Outside that corner each pixel must be 0, fully transparent, and not the yellow left
        // behind.
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x)
                if (x >= 3 || y >= 3)
                    QCOMPARE(image->pixel(x, y), 0u);
        // Image pixel (1, 1), inside the red corner. The two points after it lie outside the
        // corner and show the window colour through the transparent image.
        GUITEST_VERIFY_COLOR(shot, QPoint(2, 2), QColor(255, 0, 0), 0);
        GUITEST_VERIFY_COLOR(shot, QPoint(10, 8), QColor(10, 150, 10), 0);
        GUITEST_VERIFY_COLOR(shot, QPoint(18, 14), QColor(10, 150, 10), 0);
    }
};

TESSARY_GUI_TEST_MAIN(TestBackgroundPaint)

#include "tst_backgroundpaint.moc"
