// The Project window's side of opening and closing a solution for the main
// window: the tree is built when a solution has been read and emptied
// before the project system lets the elements go; the active project is
// chosen after the load or as a session names it.

#include "projectexplorer/window/projectwindow.h"

#include "projectexplorer/tree/projectexplorersettings.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "projectexplorer/window/projecttemplatechooser.h"
#include "projectexplorer/window/projectwindowprojectfilenotfounderrorhandler.h"
#include "projectexplorer/window/solutionloadreport.h"
#include "projectexplorer/window/solutionunpacking.h"
#include "projectexplorer/core/solutionpackages.h"
#include "project/solutionfile.h"

#include "project/projectelement.h"
#include "project/projectsystem.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidgetItemIterator>

namespace {

// The wait cursor for the load, restored on every way out.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { restore(); }
    void restore() const
    {
        if (m_set) {
            m_set = false;
            QApplication::restoreOverrideCursor();
        }
    }

private:
    mutable bool m_set = true;
};

} // namespace

QString ProjectWindow::dockSite(const QString &perspective) const
{
    const bool raised = perspective == QLatin1String("Standard") || perspective == QLatin1String("Properties");
    return raised ? QStringLiteral("^DockRightTop") : QStringLiteral("DockRightTop");
}

bool ProjectWindow::loadSolution(ProjectSystem *system, const QString &path, ProjectLoadProgressInterface *progress,
                                 bool clearBuildLog)
{
    // A window that still shows an earlier solution lets its rows go first:
    // they point into the elements the load replaces.
    clearTree();
    m_state.loadedFileName.clear();
    if (!system)
        return false;
    QString fileName = path;
    if (solutionPackageArchives().isPackageArchive(fileName) && !SolutionUnpacking(this).unpack(fileName))
        return false;
    m_state.loadedFileName = fileName;
    ProjectWindowProjectFileNotFoundErrorHandler files;
    ProjectWindowTemplateNotFoundErrorHandler templates(this);
    const WaitCursor waiting;
    try {
        ProjectExplorerHost *host = projectExplorerHost();
        if (clearBuildLog)
            host->clearAndShowBuildLog();
        host->prepareSolutionTarget(fileName);
        // Without template files of the installation there is nothing to
        // expand with: templated projects are read as they are written.
        if (system->projectTemplatesFiles().isEmpty())
            ProjectWindowInterface::loadSolution(system, fileName, progress, clearBuildLog);
        else
            system->expandTemplatedProjects(QFileInfo(fileName).absoluteFilePath(), &files, &templates, progress,
                                            ProjectExplorerSettings::flag("Check Solution Target"));
    } catch (const SolutionLoadError &error) {
        waiting.restore();
        SolutionLoadReport(this).reportLoad(error, progress ? progress->messages() : QStringList(), fileName);
        // The main window still holds the project system: it is emptied,
        // not deleted, under the caller's feet.
        system->closeSolution();
        return false;
    }
    ProjectElement *root = system->solution();
    if (!root)
        return false;
    {
        const QSignalBlocker blocked(m_listView);
        m_listView->setSorting(-1);
        int counter = 0;
        buildTree(root, nullptr, progress, countProjects(root), counter);
        m_listView->setSorting(0, true);
    }
    // The device-tree files the solution names; a missing attribute keeps
    // the value from before.
    const struct {
        const char *attribute;
        QString ProjectWindowState::*member;
    } deviceTreeFiles[] = {{"dts_compiled_file_name", &ProjectWindowState::dtsCompiledFileName},
                           {"dts_overlay_file_name", &ProjectWindowState::dtsOverlayFileName},
                           {"dts_folder", &ProjectWindowState::dtsFolder}};
    for (const auto &file : deviceTreeFiles) {
        const QString name = QString::fromLatin1(file.attribute);
        if (root->hasAttribute(name))
            m_state.*file.member = root->attribute(name);
    }
    loadCMakeLists();
    m_state.ignoredExternalChanges.clear();
    m_state.solutionLoadedAt = QDateTime::currentDateTime();
    m_state.buildConfigurationName = QStringLiteral("Common");
    QTimer::singleShot(0, this, [this] { refresh(false); });
    return true;
}

// The main window closes its solution through the window's one way back to
// its empty state.
void ProjectWindow::closeSolution(ProjectSystem *system)
{
    clearClosing(system);
}

void ProjectWindow::clearTree()
{
    m_queues.clear();
    clearItemProperties();
    // Each row's destructor takes itself out of the queues and the tables;
    // the rows going one by one are no current-row changes.
    {
        const QSignalBlocker blocked(m_listView);
        m_listView->clear();
    }
    cancelNameFiltering();
    m_activeProjectItem = nullptr;
    // No entry names a project of the solution that went.
    setActiveProjectItem(nullptr);
    m_elementItems.clear();
    m_state.rowsWaiting = 0;
    projectExplorerHost()->setToolsElement(nullptr);
}

void ProjectWindow::expandActiveProject(ProjectSystem *)
{
    if (m_activeProjectItem) {
        m_activeProjectItem->setExpanded(true);
        return;
    }
    auto *selected = dynamic_cast<ProjectItem *>(m_listView->currentItem());
    if (selected && selected->isProject() && selected->isSelected()) {
        setActiveProjectItem(selected);
        selected->setExpanded(true);
        return;
    }
    if (ProjectItem *first = findItemOfKind(dynamic_cast<ProjectItem *>(m_listView->topLevelItem(0)),
                                            ProjectItem::Project)) {
        setActiveProjectItem(first);
        first->setExpanded(true);
    }
}

void ProjectWindow::selectActiveProject(const QString &project, const QString &)
{
    // In tree order, closed branches too: the first project of that name.
    m_listView->makeRows(ProjectItem::Project);
    for (QTreeWidgetItemIterator it(m_listView); *it; ++it) {
        auto *item = dynamic_cast<ProjectItem *>(*it);
        if (item && item->isProject() && item->element() && item->element()->displayName() == project) {
            setActiveProjectItem(item);
            return;
        }
    }
}

void ProjectWindow::setActiveProject()
{
    auto *selected = dynamic_cast<ProjectItem *>(m_listView->currentItem());
    if (!selected || !selected->isSelected())
        selected = findItemOfKind(dynamic_cast<ProjectItem *>(m_listView->topLevelItem(0)), ProjectItem::Project);
    if (!selected)
        return;
    setActiveProjectItem(selected);
    selected->setExpanded(true);
}

void ProjectWindow::setBuildConfigurationName(const QString &name)
{
    if (name == m_state.buildConfigurationName)
        return;
    m_state.buildConfigurationName = name;
    refresh(false);
    using namespace ProjectExplorerSettings;
    if (flag("Show Output Files") || number("Dependencies Display") != 0 || flag("Statistics Display"))
        markAllOutputsStale();
}

void ProjectWindow::setActiveConfiguration(const QString &name)
{
    setBuildConfigurationName(name);
}

// Every row's known sizes become the ones its changes are shown against.
void ProjectWindow::snapshotAllStatistics()
{
    for (QTreeWidgetItemIterator it(m_listView); *it; ++it) {
        if (auto *item = dynamic_cast<ProjectItem *>(*it))
            item->snapshotStatistics();
    }
    repaintAll();
}

ProjectWindowItem *ProjectWindow::currentProjectItem() const
{
    return currentElementItem();
}

int ProjectWindow::currentProjectItemKind() const
{
    const ProjectItem *item = currentItem();
    return item ? item->kind() : 0;
}

void ProjectWindow::clearOutputFiles(ProjectElement *element)
{
    clearOutputs(element, true);
}
