// The Project window's way of adding files: one operation that stores an
// absolute path relative to a replace macro or to the project, and the
// drops on the tree's rows (files and directories from outside, or a row
// moved inside the tree).

#include "projectexplorer/window/projectwindow.h"

#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/replacemacros.h"

#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "support/path.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

// Depth first, without recursion: a file of the element's subtree that
// resolves to the path for the configuration.
bool containsFile(ProjectElement *element, const Path &path, const QString &configuration)
{
    QList<ProjectElement *> pending{element};
    while (!pending.isEmpty()) {
        ProjectElement *at = pending.takeLast();
        for (ProjectElement *child = at->firstChildElement(); child; child = child->nextSiblingElement()) {
            if (child->isKind(ProjectElement::File)) {
                child->resolvePaths(configuration);
                if (child->resolvedPath() == path)
                    return true;
            }
            pending.append(child);
        }
    }
    return false;
}

// The rows' target for added files: a file row stands for its parent.
ProjectItem *fileDropTarget(ProjectItem *target)
{
    if (!target || !target->element())
        return nullptr;
    if (target->isFile())
        return dynamic_cast<ProjectItem *>(target->parent());
    return target->isFolder() || target->isProject() ? target : nullptr;
}

} // namespace

// The main window's add-existing and new-file commands hand their rows over
// as the interface's items, asking before a file is added twice.
void ProjectWindow::addFileToProject(ProjectWindowItem *item, const QString &path)
{
    addFileToProject(dynamic_cast<ProjectItem *>(item), path, false);
}

ProjectItem *ProjectWindow::addFileToProject(ProjectItem *item, const QString &path, bool quiet)
{
    ProjectElement *parent = item ? item->element() : nullptr;
    ProjectSystem *system = parent ? parent->projectSystem() : nullptr;
    if (!system)
        return nullptr;
    ProjectElement *project = enclosingElement(parent, ProjectElement::Project);
    if (project && containsFile(project, Path(path), buildConfiguration())) {
        if (quiet)
            return nullptr;
        const int answer = StudioMessageBox::message(
            StudioMessageBox::Warning, this, QStringLiteral("Project System"), QStringLiteral("File already in project"),
            QStringLiteral("The file ") + path
                + QStringLiteral(" is already in the project.\n\nDo you wish to duplicate this file in the project?"),
            StudioDialog::Yes, StudioDialog::No | StudioDialog::DefaultButton | StudioDialog::EscapeButton);
        if (answer != StudioDialog::Yes)
            return nullptr;
    }
    const QString name = storedFileName(path, replaceMacros(), project ? project->directory() : QString());
    ProjectElement *added = system->addFile(parent, name);
    if (!added)
        return nullptr;
    ProjectItem *owner = itemOf(added->parentElement());
    if (!owner)
        owner = item;
    m_listView->suspendSorting();
    // Making the rows that waited on the way to the owner may have made the
    // new file's row with them.
    ProjectItem *row = m_elementItems.value(added);
    if (!row) {
        row = new ProjectItem(owner, nullptr, added);
        row->setFlags(row->flags() | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
        m_elementItems.insert(added, row);
        m_queues.scheduleBackground(row);
    }
    m_state.recordEdit({owner, row, QString(), UndoRecord::ItemAdded});
    m_listView->setCurrentItem(row);
    m_listView->scrollToItem(row);
    m_listView->resumeSorting();
    return row;
}

void ProjectWindow::dropOnItem(ProjectItem *target, const QMimeData *data)
{
    if (!target || !data)
        return;
    if (!data->hasUrls()) {
        // A row moved inside the tree: copied, removed and pasted, unless it
        // would land on itself or below itself.
        QTreeWidgetItem *selected = m_listView->selectedItems().value(0, m_listView->currentItem());
        if (!selected || isInSubtree(selected, target))
            return;
        auto *moved = dynamic_cast<ProjectItem *>(m_listView->currentItem());
        if (moved && moved->element() && !moved->isProperty() && !moved->isConfigurationNode()) {
            copy();
            removeItem(moved);
            refresh(false);
        }
        ProjectItem *into = target->isFile() ? dynamic_cast<ProjectItem *>(target->parent()) : target;
        if (!into)
            return;
        m_listView->setCurrentItem(into);
        into->setSelected(true);
        paste();
        return;
    }
    ProjectItem *into = fileDropTarget(target);
    if (!into)
        return;
    QStringList names;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            names.append(url.toLocalFile());
    }
    if (names.isEmpty())
        return;
    names.sort();
    m_listView->suspendSorting();
    for (const QString &name : std::as_const(names)) {
        const QFileInfo info(QDir::cleanPath(name));
        if (info.isDir())
            createFolder(into, info.fileName(), name, QStringLiteral("*.*"), false, QString());
        else
            addFileToProject(into, name, true);
    }
    m_listView->resumeSorting();
}
