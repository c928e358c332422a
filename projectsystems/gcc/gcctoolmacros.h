#pragma once

#include "settings/macros/macrotable.h"

#include <memory>
#include <span>
#include <vector>

class MacroPropertyClass;

// The build macros of the GCC project system: the ten definitions under which
// they are listed, and the computed paths of the GCC tools.

// GCCPrefix, GCCTarget, GCCVersion, AR, GCC, GPLUSPLUS, OBJCOPY, OBJDUMP,
// RANLIB and STRIP, in that order, each listed as a build macro (not a system
// macro).
std::vector<std::unique_ptr<MacroPropertyClass>> createGccBuildMacroDefinitions();

// Adds GCC, GPLUSPLUS, AR, OBJCOPY, OBJDUMP, RANLIB and STRIP as
// toolDirectory + "/" + prefix + tool name ("clang" and "clang++" for the two
// compilers when Clang is used). An entry already in the map, or a name the
// table defines as a global or system macro, is left alone: what the user or
// the installation defines wins over the computed path.
void addGccToolPaths(MacroMap &macros, const MacroTable &table, const QString &toolDirectory,
                     const QString &prefix, bool useClang);

// What the tool macros of the GCC project system and of the project systems
// built on it share.

struct MacroDescriptionRow
{
    const char *name;
    const char *description;
};

// One definition a row, in the rows' order, each listed as a build macro (not
// a system macro).
std::vector<std::unique_ptr<MacroPropertyClass>> createBuildMacroDefinitions(std::span<const MacroDescriptionRow> rows);

// Whether a computed tool path may be entered under name: not when the map
// holds the name already or the table defines it as a global or system macro,
// as what the user or the installation defines wins over the computed path.
bool isToolPathOpen(const MacroMap &macros, const MacroTable &table, const QString &name);
