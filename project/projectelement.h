#pragma once

#include "support/filestamp.h"
#include "support/path.h"
#include "support/xmldocument.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class MacroTable;
class ProjectElement;
class ProjectSystem;
class PropertyClass;

// The configuration every element may have: property lookups end there after
// the element's own configuration and those it inherits, and values that are
// not set per configuration live in it.
inline const QString commonConfiguration = QStringLiteral("Common");

// Where one value of a property lookup came from: the value text, the
// configuration it was found in and the element that set it. The element is
// null for a value no element supplied (the project system's or the default).
struct PropertyValueSource
{
    QString value;
    QString configuration;
    ProjectElement *element = nullptr;
};
using PropertyValueSources = QList<PropertyValueSource>;

// What a project system remembers of an element between the many walks of
// a build, of a type of its own: kept on the element, it is found without a
// look-up in a table of every file. The element owns it and never copies it.
class ElementMemo
{
public:
    virtual ~ElementMemo() = default;
    // One memo per file of a large tree: blocks of the pool, as the
    // tree's nodes are.
    static void *operator new(std::size_t size) { return NodePool::allocate(size); }
    static void operator delete(void *memo, std::size_t size) noexcept { NodePool::release(memo, size); }
};

// One node of a solution tree: the solution, a configuration, a project, a
// folder or a file. The tree is at the same time the XML tree of the
// solution file; a node's property values are attributes of its
// configuration children. On top of the XML element a node keeps what
// lookups need fast: its kind, an index of its configuration children by
// name, its resolved paths, and on solutions the configuration inheritance
// table and the project index.
//
// Walks over children stop at the first child that is not a ProjectElement;
// walks up stop at a parent that is not one.
class ProjectElement : public XMLElement
{
public:
    // Stored in nothing, but compared everywhere: do not renumber.
    enum Kind : int {
        NoKind = -1, // element names outside the five (the reader's "import" placeholders)
        Solution = 0,
        Configuration = 1,
        Project = 2,
        Folder = 3,
        File = 4,
    };

    // The kind is the one whose element name equals `elementName`.
    ProjectElement(ProjectSystem *system, MacroTable *macros, const QString &elementName);

    // The source's own data and attributes, without its children.
    ProjectElement(ProjectSystem *system, MacroTable *macros, const ProjectElement &source);
    ~ProjectElement() override;

    int kind() const { return m_kind; }
    bool isKind(Kind kind) const { return m_kind == kind; }
    QString kindElementName() const { return kindElementName(m_kind); }
    QString kindTitle() const { return kindTitle(m_kind); }
    // Empty for a number outside the five kinds.
    static QString kindElementName(int kind);
    // The same as bytes that share the static text; empty for no kind.
    static QByteArray kindElementNameBytes(int kind);
    static QString kindTitle(int kind);

    ProjectSystem *projectSystem() const { return m_system; }
    MacroTable *macroTable() const { return m_macros; }

    // Attributes by text: names as ASCII, values as UTF-8. Changes mark the
    // element modified while its project system tracks changes.
    // (The base's attribute(const char *) is hidden on purpose: comparing its
    // C text with a literal would compare pointers.)
    using XMLElement::findAttribute;
    using XMLElement::hasAttribute;
    using XMLElement::removeAttribute;
    using XMLElement::setAttribute;
    QString attribute(const QString &name) const;
    bool hasAttribute(const QString &name) const;
    bool findAttribute(const QString &name, QString &value) const;
    void setAttribute(const QString &name, const QString &value);
    void setAttribute(const char *name, const char *value);
    void removeAttribute(const QString &name);
    void setAttribute(QByteArray name, QByteArray value) override;
    void removeAttribute(const char *name) override;
    // Every attribute, in name order, set on the other element.
    void copyAttributesTo(XMLElement *other) const;

    // The display name: "Name" when it is not empty, else the last component
    // of the file name, else "<NULL>". (XMLElement::name and setName are the
    // element name of the XML tree, which these cannot share.)
    QString displayName() const;
    // Sets "Name".
    void setDisplayName(const QString &name);
    // The raw "file_name".
    QString fileName() const;
    // Also drops the resolved paths.
    void setFileName(const QString &fileName);

    // Tree links of the solution tree (null where the walk stops). Inline:
    // every property look-up climbs them.
    ProjectElement *parentElement() const { return elementOrNull(parent()); }
    ProjectElement *firstChildElement() const { return elementOrNull(firstChild()); }
    ProjectElement *nextSiblingElement() const { return elementOrNull(nextSibling()); }
    // Number of leading children that are tree elements, configurations not counted.
    int childCount() const;

    // Appending and removing keep the configuration index: the first
    // configuration of a name is the one indexed. Both mark the element
    // modified while changes are tracked.
    ProjectElement *appendChild(std::unique_ptr<ProjectElement> child);
    void appendChild(std::unique_ptr<XMLNode> node) override;
    void prependChild(std::unique_ptr<XMLNode> node) override;
    bool insertAfter(XMLNode *reference, std::unique_ptr<XMLNode> node) override;
    std::unique_ptr<XMLNode> replaceChild(XMLNode *old, std::unique_ptr<XMLNode> node) override;
    std::unique_ptr<XMLNode> removeChild(XMLNode *node) override;
    // Hides the base's: the configuration index must not outlive the children.
    std::vector<std::unique_ptr<XMLNode>> takeChildren();

    // Configuration children by display name (exact).
    ProjectElement *configuration(const QString &name) const { return m_configurations.value(name); }
    int configurationCount() const { return int(m_configurations.size()); }
    bool hasConfigurations() const { return !m_configurations.isEmpty(); }
    const QMap<QString, ProjectElement *> &configurations() const { return m_configurations; }

    // On a configuration element: values recorded under their definitions,
    // which win over the attribute of the same key.
    void setConfigurationValue(const PropertyClass *definition, const QString &value);
    void removeConfigurationValue(const PropertyClass *definition);
    const QMap<const PropertyClass *, QString> &configurationValues() const { return m_configurationValues; }

    // This element's own value of the definition in configuration C. When
    // found, records the source and puts the value in front of the
    // accumulator (joined with ';' when the accumulator is not empty).
    bool localPropertyValue(const QString &configuration, const PropertyClass *definition,
                            QString &accumulator, PropertyValueSources *sources = nullptr);
    // As above with the definition's key already in ASCII (the lookup's hot path).
    bool localPropertyValue(const QString &configuration, const PropertyClass *definition,
                            const QByteArray &key, QString &accumulator, PropertyValueSources *sources);

    // Path resolution for a configuration; the results stay cached until the
    // file name changes, the paths are invalidated, or a file name with
    // macros is asked for another configuration.
    void resolvePaths(const QString &configuration);
    // The base directory after resolving for "Common"; for a solution the
    // directory of its file.
    QString directory();
    void setResolvedPath(const QString &path);
    const Path &resolvedPath() const { return m_resolvedPath; }
    QString baseDirectory() const { return m_resolved ? m_resolved->baseDirectory : QString(); }
    QString resolvedFileName() const { return m_resolved ? m_resolved->fileName : QString(); }
    bool isInsideBaseDirectory() const { return m_insideBaseDirectory; }
    bool isMacroDependent() const { return m_macroDependent; }
    bool isRelative() const { return m_relative; }
    bool pathsValid() const { return m_pathsValid; }
    void invalidatePaths() { m_pathsValid = false; }
    QString fileTypeCache() const { return m_resolved ? m_resolved->fileType : QString(); }
    void setFileTypeCache(const QString &type) { resolved().fileType = type; }

    // On a solution: configuration name to the names it inherits, rebuilt
    // from the configurations' "inherited_configurations" attributes. A
    // configuration that inherits itself, directly or through others, is
    // reported as a warning in the diagnostic log and listed by
    // inheritanceCycles(); lookups only ever read one level of the table, so
    // a cycle cannot make them run on.
    void updateInheritedConfigurations();
    QStringList inheritedConfigurations(const QString &configuration) const
    {
        return m_solution ? m_solution->inheritance.value(configuration) : QStringList();
    }
    const QMap<QString, QStringList> &inheritanceTable() const;
    // Each cycle as the names along it, the first repeated at the end.
    const QList<QStringList> &inheritanceCycles() const;

    // On a solution: its projects by key (see ProjectSystem::refreshSolution).
    QMap<QString, ProjectElement *> &projectIndex() { return solutionData().projectIndex; }
    const QMap<QString, ProjectElement *> &projectIndex() const;

    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    bool isLinked() const { return m_linked; }
    void setLinked(bool linked) { m_linked = linked; }
    bool canModify() const { return m_canModify; }
    void setCanModify(bool canModify) { m_canModify = canModify; }
    // On a solution: its file as last read or written, which the
    // changed-on-disk check compares with the file now.
    FileStamp fileStamp() const { return m_solution ? m_solution->fileStamp : FileStamp(); }
    void setFileStamp(const FileStamp &stamp) { solutionData().fileStamp = stamp; }
    QDateTime modificationTime() const { return fileStamp().modificationTime(); }
    int elementNumber() const { return m_elementNumber; }
    void setElementNumber(int number) { m_elementNumber = number; }
    ElementMemo *memo() const { return m_memo.get(); }
    void setMemo(std::unique_ptr<ElementMemo> memo) { m_memo = std::move(memo); }
    // An opaque pointer other parts attach to the element (not owned, never
    // saved); null at creation.
    void *userData() const { return m_userData; }
    void setUserData(void *data) { m_userData = data; }
    // A caller's text kept with the element until its paths are resolved
    // afresh; never saved.
    QString scratchText() const { return m_resolved ? m_resolved->scratchText : QString(); }
    void setScratchText(const QString &text) { resolved().scratchText = text; }

    // ---- searching and renaming (projectorder.cpp, solutioncreation.cpp)

    // The project of the name in the index of the nearest solution at or
    // above this element, else of the solutions further up; null for none.
    ProjectElement *findProject(const QString &name) const;
    // Whether this file, dynamic folder or solution stands for the path.
    bool refersTo(const Path &path, const QString &configuration);
    // Renames the configuration here and below, inherited lists included;
    // false for "Common" and for a name this element already has.
    bool renameConfiguration(const QString &oldName, const QString &newName);

private:
    // What path resolution makes, and what only solutions hold: kept apart
    // and made when first needed, since a converted or loaded solution has
    // an element per file and most are never resolved.
    struct ResolvedTexts
    {
        static void *operator new(std::size_t size) { return NodePool::allocate(size); }
        static void operator delete(void *texts, std::size_t size) noexcept { NodePool::release(texts, size); }

        QString baseDirectory;
        QString fileName;
        QString configuration; // the one a macro-dependent file name was resolved for
        QString fileType;
        QString scratchText; // emptied by every fresh resolution
    };
    struct SolutionData
    {
        QMap<QString, ProjectElement *> projectIndex;
        QMap<QString, QStringList> inheritance;
        QList<QStringList> inheritanceCycles;
        FileStamp fileStamp;
    };
    ResolvedTexts &resolved();
    SolutionData &solutionData();
    static ProjectElement *elementOrNull(XMLNode *node)
    {
        return node && node->isProjectElement() ? static_cast<ProjectElement *>(node) : nullptr;
    }

    void markModified();
    void indexConfiguration(XMLNode *node);
    void unindexConfiguration(XMLNode *node);
    bool lookupValue(const QString &configuration, const PropertyClass *definition, const QByteArray &key,
                     QString &value) const;
    void resolveFilePaths(const QString &configuration);
    void resolveProjectPaths(const QString &configuration);
    void findInheritanceCycles();

    QMap<QString, ProjectElement *> m_configurations;
    QMap<const PropertyClass *, QString> m_configurationValues;
    // The small members sit together: a large solution holds one element per
    // file, and padding between them would be a tenth of its size.
    int m_kind = NoKind;
    int m_elementNumber = 0;
    bool m_modified = false;
    bool m_pathsValid = false;
    bool m_insideBaseDirectory = false;
    bool m_macroDependent = false;
    bool m_relative = false;
    bool m_linked = false;
    bool m_canModify = true;
    Path m_resolvedPath;
    std::unique_ptr<ResolvedTexts> m_resolved;
    std::unique_ptr<SolutionData> m_solution;
    std::unique_ptr<ElementMemo> m_memo;
    void *m_userData = nullptr;
    ProjectSystem *m_system;
    MacroTable *m_macros;
};

// The nearest element of kind solution at or above the element; null for
// none or a null element.
ProjectElement *solutionElement(const ProjectElement *element);
// The nearest element of the kind at or above the element, or null.
ProjectElement *enclosingElement(const ProjectElement *element, ProjectElement::Kind kind);

// The node as a solution-tree element, or null when it is none.
inline ProjectElement *asProjectElement(XMLNode *node)
{
    return node && node->isProjectElement() ? static_cast<ProjectElement *>(node) : nullptr;
}

inline const ProjectElement *asProjectElement(const XMLNode *node)
{
    return node && node->isProjectElement() ? static_cast<const ProjectElement *>(node) : nullptr;
}
