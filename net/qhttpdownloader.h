#pragma once

#include "net/downloader.h"

#include <QPointer>
#include <QTimer>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

// A Downloader over QNetworkAccessManager on the user-interface thread. It
// honours the URL's scheme (http or https) and port, follows no redirection
// and answers no proxy authentication: any status but 200 and 206 ends the
// transfer with an error and none of its body. An HTTP proxy comes from the
// settings ("HTTP Proxy Server" and port), else the connection is direct.
class QHttpDownloader : public Downloader
{
    Q_OBJECT
public:
    explicit QHttpDownloader(QObject *parent = nullptr);
    QHttpDownloader(const DownloadSettings &settings, QObject *parent);
    ~QHttpDownloader() override;

    void start(const QUrl &url, qint64 offset) override;
    void abort() override;
    QString errorString() const override { return m_errorString; }

private:
    void readData();
    void readFinished();
    bool checkStatus();
    QString bodyFault() const;
    void deliver(const QByteArray &data);
    void watch();
    void stopTransfer(const QString &text);
    void dropReply();

    QNetworkAccessManager *m_manager;
    QPointer<QNetworkReply> m_reply;
    QTimer m_watch;
    Cancellation m_token;
    int m_requestId = 0;
    qint64 m_offset = 0;
    qint64 m_received = 0;
    qint64 m_total = 0;
    bool m_statusChecked = false;
    bool m_statusAccepted = false;
    QString m_errorString;
    // Set when this side ends the transfer: the error it reports.
    QString m_stopText;
    std::chrono::steady_clock::time_point m_lastByte;
};
