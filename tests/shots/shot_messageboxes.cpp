// Message boxes and their relatives for review: the five icons with their
// title bands (messageboxes-icons.png), a box with the "show next time"
// check box (messageboxes-checkbox.png), a check message box
// (messageboxes-check.png), a wizard page (messageboxes-wizard.png), the
// paged dialog with its buttons in a column and in a row
// (messageboxes-pages-column.png, messageboxes-pages-row.png) and the
// incremental find bar (messageboxes-findbar.png). Exits 1 when a pixel
// probe fails.

#include "tests/shots/shotsheet.h"

#include "icons/images.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/dialogs/pagedialog.h"
#include "widgets/dialogs/studiofindincrementaldialog.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/menus/studiotoolbutton.h"
#include "widgets/dialogs/studiowizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <vector>

namespace {

// Both the picture and the later coordinate lookups depend on this order: processing events after
// show lets pending layout and show events run, so the widget has its final geometry before it is
// grabbed. Calling it on a widget that is already visible does no harm.
QImage grabShown(QWidget &widget)
{
    widget.show();
    QApplication::processEvents();
    return widget.grab().toImage();
}

// The images one below the other on a grey sheet.
QImage stacked(const std::vector<QImage> &images)
{
    // The width ends as that of the widest image, while each image adds its own height plus a gap
    // of 8.
    int width = 0;
    int height = 0;
    for (const QImage &image : images) {
        width = qMax(width, image.width());
        height += image.height() + 8;
    }
    // The extra 16 gives 8 pixels at the left and right, the extra 8 the gap above the first
    // image. Images 100 and 60 high sum to 176, so the sheet is 184 high; they are drawn at 8 and
    // 116, and the second ends at 176, leaving 8 below.
    QImage sheet(width + 16, height + 8, QImage::Format_ARGB32);
    sheet.fill(QColor(0xC8, 0xC8, 0xC8));
    QPainter painter(&sheet);
    int y = 8;
    for (const QImage &image : images) {
        painter.drawImage(8, y, image);
        y += image.height() + 8;
    }
    return sheet;
}

// Clears ok when a probe fails but never sets it back to true, so an earlier failure survives.
// Each box lives for one pass of the loop; only its image is kept.
QImage iconsShot(bool &ok)
{
    const char *titles[] = {"Information", "Warning", "Critical error", "Question", "Success"};
    std::vector<QImage> images;
    for (int icon = 1; icon <= 5; ++icon) {
        StudioMessageBox box(QStringLiteral("Message"), QString::fromLatin1(titles[icon - 1]),
                             QStringLiteral("The text of the box, with <a href=\"https://example.org\">a link</a>."),
                             icon, 0x2101, icon == 4 ? 0x4202 : 0, 0, nullptr, 0);
        const QImage image = grabShown(box);
        // The shield sits 10 pixels from the left of the band, centred.
        const QPoint band = box.titleLabel()->mapTo(&box, QPoint(0, 0));
        // Column 26 of the band is column 16 of the icon once the 10 pixel margin is added. The
        // height is halved because the icon is centred vertically.
        const QPoint shield = band + QPoint(10 + 16, box.titleLabel()->height() / 2);
        // Taking the expected colour from the pixmap itself keeps the probe valid when an icon is
        // redrawn.
        const QColor expected = StudioMessageBox::iconPixmap(icon).toImage().pixelColor(16, 16);
        // The probe stands before "&& ok" so that it runs for every icon, even after one has
        // failed.
        ok = probe(image, shield, expected, titles[icon - 1], 24) && ok;
        images.push_back(image);
    }
    return stacked(images);
}

// Returns the image even when the check fails, so the picture is still written and can be looked
// at.
QImage checkBoxShot(bool &ok)
{
    PropertyClass definition(QStringLiteral("Environment/Shots/Show"), QString(), QString(), QString(), QString(),
                             true, 0);
    // The value refers to the definition and the box gets the value's address, so the three are
    // declared in this order: they are destroyed in reverse, the box first.
    SimplePropertyValue value(&definition);
    StudioMessageBox box(QStringLiteral("Save"), QStringLiteral("Save changes?"),
                         QStringLiteral("The file has changed since it was opened."), StudioMessageBox::Question,
                         0x1103, 4, 0x4202, &value, 3);
    const QImage image = grabShown(box);
    // The null test comes first, as a box may have no check box. The checked state comes from the
    // definition's default of true, since the value is given no text of its own.
    if (!box.showAgainBox() || !box.showAgainBox()->isChecked()) {
        std::fprintf(stderr, "probe failed: no checked check box\n");
        ok = false;
    }
    return image;
}

// Takes no ok flag because nothing is probed here; this shot can only fail when its file is not
// saved.
QImage checkMessageShot()
{
    StudioCheckMessageBox box(nullptr, QStringLiteral("Packages"),
                              QStringLiteral("Remove the package and its files?"), *warningMessagePixmap(),
                              1 | 16 | 256, 16);
    return grabShown(box);
}

QImage wizardShot()
{
    StudioWizard wizard(nullptr, "Sample Wizard", false, nullptr, QSize(520, 360));
    wizard.setCaption(QStringLiteral("New Project"));
    for (const char *title : {"Choose a template", "Name and place", "Summary"}) {
        auto *page = new QWidget;
        // A layout built with the page as its parent installs itself there, so no setLayout call
        // is needed.
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(new QLabel(QStringLiteral("Contents of \"%1\"").arg(QString::fromLatin1(title)), page));
        layout->addWidget(new QLineEdit(page));
        layout->addStretch(1);
        wizard.addPage(page, QString::fromLatin1(title));
    }
    wizard.show();
    // One step forward puts "Name and place" in the picture, a page with another on either side.
    wizard.next();
    return grabShown(wizard);
}

// The placement goes straight to the dialog: main passes 1 for the column of buttons and 2 for the
// row.
QImage pagesShot(int placement)
{
    PageDialog dialog(nullptr, "Options", placement, false, true, nullptr, QSize(560, 360));
    dialog.setCaption(QStringLiteral("Options"));
    for (const char *name : {"General", "Text Editor", "Build", "Debugger"}) {
        auto *page = new QWidget(dialog.pageStack());
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(new QLabel(QStringLiteral("The \"%1\" page").arg(QString::fromLatin1(name)), page));
        layout->addWidget(new QCheckBox(QStringLiteral("An option"), page));
        layout->addStretch(1);
        dialog.addPage(QString::fromLatin1(name), page);
    }
    // The name must be one given to addPage above. The second page is chosen so the picture shows
    // a selection other than the first button.
    dialog.showPage(QStringLiteral("Text Editor"));
    return grabShown(dialog);
}

// Gives the three handlers empty bodies, so the bar can be created and filled in with no editor to
// search.
class SampleFindBar : public StudioFindIncrementalDialog
{
public:
    using StudioFindIncrementalDialog::StudioFindIncrementalDialog;
    void findNext() override {}
    void findPrev() override {}
    void textChanged() override {}
};

QImage findBarShot()
{
    SampleFindBar bar(nullptr, "find-bar");
    bar.findEdit()->setText(QStringLiteral("setButtons"));
    bar.matchCaseButton()->setChecked(true);
    // The width is fixed, but the height follows the bar's own size hint.
    bar.resize(520, bar.sizeHint().height());
    return grabShown(bar);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    bool ok = true;
    // The shot runs first and may clear ok through the reference; only then is the right-hand ok
    // read. A saved picture with a failed probe thus gives true && false, which is false. Putting
    // ok first would skip the remaining shots after a failure.
    ok = iconsShot(ok).save(output + QStringLiteral("/messageboxes-icons.png")) && ok;
    ok = checkBoxShot(ok).save(output + QStringLiteral("/messageboxes-checkbox.png")) && ok;
    ok = checkMessageShot().save(output + QStringLiteral("/messageboxes-check.png")) && ok;
    ok = wizardShot().save(output + QStringLiteral("/messageboxes-wizard.png")) && ok;
    ok = pagesShot(1).save(output + QStringLiteral("/messageboxes-pages-column.png")) && ok;
    ok = pagesShot(2).save(output + QStringLiteral("/messageboxes-pages-row.png")) && ok;
    ok = findBarShot().save(output + QStringLiteral("/messageboxes-findbar.png")) && ok;
    return ok ? 0 : 1;
}
