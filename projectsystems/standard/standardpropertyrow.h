#pragma once

#include "project/propertyclass.h"

// The bit of an output kind in a set of kinds.
constexpr unsigned kindBit(int kind) { return 1u << kind; }

// One row of the built-in property tables of the standard project system.
// Texts are plain ASCII (read as Latin-1).
struct StandardPropertyRow
{
    // How a row is constructed: the general form, the Boolean form (choices
    // "No", "Yes"), or the choice form (choices separated by '|').
    enum class Form { General, Boolean, Choice };

    const char *key;
    PropertyClass::Type type;
    Form form;
    const char *page;
    const char *group;
    const char *title;        // null: a caption that depends on C++ support
    const char *help;
    const char *defaultValue; // null: a section name of the product
    const char *choices;
    int order;
    unsigned kinds;           // bit k: enters the property set of output kind k
    const char *filter = nullptr; // file-dialog filter (the special value)
    bool projectClass = false;    // a ProjectPropertyClass with an option map
};
