#include "target/hsocketlink.h"

#include "support/hexception.h"
#include "support/oshelpers.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// poll() rather than select(): select() cannot take descriptors of 1024 and
// more and writes outside its set when given one.
bool waitFor(int fd, short events, int milliseconds)
{
    pollfd wait{fd, events, 0};
    int ready;
    do
        ready = ::poll(&wait, 1, milliseconds);
    while (ready < 0 && errno == EINTR);
    return ready == 1 && (wait.revents & (events | POLLERR | POLLHUP));
}

bool setSocketTimeout(int fd, int option, int seconds)
{
    timeval limit{seconds, 0};
    return ::setsockopt(fd, SOL_SOCKET, option, &limit, sizeof limit) == 0;
}

// The first IPv4 address of the host; false when it has none.
bool resolve(const char *host, in_addr &address)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
        return false;
    address = reinterpret_cast<const sockaddr_in *>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return true;
}

// One connection attempt; the connected socket, or -1 with the message set.
int connectOnce(int port, const char *host, std::string &message)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        message = "cannot create socket";
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (!resolve(host, address.sin_addr)) {
        ::close(fd);
        message = std::string("unknown host ") + host;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    ::fcntl(fd, F_SETFL, flags);
    int error = -1;
    socklen_t size = sizeof error;
    if (waitFor(fd, POLLOUT, 1000) && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0
        && !connectedToItself(fd))
        return fd;
    ::close(fd);
    message = std::string("unable to connect to ") + host + ":" + std::to_string(port);
    return -1;
}

} // namespace

bool connectedToItself(int socket)
{
    sockaddr_in local{};
    sockaddr_in peer{};
    socklen_t localSize = sizeof local;
    socklen_t peerSize = sizeof peer;
    return ::getsockname(socket, reinterpret_cast<sockaddr *>(&local), &localSize) == 0
        && ::getpeername(socket, reinterpret_cast<sockaddr *>(&peer), &peerSize) == 0
        && local.sin_family == peer.sin_family && local.sin_port == peer.sin_port
        && local.sin_addr.s_addr == peer.sin_addr.s_addr;
}

HSocketLink::HSocketLink(int socket)
    : m_socket(socket)
{
}

std::int32_t HSocketLink::read(char *buffer, std::int32_t length)
{
    std::int32_t done = 0;
    while (done < length)
        done += readSome(buffer + done, length - done);
    return length;
}

std::int32_t HSocketLink::readSome(char *buffer, std::int32_t length)
{
    if (length <= 0)
        return 0;
    for (;;) {
        const ssize_t n = ::recv(m_socket, buffer, static_cast<std::size_t>(length), 0);
        if (n == 0)
            throw HException("HSocketLink read connection closed");
        if (n > 0)
            return static_cast<std::int32_t>(n);
        if (errno != EINTR)
            throw HException("HSocketLink read error");
    }
}

std::int32_t HSocketLink::write(const char *buffer, std::int32_t length)
{
    std::int32_t done = 0;
    while (done < length) {
        const ssize_t n = ::send(m_socket, buffer + done, static_cast<std::size_t>(length - done), MSG_NOSIGNAL);
        if (n == 0 || (n < 0 && (errno == EPIPE || errno == ECONNRESET)))
            throw HException("HSocketLink write connection closed");
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw HException("HSocketLink write error");
        }
        done += static_cast<std::int32_t>(n);
    }
    return length;
}

bool HSocketLink::dataAvailable()
{
    int waiting = 0;
    return ::ioctl(m_socket, FIONREAD, &waiting) == 0 && waiting > 0;
}

bool HSocketLink::waitWritable(int seconds)
{
    return waitFor(m_socket, POLLOUT, seconds < 0 ? -1 : seconds * 1000);
}

bool HSocketLink::waitReadable(int milliseconds)
{
    return waitFor(m_socket, POLLIN, milliseconds);
}

std::int32_t HSocketLink::readLine(char *buffer, std::int32_t size)
{
    if (size <= 0)
        return 0;
    std::int32_t length = 0;
    while (length < size - 1) {
        char c = 0;
        if (read(&c, 1) != 1)
            return -1;
        if (c == '\n') {
            if (length > 0 && buffer[length - 1] == '\r')
                --length;
            break;
        }
        buffer[length++] = c;
    }
    buffer[length] = '\0';
    return length;
}

std::int32_t HSocketLink::shutdownAndDrain()
{
    ::shutdown(m_socket, SHUT_WR);
    char chunk[1024];
    ssize_t n;
    do
        n = ::recv(m_socket, chunk, sizeof chunk, 0);
    while (n > 0 || (n < 0 && errno == EINTR));
    return static_cast<std::int32_t>(n);
}

bool HSocketLink::setSendTimeout(int seconds)
{
    return setSocketTimeout(m_socket, SO_SNDTIMEO, seconds);
}

bool HSocketLink::setReceiveTimeout(int seconds)
{
    return setSocketTimeout(m_socket, SO_RCVTIMEO, seconds);
}

void HSocketLink::setNoDelay(bool on)
{
    const int value = on ? 1 : 0;
    ::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &value, sizeof value);
}

void HSocketLink::closeSocket()
{
    if (m_socket != -1)
        ::close(m_socket);
    m_socket = -1;
}

HClientSocketLink::HClientSocketLink(int port, const char *host, std::uint32_t connectSeconds)
    : HSocketLink(-1)
{
    // A port beyond 16 bits would wrap around to another one (65536 to 0).
    if (port <= 0 || port > 65535)
        throw HException("invalid port " + std::to_string(port));
    const std::int64_t start = steadyMilliseconds();
    std::string message;
    for (;;) {
        m_socket = connectOnce(port, host, message);
        if (m_socket >= 0)
            return;
        if (connectSeconds == 0xFFFFFFFF || (steadyMilliseconds() - start) / 1000 > connectSeconds)
            throw HException(message);
        // A refused connection fails at once: a short pause keeps the
        // retries from spinning a core for the whole period.
        ::poll(nullptr, 0, 100);
    }
}

HClientSocketLink::HClientSocketLink(Connected connected)
    : HSocketLink(connected.socket)
{
}

HClientSocketLink::~HClientSocketLink()
{
    closeSocket();
}

HServerSocketLink::HServerSocketLink(int socket, const sockaddr_in &peerAddress)
    : HSocketLink(socket), m_peerAddress(peerAddress)
{
}

HServerSocketLink::~HServerSocketLink()
{
    closeSocket();
}

HSynchronousServer::HSynchronousServer(int port, bool noDelay, int pollSeconds, const char *host,
                                       int maximumConnections)
    : m_port(port), m_noDelay(noDelay), m_pollSeconds(pollSeconds),
      m_maximumConnections(std::max(maximumConnections, 1))
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (host && !resolve(host, address.sin_addr))
        throw HException(std::string("unknown host ") + host);
    m_listenSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenSocket < 0)
        throw HException("cannot create accept socket");
    const int reuse = 1;
    ::setsockopt(m_listenSocket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(m_listenSocket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(m_listenSocket);
        throw HException("cannot bind socket");
    }
    if (::listen(m_listenSocket, 128) != 0) {
        ::close(m_listenSocket);
        throw HException("cannot listen on socket");
    }
}

HSynchronousServer::~HSynchronousServer()
{
    if (m_listenSocket != -1)
        ::close(m_listenSocket);
}

int HSynchronousServer::port() const
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(m_listenSocket, reinterpret_cast<sockaddr *>(&address), &size) != 0)
        return m_port;
    return ntohs(address.sin_port);
}

std::string HSynchronousServer::address() const
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    char text[INET_ADDRSTRLEN] = {};
    if (::getsockname(m_listenSocket, reinterpret_cast<sockaddr *>(&address), &size) != 0
        || !::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text))
        return {};
    return text;
}

std::unique_ptr<HServerSocketLink> HSynchronousServer::makeLink(int socket, const sockaddr_in &peerAddress)
{
    return std::make_unique<HServerSocketLink>(socket, peerAddress);
}

void HSynchronousServer::run()
{
    m_running = true;
    while (m_running) {
        std::vector<pollfd> waits{{m_listenSocket, POLLIN, 0}};
        for (const auto &link : m_links)
            waits.push_back({link->socket(), POLLIN, 0});
        const int seconds = waitSeconds();
        const int ready = ::poll(waits.data(), waits.size(), seconds == 0 ? -1 : seconds * 1000);
        if (ready == 0) {
            idle();
            continue;
        }
        if (ready < 0)
            continue;
        std::vector<int> readyLinks;
        for (std::size_t i = 1; i < waits.size(); ++i) {
            if (waits[i].revents)
                readyLinks.push_back(waits[i].fd);
        }
        // Connections that ended are dropped before a new one is counted
        // against the cap: a peer that closes and reconnects within one wait
        // finds its old place free.
        serveReady(readyLinks);
        if (waits[0].revents) {
            try {
                acceptConnection();
            } catch (const HException &error) {
                reportError(error);
            }
        }
    }
    m_links.clear();
}

void HSynchronousServer::acceptConnection()
{
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    const int fd = ::accept4(m_listenSocket, reinterpret_cast<sockaddr *>(&peer), &size, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    // Over the cap: closed at once, so that a peer opening connection after
    // connection cannot use up the descriptors of the IDE.
    if (int(m_links.size()) >= m_maximumConnections) {
        ::close(fd);
        return;
    }
    m_links.push_back(makeLink(fd, peer));
    if (m_noDelay)
        m_links.back()->setNoDelay(true);
}

void HSynchronousServer::serveReady(const std::vector<int> &ready)
{
    for (auto it = m_links.begin(); it != m_links.end();) {
        HServerSocketLink &link = **it;
        bool drop = false;
        if (std::find(ready.begin(), ready.end(), link.socket()) != ready.end()) {
            try {
                serve(link);
                drop = link.isClosed();
            } catch (const HException &error) {
                reportError(error);
                drop = true;
            }
        }
        it = drop ? m_links.erase(it) : it + 1;
    }
}
