/*
 * Keeps two hashes in step, path to items and item to paths, so that removing an item visits only
 * its own paths.
 */
#include "projectexplorer/core/sourcecontrolregistry.h"

bool SourceControlRegistry::add(const QString &relativePath, void *item)
{
    QList<void *> &list = m_items[relativePath];
    if (list.contains(item))
        return false;
    list.append(item);
    m_paths[item].append(relativePath);
    return true;
}

void SourceControlRegistry::remove(void *item)
{
    // An unknown item yields an empty list, and the loop does nothing.
    const QList<QString> paths = m_paths.take(item);
    for (const QString &path : paths) {
        auto found = m_items.find(path);
        if (found == m_items.end())
            continue;
        found->removeAll(item);
        // Empty lists must go because isEmpty and pathCount look at the hash's size.
        if (found->isEmpty())
            m_items.erase(found);
    }
}

void *SourceControlRegistry::first(const QString &relativePath) const
{
    const auto found = m_items.constFind(relativePath);
    return found == m_items.constEnd() || found->isEmpty() ? nullptr : found->first();
}

bool SourceControlRegistry::contains(const QString &relativePath, void *item) const
{
    return m_items.value(relativePath).contains(item);
}

void SourceControlRegistry::clear()
{
    m_items.clear();
    m_paths.clear();
}
