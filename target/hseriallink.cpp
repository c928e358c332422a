#include "target/hseriallink.h"

#include "support/hexception.h"
#include "support/oshelpers.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The text of the configuration errors: the format's "%s(%d)" filled with
// the system's description of the error and its number.
HException systemError(const char *what, int error)
{
    return HException(std::string(what) + " error " + std::strerror(error) + "(" + std::to_string(error) + ")");
}

// termios takes speed constants, not numbers; 0 for a rate it has none for.
speed_t speedConstant(unsigned rate)
{
    static constexpr struct { unsigned rate; speed_t constant; } speeds[] = {
        {50, B50}, {75, B75}, {110, B110}, {134, B134}, {150, B150}, {200, B200}, {300, B300},
        {600, B600}, {1200, B1200}, {1800, B1800}, {2400, B2400}, {4800, B4800}, {9600, B9600},
        {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
        {460800, B460800}, {500000, B500000}, {576000, B576000}, {921600, B921600},
        {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000}, {2000000, B2000000},
        {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
    };
    for (const auto &speed : speeds) {
        if (speed.rate == rate)
            return speed.constant;
    }
    return 0;
}

void setSpeeds(termios &attributes, unsigned rate)
{
    const speed_t constant = speedConstant(rate);
    if (!constant || cfsetispeed(&attributes, constant) != 0 || cfsetospeed(&attributes, constant) != 0)
        throw systemError("tcsetattr", EINVAL);
}

tcflag_t characterSize(int dataBits)
{
    switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

// Owns a descriptor until released: a constructor that throws closes it.
struct DescriptorGuard
{
    int fd;
    ~DescriptorGuard()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

void applyFlush(int fd, termios &attributes)
{
    if (tcflush(fd, TCIFLUSH) != 0)
        throw systemError("tcflush", errno);
    if (tcsetattr(fd, TCSANOW, &attributes) != 0)
        throw systemError("tcsetattr", errno);
}

} // namespace

void configureSerialAttributes(termios &attributes, unsigned baudRate, int dataBits, int parity, int stopBits,
                               int flowControl)
{
    cfmakeraw(&attributes);
    attributes.c_iflag &= ~tcflag_t(IXON | IXOFF | INPCK);
    attributes.c_cflag &= ~tcflag_t(CSTOPB | CREAD | HUPCL | CLOCAL | CRTSCTS);
    attributes.c_cflag |= CLOCAL | CREAD;
    attributes.c_cc[VMIN] = 0;
    attributes.c_cc[VTIME] = 0;
    setSpeeds(attributes, baudRate);
    attributes.c_cflag = (attributes.c_cflag & ~tcflag_t(CSIZE)) | characterSize(dataBits);
    if (parity == 1)
        attributes.c_cflag = (attributes.c_cflag | PARENB) & ~tcflag_t(PARODD);
    else if (parity == 2)
        attributes.c_cflag |= PARENB | PARODD;
    else
        attributes.c_cflag &= ~tcflag_t(PARENB | PARODD);
    if (stopBits)
        attributes.c_cflag |= CSTOPB;
    else
        attributes.c_cflag &= ~tcflag_t(CSTOPB);
    if (flowControl == 2) {
        attributes.c_cflag |= CRTSCTS;
        attributes.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    } else if (flowControl == 1) {
        attributes.c_cflag &= ~tcflag_t(CRTSCTS);
        attributes.c_iflag |= IXON | IXOFF | IXANY;
    } else {
        attributes.c_cflag &= ~tcflag_t(CRTSCTS);
        attributes.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    }
}

HSerialLink::HSerialLink(const char *device, unsigned baudRate, int dataBits, int parity, int stopBits,
                         int flowControl)
{
    DescriptorGuard guard{::open(device, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)};
    if (guard.fd < 0)
        throw systemError("open", errno);
    termios attributes{};
    if (tcgetattr(guard.fd, &attributes) != 0)
        throw systemError("tcgetattr", errno);
    configureSerialAttributes(attributes, baudRate, dataBits, parity, stopBits, flowControl);
    applyFlush(guard.fd, attributes);
    m_fd = guard.fd;
    guard.fd = -1;
}

HSerialLink::~HSerialLink()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::int32_t HSerialLink::read(char *buffer, std::int32_t length)
{
    return transfer(buffer, nullptr, length, m_readTimeout);
}

std::int32_t HSerialLink::write(const char *buffer, std::int32_t length)
{
    return transfer(nullptr, buffer, length, m_writeTimeout);
}

std::int32_t HSerialLink::transfer(char *buffer, const char *source, std::int32_t length, std::int64_t timeout)
{
    if (length <= 0)
        return 0;
    const std::int64_t start = steadyMilliseconds();
    std::int32_t done = 0;
    for (;;) {
        const std::size_t remaining = static_cast<std::size_t>(length - done);
        const ssize_t n = buffer ? ::read(m_fd, buffer + done, remaining) : ::write(m_fd, source + done, remaining);
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return done;
        if (n > 0)
            done += static_cast<std::int32_t>(n);
        if (done == length)
            return length;
        const std::int64_t elapsed = steadyMilliseconds() - start;
        if (elapsed >= timeout)
            return done;
        // Waiting for the port instead of retrying at once keeps a slow
        // line from occupying a core for the whole time-out.
        pollfd wait{m_fd, static_cast<short>(buffer ? POLLIN : POLLOUT), 0};
        ::poll(&wait, 1, static_cast<int>(std::min<std::int64_t>(timeout - elapsed, INT32_MAX)));
    }
}

void HSerialLink::purge()
{
    tcflush(m_fd, TCIOFLUSH);
}

std::int32_t HSerialLink::discardInput()
{
    std::int32_t count = 0;
    for (;;) {
        pollfd wait{m_fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, 250);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (ready == 0)
            return count;
        char byte = 0;
        const ssize_t n = ::read(m_fd, &byte, 1);
        if (n == 1)
            ++count;
        else if (n == 0 || (errno != EAGAIN && errno != EINTR))
            return -1; // the other side is gone: no byte will ever come
    }
}

void HSerialLink::setBaudRate(unsigned baudRate)
{
    termios attributes{};
    if (tcgetattr(m_fd, &attributes) != 0)
        throw systemError("tcgetattr", errno);
    setSpeeds(attributes, baudRate);
    applyFlush(m_fd, attributes);
}

bool HSerialLink::setModemLine(int line, bool on)
{
    return ::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &line) == 0;
}

bool HSerialLink::setDTR(bool on)
{
    return setModemLine(TIOCM_DTR, on);
}

bool HSerialLink::setRTS(bool on)
{
    return setModemLine(TIOCM_RTS, on);
}

void HSerialLink::drainOutput()
{
    tcdrain(m_fd);
}
