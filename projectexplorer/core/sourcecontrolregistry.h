#pragma once

// The rows whose source-control status is being asked, by their path
// relative to the working-copy root. One path may have several rows (the
// same file in several projects); a row is listed once per path. Rows are
// opaque handles here; the Project window takes a row out when it goes.
// Used on the user-interface thread only.

#include <QHash>
#include <QList>
#include <QString>

class SourceControlRegistry
{
public:
    // False when the row was already listed under the path.
    bool add(const QString &relativePath, void *item);
    // Takes the row out of every path; a path left without rows goes.
    void remove(void *item);
    QList<void *> items(const QString &relativePath) const { return m_items.value(relativePath); }
    // The first row of the path, or null.
    void *first(const QString &relativePath) const;
    bool contains(const QString &relativePath, void *item) const;
    bool isEmpty() const { return m_items.isEmpty(); }
    int pathCount() const { return int(m_items.size()); }
    void clear();

private:
    QHash<QString, QList<void *>> m_items;
    QHash<void *, QList<QString>> m_paths;
};
