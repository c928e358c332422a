// The Project window's current row: what it makes of the properties
// window, the tools' target and the command states, the edit-state
// properties, and following the editor's file.

#include "projectexplorer/window/projectwindow.h"

#include "projectexplorer/tree/projectexplorersettings.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectexplorerhost.h"

#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "project/projectpropertyvalue.h"
#include "support/gui/guihost.h"
#include "widgets/actions/commandaction.h"
#include "widgets/actions/commandavailability.h"
#include "framework/guibuilder/dropdownaction.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>

namespace {

// Turns the tree's current row into the state of everything around the tree: refresh() finds the
// element that owns the row, fills or clears the properties display, then sets the project, edit,
// compile and source-control commands through the host. The can...() predicates read the current
// row anew on each call, so a result holds only until the selection or the model changes.
// m_shownItem and m_shownConfiguration remember what the properties display holds, and
// recentFileItems keeps the file rows found lately so that following the editor can avoid a search
// of the solution. Code that takes rows out of the tree has to drop them from that list with
// forgetItems().
constexpr const char *newFolderWhyNot =
    "Select a project or a folder of an editable solution in the Project Explorer: the new folder goes into it.";

// No focus (another program is active), the menu bar, a dialog or a popup:
// the focus is on its way to a command or an answer and comes back.
bool isPassingFocus(const QWidget *focus)
{
    // The null test has to come first, because the later tests call focus->window().
    return !focus || qobject_cast<const QMenuBar *>(focus) || qobject_cast<const QDialog *>(focus->window())
        || focus->window()->windowType() == Qt::Popup;
}

} // namespace

ProjectItem *ProjectWindow::currentItem() const
{
    // The cast gives null for a missing current row as well as for a row of another class, so
    // callers need just one null check.
    return m_listView ? dynamic_cast<ProjectItem *>(m_listView->currentItem()) : nullptr;
}

ProjectItem *ProjectWindow::currentElementItem() const
{
    // Property and configuration rows count as no element here; propertiesOwner() is the way from
    // such a row to the element above it.
    ProjectItem *item = currentItem();
    return item && !item->isProperty() && !item->isConfigurationNode() ? item : nullptr;
}

ProjectElement *ProjectWindow::currentElement() const
{
    const ProjectItem *item = currentElementItem();
    return item ? item->element() : nullptr;
}

ProjectElement *ProjectWindow::activeProject() const
{
    // The active row can exist without an element, so callers test the result even when a project
    // row is set.
    return m_activeProjectItem ? m_activeProjectItem->element() : nullptr;
}

QString ProjectWindow::buildConfiguration() const
{
    const GuiHost *host = guiHost();
    return host ? host->buildConfiguration() : QString();
}

void ProjectWindow::openSolution(const QString &path)
{
    projectExplorerHost()->openSolution(path);
}

bool ProjectWindow::hasPropertiesWindow() const
{
    return projectExplorerHost()->hasPropertiesWindow();
}

bool ProjectWindow::isEditable(const ProjectItem *item) const
{
    // Accepts null, which lets refresh() pass the owner it found without checking it first.
    return item && item->element() && ProjectItem::canModify(item->element());
}

bool ProjectWindow::canCopy() const
{
    const ProjectItem *item = currentItem();
    if (!isEditable(item))
        return false;
    // A solution row can be copied just when it is a link inside another solution; other editable
    // rows have no such limit.
    return !item->isSolution() || item->element()->isLinked();
}

bool ProjectWindow::canPaste() const
{
    const ProjectItem *item = currentItem();
    if (!item || item->isProperty() || item->isConfigurationNode() || !m_state.clipboardElement)
        return false;
    // What fits depends on the target: a solution row takes a copied project, while project,
    // folder and file rows take a copied folder or file. A file on the clipboard therefore leaves
    // Paste off on the solution row.
    if (item->isSolution())
        return m_state.clipboardElement->isKind(ProjectElement::Project);
    if (item->isProject() || item->isFolder() || item->isFile())
        return m_state.clipboardElement->isKind(ProjectElement::Folder) || m_state.clipboardElement->isKind(ProjectElement::File);
    return false;
}

bool ProjectWindow::canRename() const
{
    const ProjectItem *item = currentItem();
    return isEditable(item) && (item->isSolution() || item->isProject() || item->isFolder());
}

bool ProjectWindow::canDelete() const
{
    const ProjectItem *item = currentItem();
    if (!item)
        return false;
    // These rows are answered before the isEditable() test, which asks for an element on the row
    // itself. refresh() applies the owner's editability separately for the Project Explorer's own
    // Delete command.
    if (item->isProperty() || item->isConfigurationNode())
        return true;
    if (!isEditable(item))
        return false;
    if (item->isProject() || item->isFolder() || item->isFile())
        return true;
    // Only the link to a solution can be removed, matching the check that del() makes before it
    // asks.
    return item->isSolution() && item->element()->isLinked();
}

bool ProjectWindow::canAddFolder() const
{
    const ProjectItem *item = currentItem();
    if (!item)
        return false;
    if (item->isProject())
        return true;
    const ProjectElement *element = item->element();
    const ProjectSystem *system = element ? element->projectSystem() : nullptr;
    // A folder that the project system reports as dynamic takes no new subfolder. An element
    // without a project system counts as not dynamic, so its folder row is accepted.
    return item->isFolder() && !(system && system->isDynamicFolder(element));
}

ProjectItem *ProjectWindow::propertiesOwner(ProjectItem *item, QString *configuration, QString *property) const
{
    // Both outputs are emptied first, so an element row returns itself with no configuration and
    // no property; showItemProperties() then chooses the configuration. The item must not be null.
    configuration->clear();
    property->clear();
    if (!item->isProperty() && !item->isConfigurationNode())
        return item;
    if (item->isProperty()) {
        // Only a ProjectPropertyValue carries a configuration. A value set for "Release" gives
        // "Release"; another kind of value, or an empty configuration, ends up as "Common".
        if (const auto *value = dynamic_cast<const ProjectPropertyValue *>(item->propertyValue()))
            *configuration = value->configuration();
        if (configuration->isEmpty())
            *configuration = QStringLiteral("Common");
        if (item->propertyValue() && item->propertyValue()->propertyClass())
            *property = item->propertyValue()->propertyClass()->name();
    } else {
        *configuration = item->text(0);
    }
    // Climbs past grouping rows that have no element. For a property under a configuration node,
    // the walk goes through that node and stops at the first row that has an element; null means
    // there is none up to the top.
    for (QTreeWidgetItem *above = item->parent(); above; above = above->parent()) {
        auto *owner = dynamic_cast<ProjectItem *>(above);
        if (owner && owner->element())
            return owner;
    }
    return nullptr;
}

void ProjectWindow::setCommandEnabled(const char *name, bool enabled, const char *whyNot)
{
    // A null whyNot selects the general explanation, so callers pass a text only where they can
    // say something more exact.
    setCommandAvailable(projectExplorerHost()->command(QString::fromLatin1(name)), enabled,
                        QLatin1String(whyNot ? whyNot : "Not available for the item selected in the Project Explorer."));
}

bool ProjectWindow::treeHasFocus() const
{
    const QWidget *focus = QApplication::focusWidget();
    // While focus is merely passing, the remembered focusInside decides. Opening the Edit menu
    // from the tree thus keeps the tree's commands on offer instead of switching them off before
    // one can be chosen.
    if (isPassingFocus(focus))
        return m_state.focusInside;
    // isAncestorOf() does not count the widget itself, hence the separate comparison with this.
    return focus == this || isAncestorOf(focus);
}

void ProjectWindow::refresh(bool force)
{
    ProjectExplorerHost *host = projectExplorerHost();
    ProjectItem *item = currentItem();
    host->setToolsTarget(item);

    QString configuration;
    QString property;
    // The owner, not the current row, decides what is shown and whether it may change: with a
    // property row selected, the properties and the editability are those of the element above it.
    ProjectItem *owner = item ? propertiesOwner(item, &configuration, &property) : nullptr;
    if (owner)
        showItemProperties(owner, configuration, property, force);
    else
        clearItemProperties();

    const bool modifiable = isEditable(owner);
    const char *notModifiable = "The item selected in the Project Explorer cannot be changed: select an item of an "
                                "editable solution.";
    setCommandEnabled("ViewProperties", modifiable, notModifiable);
    // Delete acts on the row the user chose here. With the keyboard focus
    // elsewhere the current row follows the focused editor, and a file's
    // row would go without a question, Edit > Undo then reaching the
    // editor's changes, not this window's.
    const bool deletable = modifiable && canDelete();
    // Two different reasons for a disabled Delete: a deletable row without tree focus asks for a
    // click in the tree, while a row that cannot be deleted passes null and gets the general text.
    setCommandEnabled("ProjectExplorerDelete", deletable && treeHasFocus(),
                      deletable ? "Delete removes the item chosen in the Project Explorer: click the item there "
                                  "first."
                                : nullptr);
    setCommandEnabled("ProjectNewFolder", modifiable && canAddFolder(), newFolderWhyNot);
    m_actions.newFolderDropdownAction->setEnabled(modifiable && canAddFolder());
    const bool activeProject = m_activeProjectItem && m_activeProjectItem->element();
    // The editability reason wins when both conditions fail, since setting an active project would
    // not help on a row that cannot be changed.
    const char *noActive = !modifiable ? notModifiable : "No project is active: set one (Project > Set Active Project).";
    setCommandEnabled("ProjectAddExistingItem", modifiable && activeProject, noActive);
    setCommandEnabled("ProjectAddNewFile", modifiable && activeProject, noActive);
    // These Edit commands are shared with other windows, so they are touched only while the tree
    // counts as focused. Otherwise a refresh caused by the editor's file changing would overwrite
    // the states that belong to the editor.
    if (treeHasFocus()) {
        setCommandEnabled("EditCut", canCopy());
        setCommandEnabled("EditCopy", canCopy());
        setCommandEnabled("EditPaste", canPaste());
        setCommandEnabled("EditRename", canRename());
        setCommandEnabled("EditDelete", canDelete());
        setCommandEnabled("EditRemove", canDelete());
        setCommandEnabled("EditUndo", canUndo());
        setCommandEnabled("EditRedo", canRedo());
    }
    if (host->state() != 1) {
        auto *compile = qobject_cast<CommandAction *>(host->command(QStringLiteral("BuildCompile")));
        ProjectElement *element = owner ? owner->element() : nullptr;
        ProjectSystem *system = element ? element->projectSystem() : nullptr;
        bool enabled = false;
        QString argument;
        // A file qualifies only if it has output files in the current build configuration, and its
        // name then goes into the menu text. A folder enables the command too but leaves the
        // argument empty, which also clears the name of a file selected earlier.
        if (system && element->isKind(ProjectElement::File) && system->hasOutputFiles(element, buildConfiguration())) {
            enabled = true;
            argument = element->displayName();
        } else if (element && element->isKind(ProjectElement::Folder)) {
            enabled = true;
        }
        if (compile) {
            // With no solution the main window's state says why nothing builds.
            if (solution())
                setCommandAvailable(compile, enabled,
                                    QStringLiteral("Select a source file or a folder in the Project Explorer: "
                                                   "Compile builds the selection."));
            compile->setMenuTextArgument(argument);
        }
    }
    host->updateDebugActions();
    updateSourceControlCommands();
    if (item)
        item->repaint();
}

void ProjectWindow::refresh()
{
    refresh(false);
}

void ProjectWindow::showItemProperties(ProjectItem *item, QString configuration, const QString &propertyName, bool force)
{
    ProjectExplorerHost *host = projectExplorerHost();
    ProjectElement *element = item->element();
    // An empty configuration means the row did not name one. The choice made in the properties
    // window comes first, then the build configuration, and either is accepted only if the
    // element's solution lists it. With no choice made and "Debug" as the build configuration, the
    // result is "Debug" if listed and "Common" if not.
    if (configuration.isEmpty() && element && element->projectSystem()) {
        const QStringList names = element->projectSystem()->configurationNames(solutionElement(element), 7);
        const QString chosen = host->propertiesConfigurationChoice();
        const QString candidate = chosen.isEmpty() ? buildConfiguration() : chosen;
        if (names.contains(candidate))
            configuration = candidate;
    }
    if (configuration.isEmpty())
        configuration = QStringLiteral("Common");
    // Rebuilding the list is skipped while the same row and configuration are shown. Moving
    // between two properties of one element and configuration therefore only reaches
    // selectProperty() below. Callers that changed values without changing the row must pass
    // force.
    if (force || item != m_shownItem || configuration != m_shownConfiguration) {
        // The list goes to the properties window, which frees it when it
        // lets it go.
        std::unique_ptr<PropertyValueList> values = item->properties(configuration);
        // An empty list is passed on as null, so the host sees one form of "nothing to show".
        // After release() this method no longer owns the list.
        if (values && values->isEmpty())
            values.reset();
        if (values)
            values->setOwnedByViewer(true);
        host->showProjectProperties(item->text(0) + QStringLiteral(" Properties"), element, configuration,
                                    values.release());
        m_shownItem = item;
        m_shownConfiguration = configuration;
    }
    if (!propertyName.isEmpty())
        host->selectProperty(propertyName);
}

void ProjectWindow::clearItemProperties()
{
    projectExplorerHost()->clearProjectProperties();
    // Forgetting the shown row makes the next showItemProperties() build its list again, even for
    // the same row; otherwise the display would stay cleared.
    m_shownItem = nullptr;
    m_shownConfiguration.clear();
}

void ProjectWindow::updateSourceControlCommands()
{
    ProjectItem *current = currentElementItem();
    const bool item = current != nullptr;
    const bool connected = m_state.sourceControlConnected;
    const QString noProvider = QStringLiteral(
        "No source-control provider is connected: the solution's folder is no working copy of a source-control "
        "system the IDE knows.");
    // The missing provider is named before the missing selection, because selecting a row would
    // not help without a connection.
    const QString whyNot = !connected ? noProvider
                           : !item    ? QStringLiteral("Select an item of the solution in the Project Explorer first.")
                                      : QStringLiteral("The selected item's source-control state does not admit this "
                                                       "operation.");
    // Everything is switched off first and the commands that apply are set afterwards.
    // updateOperationCommands() must stay last, so that what it decides for the current item is
    // not overwritten by the general states.
    m_operations.clearOperationCommands(!item || !connected, whyNot);
    const auto offer = [](const char *name, bool on, const QString &reason) {
        setCommandAvailable(projectExplorerHost()->command(QString::fromLatin1(name)), on, reason);
    };
    offer("SourceControlRepositoryExplorer", connected, noProvider);
    offer("SourceControlSwitchBranch", connected, noProvider);
    offer("SourceControlRefresh", connected && item, whyNot);
    offer("SourceControlShowStatus", connected && item, whyNot);
    for (const char *name : {"SourceControlCompare", "SourceControlMerge", "SourceControlShowHistory"})
        offer(name, false, whyNot);
    if (m_state.sourceControlConnected && item)
        m_operations.updateOperationCommands(current);
}

void ProjectWindow::selectEditorFile(const Path &path)
{
    const bool follow = ProjectExplorerSettings::flag("Sync Editor");
    // The row becomes current whether or not "Sync Editor" is set; the setting only decides on the
    // explicit scroll to it.
    const auto makeCurrent = [this, follow](ProjectItem *row) {
        m_listView->setCurrentItem(row);
        if (follow)
            m_listView->scrollToItem(row);
    };
    const QString configuration = buildConfiguration();
    // Recently found rows are tried first, newest first. When several projects hold the same file,
    // the row used lately wins over the search below. Paths are resolved again for each row
    // because they depend on the build configuration, which may have changed since the row was
    // remembered.
    for (ProjectItem *row : std::as_const(recentFileItems)) {
        ProjectElement *element = row->element();
        if (!element || !element->isKind(ProjectElement::File))
            continue;
        element->resolvePaths(configuration);
        if (element->resolvedPath() == path) {
            makeCurrent(row);
            return;
        }
    }
    ProjectElement *root = solution();
    ProjectSystem *system = root ? root->projectSystem() : nullptr;
    if (!system)
        return;
    ProjectElement *found = nullptr;
    // The active project is searched before the whole solution, so a file shared by two projects
    // is shown in the active one.
    if (m_activeProjectItem && m_activeProjectItem->element())
        found = system->findElementForFile(m_activeProjectItem->element(), configuration, path);
    if (!found)
        found = system->findElementForFile(root, configuration, path);
    // An element can be found without having a row; the current row then stays as it is.
    ProjectItem *row = found ? itemOf(found) : nullptr;
    if (!row)
        return;
    makeCurrent(row);
    if (found->isKind(ProjectElement::File))
        rememberFileItem(row);
}

void ProjectWindow::rememberFileItem(ProjectItem *item)
{
    if (!item || item->isOutputFile())
        return;
    // Removing before prepending keeps each row in the list once: with A, B in the list,
    // remembering B gives B, A. forgetItems() relies on this when it removes a single entry per
    // row.
    recentFileItems.removeAll(item);
    recentFileItems.prepend(item);
}

void ProjectWindow::forgetItems(QTreeWidgetItem *item)
{
    // Walks the whole subtree with its own stack instead of recursion. It reads the children of
    // each row, so it must run while the rows still exist; removeItem() calls it after taking the
    // row out of the tree but before anything frees it.
    QList<QTreeWidgetItem *> pending{item};
    while (!pending.isEmpty()) {
        QTreeWidgetItem *row = pending.takeLast();
        if (!row)
            continue;
        for (int i = 0; i < row->childCount(); ++i)
            pending.append(row->child(i));
        recentFileItems.removeOne(dynamic_cast<ProjectItem *>(row));
    }
}
