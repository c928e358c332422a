// The names of what the tool chain compiles a source file to: bitcode
// objects under link-time optimisation with Clang, the precompiled header
// beside its header, and Clang's module interfaces.

#include "projectsystems/toolchain/zorvikgccprojectsystem.h"

#include "project/projectelement.h"

#include <QDir>

QString ZorvikGCCProjectSystem::outputFilePath(OutputKind kind, ProjectElement *element,
                                               const QString &configuration, bool makeAbsolute)
{
    if (!element || (kind != OutputKind::CompileC && kind != OutputKind::CompileCpp))
        return GCCProjectSystem::outputFilePath(kind, element, configuration, makeAbsolute);
    const bool gcc = toolchainValue(element, ToolchainOption::CompilerVariant, configuration) == QLatin1String("gcc");
    const auto withProjectDirectory = [&](const QString &path) -> QString {
        if (!makeAbsolute || !QDir::isRelativePath(path))
            return path;
        return elementDirectory(enclosingProject(element)) + QLatin1Char('/') + path;
    };
    if (!gcc && optionValue(element, GccOption::LinkTimeOptimization, configuration) == QLatin1String("Yes")) {
        // A bitcode file, named as the object file with its own extension.
        MacroMap localMacros = buildMacros(element, configuration);
        localMacros.insert(QStringLiteral("OBJ"), QStringLiteral(".bc"));
        const QString name = propertyValue(element, baseProperty(QStringLiteral("build_object_file_name")),
                                           configuration);
        return withProjectDirectory(macros()->expand(localMacros, name, true, true));
    }
    QString headerName;
    if (precompiledHeaderOf(element, configuration, headerName) == element)
        return withProjectDirectory(headerName) + (gcc ? QStringLiteral(".gch") : QStringLiteral(".pch"));
    return GCCProjectSystem::outputFilePath(kind, element, configuration, makeAbsolute);
}

QString ZorvikGCCProjectSystem::moduleOutputFileName(ProjectElement *element, const QString &configuration)
{
    if (toolchainValue(element, ToolchainOption::CompilerVariant, configuration) == QLatin1String("gcc"))
        return GCCProjectSystem::moduleOutputFileName(element, configuration);
    // Only the trailing object extension: a directory named like it stays,
    // and a bitcode object main.bc gets main.bc.pcm.
    return withObjectSuffixReplaced(outputFilePath(OutputKind::CompileCpp, element, configuration, true),
                                    QStringLiteral(".pcm"));
}

bool ZorvikGCCProjectSystem::usesModuleMapper(ProjectElement *element, const QString &configuration)
{
    return useExternalGcc(element, configuration);
}
