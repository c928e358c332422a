#include "mainwindow/product/hostdebuggerdialogs.h"

#include "debugger/host/gui/hostprocessesdialog.h"

#include <QInputDialog>
#include <QLineEdit>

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
