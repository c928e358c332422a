#pragma once

#include <cstdint>
#include <memory>

class ElfFile;
class ElfSymbol;
class HDataLink;

// The exchanges with a code-download monitor on the target (a protocol of
// its own, little-endian). Short transfers throw HException "write timed
// out" or "read timed out".
void dlcSend(HDataLink &link, const std::uint8_t *bytes, std::int32_t count);
void dlcReceive(HDataLink &link, std::uint8_t *buffer, std::int32_t count);
// The monitor's code region; true when its size is not 0.
bool dlcQueryRegion(HDataLink &link, std::uint32_t *start, std::uint32_t *size);
// Status bytes: 0 is failure.
std::uint8_t dlcPoke(HDataLink &link, std::uint32_t address, std::uint32_t length, const std::uint8_t *data);
std::uint8_t dlcPeek(HDataLink &link, std::uint32_t address, std::uint32_t length, std::uint8_t *buffer);
std::uint32_t dlcCall(HDataLink &link, std::uint32_t address, std::uint32_t argument1, std::uint32_t argument2,
                      std::uint32_t argument3, std::uint32_t argument4);

// One transfer: writes the data, calls the function, reads the range. A
// reply is asked for when any of status, result, readBuffer or
// secondStatus is given, and fills those given.
struct DlcTransfer
{
    std::uint32_t writeAddress = 0;
    std::uint32_t writeLength = 0;
    const std::uint8_t *writeData = nullptr;
    std::uint32_t functionAddress = 0;
    std::uint32_t arguments[4] = {};
    std::uint32_t readAddress = 0;
    std::uint32_t readLength = 0;
    std::uint8_t *readBuffer = nullptr;
    std::uint8_t *status = nullptr;
    std::uint32_t *result = nullptr;
    std::uint8_t *secondStatus = nullptr;
};
void dlcTransfer(HDataLink &link, const DlcTransfer &transfer);

// Places an ELF image in the monitor's region (".text", ".rodata", ".data",
// and ".bss" cleared) and then calls its functions and reads and writes its
// variables by symbol name. Throws HException "section won't fit in DLC
// region", "HDataLinkDLC::poke failed", "symbol not found" (or "write",
// "call", "read symbol not found" in transfers, looked up in that order),
// and "transfer too long" for a section or transfer above 64 MiB.
class ELFHDataLinkDLC
{
public:
    ELFHDataLinkDLC(HDataLink &link, std::uint32_t imageLength, const std::uint8_t *image);
    virtual ~ELFHDataLinkDLC();
    ELFHDataLinkDLC(const ELFHDataLinkDLC &) = delete;
    ELFHDataLinkDLC &operator=(const ELFHDataLinkDLC &) = delete;

    std::uint32_t symbolSize(const char *name) const;
    std::uint32_t call(const char *name, std::uint32_t argument1, std::uint32_t argument2, std::uint32_t argument3,
                       std::uint32_t argument4);
    std::uint8_t peekSymbol(const char *name, std::uint32_t length, std::uint8_t *buffer, std::uint32_t offset);
    std::uint8_t pokeSymbol(const char *name, std::uint32_t length, const std::uint8_t *data, std::uint32_t offset);
    std::uint32_t writeAndCall(const char *writeName, std::uint32_t writeLength, const std::uint8_t *writeData,
                               std::uint32_t writeOffset, const char *callName, std::uint32_t argument1,
                               std::uint32_t argument2, std::uint32_t argument3, std::uint32_t argument4);
    void writeAndCallNoReply(const char *writeName, std::uint32_t writeLength, const std::uint8_t *writeData,
                             std::uint32_t writeOffset, const char *callName, std::uint32_t argument1,
                             std::uint32_t argument2, std::uint32_t argument3, std::uint32_t argument4);
    std::uint32_t callAndRead(const char *callName, std::uint32_t argument1, std::uint32_t argument2,
                              std::uint32_t argument3, std::uint32_t argument4, const char *readName,
                              std::uint32_t readLength, std::uint8_t *readBuffer, std::uint32_t readOffset);
    std::uint32_t writeCallAndRead(const char *writeName, std::uint32_t writeLength, const std::uint8_t *writeData,
                                   std::uint32_t writeOffset, const char *callName, std::uint32_t argument1,
                                   std::uint32_t argument2, std::uint32_t argument3, std::uint32_t argument4,
                                   const char *readName, std::uint32_t readLength, std::uint8_t *readBuffer,
                                   std::uint32_t readOffset);

    std::uint32_t regionStart() const { return m_regionStart; }
    std::uint32_t regionSize() const { return m_regionSize; }

private:
    const ElfSymbol &symbol(const char *name, const char *missing) const;
    std::uint32_t dataAddress(const char *name, const char *missing, std::uint32_t offset) const;
    std::uint32_t callAddress(const char *name, const char *missing) const;
    DlcTransfer prepareTransfer(const char *writeName, std::uint32_t writeLength, const std::uint8_t *writeData,
                                std::uint32_t writeOffset, const char *callName,
                                const std::uint32_t (&arguments)[4]) const;
    void checkFits(std::uint64_t address, std::uint64_t size) const;
    void place(std::uint64_t address, std::uint64_t size, const std::uint8_t *bytes);

    std::unique_ptr<ElfFile> m_elfFile;
    HDataLink &m_link;
    std::uint32_t m_regionStart = 0;
    std::uint32_t m_regionSize = 0;
};
