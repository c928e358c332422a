#pragma once

#include "project/propertyvalue.h"

#include <QString>

#include <memory>
#include <vector>

class BreakpointListItem;
class PropertyClass;

// The fifteen property definitions of the breakpoint properties dialog,
// kept by the Breakpoints window for its life. The choice lists of
// "hardware", "trigger" and "action" are set from the current debugger
// each time the values are made.
class BreakpointPropertyDefinitions
{
public:
    BreakpointPropertyDefinitions();
    ~BreakpointPropertyDefinitions();
    BreakpointPropertyDefinitions(const BreakpointPropertyDefinitions &) = delete;
    BreakpointPropertyDefinitions &operator=(const BreakpointPropertyDefinitions &) = delete;

    // The definition of a key, or null.
    PropertyClass *find(const QString &key) const;
    // In the order of construction.
    const std::vector<std::unique_ptr<PropertyClass>> &all() const { return m_definitions; }

private:
    std::vector<std::unique_ptr<PropertyClass>> m_definitions;
};

// One property value bound to one breakpoint row: the getter answers the
// stored text, the setter stores the text and writes it through to the row's
// fields (BreakpointRecord::applyProperty), then updates the row's text.
class BreakpointPropertyValue : public PropertyValue
{
public:
    BreakpointPropertyValue(const PropertyClass *definition, BreakpointListItem *row, const QString &text,
                            bool readOnly);
    ~BreakpointPropertyValue() override;

    std::unique_ptr<PropertyValue> clone() const override;
    void setPropertyValue(const QString &text) override;
    QString propertyValue() const override { return m_text; }

private:
    BreakpointListItem *m_row;
    QString m_text;
};
