// The Project window as a provider of the spotlight search.

#include "projectexplorer/window/projectwindow.h"

#include "projectexplorer/core/spotlightsearch.h"

#include "help/historymanager.h"

void ProjectWindow::spotlightFind(const QString &text, HistoryManager *results)
{
    ProjectElement *root = solution();
    if (!root || !results)
        return;
    const QList<Bookmark> found = spotlightFiles(root, text, buildConfiguration());
    for (Bookmark place : found)
        results->add(place);
}
