// The Project window's commands that work against the repository: compare
// a file with a revision, three-way merge with the external tool, and the
// branch dialog. Revisions are exported into the session's private scratch
// directory, never under a predictable name in the shared temporary one.

#include "projectexplorer/window/projectwindowoperations.h"

#include "editor/companions/diffdialog.h"
#include "editor/companions/diffdocument.h"
#include "project/projectsystem.h"
#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecodecontrolsystemprocess.h"
#include "projectexplorer/core/sourcecontroltoolcommand.h"
#include "projectexplorer/sourcecontrol/sourcecodecontrolswitchbranchdialog.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "projectexplorer/window/projectwindow.h"
#include "support/filesystem.h"
#include "support/gui/guihost.h"
#include "support/runcommand.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// Dialogs made here hang on the main window, not on the Project window. Without a host the result
// is null, which Qt takes as a dialog without a parent.
QWidget *compareParent()
{
    const GuiHost *host = guiHost();
    return host ? host->mainWindow() : nullptr;
}

const MacroTable *macroTable()
{
    const GuiHost *host = guiHost();
    return host ? host->macroTable() : nullptr;
}

// Without a source control system a default-made token is returned, so the merge has something to
// pass to the tool's process in either case.
Cancellation mergeStopToken()
{
    return sourceCodeControlSystem ? sourceCodeControlSystem->cancellation() : Cancellation();
}

// When readLines gives no value the result is an empty list, so the caller can compare two lists
// without a special case.
QStringList linesOf(const QString &path)
{
    return DiffDocument::readLines(path).value_or(QStringList());
}

void reportScratchFailure(QWidget *parent, const QString &heading, const QString &error)
{
    StudioMessageBox::message(StudioMessageBox::Critical, parent, QString(), heading, error, StudioDialog::Ok);
}

} // namespace

// Brings the disk up to date with memory before a provider or tool reads it. False tells the
// caller to stop: that is the answer for a null row, and for a file or output file it is whatever
// saveModifiedEditor reports. A solution row gives true whether or not there was something to
// save.
bool ProjectWindowOperations::saveBeforeSourceControl(ProjectItem *item)
{
    if (!item)
        return false;
    if (item->isSolution()) {
        const GuiHost *host = guiHost();
        ProjectSystem *system = host ? host->projectSystem() : nullptr;
        if (system && system->solutionModified())
            m_window.saveSolution(system);
        return true;
    }
    if (item->isFile() || item->isOutputFile())
        return projectExplorerHost()->saveModifiedEditor(Path(item->filePath()));
    return true;
}

// Exports the wanted revision to a scratch file, then hands it to the configured DiffCommand or,
// without one, to the built-in dialog. An empty revision stands for the row's remote revision; if
// that is empty too, nothing happens.
void ProjectWindowOperations::compareWithRepository(ProjectItem *item, QString revision)
{
    if (!item || !saveBeforeSourceControl(item))
        return;
    const SourceControlStatus &record = item->sourceControlStatus();
    if (revision.isEmpty())
        revision = record.remoteRevision;
    QWidget *window = &m_widget;
    SourceCodeControlSystemInterface *provider = m_sourceControl.sourceControlProvider();
    if (revision.isEmpty() || !provider)
        return;
    QString error;
    // An empty directory name is the sign of failure; the reason is then in error.
    const QString run = m_scratch.newRunDirectory(&error);
    if (run.isEmpty()) {
        reportScratchFailure(window, QStringLiteral("File Difference"), error);
        return;
    }
    const QString workingFile = item->sourceControlPath().toString();
    const QString remote = SourceControlScratch::scratchFile(run, workingFile, QStringLiteral("_remote"));
    {
        // The lock covers just the export. It ends with this block, so neither the external tool
        // nor the modal dialog further down runs while it is held.
        const LockScope lock(m_sourceControl);
        if (!lock.taken())
            return;
        // The temporary byte arrays live until the whole call has ended, which keeps their
        // constData pointers valid. The target name goes through encodeName because it is a local
        // file name, while the repository path and the revision are passed as Latin-1.
        if (!provider->exportFile(record.relativePath.toLatin1().constData(), revision.toLatin1().constData(),
                                  QFile::encodeName(remote).constData())) {
            m_sourceControl.showSourceControlFailure();
            QDir(run).removeRecursively();
            return;
        }
    }

    const QString remoteName = repositoryLocation(record, m_sourceControl.sourceControlConnectionTexts());
    const QStringList command = sourceControlToolCommand("DiffCommand");
    if (!command.isEmpty()) {
        // The tool runs on after the command; its file stays until the
        // solution closes.
        const SourceControlToolFiles files{item->filePath(), remote, remoteName, QString()};
        // A comparison has no common base: the fourth file name is empty and the macros are made
        // with false, where the merge passes true.
        runProcess(expandToolCommand(command, sourceControlToolMacros(files, false), macroTable()), false, QString());
        m_state.temporaryFiles.append(Path(remote));
        return;
    }
    // Both sides end up in memory as lines, so the scratch directory can be removed before the
    // dialog opens.
    const QStringList remoteLines = linesOf(remote);
    QDir(run).removeRecursively();
    const QStringList localLines = linesOf(workingFile);
    if (remoteLines == localLines) {
        StudioMessageBox::message(StudioMessageBox::Success, window, QString(), QStringLiteral("File Difference"),
                                  QStringLiteral("Files are identical."), StudioDialog::Ok);
        return;
    }
    // The repository copy comes first and the working file second, in the titles as well as in the
    // line lists; keep the two pairs in step.
    DiffDialog dialog(compareParent(), remoteName, QFileInfo(workingFile).fileName(), remoteLines, localLines,
                      QStringLiteral("Compare editor copy to source control copy ") + revision);
    dialog.exec();
}

// Expects a row that is not null and already saved, and the source control lock held by the
// caller, as vcsMerge does; it takes no lock itself. The tool's result is expected in the common
// file, which replaces the working file after a confirmation.
void ProjectWindowOperations::mergeWithRepository(ProjectItem *item)
{
    QWidget *window = &m_widget;
    SourceCodeControlSystemInterface *provider = m_sourceControl.sourceControlProvider();
    if (!provider)
        return;
    QString error;
    const QString run = m_scratch.newRunDirectory(&error);
    if (run.isEmpty()) {
        reportScratchFailure(window, QStringLiteral("Save Merge"), error);
        return;
    }
    const SourceControlStatus &record = item->sourceControlStatus();
    const QString workingFile = item->filePath();
    // The suffixes keep the two exports of the same file apart within one run directory.
    const QString remote = SourceControlScratch::scratchFile(run, item->sourceControlPath().toString(),
                                                             QStringLiteral("_remote"));
    const QString common = SourceControlScratch::scratchFile(run, item->sourceControlPath().toString(),
                                                             QStringLiteral("_common"));
    // Both are kept in variables because merged() needs them again after the tool has ended.
    const QByteArray relativePath = record.relativePath.toLatin1();
    const QByteArray remoteRevision = record.remoteRevision.toLatin1();
    // The tool gets whatever the provider left, even nothing.
    provider->exportFile(relativePath.constData(), remoteRevision.constData(), QFile::encodeName(remote).constData());
    provider->exportFile(relativePath.constData(), record.localRevision.toLatin1().constData(),
                         QFile::encodeName(common).constData());
    // The tool saves its result over this file, so it has to be writable, and it is made so before
    // its times are set.
    setFileWritable(common, true);
    // Times are compared in whole seconds: the base is dated back, so a tool
    // that saves within the same second as the export still counts as saved.
    const QDateTime past = QDateTime::currentDateTimeUtc().addSecs(-60);
    setFileTimes(common, past, past);
    // Read back from the file, so that both readings come from the same function. With an export
    // at 12:00:30 the file is dated 11:59:30; a save within that same second still reads 60
    // seconds later.
    const qint64 before = fileModificationTime(common);

    const SourceControlToolFiles files{workingFile, remote,
                                       repositoryLocation(record, m_sourceControl.sourceControlConnectionTexts()),
                                       common};
    const QStringList command = expandToolCommand(sourceControlToolCommand("MergeCommand"), sourceControlToolMacros(files, true),
                                                  macroTable());
    // Runs to its end; Stop ends it, and no user input reaches the IDE
    // meanwhile, so no second provider command can start.
    if (!command.isEmpty()) {
        const VCSProcess tool(command, mergeStopToken());
    }

    // The conditions run in order: an unchanged file asks nothing, and the working file is
    // replaced only after a Yes, with No as the default button. Without a merge command the time
    // stays equal to before, so the question never appears.
    if (fileModificationTime(common) > before
        && QMessageBox::warning(window, QStringLiteral("Save Merge"),
                                QLatin1String("Do you want to overwrite ") + workingFile
                                    + QLatin1String(" with the merged file"),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes
        && replaceWorkingFile(item, common)) {
        // Reached only when the working file has really been replaced. The provider learns of the
        // merge first, then the row's status is queued again and the editor reloads the new text.
        provider->merged(relativePath.constData(), remoteRevision.constData());
        m_sourceControl.requeueStatus(item);
        projectExplorerHost()->reloadEditor(workingFile);
    }
    QDir(run).removeRecursively();
}

// replaceWithMergedFile answers with an error text, and an empty one means success. False keeps
// the caller from reporting a merge to the provider.
bool ProjectWindowOperations::replaceWorkingFile(ProjectItem *item, const QString &merged)
{
    const QString error = replaceWithMergedFile(merged, item->filePath());
    if (error.isEmpty())
        return true;
    StudioMessageBox::message(StudioMessageBox::Critical, &m_widget, QString(), QStringLiteral("Save Merge"),
                              error + QLatin1String("\n\nThe working file was left as it was."), StudioDialog::Ok);
    return false;
}

// --- the window's slots

void ProjectWindow::vcsCompare()
{
    // The current row may be null; compareWithRepository tests for that. The empty revision
    // selects the remote one.
    m_operations.compareWithRepository(currentElementItem(), QString());
}

void ProjectWindow::vcsMerge()
{
    // Taken before saving and held until the slot returns, so it spans both exports, the tool's
    // run and the overwrite question.
    const ProjectWindowOperations::LockScope lock(m_sourceControl);
    if (!lock.taken())
        return;
    if (ProjectItem *item = currentElementItem(); item && m_operations.saveBeforeSourceControl(item))
        m_operations.mergeWithRepository(item);
}

void ProjectWindow::vcsSwitchBranch()
{
    // Held for as long as the modal dialog is open, since the scope ends after exec returns.
    const ProjectWindowOperations::LockScope lock(m_sourceControl);
    if (!lock.taken())
        return;
    SourceCodeControlSwitchBranchDialog dialog(compareParent());
    dialog.exec();
}
