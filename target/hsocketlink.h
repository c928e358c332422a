#pragma once

#include "target/hdatalink.h"

#include <netinet/in.h>

#include <memory>
#include <string>
#include <vector>

class HException;

// True when a connected socket's two ends are one address and port. A
// connect to a local port nobody listens on yet (a server still starting)
// can be given that very port as its own end and "succeed" by meeting
// itself; such a link talks to nobody.
bool connectedToItself(int socket);

// A data link over a connected stream socket. Transfers block until they are
// complete and throw HException when the peer closes or an error occurs;
// time-outs come from the socket options. Sends never raise SIGPIPE.
class HSocketLink : public HDataLink
{
public:
    explicit HSocketLink(int socket);

    // Throw "HSocketLink read connection closed", "HSocketLink read error",
    // "HSocketLink write connection closed" or "HSocketLink write error".
    std::int32_t read(char *buffer, std::int32_t length) override;
    std::int32_t write(const char *buffer, std::int32_t length) override;
    // Waits for at least one byte and takes what has arrived, at most
    // `length` bytes; throws as read does. The count taken.
    std::int32_t readSome(char *buffer, std::int32_t length);

    // True when bytes are waiting to be read.
    virtual bool dataAvailable();
    // Waits up to `seconds` for the socket to take data.
    virtual bool waitWritable(int seconds);
    // Waits up to `milliseconds` for bytes (or the peer's close) to read.
    bool waitReadable(int milliseconds);

    // One line through read: stops at a line feed (not stored, nor a carriage
    // return before it) or after size - 1 bytes; zero-terminated; its length.
    // 0 for a size below 1; -1 when a read delivers no byte.
    std::int32_t readLine(char *buffer, std::int32_t size);
    // Ends the sending direction and reads until the peer closes; the last
    // receive result.
    std::int32_t shutdownAndDrain();
    bool setSendTimeout(int seconds);
    bool setReceiveTimeout(int seconds);
    void setNoDelay(bool on);

    int socket() const { return m_socket; }

protected:
    // The derived links close the descriptor.
    void closeSocket();

    int m_socket;
};

// A link that connects to host:port, retrying for connectSeconds seconds
// (0xFFFFFFFF: one attempt). Throws HException "cannot create socket",
// "unknown host " + host or "unable to connect to host:port".
class HClientSocketLink : public HSocketLink
{
public:
    HClientSocketLink(int port, const char *host, std::uint32_t connectSeconds);
    // Takes over a socket that is already connected (one end of a socket
    // pair, say); it is closed with the link.
    struct Connected
    {
        int socket;
    };
    explicit HClientSocketLink(Connected connected);
    ~HClientSocketLink() override;
};

// One connection accepted by a server.
class HServerSocketLink : public HSocketLink
{
public:
    HServerSocketLink(int socket, const sockaddr_in &peerAddress);
    ~HServerSocketLink() override;

    // The server drops the connection after the current serve().
    void markClosed() { m_closed = true; }
    bool isClosed() const { return m_closed; }
    const sockaddr_in &peerAddress() const { return m_peerAddress; }

private:
    bool m_closed = false;
    sockaddr_in m_peerAddress;
};

// Listens on a port and serves its connections one after another from a
// single loop on the calling thread. Without an address it listens on the
// loopback address only: another machine reaches it only when the caller
// names an address ("0.0.0.0" for every one). At most maximumConnections
// connections are open at once; one more is closed as soon as it is
// accepted. Throws HException "cannot create accept socket", "unknown host
// <address>", "cannot bind socket" or "cannot listen on socket" when it
// cannot listen.
class HSynchronousServer
{
public:
    static constexpr int DefaultMaximumConnections = 16;

    HSynchronousServer(int port, bool noDelay, int pollSeconds, const char *address = nullptr,
                       int maximumConnections = DefaultMaximumConnections);
    virtual ~HSynchronousServer();
    HSynchronousServer(const HSynchronousServer &) = delete;
    HSynchronousServer &operator=(const HSynchronousServer &) = delete;

    // Serves until stop(); exceptions inside go to reportError.
    void run();
    // Ends the loop after the current pass.
    void stop() { m_running = false; }
    // The port listened on (the one the system chose for port 0).
    int port() const;
    // The address listened on, dotted ("127.0.0.1").
    std::string address() const;

protected:
    virtual void reportError(const HException &) {}
    // The limit of one wait in seconds; 0 waits without limit.
    virtual int waitSeconds() { return m_pollSeconds; }
    // Handles what arrived on one connection.
    virtual void serve(HServerSocketLink &link) = 0;
    // A wait ended without activity.
    virtual void idle() {}
    virtual std::unique_ptr<HServerSocketLink> makeLink(int socket, const sockaddr_in &peerAddress);

private:
    void acceptConnection();
    void serveReady(const std::vector<int> &ready);

    int m_port;
    int m_listenSocket = -1;
    std::vector<std::unique_ptr<HServerSocketLink>> m_links;
    bool m_running = false;
    bool m_noDelay;
    int m_pollSeconds;
    int m_maximumConnections;
};
