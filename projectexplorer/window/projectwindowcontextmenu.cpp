/*
 * Builds and runs the context menu for one row of the Project window. A request makes the row
 * current, facts are gathered from the solution model, the settings and the CMake section, and
 * contextMenuPlan turns them into a plan. That plan is walked entry by entry, with submenus filled
 * by the same walk. Column 3 bypasses the plan and gets the source-control entries alone. Named
 * commands are shared actions owned elsewhere, so a menu shows their current state, while text
 * entries get actions of their own that call a window slot by name.
 */
#include "projectexplorer/window/projectwindowcontextmenu.h"

#include "projectexplorer/cmake/cmakelistsbinding.h"
#include "projectexplorer/core/refreshqueues.h"
#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/tree/projectexplorerimages.h"
#include "projectexplorer/tree/projectexplorersettings.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "projectexplorer/window/projectwindow.h"

#include "icons/iconregistry.h"
#include "framework/docking/palettestrip.h"
#include "framework/documents/filetype.h"
#include "framework/documents/filetypes.h"
#include "project/builtinproperties.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/gui/guihost.h"
#include "widgets/actions/studioaction.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QSignalBlocker>

namespace {

using Kinds = ProjectItemKinds;

// The nearest project row at or above the row; null without one.
const ProjectItem *projectRowOf(const ProjectItem *item)
{
    // The walk starts at the row itself, so a project row answers with itself. Rows that are not a
    // ProjectItem are stepped over and do not end the search.
    for (const QTreeWidgetItem *row = item; row; row = row->parent()) {
        const auto *projectRow = dynamic_cast<const ProjectItem *>(row);
        if (projectRow && projectRow->isProject())
            return projectRow;
    }
    return nullptr;
}

// Maps the plan's icon names to the registry's icons. An unknown or empty name gives a null icon,
// and the entry then shows its text alone.
QIcon entryIcon(const QString &name)
{
    if (name == QLatin1String("open"))
        return *fileOpenIcon();
    if (name == QLatin1String("delete"))
        return *actionDeleteIcon();
    if (name == QLatin1String("favorites"))
        return *favoritesIcon();
    if (name == QLatin1String("selectInExplorer"))
        return *locateIcon();
    if (name == QLatin1String("cmakeLists"))
        return *cmakeIcon();
    if (name == QLatin1String("newFile"))
        return *fileNewIcon();
    if (name == QLatin1String("addExistingFile"))
        return *fileOpenIcon();
    return QIcon();
}

// The file type's actions and default actions; none without a registry or type.
void fileTypeFacts(ContextMenuFacts &facts, const Path &path, bool contentTest)
{
    const FileTypes *types = FileTypes::instance();
    // The caller chooses the content test: output files ask for it, source files do not. Without a
    // type the facts keep the values they had.
    const FileType *type = types && !path.isEmpty() ? types->fileType(path, contentTest) : nullptr;
    if (!type)
        return;
    facts.fileActions = type->actions();
    facts.defaultActions = type->defaultAction();
}

// A setting that does not exist reads as an empty text, so callers need no null test.
QString settingText(const char *name)
{
    const EnvironmentPropertyValue *value = ProjectExplorerSettings::value(ProjectExplorerSettings::key(name));
    return value ? value->propertyValue() : QString();
}

} // namespace

ProjectWindowContextMenu::ProjectWindowContextMenu(ProjectWindow &window) : w(window) {}

// The element may be null. Its own project system wins; the main window's is the fallback, and
// without a host the result is null, so callers have to test it.
ProjectSystem *ProjectWindowContextMenu::systemOf(const ProjectElement *element)
{
    if (element && element->projectSystem())
        return element->projectSystem();
    const GuiHost *host = guiHost();
    return host ? host->projectSystem() : nullptr;
}

QString ProjectWindowContextMenu::configuration() const
{
    return w.buildConfiguration();
}

// Separators alone do not count. In column 3 without a source control connection the menu stays
// empty, and this test keeps exec from popping up a blank frame.
bool ProjectWindowContextMenu::hasEntries(const StudioPopupMenu *menu)
{
    if (!menu)
        return false;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            return true;
    }
    return false;
}

void ProjectWindowContextMenu::exec(ProjectItem *item, const QPoint &position, int column)
{
    std::unique_ptr<StudioPopupMenu> menu = menuFor(item, column);
    // The chosen entry runs before exec returns, while the menu and the
    // delegates it owns still exist.
    if (hasEntries(menu.get()))
        menu->exec(position);
}

std::unique_ptr<StudioPopupMenu> ProjectWindowContextMenu::menuFor(ProjectItem *item, int column)
{
    if (!item)
        return nullptr;
    // The menu has a Qt parent and a unique_ptr. Deleting it through the pointer also takes it off
    // the window's list of children, so it is not deleted twice.
    auto menu = std::make_unique<StudioPopupMenu>(&w, "ProjectExplorerContextMenu");
    // False puts the entries straight into this menu instead of a "Source Control" submenu.
    if (column == 3)
        addSourceControlMenu(item, menu.get(), false);
    else
        fill(menu.get(), contextMenuPlan(facts(item)), item);
    menu->removeShortcuts();
    return menu;
}

ContextMenuFacts ProjectWindowContextMenu::facts(ProjectItem *item) const
{
    ContextMenuFacts facts;
    facts.kind = Kinds::Kind(item->kind());
    facts.properties = propertiesPlacement(settingText("Context Menu Properties Position"));
    switch (item->kind()) {
    case Kinds::Property: {
        const PropertyValue *value = item->propertyValue();
        const PropertyClass *definition = value ? value->propertyClass() : nullptr;
        // Without a value there is no definition, and the fact comes out false instead of a null
        // pointer being read.
        facts.fileNameProperty = definition && (definition->type() == PropertyClass::FileName
                                                || definition->type() == PropertyClass::ProjFileName);
        facts.importable = value && isImportableFileValue(value->propertyValue());
        facts.favorite = item->isFavoriteProperty();
        break;
    }
    case Kinds::OutputFile:
        fileTypeFacts(facts, item->path(), true);
        break;
    default:
        gatherElementFacts(facts, item);
        break;
    }
    return facts;
}

// Fills in what depends on the row's element. Without an element or a project system it returns at
// once and those facts keep their initial values. Kinds without a case of their own get just
// modifiable and inProject.
void ProjectWindowContextMenu::gatherElementFacts(ContextMenuFacts &facts, ProjectItem *item) const
{
    ProjectElement *element = item->element();
    ProjectSystem *system = systemOf(element);
    if (!element || !system)
        return;
    const QString build = configuration();
    facts.modifiable = ProjectItem::canModify(element);
    facts.inProject = enclosingElement(element, ProjectElement::Project) != nullptr;
    switch (item->kind()) {
    case Kinds::Solution:
        facts.linked = element->isLinked();
        facts.batch = hasBatchConfigurations(item);
        break;
    case Kinds::Project: {
        const PropertyClass *dependencies = system->builtin(BuiltinProperty::ProjectDependencies);
        // The value is read for the current build configuration, so the fact can change when the
        // configuration does.
        facts.hasProjectDependencies =
            dependencies && !system->propertyValue(element, dependencies, build).isEmpty();
        facts.batch = hasBatchConfigurations(item);
        facts.activeProject = item == w.activeProjectItem();
        facts.executable = system->isExecutable(element, build);
        facts.cmakeProject = item->isCMakeProject();
        CMakeListsSection &section = CMakeListsBinding::of(&w)->section();
        // The empty marker has to be ruled out first: contains() is true for an empty text, and
        // every project would then seem to have a section start.
        facts.cmakeSectionStarts = !section.startMarker().isEmpty()
                                   && section.textBefore().contains(section.startMarker(), Qt::CaseSensitive);
        break;
    }
    case Kinds::Folder:
        facts.dynamic = system->isDynamicFolder(element);
        facts.parentDynamic = system->isDynamicFolder(element->parentElement());
        facts.favorites = !facts.dynamic;
        // The test for an empty name comes first, so that an unset device tree folder cannot match
        // a folder without a display name.
        facts.deviceTreeFolder = !w.state().dtsFolder.isEmpty() && element->displayName() == w.state().dtsFolder;
        // Paths are resolved for the current configuration before each location test. One file
        // outside the base directory is enough: if the third of ten lies outside, the other seven
        // are not looked at.
        for (ProjectElement *file : system->fileElements(element)) {
            file->resolvePaths(build);
            if (!file->isInsideBaseDirectory()) {
                facts.nonLocalFileBelow = true;
                break;
            }
        }
        break;
    case Kinds::File: {
        // A file takes this from its parent folder, whereas a folder row is asked about itself and
        // its parent separately.
        facts.dynamic = system->isDynamicFolder(element->parentElement());
        facts.favorites = !facts.dynamic;
        element->resolvePaths(build);
        facts.local = element->isInsideBaseDirectory();
        facts.builds = system->isBuildItem(element, build);
        facts.analyzable = system->canAnalyze(element, build);
        fileTypeFacts(facts, item->sourceControlPath(), false);
        const ProjectItem *project = projectRowOf(item);
        facts.inCMakeProject = project && project->isCMakeProject();
        // The list is searched only when the enclosing project is a CMake one; otherwise the
        // search is skipped and the fact is false.
        facts.listedInCMakeLists = facts.inCMakeProject && isInCMakeLists(item);
        break;
    }
    default:
        break;
    }
}

// The pointer is a local copy here, but addEntry takes it by reference. An Extend entry can thus
// redirect the entries after it in this plan, while the caller's own pointer stays on the menu it
// made.
void ProjectWindowContextMenu::fill(StudioPopupMenu *menu, const ContextMenuPlan &plan, ProjectItem *item)
{
    for (const ContextMenuEntry &entry : plan)
        addEntry(menu, entry, item);
}

void ProjectWindowContextMenu::addEntry(StudioPopupMenu *&menu, const ContextMenuEntry &entry, ProjectItem *item)
{
    switch (entry.sort) {
    case ContextMenuEntry::Command:
        // A name for which the host has no command is passed over, and the menu simply lacks that
        // entry.
        if (QAction *command = projectExplorerHost()->command(entry.name))
            menu->addAction(command);
        break;
    case ContextMenuEntry::WindowCommand:
        addWindowCommand(menu, entry.name, item);
        break;
    case ContextMenuEntry::Text:
        addText(menu, entry);
        break;
    case ContextMenuEntry::Submenu:
        addSubmenu(menu, entry.name, entry.entries, item);
        break;
    case ContextMenuEntry::Separator:
        menu->addSeparator();
        break;
    case ContextMenuEntry::Favorites: {
        // A properties node takes its element from the row above it; other rows use their own. If
        // the parent is not a ProjectItem, the row's own element stays in use.
        ProjectElement *element = item->element();
        if (item->isKind(Kinds::PropertiesNode))
            if (auto *owner = dynamic_cast<ProjectItem *>(item->parent()))
                element = owner->element();
        addFavoriteProperties(menu, element);
        break;
    }
    case ContextMenuEntry::SourceControl:
        addSourceControlMenu(item, menu, entry.option);
        break;
    case ContextMenuEntry::Extend:
        // What follows goes to the menu the subclass answers.
        if (StudioPopupMenu *answer = w.extendContextMenu(menu, item, configuration()))
            menu = answer;
        break;
    case ContextMenuEntry::OpenWith:
        addOpenWith(menu, entry, item);
        break;
    case ContextMenuEntry::Flags:
        addFlags(menu, entry.name);
        break;
    }
}

// Finds the window's action by the member name used in the plan. A name missing from the table, or
// an action that is null, adds nothing. A new window command in the plan therefore needs a row
// here as well.
void ProjectWindowContextMenu::addWindowCommand(StudioPopupMenu *menu, const QString &member, ProjectItem *item)
{
    const struct {
        const char *member;
        StudioAction *command;
    } commands[] = {
        {"excludeFromBuildAction", w.actions().excludeFromBuildAction},
        {"copyFileToProjectAction", w.actions().copyFileToProjectAction},
        {"importPackageFilesAction", w.actions().importPackageFilesAction},
        {"importDynamicFolderAction", w.actions().importDynamicFolderAction},
        {"editSolutionAsTextAction", w.actions().editSolutionAsTextAction},
        {"saveSolutionAsAction", w.actions().saveSolutionAsAction},
        {"packageSolutionAction", w.actions().packageSolutionAction},
        {"deviceTreeAction", w.actions().deviceTreeAction},
    };
    for (const auto &row : commands) {
        if (member != QLatin1String(row.member) || !row.command)
            continue;
        if (row.command == w.actions().excludeFromBuildAction) {
            // Showing the state must not run the toggle's slot.
            ProjectElement *element = item->element();
            ProjectSystem *system = systemOf(element);
            // setChecked would emit toggled. The blocker lasts just to the end of this block, so
            // the action signals normally again when it is added to the menu. With no element or
            // system the box is shown unchecked.
            const QSignalBlocker quiet(row.command);
            row.command->setChecked(element && system && system->isExcludedFromBuild(element, configuration()));
        }
        menu->addAction(row.command);
        return;
    }
}

void ProjectWindowContextMenu::addText(StudioPopupMenu *menu, const ContextMenuEntry &entry)
{
    QAction *action = menu->addAction(entryIcon(entry.icon), entry.name);
    // The lambda keeps its own copy of the slot name, so it does not depend on the plan entry
    // still existing when the user chooses.
    const QByteArray slot = entry.slot.toLatin1();
    ProjectWindow *window = &w;
    // With the window as context the connection ends when the window goes. The slot is looked up
    // by its text, so renaming it still compiles but the entry stops working; it must be known to
    // the meta-object and callable without arguments.
    QObject::connect(action, &QAction::triggered, window,
                     [window, slot] { QMetaObject::invokeMethod(window, slot.constData(), Qt::DirectConnection); });
}

// Fills a child menu from the nested plan. fill and addEntry lead back here for deeper levels, so
// the nesting of the plan sets the depth.
StudioPopupMenu *ProjectWindowContextMenu::addSubmenu(StudioPopupMenu *menu, const QString &title,
                                                      const ContextMenuPlan &entries, ProjectItem *item)
{
    auto *submenu = new StudioPopupMenu(menu);
    submenu->setTitle(title);
    fill(submenu, entries, item);
    submenu->removeShortcuts();
    menu->addMenu(submenu);
    return submenu;
}

void ProjectWindowContextMenu::addOpenWith(StudioPopupMenu *menu, const ContextMenuEntry &entry, ProjectItem *item)
{
    // An output file row is opened by its own path, other rows by the path that source control
    // uses for them.
    const Path path = item->isOutputFile() ? item->path() : item->sourceControlPath();
    // The tools that apply to this row: a source file's row is its element
    // (the editors, the preprocessor, the checkers), an output file's its
    // file (the disassembler of a program).
    projectExplorerHost()->setToolsTarget(item);
    // Asked for only after the target row is set. A null answer leaves the entry out altogether.
    QMenu *tools = projectExplorerHost()->openWithMenu(menu, path, entry.option);
    if (!tools)
        return;
    tools->setTitle(entry.name);
    // The host answers with a plain QMenu; removeShortcuts is called only if it really is a
    // StudioPopupMenu.
    if (auto *studioMenu = qobject_cast<StudioPopupMenu *>(tools))
        studioMenu->removeShortcuts();
    menu->addMenu(tools);
}

void ProjectWindowContextMenu::addFlags(StudioPopupMenu *menu, const QString &title)
{
    auto *submenu = new StudioPopupMenu(menu);
    submenu->setTitle(title);
    // The strip is a widget, not an action, so a widget action wraps it to make it a menu entry.
    // Both are children of the submenu and go with it.
    auto *strip = new PaletteStrip(submenu, "ProjectItemFlagPalette", 0, true);
    submenu->addAction(new QTx::SingleWidgetAction(strip, submenu));
    // "Clear" comes through the same signal.
    QObject::connect(strip, qOverload<const QString &>(&PaletteStrip::selected), &w, &ProjectWindow::setFlag);
    // A click inside an embedded widget does not close a menu the way a normal entry does, so the
    // choice closes it here. This is connected after setFlag and therefore runs after it.
    QObject::connect(strip, qOverload<const QString &>(&PaletteStrip::selected), menu, &QMenu::close);
    submenu->removeShortcuts();
    menu->addMenu(submenu);
}

// Adds the commands that fit the row's kind, either directly or in a submenu. It adds nothing when
// there is no connection or the lock cannot be taken.
void ProjectWindowContextMenu::addSourceControlMenu(ProjectItem *item, StudioPopupMenu *menu, bool asSubmenu)
{
    // The commands' enabled states follow the row's status: bring it up to date first.
    if (item->hasRefreshFlags(RefreshSourceControl))
        w.sourceControl().refreshSourceControlItem(item);
    if (!w.state().sourceControlConnected)
        return;
    bool locking = false;
    // The lock is needed just to ask the provider about locking and is given back by hand. Keep
    // returns out of the lines between taking and releasing it, or it would stay held.
    if (w.sourceControl().takeSourceControlLock()) {
        SourceCodeControlSystemInterface *provider = w.sourceControl().sourceControlProvider();
        locking = provider && provider->supportsLocking();
        w.sourceControl().releaseSourceControlLock();
    } else {
        return;
    }
    // Without a submenu, target and menu are the same, and the toTarget choice below makes no
    // difference.
    StudioPopupMenu *target = menu;
    if (asSubmenu) {
        menu->addSeparator();
        target = new StudioPopupMenu(menu);
        target->setTitle(QStringLiteral("Source Control"));
    }
    for (const SourceControlEntry &entry :
         sourceControlEntries(Kinds::Kind(item->kind()), item->isCMakeProject(), locking)) {
        StudioPopupMenu *into = entry.toTarget ? target : menu;
        // An empty command name in the list stands for a separator; a name unknown to the host is
        // left out.
        if (entry.command.isEmpty())
            into->addSeparator();
        else if (QAction *command = projectExplorerHost()->command(entry.command))
            into->addAction(command);
    }
    target->removeShortcuts();
    if (asSubmenu)
        menu->addMenu(target);
}

// A project row is asked for configurations matching the current one. A solution row is true as
// soon as one of its direct child rows is, and rows of other kinds are false.
bool ProjectWindowContextMenu::hasBatchConfigurations(const ProjectItem *item) const
{
    ProjectElement *element = item ? item->element() : nullptr;
    ProjectSystem *system = systemOf(element);
    if (!element || !system)
        return false;
    if (element->isKind(ProjectElement::Project))
        return !system->matchingConfigurations(element, configuration()).isEmpty();
    if (!element->isKind(ProjectElement::Solution))
        return false;
    for (int i = 0; i < item->childCount(); ++i) {
        // A child that is not a ProjectItem becomes null in the cast, which the start of the
        // method answers with false.
        if (hasBatchConfigurations(dynamic_cast<const ProjectItem *>(item->child(i))))
            return true;
    }
    return false;
}

bool ProjectWindowContextMenu::isInCMakeLists(const ProjectItem *item) const
{
    // A row with no project above it cannot be listed, so the section is not consulted.
    if (!item || !projectRowOf(item))
        return false;
    CMakeListsBinding *binding = CMakeListsBinding::of(&w);
    const Path file = item->sourceControlPath();
    for (const QString &entry : binding->section().sources) {
        // Entries are turned into paths by the binding before they are compared, because their
        // text in the list need not be the file's full path.
        if (Path(binding->entryPath(entry)) == file)
            return true;
    }
    return false;
}

void ProjectWindow::contextMenuRequested(QTreeWidgetItem *item, const QPoint &point, int column)
{
    // There is no row under the click, so no menu appears and the current row stays as it was.
    if (!item)
        return;
    // The row has to be current before the menu runs, because slots such as vcsCompare and
    // vcsMerge work on the current row and are not handed the clicked one.
    m_listView->setCurrentItem(item);
    item->setSelected(true);
    // If the current row is not a ProjectItem the cast gives null; menuFor then returns no menu,
    // hasEntries is false and nothing is shown.
    ProjectWindowContextMenu(*this).exec(dynamic_cast<ProjectItem *>(m_listView->currentItem()), point, column);
}
