#pragma once

#include "properties/propertyeditorhost.h"

// The main window as the host of the property lists: runs the editor
// dialogs (its own for the floating-point format, project dependencies,
// batch-build configurations and link order, else the one the property's
// type calls for), opens the file a file-name property names and imports it
// into the project through the Project window's import. Installed while
// it lives; made by the window's GUI host, whose destruction takes it along.
class StudioPropertyEditorHost : public PropertyEditorHost
{
    Q_OBJECT

public:
    explicit StudioPropertyEditorHost(QObject *parent);

    bool hasPropertyEditor(const PropertyClass *property) const override;
    std::unique_ptr<PropertyEditor> createPropertyEditor(PropertyValue *value, QWidget *parent) override;

    void openFileForProperty(ProjectElement *element, const PropertyClass *property,
                             const QString &configuration) override;
    // The configuration chooser is rebuilt and the Project window refreshed.
    void configurationsChanged() override;
    void importFileForProperty(ProjectElement *element, const PropertyClass *property,
                               const QString &configuration) override;
};
