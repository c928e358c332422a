#include "converter/conversion.h"

#include "converter/converteroptions.h"
#include "converter/eclipseimporter.h"
#include "converter/iarimporter.h"
#include "converter/importcontext.h"
#include "converter/uvisionimporter.h"
#include "converter/workspaceutilities.h"
#include "project/projectelement.h"
#include "project/projectadditions.h"
#include "project/projectsystem.h"
#include "support/hexception.h"

namespace {

// The uVision and Eclipse importers make the solution one project at a
// time while it is written: a large workspace's file list is never held
// whole.
template <typename Import>
ProjectElement *importWhileWriting(ProjectSystem *projectSystem, const QString &input,
                                   const ConverterOptions &options, ImportContext &context)
{
    Import import(projectSystem, input, options, context);
    writeSolution(projectSystem, import.solution(), [&import] { return import.importNext(); });
    return import.solution();
}

bool writesWhileImporting(CommandLine::Command command)
{
    return command == CommandLine::UVision || command == CommandLine::Eclipse;
}

ProjectElement *importAndWrite(CommandLine::Command command, ProjectSystem *projectSystem, const QString &input,
                               const ConverterOptions &options, ImportContext &context)
{
    if (command == CommandLine::UVision)
        return importWhileWriting<UvSolutionImport>(projectSystem, input, options, context);
    return importWhileWriting<EclipseSolutionImport>(projectSystem, input, options, context);
}

void convertOne(CommandLine::Command command, const ConverterOptions &options, ImportContext &context,
                ProjectSystem *projectSystem, const QString &input)
{
    const bool written = writesWhileImporting(command);
    ProjectElement *solution = nullptr;
    {
        // The solution's indexes are made once, after the last project.
        const ProjectAdditions additions(*projectSystem);
        solution = written ? importAndWrite(command, projectSystem, input, options, context)
                           : importerFor(command)(projectSystem, input, options, context);
    }
    if (options.expandTemplates) {
        // Expansion reloads the solution from its file: save it first, then
        // go on with the reloaded, expanded tree.
        if (!written)
            writeSolution(projectSystem, solution);
        projectSystem->expandTemplatedProjects(projectSystem->solutionFileName(), nullptr, nullptr, nullptr, false);
        solution = projectSystem->solution();
    }
    if (!written || options.expandTemplates)
        writeSolution(projectSystem, solution);
    // Closed, not just dropped: the change log and the project system's
    // indexes point into the tree.
    projectSystem->closeSolution();
}

} // namespace

WorkspaceImporter importerFor(CommandLine::Command command)
{
    switch (command) {
    case CommandLine::UVision:
        return importUVisionWorkspace;
    case CommandLine::Eclipse:
        return importEclipseWorkspace;
    case CommandLine::Iar:
        return importIarWorkspace;
    case CommandLine::NoCommand:
        break;
    }
    throw HException("no command");
}

void writeSolution(ProjectSystem *projectSystem, ProjectElement *solution,
                   const std::function<ProjectElement *()> &addProject)
{
    QString reason;
    if (!projectSystem->saveSolution(solution, false, &reason, addProject)) {
        solution->resolvePaths(commonConfiguration);
        // The writer's reason names the step and the system's answer
        // ("cannot create a file beside ...: Permission denied").
        const QString because = reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + QLatin1Char(')');
        throw HException(QStringLiteral("couldn't write ") + solution->resolvedPath().filePath() + because);
    }
}

void convertInputs(const CommandLine &commandLine, const ConverterOptions &options, ImportContext &context,
                   ProjectSystem *projectSystem)
{
    importerFor(commandLine.command); // "no command" fails before any input is read
    const bool directories = commandLine.command == CommandLine::Eclipse;
    if (directories && commandLine.inputs.isEmpty()) {
        // The workspace in the base directory; templates are not expanded here.
        checkInputPath(QString(), context.baseDirectory, true);
        {
            const ProjectAdditions additions(*projectSystem);
            importAndWrite(commandLine.command, projectSystem, QString(), options, context);
        }
        projectSystem->closeSolution();
        return;
    }
    for (const QString &input : commandLine.inputs) {
        checkInputPath(input, context.baseDirectory, directories);
        convertOne(commandLine.command, options, context, projectSystem, input);
    }
}
