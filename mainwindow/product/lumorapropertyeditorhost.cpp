/*
 * Puts the debug-project editors ahead of the inherited ones: the test and the factory both ask
 * the debug-project functions first and fall back to StudioPropertyEditorHost, so the two agree on
 * the order.
 */
#include "mainwindow/product/lumorapropertyeditorhost.h"

#include "mainwindow/product/debugprojecteditors.h"
#include "properties/propertyeditor.h"

LumoraPropertyEditorHost::LumoraPropertyEditorHost(QObject *parent) : StudioPropertyEditorHost(parent) {}

bool LumoraPropertyEditorHost::hasPropertyEditor(const PropertyClass *property) const
{
    return hasDebugProjectEditor(property) || StudioPropertyEditorHost::hasPropertyEditor(property);
}

std::unique_ptr<PropertyEditor> LumoraPropertyEditorHost::createPropertyEditor(PropertyValue *value, QWidget *parent)
{
    // A null result means no debug-project editor was made, and the base class then decides.
    if (std::unique_ptr<PropertyEditor> editor = createDebugProjectEditor(value, parent))
        return editor;
    return StudioPropertyEditorHost::createPropertyEditor(value, parent);
}
