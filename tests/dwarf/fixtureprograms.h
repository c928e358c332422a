#pragma once

// Builds the test programs over which evaluator tests compare with
// gdb-multiarch: ARM little-endian (clang-14, DWARF 4 or 5, linked by
// ld.lld), ARM big-endian (clang-14, linked by the ARM tool chain's GNU
// linker), x86-64 (gcc or g++ by the source's extension) and x86-64 with
// clang-14 and DWARF 5. clang describes every C++ class in full (by default
// it leaves out classes whose virtual table another unit would hold); C++
// sources for ARM are built without run-time type information and
// exceptions, so that the programs link without a C++ library.

#include "tests/objectfile/toolrun.h"
#include "tests/testrequire.h"

#include <QString>
#include <QStringList>
#include <QStandardPaths>

inline const char *const fixtureProgramNames[] = {"arm-dwarf4",   "arm-dwarf5", "armeb-dwarf4",
                                                  "armeb-dwarf5", "x86-64",     "x86-64-clang-dwarf5"};

// The program built from the source (and more sources, each its own unit)
// in the directory, or empty when a tool is missing or fails.
inline QString buildFixtureProgram(const QString &directory, const QString &name, const QString &source,
                                   const QStringList &moreSources = QStringList())
{
    const bool cxx = source.endsWith(QLatin1String(".cpp"));
    const QStringList sources = QStringList{source} + moreSources;
    const QStringList common = QStringList{QStringLiteral("-O0"), QStringLiteral("-g")} + sources;
    if (name == QLatin1String("x86-64"))
        return buildProgram(directory, name, cxx ? QStringLiteral("g++") : QStringLiteral("gcc"),
                            common + QStringList{QStringLiteral("-no-pie")});
    const QStringList fullClasses = cxx ? QStringList{QStringLiteral("-fstandalone-debug")} : QStringList();
    if (name == QLatin1String("x86-64-clang-dwarf5"))
        return buildProgram(directory, name, cxx ? QStringLiteral("clang++-14") : QStringLiteral("clang-14"),
                            fullClasses + common + QStringList{QStringLiteral("-gdwarf-5"), QStringLiteral("-no-pie")});
    const bool big = name.startsWith(QLatin1String("armeb"));
    const QStringList target = big ? QStringList{QStringLiteral("--target=armeb-none-eabi"), QStringLiteral("-march=armv7-a")}
                                   : QStringList{QStringLiteral("--target=arm-none-eabi"), QStringLiteral("-mcpu=cortex-m4")};
    const QString dwarf = name.endsWith(QLatin1String("5")) ? QStringLiteral("-gdwarf-5") : QStringLiteral("-gdwarf-4");
    const QStringList language =
        cxx ? fullClasses + QStringList{QStringLiteral("-fno-rtti"), QStringLiteral("-fno-exceptions")} : QStringList();
    QStringList objects;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const QString object = buildProgram(
            directory, name + (i ? QStringLiteral(".%1.o").arg(i) : QStringLiteral(".o")), QStringLiteral("clang-14"),
            target + language
                + QStringList{QStringLiteral("-O0"), QStringLiteral("-g"), sources[i], dwarf, QStringLiteral("-c")});
        if (object.isEmpty())
            return QString();
        objects << object;
    }
    // ld.lld 14 rejects the debugging sections of big-endian ARM objects;
    // the GNU linker of the ARM tool chain links them.
    if (big)
        return buildProgram(directory, name, QStringLiteral("arm-none-eabi-ld"),
                            QStringList{QStringLiteral("-EB"), QStringLiteral("-e"), QStringLiteral("main")} + objects);
    return buildProgram(directory, name, QStringLiteral("ld.lld"),
                        QStringList{QStringLiteral("-e"), QStringLiteral("main")} + objects);
}

// Writes the source text as the named file of the directory and builds it
// (with the other sources, already written) for every fixture target that
// can be built (name to path into `built`).
// The failure text: the file cannot be written, or under CI a target cannot
// be built; empty otherwise.
inline QString buildFixturePrograms(const QString &directory, const QString &fileName, const char *text,
                                    QMap<QString, QString> &built, const QStringList &moreSources = QStringList())
{
    const QString source = QDir(directory).filePath(fileName);
    if (!writeSourceFile(source, text))
        return QStringLiteral("cannot write ") + source;
    for (const char *name : fixtureProgramNames) {
        const QString path = buildFixtureProgram(directory, QString::fromLatin1(name), source, moreSources);
        if (path.isEmpty() && testrequire::missingFails())
            return QStringLiteral("cannot build ") + QLatin1String(name);
        if (!path.isEmpty())
            built.insert(QString::fromLatin1(name), path);
    }
    return QString();
}

