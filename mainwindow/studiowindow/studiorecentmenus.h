#pragma once

#include "help/historymenu.h"
#include "help/historysortkeys.h"

#include <QObject>

class StudioWindow;

// File > Recent Files and File > Recent Solutions: the window's file and
// solution histories as history menus ("RecentFilesMenu",
// "RecentSolutionsMenu", placed by the GUI definition), the most recently
// visited first under date headings; a chosen entry opens as a history
// record does (a file in its editor, a solution through the window's links).
//
// A child of the window, made before the menus are built.
class StudioRecentMenus : public QObject
{
    Q_OBJECT
public:
    // Entries each menu shows at most.
    static constexpr int maximumEntries = 15;

    explicit StudioRecentMenus(StudioWindow *window);

    HistoryMenu *recentFiles() const { return m_files; }
    HistoryMenu *recentSolutions() const { return m_solutions; }

private:
    HistoryMenu *makeMenu(HistoryManager *history, const char *name);

    StudioWindow *m_window;
    // Last visited first (the field sorts newest first).
    const HistorySortKeys m_order{7, 1, 0};
    // Date headings; the path with the file name first.
    const BookmarkPresenter m_presenter{7, 4};
    HistoryMenu *m_files = nullptr;
    HistoryMenu *m_solutions = nullptr;
};
