// The Project window's solution file commands: Save As, packaging the
// solution with its files, linking another solution file into it, and the
// load of a solution for the main window (unpacking a packaged one first,
// reporting a failed load at its source line).

#include "projectexplorer/window/projectwindow.h"

#include "projectexplorer/core/solutionpackages.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "projectexplorer/window/projectwindowprojectfilenotfounderrorhandler.h"
#include "projectexplorer/window/solutionloadreport.h"

#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/solutionfile.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/hexception.h"
#include "widgets/dialogs/filedialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

namespace {

// Splits start into the folder the dialog opens in and the name it proposes: an empty start or an
// existing directory is only a folder, anything else gives both. With "/w/board.kwr" that is no
// directory, the dialog opens in "/w" and proposes "board.kwr". Callers take an empty result as a
// cancelled choice.
QString askFileName(QWidget *parent, bool open, const QString &caption, const QString &start,
                    const QString &pattern, const QString &filterName)
{
    FileDialog dialog(parent);
    dialog.addFilter(pattern, filterName);
    dialog.setDefaultFilter(pattern);
    const QFileInfo startInfo(start);
    const bool isDirectory = start.isEmpty() || startInfo.isDir();
    return dialog.getFileName(open, isDirectory ? start : startInfo.absolutePath(),
                              isDirectory ? QString() : startInfo.fileName(), caption, QString());
}

} // namespace

// Works without a current row too: the lookup is then given null, and when it finds nothing the
// window's own solution is taken. The result can still be null, so each command tests it before
// use.
ProjectElement *ProjectWindow::currentSolutionElement() const
{
    ProjectItem *item = currentElementItem();
    ProjectElement *element = solutionElement(item ? item->element() : nullptr);
    return element ? element : solution();
}

void ProjectWindow::saveProjectFileAs()
{
    ProjectElement *element = currentSolutionElement();
    ProjectSystem *system = element ? element->projectSystem() : nullptr;
    if (!system)
        return;
    // resolvedPath() is read just below for the start folder, so the paths are resolved for the
    // current build configuration first.
    element->resolvePaths(buildConfiguration());
    QString name = askFileName(this, false, QStringLiteral("Save Solution As"),
                               QFileInfo(element->resolvedPath().toString()).absolutePath(), QStringLiteral("*.kwp"),
                               QStringLiteral("Solution Files"));
    if (name.isEmpty())
        return;
    // A name typed without the suffix gets it here: "board" becomes "board.kwp" and "board.v2"
    // becomes "board.v2.kwp".
    if (!name.endsWith(QLatin1String(".kwp")))
        name += QLatin1String(".kwp");
    // Written beside the chosen name and renamed over it: an existing file
    // stays whole until the new one is complete, and a failed write opens
    // nothing.
    bool saved = false;
    // A failure comes back in two ways, as false with a text in reason or as an exception. Both
    // are brought to the same pair of values, so that one message below serves them.
    QString reason;
    try {
        saved = system->saveSolutionCopy(element, name, false, &reason);
    } catch (const HException &error) {
        saved = false;
        reason = error.text();
    }
    if (!saved) {
        Q_EMIT message(QStringLiteral("Cannot save %1").arg(name)
                       + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
        return;
    }
    // Reached only after a successful save; the host then opens the copy under its new name.
    projectExplorerHost()->openSolution(name);
}

void ProjectWindow::packageSolution()
{
    ProjectElement *element = currentSolutionElement();
    if (!element)
        return;
    element->resolvePaths(buildConfiguration());
    const QFileInfo file(element->resolvedPath().toString());
    // completeBaseName() drops only the last suffix, so "/w/board.v2.kwp" proposes
    // "/w/board.v2.kwr" in the same folder.
    const QString proposed = file.absolutePath() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral(".kwr");
    const QString name = askFileName(this, false, QStringLiteral("Save Package Solution As"), proposed,
                                     QStringLiteral("*.kwr"), QStringLiteral("Packaged Solution Files"));
    if (name.isEmpty())
        return;
    // Filled while the file list is collected; these files do not stop the packaging and are named
    // to the user once the package is written.
    QStringList outside;
    const QList<QPair<QString, QString>> files = solutionPackageFiles(element, &outside);
    try {
        solutionPackageArchives().write(name, files);
    } catch (const HException &error) {
        StudioMessageBox::message(StudioMessageBox::Critical, this, QString(),
                                  QStringLiteral("Can't package solution"), error.text(), StudioDialog::Ok);
        // Leaves before the warning about left-out files, which would make no sense without a
        // package.
        return;
    }
    if (!outside.isEmpty())
        StudioMessageBox::message(StudioMessageBox::Warning, this, QString(),
                                  QStringLiteral("Files left out of the package"),
                                  QStringLiteral("These files lie outside the solution's directory and were left "
                                                 "out of the package:\n\n")
                                      + outside.join(QLatin1Char('\n')),
                                  StudioDialog::Ok);
}

void ProjectWindow::importSolution()
{
    ProjectElement *element = currentSolutionElement();
    ProjectSystem *system = element ? element->projectSystem() : nullptr;
    if (!system)
        return;
    QString directory;
    // The start folder from the settings is the fallback; a solution that has a row in the tree
    // replaces it with its own folder below.
    if (EnvironmentPropertyValue *setting = environmentSetting(QStringLiteral("Environment/General/Solution Directory")))
        directory = setting->propertyValue();
    if (itemOf(element)) {
        element->resolvePaths(buildConfiguration());
        directory = QFileInfo(element->resolvedPath().toString()).absolutePath();
    }
    const QString name = askFileName(this, true, QStringLiteral("Insert Link To Existing Solution"), directory,
                                     QStringLiteral("*.kwp"), QStringLiteral("Solution Files"));
    if (name.isEmpty())
        return;
    ProjectWindowProjectFileNotFoundErrorHandler handler;
    try {
        // A null result builds no rows but still leads to the reload. The new rows go under the
        // row of the solution that receives the link, without progress reporting.
        ProjectElement *linked = system->linkSolution(element, name, &handler, nullptr);
        int counter = 0;
        if (linked)
            buildTree(linked, itemOf(element), nullptr, 0, counter);
        // The reload waits for the event loop, so it does not run inside this command while the
        // linked element and its rows are in use. With the window as context, it is dropped if the
        // window is destroyed first.
        QTimer::singleShot(0, this, [] { projectExplorerHost()->reloadProject(); });
    } catch (const SolutionLoadError &error) {
        SolutionLoadReport(this).reportLink(error);
    }
}
