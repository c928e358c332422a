// Rows with editors, vendor logos, a tree widget and the save-files dialog
// for review (adorned.png): a property-like list whose current row carries a
// line edit and a drop-down button with its choice list open below the
// value column; vendor-logo group rows (a logo and a name badge); a tree
// widget with column lines and branch markers; the save-files dialog.
// Exits 1 when a pixel probe fails.

#include "tests/shots/shotsheet.h"

#include "widgets/itemviews/adornedlistviewitem.h"
#include "widgets/itemviews/companylogolistviewitem.h"
#include "widgets/itemviews/studiolistbox.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/dialogs/studiosavefilesdialog.h"
#include "widgets/itemviews/studiotreewidget.h"
#include "widgets/itemviews/studiotreewidgetitem.h"

#include "support/gui/studiofonts.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QToolButton>

namespace {

// A row whose text in column 1 is the value its line edit starts from. main() makes a row current
// and then uses its toolButton() without a null check, so the button has to exist by the time the
// current-item change has been handled.
class ShotProperty : public AdornedListViewItem
{
public:
    ShotProperty(QTx::ListView *view, QTreeWidgetItem *after, const QString &name, const QString &value)
        : AdornedListViewItem(view, after)
    {
        setText(0, name);
        setText(1, value);
    }
    // Both editors are added before anything touches them, since lineEdit() is dereferenced
    // straight away. The layout call comes last, when the row has its full set of editors and the
    // text is in place.
    void showAdornment() override
    {
        addLineEdit();
        addDropDownButton();
        lineEdit()->setText(text(1));
        layoutAdornment();
    }
    // main() calls this directly on the current row and afterwards fetches the opened list through
    // choiceList().
    void editProperty() override
    {
        showChoiceList({QStringLiteral("None"), QStringLiteral("Size"), QStringLiteral("Speed"),
                        QStringLiteral("Debugging")},
                       1);
    }
};

// The tree is a child of the parent and is deleted with it, so the caller must not delete it.
// Registers hang under their peripheral and the bit OD5 under ODR, which gives three levels of
// branches.
StudioTreeWidget *makeTree(QWidget *parent)
{
    auto *tree = new StudioTreeWidget(parent);
    tree->setHeaderLabels({QStringLiteral("Register"), QStringLiteral("Value"), QStringLiteral("Access")});
    tree->setColumnLines(true);
    // Fills as many columns as there are texts and hands the item back, so a row can be filled in
    // one expression and still serve as the parent of the next ones. The item belongs to the tree
    // or parent item it was constructed with.
    auto add = [](QTreeWidgetItem *item, const QStringList &texts) {
        for (int column = 0; column < texts.size(); ++column)
            item->setText(column, texts[column]);
        return item;
    };
    QTreeWidgetItem *gpio = add(new StudioTreeWidgetItem(tree), {QStringLiteral("GPIOA"), QString(), QString()});
    add(new StudioTreeWidgetItem(gpio), {QStringLiteral("MODER"), QStringLiteral("0xA8000000"), QStringLiteral("rw")});
    QTreeWidgetItem *odr =
        add(new StudioTreeWidgetItem(gpio), {QStringLiteral("ODR"), QStringLiteral("0x00000020"), QStringLiteral("rw")});
    add(new StudioTreeWidgetItem(odr), {QStringLiteral("OD5"), QStringLiteral("1"), QStringLiteral("rw")});
    QTreeWidgetItem *uart = add(new StudioTreeWidgetItem(tree), {QStringLiteral("USART2"), QString(), QString()});
    add(new StudioTreeWidgetItem(uart), {QStringLiteral("SR"), QStringLiteral("0x000000C0"), QStringLiteral("r")});
    // Only GPIOA is expanded here; ODR and USART2 have children too but get no such call, so open
    // and closed branches can appear side by side.
    gpio->setExpanded(true);
    // Comes after all rows are filled, so that their texts are there to be measured. Column 1 is
    // the value column.
    tree->fitColumnsAndStretch(1);
    return tree;
}

// The point is the image's top left corner, and the text baseline lies 4 pixels above it. The
// caller has to leave room for the label: an image at y 20 has its baseline at y 16, inside the
// top margin.
void drawLabelled(QPainter &painter, const QImage &image, QPoint at, const QString &label)
{
    painter.setPen(Qt::black);
    painter.setFont(labelFont());
    painter.drawText(at + QPoint(0, -4), label);
    painter.drawImage(at, image);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    // Both fonts are set before the first widget is built, so that sizes and text are worked out
    // with them from the start.
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    setSharedFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    bool ok = true;

    // The property list with the open choice list.
    StudioListView properties;
    properties.addColumn(QStringLiteral("Property"), 150);
    properties.addColumn(QStringLiteral("Value"), 170);
    properties.setAllColumnsShowFocus(true);
    properties.resize(340, 200);
    // Connected before any row is made current, because setCurrentItem() below relies on this
    // signal to bring up the editors. The view is also the context object, so the connection ends
    // with it.
    QObject::connect(&properties, &QTreeWidget::currentItemChanged, &properties,
                     [&properties](QTreeWidgetItem *current) { properties.updateAdornments(current); });
    QTreeWidgetItem *after = nullptr;
    const QStringList names{QStringLiteral("Output name"), QStringLiteral("Optimisation"),
                            QStringLiteral("Warnings"), QStringLiteral("Defines"), QStringLiteral("Include paths")};
    const QStringList values{QStringLiteral("blinky.elf"), QStringLiteral("Size"), QStringLiteral("All"),
                             QStringLiteral("NDEBUG"), QStringLiteral("$(ProjectDir)/inc")};
    QList<ShotProperty *> rows;
    // Each row is inserted after the one before it, which keeps the order of the names. The loop
    // runs over the names alone, so the values need at least as many entries. The view owns the
    // rows; the list only keeps pointers for use below.
    for (int index = 0; index < names.size(); ++index) {
        rows.append(new ShotProperty(&properties, after, names[index], values[index]));
        after = rows.last();
    }
    properties.show();
    QApplication::processEvents();
    properties.setCurrentItem(rows[1]);
    QApplication::processEvents();
    // setDown() only changes how the button is painted and emits no clicked() signal, so the
    // choice list has to be opened by the explicit call that follows.
    rows[1]->toolButton()->setDown(true);
    rows[1]->editProperty();
    QApplication::processEvents();
    QApplication::processEvents();
    const QImage listImage = properties.grab().toImage();
    // The choice list is placed in global coordinates and is not part of the view's grab, so it is
    // grabbed on its own. Mapping its position into the view gives the offset at which it belongs
    // on the list image. Without a list the image stays null, the sheet is drawn without it, and
    // the check at the end fails.
    StudioListBox *choices = rows[1]->choiceList();
    const QImage popupImage = choices ? choices->grab().toImage() : QImage();
    const QPoint popupAt = choices ? properties.mapFromGlobal(choices->pos()) : QPoint();
    const QRect buttonRect = rows[1]->toolButton()->geometry().translated(properties.viewport()->pos());

    // Vendor logos.
    StudioListView vendors;
    vendors.addColumn(QStringLiteral("Vendor"), 340);
    vendors.header()->hide();
    vendors.resize(360, 330);
    auto *first = new CompanyLogoListViewItem(&vendors, nullptr, QStringLiteral("Analog Devices"));
    first->setFirst(true);
    // Called after setFirst(), so that the set-up sees the flag.
    first->setup();
    new StudioListViewItem(first, nullptr, QStringLiteral("Evaluation board"));
    first->setOpen(true);
    new CompanyLogoListViewItem(&vendors, first, QStringLiteral("Nobody Semiconductors"));
    vendors.show();
    QApplication::processEvents();
    const QImage vendorImage = vendors.grab().toImage();

    // The tree widget.
    QWidget treeWindow;
    StudioTreeWidget *tree = makeTree(&treeWindow);
    // The window has no layout, so the tree and the window are given the same size by hand.
    tree->resize(360, 170);
    treeWindow.resize(360, 170);
    treeWindow.show();
    QApplication::processEvents();
    QApplication::processEvents();
    const QImage treeImage = treeWindow.grab().toImage();

    // The save-files dialog.
    StudioSaveFilesDialog dialog({QStringLiteral("main.c"), QStringLiteral("board/clock.h"),
                                  QStringLiteral("Blinky (project)")});
    dialog.resize(dialog.minimumSize());
    dialog.show();
    QApplication::processEvents();
    QApplication::processEvents();
    const QImage dialogImage = dialog.grab().toImage();

    const int margin = 20;
    const int leftWidth = 380;
    // The left column is 380 wide, enough for the 340 and 360 pixel views. At a device pixel ratio
    // of 1 its height is 80 + 200 + 60 + 330 = 670, the 60 being room for the choice list to hang
    // below its view. The right column needs 60 + 170 plus the dialog, so the dialog decides the
    // height only when it is taller than 440.
    const int width = margin * 3 + leftWidth + dialogImage.width();
    const int height = qMax(margin * 4 + listImage.height() + 60 + vendorImage.height(),
                            margin * 3 + treeImage.height() + dialogImage.height()) + margin;
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(QColor(0xC8, 0xC8, 0xC8));
    QPainter painter(&sheet);
    const QPoint listAt(margin, margin);
    drawLabelled(painter, listImage, listAt, QStringLiteral("property list, current row with editors"));
    // Drawn after the list image, so that the open list covers it as it does on screen.
    if (!popupImage.isNull())
        painter.drawImage(listAt + popupAt, popupImage);
    const QPoint vendorAt(margin, listAt.y() + listImage.height() + 60 + margin);
    drawLabelled(painter, vendorImage, vendorAt, QStringLiteral("vendor logo rows"));
    const QPoint treeAt(margin * 2 + leftWidth, margin);
    drawLabelled(painter, treeImage, treeAt, QStringLiteral("tree widget: column lines, branch markers"));
    const QPoint dialogAt(margin * 2 + leftWidth, treeAt.y() + treeImage.height() + margin);
    drawLabelled(painter, dialogImage, dialogAt, QStringLiteral("save-files dialog"));
    // The painter lets go of the sheet before it is saved and probed.
    painter.end();
    sheet.save(output + QStringLiteral("/adorned.png"));

    // The open list lies below the value column.
    ok &= choices != nullptr;
    // The probe reads the middle of the list's top row of pixels on the finished sheet. The &=
    // operator does not short-circuit, so a failure here leaves the later probes running.
    if (choices)
        ok &= probe(sheet, listAt + popupAt + QPoint(popupImage.width() / 2, 0), QColor(Qt::black),
                    "choice list frame", 60);
    ok &= buttonRect.isValid();
    // A column line at the right edge of the tree's first column, below
    // the rows.
    const QPoint line = tree->viewport()->mapTo(&treeWindow, QPoint(tree->header()->sectionSize(0) - 1,
                                                                    tree->viewport()->height() - 4));
    ok &= probe(sheet, treeAt + line, tree->gridLineColor(), "column line");
    // The vendor separator of the second group.
    const QRect second = vendors.visualItemRect(vendors.topLevelItem(1));
    const QPoint separator = vendors.viewport()->mapTo(&vendors, QPoint(300, second.top() + 30));
    ok &= probe(sheet, vendorAt + separator, CompanyLogoListViewItem::separatorColor(), "vendor separator");
    return ok ? 0 : 1;
}
