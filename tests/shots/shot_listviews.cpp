// Studio list views for review (listviews.png): a full-row view with every
// row style, check boxes, badges, fills, a text highlight, a match range,
// wrapped text, grid lines and alternating rows; a compact view with its
// selection box and check boxes; an empty view showing its message badge
// half filled by progress. Exits 1 when a pixel probe fails.

#include "tests/shots/shotsheet.h"

#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include "support/gui/studiofonts.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>

namespace {

// Two builder functions fill a list view each, and main() lays them out next to a third view that
// gets a column and a message but no rows. The rows are ShotRow items, which differ from the base
// item only in taking their badge texts from a plain string list. Fonts are set before any view
// exists, and the rows are complete before the window is shown. One grab of the window then serves
// both the saved picture and the pixel probes, whose points are mapped from a view's viewport to
// the window.
class ShotRow : public StudioListViewItem
{
public:
    using StudioListViewItem::StudioListViewItem;
    QStringList badges;
    // QStringList::value() returns an empty string for an index past the end, so the function can
    // be asked for more badges than the row has. Columns other than the first have none.
    QString badgeText(int column, int index) const override
    {
        return column == 0 ? badges.value(index) : QString();
    }
};

// A new QPixmap holds undefined pixels until it is filled.
QPixmap swatch(QColor colour, int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return pixmap;
}

StudioListView *fullRowView(QWidget *parent)
{
    auto *view = new StudioListView(parent, "fullrow", {}, StudioListView::DrawFrame);
    view->addColumn(QStringLiteral("Name"), 230);
    view->addColumn(QStringLiteral("Value"), 110);
    view->addColumn(QStringLiteral("Notes"), 110);
    view->setAllColumnsShowFocus(true);
    view->setRootIsDecorated(true);
    view->setDecorations(StudioListView::HorizontalGrid | StudioListView::VerticalGrid
                         | StudioListView::AlternatingRows);

    auto *title = new ShotRow(view, nullptr, QStringLiteral("Title row"));
    title->setPixmap(0, swatch(QColor(0x30, 0x70, 0xD0), 16, 16));
    title->badges = {QStringLiteral("3 items")};
    title->setStyle(StudioListViewItem::TitleStyle);
    auto *band = new ShotRow(title, nullptr, QStringLiteral("Subtitle band"));
    band->setStyle(StudioListViewItem::SubtitleStyle);
    // The row added last, handed to the next ShotRow as the item it follows; null for the first
    // one. The lambda captures by reference, so its assignment carries over from one call to the
    // next.
    QTreeWidgetItem *last = nullptr;
    auto add = [&](const QString &a, const QString &b, const QString &c) {
        auto *row = new ShotRow(band, last, a, b, c);
        last = row;
        return row;
    };
    add(QStringLiteral("Plain row"), QStringLiteral("42"), QStringLiteral("normal"));
    auto *checked = add(QStringLiteral("Checked row"), QStringLiteral("on"), QStringLiteral("check box"));
    checked->setCheckable(true);
    checked->setChecked(true);
    auto *unchecked = add(QStringLiteral("Unchecked row"), QStringLiteral("off"), QStringLiteral("check box"));
    unchecked->setCheckable(true);
    auto *badged = add(QStringLiteral("Badged row"), QStringLiteral("7"), QStringLiteral("badge"));
    // The list position is the badge index: badgeText(0, 0) returns an empty string here and
    // badgeText(0, 1) returns "warning".
    badged->badges = {QString(), QStringLiteral("warning")};
    auto *filled = add(QStringLiteral("Filled cells"), QStringLiteral("fill 5"), QStringLiteral("fill 20"));
    filled->setColumnFill(1, 5);
    filled->setColumnFill(2, 20);
    auto *highlighted = add(QStringLiteral("Highlighted text"), QStringLiteral("x"), QStringLiteral("highlight"));
    highlighted->setColumnHighlight(0, 8);
    auto *match = add(QStringLiteral("Find the match here"), QStringLiteral("y"), QStringLiteral("match range"));
    // Start and length, counted from zero: in "Find the match here" the five characters from
    // position 9 are "match".
    match->setMatchHighlight(9, 5, QColor(0xD0, 0x20, 0x20));
    auto *pixmaps = add(QStringLiteral("Pixmaps"), QStringLiteral("z"), QStringLiteral("leading + slot"));
    // The two pixmaps differ in size and colour, 8 pixels orange and 10 pixels green, so that each
    // can be told apart in the picture.
    pixmaps->setLeadingPixmap(swatch(QColor(0xE0, 0x90, 0x20), 8, 8));
    pixmaps->setPixmap(0, swatch(QColor(0x20, 0xA0, 0x40), 10, 10));
    auto *bold = add(QStringLiteral("Bold and underlined"), QStringLiteral("b"), QStringLiteral("fonts"));
    bold->setBold(true);
    bold->setUnderline(true);
    auto *mono = add(QStringLiteral("monospace_row()"), QStringLiteral("0x1000"), QStringLiteral("monospace"));
    mono->setMonospace(true);
    // The text is far wider than the 230 pixels of its column, so it has to break.
    auto *wrapped = add(QStringLiteral("A wrapped row whose long text runs on over more than one line of the column"),
                        QStringLiteral("w"), QStringLiteral("wrapped"));
    wrapped->setWrapText(true);
    auto *link = add(QStringLiteral("Link row"), QStringLiteral("l"), QStringLiteral("link"));
    link->setStyle(StudioListViewItem::LinkStyle);
    link->setColumnTextColor(0, QColor(0x10, 0x50, 0xC0));
    link->setUnderline(true);
    auto *selected = add(QStringLiteral("Selected row"), QStringLiteral("s"), QStringLiteral("selection"));
    // Expanding comes after the tree is filled. Under a collapsed parent the rows would not be
    // painted, and visualItemRect() in main() would give an empty rectangle for the subtitle band.
    view->expandAll();
    selected->setSelected(true);
    return view;
}

StudioListView *compactView(QWidget *parent)
{
    auto *view = new StudioListView(parent, "compact", {}, StudioListView::DrawFrame);
    view->addColumn(QStringLiteral("Compact"), 150);
    view->addColumn(QStringLiteral("Value"), 80);
    QTreeWidgetItem *last = nullptr;
    for (int index = 0; index < 6; ++index) {
        auto *row = new ShotRow(view, last, QStringLiteral("Compact row %1 with a long text").arg(index),
                                QString::number(index * 17));
        // Rows 0, 2 and 4 get a check box and of these only row 2 is checked, so both states show
        // next to rows without a box.
        row->setCheckable(index % 2 == 0);
        row->setChecked(index == 2);
        last = row;
    }
    view->setDecorations(StudioListView::VerticalGrid);
    // The cast holds because the loop above creates each top-level item as a ShotRow. An odd row
    // is picked, so the selection is seen on a row without a check box.
    static_cast<ShotRow *>(view->topLevelItem(3))->setSelected(true);
    return view;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    setSharedFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));

    QWidget window;
    window.setWindowTitle(QStringLiteral("List views"));
    auto *layout = new QHBoxLayout(&window);
    StudioListView *full = fullRowView(&window);
    StudioListView *compact = compactView(&window);
    auto *empty = new StudioListView(&window, "empty", {}, StudioListView::DrawFrame);
    empty->addColumn(QStringLiteral("Empty"), 200);
    empty->setEmptyMessage(QStringLiteral("Loading the list"), 35, 0.5);
    // Stretch factors 5, 3 and 3: the full-row view gets about 5/11 of the width the layout hands
    // out.
    layout->addWidget(full, 5);
    layout->addWidget(compact, 3);
    layout->addWidget(empty, 3);
    window.resize(1180, 520);
    window.show();
    // The row positions read below are valid only once the layout events have run; the second
    // round takes up what the first one posted.
    QApplication::processEvents();
    QApplication::processEvents();

    const QImage image = window.grab().toImage();
    image.save(output + QStringLiteral("/listviews.png"));
    bool ok = true;
    // The subtitle band's bottom line.
    QTreeWidgetItem *band = full->topLevelItem(0)->child(0);
    const QRect bandRect = full->visualItemRect(band);
    // QRect::bottom() is the last pixel row inside the rectangle, not the one after it. With x at
    // 300 the point lies in the second column, which runs from 230 to 340 and where the band has
    // no text that could cover the line.
    const QPoint bandBottom = full->viewport()->mapTo(&window, QPoint(300, bandRect.bottom()));
    // The &= operator does not short-circuit, so the second probe runs even when this one has
    // failed.
    ok &= probe(image, bandBottom, QColor(171, 171, 171), "subtitle band bottom line");
    // The empty view's badge: its middle row, left of the text, in fill 35's
    // part; the viewport's corner in the base colour.
    const QPoint emptyCorner = empty->viewport()->mapTo(&window, QPoint(3, 3));
    ok &= probe(image, emptyCorner, empty->palette().color(QPalette::Base), "empty view base");
    return ok ? 0 : 1;
}
