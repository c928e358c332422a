/*
 * Turns a property's type number into the editor that opens for it, by scanning a constant table
 * and copying the matching row into a fresh result. The caller's flag about display texts picks
 * between the row's two kinds, and the layout options are then derived from the kind picked. A
 * second function maps each kind to a fixed text. Nothing here keeps state, so calls can come in
 * any order.
 */
#include "project/propertyeditorchoice.h"

#include "project/propertyclass.h"

namespace {

using K = PropertyEditorKind;

// One row per type that opens something. A Boolean or enumeration property
// whose choices carry display texts takes `extendedKind` instead of `kind`.
struct EditorRow {
    int type;
    K kind;
    // Rows of other types repeat `kind` here, so the display-text flag changes nothing for them.
    K extendedKind;
    // The rows fill these four flags by position: reordering them would still compile but silently
    // change what each row means.
    bool standardLayout;
    bool showMacros;
    bool addStretch;
    bool fixedPitchOnly;
};

// The type number of a file the program writes; it has no name in PropertyClass.
constexpr int writtenFileType = 18;

constexpr EditorRow editorRows[] = {
    {PropertyClass::Boolean, K::Enumeration, K::ExtendedEnumeration, true, false, true, false},
    {PropertyClass::Enumeration, K::Enumeration, K::ExtendedEnumeration, true, false, true, false},
    {PropertyClass::Integer, K::Integer, K::Integer, true, false, true, false},
    {PropertyClass::IntegerRange, K::Integer, K::Integer, true, false, true, false},
    {PropertyClass::IntegerHex, K::String, K::String, false, false, false, false},
    {PropertyClass::String, K::String, K::String, false, false, false, false},
    {PropertyClass::CommandLine, K::String, K::String, false, false, false, false},
    {PropertyClass::FileName, K::FileSystemLocation, K::FileSystemLocation, false, false, false, false},
    {PropertyClass::ProjFileName, K::FileSystemLocation, K::FileSystemLocation, false, false, false, false},
    {PropertyClass::DirPath, K::FileSystemLocation, K::FileSystemLocation, false, false, false, false},
    {writtenFileType, K::FileSystemLocation, K::FileSystemLocation, false, false, false, false},
    {PropertyClass::StringList, K::StringList, K::StringList, false, false, false, false},
    {PropertyClass::JavaScript, K::JavaScript, K::JavaScript, false, false, false, false},
    {PropertyClass::COMPort, K::COMPort, K::COMPort, true, false, true, false},
    {PropertyClass::Color, K::ColorDialog, K::ColorDialog, false, false, false, false},
    {PropertyClass::Font, K::FontDialog, K::FontDialog, false, false, false, false},
    {PropertyClass::FixedPitchFont, K::FontDialog, K::FontDialog, false, false, false, true},
};

} // namespace

PropertyEditorChoice propertyEditorChoice(int type, bool choicesHaveDisplayTexts)
{
    for (const EditorRow &row : editorRows) {
        // The first match wins, so a second row for the same type would never be reached.
        if (row.type != type)
            continue;
        PropertyEditorChoice choice;
        choice.kind = choicesHaveDisplayTexts ? row.extendedKind : row.kind;
        // The extended editor lays itself out.
        choice.standardLayout = row.standardLayout && choice.kind != K::ExtendedEnumeration;
        // The layout options count only within the standard layout, so they must be derived after
        // standardLayout is settled.
        choice.showMacros = choice.standardLayout && row.showMacros;
        choice.addStretch = choice.standardLayout && row.addStretch;
        choice.fixedPitchOnly = row.fixedPitchOnly;
        return choice;
    }
    // DirPathList, Custom and anything unknown: nothing opens.
    return {};
}

QString propertyEditorKindName(PropertyEditorKind kind)
{
    // There is no default label, so compilers that check enum switches can report a newly added
    // kind.
    switch (kind) {
    case K::None: return QStringLiteral("None");
    case K::Enumeration: return QStringLiteral("EnumerationEditor");
    case K::ExtendedEnumeration: return QStringLiteral("ExtendedEnumerationEditor");
    case K::Integer: return QStringLiteral("IntegerEditor");
    case K::String: return QStringLiteral("StringEditor");
    case K::FileSystemLocation: return QStringLiteral("FileSystemLocationEditor");
    case K::StringList: return QStringLiteral("StringListPropertyEditor");
    case K::JavaScript: return QStringLiteral("JavaScriptPropertyEditor");
    case K::COMPort: return QStringLiteral("COMPortEditor");
    case K::ColorDialog: return QStringLiteral("ColorDialog");
    case K::FontDialog: return QStringLiteral("FontDialog");
    }
    // Reached only by a value outside the enumerators, which gets a null string rather than
    // "None".
    return QString();
}
