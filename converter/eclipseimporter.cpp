#include "converter/eclipseimporter.h"

#include "converter/converteroptions.h"
#include "converter/eclipseprojectfiles.h"
#include "converter/importcontext.h"
#include "converter/workspaceutilities.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "support/hexception.h"
#include "support/path.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

QString definitionName(const QString &definition)
{
    return definition.section(QLatin1Char('='), 0, 0);
}

void appendDefinitions(const ForeignXmlElement &option, const QList<QRegularExpression> &definitionFilters,
                       QStringList &definitions)
{
    const QList<ForeignXmlElement> values = option.elementsByTagName(QStringLiteral("listOptionValue"));
    for (int i = 0; i < values.size(); ++i) {
        const ForeignXmlElement value = values.at(i);
        if (value.attribute(QStringLiteral("builtIn")) != QLatin1String("false"))
            continue;
        const QString text = value.attribute(QStringLiteral("value")).trimmed();
        if (text.isEmpty() || isFilteredOut(definitionFilters, definitionName(text)))
            continue;
        definitions.append(text);
    }
}

void appendIncludeDirectories(const ForeignXmlElement &option, const QString &projectName,
                              const EclipseProjectLocator &locator, QStringList &directories)
{
    const QList<ForeignXmlElement> values = option.elementsByTagName(QStringLiteral("listOptionValue"));
    for (int i = 0; i < values.size(); ++i) {
        const ForeignXmlElement value = values.at(i);
        if (value.attribute(QStringLiteral("builtIn")) != QLatin1String("false"))
            continue;
        const QString directory =
            eclipseIncludeDirectory(value.attribute(QStringLiteral("value")), projectName, locator);
        if (!directory.isEmpty())
            directories.append(directory);
    }
}

// A configuration of the ".cproject" as it is carried over: the name it gets
// in the solution and its element.
struct CarriedConfiguration
{
    QString name;
    ForeignXmlElement element;
};

// Which configurations the project gets. One Debug-like and one Release-like
// configuration at most (names such as "HardwareDebug" or
// "FLASH_Bank1_Release" count by their ending) and no other: they become
// "Debug" and "Release", one serving as both when it is alone. Any other
// set (two Debug-like ones, say, or a third configuration) is carried over
// whole, each configuration under its own name, since configuration names
// are free in the solution: none is dropped. Of several configurations of
// one name the last is taken, as in Eclipse. Empty when there is neither a
// Debug-like nor a Release-like configuration.
QList<CarriedConfiguration> carriedConfigurations(const QList<ForeignXmlElement> &configurations)
{
    QStringList names;
    QHash<QString, ForeignXmlElement> byName;
    for (int i = 0; i < configurations.size(); ++i) {
        const ForeignXmlElement element = configurations.at(i);
        const QString name = element.attribute(QStringLiteral("name"));
        // Other storage modules hold "configuration" elements without a
        // name: they are no build configurations.
        if (name.isEmpty())
            continue;
        if (!byName.contains(name))
            names.append(name);
        byName.insert(name, element);
    }
    QStringList debugLike;
    QStringList releaseLike;
    qsizetype others = 0;
    for (const QString &name : std::as_const(names)) {
        if (name.endsWith(QLatin1String("Debug")))
            debugLike.append(name);
        else if (name.endsWith(QLatin1String("Release")))
            releaseLike.append(name);
        else
            ++others;
    }
    if (debugLike.isEmpty() && releaseLike.isEmpty())
        return {};
    if (debugLike.size() <= 1 && releaseLike.size() <= 1 && others == 0) {
        const ForeignXmlElement debug = byName.value(debugLike.value(0, releaseLike.value(0)));
        const ForeignXmlElement release = byName.value(releaseLike.value(0, debugLike.value(0)));
        return {{QStringLiteral("Debug"), debug}, {QStringLiteral("Release"), release}};
    }
    QList<CarriedConfiguration> carried;
    for (const QString &name : std::as_const(names))
        carried.append({name, byName.value(name)});
    return carried;
}

// The solution offers the configurations it declares (a template adds
// Debug and Release): configurations carried under their own names are
// declared here, each once, so that the IDE lists them with their settings.
void declareConfigurations(ProjectSystem *projectSystem, ProjectElement *solution, const QStringList &names)
{
    for (const QString &name : names) {
        if (!solution->configuration(name))
            projectSystem->createConfiguration(solution, name, ProjectSystem::PublicConfiguration);
    }
}

// The texts in their first order, each once.
QStringList withoutRepeats(const QStringList &texts)
{
    QStringList once;
    QSet<QString> seen;
    for (const QString &text : texts) {
        if (!seen.contains(text)) {
            seen.insert(text);
            once.append(text);
        }
    }
    return once;
}

// "Executable" or "Static Library", empty for any other type. Classic
// projects name the type; newer tool chains name the project there and say
// it through the configuration's build artefact type.
QString projectKind(const ForeignXmlElement &project, const ForeignXmlElement &configuration)
{
    const QString name = project.attribute(QStringLiteral("name"));
    if (name == QLatin1String("Executable") || name == QLatin1String("Static Library"))
        return name;
    const QString artefact = configuration.attribute(QStringLiteral("buildArtefactType"));
    if (artefact.endsWith(QLatin1String(".exe")))
        return QStringLiteral("Executable");
    if (artefact.endsWith(QLatin1String(".staticLib")))
        return QStringLiteral("Static Library");
    // Tool chains without artefact types still name the output's extension.
    const QString extension = configuration.attribute(QStringLiteral("artifactExtension"));
    static const QStringList executables{QStringLiteral("out"), QStringLiteral("elf"), QStringLiteral("axf")};
    if (executables.contains(extension))
        return QStringLiteral("Executable");
    if (extension == QLatin1String("a") || extension == QLatin1String("lib"))
        return QStringLiteral("Static Library");
    return QString();
}

// `projectName` names the project in the errors: a workspace holds many.
void applyTemplate(ProjectSystem *projectSystem, ProjectElement *project, const QString &projectName,
                   const QString &kind, const ConverterOptions &options, const QString &microcontroller)
{
    const auto fail = [&projectName](const char *what, const char *option) {
        throw HException(QStringLiteral("%1 not specified for project %2 (give %3)")
                             .arg(QLatin1String(what), projectName, QLatin1String(option)));
    };
    QString templateName;
    if (kind == QLatin1String("Static Library")) {
        if (options.libraryTemplate.isEmpty())
            fail("library template", "-library-template");
        templateName = options.libraryTemplate;
    } else {
        templateName = options.executableTemplate;
    }
    if (!templateName.isEmpty()) {
        projectSystem->setElementProperty(project, QStringLiteral("template_name"), templateName);
        return;
    }
    if (microcontroller.isEmpty())
        fail("executable template", "-executable-template");
    if (microcontroller.startsWith(QLatin1String("STM32")))
        projectSystem->setElementProperty(project, QStringLiteral("template_name"), QStringLiteral("STM32_EXE"));
    if (ProjectElement *common = project->configuration(commonConfiguration))
        projectSystem->setElementProperty(common, QStringLiteral("Target"), microcontroller);
}

void setReferences(ProjectSystem *projectSystem, ProjectElement *project, const ForeignXmlDocument &description)
{
    QStringList references;
    const QList<ForeignXmlElement> list = description.elementsByTagName(QStringLiteral("project"));
    for (int i = 0; i < list.size(); ++i) {
        const ForeignXmlNode first = list.at(i).firstChild();
        const QString name = first.isText() ? first.nodeValue().trimmed() : QString();
        if (!name.isEmpty())
            references.append(name);
    }
    if (!references.isEmpty())
        setConverterProperty(projectSystem, project, QStringLiteral("project_dependencies"), commonConfiguration,
                    references.join(QLatin1Char(';')));
}

void addLinkedResources(ProjectSystem *projectSystem, ProjectElement *sources, const ForeignXmlDocument &description,
                        const QList<QRegularExpression> &fileFilters)
{
    const ForeignXmlElement linked = description.elementsByTagName(QStringLiteral("linkedResources")).value(0);
    if (linked.isNull())
        return;
    const QList<ForeignXmlElement> links = linked.elementsByTagName(QStringLiteral("link"));
    for (int i = 0; i < links.size(); ++i) {
        const ForeignXmlElement link = links.at(i);
        // System Workbench writes "location" where others write "locationURI".
        QString location = childText(link, QStringLiteral("locationURI")).trimmed();
        if (location.isEmpty())
            location = childText(link, QStringLiteral("location")).trimmed();
        const QString path = eclipseLinkLocation(location);
        // The file-name part is made only when a filter asks for it: most runs have none.
        if (path.isEmpty() || (!fileFilters.isEmpty() && isFilteredOut(fileFilters, QFileInfo(path).fileName())))
            continue;
        projectSystem->addFile(sources, path);
    }
}

// One ".project" of the workspace, converted when it has a ".cproject" beside
// it (then true). Paths of the project lead from its own directory.
ProjectElement *importProject(ProjectSystem *projectSystem, ProjectElement *solution, EclipseProjectFiles &projectFiles,
                   qsizetype index, const QString &solutionDirectory, const ConverterOptions &options,
                   ImportContext &context)
{
    const QString projectFile = projectFiles.path(index);
    const QString projectDirectory = QFileInfo(projectFile).path();
    const QString cprojectFile = projectDirectory + QStringLiteral("/.cproject");
    const ForeignXmlDocument &description = projectFiles.document(index);
    if (!QFileInfo::exists(ImportContext::pathFrom(solutionDirectory, cprojectFile)))
        return nullptr;
    const ForeignXmlDocument cproject = loadXmlDocument(cprojectFile, solutionDirectory);
    if (options.verbose)
        printLine(QStringLiteral("cproject found: ") + projectFile);
    const ForeignXmlElement root = description.documentElement();
    const QString projectName = root.tagName() == QLatin1String("projectDescription")
                                    ? childText(root, QStringLiteral("name"))
                                    : QString();
    printLine(QStringLiteral("project name: ") + projectName);

    const QList<ForeignXmlElement> configurations = cproject.elementsByTagName(QStringLiteral("configuration"));
    const QList<ForeignXmlElement> projects = cproject.elementsByTagName(QStringLiteral("project"));
    // Which of the workspace's projects is at fault: its ".cproject".
    const auto fail = [&cprojectFile](const char *message) {
        throw HException(cprojectFile + QStringLiteral(": ") + QLatin1String(message));
    };
    if (projects.isEmpty())
        fail("no project element found");
    if (projects.size() > 1)
        fail("multiple project elements found");
    const QList<CarriedConfiguration> carried = carriedConfigurations(configurations);
    if (carried.isEmpty())
        fail("Debug and Release configuration not specified");

    // Each project names its own device; one project's must not reach the next.
    context.microcontroller.clear();
    const QString location = QDir::cleanPath(QDir(solutionDirectory).absoluteFilePath(projectDirectory));
    ProjectElement *project = projectSystem->newProject(solution, projectName, location, QString());
    setReferences(projectSystem, project, description);
    setExtraProperties(projectSystem, project, options.extraProperties);
    const EclipseProjectLocator locator = [&projectFiles](const QString &name) {
        return projectFiles.location(name);
    };
    QStringList carriedNames;
    for (const CarriedConfiguration &configuration : carried) {
        applyEclipseToolOptions(projectSystem, project, configuration.name, projectName, configuration.element,
                                options, context, locator);
        carriedNames.append(configuration.name);
    }
    const bool ownNames = carriedNames != QStringList{QStringLiteral("Debug"), QStringLiteral("Release")};
    for (const QString &key : {QStringLiteral("c_preprocessor_definitions"), QStringLiteral("c_user_include_directories")}) {
        if (ownNames)
            hoistConverterSetting(projectSystem, project, key, carriedNames);
        else
            hoistConverterSetting(projectSystem, project, key);
    }
    if (ownNames)
        declareConfigurations(projectSystem, solution, carriedNames);
    const QString kind = projectKind(projects.value(0), carried.first().element);
    if (kind.isEmpty())
        throw HException(cprojectFile + QStringLiteral(": unsupport project type: ")
                         + projects.value(0).attribute(QStringLiteral("name")));
    applyTemplate(projectSystem, project, projectName.isEmpty() ? projectFile : projectName, kind, options,
                  context.microcontroller);

    ProjectElement *sources = projectSystem->addFolder(project, QStringLiteral("Source Files"), QString());
    addDirectoryContents(projectSystem, sources, location, QStringLiteral("."), options.fileFilters,
                         solutionDirectory);
    addLinkedResources(projectSystem, sources, description, options.fileFilters);
    return project;
}

// A workspace that gives no project is an error: an empty solution written
// over an existing one would lose it. The user is told which projects were
// passed over and why.
[[noreturn]] void refuseEmptySolution(const QString &solutionDirectory, const QStringList &skipped)
{
    for (const QString &projectFile : skipped)
        printWarning(QStringLiteral("skipped ") + projectFile + QStringLiteral(": no .cproject beside it"));
    throw HException(QStringLiteral("no project to convert in ") + solutionDirectory
                     + QStringLiteral(": no solution is written"));
}

} // namespace

QString eclipseIncludeDirectory(const QString &value, const QString &projectName,
                                const EclipseProjectLocator &locator)
{
    // White space around the value, and inside its quotation marks, is no
    // part of the directory.
    QString text = value.trimmed();
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        text = text.mid(1, text.size() - 2).trimmed();
    const QString workspacePrefix = QStringLiteral("${workspace_loc:/");
    if (text.startsWith(workspacePrefix) && text.endsWith(QLatin1Char('}'))) {
        text = text.mid(workspacePrefix.size(), text.size() - workspacePrefix.size() - 1);
        text.replace(QStringLiteral("${ProjName}"), projectName);
        // The first component names a project of the workspace, which need
        // not lie at "$(SolutionDir)/<name>".
        const qsizetype slash = text.indexOf(QLatin1Char('/'));
        const QString owner = text.left(slash < 0 ? text.size() : slash);
        const QString rest = slash < 0 ? QString() : text.mid(slash);
        const std::optional<QString> location = locator ? locator(owner) : std::nullopt;
        if (!location || *location == owner)
            text = QStringLiteral("$(SolutionDir)/") + text;
        else if (owner == projectName)
            text = QStringLiteral("$(ProjectDir)") + rest;
        else if (location->isEmpty())
            text = QStringLiteral("$(SolutionDir)") + rest;
        else
            text = QStringLiteral("$(SolutionDir)/") + *location + rest;
    } else {
        // Relative include paths are relative to the build directory, one
        // below the project; anything else (absolute paths, variables) is
        // kept as it stands.
        if (text.startsWith(QLatin1String("../")) || text.startsWith(QLatin1String("..\\"))) {
            text = text.mid(3);
            // "../" alone is the project's own directory.
            if (text.isEmpty())
                text = QStringLiteral("$(ProjectDir)");
        }
        text.replace(QStringLiteral("${ProjName}"), projectName);
        text.replace(QStringLiteral("${ProjDirPath}"), QStringLiteral("$(ProjectDir)"));
    }
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return text;
}

namespace {

// The length of a location variable at the start of `text`: an optional
// "${", the variable ("PARENT-", a decimal count, whose digits go to
// `digits`, and "-PROJECT_LOC" when `parent`; "PROJECT_LOC" otherwise), an
// optional "}", then a "/", the end, or a newline that ends the text (not
// taken). 0 when it is not there.
qsizetype locationVariable(QStringView text, bool parent, QStringView &digits)
{
    qsizetype at = text.startsWith(u"${") ? 2 : 0;
    if (parent) {
        if (!text.mid(at).startsWith(u"PARENT-"))
            return 0;
        at += 7;
        const qsizetype first = at;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9')
            ++at;
        if (at == first || !text.mid(at).startsWith(u"-"))
            return 0;
        digits = text.mid(first, at - first);
        ++at;
    }
    if (!text.mid(at).startsWith(u"PROJECT_LOC"))
        return 0;
    at += 11;
    const auto ends = [&text](qsizetype i) {
        return i == text.size() || (i == text.size() - 1 && text[i] == u'\n');
    };
    if (at < text.size() && text[at] == u'}' && (ends(at + 1) || text[at + 1] == u'/'))
        ++at;
    if (ends(at))
        return at;
    return text[at] == u'/' ? at + 1 : 0;
}

} // namespace

QString eclipseLinkLocation(const QString &location)
{
    if (location == QLatin1String("virtual:/virtual"))
        return QString();
    // A workspace holds a link per file, mostly plain paths: no escaped
    // brace, no variable at the start. Those go back without a copy.
    const bool escaped = location.contains(u'%');
    if (!escaped && !location.startsWith(u'$') && !location.startsWith(u'P'))
        return location;
    QString text = location;
    if (escaped) {
        text.replace(QStringLiteral("%7B"), QStringLiteral("{"), Qt::CaseInsensitive);
        text.replace(QStringLiteral("%7D"), QStringLiteral("}"), Qt::CaseInsensitive);
    }
    QStringView digits;
    if (const qsizetype length = locationVariable(text, true, digits)) {
        // A count too large for an int reads as 0, as it always has.
        const int levels = qMin(digits.toInt(), 1000);
        const QStringView rest = QStringView(text).mid(length);
        QString path;
        path.reserve(3 * levels + rest.size());
        for (int i = 0; i < levels; ++i)
            path.append(QLatin1String("../"));
        return path.append(rest);
    }
    if (const qsizetype length = locationVariable(text, false, digits))
        return text.mid(length);
    return location;
}

void applyEclipseToolOptions(ProjectSystem *projectSystem, ProjectElement *project, const QString &configurationName,
                             const QString &projectName, const ForeignXmlElement &configuration,
                             const ConverterOptions &options, ImportContext &context,
                             const EclipseProjectLocator &locator)
{
    QStringList definitions;
    QStringList directories;
    const QList<ForeignXmlElement> toolOptions = configuration.elementsByTagName(QStringLiteral("option"));
    for (int i = 0; i < toolOptions.size(); ++i) {
        const ForeignXmlElement option = toolOptions.at(i);
        const QString valueType = option.attribute(QStringLiteral("valueType"));
        if (valueType == QLatin1String("definedSymbols"))
            appendDefinitions(option, options.definitionFilters, definitions);
        else if (valueType == QLatin1String("includePath"))
            appendIncludeDirectories(option, projectName, locator, directories);
        else if (option.attribute(QStringLiteral("name")) == QLatin1String("Microcontroller"))
            context.microcontroller = option.attribute(QStringLiteral("value"));
    }
    // A symbol several tools of the configuration define (the assembler and
    // the compiler, say) is one definition.
    definitions = withoutRepeats(definitions + options.extraDefinitions);
    directories = withoutRepeats(directories + options.extraIncludeDirectories);
    if (!definitions.isEmpty())
        setConverterProperty(projectSystem, project, QStringLiteral("c_preprocessor_definitions"), configurationName,
                    definitions.join(QLatin1Char(';')));
    if (!directories.isEmpty())
        setConverterProperty(projectSystem, project, QStringLiteral("c_user_include_directories"), configurationName,
                    directories.join(QLatin1Char(';')));
}

EclipseSolutionImport::EclipseSolutionImport(ProjectSystem *projectSystem, const QString &path,
                                             const ConverterOptions &options, ImportContext &context)
    : m_projectSystem(projectSystem)
    , m_options(options)
    , m_context(context)
    // "ws/", "." and ".." name the solution after the directory they mean.
    , m_directory(workspaceDirectory(path, context.baseDirectory))
{
    const QString solutionName = path.isEmpty() ? QStringLiteral("project") : QDir(m_directory).dirName();
    m_solution = projectSystem->newSolution(solutionName, m_directory, 0);
    QStringList found;
    QStringList unreadable;
    findFiles(m_directory, QStringLiteral("."), QStringLiteral(".project"), found, &unreadable);
    // A ".project" that is no file (a directory, say) names a project that
    // cannot be converted: an error rather than a project left out.
    if (!unreadable.isEmpty())
        throw HException(unreadable.first() + QStringLiteral(": not a regular file; the project cannot be converted"));
    m_projectFiles = std::make_unique<EclipseProjectFiles>(m_directory, found);
}

EclipseSolutionImport::~EclipseSolutionImport() = default;

ProjectElement *EclipseSolutionImport::importNext()
{
    while (m_next < m_projectFiles->size()) {
        const qsizetype index = m_next++;
        ProjectElement *project =
            importProject(m_projectSystem, m_solution, *m_projectFiles, index, m_directory, m_options, m_context);
        if (!project)
            m_skipped.append(m_projectFiles->path(index));
        m_projectFiles->release(index);
        if (!project)
            continue;
        const QString name = project->displayName();
        if (const auto first = m_namedBy.constFind(name); first != m_namedBy.constEnd())
            printWarning(QStringLiteral("two projects named %1: %2 and %3")
                             .arg(name, first.value(), m_projectFiles->path(index)));
        else if (!name.isEmpty())
            m_namedBy.insert(name, m_projectFiles->path(index));
        warnOverwrittenExtraProperties(m_projectSystem, project, m_options.extraProperties,
                                       QStringLiteral("eclipse2kwp"), m_reportedSettings);
        return project;
    }
    if (m_skipped.size() == m_projectFiles->size())
        refuseEmptySolution(m_directory, m_skipped);
    return nullptr;
}

ProjectElement *importEclipseWorkspace(ProjectSystem *projectSystem, const QString &path,
                                       const ConverterOptions &options, ImportContext &context)
{
    EclipseSolutionImport import(projectSystem, path, options, context);
    while (import.importNext()) {
    }
    return import.solution();
}
