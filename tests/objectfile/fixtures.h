/*
 * Holds the fixture sources as string literals and turns them into object files, executables and a
 * shared library by running the compilers. build() writes the sources into the given directory,
 * picks compiler and options by the kind text, and runs them through runTool(). The kind is also
 * the output's file name, so its prefix and suffix both matter. A missing tool or a failed step
 * ends in an empty path with the reason in error.
 */
#pragma once

// Builds the ELF fixtures of the objectfile tests from small C/C++ sources with
// the installed compilers: ARM objects and executables of both byte orders
// (clang, ld.lld) and x86 ones (gcc, clang -m32).

#include "toolrun.h"

#include <QDir>
#include <QFile>

namespace fixtures {

// Covers the kinds of symbol the tests look for: initialised, zeroed and constant data, a static
// function and global ones. _start is the entry point handed to the linker and loops for ever, as
// it has nothing to return to. No header is included, so cross compilers need no C library.
inline const char *cSource()
{
    return "int counter = 3;\n"
           "int zeroed[8];\n"
           "const int table[4] = {1, 2, 3, 4};\n"
           "static int helper(int x) { return x * counter; }\n"
           "int add(int a, int b) { return helper(a) + b + table[a & 3] + zeroed[b & 7]; }\n"
           "void _start(void) { counter = add(1, 2); for (;;) {} }\n";
}

// The namespace and the member function give mangled C++ names, while plain() keeps its bare name
// through extern "C".
inline const char *cppSource()
{
    return "namespace ns { int twice(int x) { return 2 * x; }\n"
           "struct Box { int v; int get() const; }; int Box::get() const { return v; } }\n"
           "extern \"C\" int plain(int y) { ns::Box b{y}; return ns::twice(b.get()) + 1; }\n";
}

// A script that puts code and constants at 0x8000 and the initialised data at
// 0x20000000 but stores it (its physical address) right after the constants.
inline const char *armLinkScript()
{
    // AT() sets the load address apart from the run address: if .ARM.exidx ended at load address
    // 0x8100, .data would be stored there and still be addressed at 0x20000000.
    return "SECTIONS {\n"
           "  . = 0x8000;\n"
           "  .text : { *(.text*) }\n"
           "  .rodata : { *(.rodata*) }\n"
           "  .ARM.exidx : { *(.ARM.exidx*) }\n"
           "  . = 0x20000000;\n"
           "  .data : AT(LOADADDR(.ARM.exidx) + SIZEOF(.ARM.exidx)) { *(.data*) }\n"
           "  .bss : { *(.bss*) *(COMMON) }\n"
           "}\n";
}

inline bool writeText(const QString &path, const char *text)
{
    // flush() makes a write error show up here instead of leaving the compiler with a short file.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == qint64(qstrlen(text)) && file.flush();
}

// Compiles (and for executables links) one fixture into `dir`; returns the
// output path, or an empty text with `error` set.
inline QString build(const QString &dir, const QString &kind, QString &error)
{
    const QString c = dir + QLatin1String("/a.c");
    const QString cpp = dir + QLatin1String("/b.cpp");
    const QString script = dir + QLatin1String("/arm.ld");
    // All the shared sources are written whatever the kind, so the branches below can use any of
    // them.
    if (!writeText(c, cSource()) || !writeText(cpp, cppSource()) || !writeText(script, armLinkScript())) {
        error = QStringLiteral("cannot write sources");
        return QString();
    }
    const QString out = dir + QLatin1Char('/') + kind;
    // Keeps the failing tool's message. Steps joined with && stop at the first failure, so a later
    // one cannot overwrite it.
    const auto run = [&](const QString &program, const QStringList &args) {
        const ToolResult r = runTool(program, args, dir);
        if (!r.ok)
            error = r.error;
        return r.ok;
    };
    // Cortex-M3 executes Thumb code only, while the big-endian target is a plain ARMv7-A, so the
    // two byte orders also differ in instruction set.
    const QStringList armLe{QStringLiteral("--target=arm-none-eabi"), QStringLiteral("-mcpu=cortex-m3")};
    const QStringList armBe{QStringLiteral("--target=armeb-none-eabi"), QStringLiteral("-march=armv7-a")};
    const QStringList common{QStringLiteral("-Os"), QStringLiteral("-fstack-size-section"), QStringLiteral("-c")};
    bool ok = false;
    if (kind == QLatin1String("arm-le.o")) {
        ok = run(QStringLiteral("clang-14"), armLe + common + QStringList{c, QStringLiteral("-o"), out});
    } else if (kind == QLatin1String("arm-be.o")) {
        ok = run(QStringLiteral("clang-14"), armBe + common + QStringList{c, QStringLiteral("-o"), out});
    } else if (kind == QLatin1String("arm-le.elf") || kind == QLatin1String("arm-be.elf")) {
        // The object is named after the executable, for example arm-le.elf.o, and so does not
        // overwrite the separate arm-le.o fixture.
        const QString object = out + QLatin1String(".o");
        // Looking for "le" tells the two apart, as "arm-be.elf" contains "el" but not "le".
        ok = run(QStringLiteral("clang-14"), (kind.contains(QLatin1String("le")) ? armLe : armBe) + common
                     + QStringList{c, QStringLiteral("-o"), object})
            && run(QStringLiteral("ld.lld"), {QStringLiteral("-T"), script, QStringLiteral("-e"),
                                               QStringLiteral("_start"), QStringLiteral("-z"),
                                               QStringLiteral("max-page-size=16"), object, QStringLiteral("-o"), out});
    } else if (kind.startsWith(QLatin1String("arm-le-fs")) || kind.startsWith(QLatin1String("arm-be-fs"))) {
        // One section (and one stack-size record section) per function.
        const QString object = kind.endsWith(QLatin1String(".o")) ? out : out + QLatin1String(".o");
        // Leaves out the common options because these kinds are built with -O0 instead of -Os.
        ok = run(QStringLiteral("clang-14"), (kind.contains(QLatin1String("-le-")) ? armLe : armBe)
                     + QStringList{QStringLiteral("-O0"), QStringLiteral("-ffunction-sections"),
                                   QStringLiteral("-fstack-size-section"), QStringLiteral("-c"), c,
                                   QStringLiteral("-o"), object});
        // No script here: the linker's default layout applies, and only the entry point is given.
        if (ok && kind.endsWith(QLatin1String(".elf")))
            ok = run(QStringLiteral("ld.lld"), {QStringLiteral("-e"), QStringLiteral("_start"), object,
                                                 QStringLiteral("-o"), out});
    } else if (kind == QLatin1String("x86.o")) {
        // Compiled but not linked, so no 32-bit runtime libraries are needed.
        ok = run(QStringLiteral("clang-14"), {QStringLiteral("-m32"), QStringLiteral("-Os"), QStringLiteral("-c"), c,
                                              QStringLiteral("-o"), out});
    } else if (kind == QLatin1String("x64-cpp.o")) {
        ok = run(QStringLiteral("g++"), {QStringLiteral("-Os"), QStringLiteral("-c"), cpp, QStringLiteral("-o"), out});
    } else if (kind == QLatin1String("x64-pie")) {
        // In spite of the kind's name this is linked with -shared: the result is a shared object,
        // which needs no main(). -g adds debug information.
        ok = run(QStringLiteral("g++"), {QStringLiteral("-O1"), QStringLiteral("-g"), cpp, QStringLiteral("-shared"),
                                         QStringLiteral("-fPIC"), QStringLiteral("-o"), out});
    } else if (kind == QLatin1String("x64-exec")) {
        // Needs a source of its own, because the shared C source defines _start, which the C
        // runtime's start file also defines. -no-pie fixes the addresses at link time.
        const QString main = dir + QLatin1String("/main.c");
        ok = writeText(main, "int counter = 1; int data[100]; int main(void) { return counter + data[3]; }\n")
            && run(QStringLiteral("gcc"), {QStringLiteral("-O1"), QStringLiteral("-no-pie"), main,
                                           QStringLiteral("-o"), out});
    } else {
        error = QStringLiteral("unknown fixture ") + kind;
    }
    return ok ? out : QString();
}

} // namespace fixtures
