/*
 * Describes one symbol as a list of titled text values for a properties dialog. A static table
 * supplies the texts of the definitions, which the constructor turns into objects once. values()
 * then picks the definitions that suit the symbol's kind and size and pairs each with text taken
 * from the symbol. The dialog takes over the finished list and keeps it for as long as it is open.
 */
#include "navigation/symbols/symbolproperties.h"

#include "objectfile/objectfileinterface.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"

namespace {

// Keys repeat: "class" serves five entries and "size" two. A definition is therefore found by its
// position in the table, not by its key.
struct EntryText
{
    const char *key;
    const char *title;
    const char *help;
};

// In the order of SymbolPropertyDefinitions::Entry.
const EntryText entryTexts[] = {
    {"name", "(Name)", "The name of the symbol."},
    {"class", "Value", "The value of the symbol."},
    {"section", "Section", "The section that the symbol is defined in."},
    {"class", "Code Range", "The range of the addresses covered by the function symbol."},
    {"class", "Data Range", "The range of the addresses covered by the data symbol."},
    {"class", "Code Address", "The code address of the symbol."},
    {"class", "Data Address", "The data address of the symbol."},
    {"definedin", "File Name", "The file name of the source file the symbol is defined in."},
    {"size", "Code Size", "The size in bytes of the function code."},
    {"stackuse", "Frame Size", "The stack used by the function."},
    {"size", "Data Size", "The size in bytes of the data item."},
    {"datatype", "Type", "The source-level data type of this symbol."},
};

} // namespace

SymbolPropertyDefinitions::SymbolPropertyDefinitions()
{
    // The position in the vector becomes the Entry number that definition() looks up without a
    // range check. An entry added to the enum needs its row at the same place in the table.
    for (const EntryText &entry : entryTexts)
        m_definitions.push_back(std::make_unique<PropertyClass>(
            QLatin1String(entry.key), PropertyClass::String, QString(), QStringLiteral("Symbol Properties"),
            QLatin1String(entry.title), QLatin1String(entry.help), QString(), 0));
}

SymbolPropertyDefinitions::~SymbolPropertyDefinitions() = default;

std::unique_ptr<PropertyValueList> SymbolPropertyDefinitions::values(const SymbolInformation &symbol,
                                                                    const QString &name) const
{
    auto list = std::make_unique<PropertyValueList>();
    // Values appear in the order of these calls. Each receives a pointer to a definition that this
    // object owns.
    const auto add = [&](Entry entry, const QString &text) {
        list->append(std::make_unique<SimplePropertyValue>(definition(entry), text));
    };
    const std::int32_t kind = symbol.getKind();
    const bool function = kind == SymbolKindCode;
    add(Name, name);
    // An indirect symbol shows its address text in place of a section and a range.
    if (kind == SymbolKindIndirect) {
        add(Value, symbol.addressText());
    } else {
        add(Section, symbol.getSectionName());
        // A size of 0 leaves no range to show, so the start address stands alone. A function with
        // a size gets Name, Section, Code Range, File Name, Code Size, Frame Size and Type; a
        // function of size 0 gets Code Address instead of Code Range.
        if (symbol.getSize() != 0)
            add(function ? CodeRange : DataRange, symbol.rangeText());
        else
            add(function ? CodeAddress : DataAddress, symbol.startText());
    }
    if (kind != SymbolKindSection)
        add(FileName, symbol.getFileName());
    if (function) {
        add(CodeSize, symbol.sizeText());
        add(FrameSize, symbol.stackUsageText());
    } else if (kind != SymbolKindOther) {
        add(DataSize, symbol.sizeText());
    }
    add(Type, symbol.getTypeText());
    return list;
}

// The base class is built first, from the plain pointer, and only then does the member take
// ownership. Moving the unique_ptr does not move the list itself, so the pointer given to the base
// stays valid.
SymbolPropertiesDialog::SymbolPropertiesDialog(QWidget *parent, std::unique_ptr<PropertyValueList> values)
    : SimplePropertiesDialog(QStringLiteral("Set symbol properties"), parent, values.get()), m_values(std::move(values))
{
}

SymbolPropertiesDialog::~SymbolPropertiesDialog() = default;
