// The Project window's edit commands: undo and redo of recorded tree
// edits, cut, copy and paste of elements, removing items and property
// values, renaming, and new folders. Every change works on the solution
// model and on the tree rows together; rows taken out of the tree stay
// alive (with their elements) while a record refers to them.

#include "projectexplorer/window/projectwindow.h"

#include "projectexplorer/core/projectwindownames.h"
#include "projectexplorer/tree/projectexplorersettings.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/wizards/newfolderdialog.h"
#include "projectexplorer/window/projectexplorerhost.h"

#include "project/builder.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvaluegroup.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "support/path.h"
#include "widgets/dialogs/studiomessagebox.h"

namespace {

constexpr int elementCleanFlags = 7;
constexpr int projectCleanFlags = 23;
constexpr int noUnityBuildFlag = 1024;

// Takes ownership in either case: a project element is handed on under its own type, while another
// kind of node is destroyed on return and the caller gets null.
std::unique_ptr<ProjectElement> asElement(std::unique_ptr<XMLNode> node)
{
    if (node && node->isProjectElement())
        return std::unique_ptr<ProjectElement>(static_cast<ProjectElement *>(node.release()));
    return nullptr;
}

QStringList childNames(const ProjectElement *element)
{
    QStringList names;
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement())
        names.append(child->displayName());
    return names;
}

// Whether some file below the element resolves to the path for the
// configuration.
bool holdsFile(ProjectElement *element, const Path &path, const QString &configuration)
{
    // Goes depth first and also looks below file elements. Each file is resolved for the given
    // configuration before its path is compared, so the call updates the resolved paths of the
    // elements it visits.
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->isKind(ProjectElement::File)) {
            child->resolvePaths(configuration);
            if (child->resolvedPath() == path)
                return true;
        }
        if (holdsFile(child, path, configuration))
            return true;
    }
    return false;
}

// Through the index: indexOfChild sorts a pending order first, where
// removeChild would take whatever row stood at the old place.
void takeOut(QTreeWidget *view, QTreeWidgetItem *owner, QTreeWidgetItem *item)
{
    // The view gives up ownership of the row here and nothing frees it, so the caller must keep
    // the pointer, as removeItem() and detachItem() do through keepDetached().
    if (owner)
        owner->takeChild(owner->indexOfChild(item));
    else
        view->takeTopLevelItem(view->indexOfTopLevelItem(item));
}

// The node's place among its parent's children, every node counted as the
// solution file writes them.
int positionOf(const XMLNode *node)
{
    // The node must have a parent. Nodes that are not elements count as well: in a parent holding
    // an element, a comment and a second element, the second element is at 2. insertAt() counts
    // the same way, so the two must change together.
    int position = 0;
    for (const XMLNode *child = node->parent()->firstChild(); child && child != node; child = child->nextSibling())
        ++position;
    return position;
}

// Puts the element back at its place among the parent's children; without
// one, or past the last child, it goes last.
void insertAt(ProjectElement *parent, int position, std::unique_ptr<ProjectElement> element)
{
    // Position 0 needs its own case because insertAfter() needs a sibling to follow.
    if (position == 0) {
        parent->prependChild(std::move(element));
        return;
    }
    // Stops at the node that should come just before the element. For position 2 the loop steps
    // once, from the first child to the second, and the element goes after it, at index 2. A
    // negative position leaves before null and so appends.
    XMLNode *before = position > 0 ? parent->firstChild() : nullptr;
    for (int at = 1; before && at < position; ++at)
        before = before->nextSibling();
    if (before)
        parent->insertAfter(before, std::move(element));
    else
        parent->appendChild(std::move(element));
}

// The item as Edit's Undo and Redo name it: "Remove 'main.c'".
QString stepText(const UndoRecord &record)
{
    // A rename record names its row in owner, while add and remove records name it in item and use
    // owner for the parent.
    const ProjectItem *named = record.kind == UndoRecord::ItemRenamed ? record.owner : record.item;
    if (!named)
        return QString();
    // The name is read now, not from the record, so a rename step shows what the element is called
    // at present.
    const QString name = named->element() ? named->element()->displayName() : named->text(0);
    const char *verb = record.kind == UndoRecord::ItemRemoved ? "Remove"
                       : record.kind == UndoRecord::ItemAdded ? "Add"
                                                              : "Rename";
    return QStringLiteral("%1 '%2'").arg(QLatin1String(verb), name);
}

bool isElementKind(const ProjectItem *item)
{
    return item->isSolution() || item->isProject() || item->isFolder() || item->isFile();
}

// "&Yes" or "&No" (the default and escape button); while a show-again
// setting is No the box is skipped and answers "&Yes".
int confirm(QWidget *parent, const QString &title, const QString &text, PropertyValue *showAgain = nullptr)
{
    return StudioMessageBox::message(StudioMessageBox::Warning, parent, QString(), title, text,
                                     StudioDialog::Yes | StudioMessageBox::SkipWhenFalse,
                                     StudioDialog::No | StudioDialog::DefaultButton | StudioDialog::EscapeButton,
                                     0, showAgain);
}

} // namespace

void ProjectWindow::keepDetached(ProjectItem *item, std::unique_ptr<ProjectElement> element)
{
    // The row is noted even without an element, since it has left the tree and needs an owner in
    // either case.
    m_state.deletedItems.insert(item);
    if (element)
        detachedElements[item] = std::move(element);
}

std::unique_ptr<ProjectElement> ProjectWindow::takeDetached(ProjectItem *item)
{
    // Ends the detached state in both containers and passes the element to the caller. Null means
    // that none was stored for the row, which is not an error.
    m_state.deletedItems.remove(item);
    auto found = detachedElements.find(item);
    if (found == detachedElements.end())
        return nullptr;
    std::unique_ptr<ProjectElement> element = std::move(found->second);
    detachedElements.erase(found);
    return element;
}

void ProjectWindow::releaseDetached()
{
    // The set is emptied before the rows are deleted, so it never holds pointers to destroyed
    // rows. Undo and redo records that name these rows must no longer be used after this call.
    const QSet<ProjectItem *> kept = m_state.deletedItems;
    m_state.deletedItems.clear();
    qDeleteAll(kept);
    // The rows first: their destructors still name their elements.
    detachedElements.clear();
}

void ProjectWindow::attachItem(const UndoRecord &record)
{
    ProjectItem *owner = record.owner;
    ProjectItem *item = record.item;
    if (owner) {
        // The row is simply added as the last child, while the element returns to its recorded
        // position: the order in the solution file is kept by the element tree, not by the rows.
        owner->addChild(item);
        if (ProjectElement *parent = owner->element()) {
            if (std::unique_ptr<ProjectElement> element = takeDetached(item))
                insertAt(parent, record.position, std::move(element));
        }
        owner->updateText();
    } else {
        m_listView->addTopLevelItem(item);
    }
    // takeDetached() has already done this for a row whose element went back. The line is needed
    // for a top-level row and for an owner without an element, where a row left in the set would
    // be deleted while it is in the tree.
    m_state.deletedItems.remove(item);
}

void ProjectWindow::detachItem(UndoRecord &record)
{
    ProjectItem *owner = record.owner;
    ProjectItem *item = record.item;
    std::unique_ptr<ProjectElement> element;
    takeOut(m_listView, owner, item);
    if (owner) {
        // The element is taken out only if it is a direct child of the owner's element; otherwise
        // the row alone is detached. The position has to be read before removeChild(), and it is
        // written into the record so that a later attachItem() finds the place again.
        if (ProjectElement *parent = owner->element(); parent && item->element() && item->element()->parent() == parent) {
            record.position = positionOf(item->element());
            element = asElement(parent->removeChild(item->element()));
        }
        owner->updateText();
    }
    keepDetached(item, std::move(element));
}

void ProjectWindow::swapName(UndoRecord &record)
{
    ProjectElement *element = record.owner ? record.owner->element() : nullptr;
    if (!element)
        return;
    // Exchanges the two names, so one record serves both directions. With the element called
    // "Source" and "Src" in the record, undo sets "Src" and stores "Source"; redo then swaps them
    // back.
    const QString current = element->displayName();
    element->setDisplayName(record.name);
    record.owner->updateText();
    record.name = current;
}

void ProjectWindow::undo()
{
    if (m_state.undoStack.isEmpty())
        return;
    // Works on a copy taken off the stack. The helpers may change it, by noting a position or
    // swapping a name, so it goes onto the redo stack only after they have run.
    UndoRecord record = m_state.undoStack.takeLast();
    if (record.kind == UndoRecord::ItemRemoved)
        attachItem(record);
    else if (record.kind == UndoRecord::ItemAdded)
        detachItem(record);
    else
        swapName(record);
    m_state.redoStack.append(record);
    refresh(false);
    // Edit's Undo and Redo rows name the next steps.
    projectExplorerHost()->refreshState();
}

void ProjectWindow::redo()
{
    if (m_state.redoStack.isEmpty())
        return;
    UndoRecord record = m_state.redoStack.takeLast();
    // Mirrors undo(): an added item is attached and a removed one detached. A new kind of record
    // needs a branch in both methods, because the last branch treats whatever is left as a rename.
    if (record.kind == UndoRecord::ItemAdded)
        attachItem(record);
    else if (record.kind == UndoRecord::ItemRemoved)
        detachItem(record);
    else
        swapName(record);
    m_state.undoStack.append(record);
    refresh(false);
    projectExplorerHost()->refreshState();
}

// Edit > Undo All and Redo All with the tree focused: every tree edit, not
// the editor's changes behind the window.
void ProjectWindow::undoAll()
{
    // Each undo() takes one record off the stack, which is what brings the loop to its end. Every
    // step also refreshes the window and the host.
    while (canUndo())
        undo();
}

void ProjectWindow::redoAll()
{
    while (canRedo())
        redo();
}

QString ProjectWindow::undoStepText(bool redo) const
{
    // The last record is the one the next undo() or redo() takes, so the menu text and the action
    // agree.
    const QList<UndoRecord> &stack = redo ? m_state.redoStack : m_state.undoStack;
    return stack.isEmpty() ? QString() : stepText(stack.last());
}

void ProjectWindow::copy()
{
    ProjectItem *item = currentItem();
    if (!item || item->isProperty() || item->isConfigurationNode() || !item->element())
        return;
    ProjectElement *element = item->element();
    // The clipboard holds a copy of its own, so later edits to the original or its removal by
    // cut() do not reach it. The directory is stored beside it because paste() needs it to find a
    // file whose name is relative.
    m_state.clipboardElement = element->projectSystem()->copyElementTree(element);
    m_state.clipboardDirectory = element->directory();
    refresh(false);
}

void ProjectWindow::cut()
{
    ProjectItem *item = currentItem();
    if (!item || item->isProperty() || item->isConfigurationNode() || !item->element())
        return;
    // Copying comes first, while the element still stands in its project and has its directory;
    // removeItem() takes it out of the tree.
    copy();
    removeItem(item);
    refresh(false);
}

void ProjectWindow::removeItem(ProjectItem *item)
{
    if (!item)
        return;
    // An open rename is ended before the row leaves the tree.
    item->cancelRename();
    ProjectElement *element = item->element();
    if (element && (item->isProject() || item->isFolder() || item->isFile())) {
        // Build outputs are cleaned while the element is still in place, because the enclosing
        // project is found by way of its parents. After removeChild() that path is gone.
        cleanBuildOutputs(element, true);
        if (ProjectItem *projectRow = itemOf(enclosingElement(element, ProjectElement::Project)); projectRow && projectRow->element())
            requestRefresh(projectRow, RefreshOutputs);
    }
    auto *owner = dynamic_cast<ProjectItem *>(item->parent());
    std::unique_ptr<ProjectElement> removed;
    // Stays -1 when the element has no parent, which insertAt() reads as "append".
    int position = -1;
    if (element) {
        ProjectElement *parentElement = element->parentElement();
        if (parentElement) {
            // The position must be taken before removeChild(). From there on removed owns the
            // element, which keeps the plain element pointer usable for the lines that follow.
            position = positionOf(element);
            removed = asElement(parentElement->removeChild(element));
        }
        if ((element->isKind(ProjectElement::Solution) || element->isKind(ProjectElement::Project))
            && element->projectSystem())
            element->projectSystem()->refreshSolution();
    }
    // The row to select next is chosen while the item is still in the tree, since its neighbours
    // cannot be asked for afterwards. The next sibling is preferred, then the visible row below,
    // then the row above. With siblings A, B and C, removing B selects C, even if B is expanded
    // and its own child is the row directly below.
    ProjectItem *next = dynamic_cast<ProjectItem *>(m_listView->itemBelow(item));
    if (QTreeWidgetItem *parent = item->parent(); parent && parent->indexOfChild(item) + 1 < parent->childCount())
        next = dynamic_cast<ProjectItem *>(parent->child(parent->indexOfChild(item) + 1));
    if (!next)
        next = dynamic_cast<ProjectItem *>(m_listView->itemBelow(item));
    // The row below may lie inside the item's own subtree.
    if (next && isInSubtree(item, next))
        next = nullptr;
    if (!next) {
        auto *above = dynamic_cast<ProjectItem *>(m_listView->itemAbove(item));
        next = above;
    }
    takeOut(m_listView, item->parent(), item);
    m_state.recordEdit({owner, item, QString(), UndoRecord::ItemRemoved, position});
    // From here the window owns both row and element. The item pointer therefore stays valid for
    // the rest of the method and for the record just made.
    keepDetached(item, std::move(removed));
    forgetItems(item);
    const bool wasProject = item->isProject();
    if (wasProject && owner)
        owner->updateText();
    if (item->isProject() || item->isSolution()) {
        // The active project may be the removed row itself or lie inside a removed solution. The
        // pointer is cleared before a replacement is set, so it does not go on naming a row
        // outside the tree. The replacement is searched from the first top-level row.
        if (m_activeProjectItem && isInSubtree(item, m_activeProjectItem)) {
            m_activeProjectItem = nullptr;
            setActiveProjectItem(
                findItemOfKind(dynamic_cast<ProjectItem *>(m_listView->topLevelItem(0)), ProjectItem::Project));
        }
    } else if (next) {
        m_listView->setCurrentItem(next);
        next->setSelected(true);
    }
    projectExplorerHost()->refreshState();
}

void ProjectWindow::del()
{
    ProjectItem *item = currentItem();
    if (!item)
        return;
    // The bare name: a project's row reads "Project 'Blinky'" already.
    const QString text = item->name();
    const QString ask = QStringLiteral("Are you sure you want to remove ");
    // The question stays empty for a file and for an empty folder, and these are removed without
    // asking. Projects always ask, and folders ask once they have child rows.
    QString question;
    if (item->isSolution()) {
        if (!item->element() || !item->element()->isLinked())
            return;
        question = ask + QStringLiteral("the link to solution '") + text + QStringLiteral("'?");
    } else if (item->isProject()) {
        question = ask + QStringLiteral("the project '") + text + QLatin1Char('\'')
                   + (item->childCount() ? QStringLiteral(" and all its contents?") : QStringLiteral("?"));
    } else if (item->isFolder() && item->childCount()) {
        question = ask + QStringLiteral("the folder '") + text + QStringLiteral("' and all its contents?");
    } else if (item->isProperty()) {
        // Property and configuration rows leave early because they stand for values, not elements:
        // removeItem() would detach the row without reverting anything.
        removeProperty(item);
        return;
    } else if (item->isConfigurationNode()) {
        removeConfigurationNode(item);
        return;
    } else if (!item->isFolder() && !item->isFile()) {
        return;
    }
    if (!question.isEmpty() && confirm(this, QStringLiteral("Confirm removal"), question) != StudioDialog::Yes)
        return;
    removeItem(item);
    refresh(false);
}

void ProjectWindow::remove()
{
    del();
}

void ProjectWindow::removeConfigurationNode(ProjectItem *node)
{
    // Without settings showAgain is null, and the question is asked with no setting that could
    // suppress it.
    EnvironmentSettings *settings = environmentSettings;
    PropertyValue *showAgain =
        settings ? settings->setting(QStringLiteral("Project Explorer/Confirm Configuration Folder Delete"))
                 : nullptr;
    if (confirm(this, QStringLiteral("Confirm multiple property removal"),
                QStringLiteral("Are you sure you wish to remove all properties set in configuration '%1'?")
                    .arg(node->text(0)),
                showAgain)
        != StudioDialog::Yes)
        return;
    // Removing the last child deletes the node itself.
    while (node->childCount() > 1)
        removeProperty(dynamic_cast<ProjectItem *>(node->child(0)));
    // Handled apart from the loop because removeProperty() deletes emptied parents: after this
    // call node may be destroyed, so nothing may read it again. A loop down to zero would test the
    // count of a deleted row.
    if (node->childCount() == 1)
        removeProperty(dynamic_cast<ProjectItem *>(node->child(0)));
}

void ProjectWindow::removeProperty(ProjectItem *item)
{
    if (!item)
        return;
    auto *parent = dynamic_cast<ProjectItem *>(item->parent());
    // The configuration comes from the row above: under a node labelled "Release" the value is
    // reverted for "Release", and directly under another kind of row for "Common".
    const QString configuration =
        parent && parent->isConfigurationNode() ? parent->text(0) : QStringLiteral("Common");
    ProjectItem *owner = parent;
    // Skips the grouping rows to reach the solution, project, folder or file the value belongs to.
    while (owner && !isElementKind(owner))
        owner = dynamic_cast<ProjectItem *>(owner->parent());
    if (owner && owner->element() && item->propertyValue()) {
        PropertyValue *value = item->propertyValue();
        // A group value stands for several properties, so it has its own path that reverts its
        // members too. The value has to be reverted before the row is deleted, since it is reached
        // through the row.
        if (auto *group = dynamic_cast<PropertyValueGroupValue *>(value))
            removeGroupProperty(group);
        else if (ProjectSystem *system = owner->element()->projectSystem())
            system->revertPropertyValue(owner->element(), value->propertyClass(), configuration);
    }
    delete item;
    ProjectItem *up = parent;
    // Deleting a row also takes it out of its parent, so the parent's count is up to date here.
    // Removing the only property of the only configuration node deletes that node and then the
    // properties node above it; the climb ends at the first row that still has children or is no
    // grouping row. The parent is read before each delete.
    while (up && up->childCount() == 0
           && (up->isKind(ProjectItem::PropertiesNode) || up->isKind(ProjectItem::DependenciesNode)
               || up->isConfigurationNode() || up->isKind(ProjectItem::OutputFilesNode))) {
        auto *next = dynamic_cast<ProjectItem *>(up->parent());
        delete up;
        up = next;
    }
    if (QTreeWidgetItem *current = m_listView->currentItem())
        current->setSelected(true);
}

void ProjectWindow::removeGroupProperty(PropertyValueGroupValue *value)
{
    ProjectElement *element = value ? value->element() : nullptr;
    ProjectSystem *system = element ? element->projectSystem() : nullptr;
    if (!system)
        return;
    // Kept as a copy, because it is the fallback for each member in the loop below.
    const QString configuration = value->configuration();
    system->revertPropertyValue(element, value->propertyClass(), configuration);
    const auto *group = dynamic_cast<const PropertyValueGroupClass *>(value->propertyClass());
    // The entry belonging to the group's default value lists the member properties. Without such
    // an entry only the group's own value is reverted.
    const XMLElement *entry = group ? group->findGroupEntry(group->defaultValue()) : nullptr;
    if (!entry)
        return;
    for (const XMLNode *node = entry->firstChild(); node; node = node->nextSibling()) {
        const auto *child = static_cast<const XMLElement *>(node);
        // The test for an element must stand before the name is read, as the children may include
        // text or comments that the cast does not fit. qstrcmp() returns 0 for equal names, so
        // other tags are skipped.
        if (!node->isElement() || qstrcmp(child->name(), "property") != 0)
            continue;
        const QString name = QString::fromUtf8(child->attribute("name"));
        const QString own = QString::fromUtf8(child->attribute("configuration"));
        // A member can name its own configuration, which then takes precedence. With the group in
        // "Debug", a member without the attribute is reverted in "Debug" and one marked "Common"
        // in "Common". Names unknown to the project system are passed over.
        if (const PropertyClass *definition = system->findPropertyClass(name))
            system->revertPropertyValue(element, definition, own.isEmpty() ? configuration : own);
    }
}

void ProjectWindow::paste()
{
    ProjectItem *target = currentItem();
    if (!m_state.clipboardElement || !target || target->isProperty() || target->isConfigurationNode() || !target->element())
        return;
    ProjectSystem *system = target->element()->projectSystem();
    // Inserts a copy of the clipboard element, so the same content can be pasted again.
    std::unique_ptr<ProjectElement> copy = system->copyElementTree(m_state.clipboardElement.get());
    if (copy->isKind(ProjectElement::File)) {
        ProjectElement *project = enclosingElement(target->element(), ProjectElement::Project);
        const QString configuration = buildConfiguration();
        copy->resolvePaths(configuration);
        // Looks for the file in the whole enclosing project, not just in the target folder.
        // Declining ends the paste before the tree has been changed.
        if (project && holdsFile(project, copy->resolvedPath(), configuration)
            && confirm(this, QStringLiteral("File exists in project"),
                       QStringLiteral("The file '") + copy->displayName()
                           + QStringLiteral("' exists in the project.\n\nContinue and add the file to the project?"))
                   != StudioDialog::Yes)
            return;
        m_state.clipboardElement->resolvePaths(configuration);
        // The stored name is turned into a full path before it is related to the new project. With
        // "main.c" copied from the directory "/work/a", the source is "/work/a/main.c"; a name
        // that is already absolute is used as it stands. Keeping the bare "main.c" would make it
        // refer to the target project's directory.
        const QString source = m_state.clipboardDirectory.isEmpty()
                                   ? m_state.clipboardElement->resolvedFileName()
                                   : m_state.clipboardDirectory + QLatin1Char('/') + m_state.clipboardElement->resolvedFileName();
        const QString source2 = QDir::isAbsolutePath(m_state.clipboardElement->resolvedFileName())
                                    ? m_state.clipboardElement->resolvedFileName()
                                    : source;
        copy->setFileName(relativeOrAbsolutePath(project ? project->directory() : QString(), source2));
        // A file pasted onto a file row becomes its sibling, so the parent row takes over as
        // target and has to be checked again.
        if (target->isFile())
            target = dynamic_cast<ProjectItem *>(target->parent());
        if (!target || !target->element())
            return;
    } else {
        // Folders and projects get a name worked out against the target's present children. The
        // name is set only if it differs.
        const QString name = pasteName(copy->displayName(), childNames(target->element()));
        if (name != copy->displayName())
            copy->setDisplayName(name);
    }
    // Ownership of the copy passes to the target element; added merely points into the tree from
    // here on.
    ProjectElement *added = target->element()->appendChild(std::move(copy));
    target->updateText();
    // The cleaning runs after the insertion, since the enclosing project is found through the
    // element's new parents.
    if (added->isKind(ProjectElement::File) || added->isKind(ProjectElement::Folder))
        cleanBuildOutputs(added, false);
    m_listView->setSorting(-1);
    int counter = 0;
    ProjectItem *item = buildTree(added, target, nullptr, 0, counter);
    m_listView->setSorting(0, true);
    refresh(false);
    // No position is given: undoing this goes through detachItem(), which works it out at that
    // moment for a later redo.
    m_state.recordEdit({target, item, QString(), UndoRecord::ItemAdded});
}

void ProjectWindow::rename()
{
    ProjectItem *item = currentItem();
    if (item && !item->isProperty())
        item->startRename(0);
}

void ProjectWindow::cleanBuildOutputs(ProjectElement *element, bool projectOnly)
{
    if (!element)
        return;
    // The extra flag is combined with either set of clean flags by a bitwise or: with the setting
    // on, the element's flags become 7 | 1024 = 1031, otherwise they stay 7.
    const int extra = environmentSettingOn(QStringLiteral("Environment/Build/Disable Unity Build")) ? noUnityBuildFlag : 0;
    const QString configuration = buildConfiguration();
    // projectOnly leaves out the element's own clean; the enclosing project's clean runs in both
    // cases if there is such a project. removeItem() passes true and paste() false.
    if (!projectOnly)
        projectExplorerHost()->runClean(element, configuration, elementCleanFlags | extra);
    if (ProjectElement *project = enclosingElement(element, ProjectElement::Project))
        projectExplorerHost()->runClean(project, configuration, projectCleanFlags | extra);
}

bool ProjectWindow::isInSubtree(const QTreeWidgetItem *item, const QTreeWidgetItem *other)
{
    // Climbs from other to the root, so a row counts as part of its own subtree and a null other
    // gives false. removeItem() relies on the first point when the active project is the removed
    // row.
    for (const QTreeWidgetItem *at = other; at; at = at->parent()) {
        if (at == item)
            return true;
    }
    return false;
}

ProjectItem *ProjectWindow::projectItemOf(ProjectItem *item)
{
    while (item && !item->isProject()) {
        auto *parent = dynamic_cast<ProjectItem *>(item->parent());
        // With no project above, the topmost row is returned instead of null. A solution row
        // without a parent gives itself, so callers that need a project must still check
        // isProject().
        if (!parent)
            return item;
        item = parent;
    }
    return item;
}

void ProjectWindow::newFolderClicked()
{
    NewFolderDialog dialog(window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The target is read after the dialog has closed, so the folder goes to the row that is
    // current at that time.
    ProjectItem *target = currentItem();
    if (!target || target->isProperty() || target->isConfigurationNode())
        return;
    createFolder(target, dialog.folderName(), dialog.sourceFolder(), dialog.filter(), dialog.recurse(),
                 dialog.exclude());
}

ProjectItem *ProjectWindow::addFolderItem(ProjectItem *item, const QString &name, const QString &filter)
{
    ProjectElement *parent = item ? item->element() : nullptr;
    ProjectSystem *system = parent ? parent->projectSystem() : nullptr;
    if (!system)
        return nullptr;
    ProjectElement *folder = system->addFolder(parent, name, filter);
    if (!folder)
        return nullptr;
    // If the folder already has a row, that one is returned, with no second row and no second undo
    // record.
    if (ProjectItem *existing = itemOf(folder))
        return existing;
    // Sorting is suspended while the rows are built and must be resumed on the way out; an early
    // return between the two calls would leave the list unsorted.
    m_listView->suspendSorting();
    int counter = 0;
    ProjectItem *row = buildTree(folder, item, nullptr, 0, counter);
    m_listView->resumeSorting();
    item->updateText();
    m_state.recordEdit({item, row, QString(), UndoRecord::ItemAdded});
    return row;
}

ProjectItem *ProjectWindow::createFolder(ProjectItem *item, const QString &name, const QString &sourceFolder,
                                         const QString &filter, bool recurse, const QString &exclude)
{
    if (!item || !item->element())
        return nullptr;
    // Only direct child folders are compared, and upper and lower case count as different: "src"
    // is refused beside "src" but accepted beside "Src" or when the same name is used one level
    // deeper.
    for (ProjectElement *child = item->element()->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->isKind(ProjectElement::Folder) && child->displayName() == name) {
            StudioMessageBox::message(StudioMessageBox::Critical, this, QStringLiteral("Project System"),
                                      QStringLiteral("Folder Name in use"),
                                      QStringLiteral("The selected folder name is already in the project."),
                                      StudioDialog::Ok | StudioDialog::DefaultButton | StudioDialog::EscapeButton);
            return nullptr;
        }
    }
    // The folder is created and recorded first, and the source folder is applied to the finished
    // row. The filter goes to applyDynamicFolder() and not to this call, so without a source
    // folder it has no effect.
    ProjectItem *folder = addFolderItem(item, name, QString());
    if (folder && !sourceFolder.isEmpty())
        applyDynamicFolder(folder, sourceFolder, filter, recurse, exclude);
    return folder;
}
