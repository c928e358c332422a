/*
 * Keeps the list of downloads, chooses the file each is saved to and limits how many run at once.
 * addDownload() makes a task and starts it when a slot is free, otherwise the task waits as
 * queued. When a task reports finished, it sinks below the active ones, the history is saved in
 * list order, and its slot goes to the first queued task or, with none waiting, is given back
 * through m_activeCount.
 */
#include "net/downloadqueue.h"

#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/filesystem.h"
#include "support/hexception.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QPointer>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

namespace {

// Both limits count UTF-8 bytes, not characters. A cut name has at most 191 + 1 + 8 = 200 bytes
// before its suffix; a suffix of 17 UTF-16 units adds at most 1 + 16 * 3 = 49, so 249 at worst.
constexpr qsizetype longestName = 200;
constexpr qsizetype cutNameBytes = 191;

const char historyKey[] = "Environment/Internet/Download History";

int settingNumber(const char *key, int low, int high, int fallback)
{
    const EnvironmentPropertyValue *value = environmentSetting(QLatin1String(key));
    bool ok = false;
    const int number = value ? value->propertyValue().toInt(&ok) : 0;
    // A missing setting or text that is no number gives the fallback, but a number out of range is
    // clamped: with 1 to 64 and fallback 4, "0" gives 1 and "abc" gives 4.
    return ok ? std::clamp(number, low, high) : fallback;
}

QString urlAsName(const QUrl &url)
{
    static const QString special = QStringLiteral("\"\\*+,/:;<=>?[]");
    QString name;
    for (const QChar c : url.toString()) {
        if (special.contains(c))
            name += QString::asprintf("%02x", c.unicode());
        else
            name += c;
    }
    return name;
}

// The first `bytes` bytes of the text's UTF-8, never splitting a character.
QString utf8Prefix(const QString &text, qsizetype bytes)
{
    // The cut can fall within a character. Trailing continuation bytes go first, then the lead
    // byte they leave bare: "aé" is 61 C3 A9, and cut to two bytes it gives "a". The result may be
    // up to four bytes shorter than the cut.
    QByteArray utf8 = text.toUtf8().left(bytes);
    while (!utf8.isEmpty() && (uchar(utf8.back()) & 0xC0) == 0x80)
        utf8.chop(1);
    if (!utf8.isEmpty() && uchar(utf8.back()) >= 0xC0)
        utf8.chop(1);
    return QString::fromUtf8(utf8);
}

// A name too long for the file system: its start, "-" and 8 hex digits of
// its MD5; a short last suffix is kept.
QString shortenedName(const QString &name)
{
    if (name.toUtf8().size() <= longestName)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at the very start begins no suffix, and the length limit stops a long tail after a dot
    // from being kept whole.
    const QString suffix = dot > 0 && name.size() - dot <= 17 ? name.mid(dot) : QString();
    const QString stem = name.left(name.size() - suffix.size());
    // The hash covers the whole name, so long names that differ only behind the cut still get
    // different results, and the same name gets the same one each time.
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5).toHex().left(8);
    return utf8Prefix(stem, cutNameBytes) + QLatin1Char('-') + QString::fromLatin1(digest) + suffix;
}

QString plainFileName(const QUrl &url)
{
    const QString name = url.fileName();
    // A URL ending in "/" has no file name, and "." and ".." would name directories.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("download");
    return shortenedName(name);
}

// Calls the receiver's method named by `slot` (a name or a SLOT() text).
void connectReceiver(DownloadTask *task, void (DownloadTask::*signal)(const DownloadInfo &), QObject *receiver,
                     const char *slot)
{
    if (!receiver || !slot || !*slot)
        return;
    QByteArray name(slot);
    // SLOT() puts a digit in front and the parameter list behind, while invokeMethod() wants the
    // bare name: "1done(DownloadInfo)" becomes "done".
    if (name.front() >= '0' && name.front() <= '9')
        name.remove(0, 1);
    name = name.left(name.indexOf('(') < 0 ? name.size() : name.indexOf('('));
    // The receiver is also the context object, so the connection ends when it is destroyed and the
    // captured pointer is not used after that. The method is looked up at run time and has to be a
    // slot or invokable that takes a DownloadInfo.
    QObject::connect(task, signal, receiver, [receiver, name](const DownloadInfo &info) {
        QMetaObject::invokeMethod(receiver, name.constData(), Qt::DirectConnection, Q_ARG(DownloadInfo, info));
    });
}

} // namespace

QString downloadFileName(const QUrl &url, int flags)
{
    if (flags & DownloadNameFromUrl)
        return shortenedName(urlAsName(url));
    return plainFileName(url);
}

DownloadQueue::DownloadQueue(QObject *parent) : QObject(parent), m_factory(createDownloader)
{
    qRegisterMetaType<DownloadInfo>();
}

DownloadQueue::~DownloadQueue()
{
    stopAll();
}

DownloadQueue &DownloadQueue::instance()
{
    // A child of the application: its downloads go before Qt Network does.
    static QPointer<DownloadQueue> queue;
    // The QPointer turns null when the application deletes the queue, so a later call makes a new
    // one instead of using a dangling pointer.
    if (!queue)
        queue = new DownloadQueue(QCoreApplication::instance());
    return *queue;
}

bool DownloadQueue::isTaken(const QString &path) const
{
    // An active download writes to its ".part" file, so its destination may not exist on disk yet;
    // only this check keeps two downloads off the same name.
    return std::any_of(m_tasks.begin(), m_tasks.end(), [&](const DownloadTask *task) {
        return task->isActive() && task->destination() == path;
    });
}

QString DownloadQueue::destinationFor(const QUrl &url, const QString &directory, int flags) const
{
    const QString destination = directory + QLatin1Char('/') + downloadFileName(url, flags);
    const bool overwrite = flags & DownloadOverwrite;
    // Overwriting allows a file that exists, but not one that an active task is going to write.
    if (!isTaken(destination) && (overwrite || !QFileInfo::exists(destination)))
        return destination;
    // Numbered after the URL's own file name, also for a name from the URL.
    const QString fileName = plainFileName(url);
    // Split at the first dot, so that compound suffixes stay whole: "a.tar.gz" becomes
    // "a(1).tar.gz", then "a(2).tar.gz".
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    const QString suffix = dot < 0 ? QString() : fileName.mid(dot);
    for (int n = 1;; ++n) {
        const QString candidate = directory + QLatin1Char('/') + base + QLatin1Char('(') + QString::number(n)
                                  + QLatin1Char(')') + suffix;
        if (!isTaken(candidate) && !QFileInfo::exists(candidate))
            return candidate;
    }
}

const DownloadInfo *DownloadQueue::download(const QUrl &url, const QString &directory, void *userData, int flags,
                                            QObject *progressReceiver, const char *progressSlot,
                                            QObject *finishedReceiver, const char *finishedSlot,
                                            QObject *errorReceiver, const char *errorSlot, Cancellation *token,
                                            quint64 byteLimit)
{
    DownloadTask *task = addDownload(url, directory, userData, flags, token, byteLimit);
    // The receivers are connected only after addDownload() has returned, so they miss anything the
    // task emits while it starts.
    connect(task, &DownloadTask::progress, this, &DownloadQueue::progress);
    connect(task, &DownloadTask::finished, this, &DownloadQueue::finished);
    connectReceiver(task, &DownloadTask::progress, progressReceiver, progressSlot);
    connectReceiver(task, &DownloadTask::finished, finishedReceiver, finishedSlot);
    connectReceiver(task, &DownloadTask::error, errorReceiver, errorSlot);
    // Points into the task, so it is valid only as long as the task is.
    return &task->info();
}

DownloadTask *DownloadQueue::addDownload(const QUrl &url, const QString &directory, void *userData, int flags,
                                         Cancellation *token, quint64 byteLimit)
{
    const QString destination = destinationFor(url, directory, flags);
    makeDirectoryPath(directory);
    // The limit is read for each new download; a lower one stops nothing that runs. With 4 active
    // and a limit of 4 the task is queued.
    const bool queued = m_activeCount >= settingNumber("Environment/Internet/Max Concurrent Downloads", 1, 64, 4);
    DownloadTask *task = makeTask(url, destination, userData, flags, queued);
    task->setCancellation(token, byteLimit);
    if (!queued) {
        // A task that cannot start is not kept.
        auto notStarted = qScopeGuard([this, task] { removeTaskNow(task); });
        // If this throws, the guard removes the task and the exception goes on to the caller;
        // m_activeCount is still unchanged and taskAdded is not emitted.
        task->startDownload();
        notStarted.dismiss();
        ++m_activeCount;
    }
    Q_EMIT taskAdded(task);
    return task;
}

DownloadTask *DownloadQueue::makeTask(const QUrl &url, const QString &destination, void *userData, int flags,
                                      bool queued)
{
    auto *task = new DownloadTask(url, destination, userData, flags, queued, this);
    task->setStallLimit(m_stallLimit);
    task->setDownloaderFactory(m_factory);
    // Qt calls slots in the order they were connected, so the queue has updated its list and slots
    // before a requester's finished slot runs.
    connect(task, &DownloadTask::finished, this, &DownloadQueue::taskFinished);
    m_tasks.push_back(task);
    return task;
}

void DownloadQueue::removeTaskNow(DownloadTask *task)
{
    m_tasks.erase(std::remove(m_tasks.begin(), m_tasks.end(), task), m_tasks.end());
    // Deleted at once, which is possible because this runs on a failed start and not from a signal
    // of the task.
    delete task;
}

void DownloadQueue::taskFinished(const DownloadInfo &info)
{
    // The signal passes the task's own record by reference, so the address identifies the task
    // even when two downloads share a URL. A copy of the record would match nothing.
    const auto found = std::find_if(m_tasks.begin(), m_tasks.end(),
                                    [&](const DownloadTask *task) { return &task->info() == &info; });
    if (found != m_tasks.end())
        sinkEnded(*found);
    // Comes after the sinking, so the saved order is the new one.
    writeHistory();
    startNextQueued();
}

// An ended task moves below the active ones that follow it.
void DownloadQueue::sinkEnded(DownloadTask *task)
{
    auto at = std::find(m_tasks.begin(), m_tasks.end(), task);
    auto lastActive = m_tasks.end();
    // The task has to be in the list, since the step past it would be invalid at the end;
    // taskFinished() passes only one it has found.
    for (auto it = at + 1; it != m_tasks.end(); ++it)
        if ((*it)->isActive())
            lastActive = it;
    if (lastActive == m_tasks.end())
        return;
    // With E just ended, X ended earlier and A, B active, [E, A, B, X] becomes [A, B, E, X]; the
    // others keep their order.
    std::rotate(at, at + 1, lastActive + 1);
    Q_EMIT taskMoved(task);
}

void DownloadQueue::writeHistory()
{
    EnvironmentPropertyValue *history = environmentSetting(QLatin1String(historyKey));
    if (!history)
        return;
    const int most = settingNumber("Environment/Internet/Max Download History Items", 1, 100, 100);
    QStringList entries;
    for (const DownloadTask *task : m_tasks) {
        // The entries are counted, not the tasks, so hidden downloads use up none of the limit.
        if (entries.size() >= most)
            break;
        // Without user info: the settings file holds no password.
        if (!task->isHidden())
            entries << displayUrl(task->info().url) + QLatin1Char(',') + task->destination() + QLatin1Char(',');
    }
    history->setStringList(entries);
}

void DownloadQueue::startNextQueued()
{
    // A queued download that cannot start ends with its error, and the next
    // one gets the slot.
    for (DownloadTask *task : m_tasks) {
        if (!task->isQueued())
            continue;
        // Cleared before the start, because a failure leads through finished back into this
        // method, which would otherwise pick the same task again.
        task->setQueued(false);
        try {
            task->startDownload();
        } catch (const HException &failure) {
            // Its finished signal has handed the slot on already.
            task->failToStart(failure.text());
            return;
        }
        // m_activeCount stays as it is: the new download takes over the slot of the one that
        // ended.
        Q_EMIT taskMoved(task);
        return;
    }
    // Reached only when nothing waits. The lower bound keeps the count from going negative if a
    // task that held no slot reports finished.
    m_activeCount = std::max(0, m_activeCount - 1);
}

void DownloadQueue::loadHistory()
{
    // Once per process: every Downloads window shows the same queue.
    if (m_historyLoaded)
        return;
    m_historyLoaded = true;
    const EnvironmentPropertyValue *history = environmentSetting(QLatin1String(historyKey));
    if (!history)
        return;
    for (const QString &entry : history->listValue()) {
        // The entries end in a comma, and the empty part behind it is skipped: "u,p," gives "u"
        // and "p". An entry whose file is gone is not loaded, so it also drops out of the setting
        // at the next writeHistory().
        const QStringList parts = entry.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (parts.size() < 2 || !QFileInfo::exists(parts.at(1)))
            continue;
        auto *task = DownloadTask::fromHistory(QUrl(parts.at(0)), parts.at(1), this);
        m_tasks.push_back(task);
        Q_EMIT taskAdded(task);
    }
}

void DownloadQueue::clearHistory()
{
    for (auto it = m_tasks.begin(); it != m_tasks.end();) {
        DownloadTask *task = *it;
        if (task->isActive()) {
            ++it;
            continue;
        }
        // Taken out of the list before the signal, so a receiver that looks at the queue no longer
        // finds it. The iterator is held across the signal, so receivers must not change the list.
        // deleteLater() keeps the task usable until control returns to the event loop.
        it = m_tasks.erase(it);
        Q_EMIT taskRemoved(task);
        task->deleteLater();
    }
    // Emptied even while downloads are active; those are written again when the next task
    // finishes.
    if (EnvironmentPropertyValue *history = environmentSetting(QLatin1String(historyKey)))
        history->setStringList(QStringList());
}

void DownloadQueue::stopAll()
{
    // Removes nothing from the list itself; clearHistory() takes out the tasks that are no longer
    // active.
    for (DownloadTask *task : m_tasks)
        task->stop();
}
