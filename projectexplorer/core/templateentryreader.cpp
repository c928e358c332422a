/*
 * Turns the template elements of the loaded files into entries for the template list. Each element
 * passes the exclusion hook and the hidden test first; then a caption gives standard-project rows,
 * and without one the CPU and board attributes give a single row. Entries are appended to the
 * caller's list, so whatever it already holds stays in front. The empty-solution entry is made
 * separately and is not added by the loader.
 */
#include "projectexplorer/core/templateentryreader.h"

#include "projectexplorer/core/cinteger.h"
#include "projectexplorer/core/projecttemplateentry.h"
#include "project/projecttemplate.h"
#include "support/texthelpers.h"

namespace {

// Only the direct parent element is asked for the package name. A missing hook counts as "not
// installed", and the empty answer does not drop the template: its entry is still made, with an
// empty package.
QString packageOf(const XMLElement *element, const TemplateEntryHooks &hooks)
{
    const XMLNode *parent = element->parent();
    if (!parent || !parent->isElement())
        return QString();
    const QString name = templateAttribute(static_cast<const XMLElement *>(parent), "package_name");
    if (name.isEmpty() || !hooks.isPackageInstalled || !hooks.isPackageInstalled(name))
        return QString();
    return name;
}

void readTemplate(ProjectTemplates &templates, XMLElement *element, const TemplateEntryHooks &hooks,
                  TemplateEntryList &entries)
{
    const QString caption = templateAttribute(element, "caption");
    const QString type = templateAttribute(element, "type");
    const QString name = templateAttribute(element, "name");
    const QString templateName = templateAttribute(element, "template_name");
    const QString defaultProjectName = templateAttribute(element, "default_project_name");
    // Without this hook nothing is excluded.
    if (hooks.isExcluded && hooks.isExcluded(name, type, templateName))
        return;
    // The presence of the attribute counts, not its value, so hidden="false" hides the template
    // too.
    if (element->hasAttribute("hidden"))
        return;
    const QString description = templateAttribute(element, "description");
    const QString package = packageOf(element, hooks);
    // A template without the attribute gets -1, which keeps it distinct from an explicit order of
    // 0.
    const qint32 order = element->hasAttribute("order") ? readCSignedInteger(templateAttribute(element, "order")) : -1;
    const auto add = [&](const QString &entryName, const QString &cpuMaker, const QString &board,
                         const QString &boardMaker) {
        entries.push_back(std::make_unique<ProjectTemplateEntry>(entryName, cpuMaker, board, boardMaker, type,
                                                                 description, defaultProjectName, element, package,
                                                                 order, &templates));
    };
    // A caption settles the kind of row: the CPU and board attributes are not read after this
    // branch.
    if (!caption.isEmpty()) {
        // Every part gives the same row: the part's text is not shown.
        const QStringList parts = splitSemicolonList(caption);
        for (qsizetype index = 0; index < parts.size(); ++index)
            add(type, QStringLiteral("Generic"), QStringLiteral("(Standard Projects)"), QStringLiteral("Generic"));
        return;
    }
    QString cpuName = templateAttribute(element, "cpu_name");
    // The generic name is only a fallback; a template with neither name gives no entry.
    if (cpuName.isEmpty())
        cpuName = templateAttribute(element, "cpu_generic_name");
    if (cpuName.isEmpty())
        return;
    const QString cpuMaker = templateAttribute(element, "cpu_manufacturer");
    const QString board = templateAttribute(element, "board_name");
    if (board.isEmpty()) {
        // Without a board the row gets a made-up one, and the CPU maker also serves as board
        // maker: CPU "X1" of maker "M" is listed as board "Generic X1" of "M".
        add(cpuName, cpuMaker, QStringLiteral("Generic ") + cpuName, cpuMaker);
        return;
    }
    QString boardMaker = templateAttribute(element, "board_manufacturer");
    if (boardMaker.isEmpty())
        boardMaker = cpuMaker;
    add(cpuName, cpuMaker, board, boardMaker);
}

} // namespace

void loadTemplateEntries(ProjectTemplates &templates, const TemplateEntryHooks &hooks, TemplateEntryList &entries)
{
    // Nodes that carry no element are passed over.
    for (const ProjectTemplateNode &node : templates.projects().nodes()) {
        if (node.element)
            readTemplate(templates, node.element, hooks, entries);
    }
}

std::unique_ptr<ProjectTemplateEntry> emptySolutionEntry(ProjectTemplates *templates)
{
    // No template element stands behind this entry, hence the null pointer, so code that handles
    // entries has to allow for it.
    auto entry = std::make_unique<ProjectTemplateEntry>(
        QStringLiteral("Empty solution"), QStringLiteral("Generic"), QStringLiteral("(Standard Projects)"),
        QStringLiteral("Generic"), QStringLiteral("Solution"), QStringLiteral("An empty solution."), QString(),
        nullptr, QString(), 0, templates);
    return entry;
}
