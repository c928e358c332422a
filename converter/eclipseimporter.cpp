#include "converter/eclipseimporter.h"

#include "converter/converteroptions.h"
#include "converter/uvisionimporter.h"
#include "converter/workspaceutilities.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "support/hexception.h"
#include "support/path.h"

#include <QDir>
#include <QDomDocument>
#include <QDomNodeList>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <cstdio>

namespace {

void setProperty(ProjectSystem *projectSystem, ProjectElement *element, const QString &key,
                 const QString &configuration, const QString &value)
{
    setConverterProperty(projectSystem, element, key, configuration, value);
}

void printLine(const char *format, const QString &text)
{
    std::printf(format, text.toLocal8Bit().constData());
    std::fflush(stdout);
}

QString definitionName(const QString &definition)
{
    return definition.section(QLatin1Char('='), 0, 0);
}

void appendDefinitions(const QDomElement &option, QStringList &definitions)
{
    const ConverterOptions &options = converterOptions();
    const QDomNodeList values = option.elementsByTagName(QStringLiteral("listOptionValue"));
    for (int i = 0; i < values.size(); ++i) {
        const QDomElement value = values.at(i).toElement();
        if (value.attribute(QStringLiteral("builtIn")) != QLatin1String("false"))
            continue;
        const QString text = value.attribute(QStringLiteral("value"));
        if (text.isEmpty() || isFilteredOut(options.definitionFilters, definitionName(text)))
            continue;
        definitions.append(text);
    }
}

void appendIncludeDirectories(const QDomElement &option, const QString &projectName,
                              const QHash<QString, QString> &locations, QStringList &directories)
{
    const QDomNodeList values = option.elementsByTagName(QStringLiteral("listOptionValue"));
    for (int i = 0; i < values.size(); ++i) {
        const QDomElement value = values.at(i).toElement();
        if (value.attribute(QStringLiteral("builtIn")) != QLatin1String("false"))
            continue;
        const QString directory =
            eclipseIncludeDirectory(value.attribute(QStringLiteral("value")), projectName, locations);
        if (!directory.isEmpty())
            directories.append(directory);
    }
}

// The last configuration of exactly that name; else, for names such as
// "HardwareDebug" or "FLASH_Bank1_Release", the last whose name ends in it.
QDomElement findConfiguration(const QDomNodeList &configurations, const QString &name)
{
    QDomElement exact;
    QDomElement suffixed;
    for (int i = 0; i < configurations.size(); ++i) {
        const QDomElement element = configurations.at(i).toElement();
        const QString configurationName = element.attribute(QStringLiteral("name"));
        if (configurationName == name)
            exact = element;
        else if (configurationName.endsWith(name))
            suffixed = element;
    }
    return exact.isNull() ? suffixed : exact;
}

// "Executable" or "Static Library". Classic projects name the type; newer
// tool chains name the project there and say it through the configuration's
// build artefact type.
QString projectKind(const QDomElement &project, const QDomElement &configuration)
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
    throw HException(QString(QStringLiteral("unsupport project type: ") + name).toStdString());
}

void applyTemplate(ProjectSystem *projectSystem, ProjectElement *project, const QString &kind)
{
    const ConverterOptions &options = converterOptions();
    QString templateName;
    if (kind == QLatin1String("Static Library")) {
        if (options.libraryTemplate.isEmpty())
            throw HException("library template not specified");
        templateName = options.libraryTemplate;
    } else {
        templateName = options.executableTemplate;
    }
    if (!templateName.isEmpty()) {
        projectSystem->setElementProperty(project, QStringLiteral("template_name"), templateName);
        return;
    }
    if (options.microcontroller.isEmpty())
        throw HException("executable template not specified");
    if (options.microcontroller.startsWith(QLatin1String("STM32")))
        projectSystem->setElementProperty(project, QStringLiteral("template_name"), QStringLiteral("STM32_EXE"));
    if (ProjectElement *common = project->configuration(commonConfiguration))
        projectSystem->setElementProperty(common, QStringLiteral("Target"), options.microcontroller);
}

void setReferences(ProjectSystem *projectSystem, ProjectElement *project, const QDomDocument &description)
{
    QStringList references;
    const QDomNodeList list = description.elementsByTagName(QStringLiteral("project"));
    for (int i = 0; i < list.size(); ++i) {
        const QDomNode first = list.at(i).firstChild();
        if (first.isText() && !first.nodeValue().isEmpty())
            references.append(first.nodeValue());
    }
    if (!references.isEmpty())
        setProperty(projectSystem, project, QStringLiteral("project_dependencies"), commonConfiguration,
                    references.join(QLatin1Char(';')));
}

void setExtraProperties(ProjectSystem *projectSystem, ProjectElement *project)
{
    for (const QString &setting : converterOptions().extraProperties) {
        QString property;
        QString value;
        if (splitPropertySetting(setting, property, value) && projectSystem->findPropertyClass(property))
            setProperty(projectSystem, project, property, commonConfiguration, value);
    }
}

void addLinkedResources(ProjectSystem *projectSystem, ProjectElement *sources, const QDomDocument &description)
{
    const QDomElement linked = description.elementsByTagName(QStringLiteral("linkedResources")).at(0).toElement();
    if (linked.isNull())
        return;
    const QDomNodeList links = linked.elementsByTagName(QStringLiteral("link"));
    for (int i = 0; i < links.size(); ++i) {
        const QDomElement link = links.at(i).toElement();
        // System Workbench writes "location" where others write "locationURI".
        QString location = childText(link, QStringLiteral("locationURI"));
        if (location.isEmpty())
            location = childText(link, QStringLiteral("location"));
        const QString path = eclipseLinkLocation(location);
        if (path.isEmpty() || isFilteredOut(converterOptions().fileFilters, QFileInfo(path).fileName()))
            continue;
        projectSystem->addFile(sources, path);
    }
}

// Every project's directory relative to the solution's ("" for the solution's
// own), by the name its ".project" gives.
QHash<QString, QString> projectLocations(const QStringList &projectFiles)
{
    QHash<QString, QString> locations;
    for (const QString &projectFile : projectFiles) {
        const QDomElement root = loadXmlDocument(projectFile).documentElement();
        const QString name = childText(root, QStringLiteral("name"));
        QString location = QDir::cleanPath(QFileInfo(projectFile).path());
        if (location == QLatin1String("."))
            location.clear();
        if (!name.isEmpty() && !locations.contains(name))
            locations.insert(name, location);
    }
    return locations;
}

void importProject(ProjectSystem *projectSystem, ProjectElement *solution, const QString &projectFile,
                   const QString &solutionDirectory, const QHash<QString, QString> &locations)
{
    const QString projectDirectory = QFileInfo(projectFile).path();
    const QString cprojectFile = projectDirectory + QStringLiteral("/.cproject");
    const QDomDocument description = loadXmlDocument(projectFile);
    if (!QFileInfo::exists(cprojectFile))
        return;
    const QDomDocument cproject = loadXmlDocument(cprojectFile);
    pushDirectory(projectDirectory);
    printLine("cproject found: %s\n", projectFile);
    const QDomElement root = description.documentElement();
    const QString projectName = root.tagName() == QLatin1String("projectDescription")
                                    ? childText(root, QStringLiteral("name"))
                                    : QString();
    printLine("project name: %s\n", projectName);

    const QDomNodeList configurations = cproject.elementsByTagName(QStringLiteral("configuration"));
    const QDomNodeList projects = cproject.elementsByTagName(QStringLiteral("project"));
    if (projects.isEmpty())
        throw HException("no project element found");
    if (projects.size() > 1)
        throw HException("multiple project elements found");
    QDomElement debug = findConfiguration(configurations, QStringLiteral("Debug"));
    QDomElement release = findConfiguration(configurations, QStringLiteral("Release"));
    if (debug.isNull() && release.isNull())
        throw HException("Debug and Release configuration not specified");
    if (debug.isNull())
        debug = release;
    if (release.isNull())
        release = debug;

    // Each project names its own device; one project's must not reach the next.
    converterOptions().microcontroller.clear();
    const QString location = QDir::cleanPath(QDir(solutionDirectory).absoluteFilePath(projectDirectory));
    ProjectElement *project = projectSystem->newProject(solution, projectName, location, QString());
    setReferences(projectSystem, project, description);
    setExtraProperties(projectSystem, project);
    applyEclipseToolOptions(projectSystem, project, QStringLiteral("Debug"), projectName, debug, locations);
    applyEclipseToolOptions(projectSystem, project, QStringLiteral("Release"), projectName, release,
                            locations);
    hoistConverterSetting(projectSystem, project, QStringLiteral("c_preprocessor_definitions"));
    hoistConverterSetting(projectSystem, project, QStringLiteral("c_user_include_directories"));
    applyTemplate(projectSystem, project, projectKind(projects.at(0).toElement(), debug));

    ProjectElement *sources = projectSystem->addFolder(project, QStringLiteral("Source Files"), QString());
    addDirectoryContents(projectSystem, sources, QStringLiteral("."), solutionDirectory);
    addLinkedResources(projectSystem, sources, description);
    popDirectory();
}

} // namespace

QString eclipseIncludeDirectory(const QString &value, const QString &projectName,
                                const QHash<QString, QString> &locations)
{
    QString text = value;
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        text = text.mid(1, text.size() - 2);
    const QString workspacePrefix = QStringLiteral("${workspace_loc:/");
    if (text.startsWith(workspacePrefix) && text.endsWith(QLatin1Char('}'))) {
        text = text.mid(workspacePrefix.size(), text.size() - workspacePrefix.size() - 1);
        text.replace(QStringLiteral("${ProjName}"), projectName);
        // The first component names a project of the workspace, which need
        // not lie at "$(SolutionDir)/<name>".
        const qsizetype slash = text.indexOf(QLatin1Char('/'));
        const QString owner = text.left(slash < 0 ? text.size() : slash);
        const QString rest = slash < 0 ? QString() : text.mid(slash);
        const auto location = locations.constFind(owner);
        if (location == locations.constEnd() || *location == owner)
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
        if (text.startsWith(QLatin1String("../")) || text.startsWith(QLatin1String("..\\")))
            text = text.mid(3);
        text.replace(QStringLiteral("${ProjName}"), projectName);
        text.replace(QStringLiteral("${ProjDirPath}"), QStringLiteral("$(ProjectDir)"));
    }
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return text;
}

QString eclipseLinkLocation(const QString &location)
{
    if (location == QLatin1String("virtual:/virtual"))
        return QString();
    QString text = location;
    text.replace(QStringLiteral("%7B"), QStringLiteral("{"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("%7D"), QStringLiteral("}"), Qt::CaseInsensitive);
    static const QRegularExpression parent(QStringLiteral("^(?:\\$\\{)?PARENT-(\\d+)-PROJECT_LOC\\}?(?:/|$)"));
    const QRegularExpressionMatch match = parent.match(text);
    if (match.hasMatch()) {
        const int levels = qMin(match.captured(1).toInt(), 1000);
        return QStringLiteral("../").repeated(levels) + text.mid(match.capturedLength());
    }
    static const QRegularExpression own(QStringLiteral("^(?:\\$\\{)?PROJECT_LOC\\}?(?:/|$)"));
    const QRegularExpressionMatch ownMatch = own.match(text);
    if (ownMatch.hasMatch())
        return text.mid(ownMatch.capturedLength());
    return location;
}

void applyEclipseToolOptions(ProjectSystem *projectSystem, ProjectElement *project, const QString &configurationName,
                             const QString &projectName, const QDomElement &configuration,
                             const QHash<QString, QString> &locations)
{
    QStringList definitions;
    QStringList directories;
    const QDomNodeList options = configuration.elementsByTagName(QStringLiteral("option"));
    for (int i = 0; i < options.size(); ++i) {
        const QDomElement option = options.at(i).toElement();
        const QString valueType = option.attribute(QStringLiteral("valueType"));
        if (valueType == QLatin1String("definedSymbols"))
            appendDefinitions(option, definitions);
        else if (valueType == QLatin1String("includePath"))
            appendIncludeDirectories(option, projectName, locations, directories);
        else if (option.attribute(QStringLiteral("name")) == QLatin1String("Microcontroller"))
            converterOptions().microcontroller = option.attribute(QStringLiteral("value"));
    }
    definitions += converterOptions().extraDefinitions;
    directories += converterOptions().extraIncludeDirectories;
    if (!definitions.isEmpty())
        setProperty(projectSystem, project, QStringLiteral("c_preprocessor_definitions"), configurationName,
                    definitions.join(QLatin1Char(';')));
    if (!directories.isEmpty())
        setProperty(projectSystem, project, QStringLiteral("c_user_include_directories"), configurationName,
                    directories.join(QLatin1Char(';')));
}

ProjectElement *importEclipseWorkspace(ProjectSystem *projectSystem, const QString &path)
{
    pushDirectory(path);
    // "ws/", "." and ".." name the solution after the directory they mean.
    const QString solutionDirectory = QDir::currentPath();
    const QString solutionName = path.isEmpty() ? QStringLiteral("project") : QDir(solutionDirectory).dirName();
    ProjectElement *solution = createSolution(projectSystem, solutionName, solutionDirectory, 0);
    QStringList projectFiles;
    findFiles(QStringLiteral("."), QStringLiteral(".project"), projectFiles);
    const QHash<QString, QString> locations = projectLocations(projectFiles);
    for (const QString &projectFile : projectFiles)
        importProject(projectSystem, solution, projectFile, solutionDirectory, locations);
    popDirectory();
    return solution;
}
