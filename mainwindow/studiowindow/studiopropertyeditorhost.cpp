/*
 * Connects the property lists to the main window: it chooses editors for property values, opens
 * and imports files that properties name, and refreshes the Project window when configurations
 * change. The project system and main window are fetched from the GUI host on each call instead of
 * being stored. The options pages' property list is also created here, on behalf of the GUI host.
 */
#include "mainwindow/studiowindow/studiopropertyeditorhost.h"

#include "mainwindow/studiowindow/studioguihost.h"
#include "mainwindow/studiowindow/studiopropertydialogs.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "project/projectsystem.h"
#include "projectexplorer/window/projectfileimport.h"
#include "projectexplorer/window/projectitemopening.h"
#include "projectexplorer/wizards/foldereditors.h"
#include "properties/propertyeditor.h"
#include "properties/propertyeditorfactory.h"
#include "properties/propertylistview.h"

StudioPropertyEditorHost::StudioPropertyEditorHost(QObject *parent)
    : PropertyEditorHost(parent)
{
    // Creating the host is enough to install it as the current one and to make the dialog
    // factories available by name.
    setPropertyEditorHost(this);
    registerStudioPropertyDialogs();
}

bool StudioPropertyEditorHost::hasPropertyEditor(const PropertyClass *property) const
{
    return hasStandardPropertyEditor(property, guiHost()->projectSystem());
}

std::unique_ptr<PropertyEditor> StudioPropertyEditorHost::createPropertyEditor(PropertyValue *value, QWidget *parent)
{
    // The folder editors are asked first and win when they return one; a null result means the
    // value is not theirs and goes on to the standard editors.
    if (std::unique_ptr<PropertyEditor> folder = createFolderPropertyEditor(value, parent, guiHost()->projectSystem()))
        return folder;
    return createStandardPropertyEditor(value, parent, guiHost()->projectSystem());
}

// The Project window's way: a relative file lies below the project's
// directory, not the process's working directory.
void StudioPropertyEditorHost::openFileForProperty(ProjectElement *element, const PropertyClass *property,
                                                   const QString &configuration)
{
    ProjectItemOpening::openFileForProperty(element, property, configuration);
}

void StudioPropertyEditorHost::configurationsChanged()
{
    // The base class handles the change before the Project window refreshes. The cast gives null
    // when the main window is not a StudioWindow, and the refresh is then skipped, as it is when
    // there is no Project window.
    PropertyEditorHost::configurationsChanged();
    auto *window = qobject_cast<StudioWindow *>(guiHost()->mainWindow());
    if (ProjectWindowInterface *projects = window ? window->projectWindow() : nullptr)
        projects->refresh();
}

void StudioPropertyEditorHost::importFileForProperty(ProjectElement *element, const PropertyClass *property,
                                                     const QString &configuration)
{
    projectfileimport::importFileForProperty(guiHost()->mainWindow(), element, property, configuration);
}

// The options pages show their settings in the full property list.
OptionsPropertyList *StudioGuiHost::createOptionsPropertyList(QWidget *parent, const QString &objectName)
{
    return PropertyListView::createForOptionsPage(parent, objectName);
}
