// Memory maps and target descriptions of a GDB server, and the register
// cache over the general-register and single-register packets in each
// access mode.

#include "target/gdbserverclientlink.h"
#include "target/gdbserverregisters.h"
#include "tests/target/fakegdbserver.h"

#include <QDomDocument>
#include <QTest>

#include <memory>

namespace {

// The result of setContent() is not looked at, so empty or malformed text still yields a document.
// The parsers under test are handed that document as it is and have to produce an empty result
// from it.
QDomDocument document(const QByteArray &text)
{
    QDomDocument parsed;
    parsed.setContent(text);
    return parsed;
}

// "kind start length blocksize" per region.
QStringList describe(const GdbServerMemoryRegions &regions)
{
    // Everything but the kind is printed in hex without a prefix, so a flash region at 0x8000000
    // of 0x20000 bytes with 0x800 byte blocks reads "2 8000000 20000 800".
    QStringList lines;
    for (const GdbServerMemoryRegion &region : regions) {
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(region.kind())
                     .arg(region.start(), 0, 16)
                     .arg(region.length(), 0, 16)
                     .arg(region.blockSize(), 0, 16);
    }
    return lines;
}

// "name number bits offset" per register.
QStringList describe(const GdbServerRegisters &registers)
{
    QStringList lines;
    // All numbers are decimal here, unlike in the region lines.
    for (const GdbServerRegister &reg : registers)
        lines << QStringLiteral("%1 %2 %3 %4").arg(reg.name()).arg(reg.number()).arg(reg.bitSize()).arg(reg.offset());
    return lines;
}

// The server is started before its client socket is taken. Tests fill in server.target before
// calling this, and the one change made afterwards goes through withTarget(). The server is
// declared before the link in each test, so the link is destroyed first.
std::unique_ptr<GdbServerClientLink> connectLink(FakeGdbServer &server, int accessMode)
{
    server.start();
    return std::make_unique<GdbServerClientLink>(HClientSocketLink::Connected{server.clientSocket()}, nullptr, 32,
                                                 3, 3, false, accessMode, QString(), QString());
}

// Four 32-bit registers r0-r3 and a 16-bit one, numbered 0-4.
const QByteArray fourRegisters = "<target><feature name=\"core\">"
                                 "<reg name=\"r0\" bitsize=\"32\"/><reg name=\"r1\" bitsize=\"32\"/>"
                                 "<reg name=\"r2\" bitsize=\"32\"/><reg name=\"r3\" bitsize=\"32\"/>"
                                 "<reg name=\"h\" bitsize=\"16\"/></feature></target>";

} // namespace

// The map and description tests only parse XML. The others connect a link in one access mode, call
// readAll() and then check both the values and the packets the server saw, because the modes
// differ mainly in which packets they may send.
class TestGdbServerRegisters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void memoryMap_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("regions");
        // The kinds are 2 for flash, 1 for RAM and 0 for anything else, which is where "rom" ends
        // up. Regions keep the order of the map.
        QTest::newRow("ram flash rom")
            << QByteArray("<memory-map><memory type=\"flash\" start=\"0x8000000\" length=\"0x20000\">"
                          "<property name=\"blocksize\">0x800</property></memory>"
                          "<memory type=\"ram\" start=\"0x20000000\" length=\"0x5000\"/>"
                          "<memory type=\"rom\" start=\"0x1fff0000\" length=\"0x7800\"/></memory-map>")
            << QStringList{"2 8000000 20000 800", "1 20000000 5000 0", "0 1fff0000 7800 0"};
        // The length 400 has no 0x prefix and still comes back as hex 400, so map numbers are read
        // as hex either way. A missing block size is kept as 0.
        QTest::newRow("flash without block size")
            << QByteArray("<memory-map><memory type=\"flash\" start=\"0\" length=\"400\"/></memory-map>")
            << QStringList{"2 0 400 0"};
        // The property named "other" is passed over, and the second blocksize replaces the 100 of
        // the first.
        QTest::newRow("last block size wins")
            << QByteArray("<memory-map><memory type=\"flash\" start=\"0\" length=\"1000\">"
                          "<property name=\"blocksize\">100</property><property name=\"other\">7</property>"
                          "<property name=\"blocksize\">200</property></memory></memory-map>")
            << QStringList{"2 0 1000 200"};
        // Type names are case-sensitive, so "RAM" gives kind 0. "zz" is no number and 0x1ffffffff
        // needs 33 bits; both become 0, and the length is not cut down to 0xffffffff. The region
        // itself stays in the list.
        QTest::newRow("unreadable numbers")
            << QByteArray("<memory-map><memory type=\"RAM\" start=\"zz\" length=\"0x1ffffffff\"/></memory-map>")
            << QStringList{"0 0 0 0"};
        QTest::newRow("block size only for flash")
            << QByteArray("<memory-map><memory type=\"ram\" start=\"10\" length=\"10\">"
                          "<property name=\"blocksize\">4</property></memory></memory-map>")
            << QStringList{"1 10 10 0"};
        QTest::newRow("not a map") << QByteArray("<<<") << QStringList();
    }
    void memoryMap()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QStringList, regions);
        GdbServerMemoryRegions parsed;
        parseMemoryMap(document(xml), parsed);
        QCOMPARE(describe(parsed), regions);
    }

    void regionLookup()
    {
        // The regions cover 0x1000-0x1fff, 0xfffff000-0xffffffff and 0x1800-0x27ff. The first and
        // the last overlap from 0x1800 to 0x1fff, and the middle one ends exactly at the 32-bit
        // limit.
        GdbServerMemoryRegions regions;
        parseMemoryMap(document("<memory-map><memory type=\"flash\" start=\"0x1000\" length=\"0x1000\"/>"
                                "<memory type=\"ram\" start=\"0xfffff000\" length=\"0x1000\"/>"
                                "<memory type=\"ram\" start=\"0x1800\" length=\"0x1000\"/></memory-map>"),
                       regions);
        QCOMPARE(regionKindAt(regions, 0xfff), int(GdbServerMemoryRegion::Other));
        QCOMPARE(regionKindAt(regions, 0x1000), int(GdbServerMemoryRegion::Flash));
        QCOMPARE(regionKindAt(regions, 0x1fff), int(GdbServerMemoryRegion::Flash)); // the first that holds it
        // The flash region has ended here, so the overlapping RAM region, which runs to 0x27ff,
        // answers.
        QCOMPARE(regionKindAt(regions, 0x2000), int(GdbServerMemoryRegion::Ram));
        // Start plus length is 0x100000000, which does not fit in 32 bits. An end computed in 32
        // bits would wrap to 0 and lose this last byte.
        QCOMPARE(regionKindAt(regions, 0xffffffff), int(GdbServerMemoryRegion::Ram));
        QCOMPARE(regionKindAt(regions, 0x100000000ull), int(GdbServerMemoryRegion::Other));
        // 0x3000 lies in no region: regionAt() gives null where regionKindAt() would give Other.
        QVERIFY(!regionAt(regions, 0x3000));
    }

    void targetDescription_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("registers");
        QTest::addColumn<int>("generalSize");
        // Names are stored in lower case, so "R0" becomes "r0". Without regnum the numbers count
        // up from 0, and each 32-bit register moves the offset on by 4, which gives a general size
        // of 12.
        QTest::newRow("numbered in order")
            << QByteArray("<target><reg name=\"R0\" bitsize=\"32\"/><reg name=\"r1\" bitsize=\"32\"/>"
                          "<reg name=\"pc\" bitsize=\"32\" type=\"code_ptr\" group=\"general\"/></target>")
            << QStringList{"r0 0 32 0", "r1 1 32 4", "pc 2 32 8"} << 12;
        // A valid regnum sets the number from which the next registers count on: 64, then 65. "-1"
        // and "x" are ignored, so c and d get 66 and 67. The offsets add up 8, 1, 4 and 2 bytes to
        // 15, with c taking the default of 32 bits.
        QTest::newRow("regnum and the next")
            << QByteArray("<target><reg name=\"a\" regnum=\"64\" bitsize=\"64\"/><reg name=\"b\" bitsize=\"8\"/>"
                          "<reg name=\"c\" regnum=\"-1\"/><reg name=\"d\" regnum=\"x\" bitsize=\"16\"/></target>")
            << QStringList{"a 64 64 0", "b 65 8 8", "c 66 32 9", "d 67 16 13"} << 15;
        // Text, zero, a negative and a far too large size all fall back to 32 bits, which makes 16
        // bytes for a to d. 4096 bits are still accepted and add 512 bytes.
        QTest::newRow("bad sizes take the default")
            << QByteArray("<target><reg name=\"a\" bitsize=\"abc\"/><reg name=\"b\" bitsize=\"0\"/>"
                          "<reg name=\"c\" bitsize=\"-8\"/><reg name=\"d\" bitsize=\"99999999\"/>"
                          "<reg name=\"e\" bitsize=\"4096\"/></target>")
            << QStringList{"a 0 32 0", "b 1 32 4", "c 2 32 8", "d 3 32 12", "e 4 4096 16"} << 16 + 512;
        // Only whole bytes count: 1 bit divided by 8 gives 0 bytes, so g starts at the same offset
        // 0 as f.
        QTest::newRow("small registers take no bytes")
            << QByteArray("<target><reg name=\"f\" bitsize=\"1\"/><reg name=\"g\" bitsize=\"32\"/></target>")
            << QStringList{"f 0 1 0", "g 1 32 0"} << 4;
        // A skipped entry uses up no number and no bytes, and the regnum of 9 on the empty name
        // has no effect on x.
        QTest::newRow("nameless skipped")
            << QByteArray("<target><reg bitsize=\"32\"/><reg name=\"\" regnum=\"9\"/><reg name=\"x\"/></target>")
            << QStringList{"x 0 32 0"} << 4;
        // 99999999999 does not fit in 32 bits and is ignored, so a is numbered 0. 16777215 is
        // accepted, and c follows it with 16777216.
        QTest::newRow("huge register number")
            << QByteArray("<target><reg name=\"a\" regnum=\"99999999999\"/><reg name=\"b\" regnum=\"16777215\"/>"
                          "<reg name=\"c\"/></target>")
            << QStringList{"a 0 32 0", "b 16777215 32 4", "c 16777216 32 8"} << 12;
        QTest::newRow("no description") << QByteArray() << QStringList() << 0;
    }
    void targetDescription()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QStringList, registers);
        QFETCH(int, generalSize);
        GdbServerRegisters parsed(GdbServerRegisters::GeneralAndIndividual);
        // 32 is the default size in bits for registers whose bitsize is missing or unusable.
        parsed.parseTargetDescription(document(xml), 32);
        QCOMPARE(describe(parsed), registers);
        QCOMPARE(parsed.generalSize(), generalSize);
    }

    void shortGeneralReply_data()
    {
        QTest::addColumn<int>("accessMode");
        QTest::addColumn<bool>("r3Readable");
        QTest::newRow("general and individual") << int(GdbServerRegisters::GeneralAndIndividual) << true;
        QTest::newRow("general only") << int(GdbServerRegisters::GeneralOnly) << false;
    }
    void shortGeneralReply()
    {
        QFETCH(int, accessMode);
        QFETCH(bool, r3Readable);
        FakeGdbServer server;
        server.target.objects["features:target.xml"] = fourRegisters;
        // r0-r2 and half of r3.
        server.target.generalRegisters = "0100000002000000030000000400";
        // The single-register reply holds r3 in target byte order, so these bytes stand for
        // 0x11223344 on a little-endian target.
        server.target.registers[3] = "44332211";
        auto link = connectLink(server, accessMode);
        GdbServerRegisters &registers = link->registers();
        QVERIFY(registers.readAll(*link));
        // The size follows the reply and not the description: the registers add up to 4 * 4 + 2 =
        // 18 bytes, but the 28 hex digits hold only 14.
        QCOMPARE(registers.generalSize(), 14);
        QCOMPARE(registers.find(QStringLiteral("r2"))->offset(), 8);
        // h would start at byte 16, beyond the 14 that came back. A negative offset marks a
        // register that is not in the general data.
        QVERIFY(registers.find(QStringLiteral("h"))->offset() < 0);
        uint64_t value = 0;
        QVERIFY(registers.readRegister(*registers.find(QStringLiteral("r2")), *link, value));
        QCOMPARE(value, uint64_t(3));
        // r3 starts inside the data and ends beyond it.
        value = 0;
        // r3 needs bytes 12 to 15 and only 12 and 13 are there. With single-register access it is
        // fetched on its own; without it the read fails and leaves the value alone, never
        // returning a half-filled number.
        QCOMPARE(registers.readRegister(*registers.find(QStringLiteral("r3")), *link, value), r3Readable);
        QCOMPARE(value, r3Readable ? uint64_t(0x11223344) : uint64_t(0));
        // A single "p3" also proves that r2 was answered from the general data without a packet of
        // its own.
        QCOMPARE(server.requests("p"), r3Readable ? QList<QByteArray>{"p3"} : QList<QByteArray>());
    }

    void individualOnly()
    {
        FakeGdbServer server;
        server.target.objects["features:target.xml"] = fourRegisters;
        server.target.registers[1] = "efbeadde";
        server.target.registers[4] = "3412";
        auto link = connectLink(server, GdbServerRegisters::IndividualOnly);
        // With big-endian order the bytes efbeadde read as 0xefbeadde. Little-endian order would
        // give 0xdeadbeef.
        link->setBigEndian(1);
        GdbServerRegisters &registers = link->registers();
        // readAll() succeeds in this mode without sending "g", and leaves no general data behind.
        QVERIFY(registers.readAll(*link));
        QVERIFY(!registers.generalData());
        uint64_t value = 0;
        QVERIFY(registers.readRegister(*registers.find(QStringLiteral("r1")), *link, value));
        QCOMPARE(value, uint64_t(0xefbeadde));
        QVERIFY(registers.readRegister(*registers.find(QStringLiteral("h")), *link, value));
        QCOMPARE(value, uint64_t(0x3412));
        QVERIFY(!registers.readRegister(*registers.find(QStringLiteral("r2")), *link, value)); // E01
        // A failed read must not leave a made-up value in the cache.
        QCOMPARE(registers.find(QStringLiteral("r2"))->value(), uint64_t(0));
        QVERIFY(server.requests("g").isEmpty());
    }

    void writesWithoutForce()
    {
        FakeGdbServer server;
        server.target.objects["features:target.xml"] = fourRegisters;
        server.target.generalRegisters = "01000000020000000300000004000000aaaa";
        auto link = connectLink(server, GdbServerRegisters::GeneralAndIndividual);
        GdbServerRegisters &registers = link->registers();
        QVERIFY(registers.readAll(*link));
        GdbServerRegister &r1 = *registers.find(QStringLiteral("r1"));
        // The first write changes r1 from 2 to 0x99 and sends the bytes in little-endian order.
        // The second finds the same value already there and reports success without a packet, so
        // one "P" is seen. Only force sends an equal value again.
        QVERIFY(registers.writeRegister(r1, *link, 0x99, false));
        QVERIFY(registers.writeRegister(r1, *link, 0x99, false));
        QCOMPARE(server.requests("P"), QList<QByteArray>{"P1=99000000"});
        QVERIFY(registers.writeRegister(r1, *link, 0x99, true));
        QCOMPARE(server.requests("P").size(), 2);
        // What is read next is the value written, not the data read before.
        uint64_t value = 0;
        QVERIFY(registers.readRegister(r1, *link, value));
        QCOMPARE(value, uint64_t(0x99));
        // A refused write keeps the last good value.
        server.withTarget([](FakeGdbTarget &target) { target.scripted["P2=07000000"] = {gdbFrame("E02")}; });
        GdbServerRegister &r2 = *registers.find(QStringLiteral("r2"));
        QVERIFY(!registers.writeRegister(r2, *link, 7, false));
        // r2 has not been read singly in this test. value() reports 0, neither the refused 7 nor
        // the 3 that the general data holds for it.
        QCOMPARE(r2.value(), uint64_t(0));
    }

    void generalOnlyWrites()
    {
        FakeGdbServer server;
        server.target.objects["features:target.xml"] = fourRegisters;
        server.target.generalRegisters = "01000000020000000300000004000000aaaa";
        auto link = connectLink(server, GdbServerRegisters::GeneralOnly);
        GdbServerRegisters &registers = link->registers();
        QVERIFY(registers.readAll(*link));
        // Without single-register packets the write only changes the cached general data and marks
        // it dirty. True therefore means stored, not sent; the server learns of it at writeBack().
        QVERIFY(registers.writeRegister(*registers.find(QStringLiteral("r0")), *link, 0x12345678, false));
        QVERIFY(registers.isDirty());
        QVERIFY(server.requests("P").isEmpty());
        QVERIFY(server.requests("G").isEmpty());
        registers.writeBack(*link, false);
        // "G" carries the whole block, so bytes of other registers must be kept as they were read.
        // Only the first four, 01000000, have become 78563412.
        QCOMPARE(server.requests("G"), QList<QByteArray>{"G78563412020000000300000004000000aaaa"});
        QVERIFY(!registers.isDirty());
        registers.writeBack(*link, false); // nothing changed
        QCOMPARE(server.requests("G").size(), 1);
        // Force sends the block even when it is not dirty.
        registers.writeBack(*link, true);
        QCOMPARE(server.requests("G").size(), 2);
    }

    void refreshAndErrors()
    {
        FakeGdbServer server;
        server.target.objects["features:target.xml"] = fourRegisters;
        // The replies are used up in order, one per "g": an error for the first readAll(), r0 = 1
        // for the second and r0 = 9 for refresh().
        server.target.scripted["g"] = {gdbFrame("E01"), gdbFrame("0100000002000000030000000400000055aa"),
                                       gdbFrame("0900000002000000030000000400000055aa")};
        auto link = connectLink(server, GdbServerRegisters::GeneralOnly);
        GdbServerRegisters &registers = link->registers();
        QVERIFY(!registers.readAll(*link));
        uint64_t value = 0;
        // r0 can be found although readAll() failed, since the description was read separately.
        // Its value cannot, as this mode has no other way to fetch it.
        QVERIFY(!registers.readRegister(*registers.find(QStringLiteral("r0")), *link, value));
        QVERIFY(registers.readAll(*link));
        QVERIFY(registers.readRegister(*registers.find(QStringLiteral("r0")), *link, value));
        QCOMPARE(value, uint64_t(1));
        QVERIFY(registers.readRegister(*registers.find(QStringLiteral("h")), *link, value));
        // h lies at bytes 16 and 17 of the block, and 55aa in little-endian order is 0xaa55.
        QCOMPARE(value, uint64_t(0xaa55));
        // The flag is set by hand to show that refresh() clears it and takes the server's data
        // over the cached data.
        registers.setDirty(true);
        QVERIFY(registers.refresh(*link));
        QVERIFY(!registers.isDirty());
        QVERIFY(registers.readRegister(*registers.find(QStringLiteral("r0")), *link, value));
        QCOMPARE(value, uint64_t(9));
    }

    void wideRegisters()
    {
        FakeGdbServer server;
        server.target.objects["features:target.xml"] =
            "<target><reg name=\"v\" bitsize=\"128\"/><reg name=\"x\" bitsize=\"64\"/></target>";
        // v takes the first 16 bytes and x the 8 after them, 0123456789abcdef.
        server.target.generalRegisters = "00112233445566778899aabbccddeeff0123456789abcdef";
        auto link = connectLink(server, GdbServerRegisters::GeneralAndIndividual);
        GdbServerRegisters &registers = link->registers();
        QVERIFY(registers.readAll(*link));
        uint64_t value = 0;
        // A 128-bit register does not fit in the 64-bit value. Reading and writing it both fail,
        // even with force, instead of handling only a part of it. It still takes up its place in
        // the block, or x would be read from the wrong offset.
        QVERIFY(!registers.readRegister(*registers.find(QStringLiteral("v")), *link, value));
        QVERIFY(!registers.writeRegister(*registers.find(QStringLiteral("v")), *link, 1, true));
        QVERIFY(registers.readRegister(*registers.find(QStringLiteral("x")), *link, value));
        QCOMPARE(value, uint64_t(0xefcdab8967452301));
    }
};

// No GUI application is created, so the test runs without a display. The moc output has to be
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestGdbServerRegisters)
#include "tst_gdbserverregisters.moc"
