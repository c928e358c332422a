#pragma once

#include <QString>

// Readable text of a mangled C++ symbol name (GNU v3 mangling). Names that are
// not mangled, and names the demangler rejects, come back unchanged; a null
// name gives an empty text. `options` are the demangler's option bits
// (1: show parameters); GNU v3 and type demangling are always added.
QString demangle(const char *name, int options);

// Demangler option: show a function's parameter list.
constexpr int DemangleParameters = 1;
