// The window's GUI build, the menus rebuilt each time they open, the
// active-project and build-configuration choosers and showing or hiding all
// tool bars.

#include "mainwindow/studiowindow/studiomenus.h"
#include "mainwindow/studiowindow/studiobuildlogs.h"

#include "build/buildloginterface.h"
#include "help/historymanager.h"
#include "icons/images.h"
#include "framework/choosers/configurationselector.h"
#include "framework/docking/widgetstrip.h"
#include "framework/docking/windowbuttons.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/dropdownaction.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/offeredslot.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "project/projectsystem.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/actions/studioaction.h"
#include "widgets/menus/fluentribbon.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QMenu>
#include <QSignalMapper>
#include <QToolBar>

// Runs the GUI build once, then serves the menus and the two choosers for as long as the window
// lives. Windows and commands are looked up by name, and a missing one is mostly just left
// unconnected. A filled menu stores each entry's position as its id; choosing an entry turns the
// id back into text through itemText() and hands that name on. The project and configuration menus
// take their check mark from the combo boxes. Every configuration choice ends in
// setBuildConfiguration(int), which passes it to the other windows and keeps the applied position
// in buildConfigurationIndex.
int buildConfigurationIndex = 0;

namespace {

// Looks the object up afresh at each call and keeps no pointer. The result may be null, so the
// callers here test it or leave it to connectWhereBothHave.
QObject *laterObject(const char *name)
{
    return LaterObjects::instance().object(QLatin1String(name));
}

// A null pixmap gives a null icon, so the entry appears without a picture.
QIcon iconOf(QPixmap *pixmap)
{
    return pixmap ? QIcon(*pixmap) : QIcon();
}

// A checkable entry whose id is its position; choosing it calls `chosen`.
template <typename Chosen>
void addItem(QMenu *menu, const QString &text, int id, bool checked, Chosen chosen, const QIcon &icon = QIcon())
{
    QAction *item = menu->addAction(icon, text);
    item->setData(id);
    item->setCheckable(true);
    item->setChecked(checked);
    // The id is captured by value, and the menu is the connection's context, so the call cannot
    // outlive the menu. Triggering toggles only this entry's own check mark; the others are set
    // right when the menu is filled again.
    QObject::connect(item, &QAction::triggered, menu, [chosen, id] { chosen(id); });
}

// Carries no id, which is how itemText() tells this placeholder from a real entry.
void addDisabledItem(QMenu *menu, const QString &text)
{
    menu->addAction(text)->setEnabled(false);
}

// The project build commands whose menu texts name the active project.
const char *const projectBuildCommands[] = {
    "BuildBuildProject",      "BuildRebuildProject",      "BuildCleanProject",      "BuildBatchBuildProject",
    "BuildBatchRebuildProject", "BuildBatchCleanProject", "ExportBatchBuildProject",
};

} // namespace

StudioMenus::StudioMenus(StudioWindow *window) : QObject(window), m_window(window)
{
    // of() searches for exactly this object name among the window's direct children, so the name
    // and the parent given above must both stay as they are.
    setObjectName(QStringLiteral("StudioMenus"));
}

StudioMenus::~StudioMenus() = default;

StudioMenus *StudioMenus::of(const QObject *window)
{
    return window ? window->findChild<StudioMenus *>(QStringLiteral("StudioMenus"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

// The member is held as a plain QWidget and is set only by buildNavigationStrip(), always to a
// WidgetStrip, which is what makes the static cast valid. It reads null when the build failed or
// the strip has since been deleted.
WidgetStrip *StudioMenus::navigationStrip() const
{
    return static_cast<WidgetStrip *>(m_navigationStrip.data());
}

// Null when no widget has the name or when the one found is no combo box. The box is searched for
// on each use, so callers must be ready for either answer each time.
QComboBox *StudioMenus::combo(const char *name) const
{
    return qobject_cast<QComboBox *>(GUIBuilder::lookupWidget(QLatin1String(name)));
}

// --- The build

void StudioMenus::build()
{
    if (m_built)
        return;
    // Set before the work starts, so that a call arriving while the build is still running returns
    // at once instead of building everything twice.
    m_built = true;
    // May be null: each of the three build steps it is handed to checks for that itself.
    GUIBuilder *builder = GUIBuilder::instance();
    buildRibbon(builder);
    m_window->refreshState();
    buildNavigationStrip(builder);
    buildDropdownMenus(builder);
    connectBuildLogs();
    // Both mappers must exist before connectAll() below, which is given them for the commands.
    // Their own outputs are connected first: build numbers go to the build commands, source
    // control operation numbers to the Project window.
    m_buildMapper = new QSignalMapper(this);
    m_sourceControlMapper = new QSignalMapper(this);
    if (StudioBuildCommands *builds = m_window->builds())
        connect(m_buildMapper, &QSignalMapper::mappedInt, builds, qOverload<int>(&StudioBuildCommands::build));
    connectWhereBothHave(m_sourceControlMapper, "mappedInt(int)", laterObject("ProjectWindow"),
                         "runSourceControlOperation(int)");
    m_connections = CommandConnections::connectAll(m_window, m_buildMapper, m_sourceControlMapper);
    connectCombos();
    connectWindows();
}

void StudioMenus::buildRibbon(GUIBuilder *builder)
{
    if (!ribbon || !builder)
        return;
    builder->build(ribbon, QStringLiteral("MainRibbon"));
    ribbon->addStretch();
    // Shown as the setting says; without the setting it stays as it is.
    if (const EnvironmentPropertyValue *shown = environmentSetting(
                                                    QStringLiteral("Environment/General/Ribbon/Show")))
        ribbon->setVisible(shown->booleanValue());
}

// The strip starts as a child of the window, so that a failed build can simply delete it and leave
// m_navigationStrip null. Without a central widget that has a box layout it remains a direct child
// of the window and is still shown.
void StudioMenus::buildNavigationStrip(GUIBuilder *builder)
{
    auto *strip = new WidgetStrip(m_window, "NavigationStrip");
    if (strip->layout())
        strip->layout()->setContentsMargins(4, 4, 4, 4);
    if (!builder || !builder->build(strip, QStringLiteral("NavigatorStrip"))) {
        delete strip;
        return;
    }
    m_navigationStrip = strip;
    // Directly below the menu bar: first in the central widget's column.
    if (auto *column = m_window->centralWidget() ? qobject_cast<QBoxLayout *>(m_window->centralWidget()->layout())
                                                 : nullptr) {
        strip->setParent(m_window->centralWidget());
        column->insertWidget(0, strip, 0);
    }
    // Comes last because setParent() leaves a widget hidden, even one that was visible before.
    strip->show();
}

void StudioMenus::buildDropdownMenus(GUIBuilder *builder)
{
    const std::pair<const char *, const char *> menus[] = {
        {"FileNewFileDropdown", "NewMenu"},        {"FileOpenFileDropdown", "OpenMenu"},
        {"EditPasteDropdown", "PasteMenu"},        {"DebugDropdown", "DebugWindowsMenu"},
        {"WindowListDropdown", "WindowsMenu"},     {"StudioWindowDropdown", "StudioWindowMenu"},
        {"BrowserTextSizeDropdown", "BrowserTextSizeMenu"},
    };
    for (const auto &[action, definition] : menus) {
        // The drop-down actions are found by object name among the window's children, so they have
        // to exist by now. One that is missing is skipped and gets no menu.
        auto *dropdown = m_window->findChild<DropdownAction *>(QLatin1String(action));
        if (!dropdown)
            continue;
        auto *menu = new StudioPopupMenu(m_window);
        // Without a builder the drop-down still receives its menu, only an empty one.
        if (builder)
            builder->build(menu, QLatin1String(definition));
        dropdown->setDropdownMenu(menu);
    }
    if (projectHistory)
        connectWhereBothHave(projectHistory, "changed()", objectOffering(m_window, "projectHistoryChanged()"),
                             "projectHistoryChanged()");
    // The plain clicks of two drop-downs focus a tool window.
    const std::pair<const char *, const char *> focusClicks[] = {
        {"StudioWindowDropdown", "ProjectWindow"},
        {"DebugDropdown", "BreakpointsWindow"},
    };
    for (const auto &[action, window] : focusClicks) {
        auto *dropdown = m_window->findChild<DropdownAction *>(QLatin1String(action));
        auto *target = qobject_cast<QWidget *>(laterObject(window));
        if (!dropdown || !target)
            continue;
        auto *focus = new WindowAction(m_window, target);
        // Only the plain click is handled here; the menu set above stays the way to the
        // drop-down's other entries.
        connect(dropdown, &QAction::triggered, focus, &WindowAction::focus);
    }
}

void StudioMenus::connectBuildLogs()
{
    // The window's main build log is wired to it; the logs of later
    // libraries, when they are there, are made active.
    if (auto *logs = m_window->findChild<StudioBuildLogs *>(QString(), Qt::FindDirectChildrenOnly))
        logs->connectBuildLog(logs->mainBuildLog());
    // A dynamic_cast can cross from QObject to an interface class that is a separate base of the
    // same object, so it works whether or not the interface derives from QObject.
    if (auto *log = dynamic_cast<BuildLogInterface *>(laterObject("BuildLog"))) {
        log->setActive(true);
        if (QObject *output = laterObject("OutputWindow"))
            QMetaObject::invokeMethod(output, "raiseView", Q_ARG(QString, QStringLiteral("&Build")));
    }
    if (auto *log = dynamic_cast<BuildLogInterface *>(laterObject("TargetLog")))
        log->setActive(true);
    for (QWidget *field : m_window->statusFields()) {
        if (field->objectName() == QLatin1String("BuildResults"))
            connectWhereBothHave(field, "doubleClicked()", objectOffering(m_window, "showBuildLog()"),
                                 "showBuildLog()");
    }
}

void StudioMenus::connectCombos()
{
    // activated and textActivated are sent for a user's choice only, not for setCurrentIndex().
    // The methods below can therefore refill the boxes without calling themselves again. The
    // configuration is passed by index because the last entry, which opens the editor, is
    // recognised by its position.
    if (QComboBox *configuration = combo("BuildConfigurationComboBox"))
        connect(configuration, &QComboBox::activated, this, qOverload<int>(&StudioMenus::setBuildConfiguration));
    if (QComboBox *project = combo("BuildActiveProjectComboBox"))
        connect(project, &QComboBox::textActivated, this, &StudioMenus::setActiveProject);
    // The perspective chooser is connected by the constructor.
}

// Each row names sender, signal, receiver and slot. The pointers are taken once, while the table
// is filled, and build() runs only once, so an object that appears later gets no connection from
// here. Where objectOffering() chooses the receiver, the signature given to it must match the slot
// column.
void StudioMenus::connectWindows()
{
    struct Wire
    {
        QObject *from;
        const char *signal;
        QObject *to;
        const char *slot;
    };
    const Wire wires[] = {
        {laterObject("ClipboardRingWindow"), "pasteText(QString)", objectOffering(m_window, "pasteText(QString)"),
         "pasteText(QString)"},
        {m_window, "fileLinesChanged(Path,int,int)", laterObject("BreakpointsWindow"),
         "editorLinesChanged(Path,int,int)"},
        {m_window, "fileLinesChanged(Path,int,int)", laterObject("BookmarksWindow"),
         "editorLinesChanged(Path,int,int)"},
        {m_window, "fileLinesChanged(Path,int,int)", laterObject("Watch1Window"), "editorLinesChanged(Path,int,int)"},
        {m_window, "fileLinesChanged(Path,int,int)", laterObject("Watch2Window"), "editorLinesChanged(Path,int,int)"},
        {m_window, "fileLinesChanged(Path,int,int)", laterObject("Watch3Window"), "editorLinesChanged(Path,int,int)"},
        {m_window, "fileLinesChanged(Path,int,int)", laterObject("Watch4Window"), "editorLinesChanged(Path,int,int)"},
        {laterObject("BreakpointsWindow"), "sourceBreakpointStateChanged(Path,int)", m_window,
         "sourceBreakpointStateChanged(Path,int)"},
        {laterObject("BookmarksWindow"), "locateBookmark(Bookmark)",
         objectOffering(m_window, "locateBookmark(Bookmark)"),
         "locateBookmark(Bookmark)"},
        {laterObject("BookmarksWindow"), "message(QString)", m_window, "showMessage(QString)"},
        {laterObject("ErrorsWindow"), "locateBookmark(Bookmark)", objectOffering(m_window, "locateBookmark(Bookmark)"),
         "locateBookmark(Bookmark)"},
        {laterObject("WaypointList"), "locateBookmark(Bookmark)",
         objectOffering(m_window, "locateBookmark(Bookmark)"), "locateBookmark(Bookmark)"},
        {laterObject("ProjectWindow"), "message(QString)", m_window, "showMessage(QString)"},
        {m_window, "stoppingDebugger()", laterObject("StudioScriptSystem"), "requestStop()"},
        {laterObject("WebView"), "highlighted(QString)", objectOffering(m_window, "linkHighlighted(QString)"),
         "linkHighlighted(QString)"},
        {laterObject("WebView"), "linkClicked(QString)", objectOffering(m_window, "linkClicked(QString)"),
         "linkClicked(QString)"},
        {laterObject("WebView"), "contextMenuRequested(QPoint)",
         objectOffering(m_window, "webBrowserContextMenuRequested(QPoint)"), "webBrowserContextMenuRequested(QPoint)"},
        {laterObject("WebView"), "message(QString)", m_window, "showMessage(QString)"},
    };
    for (const Wire &wire : wires)
        connectWhereBothHave(wire.from, wire.signal, wire.to, wire.slot);
}

// --- Menus rebuilt when they open

QString StudioMenus::itemText(const char *menuName, int id) const
{
    // The menu is found by its object name, so a menu handed to one of the fill methods must bear
    // the name its selection slot asks for, such as "LogMenu", and be a descendant of the window.
    if (auto *menu = m_window->findChild<QMenu *>(QLatin1String(menuName))) {
        for (QAction *item : menu->actions()) {
            // The isValid() test matters for id 0: an action without data would also convert to 0.
            // Without the test, id 0 in an empty project menu would return "(No Projects)" as if
            // it were a project's name.
            if (!item->isSeparator() && item->data().isValid() && item->data().toInt() == id)
                return item->text();
        }
    }
    return QString();
}

void StudioMenus::fillLogMenu(QMenu *menu)
{
    menu->clear();
    QObject *output = laterObject("OutputWindow");
    QStringList titles;
    QString current;
    // The titles are asked for by method name, and invokeMethod() returns false when the object
    // has no such method. The menu has been cleared by then, so it stays empty rather than showing
    // old entries.
    if (!output || !QMetaObject::invokeMethod(output, "viewTitles", Q_RETURN_ARG(QStringList, titles)))
        return;
    QMetaObject::invokeMethod(output, "currentViewTitle", Q_RETURN_ARG(QString, current));
    for (int id = 0; id < titles.size(); ++id)
        addItem(menu, titles.at(id), id, titles.at(id) == current, [this](int chosen) { logWindowSelected(chosen); });
}

void StudioMenus::logWindowSelected(int id)
{
    // The action returns its text as it was set, ampersands included, so raiseView gets the very
    // title that viewTitles reported.
    const QString title = itemText("LogMenu", id);
    QObject *output = laterObject("OutputWindow");
    if (!output)
        return;
    QMetaObject::invokeMethod(output, "raiseView", Q_ARG(QString, title));
    if (auto *widget = qobject_cast<QWidget *>(output))
        m_window->showWindow(widget);
}

void StudioMenus::fillToolbarMenu(StudioPopupMenu *menu)
{
    // clear() deletes only the actions the menu owns. The two commands added at the end come from
    // the command table and are merely taken out, so they can be added again at the next opening.
    menu->clear();
    for (QToolBar *bar : m_window->findChildren<QToolBar *>()) {
        // Bars without a title have no text to list. showToolbars() applies the same test, so
        // showing or hiding all affects just the bars that this menu offers.
        if (bar->windowTitle().isEmpty())
            continue;
        QAction *item = menu->addAction(bar->windowTitle());
        item->setCheckable(true);
        // isHidden() tells whether the bar itself was hidden. With isVisible() a bar would also
        // count as off while the window around it is not on screen.
        item->setChecked(!bar->isHidden());
        QPointer<QToolBar> guarded(bar);
        connect(item, &QAction::triggered, bar, [guarded] {
            if (guarded)
                guarded->setVisible(guarded->isHidden());
        });
    }
    menu->addSeparator();
    for (const char *name : {"ShowAllToolbars", "HideAllToolbars"}) {
        if (QAction *command = commandTable ? commandTable->findCommand(QLatin1String(name)) : nullptr)
            menu->addAction(command);
    }
    menu->removeShortcuts();
}

void StudioMenus::showToolbars(bool shown)
{
    for (QToolBar *bar : m_window->findChildren<QToolBar *>()) {
        if (!bar->windowTitle().isEmpty())
            bar->setVisible(shown);
    }
}

void StudioMenus::showAllToolbars()
{
    showToolbars(true);
}

void StudioMenus::hideAllToolbars()
{
    showToolbars(false);
}

void StudioMenus::fillActiveProjectMenu(QMenu *menu)
{
    menu->clear();
    const QStringList names =
        m_window->projectSystem() ? m_window->projectSystem()->projectNames() : QStringList();
    // The check mark follows the chooser's text, not the Project window, so it is as current as
    // the last activeProjectChanged(). Without the chooser no named entry is checked.
    QComboBox *projects = combo("BuildActiveProjectComboBox");
    const QString current = projects ? projects->currentText() : QString();
    for (int id = 0; id < names.size(); ++id)
        addItem(menu, names.at(id), id, names.at(id) == current, [this](int chosen) { activeProjectSelected(chosen); });
    if (names.isEmpty())
        addDisabledItem(menu, QStringLiteral("(No Projects)"));
}

void StudioMenus::activeProjectSelected(int id)
{
    setActiveProject(itemText("ActiveProjectMenu", id));
}

// Only passes the request to the Project window, together with the present configuration. The
// chooser is not touched here; activeProjectChanged() refills it.
void StudioMenus::setActiveProject(const QString &name)
{
    if (ProjectWindowInterface *projects = m_window->projectWindow())
        projects->selectActiveProject(name, m_window->buildConfiguration());
}

void StudioMenus::fillPerspectiveMenu(QMenu *menu)
{
    menu->clear();
    const QStringList names = m_window->perspectives();
    for (int id = 0; id < names.size(); ++id)
        addItem(menu, names.at(id), id, names.at(id) == m_window->perspective(),
                [this](int chosen) { activePerspectiveSelected(chosen); }, iconOf(toggleDocksPixmap()));
}

void StudioMenus::activePerspectiveSelected(int id)
{
    m_window->setPerspective(itemText("ActivePerspectiveMenu", id));
}

// Both setBuildConfiguration() overloads call this and rely on the same order: a position in this
// list is also the position in the chooser. The active project passed on may be null.
QStringList StudioMenus::configurationNames() const
{
    ProjectSystem *system = m_window->projectSystem();
    if (!system)
        return {};
    ProjectWindowInterface *projects = m_window->projectWindow();
    ProjectElement *active = projects ? projects->activeProject() : nullptr;
    return system->configurationNames(active, ProjectSystem::PublicConfigurations);
}

void StudioMenus::fillConfigurationMenu(QMenu *menu)
{
    menu->clear();
    const QStringList names = configurationNames();
    QComboBox *configurations = combo("BuildConfigurationComboBox");
    const QString current = configurations ? configurations->currentText() : QString();
    for (int id = 0; id < names.size(); ++id)
        addItem(menu, names.at(id), id, names.at(id) == current,
                [this](int chosen) { activeConfigurationSelected(chosen); });
    if (names.isEmpty())
        addDisabledItem(menu, QStringLiteral("(No Configurations)"));
}

void StudioMenus::activeConfigurationSelected(int id)
{
    setBuildConfiguration(itemText("BuildConfigurationMenu", id));
}

// --- The two choosers

// Without a choice of the user's (a solution just opened), the first
// configuration that builds something: "Common" only holds the settings the
// others share. The first of all when there is no other. A project that
// carries named configurations of its own but no "Debug" (an Eclipse
// project converted with FLASH_Debug, RAM_Release, ...) opens on the first
// of its own: the solution's "Debug", which a template may add, would build
// it without its definitions.
static int firstBuildableConfiguration(const QStringList &names, const ProjectElement *project)
{
    // Remains -1 while no configuration of the project's own is found in names. As indexOf() also
    // gives -1 for a name that is not listed, the search then goes on to the next child.
    int firstOwn = -1;
    bool ownDebug = false;
    for (const ProjectElement *child = project ? project->firstChildElement() : nullptr; child;
         child = child->nextSiblingElement()) {
        if (child->kind() != ProjectElement::Configuration)
            continue;
        const QString name = child->displayName();
        ownDebug = ownDebug || name == QLatin1String("Debug");
        if (firstOwn < 0 && name != QLatin1String("Common"))
            firstOwn = int(names.indexOf(name));
    }
    // With names Common, Debug, FLASH_Debug, RAM_Release and a project that holds only the last
    // two, firstOwn is 2 and FLASH_Debug is chosen. If the project also has its own Debug, the
    // loop below returns 1. A null project goes straight to that loop.
    if (firstOwn >= 0 && !ownDebug)
        return firstOwn;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i) != QLatin1String("Common"))
            return int(i);
    }
    return 0;
}

// Refills the chooser and applies the named configuration. An empty or unknown name is no error:
// it selects the default from firstBuildableConfiguration(), which is how a freshly opened
// solution gets its configuration.
void StudioMenus::setBuildConfiguration(const QString &name)
{
    QComboBox *configurations = combo("BuildConfigurationComboBox");
    if (!configurations)
        return;
    const QStringList names = configurationNames();
    const QIcon icon = iconOf(configurationsPixmap());
    configurations->clear();
    for (const QString &each : names)
        configurations->addItem(icon, each);
    int index = int(names.indexOf(name));
    if (index < 0) {
        ProjectWindowInterface *projects = m_window->projectWindow();
        index = firstBuildableConfiguration(names, projects ? projects->activeProject() : nullptr);
    }
    buildConfigurationIndex = index;
    configurations->setCurrentIndex(index);
    // Called directly because setCurrentIndex() does not send activated. It runs while the chooser
    // holds nothing but configurations; the separator and the edit entry follow, so they take the
    // positions after the last name.
    setBuildConfiguration(index);
    configurations->insertSeparator(configurations->count());
    configurations->addItem(icon, QStringLiteral("<Edit Configurations...>"));
}

void StudioMenus::setBuildConfiguration(int index)
{
    QComboBox *configurations = combo("BuildConfigurationComboBox");
    if (!configurations)
        return;
    // With three configurations the names are at 0 to 2, the separator at 3 and the edit entry at
    // 4, so only 4 is greater than the size. With no configurations the default index 0 is not
    // greater than 0 and is applied with an empty name.
    if (index > int(configurationNames().size())) {
        // The edit entry is a command, not a configuration, so the box returns to the applied one.
        // Signals are blocked so that nothing listening to the box takes this for a change.
        const QSignalBlocker blocked(configurations);
        configurations->setCurrentIndex(buildConfigurationIndex);
        callOfferedSlot(m_window, "editProjectConfigurations");
        return;
    }
    buildConfigurationIndex = index;
    const QString name = configurations->itemText(index);
    if (QObject *projects = laterObject("ProjectWindow")) {
        QMetaObject::invokeMethod(projects, "setActiveConfiguration", Q_ARG(QString, name));
        // The new configuration's sizes are shown against the last ones.
        QMetaObject::invokeMethod(projects, "snapshotAllStatistics");
    }
    if (QObject *symbols = laterObject("SymbolsWindow"))
        QMetaObject::invokeMethod(symbols, "reload");
    if (QObject *window = laterObject("MemoryUsageWindow"))
        QMetaObject::invokeMethod(window, "refresh");
    // The call graph is of the new configuration's program.
    if (QObject *callGraph = laterObject("CallGraphWindow"))
        QMetaObject::invokeMethod(callGraph, "invalidate");
    ProjectWindowInterface *projects = m_window->projectWindow();
    // The receiver is found by the full signature but invoked by the bare method name, so the two
    // arguments must keep these types and this order. The project may be null, and the call is
    // made all the same.
    if (QObject *hook = objectOffering(m_window, "buildConfigurationChanged(ProjectElement*,QString)"))
        QMetaObject::invokeMethod(hook, "buildConfigurationChanged",
                                  Q_ARG(ProjectElement *, projects ? projects->activeProject() : nullptr),
                                  Q_ARG(QString, name));
    callOfferedSlot(m_window, "updateClangdCompilationCommands");
    if (StudioBuildCommands *builds = m_window->builds())
        builds->invalidatePackageDependencies();
}

// Refills the project chooser, then the configuration chooser, then renames the build commands.
// None of this sends textActivated, so it does not lead back into setActiveProject().
void StudioMenus::activeProjectChanged(ProjectElement *project)
{
    ProjectSystem *system = m_window->projectSystem();
    if (QComboBox *projects = combo("BuildActiveProjectComboBox")) {
        const QStringList names = system ? system->projectNames() : QStringList();
        const QIcon icon = iconOf(projectPixmap());
        projects->clear();
        for (const QString &name : names)
            projects->addItem(icon, name);
        // Adding items to an empty box makes the first one current, so -1 has to be set explicitly
        // when there is no project. A name missing from the list also gives -1.
        projects->setCurrentIndex(system && project ? int(names.indexOf(system->configurationName(project))) : -1);
    }
    QComboBox *configurations = combo("BuildConfigurationComboBox");
    // The configuration shown so far is carried over by name: a project that has "Release" too
    // stays on it, while one without it gets its default.
    setBuildConfiguration(configurations ? configurations->currentText() : QString());
    nameActiveProject(system && project ? system->elementName(project) : QString());
}

void StudioMenus::nameActiveProject(const QString &name)
{
    for (const char *command : projectBuildCommands) {
        // A command that is missing or is no StudioAction is passed over, as is every command
        // while there is no command table.
        if (auto *action = qobject_cast<StudioAction *>(commandTable ? commandTable->findCommand(QLatin1String(command))
                                                                     : nullptr))
            action->setMenuTextArgument(name);
    }
}

void StudioMenus::findBuildConfiguration()
{
    QWidget *widget = m_window->activeGroupWidget(false);
    if (!widget)
        widget = m_window->activeGroupWidget(true);
    if (!widget || !m_window->projectSystem())
        return;
    // Has no parent, so WA_DeleteOnClose is what frees it when the popup closes.
    auto *selector = new ConfigurationSelector(nullptr, "ConfigurationSelector", Qt::Popup | Qt::FramelessWindowHint);
    selector->setAttribute(Qt::WA_DeleteOnClose);
    // Placed 380 pixels above the group's lower left corner. For a group 700 high at screen
    // position (100, 200), the corner is (100, 899), as bottomLeft() is at height minus 1, and the
    // popup opens at (100, 519).
    selector->move(widget->mapToGlobal(widget->rect().bottomLeft()) - QPoint(0, 380));
    selector->setFixedWidth(350);
    selector->show();
    selector->activateWindow();
    selector->setFocus();
}
