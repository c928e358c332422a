#pragma once

// The Project window's context menu (the favourites in
// projectwindowfavorites.cpp): the facts of a row gathered from the
// solution model and the settings, the row's menu plan (core's
// contextMenuPlan) made into a StudioPopupMenu, the source-control entries,
// the "Batc&h" test, the CMakeLists test of a file and the favourite
// properties. The menus show no key texts and never change a command's
// key: the commands stay the main window's, bound once. Everything a menu
// makes is its child, so it leaves nothing behind when it goes.

#include "projectexplorer/core/contextmenuplan.h"

#include <QString>

#include <memory>

class ProjectElement;
class ProjectItem;
class ProjectSystem;
class ProjectWindow;
class QPoint;
class StudioPopupMenu;

class ProjectWindowContextMenu
{
public:
    explicit ProjectWindowContextMenu(ProjectWindow &window);

    // The menu for a row, a child of the window; in column 3 only the
    // source-control entries. Null for a null row; a menu without entries
    // is not to be shown.
    std::unique_ptr<StudioPopupMenu> menuFor(ProjectItem *item, int column);
    ContextMenuFacts facts(ProjectItem *item) const;
    // Pops the menu for a row up at the global position and runs it.
    void exec(ProjectItem *item, const QPoint &position, int column);

    void addSourceControlMenu(ProjectItem *item, StudioPopupMenu *menu, bool asSubmenu);
    bool hasBatchConfigurations(const ProjectItem *item) const;
    bool isInCMakeLists(const ProjectItem *item) const;
    // The entries and submenus added to the menu; the entries of one configuration.
    int addFavoriteProperties(StudioPopupMenu *menu, ProjectElement *element);
    int addFavoriteEntries(StudioPopupMenu *menu, ProjectElement *element, const QString &configuration);

    // Whether the menu holds an entry that is not a separator.
    static bool hasEntries(const StudioPopupMenu *menu);

private:
    void fill(StudioPopupMenu *menu, const ContextMenuPlan &plan, ProjectItem *item);
    void addEntry(StudioPopupMenu *&menu, const ContextMenuEntry &entry, ProjectItem *item);
    void addWindowCommand(StudioPopupMenu *menu, const QString &member, ProjectItem *item);
    void addText(StudioPopupMenu *menu, const ContextMenuEntry &entry);
    void addOpenWith(StudioPopupMenu *menu, const ContextMenuEntry &entry, ProjectItem *item);
    void addFlags(StudioPopupMenu *menu, const QString &title);
    StudioPopupMenu *addSubmenu(StudioPopupMenu *menu, const QString &title, const ContextMenuPlan &entries,
                                ProjectItem *item);
    void gatherElementFacts(ContextMenuFacts &facts, ProjectItem *item) const;
    QString configuration() const;
    // The element's project system, else the main window's.
    static ProjectSystem *systemOf(const ProjectElement *element);

    ProjectWindow &w;
};
