// The Project window's commands that make files local and manage dynamic
// folders: importing a property's file or file elements into the project,
// the package-file import, and turning a dynamic folder static, refilling
// it, editing its settings and excluding one of its files.

#include "projectexplorer/window/projectwindow.h"

#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectfileimport.h"
#include "projectexplorer/wizards/foldereditors.h"

#include "project/dynamicfolderpropertyvalue.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "widgets/dialogs/studiomessagebox.h"

namespace {

// Commands on the current row that copy files into the project or change how a dynamic folder gets
// its content. The importing ones hand the copying to projectfileimport or
// copyPackageFilesIntoProject and, where they touch rows, queue refreshes for them. Reloading and
// excluding both read the folder's settings from the project system and pass them to
// setDynamicFolder, which throws away the folder's child rows and builds new ones. Row and element
// pointers from below that folder are therefore stale after such a call.
bool isDynamic(const ProjectItem *item)
{
    ProjectElement *element = item ? item->element() : nullptr;
    return element && element->projectSystem() && element->projectSystem()->isDynamicFolder(element);
}

// Every file element below the element, in tree order.
void collectFiles(ProjectElement *element, QList<ProjectElement *> &files)
{
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->isKind(ProjectElement::File))
            files.append(child);
        // Files are descended into as well as folders, and a file comes before those nested under
        // it.
        collectFiles(child, files);
    }
}

} // namespace

void ProjectWindow::importFileFromProperty()
{
    ProjectItem *item = currentItem();
    if (!item || !item->isProperty() || !item->propertyValue())
        return;
    auto *parent = dynamic_cast<ProjectItem *>(item->parent());
    // For a property row under a configuration node "Debug", the value is imported for "Debug"; a
    // property under any other parent counts as Common.
    const QString configuration =
        parent && parent->isConfigurationNode() ? parent->text(0) : QStringLiteral("Common");
    // Configuration and grouping rows carry no element, so the climb goes on to the nearest row
    // that does; reaching the top without one ends the command.
    ProjectItem *owner = parent;
    while (owner && !owner->element())
        owner = dynamic_cast<ProjectItem *>(owner->parent());
    ProjectElement *element = owner ? owner->element() : nullptr;
    ProjectSystem *system = element ? element->projectSystem() : nullptr;
    const PropertyClass *definition = item->propertyValue()->propertyClass();
    if (!system || !definition)
        return;
    // The definition is looked up again by name, and a property the project system does not know
    // is not imported.
    if (const PropertyClass *registered = system->findPropertyClass(definition->name()))
        projectfileimport::importFileForProperty(this, element, registered, configuration);
}

void ProjectWindow::copyFileLocally()
{
    ProjectItem *item = currentItem();
    if (!item || !item->element() || !(item->isFile() || item->isFolder()))
        return;
    // The list is complete before the first import, so the walk over the elements does not depend
    // on what an import changes in them.
    QList<ProjectElement *> files;
    if (item->isFile())
        files.append(item->element());
    else
        collectFiles(item->element(), files);
    const QString configuration = buildConfiguration();
    for (ProjectElement *file : std::as_const(files)) {
        file->resolvePaths(configuration);
        // A local file's copy would be the file itself.
        if (file->isInsideBaseDirectory())
            continue;
        // A failed import leaves that file's row alone and does not stop the remaining files.
        if (!projectfileimport::importFileElement(this, file, configuration))
            continue;
        if (ProjectItem *row = itemOf(file)) {
            if (row->hasSourceControlStatus())
                requestRefresh(row, RefreshSourceControl);
            row->updateText();
        }
    }
    refresh(false);
}

void ProjectWindow::importPackageFiles()
{
    ProjectElement *element = currentElement();
    if (!element)
        return;
    // No is both the default and the escape button, so only an explicit Yes goes on to change the
    // project.
    if (StudioMessageBox::message(
            StudioMessageBox::Warning, this, QStringLiteral("Project System"), QStringLiteral("Import Files"),
            QStringLiteral("The action will copy non-local files into the project directory and modify the project "
                           "to break links to the packages directory.\n\nAre you sure you wish to do this?"),
            StudioDialog::Yes, int(StudioDialog::No) | StudioDialog::DefaultButton | StudioDialog::EscapeButton)
        != StudioDialog::Yes)
        return;
    copyPackageFilesIntoProject(element, true, true, false, QString());
    if (ProjectItem *row = itemOf(element))
        requestRefresh(row, RefreshProperties);
    refresh(true);
}

// Takes the same first step as removeDynamicFolder, then also copies package files, without the
// question importPackageFiles asks.
void ProjectWindow::importDynamicFolder()
{
    ProjectElement *element = currentElement();
    if (!element || !element->projectSystem())
        return;
    element->projectSystem()->makeFolderStatic(element, true);
    copyPackageFilesIntoProject(element, true, false, false, QString());
}

void ProjectWindow::removeDynamicFolder()
{
    ProjectElement *element = currentElement();
    if (element && element->projectSystem())
        element->projectSystem()->makeFolderStatic(element, true);
}

void ProjectWindow::reloadDynamicFolder()
{
    ProjectItem *item = currentElementItem();
    ProjectElement *element = item ? item->element() : nullptr;
    QString path, filter, exclude;
    bool recurse = false;
    // The settings go back unchanged, so the effect is a refill. The path skips the conversion in
    // applyDynamicFolder, as it is read from the settings and not entered anew.
    if (element && element->projectSystem()
        && element->projectSystem()->dynamicFolderSettings(element, path, filter, recurse, exclude))
        setDynamicFolder(item, path, filter, recurse, exclude);
}

void ProjectWindow::dynamicFolderProperties()
{
    ProjectElement *element = currentElement();
    ProjectSystem *system = element ? element->projectSystem() : nullptr;
    if (!system)
        return;
    // Declared before the editor that points to it, so the value outlives the dialog.
    DynamicFolderPropertyValue value(system->dynamicFolderRecurseProperty(), element);
    DynamicFolderEditor editor(&value, window());
    editor.exec();
}

void ProjectWindow::excludeFileFromDynamicFolder()
{
    ProjectItem *item = currentItem();
    auto *folder = item && item->isFile() ? dynamic_cast<ProjectItem *>(item->parent()) : nullptr;
    if (!folder || !isDynamic(folder) || !item->element())
        return;
    // The outermost dynamic folder of the chain holds the settings.
    while (auto *above = dynamic_cast<ProjectItem *>(folder->parent())) {
        // For a static folder holding dynamic A, which holds dynamic B with the file, the climb
        // goes from B to A and stops at the static one.
        if (!isDynamic(above))
            break;
        folder = above;
    }
    QString path, filter, exclude;
    bool recurse = false;
    // isDynamic held for this row, so its element and project system are not null.
    ProjectElement *element = folder->element();
    if (!element->projectSystem()->dynamicFolderSettings(element, path, filter, recurse, exclude))
        return;
    // Excluding b.c when the list is "a.c" stores "a.c;b.c". The string is built before the call,
    // which deletes the file's own row, so item must not be used afterwards.
    setDynamicFolder(folder, path, filter, recurse, exclude + QLatin1Char(';') + item->element()->fileName());
}
