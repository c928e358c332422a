#pragma once

#include "net/downloader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

// The flags of a download request (bits of an int).
enum DownloadFlag {
    // Never shown and never written to the history.
    DownloadHidden = 1,
    // An existing destination is replaced when the download succeeds.
    DownloadOverwrite = 4,
    // The name is the whole URL text with special characters as hex.
    DownloadNameFromUrl = 8,
};

// Makes the downloader of one start (the tests' scripted ones).
using DownloaderFactory = std::function<Downloader *(const DownloadSettings &settings, QObject *parent)>;

// One download: its record, the part file (destination + ".part") the body
// is written to, retries from the part file's size after a failed attempt
// that stored something (at most maxRetries), the rename into place, the
// remaining-time text and the row's height. The queue makes and orders
// them; the Downloads window paints them.
class DownloadTask : public QObject
{
    Q_OBJECT
public:
    DownloadTask(const QUrl &url, const QString &destination, void *userData, int flags, bool queued,
                 QObject *parent = nullptr);
    ~DownloadTask() override;

    // An ended download of the history: its file exists.
    static DownloadTask *fromHistory(const QUrl &url, const QString &destination, QObject *parent);

    const DownloadInfo &info() const { return m_info; }
    QString destination() const { return m_info.file.toString(); }
    QString partPath() const { return destination() + QLatin1String(".part"); }
    int flags() const { return m_flags; }
    bool isHidden() const { return m_flags & DownloadHidden; }
    bool inProgress() const { return m_inProgress; }
    bool isQueued() const { return m_queued; }
    void setQueued(bool queued) { m_queued = queued; }
    bool isActive() const { return m_inProgress || m_queued; }
    QString statusText() const { return m_statusText; }
    int rowHeight() const { return m_rowHeight; }
    qint64 offset() const { return m_offset; }
    int retries() const { return m_retries; }

    // The stop of every start: the download's own token, with the byte limit
    // (0: the default) as its budget, stopped as well when the requester's
    // token (if any) stops. The requester's token is only watched: neither
    // this download's budget nor its stop or end reaches the requester's
    // other work.
    void setCancellation(const Cancellation *requester, quint64 byteLimit);
    void setStallLimit(std::chrono::milliseconds limit) { m_stallLimit = limit; }
    void setDownloaderFactory(const DownloaderFactory &factory) { m_factory = factory; }

    // Empties the part file and starts; throws HException when the part
    // file cannot be opened.
    void startDownload();
    // Ends a download that could not start, with `message` as its error:
    // progress, finished and error are emitted.
    void failToStart(const QString &message);
    // Cancels the token of a running download.
    void stop() { m_token.cancel(); }

    // "1 minute remaining" or N + " minutes remaining" for `done` of `total`
    // bytes after `elapsedMs`.
    static QString remainingText(qint64 total, qint64 done, qint64 elapsedMs);

    static constexpr int maxRetries = 20;
    // How often a running download looks at its requester's token.
    static constexpr std::chrono::milliseconds requesterWatchInterval{100};
    static constexpr quint64 defaultByteLimit = quint64(4) << 30;

Q_SIGNALS:
    void progress(const DownloadInfo &info);
    void finished(const DownloadInfo &info);
    void error(const DownloadInfo &info);
    // The row's texts or height changed: repaint.
    void changed();

private Q_SLOTS:
    void dataReceived(const QByteArray &data);
    void readProgress(qint64 done, qint64 total);
    void downloadComplete(bool error);
    void retryDownload();
    void deleteDownloader();
    void watchRequester();

private:
    void finish(const QString &errorText);
    bool appendToPart(const QByteArray &data);
    void setEndedStatus();
    qint64 partSize() const;

    DownloadInfo m_info;
    qint64 m_offset = 0;
    int m_flags = 0;
    bool m_inProgress = false;
    bool m_queued = false;
    bool m_dataArrived = false;
    // A response's first piece decides whether its body starts at the offset.
    bool m_responseSeen = false;
    qint64 m_attemptStartSize = 0;
    int m_retries = 0;
    QString m_statusText;
    QPointer<Downloader> m_downloader;
    QFile m_part;
    QElapsedTimer m_startTime;
    int m_rowHeight = 48;
    Cancellation m_token;
    std::optional<Cancellation> m_requester;
    QTimer m_requesterWatch;
    std::chrono::milliseconds m_stallLimit = Downloader::defaultStallLimit;
    DownloaderFactory m_factory;
};
