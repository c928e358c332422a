// The product window's load operations: forwarders to its LumoraLoadOperations
// and the upload command.

#include "mainwindow/product/lumoraloadoperations.h"
#include "mainwindow/product/lumorauploadtargetdialog.h"
#include "mainwindow/product/lumorawindow.h"
#include "mainwindow/product/targetmemoryupload.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiolocationlists.h"
#include "target/studiocancelexception.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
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

namespace {

// While a programming run goes on, Escape (outside a modal box, whose own
// Escape answers it) sets the window's cancel request, which the run's
// engine polls between chunks; all other input is delivered as usual. The
// request of an earlier operation does not carry over.
class CancellableTargetRun : public QObject
{
public:
    explicit CancellableTargetRun(LumoraWindow *window) : m_lists(StudioLocationLists::of(window))
    {
        if (m_lists)
            m_lists->beginCancellableOperation();
        qApp->installEventFilter(this);
    }
    ~CancellableTargetRun() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !m_lists || QApplication::activeModalWidget())
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        m_lists->cancelOperation();
        return true;
    }

private:
    QPointer<StudioLocationLists> m_lists;
};

} // namespace

void LumoraWindow::programProject(ProjectElement *project, const QString &configuration)
{
    CancellableTargetRun run(this);
    try {
        m_loadOperations->programProject(project, configuration);
    } catch (const StudioCancelException &) {
        // Stopped by the user: the log's group says so; it is no failure.
        showMessage(QStringLiteral("Programming cancelled"));
    }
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
