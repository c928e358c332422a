#pragma once

#include "debugger/host/hostdebuggerprompts.h"
#include "debugger/host/tools/hostprocesschooser.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

// The host debugger's questions as the window asks them: the remote process
// id in a text input, the local process in the processes dialog (made for
// each question, gone after it), the end of a session in a message box, a
// slow wait in a progress box with Cancel, shown once it lasts (modal, or
// beside the window for a wait that leaves it free).
class HostDebuggerDialogs : public HostDebuggerPrompts, public HostProcessChooser
{
public:
    explicit HostDebuggerDialogs(QWidget *parent);
    ~HostDebuggerDialogs() override;

    std::optional<QString> askRemoteProcessId(const QString &lastId) override;
    std::optional<qint64> choose(const QString &filter) override;
    bool offerEndingSession(const QString &message) override;
    void beginWait(const QString &text) override;
    bool waitCancelled() override;
    void endWait() override;
    void beginBackgroundWait(const QString &text) override;
    bool backgroundWaitCancelled() override;
    void endBackgroundWait() override;

private:
    QWidget *m_parent;
    std::unique_ptr<QProgressDialog> m_wait;
    std::unique_ptr<QProgressDialog> m_backgroundWait;
    QString m_waitText;
    QElapsedTimer m_waitTime;
};
