#pragma once

// The package manager's downloads over the network library, for a window
// without a download queue: each request fetches into a part file beside
// its destination that replaces the destination only when complete, stops
// at a size bound or when its token is cancelled, and copies local files.

#include "packages/manager/packagemanagerdownloads.h"

#include <QObject>

class PackageManagerNetworkDownloads : public QObject, public PackageManagerDownloads
{
    Q_OBJECT

public:
    // The largest archive taken.
    static constexpr qint64 defaultLimit = qint64(2) * 1024 * 1024 * 1024;

    explicit PackageManagerNetworkDownloads(QObject *parent = nullptr, qint64 limit = defaultLimit);

    void download(const QUrl &url, const QString &directory, int flags, Progress progress,
                  Cancellation token) override;

private:
    void copyLocal(const QUrl &url, const QString &file, const Progress &progress);

    qint64 m_limit;
};
