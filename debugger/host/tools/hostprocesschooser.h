#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The chooser of a process running on this computer, its filter preset to
// the program's name. The host debugger's attach asks it; the processes
// dialog (hostgui) is the one the window gives. It lives here, beside the
// process list, so that both the headless debugger and the dialog reach it
// without either linking the other.
class HostProcessChooser
{
public:
    virtual ~HostProcessChooser() = default;

    // The chosen process id, or nothing when cancelled.
    virtual std::optional<qint64> choose(const QString &filter) = 0;
};
