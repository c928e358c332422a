#include "converter/conversion.h"

#include "converter/converteroptions.h"
#include "converter/eclipseimporter.h"
#include "converter/iarimporter.h"
#include "converter/uvisionimporter.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "support/hexception.h"

namespace {

// Templated projects are expanded by the project-template machinery, which
// this build does not contain yet: a solution without templated projects
// needs nothing, one with them cannot be converted as asked.
void expandTemplatedProjects(ProjectSystem *projectSystem)
{
    ProjectElement *solution = projectSystem->solution();
    const QList<ProjectElement *> &elements = projectSystem->solutionElements();
    for (ProjectElement *element : elements) {
        if (element != solution && element->isKind(ProjectElement::Project)
            && !element->attribute(QStringLiteral("template_name")).isEmpty())
            throw HException("-expand-templates: project template expansion is not available in this build");
    }
}

void convertOne(WorkspaceImporter importer, ProjectSystem *projectSystem, const QString &input)
{
    ProjectElement *solution = importer(projectSystem, input);
    if (converterOptions().expandTemplates) {
        writeSolution(projectSystem, solution);
        projectSystem->refreshSolution();
        expandTemplatedProjects(projectSystem);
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
        solution->resolvePaths(QStringLiteral("Common"));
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
