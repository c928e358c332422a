#pragma once

#include "net/downloader.h"

#include <QEvent>
#include <QMutex>
#include <QThread>

#include <memory>

// A piece of the body, posted by the worker to its downloader: a copy of the
// bytes, with where the response's body starts in the file and the length
// it announces.
class DownloadDataEvent : public QEvent
{
public:
    static constexpr QEvent::Type eventType = QEvent::Type(9000);

    DownloadDataEvent(const char *data, qsizetype count, qint64 responseOffset, qint64 total);

    QByteArray bytes;
    qint64 responseOffset = 0;
    qint64 total = 0;
};

class ThreadedDownloader;

// The worker: runs the downloader's transfer, then its afterTransfer.
class ThreadedDownloaderThread : public QThread
{
    Q_OBJECT
public:
    explicit ThreadedDownloaderThread(ThreadedDownloader *downloader);

protected:
    void run() override;

private:
    ThreadedDownloader *m_downloader;
};

// A Downloader whose transfer runs on a worker thread of its own, one per
// start. The worker hands every piece to the user-interface thread as a
// DownloadDataEvent; the end comes after the worker finished. abort()
// cancels the start's token, which the worker polls between reads;
// destroying a downloader with a running worker cancels it and waits.
class ThreadedDownloader : public Downloader
{
    Q_OBJECT
public:
    explicit ThreadedDownloader(const DownloadSettings &settings, QObject *parent = nullptr);
    ~ThreadedDownloader() override;

    void start(const QUrl &url, qint64 offset) override;
    void abort() override;
    QString errorString() const override { return errorText; }

    virtual bool isFinished() const;

protected:
    // On the worker thread: the whole transfer, true on success (errorText
    // says why not).
    virtual bool transfer() = 0;
    virtual void afterTransfer() = 0;

    void customEvent(QEvent *event) override;
    // Cancels the token and waits for a running worker. Every subclass calls
    // it in its destructor: the worker runs the subclass's functions.
    void stopWorker();
    // From the worker: one piece of the current response.
    void post(const char *data, qsizetype count, qint64 responseOffset, qint64 total);

    // Written by start before the worker runs; read by the worker.
    QUrl url;
    qint64 offset = 0;
    QString userAgentText;
    Cancellation token;
    // User-interface thread: the current response's bytes and length.
    qint64 received = 0;
    qint64 total = 0;
    // Written by the worker before it finishes.
    QString errorText;

private Q_SLOTS:
    void threadFinished();

private:
    friend class ThreadedDownloaderThread;
    std::unique_ptr<ThreadedDownloaderThread> m_thread;
};

// The HTTP proxy of the environment ("http_proxy" or "HTTP_PROXY"), read
// once; its user name and password come from the proxy URL and stay in
// memory only.
struct SystemProxySettings
{
    QString host;
    quint16 port = 0;
    QString proxyUser;
    QString proxyPassword;
    bool hasHttpProxy = false;

    static const SystemProxySettings &instance();
};

// Held by every proxied transfer for its whole length: they run one at a time.
QMutex &proxyMutex();
