#pragma once

#include "support/memoryrange.h"
#include "support/process.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The CPU emulator of a simulated target, run as the installation's program
// bin/uc. It is given the emulation library bin/libunicorn.so, the CPU name,
// the target's memory regions and a final "0x10000" on its command line, and
// is spoken to over its standard input and output with a small binary
// protocol: each request is a command byte followed by its fields, numbers
// little-endian in 4 bytes (u32) or 8 bytes (u64); replies carry only their
// fields, with no framing.
//
// What commands 5 to 17 do belongs to the emulator and to the subclass that
// drives a simulated target; this class only carries them. The subclass also
// decides what the emulator's output lines mean (lineReceived).
//
// Every reply is read exactly: a short read goes on reading, the end of the
// emulator's output fails the reply, and so does a reply of which no byte
// arrives within readTimeout(). A list reply whose count exceeds MaxListCount
// fails as well. A request that cannot be written (the emulator has gone) or
// a reply that fails leaves the protocol out of step, so from then on the
// emulator counts as lost and every operation fails at once; the program
// itself never ends on a broken pipe.
class UC : public Process
{
public:
    // The most values (command 15) or pairs (command 17) a list reply may
    // announce.
    static constexpr uint32_t MaxListCount = 0x10000;
    // How long a reply may keep the caller waiting for its next byte.
    static constexpr int DefaultReadTimeout = 5000;
    // Regions are announced in units of this size.
    static constexpr uint64_t RegionGranule = 0x10000;

    // Starts the emulator. The CPU name is passed on unchanged; each region
    // is announced by its start and its size (see regionsText).
    UC(const char *cpuName, const std::vector<MemoryRange> &regions);
    // Asks the emulator to end (command 0), polls it once, and kills it when
    // it still runs. What it prints meanwhile is dropped: the subclass that
    // reads its lines is gone by then.
    ~UC() override;

    // "0x<start>;0x<size>" per region, joined with ";", in lower-case hex.
    // A size is end - start + 1 in 64 bits, raised to RegionGranule when
    // smaller and otherwise cut down to a multiple of it.
    static QString regionsText(const std::vector<MemoryRange> &regions);
    // The argument vector the emulator is started with.
    static QStringList arguments(const char *cpuName, const std::vector<MemoryRange> &regions);

    int readTimeout() const { return m_readTimeout; }
    void setReadTimeout(int milliseconds) { m_readTimeout = milliseconds; }
    // False once a request or reply has failed.
    bool isAlive() const { return m_alive; }

    // ---- one operation per command; false (or nothing) when it failed

    bool end();                                                                // 0
    bool writeMemory(uint64_t address, const void *data, uint32_t length);    // 1
    bool readMemory(uint64_t address, void *buffer, uint32_t length);         // 2
    bool writeRegister(uint32_t number, uint64_t value);                      // 3
    std::optional<uint64_t> readRegister(uint32_t number);                    // 4
    bool command5(const uint32_t (&values)[5], uint64_t value);
    std::optional<uint64_t> command6(const uint32_t (&values)[5]);
    bool command7();
    bool command8();
    bool command9();
    bool command10(uint64_t address);
    bool command11(uint64_t address);
    // The reply byte is 1.
    std::optional<bool> command12();
    std::optional<uint64_t> command13();
    bool command14();
    // The listed values replace the vector's contents; on failure it keeps
    // them.
    bool command15(std::vector<uint64_t> &values);
    bool command16();
    // The first value of the reply; the listed pairs replace the vector's
    // contents (on failure it keeps them).
    std::optional<uint64_t> command17(std::vector<std::pair<uint64_t, uint64_t>> &pairs);

    // ---- the plain transfers the operations are made of

    bool sendByte(uint8_t value);
    bool sendBytes(const void *data, qint64 length);
    bool sendU32(uint32_t value);
    bool sendU64(uint64_t value);
    bool readBytes(void *buffer, qint64 length);
    std::optional<uint32_t> readU32();
    std::optional<uint64_t> readU64();

private:
    bool send(const QByteArray &bytes);
    // A request without fields.
    bool plainCommand(uint8_t command);
    bool fail();

    int m_readTimeout = DefaultReadTimeout;
    bool m_alive = true;
};
