#pragma once

#include "net/downloadtask.h"

#include <QObject>

#include <vector>

// The downloads of the process in list order: it picks each destination
// name, starts a download or holds it back beyond "Environment/Internet/Max
// Concurrent Downloads", keeps ended ones below the running ones, writes the
// history of visible downloads ("Environment/Internet/Download History") and
// reads it back. Requesters reach it through download(); the Downloads
// window shows its tasks.
class DownloadQueue : public QObject
{
    Q_OBJECT
public:
    explicit DownloadQueue(QObject *parent = nullptr);
    ~DownloadQueue() override;

    // The process-wide queue (made on first use, on the user-interface
    // thread).
    static DownloadQueue &instance();

    // The one entry for requesters. Each receiver gets the task's signal of
    // that name when both it and its slot (a method name, or a SLOT()
    // signature) are given; the returned record lives as long as the task.
    // With a token, the download stops when it is cancelled or past its
    // deadline; `byteLimit` (0: 4 GiB) becomes its budget. Throws
    // HException when the part file cannot be opened.
    const DownloadInfo *download(const QUrl &url, const QString &directory, void *userData, int flags,
                                 QObject *progressReceiver = nullptr, const char *progressSlot = nullptr,
                                 QObject *finishedReceiver = nullptr, const char *finishedSlot = nullptr,
                                 QObject *errorReceiver = nullptr, const char *errorSlot = nullptr,
                                 Cancellation *token = nullptr, quint64 byteLimit = 0);
    DownloadTask *addDownload(const QUrl &url, const QString &directory, void *userData, int flags,
                              Cancellation *token = nullptr, quint64 byteLimit = 0);

    // The destination of a new download (the directory is not created).
    QString destinationFor(const QUrl &url, const QString &directory, int flags) const;
    int activeCount() const { return m_activeCount; }
    const std::vector<DownloadTask *> &tasks() const { return m_tasks; }

    // Reads the history, once: a row for each entry whose file still exists.
    void loadHistory();
    // Deletes every ended task and empties the stored history.
    void clearHistory();
    // Cancels every running download (shutdown).
    void stopAll();

    void setStallLimit(std::chrono::milliseconds limit) { m_stallLimit = limit; }
    void setDownloaderFactory(const DownloaderFactory &factory) { m_factory = factory; }

Q_SIGNALS:
    void taskAdded(DownloadTask *task);
    void taskRemoved(DownloadTask *task);
    // The task's place in the list changed, or it became visible.
    void taskMoved(DownloadTask *task);
    void progress(const DownloadInfo &info);
    void finished(const DownloadInfo &info);

private Q_SLOTS:
    void taskFinished(const DownloadInfo &info);

private:
    DownloadTask *makeTask(const QUrl &url, const QString &destination, void *userData, int flags, bool queued);
    void removeTaskNow(DownloadTask *task);
    bool isTaken(const QString &path) const;
    void sinkEnded(DownloadTask *task);
    void writeHistory();
    void startNextQueued();
    void startTask(DownloadTask *task);

    std::vector<DownloadTask *> m_tasks;
    int m_activeCount = 0;
    bool m_historyLoaded = false;
    std::chrono::milliseconds m_stallLimit = Downloader::defaultStallLimit;
    DownloaderFactory m_factory;
};

// The file name a URL gives (flags as for DownloadQueue::download): the
// file-name part or, with DownloadNameFromUrl, the whole URL with the
// fourteen special characters as two hex digits; "download" for no name, a
// long name cut to 191 bytes, "-" and 8 hex digits of its MD5.
QString downloadFileName(const QUrl &url, int flags);
