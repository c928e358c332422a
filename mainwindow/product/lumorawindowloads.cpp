// The product window's load operations: forwarders to its LumoraLoadOperations
// and the upload command.

#include "mainwindow/product/lumoraloadoperations.h"
#include "mainwindow/product/lumorauploadtargetdialog.h"
#include "mainwindow/product/lumorawindow.h"
#include "mainwindow/product/targetmemoryupload.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/studioglobals.h"

#include <QAction>
#include <QScopeGuard>

bool LumoraWindow::downloadInProgress() const
{
    return m_loadOperations->downloadInProgress();
}

void LumoraWindow::downloadLoadFiles(LoadFileList &files, bool restart)
{
    m_loadOperations->downloadLoadFiles(files, restart);
}

void LumoraWindow::verifyLoadFiles(LoadFileList &files, bool restart, bool reportSuccess, bool finalPass)
{
    m_loadOperations->verifyLoadFiles(files, restart, reportSuccess, finalPass);
}

void LumoraWindow::debugExecuteVerify(ProjectElement *project, const QString &configuration, bool execute)
{
    m_loadOperations->debugExecuteVerify(project, configuration, execute);
}

void LumoraWindow::programProject(ProjectElement *project, const QString &configuration)
{
    m_loadOperations->programProject(project, configuration);
}

void LumoraWindow::showUploadDialog()
{
    // A target without memory of its own ("GDB") is told before the dialog
    // asks for anything.
    requireTargetMemory(targetInterface());
    TargetMemoryUploadRequest request;
    {
        LumoraUploadTargetDialog dialog(this, targetInterface());
        if (dialog.exec() != QDialog::Accepted)
            return;
        request = {dialog.region(), dialog.fileName(), dialog.format(), dialog.addressText(), dialog.sizeText()};
    }
    // The stop command cancels the upload between chunks: it is offered
    // while the upload runs, and its state is worked out anew afterwards.
    QAction *stop = commandTable ? commandTable->findCommand(QStringLiteral("Debug.Stop")) : nullptr;
    if (stop)
        stop->setEnabled(true);
    const auto restore = qScopeGuard([this] { updateDebugActions(); });
    m_loadOperations->runUpload(request);
}
