/*
 * Drives PrintPreviewDialog and its PreviewWidget with a fake document and checks both what the
 * user sees and what the document is told. PageDocument keeps the context it receives and the
 * pages it is asked to print, so a test can compare them with the widget's own geometry. Paging
 * tests go in through the page number, scroll bar, buttons, keys or wheel and then read the
 * current page. Geometry tests detach the preview, resize it and paint it by hand, clearing the
 * record of printed pages first when they count them. Page numbers start at zero, while the label
 * counts from one.
 */
#include "widgets/printing/printinterface.h"
#include "widgets/printing/printpreviewdialog.h"

#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "tests/guitest.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPaintDevice>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTransform>
#include <QVector>
#include <QWheelEvent>

#include <cmath>
#include <memory>

namespace {

// A document of a chosen number of pages that records what the driver hands
// it and fills the printable area of each page it prints.
class PageDocument : public PrintInterface
{
public:
    explicit PageDocument(int pages) : m_pages(pages) {}

    // The painter and its device are looked at only here, while measuring. A missing or inactive
    // painter leaves the resolution at 0 instead of being dereferenced.
    void beginPrinting(PrintContext &context) override
    {
        beganWithActivePainter = context.painter && context.painter->isActive();
        measuringDpiX = beganWithActivePainter ? context.painter->device()->logicalDpiX() : 0;
        beganPageWidth = context.pageWidth;
        beganPageHeight = context.pageHeight;
    }
    // Copies the context, painter pointer included. printPage() later draws through that pointer,
    // so the painter has to stay alive as long as pages may be printed.
    void setPageLayout(const PrintContext &context) override { layout = context; }
    int pageCount() override { return m_pages; }
    void printPage(int page) override
    {
        // Recorded before the painter is checked, so a call without an active painter still counts
        // as a printed page.
        printed.append(page);
        QPainter *painter = layout.painter;
        if (!painter || !painter->isActive())
            return;
        paintedOn = painter->device();
        // Taken before anything is drawn, this is the scale and offset that the preview set up for
        // the page. sheetShape() compares its factors with its own calculation.
        transform = painter->transform();
        // Fills from the origin and not from deviceRect's corner. The black therefore lands in the
        // printable area only if the caller has already moved the painter to that corner.
        painter->fillRect(QRect(QPoint(0, 0), layout.deviceRect.size()), Qt::black);
    }
    void endPrinting() override {}

    bool beganWithActivePainter = false;
    int measuringDpiX = 0;
    int beganPageWidth = 0;
    int beganPageHeight = 0;
    PrintContext layout;
    // Zero-based pages in the order of the calls, with repeats kept. One entry after a grab thus
    // means that painting printed the page exactly once.
    QVector<int> printed;
    // Stays null until a page is printed with an active painter, and is used only to compare
    // addresses.
    const QPaintDevice *paintedOn = nullptr;
    QTransform transform;

private:
    int m_pages;
};

struct ButtonStates
{
    bool first, previous, next, last;
};

// The four margins differ, so swapping two sides would change the expected rectangles. Size and
// orientation go in unchecked, which lets tests pass damaged codes.
PrintSettings settingsFor(int pageSize, int orientation)
{
    PrintSettings settings;
    settings.pageSize = pageSize;
    settings.orientation = orientation;
    settings.leftMargin = 20;
    settings.rightMargin = 10;
    settings.topMargin = 25;
    settings.bottomMargin = 15;
    return settings;
}

// Sends a wheel event to the centre of the widget with no pixel delta, only an angle delta, where
// 120 is one notch of a common mouse. sendEvent() delivers it before returning, so the caller can
// check the page at once.
void turnWheel(QWidget *widget, QPoint delta)
{
    const QPointF position(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(position, widget->mapToGlobal(position), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// Takes the preview out of the dialog's layout, so that it keeps the size a
// test gives it; destroy it before the dialog.
std::unique_ptr<PreviewWidget> detachedPreview(PrintPreviewDialog &dialog)
{
    // From here the caller owns the widget. Clearing the parent removes it from the dialog's
    // children, otherwise both the dialog and the unique_ptr would delete it. A local declared
    // after the dialog is destroyed first, which gives the required order.
    std::unique_ptr<PreviewWidget> preview(dialog.previewWidget());
    preview->setParent(nullptr);
    return preview;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. Column names and types there must match the QFETCH lines. Tests declare
// the document before the dialog, so it outlives the dialog that holds its address. As the class
// sits in a .cpp file, its moc output is included at the end.
class TestPrintPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // "page" is the number asked for and "shown" the page that must result, both zero-based. The
    // label is one higher: page 1 of three reads "Page 2 of 3".
    void pageControls_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        QTest::addColumn<bool>("last");
        QTest::newRow("one page") << 1 << 0 << 0 << "Page 1 of 1" << false << false << false << false;
        QTest::newRow("first of three") << 3 << 0 << 0 << "Page 1 of 3" << false << false << true << true;
        QTest::newRow("middle of three") << 3 << 1 << 1 << "Page 2 of 3" << true << true << true << true;
        QTest::newRow("last of three") << 3 << 2 << 2 << "Page 3 of 3" << true << true << false << false;
        // An empty document still rests on page 0, so the label reads "Page 1 of 0" and no button
        // is enabled.
        QTest::newRow("no pages") << 0 << 0 << 0 << "Page 1 of 0" << false << false << false << false;
        // Numbers outside the document are pulled to the nearest page: 7 becomes 2 and -5 becomes
        // 0.
        QTest::newRow("beyond the last") << 3 << 7 << 2 << "Page 3 of 3" << true << true << false << false;
        QTest::newRow("below the first") << 3 << -5 << 0 << "Page 1 of 3" << false << false << true << true;
        // With no pages the last page would be -1. The lower limit has to win, so that 4 ends at
        // 0.
        QTest::newRow("no pages, asked for 4") << 0 << 4 << 0 << "Page 1 of 0" << false << false << false << false;
    }
    void pageControls()
    {
        QFETCH(int, pages);
        QFETCH(int, page);
        QFETCH(int, shown);
        QFETCH(QString, label);
        QFETCH(bool, first);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        QFETCH(bool, last);
        PageDocument document(pages);
        PrintPreviewDialog dialog(&document, nullptr, settingsFor(0, 0));
        // Start elsewhere so that the page asked for is a change.
        dialog.setPageNumber(1);
        dialog.setPageNumber(page);
        QCOMPARE(dialog.currentPage(), shown);
        // The scroll bar holds the same zero-based number as the dialog, and the two must not
        // drift apart whichever one was changed.
        QCOMPARE(dialog.previewWidget()->scrollBar()->value(), shown);
        QCOMPARE(dialog.pageLabel()->text(), label);
        QCOMPARE(dialog.firstButton()->isEnabled(), first);
        QCOMPARE(dialog.previousButton()->isEnabled(), previous);
        QCOMPARE(dialog.nextButton()->isEnabled(), next);
        QCOMPARE(dialog.lastButton()->isEnabled(), last);
    }

    void construction()
    {
        PageDocument document(3);
        PrintPreviewDialog dialog(&document, nullptr, settingsFor(0, 0));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Preview"));
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.currentPage(), 0);
        QCOMPARE(dialog.pageLabel()->text(), QStringLiteral("Page 1 of 3"));
        QCOMPARE(dialog.firstButton()->text(), QStringLiteral("&First"));
        QCOMPARE(dialog.previousButton()->text(), QStringLiteral("&Previous"));
        QCOMPARE(dialog.nextButton()->text(), QStringLiteral("&Next"));
        QCOMPARE(dialog.lastButton()->text(), QStringLiteral("&Last"));
        for (QToolButton *button : {dialog.firstButton(), dialog.previousButton(), dialog.nextButton(),
                                    dialog.lastButton()}) {
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            QVERIFY(button->autoRaise());
            QVERIFY(!button->icon().isNull());
            QVERIFY(button->toolTip().isEmpty());
        }
        // First and last reach their page with one click, so only the two stepping buttons repeat
        // while held.
        QVERIFY(dialog.previousButton()->autoRepeat());
        QVERIFY(dialog.nextButton()->autoRepeat());
        QVERIFY(!dialog.firstButton()->autoRepeat());
        QVERIFY(!dialog.lastButton()->autoRepeat());
        QScrollBar *bar = dialog.previewWidget()->scrollBar();
        // Three pages are the values 0 to 2, so the maximum is one less than the page count.
        QCOMPARE(bar->maximum(), 2);
        QCOMPARE(bar->pageStep(), 1);
        QCOMPARE(dialog.previewWidget()->sizeHint(), QSize(500, 580));
        QVERIFY(dialog.previewWidget()->minimumSize() == QSize(100, 100));

        // The document measured itself with an active painter of the
        // preview's resolution, with the page of the settings.
        QVERIFY(document.beganWithActivePainter);
        // The document must measure at the resolution it will be painted at, or its page breaks
        // would not fit the sheet.
        QCOMPARE(document.measuringDpiX, dialog.previewWidget()->logicalDpiX());
        QCOMPARE(document.beganPageWidth, 210);
        QCOMPARE(document.beganPageHeight, 297);
        const PrintContext &layout = document.layout;
        // The printable area in millimetres: the A4 page less its margins, 210 - (20 + 10) = 180
        // wide and 297 - (25 + 15) = 257 high, starting at the left and top margins.
        QCOMPARE(layout.pageRect, QRect(20, 25, 210 - 30, 297 - 40));
        // Pixels per millimetre, from 25.4 mm to the inch. At 96 dpi this is about 3.78, so the
        // left margin of 20 mm gives 75.6 and is cut to 75, and the width of 180 mm gives 680.
        // Each number is truncated on its own.
        const double dpmm = dialog.previewWidget()->logicalDpiX() / 25.4;
        QCOMPARE(layout.deviceRect, QRect(int(20 * dpmm), int(25 * dpmm), int(180 * dpmm), int(257 * dpmm)));
        // QCOMPARE needs the same type on both sides, hence the casts to the base class pointers.
        QCOMPARE(layout.deviceMetrics, static_cast<const QPaintDevice *>(dialog.previewWidget()));
        QCOMPARE(layout.printInterface, static_cast<PrintInterface *>(&document));
        // Outside painting the context carries a painter that is not active. That is the case
        // printPage() guards against.
        QVERIFY(layout.painter && !layout.painter->isActive());
    }

    void scrollBarSetsPage()
    {
        PageDocument document(5);
        PrintPreviewDialog dialog(&document, nullptr, settingsFor(0, 0));
        // The opposite direction to pageControls(): the bar moves first and the dialog has to
        // follow.
        dialog.previewWidget()->scrollBar()->setValue(3);
        QCOMPARE(dialog.currentPage(), 3);
        QCOMPARE(dialog.pageLabel()->text(), QStringLiteral("Page 4 of 5"));
    }

    // "button" is an index into the array built in buttons(): 0 first, 1 previous, 2 next, 3 last.
    // In each row the start differs from the expected page, so a click that does nothing fails.
    void buttons_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("expected");
        QTest::newRow("next") << 1 << 2 << 2;
        QTest::newRow("previous") << 3 << 1 << 2;
        QTest::newRow("first") << 3 << 0 << 0;
        QTest::newRow("last") << 1 << 3 << 4;
    }
    void buttons()
    {
        QFETCH(int, start);
        QFETCH(int, button);
        QFETCH(int, expected);
        PageDocument document(5);
        PrintPreviewDialog dialog(&document, nullptr, settingsFor(0, 0));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.setPageNumber(start);
        // The order has to match the indexes used in buttons_data().
        QToolButton *buttons[] = {dialog.firstButton(), dialog.previousButton(), dialog.nextButton(),
                                  dialog.lastButton()};
        QTest::mouseClick(buttons[button], Qt::LeftButton);
        QCOMPARE(dialog.currentPage(), expected);
    }

    void keys_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        // The cast matters: the column was declared as int, and Qt Test rejects a value of another
        // type such as the key enumeration.
        QTest::newRow("page down") << 1 << int(Qt::Key_PageDown) << 2;
        // Paging stops at the ends and does not wrap round: page 4 is the last of five.
        QTest::newRow("page down at the end") << 4 << int(Qt::Key_PageDown) << 4;
        QTest::newRow("page up") << 3 << int(Qt::Key_PageUp) << 2;
        QTest::newRow("page up at the start") << 0 << int(Qt::Key_PageUp) << 0;
        QTest::newRow("home") << 3 << int(Qt::Key_Home) << 0;
        QTest::newRow("end") << 1 << int(Qt::Key_End) << 4;
    }
    void keys()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        PageDocument document(5);
        PrintPreviewDialog dialog(&document, nullptr, settingsFor(0, 0));
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.setPageNumber(start);
        // The key is sent to the dialog itself, so paging must work without the preview having
        // been clicked first.
        QTest::keyClick(&dialog, Qt::Key(key));
        QCOMPARE(dialog.currentPage(), expected);
    }

    void wheel_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<int>("expected");
        // A negative vertical angle turns forward, a positive one back.
        QTest::newRow("towards the user") << 1 << QPoint(0, -120) << 2;
        QTest::newRow("away from the user") << 2 << QPoint(0, 120) << 1;
        // One event turns one page whatever its size: -15, an eighth of a notch, moves as far as
        // -120.
        QTest::newRow("small step") << 1 << QPoint(0, -15) << 2;
        // Only the vertical part counts, so a purely sideways turn leaves the page alone.
        QTest::newRow("horizontal") << 1 << QPoint(-120, 0) << 1;
    }
    void wheel()
    {
        QFETCH(int, start);
        QFETCH(QPoint, delta);
        QFETCH(int, expected);
        PageDocument document(4);
        PrintPreviewDialog dialog(&document, nullptr, settingsFor(0, 0));
        dialog.setPageNumber(start);
        // Sent to the dialog and not to the preview. Direct delivery needs no visible window.
        turnWheel(&dialog, delta);
        QCOMPARE(dialog.currentPage(), expected);
    }

    void repeatWhileHeld_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::newRow("next") << true;
        QTest::newRow("previous") << false;
    }
    // Holds a stepping button down until the page has moved by three, then checks that letting go
    // stops it. Forty pages leave enough room that the end of the document is not what stops the
    // paging.
    void repeatWhileHeld()
    {
        QFETCH(bool, forward);
        PageDocument document(40);
        PrintPreviewDialog dialog(&document, nullptr, settingsFor(0, 0));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.setPageNumber(forward ? 0 : 39);
        QToolButton *button = forward ? dialog.nextButton() : dialog.previousButton();
        // Shorter times than the defaults, to keep the test quick. They have to be set before the
        // press, which starts the timer.
        button->setAutoRepeatDelay(50);
        button->setAutoRepeatInterval(20);
        QTest::mousePress(button, Qt::LeftButton);
        const int start = dialog.currentPage();
        // Keeps running the event loop while it waits, as the repeat timer could not fire
        // otherwise.
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(dialog.currentPage() - start) >= 3, 5000);
        QTest::mouseRelease(button, Qt::LeftButton);
        // Read after the release, because releasing the mouse over a button is itself a click and
        // turns one more page.
        const int stopped = dialog.currentPage();
        // Longer than the delay of 50 ms plus several intervals of 20 ms, so a timer that was
        // still running would show.
        QTest::qWait(150);
        QCOMPARE(dialog.currentPage(), stopped);
    }

    // The sheet keeps the page's proportion in any widget, lies as the
    // orientation says, and the document paints scaled into it.
    void sheetShape_data()
    {
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("widget");
        QTest::addColumn<bool>("wide");
        QTest::newRow("A4 portrait") << 0 << 0 << QSize(500, 580) << false;
        QTest::newRow("A4 landscape") << 0 << 1 << QSize(500, 580) << true;
        QTest::newRow("A4 landscape tall widget") << 0 << 1 << QSize(200, 700) << true;
        QTest::newRow("A4 portrait flat widget") << 0 << 0 << QSize(900, 200) << false;
        QTest::newRow("Letter landscape") << 2 << 1 << QSize(640, 480) << true;
        // Size 28 is wider than it is tall to begin with. Orientation 1 swaps the sides instead of
        // forcing the long one across, so its landscape sheet stands upright.
        QTest::newRow("Ledger portrait") << 28 << 0 << QSize(640, 480) << true;
        QTest::newRow("Ledger landscape") << 28 << 1 << QSize(640, 480) << false;
        // A code that names no paper must still give a usable page, turned as the orientation
        // says.
        QTest::newRow("damaged size 99") << 99 << 0 << QSize(500, 580) << false;
        QTest::newRow("damaged size -1") << -1 << 1 << QSize(500, 580) << true;
    }
    void sheetShape()
    {
        QFETCH(int, pageSize);
        QFETCH(int, orientation);
        QFETCH(QSize, widget);
        QFETCH(bool, wide);
        PageDocument document(3);
        PrintPreviewDialog dialog(&document, nullptr, settingsFor(pageSize, orientation));
        dialog.setPageNumber(1);
        const auto owner = detachedPreview(dialog);
        PreviewWidget *preview = owner.get();
        preview->resize(widget);
        const PrintContext &context = preview->printContext();
        QVERIFY(context.pageWidth > 0 && context.pageHeight > 0);
        const QRect sheet = preview->sheetRect();
        QVERIFY(!sheet.isNull());
        QCOMPARE(sheet.width() > sheet.height(), wide);
        // dw = W x dh / H, truncated.
        const qint64 across = qint64(sheet.width()) * context.pageHeight;
        const qint64 down = qint64(sheet.height()) * context.pageWidth;
        // Checks the truncated division without dividing: dw is W x dh / H rounded down exactly
        // when dw x H <= dh x W < dw x H + H. For A4 and a sheet 500 high, 105000 / 297 gives 353,
        // and 104841 <= 105000 < 105138 holds.
        QVERIFY(across <= down && down < across + context.pageHeight);
        // QRect::bottom() is the last row inside the rectangle, so it must be below the height,
        // not equal to it.
        QVERIFY(sheet.top() >= 0 && sheet.bottom() < preview->height());

        document.printed.clear();
        // The grab also delivers the pending resize to a widget that was never shown, so the
        // scroll bar's position is read only afterwards.
        const QImage image = preview->grab().toImage();
        QVERIFY(sheet.right() < preview->scrollBar()->x());
        QCOMPARE(document.printed, QVector<int>{1});
        // A painter opened on a widget reports that widget as its device even while a grab
        // redirects the drawing into a pixmap.
        QCOMPARE(document.paintedOn, static_cast<const QPaintDevice *>(preview));
        // The sheet less one pixel on each side, turned into millimetres and divided by the page
        // width. At 96 dpi an A4 page is 793.7 pixels wide, so a sheet of 353 gives 351 / 793.7,
        // about 0.442. Both directions must use this one factor, or the page would be distorted.
        const double scale = (sheet.width() - 2) / (preview->logicalDpiX() / 25.4) / context.pageWidth;
        QVERIFY(std::abs(document.transform.m11() - scale) < 1e-9);
        QVERIFY(std::abs(document.transform.m22() - scale) < 1e-9);
        // The printable area came out black, scaled into the sheet; outside
        // it the sheet stays white.
        const double dx = sheet.left() + 1 + context.deviceRect.left() * scale;
        const double dy = sheet.top() + 1 + context.deviceRect.top() * scale;
        // The middle of the printable area in widget pixels: the scaled corner plus half the
        // scaled size.
        const QPoint inside(int(dx + context.deviceRect.width() * scale / 2),
                            int(dy + context.deviceRect.height() * scale / 2));
        GUITEST_VERIFY_COLOR(image, inside, QColor(Qt::black), 8);
        // Two pixels in from the corner is past the edge of the sheet but still within the
        // margins, which the document does not fill.
        GUITEST_VERIFY_COLOR(image, QPoint(sheet.left() + 2, sheet.top() + 2), QColor(Qt::white), 8);
        // The shadow lines along the right and bottom edges.
        GUITEST_VERIFY_COLOR(image, QPoint(sheet.right(), sheet.center().y()), QColor(Qt::black), 8);
        GUITEST_VERIFY_COLOR(image, QPoint(sheet.center().x(), sheet.bottom()), QColor(Qt::black), 8);
    }

    // Widgets too small for a sheet and contexts without a page paint the
    // background only.
    void nothingToDraw_data()
    {
        QTest::addColumn<QSize>("widget");
        QTest::addColumn<bool>("emptyContext");
        QTest::newRow("1x1") << QSize(1, 1) << false;
        QTest::newRow("narrower than the bar") << QSize(12, 300) << false;
        QTest::newRow("20 high") << QSize(300, 20) << false;
        QTest::newRow("no page size") << QSize(300, 300) << true;
    }
    void nothingToDraw()
    {
        QFETCH(QSize, widget);
        QFETCH(bool, emptyContext);
        PageDocument document(2);
        PrintPreviewDialog dialog(&document, nullptr, settingsFor(0, 0));
        const auto owner = detachedPreview(dialog);
        PreviewWidget *preview = owner.get();
        // Lifts the preview's minimum of 100 x 100, which would otherwise keep the resize from
        // reaching sizes such as 1 x 1.
        preview->setMinimumSize(0, 0);
        preview->resize(widget);
        // A default context has no page size, so there is no proportion to fit. The widget of 300
        // x 300 has room for a sheet, so the context alone must prevent it.
        if (emptyContext)
            preview->setPrintContext(PrintContext());
        document.printed.clear();
        // Left unfilled, since its pixels are not compared. It only gives the widget something to
        // render into.
        QImage image(widget, QImage::Format_ARGB32);
        preview->render(&image);
        QCOMPARE(preview->sheetRect(), QRect());
        QVERIFY(document.printed.isEmpty());
        // The overload that takes a size is also asked about an empty area, independent of the
        // row.
        QCOMPARE(preview->sheetRect(QSize(0, 0), 0), QRect());
    }

    // The dialog reads the page from the environment; a stored page size
    // without a size of its own previews as A4.
    void pageFromEnvironment_data()
    {
        // "page" is the size in whole millimetres after turning, so landscape rows have the longer
        // side first.
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("page");
        QTest::newRow("A4 portrait") << 0 << 0 << QSize(210, 297);
        QTest::newRow("Legal landscape") << 3 << 1 << QSize(355, 215);
        QTest::newRow("custom") << 30 << 0 << QSize(210, 297);
        QTest::newRow("damaged 99") << 99 << 1 << QSize(297, 210);
    }
    void pageFromEnvironment()
    {
        QFETCH(int, pageSize);
        QFETCH(int, orientation);
        QFETCH(QSize, page);
        // The choices the GUI definitions give the enumerations, here with
        // room for a damaged value far beyond the paper sizes.
        QStringList sizeChoices;
        for (int code = 0; code < 120; ++code)
            sizeChoices.append(QStringLiteral("size %1").arg(code));
        // The settings keep the addresses of these two definitions. They are declared before the
        // settings object and so outlive it even if a failed check returns early.
        PropertyClass sizeDefinition(QStringLiteral("Environment/Printing/Page Size"), PropertyClass::Enumeration, 0);
        sizeDefinition.setChoices(sizeChoices);
        PropertyClass orientationDefinition(QStringLiteral("Environment/Printing/Orientation"),
                                            PropertyClass::Enumeration, 0);
        orientationDefinition.setChoices({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        // Its paths lie in the temporary directory, away from the user's own settings. The code
        // below works through environmentSettings, so this object has to stay alive until the
        // dialog is gone.
        auto settings = std::make_unique<EnvironmentSettings>(
            false, directory.filePath(QStringLiteral("shared")), directory.filePath(QStringLiteral("version")),
            QStringList{QStringLiteral("UTF-8")});
        EnvironmentPropertyValue *size = environmentSettings->setting(QStringLiteral("Environment/Printing/Page Size"));
        EnvironmentPropertyValue *turn = environmentSettings->setting(QStringLiteral("Environment/Printing/Orientation"));
        QVERIFY(size && turn);
        const PropertyClass *sizeOriginal = size->propertyClass();
        const PropertyClass *turnOriginal = turn->propertyClass();
        // The wider definitions go in before the values, so that 99 is a valid choice when it is
        // set.
        size->setDefinition(&sizeDefinition);
        turn->setDefinition(&orientationDefinition);
        size->setValue(pageSize);
        turn->setValue(orientation);
        // Four different values show which margin ended up where. The keys complete the
        // "Environment/Printing/" path.
        const struct
        {
            const char *key;
            int millimetres;
        } margins[] = {{"Left Margin", 11}, {"Right Margin", 12}, {"Top Margin", 13}, {"Bottom Margin", 14}};
        for (const auto &margin : margins)
            environmentSettings->setting(QStringLiteral("Environment/Printing/") + QLatin1String(margin.key))
                ->setValue(margin.millimetres);

        const PrintSettings stored = PrintSettings::fromEnvironment();
        // The damaged code is read back unchanged. Falling back to A4 happens later, when the page
        // size is worked out for the context.
        QCOMPARE(stored.pageSize, pageSize);
        QCOMPARE(stored.orientation, orientation);
        QCOMPARE(stored.leftMargin, 11);
        QCOMPARE(stored.bottomMargin, 14);

        PageDocument document(2);
        {
            // Without a settings argument the dialog takes its page from the environment. The
            // inner scope ends its life before the definitions are put back.
            PrintPreviewDialog dialog(&document);
            const PrintContext &context = dialog.previewWidget()->printContext();
            QCOMPARE(QSize(context.pageWidth, context.pageHeight), page);
            // 23 is the left and right margin together (11 + 12), 27 the top and bottom (13 + 14).
            // An A4 portrait page leaves 187 x 270.
            QCOMPARE(context.pageRect, QRect(11, 13, page.width() - 23, page.height() - 27));
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            // Showing the dialog may already have painted the page, so the record starts afresh
            // for the grab.
            document.printed.clear();
            dialog.previewWidget()->grab();
            QCOMPARE(document.printed, QVector<int>{0});
        }
        // The original definitions go back while the settings object still exists. Only then is it
        // destroyed.
        size->setDefinition(sizeOriginal);
        turn->setDefinition(turnOriginal);
        settings.reset();
    }

    // The bar keeps two pixels of space at the top, right and bottom: 300 - 2 - 2 = 296 high, and
    // with a width of 16 it would start at 400 - 16 - 2 = 382.
    void scrollBarPlacement()
    {
        PageDocument document(2);
        PrintPreviewDialog dialog(&document, nullptr, settingsFor(0, 0));
        const auto owner = detachedPreview(dialog);
        PreviewWidget *preview = owner.get();
        preview->resize(400, 300);
        // Makes the hidden widget process its new size, without which the bar's geometry would be
        // out of date.
        preview->grab();
        QScrollBar *bar = preview->scrollBar();
        QCOMPARE(bar->geometry(), QRect(400 - bar->width() - 2, 2, bar->width(), 296));
        QCOMPARE(bar->width(), preview->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, preview));
    }
};

TESSARY_GUI_TEST_MAIN(TestPrintPreview)
#include "tst_printpreview.moc"
