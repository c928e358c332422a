#pragma once

// A Project window for the property, flag and use-for commands: a host that
// also records status messages, package checks and the editor it was asked
// for, and a project system that defines the project properties those
// commands set (the target script's only when asked).

#include "tests/projectexplorer/projectwindowfixture.h"

#include "project/propertyclass.h"
#include "properties/propertyeditor.h"

#include <functional>
#include <vector>

namespace propertycommandstest {

using namespace projectwindowtest;

class RecordingHost : public TestProjectExplorerHost
{
public:
    QStringList messages;
    int packageChecks = 0;
    // The main window's own editor for a value; none when unset.
    std::function<std::unique_ptr<PropertyEditor>(PropertyValue *, QWidget *)> ownEditor;

    void showMessage(const QString &text) override { messages.append(text); }
    void checkPackageDependencies() override { ++packageChecks; }
    std::unique_ptr<PropertyEditor> createPropertyEditor(PropertyValue *value, QWidget *parent) override
    {
        return ownEditor ? ownEditor(value, parent) : nullptr;
    }
};

// The project properties of the use-for commands and a text property for
// editing, defined as a project system of the IDE defines them.
class LinkingProjectSystem : public TestProjectSystem
{
public:
    explicit LinkingProjectSystem(MacroTable *macros) : TestProjectSystem(macros)
    {
        define(QStringLiteral("link_use_linker_script_file"), PropertyClass::Boolean);
        for (const char *key : {"linker_section_placement_file", "linker_memory_map_file", "link_linker_script_file",
                                "debug_register_definition_file", "debug_threads_script"})
            define(QString::fromLatin1(key), PropertyClass::FileName);
        define(QStringLiteral("test_text"), PropertyClass::String);
    }
    void defineTargetScript() { define(QStringLiteral("target_script_file"), PropertyClass::FileName); }

private:
    void define(const QString &key, PropertyClass::Type type)
    {
        m_definitions.push_back(testDefinition(key, type));
        addPropertyClass(m_definitions.back().get());
    }
    std::vector<std::unique_ptr<PropertyClass>> m_definitions;
};

// The window, its hosts and a solution tree; the window goes first.
struct Fixture {
    BasicWindowFixture<LinkingProjectSystem> base;
    RecordingHost host;

    explicit Fixture(projecttreetest::EnvironmentFixture *settings) : base(settings) {}
    ~Fixture() { base.window.reset(); }
    ProjectWindow *make() { return base.make(); }
    ProjectItem *build() { return base.build(); }
    BasicSolutionTree<LinkingProjectSystem> &tree() { return base.tree; }
    ProjectSystem &system() { return base.tree.system; }
    ProjectElement *add(ProjectElement *parent, const QString &kind, const QString &name)
    {
        return base.tree.add(parent, kind, name);
    }
    ProjectElement *addFile(ProjectElement *parent, const QString &fileName)
    {
        ProjectElement *file = base.tree.add(parent, QStringLiteral("file"));
        file->setFileName(fileName);
        return file;
    }
    // The element's own value of the property in the configuration; a null
    // text when it sets none.
    QString own(ProjectElement *element, const QString &key, const QString &configuration)
    {
        return system().ownPropertyValue(element, system().findPropertyClass(key), configuration);
    }
};

} // namespace propertycommandstest
