#pragma once

#include <QString>

class ProjectElement;
class ProjectSystem;
struct ConverterOptions;
struct ImportContext;

// "iar2kwp": an IAR workspace becomes a solution of the same name beside it
// (target code 8). Every project file the workspace lists (a "project"
// element with a "path" child, anywhere in the file) must exist and be
// well-formed XML; nothing of the projects is carried over yet, so the
// solution holds no projects. Returns the project system's new solution.
// Throws HException for a workspace or project file that cannot be read.
// A relative path leads from the context's base directory; no option
// changes the result.
ProjectElement *importIarWorkspace(ProjectSystem *projectSystem, const QString &path,
                                   const ConverterOptions &options, ImportContext &context);

// A project path as the workspace writes it ("$WS_DIR$\app.ewp") as a file
// path: "$WS_DIR$" stands for the workspace's directory, '\' separates
// directories, and a relative path is relative to the workspace's directory.
QString iarProjectPath(const QString &text, const QString &workspaceDirectory);
