#pragma once

#include "net/downloader.h"

#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

// A Downloader over QNetworkAccessManager: a plain GET, from an offset with a
// Range header; an HTTP error status or a network error completes with an
// error and the reply's error text. abort() completes with an error too.
class QHttpDownloader : public Downloader
{
    Q_OBJECT
public:
    explicit QHttpDownloader(QObject *parent = nullptr);
    ~QHttpDownloader() override;

    void start(const QUrl &url, qint64 offset) override;
    void abort() override;
    QString errorString() const override { return m_errorString; }

private:
    void readAvailable();
    void finish();

    QNetworkAccessManager *m_manager;
    QPointer<QNetworkReply> m_reply;
    QString m_errorString;
};
