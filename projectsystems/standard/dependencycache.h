#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <vector>

class ProjectElement;

// What a dependency file listed for an output, kept between builds while the
// dependency cache is on; stale entries are read again before use.
struct DependencyCacheEntry
{
    ProjectElement *element = nullptr;
    QString configuration;
    QStringList prerequisites;
    bool stale = false;
};

// The dependency cache: by element, then one entry per configuration asked
// (few), so that a look-up costs the same for a hundred thousand files as
// for ten.
class DependencyCache
{
public:
    DependencyCacheEntry *entry(const ProjectElement *element, const QString &configuration) const;
    // A new empty entry for the element and configuration.
    DependencyCacheEntry &add(ProjectElement *element, const QString &configuration);
    // How many entries the cache holds in all.
    std::size_t size() const;
    // The element's entries go (a later element may take its address).
    void forget(const ProjectElement *element) { m_entries.remove(element); }

private:
    mutable QHash<const ProjectElement *, std::vector<DependencyCacheEntry>> m_entries;
};

// The texts of names read from dependency files: the headers that every
// source includes are one text each, however many files list them.
class DependencyNames
{
public:
    // The text of the name at `position` in its file (0 is the file's own
    // source, which is not kept).
    QString shared(QByteArrayView name, qsizetype position);

private:
    QHash<QByteArray, QString> m_names;
    // The names after the first of the last file read, by place (each
    // text is the name's bytes as Latin-1).
    std::vector<QString> m_recent;
};
