#pragma once

// What the Project window gives the solution reader for a linked project
// file that is missing: the file is not looked for or made, so the load (or
// the link) fails with the reader's own error, which the window reports.

#include "project/solutionfile.h"

class ProjectWindowProjectFileNotFoundErrorHandler : public ProjectFileNotFoundErrorHandler
{
public:
    bool fileNotFound(const QString &) override { return false; }
};
