/*
 * Serves a download request either by a local copy or by a queue task, and reports both through
 * one progress callback. A local URL is copied inside download() itself; a remote one becomes a
 * task whose signals follow() turns into state copies. Failures arrive as a finished state with an
 * error text, so the caller has a single path to handle.
 */
#include "packages/manager/packagemanagerqueuedownloads.h"

#include "net/downloadqueue.h"
#include "support/filesystem.h"
#include "support/hexception.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

PackageManagerDownloadState stateOf(const DownloadInfo &info)
{
    PackageManagerDownloadState state;
    state.url = info.url;
    state.file = info.file.toString();
    state.received = info.done;
    state.total = info.total;
    state.finished = info.finished;
    state.error = info.errorText;
    return state;
}

// Every end is reported from the event loop, as the queue's are.
void reportLater(QObject *context, const PackageManagerDownloads::Progress &progress,
                 const PackageManagerDownloadState &state)
{
    // The context object cancels the call if it is destroyed before the timer fires. Callback and
    // state are captured by value because the caller's are gone by then.
    QTimer::singleShot(0, context, [progress, state] { progress(state); });
}

} // namespace

PackageManagerQueueDownloads::PackageManagerQueueDownloads(DownloadQueue *queue, qint64 limit)
    : m_queue(queue ? queue : &DownloadQueue::instance()), m_limit(limit)
{
}

void PackageManagerQueueDownloads::copyLocal(const QUrl &url, const QString &directory,
                                             const Progress &progress) const
{
    PackageManagerDownloadState state;
    state.url = url;
    state.file = QDir(directory).filePath(QFileInfo(url.path()).fileName());
    state.finished = true;
    const QString source = url.toLocalFile();
    // A file of exactly m_limit bytes still passes; one byte more is refused before anything is
    // copied.
    if (QFileInfo(source).size() > m_limit)
        state.error = QStringLiteral("larger than allowed");
    else if (!copyFile(source, state.file, true))
        state.error = QStringLiteral("cannot copy ") + source + QStringLiteral(" to ") + state.file;
    state.received = state.total = QFileInfo(state.file).size();
    reportLater(m_queue, progress, state);
}

void PackageManagerQueueDownloads::follow(DownloadTask *task, const Progress &progress) const
{
    // The task may be deleted with the history while its caller still waits;
    // the state handed on is a copy, so nothing refers to the task after it.
    QObject::connect(task, &DownloadTask::progress, task, [progress](const DownloadInfo &info) {
        // The end comes through the finished signal below; passing it on here as well would report
        // it twice.
        if (!info.finished)
            progress(stateOf(info));
    });
    QObject::connect(task, &DownloadTask::finished, task,
                     [progress](const DownloadInfo &info) { progress(stateOf(info)); });
}

void PackageManagerQueueDownloads::download(const QUrl &url, const QString &directory, int flags, Progress progress,
                                            Cancellation token)
{
    if (url.isLocalFile()) {
        copyLocal(url, directory, progress);
        return;
    }
    const int queueFlags = ((flags & Hidden) ? DownloadHidden : 0) | ((flags & Overwrite) ? DownloadOverwrite : 0);
    try {
        // Connecting after the task was added loses no end, because the queue reports ends from
        // the event loop.
        follow(m_queue->addDownload(url, directory, nullptr, queueFlags, &token, quint64(m_limit)), progress);
    } catch (const HException &exception) {
        PackageManagerDownloadState state;
        state.url = url;
        state.file = m_queue->destinationFor(url, directory, queueFlags);
        state.finished = true;
        state.error = exception.text();
        // Posted rather than called, so the callback does not run while download() is still on the
        // stack.
        reportLater(m_queue, progress, state);
    }
}
