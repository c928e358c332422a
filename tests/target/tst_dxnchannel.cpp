// The DXN terminal channel over a control block in a fake target memory, in
// the normal and the wide layout and both byte orders: output taken from the
// up buffer (wrapping at its end), typed input put into the free space of
// the down buffer, and the descriptors that end a poll.

#include "stubtarget.h"
#include "typinghost.h"

#include "settings/macros/macrotable.h"
#include "support/byteorder.h"
#include "target/dxnchannel.h"

#include <QTest>

namespace {

constexpr uint32_t controlBlock = 0x100;
constexpr uint32_t upBuffer = 0x400;
constexpr uint32_t downBuffer = 0x800;
constexpr uint32_t upBufferCount = 2;  // so that the down descriptor lies past two
const char sentinel = '.';

// A target memory with a control block at 0x100 (two up buffers, one down
// buffer) in one of the four layouts; the rest of the memory holds dots.
struct Channel
{
    MacroTable macros;
    TypingHost host{&macros};
    StubTarget target;
    bool wide;
    bool big;

    Channel(bool wide, bool big) : target(&host, big ? 1 : 0, 4, 4096), wide(wide), big(big)
    {
        target.fake.bytes.fill(sentinel);
        target.fake.bytes.replace(int(controlBlock), 16, QByteArray("DXN CONTROL BLK\0", 16));
        put32(controlBlock + 16, upBufferCount);
        put32(controlBlock + 20, 1);
    }

    int descriptorSize() const { return wide ? 32 : 24; }
    uint32_t descriptorAddress(bool up) const
    {
        return controlBlock + 24 + (up ? 0 : upBufferCount * uint32_t(descriptorSize()));
    }
    uint32_t fieldAddress(bool up, int field) const  // 0 size, 1 write, 2 read, 3 flags
    {
        return descriptorAddress(up) + (wide ? 16 : 8) + 4 * uint32_t(field);
    }
    void put32(uint32_t address, uint32_t value)
    {
        putUint32(reinterpret_cast<unsigned char *>(target.fake.bytes.data()), int(address), value, big);
    }
    uint32_t get32(uint32_t address) const
    {
        return getUint32(reinterpret_cast<const unsigned char *>(target.fake.bytes.constData()), int(address), big);
    }
    void describe(bool up, uint32_t buffer, uint32_t size, uint32_t write, uint32_t read)
    {
        const uint32_t at = descriptorAddress(up);
        put32(at, 0x2000);  // name, never read
        if (wide) {
            // A 64-bit address: only its low half counts.
            put32(at + (big ? 8 : 12), 0xABCD0000);
            put32(at + (big ? 12 : 8), buffer);
        } else {
            put32(at + 4, buffer);
        }
        put32(fieldAddress(up, 0), size);
        put32(fieldAddress(up, 1), write);
        put32(fieldAddress(up, 2), read);
        put32(fieldAddress(up, 3), 0x55);
    }
    void fill(uint32_t address, const QByteArray &bytes) { target.fake.bytes.replace(int(address), bytes.size(), bytes); }
    QByteArray at(uint32_t address, int length) const { return target.fake.bytes.mid(int(address), length); }
};

void addLayouts(const char *name)
{
    for (bool wide : {false, true})
        for (bool big : {false, true})
            QTest::addRow("%s, %s, %s", name, wide ? "wide" : "normal", big ? "big-endian" : "little-endian")
                << wide << big;
}

QByteArray alphabet(int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(char('A' + i % 26));
    return bytes;
}

} // namespace

class TestDXNChannel : public QObject
{
    Q_OBJECT

    void layoutColumns()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("big");
    }

private Q_SLOTS:
    void controlBlockSwitch()
    {
        Channel channel(false, false);
        TargetDXNImplementation dxn(&channel.target);
        QCOMPARE(dxn.controlBlock(), 0xFFFFFFFFu);
        dxn.poll(0, false);
        QVERIFY(channel.target.fake.calls.isEmpty());
        dxn.setControlBlock(true, controlBlock);
        QCOMPARE(dxn.controlBlock(), controlBlock);
        dxn.setControlBlock(false, controlBlock);
        QCOMPARE(dxn.controlBlock(), 0xFFFFFFFFu);
        dxn.poll(0, false);
        QVERIFY(channel.target.fake.calls.isEmpty());
        QVERIFY(channel.host.terminalTexts.isEmpty());
    }

    // Equal offsets: an empty text, and nothing read beyond the descriptor.
    void upEmpty_data()
    {
        layoutColumns();
        addLayouts("equal offsets");
    }
    void upEmpty()
    {
        QFETCH(bool, wide);
        QFETCH(bool, big);
        Channel channel(wide, big);
        channel.describe(true, upBuffer, 64, 9, 9);
        TargetDXNImplementation dxn(&channel.target);
        dxn.setControlBlock(true, controlBlock);
        dxn.poll(0, wide);
        QCOMPARE(channel.host.terminalTexts, QStringList({QString()}));
        QCOMPARE(channel.target.fake.calls,
                 QStringList({"read 0x110 8", QStringLiteral("read 0x118 %1").arg(channel.descriptorSize())}));
    }

    void up_data()
    {
        layoutColumns();
        QTest::addColumn<uint>("size");
        QTest::addColumn<uint>("read");
        QTest::addColumn<uint>("write");
        QTest::addColumn<QString>("text");
        const struct
        {
            const char *name;
            uint size, read, write;
            const char *text;
        } rows[] = {
            {"wraps", 64, 60, 4, "IJKLABCD"},  // bytes 60-63, then 0-3
            {"in order", 64, 2, 7, "CDEFG"},
            {"to the end", 16, 10, 16, "KLMNOP"},
            {"from the end", 16, 16, 3, "ABC"},
            {"all but one", 8, 1, 0, "BCDEFGH"},
        };
        for (const auto &row : rows)
            for (bool wide : {false, true})
                for (bool big : {false, true})
                    QTest::addRow("%s, %s, %s", row.name, wide ? "wide" : "normal", big ? "big" : "little")
                        << wide << big << row.size << row.read << row.write << QString::fromLatin1(row.text);
    }
    void up()
    {
        QFETCH(bool, wide);
        QFETCH(bool, big);
        QFETCH(uint, size);
        QFETCH(uint, read);
        QFETCH(uint, write);
        QFETCH(QString, text);
        Channel channel(wide, big);
        channel.fill(upBuffer, alphabet(int(size)));
        channel.describe(true, upBuffer, size, write, read);
        TargetDXNImplementation dxn(&channel.target);
        dxn.setControlBlock(true, controlBlock);
        dxn.poll(0, wide);
        QCOMPARE(channel.host.terminalTexts, QStringList({text}));
        QCOMPARE(channel.get32(channel.fieldAddress(true, 2)), write);
        QCOMPARE(channel.get32(channel.fieldAddress(true, 1)), write);
        QCOMPARE(channel.target.fake.calls.mid(2),
                 QStringList({QStringLiteral("read 0x400 %1").arg(size),
                              QStringLiteral("write 0x%1 4").arg(channel.fieldAddress(true, 2), 0, 16)}));
    }

    void upStopsAtZeroByte()
    {
        Channel channel(false, false);
        channel.fill(upBuffer, QByteArray("ab\0cd", 5));
        channel.describe(true, upBuffer, 32, 5, 0);
        TargetDXNImplementation dxn(&channel.target);
        dxn.setControlBlock(true, controlBlock);
        dxn.poll(0, false);
        QCOMPARE(channel.host.terminalTexts, QStringList({"ab"}));
        QCOMPARE(channel.get32(channel.fieldAddress(true, 2)), 5u);
    }

    // A buffer that cannot be read gives no data and keeps its read offset.
    void upUnreadableBuffer()
    {
        Channel channel(false, false);
        channel.describe(true, upBuffer, 64, 10, 3);
        channel.target.fake.failAt = upBuffer + 5;
        TargetDXNImplementation dxn(&channel.target);
        dxn.setControlBlock(true, controlBlock);
        dxn.poll(0, false);
        QCOMPARE(channel.host.terminalTexts, QStringList({QString()}));
        QCOMPARE(channel.get32(channel.fieldAddress(true, 2)), 3u);
    }

    // Implausible or unreadable up descriptors end the poll: no terminal
    // text, no down transfer, nothing written.
    void implausibleUp_data()
    {
        QTest::addColumn<uint>("buffer");
        QTest::addColumn<uint>("size");
        QTest::addColumn<uint>("write");
        QTest::addColumn<uint>("read");
        QTest::addColumn<uint>("failAt");
        QTest::newRow("address 0") << 0u << 64u << 4u << 0u << 0u;
        QTest::newRow("size above 32767") << upBuffer << 32768u << 4u << 0u << 0u;
        QTest::newRow("write offset beyond the size") << upBuffer << 64u << 65u << 0u << 0u;
        QTest::newRow("read offset beyond the size") << upBuffer << 64u << 0u << 0xFFFFFFFFu << 0u;
        QTest::newRow("descriptor unreadable") << upBuffer << 64u << 4u << 0u << controlBlock + 30;
        QTest::newRow("counts unreadable") << upBuffer << 64u << 4u << 0u << controlBlock + 20;
    }
    void implausibleUp()
    {
        QFETCH(uint, buffer);
        QFETCH(uint, size);
        QFETCH(uint, write);
        QFETCH(uint, read);
        QFETCH(uint, failAt);
        Channel channel(false, false);
        channel.describe(true, buffer, size, write, read);
        channel.describe(false, downBuffer, 16, 0, 0);
        if (failAt)
            channel.target.fake.failAt = failAt;
        channel.host.typed = "typed";
        const QByteArray before = channel.target.fake.bytes;
        TargetDXNImplementation dxn(&channel.target);
        dxn.setControlBlock(true, controlBlock);
        dxn.poll(0, false);
        QVERIFY(channel.host.terminalTexts.isEmpty());
        QCOMPARE(channel.target.fake.bytes, before);
        QCOMPARE(channel.host.typed, QByteArray("typed"));
    }

    void down_data()
    {
        layoutColumns();
        QTest::addColumn<uint>("size");
        QTest::addColumn<uint>("write");
        QTest::addColumn<uint>("read");
        QTest::addColumn<int>("typed");
        QTest::addColumn<QByteArray>("buffer");  // afterwards
        QTest::addColumn<uint>("newWrite");
        QTest::addColumn<int>("kept");
        const struct
        {
            const char *name;
            uint size, write, read;
            int typed;
            const char *buffer;
            uint newWrite;
            int kept;
        } rows[] = {
            {"wraps", 16, 12, 8, 10, "EFGHIJ......ABCD", 6, 0},
            {"reaches the end", 16, 12, 1, 4, "............ABCD", 0, 0},
            {"in order", 16, 2, 0, 5, "..ABCDE.........", 7, 0},
            {"only the free space", 16, 4, 8, 10, "....ABC.........", 7, 7},
            {"full", 16, 7, 8, 3, "................", 7, 3},
            {"free space wraps", 8, 5, 3, 9, "DE...ABC", 2, 4},
        };
        for (const auto &row : rows)
            for (bool wide : {false, true})
                for (bool big : {false, true})
                    QTest::addRow("%s, %s, %s", row.name, wide ? "wide" : "normal", big ? "big" : "little")
                        << wide << big << row.size << row.write << row.read << row.typed
                        << QByteArray(row.buffer) << row.newWrite << row.kept;
    }
    void down()
    {
        QFETCH(bool, wide);
        QFETCH(bool, big);
        QFETCH(uint, size);
        QFETCH(uint, write);
        QFETCH(uint, read);
        QFETCH(int, typed);
        QFETCH(QByteArray, buffer);
        QFETCH(uint, newWrite);
        QFETCH(int, kept);
        Channel channel(wide, big);
        channel.describe(true, upBuffer, 64, 0, 0);
        channel.describe(false, downBuffer, size, write, read);
        channel.host.typed = alphabet(typed);
        TargetDXNImplementation dxn(&channel.target);
        dxn.setControlBlock(true, controlBlock);
        dxn.poll(0, wide);
        // The buffer and a guard byte on either side.
        QCOMPARE(channel.at(downBuffer - 1, int(size) + 2), sentinel + buffer + sentinel);
        QCOMPARE(channel.get32(channel.fieldAddress(false, 1)), newWrite);
        QCOMPARE(channel.get32(channel.fieldAddress(false, 2)), read);
        QCOMPARE(dxn.pendingInput(), alphabet(typed).right(kept));
        QVERIFY(channel.host.typed.isEmpty());
    }

    // What did not fit goes in, in order, once the reader has made room.
    void keptForTheNextPoll()
    {
        Channel channel(false, false);
        channel.describe(true, upBuffer, 64, 0, 0);
        channel.describe(false, downBuffer, 8, 0, 0);
        channel.host.typed = "0123456789";
        TargetDXNImplementation dxn(&channel.target);
        dxn.setControlBlock(true, controlBlock);
        dxn.poll(0, false);
        QCOMPARE(channel.at(downBuffer, 8), QByteArray("0123456."));
        QCOMPARE(dxn.pendingInput(), QByteArray("789"));
        channel.host.typed = "ab";
        channel.put32(channel.fieldAddress(false, 2), 7);  // the target read everything
        dxn.poll(0, false);
        QCOMPARE(channel.at(downBuffer, 8), QByteArray("89ab4567"));
        QCOMPARE(channel.get32(channel.fieldAddress(false, 1)), 4u);
        QCOMPARE(channel.at(downBuffer + 7, 1), QByteArray("7"));
        QVERIFY(dxn.pendingInput().isEmpty());
    }

    // Input beyond the free space of any buffer never leaves the buffer, and
    // at most 32767 characters are held.
    void largeInput()
    {
        Channel channel(true, true);
        channel.describe(true, upBuffer, 64, 0, 0);
        channel.describe(false, downBuffer, 32, 30, 31);
        channel.host.typed = QByteArray(40000, 'x');
        TargetDXNImplementation dxn(&channel.target);
        dxn.setControlBlock(true, controlBlock);
        dxn.poll(0, true);
        QCOMPARE(channel.at(downBuffer - 1, 34), sentinel + QByteArray(32, '.') + sentinel);
        QCOMPARE(dxn.pendingInput().size(), 32767);
        QCOMPARE(channel.host.typed.size(), 40000 - 32767);
        channel.put32(channel.fieldAddress(false, 2), 5);
        dxn.poll(0, true);
        QCOMPARE(channel.at(downBuffer - 1, 34),
                 sentinel + QByteArray(4, 'x') + QByteArray(26, '.') + QByteArray(2, 'x') + sentinel);
        QCOMPARE(channel.get32(channel.fieldAddress(false, 1)), 4u);
        QCOMPARE(dxn.pendingInput().size(), 32767 - 6);
    }

    // Down descriptors that take no input; the input stays waiting.
    void unusableDown_data()
    {
        QTest::addColumn<uint>("buffer");
        QTest::addColumn<uint>("size");
        QTest::addColumn<uint>("write");
        QTest::addColumn<uint>("read");
        QTest::newRow("address 0") << 0u << 16u << 0u << 0u;
        QTest::newRow("size 0") << downBuffer << 0u << 0u << 0u;
        QTest::newRow("size above 32767") << downBuffer << 40000u << 0u << 0u;
        QTest::newRow("write offset at the size") << downBuffer << 16u << 16u << 0u;
        QTest::newRow("write offset beyond the size") << downBuffer << 16u << 0x7FFFFFFFu << 0u;
        QTest::newRow("read offset beyond the size") << downBuffer << 16u << 0u << 17u;
    }
    void unusableDown()
    {
        QFETCH(uint, buffer);
        QFETCH(uint, size);
        QFETCH(uint, write);
        QFETCH(uint, read);
        Channel channel(false, true);
        channel.describe(true, upBuffer, 64, 0, 0);
        channel.describe(false, buffer, size, write, read);
        channel.host.typed = "abc";
        const QByteArray before = channel.target.fake.bytes;
        TargetDXNImplementation dxn(&channel.target);
        dxn.setControlBlock(true, controlBlock);
        dxn.poll(0, false);
        QCOMPARE(channel.target.fake.bytes, before);
        QCOMPARE(dxn.pendingInput(), QByteArray("abc"));
    }
};

QTEST_GUILESS_MAIN(TestDXNChannel)
#include "tst_dxnchannel.moc"
