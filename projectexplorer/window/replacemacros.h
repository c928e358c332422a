#pragma once

// The replace macros of "Environment/Project Explorer/Filename Replace
// Macros" with their global values (else system values), in list order,
// and the directory of the project at or above an element ("" for none).

#include "projectexplorer/core/projectwindownames.h"

class ProjectElement;

QList<ReplaceMacro> replaceMacros();
QString projectDirectoryOf(ProjectElement *element);
