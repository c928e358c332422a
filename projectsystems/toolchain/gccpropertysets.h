#pragma once

#include "projectsystems/toolchain/platformprojectsystem.h"

class GCCProjectSystem;
class ProjectElement;

// The GCC layer's share of the properties shown for an element: the GCC and
// Clang options that apply to C files, C++ files, headers and executable
// projects. Options for cross targets only are left out when the project
// system builds for the host. The operations only insert.
//
// The GCC project system does not collect these itself, so the project
// systems built on it ask this object in place of their base.
class GccPropertySets
{
public:
    explicit GccPropertySets(GCCProjectSystem &system) : m_system(system) {}

    // The options shared by C and C++.
    void addCompilerProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set);
    void addCCompilerProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set);
    void addCppCompilerProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set);
    // The precompiled-header flag, when the enclosing project enables them.
    void addHeaderFileProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set);
    void addLinkerProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set);

private:
    bool targetsHost() const;

    GCCProjectSystem &m_system;
};
