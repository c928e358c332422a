#include "mainwindow/studiowindow/studioprojectexplorer.h"

#include "framework/docking/pagestate.h"
#include "framework/docking/windowgroup.h"
#include "framework/startup/studioprojectloadprogress.h"

#include "editor/core/codeedit.h"
#include "icons/images.h"
#include "mainwindow/studiowindow/guardedcommand.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studiobuildlogs.h"
#include "mainwindow/studiowindow/studiofilecommands.h"
#include "mainwindow/studiowindow/studiofileopening.h"
#include "mainwindow/studiowindow/studiomenus.h"
#include "mainwindow/studiowindow/offeredslot.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studionewprojectwizard.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "mainwindow/studiowindow/studiosolutionloadanswers.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "project/buildlogmodel.h"
#include "project/packagelookup.h"
#include "project/projectsystem.h"
#include "projectexplorer/window/projectwindow.h"
#include "properties/propertieswindow.h"
#include "support/gui/guihost.h"
#include "widgets/inputs/configurationcombobox.h"

StudioProjectExplorer::StudioProjectExplorer(StudioWindow *window, ProjectWindow *(*maker)(StudioWindow *))
    : QObject(window), m_window(window), m_loadAnswers(std::make_unique<StudioSolutionLoadAnswers>(window))
{
    setObjectName(QStringLiteral("StudioProjectExplorer"));
    setProjectExplorerHost(this);
    registerStudioNewProjectWizard();
    if (maker)
        m_projectWindow = maker(window);
    else
        m_projectWindow = new ProjectWindow(QStringLiteral("&Project Explorer"), QIcon(*projectExplorerPixmap()),
                                            "ProjectExplorerWindow", window, "$ide_project_explorer");
    // Shown once the layout docks it.
    m_projectWindow->hide();
    LaterObjects::instance().registerObject(QStringLiteral("ProjectWindow"), m_projectWindow);
    // The open branches are kept in the session under the window's name.
    if (GuiHost *host = guiHost())
        host->addSessionObject(QStringLiteral("ProjectExplorerWindow"), m_projectWindow);
    // Elements the builds of the main build log made refresh their rows.
    if (BuildLogModel *log = registeredBuildLogModel())
        log->setRefreshHost(m_projectWindow->buildRefreshHost());
}

// Before the window (a later child of the main window) goes, the build log
// lets its refresh host go.
StudioProjectExplorer::~StudioProjectExplorer()
{
    BuildLogModel *log = registeredBuildLogModel();
    if (log && m_projectWindow)
        log->setRefreshHost(nullptr);
}

ProjectWindow *StudioProjectExplorer::projectWindow() const
{
    return m_projectWindow.data();
}

int StudioProjectExplorer::state() const
{
    return m_window->state();
}

bool StudioProjectExplorer::isTargetBusy() const
{
    return m_window->isTargetBusy();
}

void StudioProjectExplorer::refreshState()
{
    m_window->refreshState();
}

void StudioProjectExplorer::updateDebugActions()
{
    m_window->updateDebugActions();
}

void StudioProjectExplorer::showMessage(const QString &text)
{
    m_window->showMessage(text);
}

void StudioProjectExplorer::openSolution(const QString &path)
{
    m_window->solution()->openSolution(path, true);
}

void StudioProjectExplorer::runFile(const QString &path)
{
    if (StudioFileOpening *opening = m_window->fileOpening())
        opening->runFile(Path(path));
}

void StudioProjectExplorer::buildActiveProject()
{
    if (StudioBuildCommands *builds = m_window->builds())
        builds->buildActiveProject();
}

QWidget *StudioProjectExplorer::activeGroupWidget() const
{
    return m_window->activeGroupWidget(false);
}

void StudioProjectExplorer::activeProjectChanged(ProjectElement *project)
{
    if (StudioMenus *menus = StudioMenus::of(m_window))
        menus->activeProjectChanged(project);
}

void StudioProjectExplorer::setToolsElement(ProjectElement *element)
{
    if (StudioToolsMenu *tools = StudioToolsMenu::of(m_window))
        tools->setToolsElement(element);
}

void StudioProjectExplorer::setToolsFile(const Path &path)
{
    if (StudioToolsMenu *tools = StudioToolsMenu::of(m_window))
        tools->setToolsFile(path.toString());
}

bool StudioProjectExplorer::hasPropertiesWindow() const
{
    return PropertiesWindow::instance() != nullptr;
}

// Empty while the chooser's first entry (the window's build configuration)
// is chosen.
QString StudioProjectExplorer::propertiesConfigurationChoice() const
{
    PropertiesWindow *properties = PropertiesWindow::instance();
    ConfigurationComboBox *chooser = properties ? properties->configurationComboBox() : nullptr;
    return chooser && chooser->currentIndex() > 0 ? chooser->currentText() : QString();
}

void StudioProjectExplorer::showProjectProperties(const QString &title, ProjectElement *element,
                                                  const QString &configuration, PropertyValueList *values)
{
    if (PropertiesWindow *properties = PropertiesWindow::instance())
        properties->showProjectSettings(element, configuration, title, values);
    else
        ProjectExplorerHost::showProjectProperties(title, element, configuration, values);
}

void StudioProjectExplorer::selectProperty(const QString &name)
{
    if (PropertiesWindow *properties = PropertiesWindow::instance())
        properties->selectPropertyKey(name);
}

void StudioProjectExplorer::clearProjectProperties()
{
    if (PropertiesWindow *properties = PropertiesWindow::instance())
        properties->clearProjectSettings();
}

namespace {

CodeEdit *modifiedEditorOf(const StudioWindow *window, const Path &path)
{
    for (CodeEdit *editor : window->codeEditors()) {
        if (editor->path() == path && editor->isModified())
            return editor;
    }
    return nullptr;
}

} // namespace

bool StudioProjectExplorer::hasModifiedEditor(const Path &path) const
{
    return modifiedEditorOf(m_window, path) != nullptr;
}

bool StudioProjectExplorer::saveEditorTo(const Path &path, const QString &destination)
{
    CodeEdit *editor = modifiedEditorOf(m_window, path);
    return editor && editor->saveToPath(Path(destination));
}

bool StudioProjectExplorer::saveModifiedEditor(const Path &path)
{
    CodeEdit *editor = modifiedEditorOf(m_window, path);
    return !editor || editor->save();
}

void StudioProjectExplorer::reloadEditor(const QString &path)
{
    // An editor with unsaved changes keeps them: reading the file would
    // drop the user's typing.
    for (CodeEdit *editor : m_window->codeEditors()) {
        if (editor->path() == Path(path) && !editor->isModified())
            editor->load(Path(path));
    }
}

QString StudioProjectExplorer::projectTemplateFiles() const
{
    return m_window->projectTemplatesFile();
}

// The window keeps one project system for every target.
ObjectFileInterface *StudioProjectExplorer::objectFile(const QString &path)
{
    return m_window->openObjectFile(Path(path), false);
}

void StudioProjectExplorer::releaseObjectFile(ObjectFileInterface *file)
{
    if (file)
        m_window->closeObjectFile(file);
}

ProjectSystem *StudioProjectExplorer::createProjectSystem(quint32 templateTarget)
{
    Q_UNUSED(templateTarget);
    return m_window->projectSystem();
}

// The window keeps its one project system: what goes is the solution it
// still holds. The Project window has let its rows go before it asks (its
// clear, a failed load), so this never calls back into it.
void StudioProjectExplorer::deleteProjectSystem()
{
    ProjectSystem *system = m_window->projectSystem();
    if (system && system->solution())
        system->closeSolution();
}

// A cancelled question leaves the solution quietly; a failure of the IDE's
// own (a save or close that failed) leaves it too and is shown. Anything
// else (out of memory, a fault) is no answer to the question and goes on
// to the caller.
bool StudioProjectExplorer::requestCloseSolution(const QString &action)
{
    StudioSolution *solution = m_window->solution();
    if (!solution)
        return true;
    bool closed = false;
    runGuardedCommand(m_window, [&] { closed = solution->tryCloseSolution(action); });
    return closed;
}

void StudioProjectExplorer::installPackages()
{
    callOfferedSlot(m_window, "installPackages");
}

void StudioProjectExplorer::checkPackageDependencies()
{
    if (StudioSolution *solution = m_window->solution())
        solution->checkPackageDependencies();
}

// The registered package list's answer for an exact name.
bool StudioProjectExplorer::isPackageInstalled(const QString &name) const
{
    const auto *packages = dynamic_cast<const PackageLookup *>(LaterObjects::instance().object(QStringLiteral("PackageSystem")));
    return packages && packages->findPackage(name).installed;
}

HistoryManager *StudioProjectExplorer::projectHistory() const
{
    return ::projectHistory;
}

// ---- opening rows and reporting loads for the Project window

void StudioProjectExplorer::openFile(const Path &path, const QString &way)
{
    if (StudioFileOpening *opening = m_window->fileOpening())
        opening->openFile(path, way);
}

void StudioProjectExplorer::openFileByType(const Path &path)
{
    if (StudioFileOpening *opening = m_window->fileOpening())
        opening->openFile(path, 0);
}

QWidget *StudioProjectExplorer::openTextFile(const Path &path)
{
    return m_window->openTextFile(path, 0, QString(), QPixmap());
}

void StudioProjectExplorer::editFile(const Path &path)
{
    if (StudioFileCommands *files = StudioFileCommands::of(m_window))
        files->editFile(path);
}

void StudioProjectExplorer::viewFile(const Path &path)
{
    if (StudioFileCommands *files = StudioFileCommands::of(m_window))
        files->viewFile(path);
}

bool StudioProjectExplorer::externalEditorSpecified() const
{
    StudioFileCommands *files = StudioFileCommands::of(m_window);
    return files && files->externalEditorSpecified();
}

void StudioProjectExplorer::openWithExternalEditor(const Path &path)
{
    if (StudioFileCommands *files = StudioFileCommands::of(m_window))
        files->openWithExternalEditor(path);
}

void StudioProjectExplorer::focusWindow(QWidget *window)
{
    if (window)
        m_window->focusWindow(window);
}

void StudioProjectExplorer::reloadProject()
{
    if (StudioSolution *solution = m_window->solution())
        solution->reloadProject();
}

void StudioProjectExplorer::clearAndShowBuildLog()
{
    if (StudioBuildCommands *builds = m_window->builds())
        builds->clearAndShowBuildLog();
}

void StudioProjectExplorer::showTextLocation(const Path &path, int line, int column, bool markLine)
{
    m_loadAnswers->showTextLocation(path, line, column, markLine);
}

void StudioProjectExplorer::logFailure(const QString &title, int flags, const QString &error, int fill)
{
    BuildLogModel *log = registeredBuildLogModel();
    if (!log)
        return;
    // The reason is the row the user looks for: the group is open and the
    // row is echoed, like the group's title, to the Output view the
    // report shows.
    BuildLogEntry *group = log->beginGroup(title, flags | BuildLogFlag::Open);
    log->addError(error, BuildLogFlag::Echo);
    log->endGroup(QString(), QString());
    if (group)
        log->setGradient(group, fill);
}

void StudioProjectExplorer::noteLoadFailure(const QString &reason)
{
    if (StudioSolution *solution = m_window->solution())
        solution->noteLoadFailure(reason);
}

void StudioProjectExplorer::logWarnings(const QStringList &texts)
{
    if (texts.isEmpty())
        return;
    // The rows the Output window shows for a solution load, made the same
    // way.
    StudioProjectLoadProgress report(registeredBuildLogModel());
    for (const QString &text : texts)
        report.warning(text);
}

void StudioProjectExplorer::editRightGroup(QWidget *editor)
{
    // The right-hand editing group is the one named "DockEditRight".
    auto *group = m_window->findChild<WindowGroup *>(QStringLiteral("DockEditRight"));
    if (group && editor)
        group->addWidget(editor, PageActiveWithFocus);
}

void StudioProjectExplorer::prepareSolutionTarget(const QString &path)
{
    m_loadAnswers->prepareSolutionTarget(path);
}

void StudioProjectExplorer::showOutput(const QString &view)
{
    m_loadAnswers->showOutput(view);
}

void StudioProjectExplorer::locateNextOutput()
{
    m_loadAnswers->locateNextOutput();
}
