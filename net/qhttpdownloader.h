#pragma once

#include "net/downloader.h"

#include <QPointer>
#include <QTimer>

#include <chrono>

class HttpSocketExchange;

// The "Qt" stack: a Downloader on the user-interface thread whose GET runs
// over Qt's sockets, driven by the event loop (HttpSocketExchange), the
// response framed by the same reader as the threaded stack's. It honours
// the URL's scheme (http or https) and port, follows no redirection and
// answers no proxy authentication: any status but 200 and 206 ends the
// transfer with an error and none of its body. An HTTP proxy comes from the
// settings ("HTTP Proxy Server" and port), else the connection is direct.
// A body shorter than its Content-Length, or chunk framing that breaks,
// fails the download.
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
    QByteArray requestFields(qint64 offset) const;
    void headerReceived();
    void bodyReceived(const QByteArray &data);
    void exchangeEnded(const QString &error);
    bool checkStatus();
    void logRead();
    void deliver(const QByteArray &data);
    void watch();
    // Ends the transfer with `text` as its error, from the event loop.
    void stopTransfer(const QString &text);
    void complete(const QString &error);
    void dropExchange();

    // A child of this downloader; dropped with deleteLater, since it may be
    // the sender of the signal being handled.
    QPointer<HttpSocketExchange> m_exchange;
    QTimer m_watch;
    Cancellation m_token;
    int m_requestId = 0;
    qint64 m_received = 0;
    qint64 m_total = 0;
    bool m_statusChecked = false;
    bool m_statusAccepted = false;
    QString m_errorString;
    std::chrono::steady_clock::time_point m_lastByte;
};
