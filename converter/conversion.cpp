#include "converter/conversion.h"

#include "converter/converteroptions.h"
#include "converter/eclipseimporter.h"
#include "converter/iarimporter.h"
#include "converter/uvisionimporter.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "support/hexception.h"

namespace {

void convertOne(WorkspaceImporter importer, ProjectSystem *projectSystem, const QString &input)
{
    ProjectElement *solution = importer(projectSystem, input);
    if (converterOptions().expandTemplates) {
        // Expansion reloads the solution from its file: save it first, then
        // go on with the reloaded, expanded tree.
        writeSolution(projectSystem, solution);
        projectSystem->expandTemplatedProjects(projectSystem->solutionFileName(), nullptr, nullptr, nullptr, false);
        solution = projectSystem->solution();
    }
    writeSolution(projectSystem, solution);
    projectSystem->takeSolution(); // the solution of this input is done with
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

void writeSolution(ProjectSystem *projectSystem, ProjectElement *solution)
{
    if (!projectSystem->saveSolution(solution, false)) {
        solution->resolvePaths(commonConfiguration);
        throw HException(QString(QStringLiteral("couldn't write ") + solution->resolvedPath().filePath()).toStdString());
    }
}

void convertInputs(const CommandLine &commandLine, ProjectSystem *projectSystem)
{
    const WorkspaceImporter importer = importerFor(commandLine.command);
    if (commandLine.command == CommandLine::Eclipse && commandLine.inputs.isEmpty()) {
        // The workspace in the current directory; templates are not expanded here.
        writeSolution(projectSystem, importer(projectSystem, QString()));
        return;
    }
    for (const QString &input : commandLine.inputs)
        convertOne(importer, projectSystem, input);
}
