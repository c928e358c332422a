/*
 * Opens the master side of a pseudo-terminal, and moves bytes between descriptors without waiting
 * for input. The object owns one descriptor and its slave's name, which are set and cleared
 * together. The static functions work on whichever descriptor they are given.
 */
#include "debugger/host/pseudoterminal.h"

#include "support/atomicfile.h"

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// What one call copies at most: a program that writes without pause must
// not hold the poll that carries its output.
constexpr qsizetype maximumTransfer = 1 << 20;

} // namespace

PseudoTerminal::~PseudoTerminal()
{
    close();
}

bool PseudoTerminal::open()
{
    close();
    m_fd = ::open("/dev/ptmx", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    const char *name = nullptr;
    if (grantpt(m_fd) == 0 && unlockpt(m_fd) == 0)
        name = ptsname(m_fd);
    // close() also resets the descriptor, so a failed open leaves isOpen() false.
    if (!name || !*name) {
        close();
        return false;
    }
    // ptsname returns static storage that a later call may overwrite, hence the copy.
    m_slaveName = QString::fromLocal8Bit(name);
    return true;
}

void PseudoTerminal::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_slaveName.clear();
}

// The master's descriptor reaches the terminal modes both sides share.
bool PseudoTerminal::makeRaw()
{
    termios mode{};
    if (m_fd < 0 || tcgetattr(m_fd, &mode) != 0)
        return false;
    cfmakeraw(&mode);
    return tcsetattr(m_fd, TCSANOW, &mode) == 0;
}

int PseudoTerminal::bytesWaiting(int fd)
{
    int count = 0;
    if (ioctl(fd, FIONREAD, &count) != 0)
        return -1;
    return count;
}

QByteArray PseudoTerminal::readWaiting(int fd)
{
    QByteArray bytes;
    char buffer[4096];
    // Asking for the count first keeps read from blocking on an idle descriptor. A failed query
    // gives -1 and ends the loop too. The limit is tested between reads: 256 full buffers reach
    // it.
    while (bytes.size() < maximumTransfer && bytesWaiting(fd) > 0) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        bytes.append(buffer, got);
    }
    return bytes;
}

bool PseudoTerminal::writeAll(int fd, const QByteArray &bytes)
{
    return writeAllToDescriptor(fd, bytes.constData(), bytes.size());
}

void PseudoTerminal::relayTerminal(int from, int to)
{
    char buffer[4096];
    for (qsizetype moved = 0; moved < maximumTransfer && bytesWaiting(from) > 0;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got <= 0)
            return;
        // fromRawData does not copy, so the bytes must be written before the next read refills the
        // buffer.
        if (!writeAll(to, QByteArray::fromRawData(buffer, got)))
            return;
        moved += got;
    }
}
