#pragma once

#include "projectsystems/gcc/gccprojectsystem.h"
#include "projectsystems/gcc/hostdebugoptions.h"

// The project system for programs built and debugged on the host with the
// host's GCC or Clang and GDB: the GCC project system plus the debugging
// properties, offered on executable projects; it builds for the host, so
// target-only properties and linker-script generation are left out.
class GCCHostProjectSystem : public GCCProjectSystem
{
public:
    // The first eleven arguments of the GCC project system, passed on; the
    // generic options file is the installation's GCC warning options.
    GCCHostProjectSystem(MacroTable *macros, const QString &templatesFiles, const QString &executableExtension,
                         const QStringList &loadFileTypes, const QString &toolchainDirectory,
                         bool linkerRequiresStartGroup, bool removeUnusedSymbols, bool generateBreakpadSymbols,
                         bool linkerUsesIndirectFiles, bool linkerMapFile, bool standardFlag);
    ~GCCHostProjectSystem() override;

    // The definition the host debugger reads the value of.
    const PropertyClass *debugOption(HostDebugOption id) const { return m_debugOptions.option(id); }

    bool isHostProjectSystem() const override { return true; }
    // The standard layer's registered set, then the debugging properties of
    // host programs.
    void addRegisteredProperties(ProjectElement *element, const QString &configuration,
                                 PropertyClassSet &set) override;

private:
    HostDebugOptions m_debugOptions;
};
