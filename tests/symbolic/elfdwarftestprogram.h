#pragma once

// The C program the ELF/DWARF debugger tests read, built with the ARM tool
// chain (GNU with DWARF 4, 5 and 5 with macros, or clang-14 with DWARF 5)
// and linked with flash at one address and RAM at another.

#include "tests/objectfile/toolrun.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace debuggerfixture {

// The program of the tests. Marked lines are named in the tests.
inline const char *source()
{
    return "#define LIMIT 42\n"
           "struct S { int a; short b; int c[3]; };\n"
           "struct S g_s = { 11, -22, { 7, 8, 9 } };\n"
           "int arr[4] = { 1, 2, 3, 4 };\n"
           "int *p = &arr[2];\n"
           "long big = -123456;\n"
           "int zeroed[8];\n"
           "static int counter = 5;\n"
           "\n"
           "static int add(int x, int y)\n"
           "{\n"
           "    return x + y;\n"
           "}\n"
           "\n"
           "int twice(int v)\n"
           "{\n"
           "    int r = 0;\n"
           "    for (int i = 0; i < 2; i++)\n"
           "        r = add(r, v);\n"
           "    return r;\n"
           "}\n"
           "\n"
           "int main(void)\n"
           "{\n"
           "    counter = twice(arr[1]);\n"
           "    zeroed[0] = counter + LIMIT;\n"
           "    return 0;\n"
           "}\n";
}

// With `bss` nonzero the zero-initialised data gets a region (and a segment
// without file contents) of its own there.
inline QByteArray linkScript(quint64 flash, quint64 ram, quint64 bss)
{
    return QStringLiteral("MEMORY { FLASH (rx) : ORIGIN = 0x%1, LENGTH = 64K\n"
                          "         RAM (rwx) : ORIGIN = 0x%2, LENGTH = 64K\n"
                          "         ZERO (rw) : ORIGIN = 0x%3, LENGTH = 64K }\n"
                          "ENTRY(main)\n"
                          "SECTIONS {\n"
                          "  .text : { *(.text*) *(.rodata*) } > FLASH\n"
                          "  .data : { *(.data*) } > RAM AT > FLASH\n"
                          "  .bss : { *(.bss*) *(COMMON) } > %4\n"
                          "}\n")
        .arg(flash, 0, 16)
        .arg(ram, 0, 16)
        .arg(bss ? bss : ram + 0x8000, 0, 16)
        .arg(bss ? QStringLiteral("ZERO") : QStringLiteral("RAM"))
        .toUtf8();
}

// The compilations the tests build: GNU with DWARF 4, 5 and 5 with macros,
// and clang-14 with DWARF 5.
inline const QStringList &variants()
{
    static const QStringList names{QStringLiteral("gcc-dwarf4"), QStringLiteral("gcc-dwarf5"),
                                   QStringLiteral("gcc-g3"), QStringLiteral("clang-dwarf5")};
    return names;
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Builds <directory>/<name>.elf from f.c (written there once) with flash and
// RAM at the addresses; the path, or empty with `error` set. `extraSource`
// is appended to the program (its marked lines keep their numbers).
inline QString buildProgram(const QString &directory, const QString &name, quint64 flash, quint64 ram,
                            QString &error, quint64 bss = 0, const QByteArray &extraSource = QByteArray())
{
    const QDir dir(directory);
    const QString sourcePath = dir.filePath(QStringLiteral("f.c"));
    const QString script = dir.filePath(name + QStringLiteral(".ld"));
    const QString output = dir.filePath(name + QStringLiteral(".elf"));
    if (!writeBytes(sourcePath, QByteArray(source()) + extraSource) || !writeBytes(script, linkScript(flash, ram, bss))) {
        error = QStringLiteral("cannot write into ") + directory;
        return QString();
    }
    const QStringList link{QStringLiteral("-nostdlib"), QStringLiteral("-T"), script, QStringLiteral("-o"), output};
    const QStringList cpu{QStringLiteral("-mcpu=cortex-m4"), QStringLiteral("-mthumb"), QStringLiteral("-O0")};
    ToolResult result;
    if (name.startsWith(QLatin1String("clang"))) {
        const QString object = dir.filePath(name + QStringLiteral(".o"));
        result = runTool(QStringLiteral("clang-14"),
                         QStringList{QStringLiteral("--target=arm-none-eabi")} + cpu
                             + QStringList{QStringLiteral("-gdwarf-5"), QStringLiteral("-c"), sourcePath,
                                           QStringLiteral("-o"), object},
                         directory);
        if (result.ok)
            result = runTool(QStringLiteral("arm-none-eabi-gcc"), QStringList{object} + link, directory);
    } else {
        QStringList debug{QStringLiteral("-g")};
        if (name.endsWith(QLatin1String("dwarf4")))
            debug << QStringLiteral("-gdwarf-4");
        else if (name.endsWith(QLatin1String("dwarf5")))
            debug << QStringLiteral("-gdwarf-5");
        else
            debug = QStringList{QStringLiteral("-g3"), QStringLiteral("-gdwarf-5")};
        result = runTool(QStringLiteral("arm-none-eabi-gcc"), cpu + debug + QStringList{sourcePath} + link, directory);
    }
    if (!result.ok) {
        error = result.error;
        return QString();
    }
    return output;
}

} // namespace debuggerfixture
