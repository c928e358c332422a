#pragma once

// A downloader that plays scripts from the event loop for the download
// queue's and the Downloads window's tests: per URL a list of attempts (one
// per start), each with its pieces, its announced total, its end and whether
// it honours a range; an attempt may wait for release() before it plays or
// before it ends. It records the offset of every start.

#include "net/downloader.h"

#include <QHash>
#include <QList>
#include <QTimer>

#include <functional>

namespace nettest {

// One start of a scripted downloader.
struct Attempt
{
    QList<QByteArray> chunks;
    qint64 total = 0;
    bool error = false;
    QString errorText;
    // 206 (true) or 200 (false) to a range.
    bool honoursRange = true;
    // Waits for ScriptedDownloads::release before it plays.
    bool hold = false;
    // Plays its pieces, then waits for release before it ends.
    bool holdEnd = false;
};

inline Attempt served(const QList<QByteArray> &chunks, qint64 total, bool hold = false)
{
    Attempt attempt;
    attempt.chunks = chunks;
    attempt.total = total;
    attempt.hold = hold;
    return attempt;
}

inline Attempt failing(const QList<QByteArray> &chunks, qint64 total, const QString &text)
{
    Attempt attempt = served(chunks, total);
    attempt.error = true;
    attempt.errorText = text;
    return attempt;
}

// A 200 to a range: the whole body again.
inline Attempt ignoringRange(const QList<QByteArray> &chunks, qint64 total)
{
    Attempt attempt = served(chunks, total);
    attempt.honoursRange = false;
    return attempt;
}

// The scripts of every URL and what the downloaders were asked for.
struct ScriptedDownloads
{
    QHash<QString, QList<Attempt>> scripts;
    QHash<QString, QList<qint64>> offsets;
    QList<std::function<void()>> held;

    void release()
    {
        const auto waiting = held;
        held.clear();
        for (const auto &play : waiting)
            play();
    }
};

class ScriptedDownloader : public Downloader
{
public:
    ScriptedDownloader(ScriptedDownloads &downloads, const DownloadSettings &settings, QObject *parent)
        : Downloader(settings, parent), m_downloads(downloads)
    {
    }

    void start(const QUrl &url, qint64 offset) override
    {
        m_token = takeCancellation();
        const QString key = url.toString();
        m_downloads.offsets[key].append(offset);
        QList<Attempt> &script = m_downloads.scripts[key];
        const Attempt attempt = script.isEmpty() ? failing({}, 0, QStringLiteral("no script")) : script.takeFirst();
        setResponseOffset(attempt.honoursRange ? offset : 0);
        auto complete = [this, attempt] {
            m_errorText = m_token.stopped() ? stopText(m_token) : attempt.errorText;
            Q_EMIT downloadComplete(attempt.error || m_token.stopped());
        };
        auto play = [this, attempt, complete] {
            QTimer::singleShot(0, this, [this, attempt, complete] {
                qint64 done = 0;
                for (const QByteArray &chunk : attempt.chunks) {
                    if (m_token.stopped())
                        break;
                    done += chunk.size();
                    Q_EMIT dataReceived(chunk);
                    Q_EMIT downloadProgress(done, attempt.total);
                }
                if (attempt.holdEnd)
                    m_downloads.held.append(complete);
                else
                    complete();
            });
        };
        if (attempt.hold)
            m_downloads.held.append(play);
        else
            play();
    }
    void abort() override { m_token.cancel(); }
    QString errorString() const override { return m_errorText; }

private:
    ScriptedDownloads &m_downloads;
    Cancellation m_token;
    QString m_errorText;
};


} // namespace nettest
