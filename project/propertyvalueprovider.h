#pragma once

#include <QString>

class ProjectElement;
class PropertyValueList;

// Appends further values to the list propertyValues builds for an element.
class PropertyValueProvider
{
public:
    virtual ~PropertyValueProvider() = default;
    virtual void addPropertyValues(ProjectElement *element, const QString &configuration,
                                   PropertyValueList &list) = 0;
};
