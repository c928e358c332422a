#include "target/targetpropertydefinitions.h"

#include "project/propertyclass.h"

#include <QStringList>

#include <memory>

namespace {

using Type = PropertyClass::Type;

enum class Form { General, Choice, Number };

struct DefinitionRow
{
    Form form;
    const char *key;
    int type;
    const char *group;
    const char *title;
    const char *defaultText;   // General and Choice rows
    const char *choices;       // Choice rows: ';'-separated
    quint8 optionFlags;        // Choice rows
    int minimum, maximum, defaultNumber;  // Number rows
    const char *unit;          // Number rows
    int order;
    const char *help;
};

constexpr const char *page = "Debugging";
constexpr const char *gdbServer = "GDB Server Options";
constexpr const char *scripts = "Target Script Options";
constexpr const char *jtagChain = "JTAG Chain Options";

constexpr DefinitionRow rows[] = {
    {Form::General, "gdb_server_hostname", Type::String, gdbServer, "Host", "localhost", nullptr, 0, 0, 0, 0,
     nullptr, 1, "The hostname of the GDB server to connect to."},
    {Form::Choice, "gdb_server_type", Type::Enumeration, gdbServer, "Type", "Brakon",
     "Brakon;OpenOCD;ST-LINK;pyOCD;Custom", 1, 0, 0, 0, nullptr, 2,
     "Specifies the type of GDB server being connected to. Brakon, OpenOCD, ST-LINK and pyOCD gdb server "
     "implementations are currently supported."},
    {Form::General, "gdb_server_command_line", Type::CommandLine, gdbServer, "GDB Server Command Line",
     "\"$(BrakonDir)/BrakonGDBServerCLExe\" -device \"$(DeviceName)\" -silent", nullptr, 0, 0, 0, 0, nullptr, 3,
     "The command line to start the gdb server"},
    {Form::General, "gdb_server_autostart_server", Type::Boolean, gdbServer, "Auto Start GDB Server", "Yes",
     nullptr, 0, 0, 0, 0, nullptr, 4, "Specifies whether a GDB server should be started on connect."},
    {Form::Number, "gdb_server_port", Type::Integer, gdbServer, "Port", nullptr, nullptr, 0, 0, 65536, 2331, "", 5,
     "The port number to use to connect to the GDB server."},
    {Form::General, "gdb_server_reset_command", Type::String, gdbServer, "Reset and Stop Command", "reset",
     nullptr, 0, 0, 0, 0, nullptr, 6, "The remote GDB server command to use to reset and stop the target."},
    {Form::General, "gdb_server_ignore_checksum_errors", Type::Boolean, gdbServer, "Ignore Checksum Errors", "No",
     nullptr, 0, 0, 0, 0, nullptr, 7, "Specifies whether an incorrect GDB server checksum causes and error."},
    {Form::General, "gdb_server_allow_memory_access_during_execution", Type::Boolean, gdbServer,
     "Allow Memory Access During Execution", "Yes", nullptr, 0, 0, 0, 0, nullptr, 8,
     "Specifies whether memory can be access while target is running. If set to <i>No</i>, target will be "
     "stopped each time memory is accessed."},
    {Form::Choice, "gdb_server_register_access", Type::Enumeration, gdbServer, "Register Access",
     "Individual Only", "General and Individual;General Only;Individual Only", 0, 0, 0, 0, nullptr, 9,
     "Specifies how registers are accessed"},
    {Form::Choice, "gdb_breakpoint_types", Type::Enumeration, gdbServer, "Breakpoint Types",
     "Hardware and Software", "Hardware and Software;Hardware Only;Software Only", 0, 0, 0, 0, nullptr, 10,
     "Specifies the type of breakpoints to use."},
    {Form::General, "gdb_server_log_file", FileLocationPropertyType, gdbServer, "Log File", "", nullptr, 0, 0, 0, 0,
     nullptr, 11, "Specifies a file to output a log of GDB server transactions to."},
    {Form::General, "gdb_server_target_xml_file", Type::FileName, gdbServer, "Target XML File", "", nullptr, 0, 0,
     0, 0, nullptr, 12,
     "If specified, points to a target.xml file to use in place of file returned by the GDB server."},
    {Form::Number, "gdb_server_connect_timeout", Type::Integer, gdbServer, "Connect Timeout", nullptr, nullptr, 0, 1,
     999, 5, "seconds", 13,
     "The length of time in seconds to attempt to connect to server before failing."},
    {Form::Number, "gdb_server_read_timeout", Type::Integer, gdbServer, "Read Timeout", nullptr, nullptr, 0, 1, 999,
     60, "seconds", 14, "The length of time in seconds to attempt to read from server before failing."},
    {Form::Number, "gdb_server_write_timeout", Type::Integer, gdbServer, "Write Timeout", nullptr, nullptr, 0, 1,
     999, 60, "seconds", 15, "The length of time in seconds to attempt to write to server before failing."},

    {Form::Choice, "target_loader_erase_all", Type::Enumeration, "Target Loader Options", "Erase All", "Default",
     "Yes;No;Default", 0, 0, 0, 0, nullptr, 0,
     "If set to <b>Yes</b>, all of the FLASH memory on the target will be erased prior to downloading the "
     "application. If set to <b>No</b>, only the areas of FLASH containing the program being downloaded will "
     "be erased. If set to <b>Default</b> the behaviour is target specific."},
    {Form::General, "target_loader_no_load_sections", Type::StringList, "Loader Options", "No Load Sections", "",
     nullptr, 0, 0, 0, 0, nullptr, -84,
     "Names of (loadable) program sections or names of memory segments not to load."},

    {Form::General, "target_script_file", Type::FileName, scripts, "Target Script File", "", nullptr, 0, 0, 0, 0,
     nullptr, 0,
     "The target script file, the contents of this file are prepended to script project properties before they "
     "are executed."},
    // The default resets, lets the target run for one millisecond and stops
    // it, through the script object's own methods: it has no combined
    // reset-and-stop method, and a default that calls one fails every reset.
    {Form::General, "target_reset_script", Type::JavaScript, scripts, "Reset Script",
     " TargetInterface.reset(); TargetInterface.delay(1); TargetInterface.stop()", nullptr, 0, 0, 0, 0, nullptr, 0,
     "The script that is executed when the target is reset."},
    {Form::General, "target_debug_interface_reset_script", Type::JavaScript, scripts, "Debug Interface Reset Script",
     "", nullptr, 0, 0, 0, 0, nullptr, 0,
     "The script that is executed to reset the debug interface. If not specified the default debug interface "
     "reset will be carried out instead."},
    {Form::General, "target_attach_script", Type::JavaScript, scripts, "Attach Script", "", nullptr, 0, 0, 0, 0,
     nullptr, 0, "The script that is executed when the target is attached to."},
    {Form::General, "target_go_script", Type::JavaScript, scripts, "Run Script", "", nullptr, 0, 0, 0, 0, nullptr, 0,
     "The script that is executed when the target is run."},
    {Form::General, "target_stop_script", Type::JavaScript, scripts, "Stop Script", "", nullptr, 0, 0, 0, 0,
     nullptr, 0, "The script that is executed when the target is stopped."},
    {Form::General, "target_connect_script", Type::JavaScript, scripts, "Connect Script", "", nullptr, 0, 0, 0, 0,
     nullptr, 0, "The script that is executed when the target is connected to."},
    {Form::General, "target_disconnect_script", Type::JavaScript, scripts, "Disconnect Script", "", nullptr, 0, 0,
     0, 0, nullptr, 0, "The script that is executed when the target is disconnected from."},
    {Form::General, "target_debug_begin_script", Type::JavaScript, scripts, "Debug Begin Script", "", nullptr, 0,
     0, 0, 0, nullptr, 0, "The script that is executed when the debugger begins a debug session."},
    {Form::General, "target_debug_end_script", Type::JavaScript, scripts, "Debug End Script", "", nullptr, 0, 0,
     0, 0, nullptr, 0, "The script that is executed when the debugger ends a debug session."},
    {Form::General, "target_load_begin_script", Type::JavaScript, scripts, "Load Begin Script", "", nullptr, 0, 0,
     0, 0, nullptr, 0, "The script that is executed when the debugger begins a load."},
    {Form::General, "target_load_end_script", Type::JavaScript, scripts, "Load End Script", "", nullptr, 0, 0, 0,
     0, nullptr, 0, "The script that is executed when the debugger ends a load."},
    {Form::General, "target_extras_script", Type::JavaScript, scripts, "Target Extras Script", "", nullptr, 0, 0,
     0, 0, nullptr, 0,
     "The script that is executed to supply extra menu entries in the targets window context menu."},

    {Form::General, "target_check_load_sections_fit", Type::Boolean, "Target Control Options",
     "Check Load Sections Fit Target Description", "Yes", nullptr, 0, 0, 0, 0, nullptr, 0,
     "Specifies whether load sections in the program match the memory segments described in the memory map."},

    {Form::Number, "arm_linker_jtag_pad_pre_ir", Type::IntegerRange, jtagChain, "JTAG Instruction Bits Before",
     nullptr, nullptr, 0, 0, 1024, 0, "bits", 0,
     "Specifies the number of bits to pad the JTAG instruction register with the BYPASS instruction before the "
     "target."},
    {Form::Number, "arm_linker_jtag_pad_post_ir", Type::IntegerRange, jtagChain, "JTAG Instruction Bits After",
     nullptr, nullptr, 0, 0, 1024, 0, "bits", 0,
     "Specifies the number of bits to pad the JTAG instruction register with the BYPASS instruction after the "
     "target."},
    {Form::Number, "arm_linker_jtag_pad_pre_dr", Type::IntegerRange, jtagChain, "JTAG Data Bits Before", nullptr,
     nullptr, 0, 0, 1024, 0, "bits", 0,
     "Specifies the number of bits to pad the JTAG data register before the target."},
    {Form::Number, "arm_linker_jtag_pad_post_dr", Type::IntegerRange, jtagChain, "JTAG Data Bits After", nullptr,
     nullptr, 0, 0, 1024, 0, "bits", 0,
     "Specifies the number of bits to pad the JTAG data register after the target."},
};

std::unique_ptr<PropertyClass> makeDefinition(const DefinitionRow &row)
{
    const QString key = QString::fromUtf8(row.key);
    const auto type = static_cast<Type>(row.type);
    const QString group = QString::fromUtf8(row.group);
    const QString title = QString::fromUtf8(row.title);
    const QString help = QString::fromUtf8(row.help);
    switch (row.form) {
    case Form::Choice:
        return std::make_unique<PropertyClass>(key, type, QString::fromUtf8(row.choices).split(QLatin1Char(';')),
                                               QString::fromUtf8(page), group, title, help,
                                               QString::fromUtf8(row.defaultText), row.order, row.optionFlags);
    case Form::Number:
        return std::make_unique<PropertyClass>(key, type, row.minimum, row.maximum, QString::fromUtf8(page), group,
                                               title, help, row.defaultNumber, QString::fromUtf8(row.unit),
                                               QString(), row.order);
    case Form::General:
        break;
    }
    return std::make_unique<PropertyClass>(key, type, QString::fromUtf8(page), group, title, help,
                                           QString::fromUtf8(row.defaultText), row.order);
}

// Owns the definitions until the process ends.
struct Definitions
{
    Definitions()
    {
        for (const DefinitionRow &row : rows) {
            owned.push_back(makeDefinition(row));
            pointers.push_back(owned.back().get());
        }
    }
    std::vector<std::unique_ptr<PropertyClass>> owned;
    std::vector<PropertyClass *> pointers;
};

const Definitions &definitions()
{
    static const Definitions made;
    return made;
}

} // namespace

const std::vector<PropertyClass *> &targetPropertyDefinitions()
{
    return definitions().pointers;
}

PropertyClass *targetPropertyDefinition(const QString &key)
{
    for (PropertyClass *definition : definitions().pointers)
        if (definition->name() == key)
            return definition;
    return nullptr;
}
