/*
 * Describes the tool chain's build macros and works out the full path of each of its tools. Two
 * constant tables drive the code: one gives the names and descriptions for the macro list, the
 * other says where each tool lies. The path step joins directory, row path and host suffix, and
 * enters the result for names that are still free. The tables are independent, so a tool may have
 * a path without being listed, as OBJCOPY does, and a listed name such as LibArch gets no path
 * here.
 */
#include "projectsystems/toolchain/toolchaintoolmacros.h"

#include "projectsystems/gcc/gcctoolmacros.h"

#include "settings/macros/macropropertyclass.h"

namespace {

// The order of the rows is the order of the definitions returned by
// createToolchainBuildMacroDefinitions.
constexpr MacroDescriptionRow buildMacroRows[] = {
    {"LibExt", "The architecture and build specific library extension."},
    {"LibArch", "The library architecture."},
    {"LibEndianExt", "The endian specific library extension."},
    {"AS", "The path to the binutils as command."},
    {"CC1", "The path to the gcc cc1 command."},
    {"CLANG", "The path to the clang command."},
    {"CC1PLUS", "The path to the gcc cc1plus command."},
    {"LD", "The path to the binutils ld command."},
    {"LIBLTO", "The path to the LTO dll."},
    {"LTO1", "The path to the gcc lto1 command."},
};

// Where a tool lives: in the tool directory, below the installation, and
// whether it is a program or a shared library.
enum class Base : quint8 { ToolDirectory, Studio };
enum class Suffix : quint8 { Executable, SharedLibrary };

// The path starts with a slash and carries no file extension, because the directory is put before
// it and the host's suffix after it.
struct ToolRow
{
    const char *macro;
    Base base;
    const char *path;
    Suffix suffix = Suffix::Executable;
};

// In the order in which the entries are added.
constexpr ToolRow toolRows[] = {
    {"AR", Base::ToolDirectory, "/ar"},
    {"AS", Base::ToolDirectory, "/as"},
    {"CC1", Base::ToolDirectory, "/cc1"},
    {"CLANG", Base::Studio, "/llvm/bin/clang"},
    {"CC1PLUS", Base::ToolDirectory, "/cc1plus"},
    {"LIBLTO", Base::Studio, "/llvm/bin/libLTO", Suffix::SharedLibrary},
    {"LD", Base::ToolDirectory, "/ld"},
    {"LTO1", Base::ToolDirectory, "/lto1"},
    {"OBJCOPY", Base::ToolDirectory, "/objcopy"},
    {"OBJDUMP", Base::ToolDirectory, "/objdump"},
    {"STRIP", Base::ToolDirectory, "/strip"},
    {"GCC", Base::Studio, "/bin/cc"},
    {"GPLUSPLUS", Base::Studio, "/bin/cc++"},
};

} // namespace

std::vector<std::unique_ptr<MacroPropertyClass>> createToolchainBuildMacroDefinitions()
{
    return createBuildMacroDefinitions(buildMacroRows);
}

void addToolchainToolPaths(MacroMap &macros, const MacroTable &table, const ToolchainToolPlaces &places)
{
    for (const ToolRow &row : toolRows) {
        const QString name = QString::fromLatin1(row.macro);
        // Asked for each row just before the insertion, so an entry that is already present keeps
        // its value.
        if (!isToolPathOpen(macros, table, name))
            continue;
        const QString &base = row.base == Base::Studio ? places.studioDirectory : places.toolDirectory;
        const QString &suffix =
            row.suffix == Suffix::SharedLibrary ? places.sharedLibrarySuffix : places.executableSuffix;
        // With the studio directory "/opt/studio" and the shared library suffix ".so", the LIBLTO
        // row gives "/opt/studio/llvm/bin/libLTO.so". On a host whose executable suffix is empty,
        // AR is the tool directory followed by "/ar".
        macros.insert(name, base + QLatin1String(row.path) + suffix);
    }
}
