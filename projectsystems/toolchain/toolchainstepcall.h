#pragma once

#include "projectsystems/toolchain/zorvikgccprojectsystem.h"
#include "support/cnumber.h"

// What one call of the tool chain's build steps is about, and the paths all
// of its commands share. Commands run in the element's directory; their
// intermediate files are named in the form the command lines take.
struct ZorvikGCCProjectSystem::StepCall
{
    ZorvikGCCProjectSystem &system;
    ProjectElement *element;
    const QString &configuration;
    OutputKind kind;
    const QString &objectFile; // as written on command lines
    const QString &outputFile; // full path, handed to the builder
    Builder *builder;
    bool recordsOnly; // intermediate directories are not created
    QString directory;
    bool absolutePaths;
    QString source; // the first input, absolute when absolute paths are supplied

    // The intermediate file of the object with the suffix, as a full path.
    QString intermediate(const QString &suffix) const
    {
        return system.intermediateFilePath(element, configuration, outputFile, suffix, recordsOnly ? 0 : 1);
    }
    // A path as command lines give it: relative to the element's directory
    // unless absolute paths are supplied.
    QString commandLinePath(const QString &path) const;
    QString name() const { return system.elementName(element); }
    // False, with the reason reported, when Clang cannot run on this host.
    bool clangRunsHere() const;
    // The element's value of a standard or builtin property.
    QString standard(const char *key) const { return system.standardValue(element, key, configuration); }
    QString resolvedStandard(const char *key) const
    {
        return system.resolvedPropertyValue(element, system.baseProperty(QLatin1String(key)), configuration);
    }
};

// What a link carries from one of its steps to the next.
struct ZorvikGCCProjectSystem::LinkCall
{
    QStringList inputs;   // as command lines give them; emptied once listed in the indirect file
    bool varnel = false;  // the own linker
    QString indirectFile; // full path, or empty when the inputs are on the command line
    QString script;       // full path
    bool scriptFound = false;
    QStringList removal;  // link-time optimisation files, as command lines give them
    QStringList arguments;
};

// A fill value as the user writes it: "0x" hexadecimal, a leading "0"
// octal, else decimal; 0 for anything else.
inline quint64 toolchainFillValue(const QString &text)
{
    quint64 value = 0;
    return parseCNumber(text, value) ? value : 0;
}

// "0x" and the value in lower-case hexadecimal, at least two digits.
inline QString toolchainFillText(quint64 value)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0'));
}
