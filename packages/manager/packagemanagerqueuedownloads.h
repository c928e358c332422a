#pragma once

// The package manager's downloads through the process's download queue:
// remote archives become queue downloads (retries from the part file,
// redirects, proxies, the stall limit, the Downloads window's rows unless
// hidden) bounded by a byte limit; local files are copied beside where a
// download would put them, through a part file.

#include "packages/manager/packagemanagerdownloads.h"

class DownloadQueue;
class DownloadTask;

class PackageManagerQueueDownloads : public PackageManagerDownloads
{
public:
    // The largest archive taken.
    static constexpr qint64 defaultLimit = qint64(2) * 1024 * 1024 * 1024;

    // The process's queue unless another is given.
    explicit PackageManagerQueueDownloads(DownloadQueue *queue = nullptr, qint64 limit = defaultLimit);

    void download(const QUrl &url, const QString &directory, int flags, Progress progress,
                  Cancellation token) override;

private:
    void copyLocal(const QUrl &url, const QString &directory, const Progress &progress) const;
    void follow(DownloadTask *task, const Progress &progress) const;

    DownloadQueue *m_queue;
    qint64 m_limit;
};
