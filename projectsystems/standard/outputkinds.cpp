// File types, project types, output kinds and output files of elements.

#include "projectsystems/standard/standardprojectsystem.h"

#include "projectsystems/standard/filewalk.h"

#include "project/builtinproperties.h"
#include "project/propertyclass.h"
#include "settings/macros/studioutilities.h"
#include "support/filesystem.h"
#include "support/productidentity.h"
#include "support/xmldocument.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace {

const QString yes = QStringLiteral("Yes");

// The match is exact and case-sensitive: an empty value or "yes" does not count as set.
bool isYes(const QString &text) { return text == QLatin1String("Yes"); }

// The suffix "xml" does not tell what a file is for, so its document type decides. Any other
// document type gives an empty text, and fileOutputKind then finds no output for the file.
QString xmlFileType(const QString &absolutePath)
{
    const QByteArray doctype = xmlFileDoctype(absolutePath);
    if (doctype == "Board_Memory_Definition_File")
        return QStringLiteral("Memory Map");
    if (doctype == "Linker_Placement_File")
        return QStringLiteral("Section Placement");
    if (doctype == "Register_Definition_File")
        return QStringLiteral("Register Definitions");
    return QString();
}

// The kinds by which a file itself is compiled, assembled or staged.
bool isCompiledOrStagedKind(OutputKind kind)
{
    // Excluded is left out on purpose of this set; isFileBuildItem adds it where excluded files
    // count as well.
    switch (kind) {
    case OutputKind::CompileC:
    case OutputKind::CompileCpp:
    case OutputKind::Assemble:
    case OutputKind::Stage:
        return true;
    default:
        return false;
    }
}

} // namespace

bool StandardProjectSystem::isExternallyBuilt(const QString &projectType)
{
    // Matching the prefix covers both "Externally Built Executable" and "Externally Built
    // Library".
    return projectType.startsWith(QLatin1String("Externally Built"));
}

// The type of a project or of a null element is empty. The current tool property set is handed to
// the memo along with the configuration, so the tool properties that fit the element should be
// selected before asking. Folders always take the direct way.
QString StandardProjectSystem::fileType(ProjectElement *element, const QString &configuration)
{
    if (!element || element->kind() == ProjectElement::Project)
        return QString();
    // While a build runs a file's type is asked for by every walk over the
    // project: it is worked out once.
    if (building() && element->kind() == ProjectElement::File) {
        m_outputMemo.startFiles(buildMemoGeneration(), buildFileCount());
        return m_outputMemo.fileType(element, m_currentToolPropertySet, configuration,
                                     [&] { return ownFileType(element, configuration); });
    }
    return ownFileType(element, configuration);
}

// An explicit type property wins; an empty one or "Default" falls back to the type derived from
// the path, which is kept on the element.
QString StandardProjectSystem::ownFileType(ProjectElement *element, const QString &configuration)
{
    QString type = propertyValue(element, fileTypeProperty(), configuration);
    if (type.isEmpty() || type == QLatin1String("Default")) {
        // The paths have to be resolved for this configuration first, because derivedFileType
        // reads the element's resolved path.
        element->resolvePaths(configuration);
        type = element->fileTypeCache();
        if (type.isEmpty()) {
            type = derivedFileType(element, configuration);
            // Only a type that was found is kept, so a file with an unknown suffix goes through
            // derivedFileType again on each call that gets here.
            if (!type.isEmpty())
                element->setFileTypeCache(type);
        }
    }
    // This comes after the cache is filled, so the element keeps plain "C" and the setting is read
    // afresh for each configuration. It also turns an explicitly set "C" into "C++".
    if (type == QLatin1String("C") && isYes(value(element, HotKey::CFilesAreCpp, configuration)))
        return QStringLiteral("C++");
    return type;
}

// The tests run in order and the first match wins: fixed source and header suffixes, then XML by
// content, then the output extensions of the tool chain, then linker scripts. An empty answer
// means the type is unknown.
QString StandardProjectSystem::derivedFileType(ProjectElement *element, const QString &configuration)
{
    // A C file, the common case, is told from the path's text without
    // copying its name or suffix; the test below answers the same.
    const QString path = element->resolvedPath().toString();
    if (!hasFileEnginePrefix(path)) {
        // Without a slash lastIndexOf gives -1, so the slice starts at 0 and the whole path is the
        // name.
        const QStringView name = QStringView(path).sliced(path.lastIndexOf(QLatin1Char('/')) + 1);
        const qsizetype nameDot = name.lastIndexOf(QLatin1Char('.'));
        // For "main.c" the size is 6 and the dot is at 4, which is 6 - 2. The dot test comes
        // first, so back() is not reached for an empty name.
        if (nameDot >= 0 && nameDot == name.size() - 2 && (name.back() == u'c' || name.back() == u'C'))
            return QStringLiteral("C");
    }
    const QString fileName = element->resolvedPath().fileName();
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Lower case lets "MAIN.CPP" and "main.cpp" get the same type. A name without a dot has an
    // empty suffix, and the dot tests below keep it from being looked up in the extension lists.
    const QString suffix = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    if (suffix == QLatin1String("c"))
        return QStringLiteral("C");
    if (dot >= 0 && cppSourceFileExtensions().contains(suffix))
        return QStringLiteral("C++");
    if (suffix == QLatin1String("h") || (dot >= 0 && cppHeaderFileExtensions().contains(suffix)))
        return QStringLiteral("Header");
    // May be null when there is no further suffix, hence the test before it is compared.
    const char *extraSuffix = extraAssemblerSuffix();
    if (suffix == QLatin1String("asm") || suffix == QLatin1String("s") ||
        (extraSuffix && suffix == QLatin1String(extraSuffix)))
        return QStringLiteral("Assembly");
    if (suffix == QLatin1String("xml"))
        return xmlFileType(element->resolvedPath().absoluteFilePath());
    if (dot >= 0) {
        // These extensions carry their dot and depend on element and configuration. Should two of
        // them be the same, the earlier test decides: object file before executable before
        // library.
        const QString dotted = QLatin1Char('.') + suffix;
        if (dotted == objectFileExtension(element, configuration))
            return QStringLiteral("Object file");
        if (dotted == executableFileExtension(element, configuration))
            return QStringLiteral("Executable");
        if (dotted == libraryFileExtension(element, configuration))
            return QStringLiteral("Library");
    }
    if (suffix == QLatin1String("ld"))
        return QStringLiteral("Linker Script");
    return QString();
}

// Files and folders are judged by fileOutputKind, projects by projectOutputKind. Only files are
// memoized, and only during a build; anything else is worked out on each call.
OutputKind StandardProjectSystem::buildOutputKind(ProjectElement *element, const QString &configuration)
{
    if (!element)
        return OutputKind::None;
    switch (element->kind()) {
    case ProjectElement::File: {
        if (!building())
            return fileOutputKind(element, configuration);
        m_outputMemo.startFiles(buildMemoGeneration(), buildFileCount());
        // Working out the kind asks fileType, which uses the same memo, so the memo is entered
        // again while this lookup is still running. It has to stay usable during the callback.
        return m_outputMemo.fileKind(element, m_currentToolPropertySet, configuration,
                                     [&] { return fileOutputKind(element, configuration); });
    }
    case ProjectElement::Folder:
        element->resolvePaths(configuration);
        // A folder takes part only when its resolved path ends in a name; one that merely groups
        // files has no output.
        if (element->resolvedPath().fileName().isEmpty())
            return OutputKind::None;
        return fileOutputKind(element, configuration);
    case ProjectElement::Project:
        return projectOutputKind(element, configuration);
    default:
        return OutputKind::None;
    }
}

// The order of the tests matters. Exclusion comes first, so an excluded file in a "Staging"
// project is Excluded and not Stage. The project type comes before the file type, so a staging
// project stages its files whatever they are, and a combining project gives its files no output of
// their own.
OutputKind StandardProjectSystem::fileOutputKind(ProjectElement *element, const QString &configuration)
{
    if (isYes(value(element, HotKey::BuildExcludeFromBuild, configuration)))
        return OutputKind::Excluded;
    ProjectElement *project = enclosingProject(element);
    if (!project)
        return OutputKind::None;
    const QString projectType = this->projectType(project, configuration);
    if (projectType == QLatin1String("Staging"))
        return OutputKind::Stage;
    if (projectType == QLatin1String("Combining"))
        return OutputKind::None;
    const QString type = fileType(element, configuration);
    const bool external = isExternallyBuilt(projectType);
    // In an externally built project a source counts as compiled only when there is a command for
    // its language. With an empty external_c_compile_command "main.c" gives None there, while in
    // an "Executable" project it gives CompileC without that command being read.
    auto compiled = [&](const char *commandKey, OutputKind kind) {
        if (external && value(element, QString::fromLatin1(commandKey), configuration).isEmpty())
            return OutputKind::None;
        return kind;
    };
    if (type == QLatin1String("C"))
        return compiled("external_c_compile_command", OutputKind::CompileC);
    if (type == QLatin1String("C++"))
        return compiled("external_cpp_compile_command", OutputKind::CompileCpp);
    if (type == QLatin1String("Assembly"))
        return compiled("external_assemble_command", OutputKind::Assemble);
    // These files are their own output, in externally built projects too; no command is needed for
    // them.
    if (type == QLatin1String("Object file") || type == QLatin1String("Executable") ||
        type == QLatin1String("Library"))
        return OutputKind::Prebuilt;
    if (type == QLatin1String("Header"))
        return headerOutputKind(element, configuration);
    return OutputKind::None;
}

// Types not listed here, such as "Preprocess", give the project None, although its files still
// have outputs of their own.
OutputKind StandardProjectSystem::projectOutputKind(ProjectElement *element, const QString &configuration)
{
    const QString type = projectType(element, configuration);
    if (type == QLatin1String("Executable"))
        return OutputKind::LinkExecutable;
    if (type == QLatin1String("Library"))
        return OutputKind::ArchiveLibrary;
    if (type == QLatin1String("Staging"))
        return OutputKind::Stage;
    if (type == QLatin1String("Combining"))
        return OutputKind::Combine;
    if (type == QLatin1String("Externally Built Executable")) {
        // The C++ link command counts only for a C++ project. It is looked at last because
        // isCppProject may have to search the project's files.
        const bool hasLinkCommand =
            !value(element, QStringLiteral("external_link_command"), configuration).isEmpty() ||
            (isCppProject(element, configuration) &&
             !value(element, QStringLiteral("external_cpp_link_command"), configuration).isEmpty());
        // A named build file wins over a link command: with both set the project is Prebuilt and
        // outputFilePath takes the named file.
        if (hasLinkCommand && value(element, QStringLiteral("external_build_file_name"), configuration).isEmpty())
            return OutputKind::LinkExecutable;
        return OutputKind::Prebuilt;
    }
    // Here the archive command alone decides. The build file name is not read until the path is
    // asked for, and when that is empty too the Prebuilt library has an empty output path.
    if (type == QLatin1String("Externally Built Library"))
        return value(element, QStringLiteral("external_archive_command"), configuration).isEmpty()
                   ? OutputKind::Prebuilt
                   : OutputKind::ArchiveLibrary;
    return OutputKind::None;
}

OutputKind StandardProjectSystem::headerOutputKind(ProjectElement *, const QString &)
{
    // Headers produce nothing by themselves, so fileOutputKind reports no output for them.
    return OutputKind::None;
}

// Only object file paths during a build go through the memo. Kind and makeAbsolute are passed to
// it because both change the resulting path.
QString StandardProjectSystem::outputFilePath(OutputKind kind, ProjectElement *element, const QString &configuration,
                                              bool makeAbsolute)
{
    const bool compiled = isCompiledKind(kind);
    // This stands before the early return, so the memo learns of the build state on every call,
    // also on those it does not answer.
    m_outputMemo.startObjectPaths(building(), buildMemoGeneration(), buildFileCount());
    if (!element || !compiled || !building())
        return uncachedOutputFilePath(kind, element, configuration, makeAbsolute);
    return m_outputMemo.objectPath(element, kind, makeAbsolute, configuration, [&] {
        return uncachedOutputFilePath(kind, element, configuration, makeAbsolute);
    });
}

// The kind picks the property that holds the path. Then macros are expanded, a relative path is
// made absolute if wanted, and a staged path gets its text replacement, in that order.
QString StandardProjectSystem::uncachedOutputFilePath(OutputKind kind, ProjectElement *element,
                                                      const QString &configuration, bool makeAbsolute)
{
    if (!element)
        return QString();
    const bool isProject = element->kind() == ProjectElement::Project;
    const bool isFile = element->kind() == ProjectElement::File;
    QString path;
    switch (kind) {
    case OutputKind::CompileC:
    case OutputKind::CompileCpp:
    case OutputKind::Assemble:
        // A "Preprocess" project runs the same compile kinds but writes preprocessed text, so its
        // files take their name from another property.
        path = projectType(element, configuration) == QLatin1String("Preprocess")
                   ? value(element, HotKey::BuildPreprocessOutputFileName, configuration)
                   : value(element, HotKey::BuildObjectFileName, configuration);
        break;
    // A project names its prebuilt file in a property, while a prebuilt file is itself the output.
    case OutputKind::Prebuilt:
        if (isProject) {
            path = value(element, QStringLiteral("external_build_file_name"), configuration);
            if (path.isEmpty())
                return QString();
        } else if (isFile) {
            element->resolvePaths(configuration);
            path = element->resolvedFileName();
        }
        break;
    case OutputKind::LinkExecutable:
        path = propertyValue(element, builtin(BuiltinProperty::BuildExecutableFileName), configuration);
        break;
    case OutputKind::ArchiveLibrary:
        path = propertyValue(element, builtin(BuiltinProperty::BuildLibraryFileName), configuration);
        break;
    // Staging yields one output per file and none for the project; combining is the reverse, with
    // one output for the project and none per file.
    case OutputKind::Stage:
        if (isProject)
            return QString();
        path = value(element, QStringLiteral("stage_output_filepath"), configuration);
        if (path.isEmpty())
            return QString();
        break;
    case OutputKind::Combine:
        if (isFile)
            return QString();
        if (isProject) {
            path = value(element, QStringLiteral("combine_output_filepath"), configuration);
            if (path.isEmpty())
                return QString();
        }
        break;
    default:
        return QString();
    }
    path = expandBuildMacros(element, path, configuration);
    // The test has to follow the expansion, since a path that begins with a macro looks relative
    // until the macro is replaced. With the project directory "/work/app", "out/main.o" becomes
    // "/work/app/out/main.o".
    if (makeAbsolute && QDir::isRelativePath(path)) {
        ProjectElement *project = enclosingProject(element);
        path = (project ? project->directory() : QString()) + QLatin1Char('/') + path;
    }
    if (kind == OutputKind::Stage) {
        // The value is "search;replacement", applied to every occurrence in the finished path,
        // which includes the project directory if the path was made absolute. "/src/;/dst/" turns
        // "/work/src/a.txt" into "/work/dst/a.txt"; without a ";" the search text is removed.
        const QString replace = resolvedValue(element, QStringLiteral("stage_output_filepath_replace"), configuration);
        if (!replace.isEmpty()) {
            const int separator = replace.indexOf(QLatin1Char(';'));
            const QString search = separator < 0 ? replace : replace.left(separator);
            const QString replacement = separator < 0 ? QString() : replace.mid(separator + 1);
            path.replace(search, replacement, Qt::CaseSensitive);
        }
    }
    return path;
}

QString StandardProjectSystem::outputFile(ProjectElement *element, const QString &configuration, bool makeAbsolute)
{
    // Selecting comes first, because neither buildOutputKind nor outputFilePath does it and both
    // work with the current tool properties.
    selectToolProperties(element, configuration);
    return outputFilePath(buildOutputKind(element, configuration), element, configuration, makeAbsolute);
}

// Appends to the list without clearing it. Unlike outputFile it does not select tool properties,
// so it relies on those that are current.
void StandardProjectSystem::outputFiles(ProjectElement *element, const QString &configuration, QStringList &files)
{
    const OutputKind kind = buildOutputKind(element, configuration);
    const QString output = outputFilePath(kind, element, configuration, true);
    // The main output is added unconditionally, even when its path is empty or the file is not
    // built yet. The link by-products below are added only if they exist on disk.
    files.append(output);
    if (kind == OutputKind::LinkExecutable) {
        for (const QString &file : postLinkOutputFiles(element, configuration, output)) {
            if (QFileInfo::exists(file))
                files.append(file);
        }
        QString mapFile;
        if (mapFilePath(element, configuration, output, mapFile)) {
            // A relative map file belongs beside the executable and not in the project directory:
            // for "/work/out/app.elf" the name "app.map" means "/work/out/app.map".
            if (QDir::isRelativePath(mapFile))
                mapFile = QFileInfo(output).absolutePath() + QLatin1Char('/') + mapFile;
            if (QFileInfo::exists(mapFile))
                files.append(QFileInfo(mapFile).absoluteFilePath());
        }
        const QString linkFile = executableLinkFile(element, configuration);
        if (!linkFile.isEmpty() && QFileInfo::exists(linkFile))
            files.append(linkFile);
    }
    additionalOutputFiles(element, configuration, kind, output, files);
}

// Gives the expected names without looking at the disk; outputFiles does that check.
QStringList StandardProjectSystem::postLinkOutputFiles(ProjectElement *element, const QString &configuration,
                                                       const QString &outputFile)
{
    QStringList files;
    const QString format = value(element, QStringLiteral("linker_output_format"), configuration);
    // An empty format asks for no additional output, like "None": it would
    // otherwise name a file that ends in a bare dot.
    if (!format.isEmpty() && format != QLatin1String("None")) {
        const QFileInfo info(outputFile);
        // completeBaseName drops only the last suffix, so "/out/app.v2.elf" with the format "bin"
        // gives "/out/app.v2.bin".
        files.append(info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.') + format);
    }
    const QString postLinkFile =
        resolvedValue(element, QStringLiteral("linker_post_build_command_output_file"), configuration);
    if (!postLinkFile.isEmpty()) {
        // An absolute name already says where the file is.
        if (QDir::isAbsolutePath(postLinkFile))
            files.append(postLinkFile);
        else
            files.append(resolvedValue(element, QStringLiteral("linker_post_build_command_wd"), configuration) +
                         QLatin1Char('/') + postLinkFile);
    }
    return files;
}

// outputFiles calls this last and for every kind, with the list collected so far; here the list
// stays as it is.
void StandardProjectSystem::additionalOutputFiles(ProjectElement *, const QString &, OutputKind, const QString &,
                                                  QStringList &)
{
}

QString StandardProjectSystem::executableLinkFile(ProjectElement *, const QString &)
{
    // An empty name tells outputFiles that there is no such file to list.
    return QString();
}

bool StandardProjectSystem::isExecutableProject(ProjectElement *element, const QString &configuration)
{
    if (!element)
        return false;
    // The selection stays in force after the return; nothing here puts an earlier one back.
    selectToolProperties(element, configuration);
    const QString type = projectType(element, configuration);
    return type == QLatin1String("Executable") || type == QLatin1String("Externally Built Executable");
}

bool StandardProjectSystem::isFileBuildItem(ProjectElement *element, const QString &configuration)
{
    selectToolProperties(element, configuration);
    const OutputKind kind = buildOutputKind(element, configuration);
    // fileOutputKind reports exclusion before it looks at the type, so an excluded file counts as
    // a build item whatever its type.
    return kind == OutputKind::Excluded || isCompiledOrStagedKind(kind);
}

// Files of externally built projects are never own build items, even when an external compile
// command gives them a compiled kind.
bool StandardProjectSystem::isOwnFileBuildItem(ProjectElement *element, const QString &configuration)
{
    if (isExternallyBuilt(projectType(element, configuration)))
        return false;
    return isFileBuildItem(element, configuration);
}

// In contrast to isFileBuildItem, excluded files do not count, and the tool properties must
// already be selected.
bool StandardProjectSystem::isCompiledOrStaged(ProjectElement *element, const QString &configuration)
{
    return isCompiledOrStagedKind(buildOutputKind(element, configuration));
}

// projectOutputKind does not read this setting, so an excluded project still reports its usual
// kind and its exclusion has to be asked for here.
bool StandardProjectSystem::isExcludedFromBuild(ProjectElement *element, const QString &configuration)
{
    return isYes(value(element, QStringLiteral("build_exclude_from_build"), configuration));
}

bool StandardProjectSystem::isCppProject(ProjectElement *element, const QString &configuration)
{
    const QString setting = value(element, QStringLiteral("is_cpp_project"), configuration);
    // "Detect" makes the answer depend on the files: one C++ build file is enough. Any other value
    // except "Yes", an empty one included, means no.
    if (setting == QLatin1String("Detect"))
        return findBuildFileOfType(element, configuration, QStringLiteral("C++")) != nullptr;
    return setting == QLatin1String("Yes");
}

QList<ProjectElement *> StandardProjectSystem::indexedSourceFiles(ProjectElement *element,
                                                                  const QString &configuration)
{
    QList<ProjectElement *> files;
    if (!element)
        return files;
    // The element's project and the projects it depends on, depth first,
    // each once ("*" wildcards included).
    ProjectElement *project = enclosingProject(element);
    // An element without an enclosing project stands in as the starting point itself.
    if (!project)
        project = element;
    QList<ProjectElement *> projects;
    addProjectAndDependencies(project, configuration, projects);
    // The starting project must be covered even if the walk did not list it; it then goes first.
    if (!projects.contains(project))
        projects.prepend(project);
    for (ProjectElement *listed : projects) {
        const QString type = projectType(listed, configuration);
        if (type != QLatin1String("Executable") && type != QLatin1String("Externally Built Executable") &&
            type != QLatin1String("Library") && type != QLatin1String("Externally Built Library"))
            continue;
        // The project's switch is read in the common configuration, while the switches of its
        // files below are read in the configuration asked for.
        if (isYes(value(listed, QStringLiteral("project_inhibit_indexing"), commonConfiguration)))
            continue;
        forEachFileBelow(listed, [&](ProjectElement *child) {
            const QString type = fileType(child, configuration);
            // Both settings must read exactly "No". An empty value leaves the file out, whereas a
            // test with isYes would let it in.
            if (value(child, QStringLiteral("build_exclude_from_build"), configuration) == QLatin1String("No") &&
                value(child, QStringLiteral("project_inhibit_indexing"), configuration) == QLatin1String("No") &&
                (type == QLatin1String("C") || type == QLatin1String("C++") || type == QLatin1String("Assembly")))
                files.append(child);
        });
    }
    return files;
}
