#pragma once

#include "converter/commandline.h"

class ProjectElement;
class ProjectSystem;

// One importer: converts the workspace at the path (a null path: the
// current directory, for commands that allow it) into a new solution of the
// project system and returns it.
using WorkspaceImporter = ProjectElement *(*)(ProjectSystem *projectSystem, const QString &path);

WorkspaceImporter importerFor(CommandLine::Command command);

// Converts every input of the command line in order, saving one solution
// file each (expanding templated projects first when asked). The first
// failure throws HException or SolutionLoadError; solutions saved before it
// stay.
void convertInputs(const CommandLine &commandLine, ProjectSystem *projectSystem);

// Writes the solution to its file; throws HException "couldn't write <path>"
// when it was not written (nothing then replaces the file).
void writeSolution(ProjectSystem *projectSystem, ProjectElement *solution);
