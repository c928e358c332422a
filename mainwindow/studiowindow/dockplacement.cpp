#include "mainwindow/studiowindow/dockplacement.h"

#include "mainwindow/framework/docking/pagestate.h"
#include "mainwindow/framework/docking/studiodockwindow.h"
#include "mainwindow/framework/docking/windowgroup.h"
#include "mainwindow/studiowindow/laterobjects.h"

void placeDockWindowClosed(StudioDockWindow *window, const QString &perspective, const QString &registeredName)
{
    window->hide();
    if (WindowGroup *site = WindowGroup::groupByName(window->dockSiteName(perspective)))
        site->addWidget(window, PageHidden);
    if (!registeredName.isEmpty())
        LaterObjects::instance().registerObject(registeredName, window);
}
