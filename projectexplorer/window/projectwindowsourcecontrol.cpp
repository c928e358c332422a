// The Project window's source-control status, lock and connection: the
// status step of a row, the background query and its answer, the full
// refresh, saving a file, connecting, the login and disconnecting, and the
// failure boxes.

#include "projectexplorer/window/projectwindowsourcecontrol.h"

#include "project/buildlogmodel.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecontrol.h"
#include "projectexplorer/core/sourcecontrolbackgroundupdatethread.h"
#include "projectexplorer/core/sourcecontrolhandoff.h"
#include "projectexplorer/core/sourcecontrolstatusupdateevent.h"
#include "projectexplorer/core/sourcecontrolui.h"
#include "projectexplorer/core/vcsoutputlines.h"
#include "projectexplorer/sourcecontrol/sourcecodecontrolsettingsdialog.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "projectexplorer/window/projectwindow.h"
#include "support/gui/guihost.h"
#include "support/numberformat.h"
#include "widgets/actions/commandaction.h"
#include "widgets/actions/studioaction.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

constexpr int echoGroup = 0x10000000;
constexpr int timedGroup = 0x10004000;
constexpr int launchGroup = 0x10024000;
constexpr int pendingLineFlags = 0x100400;
constexpr int okButton = 1 | 0x100 | 0x200;
// Limits in milliseconds, and both must be exceeded: a query of 1000 ms gives no warning, one of
// 1001 ms does.
constexpr qint64 slowQuery = 1000;
constexpr qint64 slowUpdate = 500;

const QString failureHeading = QStringLiteral("Source control operation failed");

// Providers that stopped answering; never used again by this process.
QSet<const SourceCodeControlSystemInterface *> &hungProviders()
{
    // Shared by every window of the process. The pointers are only compared, never called through
    // or owned, so an entry costs nothing while its provider is stuck.
    static QSet<const SourceCodeControlSystemInterface *> providers;
    return providers;
}

// Without a main window the thread's answers come here and go to the
// Project window. One per process: a thread that outlives a window posts
// to it safely.
class StatusEventRelay : public QObject
{
public:
    void customEvent(QEvent *event) override
    {
        // Comes before the event's content is read, as statusAnswerArrived does for the answer
        // handed to it.
        handoffAcquire(statusEventHandoff());
        // The type check is what makes the static cast below valid; other custom events are
        // ignored.
        if (event->type() != SourceControlStatusUpdateEvent::eventType)
            return;
        const auto *update = static_cast<const SourceControlStatusUpdateEvent *>(event);
        // The window is looked up at delivery, not at launch: an answer that arrives when no
        // Project window exists is dropped.
        if (ProjectWindow *window = ProjectWindow::instance())
            window->sourceControlStatusArrived(update->path(), update->answer(), update->output());
    }
};

StatusEventRelay &statusEventRelay()
{
    // Made at the first call and living in the thread of that call, which is where Qt delivers the
    // events posted to it. launchQuery asks for it only when it has no other receiver.
    static StatusEventRelay relay;
    return relay;
}

SourceControl &control()
{
    return SourceControl::instance();
}

BuildLogModel &versionControlLog()
{
    // The log is dereferenced without a test: it must exist before any status work runs.
    return *control().buildLog();
}

QString latin1(const char *text)
{
    // Providers hand out plain char pointers. The text is copied into the QString, so it stays
    // valid when the provider reuses its buffer, and null becomes an empty string.
    return text ? QString::fromLatin1(text) : QString();
}

// The directory part of a relative path: before its last '/', else ".".
QString directoryOf(const QString &relativePath)
{
    // "src/lib/a.c" gives "src/lib", and "a.c", where no slash is found, gives ".". Two files
    // share a directory exactly when these texts are equal, which answerQueuedItems relies on.
    const qsizetype slash = relativePath.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral(".") : relativePath.left(slash);
}

Cancellation stopToken()
{
    // Without a source control system a default token is passed, so every wait for the lock has
    // one.
    return sourceCodeControlSystem ? sourceCodeControlSystem->cancellation() : Cancellation();
}

// Collects the rows first, so that callers can change flags and queues while they walk the list.
// The pointers are good only as long as the rows exist. A missing view gives an empty list.
QList<ProjectItem *> treeItems(ProjectListView *view)
{
    QList<ProjectItem *> items;
    if (!view)
        return items;
    for (QTreeWidgetItemIterator it(view); *it; ++it)
        if (auto *item = dynamic_cast<ProjectItem *>(*it))
            items.append(item);
    return items;
}

} // namespace

// The login dialog over the main window, run modally.
static bool runLoginDialog(QWidget *parent, const SourceControlLogin &login, QString &user, QString &password)
{
    SourceCodeControlSettingsDialog dialog(parent, login);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The caller's strings are written only on acceptance; a cancelled dialog leaves them as they
    // were.
    user = dialog.userName();
    password = dialog.password();
    return true;
}

ProjectWindowSourceControl::ProjectWindowSourceControl(ProjectWindow &window)
    : m_window(window), m_loginDialog(&runLoginDialog)
{
    // The clock comes first, since the lock made next reads the time through now(). An empty clock
    // selects the default one.
    setSourceControlClock(Clock());
    // The lock and the background thread get the same mutex, which is what keeps calls into the
    // provider from the two sides apart. The lock calls back into this object for timers, events
    // and waiting, so it must not outlive it.
    m_lock = std::make_unique<SourceControlLock>(*this, control().mutex(), [this] { return now(); });
    m_thread = std::make_unique<SourceControlBackgroundUpdateThread>(control().mutex());
}

ProjectWindowSourceControl::~ProjectWindowSourceControl()
{
    m_lock->abandon();
    // A thread still asking a provider that does not answer must not hold
    // the window up: it is left to end on its own and free itself.
    if (m_thread && m_thread->isRunning()) {
        // Destroying a running QThread ends the process, so ownership is given up here and the
        // thread deletes itself once finished. A thread that is not running stays with m_thread
        // and is deleted with it.
        SourceControlBackgroundUpdateThread *thread = m_thread.release();
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    }
}

void ProjectWindowSourceControl::setSourceControlClock(Clock clock)
{
    if (!clock) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        // The lambda holds the timer by shared pointer, so each copy of the clock keeps it alive.
        // It counts from this call on, and therefore only differences between two readings mean
        // anything.
        clock = [timer] { return timer->elapsed(); };
    }
    m_clock = std::move(clock);
}

// --- the lock host

void ProjectWindowSourceControl::stopRefreshTimer()
{
    if (QTimer *timer = m_window.refreshTimer())
        timer->stop();
}

void ProjectWindowSourceControl::restartRefreshTimer()
{
    // An interval of 0 lets the timer fire as soon as control is back in the event loop, not
    // inside this call.
    if (QTimer *timer = m_window.refreshTimer())
        timer->start(0);
}

bool ProjectWindowSourceControl::statusThreadRunning() const
{
    return m_thread && m_thread->isRunning();
}

bool ProjectWindowSourceControl::waitForStatusThread(int milliseconds)
{
    // Waits at most the given time, and not at all for a thread that is idle. Events are handled
    // afterwards so that an answer already posted is delivered before the caller goes on; user
    // input is held back, so no command starts in between.
    if (statusThreadRunning())
        m_thread->wait(QDeadlineTimer(milliseconds));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Asked again after the events: the wait may have run out, or a handled event may have started
    // another query.
    if (statusThreadRunning())
        return false;
    handoffAcquire(m_thread.get());
    return true;
}

void ProjectWindowSourceControl::processPendingEvents(int milliseconds)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Sleeps 1 ms at most, whatever the caller allows: 50 becomes 1 and 0 stays 0. The short nap
    // spares the processor while an answer is due and still lets events be handled soon.
    if (statusQueryBusy)
        QThread::msleep(std::min(milliseconds, 1));
}

// A failed wait is dealt with completely here: the user is told and the provider dropped, so the
// caller only has to skip its work. After true the caller must call releaseSourceControlLock().
bool ProjectWindowSourceControl::takeSourceControlLock()
{
    const SourceControlLock::Result result = m_lock->take(stopToken());
    if (result == SourceControlLock::Result::Taken)
        return true;
    providerDoesNotAnswer(result);
    return false;
}

void ProjectWindowSourceControl::releaseSourceControlLock()
{
    m_lock->release();
}

// --- provider and texts

SourceCodeControlSystemInterface *ProjectWindowSourceControl::sourceControlProvider() const
{
    SourceCodeControlSystemInterface *provider = currentSourceControlInterface;
    // The gate for calls into a provider: one that stopped answering looks like none at all, so
    // callers need only test for null.
    return provider && !sourceControlProviderHung(provider) ? provider : nullptr;
}

void ProjectWindowSourceControl::forgetHungProviders()
{
    // Only lifts the ban; no provider is selected or connected by this.
    hungProviders().clear();
}

bool ProjectWindowSourceControl::sourceControlProviderHung(const SourceCodeControlSystemInterface *provider) const
{
    return hungProviders().contains(provider);
}

QString ProjectWindowSourceControl::redacted(QString text, const QStringList &extra) const
{
    // The extra texts cover passwords that are not stored yet, such as one just typed and refused
    // in configureLogin; the stored one is added here.
    QStringList secrets = extra;
    secrets.append(m_window.state().sourceControlLogin.password());
    // One scan over every secret, so that no part of one is left behind.
    if (sourceCodeControlSystem)
        secrets += sourceCodeControlSystem->secrets();
    return redactSecrets(text, secrets);
}

QString ProjectWindowSourceControl::pathFromRoot(const QString &relativePath) const
{
    return pathFromRepositoryRoot(m_connection, relativePath);
}

void ProjectWindowSourceControl::showFailure(const QString &command, const QString &output,
                                             const QStringList &passwords)
{
    // The command line can repeat a password as well as the output can, so both go through
    // redacted().
    control().ui()->critical(QString(), failureHeading,
                             QLatin1String("Command:\n\n") + redacted(command, passwords)
                                 + QLatin1String("\n\nError:\n\n") + redacted(output, passwords),
                             {{QStringLiteral("OK"), okButton}}, okButton, okButton);
}

void ProjectWindowSourceControl::showSourceControlFailure()
{
    // The provider keeps only the texts of its last command, so this must run before any other
    // call to it. A provider that does not answer is not asked, and the box then shows empty
    // texts.
    SourceCodeControlSystemInterface *provider = sourceControlProvider();
    const QString command = provider ? latin1(provider->lastCommand()) : QString();
    const QString output = provider ? latin1(provider->lastOutput()) : QString();
    showFailure(command, output, {});
}

// The wait for the provider gave up: report it once, forget the provider
// without calling it (its mutex may still be held), drop its late answer.
void ProjectWindowSourceControl::providerDoesNotAnswer(SourceControlLock::Result why)
{
    // Read from the global pointer directly and put into the set before that pointer is reset
    // below; afterwards there would be nothing left to remember.
    SourceCodeControlSystemInterface *provider = currentSourceControlInterface;
    if (provider)
        hungProviders().insert(provider);
    const SourceControlProvider *record = sourceCodeControlSystem ? sourceCodeControlSystem->currentProvider() : nullptr;
    // The name is taken while the provider is still the current one, and falls back to a general
    // word when there is no record or its name is empty.
    const QString name = record && !record->name.isEmpty() ? record->name : QStringLiteral("source control");
    const QString reason = why == SourceControlLock::Result::Stopped
                               ? QStringLiteral("The wait for it was stopped.")
                               : QStringLiteral("It gave no answer within %1 seconds.")
                                     .arg(SourceControlLock::waitLimit / 1000);
    if (sourceCodeControlSystem)
        sourceCodeControlSystem->setCurrentProvider(nullptr);
    currentSourceControlInterface = nullptr;
    ProjectWindow &w = m_window;
    w.state().sourceControlConnected = false;
    // Answers are matched to queries by counting. With 3 launched and 2 arrived the limit becomes
    // 3: the late third answer counts as 3 and is dropped, while that of a fourth query counts as
    // 4 and is handled.
    m_dropUpTo = m_launched;
    statusQueryBusy = false;
    statusQueryGroup = nullptr;
    // Shown after the state above is settled, so that code running while the box is open already
    // finds the window disconnected and no query busy.
    control().ui()->critical(QString(), failureHeading,
                             QStringLiteral("The provider \"%1\" does not answer. %2\n\n"
                                            "The Project window is disconnected from it, and it is not "
                                            "used again until the IDE restarts.")
                                 .arg(name, reason),
                             {{QStringLiteral("OK"), okButton}}, okButton, okButton);
    // The full refresh (every row not controllable now) runs once the
    // current step has returned.
    QTimer::singleShot(0, &w, [window = QPointer<ProjectWindow>(&w)] {
        // The guarded pointer turns null when the window is destroyed, and then nothing is
        // refreshed.
        if (window)
            window->refreshSourceControlStatus();
    });
}

// --- rows

void ProjectWindowSourceControl::markUnknown(ProjectItem *item)
{
    item->setSourceControlState(SourceControlStatus::UnknownAtPresent);
    // The state is read back because the item may not accept the unknown state. Only rows that
    // really wait for an answer are registered, under the path by which the answer will look for
    // them.
    if (item->sourceControlStatus().state == SourceControlStatus::UnknownAtPresent)
        m_registry.add(item->sourceControlStatus().relativePath, item);
}

// The status step of one row. A waiting row ends in one of four ways: back in the queue while the
// lock is in use, answered at once from what the provider already knows, back in the queue while
// another query runs, or with a query of its own. Rows that are not waiting only reach the filter
// timer at the end.
void ProjectWindowSourceControl::refreshSourceControlItem(ProjectItem *item)
{
    ProjectWindow &w = m_window;
    // Cleared before the work, so that a request made further down counts as new and queues the
    // row again.
    w.clearRefreshFlags(item, RefreshSourceControl);
    markUnknown(item);
    SourceCodeControlSystemInterface *provider = sourceControlProvider();
    if (item->sourceControlStatus().state == SourceControlStatus::UnknownAtPresent && w.state().sourceControlConnected
        && provider) {
        // A copy, since applying an answer changes the status object the path comes from.
        const QString relativePath = item->sourceControlStatus().relativePath;
        // Waiting for the lock handles events, and one of these can lead back here. Taking the
        // lock a second time is avoided by queueing the row for later.
        if (sourceControlLockHeld() || m_lock->isTaking()) {
            versionControlLog().addNote(QLatin1String("VCS lock held when refreshing ") + relativePath);
            w.requestRefresh(item, RefreshSourceControl);
            return;
        }
        // The row is not queued again here: the failed wait has already scheduled a full refresh,
        // which covers every row.
        if (!takeSourceControlLock())
            return;
        // Keeps the bytes alive for both calls below, which only get a pointer to them.
        const QByteArray path = relativePath.toLatin1();
        // The call with null only asks whether the status is already known; the second call
        // fetches it. A known status needs no background query.
        if (provider->getStatus(path.constData(), nullptr)) {
            control().beginGroup(QLatin1String("Probing VCS successful for ") + relativePath, timedGroup);
            SourceControlFileStatus answer;
            provider->getStatus(path.constData(), &answer);
            applySourceControlStatus(relativePath, answer);
            control().endGroup();
        } else if (statusQueryBusy) {
            versionControlLog().addNote(QLatin1String("VCS thread is busy when refreshing ") + relativePath);
            // One query runs at a time. The row waits in the queue, and the arriving answer may
            // settle it too if it lies in the same directory.
            w.requestRefresh(item, RefreshSourceControl);
        } else {
            launchQuery(provider, relativePath);
        }
        releaseSourceControlLock();
    }
    if (w.actions().sourceControlFilterAction && w.actions().sourceControlFilterAction->isChecked() && w.filterTimer())
        w.filterTimer()->start(100);
}

// Called with the lock held and no query busy. The log group opened here stays open until
// statusAnswerArrived closes it, and all bookkeeping is done before the thread starts, so the
// answer cannot overtake it.
void ProjectWindowSourceControl::launchQuery(SourceCodeControlSystemInterface *provider, const QString &relativePath)
{
    statusQueryGroup = control().beginGroup(
        QLatin1String("Launching background VCS status query in ") + pathFromRoot(directoryOf(relativePath)),
        launchGroup);
    statusQueryBusy = true;
    m_queryStarted = now();
    // Counted once per query, to be compared with the count of arrived answers.
    ++m_launched;
    QObject *receiver = m_receiver;
    if (!receiver) {
        const GuiHost *host = guiHost();
        receiver = host ? host->mainWindow() : nullptr;
    }
    // The answer goes to the receiver that was set, else to the main window, else to the relay, so
    // there is always an object to post to.
    m_thread->startQuery(relativePath, provider, receiver ? receiver : &statusEventRelay());
}

void ProjectWindowSourceControl::applySourceControlStatus(const QString &relativePath,
                                                          const SourceControlFileStatus &answer)
{
    ProjectWindow &w = m_window;
    // The same file can have rows in several projects, and each one registered under the path gets
    // the answer.
    for (void *handle : m_registry.items(relativePath)) {
        auto *item = static_cast<ProjectItem *>(handle);
        // Such a row was registered earlier but has left source control since; the answer must not
        // bring it back.
        if (item->sourceControlStatus().state == SourceControlStatus::NotControllable)
            continue;
        item->applyProviderStatus(answer);
        // The answer settles a status request still pending for this row, so it need not be asked
        // for again.
        w.clearRefreshFlags(item, RefreshSourceControl);
        if (w.currentElementItem() == item)
            w.updateSourceControlCommands();
        // Climbs to the enclosing project for the log text: from a file in a folder of project
        // "app" it goes to the folder and then to "app". It stops at the topmost row if no project
        // is found, and a project row names itself.
        ProjectItem *owner = item;
        for (auto *parent = dynamic_cast<ProjectItem *>(owner->parent()); parent && !owner->isProject();
             parent = dynamic_cast<ProjectItem *>(owner->parent()))
            owner = parent;
        control().beginGroup(QLatin1String("Updating status for ") + pathFromRoot(relativePath)
                                 + QLatin1String(" in ") + owner->text(0),
                             echoGroup);
        // The group is closed without content: its heading alone is the log entry.
        control().endGroup();
        // Counts rows, not paths: a file shown in two projects adds 2.
        ++itemsUpdatedCount;
    }
}

ProjectItem *ProjectWindowSourceControl::itemForRelativePath(const QString &relativePath) const
{
    // Several rows can share the path; this is the one the registry gives first.
    return static_cast<ProjectItem *>(m_registry.first(relativePath));
}

// Rows of the same directory still waiting: the provider knows their
// status now (without the mutex: the thread has posted and no query can
// start while the answer is handled).
void ProjectWindowSourceControl::answerQueuedItems(SourceCodeControlSystemInterface *provider, const QString &path)
{
    const QString directory = directoryOf(path);
    const RefreshQueues &queues = m_window.refreshQueues();
    // Both queues are copied before the first round, because applying an answer clears refresh
    // flags and can change the queues during the walk.
    for (const QList<void *> &snapshot : {queues.backgroundItems(), queues.urgentItems()}) {
        for (void *handle : snapshot) {
            // The copy can be out of date: an answer applied in an earlier round may have settled
            // this row. The live queue is asked before the handle is used as a row.
            if (!m_window.refreshQueues().isQueued(handle))
                continue;
            auto *item = static_cast<ProjectItem *>(handle);
            const SourceControlStatus &status = item->sourceControlStatus();
            // "src/b.c" is answered along with "src/a.c", but "src/lib/c.c" is not: the directory
            // must be the same, not merely contain the file.
            if (status.state != SourceControlStatus::UnknownAtPresent || directoryOf(status.relativePath) != directory)
                continue;
            // Copied, since status refers into the row that is about to be changed.
            const QString relativePath = status.relativePath;
            SourceControlFileStatus answer;
            provider->getStatus(relativePath.toLatin1().constData(), &answer);
            applySourceControlStatus(relativePath, answer);
        }
    }
}

void ProjectWindowSourceControl::statusAnswerArrived(const QString &path, const SourceControlFileStatus &answer,
                                                     const QString &output)
{
    handoffAcquire(statusEventHandoff());
    // Counted even if the answer is then dropped; otherwise later answers would be compared with
    // the wrong query.
    ++m_arrived;
    // Dropped without touching the busy flag, which may belong to a newer query by now.
    if (!statusQueryGroup || m_arrived <= m_dropUpTo)
        return;
    const qint64 started = now();
    BuildLogModel &log = versionControlLog();
    // Lines collected while the query ran are written now, ahead of its output, with the secrets
    // taken out.
    if (sourceCodeControlSystem)
        for (const QString &line : sourceCodeControlSystem->takePendingLogLines())
            log.addMessage(redacted(line), pendingLineFlags);
    addVcsOutputToLog(log, redacted(output));
    // Measured from launch to handling, so time the answer spent waiting for the event loop counts
    // too: launched at 300 and handled at 1500 gives 1200 ms and a warning.
    const qint64 queryTime = started - m_queryStarted;
    if (queryTime > slowQuery)
        log.addWarning(QStringLiteral("Threaded VCS query took %1 ms to deliver results").arg(formatNumber(queryTime)));
    // Starts the count for this answer; applySourceControlStatus raises it for the asked path and
    // for the queued rows answered after it.
    itemsUpdatedCount = 0;
    control().beginGroup(QLatin1String("Received VCS results for ") + pathFromRoot(directoryOf(path)), echoGroup);
    applySourceControlStatus(path, answer);
    if (SourceCodeControlSystemInterface *provider = sourceControlProvider())
        answerQueuedItems(provider, path);
    control().endGroup();
    const qint64 updateTime = now() - started;
    if (updateTime > slowUpdate)
        log.addWarning(QStringLiteral("Project system VCS status took %1 ms to update").arg(formatNumber(updateTime)));
    // Total and done are set to the same number, so the query's group shows as complete with the
    // count of updated rows.
    log.setTotalSteps(statusQueryGroup, itemsUpdatedCount);
    log.setDoneSteps(statusQueryGroup, itemsUpdatedCount);
    // Closes the group launchQuery opened; the one for the results was closed above.
    control().endGroup();
    // Cleared only after all rows are updated: until then a row that comes up for refresh is
    // queued, not given a new query.
    statusQueryBusy = false;
    // The passes waited at the busy delay: the next query starts at once.
    if (!m_window.refreshQueues().isEmpty() || statusRefreshPending)
        m_window.startRefreshTimer();
}

// Starts the status of the whole tree afresh: old answers, log and queues go, each row becomes
// unknown and is queued, and the provider is told to refresh. It also serves a window that has
// just been disconnected, where the rows are marked again but no provider is called.
void ProjectWindowSourceControl::fullStatusRefresh()
{
    ProjectWindow &w = m_window;
    // The pointer is given up before the log that its group belongs to is cleared.
    statusQueryGroup = nullptr;
    statusQueryBusy = false;
    // A query still under way asked about the state from before, so its answer will be dropped
    // when it comes.
    m_dropUpTo = m_launched;
    control().clearLog();
    control().beginGroup(QStringLiteral("Purging current source control status"), timedGroup);
    // Kept for statusRefreshDone, which reports the run with this start time and the update count
    // reset below.
    statusRefreshStarted = QDateTime::currentDateTime();
    statusRefreshPending = true;
    SourceControl::statusUpdateCount = 0;
    const RefreshQueues &queues = w.refreshQueues();
    // The loop runs over copies of both queues, as unscheduling a row changes the queues
    // themselves.
    for (const QList<void *> &queued : {queues.urgentItems(), queues.backgroundItems()})
        for (void *item : queued)
            w.unscheduleRefresh(static_cast<ProjectItem *>(item));
    // Emptied before the rows are marked: markUnknown fills it again with those that still wait
    // for an answer.
    m_registry.clear();
    // The filter works on status, which does not exist without a connection, so it is switched off
    // before it is disabled.
    if (StudioAction *filter = w.actions().sourceControlFilterAction) {
        if (!w.state().sourceControlConnected)
            filter->setChecked(false);
        filter->setEnabled(w.state().sourceControlConnected);
    }
    for (ProjectItem *item : treeItems(w.listView())) {
        markUnknown(item);
        // A status flag left from before is cleared first, so that the row
        // is queued again; other pending work of a row that was just taken
        // out of the queues is queued again too.
        const int others = item->refreshFlags() & ~RefreshSourceControl;
        item->setRefreshFlags(others);
        w.requestRefresh(item, RefreshSourceControl);
        // queues refers to the live queues, so this sees whether the request above has queued the
        // row already. A row whose only work was its status needs nothing more.
        if (others && !queues.isQueued(item))
            w.scheduleUrgentRefresh(item);
    }
    control().endGroup();
    if (SourceCodeControlSystemInterface *provider = sourceControlProvider(); provider && w.state().sourceControlConnected) {
        // If the lock cannot be had, the provider has been dropped and another full refresh
        // scheduled; this one just goes on to its end.
        if (takeSourceControlLock()) {
            provider->refresh();
            releaseSourceControlLock();
        }
    }
    w.refresh(false);
}

void ProjectWindowSourceControl::refreshStatusOfFile(const Path &path)
{
    ProjectWindow &w = m_window;
    const QString configuration = w.buildConfiguration();
    // Goes through every row, because one file can belong to several projects. The rows are only
    // queued here; the provider is asked later.
    for (ProjectItem *item : treeItems(w.listView()))
        if (item->isControlled() && item->element() && item->element()->refersTo(path, configuration))
            w.requestRefresh(item, RefreshSourceControl);
}

void ProjectWindowSourceControl::requeueStatus(ProjectItem *item)
{
    m_window.requestRefresh(item, RefreshSourceControl);
}

bool ProjectWindowSourceControl::loadedSolutionIs(const Path &path) const
{
    const GuiHost *host = guiHost();
    ProjectSystem *system = host ? host->projectSystem() : nullptr;
    if (!system || !system->solution())
        return false;
    const QString name = system->solutionFileName();
    // Compared as paths, not as strings. A system without a solution, or one whose solution has no
    // file name, matches nothing.
    return !name.isEmpty() && Path(name) == path;
}

void ProjectWindowSourceControl::statusFileSaved(const Path &path)
{
    ProjectWindow &w = m_window;
    if (!w.state().sourceControlConnected)
        return;
    ProjectItem *item = nullptr;
    // The recent files are tried first, which spares the search through the solution's elements
    // for a file saved again and again.
    for (ProjectItem *recent : w.recentFiles())
        if (recent->sourceControlPath() == path) {
            item = recent;
            break;
        }
    if (!item) {
        const GuiHost *host = guiHost();
        ProjectSystem *system = host ? host->projectSystem() : nullptr;
        ProjectElement *root = w.solution();
        // Looks only for a row that is there; without one the provider is not told, and just the
        // refresh at the end runs.
        if (system && root)
            item = w.madeItemOf(system->findElementForFile(root, w.buildConfiguration(), path));
    }
    SourceCodeControlSystemInterface *provider = sourceControlProvider();
    // The lock stands last in the condition, so it is taken only if there is work for it, and is
    // released in this block alone.
    if (item && item->isControlled() && provider && takeSourceControlLock()) {
        const QByteArray relativePath = item->sourceControlStatus().relativePath.toLatin1();
        // Reported before the provider is called again, while its last command and output are
        // still those of this call. The status is queued for refresh either way, since the file
        // has changed.
        if (!provider->fileSaved(relativePath.constData()))
            showSourceControlFailure();
        refreshStatusOfFile(item->sourceControlPath());
        releaseSourceControlLock();
    }
    w.refresh(false);
}

// --- connection

void ProjectWindowSourceControl::setSourceControlConnection(const SourceControlConnection &connection)
{
    m_connection = connection;
    // The window's state keeps plain pointers into these byte arrays, so they are members and live
    // as long as this object. Replacing a text can invalidate the old pointers, which is why the
    // state is set anew right after.
    m_connectionTexts[0] = connection.workingCopyRoot.toLatin1();
    m_connectionTexts[1] = connection.repositoryRoot.toLatin1();
    m_connectionTexts[2] = connection.repositoryPath.toLatin1();
    m_window.state().sourceControlConnection = {m_connectionTexts[0].constData(), m_connectionTexts[1].constData(),
                                        m_connectionTexts[2].constData()};
}

SourceControlStatusContext ProjectWindowSourceControl::statusContext() const
{
    const SourceControlProvider *provider = sourceCodeControlSystem ? sourceCodeControlSystem->currentProvider() : nullptr;
    SourceControlStatusContext context;
    context.connected = m_window.state().sourceControlConnected;
    context.providerName = provider ? provider->name : QString();
    context.connection = m_connection;
    return context;
}

void ProjectWindowSourceControl::statusRefreshDone()
{
    statusRefreshPending = false;
    // Uses the start time and the counter that fullStatusRefresh set, so it belongs at the end of
    // such a refresh.
    versionControlLog().addSuccess(QStringLiteral("Source control information is now up to date"), echoGroup,
                                   statusRefreshStarted, SourceControl::statusUpdateCount);
}

// Looks for a provider that knows the solution's directory, checks the stored login with it and
// connects. A step that fails leaves the window disconnected without a box; only a successful
// connect leads to the full refresh.
void ProjectWindowSourceControl::connectToProvider()
{
    ProjectWindow &w = m_window;
    if (w.state().sourceControlConnected)
        return;
    const GuiHost *host = guiHost();
    ProjectSystem *system = host ? host->projectSystem() : nullptr;
    ProjectElement *root = w.solution();
    QString directory;
    // Without a project system or a solution the directory stays empty; it is always resolved for
    // the "Common" configuration, whatever the window shows.
    if (system && root)
        directory = system->resolvedPropertyValue(root, system->builtin(BuiltinProperty::SourceCodeControlDirectory),
                                                  QStringLiteral("Common"));
    SourceControlConnectionInfo info;
    SourceControlProvider *provider =
        sourceCodeControlSystem ? sourceCodeControlSystem->findWorkingCopyProvider(directory, info) : nullptr;
    // Treated as if none had been found, so that the code below needs no case of its own for it.
    if (provider && sourceControlProviderHung(provider->interface))
        provider = nullptr;
    // The provider's texts are its own until its next call.
    const SourceControlConnection connection = SourceControlConnection::fromInfo(info);
    // Also done with null, which takes away a provider left from an earlier solution.
    if (sourceCodeControlSystem)
        sourceCodeControlSystem->setCurrentProvider(provider);
    if (auto *configure = qobject_cast<CommandAction *>(projectExplorerHost()->command(QStringLiteral("SourceControlConfigure"))))
        configure->setMenuTextArgument(provider ? provider->name : QString());
    SourceCodeControlSystemInterface *interface = provider ? provider->interface : nullptr;
    // A login known to be good is not checked again. One that is refused, or that no provider can
    // check, is cleared, and the connect below then goes out with the cleared login.
    if (!w.state().sourceControlLoginKnown) {
        if (interface) {
            SourceControlLogin login{w.state().sourceControlLogin.userName(), w.state().sourceControlLogin.passwordText()};
            w.state().sourceControlLoginKnown = interface->checkLogin(login);
        }
        if (!w.state().sourceControlLoginKnown || !interface)
            w.state().sourceControlLogin.clear();
    }
    if (!interface)
        return;
    // No query runs while not connected: the provider is called without the mutex.
    SourceControlLogin login{w.state().sourceControlLogin.userName(), w.state().sourceControlLogin.passwordText()};
    if (!interface->connect(login, info))
        return;
    // The connection is stored before the refresh, whose log lines build their paths from it.
    setSourceControlConnection(connection);
    w.state().sourceControlConnected = true;
    w.refreshSourceControlStatus();
}

// Asks for a login until the provider accepts one or the user cancels. A refused login is shown
// with the provider's output, and the dialog opens again with the stored login, not the refused
// one.
void ProjectWindowSourceControl::configureLogin()
{
    ProjectWindow &w = m_window;
    if (!m_loginDialog || !sourceControlProvider())
        return;
    for (;;) {
        const SourceControlLogin shown{w.state().sourceControlLogin.userName(), w.state().sourceControlLogin.passwordText()};
        QString user;
        QString password;
        const GuiHost *host = guiHost();
        // The dialog runs before the lock is taken, so the background thread is not kept out while
        // the user types.
        if (!m_loginDialog(host ? host->mainWindow() : nullptr, shown, user, password))
            return;
        // These arrays own the bytes whose pointers go into connect() below, so they must stay
        // alive over that call.
        const QByteArray userText = user.toLatin1();
        const QByteArray passwordText = password.toLatin1();
        // Lives for one round of the loop, so the next dialog is opened without it.
        SourceControlLockHolder hold(*m_lock, stopToken(), SourceControlLockHolder::MutexOnly);
        if (!hold.taken()) {
            providerDoesNotAnswer(hold.result());
            return;
        }
        // Asked for again: the dialog and the wait for the lock may have let other code run, and
        // the provider from the start may be gone.
        SourceCodeControlSystemInterface *provider = sourceControlProvider();
        if (!provider)
            return;
        // The provider may repeat a typed password later, right or wrong:
        // the runner keeps it out of what it shows from now on.
        if (sourceCodeControlSystem)
            sourceCodeControlSystem->addSecret(password);
        if (provider->connect({userText.constData(), passwordText.constData()}, w.state().sourceControlConnection)) {
            // Stored only once the provider has accepted it; a wrong entry leaves the earlier
            // login in place.
            w.state().sourceControlLogin.set(user, password);
            w.state().sourceControlLoginKnown = true;
            return;
        }
        const QString command = latin1(provider->lastCommand());
        const QString output = latin1(provider->lastOutput());
        // The refused password is not in the window's state, so it is passed along to be taken out
        // of the shown texts.
        showFailure(command, output, {password});
    }
}

void ProjectWindowSourceControl::disconnectProvider()
{
    ProjectWindow &w = m_window;
    if (!w.state().sourceControlConnected)
        return;
    {
        // The inner block ends the hold before the full refresh starts, which may want the lock
        // itself.
        SourceControlLockHolder hold(*m_lock, stopToken(), SourceControlLockHolder::MutexOnly);
        if (!hold.taken()) {
            providerDoesNotAnswer(hold.result());
            return;
        }
        // A missing provider is no obstacle: the window's own state is reset all the same.
        if (SourceCodeControlSystemInterface *provider = sourceControlProvider())
            provider->disconnect();
        w.state().sourceControlConnected = false;
        // With the login forgotten, a later connect checks the login again instead of relying on
        // the earlier success.
        w.state().sourceControlLoginKnown = false;
        w.state().sourceControlLogin.clear();
    }
    // Comes after the flag is cleared, so the rows are marked for the disconnected state and the
    // filter is switched off.
    w.refreshSourceControlStatus();
}

// --- the window's slots and overrides

void ProjectWindow::sourceControlStatusArrived(const QString &path, const SourceControlFileStatus &answer,
                                               const QString &output)
{
    m_sourceControl.statusAnswerArrived(path, answer, output);
}

void ProjectWindow::refreshSourceControlStatus()
{
    m_sourceControl.fullStatusRefresh();
}

void ProjectWindow::fileSaved(const Path &path)
{
    m_sourceControl.statusFileSaved(path);
}

void ProjectWindow::configureSourceControl()
{
    m_sourceControl.configureLogin();
}

void ProjectWindow::disconnectSourceControl()
{
    m_sourceControl.disconnectProvider();
}

bool ProjectWindow::statusRefreshRunning() const
{
    // True from the start of a full refresh until statusRefreshFinished() is called, also between
    // queries when none is busy.
    return m_sourceControl.statusRefreshPending;
}

void ProjectWindow::statusRefreshFinished()
{
    m_sourceControl.statusRefreshDone();
}

SourceControlStatusContext ProjectWindow::sourceControlContext() const
{
    return m_sourceControl.statusContext();
}

void ProjectWindow::connectSourceControl()
{
    m_sourceControl.connectToProvider();
}

bool ProjectWindow::isSolutionFile(const Path &path) const
{
    return m_sourceControl.loadedSolutionIs(path);
}
