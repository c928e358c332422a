#pragma once

// An in-memory solution tree for the model tests: a project system that
// adds no tool macros, and helpers that build elements and set values.

#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "tests/project/minimalprojectsystem.h"
#include "project/propertyclass.h"
#include "settings/macros/macrotable.h"

#include <memory>

class TestProjectSystem : public MinimalProjectSystem
{
public:
    using MinimalProjectSystem::MinimalProjectSystem;

    // Tool macros go in after the group macros and before the directories.
    MacroMap toolMacros;
    void addToolMacros(ProjectElement *, const QString &, MacroMap &macros) override
    {
        for (auto it = toolMacros.cbegin(); it != toolMacros.cend(); ++it) {
            if (!macros.contains(it.key()))
                macros.insert(it.key(), it.value());
        }
    }

    // Configurations whose elements carry "accepted" pass the project test
    // (the element may be null: the configuration is missing).
    bool hasRegisteredPropertiesOnly(ProjectElement *configuration) override
    {
        return configuration && configuration->hasAttribute(QStringLiteral("accepted"));
    }

    int initialised = 0;
    void initialiseConfiguration(ProjectElement *configuration) override
    {
        ++initialised;
        configuration->setAttribute(QStringLiteral("initialised"), QStringLiteral("Yes"));
    }

    QString extension;
    QString objectFileExtension(ProjectElement *, const QString &) override { return extension; }
};

// The tree over a project system of the test's choice (TestProjectSystem or
// a class derived from it).
template<typename System>
struct BasicSolutionTree
{
    MacroTable macros;
    System system{&macros};
    ProjectElement *solution = nullptr;

    explicit BasicSolutionTree(const QString &solutionPath = QStringLiteral("/w/s.kwp"))
    {
        auto root = system.createElement(QStringLiteral("solution"));
        root->setDisplayName(QStringLiteral("S"));
        root->setResolvedPath(solutionPath);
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

    ProjectElement *configuration(ProjectElement *owner, const QString &name)
    {
        ProjectElement *found = owner->configuration(name);
        return found ? found : system.createConfiguration(owner, name, ProjectSystem::PublicConfiguration);
    }

    void set(ProjectElement *owner, const QString &configurationName, const QString &key, const QString &value)
    {
        configuration(owner, configurationName)->setAttribute(key, value);
    }

    void inherit(const QString &configurationName, const QString &list, ProjectElement *on = nullptr)
    {
        ProjectElement *owner = on ? on : solution;
        set(owner, configurationName, QStringLiteral("inherited_configurations"), list);
        owner->updateInheritedConfigurations();
    }
};

using SolutionTree = BasicSolutionTree<TestProjectSystem>;

inline std::unique_ptr<PropertyClass> testDefinition(const QString &key, PropertyClass::Type type,
                                                     const QString &defaultValue = QString())
{
    return std::make_unique<PropertyClass>(key, type, QStringLiteral("General"), QStringLiteral("Test"),
                                           QStringLiteral("Test"), QStringLiteral("A test property."),
                                           defaultValue, 0);
}

// Property definitions travel through data tables and signal spies.
Q_DECLARE_METATYPE(const PropertyClass *)
