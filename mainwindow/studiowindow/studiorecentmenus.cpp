/*
 * Makes two history menus over separate histories that share the sort order and presenter held by
 * this object, and passes a chosen record on to the window's locate service.
 */
#include "mainwindow/studiowindow/studiorecentmenus.h"

#include "help/historymanager.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiolocate.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "support/bookmark.h"

StudioRecentMenus::StudioRecentMenus(StudioWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("StudioRecentMenus"));
    m_files = makeMenu(fileHistory, "RecentFilesMenu");
    m_solutions = makeMenu(projectHistory, "RecentSolutionsMenu");
}

HistoryMenu *StudioRecentMenus::makeMenu(HistoryManager *history, const char *name)
{
    auto *menu = new HistoryMenu(history, &m_order, &m_presenter, m_window, name, maximumEntries);
    // The records are the user's own: they open trusted, as history does.
    connect(menu, &HistoryMenu::linkClicked, this, [this](const Bookmark &record) {
        // Looked up at each click, not when the menu is made; a window without the service ignores
        // the choice.
        if (StudioLocate *locate = studioLocate(m_window))
            locate->linkClicked(record);
    });
    return menu;
}
