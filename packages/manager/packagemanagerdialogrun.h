#pragma once

// One run of the package manager: the run flags of the marked packages, the
// summary of their actions, and the work itself (analysis of modified
// files, removals, downloads, verification, installations, deletion of the
// downloads) with its progress on the Progress page.
//
// The run keeps its state in records of its own, keyed by package name: the
// package list may be rebuilt while the run lets events happen, and a
// download's own notices may outlive the Downloads window's row. Waits run
// an event loop that a download notice or a cancel leaves. A package that
// is updated or reinstalled is removed only right before its installation,
// once its archive has arrived and verified, so a failed download leaves
// the installed package as it was.

#include "packages/manager/packagemanagerdownloads.h"
#include "support/cancellation.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class PackageManagerProgressBarWidget;
class PackageManagerProgressWidget;
class PackageSystem;
class QEventLoop;

class PackageManagerRun : public QObject
{
    Q_OBJECT

public:
    enum RunFlag { Download = 1, Remove = 2, Install = 4 };

    struct Record {
        QString name;
        QString title;
        int action = 0;
        int runFlags = 0;
        QString resultText;
        int downloadPercent = 0;
        QString versionText;
        QString installedVersionText;
        // The selected version's archive and sum.
        QUrl url;
        QString md5;
        // A copy of the download's state, kept current by its notices.
        PackageManagerDownloadState download;
    };

    // Asks whether archives that were not verified may be installed.
    using Question = std::function<bool(const QStringList &titles)>;

    PackageManagerRun(PackageSystem &system, PackageManagerDownloads *downloads,
                      PackageManagerProgressWidget &progress, QObject *parent = nullptr);
    ~PackageManagerRun() override;

    void setUnverifiedQuestion(Question question) { m_question = std::move(question); }
    void setDownloads(PackageManagerDownloads *downloads) { m_downloads = downloads; }

    // The run flags and counters of the packages of these names, in list
    // order; a package without a selected version keeps its flags.
    void computeFlags(const QStringList &names);
    int removeCount() const { return m_removeCount; }
    int downloadCount() const { return m_downloadCount; }
    int installCount() const { return m_installCount; }
    bool anyWork() const { return m_removeCount || m_downloadCount || m_installCount; }
    const std::vector<Record> &records() const { return m_records; }

    QString actionsHtml(bool withResults) const;
    // The modified files of the packages to remove, as HTML; empty when
    // there are none (or the run was cancelled).
    QString modifiedFilesHtml();
    // Removals, downloads and installations; false when cancelled.
    bool execute();
    void cancel();
    bool cancelled() const { return m_token.stopped(); }
    bool parallelMode() const { return m_parallelMode; }

public Q_SLOTS:
    void setDownloadProgress(int index, const PackageManagerDownloadState &state);
    void setPackageSystemProgress(int total, int done);

private:
    bool wait();
    void wake();
    bool processEvents();
    bool askUnverified();
    void removeAlone();
    void startDownloads();
    bool runParallel(bool deleteDownloads);
    bool runSequential(bool deleteDownloads);
    void installRecord(Record &record, PackageManagerProgressBarWidget &bar);
    QString archivePath(const Record &record) const;
    void verify(Record &record);
    void refreshDownloadTotals();
    bool willVerify(const Record &record) const;

    PackageSystem &m_system;
    PackageManagerDownloads *m_downloads;
    PackageManagerProgressWidget &m_progress;
    Question m_question;
    std::vector<Record> m_records;
    int m_removeCount = 0;
    int m_downloadCount = 0;
    int m_installCount = 0;
    int m_completedDownloads = 0;
    QQueue<int> m_finishedDownloads;
    int m_progressBase = 0;
    bool m_parallelMode = false;
    QElapsedTimer m_rateClock;
    qint64 m_lastRateUpdate = 0;
    Cancellation m_token;
    QEventLoop *m_loop = nullptr;
};
