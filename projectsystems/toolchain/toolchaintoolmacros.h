#pragma once

#include "settings/macros/macrotable.h"

#include <memory>
#include <vector>

class MacroPropertyClass;

// The build macros of the cross tool chain: the ten definitions under which
// they are listed, and the computed paths of its tools.

// LibExt, LibArch, LibEndianExt, AS, CC1, CLANG, CC1PLUS, LD, LIBLTO and
// LTO1, in that order, each listed as a build macro (not a system macro).
std::vector<std::unique_ptr<MacroPropertyClass>> createToolchainBuildMacroDefinitions();

// The installation's texts the tool paths are built from.
struct ToolchainToolPlaces
{
    QString toolDirectory; // the expanded build_toolchain_directory
    QString studioDirectory;
    QString executableSuffix;
    QString sharedLibrarySuffix;
};

// Adds AR, AS, CC1, CLANG, CC1PLUS, LIBLTO, LD, LTO1, OBJCOPY, OBJDUMP,
// STRIP, GCC and GPLUSPLUS, in that order. A name already in the map (put
// there by the platform part or the standard project system) or defined by
// the table as a global or system macro is left alone: what the user, the
// installation or the platform defines wins, and no entry is replaced.
void addToolchainToolPaths(MacroMap &macros, const MacroTable &table, const ToolchainToolPlaces &places);
