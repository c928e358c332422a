#include "net/textdownloader.h"

#include "support/cancellation.h"
#include "support/filesystem.h"
#include "support/hexception.h"
#include "support/path.h"
#include "support/textprogress.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <climits>

namespace {

// How often the wait looks at the token between the downloader's signals.
constexpr std::chrono::milliseconds tokenInterval(50);

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/'));
}

} // namespace

TextDownloader::TextDownloader(const DownloadSettings &settings, QObject *parent)
    : QObject(parent), m_downloader(createDownloader(settings, this))
{
    connectDownloader();
}

TextDownloader::TextDownloader(Downloader *downloader, QObject *parent) : QObject(parent), m_downloader(downloader)
{
    m_downloader->setParent(this);
    connectDownloader();
}

TextDownloader::~TextDownloader() = default;

void TextDownloader::connectDownloader()
{
    connect(m_downloader, &Downloader::dataReceived, this, &TextDownloader::dataReceived);
    connect(m_downloader, &Downloader::downloadProgress, this, &TextDownloader::readProgress);
    connect(m_downloader, &Downloader::downloadComplete, this, &TextDownloader::downloadComplete);
}

QString TextDownloader::download(const QUrl &url, const Path &directory, bool overwrite, const QString &title,
                                 Cancellation *cancellation)
{
    const QString fileName = url.fileName();
    if (!isPlainFileName(fileName))
        throw HException(QStringLiteral("no file name in %1").arg(url.toString()));
    QString destination = directory.toString() + QLatin1Char('/') + fileName;
    makeDirectoryPath(directory.toString());
    if (!overwrite)
        destination = uniqueFileName(destination, UniqueNames::Parenthesised);

    const QString part = destination + QLatin1String(".part");
    m_file.setFileName(part);
    if (!m_file.open(QIODevice::WriteOnly))
        throw HException(QStringLiteral("cannot open %1 for writing").arg(part));
    m_file.close();

    m_busy = true;
    m_failed = false;
    m_writeFailed = false;
    if (!m_quiet)
        m_indicator = std::make_unique<TextProgressIndicator>(QStringLiteral("Downloading ") + title);
    Cancellation token = cancellation ? *cancellation : Cancellation::withBudget(std::chrono::minutes(10));
    m_downloader->start(url, 0);
    waitForCompletion(token);
    m_indicator.reset(); // ends its line

    if (token.stopped())
        fail(QStringLiteral("download stopped: %1").arg(token.message()));
    if (m_writeFailed)
        fail(QStringLiteral("cannot write %1").arg(part));
    if (m_failed)
        fail(m_downloader->errorString());
    if (!renameFile(part, destination, overwrite))
        throw HException(QStringLiteral("cannot rename %1.part to %1").arg(destination));
    return destination;
}

// Turns the event loop until the downloader completes or the token stops;
// a stopped transfer is aborted and not waited for any longer.
void TextDownloader::waitForCompletion(Cancellation &token)
{
    if (!m_busy)
        return;
    QEventLoop loop;
    connect(m_downloader, &Downloader::downloadComplete, &loop, &QEventLoop::quit);
    QTimer watch;
    connect(&watch, &QTimer::timeout, &loop, [&] {
        if (token.check())
            return;
        m_downloader->abort();
        loop.quit();
    });
    watch.start(tokenInterval);
    if (token.check())
        loop.exec();
    else
        m_downloader->abort();
    m_busy = false;
}

void TextDownloader::fail(const QString &message)
{
    m_file.remove();
    throw HException(message);
}

bool TextDownloader::appendToFile(const QByteArray &data)
{
    if (data.isEmpty())
        return true;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const bool written = m_file.write(data) == data.size();
    m_file.close();
    return written && m_file.error() == QFileDevice::NoError;
}

void TextDownloader::dataReceived(const QByteArray &data)
{
    if (m_writeFailed)
        return;
    if (!appendToFile(data)) {
        // Remembered: a downloader may complete without an error after the
        // abort, and the truncated file must not take the destination.
        m_writeFailed = true;
        m_downloader->abort();
    }
}

void TextDownloader::readProgress(qint64 done, qint64 total)
{
    if (m_quiet || !m_indicator)
        return;
    // The indicator counts in int: large files are shown in coarser units.
    while (total > INT_MAX || done > INT_MAX) {
        total >>= 1;
        done >>= 1;
    }
    m_indicator->setProgress(int(total), int(done));
}

void TextDownloader::downloadComplete(bool error)
{
    m_busy = false;
    m_failed = error;
}
