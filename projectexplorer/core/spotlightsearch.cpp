/*
 * Walks the element tree with an explicit stack and collects a bookmark for each file whose name
 * contains the search text, both in lower case. An element's sibling is pushed before its child,
 * so the child is popped first and the results keep the order of the tree.
 */
#include "projectexplorer/core/spotlightsearch.h"

#include "project/projectelement.h"
#include "support/path.h"

#include <QFileInfo>

#include <vector>

QList<Bookmark> spotlightFiles(ProjectElement *element, const QString &text, const QString &configuration)
{
    QList<Bookmark> found;
    const QString wanted = text.toLower();
    // An explicit stack of "next element to visit": a deep tree costs
    // memory, never the call stack.
    std::vector<ProjectElement *> pending;
    if (element)
        pending.push_back(element);
    while (!pending.empty()) {
        ProjectElement *current = pending.back();
        pending.pop_back();
        if (ProjectElement *next = current->nextSiblingElement())
            pending.push_back(next);
        // The sibling is already on the stack, so this skips only the configuration's own subtree.
        if (current->isKind(ProjectElement::Configuration))
            continue;
        if (current->isKind(ProjectElement::File)) {
            current->resolvePaths(configuration);
            const QString path = current->resolvedPath().toString();
            // An empty search text is contained in every name, so it finds all the files reached.
            if (QFileInfo(path).fileName().toLower().contains(wanted))
                found.append(Bookmark(path, -1, -1, path, 1, 0, 5, QStringLiteral("Projects"), 0));
        }
        if (ProjectElement *child = current->firstChildElement())
            pending.push_back(child);
    }
    return found;
}
