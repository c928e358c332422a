/*
 * Fetches one archive per call into a directory and reports through the progress callback, ending
 * with a notice that has finished set. File URLs are copied inside the call itself, so a caller
 * must be ready for that last notice before download returns. Other URLs stream from a downloader
 * into a QSaveFile, whose commit puts the file in place. The signal handlers share one Transfer:
 * the data handler bounds, writes and counts, the progress handler passes the counts on, and the
 * completion handler settles the result.
 */
#include "packages/manager/packagemanagerdialogdownloads.h"

#include "net/downloader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

#include <memory>

PackageManagerNetworkDownloads::PackageManagerNetworkDownloads(QObject *parent, qint64 limit)
    : QObject(parent), m_limit(limit)
{
}

void PackageManagerNetworkDownloads::copyLocal(const QUrl &url, const QString &file, const Progress &progress)
{
    PackageManagerDownloadState state;
    state.url = url;
    state.file = file;
    state.finished = true;
    const QString source = url.toLocalFile();
    // QFile::copy refuses an existing target, so a part file left by an earlier attempt has to go
    // first.
    QFile::remove(file + QStringLiteral(".part"));
    // When both paths resolve to the same file there is nothing to copy, and removing the
    // destination below would delete the source.
    if (QFileInfo(source).canonicalFilePath() != QFileInfo(file).canonicalFilePath()) {
        if (!QFile::copy(source, file + QStringLiteral(".part")))
            state.error = QStringLiteral("cannot copy ") + source;
        else if ((QFile::exists(file) && !QFile::remove(file)) || !QFile::rename(file + QStringLiteral(".part"), file))
            state.error = QStringLiteral("cannot write ") + file;
    }
    state.received = state.total = QFileInfo(file).size();
    progress(state);
}

void PackageManagerNetworkDownloads::download(const QUrl &url, const QString &directory, int flags,
                                              Progress progress, Cancellation token)
{
    QDir().mkpath(directory);
    const QString file = QDir(directory).filePath(QFileInfo(url.path()).fileName());
    if (url.isLocalFile()) {
        copyLocal(url, file, progress);
        return;
    }
    // The handlers hold this through a shared pointer, so it lives as long as their connections to
    // the downloader.
    struct Transfer {
        Downloader *downloader = nullptr;
        std::unique_ptr<QSaveFile> output;
        PackageManagerDownloadState state;
        QString error;
    };
    auto transfer = std::make_shared<Transfer>();
    transfer->state.url = url;
    transfer->state.file = file;
    transfer->output = std::make_unique<QSaveFile>(file);
    if ((!(flags & Overwrite) && QFile::exists(file)) || !transfer->output->open(QIODevice::WriteOnly)) {
        transfer->state.finished = true;
        transfer->state.error = QStringLiteral("cannot write ") + file;
        progress(transfer->state);
        return;
    }
    transfer->downloader = createDownloader(DownloadSettings::read(), this);
    Downloader *downloader = transfer->downloader;
    const qint64 limit = m_limit;
    connect(downloader, &Downloader::dataReceived, this, [transfer, token, limit](const QByteArray &data) mutable {
        // Chunks that still arrive after a failure are dropped, which keeps the first error.
        if (!transfer->error.isEmpty())
            return;
        if (token.stopped())
            transfer->error = QStringLiteral("cancelled");
        else if (std::max<qint64>(transfer->state.received, 0) + data.size() > limit)
            transfer->error = QStringLiteral("larger than allowed");
        else if (transfer->output->write(data) != data.size())
            transfer->error = QStringLiteral("cannot write ") + transfer->state.file;
        if (!transfer->error.isEmpty()) {
            transfer->downloader->abort();
            return;
        }
        // The count starts at -1 for unknown and is raised to 0 before adding: a first chunk of
        // 500 bytes gives 500, not 499.
        transfer->state.received = std::max<qint64>(transfer->state.received, 0) + data.size();
    });
    connect(downloader, &Downloader::downloadProgress, this, [transfer, progress](int, int total) {
        if (total > 0)
            transfer->state.total = total;
        if (transfer->error.isEmpty())
            progress(transfer->state);
    });
    connect(downloader, &Downloader::downloadComplete, this, [transfer, progress](bool error) {
        PackageManagerDownloadState &state = transfer->state;
        state.finished = true;
        // The transfer's own reason wins over the downloader's. The commit is tried only when
        // neither failed, so a partial file does not replace the destination.
        if (!transfer->error.isEmpty())
            state.error = transfer->error;
        else if (error)
            state.error = transfer->downloader->errorString();
        else if (!transfer->output->commit())
            state.error = QStringLiteral("cannot write ") + state.file;
        if (!state.error.isEmpty())
            transfer->output->cancelWriting();
        transfer->output.reset();
        // Deletion is deferred because this handler runs inside the downloader's own signal.
        transfer->downloader->deleteLater();
        progress(state);
    });
    downloader->start(url, 0);
}
