// The default operations of a target memory, built on the two block
// primitives of a fake memory: byte order, word sizes, the staging pieces of
// fills and typed writes, comparison pieces, string reads, failed reads, the
// erase and blank-check defaults and the memory-range queries.

#include "exceptiontext.h"
#include "fakememory.h"

#include "support/hexception.h"

#include <QTest>

#include <functional>

namespace {

using MemoryAction = std::function<void(TargetMemoryInterface &)>;


} // namespace

Q_DECLARE_METATYPE(MemoryAction)

class TestTargetMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Values land in the target's byte order through the right primitive.
    void pokes_data()
    {
        QTest::addColumn<int>("byteOrder");
        QTest::addColumn<int>("wordSize");
        QTest::addColumn<MemoryAction>("poke");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QStringList>("calls");
        const MemoryAction poke32 = [](TargetMemoryInterface &m) { m.pokeUint32(0x100, 0x11223344); };
        const MemoryAction poke16 = [](TargetMemoryInterface &m) { m.pokeUint16(0x100, 0xBEEF); };
        const MemoryAction poke64 = [](TargetMemoryInterface &m) { m.pokeUint64(0x100, 0x0102030405060708ull); };
        const MemoryAction word = [](TargetMemoryInterface &m) { m.pokeWord(0x100, 0x0102030405060708ull); };
        const MemoryAction byte = [](TargetMemoryInterface &m) { m.pokeByte(0x100, 0xA5); };
        const MemoryAction value3 = [](TargetMemoryInterface &m) { m.pokeValue(0x100, 3, 0xAABBCCDD); };
        const QStringList write1{"write 0x100 1"}, write2{"write 0x100 2"}, write3{"write 0x100 3"},
            write4{"write 0x100 4"}, write8{"write 0x100 8"};
        QTest::newRow("uint32 big") << 1 << 4 << poke32 << QByteArray("11223344") << write4;
        QTest::newRow("uint32 little") << 0 << 4 << poke32 << QByteArray("44332211") << write4;
        QTest::newRow("uint16 big") << 1 << 4 << poke16 << QByteArray("beef") << write2;
        QTest::newRow("uint16 little") << 0 << 4 << poke16 << QByteArray("efbe") << write2;
        QTest::newRow("uint64 big") << 1 << 4 << poke64 << QByteArray("0102030405060708") << write8;
        QTest::newRow("uint64 little") << 0 << 4 << poke64 << QByteArray("0807060504030201") << write8;
        QTest::newRow("word 2 little") << 0 << 2 << word << QByteArray("0807") << write2;
        QTest::newRow("word 2 big") << 1 << 2 << word << QByteArray("0708") << write2;
        QTest::newRow("word 4 big") << 1 << 4 << word << QByteArray("05060708") << write4;
        QTest::newRow("word 8 little") << 0 << 8 << word << QByteArray("0807060504030201") << write8;
        QTest::newRow("byte") << 1 << 4 << byte << QByteArray("a5") << write1;
        QTest::newRow("three bytes big") << 1 << 4 << value3 << QByteArray("bbccdd") << write3;
        QTest::newRow("three bytes little") << 0 << 4 << value3 << QByteArray("ddccbb") << write3;
    }
    void pokes()
    {
        QFETCH(int, byteOrder);
        QFETCH(int, wordSize);
        QFETCH(MemoryAction, poke);
        QFETCH(QByteArray, expected);
        QFETCH(QStringList, calls);
        FakeMemory memory(byteOrder, wordSize);
        poke(memory);
        QCOMPARE(memory.hexAt(0x100, int(expected.size() / 2)), expected);
        QCOMPARE(memory.hexAt(0x100 + expected.size() / 2, 1), QByteArray("00"));
        QCOMPARE(memory.calls, calls);
    }

    // Reads of the bytes 01 02 03 04 05 06 07 08 at 0x200.
    void peeks_data()
    {
        QTest::addColumn<int>("byteOrder");
        QTest::addColumn<int>("wordSize");
        QTest::addColumn<QString>("what");
        QTest::addColumn<quint64>("expected");
        QTest::newRow("byte") << 0 << 4 << "byte" << quint64(0x01);
        QTest::newRow("uint16 little") << 0 << 4 << "uint16" << quint64(0x0201);
        QTest::newRow("uint16 big") << 1 << 4 << "uint16" << quint64(0x0102);
        QTest::newRow("uint32 little") << 0 << 4 << "uint32" << quint64(0x04030201);
        QTest::newRow("uint32 big") << 1 << 4 << "uint32" << quint64(0x01020304);
        QTest::newRow("uint64 little") << 0 << 4 << "uint64" << quint64(0x0807060504030201ull);
        QTest::newRow("uint64 big") << 1 << 4 << "uint64" << quint64(0x0102030405060708ull);
        QTest::newRow("word 2 little") << 0 << 2 << "word" << quint64(0x0201);
        QTest::newRow("word 4 big") << 1 << 4 << "word" << quint64(0x01020304);
        QTest::newRow("word 8 little") << 0 << 8 << "word" << quint64(0x0807060504030201ull);
        QTest::newRow("value 3 big") << 1 << 4 << "value3" << quint64(0x010203);
    }
    void peeks()
    {
        QFETCH(int, byteOrder);
        QFETCH(int, wordSize);
        QFETCH(QString, what);
        QFETCH(quint64, expected);
        FakeMemory memory(byteOrder, wordSize);
        memory.bytes.replace(0x200, 8, QByteArray::fromHex("0102030405060708"));
        quint64 value = 0;
        if (what == QLatin1String("byte"))
            value = memory.peekByte(0x200);
        else if (what == QLatin1String("uint16"))
            value = memory.peekUint16(0x200);
        else if (what == QLatin1String("uint32"))
            value = memory.peekUint32(0x200);
        else if (what == QLatin1String("uint64"))
            value = memory.peekUint64(0x200);
        else if (what == QLatin1String("word"))
            value = memory.peekWord(0x200);
        else
            value = memory.peekValue(0x200, 3);
        QCOMPARE(value, expected);
    }

    // A failed read never hands on a value: every peek throws with the
    // address, also the byte and value peeks that once returned whatever the
    // host buffer held.
    void failedPeeks_data()
    {
        QTest::addColumn<MemoryAction>("peek");
        QTest::addColumn<QString>("message");
        QTest::newRow("byte") << MemoryAction([](TargetMemoryInterface &m) { m.peekByte(0x300); })
                              << "peekByte from address 0x00000300 failed";
        QTest::newRow("uint16") << MemoryAction([](TargetMemoryInterface &m) { m.peekUint16(0x300); })
                                << "peekUint16 from address 0x00000300 failed";
        QTest::newRow("uint32") << MemoryAction([](TargetMemoryInterface &m) { m.peekUint32(0x2FE); })
                                << "peekUint32 from address 0x000002fe failed";
        QTest::newRow("uint64") << MemoryAction([](TargetMemoryInterface &m) { m.peekUint64(0x2FC); })
                                << "peekValue from address 0x000002fc failed";
        QTest::newRow("word") << MemoryAction([](TargetMemoryInterface &m) { m.peekWord(0x300); })
                              << "peekValue from address 0x00000300 failed";
        QTest::newRow("value") << MemoryAction([](TargetMemoryInterface &m) { m.peekValue(0x300, 1); })
                               << "peekValue from address 0x00000300 failed";
        QTest::newRow("value size 0") << MemoryAction([](TargetMemoryInterface &m) { m.peekValue(0x100, 0); })
                                      << "value size 0 is not 1 to 8 bytes";
        QTest::newRow("value size 9") << MemoryAction([](TargetMemoryInterface &m) { m.pokeValue(0x100, 9, 1); })
                                      << "value size 9 is not 1 to 8 bytes";
        QTest::newRow("blank check")
            << MemoryAction([](TargetMemoryInterface &m) { m.blankCheck(); })
            << "Blank check not possible on this target interface";
    }
    void failedPeeks()
    {
        QFETCH(MemoryAction, peek);
        QFETCH(QString, message);
        FakeMemory memory(0, 4);
        memory.failAt = 0x300;
        QCOMPARE(errorOf([&] { peek(memory); }), message);
    }

    // Fills and typed writes go through a 256-byte staging buffer.
    void stagedWrites_data()
    {
        QTest::addColumn<int>("byteOrder");
        QTest::addColumn<MemoryAction>("write");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QByteArray>("firstBytes");
        QTest::addColumn<int>("lastByte"); // offset of the last byte written
        static const std::vector<uint32_t> words = [] {
            std::vector<uint32_t> v(100);
            for (uint32_t i = 0; i < 100; ++i)
                v[i] = 0xA0000000u + i;
            return v;
        }();
        static const std::vector<uint16_t> halves = [] {
            std::vector<uint16_t> v(130);
            for (uint16_t i = 0; i < 130; ++i)
                v[i] = uint16_t(0x1100 + i);
            return v;
        }();
        QTest::newRow("fillUint16s 300")
            << 1 << MemoryAction([](TargetMemoryInterface &m) { m.fillUint16s(0x400, 300, 0xBEEF); })
            << QStringList{"write 0x400 256", "write 0x500 256", "write 0x600 88"} << QByteArray("beefbeef")
            << 0x400 + 599;
        QTest::newRow("fillUint16s little")
            << 0 << MemoryAction([](TargetMemoryInterface &m) { m.fillUint16s(0x400, 2, 0xBEEF); })
            << QStringList{"write 0x400 4"} << QByteArray("efbeefbe") << 0x403;
        QTest::newRow("fillUint32s 100")
            << 1 << MemoryAction([](TargetMemoryInterface &m) { m.fillUint32s(0x400, 100, 0xCAFEF00D); })
            << QStringList{"write 0x400 256", "write 0x500 144"} << QByteArray("cafef00dcafef00d")
            << 0x400 + 399;
        QTest::newRow("writeUint32s 100 little")
            << 0 << MemoryAction([](TargetMemoryInterface &m) { m.writeUint32s(0x400, 100, words.data()); })
            << QStringList{"write 0x400 256", "write 0x500 144"} << QByteArray("000000a0010000a0")
            << 0x400 + 399;
        QTest::newRow("writeUint16s 130 big")
            << 1 << MemoryAction([](TargetMemoryInterface &m) { m.writeUint16s(0x400, 130, halves.data()); })
            << QStringList{"write 0x400 256", "write 0x500 4"} << QByteArray("11001101") << 0x400 + 259;
        QTest::newRow("fillBlock 600")
            << 0 << MemoryAction([](TargetMemoryInterface &m) { m.fillBlock(0x400, 600, 0x5A); })
            << QStringList{"write 0x400 256", "write 0x500 256", "write 0x600 88"} << QByteArray("5a5a")
            << 0x400 + 599;
        QTest::newRow("fillBlock 0") << 0 << MemoryAction([](TargetMemoryInterface &m) { m.fillBlock(0x400, 0, 1); })
                                     << QStringList{} << QByteArray("0000") << 0x3FF;
    }
    void stagedWrites()
    {
        QFETCH(int, byteOrder);
        QFETCH(MemoryAction, write);
        QFETCH(QStringList, calls);
        QFETCH(QByteArray, firstBytes);
        QFETCH(int, lastByte);
        FakeMemory memory(byteOrder, 4);
        write(memory);
        QCOMPARE(memory.calls, calls);
        QCOMPARE(memory.hexAt(0x400, int(firstBytes.size() / 2)), firstBytes);
        if (lastByte >= 0x400)
            QVERIFY(memory.bytes.at(lastByte) != 0);
        QCOMPARE(memory.bytes.at(lastByte + 1), '\0');
    }

    // The typed reads use the same pieces and stop at the first failed one.
    void stagedReads()
    {
        FakeMemory memory(1, 4);
        for (int i = 0; i < 300; ++i)
            memory.bytes[0x400 + 2 * i + 1] = char(i);
        std::vector<uint16_t> values(300);
        QVERIFY(memory.readUint16s(0x400, 300, values.data()));
        QCOMPARE(memory.calls, (QStringList{"read 0x400 256", "read 0x500 256", "read 0x600 88"}));
        QCOMPARE(values[0], uint16_t(0));
        QCOMPARE(values[299], uint16_t(299 & 0xFF));

        memory.calls.clear();
        memory.failAt = 0x520;
        std::vector<uint32_t> words(150);
        QVERIFY(!memory.readUint32s(0x400, 150, words.data()));
        QCOMPARE(memory.calls, (QStringList{"read 0x400 256", "read 0x500 256"}));

        memory.calls.clear();
        memory.failAt = FakeMemory::NoFailure;
        memory.bytes.replace(0x800, 16, QByteArray::fromHex("0102030405060708a1a2a3a4a5a6a7a8"));
        uint64_t pair[2] = {};
        QVERIFY(memory.readUint64s(0x800, 2, pair));
        QCOMPARE(pair[0], 0x0102030405060708ull);
        QCOMPARE(pair[1], 0xa1a2a3a4a5a6a7a8ull);
        QCOMPARE(memory.calls, (QStringList{"read 0x800 8", "read 0x808 8"}));
        memory.failAt = 0x80A;
        QVERIFY(!memory.readUint64s(0x800, 2, pair));
    }

    // Pieces of 1024 bytes, stopping at the first piece that differs.
    void compare_data()
    {
        QTest::addColumn<int>("differentByte"); // -1: none
        QTest::addColumn<int>("failAt");        // -1: none
        QTest::addColumn<bool>("equal");
        QTest::addColumn<QStringList>("calls");
        const QStringList all{"read 0x0 1024", "read 0x400 1024", "read 0x800 452"};
        QTest::newRow("equal") << -1 << -1 << true << all;
        QTest::newRow("first piece differs") << 5 << -1 << false << all.mid(0, 1);
        QTest::newRow("second piece differs") << 1500 << -1 << false << all.mid(0, 2);
        QTest::newRow("last byte differs") << 2499 << -1 << false << all;
        QTest::newRow("read fails") << -1 << 1030 << false << all.mid(0, 2);
    }
    void compare()
    {
        QFETCH(int, differentByte);
        QFETCH(int, failAt);
        QFETCH(bool, equal);
        QFETCH(QStringList, calls);
        FakeMemory memory(0, 4);
        for (int i = 0; i < 2500; ++i)
            memory.bytes[i] = char(i * 7);
        QByteArray expected = memory.bytes.left(2500);
        if (differentByte >= 0)
            expected[differentByte] = char(expected[differentByte] ^ 0xFF);
        if (failAt >= 0)
            memory.failAt = uint64_t(failAt);
        QCOMPARE(memory.compareBlock(0, 2500, reinterpret_cast<const unsigned char *>(expected.constData())),
                 equal);
        QCOMPARE(memory.calls, calls);
    }

    // Strings are read in pieces that never cross an alignment boundary.
    void readString_data()
    {
        QTest::addColumn<quint64>("address");
        QTest::addColumn<uint>("maxLength");
        QTest::addColumn<uint>("chunk");
        QTest::addColumn<uint>("alignment");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("calls");
        // The text at 0x1F0 is 300 letters long, then a zero byte.
        QTest::newRow("to the terminator")
            << quint64(0x1F0) << 1000u << 256u << 256u << QString(300, QLatin1Char('x'))
            << QStringList{"read 0x1f0 16", "read 0x200 256", "read 0x300 256"};
        QTest::newRow("cut by maximum") << quint64(0x1F0) << 20u << 256u << 256u << QString(20, QLatin1Char('x'))
                                        << QStringList{"read 0x1f0 16", "read 0x200 4"};
        QTest::newRow("small chunks") << quint64(0x1F0) << 40u << 16u << 256u << QString(40, QLatin1Char('x'))
                                      << QStringList{"read 0x1f0 16", "read 0x200 16", "read 0x210 8"};
        QTest::newRow("empty string") << quint64(0x1F0 + 300) << 1000u << 256u << 4u << QString()
                                      << QStringList{"read 0x31c 4"};
        QTest::newRow("nothing to read") << quint64(0x1F0) << 0u << 256u << 256u << QString() << QStringList{};
    }
    void readString()
    {
        QFETCH(quint64, address);
        QFETCH(uint, maxLength);
        QFETCH(uint, chunk);
        QFETCH(uint, alignment);
        QFETCH(QString, expected);
        QFETCH(QStringList, calls);
        FakeMemory memory(0, 4);
        memory.bytes.replace(0x1F0, 300, QByteArray(300, 'x'));
        QCOMPARE(memory.readString(address, maxLength, chunk, alignment), expected);
        QCOMPARE(memory.calls, calls);
    }

    // A chunk size or alignment of 0 once looped without end or divided by
    // zero; a failed read would have handed on stale bytes.
    void readStringRefuses_data()
    {
        QTest::addColumn<uint>("chunk");
        QTest::addColumn<uint>("alignment");
        QTest::addColumn<QString>("message");
        QTest::newRow("chunk 0") << 0u << 256u << "readString needs a chunk size and an alignment above 0";
        QTest::newRow("alignment 0") << 256u << 0u << "readString needs a chunk size and an alignment above 0";
        QTest::newRow("failed read") << 256u << 256u << "readString from address 0x00000200 failed";
    }
    void readStringRefuses()
    {
        QFETCH(uint, chunk);
        QFETCH(uint, alignment);
        QFETCH(QString, message);
        FakeMemory memory(0, 4);
        memory.bytes.replace(0x1F0, 300, QByteArray(300, 'x'));
        memory.failAt = 0x250;
        QCOMPARE(errorOf([&] { memory.readString(0x1F0, 1000, chunk, alignment); }), message);
    }

    void defaults()
    {
        FakeMemory memory(1, 4);
        uint64_t erasedAddress = 0;
        uint32_t erasedLength = 0;
        memory.eraseRange(0x8000, 0x1234, &erasedAddress, &erasedLength);
        QCOMPARE(erasedAddress, uint64_t(0x8000));
        QCOMPARE(erasedLength, uint32_t(0x1234));
        memory.eraseRange(0x8000, 0x1234, nullptr, nullptr);
        memory.beginErase();
        memory.eraseAll();
        memory.endErase();
        memory.lockRange(0, 4);
        memory.lockAll();
        memory.unlockRange(0, 4);
        memory.unlockAll();
        QVERIFY(memory.calls.isEmpty());
        QVERIFY(memory.isErasable());
        QVERIFY(memory.needsErase());
        QVERIFY(!memory.supportsDifferentialDownload());
        QCOMPARE(memory.byteOrder(), 1);
        QCOMPARE(memory.wordSize(), 4);
        QCOMPARE(memory.doubleWordSize(), 8);
        memory.setByteOrder(0);
        QVERIFY(!memory.isBigEndian());
        for (uint32_t limit : {memory.reservedChunkLimit1(), memory.maxWriteChunk(), memory.maxReadChunk(),
                               memory.reservedChunkLimit2(), memory.maxFillChunk(), memory.maxEraseChunk(),
                               memory.maxLockChunk(), memory.maxUnlockChunk(), memory.maxCompareChunk()})
            QCOMPARE(limit, 0xFFFFFFFFu);

        // writeChunk and programChunk end in writeBlock; readChunk in readBlock.
        const unsigned char data[3] = {1, 2, 3};
        memory.programChunk(0x10, 3, data, true);
        unsigned char back[3] = {};
        QVERIFY(memory.readChunk(0x10, 3, back));
        QCOMPARE(memory.calls, (QStringList{"write 0x10 3", "read 0x10 3"}));
        QCOMPARE(back[2], 3);
    }

    // Ranges: 0x0-0xFFF read-write, 0x1000-0x1FFF read-only, 0x2000-0x2FFF
    // write-only, 0x3000-0x3FFF kind 3, 0xFFFFF000-0xFFFFFFFF read-write.
    void ranges_data()
    {
        QTest::addColumn<quint64>("address");
        QTest::addColumn<uint>("length");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("kind3");
        QTest::addColumn<bool>("readDenied");
        QTest::addColumn<bool>("writeDenied");
        QTest::addColumn<qint64>("judged"); // low of the range reported for reading, -1 none
        QTest::newRow("inside read-write") << quint64(0x10) << 16u << false << false << false << false << qint64(0);
        QTest::newRow("inside read-only") << quint64(0x1010) << 16u << true << false << false << true << qint64(0x1000);
        QTest::newRow("inside write-only") << quint64(0x2010) << 16u << false << false << true << false << qint64(-1);
        QTest::newRow("kind 3") << quint64(0x3000) << 4u << false << true << true << true << qint64(-1);
        QTest::newRow("across two ranges") << quint64(0xFF0) << 32u << false << false << true << true << qint64(0);
        QTest::newRow("read-only part only") << quint64(0x1FF0) << 32u << false << false << true << true
                                             << qint64(0x1000);
        QTest::newRow("runs off the end") << quint64(0x5FF0) << 32u << false << false << true << true
                                          << qint64(0x4000);
        QTest::newRow("starts in a hole") << quint64(0xFFFFEFF0) << 32u << false << false << true << true
                                          << qint64(0xFFFFF000);
        QTest::newRow("outside everything") << quint64(0x10000) << 4u << false << false << true << true << qint64(-1);
        QTest::newRow("wraps to 0") << quint64(0xFFFFFFF0) << 32u << false << false << false << false
                                    << qint64(0xFFFFF000);
        QTest::newRow("wraps past the range at 0") << quint64(0xFFFFFFF0) << 0x1020u << false << false << true
                                                   << true << qint64(0xFFFFF000);
        QTest::newRow("last byte of the space") << quint64(0xFFFFFFFF) << 1u << false << false << false << false
                                                << qint64(0xFFFFF000);
    }
    void ranges()
    {
        QFETCH(quint64, address);
        QFETCH(uint, length);
        QFETCH(bool, readOnly);
        QFETCH(bool, kind3);
        QFETCH(bool, readDenied);
        QFETCH(bool, writeDenied);
        QFETCH(qint64, judged);
        FakeMemory memory(0, 4);
        memory.ranges.addRange(0x0, 0xFFF, MemoryRange::ReadWrite, false);
        memory.ranges.addRange(0x1000, 0x1FFF, MemoryRange::ReadOnly, false);
        memory.ranges.addRange(0x2000, 0x2FFF, MemoryRange::WriteOnly, false);
        memory.ranges.addRange(0x3000, 0x3FFF, 3, false);
        memory.ranges.addRange(0x4000, 0x5FFF, MemoryRange::ReadWrite, false);
        memory.ranges.addRange(0xFFFFF000, 0xFFFFFFFF, MemoryRange::ReadWrite, false);
        QCOMPARE(memory.isReadOnlyRange(address, length), readOnly);
        QCOMPARE(memory.isKind3Range(address, length), kind3);
        static const MemoryRange stale(0x77, 0x77);
        const MemoryRange *range = &stale;
        QCOMPARE(memory.accessDenied(address, length, true, &range), readDenied);
        QCOMPARE(range ? qint64(range->low()) : qint64(-1), judged);
        QCOMPARE(memory.accessDenied(address, length, false, nullptr), writeDenied);
    }
};

QTEST_GUILESS_MAIN(TestTargetMemory)
#include "tst_targetmemory.moc"
