#pragma once

// Project templates: the files that describe what a templated project or a
// new project gets, loaded and indexed by template name and by configuration
// name. The walk that turns a template into solution-tree elements is in
// templateinstantiation.cpp.

#include "settings/macros/xmlpp2.h"
#include "support/cnumber.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class MacroTable;
class ProjectElement;
class ProjectLoadProgressInterface;
class ProjectSystem;
class PropertyClass;
class PropertyValue;

// A template file: preprocessed on load, without text or comment nodes.
// Preprocessor diagnostics go to the diagnostic log as warnings and are
// kept for the user. A file that holds no element, is no XML, ends with
// elements open (one cut short) or holds a second top-level element fails
// its load like one that does not parse, and so does one with an include
// that fails (every file it includes is read the same way). The file and
// what it includes are outside input: only regular files are read, and
// none past maximumInputFileSize (support/inputfile.h).
class ProjectTemplateFile : public XMLPP2
{
public:
    // Loads and preprocesses the file; an unreadable file leaves the
    // document without a root.
    ProjectTemplateFile(MacroTable &macros, const QString &path);
    // Loads and preprocesses the text.
    ProjectTemplateFile(MacroTable &macros, const QByteArray &text);

    void warning(const QString &text) override;
    // Why the load failed ("cannot be read (not a regular file)", "does not
    // parse (line 3: tagName mismatch)", "has a failed include (" and the
    // preprocessor's diagnostic ")"); empty when it succeeded. A file that
    // failed offers no template (ProjectTemplates indexes none of it).
    const QString &loadFailure() const { return m_loadFailure; }
    // What the preprocessor said, in order, but the include failure that
    // loadFailure() already tells.
    const QStringList &diagnostics() const { return m_diagnostics; }

private:
    void noteLoad(bool loaded);

    QString m_loadFailure;
    QStringList m_diagnostics;
};

// One index entry: the element is owned by a document of the templates,
// the one at that position of their list (-1: not said).
struct ProjectTemplateNode
{
    QString name;
    XMLElement *element = nullptr;
    int document = -1;
};

// An index sorted by name (UTF-16 code units); among equal names the one
// inserted last comes first, so later definitions win over earlier ones.
// Insertions are appended and sorted once when the index is next read, so
// building an index of n templates takes n log n, not n squared.
class ProjectTemplateNodeList
{
public:
    void insert(const QString &name, XMLElement *element, int document = -1);
    // The first node of the name; with a non-zero target code, the first of
    // the name whose "template_target" reads as that code.
    XMLElement *find(const QString &name, quint32 targetCode) const;
    // The first node of the name, or null.
    const ProjectTemplateNode *findFirst(const QString &name) const;
    const std::vector<ProjectTemplateNode> &nodes() const;
    int size() const { return int(m_nodes.size()); }

private:
    void sort() const;

    mutable std::vector<ProjectTemplateNode> m_nodes;
    // The leading nodes already in index order.
    mutable std::size_t m_sortedCount = 0;
};

// Where the walk finds the property-value groups of an element (the
// project system's groups file). Without one, a name that is no property
// definition is no group either.
class PropertyValueGroupAccess
{
public:
    virtual ~PropertyValueGroupAccess() = default;
    // The group's definition, or null.
    virtual const PropertyClass *findGroup(ProjectElement *element, const QString &configuration,
                                           const QString &name, bool includeAll) = 0;
    // A value bound to the group for the element and configuration: setting
    // its text applies the group.
    virtual std::unique_ptr<PropertyValue> groupValue(const PropertyClass *group, ProjectElement *element,
                                                      const QString &configuration) = 0;
};

// One entry of a ';'-list of template file patterns, macros expanded, with
// the files it names in the order they are read; once loaded, each file with
// the reason it failed (empty when it was read).
struct ProjectTemplateSource
{
    struct File
    {
        QString path;
        QString failure;
        QStringList diagnostics; // of the preprocessor, but the failure's
    };
    QString entry;
    // A pattern ('*', '?') may match nothing; a plain name is a file missing.
    bool isPattern = false;
    QList<File> files;
};

// The entries of the list, in order, with the files each matches.
QList<ProjectTemplateSource> projectTemplateSources(MacroTable &macros, const QString &pathList);
// What the user hears of a loaded file, each line led by `named` (the
// option that gave the file, or "template file") and the file's path: its
// failure ("-addtemplatesfile my.xml does not parse (line 34: a second
// top-level element <projects>); its templates are not used"), then each
// diagnostic after ": ".
QStringList templateFileWarnings(const ProjectTemplateSource::File &file, const QString &named);
// The template files a ';'-list of file patterns names, macros expanded
// with the table, in the order they are read (before the built-in templates).
QStringList projectTemplateFilePaths(MacroTable &macros, const QString &pathList);

// The loaded templates of one use (one expansion, one new-project dialog).
// Template elements stay valid as long as this object.
class ProjectTemplates
{
public:
    // `pathList` is a ';'-list of file patterns, macros expanded with the
    // table; the built-in templates come last and so take precedence.
    ProjectTemplates(MacroTable &macros, const QString &pathList);
    ~ProjectTemplates();
    ProjectTemplates(const ProjectTemplates &) = delete;
    ProjectTemplates &operator=(const ProjectTemplates &) = delete;

    // The names of the project templates in index order, empty ones left out.
    QStringList projectTemplateNames() const;
    XMLElement *findProject(const QString &name, quint32 targetCode) const
    {
        return m_projects.find(name, targetCode);
    }
    // The file the project template that findProject(name, 0) finds comes
    // from; empty for the built-in templates and for a name not found.
    QString projectTemplateFile(const QString &name) const;
    XMLElement *findConfiguration(const QString &name, quint32 targetCode) const
    {
        return m_configurations.find(name, targetCode);
    }
    const ProjectTemplateNodeList &projects() const { return m_projects; }
    const ProjectTemplateNodeList &configurations() const { return m_configurations; }
    int documentCount() const { return int(m_documents.size()); }
    // The entries of the path list with each file's load result.
    const QList<ProjectTemplateSource> &sources() const { return m_sources; }
    // templateFileWarnings of every file, as "template file".
    QStringList loadWarnings() const;

    // The project under way and its solution, kept after an instantiation.
    ProjectElement *solution() const { return m_solution; }
    ProjectElement *project() const { return m_project; }

    // Fills the project from the template: its type, then the template's
    // content. The lists stay the caller's; the walk works on copies.
    void instantiateProject(ProjectSystem *system, ProjectElement *solution, ProjectElement *project,
                            XMLElement *projectTemplate, const QStringList &configurations,
                            const QStringList &choices, ProjectLoadProgressInterface *progress);
    // Content (folders, files, choices) nests at most this deep; deeper
    // content is a SolutionLoadError rather than an exhausted stack.
    static constexpr int maximumContentDepth = 256;

    // Instantiates `first` and its following sibling elements under the
    // target. The walk may fill an empty configuration list.
    void instantiateElements(ProjectSystem *system, ProjectElement *target, XMLNode *first,
                             QStringList &configurations, QStringList &choices,
                             ProjectLoadProgressInterface *progress);
    // Makes the solution configuration from the configuration template of
    // that name (for the project's target when there is one); false when
    // there is no such template. Throws SolutionLoadError when templates
    // inherit each other in a cycle.
    bool instantiateConfiguration(ProjectSystem *system, ProjectElement *solution, ProjectElement *project,
                                  const QString &configuration);

    // The text of the templates every installation has.
    static QByteArray builtinTemplatesText();

private:
    void index(XMLElement *element, int document);
    void instantiateElement(ProjectSystem *system, ProjectElement *target, XMLElement *element,
                            QStringList &configurations, QStringList &choices,
                            ProjectLoadProgressInterface *progress);
    void instantiateFolder(ProjectSystem *system, ProjectElement *target, XMLElement *element,
                           ProjectLoadProgressInterface *progress);
    void instantiateFile(ProjectSystem *system, ProjectElement *target, XMLElement *element,
                         ProjectLoadProgressInterface *progress);
    void instantiateProperty(ProjectSystem *system, ProjectElement *target, XMLElement *element,
                             QStringList &configurations, ProjectLoadProgressInterface *progress);
    void applyProperty(ProjectSystem *system, ProjectElement *target, XMLElement *element,
                       const QString &configuration, ProjectLoadProgressInterface *progress);
    void instantiateConfigurationElement(ProjectSystem *system, XMLElement *element, QStringList &configurations);
    void instantiateChoose(ProjectSystem *system, ProjectElement *target, XMLElement *element,
                           QStringList &configurations, QStringList &choices,
                           ProjectLoadProgressInterface *progress);

    std::vector<std::unique_ptr<ProjectTemplateFile>> m_documents;
    // The file of each document; empty for the built-in one.
    QStringList m_documentFiles;
    QList<ProjectTemplateSource> m_sources;
    ProjectElement *m_solution = nullptr;
    ProjectElement *m_project = nullptr;
    ProjectTemplateNodeList m_projects;
    ProjectTemplateNodeList m_configurations;
    // Configuration templates being instantiated, outermost first.
    QStringList m_configurationChain;
    int m_contentDepth = 0;
};

// The attribute of a template element as text; empty when missing.
QString templateAttribute(const XMLElement *element, const char *name);
