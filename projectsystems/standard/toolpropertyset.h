#pragma once

#include "project/propertyclass.h"

#include <QString>

#include <memory>
#include <vector>

class ProjectSystem;
class XMLElement;
class XMLNode;

// A choice definition made from a "group" element of a tool property file:
// its choices are the group's entries, and choosing an entry may give other
// properties new defaults. The element stays with the tool property set.
class ToolGroupDefinition : public PropertyClass
{
public:
    explicit ToolGroupDefinition(const XMLElement *group);

    // The "groupEntry" child of that name, or null.
    const XMLElement *findGroupEntry(const QString &name) const;
    // Sets the defaults the entry's "property" children name (the entry of
    // the name, else that of the definition's default).
    void applyEntryDefaults(ProjectSystem *system, const QString &entryName) const;

private:
    const XMLElement *m_group;
};

// The option definitions, groups and default overrides read from one tool
// property file.
class ToolPropertySet
{
public:
    struct DefaultOverride
    {
        PropertyClass *definition; // not owned
        QString originalDefault;   // when the file was read
        QString fileDefault;
    };

    explicit ToolPropertySet(const QString &fileName);
    ~ToolPropertySet();
    ToolPropertySet(const ToolPropertySet &) = delete;
    ToolPropertySet &operator=(const ToolPropertySet &) = delete;

    QString fileName;
    std::vector<PropertyClass *> assemblerProperties;
    std::vector<PropertyClass *> compilerProperties;
    std::vector<PropertyClass *> cCompilerProperties;
    std::vector<PropertyClass *> cppCompilerProperties;
    std::vector<PropertyClass *> linkerProperties;
    std::vector<std::unique_ptr<PropertyClass>> ownedProperties;
    std::vector<PropertyClass *> groupProperties;
    std::vector<DefaultOverride> defaultOverrides;
    std::vector<std::unique_ptr<XMLNode>> groupElements;
};
