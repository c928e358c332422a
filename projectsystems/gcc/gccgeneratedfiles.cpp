// What a GCC build leaves beside its outputs (listed with them and deleted
// by a clean), where a linker script named without a directory is searched,
// and what else makes a link out of date.

#include "projectsystems/gcc/gccprojectsystem.h"

#include "settings/macros/escapedlist.h"

#include <QFileInfo>

void GCCProjectSystem::additionalOutputFiles(ProjectElement *element, const QString &configuration, OutputKind kind,
                                             const QString &outputFile, QStringList &files)
{
    const QString yes = QStringLiteral("Yes");
    const auto addExisting = [&files](const QString &path) {
        if (QFileInfo::exists(path))
            files.append(path);
    };
    const auto addKeptIndirectFile = [&] {
        if (optionValue(element, GccOption::LinkerKeepIndirectFiles, configuration) == yes)
            addExisting(indirectFileName(element, configuration, outputFile, QStringLiteral(".ind"), false));
    };
    switch (kind) {
    case OutputKind::CompileCpp:
        if (optionValue(element, GccOption::EnableModules, configuration) == yes) {
            addExisting(moduleOutputFileName(element, configuration));
            addExisting(intermediateFilePath(element, configuration, outputFile, QStringLiteral(".modmap"), 0));
        }
        break;
    case OutputKind::LinkExecutable: {
        QString script;
        // Only a script of its own generation is the project's to list.
        if (!locateLinkerScriptFile(element, configuration, script, nullptr)
            && optionValue(element, GccOption::KeepLinkerScriptFile, configuration) == yes)
            addExisting(intermediateFilePath(element, configuration, outputFile, QStringLiteral(".ld"), 0));
        addKeptIndirectFile();
        break;
    }
    case OutputKind::ArchiveLibrary:
        addKeptIndirectFile();
        break;
    default:
        break;
    }
}

QStringList GCCProjectSystem::libraryDirectories(ProjectElement *element, const QString &configuration)
{
    return splitEscapedList(resolvedPropertyValue(element, option(GccOption::LinkerSearchPath), configuration), false);
}

void GCCProjectSystem::addLinkDependencies(ProjectElement *element, const QString &configuration, QStringList &files)
{
    const QString symbolsFiles = resolvedPropertyValue(element, option(GccOption::LinkerSymbolsFiles), configuration);
    if (!symbolsFiles.isEmpty())
        files.append(symbolsFiles);
}
