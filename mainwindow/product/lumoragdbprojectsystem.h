#pragma once

#include "converter/myprojectsystem.h"
#include "projectsystems/gcc/hostdebugoptions.h"

// The product's project system when its programs are debugged with gdb: the
// converter's project system with the gdb session properties of the GCC host
// project system (the same definitions: keys, titles, "Debug" page, defaults),
// so that a converted project says which gdb to run and which GDB server to
// reach ("GDB Server" protocol, host:port target).
class LumoraGDBProjectSystem : public MyProjectSystem
{
public:
    LumoraGDBProjectSystem(MacroTable *macroTable, const QString &templatesPath);
    ~LumoraGDBProjectSystem() override;

    const PropertyClass *debugOption(HostDebugOption id) const { return m_debugOptions.option(id); }
    void addRegisteredProperties(ProjectElement *element, const QString &configuration,
                                 PropertyClassSet &set) override;

private:
    HostDebugOptions m_debugOptions;
};
