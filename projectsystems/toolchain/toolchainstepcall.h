#pragma once

#include "projectsystems/toolchain/zorvikgccprojectsystem.h"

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
