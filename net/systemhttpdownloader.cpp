/*
 * Performs a download with blocking sockets: transfer() loops over requests, sendRequest() opens a
 * new socket for each, and readResponse() feeds the reader and posts the body. errorText carries
 * the outcome between them: when it is set the transfer has failed, and when it is empty the
 * returned status is an answer that transfer() may act on, such as a 302 or 407. The socket waits
 * all go through waitFor(), which applies the token and the stall limit. Through a proxy, one
 * mutex is held from before the first request until transfer() returns.
 */
#include "net/systemhttpdownloader.h"

#include "net/httpresponsereader.h"

#include <QDeadlineTimer>
#include <QSslSocket>

#include <chrono>
#include <mutex>

namespace {

constexpr int waitSlice = 100; // ms

} // namespace

// Resolves as a browser would: from path /a/b, the Location "c" leads to /a/c on the same host.
// The checks are made on the resolved URL, so a relative Location inherits a scheme and host that
// pass.
QUrl SystemHttpDownloader::redirectTarget(const QUrl &from, const QByteArray &location)
{
    const QUrl next = from.resolved(QUrl::fromEncoded(location));
    const bool downgrade = from.scheme() == QLatin1String("https") && next.scheme() == QLatin1String("http");
    if (!next.isValid() || !isHttpScheme(next.scheme()) || next.host().isEmpty() || downgrade)
        return QUrl();
    return next;
}

// The worker is stopped here because transfer() and m_authenticate belong to this class and are
// gone once this destructor has finished.
SystemHttpDownloader::~SystemHttpDownloader()
{
    stopWorker();
}

bool SystemHttpDownloader::transfer()
{
    const SystemProxySettings &proxy = SystemProxySettings::instance();
    if (!isHttpScheme(url.scheme())) {
        errorText = QStringLiteral("unsupported URL scheme ") + url.scheme();
        return false;
    }
    // Proxied transfers run one at a time; the wait is bounded.
    std::unique_lock<QMutex> lock(proxyMutex(), std::defer_lock);
    // The lock is tried only when there is a proxy; direct transfers skip it and run side by side.
    if (proxy.hasHttpProxy && !lock.try_lock_for(token.remaining(stallLimit()))) {
        errorText = QStringLiteral("proxy busy");
        return false;
    }
    QUrl current = url;
    int status = 0;
    // Each transfer starts without credentials; they are sent only after the proxy has asked for
    // them with a 407.
    m_authenticate = false;
    // The answers 407, 302, 200 use up all three requests and succeed; 407, 302, 302 leaves the
    // loop with status 302 and fails as "HTTP status 302".
    for (int sent = 0; sent < maxRequests; ++sent) {
        QByteArray location;
        status = sendRequest(current, &location);
        // Tested before the status: a 200 whose body broke off still returns 200, but with
        // errorText set.
        if (!errorText.isEmpty())
            return false;
        if (status == 302) {
            if (location.isNull())
                continue;
            const QUrl next = redirectTarget(current, location);
            if (next.isEmpty()) {
                errorText = QStringLiteral("refused redirect to ") + displayUrl(current.resolved(QUrl::fromEncoded(location)));
                return false;
            }
            current = next;
            continue;
        }
        if (status == 407 && proxy.hasHttpProxy) {
            // Stays set for the later requests of this transfer, so the request after a redirect
            // carries the credentials too.
            m_authenticate = true;
            continue;
        }
        break;
    }
    if (isTransferStatus(status))
        return true;
    errorText = status ? QStringLiteral("HTTP status %1").arg(status) : QStringLiteral("no response");
    return false;
}

// True means only that the wait is over, perhaps because the connection failed, so callers check
// the socket's state afterwards. The clock starts anew at each call and is read between slices:
// with a limit of 250 ms and full slices, the looks at 100 and 200 ms pass and the one at 300 ms
// times out.
bool SystemHttpDownloader::waitFor(const std::function<bool(int)> &wait)
{
    const auto started = std::chrono::steady_clock::now();
    while (!wait(waitSlice)) {
        if (!token.check()) {
            errorText = stopText(token);
            return false;
        }
        if (std::chrono::steady_clock::now() - started >= stallLimit()) {
            errorText = QStringLiteral("timed out");
            return false;
        }
    }
    return true;
}

// Gives a whole header line with its CRLF, or nothing, so callers can append it unconditionally.
// User "a" with password "b" becomes "a:b", encoded as "YTpi".
QByteArray SystemHttpDownloader::proxyAuthorization() const
{
    const SystemProxySettings &proxy = SystemProxySettings::instance();
    if (!m_authenticate || !proxy.hasHttpProxy)
        return QByteArray();
    const QByteArray account = (proxy.proxyUser + QLatin1Char(':') + proxy.proxyPassword).toUtf8();
    return "Proxy-Authorization: Basic " + account.toBase64() + "\r\n";
}

bool SystemHttpDownloader::connectSocket(QTcpSocket &socket, const QUrl &target)
{
    const SystemProxySettings &proxy = SystemProxySettings::instance();
    if (proxy.hasHttpProxy)
        socket.connectToHost(proxy.host, httpProxyPort(proxy.port));
    else
        socket.connectToHost(target.host(), httpDefaultPort(target));
    // A failed attempt falls back to the unconnected state; without that test the loop would keep
    // waiting until the stall limit.
    const bool connected = waitFor([&socket](int ms) {
        return socket.waitForConnected(ms) || socket.state() == QAbstractSocket::UnconnectedState;
    });
    if (connected && socket.state() != QAbstractSocket::ConnectedState) {
        errorText = socket.errorString();
        return false;
    }
    return connected;
}

// CONNECT through the proxy for an https target; `status` gets the proxy's
// answer when it is not 200.
bool SystemHttpDownloader::openTunnel(QTcpSocket &socket, const QUrl &target, int *status)
{
    socket.write(httpTunnelRequest(target, proxyAuthorization()));
    // A refusal (a 407 among them) is the proxy's answer: its status goes
    // back to the caller, which may send the credentials.
    HttpResponseReader reader;
    // Without this, a 200 giving no length would be read as a body lasting until the connection
    // closes.
    reader.expectTunnel();
    const bool read = readResponse(socket, reader, false);
    // Looked at before `read`, since readResponse() also returns false for a refused status, and
    // leaves errorText alone then.
    if (reader.headerComplete() && reader.status() != 200) {
        *status = reader.status();
        return false;
    }
    if (!read)
        return false;
    // The cast holds because sendRequest(), the caller, passes a QSslSocket.
    auto &ssl = static_cast<QSslSocket &>(socket);
    ssl.setPeerVerifyName(target.host());
    ssl.startClientEncryption();
    return waitFor([&ssl](int ms) {
        return ssl.waitForEncrypted(ms) || ssl.state() == QAbstractSocket::UnconnectedState;
    }) && ssl.isEncrypted();
}

// Returns with errorText set when the transfer failed. A refused status comes back with errorText
// empty, which lets transfer() follow a redirect or repeat the request with credentials.
int SystemHttpDownloader::sendRequest(const QUrl &target, QByteArray *location)
{
    const SystemProxySettings &proxy = SystemProxySettings::instance();
    const bool secure = target.scheme() == QLatin1String("https");
    QSslSocket socket;
    if (secure && !proxy.hasHttpProxy) {
        socket.connectToHostEncrypted(target.host(), httpDefaultPort(target));
        if (!waitFor([&socket](int ms) {
                return socket.waitForEncrypted(ms) || socket.state() == QAbstractSocket::UnconnectedState;
            }))
            return 0;
        if (!socket.isEncrypted()) {
            errorText = socket.errorString();
            return 0;
        }
    } else if (!connectSocket(socket, target)) {
        return 0;
    }
    if (secure && proxy.hasHttpProxy) {
        int status = 0;
        if (!openTunnel(socket, target, &status)) {
            // The proxy did answer: a 407 must reach transfer() without an error text, or the loop
            // would give up before sending credentials.
            if (status)
                errorText.clear();
            if (!status && errorText.isEmpty())
                errorText = QStringLiteral("cannot reach %1 through the proxy").arg(target.host());
            return status;
        }
    }
    const bool absolute = proxy.hasHttpProxy && !secure;
    QByteArray request = "GET "
                         + (absolute ? httpProxyTarget(target)
                                     : httpOriginTarget(target))
                         + " HTTP/1.1\r\nHost: " + httpHostField(target) + "\r\nUser-Agent: " + userAgentText.toLatin1()
                         + "\r\n";
    if (!settings().caching)
        request += "Cache-Control: no-cache, no-store, must-revalidate\r\n";
    // An offset of 1000 sends "bytes=1000-", everything from byte 1000 on; requests after a
    // redirect repeat it.
    if (offset > 0)
        request += "Range: bytes=" + QByteArray::number(offset) + "-\r\n";
    // Inside a tunnel this request reaches the origin server, so there the credentials go with the
    // CONNECT alone.
    if (absolute)
        request += proxyAuthorization();
    request += "Connection: close\r\n\r\n";
    socket.write(request);

    HttpResponseReader reader;
    const bool read = readResponse(socket, reader, true);
    if (reader.headerComplete() && reader.status() == 302)
        *location = reader.header("Location");
    if (!read && reader.headerComplete() && !isTransferStatus(reader.status()))
        errorText.clear(); // a refused status is the answer, not a failure of the transfer
    return reader.headerComplete() ? reader.status() : 0;
}

// Reads until the response ends; with `deliver`, the body of a 200 or 206 is
// posted piece by piece under the token's budget. False with errorText set
// when the transfer failed; a status other than 200 or 206 stops reading.
bool SystemHttpDownloader::readResponse(QTcpSocket &socket, HttpResponseReader &reader, bool deliver)
{
    QByteArray buffer(readSize, Qt::Uninitialized);
    QByteArray body;
    while (!reader.isDone()) {
        // Buffered bytes are used up before the state is looked at, so data that arrived ahead of
        // a close is not lost.
        if (socket.bytesAvailable() == 0) {
            if (socket.state() != QAbstractSocket::ConnectedState) {
                if (reader.finish())
                    break;
                errorText = reader.error();
                return false;
            }
            // Data or a close both end the wait; the next round of the loop finds out which it
            // was.
            if (!waitFor([&socket](int ms) {
                    return socket.waitForReadyRead(ms) || socket.bytesAvailable() > 0
                           || socket.state() != QAbstractSocket::ConnectedState;
                }))
                return false;
            continue;
        }
        const qint64 count = socket.read(buffer.data(), readSize);
        if (count <= 0)
            continue;
        body.clear();
        // The body before a fault in the framing is handed on as the Qt
        // stack does; the fault then fails the transfer.
        const bool sound = reader.feed(buffer.constData(), count, body);
        // Nothing is posted until the status is known, so the body of an error page never reaches
        // the receiver.
        if (reader.headerComplete()) {
            const int status = reader.status();
            if (!isTransferStatus(status))
                return false;
            if (deliver && !body.isEmpty()) {
                if (!token.poll(quint64(body.size()))) {
                    errorText = stopText(token);
                    return false;
                }
                const qint64 length = qMax<qint64>(0, reader.contentLength());
                // A 200 is posted from position 0 even when a range was asked for, as it carries
                // the whole content. With offset 1000 and 500 bytes announced, a 206 is posted
                // with 1000 and 500; an unknown length is passed as 0.
                post(body.constData(), body.size(), status == 206 ? offset : 0, length);
            }
        }
        if (!sound) {
            errorText = reader.error();
            return false;
        }
    }
    return true;
}
