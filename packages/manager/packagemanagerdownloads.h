#pragma once

// How the package manager downloads archives: one request per archive with
// its progress reported to a callback until it ends, stopped by its token.
// The IDE maps it onto its download queue; tests serve files themselves.

#include "support/cancellation.h"

#include <QString>
#include <QUrl>

#include <functional>

// One download as its notices report it.
struct PackageManagerDownloadState {
    QUrl url;
    // The file the download produces (or produced).
    QString file;
    qint64 received = -1;
    qint64 total = -1;
    bool finished = false;
    // Set when it ended in failure.
    QString error;
};

class PackageManagerDownloads
{
public:
    // Flag bits of a request, as the downloads window's.
    enum Flag { Hidden = 1, Overwrite = 4 };
    using Progress = std::function<void(const PackageManagerDownloadState &)>;

    virtual ~PackageManagerDownloads();
    // Starts the download into the directory. `progress` is called on the
    // thread that started it, with `finished` set exactly once at the end.
    virtual void download(const QUrl &url, const QString &directory, int flags, Progress progress,
                          Cancellation token) = 0;
};
