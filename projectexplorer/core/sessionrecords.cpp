/*
 * Splits a record's path into names and follows them down the tree, one level for each name:
 * "A;;B" finds A, then B among A's children.
 */
#include "projectexplorer/core/sessionrecords.h"

#include "project/projectelement.h"

QStringList sessionRecordNames(const QString &path)
{
    return path.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

ProjectElement *elementByNames(ProjectElement *first, const QStringList &names)
{
    // Still null at the end when there are no names, so an empty path leads to no element.
    ProjectElement *found = nullptr;
    ProjectElement *level = first;
    for (const QString &name : names) {
        found = nullptr;
        for (ProjectElement *element = level; element; element = element->nextSiblingElement()) {
            // Among siblings of the same name the first one wins.
            if (element->displayName() == name) {
                found = element;
                break;
            }
        }
        if (!found)
            return nullptr;
        level = found->firstChildElement();
    }
    return found;
}
