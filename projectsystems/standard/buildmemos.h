#pragma once

#include "projectsystems/standard/outputkind.h"
#include "settings/macros/macrotable.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstddef>

class ProjectElement;
class ToolPropertySet;

// What the standard project system remembers while a build runs, so that
// the many walks of one build over a project ask each question of a file
// once. Each memo starts again when the build's memo generation changes.

// The file type and output kind of each file (planning, counting, the
// file's own step and the link all ask for them), and each compiled
// file's object-file name (asked when the file is compiled and again when
// it is linked).
class OutputMemo
{
public:
    // Starts the types and kinds again in a new generation, with room for
    // every file of the build.
    void startFiles(quint64 generation, qsizetype files);
    // The remembered answer, else what `make()` answers, remembered.
    template<typename Make>
    QString fileType(const ProjectElement *element, const ToolPropertySet *tools, const QString &configuration,
                     const Make &make)
    {
        return remembered(m_fileTypes, FileKey{element, tools, configuration}, make);
    }
    template<typename Make>
    OutputKind fileKind(const ProjectElement *element, const ToolPropertySet *tools, const QString &configuration,
                        const Make &make)
    {
        return remembered(m_fileKinds, FileKey{element, tools, configuration}, make);
    }
    // Forgets the object paths outside a build and in a new generation.
    void startObjectPaths(bool building, quint64 generation, qsizetype files);
    template<typename Make>
    QString objectPath(const ProjectElement *element, OutputKind kind, bool absolute, const QString &configuration,
                       const Make &make)
    {
        return remembered(m_objectPaths, PathKey{element, kind, absolute, configuration}, make);
    }

private:
    template<typename Hash, typename Key, typename Make>
    static typename Hash::mapped_type remembered(Hash &hash, const Key &key, const Make &make)
    {
        auto known = hash.constFind(key);
        if (known == hash.cend())
            known = hash.insert(key, make());
        return *known;
    }

    struct FileKey
    {
        const ProjectElement *element;
        const ToolPropertySet *tools;
        QString configuration;
        bool operator==(const FileKey &other) const
        {
            return element == other.element && tools == other.tools && configuration == other.configuration;
        }
        // A build asks in one configuration or few: the pointers spread
        // the keys well enough, and hashing the text each time costs more.
        friend size_t qHash(const FileKey &key, size_t seed = 0) { return qHashMulti(seed, key.element, key.tools); }
    };
    struct PathKey
    {
        const ProjectElement *element;
        OutputKind kind;
        bool absolute;
        QString configuration;
        bool operator==(const PathKey &other) const
        {
            return element == other.element && kind == other.kind && absolute == other.absolute
                   && configuration == other.configuration;
        }
        // The configuration is left to the comparison, as for FileKey.
        friend size_t qHash(const PathKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.element, int(key.kind), key.absolute);
        }
    };

    QHash<FileKey, OutputKind> m_fileKinds;
    QHash<FileKey, QString> m_fileTypes;
    quint64 m_filesGeneration = 0;
    QHash<PathKey, QString> m_objectPaths;
    quint64 m_objectPathsGeneration = 0;
};

// Where the planned build had each compiled file's dependency file read
// ahead: reading it then neither names it again nor reads it again.
class PlannedDependencyFiles
{
public:
    struct Entry
    {
        QString configuration;
        QString objectFile;
        std::size_t place = 0;
    };
    void clear() { m_entries.clear(); }
    // Begins a plan of the generation with room for `jobs` entries.
    void start(quint64 generation, qsizetype jobs)
    {
        m_generation = generation;
        m_entries.reserve(jobs);
    }
    void add(const ProjectElement *element, const Entry &entry) { m_entries.insert(element, entry); }
    // The entry planned for exactly this file while the build of its
    // generation runs, or null.
    const Entry *find(const ProjectElement *element, const QString &configuration, const QString &objectFile,
                      bool building, quint64 generation) const;
    // The read-ahead the places refer to.
    quint64 prefetch() const { return m_prefetch; }
    void setPrefetch(quint64 prefetch) { m_prefetch = prefetch; }

private:
    QHash<const ProjectElement *, Entry> m_entries;
    quint64 m_generation = ~quint64(0);
    quint64 m_prefetch = 0;
};

// The last project's tool-file setting, while a build is under way.
struct ToolFileSetting
{
    const ProjectElement *project = nullptr;
    QString configuration;
    quint64 generation = 0;
    QString setting;
    bool byDefault = false;
};

// The tool macros whose value is a fixed text: expanded once while the
// macro table's global and system macros stay as they were and no element
// defines a macro that such a text refers to.
struct FixedToolMacros
{
    const MacroTable *table = nullptr;
    MacroMap globals;
    MacroMap system;
    QStringList values;
    bool valid = false;
};
