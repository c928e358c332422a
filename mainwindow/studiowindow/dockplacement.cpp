#include "mainwindow/studiowindow/dockplacement.h"

#include "framework/docking/pagestate.h"
#include "framework/docking/studiodockwindow.h"
#include "framework/docking/windowgroup.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiowindow.h"

void placeDockWindowClosed(StudioDockWindow *window, const QString &perspective, const QString &registeredName)
{
    window->hide();
    if (WindowGroup *site = WindowGroup::groupByName(window->dockSiteName(perspective)))
        site->addWidget(window, PageHidden);
    if (!registeredName.isEmpty())
        LaterObjects::instance().registerObject(registeredName, window);
}

void placeDockWindowClosed(StudioWindow *window, StudioDockWindow *dock)
{
    placeDockWindowClosed(dock, window->perspective(), dock->name());
}
