#pragma once

// Builds the small ARM program of the ELF load-file tests with the GNU ARM
// tools: ARM and Thumb code that names flash and RAM addresses through
// ".word sym", ".word sym(TARGET1)" and MOVW/MOVT pairs, initialised data
// stored in flash (AT> FLASH) and a .bss. Linked with "-q" the relocations
// stay in the executable.

#include "../objectfile/toolrun.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTest>

namespace armimage {

inline const char *assembly()
{
    return "    .syntax unified\n"
           "    .text\n"
           "    .arm\n"
           "    .global _start\n"
           "_start:\n"
           "    movw r0, #:lower16:ramvar\n"
           "    movt r0, #:upper16:ramvar\n"
           "    movw r1, #:lower16:thumbfn\n"
           "    movt r1, #:upper16:thumbfn\n"
           "    ldr r2, =table\n"
           "    bx lr\n"
           "    .ltorg\n"
           "    .thumb\n"
           "    .thumb_func\n"
           "thumbfn:\n"
           "    movw r2, #:lower16:ramvar\n"
           "    movt r2, #:upper16:ramvar\n"
           "    movw r3, #:lower16:table\n"
           "    movt r3, #:upper16:table\n"
           "    bx lr\n"
           "    .align 2\n"
           "table:\n"
           "    .word _start\n"
           "    .word ramvar(TARGET1)\n"
           "    .word table + 4\n"
           "    .word 0x0badf00d\n"
           "    .data\n"
           "ramvar:\n"
           "    .word thumbfn\n"
           "    .word ramvar(TARGET1)\n"
           "    .word 0x12345678\n"
           "    .bss\n"
           "zeroes:\n"
           "    .space 16\n";
}

inline QByteArray linkScript(quint64 flash, quint64 ram)
{
    return QStringLiteral("MEMORY { FLASH (rx) : ORIGIN = 0x%1, LENGTH = 64K\n"
                          "         RAM (rwx) : ORIGIN = 0x%2, LENGTH = 64K }\n"
                          "ENTRY(_start)\n"
                          "SECTIONS {\n"
                          "  .text : { *(.text*) *(.rodata*) } > FLASH\n"
                          "  .data : { *(.data*) } > RAM AT > FLASH\n"
                          "  .bss : { *(.bss*) } > RAM\n"
                          "}\n")
        .arg(flash, 0, 16)
        .arg(ram, 0, 16)
        .toUtf8();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Assembles the program once per byte order into dir/<name>.o; the
// object's path, or empty with `error` set.
inline QString assemble(const QString &dir, bool bigEndian, QString &error)
{
    const QString source = dir + QLatin1String("/image.s");
    const QString object = dir + (bigEndian ? QLatin1String("/image-be.o") : QLatin1String("/image-le.o"));
    if (!writeFile(source, assembly())) {
        error = QStringLiteral("cannot write ") + source;
        return QString();
    }
    QStringList arguments{QStringLiteral("-march=armv7-a"), QStringLiteral("-g")};
    if (bigEndian)
        arguments << QStringLiteral("-EB");
    const ToolResult result = runTool(QStringLiteral("arm-none-eabi-as"), arguments + QStringList{source,
                                      QStringLiteral("-o"), object});
    if (!result.ok) {
        error = result.error;
        return QString();
    }
    return object;
}

// Links the object with flash and RAM at the given addresses, with "-q"
// when keepRelocations is set; the executable's path or empty.
inline QString link(const QString &object, const QString &output, quint64 flash, quint64 ram,
                    bool keepRelocations, bool bigEndian, QString &error)
{
    const QString script = output + QLatin1String(".ld");
    if (!writeFile(script, linkScript(flash, ram))) {
        error = QStringLiteral("cannot write ") + script;
        return QString();
    }
    QStringList arguments{QStringLiteral("-T"), script};
    if (keepRelocations)
        arguments << QStringLiteral("-q");
    if (bigEndian)
        arguments << QStringLiteral("-EB");
    const ToolResult result =
        runTool(QStringLiteral("arm-none-eabi-ld"), arguments + QStringList{object, QStringLiteral("-o"), output});
    if (!result.ok) {
        error = result.error;
        return QString();
    }
    return output;
}

} // namespace armimage
