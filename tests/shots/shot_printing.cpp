// Printing for review: the page setup dialog at A4 portrait
// (printing-pagesetup-a4.png) and at Ledger landscape with other margins
// (printing-pagesetup-ledger.png), and the print preview of a tree list on
// the second of its three pages (printing-preview.png). Exits 1 when a pixel
// probe fails.

#include "tests/shots/shotsheet.h"

#include "widgets/printing/listviewprinter.h"
#include "widgets/printing/pagesetupdialog.h"
#include "widgets/printing/printpreviewdialog.h"

#include <QApplication>
#include <QLabel>
#include <QPageLayout>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <cstdio>

namespace {

// Draws two kinds of dialog, page setup and print preview, probes a few pixels of each and hands
// the pictures to main for saving. Each helper keeps its dialog on the stack, so only the returned
// image outlives the call. The shared ok flag travels by reference and, once false, stays false.
// Every probe stands to the left of its &&, so a failed one does not keep the later ones from
// running and reporting.
QImage pageSetupShot(int pageSize, QPageLayout::Orientation orientation, int margin, bool &ok)
{
    QTx::QPageSetupDialog dialog;
    dialog.setPageSize(pageSize);
    dialog.setOrientation(orientation);
    dialog.setLeftMargin(margin);
    dialog.setRightMargin(margin);
    // The top margin differs from the other three, so a mix-up would show: a margin of 15 gives 25
    // at the top.
    dialog.setTopMargin(margin + 10);
    dialog.setBottomMargin(margin);
    dialog.resize(560, 330);
    dialog.show();
    QApplication::processEvents();
    const QImage image = dialog.grab().toImage();
    QTx::QPagePreviewWidget *preview = dialog.preview();
    // sheetRect is in the preview's coordinates but the image is of the dialog, hence the shift.
    const QRect sheet = preview->sheetRect(preview->size()).translated(preview->mapTo(&dialog, QPoint(0, 0)));
    ok = probe(image, sheet.center(), preview->palette().color(QPalette::Base), "the previewed page") && ok;
    // Lands just outside the right edge at half height. For a sheet 200 wide starting at 0, the
    // centre is 99 and the probe is at 202, three pixels past the last column, 199.
    ok = probe(image, sheet.center() + QPoint(sheet.width() / 2 + 3, 0), preview->palette().color(QPalette::Dark),
               "the page's shadow") && ok;
    return image;
}

QImage previewShot(bool &ok)
{
    QTreeWidget tree;
    tree.setColumnCount(3);
    for (int column = 0; column < 3; ++column)
        tree.setColumnWidth(column, 80);
    // Holds the latest item at each depth, which is the parent for the next deeper row.
    QTreeWidgetItem *last[3] = {};
    ListViewPrinter printer;
    printer.setTreeWidget(&tree);
    PrintSettings settings;
    // Rows enough for two full pages and a few lines of a third.
    const int rows = 2 * 77 + 12;
    // 2 * 77 + 12 is 166 rows; at 77 to a page they fill pages of 77, 77 and 12, which the label
    // check below counts on. Depths run 0, 1, 2, 0, so a parent always exists before its child.
    for (int row = 1; row <= rows; ++row) {
        const int depth = (row - 1) % 3;
        auto *item = depth == 0 ? new QTreeWidgetItem(&tree) : new QTreeWidgetItem(last[depth - 1]);
        item->setText(0, depth == 0 ? QStringLiteral("Group %1").arg(row) : QStringLiteral("item %1").arg(row));
        // Padded to eight hex digits: row 1 reads 0x00001234 and row 2 0x00002468.
        item->setText(1, QStringLiteral("0x%1").arg(row * 0x1234, 8, 16, QLatin1Char('0')));
        item->setText(2, row % 2 ? QStringLiteral("ready") : QStringLiteral("waiting"));
        last[depth] = item;
    }
    PrintPreviewDialog dialog(&printer, nullptr, settings);
    dialog.resize(620, 760);
    // Page numbers count from 0 here, so 1 is the page the label calls "Page 2 of 3".
    dialog.setPageNumber(1);
    dialog.show();
    QApplication::processEvents();
    const QImage image = dialog.grab().toImage();
    if (dialog.pageLabel()->text() != QStringLiteral("Page 2 of 3")) {
        std::fprintf(stderr, "probe failed: the label reads %s\n", qPrintable(dialog.pageLabel()->text()));
        ok = false;
    }
    PreviewWidget *preview = dialog.previewWidget();
    const QRect sheet = preview->sheetRect().translated(preview->mapTo(&dialog, QPoint(0, 0)));
    ok = probe(image, sheet.topLeft() + QPoint(4, 4), QColor(Qt::white), "the sheet's margin") && ok;
    // Here the shadow lies inside sheetRect, so the probe steps one pixel in from the right edge,
    // unlike the page setup probe, which steps outside.
    ok = probe(image, sheet.bottomRight() - QPoint(1, sheet.height() / 2), QColor(Qt::black), "the sheet's shadow") && ok;
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    bool ok = true;
    // The call on the left of && finishes before ok is read on the right, so a probe that failed
    // inside it still counts even when the save succeeds.
    ok = pageSetupShot(0, QPageLayout::Portrait, 15, ok).save(output + QStringLiteral("/printing-pagesetup-a4.png")) && ok;
    ok = pageSetupShot(28, QPageLayout::Landscape, 25, ok).save(output + QStringLiteral("/printing-pagesetup-ledger.png"))
        && ok;
    ok = previewShot(ok).save(output + QStringLiteral("/printing-preview.png")) && ok;
    return ok ? 0 : 1;
}
