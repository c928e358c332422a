#include "target/loaderprotocol.h"

#include "support/byteorder.h"
#include "support/digests.h"
#include "support/hexception.h"
#include "support/oshelpers.h"
#include "target/hdatalink.h"

#include <climits>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

enum Command : std::uint8_t {
    Connect = 1,
    Disconnect,
    WriteMemory,
    ReadMemory,
    Erase,
    EraseAll,
    Checksum,
    GetInfo,
    Control,
};

constexpr int connectAttempts = 10;
constexpr std::uint8_t busy = 0xFF;

// The 5-byte header (command word 0xEA394D00 + command, then 0xF6) and the
// 32-bit arguments after it.
std::vector<std::uint8_t> loaderRequest(Command command, std::initializer_list<std::uint32_t> arguments = {})
{
    std::vector<std::uint8_t> bytes(5 + 4 * arguments.size());
    putUint32(bytes.data(), 0, 0xEA394D00u + command, false);
    bytes[4] = 0xF6;
    int offset = 5;
    for (std::uint32_t argument : arguments) {
        putUint32(bytes.data(), offset, argument, false);
        offset += 4;
    }
    return bytes;
}

void send(HDataLink &link, const std::vector<std::uint8_t> &bytes)
{
    loaderSend(link, bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

// Reads the tag and status reply (and `extra` bytes after them) and checks
// both: a wrong tag throws "<what> failed, unexpected tag returned", a zero
// status "<what> failed".
void expectReply(HDataLink &link, std::uint8_t tag, const char *what, int extra = 0)
{
    std::uint8_t reply[4] = {};
    loaderReceive(link, reply, 2 + extra);
    if (reply[0] != tag)
        throw HException(std::string(what) + " failed, unexpected tag returned");
    if (reply[1] == 0)
        throw HException(std::string(what) + " failed");
}

std::uint32_t targetChecksum(HDataLink &link, std::uint32_t address, std::uint32_t length,
                             const std::uint8_t *data, std::uint32_t *hostChecksum)
{
    send(link, loaderRequest(Checksum, {address, length}));
    // Computed while the target works on its own.
    if (hostChecksum)
        *hostChecksum = crc32(data, length);
    std::uint8_t reply[6];
    loaderReceive(link, reply, 6);
    return getUint32(reply, 2, false);
}

} // namespace

void loaderSend(HDataLink &link, const std::uint8_t *bytes, std::int32_t count)
{
    writeExactly(link, bytes, count, "write timed out");
}

void loaderReceive(HDataLink &link, std::uint8_t *buffer, std::int32_t count)
{
    readExactly(link, buffer, count, "hardware error: target JTAG adapter data link read timed out");
}

void loaderConnect(HDataLink &link, bool waitForReply, const LoaderPause &pause)
{
    link.purge();
    send(link, loaderRequest(Connect));
    if (!waitForReply)
        return;
    for (int attempt = 1;; ++attempt) {
        std::uint8_t reply[2];
        loaderReceive(link, reply, 2);
        if (reply[0] != 0xFE)
            throw HException("connect failed, unexpected tag returned");
        if (reply[1] == 0 || (reply[1] == busy && attempt == connectAttempts))
            throw HException("connect failed");
        if (reply[1] != busy)
            return;
        if (pause)
            pause(1000);
        else
            sleepMilliseconds(1000);
        link.purge();
        send(link, loaderRequest(Connect));
    }
}

void loaderDisconnect(HDataLink &link)
{
    send(link, loaderRequest(Disconnect));
    std::uint8_t reply[2];
    loaderReceive(link, reply, 2);
    link.purge();
    if (reply[0] != 0xFD)
        throw HException("disconnect failed, unexpected tag returned");
    if (reply[1] == 0)
        throw HException("disconnect failed");
}

void loaderWriteMemory(HDataLink &link, std::uint32_t address, std::uint32_t length, const std::uint8_t *data)
{
    const std::int32_t count = transferCount(length);
    send(link, loaderRequest(WriteMemory, {address, length}));
    loaderSend(link, data, count);
    expectReply(link, 0xFC, "memory write");
}

void loaderReadMemory(HDataLink &link, std::uint32_t address, std::uint32_t length, std::uint8_t *buffer)
{
    const std::int32_t count = transferCount(length);
    send(link, loaderRequest(ReadMemory, {address, length}));
    expectReply(link, 0xFB, "memory read");
    loaderReceive(link, buffer, count);
}

void loaderErase(HDataLink &link, std::uint32_t address, std::uint32_t length)
{
    send(link, loaderRequest(Erase, {address, length}));
    expectReply(link, 0xFA, "memory erase");
}

void loaderEraseAll(HDataLink &link)
{
    send(link, loaderRequest(EraseAll));
    expectReply(link, 0xF9, "memory erase all", 2);
}

std::uint32_t loaderChecksum(HDataLink &link, std::uint32_t address, std::uint32_t length)
{
    return targetChecksum(link, address, length, nullptr, nullptr);
}

bool loaderVerify(HDataLink &link, std::uint32_t address, std::uint32_t length, const std::uint8_t *data)
{
    std::uint32_t host = 0;
    return targetChecksum(link, address, length, data, &host) == host;
}

void loaderGetInfo(HDataLink &link, LoaderInfo &info)
{
    send(link, loaderRequest(GetInfo));
    std::uint8_t reply[77];
    loaderReceive(link, reply, 77);
    if (reply[0] != 0xF7)
        throw HException("get loader info failed, unexpected tag returned");
    info.value16[0] = getUint16(reply, 1, false);
    info.value16[1] = getUint16(reply, 3, false);
    for (int i = 0; i < 7; ++i)
        info.value32[i] = getUint32(reply, 5 + 4 * i, false);
    info.moreValue16[0] = getUint16(reply, 33, false);
    info.moreValue16[1] = getUint16(reply, 37, false);
    for (int i = 0; i < 36; ++i)
        info.text[i] = static_cast<char>(reply[41 + i]);
    info.terminator = 0;
}

std::uint32_t loaderControl(HDataLink &link, std::uint32_t argument1, std::uint32_t argument2,
                            std::uint32_t argument3, std::uint32_t argument4, bool wantReply)
{
    send(link, loaderRequest(Control, {argument1, argument2, argument3, argument4}));
    if (!wantReply)
        return 0;
    std::uint8_t reply[5];
    loaderReceive(link, reply, 5);
    if (reply[0] != 0xF6)
        throw HException("control failed, unexpected tag returned");
    return getUint32(reply, 1, false);
}
