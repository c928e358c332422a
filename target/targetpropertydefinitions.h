#pragma once

#include <QString>

#include <vector>

class PropertyClass;

// The property definitions that target interfaces share: GDB server options,
// loader options, the target event scripts, the load-section check and the
// JTAG chain padding. They are the vocabulary of the stored target settings.
// Made once for the process on first use, in table order, and kept until it
// ends; every target interface that offers such a property makes its value
// from the shared definition.
//
// The constructors normalise categories: the page "Debugging" reads "Debug",
// and groups lose their " Options" ending.
const std::vector<PropertyClass *> &targetPropertyDefinitions();

// The shared definition of the key, or null.
PropertyClass *targetPropertyDefinition(const QString &key);

// The unnamed property type of a file location that is edited like FileName
// (the GDB server log file).
constexpr int FileLocationPropertyType = 18;
