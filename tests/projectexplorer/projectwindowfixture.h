#pragma once

// A Project window against test hosts: a GuiHost that answers the solution
// tree's project system and a build configuration, and a Project-window
// host that keeps a small command table (with keys) and records what the
// window asks of the main window.

#include "projectexplorer/window/projectexplorerhost.h"
#include "projectexplorer/window/projectwindow.h"
#include "tests/projectexplorer/solutionguihost.h"
#include "tests/projectexplorer/projecttreefixture.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QWidget>

namespace projectwindowtest {

using TestGuiHost = SolutionGuiHost;

class TestProjectExplorerHost : public ProjectExplorerHost
{
public:
    // Commands of the main window the tests look at, with a key each where
    // the main window binds one.
    QHash<QString, QAction *> commands;
    QWidget owner;
    QStringList opened;
    QList<ProjectElement *> activeProjects;
    ProjectElement *toolsElement = nullptr;
    int propertyLoads = 0;
    QString shownTitle;
    QString shownConfiguration;
    QStringList selectedProperties;
    int clears = 0;
    bool propertiesWindow = true;
    int mainState = 0;
    // The cleans asked for: "<element> <flags>".
    QStringList cleans;
    int stateRefreshes = 0;

    TestProjectExplorerHost()
    {
        int key = 0;
        for (const char *name :
             {"BuildCompile", "BuildBuildProject", "BuildRebuildProject", "BuildCleanProject", "BuildBuildSolution",
              "BuildRebuildSolution", "BuildCleanSolution", "BuildBatchBuildProject", "BuildBatchRebuildProject",
              "BuildBatchCleanProject", "BuildBatchBuildSolution", "BuildBatchRebuildSolution",
              "BuildBatchCleanSolution", "ProjectNewFolder", "ViewProperties", "ProjectExplorerDelete",
              "ProjectAddExistingItem", "ProjectAddNewFile", "EditCut", "EditCopy", "EditPaste", "EditRename",
              "EditDelete", "EditRemove", "EditUndo", "EditRedo", "DebugDownloadActive", "DebugVerifyActive"}) {
            auto *action = new QAction(QString::fromLatin1(name), &owner);
            action->setObjectName(QString::fromLatin1(name));
            if (QByteArray(name).startsWith("Build"))
                action->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key(Qt::Key_A + key++)));
            commands.insert(action->objectName(), action);
        }
        setProjectExplorerHost(this);
    }
    void addCommand(const QString &name, const QKeySequence &key)
    {
        auto *action = new QAction(name, &owner);
        action->setObjectName(name);
        action->setShortcut(key);
        commands.insert(name, action);
    }

    int state() const override { return mainState; }
    QAction *command(const QString &name) const override { return commands.value(name); }
    void activeProjectChanged(ProjectElement *project) override { activeProjects.append(project); }
    void setToolsElement(ProjectElement *element) override { toolsElement = element; }
    void openSolution(const QString &path) override { opened.append(path); }
    bool hasPropertiesWindow() const override { return propertiesWindow; }
    void showProjectProperties(const QString &title, ProjectElement *element, const QString &configuration,
                               PropertyValueList *values) override
    {
        ++propertyLoads;
        shownTitle = title;
        shownConfiguration = configuration;
        shownValues = values != nullptr;
        ProjectExplorerHost::showProjectProperties(title, element, configuration, values);
    }
    void selectProperty(const QString &name) override { selectedProperties.append(name); }
    void clearProjectProperties() override { ++clears; }
    bool shownValues = false;
    void refreshState() override { ++stateRefreshes; }
    void runClean(ProjectElement *element, const QString &, int flags) override
    {
        cleans.append(element->displayName() + QLatin1Char(' ') + QString::number(flags));
    }
};

// The hosts, the settings and a solution tree, in the order they must
// live: the window goes first.
template<typename System = TestProjectSystem>
struct BasicWindowFixture {
    projecttreetest::EnvironmentFixture *environment;
    BasicSolutionTree<System> tree;
    TestGuiHost gui;
    TestProjectExplorerHost host;
    std::unique_ptr<ProjectWindow> window;

    explicit BasicWindowFixture(projecttreetest::EnvironmentFixture *settings) : environment(settings)
    {
        gui.system = &tree.system;
    }
    ~BasicWindowFixture() { window.reset(); }
    ProjectWindow *make()
    {
        window = std::make_unique<ProjectWindow>(QStringLiteral("&Project Explorer"), QIcon(),
                                                 "ProjectExplorerWindow", nullptr, "$ide_project_explorer");
        return window.get();
    }
    // Rows for the whole solution.
    ProjectItem *build()
    {
        int counter = 0;
        return window->buildTree(tree.solution, nullptr, nullptr, 0, counter);
    }
};

using WindowFixture = BasicWindowFixture<>;

} // namespace projectwindowtest
