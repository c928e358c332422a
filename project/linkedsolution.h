#pragma once

// Linking one solution file into another: ProjectSystem::linkSolution
// (linkedsolution.cpp) reads the file with the solution reader and hangs it
// under a solution element as a nested solution with the linked mark; the
// writer keeps its contents in their own file. Failures are thrown as
// SolutionLoadError.

#include "project/solutionfile.h"

#include <QString>

// The message of a linked solution made for another target: "incompatible
// solution target (<target-kind name or code>)".
QString incompatibleTargetMessage(int targetCode);
