// The Project window's source-control operations: which rows admit which
// operation, the commands of the current row, and running an operation
// over rows through the multi-file dialog and the provider.

#include "projectexplorer/window/projectwindowoperations.h"

#include "framework/guibuilder/actions.h"
#include "project/buildlogmodel.h"
#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecontrol.h"
#include "projectexplorer/core/sourcecontroltoolcommand.h"
#include "projectexplorer/sourcecontrol/sourcecodecontrolmultidialog.h"
#include "projectexplorer/sourcecontrol/sourcecontrolfailurebox.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "projectexplorer/window/projectwindow.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/gui/guihost.h"
#include "widgets/actions/commandaction.h"
#include "widgets/actions/commandavailability.h"
#include "widgets/actions/studioaction.h"
#include "widgets/itemviews/studiotreewidget.h"

#include <QApplication>
#include <QCursor>

namespace {

using Op = SourceControlOperation;
using F = SourceControlFileStatus;

constexpr int addItemsGroup = 0x10024000;
constexpr int completeGroup = 0x11400000;
constexpr int performingGroup = 0x10000000;
constexpr int postMultiFailedGroup = 0x16c00000;
constexpr int cancelledMessage = 0x6c00000;
// The one answer of the failure box that lets performOperation go on with the next row; any other
// ends the run.
constexpr int failureOkButton = 1;
// Long runs let the window repaint every so many rows.
constexpr int rowsBetweenEvents = 200;

QAction *command(int code)
{
    return projectExplorerHost()->command(sourceControlActionName(code));
}

// An operation the selected row does not admit says so; a recursive one
// looks below the row too.
void enableCommand(int code, bool enabled)
{
    setCommandAvailable(command(code), enabled,
                        Op::isRecursive(code)
                            ? QStringLiteral("Nothing at or below the selected item admits this source-control operation.")
                            : QStringLiteral("The selected item's source-control state does not admit this operation."));
}

void setCommandArgument(int code, const QString &argument)
{
    // The cast gives null both for a missing command and for one of another action type, and such
    // commands are passed over.
    if (auto *action = qobject_cast<CommandAction *>(command(code)))
        action->setMenuTextArgument(argument);
}

// A name the host does not know is ignored.
void enableNamedCommand(const char *name, bool enabled)
{
    if (QAction *action = projectExplorerHost()->command(QString::fromLatin1(name)))
        action->setEnabled(enabled);
}

SourceControl &versionControl()
{
    return SourceControl::instance();
}

void logMessage(const QString &text, int flags)
{
    versionControl().buildLog()->addMessage(text, flags);
}

QWidget *operationDialogParent()
{
    const GuiHost *host = guiHost();
    return host ? host->mainWindow() : nullptr;
}

} // namespace

// Making the scope does not mean the lock was got. Callers must test taken() and leave before they
// touch the provider.
ProjectWindowOperations::LockScope::LockScope(ProjectWindowSourceControl &sourceControl)
    : m_sourceControl(sourceControl), m_taken(sourceControl.takeSourceControlLock())
{
}

ProjectWindowOperations::LockScope::~LockScope()
{
    // A lock that was not taken here must not be released here, since another holder may still be
    // using it.
    if (m_taken)
        m_sourceControl.releaseSourceControlLock();
}

ProjectWindowOperations::ProjectWindowOperations(QWidget &widget, ProjectWindowInterface &window,
                                                 ProjectWindowState &state, ProjectWindowSourceControl &sourceControl)
    : m_widget(widget), m_window(window), m_state(state), m_sourceControl(sourceControl)
{
}

ProjectWindowOperations::~ProjectWindowOperations() = default;

// askLocking lets callers spare the provider a question whose answer cannot matter for their rows.
SourceControlOperationContext ProjectWindowOperations::operationContext(bool askLocking) const
{
    SourceCodeControlSystemInterface *provider = m_sourceControl.sourceControlProvider();
    SourceControlOperationContext context;
    // Needs both the window's flag and a provider. The locking question below relies on this: when
    // connected is true the provider is not null, so the call through it is reached only then.
    context.connected = m_state.sourceControlConnected && provider;
    // Asked without the source-control mutex: the answer is fixed per
    // provider, and the status thread may be holding the mutex.
    context.supportsLocking = context.connected && askLocking && provider->supportsLocking();
    return context;
}

void ProjectWindowOperations::clearOperationCommands(bool clearArguments, const QString &whyNot)
{
    for (int operation = 0; operation < Op::Count; ++operation) {
        for (int variant : Op::Variants) {
            // A command code is the operation number joined with its variant bits, so the two
            // loops together reach every command of every operation.
            const int code = operation | variant;
            setCommandAvailable(command(code), false, whyNot);
            if (auto *action = qobject_cast<StudioAction *>(command(code)))
                action->setBadge(QString());
            // Plain and Immediate commands carry no file count, so there is nothing to empty for
            // them.
            if (clearArguments && Op::isRecursive(code))
                setCommandArgument(code, QString());
        }
    }
}

// The answer comes from the free function of the same name; the leading :: is needed because this
// member hides it. Locking support is asked for only with Lock or Unlock on a controlled row, as
// the other cases are given no use for it.
bool ProjectWindowOperations::canPerform(int operation, const ProjectItem *item) const
{
    if (!item)
        return false;
    const int plain = Op::plain(operation);
    const SourceControlStatus &record = item->sourceControlStatus();
    const bool askLocking = (plain == Op::Lock || plain == Op::Unlock) && record.state == SourceControlStatus::Controlled;
    return ::canPerform(operation, record, item->filePath(), operationContext(askLocking));
}

// Locking support is asked at most once for the whole list, and only when some row is controlled.
// The candidates point at the status records inside the rows, so the rows must stay alive and
// unchanged until the count is done.
PerformableCounts ProjectWindowOperations::countPerformable(const QList<ProjectItem *> &items) const
{
    QList<SourceControlOperationCandidate> rows;
    bool anyControlled = false;
    for (const ProjectItem *item : items) {
        if (!item)
            continue;
        rows.append({&item->sourceControlStatus(), item->filePath()});
        anyControlled = anyControlled || item->isControlled();
    }
    return ::countPerformable(rows, operationContext(anyControlled));
}

void ProjectWindowOperations::collectStatusItems(QTreeWidgetItem *first, StatusItems &items)
{
    if (!first)
        return;
    QTreeWidgetItem *parent = first->parent();
    QTreeWidget *tree = first->treeWidget();
    // A row with neither parent nor tree is treated as a list of one, with count 1 and index 0, so
    // it and its children are still gathered. Otherwise the walk runs from the row's own index:
    // starting at index 1 of three siblings it visits 1 and 2.
    const int count = parent ? parent->childCount() : (tree ? tree->topLevelItemCount() : 1);
    int index = parent ? parent->indexOfChild(first) : (tree ? tree->indexOfTopLevelItem(first) : 0);
    for (; index >= 0 && index < count; ++index) {
        QTreeWidgetItem *sibling = parent ? parent->child(index) : (tree ? tree->topLevelItem(index) : first);
        if (auto *item = dynamic_cast<ProjectItem *>(sibling); item && item->hasSourceControlStatus())
            items.insert(item->sourceControlStatus().relativePath, item);
        // child(0) is null for a row without children, which ends the recursion.
        collectStatusItems(sibling->child(0), items);
    }
}

void ProjectWindowOperations::collectStatusItemsOf(ProjectItem *item, StatusItems &items)
{
    if (!item)
        return;
    if (item->hasSourceControlStatus())
        items.insert(item->sourceControlStatus().relativePath, item);
    collectStatusItems(item->child(0), items);
}

// Works in two passes. The row's own status decides the plain and Immediate commands, then the
// rows at and below it decide the Recursive ones.
void ProjectWindowOperations::updateOperationCommands(ProjectItem *item)
{
    if (!item)
        return;
    const SourceControlOperationContext context = operationContext(item->isControlled());
    const SourceControlStatus &record = item->sourceControlStatus();
    for (int operation = 0; operation < Op::Count; ++operation) {
        const bool admits = ::canPerform(operation, record, item->filePath(), context);
        enableCommand(operation, admits);
        enableCommand(operation | Op::Immediate, admits);
        // The old counts are emptied here because the second pass writes a label only where the
        // new count is not zero; a count from the previous row would otherwise stay in the menu.
        setCommandArgument(operation | Op::Recursive, QString());
        setCommandArgument(operation | Op::Recursive | Op::Immediate, QString());
    }
    // Compare and Show History are switched on here but not off, so a row that does not qualify
    // leaves them as the caller had them. Merge also needs a MergeCommand tool to be set.
    if (item->isControlled() && (record.flags & F::modified)) {
        enableNamedCommand("SourceControlCompare", true);
        enableNamedCommand("SourceControlMerge", !sourceControlToolCommand("MergeCommand").isEmpty());
    }
    if (item->isControlled())
        enableNamedCommand("SourceControlShowHistory", true);

    // The map is keyed by path, so a file shown in two rows is counted once. runOperation gathers
    // its rows the same way, which keeps the number in the menu in step with the work.
    StatusItems below;
    collectStatusItemsOf(item, below);
    const PerformableCounts counts = countPerformable(below.values());
    for (int operation = 0; operation < Op::Count; ++operation) {
        const int n = counts.count(operation);
        // Both Recursive variants share one count. With three rows admitting Commit, each is
        // enabled and labelled for 3; with none, each is disabled and stays without a label.
        for (int code : {operation | Op::Recursive, operation | Op::Recursive | Op::Immediate}) {
            enableCommand(code, n != 0);
            if (n != 0)
                setCommandArgument(code, recursiveCountLabel(n));
        }
    }
}

// Needs a row that is not null. False means a failed call, no provider or an unknown operation,
// and performOperation shows the failure box for all three alike.
bool ProjectWindowOperations::performOnFile(int operation, ProjectItem *item, const QByteArray &comment)
{
    SourceCodeControlSystemInterface *provider = m_sourceControl.sourceControlProvider();
    if (!provider)
        return false;
    // The provider is given a bare pointer into this array, so the array has to live until the
    // call returns.
    const QByteArray path = item->sourceControlStatus().relativePath.toLatin1();
    const char *file = path.constData();
    switch (Op::plain(operation)) {
    case Op::Commit:
        return provider->commit(file, comment.constData());
    // Update and Get are separate commands with their own rules, but the provider does the same
    // work for both.
    case Op::Update:
    case Op::Get:
        return provider->update(file);
    case Op::Revert:
        return provider->revert(file);
    case Op::Lock:
        return provider->lock(file, comment.constData());
    case Op::Unlock:
        return provider->unlock(file);
    case Op::Add:
        return provider->add(file);
    case Op::Remove:
        return provider->remove(file);
    case Op::Resolved:
        return provider->resolved(file);
    default:
        return false;
    }
}

// The dialog is filled even when it will not be shown, because its list is the list of work: the
// loop below reads the check boxes from it, and the status requests at the end use its checked
// rows.
bool ProjectWindowOperations::performOperation(int operation, const QList<ProjectItem *> &items,
                                               EnvironmentPropertyValue *setting)
{
    const QString name = operationName(operation);
    // Made before the dialog, so it is destroyed after it. The lock therefore covers the dialog,
    // the provider calls and the status requests, and each early return releases it.
    const LockScope lock(m_sourceControl);
    if (!lock.taken())
        return false;

    SourceCodeControlMultiDialog dialog(operationDialogParent(), operation, setting != nullptr);
    // A comparison asked for in the dialog runs while this method already holds the lock.
    QObject::connect(&dialog, &SourceCodeControlMultiDialog::compareRequested, &m_widget,
                     [this](ProjectItem *item, const QString &revision) { compareWithRepository(item, revision); });
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    versionControl().beginGroup(QLatin1String("Add items for ") + name, addItemsGroup);
    // The callers pass rows unfiltered. Those that do not admit the operation, null ones included,
    // are dropped here and never reach the provider.
    for (ProjectItem *item : items)
        if (canPerform(operation, item))
            dialog.addItem(item, m_sourceControl.sourceControlConnectionTexts());
    versionControl().endGroup();
    QApplication::restoreOverrideCursor();

    StudioTreeWidget *files = dialog.fileList();
    const int rows = files->topLevelItemCount();
    // The log says complete, yet the answer is false, since no provider work was done. No status
    // is asked again either.
    if (rows == 0) {
        versionControl().beginGroup(name + QLatin1String(" complete"), completeGroup);
        versionControl().endGroup(QStringLiteral("Nothing to do"));
        return false;
    }
    // Two things skip the question: the Immediate variant of the command, or the operation's
    // setting being on already.
    const bool skipDialog = Op::isImmediate(operation) || (setting && setting->booleanValue());
    if (!skipDialog) {
        if (dialog.exec() != QDialog::Accepted) {
            logMessage(name + QLatin1String(" cancelled"), cancelledMessage);
            return false;
        }
        // Stored only once the dialog is accepted, so cancelling leaves the setting as it was.
        // With "show again" unticked, showAgain() is false, the setting becomes true, and the next
        // run goes ahead without the dialog.
        if (setting)
            setting->setValue(!dialog.showAgain());
    }

    BuildLogModel &log = *versionControl().buildLog();
    BuildLogEntry *group = versionControl().beginGroup(QLatin1String("Performing ") + name, performingGroup);
    // The total counts unchecked rows too. The loop moves the progress on before it looks at the
    // check box, so the bar still reaches the end.
    log.setTotalSteps(group, rows);
    SourceCodeControlSystemInterface *provider = m_sourceControl.sourceControlProvider();
    // Pairs with endMultiple below, which a cancelled run reaches as well. Do not return between
    // the two.
    if (provider)
        provider->beginMultiple();
    // Read after the dialog has closed, so it holds what the user typed.
    const QByteArray comment = dialog.comment().toLatin1();
    bool cancelled = false;
    // n counts from 1 for the progress, hence n - 1 for the row.
    for (int n = 1; n <= rows && !cancelled; ++n) {
        log.setDoneSteps(group, n);
        // With 450 rows, events are handled at 200 and 400. User input is left out, so that no
        // click or key can start another command in the middle of the run.
        if (n % rowsBetweenEvents == 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        auto *row = dynamic_cast<SourceCodeControlMultiDialogCheckBoxItem *>(files->topLevelItem(n - 1));
        if (!row || !row->isChecked())
            continue;
        ProjectItem *item = row->projectItem();
        if (performOnFile(operation, item, comment))
            continue;
        const QString heading = name + QLatin1String(" failed on ") + item->sourceControlPath().toString();
        // OK skips the failed row and goes on. A run whose failures were all answered that way can
        // still end as complete.
        cancelled = sourcecontrolfailure::show(heading, sourcecontrolfailure::detail()) != failureOkButton;
    }
    // Closes the "Performing" group first, so that the outcome below gets an entry of its own.
    versionControl().endGroup(QString());

    bool complete = false;
    // A failure here is reported ahead of a cancel, and the result is false either way. The
    // command and output are the provider's last ones, so no other provider call may come in
    // between, and passwords are taken out before they reach the log.
    if (provider && !provider->endMultiple()) {
        const QString command = QString::fromLatin1(provider->lastCommand());
        const QString output = QString::fromLatin1(provider->lastOutput());
        versionControl().beginGroup(name + QLatin1String(" post-multi failed"), postMultiFailedGroup);
        versionControl().endGroup(sourcecontrolfailure::withoutPasswords(command) + QLatin1String(" returned ")
                           + sourcecontrolfailure::withoutPasswords(output));
    } else if (!cancelled) {
        versionControl().beginGroup(name + QLatin1String(" complete"), completeGroup);
        versionControl().endGroup(QString());
        complete = true;
    } else {
        logMessage(name + QLatin1String(" cancelled"), cancelledMessage);
    }
    // Rows after a Cancel too: their status is asked again all the same.
    for (ProjectItem *item : dialog.checkedItems())
        m_sourceControl.requeueStatus(item);
    // Comes after the rows are queued. Leaving early, with nothing to do or a cancelled dialog,
    // gets to neither step.
    m_sourceControl.restartRefreshTimer();
    return complete;
}

// --- the window's slots

void ProjectWindow::runSourceControlOperation(int operation)
{
    if (ProjectItem *item = currentItem())
        runOperation(operation, {item});
}

// A recursive operation swaps the given rows for those at and below them that have a status. The
// map joins overlapping choices: a folder and a file inside it, both selected, give that file
// once. The rows then run in path order, while a plain operation keeps the caller's order.
void ProjectWindow::runOperation(int operation, const QList<ProjectItem *> &items)
{
    EnvironmentPropertyValue *setting = versionControl().immediateSetting(operation);
    QList<ProjectItem *> work = items;
    if (Op::isRecursive(operation)) {
        ProjectWindowOperations::StatusItems below;
        for (ProjectItem *item : items)
            m_operations.collectStatusItemsOf(item, below);
        work = below.values();
    }
    // Nulls can come from a caller's own list; the gathered rows hold none.
    work.removeAll(nullptr);
    if (work.isEmpty())
        return;
    m_operations.performOperation(operation, work, setting);
    // The tree is refreshed whatever the result, as a cancelled or partly failed run may have
    // changed some files already.
    refresh(false);
}
