#pragma once

// An in-memory solution for the standard project system tests: solution
// /w/s.kwp with projects in /w/<name>, and helpers that add folders and
// files and set values in "Common".

#include "project/projectelement.h"
#include "projectsystems/standard/standardprojectsystem.h"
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

struct StandardTree
{
    StudioMacros macros;
    StandardProjectSystem system;
    ProjectElement *solution = nullptr;

    explicit StandardTree(const QString &genericOptionsFile = QString(), const QString &studioDir = QString())
        : macros(studioDir), system(&macros, QString(), QStringList(), false, genericOptionsFile)
    {
        auto root = system.createElement(QStringLiteral("solution"));
        root->setDisplayName(QStringLiteral("S"));
        root->setResolvedPath(QStringLiteral("/w/s.kwp"));
        solution = root.get();
        system.setSolution(std::move(root));
    }

    ProjectElement *add(ProjectElement *parent, const QString &elementName, const QString &name = QString())
    {
        auto element = system.createElement(elementName);
        if (!name.isEmpty())
            element->setDisplayName(name);
        return parent->appendChild(std::move(element));
    }

    ProjectElement *project(const QString &name, const QString &type)
    {
        ProjectElement *project = add(solution, QStringLiteral("project"), name);
        set(project, QStringLiteral("project_directory"), name);
        set(project, QStringLiteral("project_type"), type);
        return project;
    }

    ProjectElement *file(ProjectElement *parent, const QString &fileName)
    {
        ProjectElement *file = add(parent, QStringLiteral("file"));
        file->setFileName(fileName);
        return file;
    }

    void comment(ProjectElement *parent)
    {
        parent->appendChild(std::make_unique<XMLComment>(QByteArray("a note")));
    }

    void set(ProjectElement *owner, const QString &key, const QString &value,
             const QString &configurationName = QStringLiteral("Common"))
    {
        ProjectElement *configuration = owner->configuration(configurationName);
        if (!configuration)
            configuration = system.createConfiguration(owner, configurationName, ProjectSystem::PublicConfiguration);
        configuration->setAttribute(key, value);
    }
};
