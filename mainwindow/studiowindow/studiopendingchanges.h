#pragma once

// The main window's Pending Changes window: it makes the one window
// ("Pending Changes", object name "PendingChangesWindow"), places it closed
// at its dock site ("DockBottom"), registers it among the later objects as
// "PendingChangesWindow", and sends the window's comparisons to the Project
// window. Its operation commands reach the Project window through the
// window's own mapper. A child object of the main window, gone with it.

#include "projectexplorer/sourcecontrol/pendingchangeswindow.h"

#include <QObject>
#include <QPointer>

class StudioWindow;

class StudioPendingChanges : public QObject
{
    Q_OBJECT

public:
    explicit StudioPendingChanges(StudioWindow *window);
    ~StudioPendingChanges() override;

    PendingChangesWindow *pendingChangesWindow() const { return m_window.data(); }

private:
    QPointer<PendingChangesWindow> m_window;
};
