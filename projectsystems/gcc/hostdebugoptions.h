#pragma once

#include "projectsystems/standard/propertyclassset.h"

#include <array>
#include <memory>

class ProjectSystem;
class PropertyClass;

// The debugging properties of host programs: which gdb to start, how, and how
// to reach a remote machine.
enum class HostDebugOption : int {
    GdbExecutable,
    GdbAdditionalOptions,
    RunInTerminal,
    LoadGdbinit,
    GdbConsoleOutput,
    GdbDebugOutput,
    GdbPrettyPrinting,
    RemoteProtocol,
    RemoteTarget,
    RemoteSshAdditionalOptions,
    RemoteSshExecutable,
    RemoteGdbserverExecutable,
    RemoteExecutable,
    RemoteSysroot,
    LocalSysroot,
};

inline constexpr int hostDebugOptionCount = int(HostDebugOption::LocalSysroot) + 1;

// The definitions of the host debugging properties (keys, titles, the
// "Debug" page and its groups, defaults and help), one set per project
// system that offers them: the GCC host project system and the product's
// project system for programs debugged with gdb.
class HostDebugOptions
{
public:
    HostDebugOptions();
    ~HostDebugOptions();
    HostDebugOptions(const HostDebugOptions &) = delete;
    HostDebugOptions &operator=(const HostDebugOptions &) = delete;

    const PropertyClass *option(HostDebugOption id) const { return m_options[std::size_t(id)].get(); }
    // Enters every definition in the system's table; they stay owned here.
    void registerWith(ProjectSystem &system);
    void addTo(PropertyClassSet &set) const;

private:
    std::array<std::unique_ptr<PropertyClass>, hostDebugOptionCount> m_options;
};
