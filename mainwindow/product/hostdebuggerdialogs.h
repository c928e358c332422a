#pragma once

#include "debugger/host/hostdebuggerprompts.h"
#include "debugger/host/tools/hostprocesschooser.h"

class QWidget;

// The host debugger's questions as the window asks them: the remote process
// id in a text input, the local process in the processes dialog (made for
// each question, gone after it).
class HostDebuggerDialogs : public HostDebuggerPrompts, public HostProcessChooser
{
public:
    explicit HostDebuggerDialogs(QWidget *parent) : m_parent(parent) {}

    std::optional<QString> askRemoteProcessId(const QString &lastId) override;
    std::optional<qint64> choose(const QString &filter) override;

private:
    QWidget *m_parent;
};
