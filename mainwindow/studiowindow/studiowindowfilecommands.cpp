// The window's own entries to the file, new-item and configuration
// commands: hooks that other code reaches on the window, passed on to the
// collaborators that hold the commands.

#include "mainwindow/studiowindow/studiowindowfilecommands.h"

#include "mainwindow/studiowindow/studioconfigurationcommands.h"
#include "mainwindow/studiowindow/studionewitems.h"
#include "mainwindow/studiowindow/studiowindow.h"

void createFileAndProjectCommands(StudioWindow *window)
{
    new StudioNewItems(window);
    new StudioConfigurationCommands(window);
}

void StudioWindow::addNewFileToActiveProject()
{
    if (StudioNewItems *items = StudioNewItems::of(this))
        items->addNewFileToActiveProject();
}
