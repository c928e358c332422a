#include "net/qhttpdownloader.h"

#include "net/networklog.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// How often a transfer looks at its token and its stall clock.
constexpr std::chrono::milliseconds watchInterval(100);

bool isAcceptedStatus(int status)
{
    return status == 200 || status == 206;
}

} // namespace

QHttpDownloader::QHttpDownloader(QObject *parent) : QHttpDownloader(DownloadSettings(), parent)
{
}

QHttpDownloader::QHttpDownloader(const DownloadSettings &settings, QObject *parent)
    : Downloader(settings, parent), m_manager(new QNetworkAccessManager(this))
{
    m_watch.setInterval(watchInterval);
    connect(&m_watch, &QTimer::timeout, this, &QHttpDownloader::watch);
    if (settings.proxyServer.isEmpty())
        m_manager->setProxy(QNetworkProxy::NoProxy);
    else
        m_manager->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, settings.proxyServer, quint16(settings.proxyPort)));
}

QHttpDownloader::~QHttpDownloader()
{
    dropReply();
}

void QHttpDownloader::dropReply()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void QHttpDownloader::start(const QUrl &url, qint64 offset)
{
    dropReply();
    m_token = takeCancellation();
    ++m_requestId;
    m_offset = offset;
    setResponseOffset(offset);
    m_received = 0;
    m_total = 0;
    m_statusChecked = false;
    m_statusAccepted = false;
    m_errorString.clear();
    m_stopText.clear();
    m_lastByte = std::chrono::steady_clock::now();

    const QString scheme = url.scheme();
    if (!isHttpScheme(scheme)) {
        // Reported through the event loop like every other end.
        const int id = m_requestId;
        QTimer::singleShot(0, this, [this, id, scheme] {
            if (id != m_requestId)
                return;
            m_errorString = QStringLiteral("unsupported URL scheme ") + scheme;
            Q_EMIT downloadComplete(true);
        });
        return;
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setRawHeader("Host", httpHostField(url));
    request.setRawHeader("User-Agent", userAgent().toLatin1());
    request.setRawHeader("Keep-Alive", "300");
    request.setRawHeader("Connection", "Keep-Alive");
    if (!settings().caching)
        request.setRawHeader("Cache-Control", "no-cache, no-store, must-revalidate");
    if (offset > 0)
        request.setRawHeader("Range", "bytes=" + QByteArray::number(offset) + '-');
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &QHttpDownloader::readData);
    connect(m_reply, &QNetworkReply::finished, this, &QHttpDownloader::readFinished);
    m_watch.start();
}

void QHttpDownloader::abort()
{
    m_token.cancel();
    if (m_reply && m_stopText.isEmpty())
        stopTransfer(stopText(m_token));
}

// The status is looked at once, before the first byte of the body is used.
bool QHttpDownloader::checkStatus()
{
    if (m_statusChecked)
        return m_statusAccepted;
    m_statusChecked = true;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    logNetworkMessage(QStringLiteral("readData: (statusCode = %1)").arg(status));
    m_statusAccepted = isAcceptedStatus(status);
    if (!m_statusAccepted) {
        logNetworkMessage(QStringLiteral("readData: abort (id = %1, status = %2)").arg(m_requestId).arg(status));
        const QString reason = m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        stopTransfer(status ? QStringLiteral("HTTP status %1 %2").arg(status).arg(reason).trimmed()
                            : m_reply->errorString());
        return false;
    }
    if (status == 200)
        setResponseOffset(0);
    m_total = qMax<qint64>(0, m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    return true;
}

void QHttpDownloader::readData()
{
    if (!m_reply || m_token.stopped() || !m_stopText.isEmpty())
        return;
    logNetworkMessage(QStringLiteral("readData: (id = %1)").arg(m_requestId));
    if (!checkStatus())
        return;
    const QByteArray data = m_reply->readAll();
    logNetworkMessage(QStringLiteral("readData: read (id = %1, size = %2)").arg(m_requestId).arg(data.size()));
    deliver(data);
}

void QHttpDownloader::deliver(const QByteArray &data)
{
    if (data.isEmpty())
        return;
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

void QHttpDownloader::readFinished()
{
    if (!m_reply)
        return;
    if (m_stopText.isEmpty() && !m_token.stopped()) {
        const bool hasStatus = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        if (hasStatus && !m_statusChecked)
            logNetworkMessage(QStringLiteral("readData: (id = %1)").arg(m_requestId));
        if (hasStatus && checkStatus())
            deliver(m_reply->readAll());
    }
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    m_watch.stop();
    if (!m_stopText.isEmpty())
        m_errorString = m_stopText;
    else if (m_token.stopped())
        m_errorString = stopText(m_token);
    else if (reply->error() != QNetworkReply::NoError)
        m_errorString = reply->errorString();
    else if (m_statusAccepted)
        m_errorString = bodyFault();
    const bool failed = !m_errorString.isEmpty() || !m_statusAccepted;
    if (failed && m_errorString.isEmpty())
        m_errorString = QStringLiteral("no response");
    reply->disconnect(this);
    reply->deleteLater();
    Q_EMIT downloadComplete(failed);
}

// What is wrong with a body Qt's stack took as complete: fewer bytes than
// the Content-Length announced (a connection closed early ends such a body
// without an error there). Empty when sound.
QString QHttpDownloader::bodyFault() const
{
    if (m_total > 0 && m_received < m_total)
        return QStringLiteral("connection closed before the end of the body");
    return QString();
}

void QHttpDownloader::watch()
{
    if (!m_reply || !m_stopText.isEmpty())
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

// Ends the transfer with `text` as its error; the reply's finished signal
// then completes the download.
void QHttpDownloader::stopTransfer(const QString &text)
{
    m_stopText = text;
    // From the event loop: a reply with an error status may be about to
    // finish with its own error, and Qt refuses a second one.
    QTimer::singleShot(0, this, [this, reply = m_reply] {
        if (reply && reply == m_reply && !reply->isFinished())
            reply->abort();
    });
}
