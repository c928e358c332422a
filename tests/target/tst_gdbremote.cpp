// The GDB remote protocol client against a scripted server: the handshake
// and packet size, acknowledgements and "-" storms, checksum errors, memory,
// flash and register exchanges, asynchronous packets, monitor commands,
// described objects with includes, a connection cut half-way, the
// transaction log and run control.

#include "exceptiontext.h"
#include "support/hexception.h"
#include "target/gdbserverclientlink.h"
#include "tests/target/fakegdbserver.h"
#include "tests/teststop.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <memory>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

namespace {

struct ConsoleRecorder : GdbServerClientLinkHelper
{
    QByteArrayList texts;
    // The text is copied, so the recorded entry does not depend on the caller's buffer after the
    // call.
    void consoleOutput(const char *text) override { texts << QByteArray(text); }
};

// The defaults give a link without console, log or local description; a test sets just the fields
// it is about.
struct LinkOptions
{
    // Not owned by the link. The tests declare the recorder ahead of the link, so it is destroyed
    // after it.
    GdbServerClientLinkHelper *helper = nullptr;
    int accessMode = 0;
    QString logFile;
    bool ignoreChecksumErrors = false;
    QString targetXml;
};

// The constructor carries out the whole handshake, so replies and features must be set on
// server.target before this call. A handshake error leaves as an exception, which the tests turn
// into text with errorOf.
std::unique_ptr<GdbServerClientLink> connectLink(FakeGdbServer &server, const LinkOptions &options = {})
{
    // The server has to be running first, as the constructor below waits for its answers.
    server.start();
    return std::make_unique<GdbServerClientLink>(HClientSocketLink::Connected{server.clientSocket()},
                                                 options.helper, 32, 3, 3, options.ignoreChecksumErrors,
                                                 options.accessMode, options.logFile, options.targetXml);
}

} // namespace

// A test sets up the server's target, connects, makes calls and then compares the requests the
// server recorded. The server is declared before the link, so it still runs when the link's
// destructor has to stop a running target. Changes to the target after the connection go through
// withTarget.
class TestGdbRemote : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void handshake_data()
    {
        QTest::addColumn<QByteArray>("features");
        QTest::addColumn<int>("packetSize");
        QTest::addColumn<QString>("error");
        QTest::newRow("normal") << QByteArray("PacketSize=400;qXfer:memory-map:read+") << 0x400 << QString();
        // The number is hexadecimal, and 0x80 is the smallest size accepted; the next row is one
        // below it.
        QTest::newRow("smallest") << QByteArray("PacketSize=80") << 0x80 << QString();
        QTest::newRow("below 0x80") << QByteArray("PacketSize=7f") << 0 << QStringLiteral("invalid packet size");
        QTest::newRow("missing") << QByteArray("qXfer:features:read+") << 0 << QStringLiteral("invalid packet size");
        QTest::newRow("not a number") << QByteArray("PacketSize=zz") << 0 << QStringLiteral("invalid packet size");
        // The offered size is cut to 1 << 20 = 1048576 instead of being refused, and the empty
        // entries after the semicolons do no harm.
        QTest::newRow("huge is capped") << QByteArray("PacketSize=7fffffffffff;;") << (1 << 20) << QString();
        // Number parsers commonly accept a sign, so this row makes sure a negative size is refused
        // and not capped or wrapped.
        QTest::newRow("negative") << QByteArray("PacketSize=-400") << 0 << QStringLiteral("invalid packet size");
    }
    void handshake()
    {
        QFETCH(QByteArray, features);
        QFETCH(int, packetSize);
        QFETCH(QString, error);
        FakeGdbServer server;
        server.target.features = features;
        std::unique_ptr<GdbServerClientLink> link;
        // An empty error column stands for a handshake that completes.
        QCOMPARE(errorOf([&] { link = connectLink(server); }), error);
        // The constructor threw, so link is still null and nothing below could be asked of it.
        if (!error.isEmpty())
            return;
        QCOMPARE(link->packetSize(), packetSize);
        QVERIFY(!link->isAcknowledged());
        QVERIFY(link->isHalted());
        QVERIFY(link->isAlive());
        // Order matters here. Just the first four requests are compared, since the ones that
        // follow depend on the features offered.
        const QList<QByteArray> expected = {"qSupported:vContSupported+;xmlRegisters=i386", "vMustReplyEmpty", "QStartNoAckMode", "!"};
        QCOMPARE(server.requests().mid(0, 4), expected);
    }

    void featureFlags()
    {
        FakeGdbServer server;
        // The order is mixed and an unknown entry added, so flags must be found by name and
        // unknown ones passed over.
        server.target.features =
            "PacketSize=1000;qXfer:threads:read+;multiprocess+;vContSupported+;qXfer:memory-map:read+;"
            "qXfer:features:read+;unknown+";
        auto link = connectLink(server);
        QVERIFY(link->supportsThreads() && link->supportsMultiprocess() && link->supportsVCont());
        QVERIFY(link->supportsMemoryMap() && link->supportsFeatures());
        // The p0.0 form, process and thread, belongs to the multiprocess extension offered above.
        // A prefix passed to requests() selects the requests that begin with it.
        QCOMPARE(server.requests("Hg"), QList<QByteArray>{"Hgp0.0"});
    }

    void mustReplyEmpty()
    {
        FakeGdbServer server;
        // The protocol wants an empty reply to this packet, as to any unknown v packet. A server
        // that says OK cannot be relied on to reject unknown packets, and the connection is
        // refused.
        server.target.scripted["vMustReplyEmpty"] = {gdbFrame("OK")};
        QCOMPARE(errorOf([&] { connectLink(server); }), QStringLiteral("unexpected reply"));
    }

    void acknowledgedWhenRefused()
    {
        FakeGdbServer server;
        // With QStartNoAckMode refused, packets go on being acknowledged, and the memory read
        // below shows that exchanges work in that mode too.
        server.target.acceptNoAck = false;
        // Offset 0 of ram is address 0x20000000, as the read below shows.
        server.target.ram.replace(0, 4, QByteArray::fromHex("01020304"));
        auto link = connectLink(server);
        QVERIFY(link->isAcknowledged());
        unsigned char bytes[4] = {};
        QVERIFY(link->readMemory(0x20000000, 4, bytes));
        QCOMPARE(QByteArray(reinterpret_cast<char *>(bytes), 4), QByteArray::fromHex("01020304"));
    }

    void resendStorm_data()
    {
        // Number of times the server answers the packet with "-" before it takes it.
        QTest::addColumn<int>("nacks");
        QTest::addColumn<QString>("error");
        QTest::newRow("three") << 3 << QString();
        // MaxResends repeats are still allowed; the last row stands for a server that goes on far
        // beyond that, which must end in an error and not in a loop.
        QTest::newRow("at the cap") << GdbServerClientLink::MaxResends << QString();
        QTest::newRow("for ever") << 1000000 << QStringLiteral("unexpected result");
    }
    void resendStorm()
    {
        QFETCH(int, nacks);
        QFETCH(QString, error);
        FakeGdbServer server;
        server.target.nacks["vMustReplyEmpty"] = nacks;
        std::unique_ptr<GdbServerClientLink> link;
        QCOMPARE(errorOf([&] { link = connectLink(server); }), error);
        // Stopped first so that the list of requests can no longer change while it is counted.
        server.stop();
        // Refused copies are not recorded: a packet accepted after three "-" counts once, and one
        // that is never accepted counts zero times.
        QCOMPARE(server.requests("vMustReplyEmpty").size(), error.isEmpty() ? 1 : 0);
    }

    void checksumErrors_data()
    {
        QTest::addColumn<bool>("ignore");
        QTest::newRow("fails") << false;
        QTest::newRow("ignored") << true;
    }
    void checksumErrors()
    {
        QFETCH(bool, ignore);
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("remote.log"));
        FakeGdbServer server;
        // The second argument makes the frame carry a wrong checksum, one above the right one.
        server.target.scripted["m20000000,2"] = {gdbFrame("abcd", true)};
        LinkOptions options;
        options.logFile = log;
        options.ignoreChecksumErrors = ignore;
        auto link = connectLink(server, options);
        unsigned char bytes[2] = {};
        bool ok = false;
        QCOMPARE(errorOf([&] { ok = link->readMemory(0x20000000, 2, bytes); }),
                 ignore ? QString() : QStringLiteral("checksum error"));
        QCOMPARE(ok, ignore);
        // A checksum error that is not ignored ends the link, unlike a malformed or refused reply
        // in memoryRead, after which it stays alive.
        QCOMPARE(link->isAlive(), ignore);
        // The link still exists at this point, so its log lines must have reached the file without
        // waiting for the destructor.
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // "abcd" sums to 0x8a; the server sent 8b.
        QVERIFY(file.readAll().contains("read: $abcd#8b\nchecksum error: expected 8a but received 8b (38 62)\n"));
    }

    void memoryRead_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("whole") << gdbFrame("a1b2c3d4") << true << QByteArray::fromHex("a1b2c3d4");
        // An error is E with two digits. Eight digits that happen to start with E are the four
        // bytes asked for.
        QTest::newRow("upper case beginning with E") << gdbFrame("EEAB0102") << true << QByteArray::fromHex("eeab0102");
        // The character after the star gives the repeat count plus 29: a quote is 34, so five more
        // zeros follow the first, giving 000000 and then 12.
        QTest::newRow("run length") << gdbFrame("0*\"12") << true << QByteArray::fromHex("00000012");
        // A space is 32, so three more zeros make 0000, which is two bytes where four were asked
        // for.
        QTest::newRow("run length short") << gdbFrame("0* ") << false << QByteArray();
        QTest::newRow("error") << gdbFrame("E0a") << false << QByteArray();
        QTest::newRow("short") << gdbFrame("a1b2") << false << QByteArray();
        QTest::newRow("empty") << gdbFrame("") << false << QByteArray();
        QTest::newRow("not hex") << gdbFrame("a1b2c3zz") << false << QByteArray();
        // Surplus bytes are dropped; storing them would run past the four-byte buffer.
        QTest::newRow("longer keeps the count") << gdbFrame("a1b2c3d4e5") << true << QByteArray::fromHex("a1b2c3d4");
    }
    void memoryRead()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        QFETCH(QByteArray, bytes);
        FakeGdbServer server;
        server.target.scripted["m20000010,4"] = {reply};
        auto link = connectLink(server);
        unsigned char buffer[4] = {0x55, 0x55, 0x55, 0x55};
        QCOMPARE(link->readMemory(0x20000010, 4, buffer), ok);
        if (ok)
            QCOMPARE(QByteArray(reinterpret_cast<char *>(buffer), 4), bytes);
        QVERIFY(link->isAlive());
    }

    void memoryChunks()
    {
        FakeGdbServer server;
        // The smallest packet size forces both the read and the write to be split.
        server.target.features = "PacketSize=80";
        for (int i = 0; i < 200; ++i)
            server.target.ram[i] = char(i);
        auto link = connectLink(server);
        QByteArray buffer(200, '\0');
        QVERIFY(link->readMemory(0x20000000, 200, reinterpret_cast<unsigned char *>(buffer.data())));
        QCOMPARE(buffer, server.target.ram.left(200));
        // 0x80 / 2 - 4 = 60 bytes a packet.
        const QList<QByteArray> reads = {"m20000000,3c", "m2000003c,3c", "m20000078,3c", "m200000b4,14"};
        // 200 bytes become three reads of 60 (0x3c) and one of 20 (0x14), with each address
        // following on from the last: 0x20000078 + 0x3c = 0x200000b4.
        QCOMPARE(server.requests("m"), reads);
        // Writes fit beside their command also at the smallest packet size.
        QVERIFY(link->writeMemory(0x20000100, 100, reinterpret_cast<const unsigned char *>(buffer.constData())));
        // The four added characters are the leading $, the # and the two checksum digits.
        for (const QByteArray &request : server.requests("M"))
            QVERIFY2(request.size() + 4 <= 0x80, request.constData());
        QCOMPARE(server.target.ram.mid(0x100, 100), buffer.left(100));
    }

    void memoryGuards()
    {
        FakeGdbServer server;
        auto link = connectLink(server);
        // The count includes the handshake, so what follows is measured against it.
        const int before = int(server.requests().size());
        unsigned char byte = 0;
        // A read of zero bytes succeeds without a request, as the count below confirms.
        QVERIFY(link->readMemory(0x20000000, 0, &byte));
        link->setAllowMemoryAccessWhileRunning(false);
        link->resume();
        QVERIFY(!link->readMemory(0x20000000, 1, &byte));
        QVERIFY(!link->writeMemory(0x20000000, 1, &byte));
        // resume() does not wait for a reply, so the server may record it a little later. The
        // single extra request shows that both refused accesses stayed off the wire.
        QTRY_COMPARE(server.requests().size(), before + 1); // only the resume
        QCOMPARE(server.requests().last(), QByteArray("vCont;c:0"));
    }

    void memoryWrite()
    {
        FakeGdbServer server;
        // The key is the complete request with its data, so just this write is refused and the one
        // before it goes to the simulated memory.
        server.target.scripted["M20000ff0,2:abcd"] = {gdbFrame("E01")};
        auto link = connectLink(server);
        const unsigned char bytes[] = {0xde, 0xad, 0xbe, 0xef};
        QVERIFY(link->writeMemory(0x20000004, 4, bytes));
        QCOMPARE(server.requests("M"), QList<QByteArray>{"M20000004,4:deadbeef"});
        QCOMPARE(server.target.ram.mid(4, 4), QByteArray::fromHex("deadbeef"));
        const unsigned char refused[] = {0xab, 0xcd};
        QVERIFY(!link->writeMemory(0x20000ff0, 2, refused));
    }

    void flashEscapes_data()
    {
        QTest::addColumn<QByteArray>("data");
        // The sequence } followed by 0x03 is also what an escaped # looks like, so a brace left
        // bare would be read back as a different byte.
        QTest::newRow("specials") << QByteArray("a#b$c*d}e\x7d\x03");
        // The worst case: a brace needs two bytes on the wire, doubling the data.
        QTest::newRow("only braces") << QByteArray(2000, '}');
        QTest::newRow("plain") << QByteArray(2000, 'x');
    }
    void flashEscapes()
    {
        QFETCH(QByteArray, data);
        FakeGdbServer server;
        auto link = connectLink(server);
        QVERIFY(link->flashWrite(0x8000, uint32_t(data.size()), reinterpret_cast<const unsigned char *>(data.constData())));
        QByteArray written;
        // The pieces must follow one another without gap or overlap, which the running address
        // checks while the bytes are joined.
        uint64_t expectedAddress = 0x8000;
        for (const auto &[address, bytes] : server.target.flashWrites) {
            QCOMPARE(address, expectedAddress);
            expectedAddress += uint64_t(bytes.size());
            written += bytes;
        }
        QCOMPARE(written, data);
        QCOMPARE(server.target.refused, QList<QByteArray>{});
        for (const QByteArray &request : server.requests("vFlashWrite:"))
            QVERIFY(request.size() <= 0x400);
        // The escaped braces go as many to a packet as plain bytes do.
        if (data.size() == 2000)
            QCOMPARE(server.target.flashWrites.first().second.size(), 0x400 / 2 - 64);
        // An escaped byte is sent as } and the byte xor 0x20, so 0x7d becomes 0x5d, the character
        // ]. The first packet carries 0x400 / 2 - 64 = 448 data bytes, which take 896 when
        // escaped.
        if (data.startsWith('}'))
            QVERIFY(server.requests("vFlashWrite:").first().endsWith("}]}]"));
    }

    // The scripted server takes binary data only as a strict stub does, so
    // that a client which stopped escaping a byte fails the test above.
    void serverRefusesUnescapedData_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("written");
        const QByteArray refused = "+" + gdbFrame("E01");
        // Decoded with xor 0x20, 0x03 is #, 0x04 is $, ] is } and 0x0a is *.
        QTest::newRow("escaped") << QByteArray("a}\x03}\x04}]}\x0a") << "+" + gdbFrame("OK")
                                 << QByteArray("a#$}*");
        // A bare star leaves the packet itself intact, so the server acknowledges it and then
        // answers with an error.
        QTest::newRow("run-length mark") << QByteArray("a*b") << refused << QByteArray();
        QTest::newRow("escape with nothing after it") << QByteArray("ab}") << refused << QByteArray();
        // A bare $ or # upsets the framing itself, so the answer is a plain "-" without a reply
        // packet.
        QTest::newRow("packet start") << QByteArray("a$b") << QByteArray("-") << QByteArray();
        QTest::newRow("packet end") << QByteArray("a#b") << QByteArray("-") << QByteArray();
    }
    void serverRefusesUnescapedData()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, written);
        FakeGdbServer server;
        server.start();
        const QByteArray frame = gdbFrame("vFlashWrite:8000:" + data);
        // The frame is written straight to the socket, because the client link would have escaped
        // the data.
        QCOMPARE(::write(server.clientSocket(), frame.constData(), size_t(frame.size())), ssize_t(frame.size()));
        QByteArray answer;
        QElapsedTimer timer;
        timer.start();
        // The answer may arrive in pieces, so reading goes on until its length is reached or five
        // seconds have passed.
        while (answer.size() < reply.size() && timer.elapsed() < 5000) {
            pollfd wait{server.clientSocket(), POLLIN, 0};
            char buffer[64];
            // The poll keeps read from blocking, so the five-second limit is looked at again after
            // at most 50 ms without data.
            const ssize_t got = ::poll(&wait, 1, 50) > 0 ? ::read(server.clientSocket(), buffer, sizeof buffer) : 0;
            if (got > 0)
                answer.append(buffer, got);
        }
        QCOMPARE(answer, reply);
        // After the stop the target is no longer in use by the server, and its lists can be read
        // directly.
        server.stop();
        QCOMPARE(server.target.refused.isEmpty(), !written.isEmpty());
        // For a refused packet the list is empty, and value(0) then gives a default pair with
        // empty bytes, matching the column.
        QCOMPARE(server.target.flashWrites.value(0).second, written);
    }

    void flashErase_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << gdbFrame("OK") << true;
        QTest::newRow("error") << gdbFrame("E03") << false;
        // An empty reply is how a stub says it does not know the packet, and that counts as a
        // failed erase.
        QTest::newRow("unknown packet") << gdbFrame("") << false;
    }
    void flashErase()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        FakeGdbServer server;
        // Address and length are sent as eight hexadecimal digits with leading zeros, unlike the
        // unpadded numbers of the m and M packets.
        server.target.scripted["vFlashErase:00008000,00000400"] = {reply};
        auto link = connectLink(server);
        QCOMPARE(link->flashErase(0x8000, 0x400), ok);
    }

    void flashNeedsMemoryMap()
    {
        FakeGdbServer server;
        // Without qXfer:memory-map:read+ the three flash calls must fail on their own, before
        // anything is sent.
        server.target.features = "PacketSize=400";
        auto link = connectLink(server);
        const unsigned char byte = 1;
        QVERIFY(!link->flashErase(0, 4));
        QVERIFY(!link->flashWrite(0, 1, &byte));
        QVERIFY(!link->flashDone());
        QVERIFY(server.requests("vFlash").isEmpty());
    }

    void registerReplies_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        // The number of bytes expected, or -1 for failure. readGeneralRegisters returns this
        // number itself, while readRegister reports just whether it succeeded.
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("bytes");
        // The bytes are stored in the order received and are not turned into a number.
        QTest::newRow("p value") << QByteArray("p3") << gdbFrame("78563412") << 4 << QByteArray::fromHex("78563412");
        QTest::newRow("p E01") << QByteArray("p3") << gdbFrame("E01") << -1 << QByteArray();
        QTest::newRow("p E02") << QByteArray("p3") << gdbFrame("E02") << -1 << QByteArray();
        QTest::newRow("p empty") << QByteArray("p3") << gdbFrame("") << -1 << QByteArray();
        // The reply expands to six f, three bytes, but two were asked for, so the third is
        // dropped.
        QTest::newRow("p run length") << QByteArray("p3") << gdbFrame("f*\"") << 2 << QByteArray::fromHex("ffff");
        QTest::newRow("g run length") << QByteArray("g") << gdbFrame("0* ") << 2 << QByteArray::fromHex("0000");
        QTest::newRow("g upper case") << QByteArray("g") << gdbFrame("ABCD") << 2 << QByteArray::fromHex("abcd");
        QTest::newRow("g E01") << QByteArray("g") << gdbFrame("E01") << -1 << QByteArray();
        QTest::newRow("g empty") << QByteArray("g") << gdbFrame("") << -1 << QByteArray();
        // A run at the very start has no character to repeat. The star and its count are skipped,
        // and the remaining 12 gives one byte where two were asked for.
        QTest::newRow("g star first") << QByteArray("g") << gdbFrame("*\"12") << 1 << QByteArray::fromHex("12");
    }
    void registerReplies()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        QFETCH(int, result);
        QFETCH(QByteArray, bytes);
        FakeGdbServer server;
        server.target.scripted[request] = {reply};
        auto link = connectLink(server);
        unsigned char buffer[8] = {};
        if (request == "g") {
            QCOMPARE(link->readGeneralRegisters(buffer, 2), result);
        } else {
            // Rows that fail have no size of their own and ask for four bytes.
            const int size = result > 0 ? result : 4;
            QCOMPARE(link->readRegister(3, buffer, size), result > 0);
        }
        if (result > 0)
            QCOMPARE(QByteArray(reinterpret_cast<char *>(buffer), int(bytes.size())), bytes);
    }

    void registerWrites()
    {
        FakeGdbServer server;
        server.target.scripted["P5=0102"] = {gdbFrame("E01")};
        auto link = connectLink(server);
        const unsigned char bytes[] = {0x11, 0x22, 0x33, 0x44};
        QVERIFY(link->writeRegister(0x1c, bytes, 4));
        const unsigned char refused[] = {1, 2};
        QVERIFY(!link->writeRegister(5, refused, 2));
        // Two of the four bytes are passed on, and the result is that count and not a bool.
        QCOMPARE(link->writeGeneralRegisters(bytes, 2), 2);
        // The register number is hexadecimal without leading zeros.
        QCOMPARE(server.requests("P"), (QList<QByteArray>{"P1c=11223344", "P5=0102"}));
        QCOMPARE(server.requests("G"), QList<QByteArray>{"G1122"});
    }

    void asynchronousPackets()
    {
        ConsoleRecorder console;
        FakeGdbServer server;
        // Six packets that are not the answer come before it: a stop, console text, an exit, an
        // empty O, an N and a file request. The read must step over them and take beef as its
        // data.
        server.target.scripted["m20000000,2"] = {gdbFrame("T05thread:01;") + gdbFrame("O" + gdbHex("hello\n"))
                                                 + gdbFrame("W00") + gdbFrame("O") + gdbFrame("N")
                                                 + gdbFrame("Fwrite,1,2,3") + gdbFrame("beef")};
        LinkOptions options;
        options.helper = &console;
        auto link = connectLink(server, options);
        unsigned char bytes[2] = {};
        QVERIFY(link->readMemory(0x20000000, 2, bytes));
        QCOMPARE(bytes[0], 0xbe);
        QCOMPARE(bytes[1], 0xef);
        // The stop that arrived in the middle of the read is not lost but remembered.
        QVERIFY(link->stopReplySeen());
        // The empty O packet adds no entry, so one text is expected and not two.
        QCOMPARE(console.texts, QByteArrayList{"hello\n"});
    }

    void replyClassification_data()
    {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<bool>("isReply");
        QTest::newRow("OK") << QByteArray("OK") << true;
        QTest::newRow("E01") << QByteArray("E01") << true;
        QTest::newRow("empty") << QByteArray("") << true;
        // The hexadecimal digits of a stop reply are lower case, so an upper-case one makes this
        // ordinary data.
        QTest::newRow("S upper case") << QByteArray("S0A") << true;
        // A stop reply needs two digits after the letter; with one it counts as an answer.
        QTest::newRow("T short") << QByteArray("T0") << true;
        QTest::newRow("X hex") << QByteArray("X09") << false;
        QTest::newRow("w hex") << QByteArray("w01;2a") << false;
        // The letter alone does not decide: W, N and F count as asynchronous just when the rest
        // has the form that belongs to them.
        QTest::newRow("W text") << QByteArray("Wzz") << true;
        QTest::newRow("N text") << QByteArray("Nx") << true;
        // Register or memory data may begin with F, so it must not be mistaken for a file request
        // such as Fwrite.
        QTest::newRow("F upper hex data") << QByteArray("FF00") << true;
        QTest::newRow("S stop") << QByteArray("S05") << false;
    }
    void replyClassification()
    {
        QFETCH(QByteArray, packet);
        QFETCH(bool, isReply);
        FakeGdbServer server;
        // OK follows directly behind the packet, so if the first is asynchronous the next wait has
        // a real answer to find.
        server.target.scripted["qAsk"] = {gdbFrame(packet) + gdbFrame("OK")};
        auto link = connectLink(server);
        link->sendPacket("qAsk");
        // An asynchronous packet gives 0 although its text can be read from reply(). The empty
        // reply also has length 0, so for that row the number cannot tell the two apart.
        QCOMPARE(link->waitForReply(false), isReply ? int(packet.size()) : 0);
        QCOMPARE(link->reply(), packet);
        if (!isReply) {
            QCOMPARE(link->waitForReply(false), 2);
            QCOMPARE(link->reply(), QByteArray("OK"));
        }
    }

    void monitorCommand()
    {
        ConsoleRecorder console;
        FakeGdbServer server;
        LinkOptions options;
        options.helper = &console;
        auto link = connectLink(server, options);
        QCOMPARE(link->remoteCommand(QStringLiteral("reset halt")), 2);
        // The command text goes out as two hexadecimal digits a character: r is 72, e is 65 and
        // the space is 20.
        QCOMPARE(server.requests("qRcmd"), QList<QByteArray>{"qRcmd,72657365742068616c74"});
        QCOMPARE(console.texts, QByteArrayList{"monitor: reset halt\n"});
        // 512 characters need 1024 digits, which fill the packet of 0x400 before the qRcmd prefix
        // is counted, so the call fails instead of cutting the command.
        QCOMPARE(errorOf([&] { link->remoteCommand(QString(0x400 / 2, QLatin1Char('x'))); }),
                 QStringLiteral("remote command too long"));
    }

    void includes()
    {
        FakeGdbServer server;
        // The includes cover one without href, one the server does not have and one that names the
        // file itself; a.xml and b.xml below include each other. None of these may fail the
        // connection or start an endless loop.
        server.target.objects["features:target.xml"] =
            "<target><xi:include href=\"a.xml\"/><xi:include/><xi:include href=\"missing.xml\"/>"
            "<xi:include href=\"target.xml\"/></target>";
        server.target.objects["features:a.xml"] =
            "<feature name=\"a\"><reg name=\"R0\" bitsize=\"32\"/><xi:include href=\"b.xml\"/></feature>";
        server.target.objects["features:b.xml"] =
            "<feature name=\"b\"><reg name=\"r1\"/><xi:include href=\"a.xml\"/></feature>";
        auto link = connectLink(server);
        // r0 would appear twice if a.xml were taken again through b.xml.
        QCOMPARE(int(link->registers().size()), 2);
        // The description says R0: register names are turned into lower case.
        QCOMPARE(link->registers()[0].name(), QStringLiteral("r0"));
        QCOMPARE(link->registers()[1].name(), QStringLiteral("r1"));
        QVERIFY(link->hasTargetDescription());
        QCOMPARE(server.requests("qXfer:features").size(), 4); // target, a, missing, b
    }

    void localTargetDescription_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("registers");
        QTest::addColumn<QString>("error");
        QTest::newRow("replaces the server's")
            << QByteArray("<target><reg name=\"a\"/><reg name=\"b\"/><xi:include href=\"x.xml\"/></target>") << 2
            << QString();
        QTest::newRow("does not parse") << QByteArray("<target>\n<reg name=\"a\">\n</target>") << 0
                                        << QStringLiteral("$FILE: Opening and ending tag mismatch. line: 3 column: 9");
        QTest::newRow("missing") << QByteArray("<none>") << 0 << QStringLiteral("Cannot open $FILE for reading");
    }
    void localTargetDescription()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, registers);
        QFETCH(QString, error);
        QTemporaryDir dir;
        LinkOptions options;
        options.targetXml = dir.filePath(QStringLiteral("target.xml"));
        // The directory has a new name on each run, so the path is put into the expected text
        // here.
        error.replace(QStringLiteral("$FILE"), options.targetXml);
        if (content != "<none>") {
            QFile file(options.targetXml);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
            file.close();
        }
        FakeGdbServer server;
        // This description has one register, so using it by mistake would not give the two that
        // the first row expects.
        server.target.objects["features:target.xml"] = "<target><reg name=\"server\"/></target>";
        std::unique_ptr<GdbServerClientLink> link;
        QCOMPARE(errorOf([&] { link = connectLink(server, options); }), error);
        if (link)
            QCOMPARE(int(link->registers().size()), registers);
        // The local file is used as it is: no transfer, no includes.
        QVERIFY(server.requests("qXfer:features").isEmpty());
    }

    void includeBudget()
    {
        FakeGdbServer server;
        // Every annex includes two further ones: the tree is cut by the limits.
        for (int i = 0; i < 400; ++i) {
            // Annex i includes 2i + 1 and 2i + 2, a binary tree without repeats: 0 leads to 1 and
            // 2, 1 to 3 and 4. Remembering the names already seen does not shorten it, so just a
            // limit can.
            server.target.objects["features:" + QByteArray::number(i) + ".xml"] =
                "<feature><reg name=\"r" + QByteArray::number(i) + "\"/><xi:include href=\""
                + QByteArray::number(2 * i + 1) + ".xml\"/><xi:include href=\"" + QByteArray::number(2 * i + 2)
                + ".xml\"/></feature>";
        }
        server.target.objects["features:target.xml"] = "<target><xi:include href=\"0.xml\"/></target>";
        auto link = connectLink(server);
        // The extra one is the request for target.xml itself.
        QVERIFY(server.requests("qXfer:features").size() <= GdbServerClientLink::MaxIncludes + 1);
        // Reaching the limit ends the fetching but keeps the registers found so far.
        QVERIFY(!link->registers().empty());
    }

    void objectTransfer()
    {
        FakeGdbServer server;
        // The small packet forces the map to be fetched in several pieces, which must be joined
        // before they can be parsed.
        server.target.features = "PacketSize=80;qXfer:memory-map:read+";
        QByteArray map = "<memory-map>";
        for (int i = 0; i < 8; ++i)
            map += "<memory type=\"ram\" start=\"0x" + QByteArray::number(0x1000 * i, 16) + "\" length=\"0x100\"/>";
        map += "</memory-map>";
        server.target.objects["memory-map:"] = map;
        // The letter m announces that more data follows, yet none comes with it. A client that
        // trusted the letter alone would ask for the same offset for ever.
        server.target.scripted["qXfer:none:read::0,7e"] = {gdbFrame("m")};
        auto link = connectLink(server);
        QCOMPARE(int(link->memoryRegions().size()), 8);
        QVERIFY(server.requests("qXfer:memory-map").size() > 2);
        QCOMPARE(server.requests("qXfer:memory-map").first(), QByteArray("qXfer:memory-map:read::0,7e"));
        // An empty "m" makes no progress: the transfer ends.
        QCOMPARE(link->readObject("none", ""), QByteArray());
    }

    void connectionCut()
    {
        FakeGdbServer server;
        auto link = connectLink(server);
        // The server is already running, so its target is changed through withTarget. The reply to
        // the read below has twelve characters, $ with eight digits, # and two more, and is cut
        // off inside.
        server.withTarget([](FakeGdbTarget &target) { target.closeAfterBytes = 4; });
        unsigned char bytes[4] = {};
        // The first failure carries the message of the socket layer; calls that need the dead link
        // afterwards report it as lost.
        QCOMPARE(errorOf([&] { link->readMemory(0x20000000, 4, bytes); }),
                 QStringLiteral("HSocketLink read connection closed"));
        QVERIFY(!link->isAlive());
        const QString lost = QStringLiteral("connection to GDB server lost");
        QCOMPARE(errorOf([&] { link->waitForReply(true); }), lost);
        QCOMPARE(errorOf([&] { link->step(true); }), lost);
        // interrupt() does nothing on a halted link, so the state is changed to make it reach the
        // dead connection.
        link->setHalted(false);
        QCOMPARE(errorOf([&] { link->interrupt(true); }), lost);
        // Receiving and polling do not throw on a dead link: they return 0 and false, and
        // justStopped is cleared.
        QCOMPARE(link->receivePacket(nullptr, 0), 0);
        bool justStopped = true;
        QVERIFY(!link->pollStopped(justStopped));
        QVERIFY(!justStopped);
    }

    void transactionLog()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("remote.log"));
        FakeGdbServer server;
        // The length is passed because the data is binary. In the log the unprintable byte appears
        // as [01], while the printable ~ stays as it is.
        server.target.scripted["qBin"] = {gdbFrame(QByteArray("a\x01~", 3))};
        LinkOptions options;
        options.logFile = log;
        auto link = connectLink(server, options);
        link->sendPacket("qBin");
        link->waitForReply(true);
        link->resume();
        link->interrupt(true);
        // Destroying the link closes the log, so the text read below is complete.
        link.reset();
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("write: $qSupported:vContSupported+;xmlRegisters=i386#f7\nread: $PacketSize=400;"));
        QVERIFY(text.contains("write: $qBin#"));
        QVERIFY(text.contains("read: $a[01]~#"));
        QVERIFY(text.contains("write: $vCont;c:0#"));
        // The interrupt is a bare byte without $ and checksum, so it is logged in brackets. The
        // checksum of S02 is 0x53 + 0x30 + 0x32 = 0xb5.
        QVERIFY(text.contains("write: [0x03]\nread: $S02#b5\n"));
    }

    // A link destroyed while the target runs stops it and logs that
    // exchange before its log file is closed (its members go log file
    // first, the socket of its base last).
    void destroyedWhileRunningWithLog()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("remote.log"));
        FakeGdbServer server;
        LinkOptions options;
        options.logFile = log;
        auto link = connectLink(server, options);
        link->resume();
        QVERIFY(!link->isHalted());
        // The target is running, so the destructor itself has to send the interrupt and take the
        // stop reply.
        link.reset();
        QVERIFY(server.requests().contains("\x03"));
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("write: $vCont;c:0#"));
        // endsWith also shows that nothing is logged after the stop reply. On failure the last 80
        // bytes of the log are printed.
        QVERIFY2(text.endsWith("write: [0x03]\nread: $S02#b5\n"), text.right(80).constData());
    }

    void runControl()
    {
        FakeGdbServer server;
        // Without vContSupported+ the plain s and c packets are used in place of vCont.
        server.target.features = "PacketSize=400";
        auto link = connectLink(server);
        link->interrupt(true); // halted: nothing goes out
        QVERIFY(!server.requests().contains("\x03"));
        // The call waits for the stop reply, so the link is halted again when it returns.
        link->step(true);
        QVERIFY(link->isHalted());
        QCOMPARE(server.requests().last(), QByteArray("s"));
        link->resume();
        QVERIFY(!link->isHalted());
        // resume() returns without waiting, so the request is polled for.
        QTRY_COMPARE(server.requests().last(), QByteArray("c"));
        link->interrupt(true);
        QVERIFY(link->isHalted());
        // The stop that interrupt() itself waited for does not count as seen, unlike the one that
        // broke into a read in asynchronousPackets.
        QVERIFY(!link->stopReplySeen());
    }

    void pollStopped()
    {
        FakeGdbServer server;
        // The console packet comes before the stop and must not be taken for it.
        server.target.scripted["vCont;c:0"] = {gdbFrame("O" + gdbHex("out")) + gdbFrame("T05")};
        auto link = connectLink(server);
        link->resume();
        bool justStopped = false;
        QElapsedTimer timer;
        timer.start();
        // The time limit keeps a stop that is never noticed from hanging the test; the check below
        // then fails instead.
        while (!link->pollStopped(justStopped) && timer.elapsed() < 3000)
            QTest::qWait(10);
        QVERIFY(justStopped);
        QVERIFY(link->isHalted());
        // The target is still halted, so the result stays true, but justStopped marks the change
        // and is true for one call alone.
        QVERIFY(link->pollStopped(justStopped));
        QVERIFY(!justStopped);
    }

    void destructorBounded()
    {
        FakeGdbServer server;
        // The interrupt is answered with no bytes at all, so the destructor has to give up waiting
        // for the stop reply.
        server.target.scripted["\x03"] = {QByteArray()}; // never stops
        auto link = connectLink(server);
        link->resume();
        QElapsedTimer timer;
        timer.start();
        link.reset();
        QVERIFY(timer.elapsed() < 4000);
        QVERIFY(server.requests().contains("\x03"));
    }

    // A server that opens a reply and never closes it: endless bytes, or
    // bytes so slow that no single read times out. Either ends the link
    // with an error instead of holding the client.
    void endlessReply_data()
    {
        QTest::addColumn<int>("pauseMilliseconds");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("withinMilliseconds");
        // The limit of 65536 bytes is reached after sixteen chunks of 4096. The allowed time is
        // below the 1 s of the other row, so it must be the length that ends this one.
        QTest::newRow("endless bytes") << 0 << "GDB server packet longer than 65536 bytes" << 1000;
        // A byte every 50 ms keeps each single read supplied, so just a deadline for the whole
        // reply can end this.
        QTest::newRow("trickled bytes") << 50 << "GDB server did not answer within 1 s" << 1900;
    }

    void endlessReply()
    {
        QFETCH(int, pauseMilliseconds);
        QFETCH(QString, error);
        QFETCH(int, withinMilliseconds);
        int ends[2];
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        const int server = ends[1];
        // Shared by the test and the sender thread, hence atomic.
        std::atomic<bool> stop{false};
        std::thread sender([&] {
            char request[256];
            (void)::read(server, request, sizeof request);
            const QByteArray chunk(pauseMilliseconds ? 1 : 4096, 'a');
            // Acknowledges the request and opens a packet; no # follows, so it stays open.
            // MSG_NOSIGNAL turns a write to a closed client into a failed send, which ends the
            // loop.
            bool open = ::send(server, "+$", 2, MSG_NOSIGNAL) == 2;
            while (open && !stop) {
                open = ::send(server, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL) == chunk.size();
                if (pauseMilliseconds)
                    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMilliseconds));
            }
        });
        QElapsedTimer timer;
        timer.start();
        // The failure comes during the handshake, so the exception leaves the constructor itself.
        const QString text = errorOf([&] {
            GdbServerClientLink link(HClientSocketLink::Connected{ends[0]}, nullptr, 32, 1, 1, false, 0, QString(),
                                     QString());
        });
        // Read before the join, so the time the sender takes to finish is not counted.
        const qint64 elapsed = timer.elapsed();
        stop = true;
        // The join precedes the comparisons because a failing one returns at once, and destroying
        // a thread that is still joinable ends the program. The socket is closed after it, when
        // the sender no longer uses it.
        sender.join();
        ::close(server);
        QCOMPARE(text, error);
        QVERIFY2(elapsed < withinMilliseconds, qPrintable(QString::number(elapsed)));
    }

    // A server that stops answering: the stop token ends the wait long
    // before the receive time-out, and the link is dead afterwards.
    void cancelledWait()
    {
        // The fake server answers once the test lets go of it, into the
        // socket the cancelled link has shut: its write must not end the test.
        const auto previous = std::signal(SIGPIPE, SIG_IGN);
        // Declared before the server, so SIGPIPE is still ignored while the server is destroyed.
        // As a guard it also restores the handler when a failing check returns early.
        const auto restoreSignal = qScopeGuard([previous] { std::signal(SIGPIPE, previous); });
        FakeGdbServer server;
        auto link = connectLink(server);
        TestStop stop(true, QStringLiteral("the GDB link"));
        // Set after the handshake, so the cancellation hits the read and not the connection.
        link->setCancellation(stop.token);
        QElapsedTimer timer;
        timer.start();
        unsigned char bytes[4] = {};
        // Filled inside the lambda but compared outside it, since a failing QCOMPARE in the lambda
        // would return from the lambda alone and let the test go on.
        QString error;
        // The server cannot answer while the test holds its target.
        server.withTarget([&](FakeGdbTarget &) { error = errorOf([&] { link->readMemory(0x20000000, 4, bytes); }); });
        stop.join();
        QCOMPARE(error, QStringLiteral("the GDB link was cancelled"));
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!link->isAlive());
        // The cancellation is reported once; after that the link behaves like any other lost
        // connection.
        QCOMPARE(errorOf([&] { link->waitForReply(true); }), QStringLiteral("connection to GDB server lost"));
    }
};

// The generated main also takes a test and row on the command line, for example
// "handshake:smallest", to run one case alone.
QTEST_GUILESS_MAIN(TestGdbRemote)
#include "tst_gdbremote.moc"
