#pragma once

#include <QString>

#include <optional>

// The questions an attach asks the user. The host main window answers them
// with its dialogs; nothing stands for a cancel.
class HostDebuggerPrompts
{
public:
    virtual ~HostDebuggerPrompts() = default;

    // The "Attach" text input "Enter Remote Process ID", offering the id
    // entered last.
    virtual std::optional<QString> askRemoteProcessId(const QString &lastId) = 0;
};
