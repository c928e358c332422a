#include "converter/uvisionimporter.h"

#include "converter/converteroptions.h"
#include "converter/importcontext.h"
#include "converter/workspaceutilities.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "support/hexception.h"
#include "support/path.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

const int uvisionTargetCode = 8;

// Follows direct children by name; empty when any step is missing.
ForeignXmlElement childPath(ForeignXmlElement element, const QStringList &names)
{
    for (const QString &name : names) {
        if (element.isNull())
            break;
        element = childElement(element, name);
    }
    return element;
}

// The C compiler's VariousControls: ARM targets keep them under
// TargetArmAds/Cads, 8051 targets under Target51/C51.
ForeignXmlElement compilerControls(const ForeignXmlElement &target)
{
    const ForeignXmlElement option = childElement(target, QStringLiteral("TargetOption"));
    ForeignXmlElement controls = childPath(option, {QStringLiteral("TargetArmAds"), QStringLiteral("Cads"),
                                              QStringLiteral("VariousControls")});
    if (controls.isNull())
        controls = childPath(option, {QStringLiteral("Target51"), QStringLiteral("C51"),
                                      QStringLiteral("VariousControls")});
    return controls;
}

QString commonOption(const ForeignXmlElement &target, const QString &name)
{
    return childText(childPath(target, {QStringLiteral("TargetOption"), QStringLiteral("TargetCommonOption")}),
                     name);
}

// The directory part of a relative path; "." when it names none.
QString directoryPart(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : path.left(slash));
}

bool isLibraryPath(const QString &path)
{
    return path.endsWith(QLatin1String(".lib")) || path.endsWith(QLatin1String(".a"));
}

// A project file's groups are read as they come (see ForeignXmlCollapse):
// the tree then holds each outermost Group without its content, and this
// summary of what the import takes from it and from the groups inside it, in
// document order: for each group 'G', its GroupName text and a NUL, then for
// each of its files 'F', the FilePath text, a NUL, the FileName text and a
// NUL. (XML text holds no NUL.) A large project's files are never a tree.
const char summaryGroup = 'G';
const char summaryFile = 'F';

// (The FileName texts are left empty where no filter reads them.)
void summariseGroup(QByteArray &summary, const ForeignXmlElement &group, bool withFileNames)
{
    summary += summaryGroup;
    summary += childTextBytes(group, QStringLiteral("GroupName"));
    summary += '\0';
    for (const ForeignXmlElement &file : group.elementsByTagName(QStringLiteral("File"))) {
        summary += summaryFile;
        summary += childTextBytes(file, QStringLiteral("FilePath"));
        summary += '\0';
        if (withFileNames)
            summary += childTextBytes(file, QStringLiteral("FileName"));
        summary += '\0';
    }
}

template<bool withFileNames>
QByteArray summariseGroups(const ForeignXmlElement &outermost)
{
    QByteArray summary;
    summariseGroup(summary, outermost, withFileNames);
    for (const ForeignXmlElement &group : outermost.elementsByTagName(QStringLiteral("Group")))
        summariseGroup(summary, group, withFileNames);
    // Held with the project's files: no room to spare.
    summary.squeeze();
    return summary;
}

const ForeignXmlCollapse *groupCollapse(bool withFileNames)
{
    static const ForeignXmlCollapse withNames{QByteArrayLiteral("Group"), summariseGroups<true>};
    static const ForeignXmlCollapse withoutNames{QByteArrayLiteral("Group"), summariseGroups<false>};
    return withFileNames ? &withNames : &withoutNames;
}

// The files of the groups of one target, from the tree or from the
// summaries of its collapsed groups alike.
class TargetFiles
{
public:
    TargetFiles(ProjectSystem *projectSystem, ProjectElement *sources, const QList<QRegularExpression> &fileFilters,
                QStringList &libraries)
        : m_projectSystem(projectSystem), m_sources(sources), m_fileFilters(fileFilters), m_libraries(libraries)
    {
    }

    void add(const UvTarget &target)
    {
        for (const ForeignXmlElement &group : target.element.elementsByTagName(QStringLiteral("Group"))) {
            const QByteArray summary = group.collapsedSummary();
            if (!summary.isNull()) {
                addSummarised(summary);
                continue;
            }
            startGroup(childText(group, QStringLiteral("GroupName")));
            for (const ForeignXmlElement &file : group.elementsByTagName(QStringLiteral("File")))
                addFile(childText(file, QStringLiteral("FilePath")),
                        [&file] { return childText(file, QStringLiteral("FileName")); });
        }
    }

private:
    // Each record's texts end in a NUL.
    void addSummarised(const QByteArray &summary)
    {
        qsizetype at = 0;
        const auto text = [&summary, &at] {
            const qsizetype end = summary.indexOf('\0', at);
            const QByteArrayView found = QByteArrayView(summary).sliced(at, end - at);
            at = end + 1;
            return found;
        };
        while (at < summary.size()) {
            const char kind = summary.at(at++);
            if (kind == summaryGroup) {
                startGroup(QString::fromUtf8(text()));
                continue;
            }
            const QByteArrayView path = text();
            const QByteArrayView name = text();
            addFile(QString::fromUtf8(path), [name] { return QString::fromUtf8(name); });
        }
    }

    // A group without a name adds nothing, not even its files.
    void startGroup(const QString &groupName)
    {
        m_folder = groupName.isEmpty() ? nullptr : m_projectSystem->addFolder(m_sources, groupName, QString());
    }

    template<typename FileName>
    void addFile(const QString &filePath, const FileName &fileName)
    {
        const QString path = workspacePath(filePath);
        if (!m_folder || path.isEmpty())
            return;
        // The name is read only when a filter asks for it: most runs have none.
        if (isLibraryPath(path))
            m_libraries.append(path);
        else if (m_fileFilters.isEmpty() || !isFilteredOut(m_fileFilters, fileName().trimmed()))
            m_projectSystem->addFile(m_folder, path);
    }

    ProjectSystem *m_projectSystem;
    ProjectElement *m_sources;
    const QList<QRegularExpression> &m_fileFilters;
    QStringList &m_libraries;
    ProjectElement *m_folder = nullptr;
};

// The libraries the target links (their paths as the project names them):
// one a target of the workspace builds makes its project a dependency (never
// the target's own project); any other is a library that comes ready-made,
// linked as the file it is.
void carryLibraries(ProjectSystem *projectSystem, ProjectElement *element, UvWorkspace &workspace,
                    const UvProject &project, const QStringList &libraries)
{
    QStringList dependencies;
    QStringList files;
    for (const QString &library : libraries) {
        const UvTarget *provider = workspace.findTargetByOutputName(QFileInfo(library).completeBaseName());
        if (!provider)
            files.append(library);
        else if (provider->project->name() != project.name() && !dependencies.contains(provider->project->name()))
            dependencies.append(provider->project->name());
    }
    setConverterProperty(projectSystem, element, QStringLiteral("project_dependencies"), commonConfiguration,
                         dependencies.join(QLatin1Char(';')));
    if (!files.isEmpty())
        setConverterProperty(projectSystem, element, QStringLiteral("linker_additional_files"), commonConfiguration,
                             projectDirectoryList(files.join(QLatin1Char(';'))));
}

// The target's name as a directory name that means nothing to the macro
// expansion or the file system: letters, digits, '-', '_' and '.' kept,
// anything else '_'.
QString targetDirectoryName(const UvTarget &target, int index)
{
    QString name = target.name.isEmpty() ? QStringLiteral("Target %1").arg(index + 1) : target.name;
    for (QChar &c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('-') && c != QLatin1Char('_')
            && c != QLatin1Char('.') && c != QLatin1Char(' '))
            c = QLatin1Char('_');
    }
    return name;
}

// Several targets of one project file become projects of one name in one
// directory, which would build into the same intermediate files (and race
// for them in a parallel build): each keeps them in a directory named after
// its target, and so its output too when another target of the file names
// the same output directory.
void separateTargetFiles(ProjectSystem *projectSystem, ProjectElement *element, const UvProject &project,
                         const UvTarget &target, int index)
{
    const QString name = targetDirectoryName(target, index);
    setConverterProperty(projectSystem, element, QStringLiteral("build_intermediate_directory"), commonConfiguration,
                         QStringLiteral("$(ProjectName) ") + name + QStringLiteral(" $(Configuration)"));
    const auto sharesOutput = [&target](const auto &other) {
        return other.get() != &target && !other->createExecutable.isEmpty()
               && toForwardSlashes(other->outputDirectory) == toForwardSlashes(target.outputDirectory);
    };
    if (std::none_of(project.targets.begin(), project.targets.end(), sharesOutput))
        return;
    // toForwardSlashes drops a trailing '/' but the root's.
    const QString output =
        target.outputDirectory.isEmpty() ? QStringLiteral(".") : toForwardSlashes(target.outputDirectory);
    const QString separator = output.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    setConverterProperty(projectSystem, element, QStringLiteral("build_output_directory"), commonConfiguration,
                         output + separator + name);
}

ProjectElement *importTarget(ProjectSystem *projectSystem, ProjectElement *solution, const ConverterOptions &options,
                             UvWorkspace &workspace, const UvProject &project, const UvTarget &target,
                             int sharedIndex)
{
    const QString templateName =
        target.createExecutable == QLatin1String("0") ? options.libraryTemplate : options.executableTemplate;
    ProjectElement *element =
        projectSystem->newProject(solution, project.name(), directoryPart(project.path), QString());
    projectSystem->setElementProperty(element, QStringLiteral("template_name"), templateName);
    setExtraProperties(projectSystem, element, options.extraProperties);
    if (!target.cIncludePath.isEmpty()) {
        setConverterProperty(projectSystem, element, QStringLiteral("c_user_include_directories"), QStringLiteral("Debug"),
                    target.cIncludePath);
        setConverterProperty(projectSystem, element, QStringLiteral("c_user_include_directories"), QStringLiteral("Release"),
                    target.cIncludePath);
    }
    const QString defines = uvisionDefinitionList(target.cDefines);
    if (!defines.isEmpty())
        setConverterProperty(projectSystem, element, QStringLiteral("c_preprocessor_definitions"), commonConfiguration,
                    defines);
    const QString undefines = uvisionDefinitionList(target.cUndefines);
    if (!undefines.isEmpty())
        setConverterProperty(projectSystem, element, QStringLiteral("c_preprocessor_undefinitions"), commonConfiguration,
                    undefines);
    if (!target.outputDirectory.isEmpty())
        setConverterProperty(projectSystem, element, QStringLiteral("build_output_directory"), commonConfiguration,
                    toForwardSlashes(target.outputDirectory));

    if (sharedIndex >= 0)
        separateTargetFiles(projectSystem, element, project, target, sharedIndex);

    ProjectElement *sources = projectSystem->addFolder(element, QStringLiteral("Source Files"), QString());
    QStringList libraries;
    TargetFiles(projectSystem, sources, options.fileFilters, libraries).add(target);
    if (!libraries.isEmpty())
        carryLibraries(projectSystem, element, workspace, project, libraries);
    return element;
}

// The Target elements under the file's Project / Targets; the root element
// must be "Project", anything else holds no targets.
std::vector<ForeignXmlElement> targetElements(const ForeignXmlDocument &document)
{
    const ForeignXmlElement root = document.documentElement();
    const ForeignXmlElement targetList =
        root.tagName() == QLatin1String("Project") ? childElement(root, QStringLiteral("Targets")) : ForeignXmlElement();
    std::vector<ForeignXmlElement> targets;
    for (ForeignXmlElement target = targetList.firstChildElement(QStringLiteral("Target")); !target.isNull();
         target = target.nextSiblingElement(QStringLiteral("Target")))
        targets.push_back(target);
    return targets;
}

} // namespace

UvTarget::UvTarget(const ForeignXmlElement &targetElement, UvProject *owner)
    : element(targetElement)
    , project(owner)
{
    const ForeignXmlElement controls = compilerControls(targetElement);
    cDefines = childText(controls, QStringLiteral("Define"));
    cUndefines = childText(controls, QStringLiteral("Undefine"));
    cIncludePath = projectDirectoryList(childText(controls, QStringLiteral("IncludePath")));
    createExecutable = commonOption(targetElement, QStringLiteral("CreateExecutable"));
    // Path elements, trimmed as every list entry is: a blank around them
    // would end up inside the paths the build writes.
    outputDirectory = commonOption(targetElement, QStringLiteral("OutputDirectory")).trimmed();
    outputName = commonOption(targetElement, QStringLiteral("OutputName")).trimmed();
    name = childText(targetElement, QStringLiteral("TargetName"));
}

UvProject::UvProject(const QString &projectPath, UvWorkspace *owner)
    : path(projectPath)
    , shownPath(projectPath == owner->path ? owner->shownPath : projectPath)
    , document(loadXmlDocument(projectPath, owner->directory, groupCollapse(owner->fileNamesWanted), shownPath))
    , workspace(owner)
{
    for (const ForeignXmlElement &target : targetElements(document))
        targets.push_back(std::make_unique<UvTarget>(target, this));
    if (targets.empty())
        throw HException(shownPath + QStringLiteral(": no target specified"));
}

UvProject::~UvProject() = default;

void UvProject::releaseDocument()
{
    for (const auto &target : targets)
        target->element = ForeignXmlElement();
    document = ForeignXmlDocument();
}

void UvProject::restoreDocument()
{
    if (!document.documentElement().isNull())
        return;
    document = loadXmlDocument(path, workspace->directory, groupCollapse(workspace->fileNamesWanted), shownPath);
    const std::vector<ForeignXmlElement> elements = targetElements(document);
    if (elements.size() != targets.size())
        throw HException(ImportContext::pathFrom(workspace->directory, path)
                         + QStringLiteral(": the file changed while it was read"));
    for (std::size_t i = 0; i < elements.size(); ++i)
        targets[i]->element = elements[i];
}

QString UvProject::name() const
{
    return QFileInfo(path).completeBaseName();
}

UvTarget *UvProject::findTargetByOutputName(const QString &name, bool exact) const
{
    for (const auto &target : targets) {
        if (exact ? target->outputName == name : target->outputName.contains(name))
            return target.get();
    }
    return nullptr;
}

UvWorkspace::UvWorkspace(const QString &workspacePath, const QString &workspaceDirectory, const QString &shown)
    : path(workspacePath)
    , directory(workspaceDirectory)
    , shownPath(shown.isEmpty() ? workspacePath : shown)
{
    // A project file is read once, as the project.
    if (isProjectFile(workspacePath)) {
        projectPaths.append(workspacePath);
        return;
    }
    const ForeignXmlDocument document = loadXmlDocument(workspacePath, workspaceDirectory, nullptr, shownPath);
    const QList<ForeignXmlElement> list = document.elementsByTagName(QStringLiteral("project"));
    for (const ForeignXmlElement &entry : list) {
        // Workspaces written on Windows separate directories with '\'.
        projectPaths.append(::workspacePath(childText(entry, QStringLiteral("PathAndName"))));
    }
}

// Entries are checked as they are read, in order, so that the first fault of
// the workspace is the one reported.
void UvWorkspace::readNextProject()
{
    const qsizetype index = qsizetype(projects.size());
    const QString &projectPath = projectPaths.at(index);
    // An entry that names no project file would be a project lost unseen.
    if (projectPath.isEmpty())
        throw HException(QStringLiteral("%1: project entry %2 names no project file (its PathAndName is empty or "
                                        "missing)")
                             .arg(shownPath)
                             .arg(index + 1));
    // Read as a project it would say only that it has no target.
    if (isWorkspaceFile(projectPath))
        throw HException(ImportContext::pathFrom(directory, projectPath)
                         + QStringLiteral(": a workspace cannot be a member of a workspace"));
    projects.push_back(std::make_unique<UvProject>(projectPath, this));
}

UvWorkspace::~UvWorkspace() = default;

UvProject &UvWorkspace::project(qsizetype index)
{
    while (qsizetype(projects.size()) <= index)
        readNextProject();
    UvProject &project = *projects[std::size_t(index)];
    project.restoreDocument();
    return project;
}

UvTarget *UvWorkspace::findTargetByOutputName(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    // Only their targets' texts are needed here.
    while (projects.size() < std::size_t(projectPaths.size())) {
        readNextProject();
        projects.back()->releaseDocument();
    }
    for (bool exact : {true, false}) {
        for (const auto &project : projects) {
            if (UvTarget *target = project->findTargetByOutputName(name, exact))
                return target;
        }
    }
    return nullptr;
}

bool UvWorkspace::isWorkspaceFile(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("uvmpw"), Qt::CaseInsensitive) == 0;
}

bool UvWorkspace::isProjectFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("uvprojx") || suffix == QLatin1String("uvproj");
}

QString uvisionDefinitionList(const QString &text)
{
    // A hand-written pass: compiling a regular expression costs more than a
    // one-project conversion does otherwise.
    QString list;
    list.reserve(text.size());
    bool separated = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(',') || c.isSpace()) {
            separated = !list.isEmpty();
            continue;
        }
        if (separated)
            list += QLatin1Char(';');
        separated = false;
        list += c;
    }
    list.squeeze();
    return list;
}

UvSolutionImport::UvSolutionImport(ProjectSystem *projectSystem, const QString &path,
                                   const ConverterOptions &options, ImportContext &context)
    : m_projectSystem(projectSystem)
    , m_options(options)
{
    const QFileInfo file(context.filePath(path));
    const QString directory = file.absolutePath();
    // Checked before the solution exists: creating it makes its directory.
    workspaceDirectory(directory, context.baseDirectory);
    m_solution = projectSystem->newSolution(file.completeBaseName(), directory, uvisionTargetCode);
    m_workspace = std::make_unique<UvWorkspace>(file.fileName(), directory, path);
    m_workspace->fileNamesWanted = !options.fileFilters.isEmpty();
}

UvSolutionImport::~UvSolutionImport() = default;

ProjectElement *UvSolutionImport::importNext()
{
    while (m_project < m_workspace->projectPaths.size()) {
        UvProject &project = m_workspace->project(m_project);
        const auto converts = [](const auto &target) { return !target->createExecutable.isEmpty(); };
        const auto converted = std::count_if(project.targets.begin(), project.targets.end(), converts);
        ProjectElement *element = nullptr;
        while (!element && m_target < qsizetype(project.targets.size())) {
            const UvTarget &target = *project.targets[std::size_t(m_target++)];
            if (!target.createExecutable.isEmpty())
                element = importTarget(m_projectSystem, m_solution, m_options, *m_workspace, project, target,
                                       converted > 1 ? m_sharedIndex++ : -1);
        }
        if (element) {
            noteProjectName(project);
            warnOverwrittenExtraProperties(m_projectSystem, element, m_options.extraProperties,
                                           QStringLiteral("uvision2kwp"), m_reportedSettings);
        }
        if (std::none_of(project.targets.begin() + m_target, project.targets.end(), converts)) {
            // Large workspaces: the file's tree need not be held while its
            // last project is written, nor beside the next file's.
            project.releaseDocument();
            ++m_project;
            m_target = 0;
            m_sharedIndex = 0;
        }
        if (element)
            return element;
    }
    return nullptr;
}

void UvSolutionImport::noteProjectName(const UvProject &project)
{
    const QString name = project.name();
    const auto first = m_projectNames.constFind(name);
    if (first == m_projectNames.constEnd()) {
        m_projectNames.insert(name, m_project);
        return;
    }
    if (first.value() == m_project)
        return;
    printWarning(QStringLiteral("two projects named %1 in %2: entry %3 (%4) and entry %5 (%6)")
                     .arg(name, m_workspace->shownPath)
                     .arg(first.value() + 1)
                     .arg(m_workspace->projectPaths.at(first.value()))
                     .arg(m_project + 1)
                     .arg(project.path));
}

ProjectElement *importUVisionWorkspace(ProjectSystem *projectSystem, const QString &path,
                                       const ConverterOptions &options, ImportContext &context)
{
    UvSolutionImport import(projectSystem, path, options, context);
    while (import.importNext()) {
    }
    return import.solution();
}
