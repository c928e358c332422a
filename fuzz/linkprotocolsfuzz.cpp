/*
 * The first input byte, modulo 12, selects one of three players: 0 to 9 run a loader command, 10
 * the ELF download with its calls, 11 the message getters. The first two drive the protocol code
 * over a ReplyLink, which serves the remaining bytes in order as answers, so the course of an
 * exchange depends on the input alone. An HException is an expected outcome; it is caught per
 * symbol name or per getter where the later steps should still run, and otherwise ends the input.
 */
#include "fuzz/linkprotocolsfuzz.h"

#include "support/hexception.h"
#include "target/elfhdatalinkdlc.h"
#include "target/hdatalink.h"
#include "target/hmessage.h"
#include "target/loaderprotocol.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Answers reads from the fuzz bytes (short once they run out) and takes
// every write.
class ReplyLink : public HDataLink
{
public:
    // The link borrows the bytes without copying them, so they must outlive it.
    ReplyLink(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    std::int32_t read(char *buffer, std::int32_t length) override
    {
        // A negative length counts as 0, and a read never passes the end: with 10 bytes of which 8
        // are consumed, a read of 4 returns 2 and later reads return 0. Because m_offset never
        // exceeds m_size, the subtraction cannot wrap.
        const auto n = static_cast<std::int32_t>(std::min<std::size_t>(std::max(length, 0), m_size - m_offset));
        std::memcpy(buffer, m_data + m_offset, static_cast<std::size_t>(n));
        m_offset += static_cast<std::size_t>(n);
        return n;
    }
    std::int32_t write(const char *, std::int32_t length) override { return length; }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_offset = 0;
};

void loaderCommand(int command, ReplyLink &link, const std::uint8_t *data, std::size_t size)
{
    // Write, read and verify share this buffer; its 64 bytes must cover the largest length passed
    // below.
    std::uint8_t buffer[64] = {};
    LoaderInfo info;
    switch (command) {
    case 0:
        // A busy answer waits a second before asking again: only replies
        // that end the exchange at once are played.
        if (size < 2 || data[1] != 0xFF)
            loaderConnect(link, true);
        break;
    case 1: loaderDisconnect(link); break;
    case 2: loaderWriteMemory(link, 0x20000000, 4, buffer); break;
    case 3: loaderReadMemory(link, 0x20000000, sizeof buffer, buffer); break;
    case 4: loaderErase(link, 0, 0x1000); break;
    case 5: loaderEraseAll(link); break;
    case 6: loaderChecksum(link, 0, 16); break;
    case 7: loaderVerify(link, 0, sizeof buffer, buffer); break;
    case 8: loaderGetInfo(link, info); break;
    default: loaderControl(link, 1, 2, 3, 4, true); break;
    }
}

// The image comes first (two bytes of length), the monitor's replies after.
void download(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return;
    // The length is little-endian and capped at what follows it: bytes 0x10 0x01 ask for 272, but
    // with 10 bytes of input the image gets 8 and no replies are left. The cap keeps both pointers
    // below inside the input.
    const std::size_t imageLength = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
    ReplyLink link(data + 2 + imageLength, size - 2 - imageLength);
    ELFHDataLinkDLC dlc(link, static_cast<std::uint32_t>(imageLength), data + 2);
    std::uint8_t buffer[16] = {};
    const char *names[] = {"add", "counter", "zeroed", "table", "none"};
    for (const char *name : names) {
        // A throw skips the remaining calls for this name only. The link is not rewound, so the
        // next name goes on with the replies where this one stopped.
        try {
            dlc.symbolSize(name);
            dlc.call(name, 1, 2, 3, 4);
            dlc.peekSymbol(name, sizeof buffer, buffer, 0);
            dlc.pokeSymbol(name, 4, buffer, 2);
            dlc.writeAndCall(name, 4, buffer, 0, "add", 0, 0, 0, 0);
            dlc.writeAndCallNoReply(name, 4, buffer, 0, "add", 0, 0, 0, 0);
            dlc.callAndRead("add", 0, 0, 0, 0, name, sizeof buffer, buffer, 0);
            dlc.writeCallAndRead(name, 2, buffer, 1, "add", 0, 0, 0, 0, name, 3, buffer, 1);
        } catch (const HException &) {
        }
    }
}

void readMessage(const std::uint8_t *data, std::size_t size)
{
    // The cap of 65536 bytes bounds the loop below, which makes nine getter calls at each
    // position.
    HMessage message(data, static_cast<std::int32_t>(std::min<std::size_t>(size, 1 << 16)));
    const std::int32_t length = message.length();
    char text[8];
    // Both ends are deliberately out of range: -1 lies before the first byte and length just after
    // the last.
    for (std::int32_t position = -1; position <= length; ++position) {
        std::int32_t i32 = 0;
        std::int16_t i16 = 0;
        std::uint32_t u32 = 0;
        char c = 0;
        // Each getter has its own try, so one that refuses a position does not keep the others
        // from being tried there.
        const auto attempt = [](auto &&read) {
            try {
                read();
            } catch (const HException &) {
            }
        };
        for (int big = 0; big < 2; ++big) {
            attempt([&] { message.getInt32At(&i32, position, big); });
            attempt([&] { message.getInt16At(&i16, position, big); });
        }
        attempt([&] { message.getCharAt(&c, position); });
        attempt([&] { message.getBytesAt(text, 4, position); });
        attempt([&] { message.getStringAt(text, sizeof text, position); });
        attempt([&] { message.getUleb128At(&u32, position); });
        attempt([&] { message.getSleb128At(&i32, position); });
    }
    std::string hex;
    message.toHexString(hex);
}

} // namespace

int fuzzLinkProtocols(const std::uint8_t *data, std::size_t size)
{
    // Without a mode byte there is nothing to play, and size - 1 below would wrap.
    if (size == 0)
        return 0;
    const int mode = data[0] % 12;
    try {
        if (mode < 10) {
            ReplyLink link(data + 1, size - 1);
            loaderCommand(mode, link, data + 1, size - 1);
        } else if (mode == 10) {
            download(data + 1, size - 1);
        } else {
            readMessage(data + 1, size - 1);
        }
    } catch (const HException &) {
    }
    return 0;
}
