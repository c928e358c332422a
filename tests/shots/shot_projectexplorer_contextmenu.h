/*
 * Builds a solution with one C file, opens that file's context menu and its flag submenu as real
 * popups, and paints both into one picture that is then probed pixel by pixel. The window finds
 * its commands through MenuShotHost, while MenuShotSystem decides that a C file can be built and
 * analysed. contextMenuShot installs its local host and file types through global setters before
 * the window is made. It clears both only after the window and the menus are gone, so nothing
 * global points at them once it returns.
 */
#pragma once

// A file row's context menu with its "Fla&g" submenu open on the palette
// strip (contextmenu.png): the menu and the submenu drawn where they stand
// on the screen. The commands have keys, which the menu does not show.
// Probed: the menu's entries have text, and the strip holds a red fill.

#include "framework/documents/filetype.h"
#include "framework/documents/filetypes.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "projectexplorer/window/projectwindow.h"
#include "projectexplorer/window/projectwindowcontextmenu.h"
#include "tests/projectexplorer/projecttreefixture.h"
#include "tests/projectexplorer/solutionguihost.h"
#include "widgets/actions/studioaction.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace contextmenushot {

// The main window's commands a file's menu lists, with their texts and keys.
class MenuShotHost : public ProjectExplorerHost
{
public:
    // Parent of the actions made in the constructor, so they are deleted together with the host.
    QWidget owner;
    // Looks actions up by object name; the pointers are not owned here but belong to the owner
    // widget.
    QHash<QString, QAction *> commands;
    MenuShotHost()
    {
        // The ampersand in a text marks the mnemonic letter, and an empty key stands for a command
        // without a shortcut.
        const struct {
            const char *name;
            const char *text;
            const char *key;
        } rows[] = {{"BuildCompile", "&Compile", "Ctrl+F7"},        {"ExportBuildSelection", "E&xport Build", ""},
                    {"AnalyzeSelection", "&Analyze", ""},           {"EditCut", "Cu&t", "Ctrl+X"},
                    {"EditCopy", "&Copy", "Ctrl+C"},                {"EditRemove", "&Remove", "Del"},
                    {"ViewProperties", "P&roperties", "Alt+Return"}};
        for (const auto &row : rows) {
            auto *action = new QAction(QString::fromLatin1(row.text), &owner);
            action->setObjectName(QString::fromLatin1(row.name));
            // An empty string gives an empty key sequence, so ExportBuildSelection and
            // AnalyzeSelection end up with no shortcut.
            action->setShortcut(QKeySequence(QString::fromLatin1(row.key)));
            commands.insert(action->objectName(), action);
        }
    }
    // A name outside the table gives nullptr, because QHash::value returns a default value for a
    // missing key.
    QAction *command(const QString &name) const override { return commands.value(name); }
};

// Builds C files and analyses them.
class MenuShotSystem : public TestProjectSystem
{
public:
    using TestProjectSystem::TestProjectSystem;
    bool isBuildItem(ProjectElement *element, const QString &) override { return isC(element); }
    bool canAnalyze(ProjectElement *element, const QString &) override { return isC(element); }

private:
    static bool isC(const ProjectElement *element)
    {
        // The null test comes first because the other two calls need an element. The suffix
        // comparison is case-sensitive: main.c matches, main.C does not.
        return element && element->isKind(ProjectElement::File) && element->fileName().endsWith(QLatin1String(".c"));
    }
};

// Pumps events until the widget is shown; false after a while.
inline bool waitShown(QWidget *widget)
{
    // The limit counts passes, not time: at most 200, fewer once the widget is visible.
    for (int i = 0; i < 200 && !widget->isVisible(); ++i)
        QApplication::processEvents();
    // Visible does not yet mean painted. These extra passes let pending layout and paint events
    // run before the caller grabs the widget.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    // Asked again after the extra passes, so a popup that closed meanwhile counts as not shown.
    return widget->isVisible();
}

inline bool contextMenuShot(projecttreetest::EnvironmentFixture &settings, const QString &output)
{
    // These three settings are written into the caller's fixture and are not put back here, so a
    // later user of the same fixture sees these values.
    settings.setting(QStringLiteral("Context Menu Properties Position"))->setPropertyValue(QStringLiteral("No"));
    settings.setFlag(QStringLiteral("Context Menu Show Favorites"), false);
    settings.setNumber(QStringLiteral("Properties Display"), 0);
    FileTypes types;
    types.registerExtension(QStringLiteral("c"), new FileType(QStringLiteral("C File"), false, FileType::Edit,
                                                              FileType::Edit, false, nullptr, nullptr, 1,
                                                              QStringLiteral("C")));
    // The registered table is a local object, so the instance must be reset before this function
    // returns.
    FileTypes::setInstance(&types);
    BasicSolutionTree<MenuShotSystem> tree(QStringLiteral("/work/demo/Flags.kwp"));
    tree.solution->setDisplayName(QStringLiteral("Flags"));
    projectwindowtest::SolutionGuiHost gui(&tree.system);
    MenuShotHost host;
    setProjectExplorerHost(&host);
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("Blinky"));
    ProjectElement *folder = tree.add(project, QStringLiteral("folder"), QStringLiteral("Source Files"));
    ProjectElement *main = tree.add(folder, QStringLiteral("file"));
    main->setFileName(QStringLiteral("/work/demo/main.c"));
    bool ok = true;
    {
        // The window, the menu builder and the popups live in this inner block. They are destroyed
        // while the host and the file types are still installed.
        ProjectWindow window(QStringLiteral("&Project Explorer"), QIcon(), "ProjectExplorerWindow", nullptr,
                             "$ide_project_explorer");
        // Without the GUI strings the window's own commands have no texts.
        if (window.actions().excludeFromBuildAction->text().isEmpty())
            window.actions().excludeFromBuildAction->setText(QStringLiteral("E&xclude From Build"));
        int counter = 0;
        window.buildTree(tree.solution, nullptr, nullptr, 0, counter);
        window.listView()->expandAll();
        // Rows are looked up only after buildTree, which is given the solution to fill the window
        // from.
        ProjectItem *row = window.itemOf(main);
        window.listView()->setCurrentItem(row);
        ProjectWindowContextMenu menus(window);
        // The caller owns the menu. Being declared last of the three, it goes before the menu
        // builder and the window.
        const std::unique_ptr<StudioPopupMenu> menu = menus.menuFor(row, 0);
        // popup returns at once, where exec would block until the menu closes and leave no chance
        // to open the submenu from here.
        menu->popup(QPoint(40, 40));
        QAction *flags = nullptr;
        // The submenu is recognised by its title, mnemonic included. Without a match flags stays
        // null, which the next test turns into a failure.
        for (QAction *action : menu->actions()) {
            if (action->menu() && action->menu()->title() == QLatin1String("Fla&g"))
                flags = action;
        }
        // waitShown stands first so that events are pumped even when the submenu was not found.
        if (!waitShown(menu.get()) || !flags) {
            std::fprintf(stderr, "probe failed: no context menu with a flag submenu\n");
            ok = false;
        } else {
            menu->setActiveAction(flags);
            QMenu *strip = flags->menu();
            // actionGeometry is in the menu's own coordinates, hence the mapping to the screen
            // below. An entry 200 pixels wide starting at x 0 has right() 199, so the strip is
            // asked to open at x 195, slightly over the menu's edge.
            const QRect item = menu->actionGeometry(flags);
            strip->popup(menu->mapToGlobal(QPoint(item.right() - 4, item.top())));
            // A strip that never shows makes the result false, but the picture is still drawn and
            // saved.
            ok &= waitShown(strip);
            // Both top-level popups, where they stand.
            const QRect area = menu->geometry().united(strip->geometry()).adjusted(-8, -8, 8, 8);
            // The area is in screen coordinates with 8 pixels of margin around both popups. With
            // the menu at (40, 40) and the strip to its right and no higher, the area starts at
            // (32, 32) and the menu lands at (8, 8).
            QImage picture(area.size(), QImage::Format_RGB32);
            // The margin colour is too light to pass as text and too grey to pass as red, so it
            // cannot satisfy either probe.
            picture.fill(QColor(236, 236, 236));
            {
                // The painter's own block ends painting before the image is saved and read.
                QPainter painter(&picture);
                painter.drawImage(menu->geometry().topLeft() - area.topLeft(), menu->grab().toImage());
                // Drawn second, so the strip covers the menu where they overlap, as it does on the
                // screen.
                painter.drawImage(strip->geometry().topLeft() - area.topLeft(), strip->grab().toImage());
            }
            picture.save(output + QStringLiteral("/contextmenu.png"));
            const QRect menuRect(menu->geometry().topLeft() - area.topLeft(), menu->size());
            const QRect stripRect(strip->geometry().topLeft() - area.topLeft(), strip->size());
            bool text = false;
            // value() is the largest of the three colour channels, so only pixels dark in all of
            // them count: (70, 70, 70) passes, a pure red of (200, 0, 0) does not.
            for (int y = menuRect.top(); y <= menuRect.bottom() && !text; ++y)
                for (int x = menuRect.left(); x <= menuRect.right() && !text; ++x)
                    text = picture.pixelColor(x, y).value() < 80;
            bool red = false;
            for (int y = stripRect.top(); y <= stripRect.bottom() && !red; ++y) {
                for (int x = stripRect.left(); x <= stripRect.right() && !red; ++x) {
                    const QColor c = picture.pixelColor(x, y);
                    // All three limits are needed: (220, 40, 40) passes, while a light grey such
                    // as (200, 200, 200) fails on green and blue.
                    red = c.red() > 180 && c.green() < 90 && c.blue() < 90;
                }
            }
            if (!text)
                std::fprintf(stderr, "probe failed: the context menu has no text\n");
            if (!red)
                std::fprintf(stderr, "probe failed: the flag strip shows no red fill\n");
            ok &= text && red;
            // The submenu is closed before the menu it belongs to.
            strip->close();
            menu->close();
        }
    }
    // Host and file types are about to go out of scope, so both globals are cleared first.
    setProjectExplorerHost(nullptr);
    FileTypes::setInstance(nullptr);
    return ok;
}

} // namespace contextmenushot
