/*
 * Gives the program-wide pointers their storage and a null start value, so that code running
 * before the window is built finds null in them.
 */
#include "mainwindow/studiowindow/studioglobals.h"

StudioWindow *mainWindow = nullptr;

HistoryManager *fileHistory = nullptr;
HistoryManager *projectHistory = nullptr;
HistoryManager *browserHistory = nullptr;
HistoryManager *browserFavorites = nullptr;
HistoryManager *autoAddedFavorites = nullptr;
HistoryManager *packageDocuments = nullptr;
HistoryManager *taskHistory = nullptr;
HistoryManager *rssHistory = nullptr;
HistoryManager *waypointHistory = nullptr;
HistoryManager *extraHistory = nullptr;

Actions *commandTable = nullptr;
// The empty braces set all 20 entries to null.
StudioAction *showWindowActions[showWindowActionCount] = {};
StudioAction *noOpenEditorsAction = nullptr;
FluentRibbon *ribbon = nullptr;
