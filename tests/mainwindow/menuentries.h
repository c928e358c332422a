#pragma once

// Finding commands in the menus the main window built from its GUI
// definition.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>

namespace menuentries {

// The entry of a command in a menu, at any depth.
inline QAction *menuEntry(QMenu *menu, const QString &name)
{
    for (QAction *action : menu->actions()) {
        if (action->objectName() == name)
            return action;
        if (action->menu())
            if (QAction *found = menuEntry(action->menu(), name))
                return found;
    }
    return nullptr;
}

// The menu of the menu bar with that title.
inline QMenu *topMenu(QMenuBar *bar, const QString &title)
{
    for (QAction *action : bar->actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return nullptr;
}

} // namespace menuentries
