#pragma once

// Records what one start of a downloader reported, for the download tests.

#include "net/downloader.h"

#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QTest>

namespace nettest {

// Everything one start of a downloader reported.
class Recorder : public QObject
{
public:
    explicit Recorder(Downloader *downloader) : m_downloader(downloader)
    {
        connect(downloader, &Downloader::dataReceived, this, [this](const QByteArray &data) {
            body += data;
            ++dataSignals;
            if (abortAfterFirstPiece && dataSignals == 1) {
                m_downloader->abort();
                aborted = true;
            } else if (aborted) {
                ++afterAbort;
            }
        });
        connect(downloader, &Downloader::downloadProgress, this, [this](qint64 done, qint64 total) {
            progress.append({done, total});
            if (aborted && abortAfterFirstPiece && progress.size() > 1)
                ++afterAbort;
        });
        connect(downloader, &Downloader::downloadComplete, this, [this](bool error) {
            ++completions;
            failed = error;
            errorText = m_downloader->errorString();
        });
    }

    // Starts and waits (at most `limit` ms) for the end.
    bool run(const QUrl &url, qint64 offset, int limit = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        m_downloader->start(url, offset);
        const bool ended = QTest::qWaitFor([this] { return completions > 0; }, limit);
        elapsed = clock.elapsed();
        QTest::qWait(50); // a second completion would come now
        return ended;
    }

    QByteArray body;
    QList<QPair<qint64, qint64>> progress;
    int dataSignals = 0;
    int completions = 0;
    bool failed = false;
    QString errorText;
    qint64 elapsed = 0;
    bool abortAfterFirstPiece = false;
    bool aborted = false;
    int afterAbort = 0;

private:
    Downloader *m_downloader;
};

} // namespace nettest
