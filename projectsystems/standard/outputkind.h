#pragma once

#include <QMetaType>

// The kind of build output of an element in a configuration. The numbers
// index the per-kind property sets and are compared everywhere: do not
// renumber.
enum class OutputKind : int {
    None = 0,
    Excluded = 1,
    CompileC = 2,
    CompileCpp = 3,
    Assemble = 4,
    Prebuilt = 5,
    Reserved = 6, // produced by nothing; its property set stays empty
    LinkExecutable = 7,
    ArchiveLibrary = 8,
    Stage = 9,
    Combine = 10,
};
Q_DECLARE_METATYPE(OutputKind)

// The kinds of a file that is compiled or assembled into an object file.
inline bool isCompiledKind(OutputKind kind)
{
    return kind == OutputKind::CompileC || kind == OutputKind::CompileCpp || kind == OutputKind::Assemble;
}
