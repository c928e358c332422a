// The Project window's tree: building the element rows, the active
// project, the refresh queues and the rows derived from the model (output
// files, dependencies, property values by configuration).

#include "projectexplorer/window/projectwindow.h"

#include "projectexplorer/tree/projectexplorersettings.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectexplorerhost.h"

#include "project/projectelement.h"
#include "project/projectloadprogress.h"
#include "project/projectpropertyvalue.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/gui/guihost.h"
#include "widgets/actions/commandaction.h"

#include <QFileInfo>
#include <QMenu>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace {

// Turns the solution's elements into rows and keeps the derived rows current. buildTree and
// makeChildren both go through buildRows, which records each row in m_elementItems; a row may be
// left waiting for its children, counted in m_state.rowsWaiting, until makeChildren or itemOf
// makes them. Refresh work is a set of flag bits on the row plus its place in m_queues:
// requestRefresh adds bits, refreshNext runs a pass, and refreshOutputs and refreshProperties
// clear their own bit before they rebuild. itemDeleted must take a row out of all this shared
// state, which holds plain pointers.
bool hiddenFromTree(const ProjectElement *element)
{
    return element->isKind(ProjectElement::Configuration)
           || element->attribute(QStringLiteral("hidden")) == QLatin1String("Yes")
           || (element->isKind(ProjectElement::File) && element->attribute(QStringLiteral("Name")).isEmpty()
               && element->fileName().isEmpty());
}

// Children onto a stack so that they come off it first to last: a walk
// that takes from the end visits the elements depth first in document
// order.
void pushChildrenInOrder(QList<ProjectElement *> &stack, ProjectElement *element)
{
    // Inserting each child at the same index reverses them: A, B, C end up as C, B, A, so takeLast
    // gives A first. What was already on the stack stays below them and is visited afterwards.
    const qsizetype at = stack.size();
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement())
        stack.insert(at, child);
}

// How buildRows makes rows.
enum BuildMode {
    // Project and folder rows get their children when first opened.
    DeferChildren = 0x1,
    // Elements that have a row already are left alone (rows made later
    // below a row that some rows were added to already).
    SkipMade = 0x2,
};

// Lets buildRows leave a row waiting only if opening it would show something: an element whose
// children are all configurations answers false.
bool hasShownChild(const ProjectElement *element)
{
    for (const ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement())
        if (!hiddenFromTree(child))
            return true;
    return false;
}

// Whether the element, its following siblings and their descendants are
// more than `limit` elements; stops counting once they are.
bool moreElementsThan(const ProjectElement *element, int limit)
{
    QList<const ProjectElement *> pending;
    // The siblings of the starting element are counted too, because buildRows makes rows for them
    // in the same call. Hidden elements also count.
    for (const ProjectElement *e = element; e; e = e->nextSiblingElement())
        pending.append(e);
    int count = 0;
    while (!pending.isEmpty()) {
        const ProjectElement *e = pending.takeLast();
        // The limit itself is still allowed: with 2000, exactly 2000 elements answer false and the
        // 2001st ends the walk.
        if (++count > limit)
            return true;
        for (const ProjectElement *child = e->firstChildElement(); child; child = child->nextSiblingElement())
            pending.append(child);
    }
    return false;
}

} // namespace

ProjectElement *ProjectWindow::solution() const
{
    const GuiHost *host = guiHost();
    ProjectSystem *system = host ? host->projectSystem() : nullptr;
    return system ? system->solution() : nullptr;
}

// Builds the element and its following siblings. The answer is the last row made at that level, or
// null when none of them is shown; counter is carried on from the caller's value.
ProjectItem *ProjectWindow::buildTree(ProjectElement *element, ProjectItem *parent,
                                      ProjectLoadProgressInterface *progress, int total, int &counter)
{
    // Folder sums need every file row, so the size columns keep the tree whole.
    const bool defer = !ProjectExplorerSettings::flag("Statistics Display")
                       && moreElementsThan(element, m_state.deferredRowThreshold);
    return buildRows(element, parent, progress, total, counter, defer ? DeferChildren : 0);
}

void ProjectWindow::makeChildren(ProjectItem *item)
{
    if (!item || !item->childrenPending())
        return;
    // The flag and the count change together and before any return below. If the flag stayed set,
    // itemDeleted would take the row off the count a second time.
    item->setChildrenPending(false);
    --m_state.rowsWaiting;
    ProjectElement *first = item->element() ? item->element()->firstChildElement() : nullptr;
    if (!first)
        return;
    // Measured afresh from the children, so a large subtree opens in steps: with a threshold of
    // 2000 and 5000 elements below a project, its folders get rows that wait in their turn.
    const bool defer = !ProjectExplorerSettings::flag("Statistics Display")
                       && moreElementsThan(first, m_state.deferredRowThreshold);
    int counter = 0;
    // SkipMade keeps children that already have a row from getting a second one. The counter is a
    // throwaway, since without a progress object buildRows does not touch it.
    buildRows(first, item, nullptr, 0, counter, SkipMade | (defer ? DeferChildren : 0));
}

ProjectItem *ProjectWindow::itemOf(const ProjectElement *element)
{
    if (!element)
        return nullptr;
    // The lookup uses only the pointer's value. With no rows waiting the function returns before
    // it reads the element, which may no longer exist.
    if (ProjectItem *made = m_elementItems.value(element); made || m_state.rowsWaiting == 0)
        return made;
    // Up to the nearest element with a row, then down again, making the
    // rows that wait on the way.
    QList<const ProjectElement *> path;
    ProjectItem *row = nullptr;
    // Ends with the nearest ancestor's row in row, and with path running from the element itself
    // up to the topmost ancestor without one, so takeLast walks back down. If no ancestor has a
    // row, row is null and so is the answer.
    for (const ProjectElement *e = element; e && !(row = m_elementItems.value(e)); e = e->parentElement())
        path.append(e);
    while (row && !path.isEmpty()) {
        // This row's children were made already, so a next element without a row is one the tree
        // hides, and nothing below it can have a row.
        if (!row->childrenPending())
            return nullptr;
        makeChildren(row);
        // Null when makeChildren passed over a hidden element; the loop then ends and null is
        // returned.
        row = m_elementItems.value(path.takeLast());
    }
    return row;
}

// Handles an element, its later siblings and their descendants. Each entry in levels is one run of
// siblings; a row's children are finished before its next sibling is taken, so progress steps nest
// properly.
ProjectItem *ProjectWindow::buildRows(ProjectElement *element, ProjectItem *parent,
                                      ProjectLoadProgressInterface *progress, int total, int &counter, int mode)
{
    // Level by level with a stack of its own: a deeply nested solution
    // cannot run the call stack out.
    struct Level {
        // The sibling to handle next; null means that this level is finished.
        ProjectElement *next;
        // Null for rows at the top level of the list.
        ProjectItem *parent;
        // The row made last on this level, handed to the next one as its predecessor.
        ProjectItem *last;
        // Set when the level holds the children of a project or solution whose progress step is
        // still open.
        bool endsStep;
    };
    QList<Level> levels{{element, parent, nullptr, false}};
    ProjectItem *lastMade = nullptr;
    const QStringList starred = ProjectItem::starredPatterns();
    const QSignalBlocker blocker(m_listView);
    // Paired with resumeSorting after the loop; a return added in between would leave sorting
    // suspended.
    m_listView->suspendSorting();
    while (!levels.isEmpty()) {
        Level &level = levels.last();
        ProjectElement *current = level.next;
        if (!current) {
            if (level.endsStep && progress)
                progress->end();
            levels.removeLast();
            continue;
        }
        // Advanced before anything can skip the element; otherwise a hidden one would be looked at
        // again without end.
        level.next = current->nextSiblingElement();
        // A skipped element's descendants are skipped with it, as no level is pushed for them.
        if (hiddenFromTree(current) || ((mode & SkipMade) && m_elementItems.contains(current)))
            continue;
        const bool isProject = current->isKind(ProjectElement::Project);
        const bool isSolution = current->isKind(ProjectElement::Solution);
        if (progress && (isProject || isSolution))
            progress->begin((isProject ? QStringLiteral("Preparing project '") : QStringLiteral("Preparing solution '"))
                                + current->displayName() + QLatin1Char('\''),
                            0);
        ProjectItem *item = level.parent ? new ProjectItem(level.parent, level.last, current, starred)
                                         : new ProjectItem(m_listView, level.last, current, starred);
        Qt::ItemFlags flags = item->flags() | Qt::ItemIsDropEnabled;
        // The solution row accepts drops but cannot be dragged itself.
        if (!isSolution)
            flags |= Qt::ItemIsDragEnabled;
        item->setFlags(flags);
        if (progress && isProject) {
            ++counter;
            progress->setProgress(counter, total);
        }
        m_elementItems.insert(current, item);
        level.last = item;
        // Only the outermost level sets the answer, so the caller gets the last sibling's row and
        // not the deepest row made.
        if (levels.size() == 1)
            lastMade = item;
        // Items made while the view was blocked queue themselves at once.
        m_queues.scheduleBackground(item);
        // Rows made late ask for their status themselves while connected; requestRefresh drops the
        // bit again for a row that has no source-control status.
        if ((mode & SkipMade) && m_state.sourceControlConnected)
            requestRefresh(item, RefreshSourceControl);
        // The solution's own children are made at once even when deferring, so its project rows
        // exist from the start and each waits for its own contents.
        if ((mode & DeferChildren) && !isSolution && hasShownChild(current)) {
            item->setChildrenPending(true);
            ++m_state.rowsWaiting;
            // No level is pushed for a waiting row, so the step begun above has to be closed here.
            if (progress && isProject)
                progress->end();
            continue;
        }
        // Appending may move the list's storage, so the reference level must not be used after
        // this line. An element without children is pushed too: its null next closes the step and
        // removes the level on the next round.
        levels.append({current->firstChildElement(), item, nullptr, progress && (isProject || isSolution)});
    }
    m_listView->resumeSorting();
    return lastMade;
}

// Counts the element's following siblings and everything below them. Hidden projects are included,
// although buildRows makes no row for them and does not advance its counter.
int ProjectWindow::countProjects(ProjectElement *element)
{
    int count = 0;
    QList<ProjectElement *> pending;
    for (ProjectElement *e = element; e; e = e->nextSiblingElement())
        pending.append(e);
    while (!pending.isEmpty()) {
        ProjectElement *e = pending.takeLast();
        if (e->isKind(ProjectElement::Project))
            ++count;
        for (ProjectElement *child = e->firstChildElement(); child; child = child->nextSiblingElement())
            pending.append(child);
    }
    return count;
}

ProjectItem *ProjectWindow::findElementNode(const ProjectElement *element, const QString &text) const
{
    return findChildByText(madeItemOf(element), text);
}

// Looks first at the item and the siblings after it, and only then below each of them, depth
// first. Earlier siblings are not searched, and a null item finds nothing.
ProjectItem *ProjectWindow::findItemOfKind(ProjectItem *item, int kind) const
{
    m_listView->makeRows(kind);
    QList<QTreeWidgetItem *> siblings;
    for (QTreeWidgetItem *row = item; row;) {
        siblings.append(row);
        QTreeWidgetItem *parent = row->parent();
        const int index = parent ? parent->indexOfChild(row) : m_listView->indexOfTopLevelItem(row);
        // Past the last sibling Qt answers null for the index, which ends the loop.
        row = parent ? parent->child(index + 1) : m_listView->topLevelItem(index + 1);
    }
    for (QTreeWidgetItem *row : std::as_const(siblings)) {
        auto *found = dynamic_cast<ProjectItem *>(row);
        if (found && found->kind() == kind)
            return found;
    }
    for (QTreeWidgetItem *row : std::as_const(siblings)) {
        QList<QTreeWidgetItem *> pending;
        // Pushed last to first, so that takeLast gives the children in the order they are shown.
        for (int i = row->childCount() - 1; i >= 0; --i)
            pending.append(row->child(i));
        while (!pending.isEmpty()) {
            QTreeWidgetItem *next = pending.takeLast();
            auto *found = dynamic_cast<ProjectItem *>(next);
            if (found && found->kind() == kind)
                return found;
            for (int i = next->childCount() - 1; i >= 0; --i)
                pending.append(next->child(i));
        }
    }
    return nullptr;
}

// No row makes no project active (the tree emptied, its last project
// removed): the entries that name the active project then name none.
void ProjectWindow::setActiveProjectItem(ProjectItem *item)
{
    // The old row loses its bold type before the new one gets it, so that choosing the same row
    // again leaves it bold.
    if (m_activeProjectItem)
        m_activeProjectItem->setBold(false);
    m_activeProjectItem = item;
    if (item) {
        item->setBold(true);
        projectExplorerHost()->activeProjectChanged(item->element());
        m_listView->setCurrentItem(item);
        m_listView->scrollToItem(item);
    }
    const QString name = item && item->element() ? item->element()->displayName() : QString();
    for (const char *command : {"DebugDownloadActive", "DebugVerifyActive"}) {
        // A command that is missing or is not a CommandAction gives null here and is passed over.
        if (auto *action = qobject_cast<CommandAction *>(projectExplorerHost()->command(QString::fromLatin1(command))))
            action->setMenuTextArgument(name);
    }
}

void ProjectWindow::requestRefresh(ProjectItem *item, int flags)
{
    if (!item || !item->element())
        return;
    // A row without a status never gets the bit, so it does not wait in the queues for a step that
    // has nothing to answer.
    if (!item->hasSourceControlStatus())
        flags &= ~RefreshSourceControl;
    // The queues are given the flags before and after, so they can tell new work from repeated
    // work: asking again for a bit already set passes two equal values.
    const int before = item->refreshFlags();
    item->setRefreshFlags(before | flags);
    m_queues.flagsAdded(item, before, item->refreshFlags());
}

void ProjectWindow::clearRefreshFlags(ProjectItem *item, int flags)
{
    item->setRefreshFlags(item->refreshFlags() & ~flags);
    // The row leaves the queues only with its last bit: clearing RefreshOutputs while
    // RefreshProperties is set keeps it queued.
    if (item->refreshFlags() == 0)
        unscheduleRefresh(item);
}

void ProjectWindow::scheduleUrgentRefresh(ProjectItem *item)
{
    m_queues.scheduleUrgent(item);
}

void ProjectWindow::scheduleRefresh(ProjectItem *item)
{
    m_queues.scheduleBackground(item);
}

void ProjectWindow::unscheduleRefresh(ProjectItem *item)
{
    m_queues.unschedule(item);
}

void ProjectWindow::itemDeleted(ProjectItem *item)
{
    // A row that goes before it was ever opened would otherwise stay in the count, and itemOf
    // would go on searching for waiting rows.
    if (item->childrenPending())
        --m_state.rowsWaiting;
    m_queues.unschedule(item);
    m_sourceControl.sourceControlItemGone(item);
    // The entry is removed only if it still names this row; the element may have been given
    // another row since.
    if (item->element() && m_elementItems.value(item->element()) == item)
        m_elementItems.remove(item->element());
    recentFileItems.removeAll(item);
    m_state.deletedItems.remove(item);
    if (m_activeProjectItem == item)
        m_activeProjectItem = nullptr;
    if (m_shownItem == item)
        m_shownItem = nullptr;
}

// The pointer must have been a ProjectItem pointer when it became void, because static_cast checks
// nothing; processRefreshItem relies on the same.
int ProjectWindow::refreshFlags(void *item) const
{
    return static_cast<ProjectItem *>(item)->refreshFlags();
}

void ProjectWindow::startRefreshTimer()
{
    // A held lock counts before a running query: 100 ms if held, 10 ms if only the query runs,
    // otherwise 0, which fires as soon as the event loop gets to it.
    if (m_refreshTimer)
        m_refreshTimer->start(m_sourceControl.sourceControlLockHeld() ? ProjectWindowSourceControl::heldRefreshDelay
                              : m_sourceControl.statusQueryBusy   ? ProjectWindowSourceControl::busyRefreshDelay
                                                                  : 0);
}

void ProjectWindow::processRefreshItem(void *row)
{
    // While the status thread is busy the status step waits behind the other work.
    auto *item = static_cast<ProjectItem *>(row);
    // The status step takes a turn of its own, and the row's other bits stay set for a later one.
    // During a query the bit is left set and the rest is done first.
    if (!m_sourceControl.statusQueryBusy && item->hasRefreshFlags(RefreshSourceControl)) {
        m_sourceControl.refreshSourceControlItem(item);
        return;
    }
    if (item->hasRefreshFlags(RefreshOutputs))
        refreshOutputs(item);
    if (item->hasRefreshFlags(RefreshProperties))
        refreshProperties(item);
}

void ProjectWindow::refreshNext()
{
    m_queues.runPass();
}

// Unlike processRefreshItem, this runs every requested step in one call, and the status step even
// while a query is running.
void ProjectWindow::processRefreshFlags(ProjectItem *item, int mask)
{
    if (!item)
        return;
    if (item->hasRefreshFlags(mask & RefreshOutputs))
        refreshOutputs(item);
    if (item->hasRefreshFlags(mask & RefreshProperties))
        refreshProperties(item);
    if (item->hasRefreshFlags(mask & RefreshSourceControl))
        m_sourceControl.refreshSourceControlItem(item);
}

void ProjectWindow::markOutputsStale(ProjectElement *element, bool recursive)
{
    QList<ProjectElement *> pending{element};
    while (!pending.isEmpty()) {
        ProjectElement *e = pending.takeLast();
        if (!e)
            continue;
        // An element may have no row yet; requestRefresh ignores null.
        requestRefresh(madeItemOf(e), RefreshOutputs);
        if (!recursive)
            break;
        pushChildrenInOrder(pending, e);
    }
}

void ProjectWindow::markAllOutputsStale()
{
    if (ProjectElement *root = solution())
        markOutputsStale(root, true);
}

// Removes both forms refreshOutputs can make: files directly below the row and those under a
// Dependencies node. Only direct children are looked at, so files under Output Files stay.
void ProjectWindow::removeDependencies(ProjectItem *item)
{
    // Counts down because each deletion shifts the rows after it.
    for (int i = item->childCount() - 1; i >= 0; --i) {
        auto *row = dynamic_cast<ProjectItem *>(item->child(i));
        if (row && row->isOutputFile())
            delete row;
    }
    delete findChildByText(item, QStringLiteral("Dependencies"));
}

void ProjectWindow::removeOutputFiles(ProjectItem *item)
{
    delete findChildByText(item, QStringLiteral("Output Files"));
}

void ProjectWindow::clearOutputs(ProjectElement *element, bool recursive)
{
    QList<ProjectElement *> pending{element};
    while (!pending.isEmpty()) {
        ProjectElement *e = pending.takeLast();
        if (!e)
            continue;
        if (ProjectItem *item = madeItemOf(e)) {
            removeOutputFiles(item);
            removeDependencies(item);
        }
        if (!recursive)
            break;
        pushChildrenInOrder(pending, e);
    }
}

void ProjectWindow::refreshOutputs(ProjectItem *item)
{
    // Cleared before the first return, so that an element without a project system does not keep
    // its row queued.
    clearRefreshFlags(item, RefreshOutputs);
    ProjectElement *element = item->element();
    ProjectSystem *system = element ? element->projectSystem() : nullptr;
    if (!system)
        return;
    // Looked up before the rebuild, so that an existing node can be refilled; it is deleted
    // further down if there is nothing to show.
    ProjectItem *outputNode = findChildByText(item, QStringLiteral("Output Files"));
    removeDependencies(item);
    const QString configuration = buildConfiguration();
    QString objectFile;
    const bool withOutput = element->isKind(ProjectElement::File) || element->isKind(ProjectElement::Project)
                            || (element->isKind(ProjectElement::Folder) && system->isUnityBuildFolder(element, configuration, 0));
    if (withOutput) {
        objectFile = system->outputFilePath(element, configuration, 1);
        if (system->hasOutputFiles(element, configuration))
            item->repaint();
    }
    if (element->isKind(ProjectElement::File))
        item->setObjectFile(objectFile);
    using namespace ProjectExplorerSettings;
    if (!objectFile.isEmpty() && QFileInfo(objectFile).isReadable() && flag("Show Output Files")) {
        if (outputNode) {
            // takeChildren hands over ownership, so the old file rows must be deleted here.
            qDeleteAll(outputNode->takeChildren());
        } else {
            outputNode = new ProjectItem(item, lastChildItem(item), QStringLiteral("Output Files"), ProjectItem::OutputFilesNode);
            outputNode->setSortPriority(99);
        }
        QStringList files;
        system->outputFilePaths(element, configuration, files);
        ProjectItem *last = nullptr;
        for (const QString &file : std::as_const(files))
            last = new ProjectItem(outputNode, last, file, ProjectItem::OutputFile);
    } else {
        delete outputNode;
    }
    // 0 shows no dependencies, 2 puts them under a node of their own, and other positive values
    // list them directly below the row.
    const int dependencies = number("Dependencies Display");
    if (dependencies > 0 && system->isBuildItem(element, configuration)) {
        QStringList files;
        const EnvironmentPropertyValue *unity = value(QStringLiteral("Environment/Build/Disable Unity Build"));
        system->dependencyFiles(element, configuration, 1, unity && unity->booleanValue() ? 1 : 0, 0, files, nullptr);
        // unique removes only neighbouring duplicates, so the list must be sorted first: b.h, a.h,
        // b.h becomes a.h, b.h.
        std::sort(files.begin(), files.end());
        files.erase(std::unique(files.begin(), files.end()), files.end());
        if (!files.isEmpty()) {
            QTreeWidgetItem *under = item;
            if (dependencies == 2)
                under = new ProjectItem(item, lastChildItem(item), QStringLiteral("Dependencies"), ProjectItem::DependenciesNode);
            // Continues after the last row already there; a Dependencies node just made has none,
            // so the first file starts with null.
            ProjectItem *last = lastChildItem(under) ? dynamic_cast<ProjectItem *>(lastChildItem(under)) : nullptr;
            for (const QString &file : std::as_const(files))
                last = new ProjectItem(under, last, file, ProjectItem::OutputFile);
        }
    }
}

// Property rows can sit directly below the item or inside a node. Deleting a node deletes the rows
// in it, so direct children are enough.
void ProjectWindow::removePropertyItems(ProjectItem *item)
{
    for (int i = item->childCount() - 1; i >= 0; --i) {
        auto *row = dynamic_cast<ProjectItem *>(item->child(i));
        if (row && (row->isProperty() || row->isKind(ProjectItem::PropertiesNode) || row->isConfigurationNode()))
            delete row;
    }
}

void ProjectWindow::refreshProperties(ProjectItem *item)
{
    clearRefreshFlags(item, RefreshProperties);
    ProjectElement *element = item->element();
    ProjectSystem *system = element ? element->projectSystem() : nullptr;
    if (!system || !ProjectItem::canModify(element))
        return;
    // 0 shows no properties, 2 gathers them under one node, and other values put them directly
    // below the row.
    const int display = ProjectExplorerSettings::number("Properties Display");
    if (display == 0) {
        removePropertyItems(item);
        return;
    }
    // What was open stays open.
    ProjectItem *oldNode = nullptr;
    for (int i = 0; i < item->childCount() && !oldNode; ++i) {
        auto *row = dynamic_cast<ProjectItem *>(item->child(i));
        if (row && row->isKind(ProjectItem::PropertiesNode))
            oldNode = row;
    }
    const bool nodeOpen = oldNode && oldNode->isExpanded();
    QSet<QString> openConfigurations;
    // Configuration rows sit in the properties node if there was one and directly below the item
    // otherwise, so the open ones are looked for there.
    QTreeWidgetItem *oldParent = oldNode ? static_cast<QTreeWidgetItem *>(oldNode) : item;
    for (int i = 0; i < oldParent->childCount(); ++i) {
        auto *row = dynamic_cast<ProjectItem *>(oldParent->child(i));
        if (row && row->isConfigurationNode() && row->isExpanded())
            openConfigurations.insert(row->text(0));
    }
    // Only after the open state has been read, as this deletes the rows it was read from.
    // Configurations are remembered by name because their rows are made anew.
    removePropertyItems(item);
    const QMap<QString, ProjectElement *> &configurations = element->configurations();
    if (configurations.isEmpty())
        return;
    ProjectItem *parent = item;
    ProjectItem *node = nullptr;
    if (display == 2) {
        // Trimming covers an empty kind title, which leaves just "Properties" without the leading
        // space.
        node = new ProjectItem(item, lastChildItem(item), QString(element->kindTitle() + QStringLiteral(" Properties")).trimmed(),
                               ProjectItem::PropertiesNode);
        node->setSortPriority(-99);
        parent = node;
    }
    const bool commonNode = ProjectExplorerSettings::flag("Common Properties Display");
    for (auto it = configurations.cbegin(); it != configurations.cend(); ++it) {
        const QString name = it.key();
        ProjectItem *under = parent;
        ProjectItem *configurationNode = nullptr;
        // Unless the setting asks for a Common node, the common values go straight under the
        // parent; every other configuration gets a node.
        if (commonNode || name != QLatin1String("Common")) {
            configurationNode = new ProjectItem(parent, lastChildItem(parent), name, ProjectItem::ConfigurationNode);
            configurationNode->setSortPriority(name == QLatin1String("Common") ? -2 : -1);
            under = configurationNode;
        }
        m_listView->suspendSorting();
        const std::unique_ptr<PropertyValueList> values = system->configurationSettingValues(element, it.value());
        for (PropertyValue *value : *values) {
            if (!dynamic_cast<ProjectPropertyValue *>(value))
                continue;
            // The list and its values are destroyed at the end of this round, so the row is given
            // a copy to own.
            std::unique_ptr<PropertyValue> copy = value->clone();
            if (!copy)
                continue;
            auto *row = new ProjectItem(under, nullptr, element, std::move(copy));
            const PropertyClass *definition = row->propertyValue()->propertyClass();
            // Gives a text such as "Optimization: High"; a value without a property class starts
            // with the colon.
            row->setText(0, (definition ? definition->shortDescription() : QString()) + QStringLiteral(": ")
                                + row->propertyValue()->propertyValue());
            row->setSortPriority(row->isFavoriteProperty() ? -3 : -2);
        }
        m_listView->resumeSorting();
        if (configurationNode) {
            // A node is made before its values are known, so one that stayed empty is removed
            // again.
            if (configurationNode->childCount() == 0)
                delete configurationNode;
            else if (openConfigurations.contains(name))
                configurationNode->setExpanded(true);
        }
    }
    if (node) {
        // The same holds for the outer node, whose configuration nodes may all have been removed
        // above.
        if (node->childCount() == 0)
            delete node;
        else
            node->setExpanded(nodeOpen);
    }
}

void ProjectWindow::configurationsChanged(ProjectElement *)
{
    if (GuiHost *host = guiHost())
        host->setBuildConfiguration(host->buildConfiguration());
    markAllStale(RefreshProperties);
    refresh(true);
}

void ProjectWindow::currentChanged(QTreeWidgetItem *row)
{
    // The newly current row gets its pending work done at once instead of waiting for its turn in
    // the queues. With no current row the cast gives null and only the refresh below runs.
    if (auto *item = dynamic_cast<ProjectItem *>(row)) {
        if (item->hasRefreshFlags(RefreshOutputs))
            refreshOutputs(item);
        if (item->hasRefreshFlags(RefreshProperties))
            refreshProperties(item);
        if (item->hasRefreshFlags(RefreshSourceControl))
            m_sourceControl.refreshSourceControlItem(item);
    }
    refresh(false);
}
