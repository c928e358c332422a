/*
 * Hands package downloads to the download queue and turns the end of each task into the caller's
 * notifications. Either notification may be empty and is then skipped.
 */
#include "packages/download/queuepackagedownloader.h"

#include "net/downloadqueue.h"
#include "support/hexception.h"

#include <QTimer>

namespace {

PackageDownload packageDownload(const DownloadInfo &info)
{
    return PackageDownload{info.url, info.file.toString(), info.errorText};
}

} // namespace

// A null queue selects the shared instance.
QueuePackageDownloader::QueuePackageDownloader(DownloadQueue *queue, quint64 byteLimit)
    : m_queue(queue ? queue : &DownloadQueue::instance()), m_byteLimit(byteLimit)
{
}

void QueuePackageDownloader::download(const QUrl &url, const QString &directory, bool overwrite,
                                      Notification finished, Notification failed)
{
    DownloadTask *task = nullptr;
    try {
        task = m_queue->addDownload(url, directory, nullptr, overwrite ? DownloadOverwrite : 0, nullptr, m_byteLimit);
    } catch (const HException &exception) {
        // Like every other end, from the event loop.
        const PackageDownload download{url, directory, exception.text()};
        // The callbacks are copied because this call has returned before they run; the queue as
        // context drops them if it is destroyed first. Here finished runs before failed, and the
        // download carries the directory, not a file path.
        QTimer::singleShot(0, m_queue, [finished, failed, download] {
            if (finished)
                finished(download);
            if (failed)
                failed(download);
        });
        return;
    }
    // With the task as context, the connection ends with it.
    QObject::connect(task, &DownloadTask::finished, task, [finished](const DownloadInfo &info) {
        if (finished)
            finished(packageDownload(info));
    });
    QObject::connect(task, &DownloadTask::error, task, [failed](const DownloadInfo &info) {
        if (failed)
            failed(packageDownload(info));
    });
}
