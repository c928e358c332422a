#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

// One HTTP transfer at a time. The body arrives in order through
// dataReceived; downloadComplete comes once at the end, with true when the
// transfer failed or was aborted (errorString then says why).
class Downloader : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts a GET of `url` from the byte `offset`.
    virtual void start(const QUrl &url, qint64 offset) = 0;
    // Asks the transfer to stop.
    virtual void abort() = 0;
    virtual QString errorString() const = 0;

Q_SIGNALS:
    void dataReceived(const QByteArray &data);
    // Bytes so far and in all (0 when the total is not known).
    void downloadProgress(int done, int total);
    void downloadComplete(bool error);
};

// The download settings, read afresh for each use.
struct DownloadSettings
{
    // The Qt HTTP stack; on Linux it is always chosen.
    bool useQtHttp = true;

    static DownloadSettings read();
};

// The downloader the settings choose, owned by `parent`.
Downloader *createDownloader(const DownloadSettings &settings, QObject *parent);
