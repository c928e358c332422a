/*
 * Checks the paper size and source tables, the page setup dialog that lists them, and the preview
 * that draws the chosen sheet. One integer, the paper code, links the three: it is the position in
 * the size table, the index in the size combo box, and the value that dialog and preview hand
 * back. Codes without a table entry are kept as they are but measured as A4. The preview tests
 * work out sheet and margin rectangles for themselves, compare them with sheetRect() and
 * marginRect(), then probe the rendered pixels at those places. Margins are in millimetres, pages
 * in points and the drawing in pixels.
 */
#include "widgets/printing/pagesetupdialog.h"
#include "widgets/printing/papersizes.h"
#include "widgets/inputs/studiocombobox.h"

#include "icons/images.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "tests/guitest.h"

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPalette>
#include <QPixmap>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSize>
#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <QTest>

#include <cstdlib>

namespace {

const QColor pageColour(Qt::white);
// The lightness of 96 lies above the limit of 64 in isDark(), so the shadow is never counted as
// part of an outline or a dotted line.
const QColor shadowColour(96, 96, 96);
const QColor backgroundColour(200, 220, 240);

// Fixes the colours the probes look for, so the results do not depend on the desktop's theme.
QPalette previewPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Base, pageColour);
    palette.setColor(QPalette::Dark, shadowColour);
    palette.setColor(QPalette::Window, backgroundColour);
    palette.setColor(QPalette::WindowText, Qt::black);
    return palette;
}

// A new QImage has undefined contents; filling it first gives pixels the widget leaves alone the
// background colour.
QImage rendered(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(backgroundColour);
    widget.render(&image);
    return image;
}

// The drawn page of the preview computed from the dialog's arithmetic:
// (W, H) the page in points as it lies, (w, h) the widget.
QRect expectedSheet(int pageWidth, int pageHeight, int width, int height)
{
    // The longer side gets the widget's length less 10 pixels at each end, and the other follows
    // from the page's ratio. A4 lying down, 842 x 595, in 300 x 300 gives dw = 280, dh = 280 * 595
    // / 842 = 197 and top = (300 - 197) / 2 = 51. Multiplying before dividing matters, as the
    // integer quotient 595 / 842 alone would be 0.
    if (pageWidth > pageHeight) {
        const int dw = width - 20;
        const int dh = dw * pageHeight / pageWidth;
        return QRect(10, (height - dh) / 2, dw, dh);
    }
    // Upright and square pages are fitted by height. In a widget of 400 x 200, A4 gets dh = 180,
    // dw = 180 * 595 / 842 = 127 and left = (400 - 127) / 2 = 136. Width is not limited here, so a
    // widget much narrower than it is high would give a sheet wider than the widget.
    const int dh = height - 20;
    const int dw = dh * pageWidth / pageHeight;
    return QRect((width - dw) / 2, 10, dw, dh);
}

bool isDark(const QImage &image, QPoint point)
{
    return QColor(image.pixel(point)).lightness() < 64;
}

// The dark pixels on a vertical run of the image.
int darkInColumn(const QImage &image, int x, int top, int bottom)
{
    // Both ends are included, and a bottom above the top counts nothing.
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        count += isDark(image, QPoint(x, y)) ? 1 : 0;
    return count;
}

// Brings images to one pixel format, since QImage's comparison takes the format into account as
// well as the pixels.
QImage iconImage(const QIcon &icon, QSize size)
{
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The tab-focusable widgets after `from` in the focus chain, up to `count`.
QStringList tabChain(QWidget *from, int count)
{
    QStringList names;
    QWidget *widget = from;
    // The focus chain is a ring, so coming back to `from` ends the walk and the list may then be
    // shorter than `count`. The guard limits the walk to 500 steps should the ring not lead back
    // to `from`.
    for (int guard = 0; names.size() < count && guard < 500; ++guard) {
        widget = widget->nextInFocusChain();
        if (widget == from)
            break;
        // A spin box's line edit takes the focus for its box.
        if (!widget->focusProxy() && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(from->window()))
            names.append(widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName());
    }
    return names;
}

} // namespace

// Tests that need a dialog or a preview build their own, so no setting carries over from one to
// the next.
class TestPageSetup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The position of a row is its paper code: A4 is 0, Legal 3, Ledger 28, Tabloid 29. Other
    // tests here use such numbers directly, so a row put in the middle would shift the codes they
    // rely on.
    void paperTable_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("points");
        QTest::addColumn<QSize>("millimetres");
        // Points and millimetres are both listed because neither can be computed from the other
        // exactly: Letter's 215 mm would come to 609 points, not the 612 of the table.
        const struct
        {
            const char *name;
            int pw, ph, mw, mh;
        } rows[] = {
            {"A4", 595, 842, 210, 297},          {"B5 (JIS)", 499, 709, 176, 250},
            {"Letter", 612, 792, 215, 279},      {"Legal", 612, 1008, 215, 355},
            {"Executive", 540, 720, 190, 254},   {"A0", 2384, 3370, 841, 1189},
            {"A1", 1684, 2384, 594, 841},        {"A2", 1191, 1684, 420, 594},
            {"A3", 842, 1191, 297, 420},         {"A5", 420, 595, 148, 210},
            {"A6", 298, 420, 105, 148},          {"A7", 210, 298, 74, 105},
            {"A8", 147, 210, 52, 74},            {"A9", 105, 147, 37, 52},
            {"B0", 2835, 4008, 1000, 1414},      {"B1", 2004, 2835, 707, 1000},
            {"B10", 88, 125, 31, 44},            {"B2", 1417, 2004, 500, 707},
            {"B3", 1001, 1417, 353, 500},        {"B4", 709, 1001, 250, 353},
            {"B6", 354, 499, 125, 176},          {"B7", 249, 354, 88, 125},
            {"B8", 176, 249, 62, 88},            {"B9", 125, 176, 44, 62},
            {"Envelope C5", 462, 649, 163, 229}, {"Envelope #10", 298, 683, 105, 241},
            {"Envelope DL", 312, 624, 110, 220}, {"Folio", 595, 935, 210, 330},
            {"Ledger", 1225, 791, 432, 279},     {"Tabloid", 791, 1225, 279, 432},
        };
        int code = 0;
        for (const auto &row : rows) {
            // The code leads the row's name, as in "3 Legal", so a failure names the entry at
            // once.
            QTest::addRow("%d %s", code, row.name)
                << code << QString::fromLatin1(row.name) << QSize(row.pw, row.ph) << QSize(row.mw, row.mh);
            ++code;
        }
    }
    void paperTable()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QFETCH(QSize, points);
        QFETCH(QSize, millimetres);
        QCOMPARE(paperSizeName(code), name);
        QCOMPARE(paperSize(code).points, points);
        QCOMPARE(paperSize(code).millimetres, millimetres);
        // A code in the table stands for itself; the fallback to A4 must not touch it.
        QCOMPARE(sizedPaperCode(code), code);
    }

    // The sizes the toolkit knows, looked up by its key for the name.
    void agreesWithToolkit_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("toolkitKey");
        // How many points each side may differ. One point covers rounding, such as Ledger's 1225
        // against 17 inches * 72 = 1224. The Executive row needs the key that spells out its
        // inches, because 540 x 720 points is 7.5 x 10 in.
        QTest::addColumn<int>("tolerance");
        const struct
        {
            int code;
            const char *key;
            int tolerance;
        } rows[] = {
            {0, "A4", 1}, {2, "Letter", 1}, {3, "Legal", 1}, {4, "Executive.7.5x10in", 1},
            {5, "A0", 1}, {6, "A1", 1}, {7, "A2", 1}, {8, "A3", 1}, {9, "A5", 1}, {10, "A6", 1},
            {11, "A7", 1}, {12, "A8", 1}, {13, "A9", 1}, {14, "ISOB0", 1}, {15, "ISOB1", 1},
            {16, "ISOB10", 1}, {17, "ISOB2", 1}, {18, "ISOB3", 1}, {19, "ISOB4", 1}, {20, "ISOB6", 1},
            {21, "ISOB7", 1}, {22, "ISOB8", 1}, {23, "ISOB9", 1}, {25, "Env10", 1}, {26, "EnvDL", 1},
            {27, "Folio", 1}, {29, "Tabloid", 1},
            // Deliberate differences of the table:
            // "B5 (JIS)" carries the ISO B5 size (176 x 250 mm), not the
            // JIS one (182 x 257 mm).
            {1, "ISOB5", 1},
            // Ledger is stored wider than high; compared lying down.
            {28, "Ledger", 1},
            // Envelope C5 is stored 163 mm wide (462 points) where ISO C5
            // is 162 mm (459 points).
            {24, "EnvC5", 3},
        };
        for (const auto &row : rows)
            QTest::addRow("%d %s", row.code, row.key) << row.code << QString::fromLatin1(row.key) << row.tolerance;
    }
    void agreesWithToolkit()
    {
        QFETCH(int, code);
        QFETCH(QString, toolkitKey);
        QFETCH(int, tolerance);
        QSize expected;
        // Searches by key instead of by enum value, so the rows stay readable text. Without a
        // match `expected` keeps the invalid size it starts with, and the check below then reports
        // the key itself.
        for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
            if (QPageSize::key(QPageSize::PageSizeId(id)) == toolkitKey)
                expected = QPageSize::sizePoints(QPageSize::PageSizeId(id));
        }
        QVERIFY2(expected.isValid(), qPrintable(toolkitKey));
        QSize ours = paperSize(code).points;
        // Ledger must be wider than high in our table. The toolkit's size is turned only if it
        // stands upright, so the comparison holds whichever way the toolkit stores it.
        if (code == 28) {
            QVERIFY(ours.width() > ours.height());
            if (expected.width() < expected.height())
                expected.transpose();
        }
        QVERIFY2(std::abs(ours.width() - expected.width()) <= tolerance
                     && std::abs(ours.height() - expected.height()) <= tolerance,
                 qPrintable(QStringLiteral("%1x%2 against %3x%4").arg(ours.width()).arg(ours.height())
                                .arg(expected.width()).arg(expected.height())));
    }

    // Covers both ends of the range. Code 30, the first after the table's 0 to 29, still has a
    // name of its own, while anything further out is "Unknown".
    void namesOutsideTable_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("custom") << 30 << QStringLiteral("Custom");
        QTest::newRow("31") << 31 << QStringLiteral("Unknown");
        QTest::newRow("-1") << -1 << QStringLiteral("Unknown");
        QTest::newRow("large") << 1000 << QStringLiteral("Unknown");
    }
    void namesOutsideTable()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QCOMPARE(paperSizeName(code), name);
        // No size of its own: A4 stands in wherever a size is needed.
        QCOMPARE(sizedPaperCode(code), 0);
        QCOMPARE(paperSize(code).points, QSize(595, 842));
    }

    void paperSources_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        const char *names[] = {"Only One", "Lower", "Middle", "Manual", "Envelope", "Envelope (Manual)",
                               "Automatically Select", "Tractor", "Small Format", "Large format",
                               "Large Capacity", "Cassette", "Form Source"};
        // Valid source codes run from 0 to 12, so 13 and -1 below are the nearest values outside.
        for (int code = 0; code < 13; ++code)
            QTest::addRow("%d", code) << code << QString::fromLatin1(names[code]);
        QTest::newRow("13") << 13 << QStringLiteral("Unknown");
        QTest::newRow("-1") << -1 << QStringLiteral("Unknown");
    }
    void paperSources()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QCOMPARE(paperSourceName(code), name);
    }

    void dialogLists()
    {
        QTx::QPageSetupDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Page Setup"));
        QVERIFY(dialog.isModal());
        QVERIFY(dialog.titleLabel());
        // Both sides ask for the default printer, so the test also passes on a machine that has
        // none, where the name is empty.
        QCOMPARE(dialog.titleLabel()->text(),
                 QStringLiteral("Set up page sizes for ") + QPrinterInfo::defaultPrinterName());

        StudioComboBox *sizes = dialog.paperSizeCombo();
        QCOMPARE(sizes->objectName(), QStringLiteral("paperSizeCombo"));
        // One entry for each code from 0 to 29. "Custom", code 30, has a name but is not offered.
        QCOMPARE(sizes->count(), 30);
        const QImage paper = paperSizePixmap()->toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage envelope = envelopeSizePixmap()->toImage().convertToFormat(QImage::Format_ARGB32);
        // If the two pictures were alike, the icon checks in the loop could not tell a wrong
        // choice from a right one.
        QVERIFY(paper != envelope);
        int envelopes = 0;
        for (int code = 0; code < 30; ++code) {
            QCOMPARE(sizes->itemText(code), paperSizeName(code));
            // The envelope picture goes by the start of the name, which fits codes 24, 25 and 26.
            // The total checked after the loop makes sure that this branch was really taken.
            const bool isEnvelope = paperSizeName(code).startsWith(QLatin1String("Envelope"));
            envelopes += isEnvelope ? 1 : 0;
            // The icon is asked for at the picture's own size, so no scaling blurs the pixels
            // being compared.
            QCOMPARE(iconImage(sizes->itemIcon(code), paper.size()), isEnvelope ? envelope : paper);
        }
        QCOMPARE(envelopes, 3);

        StudioComboBox *sources = dialog.paperSourceCombo();
        QCOMPARE(sources->count(), 11);
        const QImage printer = paperSourcePixmap()->toImage().convertToFormat(QImage::Format_ARGB32);
        // The list is shifted by one against the codes: index 0 shows source 1, "Lower", and index
        // 10 shows source 11, "Cassette". "Only One" (0) and "Form Source" (12) are not offered,
        // so an index here must not be taken for a source code.
        for (int index = 0; index < 11; ++index) {
            QCOMPARE(sources->itemText(index), paperSourceName(index + 1));
            QCOMPARE(iconImage(sources->itemIcon(index), printer.size()), printer);
        }
    }

    void initialValues()
    {
        QTx::QPageSetupDialog dialog;
        QCOMPARE(dialog.pageSize(), 0);
        QCOMPARE(dialog.orientation(), 0);
        QVERIFY(dialog.findChild<QRadioButton *>(QStringLiteral("portraitRadioButton"))->isChecked());
        QVERIFY(!dialog.findChild<QRadioButton *>(QStringLiteral("landscapeRadioButton"))->isChecked());
        for (const char *name : {"margin-left-spin", "margin-right-spin", "margin-top-spin", "margin-bottom-spin"}) {
            auto *spin = dialog.findChild<QSpinBox *>(QString::fromLatin1(name));
            // Stops with the missing object name before the pointer is used.
            QVERIFY2(spin, name);
            QCOMPARE(spin->value(), 15);
            QCOMPARE(spin->minimum(), 1);
            QCOMPARE(spin->maximum(), 250);
            QCOMPARE(spin->singleStep(), 1);
        }
        // Nothing has been changed yet, so the preview must already agree with the dialog's
        // controls when it is built.
        QTx::QPagePreviewWidget *preview = dialog.preview();
        QCOMPARE(preview->leftMargin(), 15);
        QCOMPARE(preview->bottomMargin(), 15);
        QCOMPARE(preview->orientation(), 0);
        QCOMPARE(preview->pageSize(), 0);
    }

    // The range is 1 to 250 with both ends allowed. Values outside move to the nearest end: 0
    // becomes 1 and 251 becomes 250.
    void marginRange_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("kept");
        QTest::newRow("lowest") << 1 << 1;
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("highest") << 250 << 250;
        QTest::newRow("above") << 251 << 250;
        QTest::newRow("middle") << 42 << 42;
    }
    void marginRange()
    {
        QFETCH(int, asked);
        QFETCH(int, kept);
        QTx::QPageSetupDialog dialog;
        dialog.setLeftMargin(asked);
        dialog.setRightMargin(asked);
        dialog.setTopMargin(asked);
        dialog.setBottomMargin(asked);
        QCOMPARE(dialog.leftMargin(), kept);
        QCOMPARE(dialog.rightMargin(), kept);
        QCOMPARE(dialog.topMargin(), kept);
        QCOMPARE(dialog.bottomMargin(), kept);
        // The preview has to receive the corrected number, not the one asked for, or drawing and
        // spin box would disagree.
        QCOMPARE(dialog.preview()->leftMargin(), kept);
        QCOMPARE(dialog.preview()->topMargin(), kept);
    }

    void tabOrderAndBuddies()
    {
        QTx::QPageSetupDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Of the two radio buttons just the checked one is a tab stop, as Qt treats an exclusive
        // group, so landscapeRadioButton is missing between portrait and the margins. A button
        // without an object name appears under its class name, hence the choice for the last two
        // entries.
        QCOMPARE(tabChain(dialog.paperSizeCombo(), 8),
                 (QStringList{QStringLiteral("paperSourceCombo"), QStringLiteral("portraitRadioButton"),
                              QStringLiteral("margin-left-spin"), QStringLiteral("margin-right-spin"),
                              QStringLiteral("margin-top-spin"), QStringLiteral("margin-bottom-spin"),
                              dialog.buttonAt(0)->objectName().isEmpty() ? QStringLiteral("QPushButton")
                                                                         : dialog.buttonAt(0)->objectName(),
                              dialog.buttonAt(1)->objectName().isEmpty() ? QStringLiteral("QPushButton")
                                                                         : dialog.buttonAt(1)->objectName()}));
        QCOMPARE(dialog.buttonAt(0)->text(), StudioDialog::buttonText(StudioDialog::Ok));
        QCOMPARE(dialog.buttonAt(1)->text(), StudioDialog::buttonText(StudioDialog::Cancel));
        // A label's buddy receives the focus when the label's shortcut key is pressed, so each
        // label must point at the control it describes.
        const struct
        {
            const char *label;
            const char *buddy;
        } pairs[] = {
            {"paperSizeLabel", "paperSizeCombo"},     {"paperSourceLabel", "paperSourceCombo"},
            {"marginLeftLabel", "margin-left-spin"},  {"marginRightLabel", "margin-right-spin"},
            {"marginTopLabel", "margin-top-spin"},    {"marginBottomLabel", "margin-bottom-spin"},
        };
        for (const auto &pair : pairs) {
            auto *label = dialog.findChild<QLabel *>(QString::fromLatin1(pair.label));
            QVERIFY2(label && label->buddy(), pair.label);
            QCOMPARE(label->buddy()->objectName(), QString::fromLatin1(pair.buddy));
        }
    }

    void pageSizeSurvivesOk()
    {
        QTx::QPageSetupDialog dialog;
        // Set by code, without touching the combo box: the box and the preview must follow, and
        // closing with OK must not replace the 3 by something read back from elsewhere.
        dialog.setPageSize(3);
        QCOMPARE(dialog.paperSizeCombo()->currentText(), QStringLiteral("Legal"));
        QCOMPARE(dialog.preview()->pageSize(), 3);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.buttonAt(0), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.pageSize(), 3);
    }

    void choosingEntries_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("first") << 0;
        QTest::newRow("legal") << 3;
        QTest::newRow("envelope") << 25;
        QTest::newRow("last") << 29;
    }
    void choosingEntries()
    {
        QFETCH(int, index);
        QTx::QPageSetupDialog dialog;
        // 7 is none of the indexes in the rows, so choosing any of them is a real change, even the
        // first entry, which the dialog would otherwise start with.
        dialog.setPageSize(7);
        dialog.paperSizeCombo()->setCurrentIndex(index);
        // QComboBox emits activated() for a user's choice and not for setCurrentIndex(), so the
        // test sends it itself to stand for that choice.
        Q_EMIT dialog.paperSizeCombo()->activated(index);
        QCOMPARE(dialog.pageSize(), index);
        QCOMPARE(dialog.preview()->pageSize(), index);
    }
    // A code without an entry is kept as asked (the caller stores back what
    // it loaded), shows no entry, and is previewed as A4.
    void pageSizeOutsideTable_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("custom") << 30;
        QTest::newRow("99") << 99;
        QTest::newRow("-1") << -1;
    }
    void pageSizeOutsideTable()
    {
        QFETCH(int, code);
        QTx::QPageSetupDialog dialog;
        dialog.setPageSize(code);
        QCOMPARE(dialog.pageSize(), code);
        QCOMPARE(dialog.paperSizeCombo()->currentIndex(), -1);
        QCOMPARE(dialog.preview()->pageSize(), code);
        const QSize size(200, 240);
        // Left untouched as the yardstick: its starting size, orientation and margins must match
        // those of a new dialog for the rectangles to agree. Both rectangle functions take the
        // widget size as an argument, so nothing has to be shown or resized.
        QTx::QPagePreviewWidget a4;
        QCOMPARE(dialog.preview()->sheetRect(size), a4.sheetRect(size));
        QCOMPARE(dialog.preview()->marginRect(size), a4.marginRect(size));
    }
    void keyboardChoosesEntry()
    {
        QTx::QPageSetupDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.paperSizeCombo()->setFocus();
        // Moves from entry 0 to entry 1. Dialog and preview must take it over at once, without
        // waiting for OK.
        QTest::keyClick(dialog.paperSizeCombo(), Qt::Key_Down);
        QCOMPARE(dialog.pageSize(), 1);
        QCOMPARE(dialog.preview()->pageSize(), 1);
    }
    void paperSourceChangesNothing()
    {
        QTx::QPageSetupDialog dialog;
        // Size, orientation and left margin are all moved off their starting values (0, portrait,
        // 15), so a source change that reset the dialog would be noticed. The right margin stays
        // at 15 to show that setting the left one does not spill over.
        dialog.setPageSize(2);
        dialog.setOrientation(QPageLayout::Landscape);
        dialog.setLeftMargin(20);
        for (int index = 0; index < dialog.paperSourceCombo()->count(); ++index) {
            dialog.paperSourceCombo()->setCurrentIndex(index);
            Q_EMIT dialog.paperSourceCombo()->activated(index);
        }
        QCOMPARE(dialog.pageSize(), 2);
        QCOMPARE(dialog.orientation(), 1);
        QCOMPARE(dialog.leftMargin(), 20);
        QCOMPARE(dialog.rightMargin(), 15);
        QCOMPARE(dialog.preview()->pageSize(), 2);
    }

    void orientationSlot_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("portrait");
        QTest::newRow("portrait") << int(QPageLayout::Portrait) << true;
        QTest::newRow("landscape") << int(QPageLayout::Landscape) << false;
    }
    void orientationSlot()
    {
        QFETCH(int, orientation);
        QFETCH(bool, portrait);
        QTx::QPageSetupDialog dialog;
        // Starts from the opposite orientation, so the next call has something to change in both
        // rows. Without it the portrait row would pass on a dialog that ignored the call.
        dialog.setOrientation(portrait ? QPageLayout::Landscape : QPageLayout::Portrait);
        dialog.setOrientation(QPageLayout::Orientation(orientation));
        QCOMPARE(dialog.orientation(), portrait ? 0 : 1);
        QCOMPARE(dialog.preview()->orientation(), portrait ? 0 : 1);
        // A click on the other button reaches the preview too.
        auto *other = dialog.findChild<QRadioButton *>(portrait ? QStringLiteral("landscapeRadioButton")
                                                                : QStringLiteral("portraitRadioButton"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Clicks near the left edge, on the round indicator. A radio button reacts on its
        // indicator and text, and the middle of a stretched one can lie outside both.
        QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(4, other->height() / 2));
        QCOMPARE(dialog.orientation(), portrait ? 1 : 0);
        QCOMPARE(dialog.preview()->orientation(), portrait ? 1 : 0);
    }

    // The preview drawn in a widget of the given size: sheet, shadow and the
    // dotted margins where the arithmetic puts them.
    void previewProbes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("margin");
        QTest::addColumn<QSize>("widget");
        // The code whose measurements are expected on screen. It differs from `code` in the rows
        // for codes outside the table, which are drawn as A4 (0).
        QTest::addColumn<int>("drawnAs");
        QTest::addColumn<bool>("dotted");
        QTest::newRow("A4 portrait") << 0 << 0 << 15 << QSize(300, 300) << 0 << true;
        QTest::newRow("A4 portrait wide widget") << 0 << 0 << 15 << QSize(400, 200) << 0 << true;
        QTest::newRow("A4 landscape") << 0 << 1 << 15 << QSize(300, 300) << 0 << true;
        QTest::newRow("Ledger portrait") << 28 << 0 << 15 << QSize(300, 300) << 28 << true;
        QTest::newRow("Ledger landscape") << 28 << 1 << 15 << QSize(300, 300) << 28 << true;
        // 110 mm is 312 points, and two such margins need 624 of the page's 595 points, so no room
        // is left and nothing dotted is drawn. In the next row 250 mm is 709 points, twice that
        // being 1418 against 842.
        QTest::newRow("margins fill the page") << 0 << 0 << 110 << QSize(300, 300) << 0 << false;
        QTest::newRow("margins beyond the page") << 0 << 1 << 250 << QSize(300, 300) << 0 << false;
        QTest::newRow("custom as A4") << 30 << 0 << 15 << QSize(300, 300) << 0 << true;
        QTest::newRow("99 as A4") << 99 << 1 << 15 << QSize(300, 300) << 0 << true;
        QTest::newRow("-1 as A4") << -1 << 0 << 15 << QSize(300, 300) << 0 << true;
    }
    void previewProbes()
    {
        QFETCH(int, code);
        QFETCH(int, orientation);
        QFETCH(int, margin);
        QFETCH(QSize, widget);
        QFETCH(int, drawnAs);
        QFETCH(bool, dotted);
        QTx::QPagePreviewWidget preview;
        preview.setPalette(previewPalette());
        preview.resize(widget);
        preview.setPageSize(code);
        preview.setOrientation(QPageLayout::Orientation(orientation));
        preview.setLeftMargin(margin);
        preview.setRightMargin(margin);
        preview.setTopMargin(margin);
        preview.setBottomMargin(margin);
        // Falling back to A4 affects the drawing; the code asked for must still come back.
        QCOMPARE(preview.pageSize(), code);

        QSize page = paperSize(drawnAs).points;
        // Landscape swaps the sides of the stored size, whatever its shape. Ledger is stored as
        // 1225 x 791, so in landscape it stands upright at 791 x 1225.
        if (orientation != 0)
            page.transpose();
        const QRect sheet = expectedSheet(page.width(), page.height(), widget.width(), widget.height());
        QCOMPARE(preview.sheetRect(widget), sheet);
        // The branch goes by the page's shape and not by the orientation, because Ledger lies down
        // in portrait and stands in landscape.
        if (page.width() > page.height()) {
            QCOMPARE(sheet.left(), 10);
            QVERIFY(sheet.width() > sheet.height());
            // An odd remainder cannot be split evenly. A4 landscape in 300 x 300 has 51 pixels
            // above the sheet and 52 below, so a difference of one is allowed.
            QVERIFY(std::abs(sheet.top() - (widget.height() - sheet.bottom() - 1)) <= 1);
        } else {
            QCOMPARE(sheet.top(), 10);
            QCOMPARE(sheet.height(), widget.height() - 20);
            QVERIFY(std::abs(sheet.left() - (widget.width() - sheet.right() - 1)) <= 1);
        }

        const QImage image = rendered(preview);
        const QPoint centre = sheet.center();
        GUITEST_VERIFY_COLOR(image, centre, pageColour, 8);
        // The outline on each edge, the shadow beyond the right and bottom.
        QVERIFY(isDark(image, QPoint(sheet.left(), centre.y())));
        QVERIFY(isDark(image, QPoint(sheet.right(), centre.y())));
        QVERIFY(isDark(image, QPoint(centre.x(), sheet.top())));
        QVERIFY(isDark(image, QPoint(centre.x(), sheet.bottom())));
        // The shadow shows 3 pixels beyond the right and bottom edges. The two probes after these
        // find background beside the top right corner and to the left of the sheet, which proves
        // that the shadow is shifted down and right and is not a frame around the page.
        GUITEST_VERIFY_COLOR(image, QPoint(sheet.right() + 3, centre.y()), shadowColour, 8);
        GUITEST_VERIFY_COLOR(image, QPoint(centre.x(), sheet.bottom() + 3), shadowColour, 8);
        GUITEST_VERIFY_COLOR(image, QPoint(sheet.right() + 3, sheet.top() + 2), backgroundColour, 8);
        GUITEST_VERIFY_COLOR(image, QPoint(sheet.left() - 3, centre.y()), backgroundColour, 8);

        // Millimetres to whole points: mm * 72 / 25.4, written as 720 / 254 to stay in integers,
        // with half the divisor added for rounding. 15 mm gives (10800 + 127) / 254 = 43.
        const int marginPoints = (margin * 720 + 127) / 254;
        // Points to pixels by the sheet's scale, rounded down. For A4 portrait in 300 x 300 the
        // sheet is 197 x 280, so left = 43 * 197 / 595 = 14 and top = 43 * 280 / 842 = 14.
        const int left = marginPoints * sheet.width() / page.width();
        const int top = marginPoints * sheet.height() / page.height();
        const QRect margins = preview.marginRect(widget);
        // A null rectangle is how marginRect() says that the margins leave no room.
        QCOMPARE(!margins.isNull(), dotted);
        if (dotted) {
            // QRect built from two points includes both corners, hence the - 1. With the sheet at
            // (51, 10) and margins of 14 the corners are (65, 24) and (233, 275).
            QCOMPARE(margins, QRect(QPoint(sheet.left() + left, sheet.top() + top),
                                    QPoint(sheet.left() + sheet.width() - left - 1,
                                           sheet.top() + sheet.height() - top - 1)));
            // A dotted line: about every other pixel of the run is dark.
            const int run = margins.height() - 2;
            // Leaves out the two corner pixels, which belong to the horizontal lines too; that is
            // the 2 taken off `run`. For a run of 250 the count must lie above 62 and below 187,
            // so a solid line fails as surely as a missing one, while the exact dot pattern is
            // left open.
            const int dark = darkInColumn(image, margins.left(), margins.top() + 1, margins.bottom() - 1);
            QVERIFY2(dark > run / 4 && dark < run * 3 / 4, qPrintable(QString::number(dark)));
        } else {
            // Nothing dark inside the page's outline.
            int dark = 0;
            // Starts and ends one pixel inside the sheet, so the dark outline itself is not
            // counted.
            for (int x = sheet.left() + 1; x < sheet.right(); ++x)
                dark += darkInColumn(image, x, sheet.top() + 1, sheet.bottom() - 1);
            QCOMPARE(dark, 0);
        }

        // A code outside the table must give the same picture, pixel for pixel, as a preview that
        // was never given a size. The reference keeps its starting margins too, which works
        // because these rows use 15; a row with another margin would have to set it here as well.
        if (drawnAs != code) {
            QTx::QPagePreviewWidget reference;
            reference.setPalette(previewPalette());
            reference.resize(widget);
            reference.setOrientation(QPageLayout::Orientation(orientation));
            QCOMPARE(image, rendered(reference));
        }
    }

    // Widgets too small for a page paint nothing and do not fail.
    void previewTooSmall_data()
    {
        // After the 20 pixels of border nothing is left to draw on: 20 - 20 is 0, and the flat
        // widget's height gives 12 - 20 = -8.
        QTest::addColumn<QSize>("widget");
        QTest::newRow("1x1") << QSize(1, 1);
        QTest::newRow("20x20") << QSize(20, 20);
        QTest::newRow("flat") << QSize(300, 12);
    }
    void previewTooSmall()
    {
        QFETCH(QSize, widget);
        QTx::QPagePreviewWidget preview;
        preview.setPalette(previewPalette());
        // resize() does not go below a widget's minimum size, so any minimum is lifted first; the
        // image size checked below confirms that the small size was really reached.
        preview.setMinimumSize(0, 0);
        preview.resize(widget);
        const QImage image = rendered(preview);
        QCOMPARE(image.size(), widget);
        // The margins must come back as a default, null rectangle, the same answer as for margins
        // that fill the page.
        QCOMPARE(preview.marginRect(widget), QRect());
    }
};

// As this class too is declared in a .cpp with Q_OBJECT, the include of its moc output has to stay
// at the end, after the class definition it refers to.
TESSARY_GUI_TEST_MAIN(TestPageSetup)
#include "tst_pagesetup.moc"
