/*
 * Talks to a code-download monitor over a data link and uses it to load an ELF image and run its
 * functions. Each dlc function builds one request, sends it whole and, where a reply is due, reads
 * a reply whose length it knows beforehand. The class sits on top: its constructor asks for the
 * region and pokes the sections into it, and the later calls turn symbol names into addresses for
 * the same dlc functions. Replies carry no marker that is checked here, so each one must be read
 * to its end before the next request goes out.
 */
#include "target/elfhdatalinkdlc.h"

#include "objectfile/elffile.h"
#include "support/byteorder.h"
#include "support/hexception.h"
#include "target/hdatalink.h"

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <iterator>
#include <cstring>
#include <vector>

namespace {

// The first byte of a request; the fields that follow depend on it.
enum Code : std::uint8_t { Region = 0x0B, Poke = 0x0C, Peek = 0x0D, Call = 0x0E, Transfer = 0x0F };

// Transfers are built whole in memory: a monitor's region is far smaller
// than this, and a damaged image cannot ask for gigabytes.
constexpr std::uint64_t maxTransfer = 64u << 20;

// A request: the code, then 32-bit fields from offset 1.
std::vector<std::uint8_t> monitorRequest(Code code, std::initializer_list<std::uint32_t> fields, std::size_t extra = 0)
{
    // `extra` leaves zeroed room for data behind the fields. A poke has two fields, so its data
    // starts at 1 + 2 * 4 = 9.
    std::vector<std::uint8_t> bytes(1 + 4 * fields.size() + extra);
    bytes[0] = code;
    int offset = 1;
    for (std::uint32_t field : fields) {
        // The final false selects little-endian, whatever the host's own order is.
        putUint32(bytes.data(), offset, field, false);
        offset += 4;
    }
    return bytes;
}

void sendRequest(HDataLink &link, const std::vector<std::uint8_t> &bytes)
{
    dlcSend(link, bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

} // namespace

void dlcSend(HDataLink &link, const std::uint8_t *bytes, std::int32_t count)
{
    writeExactly(link, bytes, count, "write timed out");
}

void dlcReceive(HDataLink &link, std::uint8_t *buffer, std::int32_t count)
{
    readExactly(link, buffer, count, "read timed out");
}

// Both pointers must be valid: they are filled even when the size is 0 and the result is false.
bool dlcQueryRegion(HDataLink &link, std::uint32_t *start, std::uint32_t *size)
{
    sendRequest(link, monitorRequest(Region, {}));
    std::uint8_t reply[8];
    dlcReceive(link, reply, 8);
    *start = getUint32(reply, 0, false);
    *size = getUint32(reply, 4, false);
    return *size != 0;
}

std::uint8_t dlcPoke(HDataLink &link, std::uint32_t address, std::uint32_t length, const std::uint8_t *data)
{
    // The length is checked before the request is allocated, so an excessive one throws with
    // nothing sent.
    std::vector<std::uint8_t> bytes = monitorRequest(Poke, {address, length}, static_cast<std::size_t>(transferCount(length, maxTransfer)));
    // An empty poke may come with a null pointer, which memcpy must not be given even for 0 bytes.
    if (length)
        std::memcpy(bytes.data() + 9, data, length);
    sendRequest(link, bytes);
    std::uint8_t status = 0;
    dlcReceive(link, &status, 1);
    return status;
}

// The reply is the status byte followed by the data, so it is received into a buffer one byte
// longer and then copied without the status.
std::uint8_t dlcPeek(HDataLink &link, std::uint32_t address, std::uint32_t length, std::uint8_t *buffer)
{
    std::vector<std::uint8_t> reply(static_cast<std::size_t>(transferCount(length, maxTransfer)) + 1);
    sendRequest(link, monitorRequest(Peek, {address, length}));
    // The full length is read even if the status turns out to be 0; the monitor has to send that
    // many bytes either way.
    dlcReceive(link, reply.data(), static_cast<std::int32_t>(reply.size()));
    // The caller's buffer is filled whatever the status says, so the status must be looked at
    // before the data is used.
    if (length)
        std::memcpy(buffer, reply.data() + 1, length);
    return reply[0];
}

// The reply is the function's 32-bit result alone, with no status byte beside it.
std::uint32_t dlcCall(HDataLink &link, std::uint32_t address, std::uint32_t argument1, std::uint32_t argument2,
                      std::uint32_t argument3, std::uint32_t argument4)
{
    sendRequest(link, monitorRequest(Call, {address, argument1, argument2, argument3, argument4}));
    std::uint8_t reply[4];
    dlcReceive(link, reply, 4);
    return getUint32(reply, 0, false);
}

// The request is the code, a no-reply flag and nine 32-bit fields, 2 + 9 * 4 = 38 bytes, followed
// by the data to write. The reply is a status byte, the 4-byte result, a second status byte and
// then the data read.
void dlcTransfer(HDataLink &link, const DlcTransfer &transfer)
{
    const bool wantReply = transfer.status || transfer.result || transfer.readBuffer || transfer.secondStatus;
    // Both lengths are checked before anything is sent, so a refused transfer leaves the link in
    // step.
    const std::int32_t writeCount = transferCount(transfer.writeLength, maxTransfer);
    const std::int32_t readCount = transferCount(transfer.readLength, maxTransfer);
    std::vector<std::uint8_t> bytes(38 + static_cast<std::size_t>(writeCount));
    bytes[0] = Transfer;
    bytes[1] = wantReply ? 0 : 1;
    // The order of this array is the order on the wire, and the loop below relies on there being
    // nine entries.
    const std::uint32_t fields[] = {transfer.writeAddress, transfer.writeLength, transfer.functionAddress,
                                    transfer.arguments[0], transfer.arguments[1], transfer.arguments[2],
                                    transfer.arguments[3], transfer.readAddress, transfer.readLength};
    for (int i = 0; i < 9; ++i)
        putUint32(bytes.data(), 2 + 4 * i, fields[i], false);
    // `writeData` must point to `writeLength` bytes whenever that length is not 0.
    if (writeCount)
        std::memcpy(bytes.data() + 38, transfer.writeData, static_cast<std::size_t>(writeCount));
    sendRequest(link, bytes);
    // The flag sent above has told the monitor to stay silent. If the two disagreed, an unread
    // reply would be taken for the start of the next one.
    if (!wantReply)
        return;
    // A read of 16 bytes makes a reply of 22: the status at 0, the result at 1 to 4, the second
    // status at 5 and the data from 6. The data is received even when no `readBuffer` was given.
    std::vector<std::uint8_t> reply(6 + static_cast<std::size_t>(readCount));
    dlcReceive(link, reply.data(), static_cast<std::int32_t>(reply.size()));
    if (transfer.status)
        *transfer.status = reply[0];
    if (transfer.result)
        *transfer.result = getUint32(reply.data(), 1, false);
    if (transfer.secondStatus)
        *transfer.secondStatus = reply[5];
    if (transfer.readBuffer && readCount)
        std::memcpy(transfer.readBuffer, reply.data() + 6, static_cast<std::size_t>(readCount));
}

// The link is only referred to and must outlive this object. When a section fails, the exception
// leaves no object behind, but the sections poked before it stay in the target's memory.
ELFHDataLinkDLC::ELFHDataLinkDLC(HDataLink &link, std::uint32_t imageLength, const std::uint8_t *image)
    : m_elfFile(std::make_unique<ElfFile>()), m_link(link)
{
    // The result is not needed: with a region of size 0, checkFits() refuses the first section
    // that is not empty.
    dlcQueryRegion(m_link, &m_regionStart, &m_regionSize);
    // The parsed file keeps its own copy of the image: the caller's bytes
    // are not needed afterwards.
    auto copy = std::make_unique<std::uint8_t[]>(std::max<std::uint32_t>(imageLength, 1));
    std::copy(image, image + imageLength, copy.get());
    m_elfFile->loadImage(std::move(copy), imageLength);
    // A section that the image lacks is skipped. Sections go to the addresses they were linked
    // for, with no relocation, so the image must be linked to lie in the monitor's region.
    for (const char *name : {".text", ".rodata", ".data"}) {
        if (const ElfSection *section = m_elfFile->findSection(QLatin1String(name))) {
            const std::span<const std::uint8_t> bytes = section->bytes();
            place(section->sh_addr, bytes.size(), bytes.data());
        }
    }
    if (const ElfSection *bss = m_elfFile->findSection(QStringLiteral(".bss"))) {
        // Checked before the zeros are made: the size is the file's word.
        checkFits(bss->sh_addr, bss->sh_size);
        // ".bss" has no contents in the file, so its zeros are made here and sent like any other
        // section.
        const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(transferCount(bss->sh_size, maxTransfer)));
        place(bss->sh_addr, zeros.size(), zeros.data());
    }
}

ELFHDataLinkDLC::~ELFHDataLinkDLC() = default;

// The end may touch the region's end: in a region at 0x20000000 of size 0x1000, a section at
// 0x20000F00 fits with size 0x100 but not with 0x101.
void ELFHDataLinkDLC::checkFits(std::uint64_t address, std::uint64_t size) const
{
    // In 64 bits: a section near the top of the address space must not wrap
    // into the region.
    if (address < m_regionStart || size > UINT32_MAX
        || address + size > std::uint64_t(m_regionStart) + m_regionSize)
        throw HException("section won't fit in DLC region");
}

// The check comes first so that nothing is sent for a section that does not fit. An empty section
// is poked too, with length 0, and must also get a status other than 0.
void ELFHDataLinkDLC::place(std::uint64_t address, std::uint64_t size, const std::uint8_t *bytes)
{
    checkFits(address, size);
    if (dlcPoke(m_link, static_cast<std::uint32_t>(address), static_cast<std::uint32_t>(size), bytes) == 0)
        throw HException("HDataLinkDLC::poke failed");
}

// `missing` is the text thrown when the name is unknown. The reference points into m_elfFile and
// stays usable as long as this object keeps it.
const ElfSymbol &ELFHDataLinkDLC::symbol(const char *name, const char *missing) const
{
    const ElfSymbol *found = m_elfFile->findSymbol(QString::fromUtf8(name));
    if (!found)
        throw HException(missing);
    return *found;
}

// The offset counts bytes from the symbol's start and is not compared with its size; symbolSize()
// gives callers that bound.
std::uint32_t ELFHDataLinkDLC::dataAddress(const char *name, const char *missing, std::uint32_t offset) const
{
    return static_cast<std::uint32_t>(symbol(name, missing).address()) + offset;
}

// On ARM, bit 0 of a branch target selects Thumb state, so a Thumb function at 0x20000100 is
// called at 0x20000101. Without it the core would try to run the code as ARM instructions. Symbols
// of other kinds keep their plain address.
std::uint32_t ELFHDataLinkDLC::callAddress(const char *name, const char *missing) const
{
    const ElfSymbol &found = symbol(name, missing);
    const auto *arm = dynamic_cast<const ARMElfSymbol *>(&found);
    const bool thumb = arm && arm->codeKind == ARMElfSymbol::ThumbCode;
    return static_cast<std::uint32_t>(found.address()) + (thumb ? 1 : 0);
}

std::uint32_t ELFHDataLinkDLC::symbolSize(const char *name) const
{
    return static_cast<std::uint32_t>(symbol(name, "symbol not found").st_size);
}

std::uint32_t ELFHDataLinkDLC::call(const char *name, std::uint32_t argument1, std::uint32_t argument2,
                                    std::uint32_t argument3, std::uint32_t argument4)
{
    return dlcCall(m_link, callAddress(name, "symbol not found"), argument1, argument2, argument3, argument4);
}

// Goes through dataAddress() rather than callAddress(), since the Thumb bit would shift the access
// by one byte.
std::uint8_t ELFHDataLinkDLC::peekSymbol(const char *name, std::uint32_t length, std::uint8_t *buffer,
                                         std::uint32_t offset)
{
    return dlcPeek(m_link, dataAddress(name, "symbol not found", offset), length, buffer);
}

std::uint8_t ELFHDataLinkDLC::pokeSymbol(const char *name, std::uint32_t length, const std::uint8_t *data,
                                         std::uint32_t offset)
{
    return dlcPoke(m_link, dataAddress(name, "symbol not found", offset), length, data);
}

// Only fills in the structure, so an unknown name throws before anything has been sent. A null
// `writeName` leaves the write length at 0, which makes a transfer that just calls. The data is
// pointed to, not copied, and must last until dlcTransfer() has run.
DlcTransfer ELFHDataLinkDLC::prepareTransfer(const char *writeName, std::uint32_t writeLength,
                                             const std::uint8_t *writeData, std::uint32_t writeOffset,
                                             const char *callName, const std::uint32_t (&arguments)[4]) const
{
    // The write symbol is looked up before the call symbol, as the error
    // texts' order promises.
    DlcTransfer transfer;
    if (writeName) {
        transfer.writeAddress = dataAddress(writeName, "write symbol not found", writeOffset);
        transfer.writeLength = writeLength;
        transfer.writeData = writeData;
    }
    transfer.functionAddress = callAddress(callName, "call symbol not found");
    std::copy(std::begin(arguments), std::end(arguments), transfer.arguments);
    return transfer;
}

std::uint32_t ELFHDataLinkDLC::writeAndCall(const char *writeName, std::uint32_t writeLength,
                                            const std::uint8_t *writeData, std::uint32_t writeOffset,
                                            const char *callName, std::uint32_t argument1, std::uint32_t argument2,
                                            std::uint32_t argument3, std::uint32_t argument4)
{
    std::uint32_t result = 0;
    DlcTransfer transfer = prepareTransfer(writeName, writeLength, writeData, writeOffset, callName,
                                           {argument1, argument2, argument3, argument4});
    // Setting this pointer is what makes dlcTransfer() ask for a reply and wait for it.
    transfer.result = &result;
    dlcTransfer(m_link, transfer);
    return result;
}

// With no output pointer set, dlcTransfer() returns once the request is sent, so the caller does
// not learn how the call went.
void ELFHDataLinkDLC::writeAndCallNoReply(const char *writeName, std::uint32_t writeLength,
                                          const std::uint8_t *writeData, std::uint32_t writeOffset,
                                          const char *callName, std::uint32_t argument1, std::uint32_t argument2,
                                          std::uint32_t argument3, std::uint32_t argument4)
{
    dlcTransfer(m_link, prepareTransfer(writeName, writeLength, writeData, writeOffset, callName,
                                        {argument1, argument2, argument3, argument4}));
}

std::uint32_t ELFHDataLinkDLC::callAndRead(const char *callName, std::uint32_t argument1, std::uint32_t argument2,
                                           std::uint32_t argument3, std::uint32_t argument4, const char *readName,
                                           std::uint32_t readLength, std::uint8_t *readBuffer,
                                           std::uint32_t readOffset)
{
    return writeCallAndRead(nullptr, 0, nullptr, 0, callName, argument1, argument2, argument3, argument4, readName,
                            readLength, readBuffer, readOffset);
}

// Writing, calling and reading share one request, which saves the separate exchanges of
// pokeSymbol(), call() and peekSymbol().
std::uint32_t ELFHDataLinkDLC::writeCallAndRead(const char *writeName, std::uint32_t writeLength,
                                                const std::uint8_t *writeData, std::uint32_t writeOffset,
                                                const char *callName, std::uint32_t argument1,
                                                std::uint32_t argument2, std::uint32_t argument3,
                                                std::uint32_t argument4, const char *readName,
                                                std::uint32_t readLength, std::uint8_t *readBuffer,
                                                std::uint32_t readOffset)
{
    std::uint32_t result = 0;
    DlcTransfer transfer = prepareTransfer(writeName, writeLength, writeData, writeOffset, callName,
                                           {argument1, argument2, argument3, argument4});
    // `readName` is looked up even when `readLength` is 0, so it must name an existing symbol.
    transfer.readAddress = dataAddress(readName, "read symbol not found", readOffset);
    transfer.readLength = readLength;
    transfer.readBuffer = readBuffer;
    transfer.result = &result;
    dlcTransfer(m_link, transfer);
    return result;
}
