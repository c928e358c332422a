#include "fuzz/gdbremotefuzz.h"

#include "support/hexception.h"
#include "target/gdbserverclientlink.h"
#include "target/gdbserverregisters.h"

#include <QDomDocument>

#include <functional>
#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// The fuzz input must fit the socket's buffer: it is written before the
// client reads anything.
constexpr std::size_t MaxSessionBytes = 128 * 1024;

// Both kinds of described object from the same text; an odd first byte
// makes the default register size one beyond the largest.
void describedObjects(const std::uint8_t *data, std::size_t size)
{
    QDomDocument document;
    document.setContent(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    GdbServerMemoryRegions regions;
    parseMemoryMap(document, regions);
    for (const GdbServerMemoryRegion &region : regions)
        regionKindAt(regions, uint64_t(region.start()) + region.length());
    GdbServerRegisters registers(GdbServerRegisters::GeneralAndIndividual);
    registers.parseTargetDescription(document, size > 0 && (data[0] & 1) ? 4097 : 32);
}

// Runs one exchange; a failure is the expected end of most of them.
void attempt(const std::function<void()> &exchange)
{
    try {
        exchange();
    } catch (const HException &) {
    }
}

void session(int socket, int accessMode)
{
    std::unique_ptr<GdbServerClientLink> link;
    attempt([&] {
        link = std::make_unique<GdbServerClientLink>(HClientSocketLink::Connected{socket}, nullptr, 32, 1, 1, true,
                                                     accessMode, QString(), QString());
    });
    if (!link)
        return;
    unsigned char buffer[300] = {};
    const unsigned char flash[] = {'#', '$', '*', '}', 0, 0x7d, 0x23, 0xff};
    attempt([&] { link->readMemory(0x20000000, sizeof buffer, buffer); });
    attempt([&] { link->writeMemory(0x20000000, 16, buffer); });
    attempt([&] { link->flashErase(0x08000000, 0x400); });
    attempt([&] { link->flashWrite(0x08000000, sizeof flash, flash); });
    attempt([&] { link->flashDone(); });
    attempt([&] { link->readRegister(15, buffer, 8); });
    attempt([&] { link->readGeneralRegisters(buffer, sizeof buffer); });
    attempt([&] {
        GdbServerRegisters &registers = link->registers();
        registers.readAll(*link);
        for (GdbServerRegister &reg : registers) {
            uint64_t value = 0;
            if (registers.readRegister(reg, *link, value))
                registers.writeRegister(reg, *link, value + 1, false);
        }
        registers.writeBack(*link, true);
    });
    attempt([&] { link->remoteCommand(QStringLiteral("reset halt")); });
    attempt([&] { link->readObject("features", "other.xml"); });
    attempt([&] { link->step(true); });
    attempt([&] {
        link->resume();
        bool justStopped = false;
        link->pollStopped(justStopped);
        link->interrupt(true);
    });
    attempt([&] { link->resume(); }); // the destructor interrupts
}

} // namespace

int fuzzGdbRemote(const std::uint8_t *data, std::size_t size)
{
    if (size < 1 || size > MaxSessionBytes)
        return 0;
    if (data[0] == 0) {
        describedObjects(data + 1, size - 1);
        return 0;
    }
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return 0;
    const int buffer = int(2 * MaxSessionBytes);
    ::setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    ::setsockopt(ends[0], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    const std::size_t sent = size > 1 ? std::size_t(::write(ends[1], data + 1, size - 1)) : 0;
    (void)sent;
    // The client sees the end of the bytes as a closed connection; what it
    // sends stays unread in the other end's buffer.
    ::shutdown(ends[1], SHUT_WR);
    session(ends[0], data[0] % 3);
    ::close(ends[1]);
    return 0;
}
