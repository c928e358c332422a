#pragma once

// The open-branch records of the Project window's session: each names a
// row by the display names from the top of the tree down, joined by ';'.

#include <QString>
#include <QStringList>

class ProjectElement;

// The names of a record's "path", empty parts dropped.
QStringList sessionRecordNames(const QString &path);
// The element the names lead to from `first` and its later siblings; null
// when a name finds nothing (a renamed or removed element).
ProjectElement *elementByNames(ProjectElement *first, const QStringList &names);
