#pragma once

// A scripted GDB server on one end of a socket pair (or on a loopback
// listener) served by a thread: it frames, acknowledges (until no-ack mode
// is accepted) and answers packets from a small target model (RAM, a flash
// store, registers, described objects) and from replies a test scripts per
// request. Replies are raw bytes, so a test can send bad checksums, asynchronous
// packets before a reply, or close the connection half-way.

#include <QByteArray>
#include <QList>
#include <QMap>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// "$data#cs"; with a wrong checksum when `badChecksum`.
inline QByteArray gdbFrame(const QByteArray &data, bool badChecksum = false)
{
    unsigned sum = 0;
    for (char c : data)
        sum += static_cast<unsigned char>(c);
    sum = (sum + (badChecksum ? 1 : 0)) & 0xFF;
    return "$" + data + "#" + QByteArray::number(sum, 16).rightJustified(2, '0');
}

inline QByteArray gdbHex(const QByteArray &bytes)
{
    return bytes.toHex();
}

// True when `sum` is the two hex digits of the packet's checksum.
inline bool gdbChecksumMatches(const QByteArray &data, const char sum[2])
{
    return gdbFrame(data).right(2) == QByteArray(sum, 2).toLower();
}

// Binary packet data as a strict stub takes it: "}" escapes the byte after
// it; "#", "$" and "*" are framing and run-length marks, never data, and a
// "}" must have a byte to escape. Empty when the data breaks these rules.
inline std::optional<QByteArray> gdbUnescapeBinary(QByteArrayView data)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c == '#' || c == '$' || c == '*')
            return std::nullopt;
        if (c == '}') {
            if (++i == data.size())
                return std::nullopt;
            bytes.append(char(data[i] ^ 0x20));
        } else {
            bytes.append(c);
        }
    }
    return bytes;
}

// The state a test sets up before the link connects and reads afterwards.
struct FakeGdbTarget
{
    QByteArray features = "PacketSize=400;qXfer:memory-map:read+;qXfer:features:read+;vContSupported+";
    bool acceptNoAck = true;
    // "memory-map:" and "features:<annex>" to the object's text.
    QMap<QByteArray, QByteArray> objects;
    // Exact requests to raw replies, taken in order (the last one stays).
    QMap<QByteArray, QList<QByteArray>> scripted;
    // How many "-" a request gets before its "+" (acknowledged mode).
    QMap<QByteArray, int> nacks;
    uint64_t ramBase = 0x20000000;
    QByteArray ram = QByteArray(0x1000, '\0');
    // Flash as written by vFlashWrite (address to the unescaped bytes).
    QList<QPair<uint64_t, QByteArray>> flashWrites;
    QList<QByteArray> flashErases;
    int flashDones = 0;
    QByteArray generalRegisters = "00000000";
    QMap<int, QByteArray> registers;
    // Cut the connection after this many bytes of the next reply (-1: never).
    int closeAfterBytes = -1;
    // Packets refused as a strict stub refuses them: a wrong checksum, a "$"
    // inside a packet, or binary data with an unescaped "}", "#", "$" or "*".
    QList<QByteArray> refused;

    QByteArray reply(const QByteArray &request);
};

class FakeGdbServer
{
public:
    // Serves one end of a new socket pair; the other end is clientSocket().
    FakeGdbServer()
    {
        int ends[2];
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends);
        m_clientSocket = ends[0];
        m_fd = ends[1];
    }
    // Listens on a free loopback port and serves the first connection.
    struct Tcp
    {
    };
    explicit FakeGdbServer(Tcp)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_listen, 4);
        socklen_t size = sizeof address;
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &size);
        m_port = ntohs(address.sin_port);
    }
    ~FakeGdbServer()
    {
        stop();
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_listen >= 0)
            ::close(m_listen);
    }

    FakeGdbTarget target;

    int clientSocket() const { return m_clientSocket; }
    int port() const { return m_port; }
    void start()
    {
        m_thread = std::thread([this] { serve(); });
    }
    void stop()
    {
        m_stopping = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    QList<QByteArray> requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    // Requests beginning with the prefix.
    QList<QByteArray> requests(const QByteArray &prefix)
    {
        QList<QByteArray> found;
        for (const QByteArray &request : requests()) {
            if (request.startsWith(prefix))
                found << request;
        }
        return found;
    }
    // Runs f with the target locked (the server thread may be answering).
    void withTarget(const std::function<void(FakeGdbTarget &)> &f)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        f(target);
    }

private:
    bool readByte(char &c)
    {
        while (!m_stopping) {
            pollfd wait{m_fd, POLLIN, 0};
            if (::poll(&wait, 1, 50) <= 0)
                continue;
            return ::read(m_fd, &c, 1) == 1;
        }
        return false;
    }
    bool send(const QByteArray &bytes)
    {
        return bytes.isEmpty() || ::write(m_fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }
    bool acceptClient()
    {
        while (m_fd < 0 && !m_stopping) {
            pollfd wait{m_listen, POLLIN, 0};
            if (::poll(&wait, 1, 50) > 0)
                m_fd = ::accept(m_listen, nullptr, nullptr);
        }
        return m_fd >= 0;
    }

    void serve()
    {
        if (!acceptClient())
            return;
        char c = 0;
        while (readByte(c)) {
            if (c == '\x03') {
                if (!answer(QByteArray("\x03")))
                    break;
                continue;
            }
            if (c != '$')
                continue;
            QByteArray data;
            bool strayStart = false;
            while (readByte(c) && c != '#') {
                strayStart = strayStart || c == '$';
                data.append(c);
            }
            char sum[2];
            if (!readByte(sum[0]) || !readByte(sum[1]))
                break;
            if (strayStart || !gdbChecksumMatches(data, sum)) {
                // A "#" in the data ends the packet early and a "$" starts
                // another: either way the packet is damaged. Without
                // acknowledgements an error answers it, so that the client
                // fails at once rather than waiting.
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    target.refused << data;
                }
                if (!send(m_acknowledged ? QByteArray("-") : gdbFrame("E00")))
                    break;
                continue;
            }
            if (m_acknowledged) {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_attempts[data]++ < target.nacks.value(data)) {
                    send("-");
                    continue;
                }
                send("+");
            }
            if (!answer(data))
                break;
        }
        ::shutdown(m_fd, SHUT_RDWR);
    }

    // False once the connection is to be cut.
    bool answer(const QByteArray &request)
    {
        QByteArray reply;
        int cut = -1;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests << request;
            reply = target.reply(request);
            cut = target.closeAfterBytes;
            if (request == "QStartNoAckMode" && reply.contains("$OK#"))
                m_switchAfterReply = true;
        }
        if (cut >= 0) {
            send(reply.left(cut));
            return false;
        }
        const bool sent = send(reply);
        if (m_switchAfterReply) {
            m_switchAfterReply = false;
            m_acknowledged = false;
        }
        return sent;
    }

    int m_fd = -1;
    int m_clientSocket = -1;
    int m_listen = -1;
    int m_port = 0;
    bool m_acknowledged = true;
    bool m_switchAfterReply = false;
    QMap<QByteArray, int> m_attempts;
    std::atomic<bool> m_stopping{false};
    std::mutex m_mutex;
    QList<QByteArray> m_requests;
    std::thread m_thread;
};

inline QByteArray FakeGdbTarget::reply(const QByteArray &request)
{
    if (scripted.contains(request)) {
        QList<QByteArray> &replies = scripted[request];
        return replies.size() > 1 ? replies.takeFirst() : replies.value(0);
    }
    auto number = [](const QByteArray &text) { return text.toULongLong(nullptr, 16); };
    if (request.startsWith("qSupported"))
        return gdbFrame(features);
    if (request == "QStartNoAckMode")
        return gdbFrame(acceptNoAck ? "OK" : "");
    if (request == "!" || request.startsWith("Hg") || request.startsWith("Z") || request.startsWith("z"))
        return gdbFrame("OK");
    if (request == "\x03")
        return gdbFrame("S02");
    if (request == "vCont;s:0" || request == "s")
        return gdbFrame("T05");
    if (request == "vCont;c:0" || request == "c")
        return QByteArray();
    if (request.startsWith("qXfer:")) {
        // qXfer:object:read:annex:offset,length
        const QList<QByteArray> parts = request.split(':');
        if (parts.size() < 5)
            return gdbFrame("E00");
        const QByteArray key = parts[1] + ":" + parts[3];
        if (!objects.contains(key))
            return gdbFrame("E00");
        const QList<QByteArray> range = parts[4].split(',');
        const QByteArray text = objects.value(key);
        const qsizetype offset = qsizetype(number(range.value(0)));
        const qsizetype length = qsizetype(number(range.value(1)));
        const QByteArray piece = text.mid(offset, length);
        return gdbFrame((offset + piece.size() >= text.size() ? "l" : "m") + piece);
    }
    if (request.startsWith("m")) {
        const QList<QByteArray> parts = request.mid(1).split(',');
        const uint64_t address = number(parts.value(0));
        const uint64_t length = number(parts.value(1));
        if (address < ramBase || address + length > ramBase + uint64_t(ram.size()))
            return gdbFrame("E01");
        return gdbFrame(gdbHex(ram.mid(qsizetype(address - ramBase), qsizetype(length))));
    }
    if (request.startsWith("M")) {
        const qsizetype colon = request.indexOf(':');
        const QList<QByteArray> parts = request.mid(1, colon - 1).split(',');
        const uint64_t address = number(parts.value(0));
        const QByteArray bytes = QByteArray::fromHex(request.mid(colon + 1));
        if (address < ramBase || address + uint64_t(bytes.size()) > ramBase + uint64_t(ram.size()))
            return gdbFrame("E01");
        ram.replace(qsizetype(address - ramBase), bytes.size(), bytes);
        return gdbFrame("OK");
    }
    if (request.startsWith("vFlashErase:")) {
        flashErases << request.mid(12);
        return gdbFrame("OK");
    }
    if (request.startsWith("vFlashWrite:")) {
        const qsizetype colon = request.indexOf(':', 12);
        const std::optional<QByteArray> bytes =
            colon < 0 ? std::nullopt : gdbUnescapeBinary(QByteArrayView(request).sliced(colon + 1));
        if (!bytes) {
            refused << request;
            return gdbFrame("E01");
        }
        flashWrites << qMakePair(number(request.mid(12, colon - 12)), *bytes);
        return gdbFrame("OK");
    }
    if (request == "vFlashDone") {
        ++flashDones;
        return gdbFrame("OK");
    }
    if (request == "g")
        return gdbFrame(generalRegisters);
    if (request.startsWith("G"))
        return gdbFrame("OK");
    if (request.startsWith("p")) {
        const int n = int(number(request.mid(1)));
        return gdbFrame(registers.contains(n) ? registers.value(n) : "E01");
    }
    if (request.startsWith("P")) {
        const qsizetype equals = request.indexOf('=');
        registers[int(number(request.mid(1, equals - 1)))] = request.mid(equals + 1);
        return gdbFrame("OK");
    }
    if (request.startsWith("qRcmd,"))
        return gdbFrame("O" + gdbHex("monitor: " + QByteArray::fromHex(request.mid(6)) + "\n")) + gdbFrame("OK");
    return gdbFrame("");
}
