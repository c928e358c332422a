// Opening what a row stands for: the file of a file row, an output file, a
// file named by a property, the solution file as text, or a project that
// becomes the active one. The opening itself is the main window's.

#include "projectexplorer/window/projectitemopening.h"
#include "projectexplorer/window/projectwindow.h"

#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectexplorerhost.h"

#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "support/desktopservices.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>

namespace {

// The mask keeps just the four real modifier keys, so Shift with Enter on the keypad, which Qt
// also marks as KeypadModifier, still counts. Shift with Ctrl, Alt or Meta does not.
bool isShiftOnly(Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers mask =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return (modifiers & mask) == Qt::ShiftModifier;
}

// Busy targets and debug sessions keep the active project and the
// properties as they are.
bool canChangeProject()
{
    ProjectExplorerHost *host = projectExplorerHost();
    return !host->isTargetBusy() && host->state() != 2 && host->state() != 3;
}

} // namespace

// Rows with an element are opened by the way the file's own property names, without looking at the
// disk. Rows without one must exist on disk and are opened by suffix or type.
void ProjectItemOpening::openItem(ProjectWindow &window, ProjectItem *item)
{
    if (!item || (!item->isFile() && !item->isOutputFile()))
        return;
    const QString path = item->filePath();
    if (path.isEmpty())
        return;
    // Output files are opened but not remembered; the row is noted before the opening, whatever
    // comes of that.
    if (item->isFile())
        window.rememberFileItem(item);
    ProjectExplorerHost *host = projectExplorerHost();
    if (ProjectElement *element = item->element()) {
        // localPropertyValue writes into this string. It stays empty when the element has no
        // project system or the system does not know the property, and the host is then given an
        // empty way.
        QString way;
        ProjectSystem *system = element->projectSystem();
        if (const PropertyClass *definition =
                system ? system->findPropertyClass(QStringLiteral("file_open_with")) : nullptr)
            element->localPropertyValue(QStringLiteral("Common"), definition, way);
        host->openFile(Path(path), way);
        return;
    }
    const QFileInfo file(path);
    if (!file.exists())
        return;
    const QString suffix = file.completeSuffix().toLower();
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
        host->openFile(Path(path), QStringLiteral("Web Browser"));
    else
        host->openFileByType(Path(path));
}

// The loop goes along the siblings and the recursion goes down, so a call with a first child opens
// a whole subtree, each row before the rows below it. A row that is no ProjectItem casts to null,
// which openItem ignores, but its children are still walked.
void ProjectItemOpening::openItemsFrom(ProjectWindow &window, QTreeWidgetItem *item)
{
    for (; item; item = nextSibling(item)) {
        openItem(window, dynamic_cast<ProjectItem *>(item));
        openItemsFrom(window, item->childCount() ? item->child(0) : nullptr);
    }
}

// A top-level row has no parent, so its tree is asked instead. A row in neither gives index -1 and
// so null. The last of three children has index 2, and 2 + 1 < 3 fails, which ends the walk in
// openItemsFrom.
QTreeWidgetItem *ProjectItemOpening::nextSibling(QTreeWidgetItem *item)
{
    QTreeWidgetItem *parent = item->parent();
    if (parent) {
        const int index = parent->indexOfChild(item);
        return index + 1 < parent->childCount() ? parent->child(index + 1) : nullptr;
    }
    QTreeWidget *tree = item->treeWidget();
    const int index = tree ? tree->indexOfTopLevelItem(item) : -1;
    return tree && index >= 0 && index + 1 < tree->topLevelItemCount() ? tree->topLevelItem(index + 1) : nullptr;
}

// Serves the Return key with any modifiers, and a double click when Shift alone is held.
void ProjectItemOpening::activateCurrentItem(ProjectWindow &window, Qt::KeyboardModifiers modifiers)
{
    ProjectItem *item = window.currentItem();
    if (isShiftOnly(modifiers)) {
        ProjectExplorerHost *host = projectExplorerHost();
        if (item && item->isFile() && host->externalEditorSpecified())
            host->openWithExternalEditor(Path(item->filePath()));
        // Shift ends here even when nothing was opened, so Shift on a project row does not make it
        // the active project.
        return;
    }
    if (item && item->isProject()) {
        if (canChangeProject())
            window.setActiveProjectItem(item);
        // A project row is done with here, also when a busy target or a debug session kept it from
        // becoming active.
        return;
    }
    openItem(window, item);
}

// The value is read and its macros expanded for the one configuration given, so the same property
// can open different files for different configurations.
void ProjectItemOpening::openFileForProperty(ProjectElement *element, const PropertyClass *definition,
                                             const QString &configuration)
{
    ProjectSystem *system = element ? element->projectSystem() : nullptr;
    if (!system || !definition)
        return;
    // Macros are expanded before the relative test below. Unexpanded, a value such as
    // "$(ProjectDir)/a.txt" would count as relative and get the project's directory put in front
    // of it.
    QString value = system->expandBuildMacros(element, system->propertyValue(element, definition, configuration),
                                              configuration);
    if (value.isEmpty())
        return;
    // A relative value is taken from the enclosing project's directory. With no project around the
    // element it is passed on as it stands.
    if (QDir::isRelativePath(value)) {
        if (ProjectElement *project = enclosingElement(element, ProjectElement::Project))
            value = project->directory() + QLatin1Char('/') + value;
    }
    projectExplorerHost()->openFileByType(Path(value));
}

void ProjectWindow::open()
{
    ProjectItemOpening::openItem(*this, currentElementItem());
}

// Starts at the first child, so the current row itself is not opened, and a row without children
// does nothing.
void ProjectWindow::openAll()
{
    ProjectItem *item = currentElementItem();
    if (item && item->childCount())
        ProjectItemOpening::openItemsFrom(*this, item->child(0));
}

void ProjectWindow::quickView()
{
    ProjectItem *item = currentItem();
    if (!item || !item->isFile())
        return;
    ProjectExplorerHost *host = projectExplorerHost();
    // A null editor means there is nothing to move or focus, so both steps depend on it.
    if (QWidget *editor = host->openTextFile(item->sourceControlPath())) {
        host->editRightGroup(editor);
        host->focusWindow(editor);
    }
}

// The row in the signal is ignored in favour of the current row, which is also what the Shift path
// and editProperty go by.
void ProjectWindow::doubleClicked(QTreeWidgetItem *)
{
    const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
    if (isShiftOnly(modifiers)) {
        ProjectItemOpening::activateCurrentItem(*this, modifiers);
        return;
    }
    ProjectItem *item = currentItem();
    if (!item)
        return;
    switch (item->kind()) {
    case ProjectItem::Project:
        if (canChangeProject())
            setActiveProjectItem(item);
        break;
    case ProjectItem::File:
    case ProjectItem::OutputFile:
        ProjectItemOpening::openItem(*this, item);
        break;
    // Editing a property is held back under the same conditions as changing the active project;
    // moving the focus to the properties, below, is not.
    case ProjectItem::Property:
        if (canChangeProject())
            editProperty();
        break;
    case ProjectItem::ConfigurationNode:
        focusProperties();
        break;
    default:
        break;
    }
}

// Unlike a double click, Return does nothing on a property or configuration row, because openItem
// turns down rows that are neither files nor output files.
void ProjectWindow::returnPressed(QTreeWidgetItem *)
{
    ProjectItemOpening::activateCurrentItem(*this, QApplication::keyboardModifiers());
}

void ProjectWindow::edit()
{
    ProjectItem *item = currentItem();
    if (item && (item->isFile() || item->isOutputFile()))
        projectExplorerHost()->editFile(Path(item->filePath()));
}

void ProjectWindow::view()
{
    ProjectItem *item = currentItem();
    if (item && item->isFile())
        projectExplorerHost()->viewFile(Path(item->filePath()));
}

void ProjectWindow::openInExplorer()
{
    ProjectItem *item = currentElementItem();
    if (item && !item->filePath().isEmpty())
        revealInFinder(Path(item->filePath()));
}

// Without a row the clipboard is left alone, but a row with an empty path replaces its content
// with empty text. The path is tidied first: "/a/b/../c.txt" is copied as "/a/c.txt".
void ProjectWindow::copyFullPath()
{
    ProjectItem *item = currentElementItem();
    if (!item)
        return;
    const Path path = item->sourceControlPath();
    QApplication::clipboard()->setText(path.isEmpty() ? QString() : QDir::cleanPath(path.toString()));
}

void ProjectWindow::editProjectFileAsText()
{
    ProjectItem *item = currentElementItem();
    ProjectElement *solutionElement = solution();
    // Climbs from the current row to the solution's own row; if none is met on the way up, item
    // ends as null and nothing is opened.
    while (item && item->element() != solutionElement)
        item = dynamic_cast<ProjectItem *>(item->parent());
    // Saved first, so that the text opened holds the changes made in the tree. A failed save stops
    // the command unless the errors were ignored, in which case saveSolution answers true.
    if (!item || !saveSolution())
        return;
    // resolvedPath gives what the last resolvePaths call worked out, so this must come first.
    solutionElement->resolvePaths(buildConfiguration());
    projectExplorerHost()->openTextFile(solutionElement->resolvedPath());
}

void ProjectWindow::openFileFromProperty()
{
    ProjectItem *item = currentItem();
    auto *parent = item ? dynamic_cast<ProjectItem *>(item->parent()) : nullptr;
    if (!item || !item->isProperty() || !parent || !item->propertyValue())
        return;
    // A property below a configuration node belongs to the configuration named by that node's
    // text; one placed elsewhere is read as "Common".
    const QString configuration =
        parent->isConfigurationNode() ? parent->text(0) : QStringLiteral("Common");
    const PropertyClass *shown = item->propertyValue()->propertyClass();
    ProjectElement *owner = nullptr;
    // The rows between a property and its file or project may carry no element, so the climb goes
    // on to the nearest row that has one.
    for (ProjectItem *row = parent; row && !owner; row = dynamic_cast<ProjectItem *>(row->parent()))
        owner = row->element();
    ProjectSystem *system = owner ? owner->projectSystem() : nullptr;
    // The definition is looked up again by name in the owner's project system, and an unknown name
    // opens nothing.
    const PropertyClass *definition = system && shown ? system->findPropertyClass(shown->name()) : nullptr;
    if (definition)
        ProjectItemOpening::openFileForProperty(owner, definition, configuration);
}
