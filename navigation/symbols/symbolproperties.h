#pragma once

// The read-only properties of one symbol of the Symbols window: twelve
// definitions made once ("Symbol Properties" group, text values), of which
// a symbol shows those its kind and size call for, in a fixed order.

#include "properties/simplepropertiesdialog.h"

#include <QString>

#include <memory>
#include <vector>

class PropertyClass;
class PropertyValueList;
class SymbolInformation;

class SymbolPropertyDefinitions
{
public:
    SymbolPropertyDefinitions();
    ~SymbolPropertyDefinitions();

    // The values of the symbol, owned by the list; `name` is the row's.
    std::unique_ptr<PropertyValueList> values(const SymbolInformation &symbol, const QString &name) const;

    enum Entry {
        Name, Value, Section, CodeRange, DataRange, CodeAddress, DataAddress, FileName, CodeSize, FrameSize,
        DataSize, Type, EntryCount
    };
    const PropertyClass *definition(Entry entry) const { return m_definitions[std::size_t(entry)].get(); }

private:
    std::vector<std::unique_ptr<PropertyClass>> m_definitions;
};

// The read-only dialog of a symbol's values, which it keeps.
class SymbolPropertiesDialog : public SimplePropertiesDialog
{
    Q_OBJECT

public:
    // Captioned "Set symbol properties" until the caller names the symbol.
    SymbolPropertiesDialog(QWidget *parent, std::unique_ptr<PropertyValueList> values);
    ~SymbolPropertiesDialog() override;

    const PropertyValueList &values() const { return *m_values; }

private:
    std::unique_ptr<PropertyValueList> m_values;
};
