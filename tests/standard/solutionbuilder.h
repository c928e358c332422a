#pragma once

// Builds an in-memory solution, /w/s.kwp with projects in /w/<name>, in any
// project system: the tree helpers the project-system test fixtures share.

#include "project/projectelement.h"
#include "project/projectsystem.h"

#include <memory>

class SolutionBuilder
{
public:
    ProjectElement *solution = nullptr;

    ProjectElement *add(ProjectElement *parent, const QString &elementName, const QString &name = QString())
    {
        auto element = m_system->createElement(elementName);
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

    // A value in a configuration of owner, created when missing; "Common" is
    // the one every configuration inherits.
    void set(ProjectElement *owner, const QString &key, const QString &value,
             const QString &configurationName = QStringLiteral("Common"))
    {
        ProjectElement *configuration = owner->configuration(configurationName);
        if (!configuration)
            configuration = m_system->createConfiguration(owner, configurationName, ProjectSystem::PublicConfiguration);
        configuration->setAttribute(key, value);
    }

protected:
    // Gives system the solution root; called once the fixture's system exists.
    void start(ProjectSystem &system)
    {
        m_system = &system;
        auto root = system.createElement(QStringLiteral("solution"));
        root->setDisplayName(QStringLiteral("S"));
        root->setResolvedPath(QStringLiteral("/w/s.kwp"));
        solution = root.get();
        system.setSolution(std::move(root));
    }

private:
    ProjectSystem *m_system = nullptr;
};
