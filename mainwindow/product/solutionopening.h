#pragma once

#include <QString>

class CodeEdit;
class StudioWindow;

// Loads the solution file into the window as the Open Solution command
// does; false (with `error` set) when it is not loaded.
bool loadSolutionFile(StudioWindow &window, const QString &path, QString &error);
// Opens the first C source file (in tree order) of the window's solution
// that is on disk, in the main editor area; null when there is none or it
// cannot be read.
CodeEdit *openFirstCSource(StudioWindow &window);
