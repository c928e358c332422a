#pragma once

// A GuiHost for the Project window's tests, pictures and benchmark: it
// answers a project system of the caller's and a build configuration, and
// installs itself while it lives.

#include "support/gui/guihost.h"

#include <QIcon>
#include <QString>

namespace projectwindowtest {

class SolutionGuiHost : public GuiHost
{
public:
    ProjectSystem *system = nullptr;
    QString configuration = QStringLiteral("Debug");
    MacroTable *macros = nullptr;

    explicit SolutionGuiHost(ProjectSystem *projectSystem = nullptr) : system(projectSystem) { setGuiHost(this); }
    ~SolutionGuiHost() override { setGuiHost(nullptr); }
    QWidget *mainWindow() const override { return nullptr; }
    QIcon mainWindowIcon() const override { return QIcon(); }
    MacroTable *macroTable() const override { return macros; }
    ProjectSystem *projectSystem() const override { return system; }
    ProjectElement *activeProject() const override { return nullptr; }
    void closeActiveMenu() override {}
    void openLink(const QString &) override {}
    QString buildConfiguration() const override { return configuration; }
    void setBuildConfiguration(const QString &name) override { configuration = name; }
};

} // namespace projectwindowtest
