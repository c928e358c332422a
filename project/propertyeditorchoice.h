#pragma once

// Which editor a property's value is edited with: a pure table from the
// property's type (and, for Boolean and enumeration properties, whether
// its choices carry separate display texts) to an editor kind and the
// layout options the standard editor layout is built with. The properties
// library turns the kind into a dialog (editPropertyValueByType); a test
// compares the table with its own expected rows without a display.

#include <QString>

enum class PropertyEditorKind {
    None, // nothing opens; the value stays as it is
    Enumeration,
    ExtendedEnumeration,
    Integer,
    String,
    FileSystemLocation,
    StringList,
    JavaScript,
    COMPort,
    ColorDialog, // no editor: the colour dialog
    FontDialog,  // no editor: the font dialog
};

struct PropertyEditorChoice {
    PropertyEditorKind kind = PropertyEditorKind::None;
    // The chooser builds the editor's standard layout with these options;
    // otherwise the editor lays itself out (the JavaScript editor without
    // the macros panel and stretch, its text field taking the focus).
    bool standardLayout = false;
    bool showMacros = false;
    bool addStretch = false;
    // The font dialog lists fixed-pitch fonts only.
    bool fixedPitchOnly = false;
};

// `type` is a PropertyClass type number (0 to 18; others open nothing).
PropertyEditorChoice propertyEditorChoice(int type, bool choicesHaveDisplayTexts);

// The kind's name as tests and logs print it ("EnumerationEditor", ...,
// "ColorDialog", "FontDialog", "None").
QString propertyEditorKindName(PropertyEditorKind kind);
