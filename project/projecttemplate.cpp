#include "project/projecttemplate.h"

#include "support/diagnosticlog.h"
#include "support/path.h"

#include <algorithm>
#include <iterator>

// ---- template files

ProjectTemplateFile::ProjectTemplateFile(MacroTable &macros, const QString &path) : XMLPP2(macros, false)
{
    loadPreprocessed(path, QString(), false);
}

ProjectTemplateFile::ProjectTemplateFile(MacroTable &macros, const QByteArray &text) : XMLPP2(macros, false)
{
    loadPreprocessedText(text, QString(), false);
}

void ProjectTemplateFile::warning(const QString &text)
{
    if (logMask & LogWarnings)
        logMessage("warning", LogNewline, "%s", text.toUtf8().constData());
}

// ---- helpers

QString templateAttribute(const XMLElement *element, const char *name)
{
    const char *value = element ? element->attribute(name) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}

// ---- the index

void ProjectTemplateNodeList::insert(const QString &name, XMLElement *element)
{
    m_nodes.push_back(ProjectTemplateNode{name, element});
}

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

XMLElement *ProjectTemplateNodeList::find(const QString &name, quint32 targetCode) const
{
    sort();
    auto at = std::lower_bound(m_nodes.begin(), m_nodes.end(), name,
                               [](const ProjectTemplateNode &node, const QString &key) { return node.name < key; });
    if (at == m_nodes.end() || at->name != name)
        return nullptr;
    if (targetCode == 0)
        return at->element;
    for (; at != m_nodes.end() && at->name == name; ++at) {
        quint32 code = 0;
        if (at->element->hasAttribute("template_target")
            && parseCNumber(templateAttribute(at->element, "template_target"), code) && code == targetCode)
            return at->element;
    }
    return nullptr;
}

// ---- the loaded templates

QStringList projectTemplateFilePaths(MacroTable &macros, const QString &pathList)
{
    const QStringList items = macros.expandMacros(pathList).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QList<Path> paths;
    for (const QString &item : items)
        Path(item).expandWildcards(paths);
    QStringList files;
    for (const Path &path : paths)
        files.append(path.filePath());
    return files;
}

ProjectTemplates::ProjectTemplates(MacroTable &macros, const QString &pathList)
{
    for (const QString &file : projectTemplateFilePaths(macros, pathList))
        m_documents.push_back(std::make_unique<ProjectTemplateFile>(macros, file));
    m_documents.push_back(std::make_unique<ProjectTemplateFile>(macros, builtinTemplatesText()));
    for (const auto &document : m_documents) {
        if (XMLElement *root = document->rootElement())
            index(root);
    }
}

ProjectTemplates::~ProjectTemplates() = default;

// Recursive: the preprocessor already bounds the depth of what it leaves in
// a document.
void ProjectTemplates::index(XMLElement *element)
{
    const bool isProject = qstrcmp(element->name(), "project") == 0;
    if (isProject)
        m_projects.insert(templateAttribute(element, "template_name"), element);
    const bool isContainer = qstrcmp(element->name(), "configurations") == 0;
    for (XMLNode *child = element->firstChild(); child; child = child->nextSibling()) {
        if (!child->isElement())
            continue;
        auto *childElement = static_cast<XMLElement *>(child);
        index(childElement);
        if (isContainer)
            m_configurations.insert(templateAttribute(childElement, "name"), childElement);
    }
}

QStringList ProjectTemplates::projectTemplateNames() const
{
    QStringList names;
    for (const ProjectTemplateNode &node : m_projects.nodes()) {
        if (!node.name.isEmpty())
            names.append(node.name);
    }
    return names;
}

QByteArray ProjectTemplates::builtinTemplatesText()
{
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
