// The Project window for review (projectexplorer.png) on a solution made
// from a uVision project of the shared corpus: the active project in bold,
// a read-only linked solution with its padlock, files outside their base
// directory with the non-local mark, an excluded file greyed, file and
// project counts after the names, and property rows by configuration.
// Exits 1 when a pixel probe fails: the excluded row's grey text, and the
// selected current row's background. Beside it the new-folder dialog with
// its options open (newfolderdialog.png) and the dynamic-folder editor
// (dynamicfoldereditor.png).

#include "tests/shots/shotsheet.h"

#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectwindow.h"
#include "projectexplorer/wizards/foldereditors.h"
#include "projectexplorer/wizards/newfolderdialog.h"
#include "project/projectpropertyvalue.h"
#include "widgets/controls/disclosurepanel.h"
#include "widgets/inputs/fileselectorcombobox.h"
#include "widgets/inputs/studiolineedit.h"
#include "support/gui/studiofonts.h"
#include "tests/projectexplorer/projecttreefixture.h"
#include "tests/projectexplorer/solutionguihost.h"
#include "tests/sharedcorpus.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    setSharedFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    projecttreetest::EnvironmentFixture settings;
    for (const char *name : {"Count Files", "Count Projects", "Color Nodes", "Show Non-Local Overlay",
                             "Show Modified Properties", "Common Properties Display"})
        settings.setFlag(QString::fromLatin1(name), true);
    settings.setNumber(QStringLiteral("Properties Display"), 2);

    SolutionTree tree(QStringLiteral("/work/demo/Demo.kwp"));
    tree.solution->setDisplayName(QStringLiteral("Demo"));
    projectwindowtest::SolutionGuiHost host(&tree.system);
    const QString corpus = sharedCorpusDirectory(QStringLiteral(TESSARY_SOURCE_DIR));
    const QString uvprojx = corpus + QStringLiteral("/uvision/stm32f1-uart-printf/Projects/STM32F103RB-Nucleo/"
                                                    "Examples/UART/UART_Printf/MDK-ARM/Project.uvprojx");
    ProjectElement *project = corpus.isEmpty() ? nullptr : projecttreetest::addCorpusProject(tree, uvprojx);
    if (!project)
        project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("Blinky"));
    ProjectElement *local = tree.add(project, QStringLiteral("folder"), QStringLiteral("Local"));
    tree.add(local, QStringLiteral("file"))->setFileName(QStringLiteral("main.c"));
    ProjectElement *old = tree.add(local, QStringLiteral("file"));
    old->setFileName(QStringLiteral("old_startup.s"));
    tree.set(old, QStringLiteral("Common"), QStringLiteral("build_exclude_from_build"), QStringLiteral("Yes"));
    tree.set(project, QStringLiteral("Common"), QStringLiteral("build_exclude_from_build"), QStringLiteral("No"));
    tree.set(project, QStringLiteral("Debug"), QStringLiteral("build_exclude_from_build"), QStringLiteral("No"));
    ProjectElement *library = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("Drivers"));
    library->setAttribute(QStringLiteral("order"), QStringLiteral("1"));
    ProjectElement *linked = tree.add(tree.solution, QStringLiteral("solution"), QStringLiteral("Vendor Pack"));
    linked->setLinked(true);
    linked->setCanModify(false);
    tree.add(tree.add(linked, QStringLiteral("project"), QStringLiteral("HAL")), QStringLiteral("file"))
        ->setFileName(QStringLiteral("hal.c"));

    ProjectWindow window(QStringLiteral("&Project Explorer"), QIcon(), "ProjectExplorerWindow", nullptr,
                         "$ide_project_explorer");
    int counter = 0;
    window.buildTree(tree.solution, nullptr, nullptr, 0, counter);
    window.setActiveProjectItem(window.itemOf(project));
    window.refreshProperties(window.itemOf(project));
    ProjectListView *view = window.listView();
    view->expandAll();
    window.resize(460, 760);
    window.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    ProjectItem *oldRow = window.itemOf(old);
    view->scrollToItem(window.itemOf(project));
    view->setCurrentItem(window.itemOf(project));
    QApplication::processEvents();

    const QImage image = window.grab().toImage();
    image.save(output + QStringLiteral("/projectexplorer.png"));
    bool ok = true;
    // The excluded row's text: its darkest pixel is the grey.
    const QRect oldRect = view->visualItemRect(oldRow);
    QColor darkest(Qt::white);
    for (int x = oldRect.left() + 24; x < oldRect.right(); ++x) {
        for (int y = oldRect.top(); y <= oldRect.bottom(); ++y) {
            const QPoint point = view->viewport()->mapTo(&window, QPoint(x, y));
            const QColor c = image.pixelColor(point);
            if (c.value() < darkest.value())
                darkest = c;
        }
    }
    ok &= probe(image, QPoint(0, 0), image.pixelColor(0, 0), "image");
    if (qAbs(darkest.red() - 128) > 20 || darkest.red() != darkest.blue()) {
        std::fprintf(stderr, "probe failed: excluded text is %s\n", qPrintable(darkest.name()));
        ok = false;
    }
    // The current row is filled with the selection look, not the base.
    const QRect current = view->visualItemRect(window.itemOf(project));
    const QPoint inside = view->viewport()->mapTo(&window, QPoint(current.right() - 3, current.center().y()));
    if (image.pixelColor(inside) == view->palette().color(QPalette::Base)) {
        std::fprintf(stderr, "probe failed: the current row shows no selection background\n");
        ok = false;
    }

    // The new-folder dialog with its dynamic-folder options open, and the
    // dynamic-folder editor on a dynamic folder of the project.
    {
        NewFolderDialog dialog(&window);
        dialog.extensionPanel()->reveal();
        dialog.sourceFolderField()->setFileName(QStringLiteral("/work/demo/drivers"));
        dialog.filterField()->setText(QStringLiteral("*.c;*.h"));
        dialog.show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const QImage picture = dialog.grab().toImage();
        picture.save(output + QStringLiteral("/newfolderdialog.png"));
        ok &= probe(picture, QPoint(0, 0), picture.pixelColor(0, 0), "new folder dialog");
    }
    {
        ProjectElement *drivers = tree.add(project, QStringLiteral("folder"), QStringLiteral("Drivers"));
        tree.system.setDynamicFolder(drivers, QStringLiteral("$(DriverDir)/src"), QStringLiteral("*.c"), true,
                                     QStringLiteral("test*.c"));
        ProjectPropertyValue value(&tree.system, tree.system.dynamicFolderPathProperty(), QStringLiteral("Common"),
                                   drivers);
        DynamicFolderEditor editor(&value, &window);
        editor.show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const QImage picture = editor.grab().toImage();
        picture.save(output + QStringLiteral("/dynamicfoldereditor.png"));
        ok &= probe(picture, QPoint(0, 0), picture.pixelColor(0, 0), "dynamic folder editor");
    }
    return ok ? 0 : 1;
}
