#pragma once

#include <QObject>
#include <QString>

#include <memory>

class ProjectElement;
class PropertyClass;
class PropertyEditor;
class PropertyValue;
class QWidget;

// What property lists ask of the main window and the Project window: the
// editor dialogs chosen per property and the file commands of file-name
// properties. The main window installs its host with
// setPropertyEditorHost(); until then a stand-in has no editors of its own
// (the property's type picks the dialog) and no file commands.
class PropertyEditorHost : public QObject
{
    Q_OBJECT

public:
    explicit PropertyEditorHost(QObject *parent = nullptr);
    // A host that is still installed when it dies uninstalls itself.
    ~PropertyEditorHost() override;

    // --- Editor dialogs (the main window)
    // Whether the window edits this property with a dialog of its own, in
    // place of the row's in-cell editors.
    virtual bool hasPropertyEditor(const PropertyClass *property) const
    {
        Q_UNUSED(property);
        return false;
    }
    // Runs the modal editor chosen for the value's property. Never stores:
    // sets `text` to the edited text and `accepted` to whether the user
    // chose OK. The base runs the editor factory (editPropertyValue in
    // propertyeditorfactory.h), which asks createPropertyEditor first; a
    // test answers here instead of running a dialog.
    virtual void editPropertyValue(PropertyValue *value, QString *text, bool *accepted);

    // The main window's own editor for the value, constructed but not run;
    // null lets the property's type choose. The base has none.
    virtual std::unique_ptr<PropertyEditor> createPropertyEditor(PropertyValue *value, QWidget *parent);

    // --- Main-window state the configuration editors ask about
    // Whether the target interface is in use.
    virtual bool isTargetBusy() const { return false; }
    // 0 idle, 1 building, 2 debugging and running, 3 debugging and stopped
    // (the GUI host's main-window state by default).
    virtual int windowState() const;
    // The solution's configurations changed (the Build Configurations
    // dialog's OK): the main window rebuilds its configuration chooser and
    // the Project window refreshes its items. The base rebuilds the chooser.
    virtual void configurationsChanged();

    // --- File-name properties (the Project window)
    // Opens the file that the property names in the IDE.
    virtual void openFileForProperty(ProjectElement *element, const PropertyClass *property,
                                     const QString &configuration)
    {
        Q_UNUSED(element);
        Q_UNUSED(property);
        Q_UNUSED(configuration);
    }
    // Copies the named file into the project's directory and points the
    // property at the copy; shows its own messages.
    virtual void importFileForProperty(ProjectElement *element, const PropertyClass *property,
                                       const QString &configuration)
    {
        Q_UNUSED(element);
        Q_UNUSED(property);
        Q_UNUSED(configuration);
    }
};

// The installed host, or the stand-in; never null.
PropertyEditorHost *propertyEditorHost();
// Installs a host (not owned); null puts the stand-in back.
void setPropertyEditorHost(PropertyEditorHost *host);
