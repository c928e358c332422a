/*
 * Adds the debugging properties of host programs to the GCC project system: the constructor
 * registers m_debugOptions with the project system, and addRegisteredProperties later puts the
 * same options into the set it is given, after those of the base class.
 */
#include "projectsystems/gcc/gcchostprojectsystem.h"

GCCHostProjectSystem::GCCHostProjectSystem(MacroTable *macros, const QString &templatesFiles,
                                           const QString &executableExtension, const QStringList &loadFileTypes,
                                           const QString &toolchainDirectory, bool linkerRequiresStartGroup,
                                           bool removeUnusedSymbols, bool generateBreakpadSymbols,
                                           bool linkerUsesIndirectFiles, bool linkerMapFile, bool standardFlag)
    : GCCProjectSystem(macros, templatesFiles, executableExtension, loadFileTypes, toolchainDirectory,
                       linkerRequiresStartGroup, removeUnusedSymbols, generateBreakpadSymbols,
                       linkerUsesIndirectFiles, linkerMapFile, standardFlag,
                       QStringLiteral("$(StudioDir)/bin/gcc_warning_options.xml"))
{
    // Done in the body because registration is handed this object, whose base class and
    // m_debugOptions must both be constructed by then.
    m_debugOptions.registerWith(*this);
}

GCCHostProjectSystem::~GCCHostProjectSystem() = default;

void GCCHostProjectSystem::addRegisteredProperties(ProjectElement *element, const QString &configuration,
                                                   PropertyClassSet &set)
{
    GCCProjectSystem::addRegisteredProperties(element, configuration, set);
    m_debugOptions.addTo(set);
}
