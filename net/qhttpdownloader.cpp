#include "net/qhttpdownloader.h"

#include "net/httpsocketexchange.h"
#include "net/networklog.h"

namespace {

// How often a transfer looks at its token and its stall clock.
constexpr std::chrono::milliseconds watchInterval(100);

} // namespace

QHttpDownloader::QHttpDownloader(QObject *parent) : QHttpDownloader(DownloadSettings(), parent)
{
}

QHttpDownloader::QHttpDownloader(const DownloadSettings &settings, QObject *parent) : Downloader(settings, parent)
{
    m_watch.setInterval(watchInterval);
    connect(&m_watch, &QTimer::timeout, this, &QHttpDownloader::watch);
}

QHttpDownloader::~QHttpDownloader()
{
    dropExchange();
}

void QHttpDownloader::dropExchange()
{
    if (!m_exchange)
        return;
    HttpSocketExchange *exchange = m_exchange;
    m_exchange = nullptr;
    exchange->disconnect(this);
    exchange->stop();
    exchange->deleteLater();
}

// The fields after Host, in this order; the stack adds none of its own.
QByteArray QHttpDownloader::requestFields(qint64 offset) const
{
    QByteArray fields = "User-Agent: " + userAgent().toLatin1() + "\r\nKeep-Alive: 300\r\nConnection: Keep-Alive\r\n";
    if (!settings().caching)
        fields += "Cache-Control: no-cache, no-store, must-revalidate\r\n";
    if (offset > 0)
        fields += "Range: bytes=" + QByteArray::number(offset) + "-\r\n";
    return fields;
}

void QHttpDownloader::start(const QUrl &url, qint64 offset)
{
    dropExchange();
    m_token = takeCancellation();
    ++m_requestId;
    setResponseOffset(offset);
    m_received = 0;
    m_total = 0;
    m_statusChecked = false;
    m_statusAccepted = false;
    m_errorString.clear();
    m_lastByte = std::chrono::steady_clock::now();

    const QString scheme = url.scheme();
    if (!isHttpScheme(scheme)) {
        stopTransfer(QStringLiteral("unsupported URL scheme ") + scheme);
        return;
    }
    const QString proxy = settings().proxyServer;
    const quint16 proxyPort = httpProxyPort(settings().proxyPort);
    m_exchange = new HttpSocketExchange(url, requestFields(offset), proxy, proxyPort, this);
    connect(m_exchange, &HttpSocketExchange::headerReceived, this, &QHttpDownloader::headerReceived);
    connect(m_exchange, &HttpSocketExchange::bodyReceived, this, &QHttpDownloader::bodyReceived);
    connect(m_exchange, &HttpSocketExchange::ended, this, &QHttpDownloader::exchangeEnded);
    m_exchange->start();
    m_watch.start();
}

void QHttpDownloader::abort()
{
    m_token.cancel();
    if (m_exchange)
        stopTransfer(stopText(m_token));
}

void QHttpDownloader::logRead()
{
    logNetworkMessage(QStringLiteral("readData: (id = %1)").arg(m_requestId));
}

// A refused status ends the transfer before its body; an accepted one is
// looked at with the first piece of the body (or the end of an empty one).
void QHttpDownloader::headerReceived()
{
    if (isTransferStatus(m_exchange->response().status()))
        return;
    logRead();
    checkStatus();
}

// The status is looked at once, before the first byte of the body is used.
bool QHttpDownloader::checkStatus()
{
    if (m_statusChecked)
        return m_statusAccepted;
    m_statusChecked = true;
    const HttpResponseReader &response = m_exchange->response();
    const int status = response.status();
    logNetworkMessage(QStringLiteral("readData: (statusCode = %1)").arg(status));
    m_statusAccepted = isTransferStatus(status);
    if (!m_statusAccepted) {
        logNetworkMessage(QStringLiteral("readData: abort (id = %1, status = %2)").arg(m_requestId).arg(status));
        stopTransfer(QStringLiteral("HTTP status %1 %2").arg(status).arg(QString::fromLatin1(response.reason())).trimmed());
        return false;
    }
    if (status == 200)
        setResponseOffset(0);
    m_total = qMax<qint64>(0, response.contentLength());
    return true;
}

void QHttpDownloader::bodyReceived(const QByteArray &data)
{
    logRead();
    if (!checkStatus())
        return;
    logNetworkMessage(QStringLiteral("readData: read (id = %1, size = %2)").arg(m_requestId).arg(data.size()));
    deliver(data);
}

void QHttpDownloader::deliver(const QByteArray &data)
{
    // The budget counts body bytes: a piece that overdraws it is not kept.
    if (!m_token.poll(quint64(data.size()))) {
        stopTransfer(stopText(m_token));
        return;
    }
    m_lastByte = std::chrono::steady_clock::now();
    m_received += data.size();
    Q_EMIT dataReceived(data);
    Q_EMIT downloadProgress(m_received, m_total);
}

void QHttpDownloader::exchangeEnded(const QString &error)
{
    if (!error.isEmpty()) {
        complete(error);
        return;
    }
    // A complete response without a body has not shown its status yet.
    if (!m_statusChecked)
        logRead();
    if (checkStatus())
        complete(QString());
}

void QHttpDownloader::watch()
{
    if (!m_exchange)
        return;
    if (!m_token.check()) {
        stopTransfer(stopText(m_token));
        return;
    }
    // A stall ends this attempt only: the token is the task's, which may
    // try again from where the body stopped.
    if (std::chrono::steady_clock::now() - m_lastByte >= stallLimit())
        stopTransfer(QStringLiteral("timed out"));
}

void QHttpDownloader::stopTransfer(const QString &text)
{
    dropExchange();
    m_watch.stop();
    // A receiver may stop the transfer from its own slot: the end comes
    // after it returned.
    QTimer::singleShot(0, this, [this, id = m_requestId, text] {
        if (id == m_requestId && !m_exchange)
            complete(text);
    });
}

void QHttpDownloader::complete(const QString &error)
{
    dropExchange();
    m_watch.stop();
    m_errorString = error;
    Q_EMIT downloadComplete(!error.isEmpty());
}
