/*
 * Turns a project template into a project in two steps. The first creates the project element and
 * walks the template, which fills the shared instance with values to offer, files, folders,
 * configurations and deferred properties. The second takes the values as they stand after the
 * user's choices and works off those lists: chosen alternatives, configurations, files on disk,
 * empty folders, then properties. The steps must run in this order, because walking one part of
 * the template can add entries that a later step reads. Failures to read or write a file go to the
 * log and do not stop the rest.
 */
#include "projectexplorer/core/projecttemplateentry.h"

#include "projectexplorer/core/cinteger.h"
#include "project/buildlogsink.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/projecttemplate.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "project/templatechoice.h"
#include "settings/macros/macrotable.h"
#include "support/inputfile.h"
#include "support/path.h"
#include "support/texthelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace {

// A report shown as a build-log group that is finished as soon as it opens,
// not counted in the groups around it.
constexpr int reportGroupFlags = 0x402800;

void report(BuildLogSink *log, const QString &text)
{
    if (!log)
        return;
    log->beginGroup(text, reportGroupFlags, -1);
    log->endGroup();
}

bool isNo(const QString &text)
{
    // The comparison ignores case, so "No" and "NO" count as well.
    return text.toLower() == QLatin1String("no");
}

// Writes the whole file through a temporary beside it; on any failure the
// log gets an error naming the file and no partial file is left.
bool writeWholeFile(const QString &path, QByteArrayView bytes, BuildLogSink *log)
{
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Empty content skips the write and goes straight to the commit, which still leaves an empty
    // file at the path.
    if (written && !bytes.isEmpty())
        written = file.write(bytes.data(), bytes.size()) == bytes.size();
    // The target is replaced only at the commit, so until then an existing file keeps its old
    // content.
    if (written)
        written = file.commit();
    else
        file.cancelWriting();
    if (!written && log)
        log->addError(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + file.errorString());
    return written;
}

void collectFolders(ProjectElement *folder, QSet<const ProjectElement *> &folders)
{
    // The folder itself goes into the set along with the folders nested in it. This has to run
    // while the subtree still exists, since it follows the child pointers.
    folders.insert(folder);
    for (ProjectElement *child = folder->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->isKind(ProjectElement::Folder))
            collectFolders(child, folders);
    }
}

} // namespace

ProjectTemplateEntry::ProjectTemplateEntry(const QString &name, const QString &cpuManufacturer,
                                           const QString &boardName, const QString &boardManufacturer,
                                           const QString &type, const QString &description,
                                           const QString &defaultProjectName, XMLElement *templateElement,
                                           const QString &package, qint32 sortOrder, ProjectTemplates *templates)
    : m_name(name), m_cpuManufacturer(cpuManufacturer), m_boardName(boardName),
      m_boardManufacturer(boardManufacturer), m_type(type), m_description(description),
      m_defaultProjectName(defaultProjectName), m_sortOrder(sortOrder == -1 ? typeSortOrder(type) : sortOrder),
      m_templates(templates), m_templateElement(templateElement), m_package(package)
{
    // A sort order of -1 asks for the order derived from the type; other values are taken as
    // given. The target is read here so that it is known before a project is created.
    if (templateElement && templateElement->hasAttribute("template_target"))
        m_templateTarget = readCUnsignedInteger(templateAttribute(templateElement, "template_target"));
    m_instance.templateNode = templateElement;
}

ProjectTemplateEntry::~ProjectTemplateEntry()
{
    // The list only shows the instance's values, which go first.
    if (m_pageValues)
        m_pageValues->clear();
}

qint32 ProjectTemplateEntry::typeSortOrder(const QString &type)
{
    static const char *const kinds[] = {"Executable", "Externally Built Executable", "Library", "Object file",
                                        "Preprocess", "Staging", "Combining"};
    // The position in the table is the order: "Executable" gives 0, "Library" 2 and "Combining" 6,
    // while a type not in the table gives 7. Moving an entry changes how templates sort.
    const qint32 count = qint32(std::size(kinds));
    for (qint32 index = 0; index < count; ++index) {
        if (type == QLatin1String(kinds[index]))
            return index;
    }
    // Other types come after the output kinds.
    return count;
}

bool ProjectTemplateEntry::templateFlag(const char *attribute) const
{
    if (!m_templateElement)
        return false;
    // The flags are on by default: with a template element, an absent attribute or any value other
    // than "no" gives true. Without a template element the answer is false.
    return !m_templateElement->hasAttribute(attribute) || !isNo(templateAttribute(m_templateElement, attribute));
}

bool ProjectTemplateEntry::copyUserIncludes() const
{
    return templateFlag("copy_user_includes");
}

bool ProjectTemplateEntry::createRelativeDirectories() const
{
    return templateFlag("create_relative_directories");
}

QString ProjectTemplateEntry::noCopyFilter() const
{
    return m_templateElement ? templateAttribute(m_templateElement, "no_copy_filter") : QString();
}

ProjectElement *ProjectTemplateEntry::createProjectElement(ProjectSystem &system, ProjectElement *solution,
                                                           const QString &name, const QString &location)
{
    // Everything an earlier call gathered is dropped first, so that createProject does not work
    // off entries of a previous walk.
    m_pageValues = std::make_unique<PropertyValueList>();
    m_instance.valuesToOffer.clear();
    m_instance.fileEntries.clear();
    m_instance.createdFolders.clear();
    m_instance.configurationTemplates.clear();
    m_instance.deferredPropertyNodes.clear();
    m_openList.clear();
    // An entry without a template creates nothing; the null result tells the caller there is no
    // project, and the project of an earlier call is forgotten too.
    if (!m_templateElement) {
        m_project = nullptr;
        system.refreshSolution();
        return nullptr;
    }
    ProjectElement *project = system.newProject(solution, name, location, m_type);
    m_instance.projectName = name;
    m_instance.project = project;
    // This walk fills the lists cleared above, so the instance must know the name and the project
    // before it starts.
    m_instance.instantiate(&system, solution, project, m_templateElement->firstChild());
    // The attribute is preferred when present; otherwise the target held by the entry applies.
    const quint32 target = m_templateElement->hasAttribute("template_target")
                               ? readCUnsignedInteger(templateAttribute(m_templateElement, "template_target"))
                               : m_templateTarget;
    system.applyProjectTarget(project, target);
    // The list shows the walker's values; they stay the instance's.
    for (const auto &value : m_instance.valuesToOffer)
        m_pageValues->append(value.get());
    m_project = project;
    return project;
}

void ProjectTemplateEntry::createProject(ProjectSystem &system, ProjectElement *solution, ProjectElement *project,
                                         const ReplaceFileQuestion &replaceFile, BuildLogSink *log)
{
    // The alternatives come first because the chosen branch can add configurations, files and
    // deferred properties of its own. Folders can be judged empty only after the files are in
    // them, and properties come last, when the configurations they may name have been set up.
    applyChosenAlternatives(system, solution, project);
    createConfigurations(system, solution, project);
    createFiles(system, replaceFile, log);
    removeEmptyFolders(system);
    if (solution)
        solution->updateInheritedConfigurations();
    applyDeferredProperties(system, project, log);
}

void ProjectTemplateEntry::applyChosenAlternatives(ProjectSystem &system, ProjectElement *solution,
                                                   ProjectElement *project)
{
    // The list exists only once createProjectElement has run, and without a project there is
    // nothing to apply a choice to.
    if (!m_pageValues || !project)
        return;
    // The walk may add values to the list: go by index over what is there now.
    const qsizetype count = m_pageValues->size();
    for (qsizetype index = 0; index < count; ++index) {
        // The list holds other kinds of values too; the cast picks out those that stand for a
        // choice in the template.
        auto *choose = dynamic_cast<ChooseInfoPropertyValue *>(m_pageValues->at(index));
        if (!choose || !choose->chooseNode())
            continue;
        const QString chosen = choose->propertyValue();
        for (XMLNode *node = choose->chooseNode()->firstChild(); node; node = node->nextSibling()) {
            if (!node->isElement())
                continue;
            auto *choice = static_cast<XMLElement *>(node);
            // Names are compared exactly, and the first matching choice is the one applied. When
            // none matches, this value adds nothing.
            if (qstrcmp(choice->name(), "choice") != 0 || templateAttribute(choice, "name") != chosen)
                continue;
            m_instance.instantiate(&system, solution, project, choice->firstChild());
            break;
        }
    }
}

void ProjectTemplateEntry::createConfigurations(ProjectSystem &system, ProjectElement *solution,
                                                ProjectElement *project)
{
    for (const ConfigurationTemplateEntry &entry : std::as_const(m_instance.configurationTemplates)) {
        const QString name = templateAttribute(entry.templateNode, "name");
        // A configuration the user left out is taken off the project by name, and nothing else is
        // done for it.
        if (!entry.selected) {
            if (project)
                system.removeConfiguration(project, name);
            continue;
        }
        // Success ends the work for this entry. What follows is the fallback for a name that could
        // not be instantiated, and it needs a solution and a list of configurations to inherit
        // from.
        if (!m_templates || m_templates->instantiateConfiguration(&system, solution, project, name))
            continue;
        if (!solution || !entry.templateNode->hasAttribute("inherited_configurations"))
            continue;
        const QString inherited = templateAttribute(entry.templateNode, "inherited_configurations");
        // An existing configuration of that name is reused, so a second one is not created beside
        // it.
        ProjectElement *configuration = solution->configuration(name);
        if (!configuration)
            configuration = system.createConfiguration(solution, name, ProjectSystem::PublicConfiguration);
        system.setElementProperty(configuration, QStringLiteral("inherited_configurations"), inherited);
        // The bases are instantiated in the order of the list. Their results are not looked at, so
        // a base that fails does not hold up the next one.
        for (const QString &base : splitSemicolonList(inherited))
            m_templates->instantiateConfiguration(&system, solution, project, base);
    }
}

void ProjectTemplateEntry::createFiles(ProjectSystem &system, const ReplaceFileQuestion &replaceFile,
                                       BuildLogSink *log)
{
    // Index by index: walking a file's settings may append entries.
    for (qsizetype index = 0; index < m_instance.fileEntries.size(); ++index) {
        // The entry is copied on purpose: a reference into the list could dangle once a walk below
        // appends to it and the storage moves.
        const TemplateFileEntry entry = m_instance.fileEntries.at(index);
        if (!entry.selected || !entry.target)
            continue;
        XMLElement *node = entry.templateNode;
        switch (entry.kind) {
        case TemplateFileEntry::FileWithSource:
            createSourceFile(system, entry, replaceFile, log);
            break;
        case TemplateFileEntry::FileWithoutSource: {
            ProjectElement *file = system.addFile(entry.target, entry.name);
            // The settings below the template node are applied to the new file element; no
            // solution is passed because they concern the file alone.
            if (file && node)
                m_instance.instantiate(&system, nullptr, file, node->firstChild());
            break;
        }
        case TemplateFileEntry::ChosenFolder: {
            ProjectElement *folder = system.addFolder(entry.target, entry.name, QString());
            // Any "recurse" attribute turns recursion on, whatever it says.
            if (folder && node)
                system.setDynamicFolder(folder, templateAttribute(node, "path"), templateAttribute(node, "filter"),
                                        node->hasAttribute("recurse"), templateAttribute(node, "exclude"));
            break;
        }
        default:
            break;
        }
    }
}

void ProjectTemplateEntry::createSourceFile(ProjectSystem &system, const TemplateFileEntry &entry,
                                            const ReplaceFileQuestion &replaceFile, BuildLogSink *log)
{
    XMLElement *node = entry.templateNode;
    ProjectElement *file = system.addFile(entry.target, entry.name);
    if (!file)
        return;
    // Content can come from a named source or from a CDATA section, which counts only as the
    // node's first child. The source wins when both are present.
    XMLNode *firstChild = node ? node->firstChild() : nullptr;
    const bool hasCData = firstChild && firstChild->type() == XMLNode::CDATASection;
    if (!entry.source.isEmpty() || hasCData) {
        // The path must be resolved before it is read on the next line, since the file element was
        // only just added.
        file->resolvePaths(commonConfiguration);
        const QString path = file->resolvedPath().absoluteFilePath();
        makeParentDirectory(path);
        // The question is asked once, before anything is written.
        const bool mayWrite = !QFileInfo::exists(path) || !replaceFile || replaceFile(path);
        bool written = false;
        if (!entry.source.isEmpty()) {
            // Without a macro table the source path is used as written.
            const QString source = system.macros() ? system.macros()->expandSystemMacros(entry.source) : entry.source;
            // Through the input gate: never a pipe or a device.
            QFile input(source);
            // The text "not asked" is never shown. It only makes the refusal non-empty, so that
            // the read is skipped, and the branches below test the permission again before they
            // log or write.
            const QString refused = mayWrite ? openRegularFile(input) : QStringLiteral("not asked");
            if (refused.isEmpty()) {
                QByteArray bytes;
                QString reason;
                // The whole source is read before the target is touched, so a read that fails or
                // exceeds the limit leaves an existing target as it was.
                if (readBoundedInput(input, maximumInputFileSize, bytes, reason))
                    written = writeWholeFile(path, bytes, log);
                else if (log)
                    log->addError(QStringLiteral("Cannot read ") + source + QStringLiteral(": ") + reason);
            } else if (mayWrite && QFileInfo::exists(source)) {
                if (log)
                    log->addError(QStringLiteral("Cannot read ") + source + QStringLiteral(": ") + refused);
            } else if (mayWrite && source == QLatin1String("EMPTY")) {
                written = writeWholeFile(path, QByteArray(), log);
            }
        } else if (mayWrite) {
            // The cast holds because this branch is reached only with an empty source, and then
            // the outer condition guarantees a CDATA first child.
            const auto *text = static_cast<const XMLTextNode *>(firstChild);
            written = writeWholeFile(path, text->textBytes(), log);
        }
        Q_UNUSED(written);
        // The path is listed whatever became of the write, so a file the user chose to keep is
        // still opened.
        if (entry.open)
            m_openList.append(path);
    }
    // Settings are walked only when the first child is an element, so a node that begins with
    // CDATA has none applied. The walk can append file entries, which the loop in createFiles then
    // reaches.
    if (firstChild && firstChild->isElement())
        m_instance.instantiate(&system, nullptr, file, firstChild);
}

void ProjectTemplateEntry::removeEmptyFolders(ProjectSystem &system)
{
    // Pointers of folders already gone are only compared, never used.
    QSet<const ProjectElement *> removed;
    for (ProjectElement *folder : std::as_const(m_instance.createdFolders)) {
        // If folder A and its sub-folder B were both created and stay empty, removing A puts both
        // in the set, and B is then passed over here instead of being read after its deletion.
        if (removed.contains(folder))
            continue;
        if (system.countFiles(folder) > 0)
            continue;
        ProjectElement *parent = folder->parentElement();
        // A folder without a parent cannot be detached, so it stays.
        if (!parent)
            continue;
        // The names of the subtree's folders have to be collected before the removal, because
        // afterwards their pointers can no longer be followed.
        collectFolders(folder, removed);
        parent->removeChild(folder); // deleted with its subtree
    }
    // Some of these pointers now refer to deleted folders, so the list must not outlive this step.
    m_instance.createdFolders.clear();
}

void ProjectTemplateEntry::applyDeferredProperties(ProjectSystem &system, ProjectElement *project, BuildLogSink *log)
{
    if (!project)
        return;
    for (XMLElement *node : std::as_const(m_instance.deferredPropertyNodes)) {
        QString configuration = templateAttribute(node, "configuration");
        const QString name = templateAttribute(node, "name");
        QString value = templateAttribute(node, "value");
        // The tool properties are loaded before the lookup below, and with the configuration as
        // the template gives it; an empty one is replaced by the common configuration only
        // afterwards.
        system.loadToolProperties(project, configuration);
        // Expansion is opt-in: without "yes", in any case, the value is stored with its macros as
        // written.
        if (templateAttribute(node, "expand").toLower() == QLatin1String("yes"))
            value = system.expandBuildMacros(project, value, commonConfiguration);
        if (configuration.isEmpty())
            configuration = commonConfiguration;
        // An unknown property name is reported and skipped, and the remaining properties are still
        // applied.
        if (const PropertyClass *definition = system.findPropertyClass(name))
            system.setPropertyValue(project, definition, configuration, value);
        else
            report(log, QStringLiteral("Creating Project From Template - property ") + name
                            + QStringLiteral(" not found"));
    }
}
