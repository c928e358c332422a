#pragma once

#include "converter/commandline.h"

#include <functional>

class ProjectElement;
class ProjectSystem;
struct ConverterOptions;
struct ImportContext;

// One importer: converts the workspace at the path (relative paths lead from
// the context's base directory; a null path: the base directory itself, for
// commands that allow it) into a new solution of the project system and
// returns it.
using WorkspaceImporter = ProjectElement *(*)(ProjectSystem *projectSystem, const QString &path,
                                              const ConverterOptions &options, ImportContext &context);

WorkspaceImporter importerFor(CommandLine::Command command);

// Converts every input of the command line in order, saving one solution
// file each (expanding templated projects first when asked) and closing it
// before the next. The first failure throws HException or SolutionLoadError;
// solutions saved before it stay.
void convertInputs(const CommandLine &commandLine, const ConverterOptions &options, ImportContext &context,
                   ProjectSystem *projectSystem);

// Writes the solution to its file; throws HException "couldn't write <path>"
// when it was not written (nothing then replaces the file). The projects
// `addProject` adds while it is written follow those it holds, each freed
// once written (ProjectSystem::saveSolution); a failure it throws leaves the
// file as it was too. The message names `shownPath` when given.
void writeSolution(ProjectSystem *projectSystem, ProjectElement *solution,
                   const std::function<ProjectElement *()> &addProject = {}, const QString &shownPath = {});
