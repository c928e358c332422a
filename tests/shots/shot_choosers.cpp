// The project chooser and the chooser of grouped values for review
// (choosers.png): the project chooser with the filter "b" (the matched
// letter in red, the active project with its "Active" badge), the grouped
// chooser framed as a popup and embedded under a label in a dialog.
// Exits 1 when a pixel probe fails.

#include "tests/shots/shotsheet.h"

#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "settings/macros/macrotable.h"
#include "support/gui/guihost.h"
#include "tests/project/minimalprojectsystem.h"
#include "widgets/inputs/projectselector.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"
#include "widgets/inputs/targetselectionwidget.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// A main window that answers a project system and its active project.
class ShotHost : public GuiHost
{
public:
    QWidget *mainWindow() const override { return nullptr; }
    QIcon mainWindowIcon() const override { return QIcon(); }
    MacroTable *macroTable() const override { return nullptr; }
    ProjectSystem *projectSystem() const override { return system; }
    ProjectElement *activeProject() const override { return project; }
    void closeActiveMenu() override {}
    void openLink(const QString &) override {}

    // Both pointers are borrowed, and main sets them before it registers the host.
    ProjectSystem *system = nullptr;
    ProjectElement *project = nullptr;
};

// Ownership of the new element passes to the parent, which leaves the local variable empty. The
// returned pointer is therefore the one appendChild gives back, and it is used for nesting further
// elements. The display name is set before the element is handed over.
ProjectElement *add(ProjectSystem &system, ProjectElement *parent, const char *kind, const char *name)
{
    auto element = system.createElement(QString::fromLatin1(kind));
    element->setDisplayName(QString::fromLatin1(name));
    return parent->appendChild(std::move(element));
}

// Runs the event loop five times, because handling one event, such as a layout, can queue others
// that must be done before the grab.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

bool hasRedIn(const QImage &image, const QRect &rect)
{
    // The bounds are inclusive, as QRect's right and bottom name the last pixel inside: a width of
    // 12 scans 12 columns. Red must exceed green and blue by more than 50, so grey text does not
    // count.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.red() > colour.green() + 50 && colour.red() > colour.blue() + 50)
                return true;
        }
    return false;
}

// Where a list row lies in `top`'s coordinates.
QRect rowRect(QWidget *top, QTx::ListBox *list, int row)
{
    // The qualified call asks QListWidget itself for the item, the type visualItemRect takes. The
    // rectangle is relative to the viewport, so its corner is mapped to the top widget while its
    // size stays the same.
    const QRect rect = list->visualItemRect(list->QListWidget::item(row));
    return QRect(list->viewport()->mapTo(top, rect.topLeft()), rect.size());
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));

    MacroTable macros;
    MinimalProjectSystem system(&macros);
    auto root = system.createElement(QStringLiteral("solution"));
    root->setDisplayName(QStringLiteral("Workspace"));
    // The plain pointer is taken before the move below, after which root is empty.
    ProjectElement *solution = root.get();
    system.setSolution(std::move(root));
    // Blinky sits three levels down, under Workspace, Boards and Nucleo, while App and Bench(old)
    // hang directly from the top. App is the only project name without a "b", the filter text used
    // below.
    ProjectElement *boards = add(system, solution, "solution", "Boards");
    ProjectElement *nucleo = add(system, boards, "solution", "Nucleo");
    ProjectElement *blinky = add(system, nucleo, "project", "Blinky");
    add(system, boards, "project", "Bootloader");
    add(system, solution, "project", "App");
    add(system, solution, "project", "Bench(old)");
    // The refresh comes after the last element is added, so that it takes in the whole tree.
    system.refreshSolution();

    ShotHost host;
    host.system = &system;
    host.project = blinky;
    setGuiHost(&host);
    bool ok = true;

    ProjectSelector selector;
    selector.setFixedWidth(370);
    selector.show();
    selector.lineEdit()->setText(QStringLiteral("b"));
    // The rows are searched after the filter text is set, since the filter decides what the list
    // holds. The active project is found by its badge, not by its position, and made the current
    // row.
    for (int i = 0; i < selector.listBox()->count(); ++i)
        if (ChoiceNarrowingWidget::matchOf(selector.listBox()->item(i))->badge == QLatin1String("Active"))
            selector.listBox()->setCurrentItem(i);
    settle();
    const QImage selectorImage = selector.grab().toImage();
    const QRect first = rowRect(&selector, selector.listBox(), 0);
    // Looks at a strip 12 pixels wide that starts 24 pixels from the row's left edge, where the
    // first letter of the name is expected. A change to the row's indent or icon width moves the
    // letter and needs a new offset.
    if (!hasRedIn(selectorImage, QRect(first.topLeft() + QPoint(24, 0), QSize(12, first.height())))) {
        std::fprintf(stderr, "probe failed: no red letter in the first project row\n");
        ok = false;
    }

    const QStringList values{"ARM7TDMI", "ARM926EJ-S", "Cortex-M0", "Cortex-M3", "Cortex-M4", "RISC-V RV32"};
    // Groups belong to values by index: the first two are Legacy and the next three Cortex. The
    // list is one shorter than the values, so "RISC-V RV32" has no group.
    const QStringList groups{"Legacy", "Legacy", "Cortex", "Cortex", "Cortex"};
    TargetSelectionWidget popup(true, true, true, false, values, groups);
    popup.setFixedWidth(260);
    popup.setMaximumRows(8);
    popup.show();
    popup.refresh(QStringLiteral("Cortex-M3"));
    settle();
    const QImage popupImage = popup.grab().toImage();
    // A title band is not the base colour; the current value is highlighted.
    const QRect title = rowRect(&popup, popup.listBox(), 1);
    // Row 1 has to be a group title for this check to mean anything. Its centre pixel is compared
    // with the plain background of the list, so any other colour passes.
    if (popupImage.pixelColor(title.center()) == popup.palette().color(QPalette::Base)) {
        std::fprintf(stderr, "probe failed: the group title has no band\n");
        ok = false;
    }

    QWidget dialog;
    dialog.setFixedWidth(300);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Device:"), &dialog));
    // The dialog is the parent of the label, the layout and this chooser and deletes them with
    // itself.
    auto *embedded = new TargetSelectionWidget(true, false, false, true, values, groups, &dialog);
    embedded->setFixedHeight(160);
    layout->addWidget(embedded);
    dialog.show();
    embedded->lineEdit()->setText(QStringLiteral("m"));
    settle();
    const QImage dialogImage = dialog.grab().toImage();
    // The filter "m" leaves five values, ARM7TDMI, ARM926EJ-S and the three Cortex ones, and each
    // of the two groups adds a title: 5 + 2 = 7. "RISC-V RV32" has no m and drops out.
    if (embedded->listBox()->count() != 7) {
        std::fprintf(stderr, "probe failed: the embedded list has %d rows, not 7\n", embedded->listBox()->count());
        ok = false;
    }

    // The sheet is as wide as the widest picture plus a margin of 16 on both sides: with pictures
    // 370, 260 and 300 wide, 16 + 370 + 16 = 402. The height adds the same margins and two gaps of
    // 24, the step the drawing loop uses, so the numbers must change together.
    const int width = 16 + qMax(selectorImage.width(), qMax(popupImage.width(), dialogImage.width())) + 16;
    const int height = 16 + selectorImage.height() + 24 + popupImage.height() + 24 + dialogImage.height() + 16;
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(QColor(0xC8, 0xC8, 0xC8));
    QPainter painter(&sheet);
    int y = 16;
    for (const QImage *image : {&selectorImage, &popupImage, &dialogImage}) {
        painter.drawImage(16, y, *image);
        y += image->height() + 24;
    }
    // Painting is finished before the image is written, so the saved sheet holds all three
    // pictures.
    painter.end();
    sheet.save(output + QStringLiteral("/choosers.png"));
    // The host and the project system are local variables, so the registration is withdrawn before
    // they are destroyed.
    setGuiHost(nullptr);
    return ok ? 0 : 1;
}
