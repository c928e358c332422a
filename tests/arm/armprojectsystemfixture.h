#pragma once

// An ARM project system with a solution in memory, and helpers to set and
// read properties by key through it.

#include "project/projectelement.h"
#include "project/propertyclass.h"
#include "projectsystems/arm/armprojectsystem.h"
#include "settings/macros/macrotable.h"

#include <QString>

#include <memory>

struct ARMTree
{
    MacroTable macros;
    std::unique_ptr<ARMProjectSystem> system;
    ProjectElement *solution = nullptr;
    const QString configuration = QStringLiteral("Debug");

    ARMTree()
    {
        system = std::make_unique<ARMProjectSystem>(&macros, QString(), QStringList(), 0);
        auto root = system->createElement(QStringLiteral("solution"));
        root->setDisplayName(QStringLiteral("S"));
        root->setResolvedPath(QStringLiteral("/w/s.kwp"));
        solution = root.get();
        system->setSolution(std::move(root));
    }

    ARMPlatformProjectSystem &part() { return *system->armPlatform(); }
    const PropertyClass *definition(ARMPlatformProjectSystem::Definition which)
    {
        return part().definition(which);
    }
    const PropertyClass *byKey(const QString &key) { return system->findPropertyClass(key); }

    ProjectElement *project(const QString &name, const QString &type)
    {
        auto element = system->createElement(QStringLiteral("project"));
        element->setDisplayName(name);
        ProjectElement *project = solution->appendChild(std::move(element));
        set(project, QStringLiteral("project_directory"), name);
        set(project, QStringLiteral("project_type"), type);
        return project;
    }

    // Through the project system's setter, in the test configuration.
    void set(ProjectElement *element, const QString &key, const QString &value)
    {
        const PropertyClass *definition = byKey(key);
        Q_ASSERT_X(definition, "ARMTree::set", qPrintable(key));
        system->setPropertyValue(element, definition, configuration, value);
    }
    void set(ProjectElement *element, ARMPlatformProjectSystem::Definition which, const QString &value)
    {
        system->setPropertyValue(element, definition(which), configuration, value);
    }
    QString value(ProjectElement *element, const QString &key)
    {
        return system->propertyValue(element, byKey(key), configuration);
    }
};
