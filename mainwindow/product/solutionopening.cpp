#include "mainwindow/product/solutionopening.h"

#include "editor/core/codeedit.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "support/path.h"

#include <QFileInfo>

namespace {

// The first file element, in tree order, whose name ends in ".c" and whose
// file is on disk: opening a missing one would only show a box.
ProjectElement *firstCSource(ProjectSystem &system, ProjectElement *element, const QString &configuration)
{
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->isKind(ProjectElement::File)
            && QFileInfo(child->fileName()).suffix().compare(QLatin1String("c"), Qt::CaseInsensitive) == 0
            && system.fileExists(child, configuration))
            return child;
        if (ProjectElement *found = firstCSource(system, child, configuration))
            return found;
    }
    return nullptr;
}

} // namespace

SolutionOpening loadSolutionFile(StudioWindow &window, const QString &path, QString &error)
{
    // A pipe, a device or a folder of the name is there but no solution
    // file: the user is told which, and nothing is opened.
    const QFileInfo file(path);
    if (!file.isFile()) {
        error = file.exists() ? QStringLiteral("%1: not a regular file").arg(path)
                              : QStringLiteral("%1: no such solution file").arg(path);
        return SolutionOpening::NoSuchFile;
    }
    // The load says whether it succeeded: a packaged solution loads the
    // file it was unpacked to, whose name is not the one given here.
    StudioSolution *solution = window.solution();
    const bool loaded = solution->openSolution(QFileInfo(path).absoluteFilePath(), true);
    ProjectSystem *system = window.projectSystem();
    if (!loaded || !system || !system->solution()) {
        const QString reason = solution->loadFailure();
        error = QStringLiteral("%1: the solution was not loaded").arg(path)
                + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
        return SolutionOpening::NotLoaded;
    }
    return SolutionOpening::Loaded;
}

CodeEdit *openFirstCSource(StudioWindow &window)
{
    ProjectSystem *system = window.projectSystem();
    const QString configuration = window.buildConfiguration();
    ProjectElement *file =
        system && system->solution() ? firstCSource(*system, system->solution(), configuration) : nullptr;
    if (!file)
        return nullptr;
    const QString path = system->absolutePath(file, configuration);
    CodeEdit *editor = window.openTextFile(Path(path), Edit::Writable);
    if (editor)
        window.revealGroup(window.editLeftGroup());
    return editor;
}
