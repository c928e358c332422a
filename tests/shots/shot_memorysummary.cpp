// The memory summary row of the build log for review (memorysummary.png):
// three regions side by side below a result row, the last one overflowing
// (its bar scaled to the used size, red past the region's end). Exits 1
// when a pixel probe fails.

#include "tests/shots/shotsheet.h"

#include "mainwindow/studiowindow/memorysummarylistviewitem.h"
#include "widgets/itemviews/studiolistview.h"

#include "support/gui/studiofonts.h"

#include <QApplication>
#include <QVBoxLayout>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    setSharedFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Memory summary"));
    auto *layout = new QVBoxLayout(&window);
    auto *view = new StudioListView(&window, "buildlog", {}, StudioListView::DrawFrame);
    view->addColumn(QStringLiteral("Build"), 700);
    view->setRootIsDecorated(false);
    layout->addWidget(view);
    auto *result = new StudioListViewItem(view, nullptr, QStringLiteral("Build complete"));
    auto *summary = new MemorySummaryListViewItem(view, result);
    const QList<MemorySection> sections{{QStringLiteral(".text"), 0x08000000, 42 * 1024},
                                        {QStringLiteral(".rodata"), 0x08000000 + 42 * 1024, 6 * 1024},
                                        {QStringLiteral(".data"), 0x20000000, 3 * 1024},
                                        {QStringLiteral(".bss"), 0x20000000 + 3 * 1024, 9 * 1024},
                                        {QStringLiteral(".ccm"), 0x10000000 + 6 * 1024, 5 * 1024}};
    const QList<MemoryRegion> regions{{QStringLiteral("FLASH"), 0x08000000, 128 * 1024, 0},
                                      {QStringLiteral("RAM"), 0x20000000, 20 * 1024, 0},
                                      {QStringLiteral("CCM"), 0x10000000, 8 * 1024, 0}};
    for (const MemoryRegion &region : regions) {
        MemorySummaryListViewItem::Region record;
        if (MemorySummaryListViewItem::makeRegion(region, sections, record))
            summary->appendRegion(record);
    }
    window.resize(760, 200);
    window.show();
    QApplication::processEvents();
    QApplication::processEvents();

    const QImage image = window.grab().toImage();
    image.save(output + QStringLiteral("/memorysummary.png"));
    bool ok = true;
    const QRect row = view->visualItemRect(summary);
    const int slot = summary->slotWidth(view->columnWidth(0));
    const int barY = row.top() + view->fontMetrics().height() + 6 + 12;
    const auto at = [&](int x) { return view->viewport()->mapTo(&window, QPoint(x, barY)); };
    // FLASH: the first pixels of its bar are green; CCM (the third slot)
    // ends in red.
    ok &= probe(image, at(16 + 3), QColor(Qt::green), "FLASH bar start");
    ok &= probe(image, at(16 + 2 * (slot + 10) + slot - 4), QColor(Qt::red), "CCM bar end");
    return ok ? 0 : 1;
}
