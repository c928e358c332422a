#pragma once

#include "properties/propertyeditorhost.h"

// The main window as the host of the property lists: opens the file a
// file-name property names. Editor dialogs and importing files come with
// the editor factory and the Project window; until then the base's answers
// stand (no dialog, nothing imported). Installed while it lives; made by
// the window's GUI host, whose destruction takes it along.
class StudioPropertyEditorHost : public PropertyEditorHost
{
    Q_OBJECT

public:
    explicit StudioPropertyEditorHost(QObject *parent);

    void openFileForProperty(ProjectElement *element, const PropertyClass *property,
                             const QString &configuration) override;
};
