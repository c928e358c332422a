/*
 * Creates the Pending Changes window and places it closed in the main window's perspective.
 */
#include "mainwindow/studiowindow/studiopendingchanges.h"

#include "icons/images.h"
#include "mainwindow/studiowindow/dockplacement.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "projectexplorer/sourcecontrol/pendingchangeswindow.h"

#include <QIcon>

StudioPendingChanges::StudioPendingChanges(StudioWindow *window) : QObject(window)
{
    setObjectName(QStringLiteral("StudioPendingChanges"));
    // Held through a QPointer and not deleted here: if the window is destroyed first,
    // pendingChangesWindow() answers null, so callers must check the result.
    m_window = new PendingChangesWindow(QStringLiteral("Pending Changes"), QIcon(*sourceControlCabinetPixmap()),
                                        "PendingChangesWindow", window, "PendingChangesWindow");
    // Closed at its site: the perspectives show the windows their sites mark.
    placeDockWindowClosed(m_window, window->perspective(), QStringLiteral("PendingChangesWindow"));
}

StudioPendingChanges::~StudioPendingChanges() = default;
