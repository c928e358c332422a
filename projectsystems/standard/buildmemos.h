#pragma once

#include "projectsystems/standard/outputkind.h"
#include "project/projectelement.h"
#include "settings/macros/macrotable.h"

#include <QHash>
#include <QScopedValueRollback>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <utility>
#include <vector>

class ProjectElement;
class ToolPropertySet;

// What the standard project system remembers while a build runs, so that
// the many walks of one build over a project ask each question of a file
// once. Each memo starts again when the build's memo generation changes.

// The file type and output kind of each file (planning, counting, the
// file's own step and the link all ask for them), and each compiled
// file's object-file name (asked when the file is compiled and again when
// it is linked). Kept on the file's element (ElementMemo): a build asks of
// every file several times, and a table of a hundred thousand files costs a
// few cache misses per look-up. A file remembers one configuration and
// tool set at a time; asked for another, it works the answers out again.
class OutputMemo
{
public:
    // Starts the types and kinds again in a new generation.
    void startFiles(quint64 generation, qsizetype files);
    // The remembered answer, else what `make()` answers, remembered.
    template<typename Make>
    QString fileType(ProjectElement *element, const ToolPropertySet *tools, const QString &configuration,
                     const Make &make)
    {
        FileMemo &memo = filesMemo(element, tools, configuration);
        if (!memo.typeKnown) {
            memo.type = make();
            memo.typeKnown = true;
        }
        return memo.type;
    }
    template<typename Make>
    OutputKind fileKind(ProjectElement *element, const ToolPropertySet *tools, const QString &configuration,
                        const Make &make)
    {
        FileMemo &memo = filesMemo(element, tools, configuration);
        if (!memo.kindKnown) {
            memo.kind = make();
            memo.kindKnown = true;
        }
        return memo.kind;
    }
    // Forgets the object paths outside a build and in a new generation.
    void startObjectPaths(bool building, quint64 generation, qsizetype files);
    template<typename Make>
    QString objectPath(ProjectElement *element, OutputKind kind, bool absolute, const QString &configuration,
                       const Make &make)
    {
        FileMemo &memo = pathsMemo(element, kind, configuration);
        if (!memo.pathKnown[absolute]) {
            memo.paths[absolute] = make();
            memo.pathKnown[absolute] = true;
        }
        return memo.paths[absolute];
    }

private:
    struct FileMemo : ElementMemo
    {
        quint64 owner = 0;
        // Types and kinds: valid in this generation for these tools and
        // this configuration.
        quint64 filesGeneration = 0;
        const ToolPropertySet *tools = nullptr;
        QString configuration;
        bool typeKnown = false;
        bool kindKnown = false;
        OutputKind kind = OutputKind::None;
        QString type;
        // Object paths, relative and absolute: valid in this stretch of
        // object paths for this kind and configuration.
        quint64 pathsStretch = 0;
        OutputKind pathsKind = OutputKind::None;
        bool pathKnown[2] = {false, false};
        QString pathsConfiguration;
        QString paths[2];
    };
    // The element's memo, made or taken over when it is not this one's.
    FileMemo &memoOf(ProjectElement *element);
    FileMemo &filesMemo(ProjectElement *element, const ToolPropertySet *tools, const QString &configuration);
    FileMemo &pathsMemo(ProjectElement *element, OutputKind kind, const QString &configuration);

    // Which memo an element's memo belongs to: never the same number for
    // two, whatever addresses they had.
    const quint64 m_id = nextId();
    static quint64 nextId();
    quint64 m_filesGeneration = 1;
    quint64 m_objectPathsGeneration = 0;
    // Counts the times the object paths were forgotten (from 1: a new memo
    // holds none).
    quint64 m_pathsStretch = 1;
};

// The first file of each type in a project that the build does not
// exclude, found in one walk over the project while a build runs: the link
// asks for its linker script, memory map, section placement and whether any
// file is C++, and each question was a walk over every file of the project.
class FirstFilesOfType
{
public:
    // Each type with its first file, in the order the walk met them.
    using Files = std::vector<std::pair<QString, ProjectElement *>>;
    // The project's files for this configuration and tool set in this
    // generation, filled by `walk(files)` when they are not known. Earlier
    // generations, configurations and tool sets are forgotten.
    template<typename Walk>
    const Files &files(const ProjectElement *project, const QString &configuration, const ToolPropertySet *tools,
                       quint64 generation, const Walk &walk)
    {
        if (const Files *known = find(project, configuration, tools, generation))
            return *known;
        Files found;
        {
            // What the walk asks may ask for a project's files again.
            const QScopedValueRollback walking(m_walking, true);
            walk(found);
        }
        return m_projects.insert(project, std::move(found)).value();
    }
    // While a walk fills a project's files: a question asked by the walk
    // itself must walk on its own.
    bool walking() const { return m_walking; }

private:
    const Files *find(const ProjectElement *project, const QString &configuration, const ToolPropertySet *tools,
                      quint64 generation);

    QHash<const ProjectElement *, Files> m_projects;
    QString m_configuration;
    const ToolPropertySet *m_tools = nullptr;
    quint64 m_generation = ~quint64(0);
    bool m_walking = false;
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

// The digests of the settings that the levels above a file (its folders,
// its project, the solution) give an output kind: each level's own values
// in the configurations that count, mixed with the digest of the level
// above it. A build asks for every file; each level's answer is worked out
// once a generation, as are the configurations that count for a
// configuration (itself, those it inherits, "Common").
class SettingsDigests
{
public:
    // The level's remembered digest, else what `make()` answers, remembered.
    template<typename Make>
    quint64 level(const ProjectElement *level, int kind, const QString &configuration, quint64 generation,
                  const Make &make)
    {
        start(generation);
        // The files of a folder ask one after another.
        if (level == m_last.level && kind == m_last.kind && configuration == m_last.configuration)
            return m_lastDigest;
        const Key key{level, kind, configuration};
        quint64 digest = 0;
        if (const auto known = m_levels.constFind(key); known != m_levels.cend()) {
            digest = *known;
        } else {
            // The level above is asked for (and remembered) on the way.
            digest = make();
            m_levels.insert(key, digest);
        }
        m_last = key;
        m_lastDigest = digest;
        return digest;
    }
    // The configurations that count, good until the next call.
    template<typename Make>
    const QStringList &configurations(const QString &configuration, quint64 generation, const Make &make)
    {
        start(generation);
        // Every file of a build asks for the same one.
        if (m_lastKnown && configuration == m_lastConfiguration)
            return m_lastConfigurations;
        if (const auto known = m_configurations.constFind(configuration); known != m_configurations.cend()) {
            m_lastConfigurations = *known;
        } else {
            m_lastConfigurations = make();
            m_configurations.insert(configuration, m_lastConfigurations);
        }
        m_lastConfiguration = configuration;
        m_lastKnown = true;
        return m_lastConfigurations;
    }

private:
    struct Key
    {
        const ProjectElement *level = nullptr;
        int kind = -1;
        QString configuration;
        bool operator==(const Key &other) const
        {
            return level == other.level && kind == other.kind && configuration == other.configuration;
        }
        friend size_t qHash(const Key &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.level, key.kind, key.configuration);
        }
    };
    void start(quint64 generation)
    {
        if (generation == m_generation)
            return;
        m_generation = generation;
        m_levels.clear();
        m_configurations.clear();
        m_last = Key();
        m_lastKnown = false;
    }

    QHash<Key, quint64> m_levels;
    QHash<QString, QStringList> m_configurations;
    quint64 m_generation = ~quint64(0);
    Key m_last;
    quint64 m_lastDigest = 0;
    bool m_lastKnown = false;
    QString m_lastConfiguration;
    QStringList m_lastConfigurations;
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
