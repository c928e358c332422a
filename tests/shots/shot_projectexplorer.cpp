// The Project window for review (projectexplorer.png) on a solution made
// from a uVision project of the shared corpus: the active project in bold,
// a read-only linked solution with its padlock, files outside their base
// directory with the non-local mark, an excluded file greyed, file and
// project counts after the names, and property rows by configuration.
// Exits 1 when a pixel probe fails: the excluded row's grey text, and the
// selected current row's background. Beside it the new-folder dialog with
// its options open (newfolderdialog.png), the dynamic-folder editor
// (dynamicfoldereditor.png), and the new-project wizard's choice page
// (newprojectchoice.png) and template page with its groups
// (newprojecttemplates.png). Then the size columns after a rebuild with
// their orange and green changes (sizecolumns.png, probed), the CMakeLists
// options dialog (cmakelistsdialog.png) and the device-tree dialog with
// overlayed rows in bold (devicetree.png). Last the Project window on a
// real Subversion checkout read through the test-only provider, with the
// rows' badges and the status column's fills and icons (sourcecontrol.png,
// probed: the modified and update-available cells are filled, the clean one
// is not).

#include "tests/shots/shotsheet.h"
#include "tests/shots/shot_projectexplorer_pending.h"
#include "tests/shots/shot_projectexplorer_commit.h"

#include "projectexplorer/cmake/cmakelistsdialog.h"
#include "projectexplorer/devicetree/dtseditdialog.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectwindow.h"
#include "projectexplorer/wizards/foldereditors.h"
#include "projectexplorer/wizards/newfolderdialog.h"
#include "projectexplorer/wizards/newprojectdialog.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "widgets/itemviews/studiolistview.h"
#include "project/projectpropertyvalue.h"
#include "widgets/controls/disclosurepanel.h"
#include "widgets/inputs/fileselectorcombobox.h"
#include "widgets/inputs/studiolineedit.h"
#include "support/gui/studiofonts.h"
#include "tests/projectexplorer/projecttreefixture.h"
#include "tests/projectexplorer/solutionguihost.h"
#include "tests/sharedcorpus.h"
#include "tests/projectexplorer/svnworkingcopy.h"
#include "projectexplorer/core/sourcecontrol.h"
#include "projectexplorer/core/sourcecontrolbackgroundupdatethread.h"
#include "projectexplorer/core/sourcecontrolui.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace {

// The wizard's templates: board and CPU makers of several groups.
class ShotTemplatesHost : public ProjectExplorerHost
{
public:
    // Path handed to the wizard as its template list; main sets it before installing this host and
    // before opening the dialog.
    QString files;
    QString projectTemplateFiles() const override { return files; }
};

// main picks the first template of the group "Acme Chips" and fails with fewer than four groups in
// the list, so dropping a maker or the captioned entry here can break that probe.
const char shotTemplates[] =
    "<!DOCTYPE Project_Templates_File>\n<projects>\n"
    "<project cpu_name=\"ACM3200\" cpu_manufacturer=\"Acme Chips\" board_name=\"Acme_Dev_Board\""
    " board_manufacturer=\"Acme Chips\" type=\"Executable\" description=\"Blinky on the Acme development board\""
    " default_project_name=\"Blinky\"/>\n"
    "<project cpu_name=\"ACM3200\" cpu_manufacturer=\"Acme Chips\" type=\"Library\""
    " description=\"A static library for the ACM3200\"/>\n"
    "<project cpu_name=\"NX900\" cpu_manufacturer=\"Nexa Semi\" board_name=\"Star_EK\""
    " board_manufacturer=\"Board Works\" type=\"Executable\" description=\"UART echo on the Star kit\"/>\n"
    "<project cpu_generic_name=\"Core-32\" cpu_manufacturer=\"Core Designs\" type=\"Executable\""
    " description=\"A generic Core-32 executable\"/>\n"
    "<project caption=\"C/C++\" type=\"Externally Built Executable\""
    " description=\"An executable built outside the IDE\"/>\n"
    "</projects>\n";

// Some dark pixels inside the widget's rectangle: its text was drawn.
bool hasText(const QImage &image, const QWidget *top, const QWidget *widget, const char *what)
{
    // The widget may be nested several levels deep, so its corner is mapped into the grabbed
    // window's coordinates. QRect's right() and bottom() are the last pixels inside, hence the <=
    // in both loops. The test uses the HSV value, the largest of the three channels: dark grey
    // (60, 60, 60) counts as text, pure red (255, 0, 0) does not.
    const QRect rect(widget->mapTo(top, QPoint(0, 0)), widget->size());
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.valid(x, y) && image.pixelColor(x, y).value() < 100)
                return true;
        }
    }
    std::fprintf(stderr, "probe failed: no text in the %s\n", what);
    return false;
}

// A pixel close to the colour inside the rectangle.
bool hasColour(const QImage &image, const QRect &rect, const QColor &colour, const char *what)
{
    // Each channel may be off by up to 8, which allows for small blending differences: for the
    // orange (244, 151, 88) a pixel (240, 155, 90) matches and (244, 151, 100) does not. A pixel
    // outside the picture reads as black, far from both colours asked for in this program.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.valid(x, y) ? image.pixelColor(x, y) : QColor();
            if (qAbs(c.red() - colour.red()) <= 8 && qAbs(c.green() - colour.green()) <= 8
                && qAbs(c.blue() - colour.blue()) <= 8)
                return true;
        }
    }
    std::fprintf(stderr, "probe failed: no %s\n", what);
    return false;
}

// The size columns after a rebuild (sizecolumns.png): one file grew, one
// shrank, one stayed; the folder sums its files.
bool sizeColumnsShot(projecttreetest::EnvironmentFixture &settings, const QString &output)
{
    // The flag stays set in the shared settings after this function; sourceControlShot turns it
    // off again for its own picture.
    settings.setFlag(QStringLiteral("Statistics Display"), true);
    SolutionTree tree(QStringLiteral("/work/demo/Sizes.kwp"));
    tree.solution->setDisplayName(QStringLiteral("Sizes"));
    projecttreetest::RecordingTreeHost treeHost;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("Blinky"));
    ProjectElement *folder = tree.add(project, QStringLiteral("folder"), QStringLiteral("Source Files"));
    const char *names[] = {"main.c", "uart.c", "clock.c"};
    for (const char *name : names)
        tree.add(folder, QStringLiteral("file"))->setFileName(QString::fromLatin1(name));
    ProjectListView view;
    view.addColumn(QStringLiteral("=Code"));
    view.addColumn(QStringLiteral("=Data+RO"));
    ProjectItem *solution = projecttreetest::addRows(&view, nullptr, tree.solution);
    // The first child of the solution row is the project, and its first child the folder, because
    // one of each was added. The file rows below it are then taken in the order of the names.
    QTreeWidgetItem *folderRow = solution->child(0)->child(0);
    // The first number of each triple makes the change: main.c goes from 1000 to 1024 (+24),
    // uart.c from 2400 to 2390 (-10) and clock.c stays at 512. The folder's sum thus goes from
    // 3912 to 3926. The other two numbers stay equal, so they add no change.
    const qint64 before[][3] = {{1000, 64, 120}, {2400, 16, 48}, {512, 8, 0}};
    const qint64 after[][3] = {{1024, 64, 120}, {2390, 16, 48}, {512, 8, 0}};
    for (int i = 0; i < 3; ++i) {
        auto *row = dynamic_cast<ProjectItem *>(folderRow->child(i));
        row->setStatistics(before[i][0], before[i][1], before[i][2]);
        // The snapshot has to sit between the two calls: it keeps the first numbers as the state
        // before the rebuild, and the second call supplies those to compare with it. Taken after
        // both, it would leave no difference to colour.
        row->snapshotStatistics();
        row->setStatistics(after[i][0], after[i][1], after[i][2]);
    }
    view.expandAll();
    view.resize(420, 160);
    view.setColumnWidth(0, 200);
    view.setColumnWidth(1, 100);
    view.show();
    // show() only queues the work; a few rounds of the event loop let the layout and paint events
    // through before the grab.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QImage picture = view.grab().toImage();
    picture.save(output + QStringLiteral("/sizecolumns.png"));
    // visualRect answers in viewport coordinates, but the picture is of the whole view with its
    // header and frame, so the rectangle is moved by the viewport's offset. Without that the probe
    // would read a place above the cell.
    const auto cell = [&](int row) {
        QRect rect = view.visualRect(view.indexFromItem(folderRow->child(row), 1));
        rect.translate(view.viewport()->mapTo(&view, QPoint(0, 0)));
        return rect;
    };
    // Row 0 is the file that grew and row 1 the one that shrank, both read in column 1, where the
    // first number is shown.
    bool ok = hasColour(picture, cell(0), QColor(244, 151, 88), "orange growth");
    ok &= hasColour(picture, cell(1), QColor(134, 210, 126), "green shrinkage");
    return ok;
}

// The CMakeLists options dialog (cmakelistsdialog.png) and the device-tree
// dialog with overlayed rows in bold (devicetree.png).
bool cmakeAndDeviceTreeShots(const QString &output)
{
    // Failures are gathered with &=, which does not short-circuit, so the second dialog is still
    // pictured when the first probe fails. The inner blocks destroy each dialog before the next
    // one is made.
    bool ok = true;
    {
        CMakeListsDialog dialog(nullptr, {QStringLiteral("USE_UART=1"), QStringLiteral("NDEBUG")},
                                {QStringLiteral("include"), QStringLiteral("../common/include")},
                                {QStringLiteral("-Wall"), QStringLiteral("-Os")});
        dialog.resize(520, 600);
        dialog.show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const QImage picture = dialog.grab().toImage();
        picture.save(output + QStringLiteral("/cmakelistsdialog.png"));
        ok &= hasText(picture, &dialog, dialog.definitionsEdit(), "definitions");
    }
    {
        // The base tree the overlay is laid over. Its uart0 runs at 0x1c200, which is 115200, and
        // its gpio0 is disabled; the labels matter, since the overlay reaches the nodes through
        // them.
        const QString compiled = QStringLiteral(
            "/dts-v1/;\n\n/ {\n\tmodel = \"Demo Board\";\n\tchosen {\n\t\tzephyr,console = \"/soc/serial@1000\";\n\t};\n"
            "\tsoc {\n\t\tuart0: serial@1000 {\n\t\t\treg = <0x1000 0x100>;\n\t\t\tstatus = \"okay\";\n"
            "\t\t\tcurrent-speed = <0x1c200>;\n\t\t};\n\t\tgpio0: gpio@2000 {\n\t\t\treg = <0x2000 0x200>;\n"
            "\t\t\tstatus = \"disabled\";\n\t\t\tgpio-controller;\n\t\t};\n\t};\n};\n");
        // The overlay changes one property in each of two nodes: the speed becomes 9600 and the
        // status "okay". Renaming a label in the text above without changing it here would leave
        // the reference with no node.
        DTSEditDialog dialog(nullptr, compiled,
                             QStringLiteral("&uart0 { current-speed = <9600>; };\n&gpio0 { status = \"okay\"; };\n"));
        // The changed properties sit several levels down, so the rows are expanded before the grab
        // to bring them into the picture.
        dialog.listView()->expandAll();
        dialog.resize(520, 600);
        dialog.show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const QImage picture = dialog.grab().toImage();
        picture.save(output + QStringLiteral("/devicetree.png"));
        ok &= hasText(picture, &dialog, dialog.listView()->viewport(), "device-tree rows");
    }
    return ok;
}

// How many pixels of the two equal-sized cells differ.
int differingPixels(const QImage &image, const QRect &a, const QRect &b)
{
    // Pixels are compared by their offset from each cell's own corner, over the smaller width and
    // height of the two. Every unequal pair adds 1, so identical cells give 0, and so does an
    // empty rectangle.
    int count = 0;
    for (int y = 0; y < qMin(a.height(), b.height()); ++y)
        for (int x = 0; x < qMin(a.width(), b.width()); ++x)
            count += image.pixelColor(a.topLeft() + QPoint(x, y)) != image.pixelColor(b.topLeft() + QPoint(x, y));
    return count;
}

// The Project window on a Subversion checkout (sourcecontrol.png).
bool sourceControlShot(projecttreetest::EnvironmentFixture &settings, const QString &output)
{
    // Declared first so that it is destroyed last, after the objects that work on the checkout
    // inside it. HOME is redirected before the first Subversion command, which keeps the user's
    // own client configuration from influencing the result.
    QTemporaryDir directory;
    qputenv("HOME", directory.path().toLocal8Bit());
    svntest::WorkingCopy copy;
    // The provider is installed only once the working copy exists; a failure of either step ends
    // in an empty path and the early return, before the global pointers below are set.
    const QString installation = copy.make(directory.path()) ? copy.install(QStringLiteral(SVNPROVIDER_PATH)) : QString();
    if (installation.isEmpty()) {
        std::fprintf(stderr, "probe failed: no Subversion working copy (svn and svnadmin)\n");
        return false;
    }
    for (const char *name : {"Show Source Control Column", "Show Source Control Annotation"})
        settings.setFlag(QString::fromLatin1(name), true);
    // Undoes what main and sizeColumnsShot switched on in the same settings, so that counts, sizes
    // and property rows do not crowd this picture.
    for (const char *name : {"Count Files", "Count Projects", "Statistics Display"})
        settings.setFlag(QString::fromLatin1(name), false);
    settings.setNumber(QStringLiteral("Properties Display"), 0);
    // The global pointer refers to this local object, so it must be reset before the function
    // returns. Providers are read before they are loaded.
    SourceCodeControlSystem system(installation, nullptr);
    sourceCodeControlSystem = &system;
    system.readProviders();
    system.loadProviders();
    // Collects the message boxes instead of showing them, so a failure cannot block the run; the
    // list must still be empty at the end.
    RecordingSourceControlUi ui;
    SourceControl::instance().setUi(&ui);

    SolutionTree tree(copy.wc + QLatin1String("/s.kwp"));
    tree.solution->setDisplayName(QStringLiteral("Checkout"));
    // Ties the solution to the checkout: the property names the working copy's directory, and the
    // file names set below are absolute paths inside it.
    tree.set(tree.solution, QStringLiteral("Common"), QStringLiteral("source_code_control_directory"), copy.wc);
    projectwindowtest::SolutionGuiHost host(&tree.system);
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("Firmware"));
    ProjectElement *sources = tree.add(project, QStringLiteral("folder"), QStringLiteral("Source Files"));
    QHash<QString, ProjectElement *> files;
    // The checkout's own solution file is already the root of the tree, so it gets no file row.
    // The map keeps the short name of each file for finding its cell later.
    for (const QString &file : copy.files) {
        if (file == QLatin1String("s.kwp"))
            continue;
        ProjectElement *element = tree.add(sources, QStringLiteral("file"));
        element->setFileName(copy.wc + QLatin1Char('/') + file);
        files.insert(file, element);
    }
    bool ok = true;
    {
        // The window lives in a block of its own, so it is gone before the user interface and the
        // provider system are taken down below.
        ProjectWindow window(QStringLiteral("&Project Explorer"), QIcon(), "ProjectExplorerWindow", nullptr,
                             "$ide_project_explorer");
        int counter = 0;
        // The rows must exist before the connection, because the status queries are made for them.
        window.buildTree(tree.solution, nullptr, nullptr, 0, counter);
        window.connectSourceControl();
        // Statuses arrive asynchronously, so this pumps the window until its queues are empty, no
        // query is running and no refresh is pending. All three are needed: the queue can be empty
        // while the last answer is still under way. After 60 s it gives up and leaves the verdict
        // to the probes below.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 60000
               && !(window.refreshQueues().isEmpty() && !window.statusQueryBusy && !window.statusRefreshPending)) {
            window.refreshNext();
            QApplication::processEvents();
        }
        ProjectListView *view = window.listView();
        view->expandAll();
        view->setColumnWidth(0, 260);
        window.resize(460, 330);
        window.show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        // A current row would be painted with the selection background, which would also count as
        // a difference between the status cells.
        view->setCurrentItem(nullptr);
        QApplication::processEvents();
        const QImage image = window.grab().toImage();
        image.save(output + QStringLiteral("/sourcecontrol.png"));
        // Column 3 is the status column under the settings made above. The rectangle loses one
        // pixel on each side, so the cell's borders do not enter the comparison.
        const auto cell = [&](const QString &file) {
            QRect rect = view->visualRect(view->indexFromItem(window.itemOf(files.value(file)), 3));
            rect.translate(view->viewport()->mapTo(&window, QPoint(0, 0)));
            return rect.adjusted(1, 1, -1, -1);
        };
        const QRect clean = cell(QStringLiteral("clean.c"));
        for (const char *filled : {"mod.c", "upd.c"}) {
            // At least half the pixels must differ from the clean cell, so an icon alone is not
            // enough for a pass. For cells of 60 by 18 pixels, that is 540 of 1080.
            if (differingPixels(image, cell(QString::fromLatin1(filled)), clean) < clean.width() * clean.height() / 2) {
                std::fprintf(stderr, "probe failed: the status cell of %s is not filled\n", filled);
                ok = false;
            }
        }
        if (!window.sourceControlConnected || !ui.boxes.isEmpty()) {
            std::fprintf(stderr, "probe failed: not connected to the working copy\n");
            ok = false;
        }
        // Disconnected while the window, the provider and the recording interface are all still
        // there.
        window.disconnectSourceControl();
    }
    // The singleton and the global pointer outlive this function, but what they point to does not,
    // so both are cleared before the locals go.
    SourceControl::instance().setUi(nullptr);
    system.setCurrentProvider(nullptr);
    sourceCodeControlSystem = nullptr;
    return ok;
}

} // namespace

// One tree and one set of settings serve the pictures made here. A failed probe clears ok without
// stopping the run, so the remaining pictures are still written and the exit code reports the
// failure at the end.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    // Fixed fonts keep the text's size from following the desktop's settings, which would shift
    // rows and columns in the pictures.
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    setSharedFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    // Shared with the size, source-control and commit pictures, which change it in turn, so the
    // order of those calls matters.
    projecttreetest::EnvironmentFixture settings;
    for (const char *name : {"Count Files", "Count Projects", "Color Nodes", "Show Non-Local Overlay",
                             "Show Modified Properties", "Common Properties Display"})
        settings.setFlag(QString::fromLatin1(name), true);
    settings.setNumber(QStringLiteral("Properties Display"), 2);

    SolutionTree tree(QStringLiteral("/work/demo/Demo.kwp"));
    tree.solution->setDisplayName(QStringLiteral("Demo"));
    projectwindowtest::SolutionGuiHost host(&tree.system);
    const QString corpus = sharedCorpusDirectory(QStringLiteral(TESSARY_SOURCE_DIR));
    const QString uvprojx = corpus + QStringLiteral("/uvision/stm32f1-uart-printf/Projects/ACM3200-Nucleo/"
                                                    "Examples/UART/UART_Printf/MDK-ARM/Project.uvprojx");
    // Without the corpus, or when its project cannot be added, an empty project named "Blinky"
    // takes its place, so the rows probed below exist either way.
    ProjectElement *project = corpus.isEmpty() ? nullptr : projecttreetest::addCorpusProject(tree, uvprojx);
    if (!project)
        project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("Blinky"));
    ProjectElement *local = tree.add(project, QStringLiteral("folder"), QStringLiteral("Local"));
    tree.add(local, QStringLiteral("file"))->setFileName(QStringLiteral("main.c"));
    ProjectElement *old = tree.add(local, QStringLiteral("file"));
    old->setFileName(QStringLiteral("old_startup.s"));
    tree.set(old, QStringLiteral("Common"), QStringLiteral("build_exclude_from_build"), QStringLiteral("Yes"));
    // Two configurations get a value of the same property, which gives the project property rows
    // to show under both Common and Debug. The "No" leaves the project in the build, unlike the
    // startup file above.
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
    // itemOf can find the row only after buildTree has made it. The property rows are then filled
    // in for this project before everything is expanded.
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
    // Makes the project the current row, which the selection probe further down relies on.
    view->setCurrentItem(window.itemOf(project));
    QApplication::processEvents();

    const QImage image = window.grab().toImage();
    image.save(output + QStringLiteral("/projectexplorer.png"));
    bool ok = true;
    // The excluded row's text: its darkest pixel is the grey.
    const QRect oldRect = view->visualItemRect(oldRow);
    // Starts from white and keeps the pixel with the lowest value. The first 24 pixels of the row
    // are passed over so that its icon is not taken for text.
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
    // Accepts a red channel from 108 to 148 that equals the blue one. Text drawn in normal black
    // would give 0 and fail, and so would a row with no text, where the darkest pixel stays near
    // the light background.
    if (qAbs(darkest.red() - 128) > 20 || darkest.red() != darkest.blue()) {
        std::fprintf(stderr, "probe failed: excluded text is %s\n", qPrintable(darkest.name()));
        ok = false;
    }
    // The current row is filled with the selection look, not the base.
    const QRect current = view->visualItemRect(window.itemOf(project));
    // Three pixels from the right edge at half height, a spot the name does not normally reach, so
    // the pixel shows the row's background.
    const QPoint inside = view->viewport()->mapTo(&window, QPoint(current.right() - 3, current.center().y()));
    if (image.pixelColor(inside) == view->palette().color(QPalette::Base)) {
        std::fprintf(stderr, "probe failed: the current row shows no selection background\n");
        ok = false;
    }

    // The new-folder dialog with its dynamic-folder options open, and the
    // dynamic-folder editor on a dynamic folder of the project.
    {
        NewFolderDialog dialog(&window);
        // The panel is opened before the dialog is shown, so the layout already has room for the
        // source folder and filter fields filled in here.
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
        // This folder joins the tree after the main picture was taken and the window's rows were
        // built, so it does not appear in projectexplorer.png.
        ProjectElement *drivers = tree.add(project, QStringLiteral("folder"), QStringLiteral("Drivers"));
        tree.system.setDynamicFolder(drivers, QStringLiteral("$(DriverDir)/src"), QStringLiteral("*.c"), true,
                                     QStringLiteral("test*.c"));
        // The editor works through a pointer to this value, so the value is declared first and
        // outlives it.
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
    // The new-project wizard: where the project goes, and the templates in groups.
    {
        QTemporaryDir directory;
        ShotTemplatesHost templatesHost;
        templatesHost.files = directory.filePath(QStringLiteral("templates.xml"));
        QFile file(templatesHost.files);
        if (file.open(QIODevice::WriteOnly))
            file.write(shotTemplates);
        // Closing writes out the buffered text, which has to be on disk before the wizard reads
        // the file. Had the file not opened, the group count below would report it.
        file.close();
        setProjectExplorerHost(&templatesHost);
        {
            // With a solution to add to, the wizard shows its choice page. The block below passes
            // no solution and gets the template page instead.
            NewProjectDialog choice(nullptr, tree.solution, 2);
            choice.show();
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            const QImage picture = choice.grab().toImage();
            picture.save(output + QStringLiteral("/newprojectchoice.png"));
            ok &= hasText(picture, &choice, choice.titleLabel(), "choice page's title");
        }
        {
            NewProjectDialog templates(nullptr, nullptr, 0);
            templates.show();
            StudioListView *list = templates.templateList();
            // Selects the first template of the one group so that the page shows a selection.
            // Making an item current can scroll the list, which is why it is put back to the top
            // afterwards.
            for (int g = 0; g < list->topLevelItemCount(); ++g) {
                QTreeWidgetItem *group = list->topLevelItem(g);
                if (group->text(0) == QLatin1String("Acme Chips") && group->childCount() > 0)
                    list->setCurrentItem(group->child(0));
            }
            // The groups from the top.
            list->scrollToTop();
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            const QImage picture = templates.grab().toImage();
            picture.save(output + QStringLiteral("/newprojecttemplates.png"));
            ok &= hasText(picture, &templates, list->viewport(), "template list");
            if (list->topLevelItemCount() < 4) {
                std::fprintf(stderr, "probe failed: %d template groups\n", list->topLevelItemCount());
                ok = false;
            }
        }
        // The host and the temporary directory end with this block, so the global pointer is
        // cleared while they still exist.
        setProjectExplorerHost(nullptr);
    }
    // sizeColumnsShot leaves the size display on and sourceControlShot switches it off, so
    // swapping the two would alter the later pictures.
    ok &= sizeColumnsShot(settings, output);
    ok &= cmakeAndDeviceTreeShots(output);
    ok &= sourceControlShot(settings, output);
    ok &= pendingChangesShots(output);
    ok &= commitshot::commitDialogShot(settings, output);
    return ok ? 0 : 1;
}
