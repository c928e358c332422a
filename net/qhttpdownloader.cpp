#include "net/qhttpdownloader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <climits>

namespace {

int clampedCount(qint64 count)
{
    return int(std::clamp<qint64>(count, 0, INT_MAX));
}

} // namespace

QHttpDownloader::QHttpDownloader(QObject *parent) : Downloader(parent), m_manager(new QNetworkAccessManager(this))
{
}

QHttpDownloader::~QHttpDownloader()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void QHttpDownloader::start(const QUrl &url, qint64 offset)
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    m_errorString.clear();
    QNetworkRequest request(url);
    if (offset > 0)
        request.setRawHeader("Range", "bytes=" + QByteArray::number(offset) + '-');
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &QHttpDownloader::readAvailable);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 done, qint64 total) {
        Q_EMIT downloadProgress(clampedCount(done), clampedCount(total));
    });
    connect(m_reply, &QNetworkReply::finished, this, &QHttpDownloader::finish);
}

void QHttpDownloader::abort()
{
    if (m_reply)
        m_reply->abort();
}

void QHttpDownloader::readAvailable()
{
    // The body of an error status is no part of the file.
    if (m_reply->error() != QNetworkReply::NoError)
        return;
    const QByteArray data = m_reply->readAll();
    if (!data.isEmpty())
        Q_EMIT dataReceived(data);
}

void QHttpDownloader::finish()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    const bool failed = reply->error() != QNetworkReply::NoError;
    if (!failed) {
        const QByteArray rest = reply->readAll();
        if (!rest.isEmpty())
            Q_EMIT dataReceived(rest);
    }
    m_errorString = failed ? reply->errorString() : QString();
    reply->deleteLater();
    Q_EMIT downloadComplete(failed);
}
