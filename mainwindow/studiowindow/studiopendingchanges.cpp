#include "mainwindow/studiowindow/studiopendingchanges.h"

#include "icons/images.h"
#include "mainwindow/framework/docking/pagestate.h"
#include "mainwindow/framework/docking/windowgroup.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "projectexplorer/sourcecontrol/pendingchangeswindow.h"

#include <QIcon>

StudioPendingChanges::StudioPendingChanges(StudioWindow *window) : QObject(window)
{
    setObjectName(QStringLiteral("StudioPendingChanges"));
    m_window = new PendingChangesWindow(QStringLiteral("Pending Changes"), QIcon(*sourceControlCabinetPixmap()),
                                        "PendingChangesWindow", window, "PendingChangesWindow");
    // Closed at its site: the perspectives show the windows their sites mark.
    m_window->hide();
    if (WindowGroup *site = WindowGroup::groupByName(m_window->dockSiteName(window->perspective())))
        site->addWidget(m_window, PageHidden);
    LaterObjects::instance().registerObject(QStringLiteral("PendingChangesWindow"), m_window);
}

StudioPendingChanges::~StudioPendingChanges() = default;
