#pragma once

// The Project window's source-control status machinery, a part the window
// owns (ProjectWindow::sourceControl()): the rows registered by their path below the working-copy
// root, the one background status thread, the lock protocol around provider
// calls, connecting to the provider that owns the solution's directory, and
// the failure boxes of provider calls.
//
// Everything here runs on the user-interface thread; the status thread only
// posts its answer (to the main window, which hands it back through
// sourceControlStatusArrived, or, without a main window, to a relay of this
// file). Each provider call is made under the lock (sourceControlLock()),
// whose waits are bounded: a provider that does not answer in time, or
// whose wait the IDE's Stop ends, counts as hung. It is then reported once,
// the window disconnects without calling it again, its late answer is
// dropped, and it is not chosen again in this process.
//
// Texts shown in a box or written to the "Version Control" log have the
// stored login's password (and a password just typed) removed.

#include "projectexplorer/core/sourcecontrolinterface.h"
#include "projectexplorer/core/sourcecontrollock.h"
#include "projectexplorer/core/sourcecontrolregistry.h"
#include "projectexplorer/core/sourcecontrolstatus.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class BuildLogEntry;
class BuildLogModel;
class Path;
class ProjectItem;
class ProjectWindow;
class QObject;
class QWidget;
class SourceControlBackgroundUpdateThread;

class ProjectWindowSourceControl : public SourceControlLockHost
{
public:
    // Milliseconds since an arbitrary start (the timings of the log and the
    // lock's deadlines).
    using Clock = std::function<qint64()>;
    // Runs the login dialog over `parent` filled with `login`; true when it
    // was accepted, with the two texts typed.
    using LoginDialog = std::function<bool(QWidget *parent, const SourceControlLogin &login, QString &user,
                                           QString &password)>;

    // While the lock is held a status step is only noted and requeued; the
    // refresh timer then waits this long, so that a dialog open under the
    // lock does not make the queues spin.
    static constexpr int heldRefreshDelay = 100;
    // Likewise while the thread's query runs and only status steps wait.
    static constexpr int busyRefreshDelay = 10;

    // The window whose rows, queues and state (ProjectWindowState) it works on.
    explicit ProjectWindowSourceControl(ProjectWindow &window);
    ~ProjectWindowSourceControl() override;
    ProjectWindowSourceControl(const ProjectWindowSourceControl &) = delete;
    ProjectWindowSourceControl &operator=(const ProjectWindowSourceControl &) = delete;

    // --- status of rows
    // The status step of one row (the refresh queues, the current row and
    // the context menu run it).
    void refreshSourceControlItem(ProjectItem *item);
    // One answer for every registered row of the path.
    void applySourceControlStatus(const QString &relativePath, const SourceControlFileStatus &answer);
    // The first registered row of the path, or null.
    ProjectItem *itemForRelativePath(const QString &relativePath) const;
    // Requeues the status of every controlled row whose element refers to the path.
    void refreshStatusOfFile(const Path &path);
    // Requeues the row's status (a source-control operation changed it).
    void requeueStatus(ProjectItem *item);
    // The path is the loaded solution's file (the window's isSolutionFile).
    bool loadedSolutionIs(const Path &path) const;

    // --- connection
    // The window's connectSourceControl: the provider that owns the
    // solution's source-control directory, connected with the stored login.
    void connectToProvider();
    // The connection's texts (copied), also as the window's
    // sourceControlConnection handed to the provider.
    void setSourceControlConnection(const SourceControlConnection &connection);
    const SourceControlConnection &sourceControlConnectionTexts() const { return m_connection; }
    // The failure box of a provider call that answered false.
    void showSourceControlFailure();
    // The current provider's interface unless it was found hung; null otherwise.
    SourceCodeControlSystemInterface *sourceControlProvider() const;
    bool sourceControlProviderHung(const SourceCodeControlSystemInterface *provider) const;
    // Lets hung providers be chosen again (tests start afresh).
    static void forgetHungProviders();

    // --- the lock (for the source-control commands built on it)
    SourceControlLock &sourceControlLock() { return *m_lock; }
    bool sourceControlLockHeld() const { return m_lock->isHeld(); }
    // Takes the lock for a provider call; false (nothing held) when the
    // provider does not answer, which has then been reported and the window
    // disconnected. Each true answer needs one releaseSourceControlLock.
    bool takeSourceControlLock();
    void releaseSourceControlLock();

    // --- state read by the refresh queues and the tests
    bool statusQueryBusy = false;
    BuildLogEntry *statusQueryGroup = nullptr;
    int itemsUpdatedCount = 0;
    bool statusRefreshPending = false;
    QDateTime statusRefreshStarted;
    SourceControlBackgroundUpdateThread *statusThread() const { return m_thread.get(); }
    SourceControlRegistry &statusRegistry() { return m_registry; }

    // --- seams for tests
    void setSourceControlClock(Clock clock);
    // The login dialog (default: SourceCodeControlSettingsDialog).
    void setLoginDialog(LoginDialog dialog) { m_loginDialog = std::move(dialog); }
    // Where the thread posts its answer (default: the main window, else
    // the relay that hands it to this window).
    void setStatusEventReceiver(QObject *receiver) { m_receiver = receiver; }

    // Work of the window's own slots (projectwindowsourcecontrol.cpp).
    void statusAnswerArrived(const QString &path, const SourceControlFileStatus &answer, const QString &output);
    void fullStatusRefresh();
    void statusFileSaved(const Path &path);
    void configureLogin();
    void disconnectProvider();
    void sourceControlItemGone(ProjectItem *item) { m_registry.remove(item); }
    SourceControlStatusContext statusContext() const;
    // The refresh queues ran dry after a full refresh.
    void statusRefreshDone();
    bool statusThreadRunning() const;

    // SourceControlLockHost, also for the operations: the refresh timer runs
    // the queues again at once.
    void restartRefreshTimer() override;

protected:
    void stopRefreshTimer() override;
    bool waitForStatusThread(int milliseconds) override;
    bool queryBusy() const override { return statusQueryBusy; }
    void processPendingEvents(int milliseconds) override;

private:
    qint64 now() const { return m_clock(); }
    // UnknownAtPresent, and registered when it stays so.
    void markUnknown(ProjectItem *item);
    void launchQuery(SourceCodeControlSystemInterface *provider, const QString &relativePath);
    void answerQueuedItems(SourceCodeControlSystemInterface *provider, const QString &path);
    void providerDoesNotAnswer(SourceControlLock::Result why);
    void showFailure(const QString &command, const QString &output, const QStringList &passwords);
    QString redacted(QString text, const QStringList &extra = QStringList()) const;
    QString pathFromRoot(const QString &relativePath) const;

    ProjectWindow &m_window;
    Clock m_clock;
    std::unique_ptr<SourceControlLock> m_lock;
    std::unique_ptr<SourceControlBackgroundUpdateThread> m_thread;
    SourceControlRegistry m_registry;
    SourceControlConnection m_connection;
    QByteArray m_connectionTexts[3];
    LoginDialog m_loginDialog;
    QObject *m_receiver = nullptr;
    qint64 m_queryStarted = 0;
    // Answers are delivered in launch order: those up to m_dropUpTo belong
    // to queries a full refresh or a hung provider made stale.
    quint64 m_launched = 0;
    quint64 m_arrived = 0;
    quint64 m_dropUpTo = 0;
};
