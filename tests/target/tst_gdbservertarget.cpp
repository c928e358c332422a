// The GDB server part of a target and the GDB server target kind against a
// scripted server: the defaults each server type sets and the read-only
// switching of the properties that follow it, breakpoint use counts, policy
// and the rollback of a refused insertion, flash erase rounding, writes
// that become flash programming inside a programming phase, console output,
// and the server command line split before its macros are expanded.

#include "recordinghost.h"

#include "project/projectelement.h"
#include "project/propertyvalue.h"
#include "projectsystems/standard/standardprojectsystem.h"
#include "settings/macros/macrotable.h"
#include "exceptiontext.h"
#include "faketarget.h"
#include "support/hexception.h"
#include "target/gdbserverprocess.h"
#include "target/gdbservertargetinterface.h"
#include "target/targetinterfacepropertyvalue.h"
#include "target/targetpropertydefinitions.h"
#include "tests/standard/solutionbuilder.h"
#include "tests/target/fakegdbserver.h"

#include <QTest>

#include <memory>

namespace {

// A solution with one executable project, App, in a standard project system. The macro table is
// declared before the system, which takes its address while it is being constructed.
struct ProjectFixture : SolutionBuilder
{
    MacroTable macros;
    StandardProjectSystem system{&macros, QString(), QStringList(), false, QString()};
    ProjectElement *app = nullptr;

    ProjectFixture()
    {
        // The builder is attached to the system before the project is added.
        start(system);
        app = project(QStringLiteral("App"), QStringLiteral("Executable"));
    }
    QString value(const char *key)
    {
        // Reads the Debug configuration, the one the tests also write to.
        return system.propertyValue(app, targetPropertyDefinition(QLatin1String(key)), QStringLiteral("Debug"));
    }
};

// The order matters: the value lists in the server type tests are matched to these keys by index.
// These are the properties a server type sets, not the ones it makes read-only, as the port is in
// this list but stays editable.
const char *const followingKeys[] = {"gdb_server_command_line",
                                     "gdb_server_autostart_server",
                                     "gdb_server_port",
                                     "gdb_server_reset_command",
                                     "gdb_server_ignore_checksum_errors",
                                     "gdb_server_allow_memory_access_during_execution",
                                     "gdb_server_register_access"};

// A server-type target connected to a scripted server over loopback.
struct ConnectedTarget
{
    // Each member uses the ones before it, so the order of declaration is also the order of
    // construction. On destruction the target goes first, while its server, host and macros still
    // exist.
    MacroTable macros;
    RecordingHost host{&macros};
    FakeGdbServer server{FakeGdbServer::Tcp{}};
    GdbServerTargetInterface target{&host};

    // Only prepares the connection. Tests can still change properties and script replies before
    // they call connect().
    explicit ConnectedTarget(const QByteArray &memoryMap = QByteArray())
    {
        // Without a map the server has no "memory-map:" object to offer.
        if (!memoryMap.isEmpty())
            server.target.objects["memory-map:"] = memoryMap;
        set("gdb_server_autostart_server", QStringLiteral("No"));
        set("gdb_server_hostname", QStringLiteral("127.0.0.1"));
        set("gdb_server_port", QString::number(server.port()));
        // The port was already known above, before the server was started.
        server.start();
    }
    // Writes straight to the value held by the target interface, with no project system involved.
    // Tests call it before connect().
    void set(const char *key, const QString &value)
    {
        impl().propertyValue(QLatin1String(key))->setStringValue(value);
    }
    GdbServerTargetInterfaceImpl &impl() { return target.impl(); }
    // Gives the error text, or an empty string when the connection succeeded.
    QString connect()
    {
        return errorOf([&] { target.connect(QString(), false); });
    }
};

// Flash with 0x1000 byte blocks up to 0xffff, then flash without a block size up to 0x1ffff, so
// one range can run from one kind into the other. The flash at 0x30000100 starts and ends off a
// block boundary, which lets rounding reach outside it. RAM and ROM are there to be left alone by
// an erase.
const QByteArray flashMap = "<memory-map>"
                            "<memory type=\"flash\" start=\"0x0\" length=\"0x10000\">"
                            "<property name=\"blocksize\">0x1000</property></memory>"
                            "<memory type=\"flash\" start=\"0x10000\" length=\"0x10000\"/>"
                            "<memory type=\"ram\" start=\"0x20000000\" length=\"0x1000\"/>"
                            "<memory type=\"flash\" start=\"0x30000100\" length=\"0x1000\">"
                            "<property name=\"blocksize\">0x1000</property></memory>"
                            "<memory type=\"rom\" start=\"0x40000000\" length=\"0x1000\"/>"
                            "</memory-map>";

} // namespace

// Tests that need no server build a macro table, a recording host and an interface by hand, in
// that order, since each takes the address of the one before. Those that look at packets use
// ConnectedTarget. Tests that change project properties add a ProjectFixture.
class TestGdbServerTarget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void propertiesInOrder()
    {
        MacroTable macros;
        RecordingHost host(&macros);
        GdbServerTargetInterface target(&host);
        PropertyValueList list;
        target.impl().propertyValues(list);
        QStringList keys;
        for (const PropertyValue *value : list)
            keys << value->propertyClass()->name();
        // gdb_server_type is not part of this list, which is why the read-only test has to add a
        // value for it.
        const QStringList expected = {"gdb_server_hostname", "gdb_server_autostart_server", "gdb_server_command_line",
                                      "gdb_server_port", "gdb_server_reset_command",
                                      "gdb_server_ignore_checksum_errors",
                                      "gdb_server_allow_memory_access_during_execution",
                                      "gdb_server_register_access", "gdb_breakpoint_types", "gdb_server_log_file",
                                      "gdb_server_target_xml_file", "gdb_server_connect_timeout",
                                      "gdb_server_read_timeout", "gdb_server_write_timeout"};
        QCOMPARE(keys, expected);
        // Index 3 is the port in the order checked above.
        QCOMPARE(list.at(3)->stringValue(), QStringLiteral("2331"));
        QCOMPARE(QString::fromLatin1(target.name().toLatin1()), QStringLiteral("GDB Server"));
        QCOMPARE(target.capabilities(), GdbServerTargetInterface::Capabilities);
    }

    void serverTypeDefaults_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("values");
        // The macros stay unexpanded in the property; it holds the text as written here.
        const QString brakon = QStringLiteral("\"$(BrakonDir)/BrakonGDBServerCLExe\" -device \"$(DeviceName)\" -silent");
        // The values are in the order of followingKeys. Of the types listed here, only this one
        // brings a command line and has the server started automatically; the fixed types below
        // clear the one and switch off the other.
        QTest::newRow("Brakon") << "Brakon"
                                << QStringList{brakon, "Yes", "2331", "reset", "No", "Yes", "Individual Only"};
        QTest::newRow("OpenOCD") << "OpenOCD"
                                 << QStringList{"", "No", "3333", "reset halt", "No", "Yes", "General and Individual"};
        QTest::newRow("ST-LINK") << "ST-LINK"
                                 << QStringList{"", "No", "61234", "reset", "Yes", "Yes", "General and Individual"};
        QTest::newRow("pyOCD") << "pyOCD"
                               << QStringList{"", "No", "3333", "reset", "No", "No", "General and Individual"};
        // A type that is not known clears the values left from before, and automatic start becomes
        // "No" instead of empty.
        QTest::newRow("unknown") << "Other" << QStringList{"", "No", "", "", "", "", ""};
        // Custom leaves everything as the user had it, so this row equals the values the test
        // starts from.
        QTest::newRow("Custom") << "Custom"
                                << QStringList{"my-server", "Yes", "1234", "go", "Yes", "No", "General Only"};
    }
    void serverTypeDefaults()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, values);
        ProjectFixture fixture;
        MacroTable macros;
        RecordingHost host(&macros);
        GdbServerTargetInterface target(&host);
        // The interface must know the project system before the type is set below, or it would not
        // hear of the change.
        target.setProjectSystem(&fixture.system);
        const QStringList before = {"my-server", "Yes", "1234", "go", "Yes", "No", "General Only"};
        // The values are set before the type, so that what is read afterwards shows what the
        // change of type did to them.
        for (int i = 0; i < 7; ++i)
            fixture.set(fixture.app, QLatin1String(followingKeys[i]), before[i], QStringLiteral("Debug"));
        // Setting the type through the project system reaches the slot.
        fixture.system.setPropertyValue(fixture.app, targetPropertyDefinition(QStringLiteral("gdb_server_type")),
                                        QStringLiteral("Debug"), type);
        QStringList after;
        for (const char *key : followingKeys)
            after << fixture.value(key);
        QCOMPARE(after, values);
    }

    void otherPropertiesChangeNothing()
    {
        ProjectFixture fixture;
        MacroTable macros;
        RecordingHost host(&macros);
        GdbServerTargetInterface target(&host);
        target.setProjectSystem(&fixture.system);
        // The host name is not the server type, so setting it must not write any of the type's
        // defaults into the project.
        fixture.system.setPropertyValue(fixture.app, targetPropertyDefinition(QStringLiteral("gdb_server_hostname")),
                                        QStringLiteral("Debug"), QStringLiteral("probe"));
        QCOMPARE(fixture.value("gdb_server_port"), QStringLiteral("2331")); // the default, not set
        QCOMPARE(fixture.system.propertyValue(fixture.app,
                                              targetPropertyDefinition(QStringLiteral("gdb_server_port")),
                                              QStringLiteral("Debug"), nullptr),
                 QStringLiteral("2331"));
    }

    void readOnlyFollowsType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("Brakon") << "Brakon" << true;
        QTest::newRow("OpenOCD") << "OpenOCD" << true;
        QTest::newRow("Custom") << "Custom" << false;
    }
    void readOnlyFollowsType()
    {
        QFETCH(QString, type);
        QFETCH(bool, readOnly);
        ProjectFixture fixture;
        MacroTable macros;
        RecordingHost host(&macros);
        GdbServerTargetInterface target(&host);
        target.setProjectSystem(&fixture.system);
        fixture.set(fixture.app, QStringLiteral("gdb_server_type"), type, QStringLiteral("Debug"));
        // The list holds pointers, so this local value has to outlive each use of the list below.
        // It is added to check that the type itself stays editable; otherwise nobody could switch
        // back to Custom.
        TargetInterfacePropertyValue typeValue(&target, targetPropertyDefinition(QStringLiteral("gdb_server_type")));
        PropertyValueList list;
        target.impl().propertyValues(list);
        list.append(&typeValue);
        target.impl().updateReadOnly(fixture.app, QStringLiteral("Debug"), list);
        for (const PropertyValue *value : list) {
            const QString key = value->propertyClass()->name();
            const bool follows = GdbServerTargetInterfaceImpl::followsServerType(key);
            // Two conditions must meet: the property follows the type, and the type is not Custom.
            // For Custom, nothing in the list is read-only.
            QCOMPARE(value->isReadOnly(), follows && readOnly);
        }
        QVERIFY(GdbServerTargetInterfaceImpl::followsServerType(QStringLiteral("gdb_server_register_access")));
        // The port gets a default from the type but can still be edited afterwards.
        QVERIFY(!GdbServerTargetInterfaceImpl::followsServerType(QStringLiteral("gdb_server_port")));
        // An empty list has to be accepted too; the call only needs to return.
        PropertyValueList empty;
        target.impl().updateReadOnly(fixture.app, QStringLiteral("Debug"), empty);
    }

    void breakpointUseCounts()
    {
        MacroTable macros;
        RecordingHost host(&macros);
        GdbServerTargetInterface target(&host);
        GdbServerTargetInterfaceImpl &impl = target.impl();
        GdbServerBreakpoint *first = impl.addBreakpoint(0, 0x100, 2);
        // Type, address and size together identify a breakpoint. An equal one returns the existing
        // object and raises its count, while another type or another size at the same address
        // makes a new entry.
        GdbServerBreakpoint *again = impl.addBreakpoint(0, 0x100, 2);
        QCOMPARE(first, again);
        QCOMPARE(first->useCount(), 2);
        QVERIFY(impl.addBreakpoint(1, 0x100, 2) != first);
        QVERIFY(impl.addBreakpoint(0, 0x100, 4) != first);
        QCOMPARE(int(impl.breakpoints().size()), 3);
        // The count goes from 2 to 1, so the entry stays. The second removal takes it to 0 and out
        // of the list, and the pointer is not used again after that.
        impl.removeBreakpoint(first);
        QCOMPARE(int(impl.breakpoints().size()), 3);
        impl.removeBreakpoint(first);
        QCOMPARE(int(impl.breakpoints().size()), 2);
        // Drops the two remaining entries without a removeBreakpoint() for each.
        impl.clearBreakpoints();
        QVERIFY(impl.breakpoints().empty());
    }

    void breakpointPolicy_data()
    {
        QTest::addColumn<QString>("policy");
        QTest::addColumn<QList<QByteArray>>("packets");
        // In the packets type 0 is a software breakpoint, 1 a hardware breakpoint and 2 a write
        // watchpoint. A policy with one kind turns the other into it: "Hardware Only" sends the 0
        // at 0x100 as Z1, "Software Only" sends the 1 at 0x200 as Z0. The watchpoint is the same
        // under each policy.
        QTest::newRow("both") << "Hardware and Software" << QList<QByteArray>{"Z0,100,2", "Z1,200,2", "Z2,300,4"};
        QTest::newRow("hardware only") << "Hardware Only" << QList<QByteArray>{"Z1,100,2", "Z1,200,2", "Z2,300,4"};
        QTest::newRow("software only") << "Software Only" << QList<QByteArray>{"Z0,100,2", "Z0,200,2", "Z2,300,4"};
    }
    void breakpointPolicy()
    {
        QFETCH(QString, policy);
        QFETCH(QList<QByteArray>, packets);
        ConnectedTarget fixture;
        fixture.set("gdb_breakpoint_types", policy);
        QCOMPARE(fixture.connect(), QString());
        GdbServerTargetInterfaceImpl &impl = fixture.impl();
        impl.addBreakpoint(0, 0x100, 2);
        impl.addBreakpoint(1, 0x200, 2);
        impl.addBreakpoint(2, 0x300, 4);
        fixture.target.go();
        // After go() each breakpoint has been sent exactly once, in the order it was added.
        QCOMPARE(fixture.server.requests("Z"), packets);
        fixture.target.stop();
        QCOMPARE(fixture.server.requests("z").size(), 3);
        // The removal must name the type that was inserted, not the one that was asked for. Under
        // "Hardware Only" the first is therefore "z1,100,2" although it was added as type 0.
        QCOMPARE(fixture.server.requests("z").first(), "z" + packets.first().mid(1));
    }

    void refusedBreakpointRollsBack()
    {
        ConnectedTarget fixture;
        // Only the third of the four insertions is refused.
        fixture.server.target.scripted["Z0,300,2"] = {gdbFrame("E0e")};
        QCOMPARE(fixture.connect(), QString());
        GdbServerTargetInterfaceImpl &impl = fixture.impl();
        for (uint64_t address : {0x100, 0x200, 0x300, 0x400})
            impl.addBreakpoint(0, address, 2);
        QCOMPARE(errorOf([&] { impl.insertBreakpoints(); }),
                 QStringLiteral("Could not set breakpoint on address 0x00000300 - try removing other breakpoints. "
                                "See GDB server log for more details."));
        // Insertion stops at the refusal, so 0x400 is never sent.
        QCOMPARE(fixture.server.requests("Z"), (QList<QByteArray>{"Z0,100,2", "Z0,200,2", "Z0,300,2"}));
        // The rollback removes those already inserted and also the refused one, in the order they
        // were sent.
        QCOMPARE(fixture.server.requests("z"), (QList<QByteArray>{"z0,100,2", "z0,200,2", "z0,300,2"}));
        // Only the server is rolled back. The list keeps all four, including the refused one, so a
        // later attempt starts from the same set.
        QCOMPARE(int(impl.breakpoints().size()), 4);
    }

    void eraseRounding_data()
    {
        QTest::addColumn<quint64>("address");
        QTest::addColumn<quint64>("length");
        QTest::addColumn<QByteArray>("erase");
        QTest::addColumn<quint64>("start");
        QTest::addColumn<quint64>("erased");
        QTest::addColumn<QString>("error");
        // A single byte costs its whole block. The packet gives start and length, not start and
        // end, as eight hex digits each.
        QTest::newRow("one byte, one block") << 0x0ull << 1ull << QByteArray("00000000,00001000") << 0x0ull
                                             << 0x1000ull << QString();
        // The range 0x1800-0x27ff touches two blocks. The start goes down to 0x1000 and the end up
        // to 0x3000, which makes 0x2000 bytes.
        QTest::newRow("across blocks") << 0x1800ull << 0x1000ull << QByteArray("00001000,00002000") << 0x1000ull
                                       << 0x2000ull << QString();
        QTest::newRow("no block size: the range") << 0x10010ull << 0x20ull << QByteArray("00010010,00000020")
                                                  << 0x10010ull << 0x20ull << QString();
        // Each end is rounded by the region it lies in. The start goes down to 0xf000, but the
        // end, 0x10100, is in the flash without a block size and stays, so the length is 0x1100.
        QTest::newRow("into a region without blocks") << 0xff00ull << 0x200ull << QByteArray("0000f000,00001100")
                                                      << 0xf000ull << 0x1100ull << QString();
        // Rounding down would give 0x30000000, below the region, so the start is held at
        // 0x30000100. The end goes up to 0x30001000, which leaves 0xf00 bytes.
        QTest::newRow("never below the region") << 0x30000100ull << 4ull << QByteArray("30000100,00000f00")
                                                << 0x30000100ull << 0xf00ull << QString();
        // The start is already on a boundary. The end, 0x30001100, would round up to 0x30002000
        // but is held at the end of the region, so 0x100 bytes remain.
        QTest::newRow("never beyond the region") << 0x30001000ull << 0x100ull << QByteArray("30001000,00000100")
                                                 << 0x30001000ull << 0x100ull << QString();
        // The range ends at 0x20100, past the last flash byte before 0x20000. That is an error and
        // nothing is sent, not even for the part inside flash. The start and length of this row
        // are not compared.
        QTest::newRow("leaves flash") << 0x1ff00ull << 0x200ull << QByteArray() << 0ull << 0ull
                                      << QStringLiteral("invalid FLASH erase range");
        // A range that starts outside flash needs no erase. It is no error, and the range comes
        // back as it was asked for.
        QTest::newRow("starts in RAM") << 0x20000000ull << 0x10ull << QByteArray() << 0x20000000ull << 0x10ull
                                       << QString();
        QTest::newRow("in a rom") << 0x40000000ull << 0x10ull << QByteArray() << 0x40000000ull << 0x10ull
                                  << QString();
        // An empty range is not rounded up to a block, although 0x1000 is in flash.
        QTest::newRow("empty") << 0x1000ull << 0ull << QByteArray() << 0x1000ull << 0ull << QString();
    }
    void eraseRounding()
    {
        QFETCH(quint64, address);
        QFETCH(quint64, length);
        QFETCH(QByteArray, erase);
        QFETCH(quint64, start);
        QFETCH(quint64, erased);
        QFETCH(QString, error);
        ConnectedTarget fixture(flashMap);
        QCOMPARE(fixture.connect(), QString());
        GdbServerTargetInterfaceImpl &impl = fixture.impl();
        // Start values that no row expects, so the comparisons fail if eraseRange() leaves an
        // output unset.
        uint64_t startOut = 0xdead;
        uint64_t lengthOut = 0xdead;
        // Outside a programming phase nothing is erased.
        impl.eraseRange(address, length, &startOut, &lengthOut);
        QCOMPARE(startOut, address);
        QCOMPARE(lengthOut, length);
        impl.beginProgramming();
        // The same call again, now inside a phase. Only this one may send an erase or fail.
        QCOMPARE(errorOf([&] { impl.eraseRange(address, length, &startOut, &lengthOut); }), error);
        QCOMPARE(fixture.server.requests("vFlashErase:"),
                 erase.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{"vFlashErase:" + erase});
        // After an error the outputs carry no meaning here and are not checked.
        if (error.isEmpty()) {
            QCOMPARE(startOut, start);
            QCOMPARE(lengthOut, erased);
        }
        impl.endProgramming();
        // The phase is closed with "vFlashDone" only if an erase was sent in it.
        QCOMPARE(fixture.server.requests("vFlashDone").size(), erase.isEmpty() ? 0 : 1);
    }

    void refusedErase()
    {
        ConnectedTarget fixture(flashMap);
        // The packet is the rounded one: 4 bytes at 0x1000 become the whole block.
        fixture.server.target.scripted["vFlashErase:00001000,00001000"] = {gdbFrame("E01")};
        QCOMPARE(fixture.connect(), QString());
        GdbServerTargetInterfaceImpl &impl = fixture.impl();
        impl.beginProgramming();
        // Callers that do not need the rounded range may pass null for both outputs.
        QCOMPARE(errorOf([&] { impl.eraseRange(0x1000, 4, nullptr, nullptr); }),
                 QStringLiteral("FLASH erase failed at 0x00001000"));
        // The memory interface passes the same error on to its caller.
        QCOMPARE(errorOf([&] { fixture.target.flashMemory()->eraseRange(0x1000, 4, nullptr, nullptr); }),
                 QStringLiteral("FLASH erase failed at 0x00001000"));
    }

    void eraseAll()
    {
        ConnectedTarget fixture(flashMap);
        QCOMPARE(fixture.connect(), QString());
        GdbServerTargetInterfaceImpl &impl = fixture.impl();
        // Outside a programming phase this sends nothing, just like eraseRange().
        impl.eraseAll();
        QVERIFY(fixture.server.requests("vFlashErase:").isEmpty());
        impl.beginProgramming();
        impl.eraseAll();
        // One packet per flash region, in map order, each with the exact bounds of the region. RAM
        // and ROM are left out.
        QCOMPARE(fixture.server.requests("vFlashErase:"),
                 (QList<QByteArray>{"vFlashErase:00000000,00010000", "vFlashErase:00010000,00010000",
                                    "vFlashErase:30000100,00001000"}));
    }

    void writesInsideProgramming()
    {
        ConnectedTarget fixture(flashMap);
        QCOMPARE(fixture.connect(), QString());
        GdbServerTargetInterfaceImpl &impl = fixture.impl();
        const unsigned char bytes[] = {0x12, 0x34, 0x56, 0x78};
        // Outside a phase a flash address gets "M" (this server refuses it).
        QVERIFY(!impl.writeMemory(0x100, 4, bytes));
        QCOMPARE(fixture.server.requests("M"), QList<QByteArray>{"M100,4:12345678"});
        impl.beginProgramming();
        QVERIFY(impl.isProgramming());
        // Inside the phase the same write succeeds, because a flash address is now sent as
        // "vFlashWrite".
        QVERIFY(impl.writeMemory(0x100, 4, bytes));
        QVERIFY(impl.writeMemory(0x20000000, 4, bytes)); // RAM stays "M"
        QCOMPARE(fixture.server.requests("vFlashWrite:").size(), 1);
        // One is the refused write from before the phase, the other the write to RAM.
        QCOMPARE(fixture.server.requests("M").size(), 2);
        impl.endProgramming();
        QVERIFY(!impl.isProgramming());
        // The flash write above has to be committed, so ending the phase sends "vFlashDone".
        QCOMPARE(fixture.server.requests("vFlashDone").size(), 1);
        impl.beginProgramming();
        impl.endProgramming(); // nothing touched: no vFlashDone
        QCOMPARE(fixture.server.requests("vFlashDone").size(), 1);

        // The memory interface opens the phase and closes it with the last chunk.
        TargetMemoryInterface *flash = fixture.target.flashMemory();
        // The last argument marks the final chunk. With false the phase stays open for the next
        // one; with true the data is committed. The totals below include the earlier phase: 1 + 2
        // writes, and one more "vFlashDone" for both chunks together.
        flash->programChunk(0x200, 4, bytes, false);
        flash->programChunk(0x204, 4, bytes, true);
        QCOMPARE(fixture.server.requests("vFlashWrite:").size(), 3);
        QCOMPARE(fixture.server.requests("vFlashDone").size(), 2);
        QVERIFY(!impl.isProgramming());
        QCOMPARE(fixture.server.target.flashWrites.last().first, uint64_t(0x204));
        // writeBlock() opens no phase, so the flash address goes out as "M" and is refused. What
        // writeMemory() reports as false becomes an error here.
        QCOMPARE(errorOf([&] { flash->writeBlock(0x100, 4, bytes); }),
                 QStringLiteral("cannot write 4 bytes of memory at 0x100"));
        // All five regions of the map are listed, not only the three flash ones.
        QCOMPARE(flash->memoryRanges().count(), 5);
    }

    // The capability bits the IDE's windows read, by their meaning.
    void capabilityBits_data()
    {
        QTest::addColumn<uint32_t>("bit");
        QTest::addColumn<bool>("set");
        QTest::newRow("load") << 0x4u << true;
        QTest::newRow("verify") << 0x8u << true;
        // This bit has the opposite sense: when set, it says that verifying is refused, so it must
        // be clear for verify to work.
        QTest::newRow("verify not refused") << 0x20000u << false;
        QTest::newRow("reset") << 0x10u << true;
        QTest::newRow("debug") << 0x20u << true;
        QTest::newRow("download") << 0x40u << true;
        QTest::newRow("erase range") << 0x100u << true;
        QTest::newRow("erase all") << 0x800u << true;
        QTest::newRow("no cycle counter") << 0x200u << false;
        QTest::newRow("no blank check") << 0x80000u << false;
        QTest::newRow("no lock") << 0x2000u << false;
    }
    void capabilityBits()
    {
        QFETCH(uint32_t, bit);
        QFETCH(bool, set);
        MacroTable macros;
        RecordingHost host(&macros);
        GdbServerTargetInterface target(&host);
        // The bits are read from an interface that was never connected, so they do not depend on
        // the server.
        QCOMPARE((target.capabilities() & bit) != 0, set);
    }

    // The target operations drive the flash through the programming engine:
    // an erase alone is committed when its access ends, a download erases,
    // writes and commits its sections in one phase.
    void programmingThroughTheEngine()
    {
        ConnectedTarget fixture(flashMap);
        QCOMPARE(fixture.connect(), QString());
        FakeLoadFile file;
        // The text section lies in flash with blocks, the data section in flash without a block
        // size.
        file.describe(QStringLiteral("text@0x1000+0x20,data@0x10010+8"));
        const char *name = "/p/app.hex";
        // No access is open, so the erase has to open and close its own, which ends the
        // programming phase and sends the first "vFlashDone".
        fixture.target.eraseLoadFile(&file, name, false, false);
        // The 0x20 bytes of text are rounded up to their block, while the 8 bytes of data are
        // erased exactly.
        QCOMPARE(fixture.server.requests("vFlashErase:"),
                 (QList<QByteArray>{"vFlashErase:00001000,00001000", "vFlashErase:00010010,00000008"}));
        QCOMPARE(fixture.server.requests("vFlashDone").size(), 1);
        QVERIFY(!fixture.impl().isProgramming());

        // The outer access keeps the phase open across both operations. Without it each of them
        // would end with a commit of its own.
        fixture.target.beginTargetAccess(0);
        fixture.target.eraseLoadFile(&file, name, false, false);
        fixture.target.downloadLoadFile(&file, name, false, false);
        fixture.target.endTargetAccess();
        // Two from the erase before and two from this access, although both the erase and the
        // download ran in it: a range already erased is not erased a second time.
        QCOMPARE(fixture.server.requests("vFlashErase:").size(), 4);
        // One for each access, not one for each operation.
        QCOMPARE(fixture.server.requests("vFlashDone").size(), 2);
        QVERIFY(!fixture.impl().isProgramming());
        QByteArray written;
        for (const auto &[address, bytes] : fixture.server.target.flashWrites)
            written += QByteArray::number(qulonglong(address), 16) + ":" + bytes.toHex() + " ";
        // Each section arrives as a single write at its own address, in the order of the file.
        QCOMPARE(written, "1000:" + sectionBytes(0x20).toHex() + " 10010:" + sectionBytes(8).toHex() + " ");
        QVERIFY(fixture.host.calls.contains(QStringLiteral("endGroup Download successful")));
    }

    void consoleAndReset()
    {
        ConnectedTarget fixture;
        fixture.set("gdb_server_reset_command", QStringLiteral("reset halt"));
        QCOMPARE(fixture.connect(), QString());
        fixture.target.reset(false, false);
        // The reset command goes out as a monitor command, with its text in hex as the protocol
        // requires.
        QCOMPARE(fixture.server.requests("qRcmd"), QList<QByteArray>{"qRcmd," + gdbHex("reset halt")});
        // A recorded message is the text followed by its kind. The line end is still part of the
        // text.
        QVERIFY(fixture.host.calls.contains(QStringLiteral("message monitor: reset halt\n 0")));
        QCOMPARE(fixture.impl().connectionName(), QStringLiteral("127.0.0.1:%1").arg(fixture.server.port()));
        // A reset leaves the target stopped.
        QVERIFY(fixture.target.isStopped());
        fixture.target.disconnect(false);
        QVERIFY(!fixture.target.isConnected());
    }

    void commandLineWords()
    {
        // Split first, then expanded: a value with blanks stays one argument.
        MacroTable macros;
        // The value holds blanks, quotes and a semicolon, each of which would break it apart if
        // the line were split after expansion.
        macros.setGlobalMacro(QStringLiteral("Words"), QStringLiteral("a b \"c\" ; d"));
        RecordingHost host(&macros);
        GdbServerTargetInterface target(&host);
        GdbServerTargetInterfaceImpl &impl = target.impl();
        // printf repeats its format for each argument left over, so every argument appears in its
        // own brackets. Two pairs show that the macro stayed one argument; splitting after
        // expansion would give more of them.
        impl.propertyValue(QStringLiteral("gdb_server_command_line"))
            ->setStringValue(QStringLiteral("printf \"[%s]\" $(Words) x"));
        impl.propertyValue(QStringLiteral("gdb_server_hostname"))->setStringValue(QStringLiteral("127.0.0.1"));
        impl.propertyValue(QStringLiteral("gdb_server_port"))->setStringValue(QStringLiteral("1"));
        // printf never answers as a GDB server, so connect() has to fail, and the short timeout
        // keeps the wait small.
        impl.propertyValue(QStringLiteral("gdb_server_connect_timeout"))->setStringValue(QStringLiteral("1"));
        const QString text = errorOf([&] { target.connect(QString(), false); });
        // The error points to the output window, where the message checked below is expected.
        QVERIFY(text.endsWith(QStringLiteral("\nSee Output Window for GDB Server messages.")));
        // The server's last words reach the output although it was ended.
        QVERIFY2(host.calls.contains(QStringLiteral("message [a b \"c\" ; d][x] %1").arg(GdbServerProcess::OutputKind)),
                 qPrintable(host.calls.join(QLatin1Char('|'))));
    }
};

// A core application without GUI is enough, as the recording host takes the place of any windows.
QTEST_GUILESS_MAIN(TestGdbServerTarget)
#include "tst_gdbservertarget.moc"
