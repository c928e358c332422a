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
// and stop replies.

#include "target/gdbserverclientlink.h"
#include "tests/target/fakegdbserver.h"

#include <QFile>
#include <QRegularExpression>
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

std::unique_ptr<GdbServerClientLink> replay(FakeGdbServer &server, const char *transcript)
{
    if (!loadTranscript(QStringLiteral(TESSARY_TEST_DATA "/") + QLatin1String(transcript), server.target))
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

} // namespace

class TestGdbTranscripts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gdbserverAmd64()
    {
        FakeGdbServer server;
        std::unique_ptr<GdbServerClientLink> link = replay(server, "gdbremote-gdbserver-amd64.txt");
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
        std::unique_ptr<GdbServerClientLink> link = replay(server, "gdbremote-qemu-mps2.txt");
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
};

QTEST_GUILESS_MAIN(TestGdbTranscripts)
#include "tst_gdbtranscripts.moc"
