#include "net/threadeddownloader.h"

#include <QCoreApplication>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>

#include <cstring>

DownloadDataEvent::DownloadDataEvent(const char *data, qsizetype count, qint64 responseOffset, qint64 total)
    : QEvent(eventType), responseOffset(responseOffset), total(total)
{
    if (data && count > 0)
        bytes = QByteArray(data, count);
}

ThreadedDownloaderThread::ThreadedDownloaderThread(ThreadedDownloader *downloader) : m_downloader(downloader) {}

void ThreadedDownloaderThread::run()
{
    if (!m_downloader->transfer() && m_downloader->errorText.isEmpty())
        m_downloader->errorText = QStringLiteral("download failed");
    m_downloader->afterTransfer();
}

ThreadedDownloader::ThreadedDownloader(const DownloadSettings &settings, QObject *parent) : Downloader(settings, parent)
{
}

ThreadedDownloader::~ThreadedDownloader()
{
    stopWorker();
}

void ThreadedDownloader::stopWorker()
{
    // The worker notices within one socket wait and closes its socket. A
    // worker that ended leaves the token alone: the requester's copies share
    // it, and the next start uses it again.
    if (!m_thread)
        return;
    if (m_thread->isRunning())
        token.cancel();
    m_thread->wait();
}

bool ThreadedDownloader::isFinished() const
{
    return !m_thread || m_thread->isFinished();
}

void ThreadedDownloader::start(const QUrl &startUrl, qint64 startOffset)
{
    if (m_thread) {
        m_thread->disconnect(this);
        stopWorker();
    }
    url = startUrl;
    offset = startOffset;
    received = 0;
    total = 0;
    errorText.clear();
    token = takeCancellation();
    userAgentText = userAgent();
    setResponseOffset(startOffset);
    m_thread = std::make_unique<ThreadedDownloaderThread>(this);
    connect(m_thread.get(), &QThread::finished, this, &ThreadedDownloader::threadFinished);
    m_thread->start(QThread::currentThread()->priority());
}

void ThreadedDownloader::abort()
{
    token.cancel();
}

void ThreadedDownloader::post(const char *data, qsizetype count, qint64 responseOffset, qint64 length)
{
    QCoreApplication::postEvent(this, new DownloadDataEvent(data, count, responseOffset, length));
}

void ThreadedDownloader::customEvent(QEvent *event)
{
    if (event->type() != DownloadDataEvent::eventType)
        return;
    // After an abort nothing more is handed on.
    if (token.reason() == Cancellation::Reason::Cancelled)
        return;
    const auto *piece = static_cast<DownloadDataEvent *>(event);
    setResponseOffset(piece->responseOffset);
    total = piece->total;
    received += piece->bytes.size();
    Q_EMIT dataReceived(piece->bytes);
    Q_EMIT downloadProgress(received, total);
}

void ThreadedDownloader::threadFinished()
{
    if (token.stopped() && errorText.isEmpty())
        errorText = stopText(token);
    Q_EMIT downloadComplete(!errorText.isEmpty());
}

const SystemProxySettings &SystemProxySettings::instance()
{
    static const SystemProxySettings settings = [] {
        SystemProxySettings made;
        const QList<QNetworkProxy> proxies =
            QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(QUrl(QStringLiteral("http://example.org/"))));
        for (const QNetworkProxy &proxy : proxies) {
            if (proxy.type() != QNetworkProxy::HttpProxy || proxy.hostName().isEmpty())
                continue;
            made.host = proxy.hostName();
            made.port = proxy.port();
            made.proxyUser = proxy.user();
            made.proxyPassword = proxy.password();
            made.hasHttpProxy = true;
            break;
        }
        // Qt reads the lower-case name only.
        const QUrl upper(qEnvironmentVariable("HTTP_PROXY"));
        if (!made.hasHttpProxy && upper.isValid() && !upper.host().isEmpty()) {
            made.host = upper.host();
            made.port = quint16(upper.port(defaultHttpProxyPort));
            made.proxyUser = upper.userName();
            made.proxyPassword = upper.password();
            made.hasHttpProxy = true;
        }
        return made;
    }();
    return settings;
}

QMutex &proxyMutex()
{
    static QMutex mutex;
    return mutex;
}
