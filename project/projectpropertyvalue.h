#pragma once

#include "project/projectelement.h"
#include "project/propertyvalue.h"

class ProjectSystem;

// One property of one solution-tree element in one configuration, as the
// property editors and scripts read and write it. Reading asks the project
// system's lookup (inheritance included); writing sets the element's own
// value. A definition that is not per configuration is always read and
// written in "Common". Owned by the list that holds it.
class ProjectPropertyValue : public PropertyValue
{
public:
    ProjectPropertyValue(ProjectSystem *system, const PropertyClass *definition, const QString &configuration,
                         ProjectElement *element);

    std::unique_ptr<PropertyValue> clone() const override;
    // False exactly when the element itself sets the value in its configuration.
    bool isInherited() const override;
    void setPropertyValue(const QString &text) override;
    // A list shows the element's own text only; other types the looked-up value.
    QString propertyValue() const override;

    // Where the looked-up value came from, and whether an element set it.
    PropertyValueSources sources() const;
    bool isSet() const;

    ProjectSystem *projectSystem() const { return m_system; }
    ProjectElement *element() const { return m_element; }
    QString configuration() const { return m_configuration; }

private:
    ProjectElement *m_element;
    QString m_configuration;
    ProjectSystem *m_system;
};

// The project directory: setting it moves every path of the project.
class ProjectDirectoryProjectPropertyValue : public ProjectPropertyValue
{
public:
    using ProjectPropertyValue::ProjectPropertyValue;
    std::unique_ptr<PropertyValue> clone() const override;
    void setPropertyValue(const QString &text) override;
};

// The project macros: setting them may move every path of the project.
class ProjectMacrosProjectPropertyValue : public ProjectDirectoryProjectPropertyValue
{
public:
    using ProjectDirectoryProjectPropertyValue::ProjectDirectoryProjectPropertyValue;
    std::unique_ptr<PropertyValue> clone() const override;
};

// The names of the solution's public (or private) configurations, joined
// with ';'; setting the text creates and removes configurations.
class PublicConfigurationsProjectPropertyValue : public ProjectPropertyValue
{
public:
    using ProjectPropertyValue::ProjectPropertyValue;
    std::unique_ptr<PropertyValue> clone() const override;
    void setPropertyValue(const QString &text) override;
    QString propertyValue() const override;

protected:
    virtual int configurationFlag() const;
};

class PrivateConfigurationsProjectPropertyValue : public PublicConfigurationsProjectPropertyValue
{
public:
    using PublicConfigurationsProjectPropertyValue::PublicConfigurationsProjectPropertyValue;
    std::unique_ptr<PropertyValue> clone() const override;

protected:
    int configurationFlag() const override;
};

// The configurations that the value's configuration inherits, joined with ';'.
class InheritedConfigurationsProjectPropertyValue : public ProjectPropertyValue
{
public:
    using ProjectPropertyValue::ProjectPropertyValue;
    std::unique_ptr<PropertyValue> clone() const override;
    void setPropertyValue(const QString &text) override;
    QString propertyValue() const override;
};
