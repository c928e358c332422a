#include "mainwindow/product/hostdebuggerdialogs.h"

#include "debugger/host/gui/hostprocessesdialog.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QProgressDialog>

namespace {

// A wait shorter than this shows nothing.
constexpr qint64 waitShownAfter = 400;

// The box of a wait: its text, a busy bar and Cancel.
std::unique_ptr<QProgressDialog> waitBox(const QString &text, QWidget *parent, const char *name)
{
    auto box = std::make_unique<QProgressDialog>(text, QStringLiteral("Cancel"), 0, 0, parent);
    box->setObjectName(QLatin1String(name));
    box->setWindowTitle(QStringLiteral("Debug"));
    box->setMinimumDuration(0);
    return box;
}

// Escape hides a box without its cancel signal: that cancels too.
bool cancelledBox(const QProgressDialog *box)
{
    return box && (box->wasCanceled() || !box->isVisible());
}

} // namespace

HostDebuggerDialogs::HostDebuggerDialogs(QWidget *parent) : m_parent(parent) {}

HostDebuggerDialogs::~HostDebuggerDialogs() = default;

std::optional<QString> HostDebuggerDialogs::askRemoteProcessId(const QString &lastId)
{
    bool accepted = false;
    const QString id = QInputDialog::getText(m_parent, QStringLiteral("Attach"),
                                             QStringLiteral("Enter Remote Process ID"), QLineEdit::Normal, lastId,
                                             &accepted);
    if (!accepted)
        return std::nullopt;
    return id.trimmed();
}

std::optional<qint64> HostDebuggerDialogs::choose(const QString &filter)
{
    HostProcessesDialog dialog(m_parent);
    dialog.setWindowTitle(QStringLiteral("Attach to Process"));
    dialog.setObjectName(QStringLiteral("HostProcessesDialog"));
    return dialog.choose(filter);
}

bool HostDebuggerDialogs::offerEndingSession(const QString &message)
{
    return StudioMessageBox::message(StudioMessageBox::Warning, m_parent, QStringLiteral("gdb is not answering"), QString(),
                                     message + QStringLiteral(".\n\nEnd the debug session?"), int(StudioDialog::Yes),
                                     int(StudioDialog::No) | int(StudioDialog::DefaultButton) | int(StudioDialog::EscapeButton))
           == int(StudioDialog::Yes);
}

void HostDebuggerDialogs::beginWait(const QString &text)
{
    m_waitText = text;
    m_waitTime.start();
}

// The box appears once the wait lasts; each slice lets the window repaint
// and the box take its Cancel (the box is modal: the window takes no
// other input meanwhile).
bool HostDebuggerDialogs::waitCancelled()
{
    if (!m_wait && m_waitTime.isValid() && m_waitTime.elapsed() >= waitShownAfter) {
        m_wait = waitBox(m_waitText, m_parent, "GDBWaitDialog");
        m_wait->setWindowModality(Qt::ApplicationModal);
        m_wait->show();
    }
    QCoreApplication::processEvents();
    return cancelledBox(m_wait.get());
}

void HostDebuggerDialogs::endWait()
{
    m_wait.reset();
    m_waitTime.invalidate();
}

// Shown at once (the debugger asks once the wait lasts), beside the window
// and without taking its keyboard: the window's menus and keys go on.
void HostDebuggerDialogs::beginBackgroundWait(const QString &text)
{
    m_backgroundWait = waitBox(text, m_parent, "GDBBackgroundWaitDialog");
    m_backgroundWait->setWindowModality(Qt::NonModal);
    m_backgroundWait->setAttribute(Qt::WA_ShowWithoutActivating);
    m_backgroundWait->show();
}

bool HostDebuggerDialogs::backgroundWaitCancelled()
{
    return cancelledBox(m_backgroundWait.get());
}

void HostDebuggerDialogs::endBackgroundWait()
{
    m_backgroundWait.reset();
}
