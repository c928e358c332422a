#pragma once

#include <QString>

class CodeEdit;
class StudioWindow;

// How a solution file's load ended: loaded; read but not loaded (a
// template not found, the template chooser cancelled, a project refused:
// the load's report named the reason in the Output window); not there,
// or no regular file (a pipe, a device, a folder).
enum class SolutionOpening { Loaded, NotLoaded, NoSuchFile };

// Loads the solution file into the window as the Open Solution command
// does; unless it loaded, `error` names the file and why.
SolutionOpening loadSolutionFile(StudioWindow &window, const QString &path, QString &error);
// Opens the first C source file (in tree order) of the window's solution
// that is on disk, in the main editor area; null when there is none or it
// cannot be read.
CodeEdit *openFirstCSource(StudioWindow &window);
