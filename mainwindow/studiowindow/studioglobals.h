#pragma once

// The program-wide objects the main window's constructor publishes. Each is
// set once, while the window is built, and read by the rest of the IDE; the
// window clears its own pointers (the window, the commands, the ribbon)
// when it is destroyed, so that nothing reaches a deleted object through
// them. The history lists live until the process ends.

class Actions;
class FluentRibbon;
class HistoryManager;
class StudioAction;
class StudioWindow;

extern StudioWindow *mainWindow;

extern HistoryManager *fileHistory;
extern HistoryManager *projectHistory;
extern HistoryManager *browserHistory;
extern HistoryManager *browserFavorites;
extern HistoryManager *autoAddedFavorites;
extern HistoryManager *packageDocuments;
extern HistoryManager *taskHistory;
extern HistoryManager *rssHistory;
extern HistoryManager *waypointHistory;
extern HistoryManager *extraHistory;

extern Actions *commandTable;
constexpr int showWindowActionCount = 20;
extern StudioAction *showWindowActions[showWindowActionCount];
extern StudioAction *noOpenEditorsAction;
extern FluentRibbon *ribbon;

// The counts of the last build result the status bar shows.
extern int buildErrorCount;
extern int buildWarningCount;
extern int buildNoteCount;
