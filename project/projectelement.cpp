/*
 * Builds the elements of a solution tree and answers what lookups ask of them: attributes,
 * per-configuration values, resolved paths and inheritance lists. Changes to attributes and
 * children go through overrides that call the XML base first and then mark the element modified;
 * the child operations also maintain the index of configuration children. Paths are worked out on
 * request and cached: a file asks its project for a directory, and a project may ask its solution,
 * so one request can resolve several elements up the tree. The inheritance table is a snapshot,
 * made from the indexed configurations when updateInheritedConfigurations runs.
 */
#include "project/projectelement.h"

#include "project/dynamicfolderpropertyvalue.h"
#include "project/propertyclass.h"
#include "project/projectsystem.h"
#include "settings/macros/macrotable.h"
#include "support/diagnosticlog.h"
#include "support/filesystem.h"

#include <QFileInfo>
#include <QSet>

namespace {

// Their lengths are known here: kindOfElementName, asked for every element
// made, passes over a name of another length without comparing characters.
constexpr QLatin1StringView kindNames[] = {QLatin1StringView("solution"), QLatin1StringView("configuration"),
                                           QLatin1StringView("project"), QLatin1StringView("folder"),
                                           QLatin1StringView("file")};
// Indexed by kind, as kindNames is: an entry's place must equal its value in ProjectElement::Kind,
// and kindCount bounds both arrays. "Folder" stands at place 3 because Folder is 3.
const char *const kindTitles[] = {"Solution", "Configuration", "Project", "Folder", "File"};
constexpr int kindCount = 5;

// The match is exact, case included: "project" gives 2, while "Project" and "import" give NoKind.
int kindOfElementName(QStringView name)
{
    for (int kind = 0; kind < kindCount; ++kind) {
        if (name.size() == kindNames[kind].size() && name == kindNames[kind])
            return kind;
    }
    return ProjectElement::NoKind;
}

// The element name of a kind shares the static text: a solution holds one
// element per file.
QByteArray elementNameBytes(int kind, const QString &elementName)
{
    // For a known kind the text passed in is ignored, which lets the copying constructor pass an
    // empty string.
    return kind == ProjectElement::NoKind ? elementName.toLatin1() : ProjectElement::kindElementNameBytes(kind);
}

// Whether a relative path has a ".." component.
// Whether some component of the path is "..". Looked for by its dots, which
// a file's name has one of: every file's path is asked when it is resolved.
bool hasParentStep(QStringView path)
{
    // A ".." counts only as a whole component. In "a/../b" the dot at 2 follows a '/', another dot
    // comes at 3 and a '/' at 4, so the answer is true. In "a..b" neither dot begins a component,
    // and in "..." the third dot stands where a '/' or the end would have to be.
    for (qsizetype at = path.indexOf(u'.'); at >= 0; at = path.indexOf(u'.', at + 1)) {
        const qsizetype end = at + 2;
        // The test of end against the size must come before path[at + 1] is read: for a path
        // ending in a single dot, at + 1 is already past the end.
        if ((at == 0 || path[at - 1] == u'/') && end <= path.size() && path[at + 1] == u'.'
            && (end == path.size() || path[end] == u'/'))
            return true;
    }
    return false;
}

// Whether the text holds "$(", looked for by its '$', which most file names
// lack.
bool holdsMacroReference(QStringView text)
{
    for (qsizetype at = text.indexOf(u'$'); at >= 0; at = text.indexOf(u'$', at + 1)) {
        // A '$' that is the last character has nothing after it to read; "a$b" is no reference,
        // "$(Dir)/a.cpp" is one.
        if (at + 1 < text.size() && text[at + 1] == u'(')
            return true;
    }
    return false;
}

} // namespace

// The hook through which property values bound to an element read it.
QString elementAttribute(const ProjectElement *element, const QString &name)
{
    return element ? element->attribute(name) : QString();
}

// The name's kind is worked out twice because the base is constructed before m_kind exists. The
// mark set in the body is what lets asProjectElement and the tree walks recognise the node.
ProjectElement::ProjectElement(ProjectSystem *system, MacroTable *macros, const QString &elementName)
    : XMLElement(elementNameBytes(kindOfElementName(elementName), elementName)),
      m_kind(kindOfElementName(elementName)), m_system(system), m_macros(macros)
{
    markProjectElement();
}

// The children are not copied, so the configuration index starts empty; the resolved texts are
// cloned, so the two elements never share a block.
ProjectElement::ProjectElement(ProjectSystem *system, MacroTable *macros, const ProjectElement &source)
    : XMLElement(source.m_kind == NoKind ? source.nameBytes() : elementNameBytes(source.m_kind, QString())),
      m_kind(source.m_kind), m_modified(source.m_modified), m_pathsValid(source.m_pathsValid),
      m_insideBaseDirectory(source.m_insideBaseDirectory), m_macroDependent(source.m_macroDependent),
      m_relative(source.m_relative), m_resolvedPath(source.m_resolvedPath),
      m_resolved(source.m_resolved ? std::make_unique<ResolvedTexts>(*source.m_resolved) : nullptr),
      m_system(system), m_macros(macros)
{
    markProjectElement();
    // These calls go through markModified, so while the system tracks changes a copy with
    // attributes ends up modified even if its source was not.
    for (const auto &[name, value] : source.attributes())
        setAttribute(name, value);
}

ProjectElement::~ProjectElement()
{
    // The change log must not keep a pointer to a deleted element.
    if (m_system)
        m_system->elementDestroyed(this);
}

QString ProjectElement::kindElementName(int kind)
{
    return kind >= 0 && kind < kindCount ? QString(kindNames[kind]) : QString();
}

QByteArray ProjectElement::kindElementNameBytes(int kind)
{
    if (kind < 0 || kind >= kindCount)
        return QByteArray();
    // fromRawData copies nothing: the result points into kindNames, which lives as long as the
    // program. Text from a temporary buffer could not be handed out this way.
    return QByteArray::fromRawData(kindNames[kind].data(), kindNames[kind].size());
}

QString ProjectElement::kindTitle(int kind)
{
    return kind >= 0 && kind < kindCount ? QString::fromLatin1(kindTitles[kind]) : QString();
}

// ---- attributes

QString ProjectElement::attribute(const QString &name) const
{
    const char *value = nullptr;
    if (!XMLElement::findAttribute(name.toLatin1().constData(), value) || !value)
        return QString();
    return QString::fromUtf8(value);
}

bool ProjectElement::hasAttribute(const QString &name) const
{
    return XMLElement::hasAttribute(name.toLatin1().constData());
}

// Unlike attribute(), this tells a missing attribute from an empty one. When it returns false,
// `value` is left as the caller had it.
bool ProjectElement::findAttribute(const QString &name, QString &value) const
{
    const char *raw = nullptr;
    if (!XMLElement::findAttribute(name.toLatin1().constData(), raw))
        return false;
    value = raw ? QString::fromUtf8(raw) : QString(QLatin1String(""));
    return true;
}

void ProjectElement::setAttribute(const QString &name, const QString &value)
{
    setAttribute(name.toLatin1(), value.toUtf8());
}

void ProjectElement::setAttribute(const char *name, const char *value)
{
    setAttribute(QByteArray(name), QByteArray(value ? value : ""));
}

// The other setAttribute overloads end here, and being an override it also catches changes made
// through an XMLElement pointer, so marking is done in this one place.
void ProjectElement::setAttribute(QByteArray name, QByteArray value)
{
    XMLElement::setAttribute(std::move(name), std::move(value));
    markModified();
}

void ProjectElement::removeAttribute(const QString &name)
{
    removeAttribute(name.toLatin1().constData());
}

void ProjectElement::removeAttribute(const char *name)
{
    XMLElement::removeAttribute(name);
    markModified();
}

// Attributes the other element has and this one lacks stay there. The call is virtual, so a
// ProjectElement as target marks itself modified when it tracks changes.
void ProjectElement::copyAttributesTo(XMLElement *other) const
{
    if (!other)
        return;
    for (const auto &[name, value] : attributes())
        other->setAttribute(name, value);
}

// Only ever raises the flag; clearing it is left to setModified. An element without a project
// system is never marked from here.
void ProjectElement::markModified()
{
    if (m_system && m_system->trackChanges())
        m_modified = true;
}

// ---- names

QString ProjectElement::displayName() const
{
    // Resolution only fills caches; the display name is a const question.
    const_cast<ProjectElement *>(this)->resolvePaths(commonConfiguration);
    // An empty "Name" counts as none. A file without one whose "file_name" is "src/main.cpp" is
    // shown as "main.cpp".
    const char *value = nullptr;
    if (XMLElement::findAttribute("Name", value) && value && *value)
        return QString::fromUtf8(value);
    if (!XMLElement::hasAttribute("file_name"))
        return QStringLiteral("<NULL>");
    // The resolved path of such a name belongs to whichever configuration was resolved last, so
    // the raw text is used instead: "$(Dir)/a.cpp" gives "a.cpp" for every configuration.
    if (m_macroDependent)
        return QFileInfo(fileName()).fileName();
    return m_resolvedPath.fileName();
}

void ProjectElement::setDisplayName(const QString &name)
{
    setAttribute(QByteArrayLiteral("Name"), name.toUtf8());
}

QString ProjectElement::fileName() const
{
    // attribute() without converting the key: every file's name is read
    // when a build resolves its paths.
    const char *value = nullptr;
    if (!XMLElement::findAttribute("file_name", value) || !value)
        return QString();
    return QString::fromUtf8(value);
}

void ProjectElement::setFileName(const QString &fileName)
{
    setAttribute(QByteArrayLiteral("file_name"), fileName.toUtf8());
    // The cached paths were made from the old name; without this, resolvePaths would take them as
    // still valid.
    m_pathsValid = false;
}

// ---- tree links

int ProjectElement::childCount() const
{
    int count = 0;
    for (ProjectElement *child = firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->m_kind != Configuration)
            ++count;
    }
    return count;
}

ProjectElement *ProjectElement::appendChild(std::unique_ptr<ProjectElement> child)
{
    // The pointer has to be taken before ownership moves into the tree; it stays usable only as
    // long as the child does.
    ProjectElement *raw = child.get();
    appendChild(std::unique_ptr<XMLNode>(child.release()));
    return raw;
}

void ProjectElement::appendChild(std::unique_ptr<XMLNode> node)
{
    XMLNode *raw = node.get();
    // The node must be in the tree before it is indexed: indexConfiguration ignores a node whose
    // parent is not this element.
    XMLElement::appendChild(std::move(node));
    indexConfiguration(raw);
    markModified();
}

void ProjectElement::prependChild(std::unique_ptr<XMLNode> node)
{
    XMLNode *raw = node.get();
    XMLElement::prependChild(std::move(node));
    indexConfiguration(raw);
    markModified();
}

bool ProjectElement::insertAfter(XMLNode *reference, std::unique_ptr<XMLNode> node)
{
    XMLNode *raw = node.get();
    // After a refusal `raw` must not be used, since ownership was already passed on.
    if (!XMLElement::insertAfter(reference, std::move(node)))
        return false;
    indexConfiguration(raw);
    markModified();
    return true;
}

std::unique_ptr<XMLNode> ProjectElement::replaceChild(XMLNode *old, std::unique_ptr<XMLNode> node)
{
    XMLNode *raw = node.get();
    auto removed = XMLElement::replaceChild(old, std::move(node));
    if (removed) {
        // The replacement is already in the tree here, so if it bears the removed configuration's
        // name, the search for a successor can find it. `removed` keeps the old node alive while
        // its name is read.
        unindexConfiguration(removed.get());
        indexConfiguration(raw);
        markModified();
    }
    return removed;
}

std::unique_ptr<XMLNode> ProjectElement::removeChild(XMLNode *node)
{
    auto removed = XMLElement::removeChild(node);
    if (removed) {
        unindexConfiguration(removed.get());
        markModified();
    }
    return removed;
}

std::vector<std::unique_ptr<XMLNode>> ProjectElement::takeChildren()
{
    // The index holds plain pointers to children that the caller is about to own, and may delete,
    // so it is emptied before they leave.
    m_configurations.clear();
    markModified();
    return XMLElement::takeChildren();
}

void ProjectElement::indexConfiguration(XMLNode *node)
{
    ProjectElement *child = asProjectElement(node);
    if (!child || child->m_kind != Configuration || child->parent() != this)
        return;
    // The key is the display name at this moment, so a configuration needs its "Name" before it is
    // added; with neither "Name" nor "file_name" it would be filed under "<NULL>".
    const QString name = child->displayName();
    if (!m_configurations.contains(name)) // the first of a name wins
        m_configurations.insert(name, child);
}

// The first configuration of a name is the indexed one. Removing a later
// duplicate keeps that entry; removing the indexed one hands the entry to
// the next configuration child of the same name, so a configuration still in
// the tree never drops out of the lookups.
void ProjectElement::unindexConfiguration(XMLNode *node)
{
    ProjectElement *child = asProjectElement(node);
    if (!child || child->m_kind != Configuration)
        return;
    // The entry is sought under the present display name, so that must still be the name the child
    // was indexed under; whoever renames an indexed configuration has to move its entry too.
    const QString name = child->displayName();
    const auto it = m_configurations.find(name);
    if (it == m_configurations.end() || it.value() != child)
        return;
    m_configurations.erase(it);
    for (ProjectElement *sibling = firstChildElement(); sibling; sibling = sibling->nextSiblingElement()) {
        if (sibling->m_kind == Configuration && sibling->displayName() == name) {
            m_configurations.insert(name, sibling);
            break;
        }
    }
}

// ---- configuration values and lookup

void ProjectElement::setConfigurationValue(const PropertyClass *definition, const QString &value)
{
    if (definition)
        m_configurationValues.insert(definition, value);
}

void ProjectElement::removeConfigurationValue(const PropertyClass *definition)
{
    m_configurationValues.remove(definition);
}

// A value recorded under the definition is taken first, then the attribute named by the key. An
// attribute with empty text still counts as found; false means that the configuration or the value
// is absent, and `value` is then untouched.
bool ProjectElement::lookupValue(const QString &configuration, const PropertyClass *definition,
                                 const QByteArray &key, QString &value) const
{
    const auto it = m_configurations.constFind(configuration);
    if (it == m_configurations.constEnd())
        return false;
    const ProjectElement *child = it.value();
    if (!child->m_configurationValues.isEmpty()) {
        const auto recorded = child->m_configurationValues.constFind(definition);
        if (recorded != child->m_configurationValues.constEnd()) {
            value = recorded.value();
            return true;
        }
    }
    const char *raw = nullptr;
    if (!child->XMLElement::findAttribute(key.constData(), raw))
        return false;
    value = QString::fromUtf8(raw ? raw : "");
    return true;
}

bool ProjectElement::localPropertyValue(const QString &configuration, const PropertyClass *definition,
                                        QString &accumulator, PropertyValueSources *sources)
{
    if (!definition)
        return false;
    return localPropertyValue(configuration, definition, definition->name().toLatin1(), accumulator, sources);
}

bool ProjectElement::localPropertyValue(const QString &configuration, const PropertyClass *definition,
                                        const QByteArray &key, QString &accumulator,
                                        PropertyValueSources *sources)
{
    QString value;
    if (!lookupValue(configuration, definition, key, value))
        return false;
    // The source gets this element's value alone, before it is joined to the accumulator. The
    // index is sure to hold the configuration here, because lookupValue has just found it.
    if (sources)
        sources->append({value, m_configurations.value(configuration)->displayName(), this});
    // The new value goes in front: with "b;c" gathered so far and "a" found here, the result is
    // "a;b;c".
    if (accumulator.isEmpty())
        accumulator = value;
    else
        accumulator = value + QLatin1Char(';') + accumulator;
    return true;
}

// ---- paths

void ProjectElement::resolvePaths(const QString &configuration)
{
    // Paths without macros serve every configuration. A name such as "$(Dir)/a.cpp" is kept for
    // one only, so asking for "Debug" and "Common" in turn resolves it each time.
    if (m_pathsValid && (!m_macroDependent || (m_resolved && m_resolved->configuration == configuration)))
        return;
    if (m_resolved)
        m_resolved->scratchText.clear();
    // A folder with a "file_name" is resolved like a file; one without has no path of its own and
    // takes the last branch.
    const bool namesFile = m_kind == File || (m_kind == Folder && XMLElement::hasAttribute("file_name"));
    if (namesFile) {
        resolveFilePaths(configuration);
    } else if (m_kind == Project) {
        resolveProjectPaths(configuration);
    } else {
        m_macroDependent = false;
        m_relative = false;
        // This also empties a path given by setResolvedPath if the paths were invalidated since,
        // so a solution then needs its path set again.
        m_resolvedPath = Path();
        if (m_resolved) {
            m_resolved->fileName.clear();
            m_resolved->baseDirectory.clear();
        }
        m_insideBaseDirectory = false;
        m_pathsValid = true;
    }
}

void ProjectElement::resolveFilePaths(const QString &configuration)
{
    ResolvedTexts &texts = resolved();
    QString &baseDirectory = texts.baseDirectory;
    QString &resolvedName = texts.fileName;
    QString &resolvedFor = texts.configuration;
    QString &fileType = texts.fileType;
    // The project's directory is resolved for "Common" whatever configuration is asked for here. A
    // file outside any project starts from the system's solution directory.
    ProjectElement *project = parentElement() ? enclosingElement(parentElement(), Project) : nullptr;
    if (project)
        baseDirectory = project->directory();
    else
        baseDirectory = m_system ? m_system->solutionDirectory() : QString();

    QString text = fileName();
    m_macroDependent = holdsMacroReference(text);
    if (m_macroDependent) {
        const QString expanded = m_system ? m_system->expandBuildMacros(project, text, configuration) : text;
        // Text that comes back unchanged means that nothing was expanded, and is treated as no
        // name at all, so a path with a literal "$(" is never built. Without a project system this
        // is the outcome for every name with macros.
        text = expanded == text ? QString() : expanded;
        resolvedFor = configuration;
    }
    resolvedName = text;
    m_relative = false;
    if (text.isEmpty()) {
        // Left invalid so that the next request tries again.
        fileType.clear();
        // For a name with macros, m_pathsValid may still be true from an earlier configuration.
        // Clearing the configuration is then what makes the check in resolvePaths fail next time.
        resolvedFor.clear();
        return;
    }
    QString path;
    if (isRelativeFilePath(text)) {
        path = baseDirectory + QLatin1Char('/') + text;
        // Tells how the name was written, after macros are expanded: "src/a.cpp" under "/work/app"
        // becomes "/work/app/src/a.cpp" and is relative, while an absolute name is not, even when
        // it lies below the base directory.
        m_relative = true;
    } else {
        path = text;
        resolvedName = relativeOrAbsolutePath(baseDirectory, text);
    }
    m_resolvedPath = Path(path);
    // A relative name that never steps up stays below the base directory:
    // the common case, and it needs no comparison of whole paths.
    if (m_relative && !baseDirectory.isEmpty() && !hasParentStep(text)) {
        m_insideBaseDirectory = true;
        fileType.clear();
        m_pathsValid = true;
        return;
    }
    // Reached by absolute names, names with a ".." step and names without a base directory.
    // "src/../a.cpp" steps up yet stays inside, so the directories themselves have to be compared.
    const QString directory = m_resolvedPath.dirPath(true);
    QString relative;
    if (Path(directory) == Path(baseDirectory))
        m_insideBaseDirectory = true;
    else if (relativePath(baseDirectory, directory, relative))
        m_insideBaseDirectory = !relative.startsWith(QLatin1String(".."));
    else
        m_insideBaseDirectory = false;
    fileType.clear();
    m_pathsValid = true;
}

// The directory comes from the property in "Common", else from the solution's path; the
// configuration is only passed on to the solution. The result goes into the base directory, not
// m_resolvedPath, and is kept for all configurations, since m_macroDependent is not set here.
void ProjectElement::resolveProjectPaths(const QString &configuration)
{
    QString &baseDirectory = resolved().baseDirectory;
    QString directory;
    const PropertyClass *definition = m_system ? m_system->projectDirectoryProperty() : nullptr;
    const bool found = definition && localPropertyValue(commonConfiguration, definition, directory);
    ProjectElement *solution = solutionElement(this);
    if (found && !directory.isEmpty()) {
        const QString expanded = m_macros ? m_macros->expandMacros(directory) : directory;
        if (QFileInfo(expanded).isRelative()) {
            // Without a solution above there is no directory to start from:
            // the text stays relative.
            if (solution) {
                solution->resolvePaths(configuration);
                // With the solution's file in "/work" and the value "app", the base directory
                // becomes "/work/app".
                baseDirectory = solution->resolvedPath().dirPath(true) + QLatin1Char('/') + expanded;
            } else {
                baseDirectory = expanded;
            }
        } else {
            baseDirectory = expanded;
        }
    } else if (solution) {
        solution->resolvePaths(configuration);
        baseDirectory = solution->resolvedPath().dirPath(true);
    }
    m_pathsValid = true;
}

QString ProjectElement::directory()
{
    resolvePaths(commonConfiguration);
    // A solution's relative names lead from the directory of its file (or
    // the one it was made for), never from the process's working directory.
    if (m_kind == Solution)
        return m_resolvedPath.isEmpty() ? QString() : m_resolvedPath.dirPath(true);
    return baseDirectory();
}

void ProjectElement::setResolvedPath(const QString &path)
{
    // Marking the paths valid makes resolvePaths return early for a solution; otherwise it would
    // empty the path just set.
    m_resolvedPath = Path(path);
    m_pathsValid = true;
}

// ---- inheritance

ProjectElement::ResolvedTexts &ProjectElement::resolved()
{
    // Made by the first caller that writes. The getters test m_resolved instead of calling this,
    // so merely asking an element allocates nothing.
    if (!m_resolved)
        m_resolved = std::make_unique<ResolvedTexts>();
    return *m_resolved;
}

ProjectElement::SolutionData &ProjectElement::solutionData()
{
    if (!m_solution)
        m_solution = std::make_unique<SolutionData>();
    return *m_solution;
}

const QMap<QString, QStringList> &ProjectElement::inheritanceTable() const
{
    // Elements without solution data share this one empty table, so a const question neither
    // creates the data nor returns a dangling reference.
    static const QMap<QString, QStringList> none;
    return m_solution ? m_solution->inheritance : none;
}

const QList<QStringList> &ProjectElement::inheritanceCycles() const
{
    static const QList<QStringList> none;
    return m_solution ? m_solution->inheritanceCycles : none;
}

const QMap<QString, ProjectElement *> &ProjectElement::projectIndex() const
{
    static const QMap<QString, ProjectElement *> none;
    return m_solution ? m_solution->projectIndex : none;
}

// Must be called again after configurations or their lists change. A configuration without the
// attribute gets no entry, and empty parts are dropped: "Base;;Common" gives "Base" and "Common".
void ProjectElement::updateInheritedConfigurations()
{
    QMap<QString, QStringList> &inheritance = solutionData().inheritance;
    inheritance.clear();
    for (auto it = m_configurations.cbegin(); it != m_configurations.cend(); ++it) {
        QString text;
        if (!it.value()->findAttribute(QStringLiteral("inherited_configurations"), text))
            continue;
        inheritance.insert(it.key(), text.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    }
    findInheritanceCycles();
}

// Depth-first search over the table with an explicit stack, so a long chain
// cannot exhaust the call stack either. Each cycle is reported once.
void ProjectElement::findInheritanceCycles()
{
    const QMap<QString, QStringList> &inheritance = solutionData().inheritance;
    QList<QStringList> &cycles = solutionData().inheritanceCycles;
    cycles.clear();
    enum State { Unvisited, OnPath, Done };
    QHash<QString, State> state;
    for (auto root = inheritance.cbegin(); root != inheritance.cend(); ++root) {
        // Whatever an earlier root reached is already done; going through it again would report
        // its cycles a second time.
        if (state.value(root.key(), Unvisited) != Unvisited)
            continue;
        struct Frame
        {
            QString name;
            int next;
        };
        QList<Frame> path{{root.key(), 0}};
        state.insert(root.key(), OnPath);
        while (!path.isEmpty()) {
            Frame &frame = path.last();
            const QStringList &inherited = inheritance[frame.name];
            if (frame.next >= inherited.size()) {
                // Done only once all its inherited names were followed; until then the name is
                // OnPath, and meeting it again closes a cycle.
                state.insert(frame.name, Done);
                path.removeLast();
                continue;
            }
            // The name is copied and the counter advanced before anything is appended: path.append
            // may move the frames, after which `frame` must not be used.
            const QString next = inherited.at(frame.next++);
            const State nextState = state.value(next, Unvisited);
            if (nextState == OnPath) {
                QStringList cycle;
                int start = int(path.size()) - 1;
                // Goes back to where the repeated name entered the path, leaving out what merely
                // leads there. With A inheriting B, B inheriting C and C inheriting B, the path is
                // A, B, C; the search stops at B and the cycle is B, C, B. A name inheriting
                // itself gives A, A.
                while (start > 0 && path.at(start).name != next)
                    --start;
                for (int i = start; i < path.size(); ++i)
                    cycle.append(path.at(i).name);
                cycle.append(next);
                cycles.append(cycle);
                if (logMask & LogWarnings)
                    logMessage("warning", LogNewline, "configuration inheritance cycle in solution %s: %s",
                               qUtf8Printable(displayName()), qUtf8Printable(cycle.join(QLatin1String(" -> "))));
            } else if (nextState == Unvisited && inheritance.contains(next)) {
                state.insert(next, OnPath);
                path.append({next, 0});
            }
        }
    }
}

// ---- walks

ProjectElement *enclosingElement(const ProjectElement *element, ProjectElement::Kind kind)
{
    // The element itself is tried first; a caller that wants only what lies above passes the
    // parent, as resolveFilePaths does. A null element simply ends the loop.
    for (const ProjectElement *e = element; e; e = e->parentElement()) {
        if (e->kind() == kind)
            return const_cast<ProjectElement *>(e);
    }
    return nullptr;
}

ProjectElement *solutionElement(const ProjectElement *element)
{
    return enclosingElement(element, ProjectElement::Solution);
}
