// The studio list view beside a plain QTreeWidget with Qt's default
// delegate: 100,000 rows of three columns inserted one by one, sorted by
// the first column, and a full viewport painted 100 times. The studio rows
// mix styles and carry badges; both views are 800 x 600 and paint into an
// image. Prints each time, the plain view's and the ratio.

#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTreeWidget>

#include <cstdio>

namespace {

// Builds the same 100,000 rows in two views and times insertion, sorting and painting in each.
// Both runs take their texts from columnText and their paint time from paintViewport, and each
// returns a Times that main hands to report phase by phase. The phases build on each other: the
// sort works on the inserted rows, and the painting shows the sorted view. Pending events are
// processed before the insert and sort times are read, so work put off to the event loop is
// counted.
constexpr int rowCount = 100000;
constexpr int paints = 100;

// The multiplier shares no factor with rowCount, so no two rows get the same key. Row 13 gives
// 102947 % 100000 = 2947, hence "row 002947", "0x00002e0c" and "2947 bytes".
QString columnText(int row, int column)
{
    // Not in sorted order, so that sorting has work to do.
    const int key = int((quint64(row) * 7919u) % rowCount);
    switch (column) {
    case 0:
        // Padding to six digits makes the order of the texts the order of the keys.
        return QStringLiteral("row %1").arg(key, 6, 10, QLatin1Char('0'));
    case 1:
        return QStringLiteral("0x%1").arg(key * 4, 8, 16, QLatin1Char('0'));
    default:
        return QStringLiteral("%1 bytes").arg(key % 4096);
    }
}

class BenchRow : public StudioListViewItem
{
public:
    using StudioListViewItem::StudioListViewItem;
    QString badgeText(int column, int index) const override
    {
        // The size text is its digits plus six characters, so only three-digit sizes pass: "512
        // bytes" has 9 characters and gets a badge, "2947 bytes" has 10 and gets none.
        return column == 0 && index == 0 && text(2).size() % 3 == 0 ? QStringLiteral("12") : QString();
    }
};

struct Times
{
    double insert = 0;
    double sort = 0;
    double paint = 0;
};

double paintViewport(QAbstractItemView &view)
{
    // The image is allocated before the timer starts and reused by every pass, so only rendering
    // is measured.
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    timer.start();
    for (int pass = 0; pass < paints; ++pass)
        view.viewport()->render(&image);
    // The total for all the passes in milliseconds, not the time of one.
    return timer.nsecsElapsed() / 1e6;
}

Times runStudio()
{
    Times times;
    StudioListView view;
    view.addColumn(QStringLiteral("Name"), 200);
    view.addColumn(QStringLiteral("Address"), 200);
    view.addColumn(QStringLiteral("Size"), 200);
    view.setAllColumnsShowFocus(true);
    view.setDecorations(StudioListView::HorizontalGrid | StudioListView::VerticalGrid | StudioListView::AlternatingRows);
    view.resize(800, 600);
    view.show();
    // Showing the empty view and its first layout happen before the timer starts.
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    QTreeWidgetItem *last = nullptr;
    for (int row = 0; row < rowCount; ++row) {
        auto *item = new BenchRow(&view, last, columnText(row, 0), columnText(row, 1), columnText(row, 2));
        // The first match wins: row 350 divides by both 50 and 7 but only gets the subtitle style,
        // and row 77 is bold without a fill. This styling is part of the insert time.
        if (row % 50 == 0)
            item->setStyle(StudioListViewItem::SubtitleStyle);
        else if (row % 7 == 0)
            item->setBold(true);
        else if (row % 11 == 0)
            item->setColumnFill(1, 5);
        last = item;
    }
    QApplication::processEvents();
    times.insert = timer.nsecsElapsed() / 1e6;
    timer.restart();
    view.setSorting(0, true);
    QApplication::processEvents();
    times.sort = timer.nsecsElapsed() / 1e6;
    times.paint = paintViewport(view);
    return times;
}

Times runPlain()
{
    Times times;
    QTreeWidget view;
    view.setColumnCount(3);
    view.setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("Size")});
    for (int column = 0; column < 3; ++column)
        view.setColumnWidth(column, 200);
    view.setRootIsDecorated(false);
    view.resize(800, 600);
    view.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    for (int row = 0; row < rowCount; ++row) {
        auto *item = new QTreeWidgetItem({columnText(row, 0), columnText(row, 1), columnText(row, 2)});
        // The view takes ownership of the item and frees it when it is destroyed on return, after
        // the times are taken.
        view.addTopLevelItem(item);
    }
    QApplication::processEvents();
    times.insert = timer.nsecsElapsed() / 1e6;
    timer.restart();
    view.sortItems(0, Qt::AscendingOrder);
    QApplication::processEvents();
    times.sort = timer.nsecsElapsed() / 1e6;
    times.paint = paintViewport(view);
    return times;
}

void report(const char *what, double studio, double plain, double target)
{
    // The target is only printed; missing it does not change the exit status.
    std::printf("%-8s studio %9.1f ms  plain %9.1f ms  ratio %5.2f  (target %.0fx)\n", what, studio, plain,
                plain > 0 ? studio / plain : 0.0, target);
}

} // namespace

int main(int argc, char *argv[])
{
    // This must come before the QApplication is constructed, which picks the platform plugin. A
    // value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    std::printf("%d rows of 3 columns; %d paints of an 800 x 600 view\n", rowCount, paints);
    const Times plain = runPlain();
    const Times studio = runStudio();
    report("insert", studio.insert, plain.insert, 2);
    report("sort", studio.sort, plain.sort, 2);
    report("paint", studio.paint, plain.paint, 4);
    return 0;
}
