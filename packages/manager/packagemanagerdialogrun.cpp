/*
 * Turns package marks into records and works through them: removals that stand alone, then
 * downloads, then installations. computeFlags has to run first, as the other steps read its
 * records and counters. Download notices enter at setDownloadProgress, which stores the state,
 * verifies the file, queues the record's index and wakes the event loop in wait. runParallel
 * installs from that queue, while runSequential first waits until the last download has ended. A
 * non-empty resultText marks a record as failed, and the later steps pass it over. Cancelling sets
 * a token that is checked between steps.
 */
#include "packages/manager/packagemanagerdialogrun.h"

#include "packages/manager/packagemanagerprogresswidget.h"
#include "packages/model/packagesystem.h"
#include "packages/manager/packagemanagerdialogsettings.h"
#include "support/compressedfile.h"
#include "support/diagnosticlog.h"
#include "support/filesystem.h"
#include "support/numberformat.h"
#include "support/texthelpers.h"
#include "widgets/controls/studioprogressbar.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include <algorithm>

namespace {

QString runVersionText(const PackageVersionEntry *entry)
{
    return entry ? versionToString(entry->version, true, false, false) : QString();
}

void resetBar(PackageManagerProgressBarWidget &bar, int steps)
{
    bar.progressBar()->reset();
    bar.progressBar()->setTotalSteps(steps);
}

} // namespace

PackageManagerRun::PackageManagerRun(PackageSystem &system, PackageManagerDownloads *downloads,
                                     PackageManagerProgressWidget &progress, QObject *parent)
    : QObject(parent), m_system(system), m_downloads(downloads), m_progress(progress)
{
}

PackageManagerRun::~PackageManagerRun()
{
    if (m_loop)
        m_loop->quit();
}

void PackageManagerRun::computeFlags(const QStringList &names)
{
    // The old records are set aside rather than dropped, because a package without a selected
    // version takes its record over from them.
    std::vector<Record> previous = std::move(m_records);
    m_records.clear();
    m_removeCount = m_downloadCount = m_installCount = 0;
    for (const QString &name : names) {
        PackageSystemPackageInfo *package = m_system.packageByName(name);
        if (!package)
            continue;
        Record record;
        auto old = std::find_if(previous.begin(), previous.end(), [&name](const Record &r) { return r.name == name; });
        if (!package->selected) {
            if (old == previous.end())
                continue;
            // The whole record is copied, its flags and result text included, and is counted again
            // below.
            record = *old;
        } else {
            record.name = name;
            record.title = package->title;
            record.action = package->action();
            record.url = package->selected->url;
            record.md5 = package->selected->md5;
            // A local archive is installed from where it lies, so the Download bit is left out. An
            // update (action 3) from a remote URL gets 1 | 2 | 4 = 7, from a local file 2 | 4 = 6.
            const bool local = record.url.isLocalFile();
            switch (record.action) {
            case 1:
                record.runFlags = local ? Install : Download | Install;
                record.versionText = local ? runVersionText(package->versionEntry(0)) : runVersionText(package->selected);
                break;
            case 2:
                record.runFlags = Remove;
                break;
            case 3:
                record.runFlags = local ? Remove | Install : Download | Remove | Install;
                record.versionText = runVersionText(package->selected);
                break;
            case 4:
                record.runFlags = Download;
                record.versionText = runVersionText(package->versionEntry(0));
                break;
            case 5:
                record.runFlags = local ? Remove | Install : Download | Remove | Install;
                record.versionText = runVersionText(package->versionEntry(0));
                break;
            default:
                break;
            }
            record.installedVersionText = runVersionText(package->installed.get());
        }
        // The counters overlap: a record with flags 7 raises all three. They size the progress
        // bars and tell when the downloads are done, so they must agree with the flags stored in
        // the records.
        if (record.runFlags & Remove)
            ++m_removeCount;
        if (record.runFlags & Download)
            ++m_downloadCount;
        if (record.runFlags & Install)
            ++m_installCount;
        // Packages without work get no record, so an index into m_records is not an index into the
        // names.
        if (record.runFlags)
            m_records.push_back(std::move(record));
    }
}

QString PackageManagerRun::actionsHtml(bool withResults) const
{
    // The order here is the order of the lists in the summary, and the openers below must follow
    // it entry for entry.
    enum Group { DownloadAndInstall, DownloadOnly, InstallOnly, Update, RemoveOnly, Reinstall, GroupCount };
    static const char *const openers[GroupCount] = {"<p>Download and install:<ul>", "<p>Download:<ul>",
                                                    "<p>Install:<ul>", "<p>Download and update:<ul>",
                                                    "<p>Remove:<ul>", "<p>Reinstall:<ul>"};
    QString groups[GroupCount];
    for (const Record &record : m_records) {
        int group = -1;
        QString version = record.versionText;
        switch (record.action) {
        case 1:
            group = (record.runFlags & Download) ? DownloadAndInstall : InstallOnly;
            break;
        case 2:
            group = RemoveOnly;
            // A removal has no versionText from computeFlags, so the installed version is shown
            // instead.
            version = record.installedVersionText;
            break;
        case 3:
            group = Update;
            break;
        case 4:
            group = DownloadOnly;
            break;
        case 5:
            group = Reinstall;
            break;
        default:
            // This continues the loop over the records, so the group is never used as an index
            // while it is still -1.
            continue;
        }
        QString entry = QStringLiteral("<li>") + htmlEscape(record.title);
        if (!version.isEmpty())
            entry += QLatin1Char(' ') + htmlEscape(version);
        if (withResults)
            entry += record.resultText.isEmpty()
                ? QStringLiteral(" : <b>OK</b>")
                : QStringLiteral(" : <font color=\"#ff0000\"><b>ERROR</b> - ") + htmlEscape(record.resultText)
                    + QStringLiteral("</font>");
        groups[group] += entry + QStringLiteral("</li>");
    }
    QString html;
    for (int group = 0; group < GroupCount; ++group)
        if (!groups[group].isEmpty())
            html += QLatin1String(openers[group]) + groups[group] + QStringLiteral("</ul></p>");
    return html;
}

// Lets pending events run between two steps, which is when a cancel or a download notice can get
// in. False tells the caller to stop.
bool PackageManagerRun::processEvents()
{
    QCoreApplication::processEvents();
    return !cancelled();
}

bool PackageManagerRun::wait()
{
    // A cancel that came before the loop exists had nothing to quit, so without this check the
    // wait might not end.
    if (cancelled())
        return false;
    // The loop ends at whichever wake comes first, not when a certain download is done. Callers
    // therefore test their own condition again after each return.
    QEventLoop loop;
    m_loop = &loop;
    loop.exec();
    // The loop is a local object, so the pointer must be cleared before it goes; wake would
    // otherwise use a dead loop.
    m_loop = nullptr;
    return !cancelled();
}

void PackageManagerRun::wake()
{
    if (m_loop)
        m_loop->quit();
}

void PackageManagerRun::cancel()
{
    // The token is set before the wake, so that wait already sees the cancel when its loop
    // returns.
    m_token.cancel();
    wake();
}

QString PackageManagerRun::modifiedFilesHtml()
{
    PackageManagerProgressBarWidget &bar = *m_progress.firstBar();
    resetBar(bar, m_removeCount);
    QString warning;
    int analysed = 0;
    for (const Record &record : m_records) {
        if (!(record.runFlags & Remove) || !record.resultText.isEmpty())
            continue;
        bar.setTitle(QStringLiteral("Analysing ") + record.title);
        // The package is looked up again by name for each record, because the events handled at
        // the end of a pass may have changed the list. A package that is gone counts as having no
        // modified files.
        const PackageSystemPackageInfo *package = m_system.packageByName(record.name);
        const QStringList files = package ? package->modifiedFiles() : QStringList();
        bar.progressBar()->setProgress(++analysed);
        if (!files.isEmpty()) {
            warning += QStringLiteral("<p><b>") + htmlEscape(record.title) + QStringLiteral("</b></p><ul>");
            for (const QString &file : files)
                warning += QStringLiteral("<li>") + htmlEscape(file) + QStringLiteral("</li>");
            warning += QStringLiteral("</ul>");
        }
        // A cancel discards the warning gathered so far, so the caller has to check cancelled to
        // tell this from a run without modified files.
        if (!processEvents())
            return QString();
    }
    return warning;
}

bool PackageManagerRun::willVerify(const Record &record) const
{
    // Only the exact text "No" turns verification off; an unset setting reads as empty and leaves
    // it on. A record without a sum has nothing to compare with.
    return !record.md5.isEmpty() && packageManagerSetting("Environment/Package/Verify Downloads") != QLatin1String("No");
}

bool PackageManagerRun::askUnverified()
{
    QStringList titles;
    for (const Record &record : m_records)
        if ((record.runFlags & Download) && (record.runFlags & Install) && !record.url.isLocalFile()
            && record.resultText.isEmpty() && !willVerify(record))
            titles.append(record.title);
    if (titles.isEmpty())
        return true;
    // Without a question callback the answer counts as a refusal.
    const bool allowed = m_question && m_question(titles);
    // A refusal fails just the records concerned. Their result text keeps them from being
    // downloaded and installed, and an installed version stays, since its removal is part of
    // installRecord.
    if (!allowed)
        for (Record &record : m_records)
            if (titles.contains(record.title) && (record.runFlags & Install) && !willVerify(record)
                && !record.url.isLocalFile())
                record.resultText = QStringLiteral("Not verified");
    // The run goes on after a refusal, as other records may still have work; only a cancel stops
    // it here.
    return !cancelled();
}

void PackageManagerRun::removeAlone()
{
    int alone = 0;
    // The comparison is with the whole value, not the bit: an update or reinstall also carries
    // Remove, but its removal belongs to installRecord.
    for (const Record &record : m_records)
        alone += record.runFlags == Remove;
    if (!alone)
        return;
    PackageManagerProgressBarWidget &bar = *m_progress.firstBar();
    // Each package takes 100 steps of the bar. The base holds the steps of the packages already
    // done, and setPackageSystemProgress adds the share of the current one.
    m_progressBase = 0;
    resetBar(bar, alone * 100);
    for (const Record &record : m_records) {
        if (record.runFlags != Remove || !record.resultText.isEmpty())
            continue;
        bar.setTitle(QStringLiteral("Removing ") + record.title);
        m_system.removePackage(record.name);
        m_progressBase += 100;
        bar.progressBar()->setProgress(m_progressBase);
        if (!processEvents())
            return;
    }
}

bool PackageManagerRun::execute()
{
    if (!askUnverified())
        return false;
    removeAlone();
    if (cancelled())
        return false;
    const bool deleteDownloads = packageManagerSettingIsYes("Environment/Package/Delete Downloads");
    // Working in parallel takes at least two downloads and two installations; with fewer, the
    // setting has no effect.
    const bool parallel = m_downloadCount >= 2 && m_installCount >= 2
        && packageManagerSettingIsYes("Environment/Package/Parallel Download And Install");
    if (parallel || m_downloadCount > 0)
        startDownloads();
    return parallel ? runParallel(deleteDownloads) : runSequential(deleteDownloads);
}

void PackageManagerRun::startDownloads()
{
    PackageManagerProgressBarWidget &bar = *m_progress.firstBar();
    bar.setTitle(QStringLiteral("Downloading Packages"));
    // The count and the clock are reset before the first request, because a download may report
    // its end from within the call that starts it.
    m_completedDownloads = 0;
    m_rateClock.start();
    m_lastRateUpdate = 0;
    resetBar(bar, m_downloadCount * 100);
    // No packages directory yet: no downloads (never a folder at the root).
    const QString directory = m_system.downloadsDirectory(QString());
    if (!directory.isEmpty())
        QDir().mkpath(directory);
    // Notices may arrive after the run is gone, so they hold a guarded pointer. They name their
    // record by index, so the records must keep their places while downloads are under way.
    QPointer<PackageManagerRun> self(this);
    for (int index = 0; index < int(m_records.size()); ++index) {
        Record &record = m_records[index];
        if (!(record.runFlags & Download))
            continue;
        record.download.url = record.url;
        record.download.file = QDir(directory).filePath(QFileInfo(record.url.path()).fileName());
        // A record that cannot be downloaded, or has already failed, counts as completed at once,
        // or the waits for m_downloadCount would never end. It is not queued, so runParallel does
        // not meet it.
        if (!record.resultText.isEmpty() || !m_downloads || directory.isEmpty()) {
            if (record.resultText.isEmpty())
                record.resultText = directory.isEmpty() ? QStringLiteral("Cannot download package (no downloads directory)")
                                                        : QStringLiteral("Cannot download package (no downloader)");
            record.downloadPercent = 100;
            ++m_completedDownloads;
            continue;
        }
        m_downloads->download(record.url, directory, PackageManagerDownloads::Hidden | PackageManagerDownloads::Overwrite,
                              [self, index](const PackageManagerDownloadState &state) {
                                  if (self)
                                      self->setDownloadProgress(index, state);
                              },
                              Cancellation());
    }
    refreshDownloadTotals();
}

void PackageManagerRun::setDownloadProgress(int index, const PackageManagerDownloadState &state)
{
    if (index < 0 || index >= int(m_records.size()))
        return;
    Record &record = m_records[index];
    // A notice after the end is ignored; counting one download twice would end the wait while
    // another is still running.
    if (record.download.finished)
        return;
    record.download = state;
    // With 50 of 200 bytes the percentage is 25. An unknown size, as in the initial -1, gives 0
    // until the download ends.
    if (!state.finished) {
        // A server may send more than the length it announced: held at 100.
        record.downloadPercent = state.received < 0 || state.total <= 0
                                     ? 0
                                     : int(std::min(double(state.received) * 100 / double(state.total), 100.0));
    } else {
        // A failed download also goes to 100, so that the bar can reach its end.
        record.downloadPercent = 100;
        // A failed download keeps its own error: what arrived is not checked.
        if (!state.error.isEmpty())
            record.resultText = QStringLiteral("Cannot download package (") + state.error + QLatin1Char(')');
        else
            verify(record);
        // The result text is settled before the index is queued, so the installing loop can tell a
        // failed archive from a good one. Failures are queued too and skipped there.
        m_finishedDownloads.enqueue(index);
        ++m_completedDownloads;
    }
    refreshDownloadTotals();
    wake();
}

void PackageManagerRun::verify(Record &record)
{
    if (!willVerify(record))
        return;
    const QString path = record.download.file;
    // The sums are compared without regard to case, as hexadecimal digits may be written either
    // way. An empty sum counts as a mismatch.
    const QString sum = fileMd5Hex(path);
    if (sum.compare(record.md5, Qt::CaseInsensitive) == 0 && !sum.isEmpty()) {
        if (logMask & LogTrace)
            logMessage(nullptr, LogNewline, "Verified correct MD5 sum for %s (%s)", qPrintable(path),
                       qPrintable(record.md5));
        return;
    }
    if (logMask & LogTrace)
        logMessage(nullptr, LogNewline, "Incorrect MD5 sum for %s (expected %s got %s)", qPrintable(path),
                   qPrintable(record.md5), qPrintable(sum));
    record.resultText = QStringLiteral("MD5 verification failed");
}

void PackageManagerRun::refreshDownloadTotals()
{
    // The percentages are added up, not averaged, to suit a bar of 100 steps per download: three
    // downloads at 100, 50 and 0 show 150 of 300.
    int percent = 0;
    qint64 bytes = 0;
    for (const Record &record : m_records) {
        if (!(record.runFlags & Download))
            continue;
        percent += record.downloadPercent;
        // A count that is still -1 must not lower the sum.
        bytes += std::max<qint64>(record.download.received, 0);
    }
    PackageManagerProgressBarWidget &bar = *m_progress.firstBar();
    bar.progressBar()->setProgress(percent);
    if (m_completedDownloads == m_downloadCount) {
        bar.setTitle(QStringLiteral("Download Complete"));
        bar.setStatus(QString());
        return;
    }
    const qint64 elapsed = m_rateClock.isValid() ? m_rateClock.elapsed() : 0;
    // The rate is shown at most about once a second and is the average since the start: 5,000,000
    // bytes after 2,000 ms give 2,500,000 per second. It is capped before the cast, which would
    // otherwise wrap.
    if (elapsed - m_lastRateUpdate >= 1001 && elapsed > 0) {
        const qint64 rate = bytes * 1000 / elapsed;
        bar.setStatus(formatSize(uint32_t(std::min<qint64>(rate, 0xffffffff)), 1, 1024, QStringLiteral("B"), true,
                                 false, false)
                      + QStringLiteral("/sec"));
        m_lastRateUpdate = elapsed;
    }
}

void PackageManagerRun::setPackageSystemProgress(int total, int done)
{
    // In parallel mode the first bar belongs to the downloads, so package work reports on the
    // second.
    PackageManagerProgressBarWidget &bar = m_parallelMode ? *m_progress.secondBar() : *m_progress.firstBar();
    // With a base of 100, a second package at 30 of 60 sets the bar to 150. A total of zero or
    // less is skipped, as it cannot be divided by.
    if (total > 0)
        bar.progressBar()->setProgress(int(double(done) / double(total) * 100 + m_progressBase));
    QCoreApplication::processEvents();
}

QString PackageManagerRun::archivePath(const Record &record) const
{
    if (record.runFlags & Download)
        return record.download.file;
    return record.url.toLocalFile();
}

void PackageManagerRun::installRecord(Record &record, PackageManagerProgressBarWidget &bar)
{
    // Callers pass only records whose result text is empty, so a failed download or verification
    // does not get as far as this removal.
    if (record.runFlags & Remove) {
        bar.setTitle(QStringLiteral("Removing ") + record.title);
        m_system.removePackage(record.name);
    }
    bar.setTitle(QStringLiteral("Installing ") + record.title);
    PackageInstallOptions options;
    options.fileName = archivePath(record);
    options.packageName = record.name;
    options.showNote = true;
    if (!m_system.install(options))
        record.resultText = QStringLiteral("Installation failed");
}

bool PackageManagerRun::runParallel(bool deleteDownloads)
{
    PackageManagerProgressBarWidget &bar = *m_progress.secondBar();
    m_progressBase = 0;
    resetBar(bar, m_installCount * 100);
    bar.show();
    // This must be set before the first installation, whose progress would otherwise land on the
    // download bar. Each way out clears it again, the cancelled ones by returning the assignment's
    // own value, false.
    m_parallelMode = true;
    // Archives that need no download go first, while the others arrive.
    for (Record &record : m_records) {
        if ((record.runFlags & Download) || !(record.runFlags & Install) || !record.resultText.isEmpty())
            continue;
        installRecord(record, bar);
        m_progressBase += 100;
        bar.progressBar()->setProgress(m_progressBase);
        if (!processEvents())
            return m_parallelMode = false;
    }
    bool waitingShown = false;
    // Both conditions are needed: the last download may have ended while its index is still
    // queued, and an empty queue may only mean that nothing has arrived yet.
    while (!(m_completedDownloads == m_downloadCount && m_finishedDownloads.isEmpty())) {
        if (m_finishedDownloads.isEmpty()) {
            if (!waitingShown) {
                bar.setTitle(QStringLiteral("Waiting For Download"));
                waitingShown = true;
            }
            if (!wait())
                return m_parallelMode = false;
            continue;
        }
        Record &record = m_records[m_finishedDownloads.dequeue()];
        // Packages that are only downloaded pass through the queue as well, but have nothing to
        // install.
        if (!(record.runFlags & Install) || !record.resultText.isEmpty())
            continue;
        waitingShown = false;
        installRecord(record, bar);
        if (deleteDownloads)
            removeFile(record.download.file);
        m_progressBase += 100;
        bar.progressBar()->setProgress(m_progressBase);
        if (!processEvents())
            return m_parallelMode = false;
    }
    m_parallelMode = false;
    return true;
}

bool PackageManagerRun::runSequential(bool deleteDownloads)
{
    // Every notice ends the wait, even one that only reports progress, so the count is tested
    // again each time.
    while (m_completedDownloads < m_downloadCount)
        if (!wait())
            return false;
    // This path goes through the records in order and has no use for the queue; leftover indexes
    // must not reach a later parallel run.
    m_finishedDownloads.clear();
    PackageManagerProgressBarWidget &bar = *m_progress.firstBar();
    // The download bar is reused here, and with nothing to install it keeps its last state.
    if (m_installCount > 0) {
        m_progressBase = 0;
        resetBar(bar, m_installCount * 100);
        for (Record &record : m_records) {
            if (!(record.runFlags & Install) || !record.resultText.isEmpty())
                continue;
            installRecord(record, bar);
            m_progressBase += 100;
            bar.progressBar()->setProgress(m_progressBase);
            if (!processEvents())
                return false;
        }
    }
    if (m_downloadCount > 0 && deleteDownloads)
        for (const Record &record : m_records)
            if (record.runFlags & Download)
                removeFile(record.download.file);
    return true;
}
