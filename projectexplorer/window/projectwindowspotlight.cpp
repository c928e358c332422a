// The Project window as a provider of the spotlight search.

#include "projectexplorer/window/projectwindow.h"

#include "projectexplorer/core/spotlightsearch.h"

#include "help/historymanager.h"

// Adds to the results every place that spotlightFiles yields for the text, starting at the
// solution's root and using the current build configuration; without a solution or a results list
// nothing happens.
void ProjectWindow::spotlightFind(const QString &text, HistoryManager *results)
{
    if (ProjectElement *root = solution())
        searchFiles(root, text, results);
}

void ProjectWindow::searchFiles(ProjectElement *element, const QString &text, HistoryManager *results)
{
    if (!element || !results)
        return;
    for (Bookmark place : spotlightFiles(element, text, buildConfiguration()))
        results->add(place);
}
