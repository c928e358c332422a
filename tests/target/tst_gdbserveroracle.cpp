// The GDB remote client and the GDB server target against real servers:
// gdbserver on a sleeping host process (handshake, the amd64 description with
// its includes, registers in every access mode, stack memory, breakpoints, a
// step, an interrupt, and the server started and ended by the target), and
// qemu's stub on a Cortex-M board running a hand-made image (registers by
// name, RAM, a hardware breakpoint, a step, the stop seen by polling, and a
// program downloaded, verified and run through the target's operations).

#include "exceptiontext.h"
#include "loadfiletestutil.h"
#include "recordinghost.h"
#include "tests/freeport.h"
#include "tests/testrequire.h"

#include "settings/macros/macrotable.h"
#include "support/hexception.h"
#include "target/binaryloadfile.h"
#include "target/gdbserverclientlink.h"
#include "target/gdbserverprocess.h"
#include "target/gdbservertargetinterface.h"
#include "target/targetinterfacepropertyvalue.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A child server ended with the test.
class ServerProcess
{
public:
    // QProcess must not be destroyed while its program still runs, so a live server is killed and
    // given up to five seconds to go. This also covers a QVERIFY or QFAIL that leaves a test
    // early, since the object is a local of the test.
    ~ServerProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    bool start(const QString &program, const QStringList &arguments)
    {
        // Standard error is folded into standard output so that a single readAll() in a failure
        // message carries whatever the server printed on either.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        // True means the program was launched, not that its port is open yet. The tests connect
        // right after this, so the connecting side has to cope with a server that is still coming
        // up.
        return process.waitForStarted(10000);
    }
    QProcess process;
};

// The pid gdbserver names for the process it created, 0 when not seen.
qint64 inferiorPid(const QString &output)
{
    // Takes the first match in the text: "pid = 1234" gives 1234. A number too large for the type
    // also gives 0, because toLongLong() returns 0 on overflow.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("pid = (\\d+)")).match(output);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

void killInferior(qint64 pid)
{
    // The guard matters because kill() gives zero and negative pids a wider meaning: 0 would
    // signal the test's own process group. inferiorPid() returns 0 when it found nothing.
    if (pid > 0)
        ::kill(pid_t(pid), SIGKILL);
}

// Connecting happens in the link's constructor, so a failed connection reaches the caller as an
// HException and no half-made link is returned. The access mode is one of the GdbServerRegisters
// values passed as an int, which is how the data rows hold it.
std::unique_ptr<GdbServerClientLink> connectTo(int port, int accessMode)
{
    // TESSARY_GDB_LOG names a transaction log to look at when a test fails.
    return std::make_unique<GdbServerClientLink>(nullptr, 32, port, "127.0.0.1", 10, 10, 10, false, accessMode,
                                                 qEnvironmentVariable("TESSARY_GDB_LOG"), QString());
}

// Throws instead of using QVERIFY, which returns without a value and so cannot stand in a function
// that returns one. After the target has run or stepped, call refresh() on the registers before
// this, as the tests do.
uint64_t registerValue(GdbServerClientLink &link, const QString &name)
{
    GdbServerRegisters &registers = link.registers();
    const auto found = registers.find(name);
    if (found == registers.end())
        throw HException(QStringLiteral("no register ") + name);
    uint64_t value = 0;
    if (!registers.readRegister(*found, link, value))
        throw HException(QStringLiteral("cannot read ") + name);
    return value;
}

// Vector table (initial stack pointer, reset vector to 0x8 in Thumb state),
// then two no-operations and a branch to itself.
QByteArray cortexImage()
{
    // Words are little-endian, so the bytes 00 10 00 20 read as 0x20001000. The table fills
    // offsets 0 to 7, which puts the no-operations at 0x8 and 0xa and the branch at 0xc.
    // qemuCortexM() checks the program counter against these three addresses, so a change to the
    // image must be carried over there.
    QByteArray image;
    image += QByteArray::fromHex("00100020"); // 0x20001000
    image += QByteArray::fromHex("09000000"); // 0x00000009
    image += QByteArray::fromHex("00bf00bffee7");
    return image;
}

} // namespace

// Each test brings up its own server or port and its own client, so the tests can run singly or in
// any order. What they share is the temporary directory, which lives as long as the test object
// and holds the images handed to qemu and to the target. The qemu and gdbserver tests return early
// when requireProgram() finds no program. Slots ending in _data supply the rows for the slot of
// the same name.
class TestGdbServerOracle : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // qemu's Cortex-M board halted before the hand-made image's first
    // instruction, its stub listening on the port; false when it did not start.
    bool startQemu(ServerProcess &qemu, int port)
    {
        // The image is the same for each start, so the first qemu test to run writes it and later
        // rows reuse the file.
        const QString imagePath = m_dir.filePath(QStringLiteral("spin.bin"));
        if (!QFileInfo::exists(imagePath) && !writeTestFile(imagePath, cortexImage()))
            return false;
        // -S keeps the processor from running until the client says so, which is what lets a test
        // see the reset values of pc and sp. With -nographic, qemu would put its monitor and
        // serial port on the test's own terminal, so both are set to none.
        return qemu.start(QStringLiteral("qemu-system-arm"),
                          {QStringLiteral("-M"), QStringLiteral("mps2-an385"), QStringLiteral("-kernel"), imagePath,
                           QStringLiteral("-S"), QStringLiteral("-gdb"), QStringLiteral("tcp:127.0.0.1:%1").arg(port),
                           QStringLiteral("-nographic"), QStringLiteral("-monitor"), QStringLiteral("none"),
                           QStringLiteral("-serial"), QStringLiteral("none")});
    }

    // gdbserver on /bin/sleep; false when it did not come up.
    bool startGdbServer(ServerProcess &server, int port)
    {
        // gdbserver holds the new process at its first instruction until a client resumes it.
        // Sixty seconds is far longer than a session here needs, yet a sleep that was left running
        // still ends by itself.
        return server.start(QStringLiteral("gdbserver"),
                            {QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("/bin/sleep"),
                             QStringLiteral("60")});
    }

private Q_SLOTS:
    void gdbserverRegisters_data()
    {
        QTest::addColumn<int>("accessMode");
        QTest::newRow("general and individual") << int(GdbServerRegisters::GeneralAndIndividual);
        QTest::newRow("general only") << int(GdbServerRegisters::GeneralOnly);
        QTest::newRow("individual only") << int(GdbServerRegisters::IndividualOnly);
    }
    void gdbserverRegisters()
    {
        // An empty path means the program was not found. The helper cannot leave this function on
        // its own, hence the return.
        if (testrequire::requireProgram(QStringLiteral("gdbserver")).isEmpty())
            return;
        QFETCH(int, accessMode);
        const int port = testports::freeLoopbackPort();
        ServerProcess server;
        QVERIFY(startGdbServer(server, port));
        std::unique_ptr<GdbServerClientLink> link;
        try {
            // Caught here so that a refused connection fails this row with the link's own message.
            link = connectTo(port, accessMode);
        } catch (const HException &e) {
            QFAIL(qPrintable(e.text()));
        }
        QVERIFY(link->hasTargetDescription());
        // With gdbserver the handshake is expected to leave acknowledged mode. The qemu tests make
        // no such check.
        QVERIFY(!link->isAcknowledged());
        GdbServerRegisters &registers = link->registers();
        // The amd64 description comes in included parts (core, SSE, Linux, ...).
        for (const char *name : {"rax", "rsp", "rip", "eflags", "xmm0", "orig_rax"})
            QVERIFY2(registers.find(QLatin1String(name)) != registers.end(), name);
        // The loop above has shown that rip exists, so the iterator can be dereferenced without a
        // further check.
        QVERIFY(registers.find(QStringLiteral("rip"))->inGeneralPacket());
        // Expected to succeed in all three modes, even in the individual one, where the single
        // read further down yields no value.
        QVERIFY(registers.readAll(*link));
        // Sixteen general registers and rip at 8 bytes each make 136 bytes. It is a lower bound,
        // because the general packet goes on with the flags, the segment registers and more.
        if (accessMode != GdbServerRegisters::IndividualOnly)
            QVERIFY(registers.generalSize() >= 8 * 17);
        if (accessMode == GdbServerRegisters::IndividualOnly) {
            // gdbserver answers "p" with the empty packet: no value, a live link.
            uint64_t value = 0;
            // A false return alone could also mean a lost connection, so isAlive() is checked next
            // to tell the two apart.
            QVERIFY(!registers.readRegister(*registers.find(QStringLiteral("rsp")), *link, value));
            QVERIFY(link->isAlive());
        } else {
            uint64_t rsp = 0;
            uint64_t rip = 0;
            try {
                rsp = registerValue(*link, QStringLiteral("rsp"));
                rip = registerValue(*link, QStringLiteral("rip"));
            } catch (const HException &e) {
                QFAIL(qPrintable(e.text()));
            }
            // No exact values can be expected from a host process. The first page is not normally
            // mapped, so a smaller value points to a register that was not read or was decoded
            // wrongly.
            QVERIFY(rsp > 0x1000);
            QVERIFY(rip > 0x1000);
            // The amd64 ABI aligns the stack pointer to 16 bytes at process entry. The weaker test
            // for 8 is still enough to notice a value assembled from the wrong bytes.
            QVERIFY(rsp % 8 == 0);
        }
        // The kill request has no reply to count on, so nothing waits for one. It ends the sleep
        // process, which killing gdbserver alone might leave behind.
        link->sendPacket("k");
    }

    // Everything happens in one session, so the order counts: rsp and rip are read while the
    // process still stands at its entry, then serve as the memory address, the breakpoint address
    // and the value the step must move away from.
    void gdbserverSession()
    {
        if (testrequire::requireProgram(QStringLiteral("gdbserver")).isEmpty())
            return;
        const int port = testports::freeLoopbackPort();
        ServerProcess server;
        QVERIFY(startGdbServer(server, port));
        std::unique_ptr<GdbServerClientLink> link;
        try {
            link = connectTo(port, GdbServerRegisters::GeneralAndIndividual);
        } catch (const HException &e) {
            QFAIL(qPrintable(e.text()));
        }
        GdbServerRegisters &registers = link->registers();
        QVERIFY(registers.readAll(*link));
        const uint64_t rsp = registerValue(*link, QStringLiteral("rsp"));
        const uint64_t rip = registerValue(*link, QStringLiteral("rip"));

        // Stack memory: read, write, read back, restore.
        unsigned char saved[16] = {};
        // At process entry the stack pointer addresses the argument count and the first argument
        // pointer. The process runs later in this test, so these bytes are kept here and put back
        // before the step.
        QVERIFY(link->readMemory(rsp, 16, saved));
        const unsigned char pattern[16] = {1, 2, 3, 4, 5, 6, 7, 8, 0xEE, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70};
        QVERIFY(link->writeMemory(rsp, 16, pattern));
        unsigned char back[16] = {};
        QVERIFY(link->readMemory(rsp, 16, back));
        QCOMPARE(QByteArray(reinterpret_cast<char *>(back), 16), QByteArray(reinterpret_cast<const char *>(pattern), 16));
        QVERIFY(link->writeMemory(rsp, 16, saved));
        // Unmapped memory is an error reply, not data.
        unsigned char none[4] = {};
        QVERIFY(!link->readMemory(0x10, 4, none));
        QVERIFY(link->isAlive());

        // A software breakpoint in and out.
        const QByteArray address = QByteArray::number(qulonglong(rip), 16);
        // The packet takes the address as bare hexadecimal digits, so rip 0x401000 gives
        // "Z0,401000,1". The final 1 is the length of the x86 breakpoint instruction.
        link->sendPacket("Z0," + address + ",1");
        link->waitForReply(true);
        QCOMPARE(link->reply(), QByteArray("OK"));
        // Removal repeats the same type, address and kind. It comes before the step because the
        // breakpoint sits on the very instruction about to be executed.
        link->sendPacket("z0," + address + ",1");
        link->waitForReply(true);
        QCOMPARE(link->reply(), QByteArray("OK"));

        // One instruction.
        link->step(true);
        // Checked with no polling in between, so step(true) must not return before the stop has
        // arrived.
        QVERIFY(link->isHalted());
        // The register values read earlier belong to the old stop, and without this the comparison
        // below could see the old rip.
        QVERIFY(registers.refresh(*link));
        // Only a change is required, since the length of the instruction at the entry point is not
        // known here. The Cortex-M test knows its image and checks the exact address.
        QVERIFY(registerValue(*link, QStringLiteral("rip")) != rip);

        // Run and interrupt.
        link->resume();
        // resume() must return while the process runs; the wait below gives it time to get going
        // before it is interrupted.
        QVERIFY(!link->isHalted());
        QTest::qWait(200);
        link->interrupt(true);
        QVERIFY(link->isHalted());
        // The inferior goes; the server is ended with the test.
        link->sendPacket("k");
    }

    void gdbserverStartedByTarget()
    {
        if (testrequire::requireProgram(QStringLiteral("gdbserver")).isEmpty())
            return;
        const int port = testports::freeLoopbackPort();
        MacroTable macros;
        RecordingHost host(&macros);
        GdbServerTargetInterface target(&host);
        GdbServerTargetInterfaceImpl &impl = target.impl();
        // Sets a property by its key in text form, as a settings page would hold it. The values
        // have to be in place before connect(), which starts the server and opens the link from
        // them.
        auto set = [&](const char *key, const QString &value) {
            impl.propertyValue(QLatin1String(key))->setStringValue(value);
        };
        set("gdb_server_command_line", QStringLiteral("gdbserver 127.0.0.1:%1 /bin/sleep 60").arg(port));
        set("gdb_server_autostart_server", QStringLiteral("Yes"));
        set("gdb_server_hostname", QStringLiteral("127.0.0.1"));
        set("gdb_server_port", QString::number(port));
        set("gdb_server_connect_timeout", QStringLiteral("10"));
        set("gdb_server_register_access", QStringLiteral("General and Individual"));
        try {
            target.connect(QString(), false);
        } catch (const HException &e) {
            QFAIL(qPrintable(e.text()));
        }
        QVERIFY(target.isConnected());
        GdbServerProcess *server = impl.serverProcess();
        QVERIFY(server);
        // The server's own output arrives through the event loop.
        QTRY_VERIFY(host.calls.join(QLatin1Char('\n')).contains(QStringLiteral("Listening on port")));
        const QString output = host.calls.join(QLatin1Char('\n'));
        // The recorded call is expected to carry the output kind as a number after a space, which
        // shows that the text was sent to the server's own output pane kind.
        QVERIFY(output.contains(QStringLiteral(" %1").arg(GdbServerProcess::OutputKind)));
        const qint64 inferior = inferiorPid(output);
        QVERIFY(inferior > 0);

        unsigned char bytes[8] = {};
        GdbServerClientLink *link = impl.link();
        const uint64_t rsp = registerValue(*link, QStringLiteral("rsp"));
        QVERIFY(target.memory()->readBlock(rsp, 8, bytes));
        QVERIFY(target.isStopped());
        // No result is compared here: the step passes when adding, inserting and removing go
        // through without an exception. The breakpoint is taken out again before the disconnect.
        impl.addBreakpoint(0, registerValue(*link, QStringLiteral("rip")), 1);
        impl.insertBreakpoints();
        impl.removeInsertedBreakpoints();

        // Has to be read now, because serverProcess() is null after the disconnect.
        const qint64 serverPid = server->processId();
        QVERIFY(serverPid > 0);
        target.disconnect(false);
        QVERIFY(!target.isConnected());
        QVERIFY(!impl.serverProcess());
        // Ending the server ends its process (reaped by the process object).
        QVERIFY(::kill(pid_t(serverPid), 0) != 0);
        // The sleep process is a child of gdbserver, not of the test, and may outlive it. If it
        // has already gone, the call fails without effect.
        killInferior(inferior);
    }

    void connectFailures_data()
    {
        QTest::addColumn<bool>("startServer");
        QTest::addColumn<QString>("error");
        // The %1 stays in the expected text until the test fills in the port, which is not known
        // when the rows are built. The rows differ in the last line, which sends the user to the
        // server's messages and makes sense only when a server was started.
        QTest::newRow("nothing listens") << false
                                         << QStringLiteral("Unable to connect to 127.0.0.1:%1.\n"
                                                           "Check GDB Server settings and target connection.");
        QTest::newRow("server started") << true
                                        << QStringLiteral("Unable to connect to 127.0.0.1:%1.\n"
                                                          "Check GDB Server settings and target connection.\n"
                                                          "See Output Window for GDB Server messages.");
    }
    void connectFailures()
    {
        QFETCH(bool, startServer);
        QFETCH(QString, error);
        // Held bound, never listened on: refused, and no other test's server
        // can take it meanwhile.
        const testports::HeldPort held;
        const int port = held.port();
        MacroTable macros;
        RecordingHost host(&macros);
        GdbServerTargetInterface target(&host);
        GdbServerTargetInterfaceImpl &impl = target.impl();
        // A program that starts and never listens.
        impl.propertyValue(QStringLiteral("gdb_server_command_line"))->setStringValue(QStringLiteral("/bin/sleep 30"));
        impl.propertyValue(QStringLiteral("gdb_server_autostart_server"))
            ->setStringValue(startServer ? QStringLiteral("Yes") : QStringLiteral("No"));
        impl.propertyValue(QStringLiteral("gdb_server_hostname"))->setStringValue(QStringLiteral("127.0.0.1"));
        impl.propertyValue(QStringLiteral("gdb_server_port"))->setStringValue(QString::number(port));
        // Nothing will ever answer on this port, so a short timeout keeps the row from using up a
        // long wait.
        impl.propertyValue(QStringLiteral("gdb_server_connect_timeout"))->setStringValue(QStringLiteral("1"));
        // The whole message is compared, so a change to its wording or line breaks in the target
        // must be made in the rows as well.
        QCOMPARE(errorOf([&] { target.connect(QString(), false); }), error.arg(port));
        QVERIFY(!target.isConnected());
        // Matters most in the row that started a server: a failed connect must also let go of the
        // process it launched.
        QVERIFY(!impl.serverProcess());
    }

    void serverDoesNotStart()
    {
        MacroTable macros;
        RecordingHost host(&macros);
        GdbServerTargetInterface target(&host);
        GdbServerTargetInterfaceImpl &impl = target.impl();
        // The quotes hold together a path with a space in it, and the fresh temporary directory
        // guarantees that no such program exists. The error is expected to repeat the command line
        // exactly as configured, quotes included. Autostart is not set here, so the test relies on
        // its default.
        const QString commandLine = QStringLiteral("\"%1/no such server\" -port 1").arg(m_dir.path());
        impl.propertyValue(QStringLiteral("gdb_server_command_line"))->setStringValue(commandLine);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(errorOf([&] { target.connect(QString(), false); }), QStringLiteral("Failed to start ") + commandLine);
        // A program that cannot be launched must be reported at once, not after the full time
        // allowed for a start.
        QVERIFY(timer.elapsed() < GdbServerProcess::StartMilliseconds);
        QVERIFY(!impl.serverProcess());
    }

    // A program placed in RAM by the target's download operation (through
    // the programming engine), verified, changed behind its back and
    // verified again, then run: it stores a mark where the test reads it.
    void qemuDownloadVerifyRun()
    {
        if (testrequire::requireProgram(QStringLiteral("qemu-system-arm")).isEmpty())
            return;
        const int port = testports::freeLoopbackPort();
        ServerProcess qemu;
        QVERIFY(startQemu(qemu, port));
        MacroTable macros;
        RecordingHost host(&macros);
        GdbServerTargetInterface target(&host);
        GdbServerTargetInterfaceImpl &impl = target.impl();
        auto set = [&](const char *key, const QString &value) {
            impl.propertyValue(QLatin1String(key))->setStringValue(value);
        };
        set("gdb_server_autostart_server", QStringLiteral("No"));
        set("gdb_server_hostname", QStringLiteral("127.0.0.1"));
        set("gdb_server_port", QString::number(port));
        set("gdb_server_connect_timeout", QStringLiteral("10"));
        set("gdb_server_register_access", QStringLiteral("General and Individual"));
        try {
            target.connect(QString(), false);
        } catch (const HException &e) {
            QFAIL(qPrintable(e.text() + QString::fromLocal8Bit(qemu.process.readAll())));
        }

        // Thumb code at 0x20000100: r0 = 0x20000200 (from the word at 0x2000010c), r1 = 42, str r1, [r0], b .
        const QByteArray program = QByteArray::fromHex("0248" "2a21" "0160" "fee7" "00000000" "00020020");
        const QString programPath = m_dir.filePath(QStringLiteral("app.bin"));
        QVERIFY(writeTestFile(programPath, program));
        BinaryLoadFile file(programPath);
        // A raw binary carries no address of its own, and the code works only with its constant at
        // the expected place relative to it.
        file.setLoadAddress(0x20000100);
        // Keeps the UTF-8 bytes alive for as long as the name pointer below is in use.
        const QByteArray nameBytes = programPath.toUtf8();
        const char *name = nameBytes.constData();
        try {
            target.downloadLoadFile(&file, name, false, false);
            QVERIFY(target.verifyLoadFile(&file, name, false, false));
            const unsigned char changed = 0xFF;
            // This is the low byte of the second instruction, the 42 (0x2a) that gets stored.
            // Verification must report the difference by returning false, not by throwing. The
            // second download has to put the byte back, or the run below would store 255.
            target.memory()->writeBlock(0x20000102, 1, &changed);
            QVERIFY(!target.verifyLoadFile(&file, name, false, false));
            target.downloadLoadFile(&file, name, false, false);
            QVERIFY(target.verifyLoadFile(&file, name, false, false));
        } catch (const HException &e) {
            QFAIL(qPrintable(e.text()));
        }
        // Two downloads and three verifications were made, but the one that found the changed byte
        // must not be logged as successful, so both counts are 2.
        QCOMPARE(host.calls.count(QStringLiteral("endGroup Download successful")), 2);
        QCOMPARE(host.calls.count(QStringLiteral("endGroup Verify successful")), 2);

        // Run from the program's start until the store has happened.
        GdbServerClientLink *link = impl.link();
        GdbServerRegisters &registers = link->registers();
        const auto pc = registers.find(QStringLiteral("pc"));
        QVERIFY(pc != registers.end());
        // An even address will do here, because the processor is already in Thumb state from its
        // reset. Bit 0 is needed in the reset vector, where it selects that state.
        QVERIFY(registers.writeRegister(*pc, *link, 0x20000100, true));
        target.go();
        // The program ends in a branch to itself, so after the store it stays there however long
        // this wait lasts.
        QTest::qWait(200);
        target.stop();
        QVERIFY(target.isStopped());
        unsigned char mark[4] = {};
        QVERIFY(target.memory()->readBlock(0x20000200, 4, mark));
        // 42 is 0x2a, stored as a little-endian word.
        QCOMPARE(QByteArray(reinterpret_cast<char *>(mark), 4), QByteArray::fromHex("2a000000"));
        target.disconnect(false);
    }

    void qemuCortexM_data()
    {
        QTest::addColumn<int>("accessMode");
        QTest::newRow("general and individual") << int(GdbServerRegisters::GeneralAndIndividual);
        QTest::newRow("general only") << int(GdbServerRegisters::GeneralOnly);
        QTest::newRow("individual only") << int(GdbServerRegisters::IndividualOnly);
    }
    // Unlike gdbserver, qemu is expected to answer reads of single registers, so all three modes
    // run through the same checks with no exception for the individual one.
    void qemuCortexM()
    {
        if (testrequire::requireProgram(QStringLiteral("qemu-system-arm")).isEmpty())
            return;
        QFETCH(int, accessMode);
        const int port = testports::freeLoopbackPort();
        ServerProcess qemu;
        QVERIFY(startQemu(qemu, port));
        std::unique_ptr<GdbServerClientLink> link;
        try {
            link = connectTo(port, accessMode);
        } catch (const HException &e) {
            QFAIL(qPrintable(e.text() + QString::fromLocal8Bit(qemu.process.readAll())));
        }
        QVERIFY(link->hasTargetDescription());
        GdbServerRegisters &registers = link->registers();
        QVERIFY(registers.readAll(*link));
        // The reset vector holds 9, but its lowest bit selects Thumb state and is not part of the
        // address, so the processor starts at 8.
        QCOMPARE(registerValue(*link, QStringLiteral("pc")), uint64_t(0x8));
        QCOMPARE(registerValue(*link, QStringLiteral("sp")), uint64_t(0x20001000));
        QVERIFY(registers.find(QStringLiteral("xpsr")) != registers.end());

        // RAM at 0x20000000.
        const unsigned char pattern[8] = {0xEF, 0xBE, 0xAD, 0xDE, 1, 2, 3, 4};
        QVERIFY(link->writeMemory(0x20000000, 8, pattern));
        unsigned char back[8] = {};
        QVERIFY(link->readMemory(0x20000000, 8, back));
        QCOMPARE(QByteArray(reinterpret_cast<char *>(back), 8), QByteArray(reinterpret_cast<const char *>(pattern), 8));

        // One step over the first no-operation.
        link->step(true);
        QVERIFY(registers.refresh(*link));
        // The no-operation is a 16-bit instruction, so pc moves from 0x8 to 0xa.
        QCOMPARE(registerValue(*link, QStringLiteral("pc")), uint64_t(0xa));

        // A hardware breakpoint on the branch, run, and the stop seen by polling.
        link->sendPacket("Z1,c,2");
        link->waitForReply(true);
        QCOMPARE(link->reply(), QByteArray("OK"));
        link->resume();
        bool justStopped = false;
        QElapsedTimer timer;
        timer.start();
        // Polling comes first in each pass, so justStopped holds the answer of the latest poll. If
        // the stop never comes, the loop gives up after five seconds with the flag still false,
        // and the check below fails instead of the test hanging.
        while (!link->pollStopped(justStopped) && timer.elapsed() < 5000)
            QTest::qWait(10);
        QVERIFY(justStopped);
        QVERIFY(registers.refresh(*link));
        // The processor halts before executing the instruction under the breakpoint, so pc is the
        // breakpoint's own address.
        QCOMPARE(registerValue(*link, QStringLiteral("pc")), uint64_t(0xc));
        link->sendPacket("z1,c,2");
        link->waitForReply(true);
        QCOMPARE(link->reply(), QByteArray("OK"));
    }
};

// Gives the tests a core application, whose event loop the process output and the waits depend on,
// without needing a display.
QTEST_GUILESS_MAIN(TestGdbServerOracle)
#include "tst_gdbserveroracle.moc"
