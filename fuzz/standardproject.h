#pragma once

// Executable project P of a solution, both in a temporary directory of
// their own, in a standard project system: what the fuzz targets of the
// project system's file readers write their input into.

#include "projectsystems/standard/standardprojectsystem.h"

#include "project/projectelement.h"
#include "settings/macros/macrotable.h"

#include <QTemporaryDir>

#include <memory>

struct FuzzStandardProject
{
    QTemporaryDir directory;
    MacroTable macros;
    StandardProjectSystem system;
    ProjectElement *project = nullptr;
    // P's configuration "Common", for its settings.
    ProjectElement *settings = nullptr;

    explicit FuzzStandardProject(bool dependencyCache)
        : system(&macros, QString(), QStringList(), dependencyCache, QString())
    {
        auto root = system.createElement(QStringLiteral("solution"));
        root->setDisplayName(QStringLiteral("S"));
        root->setResolvedPath(directory.filePath(QStringLiteral("s.kwp")));
        ProjectElement *solution = root.get();
        system.setSolution(std::move(root));
        auto created = system.createElement(QStringLiteral("project"));
        created->setDisplayName(QStringLiteral("P"));
        project = solution->appendChild(std::move(created));
        settings = system.createConfiguration(project, QStringLiteral("Common"), ProjectSystem::PublicConfiguration);
        settings->setAttribute(QStringLiteral("project_directory"), directory.path());
        settings->setAttribute(QStringLiteral("project_type"), QStringLiteral("Executable"));
    }
};
