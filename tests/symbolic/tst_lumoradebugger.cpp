// The product debugger's memory layer over a target memory interface with
// memory ranges, in both byte orders: readable lengths, dumps of units
// (aligned accesses of the unit's width or one block), sized and unsized
// writes, block reads and writes, and a space without memory interface.

#include "debugger/symbolic/lumoradebugger.h"
#include "debugger/symbolic/memorydump.h"
#include "tests/symbolic/testdebugger.h"
#include "tests/target/fakememory.h"

#include <QTest>

namespace {

// The fake memory, also recording the typed accesses the debugger makes
// (the outermost call only, not those the defaults make of each other).
class RecordingMemory : public FakeMemory
{
public:
    using FakeMemory::FakeMemory;

    // Filled in call order by Scope below. FakeMemory keeps its own list, calls, for block
    // accesses, so the two lists together don't show how typed and block accesses interleaved.
    QStringList accesses;

    bool readUint16s(uint64_t address, uint32_t count, uint16_t *values) override
    {
        // The scope has to be a named local: it lives until the base call has returned, so typed
        // accesses made by that call find the depth above 0 and stay out of the list. The other
        // overrides follow the same pattern.
        Scope scope(this, QStringLiteral("read16 0x%1 %2").arg(address, 0, 16).arg(count));
        return FakeMemory::readUint16s(address, count, values);
    }
    bool readUint32s(uint64_t address, uint32_t count, uint32_t *values) override
    {
        Scope scope(this, QStringLiteral("read32 0x%1 %2").arg(address, 0, 16).arg(count));
        return FakeMemory::readUint32s(address, count, values);
    }
    bool readUint64s(uint64_t address, uint32_t count, uint64_t *values) override
    {
        Scope scope(this, QStringLiteral("read64 0x%1 %2").arg(address, 0, 16).arg(count));
        return FakeMemory::readUint64s(address, count, values);
    }
    void pokeByte(uint64_t address, unsigned char value) override
    {
        Scope scope(this, QStringLiteral("poke8 0x%1").arg(address, 0, 16));
        FakeMemory::pokeByte(address, value);
    }
    void pokeUint16(uint64_t address, uint16_t value) override
    {
        Scope scope(this, QStringLiteral("poke16 0x%1").arg(address, 0, 16));
        FakeMemory::pokeUint16(address, value);
    }
    void pokeUint32(uint64_t address, uint32_t value) override
    {
        Scope scope(this, QStringLiteral("poke32 0x%1").arg(address, 0, 16));
        FakeMemory::pokeUint32(address, value);
    }
    void pokeUint64(uint64_t address, uint64_t value) override
    {
        Scope scope(this, QStringLiteral("poke64 0x%1").arg(address, 0, 16));
        FakeMemory::pokeUint64(address, value);
    }
    void pokeValue(uint64_t address, int size, uint64_t value) override
    {
        // Records the size as well, since here the width is an argument and not part of the
        // method's name.
        Scope scope(this, QStringLiteral("pokeValue 0x%1 %2").arg(address, 0, 16).arg(size));
        FakeMemory::pokeValue(address, size, value);
    }

private:
    // Counts how deep the typed calls are nested. The text is added on entry, so an access that
    // fails in the base is still listed.
    struct Scope
    {
        Scope(RecordingMemory *memory, const QString &text) : memory(memory)
        {
            // The post-increment tests the depth before this call: the outermost call sees 0 and
            // is listed, one made from inside it sees 1 and only raises the depth.
            if (memory->m_depth++ == 0)
                memory->accesses.append(text);
        }
        // Runs on each way out of the override, after the base's result has been taken, so the
        // next independent access starts at depth 0 again.
        ~Scope() { --memory->m_depth; }
        RecordingMemory *memory;
    };
    // Number of typed accesses now running; 0 between calls from the debugger.
    int m_depth = 0;
};

// Memory in every space but "none"; remembers what it was asked for.
class MemoryDebugger : public StubDebugger<LumoraDebugger>
{
public:
    // Keeps the memory as a plain pointer and does not own it; null is allowed and gives a
    // debugger whose spaces all lack memory.
    MemoryDebugger(TargetMemoryInterface *memory, void *data) : StubDebugger(nullptr, data), memory(memory) {}

    // Logs the request before choosing the answer, so lookups in "none" are counted too. An entry
    // reads like "data 0x1000".
    TargetMemoryInterface *memoryInterfaceFor(const QString &space, quint64 address) override
    {
        asked.append(QStringLiteral("%1 0x%2").arg(space).arg(address, 0, 16));
        return space == QLatin1String("none") ? nullptr : memory;
    }
    // Lets a test compare the pointer given to the constructor with what the base holds.
    void *data() const { return concreteData(); }

    // This and the next three overrides answer with nothing found; the memory tests don't depend
    // on disassembly, lines or labels.
    QString disassembleInstruction(quint64, int &, bool &, quint64 &) override { return QString(); }
    void readMemoryForDisassembly(quint64, quint32, unsigned char *) override {}
    bool lineStartingAt(quint64, Path &, int &) override { return false; }
    bool labelAt(quint64, QString &) override { return false; }

    TargetMemoryInterface *memory;
    QStringList asked;
};

// Records what it is handed; may change the unit count it is told.
class RecordingDump : public MemoryDump
{
public:
    // The count is passed by reference and is the receiver's to change. The line is written first,
    // so it shows the count the debugger proposed, not the one put in its place.
    void dumpStart(quint64 first, int addressDigits, int unitSize, quint32 &count) override
    {
        lines.append(QStringLiteral("start 0x%1 %2 %3 %4").arg(first, 0, 16).arg(addressDigits).arg(unitSize).arg(count));
        // Any value from 0 up replaces the count, 0 included; only a negative one leaves it alone.
        if (newCount >= 0)
            count = quint32(newCount);
    }
    // Values are written without leading zeros, so the big-endian halfword 00 01 is listed as 0x1.
    void dumpValue(quint64 address, quint64 value) override
    {
        lines.append(QStringLiteral("0x%1=0x%2").arg(address, 0, 16).arg(value, 0, 16));
    }

    // Signed 64 bits wide, so that -1 can mean "keep the count" while the full range of a quint32
    // count stays usable.
    qint64 newCount = -1;
    QStringList lines;
};

// Memory whose bytes at 0x1000 count up from 0, with the range [0x1000, high].
void fillMemory(FakeMemory &memory, quint64 high)
{
    // Each byte equals the low byte of its address, up to 0x10FF, so expected values can be read
    // off the address. The bytes are stored even where the range ends earlier: with high at 0x1007
    // a dump stops because of the range, not for want of data.
    for (int i = 0; i < 0x100; ++i)
        memory.bytes[0x1000 + i] = char(i);
    // The end is inclusive: 0x1007 makes 8 bytes readable.
    memory.ranges.add(0x1000, high, false);
}

} // namespace

// Qt Test runs each _data function before the test of the same name and then the test once per
// row. Every test builds its own memory and debugger, so no row sees what another wrote.
class TestLumoraDebugger : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void accessibleBytes_data();
    void accessibleBytes();
    void dumpMemory_data();
    void dumpMemory();
    void writeMemoryValue_data();
    void writeMemoryValue();
    void blockReadsAndWrites();
    void withoutMemoryInterface();
};

void TestLumoraDebugger::accessibleBytes_data()
{
    QTest::addColumn<quint64>("low");
    QTest::addColumn<quint64>("high");
    QTest::addColumn<quint64>("address");
    QTest::addColumn<quint32>("expected");

    // 0x1FFF - 0x1FF0 + 1 = 16: the end of the range counts as readable.
    QTest::newRow("to the inclusive end") << quint64(0x1000) << quint64(0x1FFF) << quint64(0x1FF0) << quint32(16);
    QTest::newRow("last byte") << quint64(0x1000) << quint64(0x1FFF) << quint64(0x1FFF) << quint32(1);
    QTest::newRow("range start") << quint64(0x1000) << quint64(0x1FFF) << quint64(0x1000) << quint32(0x1000);
    QTest::newRow("behind the range") << quint64(0x1000) << quint64(0x1FFF) << quint64(0x2000) << quint32(0);
    QTest::newRow("before the range") << quint64(0x1000) << quint64(0x1FFF) << quint64(0xFFF) << quint32(0);
    // The range holds 0x100000000 bytes, one more than a quint32 can hold; cut to 32 bits the
    // length would be 0, which means unreadable.
    QTest::newRow("more than 32 bits: held at the largest count")
        << quint64(0x100000000) << quint64(0x1FFFFFFFF) << quint64(0x100000000) << quint32(0xFFFFFFFF);
    // Here the length is 2^64, so even high - low + 1 in 64 bits wraps to 0. The limit has to be
    // applied without relying on that sum.
    QTest::newRow("whole 64-bit space") << quint64(0) << ~quint64(0) << quint64(0) << quint32(0xFFFFFFFF);
}

void TestLumoraDebugger::accessibleBytes()
{
    QFETCH(quint64, low);
    QFETCH(quint64, high);
    QFETCH(quint64, address);
    QFETCH(quint32, expected);

    FakeMemory memory(0, 4);
    memory.ranges.add(low, high, false);
    MemoryDebugger debugger(&memory, nullptr);
    QCOMPARE(debugger.accessibleBytes(QStringLiteral("data"), address), expected);
    // Exactly one lookup, with the caller's space and address unchanged.
    QCOMPARE(debugger.asked, QStringList{QStringLiteral("data 0x%1").arg(address, 0, 16)});
}

void TestLumoraDebugger::dumpMemory_data()
{
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<int>("wordSize");
    QTest::addColumn<quint64>("high");
    QTest::addColumn<quint64>("address");
    QTest::addColumn<quint32>("byteCount");
    QTest::addColumn<int>("unitSize");
    QTest::addColumn<bool>("aligned");
    QTest::addColumn<qint64>("newCount");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("accesses");

    // Builds the expected lists from plain literals, to keep the rows short.
    auto lines = [](std::initializer_list<const char *> texts) {
        QStringList list;
        for (const char *text : texts)
            list.append(QLatin1String(text));
        return list;
    };
    const quint64 wide = 0x1FFF;
    // A byte count that is no multiple of the unit is rounded up: 10 bytes need three 4-byte
    // units, so 12 bytes are read. The start line gives address, address digits (8 for a word size
    // of 4), unit size and count.
    QTest::newRow("10 bytes as 4-byte units: three")
        << false << 4 << wide << quint64(0x1000) << quint32(10) << 4 << false << qint64(-1)
        << lines({"start 0x1000 8 4 3", "0x1000=0x3020100", "0x1004=0x7060504", "0x1008=0xb0a0908"})
        << lines({"read 0x1000 12"});
    // Rounding up would again give three units, but the range leaves 8 bytes, enough for two.
    QTest::newRow("only 8 bytes left: two")
        << false << 4 << quint64(0x1007) << quint64(0x1000) << quint32(10) << 4 << false << qint64(-1)
        << lines({"start 0x1000 8 4 2", "0x1000=0x3020100", "0x1004=0x7060504"}) << lines({"read 0x1000 8"});
    // Without alignment the odd start address is kept. Bytes 01 02 form 0x102, the first byte
    // being the highest.
    QTest::newRow("big-endian units")
        << true << 4 << wide << quint64(0x1001) << quint32(4) << 2 << false << qint64(-1)
        << lines({"start 0x1001 8 2 2", "0x1001=0x102", "0x1003=0x304"}) << lines({"read 0x1001 4"});
    QTest::newRow("unaligned 8-byte unit, one block")
        << false << 8 << wide << quint64(0x1004) << quint32(8) << 8 << false << qint64(-1)
        << lines({"start 0x1004 16 8 1", "0x1004=0xb0a090807060504"}) << lines({"read 0x1004 8"});
    // No typed access has this width, so the units are put together from the block: bytes 00 01 02
    // give 0x20100.
    QTest::newRow("3-byte units from a block")
        << false << 4 << wide << quint64(0x1000) << quint32(6) << 3 << false << qint64(-1)
        << lines({"start 0x1000 8 3 2", "0x1000=0x20100", "0x1003=0x50403"}) << lines({"read 0x1000 6"});
    // The start is rounded down to a multiple of 4, but the count still comes from the 8 bytes
    // asked for: two units, ending at 0x1008 and not at 0x100A. The second expected access is the
    // block read that the fake memory makes to serve the typed one.
    QTest::newRow("aligned 4-byte units from 0x1002 start at 0x1000")
        << false << 4 << wide << quint64(0x1002) << quint32(8) << 4 << true << qint64(-1)
        << lines({"start 0x1000 8 4 2", "0x1000=0x3020100", "0x1004=0x7060504"})
        << lines({"read32 0x1000 2", "read 0x1000 8"});
    // Single bytes need no typed access even when aligned; one block read serves them.
    QTest::newRow("aligned bytes")
        << false << 4 << wide << quint64(0x1003) << quint32(3) << 1 << true << qint64(-1)
        << lines({"start 0x1003 8 1 3", "0x1003=0x3", "0x1004=0x4", "0x1005=0x5"}) << lines({"read 0x1003 3"});
    QTest::newRow("aligned big-endian halfwords")
        << true << 4 << wide << quint64(0x1001) << quint32(4) << 2 << true << qint64(-1)
        << lines({"start 0x1000 8 2 2", "0x1000=0x1", "0x1002=0x203"}) << lines({"read16 0x1000 2", "read 0x1000 4"});
    // One typed read covers both units; the two 8-byte block reads come from the fake memory
    // beneath it.
    QTest::newRow("aligned 8-byte units")
        << false << 8 << wide << quint64(0x1004) << quint32(16) << 8 << true << qint64(-1)
        << lines({"start 0x1000 16 8 2", "0x1000=0x706050403020100", "0x1008=0xf0e0d0c0b0a0908"})
        << lines({"read64 0x1000 2", "read 0x1000 8", "read 0x1008 8"});
    // The receiver is still told of 6 / 3 = 2 units, but no value follows, as there is no aligned
    // access of 3 bytes.
    QTest::newRow("aligned 3-byte units: nothing read")
        << false << 4 << wide << quint64(0x1000) << quint32(6) << 3 << true << qint64(-1)
        << lines({"start 0x1000 8 3 2"}) << QStringList();
    QTest::newRow("outside every range: no units")
        << false << 4 << wide << quint64(0x3000) << quint32(16) << 4 << false << qint64(-1)
        << lines({"start 0x3000 8 4 0"}) << QStringList();
    // The dump starts with a count of 0 and the receiver raises it to 2, so the read length, 2 * 4
    // = 8, must be worked out after dumpStart returns.
    QTest::newRow("byte count 0, the receiver chooses")
        << false << 4 << wide << quint64(0x1000) << quint32(0) << 4 << false << qint64(2)
        << lines({"start 0x1000 8 4 0", "0x1000=0x3020100", "0x1004=0x7060504"}) << lines({"read 0x1000 8"});
    QTest::newRow("the receiver lowers the count")
        << false << 4 << wide << quint64(0x1000) << quint32(16) << 1 << false << qint64(1)
        << lines({"start 0x1000 8 1 16", "0x1000=0x0"}) << lines({"read 0x1000 1"});
    // 0x10000000 units of 4 bytes would be 1 GiB. The dump gives up after the start line, without
    // reading a smaller part.
    QTest::newRow("the receiver asks for more than a dump reads")
        << false << 4 << wide << quint64(0x1000) << quint32(16) << 4 << false << qint64(0x10000000)
        << lines({"start 0x1000 8 4 4"}) << QStringList();
    // Not even dumpStart is called.
    QTest::newRow("unit size 0") << false << 4 << wide << quint64(0x1000) << quint32(16) << 0 << false
                                 << qint64(-1) << QStringList() << QStringList();
}

void TestLumoraDebugger::dumpMemory()
{
    QFETCH(bool, bigEndian);
    QFETCH(int, wordSize);
    QFETCH(quint64, high);
    QFETCH(quint64, address);
    QFETCH(quint32, byteCount);
    QFETCH(int, unitSize);
    QFETCH(bool, aligned);
    QFETCH(qint64, newCount);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, accesses);

    RecordingMemory memory(bigEndian ? 1 : 0, wordSize, 0x2000);
    fillMemory(memory, high);
    MemoryDebugger debugger(&memory, nullptr);
    RecordingDump dump;
    dump.newCount = newCount;
    debugger.dumpMemory(QStringLiteral("code"), address, byteCount, unitSize, aligned, &dump);
    QCOMPARE(dump.lines, expected);
    // Typed accesses come first and block calls second, whatever their order in time; the expected
    // lists are written that way.
    QCOMPARE(memory.accesses + memory.calls, accesses);
    // With unit size 0 there may have been no lookup, and first() must not be called on an empty
    // list. The lookup uses the address as asked, so the row starting at 0x1002 expects 0x1002
    // here although its dump begins at 0x1000.
    if (unitSize)
        QCOMPARE(debugger.asked.first(), QStringLiteral("code 0x%1").arg(address, 0, 16));
}

void TestLumoraDebugger::writeMemoryValue_data()
{
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("sized");
    QTest::addColumn<QByteArray>("bytes"); // at 0x1000, 8 of them
    QTest::addColumn<QString>("access");

    // All eight bytes differ, so the stored bytes show both which part of the value was taken and
    // in which order.
    const quint64 v = 0x1122334455667788;
    QTest::newRow("sized byte: low byte") << false << quint64(0x1234) << 1 << true << QByteArray("3400000000000000")
                                          << QStringLiteral("poke8 0x1000");
    QTest::newRow("sized halfword") << false << v << 2 << true << QByteArray("8877000000000000")
                                    << QStringLiteral("poke16 0x1000");
    // The low four bytes, 0x55667788, are written, highest first.
    QTest::newRow("sized word, big-endian") << true << v << 4 << true << QByteArray("5566778800000000")
                                            << QStringLiteral("poke32 0x1000");
    QTest::newRow("sized doubleword") << false << v << 8 << true << QByteArray("8877665544332211")
                                      << QStringLiteral("poke64 0x1000");
    // A sized write needs an access of exactly that width, and there is none for 3 bytes.
    QTest::newRow("sized 3 bytes: nothing") << false << v << 3 << true << QByteArray("0000000000000000") << QString();
    // The low three bytes, 0x667788, go out lowest first as 88 77 66.
    QTest::newRow("unsized 3 bytes, little-endian") << false << v << 3 << false << QByteArray("8877660000000000")
                                                    << QStringLiteral("pokeValue 0x1000 3");
    QTest::newRow("unsized 3 bytes, big-endian") << true << v << 3 << false << QByteArray("6677880000000000")
                                                 << QStringLiteral("pokeValue 0x1000 3");
    // Unsized writes go through pokeValue even where a typed access of that width exists.
    QTest::newRow("unsized 8 bytes") << true << v << 8 << false << QByteArray("1122334455667788")
                                     << QStringLiteral("pokeValue 0x1000 8");
    // A quint64 has only 8 bytes to give.
    QTest::newRow("unsized 9 bytes: nothing") << false << v << 9 << false << QByteArray("0000000000000000")
                                              << QString();
    QTest::newRow("unsized 0 bytes: nothing") << false << v << 0 << false << QByteArray("0000000000000000")
                                              << QString();
}

void TestLumoraDebugger::writeMemoryValue()
{
    QFETCH(bool, bigEndian);
    QFETCH(quint64, value);
    QFETCH(int, size);
    QFETCH(bool, sized);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, access);

    RecordingMemory memory(bigEndian ? 1 : 0, 4, 0x2000);
    memory.ranges.add(0x1000, 0x1FFF, false);
    MemoryDebugger debugger(&memory, nullptr);
    debugger.writeMemoryValue(QStringLiteral("data"), 0x1000, value, size, sized);
    // Always compares 8 bytes, so a write that runs past its size shows up as well.
    QCOMPARE(memory.hexAt(0x1000, 8), bytes);
    // An empty text stands for no access; without this case the list would hold one empty string
    // and never match.
    QCOMPARE(memory.accesses, access.isEmpty() ? QStringList() : QStringList{access});
}

void TestLumoraDebugger::blockReadsAndWrites()
{
    FakeMemory memory(0, 4, 0x2000);
    fillMemory(memory, 0x1FFF);
    // Only the address of this variable is used.
    int concrete = 0;
    MemoryDebugger debugger(&memory, &concrete);
    QCOMPARE(debugger.data(), static_cast<void *>(&concrete));

    unsigned char buffer[16] = {};
    // Reads 0x1004 to 0x1013, so the bytes run from 04 to 13.
    QCOMPARE(debugger.readMemory(QStringLiteral("data"), 0x1004, 16, buffer), quint32(16));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(buffer), 16).toHex(),
             QByteArray("0405060708090a0b0c0d0e0f10111213"));
    QCOMPARE(debugger.readMemory(QStringLiteral("data"), 0x1004, 0, buffer), quint32(0));

    // A failed read hands out no bytes as memory.
    memory.failAt = 0x1010;
    // The failing address lies inside the 16 bytes. The result is 0 and not the 12 bytes in front
    // of it.
    QCOMPARE(debugger.readMemory(QStringLiteral("data"), 0x1004, 16, buffer), quint32(0));

    const unsigned char data[3] = {0xAA, 0xBB, 0xCC};
    // 0x1100 is just behind the bytes set by fillMemory, so the fourth byte compared next shows
    // that the write stopped after three.
    QCOMPARE(debugger.writeMemory(QStringLiteral("data"), 0x1100, 3, data), quint32(3));
    QCOMPARE(memory.hexAt(0x1100, 4), QByteArray("aabbcc00"));
    // The failed read is listed like the good one, while the read of 0 bytes never reached the
    // memory.
    QCOMPARE(memory.calls,
             (QStringList{QStringLiteral("read 0x1004 16"), QStringLiteral("read 0x1004 16"),
                          QStringLiteral("write 0x1100 3")}));
}

void TestLumoraDebugger::withoutMemoryInterface()
{
    MemoryDebugger debugger(nullptr, nullptr);
    const QString none = QStringLiteral("none");
    QCOMPARE(debugger.accessibleBytes(none, 0x1000), quint32(0));
    RecordingDump dump;
    debugger.dumpMemory(none, 0x1000, 16, 4, true, &dump);
    QVERIFY(dump.lines.isEmpty());
    debugger.writeMemoryValue(none, 0x1000, 1, 4, true);
    // A pattern without zeros, so that a buffer cleared on failure would be noticed.
    unsigned char buffer[4] = {1, 2, 3, 4};
    QCOMPARE(debugger.readMemory(none, 0x1000, 4, buffer), quint32(0));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(buffer), 4).toHex(), QByteArray("01020304"));
    QCOMPARE(debugger.writeMemory(none, 0x1000, 4, buffer), quint32(0));
    // One lookup for each of the five calls above, including the ones that return nothing.
    QCOMPARE(debugger.asked.size(), 5);
}

// This main creates no application object, so tests added here can't rely on one or on its event
// loop.
QTEST_APPLESS_MAIN(TestLumoraDebugger)
#include "tst_lumoradebugger.moc"
