#include "mainwindow/product/lumorawindow.h"

#include "converter/myprojectsystem.h"
#include "editor/core/codeedit.h"
#include "mainwindow/framework/docking/pagestate.h"
#include "mainwindow/framework/docking/windowgroup.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "project/projectelement.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "support/path.h"

#include <QFileInfo>

#include <memory>

namespace {

// The first file element, in tree order, whose name ends in ".c".
ProjectElement *firstCSource(ProjectElement *element)
{
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->isKind(ProjectElement::File)
            && QFileInfo(child->fileName()).suffix().compare(QLatin1String("c"), Qt::CaseInsensitive) == 0)
            return child;
        if (ProjectElement *found = firstCSource(child))
            return found;
    }
    return nullptr;
}

} // namespace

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
    if (!QFileInfo(path).isFile()) {
        error = QStringLiteral("%1: no such solution file").arg(path);
        return false;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    solution()->openSolution(absolute, true);
    if (solutionFileName() != absolute || !m_system->solution()) {
        error = QStringLiteral("%1: the solution could not be read").arg(path);
        return false;
    }
    return true;
}

CodeEdit *LumoraWindow::openFirstCSource()
{
    ProjectElement *file = m_system->solution() ? firstCSource(m_system->solution()) : nullptr;
    if (!file)
        return nullptr;
    file->resolvePaths(QString());
    const QString path = file->resolvedPath().absoluteFilePath();
    m_editor = openTextFile(Path(path), Edit::Writable);
    if (m_editor)
        revealGroup(editLeftGroup());
    return m_editor;
}
