/*
 * Loads project templates from a ';'-list of files plus a built-in text and makes them findable by
 * name. projectTemplateSources() turns the list into files, the ProjectTemplates constructor loads
 * one ProjectTemplateFile for each, and index() walks the ones that loaded whole into two
 * ProjectTemplateNodeLists, one for projects and one for the children of "configurations"
 * elements. Load order is insertion order, and that decides which of several equal names wins. The
 * index entries hold raw pointers into the documents, so they live only as long as the
 * ProjectTemplates object that owns those documents.
 */
#include "project/projecttemplate.h"

#include "support/diagnosticlog.h"
#include "support/path.h"

#include <algorithm>
#include <iterator>

// ---- template files

ProjectTemplateFile::ProjectTemplateFile(MacroTable &macros, const QString &path) : XMLPP2(macros, false)
{
    // A file cut short, one that is no XML at all, or one with an include
    // that did not read would otherwise load as one without (some of) its
    // templates, and a template it was meant to replace would be taken from
    // another file without a word.
    setRequireWholeDocument(true);
    // The load runs in the constructor body, when m_diagnostics exists and the virtual warning()
    // already resolves to this class, so what the preprocessor reports meanwhile is collected
    // before noteLoad() looks at it.
    noteLoad(loadPreprocessed(path, QString(), false));
}

ProjectTemplateFile::ProjectTemplateFile(MacroTable &macros, const QByteArray &text) : XMLPP2(macros, false)
{
    setRequireWholeDocument(true);
    noteLoad(loadPreprocessedText(text, QString(), false));
}

// Must run after the load, since it edits the diagnostics the load gathered. The include failure
// is taken out of the list because loadFailure() carries it; left in, templateFileWarnings() would
// tell the user twice.
void ProjectTemplateFile::noteLoad(bool loaded)
{
    m_loadFailure = loaded ? QString() : loadFailureText();
    if (!includeFailure().isEmpty())
        m_diagnostics.removeOne(includeFailure());
}

void ProjectTemplateFile::warning(const QString &text)
{
    // The mask limits only the log; the text is kept for the user in either case. It is passed as
    // an argument of "%s" so that a percent sign in it is not read as a format.
    if (logMask & LogWarnings)
        logMessage("warning", LogNewline, "%s", text.toUtf8().constData());
    m_diagnostics.append(text);
}

// ---- helpers

QString templateAttribute(const XMLElement *element, const char *name)
{
    // A null element reads like a missing attribute, so callers need not check first.
    const char *value = element ? element->attribute(name) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}

// ---- the index

void ProjectTemplateNodeList::insert(const QString &name, XMLElement *element, int document)
{
    m_nodes.push_back(ProjectTemplateNode{name, element, document});
}

// Brings the nodes inserted since the last read into order, without sorting the older ones again.
// With a1 c1 sorted and c2 b1 c3 added, the added part becomes c3 b1 c2, then b1 c3 c2, and the
// merge gives a1 b1 c3 c2 c1. Being const, it changes mutable members, so even a read can move the
// nodes.
void ProjectTemplateNodeList::sort() const
{
    if (m_sortedCount == m_nodes.size())
        return;
    const auto byName = [](const ProjectTemplateNode &a, const ProjectTemplateNode &b) { return a.name < b.name; };
    std::vector<ProjectTemplateNode> added(m_nodes.begin() + qsizetype(m_sortedCount), m_nodes.end());
    // Reversed first, a stable sort keeps the later of equal names in front;
    // the merge takes the added nodes before the older ones of a name.
    std::reverse(added.begin(), added.end());
    std::stable_sort(added.begin(), added.end(), byName);
    std::vector<ProjectTemplateNode> merged;
    merged.reserve(m_nodes.size());
    std::merge(added.begin(), added.end(), m_nodes.begin(), m_nodes.begin() + qsizetype(m_sortedCount),
               std::back_inserter(merged), byName);
    m_nodes = std::move(merged);
    m_sortedCount = m_nodes.size();
}

const std::vector<ProjectTemplateNode> &ProjectTemplateNodeList::nodes() const
{
    sort();
    return m_nodes;
}

// The pointer goes into the vector itself and holds only until the next insert().
const ProjectTemplateNode *ProjectTemplateNodeList::findFirst(const QString &name) const
{
    sort();
    // The search stops at the first name not less than the key, which may be a greater name or the
    // end; hence the comparison below.
    auto at = std::lower_bound(m_nodes.begin(), m_nodes.end(), name,
                               [](const ProjectTemplateNode &node, const QString &key) { return node.name < key; });
    return at == m_nodes.end() || at->name != name ? nullptr : &*at;
}

// Code 0 takes the first node whatever its "template_target" says. Any other code needs an exact
// match with no fall-back: with targets 5 and 3 under one name, code 3 finds the second node and
// code 7 finds nothing. A missing or unreadable target is passed over.
XMLElement *ProjectTemplateNodeList::find(const QString &name, quint32 targetCode) const
{
    const ProjectTemplateNode *first = findFirst(name);
    if (!first)
        return nullptr;
    if (targetCode == 0)
        return first->element;
    auto at = m_nodes.begin() + (first - m_nodes.data());
    for (; at != m_nodes.end() && at->name == name; ++at) {
        quint32 code = 0;
        if (at->element->hasAttribute("template_target")
            && parseCNumber(templateAttribute(at->element, "template_target"), code) && code == targetCode)
            return at->element;
    }
    return nullptr;
}

// ---- the loaded templates

QList<ProjectTemplateSource> projectTemplateSources(MacroTable &macros, const QString &pathList)
{
    QList<ProjectTemplateSource> sources;
    // Macros are expanded before the split, so one macro that stands for "a.xml;b.xml" yields two
    // entries. Empty parts, as in "a.xml;;b.xml", are dropped.
    for (const QString &item : macros.expandMacros(pathList).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const Path entry(item);
        QList<Path> paths;
        entry.expandWildcards(paths);
        ProjectTemplateSource source{item, entry.hasWildcards(), {}};
        for (const Path &path : paths)
            source.files.append({path.filePath(), QString(), {}});
        // An entry is kept even when it names no file, so that a reader of sources() can still see
        // it and tell by isPattern what that means.
        sources.append(source);
    }
    return sources;
}

QStringList projectTemplateFilePaths(MacroTable &macros, const QString &pathList)
{
    QStringList files;
    for (const ProjectTemplateSource &source : projectTemplateSources(macros, pathList)) {
        for (const ProjectTemplateSource::File &file : source.files)
            files.append(file.path);
    }
    return files;
}

ProjectTemplates::ProjectTemplates(MacroTable &macros, const QString &pathList)
    : m_sources(projectTemplateSources(macros, pathList))
{
    // m_documents and m_documentFiles grow in step: a position in one is the same position in the
    // other, and index entries store that number. The load results are copied back into m_sources,
    // from which loadWarnings() reads.
    for (ProjectTemplateSource &source : m_sources) {
        for (ProjectTemplateSource::File &file : source.files) {
            m_documents.push_back(std::make_unique<ProjectTemplateFile>(macros, file.path));
            m_documentFiles.append(file.path);
            file.failure = m_documents.back()->loadFailure();
            file.diagnostics = m_documents.back()->diagnostics();
        }
    }
    // The empty path keeps the two lists equally long. The built-in text has no entry in
    // m_sources, so loadWarnings() does not cover it.
    m_documents.push_back(std::make_unique<ProjectTemplateFile>(macros, builtinTemplatesText()));
    m_documentFiles.append(QString());
    // A file that did not load whole offers nothing: what a failed parse or
    // include left of it (the second of two top-level elements, a template
    // without the memory map its include held) would stand in silently for
    // what the file meant.
    for (std::size_t document = 0; document < m_documents.size(); ++document) {
        XMLElement *root = m_documents[document]->rootElement();
        // A failed document stays in m_documents, which keeps the positions of the later ones
        // right; only its elements are left out.
        if (root && m_documents[document]->loadFailure().isEmpty())
            index(root, int(document));
    }
}

QStringList templateFileWarnings(const ProjectTemplateSource::File &file, const QString &named)
{
    QStringList warnings;
    if (!file.failure.isEmpty())
        warnings.append(QStringLiteral("%1 %2 %3; its templates are not used").arg(named, file.path, file.failure));
    for (const QString &diagnostic : file.diagnostics)
        warnings.append(QStringLiteral("%1 %2: %3").arg(named, file.path, diagnostic));
    return warnings;
}

QStringList ProjectTemplates::loadWarnings() const
{
    QStringList warnings;
    for (const ProjectTemplateSource &source : m_sources) {
        for (const ProjectTemplateSource::File &file : source.files)
            warnings += templateFileWarnings(file, QStringLiteral("template file"));
    }
    return warnings;
}

QString ProjectTemplates::projectTemplateFile(const QString &name) const
{
    // Takes the same node as find() with code 0, so the file reported is that of the template such
    // a lookup returns.
    const ProjectTemplateNode *node = m_projects.findFirst(name);
    return node ? m_documentFiles.value(node->document) : QString();
}

ProjectTemplates::~ProjectTemplates() = default;

// Recursive: the preprocessor already bounds the depth of what it leaves in
// a document.
void ProjectTemplates::index(XMLElement *element, int document)
{
    // A project enters the index before its descendants, so a nested project of the same name,
    // inserted later, comes ahead of it. Projects are found at any depth.
    const bool isProject = qstrcmp(element->name(), "project") == 0;
    if (isProject)
        m_projects.insert(templateAttribute(element, "template_name"), element, document);
    const bool isContainer = qstrcmp(element->name(), "configurations") == 0;
    for (XMLNode *child = element->firstChild(); child; child = child->nextSibling()) {
        if (!child->isElement())
            continue;
        auto *childElement = static_cast<XMLElement *>(child);
        // The child's own content is indexed before the child. Every child element of a
        // "configurations" element counts, whatever its tag, under its "name" attribute.
        index(childElement, document);
        if (isContainer)
            m_configurations.insert(templateAttribute(childElement, "name"), childElement, document);
    }
}

QStringList ProjectTemplates::projectTemplateNames() const
{
    QStringList names;
    // Templates without a "template_name" are indexed under the empty name and skipped here. A
    // name that several templates share is listed once for each of them.
    for (const ProjectTemplateNode &node : m_projects.nodes()) {
        if (!node.name.isEmpty())
            names.append(node.name);
    }
    return names;
}

QByteArray ProjectTemplates::builtinTemplatesText()
{
    // Both projects have target 0, so findProject() returns them for code 0 but passes over them
    // for any other code.
    return QByteArrayLiteral(
        "<!DOCTYPE Project_Templates_File>\n"
        "<projects>\n"
        "  <project caption=\"(Other Projects)\" name=\"Combining\""
        " description=\"A project for running a custom build when files have changed.\""
        " type=\"Combining\" template_name=\"COMBINING\" template_target=\"0\">\n"
        "    <configuration name=\"Common\"/>\n"
        "    <property name=\"combine_output_filepath\"/>\n"
        "    <property name=\"combine_command\"/>\n"
        "    <property name=\"combine_command_wd\"/>\n"
        "    <folder name=\"Source Files\"/>\n"
        "  </project>\n"
        "  <project caption=\"(Other Projects)\" name=\"Staging\""
        " description=\"A project for copying files to a target directory.\""
        " type=\"Staging\" template_name=\"STAGING\" template_target=\"0\">\n"
        "    <configuration name=\"Common\"/>\n"
        "    <property name=\"stage_output_filepath\"/>\n"
        "    <property name=\"stage_command\"/>\n"
        "    <property name=\"stage_command_wd\"/>\n"
        "    <folder name=\"Source Files\"/>\n"
        "  </project>\n"
        "</projects>\n");
}
