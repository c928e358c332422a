#pragma once

#include "net/downloader.h"

#include <QFile>
#include <QObject>

#include <memory>

class Cancellation;
class Path;
class TextProgressIndicator;

// Fetches one URL into a directory for a text-mode program: a name that does
// not replace an existing file unless told to (a.zip, a(1).zip, a(2).zip),
// the data written to "<name>.part" as it arrives, "Downloading <title>"
// with the percentage behind it on standard output, and the ".part" file
// renamed into place at the end. Failures throw HException; the ".part" file
// is then removed and the destination left as it was.
class TextDownloader : public QObject
{
    Q_OBJECT
public:
    TextDownloader(const DownloadSettings &settings, QObject *parent = nullptr);
    // Over a given downloader (the tests' fake), which becomes a child.
    TextDownloader(Downloader *downloader, QObject *parent = nullptr);
    ~TextDownloader() override;

    // The path written. Waits for the end under the token (default: a
    // 10-minute deadline); a transfer the token stops is aborted and thrown
    // as "download stopped: <reason>".
    QString download(const QUrl &url, const Path &directory, bool overwrite, const QString &title,
                     Cancellation *cancellation = nullptr);
    void setQuiet(bool quiet) { m_quiet = quiet; }
    // Appends to the ".part" file: true for empty data or a complete write.
    bool appendToFile(const QByteArray &data);

private Q_SLOTS:
    void dataReceived(const QByteArray &data);
    void readProgress(qint64 done, qint64 total);
    void downloadComplete(bool error);

private:
    void connectDownloader();
    void waitForCompletion(Cancellation &token);
    void fail(const QString &message);

    Downloader *m_downloader;
    bool m_busy = false;
    bool m_failed = false;
    bool m_writeFailed = false;
    QFile m_file;
    std::unique_ptr<TextProgressIndicator> m_indicator;
    bool m_quiet = false;
};
