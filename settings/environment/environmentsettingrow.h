#pragma once

#include "project/propertyclass.h"

// One row of a settings table: how the environment settings define one
// setting. Each settings class keeps its rows in one static array and hands
// it to EnvironmentSettings::defineSettings in definition order. Texts are
// plain ASCII (read as Latin-1).
struct EnvironmentSettingRow
{
    // How the definition is made.
    enum class Form : quint8 {
        G,  // from the GUI string table: key and type
        R,  // numeric range from the GUI string table: key, minimum, maximum
        I,  // internal: "(Internal)" texts and the row's default
        IB, // internal Boolean, choices "No", "Yes", default "No"
        IE, // internal choice type
    };
    // Rows repeated for each name of a loop; the name stands between the key
    // and the key tail.
    enum class Loop : quint8 { None, IndentLanguage, VariableWindow, RegistersWindow };
    // What the constructor fixes beyond the row's texts.
    enum class Extra : quint8 {
        None,
        SharedStore,              // kept in the shared settings file
        FillColourChoices,        // choices: fillColourNames()
        CodecChoices,             // choices: the constructor's codec names
        SolutionDirectoryDefault, // documents directory, family name, " Projects/"
        ProxyPortDefault,         // the system proxy's port
        ProxyServerDefault,       // the system proxy's host
        DefaultAfterValue,        // the default is set once the value exists
        DefaultWhenEmpty,         // the default applies when the string table gives none
        DiagnosticCycleChoices,   // by severity (index 0), in order, unless the string table gives choices
        BrowserTextSizeChoices,   // the five web-view text sizes, smallest first, unless the string table gives choices
    };

    const char *key;
    const char *keyTail; // null unless the row is a loop row
    Loop loop;
    PropertyClass::Type type;
    Form form;
    int minimum;
    int maximum;
    const char *specialValue; // null: not set by the constructor
    const char *suffix;       // null: not set by the constructor
    const char *defaultValue; // null: not set by the constructor
    Extra extra;
};
