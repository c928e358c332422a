#pragma once

// A solution in a plain standard project system with one executable project
// "App", for target interfaces that read project values.

#include "projectsystems/standard/standardprojectsystem.h"
#include "settings/macros/macrotable.h"
#include "tests/standard/solutionbuilder.h"

struct StandardProjectFixture : SolutionBuilder
{
    MacroTable macros;
    StandardProjectSystem system{&macros, QString(), QStringList(), false, QString()};
    ProjectElement *app = nullptr;

    StandardProjectFixture()
    {
        start(system);
        app = project(QStringLiteral("App"), QStringLiteral("Executable"));
    }
};
