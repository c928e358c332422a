// Match rows, title rows with buttons and a strip with a drop-down command
// for review (matchrows.png): a list of match rows (matched characters in
// red, icons, an "Active" badge, one row selected), a list view headed by two
// title rows with add and remove buttons, and a strip holding a drop-down
// command, a separator and a plain command. Exits 1 when a pixel probe fails.

#include "tests/shots/shotsheet.h"

#include "framework/guibuilder/dropdownaction.h"
#include "framework/choosers/matchiterator.h"
#include "framework/docking/widgetstrip.h"
#include "widgets/itemviews/matchlistboxitem.h"
#include "widgets/itemviews/studiolistbox.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"
#include "widgets/menus/studiotoolbutton.h"
#include "widgets/itemviews/titleitemwithbuttons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// Solid squares made here serve as icons for the match rows and the strip's commands. matchList()
// turns a table of texts, ranges and badges into list items, while configurationView() builds the
// titled tree and hands its first title back through a pointer. main() places both below the
// strip, lets the events settle and grabs the window once. It then looks for red pixels in that
// image and compares the add button's position with the header's geometry.
QPixmap square(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return pixmap;
}

// The order of the table is the order main() and the selection below count on: "blinky" has to
// stay row 0 for the red probe, and "selected row" row 4.
StudioListBox *matchList(QWidget *parent)
{
    auto *list = new StudioListBox(false, parent, "matches");
    struct Row
    {
        const char *text;
        QList<QPair<int, int>> ranges;
        const char *badge;
        QColor icon;
    };
    // The ranges cover plain and odd input. Read as start and length, "bootloader" has two
    // separate ranges, those of "usb_device" overlap (characters 0 to 1 and 1 to 3), and
    // "uart_echo" has one of length zero and one of negative length.
    const Row rows[] = {
        {"blinky", {{0, 2}}, "Active", QColor(0x30, 0x80, 0xD0)},
        {"bootloader", {{0, 1}, {4, 2}}, "", QColor(0x30, 0xA0, 0x50)},
        {"usb_device", {{0, 2}, {1, 3}}, "", QColor(0xD0, 0x80, 0x30)},
        {"uart_echo", {{3, 0}, {5, -2}}, "Stale", QColor()},
        {"selected row", {{0, 3}}, "Active", QColor(0x90, 0x30, 0x90)},
    };
    for (const Row &row : rows) {
        MatchIterator::Match match;
        match.text = QString::fromLatin1(row.text);
        match.ranges = row.ranges;
        match.badge = QString::fromLatin1(row.badge);
        // A default QColor is invalid and stands for "no icon" in the table, as for "uart_echo";
        // match.icon is then left as it was constructed.
        if (row.icon.isValid())
            match.icon = square(row.icon);
        list->insertItem(new MatchListBoxItem(match));
    }
    list->setSelected(4, true);
    return list;
}

// *firstTitle is written only while it is null, so the caller has to initialise it to null; the
// second title then leaves the first one in place.
StudioListView *configurationView(QWidget *parent, TitleItemWithButtons **firstTitle)
{
    auto *view = new StudioListView(parent, "configurations", {}, StudioListView::DrawFrame);
    view->addColumn(QStringLiteral("Configuration"), 160);
    view->addColumn(QStringLiteral("Kind"), 80);
    view->addColumn(QStringLiteral("Comment"), 120);
    // Without stretching, the last column keeps its 120 pixels instead of growing with the view,
    // which gives main() a fixed right edge to check the button against.
    view->header()->setStretchLastSection(false);
    for (const QString &heading : {QStringLiteral("Public Configurations"), QStringLiteral("Private Configurations")}) {
        auto *title = new TitleItemWithButtons(view);
        title->setText(0, heading);
        title->button(TitleItemWithButtons::AddButton)->setToolTip(QStringLiteral("Add"));
        title->button(TitleItemWithButtons::RemoveButton)->setToolTip(QStringLiteral("Remove"));
        new StudioListViewItem(title, nullptr, QStringLiteral("Debug"), QStringLiteral("shared"));
        new StudioListViewItem(title, nullptr, QStringLiteral("Release"), QStringLiteral("shared"));
        if (!*firstTitle)
            *firstTitle = title;
    }
    return view;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Match rows, title buttons and strips"));
    auto *column = new QVBoxLayout(&window);
    auto *strip = new WidgetStrip(&window, "strip");
    // Locals are destroyed in reverse order: both actions go first, then this menu, which the
    // drop-down command points to, and the window with the strip last.
    QMenu menu;
    menu.addAction(QStringLiteral("Flash and run"));
    DropdownAction run(QStringLiteral("Run"), QIcon(square(QColor(0x20, 0x90, 0x30))), QStringLiteral("&Run"),
                       QKeySequence(), nullptr, &menu, "ShotRun", false, 300);
    StudioAction stop(QStringLiteral("Stop"), QIcon(square(QColor(0xC0, 0x20, 0x20))), QStringLiteral("&Stop"),
                      QKeySequence(), nullptr, "ShotStop");
    run.addTo(strip);
    strip->addSeparator();
    stop.addTo(strip);
    column->addWidget(strip);
    auto *row = new QHBoxLayout;
    StudioListBox *list = matchList(&window);
    // Has to start as null, since configurationView() fills it only in that case.
    TitleItemWithButtons *title = nullptr;
    StudioListView *view = configurationView(&window, &title);
    row->addWidget(list, 2);
    row->addWidget(view, 3);
    column->addLayout(row);
    window.resize(760, 300);
    window.show();
    // Row rectangles, header sections and the button's place are read below, so layout events and
    // those they post in turn have to run first.
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();

    const QImage image = window.grab().toImage();
    image.save(output + QStringLiteral("/matchrows.png"));

    bool ok = true;
    // The first character of "blinky" is red; its fourth is drawn plain.
    const QRect first = list->visualItemRect(list->QListWidget::item(0));
    const QFontMetrics metrics(list->font());
    bool red = false;
    // The scan starts 24 pixels into the row, where the text is expected, and is as wide as a "b"
    // in the list's font, so a red second character alone does not satisfy it.
    for (int x = 24; x < 24 + metrics.horizontalAdvance(QStringLiteral("b")); ++x) {
        for (int y = first.top(); y <= first.bottom(); ++y) {
            const QColor colour = image.pixelColor(list->viewport()->mapTo(&window, QPoint(first.left() + x, y)));
            // One pixel is enough, and the limits leave room for smoothed glyph edges. White fails
            // on green and blue, and the row's blue icon on its red part of 0x30.
            red = red || (colour.red() > 150 && colour.green() < 100 && colour.blue() < 100);
        }
    }
    if (!red)
        std::fprintf(stderr, "probe failed: no red in the first character of the first match\n");
    ok &= red;
    // The add button of the first title stands at the title's right end.
    StudioToolButton *add = title->button(TitleItemWithButtons::AddButton);
    // isVisible() is true only when the button and all its parents are shown.
    ok &= add->isVisible();
    // The right edge of the Comment column: with widths of 160, 80 and 120 and no scrolling it is
    // 240 + 120 = 360, so the button is expected at x 332.
    const int right = view->header()->sectionViewportPosition(2) + view->header()->sectionSize(2);
    if (add->x() != right - 28) {
        std::fprintf(stderr, "probe failed: add button at x %d, not %d\n", add->x(), right - 28);
        ok = false;
    }
    return ok ? 0 : 1;
}
