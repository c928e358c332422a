#include "project/dynamicfolderpropertyvalue.h"

#include "project/propertyclass.h"

DynamicFolderPropertyValue::DynamicFolderPropertyValue(const PropertyClass *definition, ProjectElement *folder)
    : SimplePropertyValue(definition,
                          folder && definition ? elementAttribute(folder, definition->name()) : QString()),
      m_folder(folder)
{
    setReadOnly(false);
}

std::unique_ptr<PropertyValue> DynamicFolderPropertyValue::clone() const
{
    return std::make_unique<DynamicFolderPropertyValue>(propertyClass(), m_folder);
}
