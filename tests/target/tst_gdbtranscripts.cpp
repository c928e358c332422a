// The GDB remote client against the recorded answers of real servers. The
// transcripts in data/ were taken with
//   gdb-multiarch -nx -batch -ex 'set debug remote 1'
//     -ex 'set debug remote-packet-max-chars unlimited' -ex 'target remote 127.0.0.1:PORT' ...
// against `gdbserver 127.0.0.1:PORT /bin/sleep 60` (amd64; registers, stack
// memory, a step) and against `qemu-system-arm -M mps2-an385 -kernel spin.bin
// -S -gdb tcp:127.0.0.1:PORT` with the image of tst_gdbserveroracle (registers,
// RAM, a step, a hardware breakpoint, a continue). The scripted server
// answers the client's requests with the servers' own replies: their feature
// lists, described objects (gathered from their pieces), memory, registers
// and stop replies. Beside them, one transcript is taken live: gdb-multiarch
// on gdbserver running a program built by the test, so the replay also
// follows what today's gdb and gdbserver say to each other.

#include "target/gdbserverclientlink.h"
#include "tests/target/fakegdbserver.h"
#include "tests/target/loadfiletestutil.h"
#include "tests/testrequire.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// gdb prints packets with C escapes.
QByteArray unescape(const QByteArray &text)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            bytes.append(text[i]);
            continue;
        }
        const char c = text[++i];
        if (c >= '0' && c <= '7') {
            int value = 0;
            int digits = 0;
            for (; digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++digits, ++i)
                value = value * 8 + (text[i] - '0');
            --i;
            bytes.append(char(value));
            continue;
        }
        switch (c) {
        case 'n': bytes.append('\n'); break;
        case 'r': bytes.append('\r'); break;
        case 't': bytes.append('\t'); break;
        case 'a': bytes.append('\a'); break;
        case 'b': bytes.append('\b'); break;
        case 'f': bytes.append('\f'); break;
        case 'e': bytes.append('\x1b'); break;
        default: bytes.append(c); break;
        }
    }
    return bytes;
}

// A scripted server that answers with the transcript's replies. Replies that
// arrive without a request of their own (stop replies) belong to the last
// request. The run-control requests of gdb name threads; the client's
// "vCont;s:0" and "vCont;c:0" get the replies of gdb's step and continue.
bool loadTranscript(const QString &path, FakeGdbTarget &target)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QRegularExpression sending(QStringLiteral("Sending packet: \\$(.*)#[0-9a-f]{2}$"));
    const QRegularExpression received(QStringLiteral("Packet received: (.*)$"));
    QByteArray request;
    target.scripted.clear();
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).remove(QLatin1Char('\n'));
        if (const QRegularExpressionMatch m = sending.match(line); m.hasMatch()) {
            request = unescape(m.captured(1).toLatin1());
            continue;
        }
        const QRegularExpressionMatch m = received.match(line);
        if (!m.hasMatch() || request.isEmpty())
            continue;
        const QByteArray reply = unescape(m.captured(1).toLatin1());
        if (request.startsWith("qSupported")) {
            target.features = reply;
        } else if (request.startsWith("qXfer:features:read:")) {
            const QList<QByteArray> parts = request.split(':');
            const qsizetype offset = qsizetype(parts.value(4).split(',').value(0).toULongLong(nullptr, 16));
            QByteArray &object = target.objects["features:" + parts.value(3)];
            object = object.left(offset) + reply.mid(1);
        } else if (request.startsWith("vCont;s")) {
            target.scripted["vCont;s:0"].append(gdbFrame(reply));
        } else if (request.startsWith("vCont;c")) {
            target.scripted["vCont;c:0"].append(gdbFrame(reply));
        } else {
            target.scripted[request].append(gdbFrame(reply));
        }
    }
    return true;
}

std::unique_ptr<GdbServerClientLink> replay(FakeGdbServer &server, const QString &transcript)
{
    if (!loadTranscript(transcript, server.target))
        return nullptr;
    server.start();
    return std::make_unique<GdbServerClientLink>(HClientSocketLink::Connected{server.clientSocket()}, nullptr, 32,
                                                 3, 3, false, GdbServerRegisters::GeneralAndIndividual, QString(),
                                                 QString());
}

uint64_t readValue(GdbServerClientLink &link, uint64_t address, int size)
{
    unsigned char bytes[8] = {};
    if (!link.readMemory(address, uint32_t(size), bytes))
        return ~0ull;
    uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// The program of the live session: a known value in its data.
const char liveSource[] = "unsigned long long marker = 0x1122334455667788ULL;\n"
                          "int main(void) { return (int)(marker >> 60); }\n";

// gdb's commands: the program counter, the marker's address and value, one
// instruction step and the program counter again. The stop replies carry
// the registers gdb needs, so it reads them with "g" only after its
// register cache is flushed.
const QStringList liveCommands{QStringLiteral("maintenance flush register-cache"), QStringLiteral("print/x $pc"),
                               QStringLiteral("print/x &marker"),                  QStringLiteral("print/x marker"),
                               QStringLiteral("stepi"),
                               QStringLiteral("maintenance flush register-cache"), QStringLiteral("print/x $pc"),
                               QStringLiteral("kill")};

// A child process ended with the test.
struct ChildProcess
{
    ~ChildProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    QProcess process;
};

// The port gdbserver says it listens on, 0 when it says none in time.
int listeningPort(QProcess &server)
{
    static const QRegularExpression listening(QStringLiteral("Listening on port (\\d+)"));
    QByteArray said;
    while (server.waitForReadyRead(10000)) {
        said += server.readAll();
        if (const QRegularExpressionMatch match = listening.match(QString::fromLatin1(said)); match.hasMatch())
            return match.captured(1).toInt();
    }
    return 0;
}

} // namespace

class TestGdbTranscripts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gdbserverAmd64()
    {
        FakeGdbServer server;
        std::unique_ptr<GdbServerClientLink> link = replay(server, QStringLiteral(TESSARY_TEST_DATA "/gdbremote-gdbserver-amd64.txt"));
        QVERIFY(link);
        QCOMPARE(link->packetSize(), 0x47ff);
        QVERIFY(link->supportsFeatures() && link->supportsThreads() && link->supportsVCont());
        QVERIFY(link->supportsMultiprocess());
        QVERIFY(!link->supportsMemoryMap());
        QVERIFY(!link->isAcknowledged());
        // The description came in four pieces.
        GdbServerRegisters &registers = link->registers();
        QCOMPARE(int(registers.size()), 148);
        const QStringList names = {"rax", "rsp", "rip", "eflags", "xmm0", "orig_rax", "fs_base", "zmm31h"};
        for (const QString &name : names)
            QVERIFY2(registers.find(name) != registers.end(), qPrintable(name));
        QCOMPARE(registers.find(QStringLiteral("rsp"))->number(), 7);
        QCOMPARE(registers.find(QStringLiteral("rip"))->number(), 16);
        QCOMPARE(registers.find(QStringLiteral("rip"))->bitSize(), 64);
        QCOMPARE(registers.find(QStringLiteral("rip"))->offset(), 16 * 8);
        QCOMPARE(registers.find(QStringLiteral("eflags"))->bitSize(), 32);
        // The stack gdb looked at.
        QCOMPARE(readValue(*link, 0x7fffffffe6c0, 8), uint64_t(2));
        QCOMPARE(readValue(*link, 0x7fffffffe6c8, 8), uint64_t(0x7fffffffe9c1));
        QCOMPARE(readValue(*link, 0x7ffff7fe4b70, 1), uint64_t(0x48));
        // The server's stop reply ends a step.
        link->step(true);
        QVERIFY(link->isHalted());
        QVERIFY(!link->stopReplySeen());
    }

    void qemuCortexM()
    {
        FakeGdbServer server;
        std::unique_ptr<GdbServerClientLink> link = replay(server, QStringLiteral(TESSARY_TEST_DATA "/gdbremote-qemu-mps2.txt"));
        QVERIFY(link);
        QVERIFY(link->hasTargetDescription());
        GdbServerRegisters &registers = link->registers();
        QStringList names;
        for (const GdbServerRegister &reg : registers)
            names << reg.name();
        const QStringList expected = {"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8",
                                      "r9", "r10", "r11", "r12", "sp", "lr", "pc", "xpsr"};
        QCOMPARE(names, expected);
        QCOMPARE(registers.find(QStringLiteral("xpsr"))->number(), 25);
        QVERIFY(registers.readAll(*link));
        QCOMPARE(registers.generalSize(), 17 * 4);
        uint64_t value = 0;
        QVERIFY(registers.readRegister(*registers.find(QStringLiteral("pc")), *link, value));
        QCOMPARE(value, uint64_t(8));
        QVERIFY(registers.readRegister(*registers.find(QStringLiteral("sp")), *link, value));
        QCOMPARE(value, uint64_t(0x20001000));
        QVERIFY(registers.readRegister(*registers.find(QStringLiteral("xpsr")), *link, value));
        QCOMPARE(value, uint64_t(0x41000000));
        const unsigned char word[] = {0x78, 0x56, 0x34, 0x12};
        QVERIFY(link->writeMemory(0x20000000, 4, word));
        QCOMPARE(readValue(*link, 0x20000000, 4), uint64_t(0x12345678));
        link->step(true);
        QVERIFY(link->isHalted());
        link->sendPacket("Z1,c,2");
        link->waitForReply(true);
        QCOMPARE(link->reply(), QByteArray("OK"));
        link->resume();
        bool justStopped = false;
        for (int i = 0; i < 300 && !link->pollStopped(justStopped); ++i)
            QTest::qWait(10);
        QVERIFY(justStopped);
    }

    void liveGdbSession()
    {
        for (const char *tool : {"gdb-multiarch", "gdbserver", "gcc"}) {
            if (testrequire::requireProgram(QLatin1String(tool)).isEmpty())
                return;
        }
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString program = dir.filePath(QStringLiteral("live"));
        QVERIFY(writeTestFile(program + QStringLiteral(".c"), liveSource));
        QProcess compile;
        compile.start(QStringLiteral("gcc"), {QStringLiteral("-g"), QStringLiteral("-O0"), QStringLiteral("-no-pie"),
                                              QStringLiteral("-static"), QStringLiteral("-o"), program,
                                              program + QStringLiteral(".c")});
        QVERIFY(compile.waitForFinished(60000));
        QVERIFY2(compile.exitCode() == 0, compile.readAllStandardError().constData());

        ChildProcess server;
        server.process.setProcessChannelMode(QProcess::MergedChannels);
        server.process.start(QStringLiteral("gdbserver"), {QStringLiteral("--once"), QStringLiteral("127.0.0.1:0"), program});
        const int port = listeningPort(server.process);
        QVERIFY2(port > 0, "gdbserver did not listen");
        QStringList arguments{QStringLiteral("-nx"), QStringLiteral("-batch"), QStringLiteral("-ex"),
                              QStringLiteral("set debug remote 1"), QStringLiteral("-ex"),
                              QStringLiteral("set debug remote-packet-max-chars unlimited"), QStringLiteral("-ex"),
                              QStringLiteral("target remote 127.0.0.1:%1").arg(port)};
        for (const QString &command : liveCommands)
            arguments << QStringLiteral("-ex") << command;
        arguments << program;
        ChildProcess gdb;
        gdb.process.start(QStringLiteral("gdb-multiarch"), arguments);
        QVERIFY(gdb.process.waitForFinished(120000));
        const QByteArray printed = gdb.process.readAllStandardOutput();
        // gdb writes its remote debugging output to the error stream.
        const QByteArray transcript = gdb.process.readAllStandardError();
        QVector<quint64> values;
        static const QRegularExpression value(QStringLiteral("^\\$\\d+ = 0x([0-9a-f]+)$"),
                                              QRegularExpression::MultilineOption);
        for (const QRegularExpressionMatch &match : value.globalMatch(QString::fromLatin1(printed)))
            values.append(match.captured(1).toULongLong(nullptr, 16));
        QVERIFY2(values.size() == 4, printed.constData());
        QCOMPARE(values[2], quint64(0x1122334455667788));
        QVERIFY(values[3] != values[0]);
        const QString transcriptFile = dir.filePath(QStringLiteral("transcript.txt"));
        QVERIFY(writeTestFile(transcriptFile, transcript));

        FakeGdbServer replayed;
        std::unique_ptr<GdbServerClientLink> link = replay(replayed, transcriptFile);
        QVERIFY(link);
        QVERIFY(link->hasTargetDescription());
        GdbServerRegisters &registers = link->registers();
        const auto rip = registers.find(QStringLiteral("rip"));
        QVERIFY(rip != registers.end());
        uint64_t pc = 0;
        QVERIFY(registers.readAll(*link));
        QVERIFY(registers.readRegister(*rip, *link, pc));
        QCOMPARE(quint64(pc), values[0]);
        QCOMPARE(quint64(readValue(*link, values[1], 8)), values[2]);
        link->step(true);
        QVERIFY(link->isHalted());
        QVERIFY(registers.readAll(*link));
        QVERIFY(registers.readRegister(*rip, *link, pc));
        QCOMPARE(quint64(pc), values[3]);
    }
};

QTEST_GUILESS_MAIN(TestGdbTranscripts)
#include "tst_gdbtranscripts.moc"
