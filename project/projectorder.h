#pragma once

// Searching the solution tree and putting projects in build order are
// members of ProjectSystem (projectsystem.h) and ProjectElement
// (projectelement.h: findProject, refersTo); their bodies live in
// projectorder.cpp.
#include "project/projectsystem.h"
