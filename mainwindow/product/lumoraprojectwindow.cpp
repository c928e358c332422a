#include "mainwindow/product/lumoraprojectwindow.h"

#include "icons/images.h"
#include "mainwindow/product/lumoraloadoperations.h"
#include "mainwindow/product/lumorawindow.h"
#include "mainwindow/studiowindow/studiofileopening.h"
#include "project/memorymap.h"
#include "project/projectelement.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/window/projectfileimport.h"
#include "projectsystems/standard/standardprojectsystem.h"
#include "settings/macros/macrotable.h"
#include "support/hexception.h"
#include "target/targetinterface.h"
#include "target/targetmemoryinterface.h"
#include "widgets/actions/studioaction.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>

const char *const LumoraProjectWindow::systemFilesFolder = "System Files";

namespace {

StandardProjectSystem *standardSystemOf(ProjectElement *element)
{
    return element ? dynamic_cast<StandardProjectSystem *>(element->projectSystem()) : nullptr;
}

// The linker map of an executable project, absolute (a relative map name
// lies beside the linked output); false when the link writes none.
bool locateLinkerMap(StandardProjectSystem &system, ProjectElement *project, const QString &configuration,
                     QString &path)
{
    if (!system.executableMapFileName(project, configuration, path) || path.isEmpty())
        return false;
    if (QDir::isRelativePath(path)) {
        const QString output = system.outputFilePath(OutputKind::LinkExecutable, project, configuration, true);
        path = QFileInfo(output).absolutePath() + QLatin1Char('/') + path;
    }
    return true;
}

bool locateLinkerLog(StandardProjectSystem &system, ProjectElement *project, const QString &configuration,
                     QString &path)
{
    return system.linkerLogFile(project, configuration, path) && !path.isEmpty();
}

// Whether `file` lies outside `directory` (or no relative path joins them).
bool liesOutside(const QString &directory, const QString &file)
{
    if (directory.isEmpty())
        return true;
    const QString relative = QDir(directory).relativeFilePath(QFileInfo(file).absolutePath());
    return relative.isEmpty() ? false : relative.startsWith(QLatin1String(".."));
}

bool isIdleState(int state)
{
    return state != StudioWindow::Building && state != StudioWindow::DebugRunning &&
           state != StudioWindow::DebugStopped;
}

} // namespace

LumoraProjectWindow::LumoraProjectWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent,
                                         const char *objectName)
    : ProjectWindow(title, icon, name, parent, objectName)
{
    const auto command = [this](const char *commandName, void (LumoraProjectWindow::*slot)()) {
        auto *action = new StudioAction(this, commandName);
        connect(action, &StudioAction::activated, this, slot);
        return action;
    };
    m_editMemoryMapAction = command("EditMemoryMap", &LumoraProjectWindow::editMemoryMap);
    m_importMemoryMapAction = command("ImportMemoryMap", &LumoraProjectWindow::importMemoryMap);
    m_editSectionPlacementAction = command("EditSectionPlacement", &LumoraProjectWindow::viewSectionPlacement);
    m_importSectionPlacementAction = command("ImportSectionPlacement", &LumoraProjectWindow::importSectionPlacement);
    m_editLinkerScriptAction = command("EditLinkerScript", &LumoraProjectWindow::viewSectionPlacement);
    m_importLinkerScriptAction = command("ImportLinkerScript", &LumoraProjectWindow::importLinkerScriptFile);
    m_openLinkerMapFileAction = command("OpenLinkerMapFile", &LumoraProjectWindow::openLinkerMapFile);
    m_openLinkerLogFileAction = command("OpenLinkerLogFile", &LumoraProjectWindow::openLinkerLogFile);
}

LumoraProjectWindow::~LumoraProjectWindow() = default;

LumoraWindow *LumoraProjectWindow::lumoraWindow() const
{
    return qobject_cast<LumoraWindow *>(window());
}

void LumoraProjectWindow::itemDeleted(ProjectItem *item)
{
    if (item == m_menuItem)
        m_menuItem = nullptr;
    ProjectWindow::itemDeleted(item);
}

void LumoraProjectWindow::contextMenuRequested(QTreeWidgetItem *item, const QPoint &point, int column)
{
    ProjectWindow::contextMenuRequested(item, point, column);
    m_memoryMapPath.clear();
    m_placementFilePath.clear();
    m_linkerMapPath.clear();
    m_linkerLogPath.clear();
}

// ---- The menu

StudioPopupMenu *LumoraProjectWindow::extendContextMenu(StudioPopupMenu *menu, ProjectItem *item,
                                                        const QString &configuration)
{
    ProjectElement *element = item ? item->element() : nullptr;
    StandardProjectSystem *system = standardSystemOf(element);
    if (!menu || !system || element->kind() != ProjectElement::Project)
        return menu;
    const QString type = system->projectType(element, configuration);
    const bool executable = type == QLatin1String("Executable");
    if (executable || type == QLatin1String("Externally Built Executable")) {
        if (offersTargetEntries(system, element, configuration))
            addTargetEntries(menu);
        else
            addLoaderEntries(menu);
    }
    if (executable)
        addFileCommands(menu, system, element, configuration);
    m_menuItem = item;
    m_menuConfiguration = configuration;
    return menu;
}

bool LumoraProjectWindow::offersTargetEntries(StandardProjectSystem *system, ProjectElement *element,
                                              const QString &configuration) const
{
    LumoraWindow *main = lumoraWindow();
    TargetInterface *target = main ? main->targetInterface() : nullptr;
    return target && system->isExecutableProject(element, configuration) && target->isConnected() &&
           !target->memoryNames().isEmpty() && !main->isTargetBusy() && isIdleState(main->state());
}

void LumoraProjectWindow::addTargetEntries(StudioPopupMenu *menu)
{
    TargetInterface *target = lumoraWindow()->targetInterface();
    const QStringList regions = target->memoryNames();
    for (int i = 0; i < regions.size() && i <= int(RegionMask); ++i) {
        const QString &name = regions.at(i);
        target->selectMemory(name);
        menu->addSeparator();
        addTargetEntry(menu, QStringLiteral("Program ") + name, ProgramEntry + i);
        // The memory is asked afresh for each operation: selecting a region
        // may hand out another.
        const auto offers = [target](bool (TargetMemoryInterface::*can)() const) {
            const TargetMemoryInterface *memory = target->selectedMemory();
            return memory && (memory->*can)();
        };
        if (offers(&TargetMemoryInterface::canErase))
            addTargetEntry(menu, QStringLiteral("Erase ") + name, EraseEntry + i);
        if (offers(&TargetMemoryInterface::canVerify))
            addTargetEntry(menu, QStringLiteral("Verify ") + name, VerifyEntry + i);
        if (offers(&TargetMemoryInterface::canLock))
            addTargetEntry(menu, QStringLiteral("Lock ") + name, LockEntry + i);
        if (offers(&TargetMemoryInterface::canUnlock))
            addTargetEntry(menu, QStringLiteral("Unlock ") + name, UnlockEntry + i);
    }
    target->selectMemory(QString());
}

void LumoraProjectWindow::addTargetEntry(StudioPopupMenu *menu, const QString &text, std::uint32_t id)
{
    QAction *entry = menu->addAction(text);
    entry->setData(int(id));
    // The chosen entry's id is remembered before the programming runs.
    connect(entry, &QAction::triggered, this, [this, id] {
        activated(int(id));
        programProject();
    });
}

void LumoraProjectWindow::addLoaderEntries(StudioPopupMenu *menu)
{
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("New Loader Configuration")), &QAction::triggered, this,
            &LumoraProjectWindow::newLoaderConfiguration);
    connect(menu->addAction(QStringLiteral("Delete Loader Configuration")), &QAction::triggered, this,
            &LumoraProjectWindow::deleteLoaderConfiguration);
}

void LumoraProjectWindow::addFileCommands(StudioPopupMenu *menu, StandardProjectSystem *system,
                                          ProjectElement *element, const QString &configuration)
{
    menu->addSeparator();
    const auto add = [menu](StudioAction *action, bool enabled) {
        action->setEnabled(enabled);
        menu->addAction(action);
    };
    if (system->locateLinkerScriptFile(element, configuration, m_placementFilePath, nullptr)) {
        add(m_editLinkerScriptAction, true);
        if (liesOutside(system->elementDirectory(element), m_placementFilePath))
            add(m_importLinkerScriptAction, true);
    } else if (system->locateSectionPlacementFile(element, configuration, m_placementFilePath, nullptr)) {
        add(m_editSectionPlacementAction, true);
        add(m_importSectionPlacementAction, true);
    } else {
        m_placementFilePath.clear();
    }
    if (system->locateMemoryMapFile(element, configuration, m_memoryMapPath, nullptr)) {
        add(m_editMemoryMapAction, true);
        add(m_importMemoryMapAction, true);
    } else {
        m_memoryMapPath.clear();
    }
    if (locateLinkerMap(*system, element, configuration, m_linkerMapPath))
        add(m_openLinkerMapFileAction, QFileInfo::exists(m_linkerMapPath));
    else
        m_linkerMapPath.clear();
    if (locateLinkerLog(*system, element, configuration, m_linkerLogPath))
        add(m_openLinkerLogFileAction, QFileInfo::exists(m_linkerLogPath));
    else
        m_linkerLogPath.clear();
}

void LumoraProjectWindow::activated(int id)
{
    m_activatedId = std::uint32_t(id);
}

// ---- The target entries

void LumoraProjectWindow::programProject()
{
    LumoraWindow *main = lumoraWindow();
    if (!main || !m_menuItem)
        return;
    // The programming operation reads the region and the operations from
    // the chosen entry's id.
    main->loadOperations().setProgrammingOptions(m_activatedId);
    try {
        main->startDebugOperation(m_menuItem->element(), m_menuConfiguration, StudioDebugOperations::Program);
    } catch (const HException &error) {
        main->displayError(error.text());
    }
}

// ---- The file commands

ProjectElement *LumoraProjectWindow::commandProject(QString &configuration) const
{
    configuration = buildConfiguration();
    return activeProject();
}

void LumoraProjectWindow::openLocated(const QString &path, const QString &missing)
{
    LumoraWindow *main = lumoraWindow();
    if (!main || !main->fileOpening())
        return;
    // From the main menu the command is there whether or not the file is:
    // the status bar says why nothing opens.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        main->showMessage(path.isEmpty() ? missing : missing + QStringLiteral(" (") + path + QLatin1Char(')'));
        return;
    }
    if (QFileInfo(path).suffix() == QLatin1String("htm"))
        main->fileOpening()->openFile(Path(path), QStringLiteral("Web Browser"));
    else
        main->fileOpening()->openFile(Path(path));
}

void LumoraProjectWindow::editMemoryMap()
{
    LumoraWindow *main = lumoraWindow();
    if (main && !m_memoryMapPath.isEmpty())
        main->openTextFile(Path(m_memoryMapPath), 0);
}

void LumoraProjectWindow::importMemoryMap()
{
    importSystemFile(m_memoryMapPath);
}

void LumoraProjectWindow::viewSectionPlacement()
{
    QString path = m_placementFilePath;
    if (path.isEmpty()) {
        QString configuration;
        ProjectElement *project = commandProject(configuration);
        StandardProjectSystem *system = standardSystemOf(project);
        if (!system || !system->locateLinkerScriptFile(project, configuration, path, nullptr))
            path.clear();
    }
    openLocated(path, QStringLiteral("The project has no linker script or section placement file"));
}

void LumoraProjectWindow::importSectionPlacement()
{
    importSystemFile(m_placementFilePath);
}

void LumoraProjectWindow::importLinkerScriptFile()
{
    ProjectElement *element = m_menuItem ? m_menuItem->element() : nullptr;
    StandardProjectSystem *system = standardSystemOf(element);
    if (!system)
        return;
    if (const PropertyClass *definition = system->definitionOf(QStringLiteral("link_linker_script_file")))
        projectfileimport::importFileForProperty(this, element, definition, m_menuConfiguration);
}

void LumoraProjectWindow::openLinkerMapFile()
{
    QString path = m_linkerMapPath;
    if (path.isEmpty()) {
        QString configuration;
        ProjectElement *project = commandProject(configuration);
        StandardProjectSystem *system = standardSystemOf(project);
        if (!system || !locateLinkerMap(*system, project, configuration, path))
            path.clear();
    }
    openLocated(path, QStringLiteral("No linker map file: build the project first"));
}

void LumoraProjectWindow::openLinkerLogFile()
{
    QString path = m_linkerLogPath;
    if (path.isEmpty()) {
        QString configuration;
        ProjectElement *project = commandProject(configuration);
        StandardProjectSystem *system = standardSystemOf(project);
        if (!system || !locateLinkerLog(*system, project, configuration, path))
            path.clear();
    }
    openLocated(path, QStringLiteral("No linker log file: build the project first"));
}

bool LumoraProjectWindow::importSystemFile(const QString &source)
{
    ProjectElement *project = m_menuItem ? m_menuItem->element() : nullptr;
    ProjectSystem *system = project ? project->projectSystem() : nullptr;
    if (!system || source.isEmpty() || !system->macros())
        return false;
    const QString target = system->elementDirectory(project) + QLatin1Char('/') + QFileInfo(source).fileName();
    if (QFileInfo::exists(target)) {
        QWidget *parent = window();
        const int answer = StudioMessageBox::message(
            StudioMessageBox::Warning, parent, QString(), QStringLiteral("File already exists"),
            target + QStringLiteral("\n\nThe file already exists.  Do you want to overwrite this file?"),
            StudioDialog::Yes, StudioDialog::No | StudioDialog::DefaultButton | StudioDialog::EscapeButton);
        if (answer != StudioDialog::Yes)
            return false;
    }
    MemoryMap map(*system->macros());
    // Written as read: imports in their places, macros expanded.
    if (!map.load(source, QString(), true) || !map.saveFile(target, 2, 0)) {
        if (LumoraWindow *main = lumoraWindow())
            main->displayError(QStringLiteral("Cannot import ") + source);
        return false;
    }
    ProjectItem *folder = nullptr;
    if (ProjectElement *found = system->findElementByName(project, QLatin1String(systemFilesFolder)))
        folder = itemOf(found);
    if (!folder)
        folder = addFolderItem(m_menuItem, QLatin1String(systemFilesFolder), QString());
    if (folder)
        addFileToProject(folder, target, false);
    return true;
}

// ---- Loader configurations

QStringList LumoraProjectWindow::loaderConfigurations(ProjectElement *project) const
{
    ProjectSystem *system = project ? project->projectSystem() : nullptr;
    if (!system)
        return {};
    const QStringList builds =
        system->configurationNames(project, ProjectSystem::PublicConfigurations | ProjectSystem::PrivateConfigurations);
    QStringList names;
    for (const QString &name : system->configurationNames(project, ProjectSystem::AcceptedConfigurations)) {
        if (!name.isEmpty() && !builds.contains(name) && !names.contains(name))
            names.append(name);
    }
    names.sort();
    return names;
}

void LumoraProjectWindow::newLoaderConfiguration()
{
    ProjectElement *project = m_menuItem ? m_menuItem->element() : nullptr;
    ProjectSystem *system = project ? project->projectSystem() : nullptr;
    if (!system)
        return;
    bool ok = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("Loader Configuration"),
                                               QStringLiteral("Enter New Loader Configuration Name:"),
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return;
    // A configuration without a name could be neither chosen nor deleted.
    if (name.isEmpty()) {
        StudioMessageBox::message(StudioMessageBox::Information, this, QString(),
                                  QStringLiteral("Loader Configuration"),
                                  QStringLiteral("A loader configuration needs a name."), StudioDialog::Ok);
        return;
    }
    system->createConfiguration(project, name, ProjectSystem::InitialisedConfiguration);
    configurationsChanged(project);
}

void LumoraProjectWindow::deleteLoaderConfiguration()
{
    ProjectElement *project = m_menuItem ? m_menuItem->element() : nullptr;
    ProjectSystem *system = project ? project->projectSystem() : nullptr;
    if (!system)
        return;
    const QStringList names = loaderConfigurations(project);
    if (names.isEmpty()) {
        StudioMessageBox::message(StudioMessageBox::Information, this, QString(),
                                  QStringLiteral("Loader Configuration"),
                                  QStringLiteral("No Loader Configurations Found."), StudioDialog::Ok);
        return;
    }
    bool ok = false;
    const QString name = QInputDialog::getItem(this, QStringLiteral("Loader Configuration"),
                                               QStringLiteral("Loader Configuration Name:"), names, 0, false, &ok);
    if (!ok || !names.contains(name))
        return;
    system->removeConfiguration(project, name);
    configurationsChanged(project);
}
