// Folder and bookmark rows for review (items.png): a bookmark list with one
// row per flag colour (1 to 25) sorted by colour, folder rows open and
// closed (one with icons of its own), and a tree-widget base with a
// selected row; swatches.png shows the 25 swatches and the transparent one
// of an unknown code four times enlarged. Exits 1 when a pixel probe fails.

#include "tests/shots/shotsheet.h"

#include "widgets/kernel/bookmarkfill.h"
#include "widgets/itemviews/bookmarkitem.h"
#include "widgets/itemviews/bookmarklistview.h"
#include "widgets/itemviews/folderlistviewitem.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"
#include "widgets/itemviews/studiotreewidget.h"

#include "settings/environment/environmentsettings.h"
#include "support/gui/studiofonts.h"
#include "support/path.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPixmap>
#include <QStringList>
#include <QTreeWidgetItem>

namespace {

BookmarkListView *bookmarkView(QWidget *parent)
{
    auto *view = new BookmarkListView(parent, "bookmarks");
    view->addColumn(QString(), 28);
    view->addColumn(QStringLiteral("Location"), 150);
    view->addColumn(QStringLiteral("Text"), 150);
    const QStringList names = flagColourNames();
    QTreeWidgetItem *last = nullptr;
    // Added in reverse so that the sorted view shows the sorting at work.
    for (int color = 25; color >= 1; --color) {
        auto *row = new BookmarkItem(view, last, Path(QStringLiteral("/src/module%1.c").arg(color % 4)),
                                     color * 7, 0, color);
        row->setExtra(names.value(color - 1));
        last = row;
    }
    view->setSorting(0, true);
    return view;
}

StudioListView *folderView(QWidget *parent)
{
    auto *view = new StudioListView(parent, "folders", {}, StudioListView::DrawFrame);
    view->addColumn(QStringLiteral("Folders"), 220);
    view->setRootIsDecorated(true);
    auto *open = new FolderListViewItem(view, nullptr, QStringLiteral("Open folder"));
    auto *inner = new FolderListViewItem(open, nullptr, QStringLiteral("Closed folder inside"));
    new StudioListViewItem(inner, nullptr, QStringLiteral("hidden.c"));
    new StudioListViewItem(open, inner, QStringLiteral("main.c"));
    auto *closed = new FolderListViewItem(view, open, QStringLiteral("Closed folder"));
    new StudioListViewItem(closed, nullptr, QStringLiteral("unseen.c"));
    auto *custom = new FolderListViewItem(view, closed, QStringLiteral("Own icons (open)"));
    QPixmap openIcon(16, 16);
    openIcon.fill(QColor(0x30, 0x90, 0x40));
    QPixmap closedIcon(16, 16);
    closedIcon.fill(QColor(0x90, 0x30, 0x40));
    custom->setOpenPixmap(openIcon);
    custom->setClosedPixmap(closedIcon);
    new StudioListViewItem(custom, nullptr, QStringLiteral("inside.c"));
    open->setOpen(true);
    custom->setOpen(true);
    return view;
}

StudioTreeWidget *treeBase(QWidget *parent)
{
    auto *tree = new StudioTreeWidget(parent);
    tree->setHeaderLabels({QStringLiteral("Symbol"), QStringLiteral("Address")});
    for (int index = 0; index < 5; ++index) {
        auto *item = new QTreeWidgetItem(tree, {QStringLiteral("symbol_%1").arg(index),
                                                QStringLiteral("0x%1").arg(0x2000 + index * 16, 8, 16, QChar(u'0'))});
        if (index == 2)
            item->setSelected(true);
    }
    tree->setStretchColumn(0);
    return tree;
}

QImage swatchSheet()
{
    constexpr int scale = 4;
    constexpr int cell = 16 * scale + 12;
    QImage sheet = contactSheet(26, cell, cell + 12, 13);
    QPainter painter(&sheet);
    painter.setFont(labelFont());
    for (int index = 0; index < 26; ++index) {
        const int code = index < 25 ? index + 1 : 1000;
        const QPoint origin((index % 13) * cell + 6, (index / 13) * (cell + 12) + 4);
        painter.drawPixmap(QRect(origin, QSize(16 * scale, 16 * scale)), *bookmarkFillPixmap(code));
        painter.drawText(QRect(origin.x(), origin.y() + 16 * scale, 16 * scale, 12), Qt::AlignCenter,
                         QString::number(code));
    }
    return sheet;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    setSharedFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Folder and bookmark rows"));
    auto *layout = new QHBoxLayout(&window);
    BookmarkListView *bookmarks = bookmarkView(&window);
    StudioListView *folders = folderView(&window);
    StudioTreeWidget *tree = treeBase(&window);
    layout->addWidget(bookmarks, 4);
    layout->addWidget(folders, 3);
    layout->addWidget(tree, 3);
    window.resize(1100, 620);
    window.show();
    QApplication::processEvents();
    QApplication::processEvents();

    const QImage image = window.grab().toImage();
    image.save(output + QStringLiteral("/items.png"));
    const QImage swatches = swatchSheet();
    swatches.save(output + QStringLiteral("/swatches.png"));

    bool ok = true;
    // Sorted by colour: the first row is red, the fifth green; the middle of
    // each swatch lies half way down the preset's gradient.
    const auto swatchMiddle = [&](int row) {
        const QRect rect = bookmarks->visualItemRect(bookmarks->topLevelItem(row));
        const int x = bookmarks->itemMargin() + 8;
        return bookmarks->viewport()->mapTo(&window, QPoint(rect.left() + x, rect.center().y()));
    };
    ok &= probe(image, swatchMiddle(0), QColor(235, 141, 144), "red swatch middle", 12);
    ok &= probe(image, swatchMiddle(4), QColor(165, 221, 158), "green swatch middle", 12);
    ok &= probe(image, swatchMiddle(22), QColor(47, 92, 165), "dark blue swatch middle", 12);
    // The enlarged sheet: the corner of a swatch stays the sheet's grey.
    ok &= probe(swatches, QPoint(6, 4), QColor(0xC8, 0xC8, 0xC8), "swatch corner");
    ok &= probe(swatches, QPoint(6 + 32, 4 + 32), QColor(235, 141, 144), "enlarged red swatch", 12);
    return ok ? 0 : 1;
}
