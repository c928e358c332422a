#pragma once

// An in-memory solution for the standard project system tests: solution
// /w/s.kwp with projects in /w/<name>, and helpers that add folders, files
// and comments and set values in "Common".

#include "project/projectelement.h"
#include "projectsystems/standard/standardprojectsystem.h"
#include "tests/standard/solutionbuilder.h"
#include "settings/macros/macrotable.h"
#include "support/xmldocument.h"

#include <memory>

// A macro table whose StudioDir is set before the project system sees it.
struct StudioMacros : MacroTable
{
    explicit StudioMacros(const QString &studioDir)
    {
        if (!studioDir.isEmpty())
            setSystemMacro(QStringLiteral("StudioDir"), studioDir);
    }
};

struct StandardTree : SolutionBuilder
{
    StudioMacros macros;
    StandardProjectSystem system;

    explicit StandardTree(const QString &genericOptionsFile = QString(), const QString &studioDir = QString())
        : macros(studioDir), system(&macros, QString(), QStringList(), false, genericOptionsFile)
    {
        start(system);
    }

    void comment(ProjectElement *parent)
    {
        parent->appendChild(std::make_unique<XMLComment>(QByteArray("a note")));
    }
};
