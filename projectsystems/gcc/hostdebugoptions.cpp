/*
 * Builds the debug option definitions of a host project system from one constant table and hands
 * them out. The constructor makes a definition for each row and stores it in m_options under the
 * row's id. registerWith and addTo then walk that array and pass on plain pointers, so both give
 * out the same objects. The definitions belong to the HostDebugOptions object, which has to
 * outlive any use of those pointers.
 */
#include "projectsystems/gcc/hostdebugoptions.h"

#include "project/projectsystem.h"
#include "project/propertyclass.h"

#include <iterator>

namespace {

using Type = PropertyClass::Type;

// One option as plain literals, which lets the whole table be constexpr; createDebugDefinition
// converts the texts to QString at run time.
struct DebugRow
{
    // Index of the definition in m_options, so each row needs an id of its own.
    HostDebugOption id;
    const char *key;
    // Also selects the PropertyClass constructor: Enumeration takes the one with a list of
    // choices.
    Type type;
    const char *group;
    const char *title;
    // Written as text for every type, such as "Yes" or "No" for a Boolean. For an Enumeration it
    // should be spelled exactly like one of the choices in createDebugDefinition.
    const char *defaultValue;
    const char *help;
};

// Named once so that all rows of a group carry the same text. The arrays have static storage,
// which the constexpr table needs in order to hold their addresses.
constexpr char debuggerGroup[] = "Debugger Options";
constexpr char remoteGroup[] = "Remote Debug Options";

// Seven debugger rows followed by eight remote ones. Macros such as $(ToolChainDir) and
// $(TargetPath) are passed on unexpanded as part of the default text. A new option needs a row
// here as well as its enumerator and a matching hostDebugOptionCount.
constexpr DebugRow debugRows[] = {
    {HostDebugOption::GdbExecutable, "gdb_executable", Type::String, debuggerGroup, "GDB Executable",
     "$(ToolChainDir)/gdb", "Specifies the GDB executable to use."},
    {HostDebugOption::GdbAdditionalOptions, "gdb_additional_options", Type::StringList, debuggerGroup,
     "Additional GDB Options", "", "Specifies additional options to add to the GDB command line."},
    {HostDebugOption::RunInTerminal, "debug_run_in_terminal", Type::Boolean, debuggerGroup, "Run In Terminal", "Yes",
     "Specifies whether program is run in an external terminal. The command line used to start the external "
     "terminal is specified by the 'Environment > Terminal Command Line' environment option."},
    {HostDebugOption::LoadGdbinit, "load_gdbinit", Type::Boolean, debuggerGroup, "Load .gdbinit On Startup", "Yes",
     "Specifies whether .gdbinit files should be loaded when GDB starts up."},
    {HostDebugOption::GdbConsoleOutput, "gdb_console_output", Type::Boolean, debuggerGroup,
     "Enable GDB Console Output", "Yes", "Specifies whether to enable GDB console output."},
    {HostDebugOption::GdbDebugOutput, "gdb_debug_output", Type::Boolean, debuggerGroup, "Enable GDB Debug Output",
     "No", "Specifies whether to enable GDB debug output."},
    {HostDebugOption::GdbPrettyPrinting, "gdb_pretty_printing", Type::Boolean, debuggerGroup,
     "Enable Pretty Printing", "Yes", "Specifies whether to enable Python based GDB pretty printing of variables."},
    {HostDebugOption::RemoteProtocol, "remote_protocol", Type::Enumeration, remoteGroup, "Remote Protocol",
     "SSH + GDB Server", "Specifies the protocol to use for remote debugging."},
    {HostDebugOption::RemoteTarget, "remote_target", Type::String, remoteGroup, "Remote Target", "",
     "Specifies the remote target device. If you are using the 'SSH + GDB Server' protocol, this is the destination "
     "string passed to ssh. If you are using the 'GDB Server' protocol, this the medium parameter passed to the gdb "
     "target remote command."},
    {HostDebugOption::RemoteSshAdditionalOptions, "remote_ssh_additional_options", Type::StringList, remoteGroup,
     "SSH Additional Options", "",
     "Specifies additional SSH options to use when remote debugging using the 'SSH + GDB Server' protocol."},
    {HostDebugOption::RemoteSshExecutable, "remote_ssh_executable", Type::String, remoteGroup, "SSH Executable",
     "ssh", "Specifies the SSH executable to use when remote debugging using the 'SSH + GDB Server' protocol."},
    {HostDebugOption::RemoteGdbserverExecutable, "remote_gdbserver_executable", Type::String, remoteGroup,
     "GDB Server Executable", "gdbserver",
     "Specifies the remote gdbserver executable to use when remote debugging using the 'SSH + GDB Server' "
     "protocol."},
    {HostDebugOption::RemoteExecutable, "remote_executable", Type::String, remoteGroup,
     "Remote Executable File Name", "$(TargetPath)",
     "Specifies the location of the program being debugged on the remote machine when using the 'SSH + GDB "
     "Server' protocol. The default value of $(TargetPath) expands to the absolute path of the executable on the "
     "local machine so if the file is mounted at the same location on the remote machine, this value does not "
     "need to change."},
    {HostDebugOption::RemoteSysroot, "remote_sysroot", Type::String, remoteGroup, "Remote SysRoot", "",
     "Specifies the remote directory containing the target libraries."},
    {HostDebugOption::LocalSysroot, "local_sysroot", Type::String, remoteGroup, "Local SysRoot", "",
     "Specifies the local directory containing the target libraries. Setting this can significantly speed up "
     "remote debugging as it means the debugger doesn't need to copy the debug information from the remote "
     "machine."},
};

// Stops the build when a row is added or removed without the count following. It compares numbers
// only: two rows with the same id would still pass, the later one replacing the earlier in
// m_options and leaving another id without a definition.
static_assert(std::size(debugRows) == hostDebugOptionCount);

std::unique_ptr<PropertyClass> createDebugDefinition(const DebugRow &row)
{
    const QString page = QStringLiteral("Debug");
    const auto text = [](const char *value) { return QString::fromUtf8(value); };
    // Only remote_protocol takes this branch. The two choices are fixed here and not in the table,
    // so a second Enumeration row would get the same ones unless the table learned to carry them.
    if (row.type == Type::Enumeration)
        return std::make_unique<PropertyClass>(text(row.key), row.type,
                                               QStringList{QStringLiteral("SSH + GDB Server"),
                                                           QStringLiteral("GDB Server")},
                                               page, text(row.group), text(row.title), text(row.help),
                                               text(row.defaultValue), 0, 0);
    return std::make_unique<PropertyClass>(text(row.key), row.type, page, text(row.group), text(row.title),
                                           text(row.help), text(row.defaultValue), 0);
}

} // namespace

// Places each definition by id and not by row position, so rows can be reordered in the table
// without changing which slot an option has.
HostDebugOptions::HostDebugOptions()
{
    for (const DebugRow &row : debugRows)
        m_options[std::size_t(row.id)] = createDebugDefinition(row);
}

// Defined here, where PropertyClass is a complete type, because deleting the owned definitions
// requires it. Pointers given out earlier dangle from then on.
HostDebugOptions::~HostDebugOptions() = default;

// Passes the definitions in the order of their ids, which need not be the order of the table. The
// system gets plain pointers and ownership stays with m_options.
void HostDebugOptions::registerWith(ProjectSystem &system)
{
    for (const auto &definition : m_options)
        system.addPropertyClass(definition.get());
}

// Adds all the options without any condition, so a caller that wants them only for some elements
// has to decide that before calling.
void HostDebugOptions::addTo(PropertyClassSet &set) const
{
    for (const auto &definition : m_options)
        set.insert(definition.get());
}
