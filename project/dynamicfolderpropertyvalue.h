#pragma once

#include "project/propertyvalue.h"

class ProjectElement;

// The text of an element's attribute (empty when absent). Defined with the
// solution tree; this value needs nothing else of the element.
QString elementAttribute(const ProjectElement *element, const QString &name);

// A dynamic folder's setting as the Project window edits it: a copy of the
// folder's attribute named by the definition's key, taken at construction.
// Editing changes only this copy; the Project window applies the change.
class DynamicFolderPropertyValue : public SimplePropertyValue
{
public:
    // The folder may be null (an empty text); it is not owned.
    DynamicFolderPropertyValue(const PropertyClass *definition, ProjectElement *folder);

    // Reads the folder's attribute again rather than copying an edited text.
    std::unique_ptr<PropertyValue> clone() const override;

    ProjectElement *folder() const { return m_folder; }

private:
    ProjectElement *m_folder;
};
