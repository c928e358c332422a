/*
 * Turns two constant tables into the macro definitions that are listed and into the tool paths
 * that are entered in a macro map. The two are independent: the definitions carry names and
 * descriptions, while the paths are computed on each call from the directory, the prefix and the
 * choice of compiler. The tables share the seven tool names, so renaming a tool macro means
 * changing both.
 */
#include "projectsystems/gcc/gcctoolmacros.h"

#include "settings/macros/macropropertyclass.h"

namespace {

constexpr MacroDescriptionRow buildMacroRows[] = {
    {"GCCPrefix", "The macro-expanded value of the <b>GCC Prefix</b> project property."},
    {"GCCTarget", "The macro-expanded value of the <b>GCC Target</b> project property."},
    {"GCCVersion", "The macro-expanded value of the <b>GCC Version</b> project property."},
    {"AR", "The path to the binutils ar command."},
    {"GCC", "The path to the gcc command."},
    {"GPLUSPLUS", "The path to the g++ command."},
    {"OBJCOPY", "The path to the binutils objcopy command."},
    {"OBJDUMP", "The path to the binutils objdump command."},
    {"RANLIB", "The path to the binutils ranlib command."},
    {"STRIP", "The path to the binutils strip command."},
};

struct ToolRow
{
    // Has to match the name in buildMacroRows, or the path would be entered under a name that is
    // not listed.
    const char *macro;
    const char *clangTool;
    const char *gccTool;
};

// In the order in which the entries are added.
constexpr ToolRow toolRows[] = {
    {"GCC", "clang", "gcc"},
    {"GPLUSPLUS", "clang++", "g++"},
    {"AR", "ar", "ar"},
    {"OBJCOPY", "objcopy", "objcopy"},
    {"OBJDUMP", "objdump", "objdump"},
    {"RANLIB", "ranlib", "ranlib"},
    {"STRIP", "strip", "strip"},
};

} // namespace

std::vector<std::unique_ptr<MacroPropertyClass>> createBuildMacroDefinitions(std::span<const MacroDescriptionRow> rows)
{
    // The caller owns the definitions through the returned vector.
    std::vector<std::unique_ptr<MacroPropertyClass>> definitions;
    definitions.reserve(rows.size());
    for (const MacroDescriptionRow &row : rows)
        definitions.push_back(std::make_unique<MacroPropertyClass>(QString::fromLatin1(row.name), false,
                                                                   row.description));
    return definitions;
}

bool isToolPathOpen(const MacroMap &macros, const MacroTable &table, const QString &name)
{
    // Only a null result counts as undefined, so a value that is empty but not null still keeps
    // the computed path out.
    return !macros.contains(name) && table.globalMacro(name).isNull();
}

std::vector<std::unique_ptr<MacroPropertyClass>> createGccBuildMacroDefinitions()
{
    return createBuildMacroDefinitions(buildMacroRows);
}

void addGccToolPaths(MacroMap &macros, const MacroTable &table, const QString &toolDirectory,
                     const QString &prefix, bool useClang)
{
    // The prefix must bring its own trailing dash: "/opt/bin" and "arm-none-eabi-" give
    // "/opt/bin/arm-none-eabi-gcc" for GCC.
    const QString base = toolDirectory + QLatin1Char('/') + prefix;
    for (const ToolRow &row : toolRows) {
        const QString name = QString::fromLatin1(row.macro);
        if (!isToolPathOpen(macros, table, name))
            continue;
        // With Clang the macro names stay the same and the prefix still applies, so GPLUSPLUS then
        // ends in "clang++".
        macros.insert(name, base + QLatin1String(useClang ? row.clangTool : row.gccTool));
    }
}
