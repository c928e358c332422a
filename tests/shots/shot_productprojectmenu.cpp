// The product window's Project window for review: the context menu of the
// converted sample's project row with a target of two memory regions
// connected (erase and verify only), and without a target (the loader
// configuration entries).

#include "tests/shots/shotsheet.h"
#include "tests/product/regiontarget.h"
#include "tests/target/recordinghost.h"

#include "mainwindow/product/lumoraprojectwindow.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "projectexplorer/window/projectwindowcontextmenu.h"
#include "tests/mainwindow/producttest.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QApplication>
#include <QThread>

#include <cstdio>

namespace {

// The menu shown, grabbed; whether it holds the entry.
bool shoot(LumoraProjectWindow *projects, ProjectItem *row, const QString &path, const QString &entry)
{
    // The menu belongs to this call and is destroyed on return, so the second picture gets a fresh
    // one built for the target connected by then.
    std::unique_ptr<StudioPopupMenu> menu = ProjectWindowContextMenu(*projects).menuFor(row, 0);
    if (!menu)
        return false;
    menu->popup(QPoint(40, 40));
    // Showing and painting need turns of the event loop; three rounds with 100 ms of sleep after
    // each give the menu about 0.3 s before the grab.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QThread::msleep(100);
    }
    const bool grabbed = menu->grab().save(path);
    bool found = false;
    // The comparison is exact, so a mnemonic's & or trailing dots in the text would make the entry
    // count as missing. Entries inside submenus are not looked at.
    for (QAction *action : menu->actions())
        found = found || action->text() == entry;
    menu->close();
    return grabbed && found;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    producttest::Product product;
    LumoraWindow *window = product.windowOrReport();
    if (!window)
        return 1;
    ProjectElement *project = nullptr;
    for (ProjectElement *child = window->projectSystem()->solution()->firstChildElement(); child && !project;
         child = child->nextSiblingElement())
        project = child->kind() == ProjectElement::Project ? child : nullptr;
    LumoraProjectWindow *projects = window->lumoraProjectWindow();
    ProjectItem *row = projects && project ? projects->itemOf(project) : nullptr;
    if (!row) {
        std::fprintf(stderr, "probe failed: no project row\n");
        return 1;
    }
    // Has to come before the connection below, since this picture is the one without a target.
    bool ok = shoot(projects, row, output + QStringLiteral("/projectmenu-loader.png"),
                    QStringLiteral("New Loader Configuration"));
    // The host and the target are locals that are destroyed before the product, so the window is
    // handed a null target further down while both still exist.
    RecordingHost host(window->macroTable());
    RegionTarget target(&host, {QStringLiteral("Flash"), QStringLiteral("Boot")});
    window->connectTargetInterface(&target, false, project, window->buildConfiguration());
    ok &= shoot(projects, row, output + QStringLiteral("/projectmenu-target.png"), QStringLiteral("Verify Boot"));
    window->connectTargetInterface(nullptr, false, nullptr, QString());
    if (!ok)
        std::fprintf(stderr, "probe failed: an entry is missing\n");
    return ok ? 0 : 1;
}
