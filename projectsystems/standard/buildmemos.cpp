/*
 * Validates remembered build answers by comparing stamps. The start calls only move a counter in
 * `OutputMemo`; an element's memo stays as it is until `filesMemo` or `pathsMemo` finds its stamp,
 * configuration or other key different and drops the known flags. The two `find` functions return
 * null for what is not known.
 */
#include "projectsystems/standard/buildmemos.h"

#include "support/texthelpers.h"

#include <atomic>

quint64 OutputMemo::nextId()
{
    // The first id is 1, so a new memo's owner of 0 matches no `OutputMemo`. The atomic keeps ids
    // distinct across threads.
    static std::atomic<quint64> last{0};
    return ++last;
}

void OutputMemo::startFiles(quint64 generation, qsizetype)
{
    // Generations count from 0; the memo's own count from 1, so that a new
    // element memo (0) holds nothing.
    m_filesGeneration = generation + 1;
}

void OutputMemo::startObjectPaths(bool building, quint64 generation, qsizetype)
{
    // Within one build generation the paths stay valid; outside a build each call starts a new
    // stretch, even for an unchanged generation.
    if (building && m_objectPathsGeneration == generation)
        return;
    ++m_pathsStretch;
    m_objectPathsGeneration = generation;
}

OutputMemo::FileMemo &OutputMemo::memoOf(ProjectElement *element)
{
    auto *memo = static_cast<FileMemo *>(element->memo());
    // Only output memos put memos on elements; one of another project
    // system is replaced.
    if (!memo || memo->owner != m_id) {
        auto made = std::make_unique<FileMemo>();
        made->owner = m_id;
        // Taken before the move, which leaves `made` null.
        memo = made.get();
        element->setMemo(std::move(made));
    }
    return *memo;
}

OutputMemo::FileMemo &OutputMemo::filesMemo(ProjectElement *element, const ToolPropertySet *tools,
                                            const QString &configuration)
{
    FileMemo &memo = memoOf(element);
    if (memo.filesGeneration != m_filesGeneration || memo.tools != tools
        || !sameText(memo.configuration, configuration)) {
        memo.filesGeneration = m_filesGeneration;
        memo.tools = tools;
        memo.configuration = configuration;
        // Clearing the flags is enough: the old type and kind stay stored, unread until `make()`
        // overwrites them.
        memo.typeKnown = false;
        memo.kindKnown = false;
    }
    return memo;
}

OutputMemo::FileMemo &OutputMemo::pathsMemo(ProjectElement *element, OutputKind kind, const QString &configuration)
{
    FileMemo &memo = memoOf(element);
    if (memo.pathsStretch != m_pathsStretch || memo.pathsKind != kind
        || !sameText(memo.pathsConfiguration, configuration)) {
        memo.pathsStretch = m_pathsStretch;
        memo.pathsKind = kind;
        memo.pathsConfiguration = configuration;
        // Index 0 is the relative path, 1 the absolute one; each is worked out only when asked
        // for.
        memo.pathKnown[0] = memo.pathKnown[1] = false;
    }
    return memo;
}

const PlannedDependencyFiles::Entry *PlannedDependencyFiles::find(const ProjectElement *element,
                                                                  const QString &configuration,
                                                                  const QString &objectFile, bool building,
                                                                  quint64 generation) const
{
    if (!building || m_generation != generation)
        return nullptr;
    // An element has one entry, the last added: planned for two configurations, it is found only
    // for the second. The pointer returned is into the hash, so adding or clearing entries
    // invalidates it.
    const auto found = m_entries.constFind(element);
    if (found == m_entries.cend() || found->configuration != configuration || found->objectFile != objectFile)
        return nullptr;
    return &*found;
}

const FirstFilesOfType::Files *FirstFilesOfType::find(const ProjectElement *project, const QString &configuration,
                                                      const ToolPropertySet *tools, quint64 generation)
{
    if (m_generation != generation || m_tools != tools || !sameText(m_configuration, configuration)) {
        // The new key is adopted at once, so that what `files` inserts after its walk is filed
        // under it.
        m_projects.clear();
        m_generation = generation;
        m_tools = tools;
        m_configuration = configuration;
        return nullptr;
    }
    const auto found = m_projects.constFind(project);
    return found == m_projects.cend() ? nullptr : &*found;
}
