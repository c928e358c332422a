#pragma once

#include "project/propertyclass.h"

#include <QString>

#include <memory>
#include <vector>

class PropertyValueGroupClass;
class XMLNode;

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
    // Group definitions ("group" elements); their elements are kept below.
    std::vector<PropertyValueGroupClass *> groupProperties;
    std::vector<DefaultOverride> defaultOverrides;
    std::vector<std::unique_ptr<XMLNode>> groupElements;
};
