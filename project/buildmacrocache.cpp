/*
 * Keeps two macro maps for reuse during a build, one of an element and one of a folder. The
 * folder's map is stored with what it was made from; a lookup gathers those inputs again and gives
 * the map back only when they all still match. Both entries hold bare element pointers that serve
 * as keys, and a null pointer marks an entry as empty whatever its other fields hold.
 */
#include "project/buildmacrocache.h"

#include "project/projectelement.h"
#include "support/path.h"
#include "support/xmldocument.h"

// The names the folder macros of a file are made from: every level above it
// up to the solution, each with its Name attribute. Null when a folder or
// project has no name of its own (its display name then comes from
// elsewhere) or the solution is not found.
namespace {

using LevelNames = std::vector<std::pair<const ProjectElement *, QByteArray>>;

// A missing Name and an empty one both give null. The pointer leads into the element's own
// attributes, so it must not be kept across a change to them.
const QByteArray *ownName(const ProjectElement *level)
{
    const XMLAttributes &attributes = level->attributes();
    const auto found = attributes.find(QByteArrayView("Name"));
    return found == attributes.end() || found->second.isEmpty() ? nullptr : &found->second;
}

bool levelNames(const ProjectElement *folder, LevelNames &names)
{
    names.clear();
    for (const ProjectElement *level = folder; level; level = level->parentElement()) {
        const QByteArray *name = ownName(level);
        const int kind = level->kind();
        if (!name && (kind == ProjectElement::Folder || kind == ProjectElement::Project))
            return false;
        // A solution without a name is let through and recorded with an empty one; the check above
        // gives up for folders and projects alone.
        names.emplace_back(level, name ? *name : QByteArray());
        if (kind == ProjectElement::Solution)
            return true;
    }
    return false;
}

bool sameLevelNames(const ProjectElement *folder, const LevelNames &names)
{
    const ProjectElement *level = folder;
    for (const auto &[known, name] : names) {
        // Past the top of the tree `level` is null, which differs from every recorded element, so
        // ownName() is not called with null.
        if (level != known)
            return false;
        const QByteArray *now = ownName(level);
        // Compares addresses, not text: a Name rewritten with the same letters in a new buffer
        // counts as changed, which costs no more than making the map again.
        if ((now ? now->constData() : nullptr) != (name.isEmpty() ? nullptr : name.constData()))
            return false;
        level = level->parentElement();
    }
    return true;
}

// The solution's path as addEnclosingMacros reads it.
QString solutionPathText(const ProjectElement *folder, const QString &configuration)
{
    ProjectElement *solution = solutionElement(folder);
    if (!solution)
        return QString();
    solution->resolvePaths(configuration);
    return solution->resolvedPath().toString();
}

} // namespace

void BuildMacroCache::rememberElementMap(const ProjectElement *element, const QString &configuration,
                                         const MacroMap &map)
{
    m_element.map = map;
    m_element.element = element;
    m_element.configuration = configuration;
}

const MacroMap *BuildMacroCache::folderMap(const ProjectElement *folder, const QString &configuration,
                                           const QString &projectMacros, quint64 generation) const
{
    const FolderMap &known = m_folder;
    if (!known.folder || known.folder != folder || known.generation != generation
        || known.configuration != configuration || known.projectMacros != projectMacros
        || !sameLevelNames(folder, known.names))
        return nullptr;
    ProjectElement *project = enclosingElement(folder, ProjectElement::Project);
    if ((project ? project->directory() : QString()) != known.projectDirectory
        || solutionPathText(folder, configuration) != known.solutionPath)
        return nullptr;
    return &known.map;
}

void BuildMacroCache::rememberFolderMap(const ProjectElement *folder, const QString &configuration,
                                        const QString &projectMacros, const MacroMap &map, quint64 generation)
{
    FolderMap &known = m_folder;
    // Emptied first: when the path is not absolute or a name is missing, the early return leaves
    // no usable entry, although levelNames() may already have overwritten `names`.
    known.folder = nullptr;
    // The solution's macros of a relative path depend on the working
    // directory: they are worked out every time.
    const QString solutionPath = solutionPathText(folder, configuration);
    if (!solutionPath.startsWith(QLatin1Char('/')) || !levelNames(folder, known.names))
        return;
    ProjectElement *project = enclosingElement(folder, ProjectElement::Project);
    known.projectDirectory = project ? project->directory() : QString();
    known.solutionPath = solutionPath;
    known.map = map;
    known.folder = folder;
    known.generation = generation;
    known.configuration = configuration;
    known.projectMacros = projectMacros;
}

void BuildMacroCache::forgetElement(const ProjectElement *element)
{
    // A map kept for another element stays, and the folder's entry is not touched here.
    if (m_element.element != element)
        return;
    m_element.element = nullptr;
    m_element.map.clear();
}

void BuildMacroCache::forget()
{
    m_element.element = nullptr;
    m_element.map.clear();
    m_folder.folder = nullptr;
    m_folder.map.clear();
}
