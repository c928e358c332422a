#include "net/downloadtask.h"

#include "net/networklog.h"
#include "settings/environment/sizedisplaystyle.h"
#include "support/filesystem.h"
#include "support/hexception.h"
#include "support/numberformat.h"

#include <QFileInfo>
#include <QTimer>

#include <cmath>
#include <limits>

DownloadTask::DownloadTask(const QUrl &url, const QString &destination, void *userData, int flags, bool queued,
                           QObject *parent)
    : QObject(parent), m_flags(flags), m_queued(queued), m_part(destination + QLatin1String(".part")),
      m_factory(createDownloader)
{
    m_info.url = url;
    m_info.file = Path(destination);
    m_info.userData = userData;
    m_token.setStepBudget(defaultByteLimit);
    m_requesterWatch.setInterval(requesterWatchInterval);
    connect(&m_requesterWatch, &QTimer::timeout, this, &DownloadTask::watchRequester);
}

DownloadTask::~DownloadTask()
{
    // A worker still running is stopped by its downloader's destructor.
    m_token.cancel();
}

DownloadTask *DownloadTask::fromHistory(const QUrl &url, const QString &destination, QObject *parent)
{
    auto *task = new DownloadTask(url, destination, nullptr, 0, false, parent);
    task->m_info.finished = true;
    task->setEndedStatus();
    return task;
}

void DownloadTask::setCancellation(const Cancellation *requester, quint64 byteLimit)
{
    m_token = Cancellation();
    m_token.setStepBudget(byteLimit ? byteLimit : defaultByteLimit);
    m_requester.reset();
    if (requester)
        m_requester = *requester;
}

void DownloadTask::watchRequester()
{
    // check() reads the clock, so a requester's deadline ends the download
    // too, even while no byte arrives.
    if (m_requester && !m_requester->check())
        m_token.cancel();
}

void DownloadTask::startDownload()
{
    if (!m_part.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw HException(QStringLiteral("cannot open %1.part for writing").arg(destination()));
    m_part.close();

    m_downloader = m_factory(DownloadSettings::read(), this);
    connect(m_downloader, &Downloader::dataReceived, this, &DownloadTask::dataReceived);
    connect(m_downloader, &Downloader::downloadProgress, this, &DownloadTask::readProgress);
    connect(m_downloader, qOverload<bool>(&Downloader::downloadComplete), this,
            qOverload<bool>(&DownloadTask::downloadComplete));

    m_startTime.start();
    m_dataArrived = false;
    m_responseSeen = false;
    m_offset = 0;
    m_attemptStartSize = 0;
    m_retries = 0;
    m_downloader->setCancellation(m_token);
    m_downloader->setStallLimit(m_stallLimit);
    watchRequester();
    if (m_requester)
        m_requesterWatch.start();
    m_downloader->start(m_info.url, 0);
    logNetworkMessage(QStringLiteral("download: %1").arg(displayUrl(m_info.url)));
    m_inProgress = true;
}

void DownloadTask::failToStart(const QString &message)
{
    m_queued = false;
    m_inProgress = false;
    m_info.finished = true;
    m_info.errorText = message;
    m_info.total = -1;
    Q_EMIT progress(m_info);
    Q_EMIT finished(m_info);
    Q_EMIT error(m_info);
    setEndedStatus();
}

bool DownloadTask::appendToPart(const QByteArray &data)
{
    if (!m_part.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const bool written = m_part.write(data) == data.size();
    m_part.close();
    return written && m_part.error() == QFileDevice::NoError;
}

void DownloadTask::dataReceived(const QByteArray &data)
{
    logNetworkMessage(QStringLiteral("dataReceived: bytes=%1").arg(data.size()));
    watchRequester();
    if (m_token.stopped())
        return;
    if (!m_responseSeen) {
        m_responseSeen = true;
        // A server that ignored the range sends the whole body again: it
        // replaces what the part file held.
        if (m_offset > 0 && m_downloader && m_downloader->responseOffset() == 0) {
            m_offset = 0;
            m_attemptStartSize = 0;
            if (!m_part.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                m_downloader->abort();
                return;
            }
            m_part.close();
        }
    }
    if (data.isEmpty()) {
        m_dataArrived = true;
        return;
    }
    if (!appendToPart(data)) {
        if (m_downloader)
            m_downloader->abort();
        return;
    }
    m_dataArrived = true;
}

QString DownloadTask::remainingText(qint64 total, qint64 done, qint64 elapsedMs)
{
    // The sizes come from the server: a length near the largest qint64 must
    // not reach a cast of a too large estimate (which would be undefined).
    // Without anything done there is no estimate, as without a length.
    constexpr double longest = 1e12;
    if (done <= 0)
        return QStringLiteral("1 minute remaining");
    const double minutes =
        std::ceil((double(total) - double(done)) * (double(elapsedMs) / double(done)) / 60000.0);
    if (!(minutes >= 2))
        return QStringLiteral("1 minute remaining");
    const qint64 whole = minutes < longest ? qint64(minutes) : qint64(longest);
    return QString::number(whole) + QLatin1String(" minutes remaining");
}

void DownloadTask::readProgress(qint64 done, qint64 total)
{
    logNetworkMessage(
        QStringLiteral("readProgress: done = %1, total=%2 offset=%3").arg(done).arg(total).arg(m_offset));
    // A server's length is at most the largest qint64: the sum with the
    // part already here is held there rather than overflow.
    qint64 wholeTotal = 0;
    if (__builtin_add_overflow(total, m_offset, &wholeTotal))
        wholeTotal = std::numeric_limits<qint64>::max();
    const qint64 wholeDone = done + m_offset;
    if (wholeTotal == -1) {
        Q_EMIT changed();
        return;
    }
    if (m_info.total == -1) {
        m_info.total = wholeTotal;
        m_rowHeight = 64;
    }
    m_info.done = wholeDone;
    if (wholeDone > 0)
        m_statusText = remainingText(wholeTotal, wholeDone, m_startTime.isValid() ? m_startTime.elapsed() : 0);
    Q_EMIT progress(m_info);
    Q_EMIT changed();
}

qint64 DownloadTask::partSize() const
{
    return QFileInfo(partPath()).size();
}

void DownloadTask::downloadComplete(bool failed)
{
    logNetworkMessage(QStringLiteral("readFinished: (error = %1)").arg(failed ? 1 : 0));
    // A retry is earned by an attempt that stored something, a limited
    // number of times, and never once the token stopped the download.
    const bool grew = partSize() > m_attemptStartSize;
    if (failed && m_dataArrived && grew && m_retries < maxRetries && !m_token.stopped()) {
        QTimer::singleShot(0, this, &DownloadTask::retryDownload);
        return;
    }
    QString errorText;
    if (failed) {
        errorText = m_downloader ? m_downloader->errorString() : QStringLiteral("download aborted");
        logNetworkMessage(
            QStringLiteral("readFinished: error, removing file %1 (error = %2)\n").arg(partPath(), errorText));
        removeFile(partPath());
    } else {
        logNetworkMessage(QStringLiteral("readFinished: success"));
        const bool overwrite = m_flags & DownloadOverwrite;
        if (overwrite && QFileInfo::exists(destination())) {
            logNetworkMessage(QStringLiteral("readFinished: removing %1").arg(destination()));
            removeFile(destination());
        }
        logNetworkMessage(QStringLiteral("readFinished: renaming %1 to %2").arg(partPath(), destination()));
        if (!renameFile(partPath(), destination(), false))
            errorText = QStringLiteral("cannot rename %1 to %2").arg(partPath(), destination());
    }
    finish(errorText);
    QTimer::singleShot(0, this, &DownloadTask::deleteDownloader);
}

void DownloadTask::finish(const QString &errorText)
{
    m_requesterWatch.stop();
    m_info.finished = true;
    m_inProgress = false;
    m_info.errorText = errorText;
    m_info.total = -1;
    Q_EMIT progress(m_info);
    Q_EMIT finished(m_info);
    if (!errorText.isEmpty())
        Q_EMIT error(m_info);
    setEndedStatus();
}

void DownloadTask::setEndedStatus()
{
    m_rowHeight = 48;
    const QFileInfo file(destination());
    const qint64 size = file.exists() ? file.size() : 0;
    m_statusText = formatMemorySize(uint64_t(size), sizeDisplayStyle(), true) + QLatin1String(" - ") + m_info.url.host();
    Q_EMIT changed();
}

void DownloadTask::retryDownload()
{
    if (!m_downloader)
        return;
    m_offset = partSize();
    m_attemptStartSize = m_offset;
    m_dataArrived = false;
    m_responseSeen = false;
    ++m_retries;
    m_downloader->setCancellation(m_token);
    m_downloader->start(m_info.url, m_offset);
    logNetworkMessage(QStringLiteral("retrying download: %1 (from %2)").arg(displayUrl(m_info.url)).arg(m_offset));
}

void DownloadTask::deleteDownloader()
{
    logNetworkMessage(QStringLiteral("downloadComplete"));
    delete m_downloader.data();
}
