#pragma once

// The package dependencies of projects are members of ProjectSystem
// (projectsystem.h: packageDependencies, collectPackageDependencies,
// invalidatePackageLibraryGroups), their bodies in packagedependencies.cpp;
// the group entries they read are in propertyvaluegroup.h.
#include "project/projectsystem.h"
