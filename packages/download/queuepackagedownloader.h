#pragma once

#include "packages/model/packageui.h"

class DownloadQueue;

// The package system's downloads through the download queue: visible rows,
// replacing the file with `overwrite`, bounded by a byte limit (package
// lists: 64 MiB).
class QueuePackageDownloader : public PackageDownloader
{
public:
    static constexpr quint64 packageListLimit = quint64(64) << 20;

    explicit QueuePackageDownloader(DownloadQueue *queue = nullptr, quint64 byteLimit = packageListLimit);

    void download(const QUrl &url, const QString &directory, bool overwrite, Notification finished,
                  Notification failed) override;

private:
    DownloadQueue *m_queue;
    quint64 m_byteLimit;
};
