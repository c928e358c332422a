/*
 * Runs one GET as a chain of socket signals: start() opens the connection, connected() or the
 * encrypted signal leads to sendRequest(), and arriving bytes are fed to a response reader.
 * m_requestSent picks the reader: until it is set, bytes are the proxy's answer to a CONNECT;
 * afterwards they are the response. Completion and errors both go through end(), which signals at
 * most once. m_ended is looked at again after the header and body signals, because a receiver may
 * call stop() from them.
 */
#include "net/httpsocketexchange.h"

#include "net/downloader.h"

#include <QSslSocket>

HttpSocketExchange::HttpSocketExchange(const QUrl &url, const QByteArray &fields, const QString &proxyHost,
                                       quint16 proxyPort, QObject *parent)
    : QObject(parent), m_url(url), m_fields(fields), m_proxyHost(proxyHost), m_proxyPort(proxyPort),
      m_socket(new QSslSocket(this))
{
    m_tunnel.expectTunnel();
    connect(m_socket, &QSslSocket::connected, this, &HttpSocketExchange::connected);
    connect(m_socket, &QSslSocket::encrypted, this, &HttpSocketExchange::sendRequest);
    connect(m_socket, &QSslSocket::readyRead, this, &HttpSocketExchange::readAvailable);
    connect(m_socket, &QSslSocket::disconnected, this, &HttpSocketExchange::closed);
    connect(m_socket, &QSslSocket::errorOccurred, this, &HttpSocketExchange::failed);
}

HttpSocketExchange::~HttpSocketExchange() = default;

bool HttpSocketExchange::secure() const
{
    return m_url.scheme() == QLatin1String("https");
}

void HttpSocketExchange::start()
{
    if (secure() && !QSslSocket::supportsSsl()) {
        // Told from the event loop, as every other end is.
        QMetaObject::invokeMethod(this, [this] { end(QStringLiteral("TLS is not available")); }, Qt::QueuedConnection);
        return;
    }
    if (viaProxy())
        m_socket->connectToHost(m_proxyHost, m_proxyPort);
    else if (secure())
        m_socket->connectToHostEncrypted(m_url.host(), httpDefaultPort(m_url));
    else
        m_socket->connectToHost(m_url.host(), httpDefaultPort(m_url));
}

void HttpSocketExchange::stop()
{
    m_ended = true;
    // Cut before abort(), which can emit disconnected at once and would run closed() from inside
    // stop().
    m_socket->disconnect(this);
    m_socket->abort();
}

void HttpSocketExchange::connected()
{
    if (!viaProxy()) {
        // A direct https connection sends once it is encrypted.
        if (!secure())
            sendRequest();
        return;
    }
    if (!secure()) {
        sendRequest();
        return;
    }
    // m_requestSent stays false, so the reply goes to readTunnelAnswer(); the encrypted signal
    // later triggers sendRequest().
    m_socket->write(httpTunnelRequest(m_url));
}

void HttpSocketExchange::sendRequest()
{
    // Through a proxy a plain request names the whole URL; a tunnelled one
    // goes to the origin itself.
    const QByteArray target =
        viaProxy() && !secure()
            ? httpProxyTarget(m_url)
            : httpOriginTarget(m_url);
    // m_fields brings its own line ends, so the last CRLF forms the blank line that closes the
    // header.
    m_socket->write("GET " + target + " HTTP/1.1\r\nHost: " + httpHostField(m_url) + "\r\n" + m_fields + "\r\n");
    m_requestSent = true;
}

void HttpSocketExchange::readAvailable()
{
    // 150,000 waiting bytes are handled as 65,536, 65,536 and 18,928; handling any piece may end
    // the exchange.
    while (!m_ended && m_socket->bytesAvailable() > 0) {
        const QByteArray bytes = m_socket->read(readSize);
        if (bytes.isEmpty())
            return;
        if (m_requestSent)
            readBody(bytes.constData(), bytes.size());
        else if (!readTunnelAnswer(bytes.constData(), bytes.size()))
            return;
    }
}

// The proxy's answer to the CONNECT; false once the exchange ended or the
// handshake began (the tunnel's bytes come decrypted from then on).
bool HttpSocketExchange::readTunnelAnswer(const char *data, qsizetype size)
{
    QByteArray none;
    if (!m_tunnel.feed(data, size, none)) {
        end(m_tunnel.error());
        return false;
    }
    // The answer may be split over several reads; the reader keeps its place between them.
    if (!m_tunnel.headerComplete())
        return true;
    if (m_tunnel.status() != 200) {
        end(QStringLiteral("the proxy refused the connection to %1: HTTP status %2 %3")
                .arg(m_url.host())
                .arg(m_tunnel.status())
                .arg(QString::fromLatin1(m_tunnel.reason()))
                .trimmed());
        return false;
    }
    // The socket was connected to the proxy's host, so the certificate must be matched against the
    // origin's name instead.
    m_socket->setPeerVerifyName(m_url.host());
    m_socket->startClientEncryption();
    return false;
}

void HttpSocketExchange::readBody(const char *data, qsizetype size)
{
    QByteArray body;
    const bool sound = m_response.feed(data, size, body);
    // The receivers may stop the exchange from each signal.
    if (m_response.headerComplete() && !m_headerTold) {
        m_headerTold = true;
        Q_EMIT headerReceived();
        if (m_ended)
            return;
    }
    if (!body.isEmpty()) {
        Q_EMIT bodyReceived(body);
        if (m_ended)
            return;
    }
    if (!sound)
        end(m_response.error());
    else if (m_response.isDone())
        end(QString());
}

// The peer closed the connection: what it sent before is read first.
void HttpSocketExchange::closed()
{
    readAvailable();
    if (m_ended)
        return;
    // finish() accepts a body that runs to the close, but not one cut short of its Content-Length.
    if (!m_requestSent)
        end(QStringLiteral("connection closed before the response"));
    else if (m_response.finish())
        end(QString());
    else
        end(m_response.error());
}

void HttpSocketExchange::failed()
{
    // A remote close is also reported as an error, yet it can be the normal end of a body without
    // a length, so closed() decides.
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError)
        closed();
    else if (!m_ended)
        end(m_socket->errorString());
}

void HttpSocketExchange::end(const QString &error)
{
    if (m_ended)
        return;
    // Stopping first sets m_ended, so a receiver of the signal finds the exchange already closed.
    stop();
    Q_EMIT ended(error);
}
