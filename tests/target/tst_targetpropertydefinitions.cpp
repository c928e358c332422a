// The shared property definitions of target interfaces, row by row: key,
// title, type, group, default, choices, range, unit, order and help text.
// Pages and groups are as the definitions normalise them ("Debugging" reads
// "Debug", groups lose " Options"). And the GDB server port as a connection
// reads it: a value the definition admits that is no TCP port is refused
// before any socket is made.

#include "recordinghost.h"

#include "exceptiontext.h"
#include "project/propertyclass.h"
#include "settings/macros/macrotable.h"
#include "support/refusingport.h"
#include "target/gdbservertargetinterface.h"
#include "target/targetinterfacepropertyvalue.h"
#include "target/targetpropertydefinitions.h"

#include <QList>
#include <QTest>

#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Every TCP port this program has tried to connect to.
QList<int> &connectedPorts()
{
    // Built on the first call, so the connect wrapper below can append to it no matter how early
    // something connects. Callers get a reference to this one list, which is how a test can clear
    // what the wrapper filled.
    static QList<int> ports;
    return ports;
}

// A port on which connections are refused, for the whole test.
int refusingPort()
{
    // serverPortAtConnect_data asks for this port twice, once for the value and once for the
    // expected message, so both calls have to give the same number.
    return refusingLoopbackPort();
}

const QString script = QStringLiteral("Target Script");
const QString gdb = QStringLiteral("GDB Server");
const QString jtag = QStringLiteral("JTAG Chain");

} // namespace

// Sees every connection the target library makes, then makes it.
extern "C" int connect(int fd, const sockaddr *address, socklen_t length)
{
    using Connect = int (*)(int, const sockaddr *, socklen_t);
    // The executable's own connect takes precedence over the C library's, so a plain call here
    // would recurse for ever. RTLD_NEXT asks for the next definition in the search order instead,
    // and the static keeps the answer after the first call.
    static const auto next = reinterpret_cast<Connect>(dlsym(RTLD_NEXT, "connect"));
    // Ports are noted before the real call, so a refused attempt counts as well. A null address
    // and other families, such as IPv6 or local sockets, pass through unrecorded. The port is
    // stored in network byte order: the bytes 09 1B read as 2331 after ntohs.
    if (address && address->sa_family == AF_INET)
        connectedPorts().append(ntohs(reinterpret_cast<const sockaddr_in *>(address)->sin_port));
    return next(fd, address, length);
}

class TestTargetPropertyDefinitions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row is one expected definition, and definitions() fetches its cells by column name. The
    // cells have to be streamed in the order the columns are added here; Qt Test checks their
    // types but can't tell two swapped int cells apart.
    void definitions_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("defaultValue");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<int>("optionFlags");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("help");
        // Boolean definitions are expected to offer their values as choices, in this order, with
        // the default given as one of the two words.
        const QStringList yesNo{"No", "Yes"};
        // A streamed value needs exactly its column's type, and the type column holds int. The
        // constants are therefore converted here, and by int(...) in rows that name a type
        // directly.
        const int boolean = PropertyClass::Boolean, integer = PropertyClass::Integer,
                  string = PropertyClass::String, fileName = PropertyClass::FileName,
                  javaScript = PropertyClass::JavaScript, range = PropertyClass::IntegerRange;

        QTest::newRow("gdb_server_hostname")
            << "gdb_server_hostname" << "Host" << string << gdb << "localhost" << QStringList() << 0 << 0 << 0
            << "" << 1 << "The hostname of the GDB server to connect to.";
        QTest::newRow("gdb_server_type")
            << "gdb_server_type" << "Type" << int(PropertyClass::Enumeration) << gdb << "Brakon"
            << QStringList{"Brakon", "OpenOCD", "ST-LINK", "pyOCD", "Custom"} << 1 << 0 << 0 << "" << 2
            << "Specifies the type of GDB server being connected to. Brakon, OpenOCD, ST-LINK and pyOCD gdb server "
               "implementations are currently supported.";
        // The default is the raw text, with its quotes and with both macros unexpanded, because
        // definitions() compares defaultValue() with no macro table in play.
        QTest::newRow("gdb_server_command_line")
            << "gdb_server_command_line" << "GDB Server Command Line" << int(PropertyClass::CommandLine) << gdb
            << "\"$(BrakonDir)/BrakonGDBServerCLExe\" -device \"$(DeviceName)\" -silent" << QStringList() << 0 << 0
            << 0 << "" << 3 << "The command line to start the gdb server";
        QTest::newRow("gdb_server_autostart_server")
            << "gdb_server_autostart_server" << "Auto Start GDB Server" << boolean << gdb << "Yes" << yesNo << 0
            << 0 << 0 << "" << 4 << "Specifies whether a GDB server should be started on connect.";
        // Both ends of this range, 0 and 65536, lie outside the 1 to 65535 that a connection
        // accepts, and serverPortAtConnect tries each of them. The default is text while the
        // limits are numbers.
        QTest::newRow("gdb_server_port")
            << "gdb_server_port" << "Port" << integer << gdb << "2331" << QStringList() << 0 << 0 << 65536 << ""
            << 5 << "The port number to use to connect to the GDB server.";
        QTest::newRow("gdb_server_reset_command")
            << "gdb_server_reset_command" << "Reset and Stop Command" << string << gdb << "reset" << QStringList()
            << 0 << 0 << 0 << "" << 6 << "The remote GDB server command to use to reset and stop the target.";
        QTest::newRow("gdb_server_ignore_checksum_errors")
            << "gdb_server_ignore_checksum_errors" << "Ignore Checksum Errors" << boolean << gdb << "No" << yesNo
            << 0 << 0 << 0 << "" << 7 << "Specifies whether an incorrect GDB server checksum causes and error.";
        QTest::newRow("gdb_server_allow_memory_access_during_execution")
            << "gdb_server_allow_memory_access_during_execution" << "Allow Memory Access During Execution"
            << boolean << gdb << "Yes" << yesNo << 0 << 0 << 0 << "" << 8
            << "Specifies whether memory can be access while target is running. If set to <i>No</i>, target will "
               "be stopped each time memory is accessed.";
        QTest::newRow("gdb_server_register_access")
            << "gdb_server_register_access" << "Register Access" << int(PropertyClass::Enumeration) << gdb
            << "Individual Only" << QStringList{"General and Individual", "General Only", "Individual Only"} << 0
            << 0 << 0 << "" << 9 << "Specifies how registers are accessed";
        QTest::newRow("gdb_breakpoint_types")
            << "gdb_breakpoint_types" << "Breakpoint Types" << int(PropertyClass::Enumeration) << gdb
            << "Hardware and Software" << QStringList{"Hardware and Software", "Hardware Only", "Software Only"}
            << 0 << 0 << 0 << "" << 10 << "Specifies the type of breakpoints to use.";
        QTest::newRow("gdb_server_log_file")
            << "gdb_server_log_file" << "Log File" << 18 << gdb << "" << QStringList() << 0 << 0 << 0 << "" << 11
            << "Specifies a file to output a log of GDB server transactions to.";
        QTest::newRow("gdb_server_target_xml_file")
            << "gdb_server_target_xml_file" << "Target XML File" << fileName << gdb << "" << QStringList() << 0 << 0
            << 0 << "" << 12
            << "If specified, points to a target.xml file to use in place of file returned by the GDB server.";
        // The unit is kept apart from the value: the default is "5" and the suffix "seconds", not
        // "5 seconds".
        QTest::newRow("gdb_server_connect_timeout")
            << "gdb_server_connect_timeout" << "Connect Timeout" << integer << gdb << "5" << QStringList() << 0 << 1
            << 999 << "seconds" << 13
            << "The length of time in seconds to attempt to connect to server before failing.";
        QTest::newRow("gdb_server_read_timeout")
            << "gdb_server_read_timeout" << "Read Timeout" << integer << gdb << "60" << QStringList() << 0 << 1
            << 999 << "seconds" << 14 << "The length of time in seconds to attempt to read from server before failing.";
        QTest::newRow("gdb_server_write_timeout")
            << "gdb_server_write_timeout" << "Write Timeout" << integer << gdb << "60" << QStringList() << 0 << 1
            << 999 << "seconds" << 15
            << "The length of time in seconds to attempt to write to server before failing.";
        QTest::newRow("target_loader_erase_all")
            << "target_loader_erase_all" << "Erase All" << int(PropertyClass::Enumeration) << "Target Loader"
            << "Default" << QStringList{"Yes", "No", "Default"} << 0 << 0 << 0 << "" << 0
            << "If set to <b>Yes</b>, all of the FLASH memory on the target will be erased prior to downloading the "
               "application. If set to <b>No</b>, only the areas of FLASH containing the program being downloaded "
               "will be erased. If set to <b>Default</b> the behaviour is target specific.";
        // The order may be negative. The group is "Loader" although the row above, whose key has
        // the same prefix, is in "Target Loader", so a group can't be worked out from its key.
        QTest::newRow("target_loader_no_load_sections")
            << "target_loader_no_load_sections" << "No Load Sections" << int(PropertyClass::StringList) << "Loader"
            << "" << QStringList() << 0 << 0 << 0 << "" << -84
            << "Names of (loadable) program sections or names of memory segments not to load.";
        QTest::newRow("target_script_file")
            << "target_script_file" << "Target Script File" << fileName << script << "" << QStringList() << 0 << 0
            << 0 << "" << 0
            << "The target script file, the contents of this file are prepended to script project properties "
               "before they are executed.";
        // The leading space belongs to the expected default and there is no closing semicolon. The
        // comparison is exact, so trimming or tidying the script in the definition would fail this
        // row.
        QTest::newRow("target_reset_script")
            << "target_reset_script" << "Reset Script" << javaScript << script << " TargetInterface.reset(); TargetInterface.delay(1); TargetInterface.stop()"
            << QStringList() << 0 << 0 << 0 << "" << 0 << "The script that is executed when the target is reset.";
        QTest::newRow("target_debug_interface_reset_script")
            << "target_debug_interface_reset_script" << "Debug Interface Reset Script" << javaScript << script << ""
            << QStringList() << 0 << 0 << 0 << "" << 0
            << "The script that is executed to reset the debug interface. If not specified the default debug "
               "interface reset will be carried out instead.";
        // These ten scripts differ in key, title and help alone. They share the type, the group,
        // an empty default and order 0, which the loop below fills in.
        const struct
        {
            const char *key, *title, *help;
        } scripts[] = {
            {"target_attach_script", "Attach Script", "The script that is executed when the target is attached to."},
            {"target_go_script", "Run Script", "The script that is executed when the target is run."},
            {"target_stop_script", "Stop Script", "The script that is executed when the target is stopped."},
            {"target_connect_script", "Connect Script", "The script that is executed when the target is connected to."},
            {"target_disconnect_script", "Disconnect Script",
             "The script that is executed when the target is disconnected from."},
            {"target_debug_begin_script", "Debug Begin Script",
             "The script that is executed when the debugger begins a debug session."},
            {"target_debug_end_script", "Debug End Script",
             "The script that is executed when the debugger ends a debug session."},
            {"target_load_begin_script", "Load Begin Script",
             "The script that is executed when the debugger begins a load."},
            {"target_load_end_script", "Load End Script", "The script that is executed when the debugger ends a load."},
            {"target_extras_script", "Target Extras Script",
             "The script that is executed to supply extra menu entries in the targets window context menu."},
        };
        for (const auto &row : scripts)
            QTest::newRow(row.key) << row.key << row.title << javaScript << script << "" << QStringList() << 0 << 0
                                   << 0 << "" << 0 << row.help;
        QTest::newRow("target_check_load_sections_fit")
            << "target_check_load_sections_fit" << "Check Load Sections Fit Target Description" << boolean
            << "Target Control" << "Yes" << yesNo << 0 << 0 << 0 << "" << 0
            << "Specifies whether load sections in the program match the memory segments described in the memory "
               "map.";
        const struct
        {
            const char *key, *title, *help;
        } padding[] = {
            {"arm_linker_jtag_pad_pre_ir", "JTAG Instruction Bits Before",
             "Specifies the number of bits to pad the JTAG instruction register with the BYPASS instruction before "
             "the target."},
            {"arm_linker_jtag_pad_post_ir", "JTAG Instruction Bits After",
             "Specifies the number of bits to pad the JTAG instruction register with the BYPASS instruction after "
             "the target."},
            {"arm_linker_jtag_pad_pre_dr", "JTAG Data Bits Before",
             "Specifies the number of bits to pad the JTAG data register before the target."},
            {"arm_linker_jtag_pad_post_dr", "JTAG Data Bits After",
             "Specifies the number of bits to pad the JTAG data register after the target."},
        };
        for (const auto &row : padding)
            QTest::newRow(row.key) << row.key << row.title << range << jtag << "0" << QStringList() << 0 << 0 << 1024
                                   << "bits" << 0 << row.help;
    }
    // Looks up each definition by its key, so a wrong position in the list goes unnoticed here;
    // sharedAndOrdered checks positions.
    void definitions()
    {
        QFETCH(QString, key);
        QFETCH(QString, title);
        QFETCH(int, type);
        QFETCH(QString, group);
        QFETCH(QString, defaultValue);
        QFETCH(QStringList, choices);
        QFETCH(int, optionFlags);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(QString, unit);
        QFETCH(int, order);
        QFETCH(QString, help);
        const PropertyClass *definition = targetPropertyDefinition(key);
        // A failed QVERIFY returns from the slot, so an unknown key ends the row here instead of
        // being dereferenced below.
        QVERIFY(definition);
        QCOMPARE(definition->name(), key);
        QCOMPARE(definition->shortDescription(), title);
        QCOMPARE(definition->type(), type);
        QCOMPARE(definition->page(), QStringLiteral("Debug"));
        QCOMPARE(definition->group(), group);
        QCOMPARE(definition->defaultValue(), defaultValue);
        QCOMPARE(definition->choices(), choices);
        QCOMPARE(int(definition->optionFlags()), optionFlags);
        QCOMPARE(definition->minimum(), minimum);
        QCOMPARE(definition->maximum(), maximum);
        QCOMPARE(definition->suffix(), unit);
        QCOMPARE(definition->specialValue(), QString());
        QCOMPARE(definition->order(), order);
        QCOMPARE(definition->description(), help);
        QVERIFY(!definition->isReadOnly());
    }

    // One definition per key, made once, in the order of the tables.
    void sharedAndOrdered()
    {
        const std::vector<PropertyClass *> &all = targetPropertyDefinitions();
        // The 35 rows above add up as 15 for the GDB server, 2 for the loader, 13 script entries,
        // 1 load check and 4 padding counts. A new definition changes this number and perhaps the
        // positions below.
        QCOMPARE(int(all.size()), 35);
        QCOMPARE(all.front()->name(), QStringLiteral("gdb_server_hostname"));
        QCOMPARE(all.at(15)->name(), QStringLiteral("target_loader_erase_all"));
        QCOMPARE(all.at(17)->name(), QStringLiteral("target_script_file"));
        QCOMPARE(all.at(30)->name(), QStringLiteral("target_check_load_sections_fit"));
        QCOMPARE(all.back()->name(), QStringLiteral("arm_linker_jtag_pad_post_dr"));
        // Equal addresses mean that a second call returns the same vector instead of building
        // another.
        QCOMPARE(&targetPropertyDefinitions(), &all);
        // Compares pointers, not contents: the lookup has to return the very object in the list,
        // here the fifth one.
        QCOMPARE(targetPropertyDefinition(QStringLiteral("gdb_server_port")), all.at(4));
        // "gdb_server" begins many of the keys but is none of them, so this shows that the lookup
        // matches whole keys and gives null otherwise.
        QVERIFY(!targetPropertyDefinition(QStringLiteral("gdb_server")));
    }

    // The port definition admits 65536 (its editor's largest value), but a
    // socket address holds 16 bits, where 65536 would become port 0: the
    // connect refuses such a port before any socket is made. The last row
    // shows that an attempt to a valid port is seen.
    void serverPortAtConnect_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("error");
        QTest::newRow("65536") << "65536" << "GDB server port 65536 is not between 1 and 65535";
        // Cut to 16 bits, 70000 would become 4464, an ordinary port, so a check for port 0 alone
        // would let it through.
        QTest::newRow("70000") << "70000" << "GDB server port 70000 is not between 1 and 65535";
        QTest::newRow("0") << "0" << "GDB server port 0 is not between 1 and 65535";
        QTest::newRow("not a number") << "twelve" << "GDB server port twelve is not between 1 and 65535";
        // This error doesn't begin with "GDB server port", and serverPortAtConnect() uses that
        // beginning to tell rows that must not connect from this one.
        QTest::newRow("refused") << QString::number(refusingPort())
                                 << QStringLiteral("Unable to connect to 127.0.0.1:%1.\n"
                                                   "Check GDB Server settings and target connection.")
                                        .arg(refusingPort());
    }
    void serverPortAtConnect()
    {
        QFETCH(QString, port);
        QFETCH(QString, error);
        // Each object is given the address of the one before it. Reverse destruction takes the
        // target down first, then the host, then the macro table, so none outlives what it points
        // to.
        MacroTable macros;
        RecordingHost host(&macros);
        GdbServerTargetInterface target(&host);
        GdbServerTargetInterfaceImpl &impl = target.impl();
        // The default is Yes, with a command line to run, so leaving it would bring starting a
        // server into a test about connecting.
        impl.propertyValue(QStringLiteral("gdb_server_autostart_server"))->setStringValue(QStringLiteral("No"));
        // A numeric IPv4 address keeps the attempt visible to the connect wrapper, which records
        // AF_INET alone. "localhost" could also resolve to IPv6.
        impl.propertyValue(QStringLiteral("gdb_server_hostname"))->setStringValue(QStringLiteral("127.0.0.1"));
        impl.propertyValue(QStringLiteral("gdb_server_connect_timeout"))->setStringValue(QStringLiteral("0"));
        impl.propertyValue(QStringLiteral("gdb_server_port"))->setStringValue(port);
        // The list is shared by all rows and would still hold earlier attempts. Clearing it right
        // before the connect leaves just this row's attempts.
        connectedPorts().clear();
        QCOMPARE(errorOf([&] { target.connect(QString(), false); }), error);
        QVERIFY(!target.isConnected());
        QVERIFY(!connectedPorts().contains(0));
        // Both sides are booleans and have to agree. A range error demands an empty list, and the
        // other error demands at least one attempt, which proves that the wrapper is in the path.
        QCOMPARE(connectedPorts().isEmpty(), error.startsWith(QLatin1String("GDB server port")));
        // first() needs a non-empty list, and in the range error rows the list is empty. Later
        // attempts, if any, aren't compared.
        if (!connectedPorts().isEmpty())
            QCOMPARE(connectedPorts().first(), port.toInt());
    }
};

// Supplies main() with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTargetPropertyDefinitions)
#include "tst_targetpropertydefinitions.moc"
