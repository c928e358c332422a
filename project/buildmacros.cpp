// The build macros of an element and configuration: names and paths of the
// solution, project, folder and file, the configuration, default extensions
// and the output directories, behind them the global and system macros.

#include "project/projectsystem.h"

#include "project/propertyclass.h"
#include "settings/macros/escapedlist.h"
#include "support/expansionbudget.h"
#include "support/path.h"
#include "support/xmldocument.h"

#include <QFileInfo>

namespace {

QString relativeInputDirectory(const ProjectElement *element)
{
    if (!element->isRelative())
        return QStringLiteral(".");
    return QFileInfo(element->resolvedFileName()).path();
}

// The macros of a solution file's path. Each is worked out from the text
// alone when it is absolute, so the answers for the last such path are kept:
// every element of a solution asks with the same one.
struct SolutionPathMacros
{
    QString text;
    QString directory;
    QString name;
    QString fileName;
    QString path;
    QString extension;
};

const SolutionPathMacros &solutionPathMacros(const Path &path)
{
    thread_local SolutionPathMacros last;
    const QString &text = path.toString();
    if (last.text.isNull() || last.text != text || !text.startsWith(QLatin1Char('/'))) {
        last.text = text;
        last.directory = path.dirPath(true);
        last.name = path.baseName(false);
        last.fileName = path.fileName();
        last.path = path.absoluteFilePath();
        last.extension = path.suffix(true);
    }
    return last;
}

// The hash of the configuration, which every element's macros hold: the
// answer for the last configuration is kept.
const QString &hashOfConfiguration(const QString &configuration)
{
    thread_local QString lastConfiguration;
    thread_local QString lastHash;
    if (lastHash.isNull() || lastConfiguration != configuration) {
        lastConfiguration = configuration;
        lastHash = buildMacroHash(configuration);
    }
    return lastHash;
}


// The macros of the folders, project and solution above the element, and
// those of its own input file.
void addEnclosingMacros(ProjectSystem &system, ProjectElement *element, const QString &configuration, MacroMap &map)
{
    ProjectElement *parent = element->parentElement();
    if (parent && parent->kind() == ProjectElement::Folder)
        map.insert(QStringLiteral("FolderName"), parent->displayName());
    map.insert(QStringLiteral("FolderPath"), system.folderPath(element));

    if (ProjectElement *project = enclosingElement(element, ProjectElement::Project)) {
        map.insert(QStringLiteral("ProjectDir"), project->directory());
        map.insert(QStringLiteral("ProjectName"), project->displayName());
    }

    if (ProjectElement *solution = solutionElement(element)) {
        solution->resolvePaths(configuration);
        const SolutionPathMacros &path = solutionPathMacros(solution->resolvedPath());
        map.insert(QStringLiteral("SolutionDir"), path.directory);
        map.insert(QStringLiteral("SolutionName"), path.name);
        map.insert(QStringLiteral("SolutionFileName"), path.fileName);
        map.insert(QStringLiteral("SolutionPath"), path.path);
        map.insert(QStringLiteral("SolutionExt"), path.extension);
    }
}

void addInputMacros(ProjectSystem &system, ProjectElement *element, const QString &configuration, MacroMap &map)
{
    const int kind = element->kind();
    if (kind == ProjectElement::Folder || kind == ProjectElement::File) {
        element->resolvePaths(configuration);
        const Path &path = element->resolvedPath();
        const QString inputPath = path.absoluteFilePath();
        map.insert(QStringLiteral("InputDir"), path.dirPath(false));
        map.insert(QStringLiteral("InputName"), path.baseName(true));
        map.insert(QStringLiteral("InputFileName"), path.fileName());
        map.insert(QStringLiteral("InputExt"), path.suffix(false));
        map.insert(QStringLiteral("InputPath"), inputPath);
        map.insert(QStringLiteral("InputPathHash"), buildMacroHash(inputPath));
    }
    if (kind == ProjectElement::Project || kind == ProjectElement::Folder || kind == ProjectElement::File) {
        element->resolvePaths(configuration);
        map.insert(QStringLiteral("RelInputPath"), element->resolvedFileName());
        map.insert(QStringLiteral("RelInputDir"), relativeInputDirectory(element));
    }
}

// Each directory may refer to every macro inserted before it.
void addDirectoryMacros(ProjectSystem &system, ProjectElement *element, const QString &configuration, MacroMap &map)
{
    const auto expanded = [&](const PropertyClass *definition) {
        return system.macros()->expand(map, system.propertyValue(element, definition, configuration), true, true);
    };
    const QString intermediate = expanded(system.buildIntermediateDirectoryProperty());
    map.insert(QStringLiteral("IntDir"), intermediate.isEmpty() ? QStringLiteral(".") : intermediate);
    const QString rootOutput = expanded(system.buildRootOutputDirectoryProperty());
    map.insert(QStringLiteral("RootOutDir"), rootOutput);
    const QString output = expanded(system.buildOutputDirectoryProperty());
    map.insert(QStringLiteral("OutDir"), output.isEmpty() ? QStringLiteral(".") : output);
    QString relative;
    if (!rootOutput.isEmpty() && relativePath(output, rootOutput, relative))
        map.insert(QStringLiteral("RootRelativeOutDir"), relative);
    map.insert(QStringLiteral("ToolChainDir"), expanded(system.buildToolchainDirectoryProperty()));
}

} // namespace

QString buildMacroHash(const QString &text)
{
    quint32 hash = 0;
    for (const QChar c : text) {
        // As a signed byte; characters outside Latin-1 count as 0.
        const qint32 code = c.unicode() <= 0xFF ? qint32(qint8(quint8(c.unicode()))) : 0;
        hash = hash * 31u + quint32(code);
    }
    return QString::number(hash, 16);
}




MacroMap ProjectSystem::buildMacros(ProjectElement *element, const QString &configuration)
{
    if (m_building) {
        if (const MacroMap *known = m_buildMacroCache.elementMap(element, configuration))
            return *known;
    }

    MacroMap map;
    if (!m_macros)
        return map;
    const QString projectMacros = m_macros->expandMacros(propertyValue(element, macrosProperty(), configuration));
    // While building, the files of a folder share the macros of the levels
    // above them. None of those shares a name with an element's own macros
    // or the extensions', so the map is the same whichever goes in first.
    ProjectElement *folder = element ? element->parentElement() : nullptr;
    const bool shareFolder = m_building && folder && element->kind() == ProjectElement::File;
    const MacroMap *shared =
        shareFolder ? m_buildMacroCache.folderMap(folder, configuration, projectMacros, buildMemoGeneration())
                    : nullptr;
    if (shared) {
        map = *shared;
    } else {
        map = parseMacroDefinitions(splitEscapedList(projectMacros, false));
        if (element)
            addEnclosingMacros(*this, element, configuration, map);
        map.insert(QStringLiteral("Configuration"), configuration);
        map.insert(QStringLiteral("ConfigurationHash"), hashOfConfiguration(configuration));
        map.insert(QStringLiteral("PackageExt"), QStringLiteral("kwq"));
        if (shareFolder)
            m_buildMacroCache.rememberFolderMap(folder, configuration, projectMacros, map, buildMemoGeneration());
    }
    if (element) {
        map.insert(QStringLiteral("ProjectNodeName"), element->displayName());
        addInputMacros(*this, element, configuration, map);
    }
    map.insert(QStringLiteral("OBJ"), objectFileExtension(element, configuration));
    map.insert(QStringLiteral("EXE"), executableFileExtension(element, configuration));
    map.insert(QStringLiteral("LIB"), libraryFileExtension(element, configuration));
    addPropertyValueGroupMacros(element, configuration, map);
    addToolMacros(element, configuration, map);
    addDirectoryMacros(*this, element, configuration, map);

    if (m_building && element)
        m_buildMacroCache.rememberElementMap(element, configuration, map);
    return map;
}

QString ProjectSystem::expandBuildMacros(ProjectElement *element, const QString &text, const QString &configuration)
{
    if (!text.contains(QLatin1Char('$')) || !m_macros)
        return text;
    QString expanded;
    if (expandInputNamePattern(element, text, configuration, expanded))
        return expanded;
    return m_macros->expand(buildMacros(element, configuration), text, true, true);
}

// What expandBuildMacros answers for a file and a text whose only macro
// is one $(InputName), when nothing but the file's own macros can give
// InputName its value; false (and nothing done) otherwise.
bool ProjectSystem::expandInputNamePattern(ProjectElement *element, const QString &text,
                                           const QString &configuration, QString &expanded)
{
    static const QString reference = QStringLiteral("$(InputName)");
    if (!element || element->kind() != ProjectElement::File || !toolMacrosKeepInputName())
        return false;
    const qsizetype at = text.indexOf(QLatin1Char('$'));
    if (at < 0 || !QStringView(text).sliced(at).startsWith(reference)
        || text.indexOf(QLatin1Char('$'), at + reference.size()) >= 0)
        return false;
    // The file's map holds InputName from addInputMacros; of what buildMacros
    // adds after it, only the property group macros (and tool macros, see
    // above) can take the name. A value with a '$' would be expanded again.
    element->resolvePaths(configuration);
    QString room;
    const QStringView name = element->resolvedPath().completeBaseName(room);
    if (name.contains(QLatin1Char('$'))
        || name.size() > ExpansionBudget::maximumResultLength - text.size())
        return false;
    // The group file named as buildMacros names it: its name may use the
    // project's and solution's folders.
    MacroMap groupMacros;
    addEnclosingMacros(*this, element, configuration, groupMacros);
    addPropertyValueGroupMacros(element, configuration, groupMacros);
    if (groupMacros.contains(QStringLiteral("InputName")))
        return false;
    expanded = QStringView(text).first(at) + name + QStringView(text).sliced(at + reference.size());
    return true;
}

QString ProjectSystem::resolvedPropertyValue(ProjectElement *element, const PropertyClass *definition,
                                             const QString &configuration)
{
    return expandBuildMacros(element, propertyValue(element, definition, configuration), configuration);
}

QString ProjectSystem::projectType(ProjectElement *element, const QString &configuration)
{
    return propertyValue(element, projectTypeProperty(), configuration);
}
