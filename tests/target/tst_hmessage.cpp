// Typed messages: every field type in both byte orders, at the cursor and at
// positions, LEB128 and hexadecimal text, strings, header and trailer room,
// copies, and accesses outside the buffer.

#include "support/hexception.h"
#include "target/hdatalink.h"
#include "target/hmessage.h"

#include <QTest>

#include <cstring>
#include <sstream>
#include <string>

namespace {

// Copies the whole buffer, whatever the cursor, header or trailer say. The result is a snapshot,
// so a test can keep it and compare it after later calls on the message.
QByteArray bytesOf(const HMessage &message)
{
    return QByteArray(reinterpret_cast<const char *>(message.data()), message.length());
}

// Answers reads from a fixed text and keeps what is written.
class MemoryLink : public HDataLink
{
public:
    QByteArray input;
    QByteArray output;

    std::int32_t read(char *buffer, std::int32_t length) override
    {
        // Hands out no more than is left, so a request for 4 bytes with 2 in store answers 2, and
        // an empty input answers 0.
        const auto n = std::min<std::int32_t>(length, static_cast<std::int32_t>(input.size()));
        std::memcpy(buffer, input.constData(), static_cast<std::size_t>(n));
        // What was read is taken off the front, so the next read goes on where this one ended.
        input.remove(0, n);
        return n;
    }
    std::int32_t write(const char *buffer, std::int32_t length) override
    {
        output.append(buffer, length);
        return length;
    }
};

} // namespace

// Qt Test runs each private slot as a test. A slot with a partner named with _data runs once for
// each row there, and QFETCH must name a column of that table with its exact type. The values of a
// row follow the order of the addColumn calls.
class TestHMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void integers_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<int>("bigEndian");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("readBack"); // as the signed getter answers
        QTest::newRow("32 big") << 32 << qint64(0x11223344) << 1 << QByteArray::fromHex("11223344") << qint64(0x11223344);
        QTest::newRow("32 little") << 32 << qint64(0x11223344) << 0 << QByteArray::fromHex("44332211") << qint64(0x11223344);
        QTest::newRow("32 negative") << 32 << qint64(-2) << 0 << QByteArray::fromHex("feffffff") << qint64(-2);
        // The signed getter sees the top bit set: 0xA1B2 is 41394 unsigned and reads back as 41394
        // - 65536 = -24142.
        QTest::newRow("16 big") << 16 << qint64(0xA1B2) << 1 << QByteArray::fromHex("a1b2") << qint64(qint16(0xA1B2));
        // The order flag here is 5, and the expected bytes a1b2 have the high byte first: a
        // nonzero flag other than 1 also selects big endian. The upper half 0x1234 is dropped.
        QTest::newRow("16 little keeps the low half")
            << 16 << qint64(0x1234A1B2) << 5 << QByteArray::fromHex("a1b2") << qint64(qint16(0xA1B2));
        QTest::newRow("16 little") << 16 << qint64(0x0102) << 0 << QByteArray::fromHex("0201") << qint64(0x0102);
        // A single byte has no order, so the flag is not passed on for this width. 0xF0 reads back
        // as -16.
        QTest::newRow("8") << 8 << qint64(0xF0) << 0 << QByteArray::fromHex("f0") << qint64(qint8(0xF0));
    }

    void integers()
    {
        QFETCH(int, width);
        QFETCH(qint64, value);
        QFETCH(int, bigEndian);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, readBack);
        const int size = width / 8;
        // At the cursor, after one byte of something else.
        HMessage message(1 + size);
        // The marker byte moves the cursor to 1, so the value is written at an odd, unaligned
        // position and not at the start of the buffer.
        message.putByte(0xEE);
        int count = 0;
        if (width == 32)
            count = message.putInt32(std::int32_t(value), bigEndian);
        else if (width == 16)
            count = message.putInt16(std::int32_t(value), bigEndian);
        else
            count = message.putChar(char(value));
        QCOMPARE(count, size);
        QCOMPARE(message.position(), 1 + size);
        QCOMPARE(bytesOf(message).mid(1), bytes);

        // Writing left the cursor at the end. Without going back to 1 the getter would read
        // outside the buffer.
        message.setPosition(1);
        qint64 read = 0;
        std::uint64_t unsignedRead = 0;
        if (width == 32) {
            std::int32_t v = 0;
            std::uint32_t u = 0;
            message.getInt32(&v, bigEndian);
            // Reads the same bytes from a given position. The check of the cursor further down
            // would fail if this call moved it a second time.
            message.getUnsigned32At(&u, 1, bigEndian);
            read = v;
            unsignedRead = u;
        } else if (width == 16) {
            std::int16_t v = 0;
            std::uint16_t u = 0;
            message.getInt16(&v, bigEndian);
            message.getUnsigned16At(&u, 1, bigEndian);
            read = v;
            unsignedRead = u;
        } else {
            char v = 0;
            std::uint8_t u = 0;
            message.getChar(&v);
            message.getByteAt(&u, 1);
            // Whether plain char is signed depends on the platform; the cast makes 0xF0 come out
            // as -16 everywhere.
            read = static_cast<signed char>(v);
            unsignedRead = u;
        }
        QCOMPARE(read, readBack);
        // Cuts the sign extension down to the field's width: -24142 & 0xFFFF is 0xA1B2 again. The
        // shift is done in 64 bits because shifting a 32-bit value by 32 would be undefined.
        QCOMPARE(unsignedRead, std::uint64_t(readBack) & ((std::uint64_t(1) << width) - 1));
        QCOMPARE(message.position(), 1 + size);

        // The unsigned writers at a position leave the cursor alone.
        HMessage positioned(size + 2);
        positioned.setPosition(0);
        if (width == 32)
            QCOMPARE(positioned.putUnsigned32At(std::uint32_t(value), 2, bigEndian), 4);
        else if (width == 16)
            QCOMPARE(positioned.putUnsigned16At(std::uint32_t(value), 2, bigEndian), 2);
        else
            QCOMPARE(positioned.putByteAt(std::uint8_t(value), 2), 1);
        QCOMPARE(positioned.position(), 0);
        // Only the bytes from position 2 on are compared; the two before them were never written
        // by the test.
        QCOMPARE(bytesOf(positioned).mid(2), bytes);
    }

    void leb128_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<quint32>("unsignedValue");
        QTest::addColumn<qint32>("signedValue");
        QTest::addColumn<int>("consumed");
        QTest::newRow("one byte") << QByteArray::fromHex("05") << 5u << 5 << 1;
        // Seven bits a byte, lowest group first: 0x85 gives 5 and says that more follows, 0x01
        // adds 1 << 7, together 133.
        QTest::newRow("133") << QByteArray::fromHex("8501") << 133u << 133 << 2;
        // Bit 6 of the last byte is the sign in the signed form: 0x7f is 127 unsigned and 127 -
        // 128 = -1 signed.
        QTest::newRow("-1") << QByteArray::fromHex("7f") << 127u << -1 << 1;
        // 0x7f << 7 is 16256 unsigned; with the sign bit set, 16256 - 16384 = -128.
        QTest::newRow("-128") << QByteArray::fromHex("807f") << 16256u << -128 << 2;
        // 0x40 lands at bit 20, giving 0x100000, and is also the sign bit: 0x100000 - 0x200000 is
        // 0xFFF00000 as 32 bits.
        QTest::newRow("three bytes negative") << QByteArray::fromHex("808040") << 0x100000u << qint32(0xFFF00000) << 3;
        QTest::newRow("four bytes") << QByteArray::fromHex("ffffff7f") << 0x0FFFFFFFu << -1 << 4;
        // With the continuation bit still set in the fourth byte, the readers answer fixed values,
        // all ones unsigned and the largest positive number signed, and report 4 bytes consumed.
        // No exception is thrown.
        QTest::newRow("unterminated after four")
            << QByteArray::fromHex("80808080") << 0xFFFFFFFFu << qint32(0x7FFFFFFF) << 4;
        // The fifth byte would end the number, yet the result is the same as without it and the
        // cursor stops before it.
        QTest::newRow("fifth byte not read") << QByteArray::fromHex("8080808001") << 0xFFFFFFFFu
                                             << qint32(0x7FFFFFFF) << 4;
    }

    void leb128()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(quint32, unsignedValue);
        QFETCH(qint32, signedValue);
        QFETCH(int, consumed);
        HMessage message(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::int32_t(bytes.size()));
        std::uint32_t u = 0;
        std::int32_t s = 0;
        QCOMPARE(message.getUleb128(&u), consumed);
        QCOMPARE(message.position(), consumed);
        QCOMPARE(u, unsignedValue);
        QCOMPARE(message.getSleb128At(&s, 0), consumed);
        QCOMPARE(s, signedValue);
        // Writing LEB128 into a message is not offered.
        QCOMPARE(message.putUleb128(1), 0);
        QCOMPARE(message.putSleb128(-1), 0);
        QCOMPARE(message.position(), consumed);
    }

    void encodeUleb128Values_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QByteArray>("bytes");
        // Zero yields a count of 0 and no byte, so a caller cannot count on at least one byte for
        // each value.
        QTest::newRow("0 writes nothing") << 0u << QByteArray();
        QTest::newRow("127") << 127u << QByteArray::fromHex("7f");
        // The low seven bits of 300 are 0x2c, stored as 0xac with the continuation bit; 300 >> 7
        // leaves 2.
        QTest::newRow("300") << 300u << QByteArray::fromHex("ac02");
        // Four bytes carry 28 bits and the fifth the last four, 0x0f, so a 32-bit value needs at
        // most five bytes of the buffer.
        QTest::newRow("max") << 0xFFFFFFFFu << QByteArray::fromHex("ffffffff0f");
    }

    void encodeUleb128Values()
    {
        QFETCH(quint32, value);
        QFETCH(QByteArray, bytes);
        std::uint8_t buffer[8] = {};
        const int count = encodeUleb128(value, buffer);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(buffer), count), bytes);
    }

    void hexText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("textLength");
        QTest::addColumn<QByteArray>("bytes");
        // A digit with no partner before the separator or the end makes a byte of its own: 1
        // becomes 01 and 4 becomes 04.
        QTest::newRow("pairs and lone digits") << QByteArray("1 23 4") << -1 << QByteArray::fromHex("012304");
        QTest::newRow("odd letters") << QByteArray("abc") << -1 << QByteArray::fromHex("ab0c");
        QTest::newRow("upper and lower") << QByteArray("aBcD") << -1 << QByteArray::fromHex("abcd");
        // The literal is split because a hexadecimal escape would otherwise swallow the 2 after
        // it. The byte 0xC3 is no digit and parts the two like a space.
        QTest::newRow("high bytes separate") << QByteArray("1\xC3" "2") << -1 << QByteArray::fromHex("0102");
        // The length counts characters of text, not bytes of the message: 3 leaves "112", which is
        // 11 and a lone 2.
        QTest::newRow("length cuts") << QByteArray("112233") << 3 << QByteArray::fromHex("1102");
        QTest::newRow("empty") << QByteArray("") << -1 << QByteArray();
    }

    void hexText()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, textLength);
        QFETCH(QByteArray, bytes);
        const HMessage message(text.constData(), textLength);
        QCOMPARE(bytesOf(message), bytes);
        // The string constructor takes no length, so it can be compared only on rows that use the
        // whole text.
        if (textLength == -1)
            QCOMPARE(bytesOf(HMessage(text.toStdString())), bytes);
        QCOMPARE(HMessage(static_cast<const char *>(nullptr), -1).length(), 0);
    }

    void toHexString()
    {
        const HMessage message(std::string("0a ff 10"));
        // Old content shows that the text is replaced, not appended to; the empty message below
        // must clear it as well.
        std::string text = "old";
        message.toHexString(text);
        QCOMPARE(QByteArray::fromStdString(text), QByteArray("0A FF 10"));
        HMessage(std::int32_t(0)).toHexString(text);
        QVERIFY(text.empty());
    }

    void strings()
    {
        HMessage message(16);
        // Counts include the terminator: five letters make 6, and the empty string still takes one
        // byte.
        QCOMPARE(message.putString("hello"), 6);
        QCOMPARE(message.putString(""), 1);
        QCOMPARE(message.position(), 7);
        message.setPosition(0);
        char cut[4] = {'x', 'x', 'x', 'x'};
        // A short destination gets the first letters without a terminator;
        // the cursor still moves past the whole text.
        QCOMPARE(message.getString(cut, 3), 6);
        QCOMPARE(QByteArray(cut, 4), QByteArray("helx"));
        QCOMPARE(message.position(), 6);
        char whole[8] = {};
        QCOMPARE(message.getStringAt(whole, 8, 0), 6);
        QCOMPARE(QByteArray(whole), QByteArray("hello"));
        // The read at position 0 left the cursor at 6, where the empty string begins; its
        // terminator is the one byte consumed.
        QCOMPARE(message.getString(whole, 8), 1);
        QCOMPARE(whole[0], '\0');
        std::ostringstream stream;
        // Streaming starts at the first byte although the cursor stands at 7, and ends at the
        // first terminator.
        stream << message;
        QCOMPARE(QByteArray::fromStdString(stream.str()), QByteArray("hello"));
    }

    void bytesAndRoom()
    {
        // The ten bytes divide into header 0 to 3, payload 4 to 7 and trailer 8 and 9.
        HMessage message(10);
        message.setHeaderSize(4);
        message.setTrailerSize(2);
        message.setPosition(0);
        QVERIFY(!message.hasRoom(1)); // inside the header
        // Position -1 means the first byte after the header, so the header size has to be set
        // before this call.
        message.setPosition(-1);
        QCOMPARE(message.position(), 4);
        QVERIFY(message.hasRoom(4));
        QVERIFY(!message.hasRoom(5));
        QCOMPARE(message.putBytes("abcd", 4), 4);
        // The payload is full and the cursor is at 8, where the trailer begins; asking for no
        // bytes still succeeds.
        QVERIFY(message.hasRoom(0));
        // Takes a count and then a position, and measures against the whole buffer, trailer
        // included: 4 + 6 = 10 fits, 4 + 7 = 11 does not. hasRoom keeps the trailer free.
        QVERIFY(message.fits(6, 4));
        QVERIFY(!message.fits(7, 4));
        char out[4] = {};
        QCOMPARE(message.getBytesAt(out, 4, 4), 4);
        QCOMPARE(QByteArray(out, 4), QByteArray("abcd"));
        QCOMPARE(message.byteAt(5), std::int8_t('b'));
        QVERIFY(!message.isEmpty());
        QVERIFY(HMessage(std::int32_t(0)).isEmpty());
    }

    void outsideTheBuffer_data()
    {
        QTest::addColumn<int>("operation");
        QTest::newRow("putInt32 at 1 of 4") << 0;
        QTest::newRow("getInt16 at 3 of 4") << 1;
        QTest::newRow("putBytes past the end") << 2;
        QTest::newRow("getBytes at a negative position") << 3;
        QTest::newRow("string without terminator") << 4;
        QTest::newRow("uleb128 running off the end") << 5;
        QTest::newRow("sleb128 at the end") << 6;
        QTest::newRow("putString too long") << 7;
        QTest::newRow("byteAt past the end") << 8;
        QTest::newRow("getChar at the cursor past the end") << 9;
    }

    void outsideTheBuffer()
    {
        QFETCH(int, operation);
        // Nothing within the four bytes ends a string, since the literal's own terminator lies
        // past the given length, and the last two bytes both ask for another LEB128 byte.
        HMessage message(reinterpret_cast<const std::uint8_t *>("zz\x80\x80"), 4);
        const QByteArray before = bytesOf(message);
        char buffer[16] = {};
        std::int32_t i32 = 0;
        std::int16_t i16 = 0;
        std::uint32_t u32 = 0;
        try {
            switch (operation) {
            // Four bytes from position 1 would end at 5, one past the buffer.
            case 0: message.putInt32At(1, 1, 0); break;
            case 1: message.getInt16At(&i16, 3, 1); break;
            case 2: message.putBytesAt("abc", 3, 2); break;
            case 3: message.getBytesAt(buffer, 1, -1); break;
            case 4: message.getStringAt(buffer, 16, 0); break;
            case 5: message.getUleb128At(&u32, 2); break;
            case 6: message.getSleb128At(&i32, 4); break;
            case 7: message.putStringAt("long", 1); break;
            case 8: message.byteAt(4); break;
            case 9: message.setPosition(4); message.getChar(buffer); break;
            }
            QFAIL("no exception");
        } catch (const HException &e) {
            QCOMPARE(e.text(), QStringLiteral("message access outside the buffer"));
        }
        // A refused write must not leave its first bytes behind: putBytesAt at 2 has room for two
        // of its three letters and may store neither.
        QCOMPARE(bytesOf(message), before);
    }

    void copies()
    {
        HMessage owned(std::string("010203"));
        owned.setHeaderSize(1);
        owned.setTrailerSize(1);
        owned.setPosition(2);
        HMessage copy(owned);
        // A message that owns its buffer is copied with a buffer of its own, and cursor, header
        // and trailer sizes come along.
        QVERIFY(copy.data() != owned.data());
        QCOMPARE(bytesOf(copy), bytesOf(owned));
        QCOMPARE(copy.position(), 2);
        QCOMPARE(copy.headerSize(), 1);
        QCOMPARE(copy.trailerSize(), 1);

        std::uint8_t borrowed[3] = {7, 8, 9};
        {
            HMessage view(borrowed, 3, false, false);
            QCOMPARE(view.data(), borrowed);
            HMessage shared(view);
            QCOMPARE(shared.data(), borrowed); // an unowned buffer is shared
            // Writes through to the borrowed array, which the check after the block sees as 1 in
            // place of 7.
            shared.putByteAt(1, 0);
            // Assignment follows the same rule as copying: the target gives up its own three bytes
            // and points to the borrowed array.
            copy = shared;
            QCOMPARE(copy.data(), borrowed);
            // Assigning a message to itself must keep the buffer it has.
            copy = copy;
            QCOMPARE(copy.data(), borrowed);
        }
        QCOMPARE(borrowed[0], std::uint8_t(1)); // left alone by the destructors
        // The last flag asks for a private copy, so the message no longer depends on the array's
        // lifetime.
        HMessage copied(borrowed, 3, false, true);
        QVERIFY(copied.data() != borrowed);

        const HMessage joined(owned, HMessage(std::string("aabb")));
        // The first message's header and trailer bytes are joined as plain data, so all three of
        // its bytes appear.
        QCOMPARE(bytesOf(joined), QByteArray::fromHex("010203aabb"));
        QCOMPARE(HMessage(static_cast<const std::uint8_t *>(nullptr), 5).length(), 0);
    }

    void sendAndReceive()
    {
        MemoryLink link;
        link.input = QByteArray::fromHex("0102");
        HMessage message(4);
        // A short read is no error: the answer is the number of bytes that came, and only those
        // are compared.
        QCOMPARE(message.receive(link), 2); // the link ran short
        QCOMPARE(bytesOf(message).left(2), QByteArray::fromHex("0102"));
        QCOMPARE(HMessage(std::string("a1b2")).send(link), 2);
        QCOMPARE(link.output, QByteArray::fromHex("a1b2"));
    }
};

QTEST_GUILESS_MAIN(TestHMessage)
#include "tst_hmessage.moc"
