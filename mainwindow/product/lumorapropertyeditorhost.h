#pragma once

#include "mainwindow/studiowindow/studiopropertyeditorhost.h"

// The product window as host of the property lists: the main window's
// editors, and the debug session's additional projects and configurations
// edited with their own choosers. Installed while it lives.
class LumoraPropertyEditorHost : public StudioPropertyEditorHost
{
    Q_OBJECT

public:
    explicit LumoraPropertyEditorHost(QObject *parent);

    bool hasPropertyEditor(const PropertyClass *property) const override;
    std::unique_ptr<PropertyEditor> createPropertyEditor(PropertyValue *value, QWidget *parent) override;
};
