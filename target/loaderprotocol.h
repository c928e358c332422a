#pragma once

#include <cstdint>
#include <functional>

class HDataLink;

// What a loader reports about itself; the fields are not interpreted.
struct LoaderInfo
{
    std::uint16_t value16[2] = {};
    std::uint32_t value32[7] = {};
    std::uint16_t moreValue16[2] = {};
    char text[36] = {};
    std::uint32_t terminator = 0; // ends the text
};

// The host side of the loader's request/reply protocol: each call is one
// exchange over the link, little-endian on the wire, bounded by the link's
// time-outs. Failures throw HException: "write timed out" for a short
// write, "hardware error: target JTAG adapter data link read timed out" for
// a short read, and the command's own texts.
void loaderSend(HDataLink &link, const std::uint8_t *bytes, std::int32_t count);
void loaderReceive(HDataLink &link, std::uint8_t *buffer, std::int32_t count);

// How the host waits between two requests: it sleeps for the time (a test
// records the times asked for instead).
using LoaderPause = std::function<void(std::uint32_t milliseconds)>;

// Asks up to ten times while the loader answers busy, a second apart (each
// wait through `pause`; none given: sleeping).
void loaderConnect(HDataLink &link, bool waitForReply, const LoaderPause &pause = {});
void loaderDisconnect(HDataLink &link);
void loaderWriteMemory(HDataLink &link, std::uint32_t address, std::uint32_t length, const std::uint8_t *data);
void loaderReadMemory(HDataLink &link, std::uint32_t address, std::uint32_t length, std::uint8_t *buffer);
void loaderErase(HDataLink &link, std::uint32_t address, std::uint32_t length);
void loaderEraseAll(HDataLink &link);
// The target's CRC-32/BZIP2 of the range.
std::uint32_t loaderChecksum(HDataLink &link, std::uint32_t address, std::uint32_t length);
// Whether the target's CRC of the range equals the CRC of data.
bool loaderVerify(HDataLink &link, std::uint32_t address, std::uint32_t length, const std::uint8_t *data);
void loaderGetInfo(HDataLink &link, LoaderInfo &info);
// The loader's result, or 0 without a reply.
std::uint32_t loaderControl(HDataLink &link, std::uint32_t argument1, std::uint32_t argument2,
                            std::uint32_t argument3, std::uint32_t argument4, bool wantReply);
