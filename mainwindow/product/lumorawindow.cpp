#include "mainwindow/product/lumorawindow.h"

#include "converter/myprojectsystem.h"
#include "editor/core/codeedit.h"
#include "mainwindow/product/solutionopening.h"
#include "projectexplorer/core/projectwindowinterface.h"

#include <memory>

LumoraWindow::LumoraWindow(MacroTable *macros, const QString &projectTemplatesFile)
        : StudioWindow(macros, projectTemplatesFile),
          m_system(std::make_unique<MyProjectSystem>(macros, projectTemplatesFile))
{
    setProjectSystem(m_system.get());
}

LumoraWindow::~LumoraWindow()
{
    // The solution refers to the project system: it goes first, and the
    // Project window's rows, which point into it, before it.
    if (ProjectWindowInterface *projects = projectWindow())
        projects->closeSolution(m_system.get());
    else
        m_system->closeSolution();
}

bool LumoraWindow::loadSolutionFile(const QString &path, QString &error)
{
    return ::loadSolutionFile(*this, path, error);
}

CodeEdit *LumoraWindow::openFirstCSource()
{
    m_editor = ::openFirstCSource(*this);
    return m_editor;
}
